/*
 * Shows and edits one input of the current console in a narrow column, with the input's processing
 * page beside it. OnActiveChanged() links the console, OnTargetChanged() the selection, and
 * OnTargetSourceChanged() the chosen input's properties, whose handlers show, hide and fill the
 * controls for that kind of input. Edits travel back through gainLink, typeLink and
 * buttonClicked() into the record of a present console, and the display follows from there.
 * DetachSource() has to run while target and selectedSource still name the old input, so it hangs
 * on their `changing` signals.
 */
#include "ui/videoconsole/audio/SourcePanel.h"

#include "core/DeviceText.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelLookAndFeel.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "videoconsole/model/CambrelDomains.h"
#include "videoconsole/remote/CambrelOscMetersClient.h"

using SourcePanelT = CambrelAudioProcessingComponent::SourcePanel;

namespace sourcepanel
{
// Width of the control column; the processing page gets what is left after a 2 pixel divider.
// paint() repeats the number for the Bluetooth text, so the two change together.
constexpr int columnWidth = 248;

// Both states get the same colour, so a button's toggle state never alters its text.
void setTextColours(juce::TextButton& b, juce::Colour c)
{
    b.setColour(juce::TextButton::textColourOffId, c);
    b.setColour(juce::TextButton::textColourOnId, c);
}

void makeOutlined(juce::TextButton& b, const juce::String& text, juce::uint32 colour)
{
    b.setButtonText(text);
    b.setComponentID(cambrelOutlinedStyle);
    b.getProperties().set("fontSizeKey", 14.0);
    b.getProperties().set(cambrelCornerSizeKey, 3.0);
    // With no fill in either state the text colour carries the meaning, which is why the PAD and
    // Trimora handlers recolour only the text.
    b.setColour(juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    b.setColour(juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    setTextColours(b, juce::Colour(colour));
}

void makeLabel(juce::Label& l, const juce::String& text, juce::Justification j, juce::uint32 colour = 0xffffffffu)
{
    l.setText(text, juce::dontSendNotification);
    l.setFont(makeCambrelFont(14.0f));
    l.setJustificationType(j);
    l.setColour(juce::Label::textColourId, juce::Colour(colour));
}

// Within 7 to 18 the inputs come in threes, two mono ones and then their stereo one, so 7 and 8
// belong to 9. linkInfo(), linkTarget() and unlinkTarget() count on this grouping.
bool isStereo(int d)
{
    return d == 2 || d == 5 || d == 6 || d == 9 || d == 12 || d == 15 || d == 18 || (d >= 19 && d <= 25);
}

// A product id not listed here, 0 among them, gets no high-pass control in OnHostedPidChanged().
bool isHighPassCapable(unsigned short p)
{
    return p == 26 || p == 28 || p == 51 || p == 53 || p == 62 || p == 74 || p == 84;
}

// Text that does not parse as XML gives nullptr, so paint() tests both icons before drawing them.
std::unique_ptr<juce::Drawable> drawableFromSvg(const juce::String& svg)
{
    if (auto xml = juce::parseXML(svg))
        return juce::Drawable::createFromSVG(*xml);
    return nullptr;
}
} // namespace sourcepanel

SourcePanelT::SourcePanel(Session& s, Property_Base<BaseSessionInfo::UID>& t, Property_Base<SourceType>& source,
                          Property_Base<bool>& hold, CambrelDialogues& dialogues)
    : session(s), target(t), selectedSource(source), holdOpen(hold), gainControl(hold, CambrelDomains::sourceLevel),
      processingPage(s, t, source, hold, dialogues)
{
    using namespace sourcepanel;
    makeLabel(inputTypeLabel, juce::translate("INPUT TYPE"), juce::Justification::centred, 0xff707070u);
    addAndMakeVisible(inputTypeLabel);
    addAndMakeVisible(gainControl);

    meter.stereoGap.set(2);
    meter.monoShowsLouder.set(true);
    MeterComponent::ColoursInfo colours;
    colours.background = juce::Colour(0xff282828u);
    colours.trough = juce::Colour(0xff282828u);
    meter.colours.set(colours);
    addAndMakeVisible(meter);

    // The phantom power range in UpdatePhantomVisibility() ends at the same type 10.
    typeSelector.highestType.set(InputComboType(10));
    addAndMakeVisible(typeSelector);

    for (auto* toggle : { &phantomToggle, &padToggle, &hfBoostToggle })
    {
        toggle->onColour = juce::Colour(0xffbdff00u);
        toggle->addListener(this);
    }
    addAndMakeVisible(phantomToggle);
    makeLabel(phantomLabel, "P48", juce::Justification::centred);
    addAndMakeVisible(phantomLabel);
    addAndMakeVisible(padToggle);
    makeLabel(padLabel, juce::translate("PAD"), juce::Justification::centredLeft);
    addAndMakeVisible(padLabel);

    linkButton.addListener(this);
    unlinkButton.addListener(this);
    addAndMakeVisible(linkButton);
    addAndMakeVisible(unlinkButton);

    makeLabel(statusLabel, {}, juce::Justification::centredLeft, 0xff8f8f8fu);
    statusLabel.setBorderSize({});
    addAndMakeVisible(statusLabel);

    makeOutlined(trimoraButton, {}, 0xff1fd6efu);
    makeOutlined(wirelessPadButton, {}, 0xff6f6f6fu);
    makeOutlined(pairButton, juce::translate("PAIR"), 0xff2f6fd0u);
    makeOutlined(unpairButton, juce::translate("UNPAIR"), 0xffff4747u);
    makeOutlined(searchingButton, juce::translate("SEARCHING..."), 0xff2f6fd0u);
    // This button is only a status display: clicks pass through it, and buttonClicked() has no
    // branch for it.
    searchingButton.setInterceptsMouseClicks(false, false);
    for (auto* b : { &trimoraButton, &wirelessPadButton, &pairButton, &unpairButton, &searchingButton })
    {
        b->addListener(this);
        addAndMakeVisible(*b);
    }

    addAndMakeVisible(processingPage);

    makeLabel(hostedTypeLabel, juce::translate("INPUT TYPE"), juce::Justification::centred, 0xff707070u);
    addAndMakeVisible(hostedTypeLabel);
    addAndMakeVisible(hostedName);
    addAndMakeVisible(hpfControl);
    addAndMakeVisible(hfBoostToggle);

    makeOutlined(bluetoothOnButton, juce::translate("TURN ON").toUpperCase(), 0xffbdff00u);
    makeOutlined(bluetoothOffButton, juce::translate("TURN OFF").toUpperCase(), 0xffeb6a5eu);
    makeOutlined(bluetoothDisconnectButton, juce::translate("DISCONNECT").toUpperCase(), 0xfffb4c41u);
    for (auto* b : { &bluetoothOnButton, &bluetoothOffButton, &bluetoothDisconnectButton })
    {
        b->addListener(this);
        addAndMakeVisible(*b);
    }
    // The warning covers everything else, so it is added last.
    addAndMakeVisible(updateWarning);

    // This link and the next live as long as the panel and look up the record on each change, so
    // they need no relinking when the input changes. With no console present the edit is dropped.
    gainLink = gainControl.gain.changed.connect([this](int value) {
        if (auto* record = sourceRecord(); record != nullptr && haveTarget())
            record->level.set(value);
    });
    typeLink = typeSelector.type.changed.connect([this](InputComboType value) {
        if (auto* record = sourceRecord(); record != nullptr && haveTarget())
            record->inputType.set(value);
    });
    activeLink = active.changed.connect([this](bool value) { OnActiveChanged(value); });
    // The controls were all added visible; running the inactive path once hides those that need an
    // input.
    OnActiveChanged(false);
}

SourcePanelT::~SourcePanel()
{
    // Links are cut by hand, the one on `active` first, so that no signal can rebind the panel or
    // reach a control during destruction.
    activeLink.disconnect();
    targetBeforeLink.disconnect();
    targetLink.disconnect();
    sourceBeforeLink.disconnect();
    sourceLink.disconnect();
    sourceLinks.clear();
    hpfChain.clear();
    gainLink.disconnect();
    typeLink.disconnect();
    for (juce::Button* b : std::initializer_list<juce::Button*> {
             &phantomToggle, &padToggle, &hfBoostToggle, &linkButton, &unlinkButton, &trimoraButton,
             &wirelessPadButton, &pairButton, &unpairButton, &searchingButton, &bluetoothOnButton,
             &bluetoothOffButton, &bluetoothDisconnectButton })
        b->removeListener(this);
}

// ---- Tables ------------------------------------------------------------------------------------

std::pair<int, int> SourcePanelT::gainRange(int d, unsigned short pid)
{
    if (d >= 0 && d <= 2)
        return { 0, 76 };
    if (d == 3 || d == 4)
        return { 0, 30 };
    // This test must come before the 5 to 25 range, which contains 23 and 24. Their range depends
    // on the hosted product: id 0 keeps -24 to 0, another id gives 0 to 41.
    if (d == 23 || d == 24)
        return pid == 0 ? std::pair<int, int>(-24, 0) : std::pair<int, int>(0, 41);
    if (d >= 5 && d <= 25)
        return { -24, 0 };
    // Input 26 and the unbound number 27 end here with an empty range.
    return { 0, 0 };
}

// True for 2, 5, 6, the last of each HDMI three (9, 12, 15, 18) and 19 to 25. For 23 and 24 this
// is only the starting value, since OnHostedPidChanged() sets the meter again from the product id.
bool SourcePanelT::twoBars(int d)
{
    return d >= 2 && d <= 25 && d != 3 && d != 4 && ! (d >= 7 && d <= 18 && ! sourcepanel::isStereo(d));
}

// Inputs 0 and 1 can be linked and 2 unlinked; in the HDMI threes 7 and 8 can be linked and 9
// unlinked. Input 5 is stereo but belongs to neither group, so it gets no button and an empty
// suffix.
SourcePanelT::LinkInfo SourcePanelT::linkInfo(int d)
{
    if (d < 0 || d > 26)
        return {};
    const bool combo = d < 3, hdmi = d >= 7 && d <= 18, stereo = sourcepanel::isStereo(d);
    LinkInfo result;
    result.link = d < 2 || (hdmi && ! stereo);
    result.unlink = stereo && (combo || hdmi);
    result.suffix = combo ? " 1-2" : hdmi ? " HDMI" : "";
    return result;
}

// The stereo input that a mono one joins. For 8 the place in its three is (8 - 7) % 3 = 1, so the
// result is 8 - 1 + 2 = 9. Inputs that cannot be linked return themselves, which buttonClicked()
// takes as no change of selection.
int SourcePanelT::linkTarget(int d)
{
    if (d >= 0 && d <= 2)
        return 2;
    if (d >= 7 && d <= 18)
        return d - ((d - 7) % 3) + 2;
    return d;
}

// The first mono input of the group: 15 is at place (15 - 7) % 3 = 2, which gives 13, and 2 gives
// 0.
int SourcePanelT::unlinkTarget(int d)
{
    if (d >= 0 && d <= 2)
        return 0;
    if (d >= 7 && d <= 18)
        return d - ((d - 7) % 3);
    return d;
}

juce::String SourcePanelT::transmitterName(int type)
{
    // The index is the wirelessType value. UpdateWirelessState() treats 0 apart from 1 to 5, so a
    // new name also needs the bounds changed here and there.
    static const char* const names[] = { "LUMO", "Skarn", "Dovra", "Talvo", "Pirra", "Linvar" };
    return type >= 0 && type < 6 ? juce::String(names[type]) : juce::String();
}

// The bar grows to 15.25 wide at level 100; level 50 gives 7.625. At 0 or below only the outline
// is drawn. The level is not clamped here: OnBatteryLevelChanged() passes it through its domain
// first.
juce::String SourcePanelT::batterySvg(int level)
{
    juce::String svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"22\" height=\"14\" viewBox=\"0 0 22 14\">"
                       "<path d=\"M1.5 1.5h17v11h-17z\" fill=\"none\" stroke=\"#D9D9D9\"/>"
                       "<path d=\"M19.5 4.5h1.5v5h-1.5z\" fill=\"#D9D9D9\"/>";
    if (level > 0)
    {
        char width[64];
        std::snprintf(width, sizeof width, "%f", (double) level / 100.0 * 15.25);
        svg << "<rect x=\"2.25\" y=\"3.25\" height=\"7.5\" width=\"" << width << "\" fill=\"#00F89A\"/>";
    }
    return svg + "</svg>";
}

// The steps add up: 1 to 24 draws the dot alone, and 25, 50 and 75 add one arc each, so 60 shows
// the dot and two arcs. At 0 or below the picture is empty but still valid SVG.
juce::String SourcePanelT::signalSvg(int q)
{
    juce::String svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"18\" height=\"14\" viewBox=\"0 0 18 14\">";
    if (q > 0)
    {
        svg << "<circle cx=\"9\" cy=\"12\" r=\"1.5\" fill=\"#FFFFFF\"/>";
        if (q >= 25)
            svg << "<path d=\"M6 9.5a4 4 0 0 1 6 0\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"1.5\"/>";
        if (q >= 50)
            svg << "<path d=\"M3.5 7a7.5 7.5 0 0 1 11 0\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"1.5\"/>";
        if (q >= 75)
            svg << "<path d=\"M1 4.5a11 11 0 0 1 16 0\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"1.5\"/>";
    }
    return svg + "</svg>";
}

// ---- Binding -------------------------------------------------------------------------------------

int SourcePanelT::currentSource() const
{
    // Any selection outside the console's inputs becomes -1, which callers test before they use it
    // as an index or a shift.
    const int d = (int) selectedSource.get();
    return d >= 0 && d < CambrelInfo::numAudioSources ? d : -1;
}

// Tells only that a console is named, not that it is present; sourceRecord() checks presence.
bool SourcePanelT::haveTarget() const
{
    return ! namesNoDevice(target.get());
}

// For a console that is not present this is the shared default record, so use it for reading, or
// for linking only after sourceRecord() has returned a record.
CambrelInfo& SourcePanelT::info() const
{
    return findCambrelInfo(session.devices, target.get());
}

CambrelInfo::AudioSource* SourcePanelT::sourceRecord() const
{
    // Writes go only to a console that is present: the shared default record stays untouched.
    auto* present = presentCambrelInfo(session, target.get());
    return present != nullptr ? present->audioSourceAt(currentSource()) : nullptr;
}

// Changes the one bit of `source` and keeps the others: for source 5 the bit is 32, so a mask of
// 33 becomes 1 when it is switched off. The shift is done in 64 bits, and a negative source must
// be turned away before it.
void SourcePanelT::setMaskBit(int source, bool on)
{
    if (source < 0 || presentCambrelInfo(session, target.get()) == nullptr)
        return;
    auto& client = Session::GetCambrelMetersClient(session.devices.begin(), session.devices.end(), target.get());
    const auto bit = std::uint64_t(1) << source;
    const auto mask = client.inputSourceMask.get();
    client.inputSourceMask.set(on ? (mask | bit) : (mask & ~bit));
}

void SourcePanelT::OnActiveChanged(bool value)
{
    processingPage.active.set(value);
    // Cut first in both cases, so switching on twice does not link twice.
    targetBeforeLink.disconnect();
    targetLink.disconnect();
    if (value)
    {
        targetBeforeLink = target.changing.connect([this](BaseSessionInfo::UID) { OnBeforeTargetChanged(); });
        targetLink = target.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); });
    }
    // On deactivation target still names the console, so this clears the input's mask bit there
    // before the unbound state is shown.
    OnBeforeTargetChanged();
    OnTargetChanged(value ? target.get() : BaseSessionInfo::noDevice);
}

