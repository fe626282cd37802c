# Makes one of the window's fonts from its glyph table (hd44780_a00.txt, hd44780_a02.txt): the
# resource script that puts its bitmap into vis_Dotmq.dll, and the C++ source that gives the
# native build the same glyphs and the same resource bytes. Run as a script, in either build:
#
#   cmake -DSOURCE=hd44780_a00.txt -DRC_OUT=font_a00.rc -DCPP_OUT=font_a00_data.cpp -P font_strip.cmake
#
# For the A02 table, -DRESOURCE_ID=202 -DSUFFIX=A02 -DHEADER=plugin/resources/font_a02.h as
# well: the bitmap's number, what the C++ names end in and the header that declares them (201,
# nothing and plugin/resources/font_a00.h unless given).
#
# Bitmap 201 is a packed device-independent bitmap, as a bitmap resource holds it (no file
# header): a 40-byte header (2048 x 8 dots, 1 plane, 1 bit per dot, uncompressed, 2048 bytes of
# dots, 1000 x 1000 dots per metre, 2 colours used and important), a colour table of two entries
# (0 the resource's pale green RGB(201, 222, 165), 1 black) and 8 scan lines of 256 bytes. Code c
# owns byte c of every line, its 5 dots in the low bits (bit 4 the leftmost). The header gives a
# positive height, yet the first stored line is the top row of every glyph: the window copies the
# lines bottom-up into a top-down strip, which turns them upright again.

cmake_minimum_required(VERSION 3.20)

foreach(required SOURCE RC_OUT CPP_OUT)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "font_strip.cmake needs -D${required}=")
    endif()
endforeach()
if(NOT DEFINED RESOURCE_ID)
    set(RESOURCE_ID 201)
endif()
if(NOT DEFINED SUFFIX)
    set(SUFFIX "")
endif()
if(NOT DEFINED HEADER)
    set(HEADER plugin/resources/font_a00.h)
endif()
get_filename_component(sourceName "${SOURCE}" NAME)

set(codes 256)
set(rows 8)
set(stripWidth 2048)
set(lineBytes 256)

# Read the glyph table: every code once, in order, 8 rows of at most 5 dots.
file(STRINGS "${SOURCE}" lines REGEX "^[0-9A-F][0-9A-F]:")
list(LENGTH lines count)
if(NOT count EQUAL codes)
    message(FATAL_ERROR "${SOURCE}: ${count} glyph lines, not ${codes}")
endif()
set(code 0)
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([0-9A-F][0-9A-F]):(( [0-9A-F][0-9A-F])+)[ \t]*$")
        message(FATAL_ERROR "${SOURCE}: cannot read \"${line}\"")
    endif()
    math(EXPR listed "0x${CMAKE_MATCH_1}")
    if(NOT listed EQUAL code)
        message(FATAL_ERROR "${SOURCE}: code ${CMAKE_MATCH_1} where code ${code} belongs")
    endif()
    string(STRIP "${CMAKE_MATCH_2}" values)
    string(REPLACE " " ";" values "${values}")
    list(LENGTH values given)
    if(NOT given EQUAL rows)
        message(FATAL_ERROR "${SOURCE}: code ${CMAKE_MATCH_1} has ${given} rows, not ${rows}")
    endif()
    set(glyph "")
    foreach(value IN LISTS values)
        math(EXPR value "0x${value}")
        if(value GREATER 31)
            message(FATAL_ERROR "${SOURCE}: code ${CMAKE_MATCH_1} lights dots beyond the 5 of a cell")
        endif()
        list(APPEND glyph ${value})
    endforeach()
    set(glyph_${code} "${glyph}")
    math(EXPR code "${code} + 1")
endforeach()

# The resource bytes, in order.
function(append_le32 var value)
    set(bytes ${${var}})
    foreach(shift 0 8 16 24)
        math(EXPR byte "(${value} >> ${shift}) & 255")
        list(APPEND bytes ${byte})
    endforeach()
    set(${var} ${bytes} PARENT_SCOPE)
endfunction()
function(append_le16 var value)
    set(bytes ${${var}})
    math(EXPR low "${value} & 255")
    math(EXPR high "(${value} >> 8) & 255")
    list(APPEND bytes ${low} ${high})
    set(${var} ${bytes} PARENT_SCOPE)
endfunction()

set(resource "")
append_le32(resource 40)              # header size
append_le32(resource ${stripWidth})   # width in dots
append_le32(resource ${rows})         # height: positive, although the top line comes first
append_le16(resource 1)               # planes
append_le16(resource 1)               # bits per dot
append_le32(resource 0)               # no compression
math(EXPR imageSize "${lineBytes} * ${rows}")
append_le32(resource ${imageSize})    # bytes of dots
append_le32(resource 1000)            # dots per metre across
append_le32(resource 1000)            # dots per metre down
append_le32(resource 2)               # colours used
append_le32(resource 2)               # colours important
list(APPEND resource 165 222 201 0)   # colour 0: RGB(201, 222, 165), stored blue first
list(APPEND resource 0 0 0 0)         # colour 1: black
math(EXPR lastCode "${codes} - 1")
math(EXPR lastRow "${rows} - 1")
foreach(row RANGE ${lastRow})
    foreach(code RANGE ${lastCode})
        list(GET glyph_${code} ${row} byte)
        list(APPEND resource ${byte})
    endforeach()
endforeach()
list(LENGTH resource resourceSize)

# The resource script: raw data of a bitmap resource (type 2), four bytes to a 32-bit value.
set(rc "// Made by font_strip.cmake from ${sourceName}. Bitmap ${RESOURCE_ID}: a font strip of the window.\n")
string(APPEND rc "${RESOURCE_ID} 2\nBEGIN\n")
set(words "")
math(EXPR lastWord "${resourceSize} / 4 - 1")
foreach(word RANGE ${lastWord})
    math(EXPR at "${word} * 4")
    set(value 0)
    foreach(offset 3 2 1 0)
        math(EXPR index "${at} + ${offset}")
        list(GET resource ${index} byte)
        math(EXPR value "(${value} << 8) | ${byte}" OUTPUT_FORMAT HEXADECIMAL)
    endforeach()
    list(APPEND words "${value}L")
endforeach()
list(JOIN words ", " joined)
string(APPEND rc "  ${joined}\nEND\n")

# The C++ source: the table by code, and the same resource bytes.
set(cpp "// Made by font_strip.cmake from ${sourceName}.\n")
string(APPEND cpp "#include \"${HEADER}\"\n\nnamespace dotmq::resources {\n\n")
string(APPEND cpp "const uint8_t kFontRows${SUFFIX}[kFontCodes][kFontRowsPerGlyph] = {\n")
foreach(code RANGE ${lastCode})
    list(JOIN glyph_${code} ", " joined)
    string(APPEND cpp "    {${joined}},\n")
endforeach()
string(APPEND cpp "};\n\nconst uint8_t kFontResource${SUFFIX}[kFontResourceSize] = {\n")
list(JOIN resource ", " joined)
string(APPEND cpp "    ${joined},\n};\n\n")
string(APPEND cpp "static_assert(kFontResourceSize == ${resourceSize}, \"the resource's size\");\n\n")
string(APPEND cpp "}  // namespace dotmq::resources\n")

# Rewritten only when changed, so an unchanged font rebuilds nothing.
file(WRITE "${RC_OUT}.new" "${rc}")
file(COPY_FILE "${RC_OUT}.new" "${RC_OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${RC_OUT}.new")
file(WRITE "${CPP_OUT}.new" "${cpp}")
file(COPY_FILE "${CPP_OUT}.new" "${CPP_OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${CPP_OUT}.new")
