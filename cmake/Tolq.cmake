# Shared build rules for every Tolq target.
set(TOLQ_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

if(TOLQ_SANITIZE AND NOT EMSCRIPTEN)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# Debian's linker keeps every listed shared library; say so explicitly so registrars always load.
if(NOT EMSCRIPTEN)
  add_link_options(-Wl,--no-as-needed)
endif()

# tolq_library(<target> [DEPS ...]): one shared library from every .cpp below the current folder.
# Shared libraries run every static registrar (component types, actions, start-up hooks) at load,
# which static archives would silently drop.
function(tolq_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # Platform backends: web/ folders build only for the browser; Sdl*.cpp files and sdl/ folders
  # only for the desktop.
  set(kind SHARED)
  if(EMSCRIPTEN)
    list(FILTER srcs EXCLUDE REGEX "/(sdl/[^/]*|Sdl[^/]*)\\.cpp$")
    set(kind STATIC)  # linked whole into the page (app/web/WebApp.cmake)
    set_property(GLOBAL APPEND PROPERTY TOLQ_WEB_LIBS ${name})
  else()
    list(FILTER srcs EXCLUDE REGEX "/web/[^/]*\\.cpp$")
  endif()
  add_library(${name} ${kind} ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TOLQ_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
endfunction()

# tolq_test(<name> SOURCES ... DEPS ...): one GoogleTest executable, one CTest entry.
function(tolq_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${TOLQ_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tolq_testsupport GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "TOLQ_ASSETS=${PROJECT_SOURCE_DIR}/assets;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    TIMEOUT 600)
endfunction()

# tolq_bench(<name> SOURCES ... DEPS ...)
function(tolq_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
