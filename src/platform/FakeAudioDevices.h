// Audio devices held in memory, for tests.
#pragma once

#include "platform/AudioDevices.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

class FakeAudioDevices final : public AudioDevices
{
public:
    struct InputDevice
    {
        std::uint16_t vendorId = 0, productId = 0;
        std::string serialNumber;
        bool alive = true;
        std::map<int, float> volumes; // element → dB; an element without an entry has no control
        float minDb = -60.0f, maxDb = 0.0f;
        bool rangeReadable = true;
    };

    std::vector<AudioDeviceDescription> GetDevices() override;
    std::optional<std::string> GetDefaultOutputName() override;
    void SetChangeHandler(ChangeHandler handler) override;
    std::uint32_t FindInputDevice(std::uint16_t vendorId, std::uint16_t productId, const std::string& serial) override;
    bool IsAlive(std::uint32_t device) override;
    bool HasInputVolume(std::uint32_t device, int element) override;
    bool GetInputVolumeRange(std::uint32_t device, int element, float& minDb, float& maxDb) override;
    bool GetInputVolume(std::uint32_t device, int element, float& db) override;
    bool SetInputVolume(std::uint32_t device, int element, float db) override;

    // Test side. Each change is announced as the system would, from the caller's thread.
    void SetDevices(std::vector<AudioDeviceDescription> list);
    void SetDefaultOutput(std::optional<std::string> name);
    // Adds an input device; answers its handle.
    std::uint32_t AddInputDevice(InputDevice device);
    InputDevice& Input(std::uint32_t handle);
    int volumeWrites = 0;
    // Every volume set, in order: the element and the dB value.
    std::vector<std::pair<int, float>> VolumesSet();

private:
    void Announce(Change c);

    std::mutex lock;
    std::vector<AudioDeviceDescription> devices;
    std::optional<std::string> defaultOutput;
    ChangeHandler handler;
    std::map<std::uint32_t, InputDevice> inputs;
    std::vector<std::pair<int, float>> volumesSet;
};

} // namespace platform
