# Writes the bytes of the files in INPUTS (a ;-list, given with | in place of ;) into OUTPUT as
# a C++ table of artwork files (Artwork.h), each found by its file name.
# Run with: cmake -DINPUTS=a|b|... -DOUTPUT=... -P EmbedFiles.cmake
string(REPLACE "|" ";" inputs "${INPUTS}")
set(arrays "")
set(entries "")
set(index 0)
foreach(input IN LISTS inputs)
    get_filename_component(name "${input}" NAME)
    file(READ "${input}" hex HEX)
    string(LENGTH "${hex}" hexLength)
    math(EXPR size "${hexLength} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
    string(APPEND arrays "const unsigned char file${index}[] = {\n    ${bytes}\n};\n")
    string(APPEND entries "    { \"${name}\", file${index}, ${size} },\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
    "// Made by EmbedFiles.cmake from the files of src/ui/kit/artwork; do not edit.\n"
    "#include \"ui/kit/Artwork.h\"\n\n"
    "namespace {\n${arrays}} // namespace\n\n"
    "const ArtworkFile artworkFiles[] = {\n${entries}};\n"
    "const std::size_t artworkFileCount = ${index};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
