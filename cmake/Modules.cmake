# Warnings and sanitizers shared by every target of ours.
add_library(sortie_options INTERFACE)
target_compile_options(sortie_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(SORTIE_WERROR)
  target_compile_options(sortie_options INTERFACE -Werror)
endif()
if(SORTIE_SANITIZE)
  target_compile_options(sortie_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(sortie_options INTERFACE -fsanitize=address,undefined)
endif()
if(SORTIE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SORTIE_FUZZ needs clang (CXX=clang++)")
  endif()
  # Coverage feedback for libFuzzer in all of our code; the fuzz programs link its main.
  # clang 14 cannot emit its function-type check with coverage on coroutines
  # ("Cannot represent a difference across sections"), so that one check is off.
  target_compile_options(sortie_options INTERFACE -fsanitize=fuzzer-no-link -fno-sanitize=function)
  target_link_options(sortie_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
target_include_directories(sortie_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(sortie_options INTERFACE SORTIE_SOURCE_ASSET_DIR="${PROJECT_SOURCE_DIR}/assets")

# sortie_module(NAME DIR dir [DEPS ...] [USES ...]): an object library of every
# .cpp under dir. DEPS are the modules (or libraries) its headers build on and
# pass on to whoever includes them; USES are libraries only its .cpp files see,
# so that a third-party library's include path stays inside the module that
# wraps it. Components register themselves from static initialisers, so every
# module's objects must be linked whole; object libraries give that without
# archive tricks. All of them together make the one shared library
# sortie_runtime (src/CMakeLists.txt), so the game, the tests and the
# benchmarks carry one copy of the code between them instead of one each.
function(sortie_module NAME)
  cmake_parse_arguments(M "" "DIR" "DEPS;USES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  if(NOT srcs)
    set(srcs ${CMAKE_BINARY_DIR}/empty_${NAME}.cpp)
    file(WRITE ${srcs} "// placeholder for a module with no sources yet\n")
  endif()
  add_library(${NAME} OBJECT ${srcs})
  target_link_libraries(${NAME} PUBLIC sortie_options ${M_DEPS})
  if(M_USES)
    target_link_libraries(${NAME} PRIVATE ${M_USES})
  endif()
endfunction()

# Links the whole game (the shared sortie_runtime) into a program.
function(sortie_link_game TARGET)
  target_link_libraries(${TARGET} PRIVATE sortie_runtime sortie_options)
endfunction()

# sortie_test_dir(NAME DIR dir [ENV VAR=set:value] [USES ...]): one GoogleTest
# binary of every .cpp under tests/dir; USES are the third-party libraries a
# test of the engine layer drives directly.
function(sortie_test_dir NAME DIR)
  cmake_parse_arguments(T "" "" "ENV;USES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${NAME} ${srcs} ${PROJECT_SOURCE_DIR}/tests/test_cache_dir.cpp)
  sortie_link_game(${NAME})
  target_compile_definitions(${NAME} PRIVATE SORTIE_TEST_CACHE_DIR="${SORTIE_TEST_CACHE_DIR}")
  target_link_libraries(${NAME} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${T_USES})
  target_include_directories(${NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # gtest_discover_tests keeps one value per property, so each property holds
  # one setting: the video driver, and optionally one environment change.
  set(props ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
  if(T_ENV)
    list(APPEND props ENVIRONMENT_MODIFICATION "${T_ENV}")
  endif()
  gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ${props})
endfunction()
