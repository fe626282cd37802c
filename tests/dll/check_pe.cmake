# Checks one property of a built PE file with objdump, as a player on a plain Windows machine
# needs it. Run as: cmake -DOBJDUMP=... -DFILE=... -DCHECK=<format|exports|imports> -P check_pe.cmake
#
#   format   PE32 (magic 0x10b) for i386
#   exports  exactly the names in EXPORTS (a ;-list), undecorated
#   imports  only the DLLs in SYSTEM_DLLS (a ;-list, any letter case): no compiler run-time DLL

cmake_minimum_required(VERSION 3.20)

foreach(required OBJDUMP FILE CHECK)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "check_pe.cmake needs -D${required}=")
    endif()
endforeach()
if(NOT EXISTS "${FILE}")
    message(FATAL_ERROR "${FILE} does not exist")
endif()

execute_process(COMMAND "${OBJDUMP}" -f -p "${FILE}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${FILE}")
endif()
get_filename_component(name "${FILE}" NAME)

if(CHECK STREQUAL "format")
    string(REGEX MATCH "file format ([^\n]*)" _ "${dump}")
    set(format "${CMAKE_MATCH_1}")
    string(REGEX MATCH "architecture: ([^,\n]*)" _ "${dump}")
    set(architecture "${CMAKE_MATCH_1}")
    string(REGEX MATCH "Magic[ \t]+([0-9a-fA-F]+)" _ "${dump}")
    set(magic "${CMAKE_MATCH_1}")
    message(STATUS "${name}: file format ${format}, architecture ${architecture}, magic ${magic}")
    if(NOT format STREQUAL "pei-i386" OR NOT architecture STREQUAL "i386" OR NOT magic STREQUAL "010b")
        message(FATAL_ERROR "${name} is not a PE32 file for i386")
    endif()

elseif(CHECK STREQUAL "exports")
    # The names follow the "[Ordinal/Name Pointer] Table" line, one "[ n] name" per line.
    set(names "")
    string(FIND "${dump}" "[Ordinal/Name Pointer] Table" start)
    if(start GREATER -1)
        string(SUBSTRING "${dump}" ${start} -1 table)
        string(REGEX REPLACE "\n[ \t]*\n.*" "" table "${table}")
        string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" entries "${table}")
        foreach(entry IN LISTS entries)
            string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" entry "${entry}")
            list(APPEND names "${entry}")
        endforeach()
    endif()
    message(STATUS "${name} exports: ${names}")
    if(NOT names STREQUAL EXPORTS)
        message(FATAL_ERROR "${name} must export exactly \"${EXPORTS}\" (undecorated), "
                            "it exports \"${names}\"")
    endif()

elseif(CHECK STREQUAL "imports")
    string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
    string(TOLOWER "${SYSTEM_DLLS}" allowed)
    set(imports "")
    set(foreign "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^DLL Name: " "" dll "${line}")
        string(STRIP "${dll}" dll)
        list(APPEND imports "${dll}")
        string(TOLOWER "${dll}" lower)
        if(NOT lower IN_LIST allowed)
            list(APPEND foreign "${dll}")
        endif()
    endforeach()
    message(STATUS "${name} imports from: ${imports}")
    if(NOT imports)
        message(FATAL_ERROR "${name} shows no import table")
    endif()
    if(foreign)
        message(FATAL_ERROR "${name} imports from DLLs that a plain Windows machine lacks: "
                            "${foreign} (link the run-time libraries statically)")
    endif()

else()
    message(FATAL_ERROR "unknown CHECK=${CHECK}")
endif()
