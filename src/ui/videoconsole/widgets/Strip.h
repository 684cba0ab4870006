// The strip of one audio input on the video console's audio mixer page: the input's name, icon,
// meter and fader with its dB readout, and the buttons of the mix the page edits. In the live
// mix: mute and listen, and on hover (while the console neither records nor streams) a drag
// handle and a remove button. In any other mix: the link button, a marker where the live-mix
// fader stands, and on hover the input's on/off switch in that mix; a veil covers the strip
// while the input is off in the mix.
//
// The page drives it from outside (`target`, `position`, visibility, `editAllowed`) and every
// action writes a field of the input's record of the bound console. A strip bound to no present
// console writes nothing. Binding asks the console's meters for this input (its bit in the
// meters client's source mask) and unbinding withdraws it; every link to the console is held in
// the strip's own scoped connections and cut on unbinding and on destruction. Message thread
// only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/FillComponent.h"
#include "ui/kit/ColouredDrawableButton.h"
#include "ui/kit/MeterComponent.h"
#include "ui/videoconsole/NameEditor.h"
#include "ui/videoconsole/widgets/CambrelAudioSourceButton.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

class Strip : public juce::Component, public juce::Button::Listener, public juce::Slider::Listener
{
public:
    // The drag handle, top left: nine squares, lighter under the pointer and while dragging.
    class DragHandle : public juce::Button
    {
    public:
        explicit DragHandle(Property_Base<bool>& dragging);
        ~DragHandle() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        Property_Base<bool>& dragging;
        std::unique_ptr<juce::Drawable> normal, hover;

    private:
        sigslot::scoped_connection repaintOnDrag;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DragHandle)
    };

    // The remove button, top right: a cross, red under the pointer.
    class RemoveButton : public juce::Button
    {
    public:
        RemoveButton();
        ~RemoveButton() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        std::unique_ptr<juce::Drawable> normal, hover;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RemoveButton)
    };

    // The fader's look: a thin track and a framed knob.
    class LevelSliderLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                              float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
        void drawLinearSliderBackground(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                        float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                        juce::Slider&) override;
        void drawLinearSliderThumb(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                   float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                   juce::Slider&) override;
        int getSliderThumbRadius(juce::Slider&) override;
    };

    // The fader law: a level (fader position 0 to 1) read as decibels, and the readout's text.
    static constexpr float unityLevel = 0.709f;
    static float levelToDecibels(float level);
    static juce::String levelTextOf(float level);
    static bool isAtUnity(float level);
    // The colour of a mix (the icon's plate), and its grey form for an inactive strip.
    static juce::Colour mixColour(int mix);
    static juce::Colour greyed(juce::Colour);
    static bool isStereo(CambrelInfo::AudioSourceType);
    // The vertical centre of the live marker for a live-mix level.
    static int liveMarkerY(float liveLevel);

    Strip(Session& session, Property_Base<CambrelInfo::MixType>& currentMix, Property_Base<bool>& dimFlag,
          juce::ComponentBoundsConstrainer& constrainer, CambrelInfo::AudioSourceType type);
    ~Strip() override;

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override;

    void Unbind();
    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnCurrentMixChanged(CambrelInfo::MixType m);
    void OnMixDisabledChanged(bool disabled);
    void OnMixLinkChanged(bool link);
    void OnLevelChanged(float level);
    void UpdateHoverControls();
    void UpdateMixLook();
    void UpdateLiveMuteLook();
    void UpdateMuteButton();
    void UpdateLiveMarkerState();
    void MoveLiveMarker();
    // The remove button and the mix's on/off switch show only under the pointer: a screen reader
    // finds them in the strip's menu, which takes their clicks' own path (nothing while the page
    // allows no edit).
    void showMenu();

    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    Property_Base<int> position { -1 };
    Property_Base<bool> dragging { false };
    Property_Base<bool> editAllowed { false };
    sigslot::signal_st<> sourceClicked;

    Session& session;
    Property_Base<CambrelInfo::MixType>& currentMix;
    Property_Base<bool>& dimFlag;
    juce::ComponentBoundsConstrainer& constrainer;
    const CambrelInfo::AudioSourceType type;

    RemoveButton removeButton;
    DragHandle dragHandle { dragging };
    NameEditor nameEditor;
    CambrelAudioSourceButton sourceButton;
    MeterComponent meter { MeterComponent::Vertical };
    juce::DrawableButton liveMarker { "liveMarker", juce::DrawableButton::ImageFitted };
    std::unique_ptr<juce::Drawable> liveMuteBadge;
    juce::Slider fader { juce::Slider::LinearVertical, juce::Slider::NoTextBox };
    juce::Label levelText;
    ColouredDrawableButton muteButton { ColouredDrawableButton::roundedRectangle };
    ColouredDrawableButton listenButton { ColouredDrawableButton::roundedRectangle };
    ColouredDrawableButton linkButton { ColouredDrawableButton::roundedRectangle };
    FillComponent mixOffCover { juce::Colour(0x80000000u), FillComponent::rectangle, 0.0f };
    juce::DrawableButton mixToggle { "mixToggle", juce::DrawableButton::ImageFitted };
    LevelSliderLookAndFeel look;
    juce::ComponentDragger dragger;
    FloatProperty* boundLevel = nullptr;
    bool faderGrabbed = false;
    bool atUnity = false;
    // The pointer is over the strip or one of its children.
    bool hovered = false;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    // The console's record of this input, or the default record when the strip names no
    // present console (read only: writes go through writable()).
    CambrelInfo::AudioSource& source();
    CambrelInfo::AudioSource* writable();
    int mixIndex() const;
    bool pointerOver() const;

    std::vector<sigslot::scoped_connection> connections;    // to the console, while bound
    std::vector<sigslot::scoped_connection> mixConnections; // to the current mix's send
    std::vector<sigslot::scoped_connection> ownConnections; // to the strip's own properties

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Strip)
};
