# How the rooms are built. Each library sees on its include path only what it may use: a
# folder of its own in the build tree holding links to those folders of the source tree,
# or to single headers of a room it may use only in part. An #include of anything else
# does not compile. Tests see the whole tree.

# keyzone_view(target entry...): entries are source folders ("platform") or files
# ("app/viewer_colours.h"), relative to the project root.
function(keyzone_view target)
    set(view ${CMAKE_BINARY_DIR}/views/${target})
    file(REMOVE_RECURSE ${view})
    foreach(entry ${ARGN})
        if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${entry})
            message(FATAL_ERROR "${target} may see ${entry}, which does not exist")
        endif()
        get_filename_component(parent ${view}/${entry} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${entry} ${view}/${entry} SYMBOLIC)
    endforeach()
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
# keyzone_room(target SEES entry...)
function(keyzone_room target)
    cmake_parse_arguments(R "" "" "SEES" ${ARGN})
    keyzone_warnings(${target} -Wconversion)
    keyzone_view(${target} ${R_SEES})
endfunction()

# Tools, frontends and tests: warnings on, narrowing left to the rooms above. Without
# SEES the target sees the whole tree, as tests do.
# keyzone_support(target [SEES entry...])
function(keyzone_support target)
    cmake_parse_arguments(S "" "" "SEES" ${ARGN})
    keyzone_warnings(${target})
    if(S_SEES)
        keyzone_view(${target} ${S_SEES})
    else()
        target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    endif()
endfunction()

# What the frontends' rooms may include besides their own: the shared room, the support and
# text rooms, the emulated PC's door and the few program headers a frontend needs.
set(HOST_COMMON_SEES
    host/common support text
    pc/machine.h pc/host.h pc/profile.h pc/fonts.h
    platform/program.h platform/program_end.h platform/far_ptr.h platform/direct_memory.h platform/loader.h
    app/viewer_colours.h app/viewer_lines.h)
