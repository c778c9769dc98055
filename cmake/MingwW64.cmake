# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread model, for
# std::thread and std::mutex), its programs run under wine. tools/windows.sh uses it:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/MingwW64.cmake -DZABEL_BUILD_APP=OFF ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZABEL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZABEL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZABEL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZABEL_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZABEL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The compiler's own run-time (libstdc++, libgcc, winpthread) linked in, so that a test
# program runs with no DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Test programs are run, and their tests listed, through wine (Debian's wine64 puts it
# in /usr/lib/wine). WINEPREFIX and WINEDEBUG come from the environment.
find_program(ZABEL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ZABEL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZABEL_WINE})
endif()
