# Read after CMake's Windows platform files (CMAKE_USER_MAKE_RULES_OVERRIDE of mingw-w64.cmake),
# which would otherwise prefer import libraries: the sysroot's libz.dll.a or libgomp.dll.a
# would make spritel.exe need zlib1.dll or libgomp-1.dll. Static archives only.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
