# Each room of the program is a static library that sees only its own headers and those
# of the rooms it is given: a header is found through a folder of the build that links
# to the room alone, so an include of a room above fails to compile.
set(vaxlim_room_links ${CMAKE_BINARY_DIR}/rooms)

function(vaxlim_visible_folder name)
  file(MAKE_DIRECTORY ${vaxlim_room_links}/${name})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${name} ${vaxlim_room_links}/${name}/${name} SYMBOLIC)
endfunction()

# vaxlim_room(name SOURCES ... USES room ...)
function(vaxlim_room name)
  cmake_parse_arguments(room "" "" "SOURCES;USES" ${ARGN})
  vaxlim_visible_folder(${name})
  add_library(vaxlim_${name} STATIC ${room_SOURCES})
  target_include_directories(vaxlim_${name} PUBLIC ${vaxlim_room_links}/${name})
  foreach(used IN LISTS room_USES)
    target_link_libraries(vaxlim_${name} PUBLIC vaxlim_${used})
  endforeach()
endfunction()

# vaxlim_room_tests(name SOURCES ...): the room's unit tests, beside its code.
function(vaxlim_room_tests name)
  cmake_parse_arguments(tests "" "" "SOURCES" ${ARGN})
  if(NOT BUILD_TESTING)
    return()
  endif()
  add_executable(vaxlim_${name}_tests ${tests_SOURCES})
  target_compile_definitions(vaxlim_${name}_tests PRIVATE FIXTURES_FOLDER="${PROJECT_SOURCE_DIR}/tests/fixtures")
  target_link_libraries(vaxlim_${name}_tests PRIVATE vaxlim_${name} vaxlim_test_support GTest::gtest_main)
  gtest_discover_tests(vaxlim_${name}_tests DISCOVERY_TIMEOUT 60)
endfunction()
