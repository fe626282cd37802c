# TagLib, the tag library the player state reads the playing file's tags with, as the target
# dotmq::taglib.
#
# Natively it is Debian's libtag1-dev, which inflates compressed ID3v2 frames with zlib. For the
# DLL it is cross-built here, into the build tree, from Debian's own source package (apt-get
# source, through the deb-src entry that scripts/setup.sh adds): only the static library, with
# zlib as natively (Debian's mingw-w64 build of it, linked statically), without bindings, tests
# or examples, every function in a section of its own so that the DLL's link keeps only what
# the reader reaches. The structure walk before the library inflates with the same zlib.
if(WIN32)
    set(ZLIB_USE_STATIC_LIBS ON)
endif()
find_package(ZLIB REQUIRED)
if(NOT WIN32)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET GLOBAL taglib)
    add_library(dotmq::taglib ALIAS PkgConfig::TAGLIB)
    return()
endif()

include(ExternalProject)
set(DOTMQ_TAGLIB_PREFIX ${CMAKE_BINARY_DIR}/taglib)
set(DOTMQ_TAGLIB_LIBRARY ${DOTMQ_TAGLIB_PREFIX}/install/lib/libtag.a)
ExternalProject_Add(taglib_build
    PREFIX ${DOTMQ_TAGLIB_PREFIX}
    DOWNLOAD_DIR ${DOTMQ_TAGLIB_PREFIX}/download
    SOURCE_DIR ${DOTMQ_TAGLIB_PREFIX}/source
    # apt-get source unpacks the upstream tarball with Debian's patches applied.
    DOWNLOAD_COMMAND sh -c "rm -rf taglib-* ../source && apt-get source -qq --only-source taglib && mv taglib-*/ ../source"
    CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
        -DCMAKE_BUILD_TYPE=MinSizeRel
        -DCMAKE_INSTALL_PREFIX=${DOTMQ_TAGLIB_PREFIX}/install
        # Debian's source takes utf8cpp from its build dependency libutfcpp-dev, headers only.
        "-DCMAKE_CXX_FLAGS=-Os -ffunction-sections -fdata-sections -DNDEBUG -isystem /usr/include/utf8cpp"
        -DBUILD_SHARED_LIBS=OFF
        -DBUILD_BINDINGS=OFF
        -DBUILD_EXAMPLES=OFF
        -DBUILD_TESTING=OFF
        -DWITH_ZLIB=ON
        -DZLIB_INCLUDE_DIR=${ZLIB_INCLUDE_DIRS}
        -DZLIB_LIBRARY=${ZLIB_LIBRARIES}
        -DVISIBILITY_HIDDEN=ON
    BUILD_BYPRODUCTS ${DOTMQ_TAGLIB_LIBRARY})

file(MAKE_DIRECTORY ${DOTMQ_TAGLIB_PREFIX}/install/include/taglib)
add_library(dotmq_taglib STATIC IMPORTED GLOBAL)
set_target_properties(dotmq_taglib PROPERTIES
    IMPORTED_LOCATION ${DOTMQ_TAGLIB_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${DOTMQ_TAGLIB_PREFIX}/install/include/taglib
    INTERFACE_COMPILE_DEFINITIONS TAGLIB_STATIC
    INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
add_dependencies(dotmq_taglib taglib_build)
add_library(dotmq::taglib ALIAS dotmq_taglib)