void SourcePanelT::OnBeforeTargetChanged()
{
    // Runs while target is still the old console. The selection links go first, so a selection
    // made during the switch cannot rebind the panel to the old console.
    sourceBeforeLink.disconnect();
    sourceLink.disconnect();
    DetachSource();
}

void SourcePanelT::OnTargetChanged(BaseSessionInfo::UID uid)
{
    if (namesNoDevice(uid) || ! active.get())
    {
        // Without a console or while inactive the panel shows no input, and a change of selection
        // is not followed.
        DetachSource();
        OnTargetSourceChanged(SourceType::none);
        return;
    }
    sourceBeforeLink = selectedSource.changing.connect([this](SourceType) { DetachSource(); });
    sourceLink = selectedSource.changed.connect([this](SourceType value) { OnTargetSourceChanged(value); });
    // OnTargetSourceChanged() only appends to sourceLinks, so the list has to be emptied before
    // each call.
    DetachSource();
    OnTargetSourceChanged(selectedSource.get());
}

void SourcePanelT::DetachSource()
{
    // The hosted controls are hidden here because OnTargetSourceChanged() does not hide them;
    // OnHostedPidChanged() brings them back for inputs 23 and 24.
    hostedName.productId.set(0);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &hostedTypeLabel, &hostedName, &hpfControl,
                                                                          &hfBoostToggle, &padToggle, &padLabel })
        c->setVisible(false);
    sourceLinks.clear();
    hpfChain.clear();
    // The bit cleared is that of the input target and selectedSource name at this moment, hence
    // the call from `changing` rather than `changed`.
    if (haveTarget())
        setMaskBit(currentSource(), false);
}

