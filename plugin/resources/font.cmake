# The window's font, made in both builds from hd44780_a00.txt by font_strip.cmake: C++ data in
# libdotmq_core and, for the DLL, the resource script of bitmap 201 (DOTMQ_FONT_RC). Included by
# plugin/CMakeLists.txt, since a generated file is made in the directory of the targets using it.
set(dotmq_font_dir ${CMAKE_CURRENT_LIST_DIR})
set(DOTMQ_FONT_RC ${CMAKE_CURRENT_BINARY_DIR}/font_a00.rc)
set(dotmq_font_cpp ${CMAKE_CURRENT_BINARY_DIR}/font_a00_data.cpp)
add_custom_command(
    OUTPUT ${DOTMQ_FONT_RC} ${dotmq_font_cpp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${dotmq_font_dir}/hd44780_a00.txt -DRC_OUT=${DOTMQ_FONT_RC}
        -DCPP_OUT=${dotmq_font_cpp} -P ${dotmq_font_dir}/font_strip.cmake
    DEPENDS ${dotmq_font_dir}/hd44780_a00.txt ${dotmq_font_dir}/font_strip.cmake
    COMMENT "Making the window's font from hd44780_a00.txt"
    VERBATIM)
target_sources(dotmq_core PRIVATE ${dotmq_font_cpp})

# The European ROM's font, bitmap 202, drawn when [Panel] CharacterSet is A02.
set(dotmq_font_a02_rc ${CMAKE_CURRENT_BINARY_DIR}/font_a02.rc)
set(dotmq_font_a02_cpp ${CMAKE_CURRENT_BINARY_DIR}/font_a02_data.cpp)
add_custom_command(
    OUTPUT ${dotmq_font_a02_rc} ${dotmq_font_a02_cpp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${dotmq_font_dir}/hd44780_a02.txt -DRC_OUT=${dotmq_font_a02_rc}
        -DCPP_OUT=${dotmq_font_a02_cpp} -DRESOURCE_ID=202 -DSUFFIX=A02
        -DHEADER=plugin/resources/font_a02.h -P ${dotmq_font_dir}/font_strip.cmake
    DEPENDS ${dotmq_font_dir}/hd44780_a02.txt ${dotmq_font_dir}/font_strip.cmake
    COMMENT "Making the window's A02 font from hd44780_a02.txt"
    VERBATIM)
target_sources(dotmq_core PRIVATE ${dotmq_font_a02_cpp})
list(APPEND DOTMQ_FONT_RC ${dotmq_font_a02_rc})
