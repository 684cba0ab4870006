# Fails when a source file under src/ includes a file of a higher layer.
#   cmake -DTESSIV_SOURCE_DIR=<src folder> -P CheckLayers.cmake
# The ranks below are the layer table of docs/architecture.md, bottom up; folders of one row
# share a rank and may include each other. A folder missing here is an error too, so a new
# folder has to be placed in the table before it builds.
set(ranks
    core=0 platform=1 transport=2 audio=3 library=4 update=5
    session=6 console=6 devices=6 videoconsole=6
    ui/kit=7 ui=8 ui/firmware=8 app=9)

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

file(GLOB_RECURSE files RELATIVE "${TESSIV_SOURCE_DIR}"
    "${TESSIV_SOURCE_DIR}/*.h" "${TESSIV_SOURCE_DIR}/*.hpp" "${TESSIV_SOURCE_DIR}/*.cpp")
set(failures "")
foreach(file IN LISTS files)
    layer_of("${file}" from from_rank)
    if(from STREQUAL "")
        string(APPEND failures "  ${file}: its folder has no place in the layer table\n")
        continue()
    endif()
    file(STRINGS "${TESSIV_SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
        # Includes are rooted at src/; a name that is not a file there is a sibling of the file.
        if(NOT EXISTS "${TESSIV_SOURCE_DIR}/${included}")
            continue()
        endif()
        layer_of("${included}" to to_rank)
        if(to STREQUAL "" OR to_rank GREATER from_rank)
            string(APPEND failures "  ${file} (${from}) includes ${included} (${to})\n")
        endif()
    endforeach()
endforeach()

if(failures)
    message(FATAL_ERROR "Includes that reach up the layers:\n${failures}")
endif()