void SourcePanelT::OnTargetSourceChanged(SourceType value)
{
    // 27 stands for no input. It lies outside every table: an empty gain range, one meter bar and
    // no link buttons.
    int t = (int) value;
    if (t < 0 || t > 26 || ! active.get() || ! haveTarget())
        t = 27;
    // Back to the defaults first, since the wireless and hosted handlers below may have disabled
    // the gain or changed its range and offset for the previous input.
    gainControl.setEnabled(true);
    gainControl.range.set(gainRange(t));
    gainControl.displayOffset.set(0);
    meter.stereo.set(twoBars(t));

    updateWarning.setVisible(false);
    inputTypeLabel.setVisible(t < 3);
    typeSelector.setVisible(t < 3);
    processingPage.setVisible(t != 5 && t != 6);

    // The record is also null when the console is named but not present; then nothing is linked,
    // but the update calls at the end still run and hide what does not apply.
    auto* record = t < 27 ? sourceRecord() : nullptr;
    if (record != nullptr)
    {
        auto& src = *record;
        auto& console = info();
        // A link reports only later changes, so the current value is also set by hand, here and in
        // the branches below.
        sourceLinks.push_back(src.level.changed.connect([this](int v) { gainControl.gain.set(v); }));
        gainControl.gain.set(src.level.get());
        sourceLinks.push_back(console.record.changed.connect([this](bool) { UpdateLinkButtons(); }));
        sourceLinks.push_back(console.live.changed.connect([this](bool) { UpdateLinkButtons(); }));
        if (t <= 2)
        {
            sourceLinks.push_back(src.phantomPower.changed.connect(
                [this](bool v) { phantomToggle.setToggleState(v, juce::dontSendNotification); }));
            sourceLinks.push_back(src.inputType.changed.connect([this](InputComboType v) { OnInputTypeChanged(v); }));
            phantomToggle.setToggleState(src.phantomPower.get(), juce::dontSendNotification);
            OnInputTypeChanged(src.inputType.get());
        }
        else if (t == 3 || t == 4)
        {
            // The generic parameter lets one handler serve signals of different value types.
            // Capturing t is sound because these links are cut before the selection changes.
            auto update = [this, t](auto) { UpdateWirelessState(t); };
            sourceLinks.push_back(src.wirelessState.changed.connect(update));
            sourceLinks.push_back(src.wirelessType.changed.connect(update));
            sourceLinks.push_back(src.wirelessConnected.changed.connect(update));
            sourceLinks.push_back(src.wirelessTrimora.changed.connect(update));
            sourceLinks.push_back(src.wirelessRecord.changed.connect([this](bool v) {
                recording = v;
                repaint();
            }));
            sourceLinks.push_back(src.wirelessBatteryLevel.changed.connect([this](int v) { OnBatteryLevelChanged(v); }));
            sourceLinks.push_back(src.wirelessSignalQuality.changed.connect([this](int v) { OnSignalQualityChanged(v); }));
            sourceLinks.push_back(src.wirelessPad.changed.connect([this](bool v) { OnWirelessPadChanged(v); }));
            // UpdateWirelessState() decides only whether the PAD button is visible, so its text
            // and colour are set here. Battery, signal and recording need no first value here, as
            // that method reads them.
            OnWirelessPadChanged(src.wirelessPad.get());
        }
        else if (t == 23 || t == 24)
        {
            sourceLinks.push_back(src.wirelessPid.changed.connect([this](std::uint16_t p) { OnHostedPidChanged(p); }));
            sourceLinks.push_back(src.wirelessUpdateRequired.changed.connect([this](bool v) { updateWarning.setVisible(v); }));
            sourceLinks.push_back(src.usbPad.changed.connect(
                [this](bool v) { padToggle.setToggleState(v, juce::dontSendNotification); }));
            sourceLinks.push_back(src.usbHfBoost.changed.connect(
                [this](bool v) { hfBoostToggle.setToggleState(v, juce::dontSendNotification); }));
            // Kept apart in hpfChain, which DetachSource() clears together with sourceLinks.
            chain(src.usbHpf, hpfControl.filter, &hpfChain);
            // Must follow the general set-up above, because it replaces the gain range, meter
            // layout and offset with those of the hosted product.
            OnHostedPidChanged(src.wirelessPid.get());
            updateWarning.setVisible(src.wirelessUpdateRequired.get());
            padToggle.setToggleState(src.usbPad.get(), juce::dontSendNotification);
            hfBoostToggle.setToggleState(src.usbHfBoost.get(), juce::dontSendNotification);
        }
        else if (t == 19)
        {
            // Three properties decide one text and one button, so each change rebuilds the whole
            // display.
            sourceLinks.push_back(console.btDiscover.changed.connect([this](bool) { UpdateBluetooth(); }));
            sourceLinks.push_back(console.btStatusText.changed.connect([this](const juce::String&) { UpdateBluetooth(); }));
            sourceLinks.push_back(console.btStatusCode.changed.connect([this](const juce::String&) { UpdateBluetooth(); }));
        }
        // Set only for an input that was really bound; DetachSource() clears the same bit.
        setMaskBit(t, true);
    }
    // These run for every kind of input, the unbound one included, because each hides its own
    // controls when they do not apply.
    UpdatePhantomVisibility();
    UpdateWirelessState(t);
    UpdateLinkButtons();
    UpdateBluetooth();
    repaint();
}

