# libFuzzer programs, built by clang inside the project's (gcc) build. clang compiles only the
# sources a fuzz target needs, with the fuzzer's coverage, AddressSanitizer and UBSan, and links
# them against a JUCE of their own that clang compiles the same way (tessiv_fuzz_juce below): the
# readers of JUCE's that our code hands outside input to (XmlDocument, ZipFile, var streams,
# UTF-8, the SVG parser and the renderer) are watched and steered by the fuzzer as our own code
# is. Each program runs under CTest for a fixed number of inputs, so a fuzz build that no longer
# compiles, or an input that crashes a target or trips a sanitizer, fails the test command.
#
# For a longer run, call a program by hand with a corpus folder of your own first (libFuzzer adds
# what it finds there) and the seeds after it, for example
#   build/tests/audio/fuzz/UqzReaderFuzz -max_total_time=600 my-corpus build/tests/audio/fuzz/seeds/uqz

option(TESSIV_FUZZ "Build the libFuzzer programs with clang and run them briefly as tests" ON)
# A sanitizer build's JUCE carries gcc's sanitizer runtime, which clang's cannot join.
if(TESSIV_SANITIZE)
    set(TESSIV_FUZZ OFF)
endif()
if(TESSIV_FUZZ)
    find_program(TESSIV_CLANGXX NAMES clang++-14 clang++)
    if(NOT TESSIV_CLANGXX)
        message(FATAL_ERROR "The fuzz programs need clang and its libFuzzer runtime (Debian: clang, "
            "libclang-rt-14-dev; scripts/setup installs them), or configure with -DTESSIV_FUZZ=OFF")
    endif()
    find_package(PkgConfig REQUIRED)
    # What the JUCE library links against, as flags for clang's link line.
    pkg_check_modules(TESSIV_FUZZ_JUCE_DEPS REQUIRED
        libcurl zlib flac vorbis vorbisenc vorbisfile ogg libpng libjpeg freetype2 fontconfig alsa)
endif()

# Without optimisation: the brief runs under CTest count inputs, not time, and the coverage
# instrumentation and the sanitizers' checks are those of an optimised build, while clang
# compiles the video console's remote control, the bulk of these objects, in half the time it
# takes at -O1. For a long run by hand, -DTESSIV_FUZZ_OPTIMISATION=-O1 executes inputs faster.
set(TESSIV_FUZZ_OPTIMISATION -O0 CACHE STRING "Optimisation level of the fuzz programs")
set(TESSIV_FUZZ_COMPILE_FLAGS
    -std=c++20 ${TESSIV_FUZZ_OPTIMISATION} -gline-tables-only -fno-omit-frame-pointer
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    # Debian's rapidjson normalises a zero significand with __builtin_clzll(0) in code the
    # ignore list does not reach once inlined into our readers; its result is checked above it.
    -fno-sanitize=builtin
    "-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/TessivFuzzIgnore.txt"
    ${TESSIV_WARNINGS})
# The tests' folder: a fuzz program's own sources there include the tests' support as the tests do.
set(TESSIV_FUZZ_TESTS_FOLDER "${PROJECT_SOURCE_DIR}/tests")
# Sources that only supply instances of the properties' and signals' templates to the code under
# test compile without the fuzzer's coverage (both sanitizers stay): libFuzzer learns nothing
# about an input from the edges of a value's setter or a signal's slot list, and their
# instrumentation was a fifth of what these, the largest fuzz objects, cost to compile.
set(TESSIV_FUZZ_UNCOVERED_SOURCES
    "${PROJECT_SOURCE_DIR}/src/core/CoreInstances.cpp"
    "${PROJECT_SOURCE_DIR}/src/videoconsole/model/CambrelInfoInstances.cpp"
    "${PROJECT_SOURCE_DIR}/src/devices/DeviceValueInstances.cpp")
set(TESSIV_FUZZ_NO_COVERAGE_FLAGS
    -fno-sanitize-coverage=inline-8bit-counters,indirect-calls,trace-cmp,pc-table,stack-depth)
set(TESSIV_FUZZ_LINK_FLAGS -fsanitize=fuzzer,address,undefined -Wl,--as-needed)
if(TESSIV_HAVE_LLD)
    list(APPEND TESSIV_FUZZ_LINK_FLAGS -fuse-ld=lld)
