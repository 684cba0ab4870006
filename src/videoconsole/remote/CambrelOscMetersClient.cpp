#include "videoconsole/remote/CambrelOscMetersClient.h"

#include "transport/OscConnection.h"

#include <cstring>

namespace {

bool readFloat(const std::uint8_t*& cursor, const std::uint8_t* end, float& out)
{
    if (end - cursor < 4)
        return false;
    const std::uint32_t bits = (std::uint32_t) cursor[0] | ((std::uint32_t) cursor[1] << 8) | ((std::uint32_t) cursor[2] << 16)
                               | ((std::uint32_t) cursor[3] << 24);
    std::memcpy(&out, &bits, sizeof out);
    cursor += 4;
    return true;
}

bool readMeter(CambrelMeters::Meter& meter, const std::uint8_t*& cursor, const std::uint8_t* end)
{
    for (int k = 0; k < 4; ++k)
    {
        float v = 0.0f;
        if (! readFloat(cursor, end, v))
            return false;
        meter[k].store(v, std::memory_order_relaxed);
    }
    return true;
}

} // namespace

CambrelOscMetersClient::~CambrelOscMetersClient()
{
    enabled.set(false);
    OnEnabledChanged(false);
}

void CambrelOscMetersClient::OnEnabledChanged(bool on)
{
    while (! connections.empty())
        connections.pop_back();
    if (! on || connection == nullptr)
        return;
    connections.emplace_back(connection->messageReceived.connect([this](const juce::OSCMessage& m) { OnOscMessage(m); }));
    connections.emplace_back(mix.changed.connect([this](int) { SendMask(); }));
    connections.emplace_back(mixSourceMask.changed.connect([this](std::uint64_t) { SendMask(); }));
    connections.emplace_back(inputSourceMask.changed.connect([this](std::uint64_t) { SendMask(); }));
}

juce::MemoryBlock CambrelOscMetersClient::MaskBlob() const
{
    std::uint8_t bytes[17];
    bytes[0] = (std::uint8_t) (mix.get() & 0xff);
    for (int k = 0; k < 8; ++k)
    {
        bytes[1 + k] = (std::uint8_t) (mixSourceMask.get() >> (8 * k));
        bytes[9 + k] = (std::uint8_t) (inputSourceMask.get() >> (8 * k));
    }
    return juce::MemoryBlock(bytes, sizeof bytes);
}

void CambrelOscMetersClient::SendMask()
{
    if (connection == nullptr)
        return;
    juce::OSCMessage m { juce::OSCAddressPattern("/meters/mask") };
    m.addBlob(MaskBlob());
    connection->SendMessage(m);
}

void CambrelOscMetersClient::OnOscMessage(const juce::OSCMessage& message)
{
    if (message.getAddressPattern().toString() != "/meters/values")
        return;
    if (message.isEmpty() || ! message[0].isBlob())
        return;
    const auto& blob = message[0].getBlob();
    ReadValues(blob.getData(), blob.getSize());
}

void CambrelOscMetersClient::ReadValues(const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return;
    const auto* cursor = static_cast<const std::uint8_t*>(data);
    const auto* end = cursor + size;
    if (! readMeter(master, cursor, end) || cursor == end)
        return;
    const int row = *cursor++;
    if (row >= numRows)
        return;
    if (! ReadBlock(row, cursor, end))
        return;
    ReadBlock(inputRow, cursor, end);
}

bool CambrelOscMetersClient::ReadBlock(int row, const std::uint8_t*& cursor, const std::uint8_t* end)
{
    if (end - cursor < 8)
        return false;
    std::uint64_t mask = 0;
    for (int k = 0; k < 8; ++k)
        mask |= (std::uint64_t) cursor[k] << (8 * k);
    cursor += 8;
    auto& meters = sources[(size_t) row];
    for (int s = 0; s < CambrelInfo::numAudioSources; ++s)
        if ((mask >> s) & 1u)
            if (! readMeter(meters[(size_t) s], cursor, end))
                return false;
    return true;
}
