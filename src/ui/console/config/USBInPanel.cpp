/*
 * Shows whether the USB output runs in its standard or expanded mode and lets the user switch
 * between them. The state comes from output.outputMultiMode: valueChanged turns it into the
 * selected button and the explanation. A click changes nothing directly; it sends a title and then
 * a function through confirmRequest, and the mode is written only when that function is run. Going
 * back to standard first takes the extra inputs off the channels that use them.
 */
#include "ui/console/config/USBInPanel.h"

#include "ui/console/audio_setup/InputSourceRules.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

USBInPanel::USBInPanel(SvSyncTypes::Output& o, sigslot::signal_st<std::function<void()>>& request,
                       Property_Base<std::pair<BaseSessionInfo::UID, bool>>& marker,
                       Property_Base<BaseSessionInfo::UID>& device, sigslot::signal_st<juce::String>& title,
                       SyncMultiClient& c)
    : USBPanelBase(o, request, marker, device, title), client(c)
{
    standardButton = std::make_unique<MultiButton>(juce::translate("Standard"), paletteColour(1));
    expandedButton = std::make_unique<MultiButton>(juce::translate("Expanded"), paletteColour(114));
    infoText.setLineSpacing(0.0f);
    infoText.setJustification(juce::Justification::left);
    infoText.setWordWrap(juce::AttributedString::byWord);
    setOpaque(false);
    standardButton->addListener(this);
    expandedButton->addListener(this);
    addAndMakeVisible(*standardButton);
    addAndMakeVisible(*expandedButton);
    output.outputMultiMode.addListener(this);
    // Registering does not report the present value, so the first state is applied by hand.
    valueChanged(output.outputMultiMode);
}

USBInPanel::~USBInPanel()
{
    output.outputMultiMode.removeListener(this);
    standardButton->removeListener(this);
    expandedButton->removeListener(this);
}

void USBInPanel::valueChanged(SyncPropertyBase<OutputMultiModeType>& p)
{
    if (&p != &output.outputMultiMode)
        return;
    const bool expanded = multitrack::isExpanded(p.get());
    standardButton->SetSelected(! expanded);
    expandedButton->SetSelected(expanded);

    infoText.clear();
    if (expanded)
    {
        for (const char* run : { "USB 1 will feature four additional channels alongside Main and Chat", "\n",
                                 "inputs, when used with the ", "Sonvex Virtual Device Driver", "\n",
                                 "for macOS/Windows" })
            infoText.append(run);
    }
    else
    {
        for (const char* run : { "USB 1 will feature Main and Chat inputs that can be assigned to", "\n",
                                 "individual faders." })
            infoText.append(run);
    }
    // Font and colour apply to the text already in the string, so they are set after the runs are
    // appended, and again on each change because clear() drops them with the text.
    infoText.setJustification(juce::Justification::centred);
    infoText.setFont(makeAppFont(0, 1.0f).withPointHeight(16.0f));
    infoText.setColour(paletteColour(64));
    setDescription(infoText.getText());
    repaint();
}

// A click on the mode already in force does nothing. The title is sent before SwitchWarning so
// that it is in place when the request arrives. The step of 3 keeps the position within the group:
// expanded 4 becomes standard 1.
void USBInPanel::buttonClicked(juce::Button* button)
{
    const auto m = output.outputMultiMode.get();
    const bool expanded = multitrack::isExpanded(m);
    if (button == standardButton.get() && expanded)
    {
        confirmTitle(multitrack::usbInputReductionWarning);
        SwitchWarning(&output.outputMultiMode, OutputMultiModeType((int) m - 3));
    }
    else if (button == expandedButton.get() && ! expanded)
    {
        confirmTitle(multitrack::usbChangeWarning);
        // Standard v becomes expanded v + 3. A mode outside the domain's 0 to 5 names no
        // off/pre-fader/post-fader part: it goes to expanded and off, where m + 3 (or m itself
        // above 5) could stay standard and unassign the expanded inputs, against the button's label.
        const int part = output.outputMultiMode.valueDomain().holds(m) ? (int) m : 0;
        SwitchWarning(&output.outputMultiMode, OutputMultiModeType(part + 3));
    }
}

void USBInPanel::SwitchWarning(SyncPropertyBase<OutputMultiModeType>* p, OutputMultiModeType v)
{
    // Taken at the time of the click, so the marker names the device the question was about even
    // if another becomes current before the answer.
    const auto device = currentDevice.get();
    if (confirmRequest.blocked())
        return;
    if (multitrack::isExpanded(v))
    {
        // The function holds bare pointers to the panel and the property, so it may only run while
        // both exist.
        confirmRequest([this, p, v, device] {
            returnToMultitrack.set({ device, true });
            p->setAsync(v);
        });
        return;
    }
    confirmRequest([this, p, v, device] {
        // The four extra inputs ("Game", "Music", "VirtualA", "VirtualB") leave every channel
        // that holds them before the console drops them.
        std::vector<InputSourceType> clashes;
        // The search runs on confirmation, not on the click, so it sees the channels as they are
        // then. All clashes are gathered before any is cleared, and the clearing comes before the
        // mode is written.
        for (const int source : { 12, 13, 14, 15 })
        {
            const auto found = CollectClashingInputSources(client, (InputSourceType) source);
            clashes.insert(clashes.end(), found.begin(), found.end());
        }
        ClearSourcesFromChannels(client, clashes);
        returnToMultitrack.set({ device, true });
        p->setAsync(v);
    });
}

// The button block is 570 wide and centred: at a width of 600 the buttons start at 32 and 317.
// Their height is fixed, while the text takes what remains, up to 100. At a height of 200 it
// starts at 22 + 95 + 15 = 132 and gets 68.
void USBInPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int t = std::min(h, 22);
    const int band = std::min(h - t, 95);
    const int x0 = (w - 570) / 2;
    const int by = t + (band - 50) / 2;
    standardButton->setBounds(x0 + 17, by, 250, 50);
    expandedButton->setBounds(x0 + 302, by, 250, 50);
    const int gap = std::min(h - t - band, 15);
    infoTextArea = { 0, t + band + gap, w, std::min(h - t - band - gap, 100) };
}

void USBInPanel::paint(juce::Graphics& g)
{
    infoText.draw(g, infoTextArea.toFloat());
}
