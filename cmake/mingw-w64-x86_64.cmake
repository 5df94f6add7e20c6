# Cross-builds the native Windows program with Debian's mingw-w64:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# Test programs run through wine, which CTest starts for each of them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# WINEDEBUG=-all: without it wine reports on its own setup on stderr.
# setarch -R: Debian's wine runs without the preloader that keeps low
# addresses free, and about one start in a few thousand the kernel puts its
# randomly placed heap on the fixed address of Windows' shared data page;
# wine then ends with status 1 before the program runs ("failed to map the
# shared user data", an err: line that -all hides). Without address
# randomisation the heap never lies there.
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all setarch -R wine)
