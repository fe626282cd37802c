# dotmq.exe, the tools for Windows, made inside the win32 build by a build of its own (the
# DOTMQ_WINDOWS_TOOLS one, in tools/ of the build tree) with the posix thread variant of the cross
# compiler (cmake/mingw-i686-posix.cmake): the tools wait on the C++ library's threads, which the
# DLL's compiler lacks. DOTMQ_WINDOWS_TOOL is the program's path.
include(ExternalProject)
set(DOTMQ_WINDOWS_TOOL ${CMAKE_BINARY_DIR}/tools/dotmq.exe)
ExternalProject_Add(dotmq_exe
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/tools
    CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-i686-posix.cmake
        -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
        -DDOTMQ_WINDOWS_TOOLS=ON
    # The build of its own tells what is out of date; a change of any source is seen there.
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${DOTMQ_WINDOWS_TOOL})
