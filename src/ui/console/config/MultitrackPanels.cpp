/*
 * Shows how multitrack audio is taken from the console, for its recorder and for USB, and keeps
 * both panels in step with the console's properties. A click leads to a property write:
 * RecorderPanel writes at once, while USBOutPanel goes through SwitchWarning, which may wait for a
 * confirmation. The panel's valueChanged then has its MultitrackChoices set the buttons and
 * labels, takes the new description for screen readers and repaints. MultitrackChoices holds
 * references to the two properties and reads them afresh in showMode, showBypass, description and
 * paint, so it keeps no copy of the mode that could go stale.
 */
#include "ui/console/config/MultitrackPanels.h"

#include "platform/Announcer.h"
#include "ui/console/ConsoleSvg.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace multitrack {

// The header declares these extern, which is what gives them external linkage: a const at
// namespace scope is otherwise private to its own source file, and other users would fail to link.
const juce::String usbChangeWarning = juce::String("USB audio will be interrupted") + "\n" + "to apply this change.";
const juce::String usbInputReductionWarning = juce::String("All extended inputs will be unassigned.") + "\n"
                                              + "USB audio will be interrupted" + "\n" + "to apply this change.";
const juce::Rectangle<int> pictureBounds { 0, 0, 58, 50 };

// The six modes are two runs of three, so the remainder picks the choice in both: 1 and 4 give 1,
// pre-fader. The range check is needed because 6 would otherwise pass as 0, off.
int multitrackPart(OutputMultiModeType mode)
{
    const int v = (int) mode;
    return v >= 0 && v <= 5 ? v % 3 : -1;
}

// The layout is the other half of the mode: 3 is off, 4 pre-fader and 5 post-fader, each with the
// expanded inputs. Values outside 0 to 5 count as not expanded.
bool isExpanded(OutputMultiModeType mode)
{
    const int v = (int) mode;
    return v >= 3 && v <= 5;
}

// Keeps the three pieces in one AttributedString, so that paint can draw the bold word inside its
// sentence and getText can hand the same sentence to a screen reader. The pieces are translated
// separately but appended in this fixed order, so a translation must read well as lead, word,
// tail.
juce::AttributedString explanation(const juce::String& lead, const juce::String& word, const juce::String& tail,
                                   juce::Colour colour, float pointHeight)
{
    const auto regular = makeAppFont(0, 1.0f).withPointHeight(pointHeight);
    const auto bold = makeAppFont(1, 1.0f).withPointHeight(pointHeight);
    juce::AttributedString text;
    text.setLineSpacing(0.0f);
    text.setWordWrap(juce::AttributedString::byWord);
    text.append(lead + " ", regular, colour);
    text.append(word, bold, colour);
    text.append(" " + tail, regular, colour);
    text.setJustification(juce::Justification::centred);
    return text;
}

} // namespace multitrack

namespace {

// A rounded amber triangle with an exclamation mark cut out of it.
const char* const warningSignSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="58" height="51" viewBox="0 0 58 51">
<path fill="#f4c10d" fill-rule="evenodd" d="M25.5 3a4 4 0 0 1 7 0l24 42a4 4 0 0 1-3.5 6H4a4 4 0 0 1-3.5-6zM26 17h6l-1 17h-4zM29 37a3 3 0 1 1 0 6a3 3 0 0 1 0-6z"/>
</svg>)";

} // namespace

// ---------------------------------------------------------------------------------------------

USBPanelBase::USBPanelBase(SvSyncTypes::Output& o, sigslot::signal_st<std::function<void()>>& request,
                           Property_Base<std::pair<BaseSessionInfo::UID, bool>>& marker,
                           Property_Base<BaseSessionInfo::UID>& device, sigslot::signal_st<juce::String>& title)
    : output(o), confirmRequest(request), returnToMultitrack(marker), currentDevice(device), confirmTitle(title)
{
    setOpaque(false);
}

// ---------------------------------------------------------------------------------------------