void SourcePanelT::UpdatePhantomVisibility()
{
    const int d = currentSource();
    bool show = false;
    if (active.get() && haveTarget() && d >= 0 && d <= 2)
    {
        const int type = (int) info().audioSources[(size_t) d].inputType.get();
        // Of the input types only 2 to 10 show the P48 switch: type 1 hides it, 2 and 10 show it.
        // It follows the type, so OnInputTypeChanged() calls this again.
        show = type >= 2 && type <= 10;
    }
    phantomToggle.setVisible(show);
    phantomLabel.setVisible(show);
}

void SourcePanelT::OnInputTypeChanged(InputComboType value)
{
    typeSelector.type.set(value);
    UpdatePhantomVisibility();
    UpdateLinkButtons();
}

void SourcePanelT::UpdateLinkButtons()
{
    const int d = currentSource();
    LinkInfo shown;
    if (active.get() && haveTarget() && d >= 0)
        shown = linkInfo(d);
    const auto& console = info();
    // The condition reads as (link or unlink) ? ... : false. A button on offer stays visible but
    // is disabled while the console records or is live.
    const bool enabled = shown.link || shown.unlink ? ! console.record.get() && ! console.live.get() : false;
    linkButton.suffix.set(shown.suffix);
    unlinkButton.suffix.set(shown.suffix);
    linkButton.setVisible(shown.link);
    unlinkButton.setVisible(shown.unlink);
    linkButton.setEnabled(enabled);
    unlinkButton.setEnabled(enabled);
}

