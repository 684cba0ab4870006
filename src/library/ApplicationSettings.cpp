#include "library/ApplicationSettings.h"

#include "audio/OutputDeviceWatcher.h"

// The build names the update service; the default names none (a host under ".invalid").
#ifndef TESSIV_UPDATE_BASE_URL
 #define TESSIV_UPDATE_BASE_URL "https://updates.tessiv.invalid/"
#endif

namespace {

namespace Keys {
const juce::String appearance { "Appearance" };
const juce::String language { "Language" };
const juce::String outputDevice { "OutputDevice" };
const juce::String localContentsPath { "LocalContentsPath" };
const juce::String bravixIp { "BravixIp" };
const juce::String bravixPort { "BravixPort" };
const juce::String skipTessivUpdate { "SkipTessivUpdate" };
const juce::String dontAskAutomount { "DontAskAutomount" };
const juce::String dontCheckManifest { "DontCheckManifest" };
const juce::String dontShowCambrelAutoSwitching { "DontShowCambrelAutoSwitching" };
const juce::String lastCambrelMediaPath { "lastCambrelMediaPath" };
const juce::String vocaloCustomMix { "VocaloCustomMix" };
const juce::String updateServer { "UpdateServer" };
const juce::String updateServerCertificates { "UpdateServerCertificates" };
} // namespace Keys

// How often the save timer looks at the clock while a save is pending.
constexpr int saveTimerTickMs = 50;

// A whole decimal integer within [low, high]; anything else gives `fallback`.
int readInteger(const SettingsFile& file, const juce::String& key, int low, int high, int fallback)
{
    if (! file.containsKey(key))
        return fallback;
    const auto text = file.getValue(key).trim();
    const auto digits = text.startsWithChar('-') ? text.substring(1) : text;
    if (digits.isEmpty() || digits.length() > 10 || ! digits.containsOnly("0123456789"))
        return fallback;
    const auto value = text.getLargeIntValue();
    return value >= low && value <= high ? (int) value : fallback;
}

bool isWebAddress(const juce::String& text)
{
    return text.startsWithIgnoreCase("https://") && text.length() > 8 && ! text.containsAnyOf(" \t\r\n");
}

} // namespace

ApplicationSettings::ApplicationSettings(OutputDeviceWatcher& watcher, const juce::File& f, platform::Clock& clock)
    : folder(f), file(f.getChildFile(fileName)), saveTimer(*this, clock)
{
    loadResult = file.load();

    // The interface language is not a stored setting; a stray key is dropped.
    file.getAllProperties().remove(juce::StringRef(Keys::language));

    auto connect = [this](auto& property, auto slot) { connections.emplace_back(property.changed.connect(slot, this)); };

    appearance.set((AppearanceType) readInteger(file, Keys::appearance, Dark, Auto, appearance.get()));
    connect(appearance, &ApplicationSettings::OnAppearanceChanged);

    language.set("en");

    // The output follows the system's default device from now on, even after a choice of the user.
    outputDevice.set(watcher.currentDevice.get());
    watcherConnection = watcher.currentDevice.changed.connect(
        [this](const juce::String& name) { outputDevice.setAlways(name); });

    const auto storedOutput = file.getValue(Keys::outputDevice, {});
    // (No device is listed without a name: with none stored, the devices are not listed.)
    outputDevice.set(storedOutput.isNotEmpty() && watcher.getOutputDeviceNames().contains(storedOutput, false)
                         ? storedOutput
                         : watcher.currentDevice.get());
    connect(outputDevice, &ApplicationSettings::OnOutputDeviceChanged);

    localContentsPath.set(file.getValue(Keys::localContentsPath, localContentsPath.get()));
    connect(localContentsPath, &ApplicationSettings::OnLocalContentsPathChanged);

    bravixIp.set(file.getValue(Keys::bravixIp, bravixIp.get()));
    connect(bravixIp, &ApplicationSettings::OnBravixIpChanged);
    OnBravixIpChanged(bravixIp.get());

    bravixPort.set(readInteger(file, Keys::bravixPort, 1, 65535, bravixPort.get()));
    connect(bravixPort, &ApplicationSettings::OnBravixPortChanged);
    OnBravixPortChanged(bravixPort.get());

    skipTessivUpdate.set(file.getValue(Keys::skipTessivUpdate, {}));
    connect(skipTessivUpdate, &ApplicationSettings::OnSkipTessivUpdateChanged);
    OnSkipTessivUpdateChanged(skipTessivUpdate.get());

    dontAskAutomount.set(file.getBoolValue(Keys::dontAskAutomount, false));
    connect(dontAskAutomount, &ApplicationSettings::OnDontAskAutomountChanged);
    OnDontAskAutomountChanged(dontAskAutomount.get());

    dontCheckManifest.set(file.getBoolValue(Keys::dontCheckManifest, false));
    connect(dontCheckManifest, &ApplicationSettings::OnDontCheckManifestChanged);
    OnDontCheckManifestChanged(dontCheckManifest.get());

    dontShowCambrelAutoSwitching.set(file.getBoolValue(Keys::dontShowCambrelAutoSwitching, false));
    connect(dontShowCambrelAutoSwitching, &ApplicationSettings::OnDontShowCambrelAutoSwitchingChanged);
    OnDontShowCambrelAutoSwitchingChanged(dontShowCambrelAutoSwitching.get());

    lastCambrelMediaPath.set(file.getValue(Keys::lastCambrelMediaPath, {}));
    connect(lastCambrelMediaPath, &ApplicationSettings::OnLastCambrelMediaPathChanged);
    OnLastCambrelMediaPathChanged(lastCambrelMediaPath.get());

    vocaloCustomMix.set(file.getValue(Keys::vocaloCustomMix, {}));
    connect(vocaloCustomMix, &ApplicationSettings::OnVocaloCustomMixChanged);
    OnVocaloCustomMixChanged(vocaloCustomMix.get());

    // Ours: where updates come from. Stored only once changed, so a first start writes the
    // same keys as ever. An address the user wrote that is not https is not used, nor quietly
    // replaced by the built-in one: there is no service until it is mended, and the user is told.
    const auto server = file.getValue(Keys::updateServer, {});
    if (server.isEmpty())
        updateServer.set(TESSIV_UPDATE_BASE_URL);
    else if (isWebAddress(server))
        updateServer.set(server);
    else
        updateServerRefusal = "The update service address \"" + server
                            + "\" in the settings is not an https address, so it is not used. "
                              "Updates are not checked until it is one.";
    connect(updateServer, &ApplicationSettings::OnUpdateServerChanged);

    updateServerCertificates.set(file.getValue(Keys::updateServerCertificates, {}));
    connect(updateServerCertificates, &ApplicationSettings::OnUpdateServerCertificatesChanged);

    // Only now may a change start the save delay; the stores above are what a first start writes.
    file.onChange = [this] { OnFileChanged(); };
    if (file.needsToBeSaved())
        saveTimer.restart();
}

