// The tile of a present device that has no tile class of its own: the USB microphones and
// interfaces, the wireless receivers and transmitters, the transmitters reached through a
// receiver and the network video console.
//
// It shows the device's picture, its name (editable by double click for receivers, for
// transmitters whose storage is not being opened, and for a linked video console), the firmware
// version, the video console's connection, a battery gauge for wireless devices and, on a chosen
// transmitter, a settings button that opens or closes the device's settings. A click on the tile
// chooses the device; holding a transmitter's picture raises its identify flag for as long as
// the press lasts and at least 1100 ms.
//
// A USB device whose audio side the session has not found yet starts disabled behind a busy bar,
// and is enabled once the session reports it ready or 15001 ms have passed on the session's
// clock. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/Session.h"
#include "ui/shell/DeviceComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

class HidDevices;

class TessivDevice : public DeviceComponent,
                     public juce::Button::Listener,
                     public juce::Label::Listener,
                     public juce::TextEditor::Listener,
                     public juce::MultiTimer
{
public:
    static constexpr int waitTimerId = 0;
    static constexpr int holdTimerId = 1;
    static constexpr int waitPollMs = 50;
    static constexpr std::int64_t readyWaitMs = 15001;
    static constexpr int holdMs = 1100;
    static constexpr int nameMaxLength = 21;
    static constexpr const char* nameCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";

    TessivDevice(Session& session, SessionInfo& info, HidDevices& hidDevices,
                 Property_Base<BaseSessionInfo::UID>& currentDevice,
                 Property_Base<BaseSessionInfo::UID>& currentSettingsDevice);
    ~TessivDevice() override;

    // Colour of the name and the role badge, and the background gradient and its inset from
    // every edge; the charge-case tile restyles its docked devices' tiles with them.
    Property_Base<juce::Colour> textColour { juce::Colour(0xffffffffu) };
    Property_Base<juce::Colour> backgroundTop { juce::Colour(0x00000000u) };
    Property_Base<juce::Colour> backgroundBottom { juce::Colour(0xff494949u) };
    Property_Base<int> backgroundInset { 0 };

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    // A press on the tile (`onPicture`: on its picture, which a transmitter's identify holds
    // while it lasts): chooses the device. A screen reader's press is one off the picture.
    void Press(bool onPicture);
    void lookAndFeelChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::String GetPendingName() override;
    void RestorePendingName(const juce::String& text) override;

    void buttonClicked(juce::Button* button) override;
    void labelTextChanged(juce::Label*) override {}
    void editorShown(juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden(juce::Label* label, juce::TextEditor& editor) override;
    void textEditorTextChanged(juce::TextEditor&) override { resized(); }
    void timerCallback(int timerId) override;

    class BatteryIndicator : public juce::Component
    {
    public:
        explicit BatteryIndicator(Property_Base<unsigned char>& level);
        void OnLevelChanged(unsigned char level);
        void paint(juce::Graphics& g) override;

    private:
        Property_Base<unsigned char>& level;
        std::unique_ptr<juce::Drawable> outline, levelPicture;
        sigslot::scoped_connection connection;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BatteryIndicator)
    };

    class SettingsButton : public juce::Button
    {
    public:
        SettingsButton();
        // True on a tile drawn light (black text): the toggled face is black with a white gear.
        Property_Base<bool> lightTile { false };
        void OnLightTileChanged(bool light);
        void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

    private:
        std::unique_ptr<juce::Drawable> normalIcon, toggledIcon;
        sigslot::scoped_connection connection;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SettingsButton)
    };

    // Shows the settings button on the chosen transmitter, watches the storage state of a
    // transmitter, and shows the name anew.
    void OnCurrentDeviceChanged(BaseSessionInfo::UID current);
    void OnSettingsDeviceChanged(BaseSessionInfo::UID settingsDevice);
    void OnTextColourChanged(juce::Colour colour);
    void OnNameChanged(juce::String name);
    // Whether the name can be edited; `renameAllowed` is the video console's.
    void UpdateNameEditable(bool renameAllowed);
    // The firmware line's colour, against the background the tile paints behind it.
    void UpdateFirmwareColour();
    void UpdateDescription();
    bool IsWaiting() const { return isTimerRunning(waitTimerId); }

    // What the tile reads and shows; public for the list and for tests.
    Session& session;
    SessionInfo& info;
    HidDevices& hidDevices;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    Property_Base<BaseSessionInfo::UID>& currentSettingsDevice;
    juce::Label nameLabel, firmwareLabel, connectionLabel;
    BatteryIndicator battery;
    std::unique_ptr<juce::Drawable> roleBadge;
    juce::Point<int> badgePosition, badgeSize;
    juce::DrawableButton picture { "picture", juce::DrawableButton::ImageFitted };
    SettingsButton settingsButton;
    juce::TextEditor::LengthAndCharacterRestriction nameFilter { nameMaxLength, nameCharacters };
    double busyValue = -1.0;
    juce::ProgressBar busyBar { busyValue };

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    Property_Base<bool>* HoldFlag();
    bool IsHoldType() const;

    const std::int32_t type;
    bool pressOnPicture = false;
    std::int64_t waitStart = 0;
    sigslot::scoped_connection currentConnection, settingsConnection, nameConnection, batteryConnection,
        storageStateConnection, storagePathConnection, renameConnection;
    std::vector<sigslot::scoped_connection> styleConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TessivDevice)
};
