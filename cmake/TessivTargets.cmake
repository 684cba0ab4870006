# Helpers that keep one static library per source folder, and test programs that hold the tests of
# one test folder or of several.

set(TESSIV_WARNINGS -Wall -Wextra -Wno-unused-parameter)
if(TESSIV_SANITIZE)
    # Undefined behaviour ends the program, as an address error does, so that a test fails on it.
    # A float converted to an integer type that cannot hold it is undefined too, but GCC leaves
    # its check out of `undefined`: it is asked for by name.
    set(TESSIV_SANITIZERS address,undefined,float-cast-overflow)
    add_compile_options(-fsanitize=${TESSIV_SANITIZERS} -fno-sanitize-recover=undefined,float-cast-overflow
        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TESSIV_SANITIZERS} -fno-sanitize-recover=undefined,float-cast-overflow)
    # What CTest gives every test of this build (tessiv_add_test): leaks are looked for at exit
    # and fail the test, but for the few of the system's libraries that the suppressions name;
    # an undefined behaviour's report carries its stack.
    set(TESSIV_SANITIZER_ENVIRONMENT
        "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1"
        "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/LeakSuppressions.txt:print_suppressions=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()

# The leak suppressions (cmake/LeakSuppressions.txt) as LeakSanitizer's defaults, compiled into a
# program that checks for leaks where nobody hands it the file: the application of a sanitizer
# build run by hand, and test programs that CTest can give one environment variable only.
set(TESSIV_LEAK_SUPPRESSIONS_SOURCE "${PROJECT_BINARY_DIR}/LeakSuppressions.cpp")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/LeakSuppressions.txt")
file(READ "${CMAKE_CURRENT_LIST_DIR}/LeakSuppressions.txt" TESSIV_LEAK_SUPPRESSIONS)
file(CONFIGURE OUTPUT "${TESSIV_LEAK_SUPPRESSIONS_SOURCE}" @ONLY CONTENT [[
// Made by cmake/TessivTargets.cmake from cmake/LeakSuppressions.txt.
extern "C" const char* __lsan_default_suppressions()
{
    return R"tessiv(@TESSIV_LEAK_SUPPRESSIONS@)tessiv";
}
]])

# Precompiled headers. Parsing JUCE's module headers (and GoogleTest's) is most of what a source
# file of ours costs to compile, so they are parsed once per kind of target and reused by every
# target of that kind: `engine` for the libraries below the interface, `gui` for those that
# include JUCE's GUI headers all the same (the audio library, whose effects are JUCE audio
# processors, the platform, the session and the video console), the interface and the
# application, `test` for the test programs and their support library. A file must
# still include what it uses: the precompiled headers only make that cheaper, and a build with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON checks that nothing relies on them.
# A header that only a few of a kind's targets include stays out: every target loads all of the
# precompiled header, and those few parse it on top (juce_audio_processors: the audio library's
# effects and their tests; in the headers it made them 23-28 MB larger and 2 s slower to build).
set(TESSIV_PCH_engine
    <algorithm> <array> <atomic> <charconv> <cstdint> <cstring> <filesystem> <functional>
    <map> <memory> <mutex> <optional> <string> <string_view> <variant> <vector>
    <juce_core/juce_core.h> <juce_events/juce_events.h>
    <juce_data_structures/juce_data_structures.h> <juce_audio_basics/juce_audio_basics.h>
    <juce_audio_formats/juce_audio_formats.h>
    "${PROJECT_SOURCE_DIR}/src/core/Property_Base.h")
set(TESSIV_PCH_gui ${TESSIV_PCH_engine}
    <juce_graphics/juce_graphics.h> <juce_gui_basics/juce_gui_basics.h>)
# GoogleMock is linked, but no test includes it: in the tests' precompiled header it made the
# header a sixth slower to build and 14 MB larger for every batch that loads it.
set(TESSIV_PCH_test ${TESSIV_PCH_gui} <gtest/gtest.h>)

# tessiv_add_pch(<kind> [DEPS <targets>...]): the target tessiv_pch_<kind> that owns the
# precompiled header of that kind. Its flags are those of the targets that reuse it.
function(tessiv_add_pch kind)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    set(source "${PROJECT_BINARY_DIR}/pch/${kind}.cpp")
    if(NOT EXISTS "${source}")
        file(WRITE "${source}" "// Owns the precompiled header of its kind.\n")
    endif()
    add_library(tessiv_pch_${kind} OBJECT "${source}")
    target_include_directories(tessiv_pch_${kind} PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(tessiv_pch_${kind} PRIVATE tessiv_juce ${ARG_DEPS})
    target_compile_options(tessiv_pch_${kind} PRIVATE ${TESSIV_WARNINGS})
    target_precompile_headers(tessiv_pch_${kind} PRIVATE ${TESSIV_PCH_${kind}})
    # CMake compiles the target's own (empty) source with the header it precompiles, and GCC
    # would load all of it for nothing (5-12 s of processor time a kind). Taken as preprocessed
    # input, the source includes nothing; its object is never used.
    set_source_files_properties("${source}" TARGET_DIRECTORY tessiv_pch_${kind}
        PROPERTIES COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-fpreprocessed>)
endfunction()

# Unity batches. Each source file of ours pays a fixed price before its first line of its own
# (loading a precompiled header of a few hundred MB, or parsing JUCE's headers), which is most of
# what a small file costs; compiling a target's sources in batches pays it once per batch.
option(TESSIV_UNITY_BUILD "Compile the sources of each library and test program in batches" ON)
# A library compiles in one batch (0: no limit). Beside the fixed price, the batches of one
# library compile the same inline functions and template instances of its own headers again
# each; one batch per library takes a third less processor time than batches of eight, and at
# most 1.7 GB (the video console's). A smaller size (8) rebuilds less after a one-file change.
set(TESSIV_UNITY_BATCH_SIZE 0 CACHE STRING "Sources per library batch when TESSIV_UNITY_BUILD is on (0: one batch)")
# Test files are smaller, and most of a test batch's time goes to the headers it parses or the
# precompiled header it loads: a batch holds a whole test program (the sessions', consoles' and
# devices' tests have 54 files, the interface's 44, the test support 35; the first batch peaks at
# about 1.9 GB, the interface's at about 1.6 GB).
set(TESSIV_TEST_BATCH_SIZE 60 CACHE STRING "Sources per batch of the test programs")

# tessiv_batch_sources(<target> [<batch size>]): names at namespace scope (anonymous namespaces
# included) must then differ between the files of one target; -DTESSIV_UNITY_BUILD=OFF builds
# file by file.
function(tessiv_batch_sources target)
    set(size ${TESSIV_UNITY_BATCH_SIZE})
    if(ARGC GREATER 1)
        set(size ${ARGV1})
    endif()
    if(TESSIV_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES
            UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
        # A class in a file's anonymous namespace that a test derives from is, seen from the
        # batch, in a header's: GCC would warn about every such test.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

# tessiv_use_pch(<target> <kind>)
# A source that includes a JUCE module header with one of the module's switches set first (such
# as JUCE_GUI_BASICS_INCLUDE_XHEADERS, which a precompiled header or an earlier file of its batch
# would already have passed over) is compiled on its own, without the precompiled header.
function(tessiv_use_pch target kind)
    if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
        target_precompile_headers(${target} REUSE_FROM tessiv_pch_${kind})
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.(cpp|cc)$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}")
        if(EXISTS "${source}")
            file(STRINGS "${source}" switches REGEX "^#define JUCE_[A-Z_]+_INCLUDE_[A-Z_]+")
            if(switches)
                set_source_files_properties("${source}" TARGET_DIRECTORY ${target}
                    PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
        endif()
    endforeach()
endfunction()

tessiv_add_pch(engine)
tessiv_add_pch(gui)

# tessiv_add_library(<name> [GUI] [DEPS <targets>...])
# Builds every .cpp below the calling folder (recursively) into a static library. Files named
# Main.cpp are left out: they are program entry points. GUI: the library uses the interface's
# precompiled header; a library below the interface whose batch includes juce_gui_basics anyway
# loads it in less time than it would parse juce_graphics and juce_gui_basics on top of the
# engine's (juce_graphics alone is cheaper to parse).
function(tessiv_add_library name)
    cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
    list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.hpp")
    if(sources)
        add_library(${name} STATIC ${sources} ${headers})
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} PUBLIC tessiv_core ${ARG_DEPS})
        target_compile_options(${name} PRIVATE ${TESSIV_WARNINGS})
        tessiv_batch_sources(${name})
        if(ARG_GUI)
            tessiv_use_pch(${name} gui)
        else()
            tessiv_use_pch(${name} engine)
        endif()
    else()
        add_library(${name} INTERFACE ${headers})
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} INTERFACE tessiv_core ${ARG_DEPS})
    endif()
