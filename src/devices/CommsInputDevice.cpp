#include "devices/CommsInputDevice.h"

#include <algorithm>

bool hasUsbAudioInput(std::uint16_t productId)
{
    static constexpr std::uint16_t ids[] = { 8,  10, 21, 26, 28, 30, 31, 41, 42, 45,  46,  35, 48, 51,
                                             53, 56, 85, 58, 60, 62, 68, 70, 74, 76, 84, 86, 88, 95, 97, 105, 106 };
    return std::find(std::begin(ids), std::end(ids), productId) != std::end(ids);
}

bool CommsInputDevice::ImplBase::Open(bool&, float&, float&, float&)
{
    deviceInfo = hidDevices.GetDeviceInfo(target->get());
    return deviceInfo.has_value();
}

class CommsInputDevice::Impl final : public CommsInputDevice::ImplBase
{
public:
    Impl(HidDevices& h, Property_Base<int>& t, Property_Base<std::uint8_t>& e, platform::AudioDevices& a)
        : ImplBase(h, t, e), audio(a)
    {
    }

    bool IsAlive() override { return audioDeviceId != 0 && audio.IsAlive(audioDeviceId); }
    bool IsOpen() override { return deviceInfo.has_value() && audioDeviceId != 0; }

    bool Open(bool& hasVolume, float& minDb, float& maxDb, float& scale) override
    {
        deviceInfo = hidDevices.GetDeviceInfo(target->get());
        if (!deviceInfo.has_value())
            return false;
        audioDeviceId = hasUsbAudioInput(deviceInfo->productId)
                            ? audio.FindInputDevice(deviceInfo->vendorId, deviceInfo->productId,
                                                    deviceInfo->serialNumber.toStdString())
                            : 0;
        if (audioDeviceId == 0)
            return false;
        scale = 1.0f;
        hasVolume = audio.HasInputVolume(audioDeviceId, element->get());
        if (hasVolume)
        {
            minDb = maxDb = 0.0f;
            float lo = 0.0f, hi = 0.0f;
            if (audio.GetInputVolumeRange(audioDeviceId, element->get(), lo, hi))
            {
                minDb = lo;
                maxDb = hi;
            }
        }
        return true;
    }

    void Close() override
    {
        deviceInfo.reset();
        audioDeviceId = 0;
    }

    void SetVolume(float db) override
    {
        if (audio.HasInputVolume(audioDeviceId, element->get()))
            audio.SetInputVolume(audioDeviceId, element->get(), db);
    }

    bool GetVolume(float& db) override
    {
        float value = 0.0f;
        if (!audio.HasInputVolume(audioDeviceId, element->get()) || !audio.GetInputVolume(audioDeviceId, element->get(), value))
            return false;
        db = value;
        return true;
    }

private:
    platform::AudioDevices& audio;
    std::uint32_t audioDeviceId = 0;
};

CommsInputDevice::CommsInputDevice(HidDevices& h, platform::AudioDevices& audioDevices) : CommsTargeteable(h)
{
    impl = std::make_unique<Impl>(h, deviceIndex, element, audioDevices);
    targetConnection = deviceIndex.changed.connect([this](int t) { OnTargetChanged(t); });
}

CommsInputDevice::~CommsInputDevice()
{
    stopTimer();
    impl->Close();
    hasVolume.set(false);
    minVolume.set(0.0f);
    maxVolume.set(0.0f);
    volumeConnection.disconnect();
    targetConnection.disconnect();
}

void CommsInputDevice::Refresh()
{
    if (impl->IsOpen())
        return;
    bool has = false;
    float lo = 0.0f, hi = 0.0f, scale = 1.0f;
    if (impl->Open(has, lo, hi, scale))
    {
        if (has)
        {
            minVolume.set(lo);
            maxVolume.set(hi);
            volumeScale.set(scale);
        }
        hasVolume.set(has);
    }
    else
    {
        minVolume.set(0.0f);
        maxVolume.set(0.0f);
        volumeScale.set(0.0f);
        hasVolume.set(false);
    }
}

void CommsInputDevice::Poll()
{
    const int target = deviceIndex.get();
    if (target == -1 || !impl->IsOpen())
        Refresh();
    float db = 0.0f;
    if (target != -1 && impl->IsOpen() && impl->IsAlive() && hasVolume.get() && impl->GetVolume(db))
    {
        // The device's own value: it goes to the pages, not back to the device.
        sigslot::connection_blocker fromDevice(volumeConnection);
        volume.set(db);
    }
    else if (target != -1 && impl->IsOpen() && !impl->IsAlive())
        impl->Close(); // the device went: look for it again at the next poll
}

void CommsInputDevice::OnTargetChanged(int target)
{
    impl->Close();
    hasVolume.set(false);
    minVolume.set(0.0f);
    maxVolume.set(0.0f);
    volumeConnection.disconnect();
    if (target == -1)
    {
        stopTimer();
        return;
    }
    volumeConnection = volume.changed.connect([this](float db) { OnVolumeChanged(db); });
    startTimer(pollIntervalMs);
    Poll();
}

void CommsInputDevice::OnVolumeChanged(float db)
{
    if (deviceIndex.get() != -1 && impl->IsOpen())
        impl->SetVolume(db);
}

bool CommsInputDevice::IsFound() const
{
    return impl->IsOpen() && impl->IsAlive();
}
