# Cross-building the Windows programs on Debian with mingw-w64:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# scripts/windows does this, with GoogleTest built for the target first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix flavour of the compiler: its libstdc++ has std::thread and
# std::mutex (through winpthread), which the win32 flavour lacks.
set(ZAN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZAN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZAN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZAN_MINGW_PREFIX}-windres)

# Libraries and headers from the target's tree and the folders given in
# CMAKE_PREFIX_PATH (GoogleTest built for the target); programs such as the
# assembler from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${ZAN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# GCC 12 warns of overlapping copies inside libstdc++'s own string code
# when it inlines it at -O3 (a false alarm of that version).
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

# The programs carry their runtime (libstdc++, libgcc, winpthread), so the
# build folder runs as it is on a Windows PC.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The tests run under wine when it is installed.
find_program(ZAN_WINE NAMES wine wine64)
if(ZAN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZAN_WINE})
endif()
