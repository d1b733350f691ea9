# tapcel_test(NAME LABEL SOURCES... LIBS ... [LOCK name]): a GoogleTest executable whose cases
# ctest sees one by one. LABEL is the tier: logic, headless or x11. Cases of tests that share a
# LOCK (a file, a display) never run at the same time. The layer's disk caches (font path,
# glyphs, icons) go to a folder of the build, never to the user's own.
set(TAPCEL_TEST_CACHE ${CMAKE_BINARY_DIR}/test-cache)
function(tapcel_test name label)
  cmake_parse_arguments(T "" "LOCK" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set(properties LABELS ${label} ENVIRONMENT XDG_CACHE_HOME=${TAPCEL_TEST_CACHE})
  if(T_LOCK)
    list(APPEND properties RESOURCE_LOCK ${T_LOCK})
  endif()
  gtest_discover_tests(${name} PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
endfunction()

# tapcel_embed(TARGET SYMBOL FILE): compiles FILE's bytes into TARGET as
#   extern const unsigned char SYMBOL[]; extern const std::size_t SYMBOL_size;
# so an executable carries its resources (icons) and still runs when copied alone.
function(tapcel_embed target symbol file)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp)
  file(READ ${source} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  file(CONFIGURE OUTPUT ${output} CONTENT
       "#include <cstddef>\nextern const unsigned char ${symbol}[] = {${bytes}};\nextern const std::size_t ${symbol}_size = ${size};\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  target_sources(${target} PRIVATE ${output})
endfunction()

# tapcel_fuzz(NAME SOURCES... LIBS ...): a libFuzzer target, built only with TAPCEL_FUZZ (clang).
# Every target lands in the build's fuzz/ folder, where scripts/fuzz finds it by name; its seeds
# are in fuzz/seeds/NAME beside its source (NAME without the fuzz_ prefix).
function(tapcel_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()
