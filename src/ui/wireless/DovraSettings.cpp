/*
 * Shows the settings of one wireless device and writes the user's choices back to its record in
 * the session. Setting the target drives everything: its changing signal drops the connections to
 * the old record, and its changed signal connects the new one and draws its current values. Clicks
 * only write to the record, whose own signals then update the buttons. A receiver's page also
 * holds two panels, bound to the active transmitters that share the receiver's id and rebound
 * whenever the session reports a device change. Each panel repeats the same target scheme for its
 * own device.
 */
#include "ui/wireless/DovraSettings.h"

#include "platform/UrlLauncher.h"
#include "session/TessivSession.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/wireless/WirelessHelpLinks.h"

#include <cstring>

namespace {

using UID = BaseSessionInfo::UID;

constexpr juce::uint32 buttonGrey = 0xFF444548;
constexpr juce::uint32 buttonRim = 0xFF656565;
constexpr juce::uint32 activeBlue = 0xFF4681CD;
constexpr juce::uint32 inactiveGrey = 0xFF848484;
// About 0.498, used to dim the caption of a disabled control and the badge of a panel without a
// device.
constexpr float halfTransparent = 127.0f / 255.0f;

// Drawn in black because helpIcon() looks for exactly that colour to replace it with white.
const char* const helpIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="11" height="11" viewBox="0 0 11 11">)"
    R"(<path d="M5.5 0a5.5 5.5 0 1 0 0 11a5.5 5.5 0 1 0 0-11zm0 1a4.5 4.5 0 1 1 0 9a4.5 4.5 0 1 1 0-9z" fill="#000000"/>)"
    R"(<rect x="4.75" y="2.3" width="1.5" height="1.5" fill="#000000"/>)"
    R"(<rect x="4.75" y="4.6" width="1.5" height="4" fill="#000000"/></svg>)";
const char* const receiverBadgeSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="45" height="20" viewBox="0 0 45 20">)"
    R"(<rect x="1" y="1" width="43" height="18" rx="4" fill="none" stroke="#FFFFFF" stroke-width="2"/>)"
    R"(<path d="M10 5v10M10 5h6a3 3 0 0 1 0 6h-6M15 11l3 4M24 5l10 10M34 5l-10 10" fill="none" stroke="#FFFFFF" stroke-width="2"/></svg>)";
// The two pictures differ only in the last figure of the path. The page itself uses the first, the
// panels the one of their index.
const char* const transmitterBadgeSvgs[2] = {
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="44" height="20" viewBox="0 0 44 20">)"
    R"(<rect x="1" y="1" width="42" height="18" rx="4" fill="none" stroke="#FFFFFF" stroke-width="2"/>)"
    R"(<path d="M6 5h10M11 5v10M19 5l8 10M27 5l-8 10M33 7l3-2v10" fill="none" stroke="#FFFFFF" stroke-width="2"/></svg>)",
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="44" height="20" viewBox="0 0 44 20">)"
    R"(<rect x="1" y="1" width="42" height="18" rx="4" fill="none" stroke="#FFFFFF" stroke-width="2"/>)"
    R"(<path d="M6 5h10M11 5v10M19 5l8 10M27 5l-8 10M32 6h6v4h-6v5h6" fill="none" stroke="#FFFFFF" stroke-width="2"/></svg>)"
};
const char* const outputIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="21" height="15" viewBox="0 0 21 15">)"
    R"(<circle cx="7.5" cy="7.5" r="6.5" fill="none" stroke="#FFFFFF" stroke-width="2"/>)"
    R"(<path d="M7 7.5h13M16 3.5l4 4-4 4" fill="none" stroke="#FFFFFF" stroke-width="2"/></svg>)";
const char* const microphoneSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="94" height="96" viewBox="0 0 94 96">)"
    R"(<rect x="32" y="4" width="30" height="54" rx="15" fill="#000000"/>)"
    R"(<path d="M20 42a27 27 0 0 0 54 0" fill="none" stroke="#000000" stroke-width="7"/>)"
    R"(<path d="M47 69v20M32 90h30" fill="none" stroke="#000000" stroke-width="7"/></svg>)";

bool hasIn(std::initializer_list<int> set, int v)
{
    return std::find(set.begin(), set.end(), v) != set.end();
}

