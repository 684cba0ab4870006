/*
 * Builds the long-lived parts of the application in dependency order and takes them down in nearly
 * the opposite order. Later parts hold references or bare pointers to earlier ones: the device
 * jobs to the HID devices and the background thread, the pad assigner and the views to the
 * session's sync client. Moving a line in the constructor therefore usually means moving its
 * counterpart in the destructor. Both report their progress through Step.
 */
#include "app/TessivEngine.h"

#include "audio/export/AudioExporter.h"
#include "audio/formats/AudioFormats.h"
#include "audio/streams/FilePlayer.h"
#include "console/PadAssigner.h"
#include "console/SyncTreeDevice.h"
#include "devices/jobs/LumoBackUp.h"
#include "devices/jobs/LumoChecker.h"
#include "devices/jobs/LumoDiskFormatter.h"
#include "devices/jobs/LumoFactoryResetter.h"
#include "devices/update/GenericFirmwareUpdater.h"
#include "library/ApplicationSettings.h"
#include "library/TessivContents.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"
#include "transport/UsbDetector.h"
#include "update/FirmwareDataOTA.h"

#include <algorithm>

namespace {

// The video console attached over USB, which the HID layer does not see.
constexpr std::uint16_t usbVideoConsoleProductId = 109;

// Compares whole strings exactly, so a path that differs only by a trailing separator does not
// match.
bool listed(const std::vector<juce::String>& paths, const juce::String& path)
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

} // namespace

// Turns a console's uid into the mount point of its storage volume. The result is empty when the
// uid is not a console's, no device has it, the device's model is not a SyncTreeDevice, or its
// folder is unset or no longer listed. With a listed folder "/media/disk/pads" the result is
// "/media/disk".
juce::String consoleVolumeMountPoint(const Session& session, BaseSessionInfo::UID uid)
{
    if (! BaseSessionInfo::isConsole((std::int32_t) uid.type))
        return {};
    for (const auto& d : session.devices)
    {
        // The first device with this uid decides: if a check below fails for it, the search ends
        // with an empty result.
        if (d.info.uid != uid)
            continue;
        const auto* console = dynamic_cast<const SyncTreeDevice*>(d.model.get());
        if (console == nullptr)
            return {};
        // The scan ties a console to the folder it found on the volume ("Sonvex" or "pads"),
        // directly below the mount point; a volume it no longer lists is gone.
        const auto folder = console->storageVolume.get();
        if (folder.isEmpty() || ! (listed(session.consoleVolumePaths, folder) || listed(session.padsVolumePaths, folder)))
            return {};
        return juce::File(folder).getParentDirectory().getFullPathName();
    }
    return {};
}

