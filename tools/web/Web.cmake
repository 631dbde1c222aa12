# The browser build (configured with emcmake by tools/web/build.sh): the
# libraries come from the cache tools/web/deps.sh fills (KG_WEB_DEPS), under
# the same target names the desktop build gets from pkg-config, and the game
# links to build-web/game/kestrelgate.{js,wasm}. Everything is compiled with
# -pthread: the picture loaders, the database worker and the backup copy run
# on the browser's workers as they run on threads on the desktop.
set(KG_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the browser (tools/web/deps.sh)")
if(NOT KG_WEB_DEPS OR NOT EXISTS ${KG_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "KG_WEB_DEPS must name the prefix tools/web/deps.sh built")
endif()
add_compile_options(-pthread)
# WebAssembly's 128-bit SIMD, and the canvas rows' SSE2 code on it (Emscripten
# maps those intrinsics onto it).
add_compile_options(-msimd128 -msse2)
# EM_ASM's JavaScript names its arguments $0, $1, ...
list(APPEND KG_WARNINGS -Wno-dollar-in-identifier-extension)
add_link_options(-pthread)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${KG_WEB_DEPS}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "${KG_WEB_DEPS}/lib/libSDL2_image.a;${KG_WEB_DEPS}/lib/libSDL2_ttf.a;${KG_WEB_DEPS}/lib/libSDL2_mixer.a;${KG_WEB_DEPS}/lib/libSDL2.a;${KG_WEB_DEPS}/lib/libfreetype.a;${KG_WEB_DEPS}/lib/libpng16.a;${KG_WEB_DEPS}/lib/libz.a")
add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SQLITE3 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${KG_WEB_DEPS}/include"
  INTERFACE_LINK_LIBRARIES "${KG_WEB_DEPS}/lib/libsqlite3.a")
# zlib for the engine's quick PNG writer, as on the desktop.
add_library(PkgConfig::ZLIB INTERFACE IMPORTED)
set_target_properties(PkgConfig::ZLIB PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${KG_WEB_DEPS}/include"
  INTERFACE_LINK_LIBRARIES "${KG_WEB_DEPS}/lib/libz.a")
set(ZLIB_FOUND TRUE)