void SourcePanelT::UpdateWirelessState(int s)
{
    // Cleared first, so that only a paired and connected transmitter, further down, brings the
    // recording mark and the icons back.
    recording = false;
    batteryIcon.reset();
    signalIcon.reset();
    juce::String status;
    auto* record = (s == 3 || s == 4) && active.get() && haveTarget() ? sourceRecord() : nullptr;
    if (record == nullptr)
    {
        for (juce::Component* c : std::initializer_list<juce::Component*> {
                 &pairButton, &unpairButton, &searchingButton, &statusLabel, &wirelessPadButton, &trimoraButton })
            c->setVisible(false);
    }
    else
    {
        // State 0 offers PAIR, 1 shows SEARCHING and 2 is paired and offers UNPAIR;
        // buttonClicked() writes 1 and 0 for the first and last. Any other state shows none of the
        // three.
        const int state = (int) record->wirelessState.get();
        searchingButton.setVisible(state == 1);
        if (state == 2)
        {
            unpairButton.setVisible(true);
            statusLabel.setVisible(true);
            pairButton.setVisible(false);
            // A paired transmitter that is out of contact keeps UNPAIR and says so in the status
            // row, but loses the controls that act on the transmitter.
            if (! record->wirelessConnected.get())
            {
                status = juce::translate("DISCONNECTED");
                wirelessPadButton.setVisible(false);
                trimoraButton.setVisible(false);
            }
            else
            {
                const int k = (int) record->wirelessType.get();
                status = transmitterName(k);
                // Type 0 has PAD and types 1 to 5 have Trimora, so at most one of the two buttons
                // fills their common place. An unknown type shows neither, and an empty name.
                wirelessPadButton.setVisible(k == 0);
                trimoraButton.setVisible(k >= 1 && k <= 5);
                recording = record->wirelessRecord.get();
                OnBatteryLevelChanged(record->wirelessBatteryLevel.get());
                OnSignalQualityChanged(record->wirelessSignalQuality.get());
                const int mode = (int) *CambrelDomains::wirelessTrimora.drawnCode(record->wirelessTrimora.get());
                const juce::String modeName = mode == 0 ? "Auto" : mode == 1 ? "Dynamic" : "Off";
                // The whole phrase is the translation key, for example "Trimora: Auto"; upper case
                // is applied to the translated result.
                trimoraButton.setButtonText(juce::translate("Trimora: " + modeName).toUpperCase());
                sourcepanel::setTextColours(trimoraButton, juce::Colour(mode == 0 || mode == 1 ? 0xff1fd6efu : 0xff6f6f6fu));
                // Auto and Dynamic lock the gain for every type but 0. Type 2 in Auto is locked
                // with range 0 to 30 and in Off is free with the same range; type 0 is free in
                // each mode with -12 to 12.
                gainControl.setEnabled(mode != 0 && mode != 1 ? true : k == 0);
                gainControl.range.set(k != 0 ? std::pair<int, int>(0, 30) : std::pair<int, int>(-12, 12));
            }
        }
        else
        {
            pairButton.setVisible(state == 0);
            for (juce::Component* c : std::initializer_list<juce::Component*> {
                     &unpairButton, &statusLabel, &wirelessPadButton, &trimoraButton })
                c->setVisible(false);
        }
    }
    statusLabel.setText(status, juce::dontSendNotification);
    repaint();
}

