#include "app/TessivApplication.h"

#include "app/MainWindow.h"
#include "app/TessivEngine.h"
#include "audio/OutputDeviceWatcher.h"
#include "library/ApplicationSettings.h"
#include "platform/InstalledFonts.h"
#include "platform/QuitSignals.h"
#include "platform/XEventsAnnounced.h"
#include "session/LumoCameraPresets.h"
#include "session/Session.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/TessivLookAndFeel.h"
#include "ui/kit/TextTable.h"
#include "update/FirmwareDataOTA.h"
#include "update/FirmwareProductList.h"
#include "update/TessivAppUpdater.h"
#include "update/UpdateServer.h"
#include "update/UpdateTables.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"

#include <csignal>
#include <future>

namespace {

// Latest and minimum firmware of each product, in list order. A latest version that is not
// given comes from the devices manifest; `consoleOf` names the product whose console firmware
// entry a row shares, and `consoleManifest` which manifest lists it.
enum class ManifestText
{
    none,
    devices,
    general,
    mini
};

struct FirmwareRow
{
    std::vector<std::uint16_t> productIds;
    std::optional<FirmwareVersion> fixedLatest;
    std::uint16_t consoleOf = 0;
    ManifestText consoleManifest = ManifestText::none;
    std::optional<FirmwareVersion> minimum;
};

const std::vector<FirmwareRow>& firmwareRows()
{
    static const std::vector<FirmwareRow> rows = {
        { { 31, 30, 46, 42, 45, 41 }, {}, 0, ManifestText::none, FirmwareVersion { 2, 2, 4 } },
        { { 35, 28, 21 }, {}, 0, ManifestText::none, {} },
        { { 8 }, FirmwareVersion { 1, 1, 0 }, 0, ManifestText::none, {} },
        { { 26 }, FirmwareVersion { 2, 1, 3 }, 0, ManifestText::none, {} },
        { { 10 }, {}, 0, ManifestText::none, {} },
        { { 48, 55, 114, 120 }, {}, 48, ManifestText::general, {} },
        { { 68, 70 }, {}, 0, ManifestText::none, FirmwareVersion { 1, 2, 8 } },
        { { 53, 58, 62, 51, 74, 76, 84, 99 }, {}, 0, ManifestText::none, {} },
        { { 79, 80, 115, 121 }, {}, 79, ManifestText::mini, {} },
        { { 56, 85 }, {}, 56, ManifestText::devices, {} },
        { { 86, 88, 90, 101, 95, 97, 122, 106, 105 }, {}, 0, ManifestText::none, {} },
    };
    return rows;
}

} // namespace

TessivApplication::TessivApplication() : TessivApplication(AppPlatform::forThisMachine())
{
}

TessivApplication::TessivApplication(AppPlatform p)
    : ApplicationWithLifeCycleSupport(p.power), platform(std::move(p))
{
    if (platform.audioDevices == nullptr)
        platform.audioDevices = platform::createSystemAudioDevices();
}

TessivApplication::~TessivApplication()
{
    Delete(engine, "engine");
    Delete(mainWindow, "window");
    Delete(lookAndFeel, "look-and-feel");
    DeleteSettings();
    Delete(watcher, "output-device watcher");
    Delete(ownLock, "own lock");
    Delete(appUpdater, "application updater");
    Delete(firmwareData, "firmware download service");
}

template <typename T>
void TessivApplication::Delete(std::unique_ptr<T>& owned, const char* what)
{
    if (owned == nullptr)
        return;
    deleting(what);
    owned.reset();
}

void TessivApplication::DeleteSettings()
{
    // Waits while the fallback saves them.
    if (quitSignals != nullptr)
        quitSignals->setLastResort(nullptr);
    Delete(settings, "settings");
}

const juce::String TessivApplication::getApplicationName()
{
    return name;
}

const juce::String TessivApplication::getApplicationVersion()
{
    return version;
}

bool TessivApplication::moreThanOneInstanceAllowed()
{
    // JUCE's own single-instance lock is a file in the shared temporary folder that any local
    // user could hold; the per-user lock taken in initialise does the job instead.
    return true;
}

void TessivApplication::systemRequestedQuit()
{
    if (platform.quit)
        platform.quit();
    else
        quit();
}

bool TessivApplication::IsUpdateOffered(const FirmwareVersion& latest, const FirmwareVersion& skipped, bool upToDate)
{
    return QuorAppUpdater::IsUpdateWanted(latest, skipped, upToDate);
}

