# kestrova_gtest(NAME SOURCES file... [LIBS lib...]): one GoogleTest program, its tests registered with CTest.
find_package(GTest)
include(GoogleTest)

function(kestrova_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                       ENVIRONMENT "KESTROVA_BACKEND=headless;MESA_SHADER_CACHE_DISABLE=true")
endfunction()
