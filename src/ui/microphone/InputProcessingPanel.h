// The face of one processing block of a USB microphone on the audio setup page, drawn as a rack
// unit: a power switch between two rails, a title bar with arrows to the previous and next
// block (the blocks form a ring: compressor, noise gate, high-pass filter, exciter), and the
// block's knobs, laid out two to a row.
//
// All panels share the page's `target` (the microphone) and `currentPanel` (the view the page
// shows). A panel binds to its block's record only while the page shows it (`active`); the
// record's changes move the controls, and the page's 50 ms timer writes the controls back
// through ApplyToDevice, which sets a record only when it differs. Record changes may come from
// the microphone model's worker thread: every record handler runs on the message thread (it is
// posted there when it comes from another thread), and a posted one never reaches a panel that
// has gone.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class Session;
struct SessionInfo;
class ParameterRotary;

class InputProcessingPanel : public juce::Component
{
public:
    enum PanelID
    {
        Compressor = 0,
        NoiseGate = 1,
        HighPass = 2,
        Exciter = 3,
        Simple = 4
    };

    // The title bar: the block's name between a left arrow (previous block) and a right arrow
    // (next block).
    class Navigation : public juce::Component
    {
    public:
        Navigation(Property_Base<PanelID>& currentPanel, juce::String title, PanelID next, PanelID previous);
        ~Navigation() override;

        Property_Base<PanelID>& currentPanel;
        const juce::String title;
        const PanelID next, previous;
        juce::DrawableButton leftArrow { {}, juce::DrawableButton::ImageFitted };
        juce::DrawableButton rightArrow { {}, juce::DrawableButton::ImageFitted };

        void paint(juce::Graphics&) override;
        void resized() override;
    };

    // The power switch: a round button that flips `on`, and a lamp that shows it.
    class PowerSwitch : public juce::Component
    {
    public:
        PowerSwitch();
        ~PowerSwitch() override;

        Property_Base<bool> on { false };
        juce::DrawableButton button { {}, juce::DrawableButton::ImageFitted };

        void paint(juce::Graphics&) override;
        void resized() override;

    private:
        std::unique_ptr<juce::Drawable> glyph, lampOn, lampOff;
        sigslot::scoped_connection repaintLink;
    };

    InputProcessingPanel(Session& session, Property_Base<BaseSessionInfo::UID>& target,
                         Property_Base<PanelID>& currentPanel, juce::String title, PanelID next, PanelID previous,
                         int topReserve);
    ~InputProcessingPanel() override;

    virtual void ApplyToDevice() {}
    virtual void OnPowerChanged(bool on) = 0;
    virtual void OnTargetChanged(BaseSessionInfo::UID uid) = 0;

    void paint(juce::Graphics&) override;
    void resized() override;

    Property_Base<bool> active { false };
    const juce::Rectangle<int> controlsArea { 363, 14, 339, 287 };
    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    PowerSwitch powerSwitch;
    std::vector<std::unique_ptr<juce::Component>> controls;
    Navigation navigation;

    // The rotaries are appended to `controls` with the panels' look (knob cap, lime arc, black
    // labels) and made visible.
    ParameterRotary& addRotary(const juce::String& name, const juce::String& unit, float minimum, float maximum);
    ParameterRotary& addAttackRotary(const juce::String& name, const juce::String& unit, float minimum, float maximum);
    ParameterRotary& rotary(std::size_t index);

protected:
    // The bound microphone's record (the session's default one when it is gone).
    SessionInfo& record();
    // Appends and styles a rotary made elsewhere.
    ParameterRotary& addStyled(std::unique_ptr<ParameterRotary> knob);
    // Runs `apply` on the message thread: at once there, else posted, and then only while this
    // panel still exists.
    void onMessageThread(std::function<void()> apply);

    // Shows the device's on/off on the power switch; the switch's change then writes nothing
    // back (`mirroring` is set meanwhile): a record written back from what it showed could undo
    // a newer change, or switch a block the device did not.
    void showPower(bool on);
    bool mirroring = false;

    int topReserve;
    const juce::Component::SafePointer<juce::Component> self { this };

private:
    void OnActiveChanged(bool a);

    std::unique_ptr<juce::Drawable> wordmark, rail, lowerCap, upperCap;
    sigslot::scoped_connection targetConnection, activeConnection, powerConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputProcessingPanel)
};

// Runs `apply` on the message thread for the component `self` points to: at once when called
// there, else posted and run only if the component still exists. `self` is made on the message
// thread when the component is built, so that another thread only copies it.
void runForComponent(const juce::Component::SafePointer<juce::Component>& self, std::function<void()> apply);
