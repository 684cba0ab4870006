// The right-hand area of the main window that shows the settings of one device.
//
// It builds one instance of every device page at construction and keeps them all for its life:
// choosing another device only changes which page is visible and which device each page is
// bound to. Around the pages of the microphones and wireless systems it draws a header (title,
// the device's name and its transmitter or receiver badge, with the receivers' two pairing
// panels) and a scrolling content area ending in a firmware box ("Update Now" when a newer
// version is published). The pages of the audio consoles, of the two USB microphones with an
// audio-setup entry and of the video console cover the whole area instead.
//
// Binding: the owner keeps `target` equal to the window's settings device, assigning every
// change without comparing, so that each assignment reads versions and name anew. Each page is
// made visible first and then given its own target (the chosen UID for the page of the chosen
// device's type, the no-device UID for every other); a page's target compares, so only pages
// whose target changes rebind. The console host follows the current-device property itself;
// only its shown flag is kept here. Message thread only.
#pragma once

#include "console/BravixUIMode.h"
#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/ConfigTypes.h"
#include "ui/console/config/MixType.h"
#include "ui/console/pads/EffectType.h"
#include "ui/videoconsole/CambrelUIMode.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

class ApplicationSettings;
class BravixSettings;
class CambrelSettings;
class CaskoUsbSettings;
class DovraSettings;
class FennikSettings;
class FilePlayer;
class FillComponent;
class FirmwareDataOTA;
class HidDevices;
class LumoDiskFormatter;
class LumoSettings;
class OptrelSettings;
class OrvinSettings;
class PadAssigner;
class QuilloSettings;
class SkarnSettings;
class SyncMultiClient;
class TessivSession;
class WirelessTxPairing;

class SettingsPage : public juce::Component, public juce::ComponentListener
{
public:
    // Every reference must outlive the page. The numbers are the order of the arguments.
    SettingsPage(TessivSession& session,                                                 // 1
                 HidDevices& hidDevices,                                                 // 2
                 LumoDiskFormatter& diskFormatter,                                       // 3
                 sigslot::signal_st<>& firmwareUpdateRequest,                            // 4
                 sigslot::signal_st<>& diagnosticsRequest,                               // 5
                 sigslot::signal_st<>& consoleSignal6,                                   // 6
                 sigslot::signal_st<int>& consoleSignal7,                                // 7
                 SyncMultiClient& client,                                                // 8
                 juce::AudioFormatManager& formats,                                      // 9
                 Property_Base<BravixUIMode>& bravixUIMode,                              // 10
                 SvSyncTypes::Brightness& brightness,                                    // 11
                 SvSyncTypes::SoundPads& soundPads,                                      // 12
                 SvSyncTypes::SoundPadsRecorder& padRecorder,                            // 13
                 SvSyncTypes::CurrentShow& currentShow,                                  // 14
                 Property_Base<BaseSessionInfo::UID>& currentDevice,                     // 15
                 PadAssigner& padAssigner,                                               // 16
                 BravixNetworkData& networkData,                                         // 17
                 SvSyncTypes::MiscSystem& miscSystem,                                    // 18
                 SvSyncTypes::StorageVolumes& storageVolumes,                            // 19
                 SvSyncTypes::Output& output,                                            // 20
                 SvSyncTypes::MasterChannel<false>& masterChannel,                       // 21
                 SvSyncTypes::Recorder& recorder,                                        // 22
                 sigslot::signal_st<>& consoleSignal23,                                  // 23
                 Property_Base<int>& consoleInt24,                                       // 24
                 Property_Base<EffectType>& chosenEffect,                                // 25
                 FilePlayer& player,                                                     // 26
                 Property_Base<bool>& accessible,                                        // 27
                 Property_Base<bool>& audioSetupIsOpen,                                 // 28
                 Property_Base<std::pair<BaseSessionInfo::UID, bool>>& returnToMultitrack, // 29
                 Property_Base<ConfigTabType>& configTab,                                // 30
                 Property_Base<ConfigButtonType>& configPage,                            // 31
                 Property_Base<BaseSessionInfo::UID>& wirelessCurrentDevice,             // 32
                 SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>& streamMixes,        // 33
                 sigslot::signal_st<bool>& consoleSignal34,                              // 34
                 Property_Base<MixType>& mixType,                                        // 35
                 sigslot::signal_st<bool>& consoleSignal36,                              // 36
                 sigslot::signal_st<bool>& consoleSignal37,                              // 37
                 FirmwareDataOTA& firmwareData,                                          // 38
                 SyncProperty<int>& selectedBank,                                        // 39
                 sigslot::signal_st<bool>& consoleSignal40,                              // 40
                 Property_Base<CambrelUIMode>& cambrelUIMode,                            // 41
                 Property_Base<juce::String>& cambrelProgressMessage,                    // 42
                 ApplicationSettings& settings);                                         // 43
    ~SettingsPage() override;

    // The device whose settings are shown; the no-device UID at first.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

    void OnTargetAboutToChange(BaseSessionInfo::UID);
    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnDeviceNameChanged(juce::String name);
    void UpdateRoleBadge();
    void EnableSaveButton();

    void paint(juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;

    // The badge after the name: "TX" for transmitter types, "RX" for receiver types, else empty.
    static juce::String badgeLettersOfType(std::int32_t type);

    TessivSession& session;
    HidDevices& hidDevices;
    sigslot::signal_st<>& firmwareUpdateRequest;
    juce::String deviceName;
    std::unique_ptr<juce::Drawable> roleBadge;
    FirmwareDataOTA& firmwareData;
    juce::Label firmwareLabel;
    juce::Label versionLabel;
    juce::Label upToDateLabel;
    juce::Label updateAvailableLabel;
    juce::TextButton updateNowButton;
    std::unique_ptr<FillComponent> firmwareBox;

    std::unique_ptr<QuilloSettings> quilloSettings;
    std::unique_ptr<BravixSettings> bravixSettings;
    std::unique_ptr<OptrelSettings> optrelSettings;
    std::unique_ptr<OrvinSettings> orvinSettings;
    juce::TextButton saveToMicrophoneButton;
    std::unique_ptr<LumoSettings> lumoSettings;
    std::unique_ptr<DovraSettings> dovraSettings;
    std::unique_ptr<FennikSettings> fennikSettings;
    std::unique_ptr<SkarnSettings> skarnSettings;
    std::unique_ptr<WirelessTxPairing> txPairing1;
    std::unique_ptr<WirelessTxPairing> txPairing2;
    std::unique_ptr<CaskoUsbSettings> caskoUsbSettings;
    std::unique_ptr<CaskoUsbSettings> feldoSettings;
    std::unique_ptr<CambrelSettings> cambrelSettings;

    juce::Viewport pageViewport;
    juce::Component pageContent;
    std::unique_ptr<FillComponent> contentBackground;
    sigslot::scoped_connection nameConnection;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SettingsPage)
};
