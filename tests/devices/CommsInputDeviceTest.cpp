/*
 * Checks `CommsInputDevice` against fake HID devices and a fake list of audio inputs. Setting
 * `deviceIndex` to a HID id makes it look for the audio device with the same vendor, product and
 * serial number and publish that device's range and volume. `volume` then runs both ways: a set
 * reaches the device at once, and `Poll` brings in what changed outside. The last test checks
 * separately which product ids count as having a USB audio input.
 */
#include "devices/CommsInputDevice.h"
#include "platform/FakeAudioDevices.h"
#include "platform/FakeHidBackend.h"
#include "transport/QuorVendorId.h"

#include <gtest/gtest.h>

namespace {

class InputVolume : public ::testing::Test
{
protected:
    InputVolume()
    {
        hidBackend.attach(description(48, "ABC", "console"));
        hidBackend.attach(description(9, "XYZ", "no-audio"));
        // `hid` is built before this body runs, while the backend is still empty, so the scan has
        // to follow the attaches.
        hid.Scan();
    }

    static platform::HidDeviceDescription description(std::uint16_t pid, const char* serial, const char* uid)
    {
        platform::HidDeviceDescription d;
        d.uniqueId = uid;
        d.vendorId = QuorVendorId;
        d.productId = pid;
        d.usagePage = 0xFF00;
        d.serialNumber = serial;
        return d;
    }

    // An empty `volumes` makes a device without a volume control. The returned handle reaches the
    // added device again through `audio.Input`.
    std::uint32_t AddAudio(std::uint16_t pid, const char* serial, std::map<int, float> volumes)
    {
        platform::FakeAudioDevices::InputDevice d;
        d.vendorId = QuorVendorId;
        d.productId = pid;
        d.serialNumber = serial;
        d.volumes = std::move(volumes);
        d.minDb = -40.0f;
        d.maxDb = 12.0f;
        return audio.AddInputDevice(d);
    }

    platform::FakeHidBackend hidBackend;
    // Built on `hidBackend`, so it must stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    HidDevices hid { hidBackend, false };
    platform::FakeAudioDevices audio;
};

} // namespace

TEST_F(InputVolume, FindsTheDevicePublishesItsRangeAndFollowsIt)
{
    const auto handle = AddAudio(48, "ABC", { { 0, -6.0f } });
    CommsInputDevice input(hid, audio);
    input.deviceIndex.set(hidDeviceId(QuorVendorId, 48, "ABC"));
    EXPECT_TRUE(input.hasVolume.get());
    EXPECT_EQ(input.minVolume.get(), -40.0f);
    EXPECT_EQ(input.maxVolume.get(), 12.0f);
    EXPECT_EQ(input.volumeScale.get(), 1.0f);
    EXPECT_EQ(input.volume.get(), -6.0f);

    // Changed on the computer: the poll reads it, and writes nothing back (before, the value read
    // went back to the device).
    audio.Input(handle).volumes[0] = -3.0f;
    // Counted after the binding, so only a write made by `Poll` can change it.
    const int beforePoll = audio.volumeWrites;
    input.Poll();
    EXPECT_EQ(input.volume.get(), -3.0f);
    EXPECT_EQ(audio.volumeWrites, beforePoll);

    // Changed here: written to the device.
    input.volume.set(-20.0f);
    EXPECT_EQ(audio.Input(handle).volumes[0], -20.0f);

    input.deviceIndex.set(-1);
    EXPECT_FALSE(input.hasVolume.get());
    EXPECT_EQ(input.minVolume.get(), 0.0f);
    EXPECT_EQ(input.maxVolume.get(), 0.0f);
    const int writes = audio.volumeWrites;
    input.volume.set(-1.0f);
    EXPECT_EQ(audio.volumeWrites, writes); // no target, nothing written
}

TEST_F(InputVolume, DevicesThatCannotBeFoundOrHaveNoControlStayQuiet)
{
    struct Case
    {
        const char* what;
        int target;
        bool addAudio;
        std::map<int, float> volumes;
    };
    const Case cases[] = {
        { "unknown HID device", 12345, true, { { 0, -6.0f } } },
        { "product without USB audio", hidDeviceId(QuorVendorId, 9, "XYZ"), true, { { 0, -6.0f } } },
        { "audio device not listed yet", hidDeviceId(QuorVendorId, 48, "ABC"), false, {} },
        { "no input volume control", hidDeviceId(QuorVendorId, 48, "ABC"), true, {} },
    };
    for (const auto& k : cases)
    {
        // A list of its own for each row, so neither devices nor the write count carry over;
        // declared before `input`, which uses it until destroyed.
        platform::FakeAudioDevices fresh;
        if (k.addAudio)
        {
            platform::FakeAudioDevices::InputDevice d;
            d.vendorId = QuorVendorId;
            d.productId = 48;
            d.serialNumber = "ABC";
            d.volumes = k.volumes;
            fresh.AddInputDevice(d);
        }
        CommsInputDevice input(hid, fresh);
        // Set before there is a target, and different from the device's -6: a volume read by
        // mistake would show as -6, and a write would raise the count above 0.
        input.volume.set(-7.0f);
        input.deviceIndex.set(k.target);
        EXPECT_FALSE(input.hasVolume.get()) << k.what;
        EXPECT_EQ(input.volume.get(), -7.0f) << k.what;
        EXPECT_EQ(fresh.volumeWrites, 0) << k.what;
    }
}

TEST_F(InputVolume, ADeviceListedLaterIsPickedUpByTheNextPoll)
{
    CommsInputDevice input(hid, audio);
    input.deviceIndex.set(hidDeviceId(QuorVendorId, 48, "ABC"));
    EXPECT_FALSE(input.hasVolume.get());
    EXPECT_EQ(input.volumeScale.get(), 0.0f);
    AddAudio(48, "ABC", { { 0, -9.0f } });
    // The target is not set again, so the poll itself has to repeat the lookup that found nothing.
    input.Poll();
    EXPECT_TRUE(input.hasVolume.get());
    EXPECT_EQ(input.volume.get(), -9.0f);
}

TEST(UsbAudioProducts, Table)
{
    for (std::uint16_t pid : { 8, 48, 56, 85, 105, 106 })
        EXPECT_TRUE(hasUsbAudioInput(pid)) << pid;
    for (std::uint16_t pid : { 9, 0, 200 })
        EXPECT_FALSE(hasUsbAudioInput(pid)) << pid;
}
