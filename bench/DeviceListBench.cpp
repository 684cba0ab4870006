// The device list rebuilt with 32 devices (every session entry taken, each a wireless, USB or
// charge-case device on the scripted HID bus), beside loading the same 32 devices' pictures
// alone: the list's own work (the tiles, their small pictures, labels and layout) over the
// pictures every rebuild must load anyway. Both are timed on the message thread in processor
// time, medians of several runs; the rebuild is checked first (32 tiles, each with its picture).
//
// Not shipped; run by hand:  bench_device_list [rebuilds] [runs]   (default 50 rebuilds, 7 runs).
// Target: the rebuild at most 1.5 x the pictures alone; exit code 2 when it is missed.
#include "Benches.h"
#include "audio/OutputDeviceWatcher.h"
#include "console/EngineViews.h"
#include "library/ApplicationSettings.h"
#include "platform/FakeAudioDevices.h"
#include "transport/QuorVendorId.h"
#include "transport/UsbDetector.h"
#include "ui/kit/TextTable.h"
#include "ui/shell/DeviceListPanel.h"
#include "ui/shell/DevicePresentation.h"
#include "ui/shell/TessivDevice.h"

#include "support/SessionRig.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench_device_list {

namespace {

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

class NoUsbBus final : public Usb::Platform::DetectorImpl
{
public:
    const std::vector<Usb::Device>& getDevices() const override { return devices; }
    std::vector<Usb::Device> devices;
};

} // namespace

int run(int argc, char** argv)
{
    const int rebuilds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    juce::ScopedJuceInitialiser_GUI gui;
    installTextTable();

    using namespace tessiv::test;
    using UID = BaseSessionInfo::UID;
    SessionRig rig;
    platform::FakeHidBackend sessionBackend;
    HidDevices sessionHid { sessionBackend, false };
    auto session = rig.make(sessionHid);

    // Receivers and transmitters of every wireless family, the charge case and USB microphones.
    const std::uint16_t products[] { 31, 30, 70, 68, 88, 86, 97, 95, 99, 106, 105, 112, 110, 90, 35, 28, 51, 53, 58, 62,
                                     74, 76 };
    std::vector<UID> uids;
    for (int i = 0; i < Session::deviceCount; ++i)
    {
        const auto product = products[(std::size_t) i % std::size(products)];
        const int id = rig.bus.plug({ product, "BENCH-" + std::to_string(i) });
        auto& info = session->devices[(std::size_t) i].info;
        info.uid = UID::of(BaseSessionInfo::typeOfProductId(product), id);
        info.serialNumber = "BENCH-" + juce::String(i);
        info.connected.set(true);
        uids.push_back(info.uid);
    }
    rig.hid.Scan();

    NoUsbBus usb;
    Usb::DeviceDetector detector { usb, { QuorVendorId }, { 109 }, {} };
    Property_Base<UID> current { BaseSessionInfo::noDevice }, settingsDevice { BaseSessionInfo::noDevice };
    Property_Base<BravixUIMode> uiMode { BravixMain };
    SyncMultiClient client;
    SvSyncTypes::StorageVolumes volumes(client);
    platform::FakeAudioDevices audio;
    OutputDeviceWatcher watcher { {}, audio };
    const auto settingsFolder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                    .getNonexistentChildFile("bench-device-list-settings", {});
    ApplicationSettings settings { watcher, settingsFolder };
    sigslot::signal_st<> firmwareRequest, listChanged;

    DeviceListPanel list(*session, rig.hid, detector,
                         { .firmwareUpdateRequest = firmwareRequest, .deviceListChanged = listChanged }, current,
                         settingsDevice, uiMode, volumes, settings);
    int withPicture = 0;
    for (auto* tile : list.GetTiles())
        if (auto* generic = dynamic_cast<TessivDevice*>(tile))
            withPicture += generic->picture.getNormalImage() != nullptr ? 1 : 0;
    if (list.GetTiles().size() != Session::deviceCount || withPicture != Session::deviceCount)
    {
        std::fprintf(stderr, "the list has %d tiles, %d with a picture; expected %d\n", list.GetTiles().size(),
                     withPicture, Session::deviceCount);
        return 1;
    }

    const auto timeRebuilds = [&] {
        const double start = threadSeconds();
        for (int i = 0; i < rebuilds; ++i)
            listChanged();
        return (threadSeconds() - start) / rebuilds;
    };
    const auto timePictures = [&] {
        const double start = threadSeconds();
        for (int i = 0; i < rebuilds; ++i)
        {
            std::vector<std::unique_ptr<juce::Drawable>> pictures;
            for (const auto& uid : uids)
                pictures.push_back(deviceImage(uid, rig.hid));
        }
        return (threadSeconds() - start) / rebuilds;
    };
    // The two take turns at going first, so that neither gains from what the other left behind.
    std::vector<double> rebuildTimes, pictureTimes;
    for (int run = 0; run < runs; ++run)
    {
        if (run % 2 == 0)
        {
            rebuildTimes.push_back(timeRebuilds());
            pictureTimes.push_back(timePictures());
        }
        else
        {
            pictureTimes.push_back(timePictures());
            rebuildTimes.push_back(timeRebuilds());
        }
    }

    const double rebuild = median(rebuildTimes), pictures = median(pictureTimes);
    const double ratio = rebuild / pictures;
    std::printf("device list rebuild, 32 devices:  %8.3f ms\n", rebuild * 1e3);
    std::printf("their 32 pictures alone:          %8.3f ms\n", pictures * 1e3);
    std::printf("ratio %.2f (target at most 1.5)\n", ratio);
    settingsFolder.deleteRecursively();
    return ratio <= 1.5 ? 0 : 2;
}

const bench::Registration registration("device_list", run);

} // namespace bench_device_list
