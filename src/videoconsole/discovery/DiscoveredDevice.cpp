#include "videoconsole/discovery/DiscoveredDevice.h"

#include "core/TextOfBytes.h"

#include <pugixml.hpp>

#include <cstring>

namespace {

bool hasControlBytes(const char* text)
{
    for (auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
        if (*p < 0x20 || *p == 0x7F)
            return true;
    return false;
}

// The attribute's text cut to `cap` characters; nothing when it holds control characters.
std::optional<juce::String> text(const pugi::xml_node& node, const char* name, int cap)
{
    const char* value = node.attribute(name).value();
    if (hasControlBytes(value))
        return std::nullopt;
    const auto s = juce::String::fromUTF8(value);
    return s.length() > cap ? s.substring(0, cap) : s;
}

} // namespace

bool DiscoveredDevice::isUsableSerial(const juce::String& serial)
{
    return serial.isNotEmpty() && serial.length() <= maxSerialLength
           && serial.containsOnly("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-");
}

std::optional<DiscoveredDevice> DiscoveredDevice::parseReply(const void* data, std::size_t size)
{
    if (data == nullptr || size == 0 || size > maxReplyBytes)
        return std::nullopt;
    const auto* bytes = static_cast<const char*>(data);
    if (std::memchr(bytes, 0, size) != nullptr || ! isValidUtf8(bytes, (int) size))
        return std::nullopt;

    pugi::xml_document doc;
    // No DOCTYPE handling: an internal subset is skipped as a whole, and nothing is expanded.
    if (! doc.load_buffer(bytes, size, pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_utf8))
        return std::nullopt;
    const auto root = doc.document_element();
    if (std::strcmp(root.name(), "ZblDevice") != 0 || root.next_sibling())
        return std::nullopt;

    DiscoveredDevice d;
    const auto name = text(root, "name", maxNameLength);
    const auto version = text(root, "sw_version", maxVersionLength);
    const auto mode = text(root, "updateMode", maxUpdateModeLength);
    if (! name || ! version || ! mode || name->trim().isEmpty())
        return std::nullopt;
    d.name = *name;
    d.swVersion = *version;
    if (mode->isNotEmpty())
        d.updateMode = *mode;

    d.serialNo = juce::String::fromUTF8(root.attribute("serial_no").value());
    if (! isUsableSerial(d.serialNo))
        return std::nullopt;

    if (const auto model = root.attribute("device_model"))
    {
        const juce::String m(model.value());
        if (m.isEmpty() || m.length() > 3 || ! m.containsOnly("0123456789"))
            return std::nullopt;
        d.model = m.getIntValue();
    }
    d.simulator = ! root.attribute("simulator").empty();
    return d;
}