// On and off get the same grey, so the face of the button does not show its state; the picture or
// the text has to.
void setControlColours(ColouredDrawableButton& b)
{
    b.offColour = juce::Colour(buttonGrey);
    b.onColour = juce::Colour(buttonGrey);
    b.borderColour = juce::Colour(buttonRim);
    b.fillColour = juce::Colour(buttonGrey);
    b.repaint();
}

void setCaptionAlpha(juce::Component& c, bool opaque)
{
    c.setAlpha(opaque ? 1.0f : halfTransparent);
}

void setCaptionText(juce::TextEditor& caption, const juce::String& text)
{
    caption.setText(text, false);
    // A text editor keeps the colour with each piece of text, so the white is applied after the
    // text is in place.
    caption.applyColourToAllText(juce::Colours::white);
}

// Takes only the horizontal centre from the control; a positive shift moves the caption left. A
// control at x 116, 56 wide, has its centre at 144, so a caption 200 wide starts at 44, or at 36
// with a shift of 8.
void placeCentredUnder(juce::TextEditor& caption, const juce::Component& control, int y, int w, int h, int shift = 0)
{
    caption.setBounds(control.getBounds().getCentreX() - w / 2 - shift, y, w, h);
}

// Used both to show the gain control and to choose the next mode on a click, which must agree.
// These products are a subset of the ones that get the Trimora button: 68 has the button but no
// manual steps.
bool isManualGainProduct(int product)
{
    return hasIn({ 86, 95, 99 }, product);
}

} // namespace

// ---- Shared pictures -------------------------------------------------------------------------

std::unique_ptr<juce::Drawable> wirelessPictures::fromSvg(const char* svg)
{
    // The length leaves out the terminating zero. The result is null when the data cannot be read
    // as a picture, which is why users of these pictures test them before use.
    return juce::Drawable::createFromImageData(svg, std::strlen(svg));
}

// Returns null when the picture is missing or is not a composite. The action is stored in
// control.press, and the owner's mouseDown runs it; the title is a function, so it is translated
// when it is asked for.
std::unique_ptr<PressableComponent<juce::DrawableComposite>> wirelessPictures::helpIcon(std::function<void()> opens)
{
    auto picture = fromSvg(helpIconSvg);
    auto* composite = dynamic_cast<juce::DrawableComposite*>(picture.get());
    if (composite == nullptr)
        return nullptr;
    composite->replaceColour(juce::Colours::black, juce::Colours::white);
    auto icon = std::make_unique<PressableComponent<juce::DrawableComposite>>(*composite);
    icon->control = { .role = juce::AccessibilityRole::button,
                      .title = [] { return juce::translate("Trimora") + " " + juce::translate("Help"); },
                      .press = std::move(opens) };
    return icon;
}

std::unique_ptr<juce::Drawable> wirelessPictures::receiverBadge()
{
    return fromSvg(receiverBadgeSvg);
}

std::unique_ptr<juce::Drawable> wirelessPictures::transmitterBadge(int index)
{
    // Any index other than 1 gives the first picture, so the array is not read out of range.
    return fromSvg(transmitterBadgeSvgs[index == 1 ? 1 : 0]);
}

std::unique_ptr<juce::Drawable> wirelessPictures::outputIcon()
{
    return fromSvg(outputIconSvg);
}

std::unique_ptr<juce::Drawable> wirelessPictures::microphone()
{
    return fromSvg(microphoneSvg);
}

void wirelessPictures::openGainModeHelp()
{
    platform::urlLauncher().open(std::string(wirelessHelp::siteAddress) + wirelessHelp::dovraGainModePath);
}

void wirelessPictures::setUpCaption(juce::TextEditor& caption)
{
    // A text editor's font applies to text added after it; a caption whose text came first
    // would keep the default font, and setting the same text again changes nothing.
    caption.applyFontToAllText(makeAppFont(0, 1.0f).withPointHeight(11.0f));
    // From here on the editor is made to behave like a label: wrapped and centred text without
    // scrollbars, with clicks passing through to what lies below.
    caption.setReadOnly(true);
    caption.setMultiLine(true, true);
    caption.setScrollbarsShown(false);
    caption.setInterceptsMouseClicks(false, false);
    caption.setJustification(juce::Justification::centredTop);
    // Background, outlines, shadow and caret all become transparent, so that nothing but the text
    // is seen.
    for (int id : std::initializer_list<int> { juce::TextEditor::backgroundColourId, juce::TextEditor::highlightColourId,
                    juce::TextEditor::outlineColourId, juce::TextEditor::shadowColourId,
                    juce::TextEditor::focusedOutlineColourId, juce::CaretComponent::caretColourId })
        caption.setColour(id, juce::Colours::transparentBlack);
    caption.setColour(juce::TextEditor::textColourId, juce::Colours::white);
    caption.setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::white);
}