// The clock is chosen from the member options, not from the moved-from parameter, so options has
// to stay declared ahead of clock in the class. The settings, updater and firmware data are held
// by reference and must outlive the engine.
TessivEngine::TessivEngine(ApplicationSettings& s, TessivAppUpdater& u, FirmwareDataOTA& f, Property_Base<bool>& suspended,
                           Options o)
    : settings(s),
      appUpdater(u),
      firmwareData(f),
      options(std::move(o)),
      clock(options.clock != nullptr ? *options.clock : platform::systemClock())
{
    Step("window state");

    outputFormat = std::make_unique<AudioOutputFormat>();
    Step("outputFormat");
    Step("deviceManager");
    formatManager = std::make_unique<juce::AudioFormatManager>();
    Step("formatManager");
    backgroundThread = std::make_unique<juce::TimeSliceThread>("Tessiv Background");
    Step("backgroundThread");
    exporter = std::make_unique<AudioExporter>(*formatManager);
    // Without an opener in the options the exporter keeps its own; the player and the contents
    // below are treated the same way.
    if (options.fileOpener != nullptr)
        exporter->opener = options.fileOpener;
    Step("exporter");

    // Scans once now, so that the session finds the devices already plugged in, then every 250 ms.
    hidBackend = options.hidBackend != nullptr ? options.hidBackend
                                               : std::shared_ptr<platform::HidBackend>(platform::makeHidrawBackend());
    hidDevices = std::make_unique<HidDevices>(*hidBackend);
    Step("hidDevices");
    firmwareUpdater = std::make_unique<GenericFirmwareUpdater>(firmwareData, *hidDevices);
    Step("firmwareUpdater");

    backUp = std::make_unique<LumoBackUp>(*hidDevices, *backgroundThread);
    Step("backUp");
    // The checks wait on the devices' clock, as the device models' requests do.
    checker = std::make_unique<LumoChecker>(*hidDevices, *backgroundThread,
                                            options.session.deviceClock != nullptr ? *options.session.deviceClock
                                                                                    : platform::systemClock());
    Step("checker");
    diskFormatter = std::make_unique<LumoDiskFormatter>(*hidDevices, *backgroundThread);
    Step("diskFormatter");
    factoryResetter = std::make_unique<LumoFactoryResetter>(*hidDevices, *backgroundThread);
    Step("factoryResetter");

    // Works on a copy, because it is moved into the session below while options stays a member.
    auto sessionOptions = options.session;
    // A default-constructed File means that no folder was chosen, so the settings folder is used.
    if (sessionOptions.cambrelTransfer.settingsFolder == juce::File())
        sessionOptions.cambrelTransfer.settingsFolder = settings.folder;
    session = std::make_unique<TessivSession>(*hidDevices, *firmwareUpdater, suspended, *diskFormatter,
                                              std::move(sessionOptions));
    Step("session");
    player = std::make_unique<FilePlayer>(*backgroundThread, *formatManager);
    // An open still held by a mount that stopped answering may outlive the engine's formats.
    player->GetStream().openingFormats = quor::registerAudioFormats;
    if (options.fileOpener != nullptr)
        player->GetStream().opener = options.fileOpener;
    player->GetStream().openClock = options.fileClock;
    Step("player");
    contents = std::make_unique<TessivContents>(*formatManager, settings.folder);
    if (options.fileOpener != nullptr)
        contents->opener = options.fileOpener;
    Step("contents");
    // The pad assigner's lookup captures this bare pointer, so the assigner must be deleted before
    // the session.
    auto* const registry = session.get();
    padAssigner = std::make_unique<PadAssigner>(
        *session->syncClient, [registry](BaseSessionInfo::UID uid) { return consoleVolumeMountPoint(*registry, uid); },
        *formatManager);
    Step("padAssigner");
    // Both branches must keep the same vendor and product lists; they differ only in whether a
    // detector source from the options is passed in front.
    usbDetector = options.usbDetector != nullptr
                      ? std::make_unique<Usb::DeviceDetector>(*options.usbDetector, std::vector<std::uint16_t> { QuorVendorId },
                                                              std::vector<std::uint16_t> { usbVideoConsoleProductId },
                                                              juce::StringArray())
                      : std::make_unique<Usb::DeviceDetector>(std::vector<std::uint16_t> { QuorVendorId },
                                                              std::vector<std::uint16_t> { usbVideoConsoleProductId },
                                                              juce::StringArray());
    Step("usbDetector");

    // The callback keeps bare pointers to both objects, so it has to leave the device manager
    // before the player is deleted.
    audioCallback = TessivAudioCallback(outputFormat.get(), player.get());
    Step("audioCallback");

    // Fills the same manager that the exporter, player, contents and pad assigner already refer
    // to, before the background thread starts running work.
    quor::registerAudioFormats(*formatManager);
    Step("formats");

    // The player follows the format of the running output device.
    player->sampleRate.set(outputFormat->sampleRate.get());
    // The connections below report later changes only, so the current values are copied first.
    player->blockSize.set(outputFormat->blockSize.get());
    playerFormatLinks.push_back(outputFormat->sampleRate.changed.connect(
        [p = player.get()](double rate) { p->sampleRate.setAlways(rate); }));
    playerFormatLinks.push_back(outputFormat->blockSize.changed.connect(
        [p = player.get()](unsigned long samples) { p->blockSize.setAlways(samples); }));
    Step("player format");

    // Started only now: the jobs and the player received this thread earlier, but nothing can run
    // on it until the formats are registered and the player is linked.
    backgroundThread->startThread(juce::Thread::Priority::normal);
    Step("backgroundThread started");

    // With no address in the settings, the session keeps the console address and port it already
    // has.
    if (settings.bravixIp.get().isNotEmpty())
    {
        session->consoleAddress = settings.bravixIp.get();
        session->consolePort = settings.bravixPort.get();
    }
    Step("console address");

    views = std::make_unique<ConsoleViews>(*session->syncClient);
    Step("views");

    outputDeviceConnection = settings.outputDevice.changed.connect([this](juce::String name) { OnOutputDeviceChanged(name); });
    Step("outputDevice connected");
    // Connecting does not replay the present value, so the handler is called once by hand for the
    // device already in the settings.
    OnOutputDeviceChanged(settings.outputDevice.get());
    Step("output opening");
}

TessivEngine::~TessivEngine()
{
    // The timer and the settings connection go first, so that neither calls into an engine that is
    // partly deleted.
    stopTimer();
    outputDeviceConnection.disconnect();

    // A console left in a transfer mode would keep its storage to itself: switch it back. The
    // write reaches the tree, and the link's queue, when the view goes below.
    if (views != nullptr)
    {
        auto& mode = views->miscSystem->transferModeType;
        if (mode.get() != TransferModeType::none)
            mode.setAsync(TransferModeType::none);
    }
    Step("~transferMode");

    // From here on the device calls nothing of ours.
    deviceManager.removeAudioCallback(&audioCallback);
    playerFormatLinks.clear();
    Step("~audioCallback");

    // Has to come before waitUntilSent below: the transfer mode change enters the link's queue
    // only here, and a later reset would miss the wait.
    views.reset();
    Step("~views");

    usbDetector.reset();
    Step("~usbDetector");
    padAssigner.reset();
    Step("~padAssigner");
    contents.reset();
    Step("~contents");
    player.reset();
    Step("~player");

    // The session takes the console link with it: let it send the last changes first.
    session->syncClient->waitUntilSent(shutdownSendLimitMs, clock);
    Step("~link flushed");
    session.reset();
    Step("~session");
    factoryResetter.reset();
    Step("~factoryResetter");
    diskFormatter.reset();
    Step("~diskFormatter");
    checker.reset();
    Step("~checker");
    backUp.reset();
    Step("~backUp");
    firmwareUpdater.reset();
    Step("~firmwareUpdater");
    // The jobs, the session and the firmware updater were built on these devices, and the devices
    // on the backend, so the backend goes last.
    hidDevices.reset();
    hidBackend.reset();
    Step("~hidDevices");
    exporter.reset();
    Step("~exporter");
    // Deleted after the player and the jobs, which hold references to it; its destructor stops the
    // thread.
    backgroundThread.reset();
    Step("~backgroundThread");
    formatManager.reset();
    Step("~formatManager");
    deviceManager.closeAudioDevice();
    Step("~deviceManager");
}

// Tells the observer in the options, if there is one, which step was just finished; names
// beginning with "~" belong to the destructor. The engine is passed along while still incomplete,
// so an observer must expect null for parts not yet built or already deleted.
void TessivEngine::Step(const char* name)
{
    if (options.onStep)
        options.onStep(*this, name);
}
