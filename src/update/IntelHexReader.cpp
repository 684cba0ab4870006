#include "update/IntelHexReader.h"

#include <cstdio>
#include <vector>

namespace {

std::string hex(const char* format, unsigned long value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string address(unsigned long value)
{
    return hex("%08lX", value);
}

std::string byteText(unsigned char value)
{
    return hex("%02X", value);
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

void IntelHexReader::AddError(const std::string& text)
{
    errors.push_back(std::to_string(errorCount + 1) + " Error: " + text);
    ++errorCount;
}

void IntelHexReader::AddWarning(const std::string& text)
{
    warnings.push_back(std::to_string(warningCount + 1) + " Warning: " + text);
    ++warningCount;
}

unsigned char IntelHexReader::ParseHexByte(std::string_view text)
{
    const auto complain = [&] {
        AddError("Can't convert byte 0x" + std::string(text) + " @ 0x" + address(currentAddress) + " to hex.");
    };
    const int high = text.size() > 0 ? digitValue(text[0]) : -1;
    if (high < 0)
        complain();
    const int low = text.size() > 1 ? digitValue(text[1]) : -1;
    if (low < 0)
    {
        complain();
        return 0;
    }
    return (unsigned char) ((high < 0 ? 0 : high) * 16 + low);
}

// (Bytes are read in place and a line's number becomes text only for a message: a firmware file
// has some ten thousand lines.)
void IntelHexReader::DecodeLine(std::string_view text, unsigned long line)
{
    const auto lineText = [line] { return std::to_string(line); };

    // Checksum: every byte of the line, the checksum byte included, sums to 0.
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(ParseHexByte(text.substr(i, 2)));
    if (text.size() % 2 != 0)
        AddError("Odd number of characters in line " + lineText());
    unsigned sum = 0;
    for (auto b : bytes)
        sum += b;
    if ((sum & 0xFF) != 0)
    {
        const auto checksum = bytes.back();
        AddError("Checksum error @ line " + lineText() + "; calculated 0x" + byteText((unsigned char) (sum - checksum))
                 + " expected 0x" + byteText(checksum));
        return;
    }

    // Header (4 bytes), data and checksum byte must all be in the line.
    if (bytes.size() < 5 || bytes.size() < 5u + bytes[0])
    {
        AddError("Record @ line " + lineText() + " is shorter than its length promises; ignored.");
        return;
    }
    // Bytes beyond them would be lost without a word: the line is not taken either.
    if (bytes.size() > 5u + bytes[0])
    {
        AddError("Record @ line " + lineText() + " is longer than its length promises; ignored.");
        return;
    }

    const auto field = [text](unsigned i) { return text.substr(8 + 2 * i, 2); };
    const unsigned length = ParseHexByte(text.substr(0, 2));
    const unsigned long offset = ParseHexByte(text.substr(2, 2)) * 256ul + ParseHexByte(text.substr(4, 2));
    const unsigned type = ParseHexByte(text.substr(6, 2));

    switch (type)
    {
    case 0x00:
        // srec_cat warns about an empty data record and objcopy takes it: it is taken, with a
        // warning.
        if (length == 0)
            AddWarning("Empty data record @ line " + lineText() + " ignored.");
        currentAddress = baseAddress + offset;
        for (unsigned i = 0; i < length; ++i)
        {
            const auto written = field(i);
            const auto value = ParseHexByte(written);
            const auto [at, added] = content.emplace(currentAddress, value);
            if (! added)
            {
                // The same value again: srec_cat warns ("redundant value") and objcopy takes it, so
                // it is taken, with a warning. Another value is refused by srec_cat.
                if (at->second == value)
                    AddWarning("Location 0x" + address(currentAddress) + " already contains data 0x" + std::string(written));
                else
                    AddError("Couldn't add 0x" + std::string(written) + " @ 0x" + address(currentAddress)
                             + "; already contains 0x" + byteText(at->second));
            }
            ++currentAddress;
        }
        break;
    case 0x01:
        // srec_cat refuses an end record with data; objcopy ignores the data.
        if (length != 0)
            AddError("End Of File record @ line " + lineText() + " carries data; not 0 bytes as required.");
        if (endOfFileSeen)
            AddError("Additional End Of File record @ line " + lineText() + " found.");
        endOfFileSeen = true;
        break;
    case 0x02:
    case 0x04:
    {
        const bool linear = type == 0x04;
        if (length != 2)
        {
            AddError(std::string(linear ? "Extended Linear Address" : "Extended Segment Address") + " @ line "
                     + lineText() + " not 2 bytes as required.");
            break;
        }
        const unsigned long value = ParseHexByte(field(0)) * 256ul + ParseHexByte(field(1));
        baseAddress = linear ? value * 65536ul : value * 16ul;
        currentAddress = baseAddress;
        break;
    }
    case 0x03:
    case 0x05:
        DecodeStartAddress(text, line, length, type == 0x05);
        break;
    default:
        AddError("Unknown Intel HEX record @ line " + lineText());
        break;
    }
}

void IntelHexReader::DecodeStartAddress(std::string_view text, unsigned long line, unsigned length, bool linear)
{
    const auto lineText = [line] { return std::to_string(line); };
    const std::string name = linear ? "Start Linear Address" : "Start Segment Address";
    const std::string other = linear ? "Start Segment Address" : "Start Linear Address";
    bool& has = linear ? hasStartLinear : hasStartSegment;
    const bool otherHas = linear ? hasStartSegment : hasStartLinear;

    if (length == 4 && ! has)
    {
        unsigned long b[4];
        for (unsigned i = 0; i < 4; ++i)
            b[i] = ParseHexByte(text.substr(8 + 2 * i, 2));
        has = true;
        if (linear)
            startLinearEip = (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
        else
        {
            startSegmentCs = (std::uint16_t) (b[0] * 256 + b[1]);
            startSegmentIp = (std::uint16_t) (b[2] * 256 + b[3]);
        }
    }
    else if (has)
    {
        AddError(name + " record appears again @ line " + lineText() + "; repeated record ignored.");
    }
    if (otherHas)
        AddError(name + " record found @ line " + lineText() + " but " + other + " already exists.");
    if (length != 4)
        AddError(name + " @ line " + lineText() + " not 4 bytes as required.");
}

std::istream& operator>>(std::istream& in, IntelHexReader& reader)
{
    unsigned long line = 0;
    std::string text;
    while (std::getline(in, text))
    {
        ++line;
        const auto lineText = [line] { return std::to_string(line); };
        if (! text.empty() && text.back() == '\r')
            text.pop_back();
        // An empty line is skipped by both tools, except before the first record, where objcopy
        // does not recognise the file.
        if (text.empty() && line > 1)
            continue;

        if (text.empty() || text[0] != ':')
        {
            if (line == 1)
            {
                reader.AddWarning("Line without record mark ':' found @ line 1");
                reader.AddError("Intel HEX File decode aborted; ':' missing in first line.");
                break;
            }
            // srec_cat skips such a line with a warning ("garbage"), objcopy refuses the file: a
            // record that lost its colon or was indented is not quietly taken or dropped.
            const auto first = text.find_first_not_of(" \t\r\f\v");
            if (first == std::string::npos)
                reader.AddError("Line of white space @ line " + lineText() + "; line ignored.");
            else if (text[first] == ':')
                reader.AddError("Blank before record mark ':' @ line " + lineText() + "; line ignored.");
            else
                reader.AddError("Line without record mark ':' found @ line " + lineText() + "; line ignored.");
            continue;
        }
        // Both tools refuse white space after the colon, trailing blanks included.
        if (text.find_first_of(" \t\r\f\v", 1) != std::string::npos)
        {
            reader.AddError("White space in record @ line " + lineText() + "; line ignored.");
            continue;
        }
        reader.DecodeLine(std::string_view(text).substr(1), line);
    }
    return in;
}
