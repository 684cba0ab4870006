// The audio outputs page's multitrack and HDMI output sub-pages.
#include "ui/videoconsole/CambrelOutputsPanel.h"

#include "ui/kit/AlertService.h"
#include "ui/kit/Fonts.h"
#include "ui/videoconsole/ButtonTray.h"
#include "ui/videoconsole/CambrelConfigArtwork.h"
#include "ui/videoconsole/CambrelPageArtwork.h"
#include "ui/videoconsole/CambrelTarget.h"

namespace outputsSubPages {

// A juce::var has no unsigned 32-bit form, so the colour is widened to int64. 0xffddddddu is
// 4292730333, above the int limit of 2147483647, and would turn negative if it were stored as an
// int.
void setInt(juce::Component& c, const juce::Identifier& key, juce::uint32 argb)
{
    c.getProperties().set(key, (juce::int64) argb);
}

// One choice of a row; the page shows which is chosen.
void prepare(OwnerToggledButton<juce::TextButton>& b, const char* text, double fontSize, LookAndFeelWithGradients& look,
             juce::Button::Listener* listener, juce::Component& parent)
{
    b.setButtonText(juce::translate(text));
    b.accessibleRole = juce::AccessibilityRole::radioButton;
    b.getProperties().set(fontSizeKey, fontSize);
    // A click must not flip the button by itself. The owning panel sets the toggle state from the
    // property the row stands for, so what is lit follows the stored value and not the click.
    b.setClickingTogglesState(false);
    // The button keeps only a pointer to the look, so each panel's destructor has to clear it
    // before the look is destroyed.
    b.setLookAndFeel(&look);
    b.addListener(listener);
    parent.addAndMakeVisible(b);
}

} // namespace outputsSubPages

// ---- MultitrackPanel ----------------------------------------------------------------------------

CambrelOutputsPanel::MultitrackPanel::MultitrackPanel(Session& s, Property_Base<BaseSessionInfo::UID>& d)
    : session(s), currentDevice(d), warningIcon(cambrelArtwork::warningSign()),
      alertLook(cambrelArtwork::warningTriangle(), 54, 47)
{
    // The two tabs get a gradient for both states, light when chosen and dark when not. The three
    // choices below are plain black when off and differ only in how they light up.
    for (auto* tab : { &recordingButton, &usbButton })
    {
        outputsSubPages::setInt(*tab, gradientTopOnKey, 0xffddddddu);
        outputsSubPages::setInt(*tab, gradientBottomOnKey, 0xffffffffu);
        outputsSubPages::setInt(*tab, gradientTopOffKey, 0xff424242u);
        outputsSubPages::setInt(*tab, gradientBottomOffKey, 0xff2d2d2du);
        tab->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        tab->setColour(juce::TextButton::textColourOnId, juce::Colours::black);
    }
    outputsSubPages::setInt(offButton, gradientTopOnKey, 0xffddddddu);
    outputsSubPages::setInt(offButton, gradientBottomOnKey, 0xffffffffu);
    offButton.setColour(juce::TextButton::textColourOnId, juce::Colours::black);
    outputsSubPages::setInt(preFaderButton, gradientTopOnKey, 0xff07a6ffu);
    outputsSubPages::setInt(preFaderButton, gradientBottomOnKey, 0xff005e93u);
    preFaderButton.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    // This choice lights in a flat red set through a JUCE colour id and gets no gradient keys,
    // unlike its two neighbours.
    postFaderButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffff2c2cu));
    postFaderButton.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    for (auto* b : { &offButton, &preFaderButton, &postFaderButton })
    {
        b->setColour(juce::TextButton::buttonColourId, juce::Colours::black);
        b->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    }
    outputsSubPages::prepare(recordingButton, "Recording", 18.0, buttonLook, this, *this);
    outputsSubPages::prepare(usbButton, "USB", 18.0, buttonLook, this, *this);
    outputsSubPages::prepare(offButton, "Off", 20.66, buttonLook, this, *this);
    outputsSubPages::prepare(preFaderButton, "Pre-fader", 20.66, buttonLook, this, *this);
    outputsSubPages::prepare(postFaderButton, "Post-fader", 20.66, buttonLook, this, *this);

    // Both switches start hidden. UpdateControls later shows at most one of them, because they
    // share the same place in resized.
    for (auto* sw : { &recBypassSwitch, &usbBypassSwitch })
    {
        // As with the rows, a click only reaches buttonClicked, which writes the console's
        // property. The switch moves when that property reports its change.
        sw->setClickingTogglesState(false);
        sw->addListener(this);
        addChildComponent(sw);
    }
    bypassLabel.setText(juce::translate("Bypass Processing"), juce::dontSendNotification);
    // The switches are read by the caption, which also takes their clicks.
    for (auto* sw : { &recBypassSwitch, &usbBypassSwitch })
        sw->setTitle(bypassLabel.getText());
    bypassLabel.setBorderSize({});
    bypassLabel.setFont(settingsFont(true, 17.0f));
    bypassLabel.setJustificationType(juce::Justification::centredLeft);
    // The label has no click handling of its own, so the panel listens to its mouse events and
    // mouseDown passes them on to the switch beside it.
    bypassLabel.addMouseListener(this, false);
    addChildComponent(bypassLabel);

    // The five buttons were given buttonLook in prepare and keep it. This look applies to the
    // panel itself and to the children that have none of their own.
    setLookAndFeel(&alertLook);
    targetLink = currentDevice.changed.connect(&MultitrackPanel::OnTargetChanged, this);
    modeLink = mode.changed.connect(&MultitrackPanel::OnModeChanged, this);
    // Both tabs are set by hand here because the mode signal reports later changes only.
    recordingButton.setToggleState(mode.get() == Mode::Recording, juce::dontSendNotification);
    usbButton.setToggleState(mode.get() == Mode::Usb, juce::dontSendNotification);
    UpdateControls();
}

