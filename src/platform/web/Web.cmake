# The browser build (emscripten): where the libraries tools/web built live, the flags every
# target takes, and the two programs made from the game: the page and the node runner.
set(KOKORO_WEB_PREFIX "$ENV{HOME}/.cache/kokoro-web/prefix" CACHE PATH "The libraries tools/web built for the browser")
if(NOT EXISTS "${KOKORO_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "web: no libraries in ${KOKORO_WEB_PREFIX}; tools/web builds them")
endif()
# Ours before emscripten's own sysroot, whose SDL2 file asks for the "ports" (downloads).
list(PREPEND CMAKE_FIND_ROOT_PATH "${KOKORO_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${KOKORO_WEB_PREFIX}")
set(SDL2_DIR "${KOKORO_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2 built by tools/web" FORCE)
set(SDL2_mixer_DIR "${KOKORO_WEB_PREFIX}/lib/cmake/SDL2_mixer" CACHE PATH "SDL2_mixer built by tools/web" FORCE)
set(ENV{PKG_CONFIG_LIBDIR} "${KOKORO_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The game throws and catches (missing references, refused files): wasm needs it asked for.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728)
# What the old libc++ lacks, from small headers of our own, found before the library's.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/compat")

set(KOKORO_WEB_DIR "${CMAKE_CURRENT_LIST_DIR}")

# The page: build/web/page holds index.html, the program, its data and the late font.
# The node runner (kokoro-node.js): the same program for headless runs, reading the real files.
function(kokoro_web_programs target)
  set(page "${CMAKE_BINARY_DIR}/page")
  # The data at the paths the game reads them from, as on the desktop (SHELL: keeps CMake from
  # folding the repeated option into one). The menu's fonts come cut down to the scripts names
  # are mostly typed in (Latin, Greek, Cyrillic, Hebrew, Arabic), without hinting, which the
  # interface's rasterizer does not read; the whole fonts follow once the menu shows.
  set(preload "SHELL:--preload-file ${KOKORO_ASSETS_DIR}@${KOKORO_ASSETS_DIR}")
  set(early "${CMAKE_BINARY_DIR}/early-fonts")
  set(ranges "U+0020-02FF,U+0300-036F,U+0370-03FF,U+0400-052F,U+0590-05FF,U+0600-06FF,U+1E00-1FFF,U+2000-206F,U+20A0-20CF,U+2100-215F,U+2190-21FF,U+25A0-25FF,U+2600-26FF,U+FFFD")
  set(early_files "")
  foreach(font DejaVuSans DejaVuSans-Bold)
    set(f "/usr/share/fonts/truetype/dejavu/${font}.ttf")
    add_custom_command(OUTPUT "${early}/${font}.ttf"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${early}"
      COMMAND /usr/bin/python3 -m fontTools.subset "${f}" "--unicodes=${ranges}" --no-hinting --drop-tables+=FFTM
              "--output-file=${early}/${font}.ttf"
      DEPENDS "${f}" COMMENT "Cutting ${font} down for the first download" VERBATIM)
    list(APPEND early_files "${early}/${font}.ttf")
    list(APPEND preload "SHELL:--preload-file ${early}/${font}.ttf@${f}")
  endforeach()
  add_custom_target(kokoro_early_fonts DEPENDS ${early_files})
  add_dependencies(${target} kokoro_early_fonts)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${page}" SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${KOKORO_WEB_DIR}/page/library-funcs.json"
    "-sEXPORTED_RUNTIME_METHODS=[FS,ccall,UTF8ToString]"
    "SHELL:--pre-js ${KOKORO_WEB_DIR}/page/pre.js"
    ${preload})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${KOKORO_WEB_DIR}/page/pre.js" ${early_files})
  # The whole fonts (the CJK fallback among them) come after the menu shows; the rest of the
  # page beside the program.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${page}/fonts"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
            /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "${page}/fonts/"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${KOKORO_WEB_DIR}/page/index.html" "${KOKORO_WEB_DIR}/page/favicon.svg" "${page}/"
    VERBATIM)

  get_target_property(sources ${target} SOURCES)
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(dirs ${target} INCLUDE_DIRECTORIES)
  add_executable(kokoro-node ${sources})
  target_link_libraries(kokoro-node PRIVATE ${libs})
  target_include_directories(kokoro-node PRIVATE ${dirs})
  set_target_properties(kokoro-node PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}" SUFFIX ".js")
  target_link_options(kokoro-node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sUSE_WEBGL2=1)
endfunction()
