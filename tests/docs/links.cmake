# Every relative link in README.md and docs/*.md leads to a file or folder that exists, and every
# page in docs/ is linked from README.md. Web addresses and links within a page are not checked.
# cmake -DSOURCE_DIR=... -P links.cmake

file(GLOB pages RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/docs/*.md)
set(broken)
foreach(page README.md ${pages})
  file(READ ${SOURCE_DIR}/${page} text)
  get_filename_component(dir ${SOURCE_DIR}/${page} DIRECTORY)
  # [text](target) and ![text](target); a target ends at ')' or at a space before a title.
  # Brackets would group a CMake list's items, so "](" becomes a mark of its own first.
  string(REPLACE "](" "\n<link>(" text "${text}")
  string(REGEX MATCHALL "<link>\\([^]) ;[]+[) ]" links "${text}")
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^<link>\\(([^]) ;[]+)[) ]$" "\\1" target "${link}")
    if(target MATCHES "^(https?|mailto):" OR target MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "#.*$" "" path "${target}")
    if(NOT EXISTS ${dir}/${path})
      list(APPEND broken "${page}: ${target}")
    endif()
  endforeach()
endforeach()

file(READ ${SOURCE_DIR}/README.md front)
foreach(page IN LISTS pages)
  string(FIND "${front}" "](${page})" at)
  if(at EQUAL -1)
    list(APPEND broken "README.md: no link to ${page}")
  endif()
endforeach()

if(broken)
  list(JOIN broken "\n  " shown)
  message(FATAL_ERROR "links that lead nowhere:\n  ${shown}")
endif()
list(LENGTH pages count)
message(STATUS "README.md and ${count} pages in docs/: every relative link resolves")
