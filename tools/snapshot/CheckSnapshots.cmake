# Runs the snapshot tool into an empty folder OUT and checks that it succeeds and writes the
# five pictures, each a PNG of its screen's window size (the instructions screen's includes
# the menu bar above its client area).
#   cmake -DTOOL=<verbquiz_snapshot> -DOUT=<dir> [-DFORM_H=<forms/Form.h>] -P CheckSnapshots.cmake

if(NOT FORM_H)
  get_filename_component(FORM_H ${CMAKE_CURRENT_LIST_DIR}/../../forms/Form.h ABSOLUTE)
endif()
file(STRINGS ${FORM_H} menu_bar_line REGEX "kMenuBarHeight = [0-9]+")
string(REGEX MATCH "[0-9]+" menu_bar_height "${menu_bar_line}")
if(NOT menu_bar_height)
  message(FATAL_ERROR "no kMenuBarHeight in ${FORM_H}")
endif()
math(EXPR instructions_height "449 + ${menu_bar_height}")

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${TOOL} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the snapshot tool failed: ${status}")
endif()

# name width height
set(expected
  "title-start.png 545 378"
  "title-ready.png 545 378"
  "instructions.png 673 ${instructions_height}"
  "question.png 610 440"
  "result.png 673 ${instructions_height}")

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
message(STATUS "five pictures of the right sizes in ${OUT}")
