# Makes each test function of a built QtTest binary a CTest test of its own, named NAME.function,
# run as `[PREFIX...] BINARY function`. Run by CTest (through the include file that
# kurvolant_qt_cases in tests/CMakeLists.txt writes) whenever the binary is newer than the list it
# wrote last, so that a new function needs no CMake edit. The binary lists its functions itself
# (`-functions`), under the environment its tests get.
#
# Expects: QT_CASES_NAME, QT_CASES_BINARY, QT_CASES_PREFIX (list), QT_CASES_FILTER (a regular
# expression the functions must match; empty: all), QT_CASES_COSTS (function;cost;... pairs),
# QT_CASES_ENVIRONMENT (list of VAR=value), QT_CASES_PROPERTIES (set_tests_properties arguments
# as CMake code), QT_CASES_CMAKE (the cmake program), QT_CASES_OUTPUT (the file to write).

# The environment of the tests, for the listing only: CTest's own is put back afterwards.
set(saved)
foreach(pair IN LISTS QT_CASES_ENVIRONMENT)
  string(REGEX MATCH "^[^=]+" var "${pair}")
  string(LENGTH "${var}" length)
  math(EXPR length "${length} + 1")
  string(SUBSTRING "${pair}" ${length} -1 value)
  if(DEFINED ENV{${var}})
    list(APPEND saved "${var}=$ENV{${var}}")
  else()
    list(APPEND saved "${var}")
  endif()
  set(ENV{${var}} "${value}")
endforeach()
execute_process(COMMAND "${QT_CASES_BINARY}" -functions
                OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors
                RESULT_VARIABLE result
                TIMEOUT 60)
foreach(pair IN LISTS saved)
  if(pair MATCHES "^([^=]+)=(.*)$")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  else()
    unset(ENV{${pair}})
  endif()
endforeach()

set(code "")
if(NOT result EQUAL 0)
  # A test that fails with the binary's words, rather than none at all.
  string(REPLACE "\n" " " errors "${errors}")
  message(WARNING "${QT_CASES_BINARY} -functions failed (${result}): ${errors}")
  string(APPEND code "add_test([==[${QT_CASES_NAME}.NOT_LISTED]==] [==[${QT_CASES_BINARY}]==] "
                     "-functions)\n")
else()
  string(REPLACE "\n" ";" lines "${listing}")
  set(found 0)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$")
      continue()
    endif()
    set(function "${CMAKE_MATCH_1}")
    if(QT_CASES_FILTER AND NOT function MATCHES "${QT_CASES_FILTER}")
      continue()
    endif()
    math(EXPR found "${found} + 1")
    set(test "${QT_CASES_NAME}.${function}")
    set(command "")
    foreach(word IN LISTS QT_CASES_PREFIX)
      string(APPEND command " [==[${word}]==]")
    endforeach()
    string(APPEND code "add_test([==[${test}]==]${command} [==[${QT_CASES_BINARY}]==] "
                       "[==[${function}]==])\n")
    set(properties "${QT_CASES_PROPERTIES}")
    list(FIND QT_CASES_COSTS "${function}" at)
    if(at GREATER -1)
      math(EXPR at "${at} + 1")
      list(GET QT_CASES_COSTS ${at} cost)
      string(APPEND properties " COST ${cost}")
    endif()
    if(QT_CASES_ENVIRONMENT)
      string(APPEND properties " ENVIRONMENT [==[${QT_CASES_ENVIRONMENT}]==]")
    endif()
    if(properties)
      string(APPEND code "set_tests_properties([==[${test}]==] PROPERTIES${properties})\n")
    endif()
  endforeach()
  if(found EQUAL 0)
    message(WARNING "${QT_CASES_BINARY} lists no test function matching '${QT_CASES_FILTER}'")
    string(APPEND code "add_test([==[${QT_CASES_NAME}.NO_FUNCTION]==] "
                       "[==[${QT_CASES_CMAKE}]==] -E false)\n")
  endif()
endif()
file(WRITE "${QT_CASES_OUTPUT}" "${code}")
