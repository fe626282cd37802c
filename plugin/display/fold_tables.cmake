# The folding tables of display/character_set.h, made from Unicode's data by Python's
# unicodedata. Included by plugin/CMakeLists.txt, since a generated file is made in the directory
# of the targets using it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(dotmq_fold_cpp ${CMAKE_CURRENT_BINARY_DIR}/fold_tables_data.cpp)
add_custom_command(
    OUTPUT ${dotmq_fold_cpp}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/make_fold_tables.py ${dotmq_fold_cpp}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_fold_tables.py
    COMMENT "Making the character sets' folding tables from Unicode's data"
    VERBATIM)
target_sources(dotmq_core PRIVATE ${dotmq_fold_cpp})
