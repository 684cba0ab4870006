/*
 * Keeps a subscription to the console's meters for as long as it is enabled: changes of the mix or
 * of either source mask go out as a mask blob, and incoming values reach the store by packet tap
 * or decoded message. OnEnabledChanged takes the old handlers down before it sets up new ones, so
 * repeated calls never double them.
 */
#include "videoconsole/remote/CambrelOscMetersClient.h"

#include "transport/OscConnection.h"

CambrelOscMetersClient::~CambrelOscMetersClient()
{
    // Torn down by a direct call, because the tap and the handlers capture `this`.
    enabled.set(false);
    OnEnabledChanged(false);
}

void CambrelOscMetersClient::OnEnabledChanged(bool on)
{
    while (! connections.empty())
        connections.pop_back();
    // The tap is cleared on the connection it was set on, even if `connection` has been pointed
    // elsewhere since.
    if (tapped != nullptr)
    {
        tapped->SetPacketTap({});
        tapped = nullptr;
    }
    if (! on || connection == nullptr)
        return;
    connection->SetPacketTap([this](const void* data, std::size_t size) { return ReadPacket(data, size); });
    tapped = connection;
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
        // Lowest byte first: a mix source mask of 0x0102 gives bytes[1] = 0x02 and bytes[2] =
        // 0x01.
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
    if (Osc::addressOf(message) != "/meters/values")
        return;
    if (message.isEmpty() || ! message[0].isBlob())
        return;
    const auto& blob = message[0].getBlob();
    ReadValues(blob.getData(), blob.getSize());
}