endif()
set(TESSIV_FUZZ_JUCE_DEFINITIONS "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:tessiv_juce,INTERFACE_COMPILE_DEFINITIONS>>")
set(TESSIV_FUZZ_JUCE_INCLUDES "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:tessiv_juce,INCLUDE_DIRECTORIES>>")
# (Each is one argument until the command expands it.)
set(TESSIV_FUZZ_JUCE_DEFINE_FLAGS "$<$<BOOL:${TESSIV_FUZZ_JUCE_DEFINITIONS}>:-D$<JOIN:${TESSIV_FUZZ_JUCE_DEFINITIONS},;-D>>")
set(TESSIV_FUZZ_JUCE_INCLUDE_FLAGS "$<$<BOOL:${TESSIV_FUZZ_JUCE_INCLUDES}>:-isystem$<JOIN:${TESSIV_FUZZ_JUCE_INCLUDES},;-isystem>>")
# ccache may reuse objects built with the precompiled header below only when told to.
set(TESSIV_FUZZ_LAUNCHER)
if(CMAKE_CXX_COMPILER_LAUNCHER)
    set(TESSIV_FUZZ_LAUNCHER "${CMAKE_COMMAND}" -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Parsing JUCE's module headers is most of what a fuzz object costs to compile, as it is for the
# rest of the build: clang parses the ones the fuzz targets use once, into a precompiled header
# that every fuzz object loads (with the templates it instantiates, so that they are compiled once).
# It also holds the core's properties and signals, which half the objects include, and the
# graphics module that the video console's state (a third of them) needs for its colours; clang
# reads from it only what a file uses.
if(TESSIV_FUZZ)
    set(TESSIV_FUZZ_PCH_HEADER "${CMAKE_CURRENT_BINARY_DIR}/fuzz-pch/juce.hpp")
    set(TESSIV_FUZZ_PCH "${TESSIV_FUZZ_PCH_HEADER}.pch")
    file(CONFIGURE OUTPUT "${TESSIV_FUZZ_PCH_HEADER}" CONTENT [[
// The JUCE modules and the core headers the fuzz targets use, precompiled by clang
// (cmake/TessivFuzz.cmake).
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_osc/juce_osc.h>

#include "core/Property_Base.h"
]])
    # Once as the build's level and once at -O2 for the OPTIMISED programs (clang refuses a
    # precompiled header built at another level).
    set(TESSIV_FUZZ_PCH_OPTIMISED "${TESSIV_FUZZ_PCH_HEADER}.O2.pch")
    foreach(variant "${TESSIV_FUZZ_PCH}|" "${TESSIV_FUZZ_PCH_OPTIMISED}|-O2")
        string(REPLACE "|" ";" variant "${variant}")
        list(GET variant 0 pch)
        list(GET variant 1 level)
        add_custom_command(OUTPUT "${pch}"
            COMMAND ${TESSIV_FUZZ_LAUNCHER} "${TESSIV_CLANGXX}" ${TESSIV_FUZZ_COMPILE_FLAGS} ${level}
                "${TESSIV_FUZZ_JUCE_DEFINE_FLAGS}" "${TESSIV_FUZZ_JUCE_INCLUDE_FLAGS}" "-I${PROJECT_SOURCE_DIR}/src"
                -fpch-instantiate-templates -Xclang -fno-pch-timestamp
                -MD -MF "${pch}.d" -x c++-header "${TESSIV_FUZZ_PCH_HEADER}" -o "${pch}"
            DEPENDS "${TESSIV_FUZZ_PCH_HEADER}" "${CMAKE_CURRENT_LIST_DIR}/TessivFuzzIgnore.txt"
            DEPFILE "${pch}.d"
            COMMENT "Precompiling JUCE's headers for the fuzz programs ${level}"
            COMMAND_EXPAND_LISTS
            VERBATIM)
    endforeach()
    add_custom_target(tessiv_fuzz_pch DEPENDS "${TESSIV_FUZZ_PCH}")
    add_custom_target(tessiv_fuzz_pch_optimised DEPENDS "${TESSIV_FUZZ_PCH_OPTIMISED}")
endif()

# JUCE for the fuzz programs: the modules they use, compiled by clang with the fuzzer's coverage
# and both sanitizers into an archive of their own, which the programs link in place of the
# gcc-built tessiv_juce (whose code neither sanitizer sees, and whose branches the fuzzer cannot
# follow). A module's sources are the ones tessiv_juce compiles for it: the module's own unless
# TessivJuce.cmake replaced them (its INTERFACE_SOURCES emptied), and any source of tessiv_juce's
# own named after the module (cmake/juce/<module>_*.cpp, as juce_audio_processors_used.cpp is),
# so that a file put there in place of a module's source is compiled here too. The modules no
# fuzz program reaches (the audio devices, the processors, the cryptography) are left out: a
# program that comes to need one fails to link until it is named here.
set(TESSIV_FUZZ_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics
    juce_audio_basics juce_audio_formats juce_osc)
# The optimisation of JUCE's objects, apart from ours: JUCE's strings, XML and drawing run under
# every input, and with JUCE at -O0 the fuzz programs' brief runs took two and a half times as
# long (on two cores, 2:15 against 0:56), more than the 116 s of processor time -O1 costs to
# compile. juce_gui_basics, whose widgets one program alone reaches (the PiP icons' SVG parser),
# stays at -O0: at -O1 it took 104 s of processor time (36 s at -O0, against 114 s for all the
# other modules), the longest step of the build.
set(TESSIV_FUZZ_JUCE_OPTIMISATION -O1 CACHE STRING "Optimisation level of the fuzz programs' JUCE")
set(TESSIV_FUZZ_JUCE_UNOPTIMISED_MODULES juce_gui_basics)
if(TESSIV_FUZZ)
    set(TESSIV_FUZZ_JUCE_SOURCES)
    get_target_property(tessiv_juce_own_sources tessiv_juce SOURCES)
    get_target_property(tessiv_juce_source_dir tessiv_juce SOURCE_DIR)
    foreach(module IN LISTS TESSIV_FUZZ_JUCE_MODULES)
        get_target_property(module_sources ${module} INTERFACE_SOURCES)
        if(module_sources)
            list(FILTER module_sources INCLUDE REGEX "\\.(c|cc|cpp)$")
            list(TRANSFORM module_sources PREPEND "${module}|")
            list(APPEND TESSIV_FUZZ_JUCE_SOURCES ${module_sources})
        endif()
        foreach(source IN LISTS tessiv_juce_own_sources)
            cmake_path(GET source FILENAME name)
            if(name MATCHES "^${module}[_.]")
                cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${tessiv_juce_source_dir}" NORMALIZE)
                list(APPEND TESSIV_FUZZ_JUCE_SOURCES "${module}|${source}")
            endif()
        endforeach()
    endforeach()
    set(TESSIV_FUZZ_JUCE "${PROJECT_BINARY_DIR}/fuzz-juce/libtessiv_fuzz_juce.a")
    set(juce_objects)
    foreach(entry IN LISTS TESSIV_FUZZ_JUCE_SOURCES)
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 module)
        list(GET entry 1 source)
        set(level ${TESSIV_FUZZ_JUCE_OPTIMISATION})
        if(module IN_LIST TESSIV_FUZZ_JUCE_UNOPTIMISED_MODULES)
            set(level -O0)
        endif()
        # (A source of tessiv_juce's own may name folders of its own to include from, as
        # juce_gui_basics_accessible.cpp names src/ for the one header of ours it includes.)
        get_source_file_property(source_includes "${source}" TARGET_DIRECTORY tessiv_juce INCLUDE_DIRECTORIES)
        if(source_includes)
            list(TRANSFORM source_includes PREPEND "-I")
        else()
            set(source_includes)
        endif()
        cmake_path(GET source STEM stem)
        set(object "${PROJECT_BINARY_DIR}/fuzz-juce/${stem}.o")
        add_custom_command(OUTPUT "${object}"
            COMMAND ${TESSIV_FUZZ_LAUNCHER} "${TESSIV_CLANGXX}" ${TESSIV_FUZZ_COMPILE_FLAGS}
                ${level} -w
                "${TESSIV_FUZZ_JUCE_DEFINE_FLAGS}" "${TESSIV_FUZZ_JUCE_INCLUDE_FLAGS}" ${source_includes}
                -MD -MF "${object}.d" -c "${source}" -o "${object}"
            DEPENDS "${source}" "${CMAKE_CURRENT_LIST_DIR}/TessivFuzzIgnore.txt"
            DEPFILE "${object}.d"
            COMMENT "Building fuzz JUCE ${stem}"
            COMMAND_EXPAND_LISTS
            VERBATIM)
        list(APPEND juce_objects "${object}")
    endforeach()
    add_custom_command(OUTPUT "${TESSIV_FUZZ_JUCE}"
        COMMAND "${CMAKE_COMMAND}" -E rm -f "${TESSIV_FUZZ_JUCE}"
        COMMAND "${CMAKE_AR}" qcs "${TESSIV_FUZZ_JUCE}" ${juce_objects}
        DEPENDS ${juce_objects}
        COMMENT "Archiving the fuzz programs' JUCE"
        VERBATIM)
    add_custom_target(tessiv_fuzz_juce DEPENDS "${TESSIV_FUZZ_JUCE}")
