// The video console's audio mixer page. A top row: the mix being edited, how that mix is fed
// (from the live mix, as a mix-minus or from its own sends), the master compressor-limiter and
// audio delay buttons with the delay readout, and the master meter. Below it one strip per input
// the console has on its mixer, at most nine, side by side in the order of the inputs' `position`
// (ties by index: a gap between places, two inputs at one place or a place past nine still give
// each strip a slot of its own), and the plus button that adds one after the last. Over everything the processing page, hidden until a round button, the delay readout or a
// strip's icon opens it.
//
// The page binds to the current device only while `shown` is true; every device link is a
// scoped connection of its own, cut when the device changes, when the page is hidden and when it
// goes. While bound, a 33 ms tick feeds the visible strips' meters with the edited mix's levels
// from the console's meters client (a meter repaints only when a bar moves a pixel). Dragging a
// strip by its handle reorders the others as it passes them; the new order is written to the
// inputs' positions once, on release. A page bound to no present console writes nothing.
// Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/FillComponent.h"
#include "ui/kit/MeterComponent.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/videoconsole/CambrelLookAndFeel.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingOverlay.h"
#include "ui/videoconsole/widgets/NewStripButton.h"
#include "ui/videoconsole/widgets/Strip.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class CambrelDialogues;
class Session;

class MixerPanel : public juce::Component, public juce::Timer, public juce::ComponentListener
{
public:
    // Which mix is edited: its name and icon, and a menu of the eleven mixes.
    class MixSelector : public juce::Button
    {
    public:
        explicit MixSelector(Property_Base<CambrelInfo::MixType>& currentMix);
        ~MixSelector() override;

        // The name of mix m as the page shows it (empty for a value above 10).
        static juce::String mixName(int m);

        void OnMixTypeChanged(CambrelInfo::MixType m);
        void mouseDown(const juce::MouseEvent&) override;
        // What a press opens: the menu of the mixes.
        void ShowMenu();
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
        // What choosing menu result r (0: nothing chosen) does.
        void OnMenuResult(int result);

        Property_Base<bool> menuOpen { false };
        Property_Base<CambrelInfo::MixType>& currentMix;
        juce::String name;
        std::unique_ptr<juce::Drawable> icon;
        std::unique_ptr<juce::Drawable> chevronUp, chevronDown;
        CambrelLookAndFeel look;

    private:
        std::vector<sigslot::scoped_connection> connections;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixSelector)
    };

    // How the edited mix is fed: "LIVE MIX", "CUSTOM" and, where offered, "MIX MINUS".
    class OutputMixSelector : public juce::Component
    {
    public:
        OutputMixSelector();
        ~OutputMixSelector() override;

        void OnMixMinusAvailableChanged(bool available);
        void paint(juce::Graphics&) override;
        void resized() override;

        Property_Base<CambrelInfo::OutputMixSelection> selection { CambrelInfo::OutputMixSelection::liveMix };
        Property_Base<bool> mixMinusAvailable { false };
        juce::TextButton liveMixButton, customButton, mixMinusButton;

    private:
        std::vector<sigslot::scoped_connection> connections;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OutputMixSelector)
    };

    // The round icon button of the compressor-limiter and the delay: a tap opens its panel, a
    // hold switches it on or off; the icon turns green while it is on.
    class Button : public ToggleWithHold
    {
    public:
        explicit Button(std::unique_ptr<juce::Drawable> image);
        ~Button() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        std::unique_ptr<juce::Drawable> offImage, onImage;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Button)
    };

    static constexpr int numStrips = CambrelInfo::numAudioSources;
    static constexpr int stripWidth = 120;
    static constexpr int maxStrips = 9;
    static constexpr int meterPeriodMs = 33;

    // The text of the delay readout for a delay of `ms`, its unit and the show's frame-rate key.
    static juce::String delayText(int ms, CambrelInfo::AudioDelayUnit unit, int frameRateKey);
    // The order of the visible strips (given in index order) after strip `dragged` moved: their
    // indices from the leftmost place on. Each strip's key is its right edge when the move went
    // leftwards, else its left edge, the dragged strip's shifted by a strip's width against the
    // move; strips with equal keys keep their index order, and no strip is left out.
    struct StripBox
    {
        int index, x, width;
    };
    static std::vector<int> reorder(const std::vector<StripBox>& visible, int dragged, bool leftwards);

    MixerPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice, CambrelDialogues& dialogues);
    ~MixerPanel() override;

    void OnShownChanged(bool value);
    void OnTargetAboutToChange(BaseSessionInfo::UID uid);
    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnMixTypeChanged(CambrelInfo::MixType m);
    void OnOutputMixSelected(CambrelInfo::OutputMixSelection s);
    void UpdateStrips();
    void UpdateDelayDisplay();
    void UpdateStripEditing();
    void OnStripDragChanged(int strip, bool value);

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void componentMovedOrResized(juce::Component&, bool wasMoved, bool wasResized) override;

    Property_Base<bool> shown { false };
    Property_Base<CambrelInfo::MixType> currentMix { CambrelInfo::MixType::liveMix };
    Property_Base<bool> sendsInactive { false };
    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentDevice;

    std::unique_ptr<MixSelector> mixSelector;
    std::unique_ptr<OutputMixSelector> outputMixSelector;
    std::unique_ptr<Button> compressorButton;
    std::unique_ptr<Button> delayButton;
    juce::Label delayReadout;
    std::unique_ptr<MeterComponent> masterMeter;
    juce::Label leftCaption, rightCaption;
    std::unique_ptr<NewStripButton> newStripButton;
    std::array<std::unique_ptr<Strip>, numStrips> strips;
    juce::Component stripArea;
    juce::ComponentBoundsConstrainer constrainer;
    std::unique_ptr<FillComponent> veil;
    std::unique_ptr<CambrelAudioProcessingOverlay> processing;
    bool dragging = false;
    int dragStartX = -1;

private:
    // The console the page is bound to, or nothing when it names no present console.
    CambrelInfo* writableDevice();

    std::array<sigslot::scoped_connection, 2> deviceLinks;
    std::vector<sigslot::scoped_connection> sourceConnections;
    std::vector<sigslot::scoped_connection> deviceConnections;
    // The edited mix's output-mix selection on the console, followed while that mix is edited.
    sigslot::scoped_connection outputMixLink;
    std::vector<sigslot::scoped_connection> ownConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixerPanel)
};