void SourcePanelT::OnWirelessPadChanged(bool on)
{
    const juce::String text = juce::translate("PAD: ") + (on ? "ON" : "OFF");
    if (wirelessPadButton.getButtonText() != text)
        wirelessPadButton.setButtonText(text);
    sourcepanel::setTextColours(wirelessPadButton, juce::Colour(on ? 0xff1fd6efu : 0xff6f6f6fu));
}

void SourcePanelT::OnBatteryLevelChanged(int level)
{
    // The picture is built once per change and kept, so paint() has no SVG to parse.
    batteryDrawn = CambrelDomains::wirelessBatteryLevel.drawn(level);
    batteryIcon = sourcepanel::drawableFromSvg(batterySvg(batteryDrawn));
    repaint();
}

void SourcePanelT::OnSignalQualityChanged(int q)
{
    signalDrawn = CambrelDomains::wirelessSignalQuality.drawn(q);
    signalIcon = sourcepanel::drawableFromSvg(signalSvg(signalDrawn));
    repaint();
}

// Sets everything that depends on the hosted product. Id 26 gives a gain of 0 to 41, a single bar,
// the 150 Hz filter, HF boost and PAD; 28 is the same without HF boost; 74 swaps 150 Hz for 60 Hz
// and shifts the displayed gain by 22. Id 0 hides the name and keeps the line range of -24 to 0
// with two bars.
void SourcePanelT::OnHostedPidChanged(unsigned short p)
{
    gainControl.range.set(gainRange(currentSource(), p));
    meter.stereo.set(p == 0);
    gainControl.displayOffset.set(p == 74 ? 22 : 0);
    hostedName.productId.set(p);
    hostedTypeLabel.setVisible(p != 0);
    hostedName.setVisible(p != 0);
    const bool capable = sourcepanel::isHighPassCapable(p);
    hpfControl.has150Hz.set(capable && p != 74);
    hpfControl.is60Hz.set(capable && p == 74);
    hpfControl.setVisible(capable);
    hfBoostToggle.setVisible(p == 26);
    padToggle.setVisible(p == 26 || p == 28);
    padLabel.setVisible(p == 26 || p == 28);
}