// Looks are taken off first, since JUCE asserts when a LookAndFeel is destroyed while a component
// still points to it. The connections are then cut because their callbacks use this panel.
CambrelOutputsPanel::MultitrackPanel::~MultitrackPanel()
{
    setLookAndFeel(nullptr);
    for (auto* b : { &recordingButton, &usbButton, &offButton, &preFaderButton, &postFaderButton })
        b->setLookAndFeel(nullptr);
    bypassLabel.removeMouseListener(this);
    targetLink.disconnect();
    modeLink.disconnect();
    for (auto& l : links)
        l.disconnect();
}

// True when multitrack would be switched on or off, false for a move between the two fader
// choices. From off to pre-fader gives true, and from pre-fader to post-fader gives false.
bool CambrelOutputsPanel::MultitrackPanel::asksFirst(CambrelInfo::MultitrackType current,
                                                     CambrelInfo::MultitrackType chosen) noexcept
{
    return chosen == CambrelInfo::MultitrackType::off || current == CambrelInfo::MultitrackType::off;
}

// The open tab decides which of the console's two settings the three choices read and write. The
// reference points into info, so it must not be kept beyond the use at hand.
Property_Base<CambrelInfo::MultitrackType>& CambrelOutputsPanel::MultitrackPanel::MultitrackOf(CambrelInfo& info) const
{
    return mode.get() == Mode::Recording ? info.mixerSettings.recMulti : info.mixerSettings.usbMulti;
}

// Changing the tab writes nothing to the console. It lights the right tab and rereads the choices
// from the other multitrack setting.
void CambrelOutputsPanel::MultitrackPanel::OnModeChanged(Mode m)
{
    recordingButton.setToggleState(m == Mode::Recording, juce::dontSendNotification);
    usbButton.setToggleState(m == Mode::Usb, juce::dontSendNotification);
    UpdateControls();
}

// Moves the panel's six connections to the new console. The old ones are dropped before the
// lookup, so an absent console leaves none behind, and the controls then stay as they last were.
void CambrelOutputsPanel::MultitrackPanel::OnTargetChanged(BaseSessionInfo::UID)
{
    for (auto& l : links)
        l.disconnect();
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    auto& mixer = info->mixerSettings;
    links[0] = mixer.recMulti.changed.connect([this](CambrelInfo::MultitrackType) { UpdateControls(); });
    links[1] = mixer.usbMulti.changed.connect([this](CambrelInfo::MultitrackType) { UpdateControls(); });
    links[2] = mixer.recBypassProc.changed.connect(&MultitrackPanel::OnRecBypassChanged, this);
    links[3] = mixer.usbBypassProc.changed.connect(&MultitrackPanel::OnUsbBypassChanged, this);
    // Recording and live state affect only whether the controls can be used, so these two links
    // skip UpdateControls.
    links[4] = info->record.changed.connect([this](bool) { ApplyEnabled(); });
    links[5] = info->live.changed.connect([this](bool) { ApplyEnabled(); });
    // The signals tell of later changes only, so the present values are pulled once after
    // connecting.
    OnRecBypassChanged(mixer.recBypassProc.get());
    OnUsbBypassChanged(mixer.usbBypassProc.get());
    UpdateControls();
    ApplyEnabled();
}

