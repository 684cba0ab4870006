// libFuzzer target of the texts the kernel writes about the machine's devices and mounts, as the
// platform layer reads them: the mount table (/proc/self/mountinfo) and the sysfs attributes of
// HID and USB devices, whose names and serial numbers the devices supply. The first byte chooses:
//
// 0: any text as a mount table;
// 1: one mount, its mount point, source and type (the rest, parted by NULs) written into a line
//    as the kernel writes it (space, tab, line break and backslash as \ooo): the parse gives them
//    back as they were;
// 2: any text as a HID device's uevent;
// 3: a HID device's uevent written as the kernel writes it, from a bus, a vendor and a product
//    (32 bits each, from the next twelve bytes) and the name, physical path and serial number the
//    device gave (the rest, parted by NULs): the ids read are the device's, whatever its texts
//    hold, and one beyond 16 bits is refused; a serial number without a line break is read as
//    it was (but for the spaces it ends with);
// 4: any text as a sysfs attribute (its text and its value as a hexadecimal number) and as a USB
//    device's bus number and device path.
//
// Nothing may crash or trip a sanitizer.
#include "platform/SysfsAttributes.h"
#include "platform/Volumes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// The input after its first byte, parted at NULs into `count` texts (empty once it runs out).
std::vector<std::string> partsOf(const std::string& text, std::size_t count)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (from > text.size())
        {
            parts.emplace_back();
            continue;
        }
        const auto nul = text.find('\0', from);
        const auto to = nul == std::string::npos ? text.size() : nul;
        parts.push_back(text.substr(from, to - from));
        from = to + 1;
    }
    return parts;
}

// As the kernel's mangle() writes a field of the mount table.
std::string mangled(const std::string& field)
{
    std::string out;
    for (const char c : field)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
        {
            char octal[5];
            std::snprintf(octal, sizeof(octal), "\\%03o", (unsigned) (unsigned char) c);
            out += octal;
        }
        else
            out.push_back(c);
    return out;
}

void mountTable(const std::string& text)
{
    const auto entries = platform::parseMountInfo(text);
    check(entries.size() <= (std::size_t) std::count(text.begin(), text.end(), '\n') + 1);
}

void oneMount(const std::string& text)
{
    const auto parts = partsOf(text, 3);
    const auto& mountPoint = parts[0];
    const auto& source = parts[1];
    const auto& type = parts[2];
    // (The kernel writes no field empty.)
    if (mountPoint.empty() || source.empty() || type.empty())
        return;
    const std::string table = "22 1 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
                              "36 22 8:17 / " + mangled(mountPoint) + " rw,nosuid,nodev,relatime shared:90 - "
                              + mangled(type) + " " + mangled(source) + " rw,fmask=0022,errors=remount-ro\n";
    const auto entries = platform::parseMountInfo(table);
    check(entries.size() == 2);
    check(entries[1].mountPoint == mountPoint && entries[1].source == source && entries[1].fsType == type);
}

std::uint32_t take32(const std::string& text, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | (at + i < text.size() ? (unsigned char) text[at + i] : 0u);
    return value;
}

std::string trimmedAtEnd(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r'))
        s.pop_back();
    return s;
}

void hidUevent(const std::string& text)
{
    // Whatever the text, an answer is a pair of 16-bit ids (the type says so) and a serial number.
    (void) platform::sysfs::parseHidUevent(text);
}

void hidUeventAsWritten(const std::string& text)
{
    const auto bus = take32(text, 0) & 0xFFFF, vendor = take32(text, 4), product = take32(text, 8);
    const auto parts = partsOf(text.size() > 12 ? text.substr(12) : std::string(), 3);
    const auto& name = parts[0];
    const auto& phys = parts[1];
    const auto& uniq = parts[2];
    char id[64], alias[96];
    std::snprintf(id, sizeof(id), "HID_ID=%04X:%08X:%08X\n", (unsigned) bus, (unsigned) vendor, (unsigned) product);
    std::snprintf(alias, sizeof(alias), "MODALIAS=hid:b%04Xg%04Xv%08Xp%08X\n", (unsigned) bus, 0u, (unsigned) vendor,
                  (unsigned) product);
    const std::string uevent = std::string("DRIVER=hid-generic\n") + id + "HID_NAME=" + name + "\nHID_PHYS=" + phys
                               + "\nHID_UNIQ=" + uniq + "\n" + alias;
    const auto read = platform::sysfs::parseHidUevent(uevent);
    if (vendor > 0xFFFF || product > 0xFFFF)
    {
        check(!read.has_value());
        return;
    }
    check(read.has_value() && read->vendorId == vendor && read->productId == product);
    if (uniq.find('\n') == std::string::npos)
        check(read->serialNumber == trimmedAtEnd(uniq));
}

void attributes(const std::string& text)
{
    const auto attribute = platform::sysfs::attributeText(text);
    check(attribute.size() <= text.size() && text.compare(0, attribute.size(), attribute) == 0);
    check(attribute.empty() || (attribute.back() != '\n' && attribute.back() != '\0'));
    (void) platform::sysfs::hexAttributeValue(attribute);
    const auto parts = partsOf(text, 2);
    (void) platform::sysfs::usbLocationId(parts[0], parts[1]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5)
    {
    case 0: mountTable(text); break;
    case 1: oneMount(text); break;
    case 2: hidUevent(text); break;
    case 3: hidUeventAsWritten(text); break;
    default: attributes(text); break;
    }
    return 0;
}
