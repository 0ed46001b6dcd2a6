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
