# Run by CTest (through a program's TEST_INCLUDE_FILES) before it runs any test: registers one
# CTest test per GoogleTest suite of a test program, named after the suite and running all of its
# cases in one process (`--gtest_filter=Suite.*`). A UI program's process spends most of half a
# second starting (its libraries' relocations, JUCE's scan of the installed fonts, X), which as
# many processes as cases cost more than the cases themselves; a suite is the unit that shares a
# fixture. To run one case: the program itself with --gtest_filter.
#
# Variables the calling script sets: program, workdir, listfile, labels, environment (may be
# empty), longtests (tests/LongTests.txt) and costdata (CTest's record of the build's test times).
# The list is made again whenever the program is newer than it.
if(NOT EXISTS "${program}")
    add_test([==[${program}]==] "${program}")
    return()
endif()

if(NOT EXISTS "${listfile}" OR "${program}" IS_NEWER_THAN "${listfile}")
    execute_process(COMMAND "${program}" --gtest_list_tests
        WORKING_DIRECTORY "${workdir}" TIMEOUT 120
        RESULT_VARIABLE listed OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT listed EQUAL 0)
        # A program that cannot list its tests fails as one test, saying why, rather than
        # disappearing from the run.
        file(WRITE "${listfile}" "add_test([==[${program} --gtest_list_tests]==] \"${program}\" --gtest_list_tests)\n")
        include("${listfile}")
        file(REMOVE "${listfile}")
        return()
    endif()
    # Parameter comments ("  # GetParam() = ...") may hold anything, list separators included.
    string(REGEX REPLACE "  #[^\n]*" "" out "${out}")
    string(REPLACE ";" "" out "${out}")
    string(REPLACE "\n" ";" lines "${out}")
    set(suites)
    set(suite)
    foreach(line IN LISTS lines)
        if(line MATCHES "^([^ ].*)\\.$")
            set(suite "${CMAKE_MATCH_1}")
            list(APPEND suites "${suite}")
            set(cases_${suite} 0)
            set(enabled_${suite} 0)
        elseif(suite AND line MATCHES "^  ([^ ]+)$")
            math(EXPR cases_${suite} "${cases_${suite}} + 1")
            if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
                math(EXPR enabled_${suite} "${enabled_${suite}} + 1")
            endif()
        endif()
    endforeach()
    set(content)
    foreach(suite IN LISTS suites)
        string(APPEND content "list(APPEND listed_suites [==[${suite}]==])\n")
        # Ten minutes for one case, as before, and two more for each further case.
        math(EXPR timeout "600 + 120 * (${cases_${suite}} - 1)")
        if(timeout GREATER 3600)
            set(timeout 3600)
        endif()
        string(APPEND content
            "add_test([==[${suite}]==] [==[${program}]==] [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${workdir}]==]"
            " TIMEOUT ${timeout} SKIP_RETURN_CODE 77 LABELS [==[${labels}]==]")
        if(environment)
            string(APPEND content " ENVIRONMENT [==[${environment}]==]")
        endif()
        # A suite whose every case is held back is listed as not run, as CTest lists a disabled test.
        if(enabled_${suite} EQUAL 0)
            string(APPEND content " DISABLED TRUE")
        endif()
        string(APPEND content ")\n")
    endforeach()
    file(WRITE "${listfile}" "${content}")
endif()
set(listed_suites)
include("${listfile}")

# The long suites' seconds (tests/LongTests.txt) as the COST CTest starts the costliest tests
# first by, for a suite of this program that CTest has not timed in this build: one it has timed
# is left to its own record (a COST given would take the record's place).
if(longtests AND EXISTS "${longtests}")
    set(timed)
    if(costdata AND EXISTS "${costdata}")
        file(STRINGS "${costdata}" records)
        foreach(record IN LISTS records)
            if(record STREQUAL "---")
                break()
            endif()
            string(REGEX MATCH "^[^ ]+" name "${record}")
            list(APPEND timed "${name}")
        endforeach()
    endif()
    file(STRINGS "${longtests}" entries REGEX "^[^#]")
    foreach(entry IN LISTS entries)
        if(NOT entry MATCHES "^([^ ]+) +([0-9]+)$")
            continue()
        endif()
        set(name "${CMAKE_MATCH_1}")
        set(seconds "${CMAKE_MATCH_2}")
        list(FIND listed_suites "${name}" listed)
        list(FIND timed "${name}" measured)
        if(listed GREATER -1 AND measured EQUAL -1)
            set_tests_properties("${name}" PROPERTIES COST "${seconds}")
        endif()
    endforeach()
endif()