endfunction()

# Test code is compiled with less optimisation than the libraries it tests: GoogleTest's macros
# make large functions that -O2 spends most of a test file's compile time on, while the work a
# test runs is the libraries' own, which keep the build type's optimisation. -Og costs no more to
# compile than -O0 and keeps the test code debuggable.
set(TESSIV_TEST_OPTIMISATION $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-Og>)

# tessiv_add_test(<name> [GUI] [FOLDERS <folders>...] [DEPS <targets>...] [LABELS <labels>...])
# Builds every .cpp below the calling test folder (or below each of FOLDERS, relative to it)
# into one GoogleTest program and registers its tests with CTest, labelled LABELS. Every program
# pays the headers it parses, or the precompiled header it loads, once per batch, and a link, so
# folders share a program (tests/CMakeLists.txt, tests/ui/CMakeLists.txt). GUI: the tests
# include the interface's headers and use the tests' precompiled header. The other test
# programs compile without one: they need neither the interface's headers nor most of the audio
# ones, and the tests' precompiled header (over 300 MB, a large part of it paged in and copied by
# every batch) costs them more processor time than parsing what they include.
function(tessiv_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "FOLDERS;DEPS;LABELS" ${ARGN})
    set(roots "${CMAKE_CURRENT_SOURCE_DIR}")
    if(ARG_FOLDERS)
        list(TRANSFORM ARG_FOLDERS PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" OUTPUT_VARIABLE roots)
    endif()
    set(sources)
    foreach(root IN LISTS roots)
        file(GLOB_RECURSE root_sources CONFIGURE_DEPENDS "${root}/*.cpp")
        list(APPEND sources ${root_sources})
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE tessiv_test_support ${ARG_DEPS})
    target_compile_options(${name} PRIVATE ${TESSIV_WARNINGS} ${TESSIV_TEST_OPTIMISATION})
    tessiv_batch_sources(${name} ${TESSIV_TEST_BATCH_SIZE})
    if(ARG_GUI)
        tessiv_use_pch(${name} test)
    endif()
    # One CTest test per GoogleTest suite, listed when CTest starts (cmake/TessivSuites.cmake),
    # carrying the labels of the program's folders (and a sanitizer build's environment).
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
    string(CONCAT content
        "set(program [==[$<TARGET_FILE:${name}>]==])\n"
        "set(workdir [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
        "set(listfile [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==])\n"
        "set(labels [==[${ARG_LABELS}]==])\n"
        "set(environment [==[${TESSIV_SANITIZER_ENVIRONMENT}]==])\n"
        "set(longtests [==[${PROJECT_SOURCE_DIR}/tests/LongTests.txt]==])\n"
        "set(costdata [==[${PROJECT_BINARY_DIR}/Testing/Temporary/CTestCostData.txt]==])\n"
        "include([==[${PROJECT_SOURCE_DIR}/cmake/TessivSuites.cmake]==])\n")
    file(GENERATE OUTPUT "${script}" CONTENT "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