// ---- Transmitter-through panel ---------------------------------------------------------------

DovraSettings::TxThruSettings::TxThruSettings(TessivSession& s, int i) : session(s), index(i)
{
    transmitterBadge = wirelessPictures::transmitterBadge(index);
    if (transmitterBadge != nullptr)
        addAndMakeVisible(*transmitterBadge);

    // The captions get their text before the buttons are set up, because each button takes its
    // description from its caption.
    for (auto* caption : { &trimoraCaption, &padCaption, &micGainCaption })
        wirelessPictures::setUpCaption(*caption);
    setCaptionText(trimoraCaption, juce::translate("Trimora"));
    setCaptionText(padCaption, juce::translate("-6_DB_PAD"));
    setCaptionText(micGainCaption, juce::translate("Mic Gain"));
    padCaption.setAccessible(false);
    micGainCaption.setAccessible(false);

    trimoraButton.imageIndentRatio.set(0.19f);
    trimoraButton.addListener(this);
    trimoraButton.setDescription(trimoraCaption.getText());
    trimoraHelpIcon = wirelessPictures::helpIcon([] { wirelessPictures::openGainModeHelp(); });
    if (trimoraHelpIcon != nullptr)
    {
        // The icon takes the clicks itself and its inner shapes do not, so the event's component
        // is the icon, which is what mouseDown compares with.
        trimoraHelpIcon->setInterceptsMouseClicks(true, false);
        trimoraHelpIcon->addMouseListener(this, false);
        addChildComponent(*trimoraHelpIcon);
    }
    padButton.imageIndentRatio.set(0.18f);
    padButton.addListener(this);
    padButton.setDescription(padCaption.getText());
    micGainButton.setDescription(micGainCaption.getText());

    // Added hidden: which of these are shown depends on the product and is decided in
    // OnProductIdChanged.
    for (juce::Component* c : { (juce::Component*) &trimoraCaption, (juce::Component*) &trimoraButton,
                                (juce::Component*) &padCaption, (juce::Component*) &padButton,
                                (juce::Component*) &micGainButton, (juce::Component*) &micGainCaption })
        addChildComponent(c);

    // These two last as long as the panel, unlike the connections to a device's record, which are
    // replaced with each target.
    lifeConnections.push_back(target.changing.connect([this](UID u) { OnTargetChanging(u); }));
    lifeConnections.push_back(target.changed.connect([this](UID u) { OnTargetChanged(u); }));
    lookAndFeelChanged();
}

DovraSettings::TxThruSettings::~TxThruSettings()
{
    // The target is cleared while its handlers are still connected, so that OnTargetChanging can
    // let go of the device's record. With the two steps swapped, nothing would hear of the change.
    target.set(BaseSessionInfo::noDevice);
    lifeConnections.clear();
    if (trimoraHelpIcon != nullptr)
        trimoraHelpIcon->removeMouseListener(this);
}

// Has to drop every connection that OnTargetChanged and OnProductIdChanged make; one left over
// would let the previous device go on drawing into this panel.
void DovraSettings::TxThruSettings::OnTargetChanging(UID)
{
    trimoraConnection.disconnect();
    padConnection.disconnect();
    productIdConnection.disconnect();
    micGainConnection.disconnect();
}

