# The game as a web page: build/web/web/{index.html,tolq.js,tolq.wasm,tolq.data,...}. The same
# main loop as the desktop's; presenting a frame yields to the browser (ASYNCIFY) until its next
# animation frame. Assets, the font and the QA scripts are preloaded into the page's files.
set(TOLQ_WEB_OUT ${PROJECT_BINARY_DIR}/web)
set(TOLQ_WEB_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
add_executable(tolq_web ${PROJECT_SOURCE_DIR}/app/main.cpp ${PROJECT_SOURCE_DIR}/app/CommandLine.cpp
  ${PROJECT_SOURCE_DIR}/app/Script.cpp ${PROJECT_SOURCE_DIR}/app/Stats.cpp
  ${PROJECT_SOURCE_DIR}/app/SdkBackend.cpp ${PROJECT_SOURCE_DIR}/app/web/PageMouse.cpp)
target_include_directories(tolq_web PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(tolq_web PRIVATE ${TOLQ_WARNINGS})
target_link_libraries(tolq_web PRIVATE tolq_counting_new tolq_engine_core tolq_engine_platform
  tolq_engine_render tolq_engine_ui tolq_engine_input tolq_engine_audio tolq_game_launch
  tolq_sdk_desktop PkgConfig::GLESV2 nlohmann_json::nlohmann_json)
# Every Tolq archive whole, once: static registrars (component types, actions, start-up hooks)
# must run as they do from the desktop's shared libraries.
get_property(TOLQ_WEB_LIBS GLOBAL PROPERTY TOLQ_WEB_LIBS)
list(APPEND TOLQ_WEB_LIBS tolq_engine_input tolq_engine_input_ui)
set(TOLQ_WEB_WHOLE "")
foreach(lib IN LISTS TOLQ_WEB_LIBS)
  list(APPEND TOLQ_WEB_WHOLE "$<TARGET_FILE:${lib}>")
endforeach()
string(REPLACE ";" "," TOLQ_WEB_WHOLE_CSV "${TOLQ_WEB_WHOLE}")
target_link_options(tolq_web PRIVATE "LINKER:--whole-archive,${TOLQ_WEB_WHOLE_CSV},--no-whole-archive")
add_dependencies(tolq_web ${TOLQ_WEB_LIBS})
set_target_properties(tolq_web PROPERTIES OUTPUT_NAME tolq SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${TOLQ_WEB_OUT})
target_link_options(tolq_web PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456 -sPTHREAD_POOL_SIZE=4
  -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web,worker
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  -lidbfs.js -lopenal
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${TOLQ_WEB_FONT}@${TOLQ_WEB_FONT}"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/tests/e2e/scripts@/scripts"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/tests/web/scripts/after_reload.tolq@/scripts/after_reload.tolq")
file(GLOB_RECURSE TOLQ_WEB_ASSETS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET tolq_web APPEND PROPERTY LINK_DEPENDS ${TOLQ_WEB_ASSETS})
add_custom_command(TARGET tolq_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/tools/web/index.html ${TOLQ_WEB_OUT}/index.html)
