// The base of the wireless systems' settings pages. It gives every such page a coloured header
// band (the derived page places its row of setting buttons in it), three caption and button pairs
// that several pages share (LEDs brightness, coarse gain, channel mode; created hidden), and the
// status rows under the header: battery and power, the derived page's storage panel when it has
// one, the clock row (device time and "Synchronize Clock") when asked for, and the diagnostics
// row whose "Start Diagnostics" asks the main window for the diagnostics wizard.
//
// The page shows the device of `target` (the settings host sets it). Setting it runs every
// unbinding slot (base first, then the derived page's), stores the UID, then every binding slot.
// The page keeps no pointer to the device entry: every handler looks it up again, and clicks on
// an absent device write the session's default entry, which reaches no device.
//
// The device keeps its clock as seconds since 1970 in local wall-clock time: synchronising
// writes the computer's UTC seconds plus the current local offset (from the C library's time
// zone), and the shown time takes the same offset off again before formatting. Message thread
// only, except the battery indicator's level, which may be set from any thread.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/kit/ColouredDrawableButton.h"
#include "ui/wireless/SettingsButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class FillComponent;
class TessivSession;
class WirelessStorage;

class LumoSettingsBase : public juce::Component, public juce::Button::Listener
{
public:
    // `diagnosticsRequest` is emitted by "Start Diagnostics"; `currentDevice` is the window's
    // device, which the power toggle makes the page's own; `pageHidden` follows the page's
    // visibility, inverted.
    LumoSettingsBase(TessivSession& session, sigslot::signal_st<>& diagnosticsRequest,
                     Property_Base<BaseSessionInfo::UID>& currentDevice, int headerHeight, bool showClock,
                     Property_Base<bool>& pageHidden);
    ~LumoSettingsBase() override;

    // The device the page shows; the no-device UID while it shows none.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

    // Lays out the clock row in `area`.
    void LayoutStatusRow(juce::Rectangle<int> area);

    // The battery level with its outline, fill and "n%".
    class LumoBatteryIndicator : public juce::Component
    {
    public:
        LumoBatteryIndicator();
        void paint(juce::Graphics&) override;

        // Percent, 0 to 100; may be set from any thread (the repaint is posted then).
        Property_Base<std::recursive_mutex, unsigned char> level { 0 };

    private:
        std::unique_ptr<juce::Drawable> outline, fill;
        sigslot::scoped_connection repaintConnection;
    };

    struct HeaderControl
    {
        juce::Component* control = nullptr;
        juce::TextEditor* caption = nullptr;
        int captionWidth = 0;
    };

    // Shows a device value on a button; none of them writes to the device.
    static void ledsBrightnessChoices(LumoSettingsBase& page, int brightness);
    static void lowHighMidChoices(LumoSettingsBase& page, int coarseGain);
    static void channelModeChoices(LumoSettingsBase& page, int channelMode);
    static void autoGainModeChoices(int mode, SettingsButton& button);
    // On and toggled for 0, Off otherwise (the devices' inverted switches).
    static void onOffChoices(int value, SettingsButton& button);

    // The computer's wall clock in milliseconds since 1970 (UTC); tests replace it.
    std::function<juce::int64()> wallClockMs = [] { return juce::Time::currentTimeMillis(); };

    // The text the clock row shows for a device time (local wall-clock seconds since 1970).
    juce::String deviceTimeText(unsigned int deviceSeconds) const;
    // The value "Synchronize Clock" writes: UTC seconds plus the current local offset.
    unsigned int localClockSeconds() const;

protected:
    TessivSession& session;
    sigslot::signal_st<>& diagnosticsRequest;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    Property_Base<bool>& pageHidden;

public:
    std::vector<HeaderControl> headerControls;
    std::unique_ptr<FillComponent> headerFill;
    juce::Rectangle<int> headerArea;
    std::unique_ptr<WirelessStorage> storage;
    juce::TextEditor ledsCaption;
    SettingsButton ledsButton;
    juce::TextEditor gainCaption;
    SettingsButton coarseGainButton;
    juce::TextEditor channelModeCaption;
    SettingsButton channelModeButton;
    std::unique_ptr<juce::Drawable> mergedIcon, splitIcon;
    juce::Label batteryLabel;
    std::unique_ptr<LumoBatteryIndicator> batteryIndicator;
    std::unique_ptr<FillComponent> batteryRowFill;
    juce::Label powerLabel;
    ColouredDrawableButton powerButton { ColouredDrawableButton::roundedRectangle };
    juce::Label diagnosticsLabel, diagnosticsHint;
    juce::TextButton startDiagnosticsButton;
    std::unique_ptr<FillComponent> diagnosticsRowFill;
    const int headerHeight;
    // Whether the device lets its channel mode be switched; the derived page keeps it.
    bool channelModeEnabled = false;
    sigslot::scoped_connection ledsConnection, coarseGainConnection, channelModeConnection;
    juce::Label clockLabel, deviceTimeCaption, deviceTimeValue;
    ColouredDrawableButton syncClockButton { ColouredDrawableButton::roundedRectangle };
    std::unique_ptr<FillComponent> clockRowFill;
    const bool showClock;

private:
    void OnStatusTargetChanging(BaseSessionInfo::UID);
    void OnStatusTargetChanged(BaseSessionInfo::UID);
    void OnBatteryLevelChanged(unsigned char);
    void OnPowerChanged(bool);
    void OnDeviceTimeChanged(unsigned int);

    sigslot::scoped_connection batteryConnection, deviceTimeConnection, powerConnection;
    std::vector<sigslot::scoped_connection> pageConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LumoSettingsBase)
};
