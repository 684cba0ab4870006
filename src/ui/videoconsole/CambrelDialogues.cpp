/*
 * Shows one question at a time on a panel in the middle of a dimmed area, with up to two buttons
 * and an optional picture. ShowOkCancel() stores the texts, colours and actions, lays everything
 * out and shows the overlay; a button press goes to Answer(), which hides it and runs the chosen
 * action. The layout depends on the picture and on which buttons are visible, so both have to be
 * set before resized() runs.
 */
#include "ui/videoconsole/CambrelDialogues.h"

#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelLookAndFeel.h"

#include <algorithm>

CambrelDialogues::CambrelDialogues()
    : panel(std::make_unique<FillComponent>(juce::Colour(0xFF343437), FillComponent::roundedRectangle, 30.0f))
{
    // Added first so that it lies behind the message and the buttons.
    addAndMakeVisible(*panel);

    messageEditor.setFont(makeCambrelFont(20.0f));
    messageEditor.setJustification(juce::Justification::centred);
    messageEditor.setMultiLine(true, true);
    messageEditor.setScrollbarsShown(false);
    messageEditor.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0xFF343437));
    messageEditor.setColour(juce::TextEditor::outlineColourId, juce::Colour(0x00000000));
    messageEditor.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(0x00000000));
    messageEditor.setColour(juce::TextEditor::textColourId, juce::Colour(0xFFFFFFFF));
    messageEditor.setReadOnly(true);
    messageEditor.setCaretVisible(false);
    messageEditor.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(messageEditor);

    // The on and off colours are equal, so a button's toggle state never shows. The text colours
    // given here last only until ShowOkCancel() sets its own.
    const auto style = [](juce::TextButton& b, juce::Colour text) {
        b.setComponentID(cambrelOutlinedStyle);
        b.setColour(juce::TextButton::textColourOffId, text);
        b.setColour(juce::TextButton::textColourOnId, text);
        b.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF343437));
        b.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xFF343437));
        b.setWantsKeyboardFocus(false);
    };
    style(okButton, juce::Colour(0xFF1FEF81));
    style(cancelButton, juce::Colour(0xFFFF0055));
    okButton.onClick = [this] { Answer(okAction); };
    cancelButton.onClick = [this] { Answer(cancelAction); };
    addAndMakeVisible(okButton);
    addAndMakeVisible(cancelButton);

    setVisible(false);
}

CambrelDialogues::~CambrelDialogues() = default;

void CambrelDialogues::Answer(std::function<void()>& action)
{
    // The action leaves its slot before it runs, and the overlay is hidden first: an action that
    // asks again replaces nothing that is running, and its dialogue stays up.
    auto run = std::move(action);
    action = nullptr;
    // The parameter refers to one of these two slots, so clearing them is only possible once the
    // action has been moved out. The action not chosen is dropped without running.
    okAction = nullptr;
    cancelAction = nullptr;
    setVisible(false);
    // An empty action is allowed; the button then just closes the dialogue.
    if (run)
        run();
}

// Calling this while a question is showing replaces it, and the earlier actions are dropped unrun.
// An empty button text hides that button; with both empty, no press can close the overlay.
void CambrelDialogues::ShowOkCancel(const juce::String& message, const juce::String& okText,
                                    const juce::String& cancelText, std::function<void()> ok,
                                    std::function<void()> cancel, juce::Colour okColour, juce::Colour cancelColour,
                                    std::unique_ptr<juce::Drawable> newIcon, juce::Point<int> newIconSize)
{
    messageEditor.setText(message, false);

    okButton.setButtonText(okText);
    okButton.setVisible(okText.isNotEmpty());
    okButton.setColour(juce::TextButton::textColourOffId, okColour);
    okButton.setColour(juce::TextButton::textColourOnId, okColour);
    okAction = std::move(ok);

    cancelButton.setButtonText(cancelText);
    cancelButton.setVisible(cancelText.isNotEmpty());
    cancelButton.setColour(juce::TextButton::textColourOffId, cancelColour);
    cancelButton.setColour(juce::TextButton::textColourOnId, cancelColour);
    cancelAction = std::move(cancel);

    icon = std::move(newIcon);
    iconSize = newIconSize;

    toFront(false);
    // Called by hand because the bounds have usually not changed, and JUCE would then not lay out
    // again for the new picture and buttons.
    resized();
    repaint();
    setVisible(true);
}

void CambrelDialogues::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0x802E2E2E));
}

void CambrelDialogues::resized()
{
    const int W = getWidth(), H = getHeight();
    const int hp = icon != nullptr ? 245 : 183;
    const int x = (W - 461) / 2, y = (H - hp) / 2;
    panel->setBounds(x, y, 461, hp);

    // Without a picture, 183 - 20 - 40 - 42 leaves 81 for the message, with the buttons 40 above
    // the panel's lower edge. The panel with a picture is 62 higher, so a picture 62 high leaves
    // the same 81. The min calls keep a taller one from making a height negative.
    int top = y + 20;
    int h = hp - 20;
    if (icon != nullptr)
    {
        const int t = std::min(h, iconSize.y);
        top += t;
        h -= t;
    }
    h -= std::min(h, 40);
    const int bh = std::min(h, 42);
    h -= bh;
    messageEditor.setBounds(x + 5, top, 451, h);

    const int rowY = top + h;
    const bool cancelShown = cancelButton.isVisible(), okShown = okButton.isVisible();
    // A single button is as wide as two with their gap: 172 + 8 + 172 = 352.
    const int width = (cancelShown != okShown) ? 352 : 172;
    int next = x + 54;
    if (cancelShown)
    {
        cancelButton.setBounds(next, rowY, width, bh);
        next += width + 8;
    }
    // 407 is the panel's width right of the first button's left edge, 461 - 54. At the present
    // widths these limits change nothing.
    if (okShown)
        okButton.setBounds(next, rowY, cancelShown ? std::min(width, 407 - 8 - width) : std::min(width, 407), bh);
}

// The panel is a child and covers whatever paint() draws, so the picture has to be drawn after the
// children.
void CambrelDialogues::paintOverChildren(juce::Graphics& g)
{
    if (icon == nullptr)
        return;
    const auto p = panel->getBounds();
    const int t = std::min(p.getHeight(), 20);
    const int boxH = std::min(p.getHeight() - t, iconSize.y);
    icon->drawWithin(g,
                     juce::Rectangle<int>(p.getX() + (p.getWidth() - iconSize.x) / 2,
                                          p.getY() + t + (boxH - iconSize.y) / 2, iconSize.x, iconSize.y)
                         .toFloat(),
                     juce::RectanglePlacement::centred, 1.0f);
}
