# SPDX-License-Identifier: GPL-3.0-or-later
# orvane_layer(NAME DIR [EXCLUDE file...]): one static library from the sources of a folder and its
# subfolders. New files join the build without editing a list (the glob is re-checked at each build).
function(orvane_layer name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  foreach(excluded IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${dir}/${excluded})
  endforeach()
  # A folder that has no sources yet still yields a library, so the layers link in any order.
  if(NOT sources)
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${placeholder} "// This layer has no sources yet.\nnamespace {}\n")
    set(sources ${placeholder})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# orvane_test(NAME DIR LIBS... [OWN_MAIN] [PROPERTIES prop value...]): one GoogleTest program from a
# folder of tests. OWN_MAIN: the folder brings its own main(); PROPERTIES go to every test found.
function(orvane_test name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "OWN_MAIN" "" "PROPERTIES")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  if(arg_OWN_MAIN)
    set(gtest_main_library)
  else()
    set(gtest_main_library GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock
                                        ${gtest_main_library})
  target_compile_definitions(${name} PRIVATE ORVANE_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${dir} ${arg_PROPERTIES})
endfunction()
