# vyr_glob(VAR dir...): the sources of the given folders, found anew whenever one is added.
function(vyr_glob var)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND files ${found})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# vyr_test(NAME DIRS dir... LIBS lib...): one GoogleTest program from the test sources of the folders.
function(vyr_test name)
  cmake_parse_arguments(T "" "" "DIRS;LIBS" ${ARGN})
  vyr_glob(srcs ${T_DIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # One variable only: the test runner splits a list of them apart. The others the tests read
  # (VYR_TEST_TMP, VYR_SOURCE_DIR, VYR_KERNEL_TEST_LIB) come from scripts/run-tests.sh.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "VYR_MACHINE=${VYR_TEST_MACHINE}")
endfunction()
