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
    # A string literal of \x escapes, 32 bytes a line: GCC takes a long brace list of numbers
    # about five times slower (1.4 s for the 390 kB of today's pictures, against 0.3 s). The
    # array has room for the literal's closing NUL, which is not part of the file.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" bytes "${hex}")
    string(REPEAT "\\\\x.." 32 line)
    string(REGEX REPLACE "(${line})" "\\1\"\n    \"" bytes "${bytes}")
    string(REGEX REPLACE "\"\n    \"$" "" bytes "${bytes}")
    math(EXPR storage "${size} + 1")
    string(APPEND arrays "const unsigned char file${index}[${storage}] =\n    \"${bytes}\";\n")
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