ApplicationSettings::~ApplicationSettings()
{
    saveTimer.stop();
    watcherConnection.disconnect();
    connections.clear();
    file.onChange = nullptr;
    file.saveIfNeeded();
}

juce::File ApplicationSettings::defaultFolder()
{
    auto config = juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {});
    if (! juce::File::isAbsolutePath(config))
        config = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".config").getFullPathName();
    return juce::File(config).getChildFile("QUOR");
}

bool ApplicationSettings::saveIfNeeded()
{
    saveTimer.stop();
    return file.saveIfNeeded();
}

void ApplicationSettings::OnFileChanged()
{
    saveTimer.restart();
}

void ApplicationSettings::SaveTimer::restart()
{
    lastChangeMs = clock.nowMs();
    if (! isTimerRunning())
        startTimer(saveTimerTickMs);
}

void ApplicationSettings::SaveTimer::timerCallback()
{
    if (clock.nowMs() - lastChangeMs < saveDelayMs)
        return;
    stopTimer();
    // A failed write keeps the changes pending; the next change tries again.
    owner.file.saveIfNeeded();
}

void ApplicationSettings::OnAppearanceChanged(AppearanceType value) { file.setValue(Keys::appearance, (int) value); }
void ApplicationSettings::OnOutputDeviceChanged(juce::String value) { file.setValue(Keys::outputDevice, value); }
void ApplicationSettings::OnLocalContentsPathChanged(juce::String value) { file.setValue(Keys::localContentsPath, value); }
void ApplicationSettings::OnBravixIpChanged(juce::String value) { file.setValue(Keys::bravixIp, value); }
void ApplicationSettings::OnBravixPortChanged(int value) { file.setValue(Keys::bravixPort, value); }
void ApplicationSettings::OnSkipTessivUpdateChanged(juce::String value) { file.setValue(Keys::skipTessivUpdate, value); }
void ApplicationSettings::OnDontAskAutomountChanged(bool value) { file.setValue(Keys::dontAskAutomount, value); }
void ApplicationSettings::OnDontCheckManifestChanged(bool value) { file.setValue(Keys::dontCheckManifest, value); }
void ApplicationSettings::OnDontShowCambrelAutoSwitchingChanged(bool value)
{
    file.setValue(Keys::dontShowCambrelAutoSwitching, value);
}
void ApplicationSettings::OnLastCambrelMediaPathChanged(juce::String value)
{
    file.setValue(Keys::lastCambrelMediaPath, value);
}
void ApplicationSettings::OnVocaloCustomMixChanged(juce::String value) { file.setValue(Keys::vocaloCustomMix, value); }
void ApplicationSettings::OnUpdateServerChanged(juce::String value) { file.setValue(Keys::updateServer, value); }
void ApplicationSettings::OnUpdateServerCertificatesChanged(juce::String value)
{
    file.setValue(Keys::updateServerCertificates, value);
}
