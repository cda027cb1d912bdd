# cmake -DLUPDATE=... -DPYTHON=... -DSOURCE_DIR=... -DWORK_DIR=... -DOPTIONS=... -DCATALOGUE=...
# -P lupdate.cmake: runs lupdate over the sources into CATALOGUE (German sources, English
# translations kept). With -DCHECK=ON it works on a copy and fails when the committed CATALOGUE
# differs from what lupdate makes, or holds an untranslated entry.
# -DOPTIONS: lupdate's options apart by "|".
string(REPLACE "|" ";" OPTIONS "${OPTIONS}")
file(MAKE_DIRECTORY ${WORK_DIR})
set(sources ${SOURCE_DIR}/app ${SOURCE_DIR}/window ${SOURCE_DIR}/export ${SOURCE_DIR}/draw
    ${SOURCE_DIR}/session)
if(EXISTS ${SOURCE_DIR}/i18n/web_texts.py)
  set(page_texts ${WORK_DIR}/web_texts.cpp)
  execute_process(
    COMMAND ${PYTHON} ${SOURCE_DIR}/i18n/web_texts.py ${page_texts} ${SOURCE_DIR}/web/index.html
            ${SOURCE_DIR}/web/page.js COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND sources ${page_texts})
endif()
set(target ${CATALOGUE})
if(CHECK)
  set(target ${WORK_DIR}/kurvolant_en.ts)
  file(COPY_FILE ${CATALOGUE} ${target})
endif()
execute_process(COMMAND ${LUPDATE} ${OPTIONS} ${sources} -ts ${target}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${result}):\n${out}${err}")
endif()
if(NOT CHECK)
  return()
endif()
file(READ ${CATALOGUE} committed)
file(READ ${target} made)
if(NOT committed STREQUAL made)
  execute_process(COMMAND diff -u ${CATALOGUE} ${target})
  message(FATAL_ERROR "i18n/kurvolant_en.ts is not current: build the target kurvolant_lupdate "
                      "and translate what it adds")
endif()
string(REGEX MATCHALL "type=\"(unfinished|vanished|obsolete)\"" open "${committed}")
list(LENGTH open open_count)
if(open_count GREATER 0)
  message(FATAL_ERROR "i18n/kurvolant_en.ts has ${open_count} entries without a translation")
endif()
message(STATUS "i18n/kurvolant_en.ts is current, every entry translated")
