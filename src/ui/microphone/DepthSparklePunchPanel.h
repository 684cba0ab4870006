// The simple processing view of the audio setup page (microphones of types 3, 27 and 28):
// three knobs, Depth, Sparkle and Punch, that stand for the whole voice-processing chain, a
// "Processing" switch for the chain, and the "Advanced" bar. With Advanced on, the knobs give
// way to five block toggles (compressor, noise gate, high-pass filter, LUMEXA, DUNVEX): a tap
// opens that block's panel (`currentPanel`), a half-second hold switches the block. Switching
// Advanced off again asks first ("Disabling Advanced": the microphone puts its presets back).
//
// The panel owns what the page's panels share: `target`, the microphone, and `currentPanel`,
// the view the page shows. It moves knob values only, when the page's timer calls
// ApplyKnobValues; the records it reads only to light the toggles. The microphone model's
// worker may change the records from its own thread: those handlers post to the message
// thread, and a posted update never reaches a panel that has gone.
#pragma once

#include "core/Property_Base.h"
#include "devices/HighPassFiltrable.h"
#include "devices/usb/ProcessingParams.h"
#include "session/BaseSessionInfo.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/microphone/InputProcessingPanel.h"
#include "ui/processing/ToggleWithHold.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Session;
struct SessionInfo;

class DepthSparklePunchPanel : public juce::Component, public juce::Button::Listener
{
public:
    class Rotary : public juce::Slider
    {
    public:
        Rotary(juce::String name, std::unique_ptr<juce::Drawable> icon, int iconInset, juce::Point<int> iconOffset = {});
        ~Rotary() override;
        const juce::String name;
        std::unique_ptr<juce::Drawable> icon;
        const int iconInset;
        const juce::Point<int> iconOffset;
        void paint(juce::Graphics&) override;
    };

    class AdvancedButton : public OwnerToggledButton<juce::ToggleButton>
    {
    public:
        AdvancedButton();
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;
    };

    explicit DepthSparklePunchPanel(Session& session);
    ~DepthSparklePunchPanel() override;

    Property_Base<bool> active { false };
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    Property_Base<bool> confirmationShowing { false };
    Property_Base<InputProcessingPanel::PanelID> currentPanel { InputProcessingPanel::Simple };

    // Writes the three knobs' values to the microphone (each only when it changed).
    void ApplyKnobValues();

    void buttonClicked(juce::Button*) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnDepthChanged(unsigned char v);
    void OnSparkleChanged(unsigned char v);
    void OnPunchChanged(unsigned char v);
    void OnAdvancedChanged(bool a);
    void OnProcessingChanged(bool p);
    void OnCompressorChanged(const CompressorParams&);
    void OnNoiseGateChanged(const NoiseGateParams&);
    void OnLumexaChanged(const LumexaParams&);
    void OnDunvexChanged(const DunvexParams&);
    void OnHighPassChanged(HighPassFiltrable);

    // The device's advanced flag as last shown.
    bool advancedShown() const { return advancedIsShown; }

    Session& session;
    AdvancedButton advancedButton;
    Rotary depthKnob, sparkleKnob, punchKnob;
    ToggleWithHold compressorToggle, noiseGateToggle, highPassToggle, lumexaToggle, dunvexToggle;
    ToggleWithHold processingToggle;
    juce::Label processingLabel;

    // The types the panel binds to.
    static bool isBindable(std::int32_t type);

private:
    // The microphone's record: the entry bound to while it holds the microphone, else found.
    inline SessionInfo& record();
    // Sets `toggle` to `on` on the message thread: at once there, else posted.
    void showToggle(ToggleWithHold& toggle, bool on);
    template <typename Params>
    void flipBlock(Property_Base<Params>& block);

    bool advancedIsShown = false;
    // The entry the panel's connections are on; none while no microphone is bound.
    SessionInfo* bound = nullptr;
    const juce::Component::SafePointer<juce::Component> self { this };
    sigslot::scoped_connection activeConnection, targetConnection;
    std::array<sigslot::scoped_connection, 10> deviceConnections;
    std::vector<sigslot::scoped_connection> toggleConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DepthSparklePunchPanel)
};
