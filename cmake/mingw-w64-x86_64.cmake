# Cross-builds the Windows game (64-bit) with Debian's mingw-w64 (the posix thread model, for
# C++20's full standard library). The build's generators are Windows programs too: they run under
# Wine, so the pictures, sounds and icon come from the same sources and code as on Linux.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZARVOK_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZARVOK_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZARVOK_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZARVOK_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZARVOK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program stands alone: no libstdc++, libgcc or winpthread DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# The generators' zlib too (libz-mingw-w64-dev): no zlib1.dll beside them.
set(ZLIB_USE_STATIC_LIBS ON)
# -O2 as in the desktop build.
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
# mingw-w64's GCC 12 warns falsely of overlapping copies inside std::string's operator+ where it
# inlines them (a known fault of GCC 12's -Wrestrict, fixed in GCC 13); it would stop the build
# with warnings as errors.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

# Build steps and tests run the Windows programs through Wine, in a prefix of the build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