void TessivApplication::ShowStartupError(const juce::String& message)
{
    startupError = StartupError { "Error", message };
    auto options = juce::MessageBoxOptions()
                       .withIconType(juce::MessageBoxIconType::WarningIcon)
                       .withTitle("Error")
                       .withMessage(message)
                       .withButton("OK");
    // Dismissing the box ends the application.
    juce::AlertWindow::showAsync(options, [](int) {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    });
}

void TessivApplication::ShowUpdateServiceRefusal(const juce::String& message)
{
    // Start-up goes on without the service; the box only tells why, over the window.
    juce::Logger::writeToLog(message);
    auto options = juce::MessageBoxOptions()
                       .withIconType(juce::MessageBoxIconType::WarningIcon)
                       .withTitle(updateServiceTitle)
                       .withMessage(message)
                       .withButton("OK")
                       .withAssociatedComponent(mainWindow.get());
    juce::AlertWindow::showAsync(options, nullptr);
}

bool TessivApplication::TakeLocks()
{
    Delete(ownLock, "own lock");
    ownLock = platform.locks->create(name);
    if (! ownLock->enter(platform.ownLockWaitMs))
    {
        // A lock that could not even be tried says nothing about another instance.
        const auto problem = ownLock->problem();
        ShowStartupError(problem.isEmpty()
                             ? juce::String(name) + " is already running."
                             : juce::String(name) + " cannot check whether it is already running: " + problem + ".");
        return false;
    }
    for (const char* sibling : siblings)
    {
        auto probe = platform.locks->create(sibling);
        if (! probe->enter(0))
        {
            const auto problem = probe->problem();
            ShowStartupError(problem.isEmpty() ? juce::String(sibling) + " is running, please close it before running "
                                                     + name + "."
                                               : juce::String(name) + " cannot check whether " + sibling
                                                     + " is running: " + problem + ".");
            return false;
        }
    }
    return true;
}

bool TessivApplication::FontsInstalled()
{
    // The program's own fonts, beside it wherever it is installed (or beside the build's
    // program), count as installed: the machine's font folders need not hold them.
    if (platform.dataFolder != juce::File())
        platform.fonts->addFolder(platform.dataFolder.getChildFile("fonts/tessiv"));
    juce::StringArray families;
    for (const auto& family : platform.fonts->familyNames())
        if (! family.startsWithChar('.'))
            families.addIfNotAlreadyThere(family);
    families.sort(false);

    for (const char* language : { "hi", "" })
        for (int weight : { 0, 1 })
            if (! families.contains(appFontFamilyName(weight, language)))
                return false;
    return true;
}

TessivApplication::Manifests TessivApplication::DownloadManifests(const UpdateServer& server)
{
    // All at once, within one budget: a silent service delays the window by the budget at most.
    // The texts come back in this order whatever order they arrive in.
    const auto texts = server.DownloadTexts({ UpdateTables::devicesManifestPath, UpdateTables::consoleManifestPath,
                                              UpdateTables::compactConsoleManifestPath,
                                              UpdateTables::videoConsoleManifestPath },
                                            platform.manifestBudgetMs);
    return { texts[0], texts[1], texts[2], texts[3] };
}

void TessivApplication::CreateUpdaters(const UpdateServer& server, const juce::String& devices,
                                       const juce::String& general, const juce::String& mini)
{
    TessivAppUpdater::Options updateOptions;
    updateOptions.http = platform.http;
    updateOptions.download.extraCertificates = server.options.extraCertificates;
    updateOptions.clock = platform.clock;
    auto updater = std::make_unique<TessivAppUpdater>(devices, settings->skipTessivUpdate.get(), updateOptions);
    const bool upToDate = updater->IsAppUpToDate();
    if (updater->updateWanted && server.DownloadAddress(updater->ManifestDownloadAddress()).isEmpty())
    {
        // An update is fetched only from the service that offers it.
        juce::Logger::writeToLog("Update " + formatVersion(updater->availableVersion)
                                 + " is not offered: its download address \"" + updater->ManifestDownloadAddress()
                                 + "\" is not on the update service " + server.baseAddress);
        updater->updateWanted = false;
        appUpdateDownloadUrl = {};
        updater->updateThread.stopThread(4000);
    }
    Delete(appUpdater, "application updater");
    appUpdater = std::move(updater);

    const bool useManifests = ! settings->dontCheckManifest.get() && upToDate;
    FirmwareDataOTA::Options firmwareOptions;
    firmwareOptions.http = platform.http;
    firmwareOptions.service = server.baseAddress;
    firmwareOptions.archive.extraCertificates = server.options.extraCertificates;
    firmwareOptions.digest.extraCertificates = server.options.extraCertificates;
    firmwareOptions.folder = platform.firmwareFolder;
    firmwareOptions.clock = platform.clock;
    Delete(firmwareData, "firmware download service");
    firmwareData = std::make_unique<FirmwareDataOTA>(useManifests, devices, general, mini, firmwareOptions);
}

