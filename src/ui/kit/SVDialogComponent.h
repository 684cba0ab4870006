// The box of the modal dialog: an optional picture, a title, an optional message and one to
// three buttons, in one of four layouts. Its popup (SVDialogPopup) shows and hides it.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <functional>
#include <memory>

// Box size, buttons at construction and what is drawn:
//   card         337 x 284, 2 buttons, grey gradient with two separator bars, picture, title, message
//   wide         760 x 422, 2 buttons, black, picture, title (no message)
//   compact      337 x 180, 1 button, grey gradient, title, message (no picture)
//   wideThree    760 x 422, 3 buttons, black, picture, title (a message is kept, not drawn)
enum class DialogLayout : int
{
    card = 0,
    wide = 1,
    compact = 2,
    wideThree = 3
};

class SVDialogComponent : public juce::Component
{
public:
    class SVDialogButton : public juce::Button
    {
    public:
        SVDialogButton();
        ~SVDialogButton() override;

        // The label's text, also the button's accessibility description.
        void SetText(const juce::String& text);
        juce::String getText() const { return label.getText(); }

        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Label label;
        // The face; transparent until the owner sets it.
        juce::Colour colour;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SVDialogButton)
    };

    SVDialogComponent(DialogLayout layout, sigslot::signal_st<bool>& showSignal, sigslot::signal_st<>& textsChangedSignal);
    ~SVDialogComponent() override;

    static juce::Rectangle<int> boxSize(DialogLayout layout);
    // The card's buttons' inset from its sides, which a wrapped message keeps as well.
    int cardMargin() const { return std::max(0, (getWidth() - 278) / 2); }

    void SetTitle(const juce::String& text);
    // Ignored by the wide layout.
    void SetMessage(const juce::String& text);
    // Ignored by the compact layout.
    void SetIcon(std::unique_ptr<juce::Drawable> picture);
    void ResetButtonFunctions();
    void ResetButton1Function();
    void ResetButton2Function();
    void ResetButton3Function();

    void paint(juce::Graphics&) override;
    void resized() override;

    const DialogLayout layout;
    juce::String title, message;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconBounds, bar1, bar2, titleBounds, messageBounds;
    juce::Font titleFont, messageFont;
    int titleLines = 1, messageLines = 1;

    // After changing it, the owner shows button 2 for 2 or 3 and button 3 for 3, and lays out.
    int buttonCount;
    std::unique_ptr<SVDialogButton> button1, button2, button3;
    // Each button runs its action, then hides the dialog.
    std::function<void()> button1Function, button2Function, button3Function;

private:
    void clicked(std::function<void()>& action);

    sigslot::signal_st<bool>& showSignal;
    sigslot::signal_st<>& textsChangedSignal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SVDialogComponent)
};
