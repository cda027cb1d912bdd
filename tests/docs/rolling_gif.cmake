# Writes the front page's animation with PROGRAM into OUT and compares it byte for byte with
# SOURCE_DIR/docs/rolling.gif: a change of the drawing or of the GIF encoder shows here, and the
# failure names the command that writes the new one.
# cmake -DPROGRAM=... -DSOURCE_DIR=... -DOUT=... -P rolling_gif.cmake
cmake_minimum_required(VERSION 3.25)

# The picture's values: a loop below the ground, the whole roll, small enough for a front page.
set(args --a 100 --b 45 --d 110 --size 720x340)

set(kept ${SOURCE_DIR}/docs/rolling.gif)
file(REMOVE ${OUT})
execute_process(COMMAND ${PROGRAM} --export ${OUT} ${args} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT})
  message(FATAL_ERROR "kurvolant --export ${OUT} ${args} failed (${rc}): ${out}")
endif()

file(RELATIVE_PATH program ${SOURCE_DIR} ${PROGRAM})
list(JOIN args " " shown)
set(regenerate "from the repository's top folder, after building: ${program} --export docs/rolling.gif ${shown}")
if(NOT EXISTS ${kept})
  message(FATAL_ERROR "docs/rolling.gif is missing; write it ${regenerate}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${kept} ${OUT} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  file(SIZE ${kept} kept_size)
  file(SIZE ${OUT} new_size)
  message(FATAL_ERROR "docs/rolling.gif (${kept_size} bytes) is not what this build writes "
                      "(${OUT}, ${new_size} bytes). When the change of the picture is meant, "
                      "write it again ${regenerate}")
endif()