// Locks the choices, the switches and the caption while the console records or is live. With
// record false and live true, e is false and both switches fade to half. The two tabs stay usable,
// so either setting can still be looked at.
void CambrelOutputsPanel::MultitrackPanel::ApplyEnabled()
{
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    const bool e = ! info->record.get() && ! info->live.get();
    for (juce::Component* c : { (juce::Component*) &offButton, (juce::Component*) &preFaderButton,
                                (juce::Component*) &postFaderButton, (juce::Component*) &recBypassSwitch,
                                (juce::Component*) &usbBypassSwitch, (juce::Component*) &bypassLabel })
        c->setEnabled(e);
    recBypassSwitch.setAlpha(e ? 1.0f : 0.5f);
    usbBypassSwitch.setAlpha(e ? 1.0f : 0.5f);
}

// Redraws the choices from the console's stored value for the open tab, where 0 is off, 1
// pre-fader and 2 post-fader. Every path that changes the mode, the target or a multitrack setting
// ends here.
void CambrelOutputsPanel::MultitrackPanel::UpdateControls()
{
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    const int t = (int) MultitrackOf(*info).get();
    offButton.setToggleState(t == 0, juce::dontSendNotification);
    preFaderButton.setToggleState(t == 1, juce::dontSendNotification);
    postFaderButton.setToggleState(t == 2, juce::dontSendNotification);
    // Bypass applies to pre-fader only, and the mode picks which of the two overlapping switches
    // is seen. In USB mode with t at 1, only usbBypassSwitch and the caption show.
    recBypassSwitch.setVisible(t == 1 && mode.get() == Mode::Recording);
    usbBypassSwitch.setVisible(t == 1 && mode.get() == Mode::Usb);
    bypassLabel.setVisible(t == 1);
    // Paint works from this copy, so it needs no console lookup and keeps its text if the console
    // goes away.
    shownMode = t;
    repaint();
}

void CambrelOutputsPanel::MultitrackPanel::OnRecBypassChanged(bool bypass)
{
    // With a notification JUCE would send a click for the change, and buttonClicked would then
    // flip the property back. The same holds for the USB switch below.
    recBypassSwitch.setToggleState(bypass, juce::dontSendNotification);
}

void CambrelOutputsPanel::MultitrackPanel::OnUsbBypassChanged(bool bypass)
{
    usbBypassSwitch.setToggleState(bypass, juce::dontSendNotification);
}

// Receives the clicks of all seven buttons, and those on the caption through mouseDown. It only
// writes properties; the lit states follow through the signals.
void CambrelOutputsPanel::MultitrackPanel::buttonClicked(juce::Button* b)
{
    // The tabs are handled before the console lookup because they change only this panel's own
    // mode and work with no console present.
    if (b == &recordingButton)
        return mode.set(Mode::Recording);
    if (b == &usbButton)
        return mode.set(Mode::Usb);

    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    if (b == &recBypassSwitch || b == &usbBypassSwitch)
    {
        auto& bypass = b == &recBypassSwitch ? info->mixerSettings.recBypassProc : info->mixerSettings.usbBypassProc;
        // The new value comes from the property and not from the switch, whose toggle state the
        // click left alone.
        return bypass.set(! bypass.get());
    }
    if (b != &offButton && b != &preFaderButton && b != &postFaderButton)
        return;

    const auto chosen = b == &preFaderButton    ? CambrelInfo::MultitrackType::preFader
                        : b == &postFaderButton ? CambrelInfo::MultitrackType::postFader
                                                : CambrelInfo::MultitrackType::off;
    auto& multitrack = MultitrackOf(*info);
    // Recording choices are written at once. For USB, only a change that asksFirst picks out goes
    // on to the question, so post-fader to pre-fader is also written directly.
    if (mode.get() != Mode::Usb || ! asksFirst(multitrack.get(), chosen))
        return multitrack.set(chosen);

    // The answer arrives later, when the panel may already be gone. The pointer becomes null in
    // that case and the answer is dropped.
    juce::Component::SafePointer<MultitrackPanel> panel(this);
    alertService().ask(*this, juce::translate("USB 1 will be interrupted."),
                       { juce::translate("Cancel"), juce::translate("Continue") }, [panel, chosen](int answer) {
                           // The answer is an index into the list of buttons above, so 1 is
                           // Continue. Any other value leaves the setting as it was.
                           if (panel == nullptr || answer != 1)
                               return;
                           // The console is looked up again because the info found before the
                           // question may no longer be present.
                           if (auto* now = presentCambrelInfo(panel->session, panel->currentDevice.get()))
                               panel->MultitrackOf(*now).set(chosen);
                       });
}

