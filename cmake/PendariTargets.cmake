# Shared compile settings and the helpers every folder uses.

set(PENDARI_QT_PCH
    <QtCore/QtCore>
    <QtGui/QtGui>
    <QtWidgets/QtWidgets>
    <QtNetwork/QtNetwork>
    <functional>
    <memory>
    <optional>
    <vector>)

# The Qt headers compiled once for every target: each copy is some 300 MB and half a minute
# of a core. Every target compiles with the definitions and position-independent code the
# header was made with (Qt asks for -fPIC everywhere), so gcc takes it for all of them.
function(pendari_add_precompiled_header)
    add_library(pendari_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeader.cpp)
    target_link_libraries(pendari_pch PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
    target_compile_definitions(pendari_pch PRIVATE QT_NO_CAST_FROM_BYTEARRAY)
    target_precompile_headers(pendari_pch PRIVATE ${PENDARI_QT_PCH})
endfunction()

# Warnings and the Qt precompiled header for one of our targets.
function(pendari_configure_target target)
    # A write that can fail and holds user data is [[nodiscard]]: a call that drops its answer
    # does not compile, in every preset.
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Werror=unused-result)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_BYTEARRAY)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        target_precompile_headers(${target} REUSE_FROM pendari_pch)
    endif()
endfunction()

# One GoogleTest executable for one tests folder; its subfolders add sources with target_sources.
function(pendari_add_test_executable target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    pendari_configure_target(${target})
    pendari_unity_build(${target})
    target_link_libraries(${target} PRIVATE pendari_test_support ${ARG_LIBRARIES})
    # The tests are listed when ctest reads its list, one ctest test per suite.
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    file(GENERATE OUTPUT "${include_file}" CONTENT
"set(PENDARI_TEST_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(PENDARI_TEST_TARGET [==[${target}]==])
set(PENDARI_TEST_WORKDIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/GTestSuitesAtTestTime.cmake]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# The folders of src/ a library's sources and its users may include, and nothing else: each
# library gets its own include tree of links to just those folders, so an include of a folder
# from a layer above does not compile.
function(pendari_layer_includes target)
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    file(REMOVE_RECURSE ${root})
    foreach(folder IN LISTS ARGN)
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# Compiles a library's or test program's sources in batches, one translation unit each, which
# parses every header once a batch instead of once a file (PENDARI_UNITY_BUILD). The batches are
# packed by the files' local names (pendari_unity_pack_apart), so no two of a batch clash.
set(PENDARI_UNITY_BATCH_SIZE 28)
function(pendari_unity_build target)
    if(PENDARI_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PENDARI_UNITY_BATCH_SIZE})
        # Every source is packed by its file-local names once the folders have added theirs.
        set_property(GLOBAL APPEND PROPERTY PENDARI_APART_TARGETS ${target})
        # A class of one file that holds a type of that file's anonymous namespace is sound
        # on its own; in a batch it is no longer in the main file, and gcc would warn.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

# Packs each unity-built target's sources (cmake/UnityPack.py reads their file-local names):
# the batch files join the target, and the sources they include are no longer compiled alone.
# A source with a macro, a pragma, a moc file or compile settings of its own stays alone. The
# packing is made when CMake configures: a name added later to a packed source that meets a
# neighbour's shows as a redefinition in its batch until the next configure.
function(pendari_unity_pack_apart)
    if(NOT PENDARI_UNITY_BUILD)
        return()
    endif()
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    get_property(targets GLOBAL PROPERTY PENDARI_APART_TARGETS)
    list(REMOVE_DUPLICATES targets)
    foreach(target IN LISTS targets)
        if(NOT TARGET ${target})
            continue()
        endif()
        # All the target's sources, in the order the folders added them, so that a batch holds
        # neighbours; a new file or name can then never meet another in a batch.
        get_target_property(listed ${target} SOURCES)
        get_target_property(target_dir ${target} SOURCE_DIR)
        set(sources)
        foreach(source IN LISTS listed)
            if(source MATCHES "\\$<" OR NOT source MATCHES "\\.cpp$")
                continue()
            endif()
            get_filename_component(path ${source} ABSOLUTE BASE_DIR ${target_dir})
            get_source_file_property(header_only ${path} TARGET_DIRECTORY ${target} HEADER_FILE_ONLY)
            get_source_file_property(generated ${path} TARGET_DIRECTORY ${target} GENERATED)
            if(NOT header_only AND NOT generated)
                list(APPEND sources ${path})
            endif()
        endforeach()
        list(REMOVE_DUPLICATES sources)
        # A source with compile settings of its own keeps them only when compiled alone.
        set(own)
        foreach(source IN LISTS sources)
            foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
                get_source_file_property(value ${source} TARGET_DIRECTORY ${target} ${property})
                if(value)
                    list(APPEND own ${source})
                    break()
                endif()
            endforeach()
        endforeach()
        if(own)
            list(REMOVE_ITEM sources ${own})
        endif()
        if(NOT sources)
            continue()
        endif()
        execute_process(
            COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/UnityPack.py
                ${CMAKE_BINARY_DIR}/UnityApart/${target} ${PENDARI_UNITY_BATCH_SIZE} ${sources}
            RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "cannot pack the sources of ${target} into unity batches")
        endif()
        include(${CMAKE_BINARY_DIR}/UnityApart/${target}/batches.cmake)
        set(grouped ${sources})
        if(PENDARI_APART_ALONE)
            list(REMOVE_ITEM grouped ${PENDARI_APART_ALONE})
        endif()
        if(grouped)
            set_source_files_properties(${grouped} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
        endif()
        # A macro or moc file of its own would reach a neighbour's: such a source is compiled alone.
        if(PENDARI_APART_ALONE)
            set_source_files_properties(${PENDARI_APART_ALONE} TARGET_DIRECTORY ${target}
                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
        if(NOT PENDARI_APART_BATCHES)
            continue()
        endif()
        target_sources(${target} PRIVATE ${PENDARI_APART_BATCHES})
        set_source_files_properties(${PENDARI_APART_BATCHES} TARGET_DIRECTORY ${target}
            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON GENERATED ON)
    endforeach()
endfunction()