endif()

# tessiv_fuzz_object(<out-var> <source> OWNER <target> [PREFIX <name>] [DEFINITIONS <d>...]
#                    [CFLAGS <flags>...])
# Compiles one source with clang into an object and puts its path in <out-var>. With PREFIX or
# DEFINITIONS the object is the calling program's own, under the current binary folder. Without
# them it is shared by every fuzz program of the build that lists the source with the same
# CFLAGS (the core's instances and the transport's codec feed programs of several folders), and
# sits under the top binary folder. OWNER: the target of the program being added; a program that
# reuses an object made for another folder's program depends on that program's target (within a
# folder the object's rule is known to every program).
function(tessiv_fuzz_object out source)
    cmake_parse_arguments(ARG "" "OWNER;PREFIX" "DEFINITIONS;CFLAGS" ${ARGN})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE relative)
    if(ARG_PREFIX OR ARG_DEFINITIONS)
        set(object "${CMAKE_CURRENT_BINARY_DIR}/fuzz-objects/${ARG_PREFIX}${relative}.o")
    elseif(ARG_CFLAGS)
        # (Apart from the same source compiled with other packages' flags.)
        string(SHA1 flags "${ARG_CFLAGS}")
        string(SUBSTRING "${flags}" 0 8 flags)
        set(object "${PROJECT_BINARY_DIR}/fuzz-objects/${flags}/${relative}.o")
    else()
        set(object "${PROJECT_BINARY_DIR}/fuzz-objects/${relative}.o")
    endif()
    set(${out} "${object}" PARENT_SCOPE)
    # (The target and folder of the program the object was made for.)
    string(MAKE_C_IDENTIFIER "TESSIV_FUZZ_OWNER_${object}" owner_property)
    get_property(owner GLOBAL PROPERTY "${owner_property}")
    if(owner)
        list(GET owner 1 owner_folder)
        if(NOT owner_folder STREQUAL CMAKE_CURRENT_BINARY_DIR)
            list(GET owner 0 owner_target)
            add_dependencies(${ARG_OWNER} ${owner_target})
        endif()
        return()
    endif()
    set_property(GLOBAL PROPERTY "${owner_property}" ${ARG_OWNER} "${CMAKE_CURRENT_BINARY_DIR}")
    cmake_path(GET object PARENT_PATH folder)
    file(MAKE_DIRECTORY "${folder}")
    list(TRANSFORM ARG_DEFINITIONS PREPEND "-D")
    set(pch "${TESSIV_FUZZ_PCH}")
    if("-O2" IN_LIST ARG_CFLAGS)
        set(pch "${TESSIV_FUZZ_PCH_OPTIMISED}")
    endif()
    set(coverage)
    if(source IN_LIST TESSIV_FUZZ_UNCOVERED_SOURCES)
        set(coverage ${TESSIV_FUZZ_NO_COVERAGE_FLAGS})
    endif()
    # (A fuzz program's own sources include the tests' support, such as support/FuzzScratch.h.)
    set(test_includes)
    cmake_path(IS_PREFIX TESSIV_FUZZ_TESTS_FOLDER "${source}" NORMALIZE under_tests)
    if(under_tests)
        set(test_includes "-I${TESSIV_FUZZ_TESTS_FOLDER}")
    endif()
    cmake_path(RELATIVE_PATH object BASE_DIRECTORY "${PROJECT_BINARY_DIR}" OUTPUT_VARIABLE shown)
    add_custom_command(OUTPUT "${object}"
        COMMAND ${TESSIV_FUZZ_LAUNCHER} "${TESSIV_CLANGXX}" ${TESSIV_FUZZ_COMPILE_FLAGS}
            "${TESSIV_FUZZ_JUCE_DEFINE_FLAGS}" "${TESSIV_FUZZ_JUCE_INCLUDE_FLAGS}"
            ${coverage} ${ARG_CFLAGS} ${ARG_DEFINITIONS} "-I${PROJECT_SOURCE_DIR}/src" ${test_includes} -include-pch "${pch}"
            -MD -MF "${object}.d" -c "${source}" -o "${object}"
        DEPENDS "${source}" "${pch}"
        DEPFILE "${object}.d"
        COMMENT "Building fuzz object ${shown}"
        COMMAND_EXPAND_LISTS
        VERBATIM)
