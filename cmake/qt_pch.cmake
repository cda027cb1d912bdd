# Precompiled Qt headers. Most of a build's time went into parsing the same Qt headers for every
# file again. GCC can use a precompiled header only with the same definitions, so there is one per
# family of targets (Qt GUI or Qt Widgets), made once and reused by all of its targets. -Winvalid-pch fails a target that cannot use its family's header, rather than
# letting it parse everything again unnoticed.
option(KURVOLANT_PCH "Precompile Qt's headers once per family of targets" ON)
find_package(Qt6 REQUIRED COMPONENTS Gui Widgets)  # here, so that every folder sees their targets

set(KURVOLANT_PCH_GUI <QByteArray> <QFile> <QFont> <QImage> <QPainter> <QRect> <QString>
    <QStringView> <algorithm> <array> <cstdint> <functional> <map> <memory> <string> <vector>)
set(KURVOLANT_PCH_WIDGETS ${KURVOLANT_PCH_GUI} <QAction> <QApplication> <QLineEdit> <QPushButton>
    <QTimer> <QWidget>)

# kurvolant_pch(TARGET gui|widgets): TARGET's files start from the precompiled headers of its
# family. gui: it links Qt GUI, not Widgets; widgets: it links Qt Widgets.
function(kurvolant_pch target family)
  if(NOT KURVOLANT_PCH)
    return()
  endif()
  string(TOUPPER ${family} upper)
  set(headers ${KURVOLANT_PCH_${upper}})
  set(host kurvolant_pch_${family})
  if(NOT TARGET ${host})
    add_library(${host} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_host.cpp)
    # The same warning options as its users: -Wpedantic changes what the compiler predefines.
    target_link_libraries(${host} PRIVATE kurvolant_warnings)
    if(family STREQUAL widgets)
      target_link_libraries(${host} PRIVATE Qt6::Widgets)
    else()
      target_link_libraries(${host} PRIVATE Qt6::Gui)
    endif()
    target_precompile_headers(${host} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()
