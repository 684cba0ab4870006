# Fails when a source file under src/ includes a file of a higher layer.
#   cmake -DTESSIV_SOURCE_DIR=<src folder> -P CheckLayers.cmake
# The ranks below are the layer table of docs/architecture.md, bottom up (docs.MapLayersMatchRanks
# keeps the two in step); folders of one row share a rank and may include each other. A folder
# missing here is an error too, so a new folder has to be placed in the table before it builds.
set(ranks
    core=0 platform=1 transport=2 audio=3 library=4 update=5
    session=6 console=6 devices=6 videoconsole=6
    ui/kit=7 ui/processing=7 ui=8 ui/firmware=8 app=9)

if(NOT TESSIV_SOURCE_DIR)
    message(FATAL_ERROR "TESSIV_SOURCE_DIR is not set")
endif()

function(layer_of path out_name out_rank)
    # `path` is relative to src/: its layer is the longest folder prefix listed in `ranks`.
    set(best_name "")
    set(best_rank "")
    foreach(entry IN LISTS ranks)
        string(REPLACE "=" ";" entry "${entry}")
        list(GET entry 0 name)
        list(GET entry 1 rank)
        string(LENGTH "${name}" n)
        string(LENGTH "${best_name}" b)
        if((path MATCHES "^${name}/") AND n GREATER b)
            set(best_name "${name}")
            set(best_rank "${rank}")
        endif()
    endforeach()
    set(${out_name} "${best_name}" PARENT_SCOPE)
    set(${out_rank} "${best_rank}" PARENT_SCOPE)
endfunction()

cmake_path(SET source_root NORMALIZE "${TESSIV_SOURCE_DIR}/")

file(GLOB_RECURSE files RELATIVE "${TESSIV_SOURCE_DIR}"
    "${TESSIV_SOURCE_DIR}/*.h" "${TESSIV_SOURCE_DIR}/*.hpp" "${TESSIV_SOURCE_DIR}/*.cpp")
set(failures "")
foreach(file IN LISTS files)
    layer_of("${file}" from from_rank)
    if(from STREQUAL "")
        string(APPEND failures "  ${file}: its folder has no place in the layer table\n")
        continue()
    endif()
    get_filename_component(folder "${file}" DIRECTORY)
    file(STRINGS "${TESSIV_SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" included "${line}")
        # As the compiler looks: a quoted name beside the file first (`Foo.h`, `../session/Foo.h`),
        # then, quoted or in angle brackets, rooted at src/. A name found in neither place is not
        # one of ours (the standard library, JUCE, the system).
        set(target "")
        if(line MATCHES "include[ \t]*\"")
            cmake_path(SET beside NORMALIZE "${TESSIV_SOURCE_DIR}/${folder}/${included}")
            if(EXISTS "${beside}" AND NOT IS_DIRECTORY "${beside}")
                set(target "${beside}")
            endif()
        endif()
        if(target STREQUAL "")
            cmake_path(SET rooted NORMALIZE "${TESSIV_SOURCE_DIR}/${included}")
            if(EXISTS "${rooted}" AND NOT IS_DIRECTORY "${rooted}")
                set(target "${rooted}")
            endif()
        endif()
        if(target STREQUAL "")
            continue()
        endif()
        cmake_path(IS_PREFIX source_root "${target}" NORMALIZE inside)
        if(inside)
            cmake_path(RELATIVE_PATH target BASE_DIRECTORY "${source_root}" OUTPUT_VARIABLE target_path)
            layer_of("${target_path}" to to_rank)
        else()
            # A file outside src/ (the tests, the build): no layer may include it.
            set(target_path "${target}")
            set(to "")
        endif()
        if(to STREQUAL "" OR to_rank GREATER from_rank)
            string(APPEND failures "  ${file} (${from}) includes ${included}, ${target_path} (${to})\n")
        endif()
    endforeach()
endforeach()

if(failures)
    message(FATAL_ERROR "Includes that reach up the layers:\n${failures}")
endif()
