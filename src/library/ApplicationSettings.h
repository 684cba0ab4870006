// The application's persistent per-user settings: one observable value per setting, kept in
// an XML properties file. Setting a value is all a caller does to persist it; the file is
// rewritten 3000 ms after the last change, and at once when the settings are destroyed.
#pragma once

#include "core/Property_Base.h"
#include "library/SettingsFile.h"
#include "platform/Clock.h"

#include <juce_events/juce_events.h>

class OutputDeviceWatcher;

class ApplicationSettings
{
public:
    enum AppearanceType : int
    {
        Dark = 0,
        Light = 1,
        Auto = 2,
        Default = Dark
    };

    // Keeps the settings in `folder` (created when first saved) as "Tessiv.settings".
    // `clock` times the save delay.
    ApplicationSettings(OutputDeviceWatcher& watcher, const juce::File& folder,
                        platform::Clock& clock = platform::systemClock());
    ~ApplicationSettings();

    // The folder the settings live in unless told otherwise: "QUOR" in the user's
    // configuration folder ($XDG_CONFIG_HOME, else ~/.config).
    static juce::File defaultFolder();

    static constexpr const char* fileName = "Tessiv.settings";
    static constexpr int saveDelayMs = 3000;

    Property_Base<AppearanceType> appearance { Default };
    Property_Base<juce::String> language;
    Property_Base<juce::String> outputDevice;
    Property_Base<juce::String> localContentsPath;
    Property_Base<juce::String> bravixIp;
    Property_Base<int> bravixPort { 1234 };
    Property_Base<juce::String> skipTessivUpdate;
    Property_Base<bool> dontAskAutomount { false };
    Property_Base<bool> dontCheckManifest { false };
    Property_Base<bool> dontShowCambrelAutoSwitching { false };
    Property_Base<juce::String> lastCambrelMediaPath;
    Property_Base<juce::String> vocaloCustomMix;

    // The update service: its base address, and an optional file of extra certificate
    // authorities to trust for it (empty: the system's store only). Without a stored address
    // the built-in one is used. A stored address that is not an https address is refused:
    // the address is empty (no service) and getUpdateServerRefusal() says why; the file keeps it.
    Property_Base<juce::String> updateServer;
    Property_Base<juce::String> updateServerCertificates;
    const juce::String& getUpdateServerRefusal() const noexcept { return updateServerRefusal; }

    const juce::File folder;

    // The settings file itself and what reading it found at start.
    const juce::File& getFile() const noexcept { return file.getFile(); }
    SettingsFile::LoadResult getLoadResult() const noexcept { return loadResult; }
    // Where a damaged settings file was moved at start; empty when there was none.
    const juce::File& getDamagedCopy() const noexcept { return file.getDamagedCopy(); }

    // Writes pending changes now (the save timer does this by itself).
    bool saveIfNeeded();
    // The same from any thread, leaving the save timer alone: what a quit that cannot run on the
    // message thread saves. The write never overlaps another save, and a value the message
    // thread stores meanwhile stays pending (SettingsFile::save).
    bool saveFromAnyThread() { return file.saveIfNeeded(); }
    bool isSavePending() const noexcept { return file.needsToBeSaved(); }

    // For tests: lets a test stop a save between writing and replacing the file.
    SettingsFile& getSettingsFile() noexcept { return file; }

private:
    void OnAppearanceChanged(AppearanceType value);
    void OnOutputDeviceChanged(juce::String value);
    void OnLocalContentsPathChanged(juce::String value);
    void OnBravixIpChanged(juce::String value);
    void OnBravixPortChanged(int value);
    void OnSkipTessivUpdateChanged(juce::String value);
    void OnDontAskAutomountChanged(bool value);
    void OnDontCheckManifestChanged(bool value);
    void OnDontShowCambrelAutoSwitchingChanged(bool value);
    void OnLastCambrelMediaPathChanged(juce::String value);
    void OnVocaloCustomMixChanged(juce::String value);
    void OnUpdateServerChanged(juce::String value);
    void OnUpdateServerCertificatesChanged(juce::String value);

    void OnFileChanged();

    // Waits until saveDelayMs have passed on the clock since the last change, then saves.
    class SaveTimer : private juce::Timer
    {
    public:
        SaveTimer(ApplicationSettings& owner, platform::Clock& clock) : owner(owner), clock(clock) {}
        ~SaveTimer() override { stopTimer(); }
        void restart();
        void stop() { stopTimer(); }
        bool isWaiting() const { return isTimerRunning(); }

    private:
        void timerCallback() override;
        ApplicationSettings& owner;
        platform::Clock& clock;
        std::int64_t lastChangeMs = 0;
    };

    SettingsFile file;
    juce::String updateServerRefusal;
    SettingsFile::LoadResult loadResult = SettingsFile::LoadResult::Missing;
    SaveTimer saveTimer;
    sigslot::scoped_connection watcherConnection;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ApplicationSettings)
};