void DovraSettings::TxThruSettings::OnTargetChanged(UID uid)
{
    // This value is in none of the product lists, so without a device OnProductIdChanged hides all
    // the controls.
    unsigned short product = 65535;
    auto& record = session.FindDevice(uid).info;
    if (uid != BaseSessionInfo::noDevice)
    {
        productIdConnection = record.transmitterProductId.changed.connect([this](unsigned short p) { OnProductIdChanged(p); });
        product = record.transmitterProductId.get();
    }
    // Carries a gain step chosen on the button into the record of the target at that moment. It
    // does nothing while the step is only being shown, or while the mode is below 2, where no
    // manual step applies.
    micGainConnection = micGainButton.value.changed.connect([this](int gain) {
        auto& info = session.FindDevice(target.get()).info;
        if (showingMicGain || (int) info.trimoraMode.get() < 2)
            return;
        // Manual modes are the gain step plus 2: step 3 is stored as level 3 and mode 5. The level
        // goes first, so that whoever hears of the new mode already finds the matching level.
        info.trimoraLevel.set((unsigned char) gain);
        info.trimoraMode.set(WirelessDevice::TrimoraMode(gain + 2));
    });
    OnProductIdChanged(product);
}

// Runs for a new target and again when the device reports another product. The Trimora and pad
// lists have no product in common, so at most one of the two buttons is shown, and they can share
// one place in the layout.
void DovraSettings::TxThruSettings::OnProductIdChanged(unsigned short product)
{
    auto& record = session.FindDevice(target.get()).info;
    const bool trimora = hasIn({ 68, 86, 95, 99 }, product);
    const bool pad = hasIn({ 30, 41, 45 }, product);
    const bool micGain = isManualGainProduct(product);
    if (trimora)
    {
        trimoraConnection = record.trimoraMode.changed.connect([this](WirelessDevice::TrimoraMode m) { OnTrimoraChanged(m); });
        // The connection brings later changes only, so the present value is drawn by hand.
        OnTrimoraChanged(record.trimoraMode.get());
    }
    else if (pad)
    {
        padConnection = record.lavGain.changed.connect([this](unsigned char v) { OnPadChanged(v); });
        OnPadChanged(record.lavGain.get());
    }
    if (transmitterBadge != nullptr)
        transmitterBadge->setAlpha(target.get() != BaseSessionInfo::noDevice ? 1.0f : halfTransparent);
    trimoraCaption.setVisible(trimora);
    trimoraButton.setVisible(trimora);
    if (trimoraHelpIcon != nullptr)
        trimoraHelpIcon->setVisible(trimora);
    padCaption.setVisible(pad);
    padButton.setVisible(pad);
    micGainCaption.setVisible(micGain);
    micGainButton.setVisible(micGain);
    // The layout depends on whether the gain caption is visible, so it is redone after the
    // visibility is set, even though the size is the same.
    resized();
}

void DovraSettings::TxThruSettings::OnTrimoraChanged(WirelessDevice::TrimoraMode mode)
{
    // A mode past the manual steps is drawn as off at the first step.
    const int m = (int) WirelessDomains::trimoraMode.drawnCode(mode).value_or(WirelessDevice::TrimoraMode::off);
    LumoSettingsBase::autoGainModeChoices(m, trimoraButton);
    const bool manual = m >= 2;
    if (manual)
    {
        // Setting the value can run the handler connected in OnTargetChanged. When the record's
        // mode is not one the domain holds, the flag stops that handler, so the step drawn in its
        // place is not written over the device's mode. The flag falls back at the end of this
        // block. A mode of 5 shows step 3.
        const juce::ScopedValueSetter<bool> showing(showingMicGain, ! WirelessDomains::trimoraMode.holds(mode));
        micGainButton.value.set(m - 2);
    }
    // Outside the manual modes the gain control stays in place, dimmed and disabled, so the layout
    // does not jump as the mode changes.
    setCaptionAlpha(micGainCaption, manual);
    micGainButton.setEnabled(manual);
    micGainCaption.setEnabled(manual);
}

void DovraSettings::TxThruSettings::OnPadChanged(unsigned char pad)
{
    LumoSettingsBase::onOffChoices(pad, padButton);
}

