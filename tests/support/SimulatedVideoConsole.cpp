#include "support/SimulatedVideoConsole.h"

#include <lo/lo.h>

#include <algorithm>
#include <cstring>

namespace tessiv::test {

std::string SimulatedVideoConsole::Message::text() const
{
    auto t = address + " " + types;
    for (const auto& a : args)
        t += " " + a;
    return t;
}

SimulatedVideoConsole::SimulatedVideoConsole()
{
    peer.setPacketHandler([this](const juce::MemoryBlock& p) { onPacket(p); });
}

SimulatedVideoConsole::~SimulatedVideoConsole()
{
    peer.setPacketHandler({});
}

void SimulatedVideoConsole::setDeviceName(const juce::String& name)
{
    std::lock_guard<std::mutex> l(lock);
    deviceName = name;
}

void SimulatedVideoConsole::setShow(const juce::String& xml)
{
    std::lock_guard<std::mutex> l(lock);
    show = xml;
}

void SimulatedVideoConsole::setLayouts(const juce::String& xml)
{
    std::lock_guard<std::mutex> l(lock);
    layouts = xml;
}

std::vector<SimulatedVideoConsole::Message> SimulatedVideoConsole::received() const
{
    std::lock_guard<std::mutex> l(lock);
    return messages;
}

int SimulatedVideoConsole::undecodable() const
{
    std::lock_guard<std::mutex> l(lock);
    return badPackets;
}

bool SimulatedVideoConsole::waitForMessages(std::size_t count, int maxMs) const
{
    std::unique_lock<std::mutex> l(lock);
    return arrived.wait_for(l, std::chrono::milliseconds(maxMs), [&] { return messages.size() >= count; });
}

bool SimulatedVideoConsole::waitForAddress(const std::string& address, int maxMs) const
{
    std::unique_lock<std::mutex> l(lock);
    return arrived.wait_for(l, std::chrono::milliseconds(maxMs), [&] {
        return std::any_of(messages.begin(), messages.end(), [&](const Message& m) { return m.address == address; });
    });
}

void SimulatedVideoConsole::onPacket(const juce::MemoryBlock& packet)
{
    int result = 0;
    lo_message m = lo_message_deserialise(const_cast<void*>(packet.getData()), packet.getSize(), &result);
    if (m == nullptr)
    {
        std::lock_guard<std::mutex> l(lock);
        ++badPackets;
        arrived.notify_all();
        return;
    }
    Message decoded;
    decoded.address = lo_get_path(const_cast<void*>(packet.getData()), (ssize_t) packet.getSize());
    const char* types = lo_message_get_types(m);
    decoded.types = types != nullptr ? types : "";
    lo_arg** argv = lo_message_get_argv(m);
    for (std::size_t k = 0; k < decoded.types.size(); ++k)
    {
        switch (decoded.types[k])
        {
            case 'i': decoded.args.push_back(std::to_string(argv[k]->i)); break;
            case 'f': decoded.args.push_back(juce::String(argv[k]->f).toStdString()); break;
            case 's': decoded.args.push_back(&argv[k]->s); break;
            case 'b': decoded.args.push_back(std::to_string(lo_blob_datasize((lo_blob) argv[k])) + " bytes"); break;
            default: decoded.args.push_back("?"); break;
        }
    }
    lo_message_free(m);
    answer(decoded);
    std::lock_guard<std::mutex> l(lock);
    messages.push_back(decoded);
    arrived.notify_all();
}

void SimulatedVideoConsole::answer(const Message& m)
{
    juce::String name, showText, layoutText;
    {
        std::lock_guard<std::mutex> l(lock);
        name = deviceName;
        showText = show;
        layoutText = layouts;
    }
    if (m.address == "/device/refresh")
    {
        send("/device/name", "s", { name.toStdString() });
        send("/device/wired/status", "iii", { std::to_string((int) 0xc0a80164u), std::to_string((int) 0xffffff00u), "0" });
    }
    else if (m.address == "/device/timeGet")
        send("/device/timeDateTime", "iiiiii", { "1", "0", "2024", "12", "0", "0" });
    else if (m.address == "/show")
        send("/show", "s", { showText.toStdString() });
    else if (m.address == "/pipLayouts")
        send("/pipLayouts", "s", { layoutText.toStdString() });
    else if (m.address == "/show/addSceneLayer" && m.types == "is")
        send("/show/scene/" + m.args[0] + "/layer/1/name", "s", { "" });
    else if (m.address == "/logs/prepare")
    {
        send("/logs/state", "i", { "1" });
        send("/logs/state", "i", { "2" });
    }
    else if (m.address == "/meters/mask" || m.address == "/wifiAPs/connect" || m.address.rfind("/wifiAPs/", 0) == 0
             || m.address == "/device/button")
    {
    }
    else if (m.types.size() == 1 && (m.types == "s" || m.types == "i"))
        send(m.address, m.types, m.args); // the console confirms a value by sending it back
}

bool SimulatedVideoConsole::send(const std::string& address, const std::string& types, const std::vector<std::string>& args)
{
    lo_message m = lo_message_new();
    std::vector<lo_blob> blobs;
    for (std::size_t k = 0; k < types.size() && k < args.size(); ++k)
    {
        switch (types[k])
        {
            case 'i': lo_message_add_int32(m, (int32_t) std::stol(args[k])); break;
            case 'f': lo_message_add_float(m, std::stof(args[k])); break;
            case 's': lo_message_add_string(m, args[k].c_str()); break;
            case 'b':
                blobs.push_back(lo_blob_new((int32_t) args[k].size(), args[k].data()));
                lo_message_add_blob(m, blobs.back());
                break;
            default: break;
        }
    }
    std::size_t size = 0;
    void* bytes = lo_message_serialise(m, address.c_str(), nullptr, &size);
    const bool ok = bytes != nullptr && peer.sendPacket(juce::MemoryBlock(bytes, size));
    std::free(bytes);
    lo_message_free(m);
    for (auto* b : blobs)
        lo_blob_free(b);
    return ok;
}

std::string SimulatedVideoConsole::metersBlob(int row, std::uint64_t mask, float level)
{
    std::string b;
    const auto put = [&b](const void* p, std::size_t n) { b.append(static_cast<const char*>(p), n); };
    const float meter[4] { level, level, level, level };
    put(meter, sizeof meter); // little-endian machines only, like the console
    b.push_back((char) row);
    put(&mask, 8);
    for (int s = 0; s < 27; ++s)
        if ((mask >> s) & 1u)
            put(meter, sizeof meter);
    put(&mask, 8);
    for (int s = 0; s < 27; ++s)
        if ((mask >> s) & 1u)
            put(meter, sizeof meter);
    return b;
}

bool SimulatedVideoConsole::sendMeters(int count, int row, std::uint64_t mask, float level)
{
    const auto blob = metersBlob(row, mask, level);
    for (int k = 0; k < count; ++k)
        if (! send("/meters/values", "b", { blob }))
            return false;
    return true;
}

} // namespace tessiv::test
