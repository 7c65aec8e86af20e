# How the rooms are built. Each library sees on its include path only what its room may
# use (cmake/rooms.txt): a folder of the build tree for the room, holding links to those
# folders of the source tree, or to single headers of a room it may use only in part. An
# #include of anything else does not compile. Tests see the whole tree.

set(KEYZONE_ROOM_TABLE ${CMAKE_CURRENT_LIST_DIR}/rooms.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KEYZONE_ROOM_TABLE})

# The table's rows, each as KEYZONE_ROOM_<id>: its entries with the groups expanded (the
# "~" of an entry kept, for the checker's sake; a view links it all the same).
function(keyzone_read_room_table)
    file(STRINGS ${KEYZONE_ROOM_TABLE} lines)
    set(rows)
    set(row "")
    # A line that starts with a blank goes on with the row above it.
    foreach(line IN LISTS lines ITEMS "")
        string(REGEX REPLACE "#.*" "" line "${line}")
        if(line MATCHES "^[ \t]" AND NOT row STREQUAL "")
            string(APPEND row " ${line}")
            continue()
        endif()
        if(NOT row MATCHES "^[ \t]*$")
            list(APPEND rows "${row}")
        endif()
        set(row "${line}")
    endforeach()
    foreach(row IN LISTS rows)
        string(STRIP "${row}" row)
        string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
        list(POP_FRONT fields name rule)
        set(entries)
        foreach(entry IN LISTS fields)
            if(entry MATCHES "^@")
                string(MAKE_C_IDENTIFIER "${entry}" group)
                if(NOT DEFINED KEYZONE_ROOM_${group})
                    message(FATAL_ERROR "cmake/rooms.txt: ${name} uses ${entry} before a row defines it")
                endif()
                list(APPEND entries ${KEYZONE_ROOM_${group}})
            else()
                list(APPEND entries ${entry})
            endif()
        endforeach()
        string(MAKE_C_IDENTIFIER "${name}" id)
        set(KEYZONE_ROOM_${id} ${entries})
        set(KEYZONE_ROOM_${id} ${entries} PARENT_SCOPE)
    endforeach()
endfunction()
keyzone_read_room_table()
# Made again at each configure, so that no view of a room that has gone stays behind.
file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/views)

# The build's own PC's far memory access, linked into every view as far_memory_access.h: the
# emulated PC's unless a project names another (the DOS build names realpc's).
if(NOT KEYZONE_FAR_MEMORY_ACCESS)
    set(KEYZONE_FAR_MEMORY_ACCESS platform/emulated/far_memory_access.h)
endif()

# keyzone_view(target room): the room's view on target's include path, made once a build.
function(keyzone_view target room)
    string(MAKE_C_IDENTIFIER "${room}" id)
    if(NOT DEFINED KEYZONE_ROOM_${id})
        message(FATAL_ERROR "${target} is in room ${room}, which cmake/rooms.txt has no row for")
    endif()
    set(view ${CMAKE_BINARY_DIR}/views/${id})
    get_property(made GLOBAL PROPERTY KEYZONE_VIEW_${id})
    if(NOT made)
        foreach(entry IN LISTS KEYZONE_ROOM_${id})
            string(REGEX REPLACE "^~" "" entry "${entry}")
            set(source ${entry})
            if(entry STREQUAL "far_memory_access.h")
                set(source ${KEYZONE_FAR_MEMORY_ACCESS})
            endif()
            if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${source})
                message(FATAL_ERROR "cmake/rooms.txt: ${room} may see ${entry}, which does not exist")
            endif()
            get_filename_component(parent ${view}/${entry} DIRECTORY)
            file(MAKE_DIRECTORY ${parent})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${source} ${view}/${entry} SYMBOLIC)
        endforeach()
        set_property(GLOBAL PROPERTY KEYZONE_VIEW_${id} TRUE)
    endif()
    target_include_directories(${target} PRIVATE ${view})
endfunction()

function(keyzone_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra ${ARGN})
    if(KEYZONE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Program rooms and the emulated PC deal in bytes and 16-bit words, so -Wconversion stays
# on: a silent narrowing there is a real bug.
# keyzone_room(target [ROOM room]): the room is the folder of the calling CMakeLists.txt
# unless named.
function(keyzone_room target)
    cmake_parse_arguments(R "" "ROOM" "" ${ARGN})
    if(NOT R_ROOM)
        file(RELATIVE_PATH R_ROOM ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    keyzone_warnings(${target} -Wconversion)
    keyzone_view(${target} ${R_ROOM})
endfunction()

# Tools, frontends and tests: warnings on, narrowing left to the rooms above. Without a
# room the target sees the whole tree, as tests do.
# keyzone_support(target [ROOM room])
function(keyzone_support target)
    cmake_parse_arguments(S "" "ROOM" "" ${ARGN})
    keyzone_warnings(${target})
    if(S_ROOM)
        keyzone_view(${target} ${S_ROOM})
    else()
        target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    endif()
endfunction()
