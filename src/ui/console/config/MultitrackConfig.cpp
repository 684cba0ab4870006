/*
 * Switches one page between three panels through the `mode` property. The destination buttons only
 * set `mode`; its change handler marks the matching button and shows the matching panel, so a mode
 * set from elsewhere has the same effect as a click. Separately, the firmware version decides
 * whether the USB input button is offered, and with it how wide the buttons in the row are.
 */
#include "ui/console/config/MultitrackConfig.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"
#include "platform/Announcer.h"
#include "ui/kit/Palette.h"

MultitrackConfig::DestinationButton::DestinationButton(int t) : juce::Button({}), type(t)
{
    setUpMultitrackButtonLabel(label, 18.0f);
    addAndMakeVisible(label);
    setOpaque(false);
    // Stays empty for a type outside 0 to 2, which leaves the button without a caption or
    // description.
    juce::String text;
    if (type == 0)
        text = juce::translate("Recording");
    else if (type == 1)
        text = juce::translate("USB 1 Output");
    else if (type == 2)
        text = juce::translate("USB 1 Input");
    label.setText(text, juce::dontSendNotification);
    setDescription(text);
}

void MultitrackConfig::DestinationButton::resized()
{
    label.setBounds(getLocalBounds());
}

void MultitrackConfig::DestinationButton::paintButton(juce::Graphics& g, bool, bool)
{
    g.setGradientFill(juce::ColourGradient(topColour, 0.0f, 0.0f, bottomColour, 0.0f, (float) getHeight(), false));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.5f);
}

// Assigns the gradient colours that paintButton uses, so it has to run before the first paint; the
// page's constructor sees to that through OnModeChanged.
void MultitrackConfig::DestinationButton::SetSelected(bool current)
{
    selected = current;
    if (current)
    {
        label.setColour(juce::Label::textColourId, paletteColour(65));
        topColour = paletteColour(112);
        bottomColour = topColour.brighter(0.4f);
        // Indexed by `type`, which is why the range is checked before the announcement.
        const char* const words[] = { "Recording ", "USB Output ", "USB Input " };
        if (isShowing() && type >= 0 && type <= 2)
            platform::announcer().announce(juce::String(words[type]) + "selected", platform::Announcer::Priority::medium);
    }
    else
    {
        label.setColour(juce::Label::textColourId, paletteColour(64));
        topColour = paletteColour(118).darker(0.3f);
        bottomColour = paletteColour(118).darker(0.8f);
    }
    repaint();
}

// ---------------------------------------------------------------------------------------------

bool MultitrackConfig::offersUsbInput(const juce::String& firmwareVersion)
{
    // Blank text counts as offering the input, while malformed text does not. "1.4", "1.10" and
    // "2.0" pass; "1.3.9", "1", "1..4" and "1.4b" fail.
    const auto text = firmwareVersion.trim();
    if (text.isEmpty())
        return true;
    juce::StringArray parts;
    parts.addTokens(text, ".", {});
    if (parts.size() < 2 || parts.size() > 4)
        return false;
    // Six digits at most keep each part well within an int for the conversion below.
    for (const auto& p : parts)
        if (p.isEmpty() || ! p.containsOnly("0123456789") || p.length() > 6)
            return false;
    // Compared as numbers, so 1.10 ranks above 1.3, which a text comparison would get wrong. Later
    // parts are checked for form but don't affect the result.
    const int major = parts[0].getIntValue(), minor = parts[1].getIntValue();
    return major > 1 || (major == 1 && minor > 3);
}

MultitrackConfig::MultitrackConfig(SvSyncTypes::Output& output, sigslot::signal_st<std::function<void()>>& confirmRequest,
                                   Property_Base<bool>& accessible,
                                   Property_Base<std::pair<BaseSessionInfo::UID, bool>>& returnToMultitrack,
                                   Property_Base<BaseSessionInfo::UID>& currentDevice,
                                   sigslot::signal_st<juce::String>& confirmTitle, SyncMultiClient& client)
{
    recordingButton = std::make_unique<DestinationButton>(0);
    usbOutputButton = std::make_unique<DestinationButton>(1);
    usbInputButton = std::make_unique<DestinationButton>(2);
    recorderPanel = std::make_unique<RecorderPanel>(output);
    usbOutPanel = std::make_unique<USBOutPanel>(output, confirmRequest, returnToMultitrack, currentDevice, confirmTitle);
    usbInPanel = std::make_unique<USBInPanel>(output, confirmRequest, returnToMultitrack, currentDevice, confirmTitle,
                                              client);
    firmwareVersion
        = std::make_unique<SyncProperty<juce::String>>(client, SyncPath { SvIds::SYSTEM }, SvIds::systemFirmwareVersion,
                                                       ConsoleDomains::systemFirmwareVersion, juce::String());
    setOpaque(false);

    recordingButton->onClick = [this] { mode.set(MultiModeType::Recording); };
    usbOutputButton->onClick = [this] { mode.set(MultiModeType::Usb1Output); };
    usbInputButton->onClick = [this] { mode.set(MultiModeType::Usb1Input); };
    addAndMakeVisible(*recordingButton);
    addAndMakeVisible(*usbOutputButton);
    addAndMakeVisible(*usbInputButton);

    firmwareVersion->addListener(this);
    // Applies the version already held. It must follow addAndMakeVisible, which would otherwise
    // show the USB input button again, and the creation of all buttons and panels, because it
    // calls resized(), which dereferences them.
    valueChanged(*firmwareVersion);

    addAndMakeVisible(*recorderPanel);
    addAndMakeVisible(*usbOutPanel);
    addAndMakeVisible(*usbInPanel);

    connections.emplace_back(mode.changed.connect([this](MultiModeType m) { OnModeChanged(m); }));
    connections.emplace_back(accessible.changed.connect([this](bool a) { OnAccessibleChanged(a); }));
    // Connecting doesn't run the handler, so the starting mode is applied by hand. It comes after
    // the panels were all made visible, and hides the two that don't match.
    OnModeChanged(mode.get());
}

