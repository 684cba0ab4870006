/*
 * Offers two large buttons that send a processor's type through the caller's request signal, and
 * runs the popup that holds the processors panel. The buttons open nothing themselves; that is
 * left to whoever listens to the signal. The popup is shown and hidden through its own visibility
 * signal, which Escape fires and which the panel is handed too, so OnVisibleChanged is where the
 * window follows it. On destruction the connections go before the buttons and the panel.
 */
#include "ui/console/config/MasterProcessingConfig.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

MasterProcessingConfig::ProcButton::ProcButton(int type) : juce::Button({})
{
    setOpaque(false);
    label.setOpaque(false);
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(18.0f));
    // The label covers the whole button, so it must let the mouse through or onClick would not
    // fire.
    label.setInterceptsMouseClicks(false, false);
    label.setEditable(false, false, false);
    label.setWantsKeyboardFocus(false);
    label.setAccessible(false);
    label.setColour(juce::Label::textColourId, paletteColour(64));
    label.setJustificationType(juce::Justification::centred);
    if (type == 0)
        label.setText(juce::translate("Master Levorix"), juce::dontSendNotification);
    else if (type == 1)
        label.setText(juce::translate("Output Delay"), juce::dontSendNotification);
    // Has to follow the text. The label is hidden from screen readers, so the button carries the
    // caption for them.
    setDescription(label.getText());
    addAndMakeVisible(label);
}

void MasterProcessingConfig::ProcButton::resized()
{
    label.setBounds(getLocalBounds());
}

void MasterProcessingConfig::ProcButton::paintButton(juce::Graphics& g, bool, bool isDown)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(paletteColour(120));
    g.fillRoundedRectangle(0.0f, 0.0f, (float) w, (float) h, 8.0f);
    juce::Colour base = paletteColour(111);
    if (isDown)
        base = base.darker(0.4f);
    // Insetting the face by 2 pixels leaves the first fill visible as a rim. At height 53, c is 49
    // and the gradient runs from y 2 to 51.
    const int c = std::max(h - 4, 0);
    g.setGradientFill(juce::ColourGradient(base, 0.0f, 2.0f, base.darker(0.4f), 0.0f, (float) (c + 2), false));
    g.fillRoundedRectangle(2.0f, 2.0f, (float) std::max(w - 4, 0), (float) c, 8.0f);
}

MasterProcessingConfig::MasterProcessingConfig(sigslot::signal_st<MasterProcType>& masterProcRequest,
                                               Property_Base<bool>& accessible)
{
    levorixButton = std::make_unique<ProcButton>(0);
    delayButton = std::make_unique<ProcButton>(1);
    setOpaque(false);
    // Both lambdas keep a reference to the signal, so it must outlive the buttons.
    levorixButton->onClick = [&masterProcRequest] { masterProcRequest(MasterProcType::Levorix); };
    delayButton->onClick = [&masterProcRequest] { masterProcRequest(MasterProcType::OutputDelay); };
    addAndMakeVisible(*levorixButton);
    addAndMakeVisible(*delayButton);
    accessibleConnection = accessible.changed.connect([this](bool a) { SetAccessible(a); });
}

MasterProcessingConfig::~MasterProcessingConfig()
{
    accessibleConnection.disconnect();
    delayButton.reset();
    levorixButton.reset();
}

void MasterProcessingConfig::SetAccessible(bool a)
{
    levorixButton->setAccessible(a);
    delayButton->setAccessible(a);
}

void MasterProcessingConfig::resized()
{
    const int w = getWidth(), h = getHeight();
    // One pixel is added when the rest is odd, to keep both margins equal: at w 400 the width is
    // 288 and x is 56, at w 401 they are 287 and 57.
    const int width = 287 + (((w - 287) & 1) != 0 ? 1 : 0);
    const int x = (w - 287) / 2;
    int y = std::min(h, 83);
    const int first = std::max(0, std::min(h - y, 53));
    levorixButton->setBounds(x, y, width, first);
    y += first;
    y += std::max(0, std::min(h - y, 37));
    delayButton->setBounds(x, y, width, std::max(0, std::min(h - y, 53)));
}

// ---------------------------------------------------------------------------------------------

MasterProcPopup::MasterProcPopup(SvSyncTypes::MasterChannel<false>& masterChannel)
    : juce::DialogWindow("MasterProcessors", paletteColour(3), true, false, 1.0f)
{
    // Made first, since the calls below may already lay out the window, and it is the content set
    // further down.
    processors = std::make_unique<MasterProcessors>(visibility, processorType, masterChannel);
    setTitleBarButtonsRequired(juce::DocumentWindow::closeButton, false);
    setOpaque(false);
    setDraggable(false);
    setResizable(false, false);
    setUsingNativeTitleBar(false);
    setTitleBarHeight(0);
    setContentNonOwned(processors.get(), false);
    visibilityConnection = visibility.connect([this](bool show) { OnVisibleChanged(show); });
}

MasterProcPopup::~MasterProcPopup()
{
    visibilityConnection.disconnect();
    // The window does not own the panel, so it has to let go of it before the panel is deleted.
    clearContentComponent();
    processors.reset();
}

void MasterProcPopup::OnVisibleChanged(bool show)
{
    setVisible(show);
    // Escape reaches the popup through the keyboard focus.
    if (show && isShowing())
        grabKeyboardFocus();
}

void MasterProcPopup::closeButtonPressed()
{
}

bool MasterProcPopup::escapeKeyPressed()
{
    // A hidden popup leaves the key for others to handle.
    if (! isVisible())
        return false;
    visibility(false);
    return true;
}

void MasterProcPopup::paint(juce::Graphics& g)
{
    g.fillAll(paletteColour(0).withAlpha((juce::uint8) 0xa8));
}

void MasterProcPopup::resized()
{
    // The base class lays the content out its own way, so the centred 760 by 422 bounds must be
    // set after it.
    juce::DialogWindow::resized();
    if (processors != nullptr)
        processors->setBounds((getWidth() - 760) / 2, (getHeight() - 422) / 2, 760, 422);
}