MultitrackChoices::MultitrackChoices(juce::Component& p, SyncProperty<OutputMultiModeType>& m, SyncProperty<bool>& b,
                                     const juce::String& disabledText)
    : panel(p), mode(m), bypass(b)
{
    // This runs from the panel's initialiser list, after its juce::Component base is built, so the
    // panel can already take children. The panel sets the onClick of these three buttons later, in
    // its constructor body.
    offButton = std::make_unique<MultiButton>(juce::translate("OFF"), paletteColour(1));
    preFaderButton = std::make_unique<MultiButton>(juce::translate("Pre-Fader"), juce::Colour(0xff07a6ffu));
    postFaderButton = std::make_unique<MultiButton>(juce::translate("Post-Fader"), paletteColour(115));
    bypassButton = std::make_unique<DeviceConfigButton>();
    warningIcon = consoleSvg(warningSignSvg);

    for (auto* button : { offButton.get(), preFaderButton.get(), postFaderButton.get() })
        panel.addAndMakeVisible(*button);

    // The bypass click is the same for both panels, so it is set here. It changes only the
    // property; the button's look follows in showBypass.
    bypassButton->onClick = [this] { bypass.toggle(); };
    bypassButton->setDescription(juce::translate("Bypass Processing"));
    bypassButton->activeColour = juce::Colour(0xff07a6ffu);
    bypassButton->repaint();
    panel.addAndMakeVisible(*bypassButton);

    const auto setUp = [this](juce::Label& label, const juce::String& text, juce::Colour colour, float height) {
        label.setFont(makeAppFont(0, 1.0f).withPointHeight(height));
        label.setJustificationType(juce::Justification::centred);
        label.setEditable(false, false, false);
        label.setColour(juce::Label::textColourId, colour);
        label.setText(text, juce::dontSendNotification);
        panel.addAndMakeVisible(label);
    };
    setUp(disabledLabel, disabledText, paletteColour(70), 16.0f);
    setUp(bypassLabel, juce::translate("Bypass Processing"), paletteColour(64), 19.0f);
    // The bypass button already carries this text as its description; an accessible label would
    // have it read twice.
    bypassLabel.setAccessible(false);

    using multitrack::explanation;
    const auto white = paletteColour(64), amber = paletteColour(67);
    bypassOnText = explanation(juce::translate("Processing, effects and fader positions will be"),
                               juce::translate("excluded"), juce::translate("from multitrack."), white, 16.0f);
    bypassOffText = explanation(juce::translate("Fader positions will be"), juce::translate("excluded"),
                                juce::translate("from multitrack."), white, 16.0f);
    postText = explanation(juce::translate("All processing, effects and fader positions will be"),
                           juce::translate("included"), juce::translate("in multitrack."), white, 16.0f);
    levelWarningText = explanation({}, juce::translate("Warning!"),
                                   juce::translate("Fader positions will determine recording level."), amber, 18.0f);
    hostedUsbWarningText = explanation(
        {}, juce::translate("Warning!"),
        juce::translate("Processing for hosted USB microphones must be switched off in USB 2 channel settings"), amber,
        16.0f);
}

// Returns the part so that RecorderPanel can word its announcement from it. A mode outside 0 to 5
// gives -1, which matches no case: no button is selected, and the disabled label, the bypass
// button and its title are all hidden.
int MultitrackChoices::showMode()
{
    const int part = multitrack::multitrackPart(mode.get());
    offButton->SetSelected(part == 0);
    preFaderButton->SetSelected(part == 1);
    postFaderButton->SetSelected(part == 2);
    disabledLabel.setVisible(part == 0);
    bypassButton->setVisible(part == 1);
    bypassLabel.setVisible(part == 1);
    return part;
}

// Updates the button alone. The explanation that depends on bypass is painted by the panel, so the
// caller must also repaint the panel and refresh its description.
void MultitrackChoices::showBypass()
{
    bypassButton->active = bypass.get();
    bypassButton->repaint();
}

// Off gives an empty text; there the disabled label, which stays accessible, states the situation.
juce::String MultitrackChoices::description() const
{
    switch (multitrack::multitrackPart(mode.get()))
    {
        case 1: return (bypass.get() ? bypassOnText : bypassOffText).getText();
        case 2: return postText.getText() + " " + levelWarningText.getText();
        default: return {};
    }
}

