# Cross-compiling the Windows tools for 32-bit Windows with Debian's mingw-w64, its posix thread
# variant: the tools' own code (the preview's stepped threads and paced clock, the window service
# in memory, the settings record) waits on the C++ library's threads, mutexes and condition
# variables, which the win32 variant's library of this compiler lacks. The winpthreads library
# under them is linked statically, as is the rest, so dotmq.exe needs no DLL beside it.
#
# DOTMQ_FIND_ROOT, when set, is one more root that libraries and headers are found under: the
# build tree's folder of the cross-built decoder libraries.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
if(DOTMQ_FIND_ROOT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${DOTMQ_FIND_ROOT})
endif()
