# The browser build (emscripten): what the desktop finds with pkg-config comes from emscripten
# itself (WebGL 2 for GLES3, OpenAL, HTML5 events) or from Debian's header-only libraries.
# No emscripten port is used: they are downloaded, and nothing may be fetched.
set(TOLQ_WEB ON)
# The host's header-only libraries, without the host's /usr/include (its C library would shadow
# emscripten's): one folder of links to just those.
set(TOLQ_WEB_INCLUDE ${PROJECT_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${TOLQ_WEB_INCLUDE})
foreach(dir nlohmann glm stb)
  if(NOT EXISTS ${TOLQ_WEB_INCLUDE}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${TOLQ_WEB_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${TOLQ_WEB_INCLUDE})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${TOLQ_WEB_INCLUDE})
set(STB_INCLUDE_DIR ${TOLQ_WEB_INCLUDE}/stb)
# Desktop-only libraries are empty here: their users are the desktop backend files, which the
# web build leaves out (tolq_library skips Sdl*.cpp and sdl/ folders).
foreach(lib SDL2 FONTCONFIG EGL)
  add_library(PkgConfig::${lib} INTERFACE IMPORTED)
endforeach()
add_library(tolq_sdl2_mixer_api INTERFACE)
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED)
target_link_options(PkgConfig::GLESV2 INTERFACE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# Threads: the thread pool's workers are web workers (the page is served cross-origin isolated).
add_compile_options(-pthread)
add_link_options(-pthread)
add_library(Threads::Threads INTERFACE IMPORTED)
# Registrars live in static archives here: the page links every Tolq archive whole, each once
# (tolq_library records them in TOLQ_WEB_LIBS; app/web/WebApp.cmake links them).
# Standard headers emscripten 3.1.6's C++ library lacks (<coroutine>).
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/tools/web/include)
# The game catches content errors: C++ exceptions must work (they abort by default here).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
