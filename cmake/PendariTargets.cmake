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

# Warnings and the Qt precompiled header for one of our targets.
function(pendari_configure_target target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_BYTEARRAY)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        target_precompile_headers(${target} PRIVATE ${PENDARI_QT_PCH})
    endif()
endfunction()

# One GoogleTest executable for one tests folder; its subfolders add sources with target_sources.
function(pendari_add_test_executable target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    pendari_configure_target(${target})
    target_link_libraries(${target} PRIVATE pendari_test_support ${ARG_LIBRARIES})
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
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
