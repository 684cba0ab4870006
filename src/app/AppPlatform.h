// What the application needs of the machine it runs on. Start-up uses the real machine's;
// tests hand in fakes and private folders.
#pragma once

#include "platform/AccessibilityBridge.h"
#include "platform/Announcer.h"
#include "platform/AudioDevices.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/InstalledFonts.h"
#include "platform/InterProcessLock.h"
#include "platform/NetworkInterfaces.h"
#include "platform/PowerNotifications.h"
#include "platform/QuitSignals.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>
#include <vector>

struct TessivEngineOptions;

struct AppPlatform
{
    std::shared_ptr<platform::InterProcessLocks> locks;
    std::shared_ptr<platform::InstalledFonts> fonts;
    std::shared_ptr<platform::PowerNotifications> power;
    std::shared_ptr<platform::HttpClient> http;
    // What widgets announce goes here; empty for JUCE's own call.
    std::shared_ptr<platform::Announcer> announcer;
    // What the windows' accessibility handlers tell the desktop's screen readers goes here (on
    // this machine the AT-SPI bridge); empty: they reach none.
    std::shared_ptr<platform::AccessibilityBridge> accessibility;

    // The program's own data folder (platform/ProgramData.h): its fonts are added to those the
    // machine has, and the main window shows its icon. None: the machine's fonts only, no icon.
    juce::File dataFolder;
    // Where the settings live; empty for the user's own settings folder.
    juce::File settingsFolder;
    // Where firmware archives are downloaded; empty for the user's cache folder.
    juce::File firmwareFolder;
    // How long start-up waits for its own lock before it gives up with an error.
    int ownLockWaitMs = 3000;
    // Time limits of each manifest download at start-up.
    platform::HttpOptions downloadOptions;
    // How long start-up waits for the manifests, which are fetched at the same time; each
    // download's own limits are cut to it.
    int manifestBudgetMs = 2000;
    // The clock that start-up's waits read.
    platform::Clock* clock = &platform::systemClock();
    // The computer's audio devices: the output-device watcher follows their default output, and
    // the engine asks them which output name is the sound server's. Empty for the machine's own.
    std::shared_ptr<platform::AudioDevices> audioDevices;
    // Makes the device types the engine opens its audio output through: JUCE's ALSA type when
    // empty. They are made again each time the output changes, since a type lists only the
    // devices present when it was made.
    std::function<std::vector<std::unique_ptr<juce::AudioIODeviceType>>()> audioDeviceTypes;
    // Adjusts what the engine reaches of the machine (its HID devices, USB bus, session
    // clocks) before it is built; empty for the machine's own.
    std::function<void(TessivEngineOptions&)> adjustEngine;
    // Where video consoles are looked for: a query goes to the broadcast address of each of
    // these interfaces (the machine's own when null), or only to `consoleDiscoveryTargets` when
    // that is not empty, on `consoleDiscoveryPort` (the consoles' own when 0).
    std::shared_ptr<platform::NetworkInterfaces> networkInterfaces;
    std::vector<juce::String> consoleDiscoveryTargets;
    int consoleDiscoveryPort = 0;
    // Ends the application; empty for JUCE's own quit.
    std::function<void()> quit;
    // When the quit that SIGTERM or SIGHUP asked for has not finished in time (a stuck message
    // thread), the settings are saved from another thread and the process ends.
    platform::QuitSignals::Fallback quitFallback;

    static AppPlatform forThisMachine();
};
