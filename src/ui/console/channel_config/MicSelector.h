// The microphone-type chooser of the larger consoles' source setup tab: a horizontally scrolling
// row of twelve picture buttons, one per microphone type. A click writes the type; the button of
// the current type takes the channel's colour and is eased into view (at most 600 ms). The
// wireless button also shows, live, the transmitter paired to the source: its model, battery,
// signal, recording and mute, and blinks while the console pairs.
//
// A drag that scrolls the row by more than 6 pixels between press and release chooses nothing.
#pragma once

#include "ui/console/channel_config/ChannelViews.h"
#include "console/Channel.h"
#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "devices/wireless/WirelessDevice.h"
#include "session/ChannelInputState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class MicSelectButton : public juce::Button, public juce::Timer
{
public:
    MicSelectButton(int type, Property_Base<WirelessMicrophoneType>& wirelessType);

    // The button text of microphone type `type`; the wireless name of transmitter model `model`.
    static juce::String TypeText(int type);
    static juce::String WirelessText(int model);
    // A new picture of transmitter model `model` (0 to 5); the generic wireless drawing for -1
    // and 6; null for any other model.
    static std::unique_ptr<juce::Drawable> WirelessPicture(int model);

    void SetWirelessType(int model);
    void SetSelectionColour(juce::Colour c);
    void SetSelected(bool selected);

    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void resized() override;
    void timerCallback() override;
    // A screen reader's press is a click that did not scroll the row; checked while selected.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    // Draws `picture` within pictureBounds, from an image drawn once.
    void DrawPicture(juce::Graphics& g);

    Property_Base<bool> connected { false }, pairing { false };
    Property_Base<float> battery { 0.0f }, signal { 0.0f };
    Property_Base<bool> recording { false }, muted { false };
    Property_Base<WirelessMicrophoneType>& wirelessType;
    const int type;
    std::unique_ptr<juce::Drawable> picture;
    int shownWirelessModel = -1;
    juce::Image pictureImage;
    juce::Rectangle<int> pictureImageBounds;
    float pictureImageScale = 0.0f;
    juce::Rectangle<int> pictureBounds;
    juce::Rectangle<float> signalBounds;
    juce::Rectangle<int> recordDotBounds;
    juce::Path batteryOutline, batteryLevel;
    juce::Label nameLabel;
    bool selected = false;
    juce::Colour selectionColour { 0u };
    int moveThreshold = 6;
    juce::Point<int> pressPosition;
    bool moved = false;
    // How many bars the signal shows (0 to 4), and whether the four-bar overlay is drawn.
    int signalBars = 0;
    bool overlay = false;
    float overlayOpacity = 0.0f;

private:
    void ApplySignalRule();
    void ApplyOverlayRule();
    void ApplyLabelColour();

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MicSelectButton)
};

class MicSelector : public juce::Component,
                    public juce::Button::Listener,
                    public juce::Timer,
                    public SyncPropertyBase<WirelessMicrophoneType>::Listener,
                    public SyncPropertyBase<bool>::Listener,
                    public SyncPropertyBase<juce::String>::Listener,
                    public SyncPropertyBase<int>::Listener
{
public:
    // The screen order of the microphone types.
    static constexpr std::array<int, 12> screenOrder { 0, 1, 2, 3, 11, 4, 5, 6, 7, 8, 9, 10 };
    static constexpr int wirelessPosition = 4;

    MicSelector(SyncMultiClient& client, SvSyncTypes::Radio& radios, Property_Base<int>& micType,
                sigslot::signal_st<juce::Colour>& colourPicked, Property_Base<int>& channelIndex);
    ~MicSelector() override;

    void SetChannel(int channelIndex);
    // Takes the channels' and sources' views from `views` (the dialog's) rather than making its own.
    void ShareViews(ChannelViews* views) { sharedViews = views; }
    void Update();
    void ShowSelected(int type);
    void SetColour(juce::Colour c);

    void buttonClicked(juce::Button*) override;
    void timerCallback() override;
    void resized() override;
    void valueChanged(SyncPropertyBase<WirelessMicrophoneType>&) override { Update(); }
    void valueChanged(SyncPropertyBase<bool>&) override { Update(); }
    void valueChanged(SyncPropertyBase<juce::String>&) override { Update(); }
    void valueChanged(SyncPropertyBase<int>&) override { Update(); }

    MicSelectButton& WirelessButton() { return *buttons[wirelessPosition]; }

    Property_Base<WirelessMicrophoneType> wirelessType { static_cast<WirelessMicrophoneType>(-1) };
    SyncMultiClient& client;
    SvSyncTypes::Radio& radios;
    Property_Base<int>* micType;
    std::shared_ptr<SvSyncTypes::Channel> channel;
    std::shared_ptr<ChannelInputState> inputSource;
    ChannelViews* sharedViews = nullptr;
    juce::Viewport viewport;
    juce::Component content;
    std::array<std::unique_ptr<MicSelectButton>, 12> buttons;
    int scrollTarget = 0, scrollStart = 0, scrollDurationMs = 600;
    juce::int64 scrollStartTimeMs = 0;
    // The time the scroll animation reads; the machine's clock unless a test sets another.
    std::function<juce::int64()> nowMs = [] { return juce::Time::currentTimeMillis(); };

private:
    void StopListening();
    void EndScroll();

    sigslot::scoped_connection colourConnection, channelConnection, typeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MicSelector)
};
