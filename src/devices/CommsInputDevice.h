// The input volume of a USB device of the maker that is also an audio device of the computer:
// finds the audio device that belongs to the HID device named by the target, publishes its
// input volume and range in dB, follows it by polling every 200 ms and writes changes back.
#pragma once

#include "core/Property_Base.h"
#include "platform/AudioDevices.h"
#include "session/CommsTargeteable.h"
#include "transport/HidDevices.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <optional>

// Whether the product has a USB audio interface whose input volume the application follows.
bool hasUsbAudioInput(std::uint16_t productId);

class CommsInputDevice : private juce::Timer, public CommsTargeteable
{
public:
    static constexpr int pollIntervalMs = 200;

    CommsInputDevice(HidDevices& hidDevices, platform::AudioDevices& audioDevices);
    ~CommsInputDevice() override;

    // One poll, as the timer runs it.
    void Poll();
    // Whether the audio device of the target has been found and is still there.
    bool IsFound() const;

    Property_Base<std::uint8_t> element { 0 };
    Property_Base<float> volume { 0.0f };
    Property_Base<float> minVolume { 0.0f };
    Property_Base<float> maxVolume { 0.0f };
    Property_Base<float> volumeScale { 1.0f };
    Property_Base<bool> hasVolume { false };

    class ImplBase
    {
    public:
        ImplBase(HidDevices& h, Property_Base<int>& t, Property_Base<std::uint8_t>& e)
            : hidDevices(h), target(&t), element(&e)
        {
        }
        virtual ~ImplBase() = default;
        virtual bool IsAlive() { return deviceInfo.has_value(); }
        virtual bool IsOpen() { return deviceInfo.has_value(); }
        virtual bool Open(bool& hasVolume, float& minDb, float& maxDb, float& scale);
        virtual void Close() { deviceInfo.reset(); }
        virtual void SetVolume(float db) = 0;
        virtual bool GetVolume(float& db) = 0;

    protected:
        HidDevices& hidDevices;
        Property_Base<int>* target;
        Property_Base<std::uint8_t>* element;
        std::optional<HidDeviceInfo> deviceInfo;
    };

    class Impl;

private:
    void timerCallback() override { Poll(); }
    void OnTargetChanged(int target);
    void OnVolumeChanged(float db);
    void Refresh();

    std::unique_ptr<Impl> impl;
    sigslot::scoped_connection targetConnection, volumeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CommsInputDevice)
};
