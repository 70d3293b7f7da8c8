# The browser build (emcmake): the same targets the native build finds on the system, made from the
# libraries scripts/build-web compiled with emcc. Header-only libraries come through symlinks in
# JL_WEB_INCLUDE, because /usr/include itself clashes with emscripten's libc.
foreach(var JL_WEB_SDL2 JL_WEB_BULLET JL_WEB_IMGUI JL_WEB_SQLITE JL_WEB_INCLUDE)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set: configure the browser build through scripts/build-web")
  endif()
endforeach()

function(jl_web_library target lib include)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${lib} INTERFACE_INCLUDE_DIRECTORIES "${include}")
endfunction()

jl_web_library(SDL2::SDL2 ${JL_WEB_SDL2}/lib/libSDL2.a ${JL_WEB_SDL2}/include/SDL2)
jl_web_library(SQLite::SQLite3 ${JL_WEB_SQLITE}/lib/libsqlite3.a ${JL_WEB_SQLITE}/include)
jl_web_library(PkgConfig::IMGUI ${JL_WEB_IMGUI}/lib/libimgui.a ${JL_WEB_IMGUI}/include/imgui)
target_link_libraries(PkgConfig::IMGUI INTERFACE SDL2::SDL2)

add_library(jl_web_headers INTERFACE)
target_include_directories(jl_web_headers SYSTEM INTERFACE ${JL_WEB_INCLUDE})
add_library(glm::glm ALIAS jl_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS jl_web_headers)
# Debian's libstb carries the code of its headers; here one file of ours compiles what the game uses.
file(WRITE ${CMAKE_BINARY_DIR}/stb_image_write.c
     "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(jl_web_stb STATIC ${CMAKE_BINARY_DIR}/stb_image_write.c)
target_include_directories(jl_web_stb SYSTEM PUBLIC ${JL_WEB_INCLUDE}/stb)
add_library(PkgConfig::STB ALIAS jl_web_stb)

# WebGL 2 is OpenGL ES 3.0; emscripten's own GL library stands in for libGLESv2.
add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

set(BULLET_INCLUDE_DIRS ${JL_WEB_BULLET}/include/bullet)
set(BULLET_LIBRARIES ${JL_WEB_BULLET}/lib/libBulletDynamics.a ${JL_WEB_BULLET}/lib/libBulletCollision.a
                     ${JL_WEB_BULLET}/lib/libLinearMath.a)

# The game catches parse errors of scene data and options: keep C++ exceptions working, with
# WebAssembly's own handling rather than emscripten's JavaScript one, which sends every call that may
# throw through a JavaScript trampoline and keeps it from being inlined. emscripten's package ships
# its libc++ built for it. Nothing may rely on the stack outliving main (WebPage::RunFrames).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
if(EXISTS ${JL_WEB_INCLUDE}/CLI)
  add_library(CLI11::CLI11 ALIAS jl_web_headers)
endif()

# The page's module: preloaded fonts and scene data, persistent storage, WebGL 2, our own index.html.
function(jl_web_app target)
  set(web ${CMAKE_SOURCE_DIR}/src/backend/web)
  set_target_properties(${target} PROPERTIES SUFFIX .js)
  # SHELL: keeps CMake from merging the repeated --preload-file flags into one.
  set(preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/level.json@/data/level.json"
              "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/levels@/data/levels")
  file(GLOB level_templates CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/levels/*.json)
  foreach(font ${JL_WEB_FONTS})
    list(APPEND preload "SHELL:--preload-file ${font}@${font}")
  endforeach()
  # The CJK face only with the characters of the game's texts, made again when a source or scene file
  # changes; the game finds it at the full face's path.
  if(JL_WEB_CJK_FONT)
    set(cjk ${CMAKE_BINARY_DIR}/web-font/cjk.ttf)
    file(GLOB_RECURSE texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h
         ${CMAKE_SOURCE_DIR}/data/*.json)
    add_custom_command(OUTPUT ${cjk} COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-font --from ${JL_WEB_CJK_FONT} ${cjk}
                       DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-font ${JL_WEB_CJK_FONT} ${texts} VERBATIM)
    add_custom_target(jl_web_font DEPENDS ${cjk})
    add_dependencies(${target} jl_web_font)
    list(APPEND preload "SHELL:--preload-file ${cjk}@${JL_WEB_CJK_FONT}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${cjk})
  endif()
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0
    -sEXPORTED_FUNCTIONS=_main,_JlReportJson,_JlPageHidden,_JlPageVisible,_JlScreenPointOf -sEXPORTED_RUNTIME_METHODS=ccall,FS
    --pre-js ${web}/pre.js ${preload})
  # SDL's Web Audio driver calls these from its JavaScript; emscripten's own SDL port adds them the same
  # way. LINK_FLAGS goes to the command line as written, so the quotes keep the shell off the $.
  set_property(TARGET ${target} APPEND_STRING PROPERTY LINK_FLAGS
               " '-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall'")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${CMAKE_SOURCE_DIR}/data/level.json
                                                             ${level_templates})
endfunction()

# emscripten's libc++ keeps the coroutine types in std::experimental (see platform/core/Coroutine.h);
# clang 14 warns about each coroutine that uses them.
add_compile_options(-Wno-deprecated-experimental-coroutine)
