# The Lua interpreter for the web page, compiled with emscripten from Debian's
# lua5.4 source package (scripts/common.sh fetches it into the build folder;
# PIXELPIPE_LUA_SOURCE names the unpacked tree). The library only: the
# stand-alone lua and luac programs are left out. Built with upstream's own
# settings (LUA_COMPAT_5_3, as Debian's liblua5.4 is), so a script runs the
# same here as on the native library.
set(PIXELPIPE_LUA_SOURCE "" CACHE PATH "Unpacked lua5.4 source package for the web build")
if(NOT EXISTS "${PIXELPIPE_LUA_SOURCE}/src/lua.h")
  message(FATAL_ERROR "no Lua source in '${PIXELPIPE_LUA_SOURCE}': build the page with scripts/web, "
    "which fetches Debian's lua5.4 source package, or pass -DPIXELPIPE_LUA_SOURCE=DIR")
endif()
file(STRINGS "${PIXELPIPE_LUA_SOURCE}/src/lua.h" lua_version_line REGEX "define LUA_VERSION_NUM")
if(NOT lua_version_line MATCHES "504")
  message(FATAL_ERROR "the Lua source in '${PIXELPIPE_LUA_SOURCE}' is not Lua 5.4")
endif()

enable_language(C)
file(GLOB lua_sources "${PIXELPIPE_LUA_SOURCE}/src/*.c")
list(REMOVE_ITEM lua_sources "${PIXELPIPE_LUA_SOURCE}/src/lua.c" "${PIXELPIPE_LUA_SOURCE}/src/luac.c")
add_library(pixelpipe_lua STATIC ${lua_sources})
set_target_properties(pixelpipe_lua PROPERTIES C_STANDARD 99 C_EXTENSIONS ON)
target_compile_definitions(pixelpipe_lua PRIVATE LUA_COMPAT_5_3)
target_include_directories(pixelpipe_lua SYSTEM PUBLIC "${PIXELPIPE_LUA_SOURCE}/src")
# Debian's build writes this header at configure time; it names the folder of
# compiled modules, which the page never loads.
file(WRITE "${CMAKE_BINARY_DIR}/lua_deb/lua5.4-deb-multiarch.h"
  "#ifndef _LUA_DEB_MULTIARCH_\n#define _LUA_DEB_MULTIARCH_\n#define DEB_HOST_MULTIARCH \"wasm32-emscripten\"\n#endif\n")
target_include_directories(pixelpipe_lua SYSTEM PUBLIC "${CMAKE_BINARY_DIR}/lua_deb")