MultitrackConfig::~MultitrackConfig()
{
    // The handlers reach into the buttons and panels, so they are cut off before any of those is
    // destroyed; likewise the listener leaves the property before the property goes.
    connections.clear();
    firmwareVersion->removeListener(this);
    firmwareVersion.reset();
    usbInPanel.reset();
    usbOutPanel.reset();
    recorderPanel.reset();
    usbInputButton.reset();
    usbOutputButton.reset();
    recordingButton.reset();
}

void MultitrackConfig::OnModeChanged(MultiModeType m)
{
    recordingButton->SetSelected(m == MultiModeType::Recording);
    usbOutputButton->SetSelected(m == MultiModeType::Usb1Output);
    usbInputButton->SetSelected(m == MultiModeType::Usb1Input);
    recorderPanel->setVisible(m == MultiModeType::Recording);
    usbOutPanel->setVisible(m == MultiModeType::Usb1Output);
    usbInPanel->setVisible(m == MultiModeType::Usb1Input);
}

void MultitrackConfig::OnAccessibleChanged(bool a)
{
    // JUCE counts a child as accessible only if its parents are, so this one flag covers the
    // buttons and panels too.
    setAccessible(a);
}

void MultitrackConfig::valueChanged(SyncPropertyBase<juce::String>& p)
{
    if (&p != firmwareVersion.get())
        return;
    // The page's own size hasn't changed, so the layout has to be run by hand for the row to
    // switch between two and three buttons.
    usbInputButton->setVisible(offersUsbInput(p.get()));
    resized();
}

void MultitrackConfig::resized()
{
    const int w = getWidth(), h = getHeight();
    const int t = std::min(h, 31);
    const int r = std::min(h - t, 50);
    const int x0 = (w - 570) / 2;
    const int s = w - 2 * x0;
    const bool three = usbInputButton->isVisible();
    // Both sets fit the 570 wide row with gaps of 14: 3 x 180 + 28 = 568, and 2 x 278 + 14 = 570.
    const int width = three ? 180 : 278;
    std::vector<DestinationButton*> row { recordingButton.get(), usbOutputButton.get() };
    if (three)
        row.push_back(usbInputButton.get());
    int x = x0, left = s;
    for (size_t i = 0; i < row.size(); ++i)
    {
        if (i > 0)
        {
            x += 14;
            left -= 14;
        }
        // On a narrow page the later buttons shrink, down to zero width, rather than run past the
        // row's end.
        const int bw = std::max(std::min(left, width), 0);
        row[i]->setBounds(x, t, bw, r);
        x += bw;
        left -= bw;
    }
    // Starts at y 81 on a page tall enough for the 31 margin and the 50 high buttons; the panels
    // share the area because one shows at a time.
    const juce::Rectangle<int> content(0, t + r, w, h - t - r);
    recorderPanel->setBounds(content);
    usbOutPanel->setBounds(content);
    if (three)
        usbInPanel->setBounds(content);
}

void MultitrackConfig::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int ct = std::min(h, 10);
    const int ch = std::min(h - ct, 95);
    // The plate is 40 wider than the button row, so it shows 20 beyond the buttons on each side.
    const int cx = (w - 610) / 2;
    const int cw = w - 2 * cx;
    g.setColour(paletteColour(120));
    g.fillRoundedRectangle(juce::Rectangle<int>(cx, ct, cw, ch).toFloat(), 8.0f);
    // The floor of 4 keeps the inset face from getting a negative size: with no height left, ch2 -
    // 4 is 0. At full height the face runs from y 12 to 103, leaving a border of 2.
    const int cw2 = cw < 5 ? 4 : cw, ch2 = ch < 5 ? 4 : ch;
    const auto face = paletteColour(111);
    g.setGradientFill(juce::ColourGradient(face, 0.0f, (float) (ct + 2), face.darker(0.4f), 0.0f,
                                           (float) (ct + ch2 - 2), false));
    g.fillRoundedRectangle(juce::Rectangle<int>(cx + 2, ct + 2, cw2 - 4, ch2 - 4).toFloat(), 8.0f);
}
