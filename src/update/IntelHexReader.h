// Intel HEX firmware images read into a sparse memory image.
//
// `stream >> reader` decodes the whole remaining input, one record per text line (a line may end
// in CR LF). The result is `content`, an ordered map from absolute address to byte, the start
// address records, and two numbered lists of texts, `errors` and `warnings` ("1 Error: ...").
// A file is read as srecord's srec_cat and binutils' objcopy read it: what either of them refuses
// is an error here, so that an image with an error is never taken (see DecodeLine for what only
// srec_cat warns about).
//
// Decoding never throws and stops early only when the first line has no ':'. Every other fault
// adds a text and decoding goes on with the next line: a line whose checksum fails, that is
// shorter or longer than its record length promises, that does not start with ':' or holds white
// space stores nothing; a byte at an address that already holds another byte keeps the first one.
// Empty lines are skipped, except as the first line. Nothing is read beyond the end of a line.
#pragma once

#include <cstdint>
#include <istream>
#include <list>
#include <map>
#include <string>
#include <string_view>

class IntelHexReader
{
public:
    std::map<unsigned long, unsigned char> content;
    // Base of the following data records: extended linear address × 65536 or extended segment
    // address × 16.
    unsigned long baseAddress = 0;
    // Address of the next data byte.
    unsigned long currentAddress = 0;
    std::uint16_t startSegmentCs = 0, startSegmentIp = 0;
    bool hasStartSegment = false;
    unsigned long startLinearEip = 0;
    bool hasStartLinear = false;
    std::list<std::string> warnings;
    unsigned long warningCount = 0;
    std::list<std::string> errors;
    unsigned long errorCount = 0;
    bool endOfFileSeen = false;

    // One byte from its two hexadecimal characters; a bad character adds an error and counts
    // as 0 (a bad second character makes the whole byte 0).
    unsigned char ParseHexByte(std::string_view text);
    void AddError(const std::string& text);
    void AddWarning(const std::string& text);

    friend std::istream& operator>>(std::istream& in, IntelHexReader& reader);

private:
    // One line without its record mark; `line` is its number.
    void DecodeLine(std::string_view text, unsigned long line);
    void DecodeStartAddress(std::string_view text, unsigned long line, unsigned length, bool linear);
};