void TessivApplication::FillFirmwareLists()
{
    minimumCambrelVersion = UpdateTables::defaultMinimumCambrelVersion;

    firmwareVersionList.clear();
    for (const auto& row : firmwareRows())
    {
        std::optional<FirmwareVersion> consoleVersion;
        if (row.consoleOf != 0)
        {
            const auto& text = row.consoleManifest == ManifestText::general ? firmwareData->consoleManifest
                             : row.consoleManifest == ManifestText::mini    ? firmwareData->compactConsoleManifest
                                                                            : firmwareData->devicesManifest;
            consoleVersion = latestStreamingConsoleVersion(row.consoleOf, text);
        }
        for (auto pid : row.productIds)
        {
            FirmwareVersionRecord record;
            record.productId = pid;
            record.latest = row.fixedLatest ? *row.fixedLatest
                          : consoleVersion  ? *consoleVersion
                                            : firmwareData->GetAvailableVersion(pid);
            record.minimum = row.minimum;
            firmwareVersionList.push_back(record);
        }
    }
    rebuildFirmwareProductList();
}

void TessivApplication::initialise(const juce::String&)
{
    std::signal(SIGPIPE, SIG_IGN);
    if (quitSignals == nullptr)
        quitSignals = std::make_unique<platform::QuitSignals>([this] { systemRequestedQuit(); }, platform.quitFallback);
    startupError.reset();
    // Installed first: what start-up shows, an error's box among it, reaches a screen reader.
    platform::installAccessibilityBridge(platform.accessibility.get());

    if (! TakeLocks())
        return;
    // Listing the machine's fonts reads every font file it has. The list is made while the
    // settings, the update service's manifests and the engine are made, none of which draws text;
    // nothing that does is made before the answer. fontconfig's configuration, which the
    // window's typefaces ask for their font files, is read there too.
    const std::shared_future<bool> fontsChecked = std::async(std::launch::async, [this] {
        const bool installed = FontsInstalled();
        platform::loadFontconfig();
        return installed;
    });

    // The session's camera presets come from a built-in sheet that takes a while to read: it is
    // read on a worker while the update service is asked, and the session takes the table.
    auto cameraPresets = std::make_shared<std::future<std::unique_ptr<LumoCameraPresets>>>(
        std::async(std::launch::async, [] { return LumoCameraPresets::BuiltIn(); }));
    // So are the session's registry entries, whose records take a while to make for the first
    // time (their memory is new to the process).
    auto sessionEntries = std::make_shared<std::future<std::vector<Session::Device>>>(
        std::async(std::launch::async, [] { return Session::MakeEntries(); }));

    Delete(watcher, "output-device watcher");
    watcher = std::make_unique<OutputDeviceWatcher>(juce::StringArray { siblings[0], siblings[1] },
                                                    *platform.audioDevices);
    DeleteSettings();
    const auto folder = platform.settingsFolder == juce::File() ? ApplicationSettings::defaultFolder()
                                                                : platform.settingsFolder;
    settings = std::make_unique<ApplicationSettings>(*watcher, folder);
    // Another thread may save them now; the message thread's own stores and saves stay safe
    // beside it (ApplicationSettings::saveFromAnyThread).
    quitSignals->setLastResort([s = settings.get()] { s->saveFromAnyThread(); });
    // When the fonts are there, the window's two typefaces are made next, with the letters of
    // English text, on a worker too: each reads a font file, and no text is drawn before the
    // window is made, after both are done.
    auto typefacesMade = std::async(std::launch::async, [fontsChecked, language = settings->language.get()] {
        if (fontsChecked.get())
            TessivLookAndFeel::prepareTypefaces(language);
    });

    auto downloadOptions = platform.downloadOptions;
    downloadOptions.extraCertificates = settings->updateServerCertificates.get();
    const UpdateServer server(platform.http, settings->updateServer.get(), downloadOptions, *platform.clock);
    // The service is asked on a worker, and the message thread meanwhile makes what needs no
    // answer: the text table, and JUCE's desktop (the display's connection, its settings and
    // screens), which the look-and-feel and the window are made on. A silent service's budget
    // is waited out beside that work, not after it.
    auto manifestsAsked = std::async(std::launch::async, [this, &server] { return DownloadManifests(server); });
    installTextTable();
    appFontLanguage = settings->language.get();
    juce::Desktop::getInstance();
    const auto manifests = manifestsAsked.get();
    CreateUpdaters(server, manifests.devices, manifests.general, manifests.mini);
    FillFirmwareLists();

    platform::installAnnouncer(platform.announcer);

    Delete(engine, "engine");
    TessivEngine::Options engineOptions;
    engineOptions.audioDeviceTypes = platform.audioDeviceTypes;
    engineOptions.audioDevices = platform.audioDevices;
    engineOptions.session.startDiscovery = true;
    engineOptions.session.cameraPresets = [cameraPresets]() -> std::unique_ptr<LumoCameraPresets> {
        return cameraPresets->valid() ? cameraPresets->get() : nullptr;
    };
    engineOptions.session.entries = [sessionEntries]() -> std::vector<Session::Device> {
        return sessionEntries->valid() ? sessionEntries->get() : std::vector<Session::Device> {};
    };
    engineOptions.session.discovery.interfaces = platform.networkInterfaces.get();
    engineOptions.session.discovery.targets = platform.consoleDiscoveryTargets;
    if (platform.consoleDiscoveryPort != 0)
        engineOptions.session.discovery.port = platform.consoleDiscoveryPort;
    // The video console updater reads the manifest fetched above and downloads its images from
    // the same service, trusting the same authorities, into the same folder.
    auto& consoleUpdates = engineOptions.session.cambrelUpdater;
    consoleUpdates.http = platform.http;
    consoleUpdates.serviceAddress = server.baseAddress;
    consoleUpdates.manifest = manifests.videoConsole;
    consoleUpdates.manifestLimits.extraCertificates = server.options.extraCertificates;
    consoleUpdates.imageLimits.extraCertificates = server.options.extraCertificates;
    consoleUpdates.folder = platform.firmwareFolder;
    consoleUpdates.clock = platform.clock;

    if (platform.adjustEngine)
        platform.adjustEngine(engineOptions);
    engine = std::make_unique<TessivEngine>(*settings, *appUpdater, *firmwareData, isSuspended,
                                            std::move(engineOptions));

    typefacesMade.wait();
    if (! fontsChecked.get())
    {
        Delete(engine, "engine");
        Delete(firmwareData, "firmware download service");
        Delete(appUpdater, "application updater");
        DeleteSettings();
        Delete(watcher, "output-device watcher");
        platform::installAnnouncer(nullptr);
        ShowStartupError("Missing fonts, please reinstall " + getApplicationName());
        return;
    }

    RegisterForSystemPower();

    Delete(lookAndFeel, "look-and-feel");
    lookAndFeel = std::make_unique<TessivLookAndFeel>();
    lookAndFeel->setUsingNativeAlertWindows(false);
    juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel.get());
    // Typefaces (and glyphs drawn from them) that JUCE cached before are not the look's.
    juce::Typeface::clearTypefaceCache();

    if (xEvents == nullptr)
        xEvents = std::make_unique<platform::XEventsAnnounced>();
    Delete(mainWindow, "window");
    {
        // Every device family's pages are built now, and they share their pictures.
        const ArtworkReuse reuse;
        mainWindow = std::make_unique<MainWindow>(name, *engine, *watcher, *settings, restartRequested);
    }
    mainWindow->setResizable(false, false);
    // The installed icon (the build's copy beside the build's program).
    if (platform.dataFolder != juce::File())
        mainWindow->setWindowIcon(juce::ImageFileFormat::loadFrom(
            platform.dataFolder.getChildFile("icons/hicolor/256x256/apps/com.quor.Tessiv.png")));

    if (settings->getUpdateServerRefusal().isNotEmpty())
        ShowUpdateServiceRefusal(settings->getUpdateServerRefusal());
}

void TessivApplication::shutdown()
{
    // The bridge leaves the desktop's registry and forgets the windows' objects before the
    // windows go.
    platform::installAccessibilityBridge(nullptr);
    platform.accessibility.reset();
    DeregisterForSystemPower();
    // An animation still running at the quit (a drop's image gliding back, a fade) holds a
    // window of its own, which JUCE's shutdown would close after the X display.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations(false);
    Delete(mainWindow, "window");
    // What a user waits for at the quit comes before the engine's end, which waits (boundedly)
    // for a console's last changes, a scan's thread and the devices' last writes: once the window
    // has gone the settings are on disk and the single-instance lock is free. What the engine's
    // end still changes is saved when the settings go.
    if (settings != nullptr)
        settings->saveIfNeeded();
    Delete(ownLock, "own lock");
    Delete(engine, "engine");
    // The video consoles' logos were downloaded for this run only; their clients went with the engine.
    CambrelSFTPClient::RemovePrivateDownloadFolder();
    Delete(lookAndFeel, "look-and-feel");
    DeleteSettings();
    Delete(watcher, "output-device watcher");
    platform::installAnnouncer(nullptr);
    xEvents.reset();
    quitSignals.reset();
}
