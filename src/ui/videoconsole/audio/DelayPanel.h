// The audio delay panel of the audio processing page: the console's audio delay, 0 to 500 ms,
// shown and typed in milliseconds or in video frames at the console's frame rate, with minus and
// plus buttons that step it by one unit (held, they repeat) and two toggles for the unit.
//
// The console keeps the value in milliseconds; frames are only a way to show and type it:
// ms -> frames and frames -> ms round to the nearest integer, halves away from zero, with one
// frame worth 1000 / rate ms in single precision. A frame rate the console reports that no table
// entry matches shows 0 frames and makes the frame steps do nothing.
#pragma once

#include "ui/kit/ColouredDrawableButton.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class CambrelAudioProcessingComponent::DelayPanel : public juce::Component,
                                                    public juce::Button::Listener,
                                                    public juce::TextEditor::Listener
{
public:
    static constexpr int maximumMs = 500;

    DelayPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice, Property_Base<bool>& holdOpen);
    ~DelayPanel() override;

    // The length of one frame in ms at the frame rate of key `frameRateKey`, or nothing.
    static std::optional<float> frameLength(int frameRateKey);
    // `ms` as shown in `unit`, within 0 to 500 ms.
    static int shownValue(int ms, CambrelInfo::AudioDelayUnit unit, int frameRateKey);
    // A typed number `n` in `unit` as milliseconds, clamped to 0 .. 500.
    static int typedValue(int n, CambrelInfo::AudioDelayUnit unit, int frameRateKey);
    // What one press of minus (direction -1) or plus (+1) makes of `ms`: from the value shown,
    // within 0 .. 500; `ms` itself where the press would move the delay against its direction.
    static int steppedValue(int ms, int direction, CambrelInfo::AudioDelayUnit unit, int frameRateKey);

    Property_Base<bool> active { false };

    void OnActiveChanged(bool value);
    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnUnitChanged(CambrelInfo::AudioDelayUnit unit);
    void UpdateDisplay();

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void textEditorTextChanged(juce::TextEditor&) override;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    Property_Base<bool>& holdOpen;

    juce::Label title;
    std::unique_ptr<juce::Drawable> icon;
    ColouredDrawableButton minusButton { ColouredDrawableButton::roundedRectangle };
    juce::TextEditor valueEditor;
    ColouredDrawableButton plusButton { ColouredDrawableButton::roundedRectangle };
    ToggleWithHold framesToggle { nullptr, 0 };
    juce::Label framesLabel;
    ToggleWithHold millisecondsToggle { nullptr, 0 };
    juce::Label millisecondsLabel;

private:
    // The console followed, or nullptr (none, or one that is gone: then nothing is written).
    CambrelInfo* bound();

    sigslot::scoped_connection deviceLink, unitLink, valueLink, frameRateLink, activeLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DelayPanel)
};
