#include "ui/console/ResetTreeDevicePop.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

ResetTreeDeviceComp::DialogButton::DialogButton(const juce::String& text, juce::Colour fill, juce::Colour textColour)
    : juce::Button({}), fillColour(fill)
{
    label.setFont(makeAppFont(1, 1.0f).withPointHeight(16.0f));
    label.setColour(juce::Label::textColourId, textColour);
    label.setJustificationType(juce::Justification::centred);
    label.setEditable(false, false, false);
    label.setInterceptsMouseClicks(false, false);
    label.setWantsKeyboardFocus(false);
    label.setAccessible(false);
    label.setText(text, juce::dontSendNotification);
    addAndMakeVisible(label);
    setDescription(text);
}

ResetTreeDeviceComp::DialogButton::~DialogButton() = default;

void ResetTreeDeviceComp::DialogButton::resized()
{
    label.setBounds(getLocalBounds());
}

void ResetTreeDeviceComp::DialogButton::paintButton(juce::Graphics& g, bool, bool isDown)
{
    g.setColour(isDown ? fillColour.darker(0.4f) : fillColour);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.0f);
}

// ---------------------------------------------------------------------------------------------

ResetTreeDeviceComp::ResetTreeDeviceComp(sigslot::signal_st<bool>& show, SvSyncTypes::SystemUpdate& update)
    : showSignal(show), resetRequested(update.updateResetDeviceRequested)
{
    setOpaque(false);
    continueButton = std::make_unique<DialogButton>(juce::translate("Continue"), paletteColour(1), paletteColour(65));
    cancelButton = std::make_unique<DialogButton>(juce::translate("Cancel"), paletteColour(132), paletteColour(64));

    title.setFont(makeAppFont(1, 1.0f).withPointHeight(19.0f));
    title.setColour(juce::Label::textColourId, paletteColour(64));
    title.setJustificationType(juce::Justification::centred);
    title.setEditable(false, false, false);
    title.setWantsKeyboardFocus(false);
    title.setText(juce::translate("Warning"), juce::dontSendNotification);
    addAndMakeVisible(title);

    message.setMultiLine(true, true);
    message.setReadOnly(true);
    message.setCaretVisible(false);
    message.setScrollbarsShown(false);
    message.setJustification(juce::Justification::centred);
    message.setColour(juce::TextEditor::textColourId, paletteColour(64));
    message.setColour(juce::TextEditor::backgroundColourId, paletteColour(2));
    message.setColour(juce::TextEditor::outlineColourId, paletteColour(2));
    message.setColour(juce::TextEditor::focusedOutlineColourId, paletteColour(2));
    message.setFont(makeAppFont(0, 1.0f).withPointHeight(16.0f));
    message.setText(juce::translate("This will clear all mixer settings, ZOPPA Pads and\nunit configurations."), false);
    addAndMakeVisible(message);

    // The popup is hidden before the request is queued, so that the lockout the request brings
    // never finds the warning still up.
    continueButton->onClick = [this] {
        showSignal(false);
        resetRequested.setAsync(true);
    };
    cancelButton->onClick = [this] { showSignal(false); };
    addAndMakeVisible(*continueButton);
    addAndMakeVisible(*cancelButton);
    setSize(boxWidth, boxHeight);
}

ResetTreeDeviceComp::~ResetTreeDeviceComp() = default;

void ResetTreeDeviceComp::paint(juce::Graphics& g)
{
    const auto top = paletteColour(129);
    g.setGradientFill(juce::ColourGradient(top, 0.0f, 0.0f, top.darker(0.4f), 0.0f, (float) getHeight(), false));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 12.0f);
}

void ResetTreeDeviceComp::resized()
{
    const int w = getWidth(), h = getHeight();
    const int b = w / 2;
    const int buttonTop = h - 30 - 37;
    title.setBounds(0, 30, w, 30);
    message.setBounds(0, 60, w, std::max(0, buttonTop - 60));
    continueButton->setBounds(b - 3 - 158, buttonTop, 158, 37);
    cancelButton->setBounds(b + 3, buttonTop, 158, 37);
}

// ---------------------------------------------------------------------------------------------

ResetTreeDevicePop::ResetTreeDevicePop(Property_Base<bool>& flag, SvSyncTypes::SystemUpdate& update)
    : juce::DialogWindow({}, paletteColour(2), true, false), pagesAccessible(flag)
{
    content = std::make_unique<ResetTreeDeviceComp>(showSignal, update);
    // No title bar and no buttons of the window's own: the box's buttons and Escape close it.
    setTitleBarButtonsRequired(0, false);
    setTitleBarHeight(0);
    // (Spoken, never drawn: the box's own title.)
    setTitle(content->title.getText());
    setOpaque(false);
    setResizable(false, false);
    setDraggable(false);
    setContentNonOwned(content.get(), false);
    showConnection = showSignal.connect([this](bool shown) { Show(shown); });
}

ResetTreeDevicePop::~ResetTreeDevicePop()
{
    showConnection.disconnect();
    clearContentComponent();
    content.reset();
}

void ResetTreeDevicePop::Show(bool shown)
{
    pagesAccessible.set(! shown);
    setVisible(shown);
    if (shown && isShowing())
        grabKeyboardFocus();
}

void ResetTreeDevicePop::closeButtonPressed()
{
    if (isVisible())
        showSignal(false);
}

bool ResetTreeDevicePop::escapeKeyPressed()
{
    if (! isVisible())
        return false;
    showSignal(false);
    return true;
}

void ResetTreeDevicePop::paint(juce::Graphics& g)
{
    g.fillAll(paletteColour(0).withAlpha((juce::uint8) 0x80));
}

void ResetTreeDevicePop::resized()
{
    // The window lays its content over the whole of it first; the box keeps its own size.
    juce::DialogWindow::resized();
    if (content != nullptr)
        content->setBounds(juce::Rectangle<int>(ResetTreeDeviceComp::boxWidth, ResetTreeDeviceComp::boxHeight)
                               .withCentre({ getWidth() / 2, getHeight() / 2 }));
}