// Places the controls from the top down and the warning from the bottom up. With h = 600, t is 22
// and band 95: the three buttons centre on y 69, the bypass button spans 146 to 208, its title 213
// to 239, and the pre-fader text starts at 280. The warning icon spans 422 to 472 and the warning
// text starts at 495.
void MultitrackChoices::layOut(int w, int h)
{
    const int t = std::min(h, 22);
    const int band = std::min(h - t, 95);
    // A group 570 wide is centred in the panel: at w = 600, x0 is 15 and the buttons centre on
    // 122, 300 and 478. Being 169 wide and 178 apart, they keep 9 pixels between them.
    const int x0 = (w - 570) / 2;
    const int cy = t + band / 2;
    const std::pair<MultiButton*, int> row[] = { { offButton.get(), 107 }, { preFaderButton.get(), 285 },
                                                 { postFaderButton.get(), 463 } };
    for (const auto& [button, x] : row)
    {
        // The size comes first because setCentrePosition works out the top left corner from the
        // current size.
        button->setSize(169, 50);
        button->setCentrePosition(x0 + x, cy);
    }
    disabledLabel.setSize(w, 26);
    disabledLabel.setCentrePosition(w / 2, t + band + 65);
    bypassButton->setSize(62, 62);
    bypassButton->setCentrePosition(w / 2, t + band + 60);
    bypassLabel.setSize(w, 26);
    // The title hangs on the button's bottom and the pre-fader text on the title's, so this order
    // matters: read earlier, those bottoms would be from the previous layout.
    bypassLabel.setCentrePosition(w / 2, bypassButton->getBottom() + 18);
    preTextArea = { 0, bypassLabel.getBottom() + 41, w, 26 };
    postTextArea = { 0, t + band + 52, w, 26 };
    warningTextArea = { 0, h - 105, w, 26 };
    warningIconArea = multitrack::pictureBounds.withPosition(w / 2 - 29, h - 178);
}

