# Fails when a file includes a folder of a layer above its own.
# Usage: cmake -DROOT=<folder holding src/ and tests/> -P CheckIncludeDirection.cmake
#
# The layers, bottom up: Platform, Base, Core (but its account code), the subsystems, the shell.
# Tests sit in the layer of the folder they test; the widget's code may use only the platform.
cmake_minimum_required(VERSION 3.25)

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
if(NOT IS_DIRECTORY "${ROOT}/src")
    message(FATAL_ERROR "ROOT must name a folder with src/ in it")
endif()

# First matching prefix wins; what matches none is a subsystem (30).
set(layer_table
    "Platform=0" "support=0"
    "Base=10"
    "Core/Account=30" "Core=20" "Tools/Track=30" "Tools/Multimedia=30" "Tools=20"
    "TodayWidget=25"
    "AppShell=40" "main.cpp=40")

function(layer_of rel out)
    foreach(entry IN LISTS layer_table)
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 prefix)
        list(GET pair 1 level)
        if(rel STREQUAL prefix OR rel MATCHES "^${prefix}/")
            set(${out} ${level} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} 30 PARENT_SCOPE)
endfunction()

# The path below src/ or tests/ of a file of the tree; empty for anything else.
function(tree_relative path out)
    file(RELATIVE_PATH r "${ROOT}" "${path}")
    if(r MATCHES "^(src|tests)/(.*)$")
        set(${out} "${CMAKE_MATCH_2}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ROOT}"
    "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp")
list(FILTER files EXCLUDE REGEX "^tests/fixtures/")
list(SORT files)

set(violations 0)
foreach(file IN LISTS files)
    string(REGEX REPLACE "^(src|tests)/" "" rel "${file}")
    layer_of("${rel}" own)
    get_filename_component(dir "${ROOT}/${file}" DIRECTORY)
    file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" inc "${line}")
        # Resolved as the compiler would: beside the file first, then from the source roots.
        set(target "")
        if(EXISTS "${dir}/${inc}")
            get_filename_component(abs "${dir}/${inc}" ABSOLUTE)
            tree_relative("${abs}" target)
        elseif(EXISTS "${ROOT}/src/${inc}")
            set(target "${inc}")
        elseif(EXISTS "${ROOT}/tests/${inc}")
            set(target "${inc}")
        endif()
        if(target STREQUAL "")
            continue() # generated, a system header, or outside the tree
        endif()
        layer_of("${target}" theirs)
        set(upward FALSE)
        if(theirs GREATER own)
            set(upward TRUE)
        elseif(own EQUAL 25 AND NOT theirs EQUAL 0 AND NOT theirs EQUAL 25)
            set(upward TRUE) # the widget links the platform only
        endif()
        if(upward)
            message("${file}: includes ${inc}, a layer above its own")
            math(EXPR violations "${violations} + 1")
        endif()
    endforeach()
endforeach()

list(LENGTH files count)
if(violations GREATER 0)
    message(FATAL_ERROR "${violations} upward includes in ${count} files")
endif()
message("include direction: ${count} files, every include points down")
