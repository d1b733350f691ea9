# tapcel_test(NAME LABEL SOURCES... LIBS ...): a GoogleTest executable whose cases ctest sees
# one by one. LABEL is the tier: logic, headless or x11.
function(tapcel_test name label)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()
