// Level meters of the video console over OSC.
//
// CambrelMeters is the store the meter displays read on their own timers: every float is one
// 32-bit atomic, so a display never reads a torn value. CambrelMetersClient holds the
// subscription (which mix, which sources); CambrelOscMetersClient sends it as "/meters/mask"
// whenever it changes while enabled, and reads "/meters/values" blobs into the store: on the
// connection's receiving thread straight from the packet where the connection offers its packets
// (TCP), else from the decoded message on the message thread.
#pragma once

#include "core/Property_Base.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_osc/juce_osc.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace Osc {
class Connection;
}

class CambrelMeters
{
public:
    struct Meter
    {
        std::atomic<float> levelLeft { 0.0f };
        std::atomic<float> peakLeft { 0.0f };
        std::atomic<float> levelRight { 0.0f };
        std::atomic<float> peakRight { 0.0f };

        std::atomic<float>& operator[](int k) noexcept
        {
            return k == 0 ? levelLeft : (k == 1 ? peakLeft : (k == 2 ? levelRight : peakRight));
        }
    };

    static constexpr int numRows = 12; // rows 0-10 one per output mix, row 11 the inputs
    static constexpr int inputRow = 11;

    Meter master;
    std::array<std::array<Meter, CambrelInfo::numAudioSources>, numRows> sources;

    static_assert(std::atomic<float>::is_always_lock_free);
};

class CambrelMetersClient : public CambrelMeters
{
public:
    static constexpr int noMix = 12;

    Property_Base<bool> enabled { false };
    Property_Base<int> mix { noMix };
    Property_Base<std::uint64_t> mixSourceMask { 0 };
    Property_Base<std::uint64_t> inputSourceMask { 0 };
};

class CambrelOscMetersClient : public CambrelMetersClient
{
public:
    CambrelOscMetersClient() = default;
    ~CambrelOscMetersClient();

    CambrelOscMetersClient(const CambrelOscMetersClient&) = delete;
    CambrelOscMetersClient& operator=(const CambrelOscMetersClient&) = delete;

    void OnEnabledChanged(bool on);
    void SendMask();
    void OnOscMessage(const juce::OSCMessage& message);

    // The 17-byte "/meters/mask" blob of the current subscription.
    juce::MemoryBlock MaskBlob() const;

    // Reads a whole "/meters/values" blob into the store; stops at the first value that is not
    // there. Allocates nothing.
    void ReadValues(const void* data, std::size_t size);
    // The same from a whole packet, when it is a "/meters/values" message with its blob alone;
    // false, with nothing stored, for any other packet. Any thread.
    bool ReadPacket(const void* data, std::size_t size);

    // Set by the owner before `enabled` is switched on.
    Osc::Connection* connection = nullptr;

private:
    // Reads one block (an 8-byte source mask, then 16 bytes per set source bit 0-26) into
    // `row`; false when the blob ends first.
    bool ReadBlock(int row, const std::uint8_t*& cursor, const std::uint8_t* end);

    std::vector<sigslot::scoped_connection> connections;
    Osc::Connection* tapped = nullptr; // the connection whose packets ReadPacket reads
};
