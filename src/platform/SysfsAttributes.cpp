#include "platform/SysfsAttributes.h"

#include <fstream>
#include <sstream>

namespace platform::sysfs {

std::string readAttribute(const std::filesystem::path& p, bool* ok)
{
    std::ifstream in(p, std::ios::binary);
    if (ok != nullptr)
        *ok = (bool) in;
    if (! in)
        return {};
    std::string s(4096, '\0');
    in.read(s.data(), (std::streamsize) s.size());
    s.resize((std::size_t) in.gcount());
    return attributeText(std::move(s));
}

std::int32_t readHexAttribute(const std::filesystem::path& p)
{
    return hexAttributeValue(readAttribute(p));
}

std::string attributeText(std::string bytes)
{
    while (! bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\0'))
        bytes.pop_back();
    return bytes;
}

std::int32_t hexAttributeValue(const std::string& text)
{
    try
    {
        std::size_t used = 0;
        const auto v = std::stol(text, &used, 16);
        return used == text.size() ? (std::int32_t) v : 0;
    }
    catch (...)
    {
        return 0;
    }
}

namespace {

std::string trimmed(std::string s)
{
    while (! s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

// A whole hexadecimal number of at most 16 bits.
std::optional<std::uint16_t> hex16(const std::string& s)
{
    if (s.empty())
        return std::nullopt;
    try
    {
        std::size_t used = 0;
        const auto v = std::stoul(s, &used, 16);
        if (used != s.size() || v > 0xFFFF)
            return std::nullopt;
        return (std::uint16_t) v;
    }
    catch (...)
    {
        return std::nullopt;
    }
}

} // namespace

std::optional<HidUevent> parseHidUevent(const std::string& text)
{
    // The kernel writes HID_ID before the texts the device supplies (its name, its physical path
    // and its serial number, in that order, then MODALIAS), and writes those as they came, line
    // breaks included: a name or serial number can hold a line that reads as another key. The
    // ids are taken from the first HID_ID line, which no device text precedes, and the serial
    // number from the last HID_UNIQ line, which follows the name and the path.
    std::optional<std::string> id;
    std::string uniq;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("HID_ID=", 0) == 0)
        {
            if (! id)
                id = trimmed(line.substr(7));
        }
        else if (line.rfind("HID_UNIQ=", 0) == 0)
            uniq = trimmed(line.substr(9));
    }
    if (! id)
        return std::nullopt;

    // HID_ID=bus:vendor:product, each in hexadecimal. The kernel writes 32 bits of each id: a
    // device with an id beyond 16 bits (a virtual one can have any) is no USB device, and not
    // one whose id its lower 16 bits give.
    const auto c1 = id->find(':'), c2 = id->rfind(':');
    if (c1 == std::string::npos || c2 == c1)
        return std::nullopt;
    const auto vendor = hex16(id->substr(c1 + 1, c2 - c1 - 1));
    const auto product = hex16(id->substr(c2 + 1));
    if (! vendor || ! product)
        return std::nullopt;
    return HidUevent { *vendor, *product, std::move(uniq) };
}

std::uint32_t usbLocationId(const std::string& busnum, const std::string& devpath)
{
    const auto bus = trimmed(busnum);
    const auto path = trimmed(devpath);
    if (bus.empty() || path.empty())
        return 0;
    std::uint32_t loc = 0;
    try
    {
        loc = (std::uint32_t) (std::stoul(bus) & 0xFF) << 24;
    }
    catch (...)
    {
        return 0;
    }
    int shift = 20;
    std::stringstream ports(path);
    std::string port;
    while (std::getline(ports, port, '.') && shift >= 0)
    {
        try
        {
            loc |= (std::uint32_t) (std::stoul(port) & 0xF) << shift;
        }
        catch (...)
        {
            return 0;
        }
        shift -= 4;
    }
    return loc;
}

} // namespace platform::sysfs
