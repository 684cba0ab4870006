// The device list rebuilt with 32 devices (every session entry taken, each a wireless, USB or
// charge-case device on the scripted HID bus), beside loading the same 32 devices' pictures
// alone, by the ids the tiles hold: the list's own work (the tiles, their small pictures, labels
// and layout) over the pictures every rebuild must load anyway. Both are timed on the message
// thread in processor time, in interleaved runs whose median ratio counts; each run checks its
// side (32 tiles, each with its picture; 32 pictures loaded).
//
// Not shipped; run by hand:  bench_device_list [rebuilds] [runs]   (default 50 rebuilds, 9 runs).
// Target: the rebuild at most 1.5 x the pictures alone; exit code 2 when it is missed, 1 when a
// check fails.
#include "Benches.h"
#include "BenchTiming.h"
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
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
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

    // The pictures the list's tiles show, by the ids the tiles hold (the session may have
    // taken a device under another id or type than it was plugged with).
    std::vector<UID> shown;
    for (auto* tile : list.GetTiles())
        shown.push_back(tile->uid);
    int moved = 0;
    for (std::size_t i = 0; i < shown.size(); ++i)
        moved += std::find(uids.begin(), uids.end(), shown[i]) == uids.end() ? 1 : 0;
    if (moved > 0)
        std::printf("%d of the tiles show a device under another id than it was plugged with\n", moved);

    // Each side's turn ends with its check: the list still holds 32 tiles, each with its
    // picture; the pictures alone, one for each tile.
    const auto picturesOfTiles = [&] {
        int n = 0;
        for (auto* tile : list.GetTiles())
            if (auto* generic = dynamic_cast<TessivDevice*>(tile))
                n += generic->picture.getNormalImage() != nullptr ? 1 : 0;
        return n;
    };
    const auto timeRebuilds = [&]() -> double {
        const double start = threadSeconds();
        for (int i = 0; i < rebuilds; ++i)
            listChanged();
        const double seconds = (threadSeconds() - start) / rebuilds;
        return list.GetTiles().size() == Session::deviceCount && picturesOfTiles() == Session::deviceCount ? seconds : -1;
    };
    // As a tile holds its picture: loaded, copied into its button (which keeps the copy until
    // the next rebuild drops the tile) and the loaded one dropped.
    std::vector<std::unique_ptr<juce::Drawable>> held;
    const auto timePictures = [&]() -> double {
        int loaded = 0;
        const double start = threadSeconds();
        for (int i = 0; i < rebuilds; ++i)
        {
            held.clear();
            for (const auto& uid : shown)
                if (const auto picture = deviceImage(uid, rig.hid))
                {
                    held.push_back(picture->createCopy());
                    ++loaded;
                }
        }
        const double seconds = (threadSeconds() - start) / rebuilds;
        return loaded == rebuilds * Session::deviceCount ? seconds : -1;
    };
    const auto r = bench::interleave(runs, timeRebuilds, timePictures);
    settingsFolder.deleteRecursively();
    bench::Outcome outcome;
    outcome.judge("device list rebuild, 32 devices, vs their pictures", r, 1.5, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("device_list", run);

} // namespace bench_device_list
