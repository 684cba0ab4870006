// One source column of the streaming console's audio setup page: the source's icon, a configure
// button (the three inputs only), the stream-mix fader and the headphone-mix fader side by side,
// and the link button that couples them.
//
// The strip talks to the console only through its tree: the stream level is
// VOCALOSTREAMMIX[type] / streammixmixLevel, the headphone level the level part of
// MIX[10 × source] / mixLevelWithAnchor (its anchor is always kept), the link MIX[10 × source] /
// mixLink. The faders reach the tree through the strip's 10 ms timer, which its owner starts:
// unlinked, each tick puts the fader values that moved since the tick before into the tree (a
// value the tree already holds is not written again); linked, the fader that moved carries the
// other along. Changes from the console move the faders unless the user holds one, and are not
// written back: a level past a fader's ends, or between its steps, stays on the console as sent
// until the user moves that fader. A Ctrl-click (JUCE's command key) on a
// fader of an active strip sets its level to 0.71. Message thread only.
#pragma once

#include "console/EngineViews.h"
#include "console/LevelWithAnchorT.h"
#include "console/SyncArray.h"
#include "core/Property_Base.h"
#include "session/ChannelInputState.h"
#include "ui/kit/VocaloLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace VocaloMix {

// The seven sources in mix order.
enum ChanTypeX : int
{
    comboInput = 0,
    headset = 1,
    wirelessInput = 2,
    soundPads = 3,
    usb1 = 4,
    hdmi = 5,
    usb2 = 6
};

// The console source whose MIX records hold a type's headphone level and link: 0, 1, 2, 11, 7,
// 8, 9; -1 for any other type.
int consoleSourceOf(int type);

} // namespace VocaloMix

// The display name of a source type ("Combo Input", "Headset", "Wireless Microphone", "Sound
// Pads", "USB 1", "HDMI", "USB 2"), translated; empty for any other value.
juce::String chanTypeXName(int type);

// A vertical fader 0 to 1 in steps of 0.01 that also reports a Ctrl-click.
class VocaloFader : public juce::Component
{
public:
    // The fader's slider. A press made with the command key (Ctrl) is the fader's reset, not a
    // drag: the slider neither moves nor tells a drag's start and end, which would take the
    // press for a change of the mix.
    class Track : public juce::Slider
    {
    public:
        void mouseDown(const juce::MouseEvent&) override;
        void mouseDrag(const juce::MouseEvent&) override;
        void mouseUp(const juce::MouseEvent&) override;

    private:
        bool resetPress = false;
    };

    VocaloFader();
    ~VocaloFader() override;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void resized() override;

    VocaloLookAndFeel look;
    Track slider;
    // True between a press on the fader and its release.
    bool held = false;
    // Emitted at a release while the command key (Ctrl) is down.
    sigslot::signal_st<> commandClicked;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VocaloFader)
};

class VocaloChanStrip : public juce::Component,
                        public juce::Slider::Listener,
                        public juce::Button::Listener,
                        public SyncPropertyBase<bool>::Listener,
                        public SyncPropertyBase<float>::Listener,
                        public SyncPropertyBase<SvSyncTypes::Mix::LevelWithAnchorT>::Listener,
                        public juce::Timer
{
public:
    class LinkButton : public juce::Button
    {
    public:
        LinkButton();
        void SetLinked(bool linked);
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;

        std::unique_ptr<juce::Drawable> drawing;
        juce::Rectangle<float> drawingArea;
        bool linked = false;
    };

    class ConfigButton : public juce::Button
    {
    public:
        ConfigButton();
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;

        std::unique_ptr<juce::Drawable> drawing;
        juce::Rectangle<float> drawingArea;
    };

    VocaloChanStrip(SyncMultiClient& client, VocaloMix::ChanTypeX type, sigslot::signal_st<int>& configRequest,
                    sigslot::signal_st<>& mixTouched);
    ~VocaloChanStrip() override;

    // Enables the link button, the faders and the configure button (opacity 1) or disables them
    // (opacity 0.4).
    void SetActive(bool active);

    // A fader that moves (by the user or by the console) wakes the ticks up.
    void sliderValueChanged(juce::Slider*) override;
    // The end of a move (a drag, or a click that put the fader where it landed): once the owner
    // runs the ticks, what the faders show is written into the tree at once, so that the mix the
    // page reads when it hears of the move holds where the move ended; then mixTouched.
    void sliderDragEnded(juce::Slider*) override;
    void buttonClicked(juce::Button*) override;
    void timerCallback() override;
    void valueChanged(SyncPropertyBase<bool>& property) override;
    void valueChanged(SyncPropertyBase<float>& property) override;
    void valueChanged(SyncPropertyBase<SvSyncTypes::Mix::LevelWithAnchorT>& property) override;

    void paint(juce::Graphics&) override;
    void resized() override;

    const VocaloMix::ChanTypeX type;
    std::unique_ptr<ChannelInputState> inputState;
    std::unique_ptr<SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>> streamMixes;
    // The page's copy of the console's mixLink; the link button shows it.
    Property_Base<bool> linked { false };
    // The fader values the last writing tick saw, or the console's change last set; the owner
    // sets both to -1 before it forces a tick.
    double lastStream = 0.0, lastHeadphones = 0.0;
    bool active = true;
    // Ticks in a row that had nothing to write while no fader was held; at `ticksBeforeRest` the
    // timer rests until a fader moves again.
    static constexpr int ticksBeforeRest = 10;
    int idleTicks = 0;
    // Set once the owner has run the timer: only then does a moving fader start it again.
    bool ticking = false;

    std::unique_ptr<LinkButton> linkButton;
    std::unique_ptr<ConfigButton> configButton;
    std::unique_ptr<VocaloFader> streamFader, headphonesFader;
    std::unique_ptr<juce::Drawable> channelIcon, streamIcon, headphonesIcon;
    juce::Rectangle<int> panelArea;
    juce::Rectangle<float> channelIconArea, streamIconArea, headphonesIconArea;

private:
    SyncProperty<float>& streamLevel();
    SvSyncTypes::Mix::LevelWithAnchorT::Field levelField(float) const;
    // Puts `level` into the headphone level's level part, the anchor kept.
    // Both return whether they wrote.
    bool writeHeadphones(float level);
    bool writeStream(float level);
    void resetStream();
    void resetHeadphones();

    sigslot::signal_st<>& mixTouched;
    sigslot::scoped_connection linkedConnection, streamResetConnection, headphonesResetConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VocaloChanStrip)
};