// Looks the record up anew at each click and changes only the record; the buttons are redrawn
// through the handlers connected to it.
void DovraSettings::TxThruSettings::buttonClicked(juce::Button* button)
{
    auto& record = session.FindDevice(target.get()).info;
    if (button == &padButton)
        record.lavGain.set(record.lavGain.get() == 0 ? 1 : 0);
    else if (button == &trimoraButton)
    {
        // The button cycles through off, mode 1 and a third state. For a product with manual steps
        // the third state returns to the last gain step: with level 3 the modes run 0, 1, 5, 0.
        // For others they run 0, 1, 2, 0. Any mode from 2 upwards goes back to 0.
        const auto uid = target.get();
        const bool manual = BaseSessionInfo::isTxThru(uid.type) && isManualGainProduct(record.transmitterProductId.get());
        const int mode = (int) record.trimoraMode.get();
        int next = 0;
        if (mode == 0)
            next = 1;
        else if (mode == 1)
            next = manual ? 2 + record.trimoraLevel.get() : 2;
        record.trimoraMode.set(WirelessDevice::TrimoraMode(next));
    }
}

void DovraSettings::TxThruSettings::mouseDown(const juce::MouseEvent& e)
{
    // The panel's own clicks arrive here too, so the component is checked before the help is
    // opened.
    if (trimoraHelpIcon != nullptr && e.eventComponent == trimoraHelpIcon.get())
        trimoraHelpIcon->control.press();
}

void DovraSettings::TxThruSettings::lookAndFeelChanged()
{
    setControlColours(trimoraButton);
    setControlColours(padButton);
    auto off = createArtworkDrawable("pad-off.svg");
    auto on = createArtworkDrawable("pad-on.svg");
    // Both pictures are needed; if either is missing, the button keeps the images it had. Grey
    // marks the pad as off, blue as on.
    if (off != nullptr && on != nullptr)
    {
        off->replaceColour(juce::Colours::black, juce::Colour(buttonRim));
        on->replaceColour(juce::Colours::black, juce::Colour(activeBlue));
        setButtonImagesRecoloured(padButton, off, on, {}, {}, {});
    }
    for (auto* caption : { &trimoraCaption, &padCaption, &micGainCaption })
        caption->applyColourToAllText(juce::Colours::white);
}

void DovraSettings::TxThruSettings::resized()
{
    const int w = getWidth();
    if (transmitterBadge != nullptr)
        transmitterBadge->setBounds((w - 43) / 2, 0, 43, std::min(20, getHeight()));
    // With the gain control there are two buttons, at 10 and 86. Without it the single 56 wide
    // button stands at 48, the middle of the 152 that the page gives this panel.
    const bool withGain = micGainCaption.isVisible();
    const int buttonX = withGain ? 10 : 48;
    trimoraButton.setBounds(buttonX, 34, 56, 56);
    padButton.setBounds(buttonX, 34, 56, 56);
    micGainButton.setBounds(86, 34, 56, 56);
    // Placed 8 left of the button's centre to leave room for the help icon: without the gain
    // control the button's centre is at 76 and the caption's at 68. The pad caption has no icon
    // and stays centred.
    trimoraCaption.setBounds(withGain ? -10 : 28, 89, 80, 40);
    padCaption.setBounds(withGain ? -2 : 36, 89, 80, 40);
    micGainCaption.setBounds(74, 89, 80, 40);
    if (trimoraHelpIcon != nullptr)
        trimoraHelpIcon->setBounds(withGain ? 61 : 99, 98, 11, 11);
}

// ---- Page ------------------------------------------------------------------------------------

