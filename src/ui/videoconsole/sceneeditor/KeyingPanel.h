// The editing column's panel under "KEY": keys one video input of the console. CHROMA switches
// the key on or off (at most two inputs keyed at once, unless the console updates in mode 3),
// GREEN and BLUE choose the key colour, RESET applies the key again from scratch, and ADVANCED
// opens the keying engine's sliders and, in update mode 3, its numeric fields and BYPASS.
// Every control writes the edited input's record; the panel is bound to it only while shown.
#pragma once

#include "core/Property_Base.h"
#include "core/ValueDomain.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/FillComponent.h"
#include "ui/videoconsole/TextToggle.h"
#include "ui/videoconsole/widgets/KeyBgButton.h"
#include "videoconsole/model/CambrelInfo.h"
#include "videoconsole/model/NanSafeProperty.h"
#include "videoconsole/model/PropertyLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class Session;
class CambrelDialogues;

class KeyingPanel : public juce::Component, public juce::TextEditor::Listener
{
public:
    static inline const juce::Colour grey { 0xff6c6c6c };
    static constexpr std::uint32_t green = 0x0000FF00u;
    static constexpr std::uint32_t blue = 0x000000FFu;

    // A key colour counts as blue when its green byte is below its blue byte.
    static bool isBlue(std::uint32_t c) noexcept { return ((c >> 8) & 0xFFu) < (c & 0xFFu); }

    // One of the keying engine's sliders, with its caption and its position as a percentage. It
    // spans its value's domain and draws a value outside it at the slider's end.
    class Parameter : public juce::Component, public juce::Slider::Listener
    {
    public:
        Parameter(const juce::String& caption, int steps, const Domain<float>& domain);
        ~Parameter() override;

        void sliderValueChanged(juce::Slider*) override;
        void OnValueChanged(float v);
        void resized() override;

        FloatProperty value { 0.0f };
        juce::Label caption;
        juce::Slider slider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
        juce::Label valueLabel;
        const Domain<float>& domain;
        const float minimum, maximum;

    private:
        sigslot::scoped_connection valueConnection;
    };

    // GREEN and BLUE, one of them lit.
    class ColourSelector : public juce::Component, public juce::Button::Listener
    {
    public:
        explicit ColourSelector(CambrelInfo::VideoSource& source);
        ~ColourSelector() override;

        void buttonClicked(juce::Button*) override;
        void OnColourChanged(std::uint32_t c);
        void enablementChanged() override;
        void paint(juce::Graphics&) override;
        void resized() override;

        Property_Base<std::uint32_t> colour { green };
        CambrelInfo::VideoSource& source;
        juce::TextButton greenButton, blueButton;

    private:
        sigslot::scoped_connection colourConnection;
    };

    // A numeric row of the engine: its label, its property and its domain, whose range an entry
    // is clamped to and a value the console sent outside it is shown within.
    struct Field
    {
        juce::Label label;
        juce::TextEditor editor;
        FloatProperty CambrelInfo::VideoSource::*property = nullptr;
        const Domain<float>* domain = nullptr;
        float minimum = 0.0f, maximum = 1.0f;
    };

    enum FieldIndex : int { Hue = 0, A, B, KeyLift, KeyGain, LumaSup, LumaComp, MaskX, MaskY, MaskW, MaskH, numFields };
    enum ParameterIndex : int { Similarity = 0, Smoothness, SpillReduction, KeyLiftSlider, KeyGainSlider, LumaCompensation, numParameters };

    static constexpr int basicHeight = 224, advancedHeight = 518, advancedFieldsHeight = 859;

    KeyingPanel(Session& session, Property_Base<BaseSessionInfo::UID>& target, CambrelDialogues& dialogues,
                CambrelInfo::VideoSource& source);
    ~KeyingPanel() override;

    void OnShownChanged(bool isShown);
    void OnTargetChanged(BaseSessionInfo::UID uid);
    void mouseDown(const juce::MouseEvent&) override;
    // A press on the chroma toggle: refused with a notice while two other inputs are keyed.
    void PressChroma();
    void resized() override;

    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;
    void textEditorTextChanged(juce::TextEditor&) override {}
    void textEditorEscapeKeyPressed(juce::TextEditor&) override {}

    // Reads, clamps and truncates an entry to three decimals as the field stores it.
    static float fieldValue(const juce::String& text, float minimum, float maximum);

    Property_Base<bool> shown { false };
    Property_Base<int> height { 0 };
    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    CambrelDialogues& dialogues;
    CambrelInfo::VideoSource& source;

    TextToggle chromaToggle { TextToggle::Switch };
    FillComponent firstSeparator { grey, FillComponent::rectangle, 3.0f };
    ColourSelector colourSelector { source };
    juce::TextButton resetButton;
    juce::Label backgroundLabel;
    KeyBgButton backgroundButton { session, source };
    FillComponent secondSeparator { grey, FillComponent::rectangle, 3.0f };
    TextToggle advancedToggle { TextToggle::Switch };
    std::array<std::unique_ptr<Parameter>, numParameters> parameters;
    std::array<Field, numFields> fields;
    TextToggle bypassToggle { TextToggle::Switch };
    bool updating = false;

private:
    void UpdateEnablement();
    void UpdateVisibility();
    void RefreshChromaToggle();
    void OnChromaToggled(bool on);
    void LinkField(Field& field);
    void CommitField(juce::TextEditor& editor);
    bool updateModeIs3() const;
    int keyedInputs() const;

    sigslot::scoped_connection shownConnection, chromaConnection, advancedConnection, resetConnection;
    sigslot::scoped_connection keyModeConnection, bypassConnection, keyAdvancedConnection;
    sigslot::scoped_connection targetConnection, updateModeConnection;
    std::vector<sigslot::scoped_connection> fieldConnections;
    // The record's links to the colour selector, the sliders, ADVANCED and BYPASS.
    ConnectionList links;
};
