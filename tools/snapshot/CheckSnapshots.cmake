# Runs the snapshot tool into an empty folder OUT and checks that it succeeds, writes the five
# pictures, each a PNG of its screen's window size (the instructions screen's includes the
# menu bar above its client area), and that each equals its reference in REFERENCES pixel for
# pixel. The sizes come from the layout tables, through the geometry tool.
#   cmake -DTOOL=<verbquiz_snapshot> -DGEOMETRY=<verbquiz_geometry> -DOUT=<dir>
#         -DREFERENCES=<docs/screens> -P CheckSnapshots.cmake

execute_process(COMMAND ${GEOMETRY} OUTPUT_VARIABLE geometry RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the geometry tool failed: ${status}")
endif()
# WINDOW_SIZE(screen): "width height" of the screen's window, from "screen NAME CW CH WW WH".
function(window_size screen out)
  string(REGEX MATCH "screen ${screen} [0-9]+ [0-9]+ ([0-9]+) ([0-9]+)" line "${geometry}")
  if(NOT line)
    message(FATAL_ERROR "no screen ${screen} in the output of ${GEOMETRY}")
  endif()
  set(${out} "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()
window_size(title title_size)
window_size(instructions instructions_size)
window_size(question question_size)

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${TOOL} --compare ${REFERENCES} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the snapshot tool failed (${status}); if the look changed on purpose, "
                      "run tools/snapshot/update-readme-pictures.sh and review the pictures")
endif()

# name width height
set(expected
  "title-start.png ${title_size}"
  "title-ready.png ${title_size}"
  "instructions.png ${instructions_size}"
  "question.png ${question_size}"
  "result.png ${instructions_size}")

foreach(entry IN LISTS expected)
  separate_arguments(entry)
  list(GET entry 0 name)
  list(GET entry 1 want_width)
  list(GET entry 2 want_height)
  set(path ${OUT}/${name})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${name} was not written")
  endif()
  # A PNG: the 8-byte signature, then the IHDR chunk with width and height, big-endian.
  file(READ ${path} signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${name} is no PNG")
  endif()
  file(READ ${path} width_hex OFFSET 16 LIMIT 4 HEX)
  file(READ ${path} height_hex OFFSET 20 LIMIT 4 HEX)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT width EQUAL want_width OR NOT height EQUAL want_height)
    message(FATAL_ERROR
            "${name} is ${width} x ${height}, not ${want_width} x ${want_height}")
  endif()
endforeach()
message(STATUS "five pictures of the right sizes in ${OUT}, each equal to its reference")