// Clicks on the panel's own surface arrive here too, hence the test of the event's component. The
// enabled test matters because this path calls buttonClicked directly and so passes by the
// switch's own check.
void CambrelOutputsPanel::MultitrackPanel::mouseDown(const juce::MouseEvent& e)
{
    if (e.eventComponent == &bypassLabel && bypassLabel.isEnabled())
        buttonClicked(mode.get() == Mode::Recording ? &recBypassSwitch : &usbBypassSwitch);
}

void CambrelOutputsPanel::MultitrackPanel::paint(juce::Graphics& g)
{
    drawButtonTray(g, { &offButton, &preFaderButton, &postFaderButton });

    const int w = getWidth();
    // Clipping to the panel gives an empty rectangle when the panel is less than 286 high, instead
    // of one outside it.
    const auto line = juce::Rectangle<int>(0, 286, w, 22).getIntersection(getLocalBounds());
    juce::String text;
    juce::Colour colour = juce::Colours::white;
    switch (shownMode)
    {
        case 1: text = "Processing and fader positions will be excluded from multitrack"; break;
        case 2: text = "All processing and fader positions will be included in multitrack"; break;
        // Takes 0 and every value other than 1 or 2, and is the only case whose wording depends on
        // the tab.
        default:
            colour = juce::Colour(0xff5f5f5fu);
            text = mode.get() == Mode::Recording ? "Multitrack for recordings is disabled"
                                                 : "Multitrack for USB is disabled";
            break;
    }
    g.setFont(settingsFont(false, 16.0f));
    g.setColour(colour);
    g.drawText(juce::translate(text), line, juce::Justification::centred, true);

    // The rest is the warning, which belongs to post-fader alone.
    if (shownMode != 2)
        return;
    if (warningIcon != nullptr)
        warningIcon->drawWithin(g, { (float) (w - 57) / 2.0f, 350.0f, 57.0f, 51.0f }, juce::RectanglePlacement::centred,
                                1.0f);
    const juce::Colour amber(0xfff4c10du);
    juce::AttributedString warning;
    warning.setJustification(juce::Justification::centred);
    warning.setWordWrap(juce::AttributedString::byWord);
    // The trailing space parts the two runs and belongs to the translation key, so a translation
    // has to be filed under the text with the space.
    warning.append(juce::translate("Warning! "), settingsFont(true, 18.0f), amber);
    warning.append(juce::translate("Fader positions will determine recording level."), settingsFont(false, 18.0f), amber);
    warning.draw(g, juce::Rectangle<float>(0.0f, 425.0f, (float) w, 31.0f));
}

void CambrelOutputsPanel::MultitrackPanel::resized()
{
    const int w = getWidth();
    // Both sides keep a margin of 26. The lower limit of 0 stops a very narrow panel from giving a
    // negative width.
    const int inner = juce::jmax(0, w - 52);
    const auto bounds = getLocalBounds();
    const auto place = [&bounds](juce::Component& c, int x, int y, int cw, int ch) {
        c.setBounds(juce::Rectangle<int>(x, y, cw, ch).getIntersection(bounds));
    };
    place(recordingButton, 26, 64, 292, 51);
    // The USB tab is aligned to the right margin. At a width of 636 inner is 584, so the recording
    // tab spans 26 to 318 and the USB tab 318 to 610.
    place(usbButton, 26 + inner - 292, 64, 292, 51);
    // The three choices take 3 x 170 plus two gaps of 9, which is 528. At a width of 636 the row
    // starts at 54 and ends at 582, centred in the panel.
    const int x0 = 26 + (inner - 528) / 2;
    place(offButton, x0, 158, 170, 51);
    place(preFaderButton, x0 + 179, 158, 170, 51);
    place(postFaderButton, x0 + 358, 158, 170, 51);
    // Both switches lie on the same spot, which works only while UpdateControls never shows the
    // two together.
    place(recBypassSwitch, 218, 329, 26, 26);
    place(usbBypassSwitch, 218, 329, 26, 26);
    place(bypassLabel, 254, 329, 157, 26);
}

// ---- HDMIOutputPanel ----------------------------------------------------------------------------