DovraSettings::DovraSettings(TessivSession& s, sigslot::signal_st<>& diagnostics, Property_Base<UID>& current,
                             Property_Base<bool>& accessible)
    : LumoSettingsBase(s, diagnostics, current, 137, false, accessible)
{
    receiverBadge = wirelessPictures::receiverBadge();
    transmitterBadge = wirelessPictures::transmitterBadge(0);
    outputIcon = wirelessPictures::outputIcon();
    // A picture that could not be created is left out. The others start hidden, and
    // OnTargetChanged shows those that fit the device.
    for (auto* d : { receiverBadge.get(), transmitterBadge.get(), outputIcon.get() })
        if (d != nullptr)
            addChildComponent(d);

    // The index selects the badge here and the transmitter type in BindTxThruPanels, so the two
    // must keep the same order.
    for (int i = 0; i < 2; ++i)
        txThruPanels[(size_t) i] = std::make_unique<TxThruSettings>(s, i);

    ledsCaption.setVisible(true);
    ledsCaption.setAccessible(false);
    ledsButton.setVisible(true);
    ledsButton.setDescription(ledsCaption.getText());

    gainCaption.setText(juce::translate("Level"));
    gainCaption.setAccessible(false);
    coarseGainButton.setDescription(gainCaption.getText());

    micCaption.setText(juce::translate("DOVRA_MIC"));
    micCaption.setAccessible(false);
    addChildComponent(micCaption);
    micButton.imageIndentRatio.set(0.19f);
    micButton.addListener(this);
    micButton.setDescription(micCaption.getText());
    addAndMakeVisible(micButton);

    trimoraCaption.setText(juce::translate("Trimora"));
    trimoraCaption.setAccessible(false);
    addAndMakeVisible(trimoraCaption);
    trimoraButton.imageIndentRatio.set(0.19f);
    trimoraButton.addListener(this);
    trimoraButton.setDescription(trimoraCaption.getText());
    addAndMakeVisible(trimoraButton);

    trimoraHelpIcon = wirelessPictures::helpIcon([] { wirelessPictures::openGainModeHelp(); });
    if (trimoraHelpIcon != nullptr)
    {
        trimoraHelpIcon->setInterceptsMouseClicks(true, false);
        trimoraHelpIcon->addMouseListener(this, false);
        addAndMakeVisible(*trimoraHelpIcon);
    }

    for (auto& panel : txThruPanels)
        addChildComponent(*panel);

    // Pairs each control with its caption. resized() walks this list to place the captions, so a
    // control added to the header needs a row here.
    headerControls.push_back({ &trimoraButton, &trimoraCaption, 97 });
    headerControls.push_back({ &coarseGainButton, &gainCaption, 77 });
    headerControls.push_back({ &micButton, &micCaption, 77 });
    headerControls.push_back({ &channelModeButton, &channelModeCaption, 67 });
    headerControls.push_back({ &ledsButton, &ledsCaption, 97 });
    for (auto& row : headerControls)
    {
        const auto text = row.caption->getText();
        wirelessPictures::setUpCaption(*row.caption);
        row.caption->setText(text, false);
    }

    // Connected after the child components exist, because the handlers use them, the two panels
    // without any null test.
    lifeConnections.push_back(target.changing.connect([this](UID u) { OnTargetChanging(u); }));
    lifeConnections.push_back(target.changed.connect([this](UID u) { OnTargetChanged(u); }));
    registryConnection = session.deviceChanged.connect([this](UID u) { OnSessionDevicesChanged(u); });
    lookAndFeelChanged();
}

DovraSettings::~DovraSettings()
{
    // The session's signal goes first, so that no device change can rebind the panels during the
    // teardown. Then the target is cleared while its handlers can still release the record, and
    // only after that are those handlers disconnected.
    registryConnection.disconnect();
    target.set(BaseSessionInfo::noDevice);
    lifeConnections.clear();
    if (trimoraHelpIcon != nullptr)
        trimoraHelpIcon->removeMouseListener(this);
}

// Must cover each connection made in OnTargetChanged, including the ones made only for a receiver.
void DovraSettings::OnTargetChanging(UID)
{
    trimoraConnection.disconnect();
    ledsConnection.disconnect();
    coarseGainConnection.disconnect();
    channelModeConnection.disconnect();
    micConnection.disconnect();
    modeEditableConnection.disconnect();
}

