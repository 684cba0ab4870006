// The "Dim After" block: six choices of how long an untouched console screen stays bright (30 s,
// 1, 5, 15 and 30 min, never). The one matching the console's value is lit; a value none stands
// for lights none.
#pragma once

#include "console/EngineViews.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class DimAfterButton : public juce::Button, public SyncPropertyBase<int>::Listener
{
public:
    DimAfterButton(SyncProperty<int>& dimAfter, int seconds);
    ~DimAfterButton() override;

    // "30" / "sec", "5" / "min", "" / "Never" (untranslated).
    static juce::String numberText(int seconds);
    static juce::String unitText(int seconds);
    // "Dim after 30 seconds", "Dim after 1 minute", "Dim after Never" (untranslated).
    static juce::String descriptionText(int seconds);

    void resized() override;
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void valueChanged(SyncPropertyBase<int>& property) override;
    // Shows whether the console's value is this button's.
    void refresh(bool announce);

    SyncProperty<int>& dimAfter;
    const int seconds;
    bool selected = false;
    juce::Label numberLabel, unitLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DimAfterButton)
};

class DimAfterComponent : public juce::Component
{
public:
    static constexpr std::array<int, 6> choices { 30, 60, 300, 900, 1800, 0 };

    explicit DimAfterComponent(SvSyncTypes::Brightness& brightness);
    ~DimAfterComponent() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    std::array<std::unique_ptr<DimAfterButton>, 6> buttons;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconArea;
    juce::Label label;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DimAfterComponent)
};