void SourcePanelT::UpdateBluetooth()
{
    // Emptied first, so that paint() draws no Bluetooth text for other inputs.
    bluetoothText = juce::AttributedString();
    bluetoothText.setJustification(juce::Justification::centred);
    bool on = false, off = false, disconnect = false;
    if (active.get() && currentSource() == 19 && presentCambrelInfo(session, target.get()) != nullptr)
    {
        const auto& console = info();
        const auto font = makeCambrelFont(14.0f);
        auto add = [&](const juce::String& caption, const juce::String& value) {
            bluetoothText.append(juce::translate(caption).toUpperCase(), font, juce::Colour(0xff6c6c6cu));
            // The caption is compared before translation. Only the off message goes without a
            // second line; under the other captions an empty value still takes up its line.
            if (value.isNotEmpty() || caption != "BLUETOOTH IS OFF")
                bluetoothText.append("\n" + oneLineText(value), font, juce::Colours::white);
        };
        // The order sets the priority: a status code hides a status text, which hides the
        // discoverable state. While a code is shown no button is offered.
        if (console.btStatusCode.get().isNotEmpty())
            add("PIN CODE", console.btStatusCode.get());
        else if (console.btStatusText.get().isNotEmpty())
        {
            add("PAIRED TO", console.btStatusText.get());
            disconnect = true;
        }
        else if (console.btDiscover.get())
        {
            add("NOW DISCOVERABLE AS", session.FindDevice(target.get()).info.name.get());
            off = true;
        }
        else
        {
            add("BLUETOOTH IS OFF", {});
            on = true;
        }
    }
    bluetoothOnButton.setVisible(on);
    bluetoothOffButton.setVisible(off);
    bluetoothDisconnectButton.setVisible(disconnect);
    repaint();
}

void SourcePanelT::buttonClicked(juce::Button* b)
{
    auto* console = presentCambrelInfo(session, target.get());
    auto* src = sourceRecord();
    if (console == nullptr)
        return;
    // The Bluetooth buttons act on the console, not on one input, so they are handled before the
    // record is required.
    if (b == &bluetoothOnButton || b == &bluetoothOffButton)
    {
        console->btDiscover.set(b == &bluetoothOnButton);
        return;
    }
    if (b == &bluetoothDisconnectButton)
    {
        console->btUnpairRequest();
        return;
    }
    if (src == nullptr)
        return;
    const int d = currentSource();
    // The new value comes from the stored property, not from the button; the button is then set
    // through the link on that property.
    if (b == &phantomToggle)
        src->phantomPower.set(! src->phantomPower.get());
    else if (b == &linkButton || b == &unlinkButton)
    {
        const bool link = b == &linkButton;
        if (link)
            src->linkRequest();
        else
            src->unlinkRequest();
        // The request has gone to the clicked input's record before the selection moves on, which
        // detaches that input and binds the next: linking 1 selects 2, unlinking 2 selects 0.
        const int next = link ? linkTarget(d) : unlinkTarget(d);
        if (next != d)
            selectedSource.set(SourceType(next));
    }
    else if (b == &pairButton)
        src->wirelessState.set(WirelessDevice::PairingState(1));
    else if (b == &unpairButton)
        src->wirelessState.set(WirelessDevice::PairingState(0));
    else if (b == &wirelessPadButton)
        src->wirelessPad.set(! src->wirelessPad.get());
    else if (b == &trimoraButton)
    {
        // From the mode shown: one that is none of the three shows Off, and goes to Auto.
        const int mode = (int) *CambrelDomains::wirelessTrimora.drawnCode(src->wirelessTrimora.get());
        // Each click steps from Auto (0) to Dynamic (1) to Off (2) and back to Auto.
        if (mode == 0)
            src->wirelessTrimora.set(WirelessDevice::TrimoraMode(1));
        else if (mode == 1)
        {
            src->wirelessTrimora.set(WirelessDevice::TrimoraMode(2));
            // Off unlocks the gain control for types 1 to 5, and the level starts there at 20,
            // inside their range of 0 to 30.
            src->level.set(20);
        }
        else
            src->wirelessTrimora.set(WirelessDevice::TrimoraMode(0));
    }
    else if (b == &padToggle)
        src->usbPad.set(! src->usbPad.get());
    else if (b == &hfBoostToggle)
        src->usbHfBoost.set(! src->usbHfBoost.get());
}

// ---- Layout and drawing ----------------------------------------------------------------------------

void SourcePanelT::resized()
{
    const int L = juce::jmin(getWidth(), sourcepanel::columnWidth);
    const int h = getHeight();
    updateWarning.setBounds(getLocalBounds());
    // In the full column a 173 wide control starts at x 37, the same margin the fixed positions
    // below use.
    auto centred = [L](juce::Component& c, int w, int y, int height) { c.setBounds((L - w) / 2, y, w, height); };
    centred(gainControl, 176, 20, 100);
    centred(meter, 173, 129, 6);
    centred(statusLabel, 175, 170, 16);
    inputTypeLabel.setBounds(0, 170, L, 16);
    hostedTypeLabel.setBounds(0, 170, L, 16);
    // These four share one place because no input shows more than one of them. The same holds for
    // the eight buttons below at y 240.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &typeSelector, &hostedName, &trimoraButton,
                                                                          &wirelessPadButton })
        centred(*c, 173, 200, 29);
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &linkButton, &unlinkButton, &pairButton, &unpairButton, &searchingButton, &bluetoothOnButton,
             &bluetoothOffButton, &bluetoothDisconnectButton })
        centred(*c, 173, 240, 29);
    const int R = juce::jmax(L - 74, 0);
    hpfControl.setBounds(37, 247, R, 22);
    // The switch, a gap of 6 and its label make 65, centred as a group: with R at 174 it starts at
    // x 91.
    const int groupX = 37 + (R - 65) / 2;
    phantomToggle.setBounds(groupX, 282, 22, 22);
    phantomLabel.setBounds(groupX + 28, 282, 37, 22);
    hfBoostToggle.setBounds(37 + juce::jmin(R, 117), 247, 22, 22);
    padToggle.setBounds(37, 275, 22, 22);
    padLabel.setBounds(65, 275, juce::jmax(0, 37 + R - 65), 22);
    processingPage.setBounds(L + 2, 0, juce::jmax(0, getWidth() - L - 2), h);
}

