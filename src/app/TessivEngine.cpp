#include "app/TessivEngine.h"

#include "devices/update/GenericFirmwareUpdater.h"
#include "platform/HidBackend.h"
#include "transport/HidDevices.h"
#include "update/FirmwareDataOTA.h"

TessivEngine::TessivEngine(ApplicationSettings& s, TessivAppUpdater& u, FirmwareDataOTA& f,
                           Property_Base<bool>& suspended)
    : settings(s),
      hidBackend(platform::makeHidrawBackend()),
      hidDevices(std::make_unique<HidDevices>(*hidBackend)),
      firmwareUpdater(std::make_unique<GenericFirmwareUpdater>(f, *hidDevices)),
      appUpdater(u),
      firmwareData(f)
{
    backgroundThread = std::make_unique<juce::TimeSliceThread>("Tessiv Background");
    backgroundThread->startThread();
    diskFormatter = std::make_unique<LumoDiskFormatter>(*hidDevices, *backgroundThread);
    TessivSession::Options options;
    // The video console's attachment comes with the next session issue; until then nothing
    // looks for consoles on the network.
    options.startDiscovery = false;
    session = std::make_unique<TessivSession>(*hidDevices, *firmwareUpdater, suspended, *diskFormatter,
                                              std::move(options));
    currentShow = std::make_unique<SvSyncTypes::CurrentShow>(*session->syncClient);
    systemUpdate = std::make_unique<SvSyncTypes::SystemUpdate>(*session->syncClient);
}

TessivEngine::~TessivEngine()
{
    stopTimer();
    systemUpdate.reset();
    currentShow.reset();
    session.reset();
    diskFormatter.reset();
    backgroundThread->stopThread(2000);
    backgroundThread.reset();
    firmwareUpdater.reset();
    hidDevices.reset();
    hidBackend.reset();
}

void TessivEngine::timerCallback()
{
}
