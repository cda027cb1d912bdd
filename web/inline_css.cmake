# cmake -DRUN=A|B|... -DPAGE=index.html -DOUT=FILE -P inline_css.cmake: runs the command RUN (its
# words separated by |), which prints style rules, and writes PAGE to OUT with them in place of
# the line /*@layout@*/.
string(REPLACE "|" ";" command "${RUN}")
list(REMOVE_ITEM command "")
execute_process(COMMAND ${command} OUTPUT_VARIABLE css RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${RUN}: ${failed}")
endif()
file(READ "${PAGE}" page)
string(FIND "${page}" "/*@layout@*/\n" at)
if(at LESS 0)
  message(FATAL_ERROR "${PAGE}: no /*@layout@*/ line")
endif()
string(REPLACE "/*@layout@*/\n" "${css}" page "${page}")
file(WRITE "${OUT}" "${page}")
