# Run after a Qt Test program is built: asks the program for its test functions
# (-functions) and writes one ctest entry per function, <NAME>.<function>, into
# OUTPUT, which ctest includes. Every private slot QTest runs is listed, whatever
# its name, so none is left out.
#
# Variables: EXECUTABLE, NAME, OUTPUT, TIMEOUT, ENVIRONMENT (entries joined by |), and
# RESOURCE_LOCK (optional: tests holding the same lock never run at the same time), and
# LSAN_SUPPRESSIONS (the leak suppressions the tests run with, for a sanitizer build) and
# ASAN_OPTIONS_APPENDED (AddressSanitizer options each test adds to the ones it is given).
set(sanitizers "")
if(LSAN_SUPPRESSIONS)
    list(APPEND sanitizers "LSAN_OPTIONS=suppressions=${LSAN_SUPPRESSIONS}")
endif()
set(modification "")
if(ASAN_OPTIONS_APPENDED)
    list(APPEND sanitizers "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}${ASAN_OPTIONS_APPENDED}")
    set(modification " ENVIRONMENT_MODIFICATION [=[ASAN_OPTIONS=string_append:${ASAN_OPTIONS_APPENDED}]=]")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${sanitizers} ${EXECUTABLE} -functions
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${EXECUTABLE} -functions failed (${status}): ${errors}")
endif()

string(REPLACE "|" ";" ENVIRONMENT "${ENVIRONMENT}")
string(REPLACE "\n" ";" lines "${listing}")
set(lock "")
if(RESOURCE_LOCK)
    set(lock " RESOURCE_LOCK ${RESOURCE_LOCK}")
endif()
set(script "")
set(count 0)
foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$")
        set(function "${CMAKE_MATCH_1}")
        string(APPEND script
            "add_test([=[${NAME}.${function}]=] [=[${EXECUTABLE}]=] [=[${function}]=])\n"
            "set_tests_properties([=[${NAME}.${function}]=] PROPERTIES TIMEOUT ${TIMEOUT} "
            "ENVIRONMENT [=[${ENVIRONMENT}]=]${lock}${modification})\n")
        math(EXPR count "${count} + 1")
    endif()
endforeach()
if(count EQUAL 0)
    message(FATAL_ERROR "${EXECUTABLE} lists no test function")
endif()
file(WRITE "${OUTPUT}" "${script}")