// Draws only what is not a child component; for off, the disabled label paints itself and nothing
// is added here. The two warnings can share warningTextArea because one belongs to pre-fader and
// the other to post-fader.
void MultitrackChoices::paint(juce::Graphics& g) const
{
    switch (multitrack::multitrackPart(mode.get()))
    {
        case 1:
            if (bypass.get())
            {
                bypassOnText.draw(g, preTextArea.toFloat());
                hostedUsbWarningText.draw(g, warningTextArea.toFloat());
            }
            else
            {
                bypassOffText.draw(g, preTextArea.toFloat());
            }
            break;
        case 2:
            postText.draw(g, postTextArea.toFloat());
            levelWarningText.draw(g, warningTextArea.toFloat());
            // Without a drawable the warning text stands alone.
            if (warningIcon != nullptr)
                warningIcon->drawWithin(g, warningIconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------

RecorderPanel::RecorderPanel(SvSyncTypes::Output& o)
    : output(o),
      choices(*this, o.recordingMultitrackMode, o.recordingProcessingBypass,
              juce::translate("Multitrack recording is disabled"))
{
    setOpaque(false);
    // The two direct valueChanged calls at the end fill the controls from the present values. The
    // panel has no parent yet, so isShowing is false and this first pass announces nothing.
    output.recordingMultitrackMode.addListener(this);
    output.recordingProcessingBypass.addListener(this);
    // These write a plain mode, 0 to 2, whatever the current value is; only the USB panel carries
    // the expanded layout over.
    choices.offButton->onClick = [this] { output.recordingMultitrackMode.setAsync(OutputMultiModeType(0)); };
    choices.preFaderButton->onClick = [this] { output.recordingMultitrackMode.setAsync(OutputMultiModeType(1)); };
    choices.postFaderButton->onClick = [this] { output.recordingMultitrackMode.setAsync(OutputMultiModeType(2)); };
    valueChanged(output.recordingMultitrackMode);
    valueChanged(output.recordingProcessingBypass);
}

RecorderPanel::~RecorderPanel()
{
    // The properties belong to the output view, not to the panel, so a listener left registered
    // would be called after the panel is gone.
    output.recordingMultitrackMode.removeListener(this);
    output.recordingProcessingBypass.removeListener(this);
}

void RecorderPanel::valueChanged(SyncPropertyBase<OutputMultiModeType>& p)
{
    if (&p != &output.recordingMultitrackMode)
        return;
    const int part = choices.showMode();
    // Speaks only while the panel is on screen, so a change that arrives while another page is
    // open stays silent. Post-fader adds its explanation and level warning; off and pre-fader are
    // announced by their button's description alone.
    if (isShowing())
    {
        juce::String said;
        if (part == 0)
            said = choices.offButton->getDescription();
        else if (part == 1)
            said = choices.preFaderButton->getDescription();
        else if (part == 2)
            said = choices.postFaderButton->getDescription();
        said += " selected. ";
        if (part == 2)
            said += choices.postText.getText() + " " + choices.levelWarningText.getText();
        platform::announcer().announce(said, platform::Announcer::Priority::medium);
    }
    setDescription(choices.description());
    resized();
    repaint();
}

// Bypass changes are not announced here, unlike in USBOutPanel; the new text reaches screen
// readers through the description.
void RecorderPanel::valueChanged(SyncPropertyBase<bool>& p)
{
    if (&p != &output.recordingProcessingBypass)
        return;
    choices.showBypass();
    setDescription(choices.description());
    repaint();
}

void RecorderPanel::resized()
{
    choices.layOut(getWidth(), getHeight());
}

void RecorderPanel::paint(juce::Graphics& g)
{
    choices.paint(g);
}

// ---------------------------------------------------------------------------------------------

USBOutPanel::USBOutPanel(SvSyncTypes::Output& o, sigslot::signal_st<std::function<void()>>& request,
                         Property_Base<std::pair<BaseSessionInfo::UID, bool>>& marker,
                         Property_Base<BaseSessionInfo::UID>& device, sigslot::signal_st<juce::String>& title)
    : USBPanelBase(o, request, marker, device, title),
      choices(*this, o.outputMultiMode, o.outputMultiBypass, juce::translate("Multitrack for USB is disabled"))
{
    output.outputMultiMode.addListener(this);
    output.outputMultiBypass.addListener(this);
    // The title goes out before SwitchWarning so that it precedes any confirmation request. The
    // layout half of the mode is kept: with mode 5 current, choosing pre-fader writes 4, where a
    // plain 1 would also give up the expanded inputs.
    const auto choose = [this](int k) {
        confirmTitle(multitrack::usbChangeWarning);
        const auto current = output.outputMultiMode.get();
        SwitchWarning(&output.outputMultiMode,
                      OutputMultiModeType(multitrack::isExpanded(current) ? 3 + k : k));
    };
    choices.offButton->onClick = [choose] { choose(0); };
    choices.preFaderButton->onClick = [choose] { choose(1); };
    choices.postFaderButton->onClick = [choose] { choose(2); };
    valueChanged(output.outputMultiMode);
    valueChanged(output.outputMultiBypass);
}

USBOutPanel::~USBOutPanel()
{
    output.outputMultiMode.removeListener(this);
    output.outputMultiBypass.removeListener(this);
}

// Only a change between off and on needs an answer. From 4 to 5 both sides are on, so the mode is
// written at once; from 4 to 3 the parts are 1 and 0, so the write waits inside the confirmation's
// action. A current mode out of range has part -1 and counts as on.
void USBOutPanel::SwitchWarning(SyncPropertyBase<OutputMultiModeType>* p, OutputMultiModeType v)
{
    // Read now and captured by value, so that the marker names the console the user clicked for,
    // even if another becomes current before the answer.
    const auto device = currentDevice.get();
    const bool wasOff = multitrack::multitrackPart(p->get()) == 0;
    const bool willBeOff = multitrack::multitrackPart(v) == 0;
    if (wasOff == willBeOff)
    {
        p->setAsync(v);
        return;
    }
    // A blocked signal would deliver the request to no one, so the choice is dropped and the mode
    // stays as it was.
    if (confirmRequest.blocked())
        return;
    confirmRequest([this, p, v, device] {
        // The marker is set before the mode is sent, because that write is what interrupts the USB
        // audio. The action refers to the panel and the property by pointer, so both must still
        // exist when it runs.
        returnToMultitrack.set({ device, true });
        p->setAsync(v);
    });
}

void USBOutPanel::valueChanged(SyncPropertyBase<OutputMultiModeType>& p)
{
    if (&p != &output.outputMultiMode)
        return;
    choices.showMode();
    setDescription(choices.description());
    resized();
    repaint();
}

void USBOutPanel::valueChanged(SyncPropertyBase<bool>& p)
{
    if (&p != &output.outputMultiBypass)
        return;
    choices.showBypass();
    // Speaks the new state first and then the explanation that goes with it, the same text paint
    // shows for pre-fader.
    if (isShowing())
    {
        const bool on = p.get();
        platform::announcer().announce(choices.bypassButton->getDescription()
                                           + (on ? " active. " + choices.bypassOnText.getText()
                                                 : " inactive. " + choices.bypassOffText.getText()),
                                       platform::Announcer::Priority::medium);
    }
    setDescription(choices.description());
    repaint();
}

void USBOutPanel::resized()
{
    choices.layOut(getWidth(), getHeight());
}

void USBOutPanel::paint(juce::Graphics& g)
{
    choices.paint(g);
}