endfunction()

# tessiv_fuzz_batch(<out-var> <batch source>)
# A batch source (a .cc file beside the fuzz entries that includes project sources by their path
# under src/, and nothing else) compiles as one fuzz object: sources that only one group of fuzz
# programs needs share their headers and what clang emits for them at -O0, which costs less than
# compiling them one by one. Each keeps the coverage and the sanitizers. Puts the batch source in
# <out-var>, or with -DTESSIV_UNITY_BUILD=OFF the sources it includes, compiled one by one.
function(tessiv_fuzz_batch out batch)
    cmake_path(ABSOLUTE_PATH batch BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    if(TESSIV_UNITY_BUILD)
        set(${out} "${batch}" PARENT_SCOPE)
        return()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${batch}")
    file(STRINGS "${batch}" sources REGEX "^#include \"")
    list(TRANSFORM sources REPLACE "^#include \"(.+)\"$" "${PROJECT_SOURCE_DIR}/src/\\1")
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# tessiv_add_fuzzer(<name> ENTRY <source> [ENTRY_DEFINITIONS <d>...] [SOURCES <source>...]
#                   [PACKAGES <pkg-config modules>...] [RUN <libFuzzer arguments>...]
#                   [LABELS <labels>...] [FIXTURES <fixtures>...] [TIMEOUT <seconds>] [OPTIMISED]
#                   [SEEDS <folders>...] [COMPILE_OPTIONS <flags>...])
# Builds the libFuzzer program <name> (in the current binary folder) from ENTRY, which holds
# LLVMFuzzerTestOneInput, and the project's SOURCES it needs, and registers the test
# fuzz.<name>, which runs it with the RUN arguments. PACKAGES: pkg-config modules the sources
# compile and link against beyond JUCE's. SEEDS: folders of hand-made inputs the run starts
# from; they are only read, since libFuzzer writes what it finds into its first corpus folder,
# which is then fuzz-corpus/<name> in the binary folder. COMPILE_OPTIONS: clang's flags for the
# program's objects beyond the common ones. The target tessiv_fuzz_<name> builds the program, and
# tessiv_fuzzers builds them all.
function(tessiv_add_fuzzer name)
    if(NOT TESSIV_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "OPTIMISED" "ENTRY;TIMEOUT" "ENTRY_DEFINITIONS;SOURCES;PACKAGES;RUN;LABELS;FIXTURES;SEEDS;COMPILE_OPTIONS" ${ARGN})
    set(cflags)
    set(libs)
    if(ARG_PACKAGES)
        string(MAKE_C_IDENTIFIER "TESSIV_FUZZ_${ARG_PACKAGES}" prefix)
        pkg_check_modules(${prefix} REQUIRED ${ARG_PACKAGES})
        set(cflags ${${prefix}_CFLAGS})
        set(libs ${${prefix}_LDFLAGS})
    endif()
    if(ARG_OPTIMISED)
        # (After the build's level, so that it wins; the objects are apart from the -O0 ones.)
        list(APPEND cflags -O2)
    endif()
    list(APPEND cflags ${ARG_COMPILE_OPTIONS})
    set(program "${CMAKE_CURRENT_BINARY_DIR}/${name}")
    # (Named apart from the program: Ninja gives each target a path alias in its folder.)
    set(target tessiv_fuzz_${name})
    add_custom_target(${target} ALL DEPENDS "${program}")
    add_dependencies(${target} tessiv_fuzz_pch tessiv_fuzz_juce)
    if(ARG_OPTIMISED)
        add_dependencies(${target} tessiv_fuzz_pch_optimised)
    endif()
    tessiv_fuzz_object(entry "${ARG_ENTRY}" OWNER ${target} PREFIX "${name}/"
        DEFINITIONS ${ARG_ENTRY_DEFINITIONS} CFLAGS ${cflags})
    set(objects "${entry}")
    foreach(source IN LISTS ARG_SOURCES)
        tessiv_fuzz_object(object "${source}" OWNER ${target} CFLAGS ${cflags})
        list(APPEND objects "${object}")
    endforeach()
    # The core's headers declare the instances of their common types extern (the same object for
    # every program: it needs no package's flags).
    tessiv_fuzz_object(object "${PROJECT_SOURCE_DIR}/src/core/CoreInstances.cpp" OWNER ${target})
    list(APPEND objects "${object}")
    # The sanitizers' options (TessivFuzzOptions.cc), the same object for every program.
    tessiv_fuzz_object(object "${PROJECT_SOURCE_DIR}/cmake/TessivFuzzOptions.cc" OWNER ${target})
    list(APPEND objects "${object}")
    # (Through the linker launcher, if one is given, as the other programs' links are.)
    add_custom_command(OUTPUT "${program}"
        COMMAND ${CMAKE_CXX_LINKER_LAUNCHER} "${TESSIV_CLANGXX}" ${TESSIV_FUZZ_LINK_FLAGS} ${objects} "${TESSIV_FUZZ_JUCE}"
            ${libs} ${TESSIV_FUZZ_JUCE_DEPS_LDFLAGS} -lpthread -ldl -lrt -o "${program}"
        DEPENDS ${objects} "${TESSIV_FUZZ_JUCE}"
        COMMENT "Linking fuzz program ${name}"
        VERBATIM)
    if(NOT TARGET tessiv_fuzzers)
        add_custom_target(tessiv_fuzzers)
    endif()
    add_dependencies(tessiv_fuzzers ${target})

    # A run counts inputs, not time: on a loaded machine it takes several times its usual span.
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 1500)
    endif()
    # A dictionary beside the entry (fuzz/<Name>.dict) steers the run towards the format's words.
    get_filename_component(dict "${ARG_ENTRY}" ABSOLUTE)
    string(REGEX REPLACE "\\.[^./]*$" ".dict" dict "${dict}")
    # The plain schedule: the entropic one, libFuzzer's default, keeps a count for every feature
    # an input reaches and was half the time of the programs whose inputs reach thousands (the
    # updaters stepped through their protocols, the wireless models); a run this short learns
    # little from it. (A program's RUN may ask for it again; a long run by hand has it.)
    set(run -entropic=0 ${ARG_RUN})
    if(ARG_SEEDS)
        set(corpus "${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus/${name}")
        file(MAKE_DIRECTORY "${corpus}")
        list(APPEND run "-artifact_prefix=${corpus}-" "${corpus}")
        foreach(seeds IN LISTS ARG_SEEDS)
            cmake_path(ABSOLUTE_PATH seeds BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
            list(APPEND run "${seeds}")
        endforeach()
    endif()
    if(EXISTS "${dict}")
        list(APPEND run "-dict=${dict}")
    endif()
    add_test(NAME "fuzz.${name}" COMMAND "${program}" ${run})
    set_tests_properties("fuzz.${name}" PROPERTIES LABELS "fuzz;${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
    if(ARG_FIXTURES)
        set_tests_properties("fuzz.${name}" PROPERTIES FIXTURES_REQUIRED "${ARG_FIXTURES}")
    endif()
endfunction()
