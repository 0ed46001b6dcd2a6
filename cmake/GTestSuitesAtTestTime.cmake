# Run by ctest when it reads the test list: lists the GoogleTest program's tests and adds one
# ctest test per test suite ("Suite.*"), so each program starts once a suite rather than once
# a test (a start costs a fifth of a second of a core, and there are thousands of tests).
# With PENDARI_CTEST_EACH=1 in the environment every test is its own ctest test again
# ("Suite.Test"), for running or repeating one test alone.
#
# Set by the include file: PENDARI_TEST_PROGRAM, PENDARI_TEST_TARGET, PENDARI_TEST_WORKDIR.

if(NOT EXISTS "${PENDARI_TEST_PROGRAM}")
    add_test("${PENDARI_TEST_TARGET}_NOT_BUILT" "${PENDARI_TEST_TARGET}_NOT_BUILT")
    return()
endif()

execute_process(
    COMMAND "${PENDARI_TEST_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${PENDARI_TEST_WORKDIR}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_errors
    RESULT_VARIABLE listed
    TIMEOUT 60)
if(NOT listed EQUAL 0)
    message(FATAL_ERROR "${PENDARI_TEST_PROGRAM} --gtest_list_tests failed (${listed}):\n${listing_errors}")
endif()

set(each "$ENV{PENDARI_CTEST_EACH}")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(suites "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( |$)")
        set(suite "${CMAKE_MATCH_1}")
    elseif(suite AND line MATCHES "^  ([A-Za-z_][A-Za-z0-9_/]*)( |$)")
        set(test "${CMAKE_MATCH_1}")
        if(test MATCHES "^DISABLED_" OR suite MATCHES "^DISABLED_")
            continue()
        endif()
        if(each)
            add_test("${suite}.${test}" "${PENDARI_TEST_PROGRAM}" "--gtest_filter=${suite}.${test}")
            set_tests_properties("${suite}.${test}" PROPERTIES
                WORKING_DIRECTORY "${PENDARI_TEST_WORKDIR}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
        else()
            if(NOT DEFINED count_${suite})
                set(count_${suite} 0)
                list(APPEND suites "${suite}")
            endif()
            math(EXPR count_${suite} "${count_${suite}} + 1")
        endif()
    else()
        set(suite "")
    endif()
endforeach()

foreach(suite IN LISTS suites)
    # A suite gets the time of its tests, each as long as a test alone may take.
    math(EXPR timeout "300 + 60 * ${count_${suite}}")
    if(timeout GREATER 1800)
        set(timeout 1800)
    endif()
    add_test("${suite}.*" "${PENDARI_TEST_PROGRAM}" "--gtest_filter=${suite}.*")
    set_tests_properties("${suite}.*" PROPERTIES
        WORKING_DIRECTORY "${PENDARI_TEST_WORKDIR}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${timeout})
endforeach()
