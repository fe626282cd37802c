# The tables of text/tidy.h, made from Unicode's data by Python's unicodedata. Included by
# plugin/CMakeLists.txt, since a generated file is made in the directory of the targets using it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(dotmq_text_tables_cpp ${CMAKE_CURRENT_BINARY_DIR}/text_tables_data.cpp)
add_custom_command(
    OUTPUT ${dotmq_text_tables_cpp}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/make_text_tables.py
        ${dotmq_text_tables_cpp}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_text_tables.py
    COMMENT "Making the text tables from Unicode's data"
    VERBATIM)
target_sources(dotmq_core PRIVATE ${dotmq_text_tables_cpp})
