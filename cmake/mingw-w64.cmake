# Cross build for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# variant, so that std::thread and std::mutex work).
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KJERNFIN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KJERNFIN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KJERNFIN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KJERNFIN_MINGW}-windres)

# Libraries, headers and CMake packages come from the MinGW tree only; the
# build machine's tools (python3, the shell) are still found.
set(CMAKE_FIND_ROOT_PATH /usr/${KJERNFIN_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs carry the MinGW run-time (libstdc++, libgcc, winpthread)
# inside, so they start without DLLs from the compiler beside them. With Qt
# (KJERNFIN_MINGW_DYNAMISK, set by the copy that Qt for Windows is built
# with) every module shares the run-time's DLLs instead, which then ship
# beside the programs.
if(NOT KJERNFIN_MINGW_DYNAMISK)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