// Drawn behind the child components, so each piece lies where no visible child covers it. The
// positions repeat those of resized() and have to move with them.
void SourcePanelT::paint(juce::Graphics& g)
{
    const int L = juce::jmin(getWidth(), sourcepanel::columnWidth);
    // The level scale under the meter.
    const float inner = (float) juce::jmax(0, L - 74);
    // In the full column x runs from 37 to 211: the grey line ends at 123, the first tick at 128,
    // the green parts at 179, and the red line takes the last 30 from 181.
    float x = 37.0f;
    const float end = 37.0f + inner;
    const juce::Colour green(0xffcbfd50u);
    auto line = [&](float w, juce::Colour c) {
        // A line is cut off at the end of the scale, while a tick that does not fit is left out
        // whole. In a narrow column the rest therefore vanishes instead of running over.
        w = juce::jmin(w, end - x);
        if (w > 0)
        {
            g.setColour(c);
            g.fillRect(x, 139.5f, w, 2.0f);
        }
        x += juce::jmax(w, 0.0f);
    };
    auto tick = [&](float w, bool rounded) {
        if (x + w <= end)
        {
            g.setColour(green);
            if (rounded)
                g.fillRoundedRectangle(x, 138.0f, w, 5.0f, 1.0f);
            else
                g.fillRect(x, 138.0f, w, 5.0f);
        }
        x += w;
    };
    line(86.0f, juce::Colour(0xff3a3a3au));
    x += 2.0f;
    tick(3.0f, true);
    line(24.0f, green);
    tick(2.0f, false);
    line(23.0f, green);
    tick(2.0f, false);
    x += 2.0f;
    line(end - x, juce::Colour(0xffbc362eu));

    // The transmitter's signal, battery and recording state at the end of the status row.
    if (statusLabel.isVisible())
    {
        const auto row = statusLabel.getBounds();
        auto slot = [&](int right, int width) { return juce::Rectangle<int>(right - width, row.getY(), width, row.getHeight()); };
        // Placed from the right with gaps of 8: in the full column the signal takes x 193 to 211,
        // the battery 163 to 185 and the recording disc 140 to 155. The icons are 14 high, hence
        // the 7 above the centre.
        const auto signalSlot = slot(row.getRight(), 18);
        const auto batterySlot = slot(signalSlot.getX() - 8, 22);
        if (signalIcon != nullptr)
            signalIcon->drawAt(g, (float) signalSlot.getX(), (float) (row.getCentreY() - 7), 1.0f);
        if (batteryIcon != nullptr)
            batteryIcon->drawAt(g, (float) batterySlot.getX(), (float) (row.getCentreY() - 7), 1.0f);
        if (recording)
        {
            const auto disc = juce::Rectangle<float>(15.0f, 15.0f).withCentre(
                { (float) batterySlot.getX() - 8.0f - 7.5f, (float) row.getCentreY() });
            g.setColour(juce::Colours::black);
            g.fillEllipse(disc);
            g.setColour(juce::Colour(0xffff3535u));
            // The red disc is 2 smaller on each side, which leaves the black one as a ring.
            g.fillEllipse(disc.reduced(2.0f));
        }
    }

    if (searchingButton.isVisible())
    {
        g.setColour(juce::Colour(0xffb7b7b7u));
        g.setFont(makeCambrelFont(13.0f));
        // The hint fills the place of the PAD and Trimora buttons, which are hidden in the
        // searching state.
        g.drawMultiLineText(juce::translate("TURN ON TX AND PRESS\n POWER BUTTON TO PAIR"), 37, 194, 173,
                            juce::Justification::centred);
    }

    if (hfBoostToggle.isVisible())
    {
        // The shelf icon is drawn rather than being a child, so it follows the switch: it is
        // centred in a box of the switch's size, 28 to the right.
        const auto area = hfBoostToggle.getBounds().translated(28, 0).toFloat();
        const auto icon = juce::Rectangle<float>(20.0f, 10.0f).withCentre(area.getCentre());
        juce::Path shelf;
        shelf.startNewSubPath(icon.getX(), icon.getBottom());
        shelf.lineTo(icon.getX() + 8.0f, icon.getBottom());
        shelf.lineTo(icon.getX() + 12.0f, icon.getY());
        shelf.lineTo(icon.getRight(), icon.getY());
        g.setColour(juce::Colour(0xff666666u));
        g.strokePath(shelf, juce::PathStrokeType(1.5f));
    }

    if (! bluetoothText.getText().isEmpty())
        bluetoothText.draw(g, juce::Rectangle<float>(0.0f, 177.0f, 248.0f, 40.0f));

    // The divider between the column and the chain page.
    g.setColour(juce::Colours::black);
    g.fillRect(L, 0, 2, getHeight());
}
