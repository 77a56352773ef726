# cmake -DROOT=SOURCE_DIR -P no_implementation_includes.cmake: fails, naming each line, when a file
# under src/game or src/engine includes a header of a library only the platform or the front ends
# may use.
file(GLOB_RECURSE sources ${ROOT}/src/game/*.h ${ROOT}/src/game/*.cpp ${ROOT}/src/engine/*.h ${ROOT}/src/engine/*.cpp)
set(found "")
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](boost|date|curl|openssl|SDL[^/]*)[/>.]")
  foreach(line ${lines})
    file(RELATIVE_PATH relative ${ROOT} ${source})
    string(APPEND found "  ${relative}: ${line}\n")
  endforeach()
endforeach()
list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sources under ${ROOT}/src/game or src/engine")
endif()
if(NOT found STREQUAL "")
  message(FATAL_ERROR "game and engine code include implementation libraries:\n${found}")
endif()
