# Build of Spritel's core as WebAssembly with Debian's Emscripten:
#   cmake -S . -B build-web/build -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DSPRITEL_WEB=ON
# Libraries come from Emscripten's own sysroot and from the prefix that scripts/web-deps fills
# (-DSPRITEL_WEB_DEPS=DIR, default build-web/deps), never from the build machine's /usr, and
# never from Emscripten's ports, which download their sources.
if(NOT SPRITEL_WEB_DEPS)
  if(DEFINED ENV{SPRITEL_WEB_DEPS})
    set(SPRITEL_WEB_DEPS "$ENV{SPRITEL_WEB_DEPS}")
  else()
    get_filename_component(SPRITEL_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build-web/deps" ABSOLUTE)
  endif()
endif()
set(SPRITEL_WEB_DEPS "${SPRITEL_WEB_DEPS}" CACHE PATH "Prefix of the WebAssembly libraries (scripts/web-deps)")

# Emscripten's library cache: the copy scripts/web-deps made, unfrozen, so that emcc may add a
# variant it lacks there instead of in /usr. emcc's JavaScript optimizer needs Debian's acorn
# module (/usr/share/nodejs), which a node from elsewhere does not look for. Both hold for the
# compilers CMake runs now and, through the launchers, for every compile and link of the build.
if(NOT SPRITEL_EM_CACHE)
  if(DEFINED ENV{EM_CACHE})
    set(SPRITEL_EM_CACHE "$ENV{EM_CACHE}")
  else()
    get_filename_component(SPRITEL_EM_CACHE "${CMAKE_CURRENT_LIST_DIR}/../build-web/emscripten-cache" ABSOLUTE)
  endif()
endif()
set(SPRITEL_EM_CACHE "${SPRITEL_EM_CACHE}" CACHE PATH "Emscripten's library cache (scripts/web-deps)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SPRITEL_WEB_DEPS SPRITEL_EM_CACHE)

set(ENV{EM_CACHE} "${SPRITEL_EM_CACHE}")
set(ENV{EM_FROZEN_CACHE} "")
set(ENV{NODE_PATH} "/usr/share/nodejs")
set(emscripten_environment env "EM_CACHE=${SPRITEL_EM_CACHE}" "EM_FROZEN_CACHE=" "NODE_PATH=/usr/share/nodejs")
set(CMAKE_C_COMPILER_LAUNCHER ${emscripten_environment})
set(CMAKE_CXX_COMPILER_LAUNCHER ${emscripten_environment})
set(CMAKE_C_LINKER_LAUNCHER ${emscripten_environment})
set(CMAKE_CXX_LINKER_LAUNCHER ${emscripten_environment})

# Debian's platform file: emcc, em++, emar and Emscripten's sysroot (from the cache above).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_FIND_ROOT_PATH "${SPRITEL_WEB_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)   # build tools are the build machine's
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the prefix's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${SPRITEL_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Errors are C++ exceptions all the way up to the calls of web/, which catch them: Emscripten
# turns catching off unless asked.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