CambrelOutputsPanel::HDMIOutputPanel::HDMIOutputPanel(Session& s, Property_Base<BaseSessionInfo::UID>& d)
    : session(s), currentDevice(d)
{
    title.setText(juce::translate("HDMI Output"), juce::dontSendNotification);
    title.setFont(settingsFont(false, 17.0f));
    title.setColour(juce::Label::textColourId, juce::Colours::white);
    title.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(title);
    for (auto* b : { &offButton, &liveMixButton })
    {
        outputsSubPages::setInt(*b, gradientTopOnKey, 0xff07a6ffu);
        outputsSubPages::setInt(*b, gradientBottomOnKey, 0xff005e93u);
        b->setColour(juce::TextButton::buttonColourId, juce::Colours::black);
        b->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        b->setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    }
    outputsSubPages::prepare(offButton, "Off", 20.66, look, this, *this);
    outputsSubPages::prepare(liveMixButton, "LIVE MIX", 20.66, look, this, *this);
    // Only the shown property is followed from the start. OnShownChanged connects to the target
    // and the console once the page opens.
    shownLink = shown.changed.connect(&HDMIOutputPanel::OnShownChanged, this);
}

CambrelOutputsPanel::HDMIOutputPanel::~HDMIOutputPanel()
{
    offButton.setLookAndFeel(nullptr);
    liveMixButton.setLookAndFeel(nullptr);
    targetLink.disconnect();
    hdmiOutEnabledLink.disconnect();
    shownLink.disconnect();
}

// Ties the console link to visibility: opening the page follows the target and binds its console,
// closing it releases both.
void CambrelOutputsPanel::HDMIOutputPanel::OnShownChanged(bool s)
{
    // Dropped in both cases, so opening the page when it is already open does not leave two target
    // connections.
    targetLink.disconnect();
    if (s)
    {
        targetLink = currentDevice.changed.connect(&HDMIOutputPanel::OnTargetChanged, this);
        // The target has not changed at this moment, so its handler is called by hand to bind the
        // present console.
        OnTargetChanged(currentDevice.get());
    }
    else
    {
        // Passing noDevice uses the handler's early return to drop the console link.
        OnTargetChanged(BaseSessionInfo::noDevice);
    }
    setVisible(s);
}

void CambrelOutputsPanel::HDMIOutputPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // The old console is let go before anything can return, so hdmiOutEnabledLink is connected
    // only while a console is bound. The click handler relies on that.
    hdmiOutEnabledLink.disconnect();
    if (uid == BaseSessionInfo::noDevice)
        return;
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    hdmiOutEnabledLink =
        info->mixerSettings.hdmiOutEnabled.changed.connect(&HDMIOutputPanel::OnHdmiOutEnabledChanged, this);
    OnHdmiOutEnabledChanged(info->mixerSettings.hdmiOutEnabled.get());
}

// One flag drives both buttons, so exactly one of them is lit after each call.
void CambrelOutputsPanel::HDMIOutputPanel::OnHdmiOutEnabledChanged(bool enabled)
{
    offButton.setToggleState(! enabled, juce::dontSendNotification);
    liveMixButton.setToggleState(enabled, juce::dontSendNotification);
}

void CambrelOutputsPanel::HDMIOutputPanel::buttonClicked(juce::Button* b)
{
    // Only a bound console is written.
    if (! hdmiOutEnabledLink.connected())
        return;
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    // Neither button is lit here; that happens when the property reports its change to
    // OnHdmiOutEnabledChanged.
    if (b == &offButton)
        info->mixerSettings.hdmiOutEnabled.set(false);
    else if (b == &liveMixButton)
        info->mixerSettings.hdmiOutEnabled.set(true);
}

void CambrelOutputsPanel::HDMIOutputPanel::paint(juce::Graphics& g)
{
    drawButtonTray(g, { &offButton, &liveMixButton });
}

void CambrelOutputsPanel::HDMIOutputPanel::resized()
{
    const int w = getWidth();
    const auto bounds = getLocalBounds();
    title.setBounds(juce::Rectangle<int>(21, 63, juce::jmax(0, w - 42), 26).getIntersection(bounds));
    // The two buttons of 254 and the gap of 14 make 522. At a width of 636 they start at 57 and
    // 325. Below 522 x turns negative and the clipping cuts the outer edges.
    const int x = (w - 522) / 2;
    offButton.setBounds(juce::Rectangle<int>(x, 160, 254, 51).getIntersection(bounds));
    liveMixButton.setBounds(juce::Rectangle<int>(x + 268, 160, 254, 51).getIntersection(bounds));
}
