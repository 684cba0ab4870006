// The application object: start-up, restart and shut-down of everything long-lived.
#pragma once

#include "app/AppPlatform.h"
#include "app/ApplicationWithLifeCycleSupport.h"
#include "update/FirmwareVersion.h"

#include <memory>
#include <optional>

namespace platform {
class QuitSignals;
class XEventsAnnounced;
}

class FirmwareDataOTA;
class TessivAppUpdater;
class OutputDeviceWatcher;
class ApplicationSettings;
class TessivLookAndFeel;
class MainWindow;
class TessivEngine;
class UpdateServer;

class TessivApplication final : public ApplicationWithLifeCycleSupport
{
public:
    static constexpr const char* name = "Tessiv";
    static constexpr const char* version = "2.0.65";
    // The sibling applications that must not run beside this one, probed in this order.
    static constexpr const char* siblings[] = { "Nerrit", "Zentik" };

    TessivApplication();
    explicit TessivApplication(AppPlatform platform);
    ~TessivApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    // Our own per-user lock keeps the application to one instance (see initialise).
    bool moreThanOneInstanceAllowed() override;
    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

    // The title of the box that says why the update service in the settings is not used.
    static constexpr const char* updateServiceTitle = "Update service";

    // What start-up last refused to run for, shown in its error box.
    struct StartupError
    {
        juce::String title, message;
    };
    std::optional<StartupError> startupError;

    // Emitted with the name of each owned object just before it is deleted.
    sigslot::signal_st<const char*> deleting;

    // The owned objects, null until start-up creates them.
    FirmwareDataOTA* getFirmwareData() const { return firmwareData.get(); }
    TessivAppUpdater* getAppUpdater() const { return appUpdater.get(); }
    OutputDeviceWatcher* getOutputDeviceWatcher() const { return watcher.get(); }
    ApplicationSettings* getSettings() const { return settings.get(); }
    TessivLookAndFeel* getLookAndFeel() const { return lookAndFeel.get(); }
    MainWindow* getMainWindow() const { return mainWindow.get(); }
    TessivEngine* getEngine() const { return engine.get(); }

    // Whether an update is offered for `latest`, given the version the user chose to skip and
    // whether the running version is up to date.
    static bool IsUpdateOffered(const FirmwareVersion& latest, const FirmwareVersion& skipped, bool upToDate);

private:
    void ShowStartupError(const juce::String& message);
    void ShowUpdateServiceRefusal(const juce::String& message);
    bool TakeLocks();
    bool FontsInstalled();
    // The three manifests of the firmware lists, and the video console updater's.
    struct Manifests
    {
        juce::String devices, general, mini, videoConsole;
    };
    Manifests DownloadManifests(const UpdateServer& server);
    void CreateUpdaters(const UpdateServer& server, const juce::String& devices, const juce::String& general,
                        const juce::String& mini);
    void FillFirmwareLists();

    template <typename T>
    void Delete(std::unique_ptr<T>& owned, const char* what);
    // Deletes the settings once the quit fallback can no longer reach them.
    void DeleteSettings();

    AppPlatform platform;
    // SIGTERM and SIGHUP take the same way out as the window's close button, from start-up to
    // the end of shut-down; when that way out does not finish, the settings are saved from the
    // signal's side and the process ends (AppPlatform::quitFallback).
    std::unique_ptr<platform::QuitSignals> quitSignals;
    // Every X event reaches the windows, also one that a round trip of JUCE's read off the
    // connection unannounced (a click's release, which would leave its button held).
    std::unique_ptr<platform::XEventsAnnounced> xEvents;

    // Declared in this order; the destructor deletes them the other way round.
    std::unique_ptr<FirmwareDataOTA> firmwareData;
    std::unique_ptr<TessivAppUpdater> appUpdater;
    std::unique_ptr<platform::InterProcessLock> ownLock;
    std::unique_ptr<OutputDeviceWatcher> watcher;
    std::unique_ptr<ApplicationSettings> settings;
    std::unique_ptr<TessivLookAndFeel> lookAndFeel;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<TessivEngine> engine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TessivApplication)
};
