# Cross build for 64-bit Windows with mingw-w64 (the posix thread model,
# which Qt's and the standard library's threads need).
# MAMEKAZOE_QT_WINDOWS: the prefix of Qt built for Windows (scripts/windows).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw})
if(MAMEKAZOE_QT_WINDOWS)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${MAMEKAZOE_QT_WINDOWS})
  list(PREPEND CMAKE_PREFIX_PATH ${MAMEKAZOE_QT_WINDOWS})
endif()
# try_compile projects read this file again without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MAMEKAZOE_QT_WINDOWS)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The build's Windows programs (the icon tool, the tests) run under Wine.
find_program(MAMEKAZOE_WINE NAMES wine64 wine)
if(MAMEKAZOE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MAMEKAZOE_WINE})
endif()
