// What the streaming console's pads do in presentation mode: the console's picture with a marker
// on each pad and a label box per function, the keyboard shortcut that starts the presentation
// in the chosen slide-show program, and the program combo box (SYSTEM / presenterSoftware). The
// main component builds it hidden over its whole area and shows or hides it through
// `showRequest`; while it is up the pages are not accessible. Message thread only.
#pragma once

#include "console/DeviceViews.h"
#include "core/Property_Base.h"
#include "ui/kit/BravixLookAndFeel.h"
#include "ui/kit/CloseWindowButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class PresentInfoComp : public juce::Component,
                        public juce::ComboBox::Listener,
                        public SyncPropertyBase<SvSyncTypes::MiscSystem::PresenterSoftwareType>::Listener
{
public:
    PresentInfoComp(SvSyncTypes::MiscSystem& misc, sigslot::signal_st<bool>& showSignal);
    ~PresentInfoComp() override;

    // The combo box item of a program (0 PowerPoint ... 3 Google Slides (WIN)) is value + 1;
    // any other item counts as PowerPoint.
    static int SoftwareOfItem(int itemId);
    // "(F5)", "(Opt+Cmd+p)", "(Cmd+Enter)", "(Ctrl+F5)"; empty for another value.
    static juce::String ShortcutOf(int software);

    void comboBoxChanged(juce::ComboBox*) override;
    void valueChanged(SyncPropertyBase<SvSyncTypes::MiscSystem::PresenterSoftwareType>& property) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    void AddLabel(juce::Label& label, const juce::String& text, juce::Colour colour, int weight, float height);

    // The function boxes: Start Presentation, Close Presentation, Blank Slide Black, Blank Slide
    // White, Next Slide, Mute, Disable Camera, Previous Slide.
    static constexpr int functions = 8;
    static const std::array<juce::Point<int>, functions> markers;

    SvSyncTypes::MiscSystem& misc;
    CloseWindowButton closeButton;
    std::unique_ptr<juce::Drawable> picture;
    juce::Label title, modeLabel;
    std::array<juce::Label, functions> boxLabels;
    // The second lines of Start Presentation (the shortcut), Close Presentation and Blank Slide White.
    juce::Label shortcutLabel, escLabel, whiteLabel;
    BravixLookAndFeel comboLook;
    juce::ComboBox programs;
    std::array<juce::Rectangle<int>, functions> boxes;
    juce::Rectangle<int> pictureArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresentInfoComp)
};

class PresentInfoPopup : public juce::DialogWindow
{
public:
    PresentInfoPopup(Property_Base<bool>& pagesAccessible, sigslot::signal_st<bool>& showSignal,
                     SvSyncTypes::MiscSystem& misc);

    // Sets the pages' accessibility to the opposite of `shown`, then shows or hides the popup.
    void SetShown(bool shown);

    void paint(juce::Graphics&) override;
    void resized() override;
    void closeButtonPressed() override {}
    // Escape closes the popup as its close button does.
    bool escapeKeyPressed() override;

    Property_Base<bool>& pagesAccessible;
    // True shows the popup, false hides it.
    sigslot::signal_st<bool> showRequest;
    PresentInfoComp content;

private:
    sigslot::signal_st<bool>& closeSignal;
    sigslot::scoped_connection showLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresentInfoPopup)
};
