# Compile options shared by the rooms. Program rooms deal in bytes and 16-bit words, so
# -Wconversion stays on: a silent narrowing there is a real bug.
function(keyzone_room target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wconversion)
    if(KEYZONE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# Tools, frontends and tests: warnings on, narrowing left to the program rooms.
function(keyzone_support target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(KEYZONE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
