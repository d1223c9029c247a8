# Cross build of the Windows programs with Debian's mingw-w64 (POSIX threads flavour), linked
# statically so that spritel.exe runs without any DLL beside it:
#   cmake -S . -B build-windows/build -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# Libraries come from the mingw sysroot and from the prefix that scripts/windows-deps fills
# (-DSPRITEL_WINDOWS_DEPS=DIR, default build-windows/deps), never from the build machine's /usr.
# Tests run under Wine (CMAKE_CROSSCOMPILING_EMULATOR), without address randomization.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

if(NOT SPRITEL_WINDOWS_DEPS)
  if(DEFINED ENV{SPRITEL_WINDOWS_DEPS})
    set(SPRITEL_WINDOWS_DEPS "$ENV{SPRITEL_WINDOWS_DEPS}")
  else()
    get_filename_component(SPRITEL_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build-windows/deps" ABSOLUTE)
  endif()
endif()
set(SPRITEL_WINDOWS_DEPS "${SPRITEL_WINDOWS_DEPS}" CACHE PATH "Prefix of the cross-built libraries (scripts/windows-deps)")
# try_compile projects read this file again: hand them the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SPRITEL_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet} "${SPRITEL_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)   # build tools are the build machine's
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the prefix's and the sysroot's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${SPRITEL_WINDOWS_DEPS}/lib/pkgconfig:/usr/${triplet}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# No libgcc, libstdc++, libwinpthread, libgomp or zlib DLLs to ship.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_USER_MAKE_RULES_OVERRIDE "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-static.cmake")

# Wine runs with the address space laid out the same every time (setarch -R). Debian's wine64
# comes without Wine's preloader, which would reserve the addresses Windows programs need before
# anything else is mapped, and Linux (6.9 on) starts the C heap of the wine64 loader anywhere in
# the 1 GiB above it (0x7d000000): in about one start in 8,000 the heap already covers 0x7ffe0000,
# the page Wine must map Windows' shared user data on, and wine exits with status 1 before the
# program's first line ("failed to map the shared user data", silent under WINEDEBUG=-all).
# Unrandomized, the heap starts right after the loader, 48 MiB below that page.
# A container whose system-call filter refuses that setting (Docker's default one does) runs
# wine as it is, with the rare failed start back, and says so.
find_program(SPRITEL_WINE wine)
if(SPRITEL_WINE)
  find_program(SPRITEL_SETARCH setarch REQUIRED)
  execute_process(COMMAND "${SPRITEL_SETARCH}" -R true RESULT_VARIABLE fixed_layout OUTPUT_QUIET ERROR_QUIET)
  if(fixed_layout EQUAL 0)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${SPRITEL_SETARCH};-R;${SPRITEL_WINE}")
  else()
    message(WARNING "setarch -R is refused here: Wine starts with a random address layout, and about one "
                    "start in 8,000 fails before the program runs")
    set(CMAKE_CROSSCOMPILING_EMULATOR "${SPRITEL_WINE}")
  endif()
endif()
