// The page the settings host shows for a video console: the show button at its top left and
// five tiles below it. "Scene Builder" and "Audio Mixer" open their windows for the page's
// console, centred on the page; "Device Configuration", "Auto Switching" and "Stream Profiles"
// set the shared video console UI mode (3, 1, 2), whose sub-page then covers this one. While the
// console reports its state locked the host's status text reads "Loading"; while it is live the
// "Stream Profiles" tile is disabled and drawn at alpha 0.35.
//
// The host builds one for the life of the main window and writes the chosen console into
// `target` (the no-device UID for any other device). Every change of target closes both windows
// and binds the page anew. The audio mixer window (a strip per input, most of the page's build)
// is built when it is first asked for, which is when its tile is first clicked, and kept from
// then on. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/CambrelUIMode.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class ApplicationSettings;
class CambrelAudioMixerWindow;
class CambrelAutoSwitching;
class CambrelDeviceConfig;
class CambrelSceneBuilderWindow;
class CambrelShowButton;
class CambrelStreamProfiles;
class Session;

class CambrelSettings : public juce::Component, public juce::Button::Listener
{
public:
    // A tile: a black rounded face with its picture, a grey strip with its text, and for the
    // tiles that open a window a mark at its top right.
    class Button : public juce::Button
    {
    public:
        Button(std::unique_ptr<juce::Drawable> icon, int iconWidth, int iconHeight,
               std::unique_ptr<juce::Drawable> windowMark);
        ~Button() override;

        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        std::unique_ptr<juce::Drawable> icon;
        int iconWidth, iconHeight;
        std::unique_ptr<juce::Drawable> windowMark;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Button)
    };

    static constexpr int tileWidth = 258;
    static constexpr int tileHeight = 185;

    CambrelSettings(Session& session, Property_Base<CambrelUIMode>& uiMode, Property_Base<juce::String>& statusText,
                    ApplicationSettings& settings);
    ~CambrelSettings() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnTargetLockedChanged(CambrelInfo::LockType lock);
    void OnUIModeChanged(CambrelUIMode mode);

    // The video console the page shows; the no-device UID while it shows none.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    Session& session;
    Property_Base<CambrelUIMode>& uiMode;
    Property_Base<juce::String>& statusText;
    // True while one of the show windows is open; the show button and the scene builder keep it.
    Property_Base<bool> showWindowOpen { false };
    std::unique_ptr<CambrelShowButton> showButton;
    std::unique_ptr<Button> deviceConfigurationTile;
    std::unique_ptr<Button> sceneBuilderTile;
    std::unique_ptr<Button> audioMixerTile;
    std::unique_ptr<Button> autoSwitchingTile;
    std::unique_ptr<Button> streamProfilesTile;
    std::unique_ptr<CambrelDeviceConfig> deviceConfig;
    std::unique_ptr<CambrelAutoSwitching> autoSwitching;
    std::unique_ptr<CambrelStreamProfiles> streamProfiles;
    std::unique_ptr<CambrelSceneBuilderWindow> sceneBuilderWindow;
    // The audio mixer window, built on the first call.
    CambrelAudioMixerWindow& audioMixer();

private:
    void ApplyStreamProfilesTileState();

    sigslot::scoped_connection liveConnection, lockConnection;
    std::array<sigslot::scoped_connection, 2> ownLinks;
    std::unique_ptr<CambrelAudioMixerWindow> audioMixerWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelSettings)
};