void DovraSettings::OnTargetChanged(UID uid)
{
    // The panels are released before anything else, so they are unbound on every path: without a
    // device, for a transmitter, and for a receiver until BindTxThruPanels finds its partners.
    for (auto& panel : txThruPanels)
        panel->target.setAlways(BaseSessionInfo::noDevice);

    auto& record = session.FindDevice(uid).info;
    // Tests the record that was found, not the uid passed in, so a record without a device of its
    // own ends here as well.
    if (record.uid == BaseSessionInfo::noDevice)
    {
        resized();
        return;
    }

    trimoraConnection = record.trimoraMode.changed.connect(
        [this](WirelessDevice::TrimoraMode m) { autoGainModeChoices((int) m, trimoraButton); });
    ledsConnection = record.ledsBrightness.changed.connect(
        [this](WirelessDevice::LEDsBrightnessType v) { ledsBrightnessChoices(*this, (int) v); });
    // The connections above report later changes only; the current values are drawn by direct
    // calls, here and for the receiver below.
    autoGainModeChoices((int) record.trimoraMode.get(), trimoraButton);
    ledsBrightnessChoices(*this, (int) record.ledsBrightness.get());

    // Level, channel mode, microphone and the two panels belong to a receiver only. Any other
    // device gets just the Trimora and LED buttons and the transmitter badge.
    const bool receiver = uid.type == BaseSessionInfo::DovraRx;
    if (receiver)
    {
        coarseGainConnection = record.coarseGain.changed.connect(
            [this](WirelessDevice::CoarseGain g) { lowHighMidChoices(*this, (int) g); });
        channelModeConnection = record.receiverOption.changed.connect(
            [this](unsigned char m) { channelModeChoices(*this, m); });
        // The field names do not match the controls they serve here: pairingOption holds the state
        // of the microphone button, receiverOption the channel mode, and pairingComplete whether
        // the channel mode may be changed.
        micConnection = record.pairingOption.changed.connect([this](unsigned char v) { OnMicChanged(v); });
        modeEditableConnection = record.pairingComplete.changed.connect([this](bool v) { OnModeEditableChanged(v); });
        OnMicChanged(record.pairingOption.get());
        channelModeChoices(*this, record.receiverOption.get());
        lowHighMidChoices(*this, (int) record.coarseGain.get());
        OnModeEditableChanged(record.pairingComplete.get());
        BindTxThruPanels();
    }

    for (juce::Component* c : { (juce::Component*) &gainCaption, (juce::Component*) &coarseGainButton,
                                (juce::Component*) &channelModeCaption, (juce::Component*) &channelModeButton,
                                (juce::Component*) &micCaption, (juce::Component*) &micButton,
                                (juce::Component*) txThruPanels[0].get(), (juce::Component*) txThruPanels[1].get(),
                                (juce::Component*) receiverBadge.get(), (juce::Component*) outputIcon.get() })
        if (c != nullptr)
            c->setVisible(receiver);
    if (transmitterBadge != nullptr)
        transmitterBadge->setVisible(! receiver);

    setBounds(getX(), getY(), 1, 230);
    // Called directly because setBounds calls it only when the size changes, while the positions
    // also depend on the type of the device.
    resized();
}

// The uid is ignored: any device that comes or goes may be one of the receiver's transmitters, so
// both panels are looked up again.
void DovraSettings::OnSessionDevicesChanged(UID)
{
    if (target.get().type == BaseSessionInfo::DovraRx)
        BindTxThruPanels();
}

// A transmitter belongs to the receiver when it is active and has the same id; the type picks the
// panel. For a receiver with id 42 and only a TxThru2 with id 42 active, the first panel gets no
// device and the second gets that one. Both panels are set each time, so a transmitter that has
// left the list frees its panel.
void DovraSettings::BindTxThruPanels()
{
    const auto receiverId = target.get().id;
    const auto active = session.GetActiveDeviceUids();
    for (int slot = 0; slot < 2; ++slot)
    {
        const auto type = slot == 0 ? BaseSessionInfo::TxThru1 : BaseSessionInfo::TxThru2;
        UID found = BaseSessionInfo::noDevice;
        for (const auto& uid : active)
            if (uid.type == type && uid.id == receiverId)
            {
                found = uid;
                break;
            }
        txThruPanels[(size_t) slot]->target.set(found);
    }
}

void DovraSettings::OnMicChanged(unsigned char value)
{
    // Any value but 0 counts as on. The state is set without notification, as it comes from the
    // record and is not a click.
    micButton.setToggleState(value != 0, juce::dontSendNotification);
    const auto text = juce::translate(value != 0 ? "On" : "Off");
    if (micButton.getButtonText() != text)
    {
        micButton.setButtonText(text);
        micButton.repaint();
    }
}

void DovraSettings::OnModeEditableChanged(bool editable)
{
    channelModeEnabled = editable;
    channelModeButton.setEnabled(editable);
    setCaptionAlpha(channelModeCaption, editable);
}

void DovraSettings::mouseDown(const juce::MouseEvent& e)
{
    if (trimoraHelpIcon != nullptr && e.eventComponent == trimoraHelpIcon.get())
        trimoraHelpIcon->control.press();
}

void DovraSettings::buttonClicked(juce::Button* button)
{
    // The base sees every click first and deals with its own controls; the code below adds the two
    // buttons that belong to this page.
    LumoSettingsBase::buttonClicked(button);
    auto& record = session.FindDevice(target.get()).info;
    if (button == &micButton)
        record.pairingOption.set(record.pairingOption.get() == 0 ? 1 : 0);
    else if (button == &trimoraButton)
    {
        const int mode = (int) record.trimoraMode.get();
        // Cycles 0, 1, 2 and back to 0. Unlike in the panels there are no manual steps here, and a
        // mode above 2 is left as it is.
        if (mode >= 0 && mode <= 2)
            record.trimoraMode.set(WirelessDevice::TrimoraMode((mode + 1) % 3));
    }
}

void DovraSettings::lookAndFeelChanged()
{
    // The base goes first, so that the colours set below are the ones that remain.
    LumoSettingsBase::lookAndFeelChanged();
    setControlColours(ledsButton);
    setControlColours(micButton);
    setControlColours(trimoraButton);
    // Two separate pictures are made because each state gets its own colour, grey for off and blue
    // for on.
    auto off = wirelessPictures::microphone();
    auto on = wirelessPictures::microphone();
    if (off != nullptr && on != nullptr)
        setButtonImagesRecoloured(micButton, off, on, juce::Colour(inactiveGrey), juce::Colour(activeBlue), {});
}

void DovraSettings::resized()
{
    LumoSettingsBase::resized();
    const auto area = headerArea;
    // Each size is limited by what is left of the area, so a low header shrinks the controls
    // instead of letting them run past its lower edge. With an area 60 high starting at 0, top is
    // 11, rest 49 and controlY 45, which leaves 15 of the 56 for the buttons.
    const int top = area.getY() + std::min(11, area.getHeight());
    const int rest = area.getBottom() - top;
    const int iconHeight = std::min(20, rest);
    const int controlY = top + std::min(34, rest);
    const int controlHeight = std::max(0, std::min(56, area.getBottom() - controlY));
    const int captionY = area.getY() + 100;
    const bool receiver = target.get().type == BaseSessionInfo::DovraRx;
    const int x0 = area.getX();

    // The receiver's buttons are 56 wide with gaps of 20, so they start every 76: 40, 116, 192,
    // 268, 344. The badge is centred over the first two, which span 132, and the output icon over
    // the last three, which span 208.
    if (receiver)
    {
        if (receiverBadge != nullptr)
            receiverBadge->setBounds(x0 + 40 + (132 - 45) / 2, top, 45, iconHeight);
        micButton.setBounds(x0 + 40, controlY, 56, controlHeight);
        trimoraButton.setBounds(x0 + 116, controlY, 56, controlHeight);
        if (outputIcon != nullptr)
            outputIcon->setBounds(x0 + 192 + (208 - 20) / 2, top + (iconHeight - 14) / 2, 20, std::min(14, iconHeight));
        channelModeButton.setBounds(x0 + 192, controlY, 56, controlHeight);
        coarseGainButton.setBounds(x0 + 268, controlY, 56, controlHeight);
        ledsButton.setBounds(x0 + 344, controlY, 56, controlHeight);
        txThruPanels[0]->setBounds(x0 + 466, top, 152, rest);
        txThruPanels[1]->setBounds(x0 + 674, top, 152, rest);
    }
    else
    {
        // The two buttons of a transmitter keep the same step of 76, from 377 to 453, and the
        // badge sits over their span of 132.
        if (transmitterBadge != nullptr)
            transmitterBadge->setBounds(x0 + 377 + (132 - 45) / 2 + 5, top, 45, iconHeight);
        trimoraButton.setBounds(x0 + 377, controlY, 56, controlHeight);
        ledsButton.setBounds(x0 + 453, controlY, 56, controlHeight);
    }

    // Runs after the controls are placed, because each caption is centred on its control's new
    // bounds. The Trimora caption moves 8 to the left, as in the panels.
    for (auto& row : headerControls)
        placeCentredUnder(*row.caption, *row.control, captionY, 200, 40, row.control == &trimoraButton ? 8 : 0);

    if (trimoraHelpIcon != nullptr)
        trimoraHelpIcon->setBounds((receiver ? 172 : 432) - 5, area.getY() + 114 - 5, 11, 11);
}
