/*
 * Shows and edits one wireless receiver or transmitter: `target` names the device, and its record
 * in the session holds the values. A change of `target` first cuts the ties to the former device
 * in OnTargetChanging; OnTargetChanged then connects to the new record and draws its present
 * values. A click on a setting writes to the record, and the record's change signal redraws the
 * page, so changes by the user and by the device take the same path. A receiver page also builds
 * up to two nested pages of this same class for its transmitters. RefreshRows picks the controls
 * that show, PageHeight the page's height, and resized places the parts, so these three have to
 * agree.
 */
#include "ui/wireless/SkarnSettings.h"

#include "platform/UrlLauncher.h"
#include "session/TessivSession.h"
#include "ui/console/config/FillComponent.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/CallOut.h"
#include "ui/kit/Fonts.h"
#include "ui/wireless/DovraSettings.h"
#include "ui/wireless/GainModeItem.h"
#include "ui/wireless/SkarnRoutingPopup.h"
#include "ui/wireless/WirelessConfirmation.h"
#include "ui/wireless/WirelessHelpLinks.h"
#include "ui/wireless/WirelessStorage.h"
#include "videoconsole/model/PropertyLinks.h"

#include <algorithm>

namespace {

using UID = BaseSessionInfo::UID;

// The colours are ARGB with the alpha byte first, so 0xFF makes each of them opaque.
constexpr juce::uint32 skarnGrey = 0xFF444548;
constexpr juce::uint32 skarnRim = 0xFF656565;
constexpr juce::uint32 skarnBlue = 0xFF4681CD;
constexpr juce::uint32 skarnInactive = 0xFF848484;
constexpr juce::uint32 skarnRed = 0xFFCD5E46;
constexpr juce::uint32 skarnApplyGreen = 0xFF008937;
constexpr int captionPitch = 77;

const char* const headsetBadgeSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="81" height="21" viewBox="0 0 81 21">)"
    R"(<path d="M3 12V10a7 7 0 0 1 14 0v2" fill="none" stroke="#FFFFFF" stroke-width="1.6"/>)"
    R"(<rect x="1.5" y="11" width="4" height="6" rx="1.2" fill="#FFFFFF"/><rect x="14.5" y="11" width="4" height="6" rx="1.2" fill="#FFFFFF"/>)"
    R"(<path d="M4 16.5c0 2.5 2.5 3.5 6 3.5" fill="none" stroke="#FFFFFF" stroke-width="1.2"/>)"
    R"(<text x="24" y="15.5" font-family="sans-serif" font-size="13" fill="#FFFFFF">Headset</text></svg>)";
const char* const presetArrowSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6" viewBox="0 0 8 6"><path d="M0 0h8L4 6z" fill="#767676"/></svg>)";
const char* const plugInSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="20" viewBox="0 0 14 20"><path d="M9 0L1 11h5l-2 9 9-12H8z" fill="#000000"/></svg>)";
const char* const timeoutSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="21" height="20" viewBox="0 0 21 20">)"
    R"(<path d="M11 2a8 8 0 1 1-7.6 5.5" fill="none" stroke="#000000" stroke-width="1.6"/><path d="M1 3l2.5 5 4-3.2z" fill="#000000"/>)"
    R"(<path d="M11 5.5V10.5l3.5 2" fill="none" stroke="#000000" stroke-width="1.6"/></svg>)";
const char* const safetySvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="36" height="22" viewBox="0 0 36 22">)"
    R"(<rect x="0" y="0" width="36" height="9" rx="4.5" fill="#24FF00"/><rect x="0" y="13" width="22" height="9" rx="4.5" fill="#24FF00" fill-opacity="0.6"/></svg>)";
const char* const timecodeSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="18" viewBox="0 0 16 18">)"
    R"(<circle cx="8" cy="10" r="7" fill="none" stroke="#FFB800" stroke-width="1.6"/><rect x="6" y="0" width="4" height="2" fill="#FFB800"/>)"
    R"(<path d="M8 5v5l3 2" fill="none" stroke="#FFB800" stroke-width="1.6"/></svg>)";

bool skarnTypeIn(std::initializer_list<int> set, int v)
{
    return std::find(set.begin(), set.end(), v) != set.end();
}

// Handlers run on each refresh, often with an unchanged value, so the text is compared first and
// an equal one costs no repaint.
void showText(juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
    {
        button.setButtonText(text);
        button.repaint();
    }
}

// Gives the off and the on state the same picture. A null picture leaves the button with the
// images it has, so a missing drawing does no harm to the caller.
void setBothImages(juce::DrawableButton& button, std::unique_ptr<juce::Drawable> picture)
{
    if (picture == nullptr)
        return;
    // The copy is made before the call because the helper takes two separate drawables, one for
    // each state.
    auto copy = picture->createCopy();
    setButtonImagesRecoloured(button, copy, picture, {}, {}, {});
}

// Passes null straight through, so a call can be wrapped around a loader that may find no picture;
// the caller still has to test the result. The drawable is changed in place, not copied.
std::unique_ptr<juce::Drawable> recoloured(std::unique_ptr<juce::Drawable> d, juce::Colour from, juce::Colour to)
{
    if (d != nullptr)
        d->replaceColour(from, to);
    return d;
}

// Off and on get the same grey, so a button's toggle state is told by its picture and text and not
// by its background.
void skarnControlColours(ColouredDrawableButton& b)
{
    b.offColour = juce::Colour(skarnGrey);
    b.onColour = juce::Colour(skarnGrey);
    b.borderColour = juce::Colour(skarnRim);
    b.fillColour = juce::Colour(skarnGrey);
}

// A control and its caption are separate components; switching them together keeps a caption from
// being left behind alone.
void setCaptionShown(juce::Component& control, juce::TextEditor& caption, bool shown)
{
    control.setVisible(shown);
    caption.setVisible(shown);
}

} // namespace

// ---- Construction ------------------------------------------------------------------------------

SkarnSettings::SkarnSettings(TessivSession& s, sigslot::signal_st<>& diagnostics, Property_Base<UID>& current,
                             LumoDiskFormatter& formatter, Property_Base<bool>& accessible, platform::Clock* c)
    : LumoSettingsBase(s, diagnostics, current, topHeight, true, accessible), diskFormatter(formatter),
      clock(c != nullptr ? *c : platform::systemClock())
{
    routingIcon = wirelessPictures::outputIcon();
    headsetBadge = wirelessPictures::fromSvg(headsetBadgeSvg);
    applyButton.setButtonText(juce::translate("Apply"));
    discardButton.setButtonText(juce::translate("Discard"));

    // The panel and the band have to exist before the table of children further down, which takes
    // the band's raw pointer.
    timeCodePanel = std::make_unique<TimeCodePanel>();
    dropoutBand = std::make_unique<FillComponent>(juce::Colour(skarnGrey), 0, 3.0f);
    dropoutLabel.setText(juce::translate("Drop Out Markers"), juce::dontSendNotification);
    dropoutLabel.setFont(makeAppFont(1, 1.0f).withPointHeight(14.0f));
    dropoutLabel.setJustificationType(juce::Justification::centredRight);
    dropoutLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    dropoutHint.setText(juce::translate("When enabled, dropout zones and markers will be shown on onboard recordings."),
                        juce::dontSendNotification);
    dropoutHint.setFont(makeAppFont(0, 1.0f).withPointHeight(11.0f));
    dropoutHint.setJustificationType(juce::Justification::centredLeft);
    dropoutHint.setColour(juce::Label::textColourId, juce::Colours::white);
    dropoutToggle.setDescription(dropoutLabel.getText());

    routingPopup = std::make_unique<SkarnRoutingPopup>();
    gainModePopover = std::make_unique<GainModePopover>();
    // lifeConnections lasts as long as the page. The numbered `connections` belong to the current
    // target and are cut at each change of target, with slot 16 as the exception.
    lifeConnections.push_back(gainModePopover->gainMode.changed.connect(
        [this](WirelessDevice::OutputGainMode m) { gainModePopover->OnGainModeChanged(m); }));

    storage = std::make_unique<WirelessStorage>(s, formatter);
    powerLabel.setJustificationType(juce::Justification::centredLeft);

    // Children, each hidden until the binding shows it unless it is always there.
    addChildComponent(*storage);
    // Either picture may be null when its drawing could not be made, so each later use tests the
    // pointer too.
    for (auto* d : { routingIcon.get(), headsetBadge.get() })
        if (d != nullptr)
            addChildComponent(d);
    struct Child
    {
        juce::Component* c;
        bool shown;
    };
    // The flag is just the state before the first target. OnTargetChanged, OnChargeCaseChanged and
    // RefreshRows set the visibility by kind of device afterwards; a control that is missing here
    // would never be drawn.
    const Child children[] = {
        { &routingButton, false },      { &routingCaption, false },     { &applyButton, false },
        { &discardButton, false },      { &gainModeButton, false },     { &gainModeCaption, false },
        { &fineGainButton, false },     { &fineGainCaption, false },    { &presetGainButton, false },
        { &presetGainCaption, false },  { &volumeButton, false },       { &volumeCaption, false },
        { &volumeButton2, false },      { &volumeCaption2, false },     { &micGainButton, false },
        { &micGainCaption, false },     { &backlightButton, false },    { &backlightCaption, false },
        { &buttonModeButton, true },    { &buttonModeCaption, true },   { &muteButtonButton, false },
        { &muteButtonCaption, false },  { &plugInDetectButton, false }, { &plugInDetectCaption, false },
        { &trimoraButton, true },       { &trimoraCaption, true },      { &ledsCaption, false },
        { &recModeButton, true },       { &recModeCaption, true },      { &hpfButton, false },
        { &hpfCaption, false },         { &timeoutButton, false },      { &timeoutCaption, false },
        { dropoutBand.get(), false },   { &dropoutLabel, false },       { &dropoutToggle, false },
        { &dropoutHint, false },
    };
    // Children are added in table order, which is also the drawing order: a later row lies above
    // an earlier one where they overlap.
    for (const auto& child : children)
    {
        if (child.shown)
            addAndMakeVisible(child.c);
        else
            addChildComponent(child.c);
    }
    // The address is put together when the icon is pressed, not here, so it follows the target the
    // page has at that moment.
    trimoraHelpIcon = wirelessPictures::helpIcon([this] { platform::urlLauncher().open(TrimoraHelpAddress().toStdString()); });
    if (trimoraHelpIcon != nullptr)
    {
        // The icon takes the clicks itself and its own children take none. That makes the icon the
        // event's component, which is what mouseDown compares against.
        trimoraHelpIcon->setInterceptsMouseClicks(true, false);
        trimoraHelpIcon->addMouseListener(this, false);
        addAndMakeVisible(*trimoraHelpIcon);
    }

    // The fine gain, volume and mic gain controls are not listened to: their values travel through
    // property links or, for the mic gain, through slot 16.
    for (SettingsButton* b : { &routingButton, &gainModeButton, &backlightButton, &buttonModeButton, &muteButtonButton,
                               &plugInDetectButton, &trimoraButton, &recModeButton, &timeoutButton })
    {
        skarnControlColours(*b);
        b->addListener(this);
    }
    skarnControlColours(presetGainButton);
    skarnControlColours(hpfButton);
    presetGainButton.addListener(this);
    hpfButton.addListener(this);
    // The switch shows the device's value only.
    hpfButton.setClickingTogglesState(false);
    for (auto* b : { &applyButton, &discardButton })
    {
        b->setComponentID(diagnosticsStyle);
        b->addListener(this);
    }
    applyButton.setColour(juce::TextButton::buttonColourId, juce::Colour(skarnApplyGreen));
    dropoutToggle.setComponentID(iosStyle);
    // As with the HPF button, a click does not flip the switch by itself. buttonClicked writes the
    // record, and OnDropoutMarkersChanged then sets the switch to what the record holds.
    dropoutToggle.setClickingTogglesState(false);
    dropoutToggle.addListener(this);

    backlightButton.imageIndentRatio.set(0.19f);
    plugInDetectButton.imageIndentRatio.set(0.175f);
    trimoraButton.imageIndentRatio.set(0.19f);
    recModeButton.imageIndentRatio.set(0.21f);
    hpfButton.imageIndentRatio.set(0.0f);
    timeoutButton.imageIndentRatio.set(0.175f);

    setBothImages(presetGainButton, wirelessPictures::fromSvg(presetArrowSvg));
    {
        // Each state loads its own drawable, because alpha and colour are changed in place and a
        // shared one would alter both states. A pair is used when both halves loaded; otherwise
        // the button keeps no picture rather than half a pair.
        auto sunOff = createArtworkDrawable("sun.svg");
        if (sunOff != nullptr)
            sunOff->setAlpha(0.4f);
        auto sunOn = recoloured(createArtworkDrawable("sun.svg"), juce::Colour(skarnInactive), juce::Colour(skarnBlue));
        if (sunOff != nullptr && sunOn != nullptr)
            setButtonImagesRecoloured(backlightButton, sunOff, sunOn, {}, {}, {});
        auto boltOff = recoloured(wirelessPictures::fromSvg(plugInSvg), juce::Colours::black, juce::Colour(skarnInactive));
        auto boltOn = recoloured(wirelessPictures::fromSvg(plugInSvg), juce::Colours::black, juce::Colour(skarnBlue));
        if (boltOff != nullptr && boltOn != nullptr)
            setButtonImagesRecoloured(plugInDetectButton, boltOff, boltOn, {}, {}, {});
        auto recOff = createArtworkDrawable("record-off.svg");
        auto recOn = recoloured(createArtworkDrawable("mode-record.svg"), juce::Colour(skarnInactive), juce::Colour(skarnRed));
        if (recOff != nullptr && recOn != nullptr)
            setButtonImagesRecoloured(recModeButton, recOff, recOn, {}, {}, {});
        auto clockOff = recoloured(wirelessPictures::fromSvg(timeoutSvg), juce::Colours::black, juce::Colour(skarnInactive));
        auto clockOn = recoloured(wirelessPictures::fromSvg(timeoutSvg), juce::Colours::black, juce::Colour(skarnBlue));
        if (clockOff != nullptr && clockOn != nullptr)
            setButtonImagesRecoloured(timeoutButton, clockOff, clockOn, {}, {}, {});
    }

    // Captions and their controls' descriptions.
    struct Caption
    {
        juce::TextEditor* caption;
        const char* text;
    };
    // The texts are keys for translate(). This has to run before the descriptions are taken from
    // the captions below.
    const Caption captions[] = {
        { &routingCaption, "Routing" },       { &gainModeCaption, "Gain Mode" },
        { &fineGainCaption, "Output Gain" },  { &presetGainCaption, "PRESET" },
        { &volumeCaption, "Volume" },         { &volumeCaption2, "Volume" },
        { &backlightCaption, "Dim\n  (Backlight)" }, { &buttonModeCaption, "BUTTON_MODE" },
        { &muteButtonCaption, "MUTE_BUTTON" }, { &plugInDetectCaption, "Plug-in\nDetect" },
        { &trimoraCaption, "Trimora" },       { &micGainCaption, "Mic Gain" },
        { &ledsCaption, "LEDs" },             { &hpfCaption, "HPF" },
        { &timeoutCaption, "Timeout" },
    };
    for (const auto& c : captions)
        c.caption->setText(juce::translate(c.text), false);
    recModeCaption.setText("REC", false);

    // This table drives three things: the caption set-up just below, the locking of the controls
    // while the storage is busy, and the caption positions in resized. A new control with a
    // caption needs a row here to get all three. The LEDs button comes from the base class.
    headerControls = {
        { &routingButton, &routingCaption, captionPitch },         { &gainModeButton, &gainModeCaption, captionPitch },
        { &fineGainButton, &fineGainCaption, captionPitch },       { &presetGainButton, &presetGainCaption, captionPitch },
        { &volumeButton, &volumeCaption, captionPitch },           { &volumeButton2, &volumeCaption2, captionPitch },
        { &backlightButton, &backlightCaption, captionPitch },     { &buttonModeButton, &buttonModeCaption, captionPitch },
        { &muteButtonButton, &muteButtonCaption, captionPitch },   { &plugInDetectButton, &plugInDetectCaption, captionPitch },
        { &trimoraButton, &trimoraCaption, captionPitch },         { &micGainButton, &micGainCaption, captionPitch },
        { &ledsButton, &ledsCaption, captionPitch },               { &recModeButton, &recModeCaption, captionPitch },
        { &hpfButton, &hpfCaption, captionPitch },                 { &timeoutButton, &timeoutCaption, captionPitch },
    };
    for (auto& row : headerControls)
    {
        // A TextEditor applies its font and colour to text entered afterwards, so the text is
        // kept, the editor set up, and the text then entered again to take the new style.
        const auto text = row.caption->getText();
        wirelessPictures::setUpCaption(*row.caption);
        // The caption lies over the page like a label, so the text cursor of an editor is replaced
        // by that of its parent.
        row.caption->setMouseCursor(juce::MouseCursor::ParentCursor);
        row.caption->setText(text, false);
        // The other captions are hidden from screen readers; most of their texts reach them as the
        // description of the control instead.
        row.caption->setAccessible(row.caption == &buttonModeCaption || row.caption == &muteButtonCaption);
    }
    // The button mode and mute buttons are not in this table: their descriptions also hold the
    // current value, so OnButtonModeChanged and OnMuteButtonChanged build them.
    const std::pair<juce::Component*, juce::TextEditor*> described[] = {
        { &gainModeButton, &gainModeCaption },       { &fineGainButton, &fineGainCaption },
        { &presetGainButton, &presetGainCaption },   { &backlightButton, &backlightCaption },
        { &plugInDetectButton, &plugInDetectCaption }, { &trimoraButton, &trimoraCaption },
        { &micGainButton, &micGainCaption },         { &timeoutButton, &timeoutCaption },
        { &volumeButton, &volumeCaption },           { &volumeButton2, &volumeCaption2 },
        { &routingButton, &routingCaption },
    };
    for (const auto& [control, caption] : described)
        control->setDescription(caption->getText());
    recModeButton.setDescription("Record");
    hpfCaption.setDescription(hpfCaption.getText());
    hpfButton.setDescription(hpfCaption.getText());
    // The qualified name runs the base's version directly.
    LumoSettingsBase::lookAndFeelChanged();
    addChildComponent(*timeCodePanel);
    // The base's LEDs control and caption come before the storage panel, which would cover the
    // caption's lower half.
    ledsButton.toFront(false);
    ledsCaption.toFront(false);

    // The base's battery row is this page's status row; the page places its parts.
    batteryRowFill->setVisible(false);
    batteryLabel.setVisible(false);

    // The storage panel gets the present target by hand, since a connection reports later changes
    // and not the value that is already there.
    storage->target.setAlways(target.get());
    lifeConnections.push_back(target.changed.connect([this](UID u) { storage->target.setAlways(u); }));
    lifeConnections.push_back(storage->busy.changed.connect([this](bool b) { OnStorageStateChanged(b); }));
    // A change of target has two stages: `changing` takes the page off the old record, `changed`
    // puts it on the new one. Both stay connected until the destructor has moved the target to
    // noDevice.
    lifeConnections.push_back(target.changing.connect([this](UID u) { OnTargetChanging(u); }));
    lifeConnections.push_back(target.changed.connect([this](UID u) { OnTargetChanged(u); }));
    lifeConnections.push_back(routingPopup->applyRequested.connect([this] { OnRoutingApplied(); }));
    lifeConnections.push_back(gainModePopover->gainModeChosen.connect(
        [this](WirelessDevice::OutputGainMode m) { OnGainModeChosen(m); }));
    lifeConnections.push_back(timeCodePanel->modesRequested.connect([this] { OnRoutingRequested(); }));
    lifeConnections.push_back(timeCodePanel->resetRequested.connect([this] { OnTimecodeResetRequested(); }));
    // The user's mic gain, while it is the device's own (Trimora off).
    connections[16] = micGainButton.value.changed.connect([this](int v) {
        // SetMicGainShown raises this flag while the page itself moves the control. Without the
        // test, drawing a device's value would write it back to the record.
        if (showingMicGain)
            return;
        auto& record = Record();
        // Modes 0 and 1 are not manual, and the control then merely displays the stored level.
        if ((int) record.trimoraMode.get() <= 1)
            return;
        // A manual mode is the gain plus 2: for a gain of 10 the level becomes 10 and the mode 12.
        // OnTrimoraModeChanged takes the 2 off again. The level is kept as well, so that a later
        // return to manual finds it.
        record.trimoraLevel.set((unsigned char) v);
        record.trimoraMode.set(WirelessDevice::TrimoraMode(v + 2));
    });
    // The height is the part that counts here; the width comes later from the layout.
    setSize(0, PageHeight());
}

// The order matters: the timer and the open box go first, then the look, then the target while its
// handlers are still connected, and the connections after that.
SkarnSettings::~SkarnSettings()
{
    stopTimer();
    // The boxes go with the page at once: they draw with the page's look.
    if (confirmation != nullptr)
        delete confirmation.getComponent();
    // A component has to let go of its look before that look is destroyed, and `look` is a member
    // of this page.
    setLookAndFeel(nullptr);
    // This runs OnTargetChanging once more, which unlinks the receiver's record. After
    // lifeConnections is cleared nothing would do so, and the record would stay chained to
    // properties that are about to go.
    target.set(BaseSessionInfo::noDevice);
    // This includes slot 16, which OnTargetChanging leaves connected.
    for (auto it = connections.rbegin(); it != connections.rend(); ++it)
        it->disconnect();
    lifeConnections.clear();
    // The page was added to the icon as a bare pointer, so it is taken off while both exist.
    if (trimoraHelpIcon != nullptr)
        trimoraHelpIcon->removeMouseListener(this);
    // The nested pages are children of this component and go while it is still whole.
    txPage2.reset();
    txPage1.reset();
}

// Looks the record up anew at each call, so the result follows `target`. Do not keep the reference
// across a change of target; the links remember their own record in linkedRecord for that reason.
SessionInfo& SkarnSettings::Record() const
{
    return session.FindDevice(target.get()).info;
}

// ---- Kinds -------------------------------------------------------------------------------------

bool SkarnSettings::IsReceiver() const
{
    return skarnTypeIn({ BaseSessionInfo::SkarnRx, BaseSessionInfo::KestoRx }, target.get().type);
}

bool SkarnSettings::IsTxThru() const
{
    return BaseSessionInfo::isTxThru(target.get().type);
}

// A nested page's target type says just which of the two transmitters it is, so the kind of device
// comes from the product id in the record. On a page of its own the type is enough.
bool SkarnSettings::IsInterviewMicrophone() const
{
    const auto type = target.get().type;
    return type == BaseSessionInfo::Talvo || (IsTxThru() && Record().transmitterProductId.get() == 99);
}

// Tells the kind in the same two ways as IsInterviewMicrophone: by the type on a page of its own,
// by the product id on a nested one.
bool SkarnSettings::IsType12Transmitter() const
{
    const auto type = target.get().type;
    return type == BaseSessionInfo::KestoTx || (IsTxThru() && Record().transmitterProductId.get() == 95);
}

juce::String SkarnSettings::TrimoraHelpAddress() const
{
    return juce::String(wirelessHelp::siteAddress)
           + (IsType12Transmitter() ? wirelessHelp::pirraTrimoraPath : wirelessHelp::skarnGainModePath);
}

// ---- Binding -----------------------------------------------------------------------------------

// The nine two-way links of a receiver: the record's value leads, the page's follows.
template <typename Each>
void SkarnSettings::ForEachReceiverLink(SessionInfo& record, Each&& each)
{
    // Linking and unlinking both walk this one list, so a pair added here is also taken apart
    // again. A pair linked elsewhere would survive a change of target and keep the old record tied
    // to the page.
    each(record.routing, gainModePopover->routing);
    each(record.outputGainMode, gainModePopover->gainMode);
    each(record.timecodeEnabled, timeCodePanel->timecodeEnabled);
    each(record.frameRate, timeCodePanel->frameRate);
    each(record.timecodeRealTime, timeCodePanel->realTimeMode);
    each(record.timecodeValue, timeCodePanel->timecodeValue);
    each(record.outputFineGain, fineGainButton.value);
    each(record.rxBaseValue1, volumeButton.value);
    each(record.rxBaseValue2, volumeButton2.value);
}

// Keeps the address of the record together with making the links, since unlinking needs exactly
// this record and not the one a later lookup returns.
void SkarnSettings::LinkReceiver(SessionInfo& record)
{
    linkedRecord = &record;
    ForEachReceiverLink(record, [](auto& leader, auto& follower) { chain(leader, follower); });
}

// Undoes LinkReceiver pair by pair. The record has to be the one that was linked; clearing the
// pointer keeps a second change of target from unlinking twice.
void SkarnSettings::UnlinkReceiver(SessionInfo& record)
{
    ForEachReceiverLink(record, [](auto& leader, auto& follower) { unchain(leader, follower); });
    linkedRecord = nullptr;
}

// Brings the page to a neutral state before a new device is bound: boxes closed, Apply and Discard
// hidden, badge empty, signals cut, links undone. The new UID is not needed for that, so the
// parameter has no name.
void SkarnSettings::OnTargetChanging(UID)
{
    // Only the page's own boxes, popovers and popup: other windows' dialogs stay open.
    if (auto* box = confirmation.getComponent())
        box->exitModalState(0);
    confirmation = nullptr;
    timeCodePanel->CloseConfirmation();
    routingPopup->closeRequested();
    if (auto* box = gainModePopover->findParentComponentOfClass<juce::CallOutBox>())
        box->exitModalState(0);
    gainPresetsPopover.Close();
    if (auto* box = buttonModePopover.findParentComponentOfClass<juce::CallOutBox>())
        box->exitModalState(0);
    badgeText = {};
    applyButton.setVisible(false);
    discardButton.setVisible(false);
    // A slot that stayed connected would let the old device's signals go on drawing this page.
    // Slot 16 is the page's own mic gain control and stays.
    for (int slot = 0; slot < (int) connections.size(); ++slot)
        if (slot != 16)
            connections[(size_t) slot].disconnect();
    ledsConnection.disconnect();
    presetListConnection.disconnect();
    // The links go from the record they were made with, even when that entry has been freed
    // and looking up the old UID would find another.
    if (linkedRecord != nullptr)
        UnlinkReceiver(*linkedRecord);
}

// Binds the page to a device. For each value it connects the handler and then calls it once by
// hand, because a connection does not report the value already present. Receivers and transmitters
// have a branch each, the shared settings follow, then the visible rows, and the height comes
// last.
void SkarnSettings::OnTargetChanged(UID uid)
{
    // A busy state of the former device must not lock the new one's controls; RefreshRows reads
    // this flag below.
    storageBusy = false;
    // Without a device there is no record to connect to, so the page just takes its height.
    if (uid == BaseSessionInfo::noDevice)
    {
        ApplyHeightRule();
        return;
    }
    auto& record = session.FindDevice(uid).info;
    const int type = uid.type;
    const bool receiver = IsReceiver();
    const bool thru = IsTxThru();

    if (receiver)
    {
        // From here on the popover, the time code panel and the gain controls follow the record
        // without handlers of their own.
        LinkReceiver(record);
        // A console volume found or lost by the volume scan changes no transmitter.
        connections[1] = session.deviceChanged.connect([this](UID changed) {
            if (changed.type != BaseSessionInfo::ConsoleStorage)
                UpdateTxThruPanels();
        });
        // Time code, routing and flags each pass on to the routing popup as well, so a popup that
        // is open does not show outdated values.
        connections[2] = record.timecodeEnabled.changed.connect([this](bool v) {
            OnTimecodeEnabledChanged(v);
            FollowRecordInRoutingPopup();
        });
        connections[3] = record.routing.changed.connect([this](SkarnRx::RoutingType r) {
            OnRoutingChanged(r);
            FollowRecordInRoutingPopup();
        });
        connections[18] = record.timecodeFlags.changed.connect([this](unsigned char) { FollowRecordInRoutingPopup(); });
        connections[10] = record.receiverSwitch36.changed.connect([this](bool v) { OnPlugInDetectChanged(v); });
        connections[4] = record.outputGainMode.changed.connect([this](WirelessDevice::OutputGainMode m) { OnGainModeChanged(m); });
        connections[5] = record.trimoraLevel.changed.connect([this](unsigned char v) { OnManualMicGainChanged(v); });
        connections[6] = record.outputPresetGain.changed.connect(
            [this](WirelessDevice::OutputPresetGain p) { OnPresetGainChanged(p); });
        connections[7] = record.backLight.changed.connect([this](unsigned char v) { OnBacklightChanged(v); });
        // A preset renamed or removed through the presets list renames the button as well.
        presetListConnection = record.gainPresets.changed.connect([this](const WirelessGainPresets::GainPresetArray&) {
            OnPresetGainChanged(Record().outputPresetGain.get());
        });
        // The page reads and writes the first entry of `hpf` and no other.
        connections[14] = record.hpf[0].changed.connect([this](HighPassFiltrable h) { OnHighPassChanged(h); });
        OnTimecodeEnabledChanged(record.timecodeEnabled.get());
        OnRoutingChanged(record.routing.get());
        OnPlugInDetectChanged(record.receiverSwitch36.get());
        OnGainModeChanged(record.outputGainMode.get());
        RefreshRows();
        OnPresetGainChanged(record.outputPresetGain.get());
        OnBacklightChanged(record.backLight.get());
        OnHighPassChanged(record.hpf[0].get());
        // Forces the next call to build the nested pages even if the list of transmitters equals
        // the one built for before.
        nestedBuilt = false;
        UpdateTxThruPanels();
        badgeText = "RX";
    }
    else
    {
        ledsConnection = record.ledsBrightness.changed.connect(
            [this](WirelessDevice::LEDsBrightnessType v) { ledsBrightnessChoices(*this, (int) v); });
        connections[13] = record.recordingMode.changed.connect(
            [this](WirelessTxDevice::RecordingModeType m) { OnRecModeChanged(m); });
        // Slot 14 is used in both branches. That works because a target takes one branch, and the
        // slots are cut before the next target.
        connections[14] = record.hpf[0].changed.connect([this](HighPassFiltrable h) { OnHighPassChanged(h); });
        connections[15] = record.timeoutEnabled.changed.connect([this](bool v) { OnTimeoutChanged(v); });
        ledsBrightnessChoices(*this, (int) record.ledsBrightness.get());
        OnRecModeChanged(record.recordingMode.get());
        OnHighPassChanged(record.hpf[0].get());
        OnTimeoutChanged(record.timeoutEnabled.get());
        if (thru)
        {
            // A nested page shows Apply and Discard while its device is on the session's list of
            // transmitters that are out of step. The call below covers a list that was filled
            // before this page existed.
            connections[0] = session.txThruOutOfStep.changed.connect(
                [this](std::vector<UID> list) { OnPendingTxThruChanged(std::move(list)); });
            OnPendingTxThruChanged(session.txThruOutOfStep.get());
            badgeText = type == BaseSessionInfo::TxThru1 ? "TX 1" : "TX 2";
        }
        else
        {
            // The dropout setting belongs to transmitters with a page of their own; nested pages
            // do not connect it.
            connections[17] = record.dropoutEnabled.changed.connect([this](bool v) { OnDropoutMarkersChanged(v); });
            dropoutToggle.setToggleState(record.dropoutEnabled.get(), juce::dontSendNotification);
            badgeText = "TX";
        }
    }

    connections[8] = record.buttonMode.changed.connect([this](WirelessDevice::ButtonModeType m) { OnButtonModeChanged(m); });
    connections[9] = record.talvoLockMute.changed.connect([this](bool v) { OnMuteButtonChanged(v); });
    connections[11] = record.trimoraMode.changed.connect([this](WirelessDevice::TrimoraMode m) { OnTrimoraModeChanged(m); });
    connections[12] = record.chargeCasePresent.changed.connect([this](bool v) { OnChargeCaseChanged(v); });
    OnButtonModeChanged(record.buttonMode.get());
    OnMuteButtonChanged(record.talvoLockMute.get());
    autoGainModeChoices((int) record.trimoraMode.get(), trimoraButton);
    if ((int) record.trimoraMode.get() >= 2)
        SetMicGainShown((int) record.trimoraMode.get() - 2);
    RefreshRows();

    // Rows by kind.
    if (routingIcon != nullptr)
        routingIcon->setVisible(receiver);
    for (auto [control, caption] : { std::pair<juce::Component*, juce::TextEditor*> { &routingButton, &routingCaption },
                                     { &plugInDetectButton, &plugInDetectCaption },
                                     { &gainModeButton, &gainModeCaption },
                                     { &backlightButton, &backlightCaption } })
        setCaptionShown(*control, *caption, receiver);
    // Of the two receiver types, SkarnRx alone has the time code panel. PageHeight and resized
    // make the same distinction.
    timeCodePanel->setVisible(type == BaseSessionInfo::SkarnRx);
    storage->setVisible(! receiver && ! thru);
    for (auto [control, caption] : { std::pair<juce::Component*, juce::TextEditor*> { &ledsButton, &ledsCaption },
                                     { &recModeButton, &recModeCaption },
                                     { &timeoutButton, &timeoutCaption },
                                     { &hpfButton, &hpfCaption } })
        setCaptionShown(*control, *caption, ! receiver);
    const bool dropout = skarnTypeIn({ BaseSessionInfo::SkarnTx, BaseSessionInfo::KestoTx, BaseSessionInfo::Talvo }, type);
    for (juce::Component* c : { (juce::Component*) dropoutBand.get(), (juce::Component*) &dropoutLabel,
                                (juce::Component*) &dropoutToggle, (juce::Component*) &dropoutHint })
        c->setVisible(dropout);
    buttonModeCaption.setText(juce::translate(type == BaseSessionInfo::Talvo ? "Power\nButton" : "BUTTON_MODE"), false);
    // Font and colour are applied again after the text changes, here and in
    // OnTimecodeEnabledChanged, so that the whole caption has the style the constructor gave the
    // others.
    buttonModeCaption.applyFontToAllText(makeAppFont(0, 1.0f).withPointHeight(11.0f));
    buttonModeCaption.applyColourToAllText(juce::Colours::white);
    // The clock row belongs to the outer page; a nested page shows its header alone.
    for (juce::Component* c : { (juce::Component*) &clockLabel, (juce::Component*) &deviceTimeCaption,
                                (juce::Component*) &deviceTimeValue, (juce::Component*) &syncClockButton,
                                (juce::Component*) clockRowFill.get() })
        c->setVisible(! thru);
    // Sets the power and diagnostics parts. It has to come before the final height, which depends
    // on the diagnostics row being visible.
    OnChargeCaseChanged(record.chargeCasePresent.get());
    // With null, a transmitter's own page falls back to the look of its parent component.
    setLookAndFeel(receiver || thru ? &look : nullptr);
    ApplyHeightRule();
}

// ---- Values ------------------------------------------------------------------------------------

void SkarnSettings::SetMicGainShown(int value)
{
    // The setter puts the flag back when the function is left, so the handler in slot 16 can tell
    // this write from a move by the user.
    const juce::ScopedValueSetter<bool> showing(showingMicGain, true);
    micGainButton.value.set(value);
}

void SkarnSettings::OnTimecodeEnabledChanged(bool on)
{
    routingCaption.setText(juce::translate(on ? "Routing\n & Timecode" : "Routing"), true);
    routingCaption.applyFontToAllText(makeAppFont(0, 1.0f).withPointHeight(11.0f));
    routingCaption.applyColourToAllText(juce::Colours::white);
    routingButton.setDescription(routingCaption.getText());
}

// Shows a routing by its number: 0 split, 1 merged, 2 safety, 3 to 7 time code. Another number has
// no picture here and the button keeps the one before.
void SkarnSettings::OnRoutingChanged(SkarnRx::RoutingType routing)
{
    // The routing decides whether the gain mode may be changed at all, so a popover opened under
    // the old routing is closed first.
    if (auto* box = gainModePopover->findParentComponentOfClass<juce::CallOutBox>())
        box->exitModalState(0);
    const int v = (int) routing;
    std::unique_ptr<juce::Drawable> picture;
    float proportion = 0.125f;
    if (v == 0)
        picture = routingSplitPicture();
    else if (v == 1)
        picture = routingMergedPicture();
    else if (v == 2)
        picture = wirelessPictures::fromSvg(safetySvg);
    else if (v >= 3 && v <= 7)
    {
        picture = wirelessPictures::fromSvg(timecodeSvg);
        proportion = 0.2f;
    }
    routingButton.imageIndentRatio.set(proportion);
    showText(routingButton, routingTypeName(routing));
    if (picture != nullptr)
        routingButton.setImages(picture.get());
    // Needed because routings 4 to 6 lock the gain mode button.
    RefreshRows();
}

void SkarnSettings::OnPlugInDetectChanged(bool on)
{
    plugInDetectButton.setToggleState(on, juce::dontSendNotification);
    showText(plugInDetectButton, juce::translate(on ? "On" : "Off"));
}

// The end of the path for a choice in the popover: OnGainModeChosen writes the record, and the
// record's signal comes here. The rows are refreshed because the mode picks which gain control
// shows.
void SkarnSettings::OnGainModeChanged(WirelessDevice::OutputGainMode mode)
{
    gainModePopover->gainMode.set(mode);
    showText(gainModeButton, gainModeText((int) mode));
    if (auto icon = gainModeIcon((int) mode))
        gainModeButton.setImages(icon.get());
    RefreshRows();
}

// Ignores the value it is given: RefreshRows reads the level from the record and shows it just
// while the mode is not manual.
void SkarnSettings::OnManualMicGainChanged(unsigned char)
{
    RefreshRows();
}

// The preset is an index into the device's own list: with three presets, 0 to 2 give a name, while
// 3 or a negative number gives an empty text. It also runs when the list changes, as a new name
// may belong to the same index.
void SkarnSettings::OnPresetGainChanged(WirelessDevice::OutputPresetGain preset)
{
    const int n = (int) preset;
    const auto& presets = Record().gainPresets.get();
    // A number the device's list has no element for shows nothing.
    const juce::String name = n >= 0 && n < (int) presets.size() ? presets[(size_t) n].name : juce::String();
    showText(presetGainButton, name);
}

// Zero means "Auto" and lights the button; each other value reads "Off".
void SkarnSettings::OnBacklightChanged(unsigned char value)
{
    backlightButton.setToggleState(value == 0, juce::dontSendNotification);
    showText(backlightButton, juce::translate(value == 0 ? "Auto" : "Off"));
}

void SkarnSettings::OnHighPassChanged(HighPassFiltrable value)
{
    const int h = (int) value;
    // 0, 1 and 2 are the values buttonClicked steps through. The null name marks everything else
    // and is handled first.
    const char* name = h == 0 ? "hpf-off.svg" : h == 1 ? "hpf-75.svg" : h == 2 ? "hpf-150.svg" : nullptr;
    if (name == nullptr)
    {
        // Another setting than the three: no picture and no text of its own.
        hpfButton.setImages(nullptr);
        showText(hpfButton, {});
        return;
    }
    // Off is drawn in grey with the word "Off" beside it. The two filter steps are drawn in blue
    // without a text, so their picture alone tells them apart.
    auto picture = recoloured(createArtworkDrawable(name), juce::Colour(0xFF666666u),
                              juce::Colour(h == 0 ? skarnInactive : skarnBlue));
    hpfButton.imageIndentRatio.set(h == 0 ? 0.3f : 0.25f);
    setBothImages(hpfButton, std::move(picture));
    showText(hpfButton, h == 0 ? juce::translate("Off") : juce::String());
}

void SkarnSettings::OnRecModeChanged(WirelessTxDevice::RecordingModeType mode)
{
    // The toggle is on for each mode, so the button keeps its "on" picture and the mode is told by
    // the text.
    recModeButton.setToggleState(true, juce::dontSendNotification);
    static const char* const texts[] = { "Off", "ALWAYS", "BACKUP", "Manual" };
    const int r = (int) mode;
    // The number is checked before it indexes the four texts; one outside 0 to 3 gives an empty
    // text.
    showText(recModeButton, r >= 0 && r <= 3 ? juce::translate(texts[r]) : juce::String());
}

void SkarnSettings::OnTimeoutChanged(bool on)
{
    timeoutButton.setToggleState(on, juce::dontSendNotification);
    showText(timeoutButton, juce::translate(on ? "On" : "Off"));
}

void SkarnSettings::OnDropoutMarkersChanged(bool on)
{
    dropoutToggle.setToggleState(on, juce::dontSendNotification);
}

// The picture depends on the type of device as well as on the mode. If there is none for the pair,
// the button keeps its previous picture, while the text still changes.
void SkarnSettings::OnButtonModeChanged(WirelessDevice::ButtonModeType mode)
{
    const int b = (int) mode;
    if (auto picture = buttonModeIcon(b, target.get().type))
        setBothImages(buttonModeButton, std::move(picture));
    buttonModeButton.imageIndentRatio.set(b == 3 ? 0.21f : 0.19f);
    static const char* const texts[] = { "None", "MARKER", "MUTE", "Record" };
    const juce::String text = b >= 0 && b <= 3 ? juce::translate(texts[b]) : juce::String();
    showText(buttonModeButton, text);
    buttonModeButton.setDescription(buttonModeCaption.getText() + " " + text);
}

// The flag reads the other way round from what one may expect: true shows "None" in grey, false
// shows "MUTE" with the orange picture.
void SkarnSettings::OnMuteButtonChanged(bool on)
{
    auto picture = on ? recoloured(createArtworkDrawable("mode-none.svg"), juce::Colours::black, juce::Colour(skarnInactive))
                      : recoloured(createArtworkDrawable("mode-mute.svg"), juce::Colours::white, juce::Colour(0xFFFF5C00u));
    const juce::String text = juce::translate(on ? "None" : "MUTE");
    setBothImages(muteButtonButton, std::move(picture));
    muteButtonButton.imageIndentRatio.set(0.19f);
    showText(muteButtonButton, text);
    muteButtonButton.setDescription(muteButtonCaption.getText() + " " + text);
}

void SkarnSettings::OnTrimoraModeChanged(WirelessDevice::TrimoraMode mode)
{
    // A mode past the manual steps is drawn as off at the first step.
    const int shown = (int) WirelessDomains::trimoraMode.drawnCode(mode).value_or(WirelessDevice::TrimoraMode::off);
    // The button gets the drawn code rather than the raw one. From 2 up, the mic gain is the code
    // minus 2, so code 12 shows 10; for 0 and 1 RefreshRows shows the stored level instead.
    autoGainModeChoices(shown, trimoraButton);
    if (shown >= 2)
        SetMicGainShown(shown - 2);
    RefreshRows();
}

// A transmitter in its charge case shows neither the power button nor the diagnostics row, and a
// nested page never does. The diagnostics row counts in the height, so the height rule runs again.
void SkarnSettings::OnChargeCaseChanged(bool inCase)
{
    const bool shown = ! inCase && ! IsTxThru();
    for (juce::Component* c : { (juce::Component*) diagnosticsRowFill.get(), (juce::Component*) &diagnosticsLabel,
                                (juce::Component*) &diagnosticsHint, (juce::Component*) &startDiagnosticsButton })
        c->setVisible(shown);
    const bool power = ! IsTxThru() && ! inCase;
    powerButton.setVisible(power);
    powerLabel.setVisible(power);
    if (target.get() != BaseSessionInfo::noDevice)
        ApplyHeightRule();
}

// Shows Apply and Discard while this device is on the list.
void SkarnSettings::OnPendingTxThruChanged(std::vector<UID> pending)
{
    const bool found = std::find(pending.begin(), pending.end(), target.get()) != pending.end();
    // Just after Apply the device can still be on the list. Until the hold ends, such a list does
    // not bring the two buttons back; a list without the device hides them at any time.
    if (found && applyHoldRunning())
        return;
    applyButton.setVisible(found);
    discardButton.setVisible(found);
}

// Locks the page's settings while the storage panel is at work. The flag is stored first because
// RefreshRows reads it.
void SkarnSettings::OnStorageStateChanged(bool busy)
{
    storageBusy = busy;
    for (auto& row : headerControls)
    {
        row.control->setEnabled(! busy);
        row.caption->setEnabled(! busy);
    }
    dropoutToggle.setEnabled(! busy);
    dropoutToggle.setAlpha(busy ? 0.5f : 1.0f);
    powerButton.setEnabled(! busy);
    powerLabel.setEnabled(! busy);
    // The loop above enables each control alike, so the finer rules have to come after it: the
    // gain mode can still be locked by the routing, and the mic gain by the Trimora mode.
    RefreshRows();
}

// Works out from the record which controls show and which can be used. It holds no state of its
// own, so a handler may call it at any time and as often as it likes.
void SkarnSettings::RefreshRows()
{
    const auto uid = target.get();
    const auto& record = Record();
    const bool receiver = IsReceiver();
    const int m = (int) record.outputGainMode.get();
    const int routing = (int) record.routing.get();
    const int a
        = (int) WirelessDomains::trimoraMode.drawnCode(record.trimoraMode.get()).value_or(WirelessDevice::TrimoraMode::off);
    const bool thru = IsTxThru();

    // The gain mode picks one of four controls that share a single place: 1 fine gain, 2 preset, 3
    // the second volume, 4 the first volume with the headset badge. Any other mode, such as 0,
    // shows none of them.
    setCaptionShown(fineGainButton, fineGainCaption, receiver && m == 1);
    setCaptionShown(presetGainButton, presetGainCaption, receiver && m == 2);
    setCaptionShown(volumeButton2, volumeCaption2, receiver && m == 3);
    setCaptionShown(volumeButton, volumeCaption, receiver && m == 4);
    if (headsetBadge != nullptr)
        headsetBadge->setVisible(receiver && m == 4);
    setCaptionShown(hpfButton, hpfCaption, ! receiver);
    // Transmitters show Trimora and the mic gain in every mode, a receiver just in gain mode 4.
    const bool trimora = ! receiver || m == 4;
    setCaptionShown(trimoraButton, trimoraCaption, trimora);
    if (trimoraHelpIcon != nullptr)
        trimoraHelpIcon->setVisible(trimora);
    setCaptionShown(micGainButton, micGainCaption, trimora);
    const bool mute = thru ? record.transmitterProductId.get() == 99 : uid.type == BaseSessionInfo::Talvo;
    setCaptionShown(muteButtonButton, muteButtonCaption, mute);

    // The gain mode is locked while the storage is busy and also under routings 4, 5 and 6.
    const bool gainModeOpen = storageBusy ? false : ! (routing >= 4 && routing <= 6);
    gainModeButton.setEnabled(gainModeOpen);
    gainModeCaption.setEnabled(gainModeOpen);
    gainModeCaption.setAlpha(gainModeOpen ? 1.0f : 0.5f);
    // While the storage is busy, the mic gain stays as OnStorageStateChanged left it, disabled.
    if (! storageBusy)
    {
        const bool manual = a >= 2;
        micGainButton.setEnabled(manual);
        micGainCaption.setEnabled(manual);
        micGainCaption.setAlpha(manual ? 1.0f : 0.5f);
    }
    // In modes 0 and 1 the mode holds no gain, so the control shows the stored level. From 2 up
    // the value comes out of the mode itself.
    if (a <= 1)
        SetMicGainShown((int) record.trimoraLevel.get());
    repaint();
}

// ---- Nested transmitter pages ----------------------------------------------------------------

std::vector<SkarnSettings::NestedKey> SkarnSettings::CurrentTransmitters() const
{
    // A receiver's transmitters carry the receiver's own id and differ by type. Going through the
    // types in a fixed order, with one entry at most for each, makes the result independent of the
    // order of the active list, so two results can be compared directly.
    std::vector<NestedKey> keys;
    const auto receiverId = target.get().id;
    const auto active = session.GetActiveDeviceUids();
    for (int type : { (int) BaseSessionInfo::TxThru1, (int) BaseSessionInfo::TxThru2 })
        for (const auto& uid : active)
            if (uid.type == type && uid.id == receiverId)
            {
                keys.push_back({ uid, session.FindDevice(uid).info.transmitterProductId.get() });
                break;
            }
    return keys;
}

// Runs at most changes of any device in the session, so it compares before it builds. Rebuilding
// each time would throw away the nested pages along with their open boxes.
void SkarnSettings::UpdateTxThruPanels()
{
    if (! IsReceiver())
        return;
    const auto keys = CurrentTransmitters();
    // The product id is part of the key, so a transmitter whose kind becomes known or changes gets
    // a new page under the same UID.
    if (nestedBuilt && keys == builtFor)
        return;
    // Stored before the pages are built, because UpdateTxThruPanel takes its device from this
    // list.
    builtFor = keys;
    nestedBuilt = true;
    UpdateTxThruPanel(BaseSessionInfo::TxThru1, txPage1);
    UpdateTxThruPanel(BaseSessionInfo::TxThru2, txPage2);
    ApplyHeightRule();
}

// Empties the slot first, so a transmitter that has gone leaves no page behind, and then fills it
// again if the list has a device of this type.
void SkarnSettings::UpdateTxThruPanel(int type, std::unique_ptr<SkarnSettings>& slot)
{
    if (slot != nullptr)
    {
        removeChildComponent(slot.get());
        slot.reset();
    }
    for (const auto& key : builtFor)
        if (key.uid.type == type)
        {
            // A product id outside these three gets no page, and the slot stays null.
            if (! skarnTypeIn({ 86, 95, 99 }, key.productId))
                return;
            // The new page shares this page's session, formatter and clock. Its target is a
            // transmitter, so it builds no nested pages in turn.
            slot = std::make_unique<SkarnSettings>(session, diagnosticsRequest, currentDevice, diskFormatter,
                                                   pageHidden, &clock);
            // Setting the target after construction does the whole binding. The page has no parent
            // yet at this point, so its own height rule does not reach back here; the caller lays
            // everything out once both pages are done.
            slot->target.set(key.uid);
            addAndMakeVisible(*slot);
            return;
        }
}

// ---- Height and layout -------------------------------------------------------------------------

int SkarnSettings::PageHeight() const
{
    // The sums have to match the steps in resized. A SkarnRx has 493 - 294 = 199 more than a
    // KestoRx, which is the time code panel's 192 and a gap of 7. Diagnostics add 45 + 7 = 52. A
    // transmitter's 364 is 294 plus the dropout band's 70.
    const auto type = target.get().type;
    const bool diagnostics = diagnosticsRowFill->isVisible();
    if (BaseSessionInfo::isTxThru(type))
        return topHeight;
    if (type == BaseSessionInfo::SkarnRx || type == BaseSessionInfo::KestoRx)
        return (type == BaseSessionInfo::SkarnRx ? 493 : 294) + (diagnostics ? 52 : 0) + (txPage1 != nullptr ? 209 : 0)
               + (txPage2 != nullptr ? 209 : 0);
    return diagnostics ? 416 : 364;
}

// Call this after anything that changes the height, such as the diagnostics row or a nested page.
void SkarnSettings::ApplyHeightRule()
{
    // The width of 1 is provisional; a nested page gets its real width from the outer page's
    // layout below.
    setBounds(getX(), getY(), 1, PageHeight());
    // setBounds calls resized just when the size changes. A change of visible parts at an equal
    // height needs this call to be laid out.
    resized();
    repaint();
    // A nested page's height is its outer page's layout.
    if (auto* outer = dynamic_cast<SkarnSettings*>(getParentComponent()))
        outer->resized();
}

// Lays the page out from top to bottom, with `y` as the upper edge of the next part. Each step is
// limited by T or H, so a page that is too short gives empty parts instead of negative sizes.
void SkarnSettings::resized()
{
    // The base goes first, so the bounds set below replace its own.
    LumoSettingsBase::resized();
    const int W = getWidth(), H = getHeight();
    const int T = std::min(H, (int) topHeight);
    const auto type = target.get().type;
    const bool receiver = IsReceiver();
    const bool thru = IsTxThru();
    headerFill->setBounds(0, 0, W, T);

    // Cuts from the left of a row, each no wider than what is left.
    struct Row
    {
        int x, y, right, h;
        juce::Rectangle<int> cut(int w)
        {
            // In a row 100 wide, cut(70) gives 70, a following cut(87) gives the remaining 30, and
            // each cut after that gives 0. Cuts whose result is not used are gaps.
            const int take = std::max(std::min(w, right - x), 0);
            juce::Rectangle<int> r(x, y, take, h);
            x += take;
            return r;
        }
    };
    auto centredIn = [](juce::Component& c, juce::Rectangle<int> cell, int w, int h) {
        c.setBounds(cell.getX() + (cell.getWidth() - w) / 2, cell.getY() + (cell.getHeight() - h) / 2, w, h);
    };
    auto control = [](juce::Component& c, juce::Rectangle<int> cell) {
        // A row may be taller than its buttons: in the receiver's row of 72 the button takes 56
        // and the rest stays free below it.
        c.setBounds(cell.getX(), cell.getY(), cell.getWidth(), std::min(56, cell.getHeight()));
    };

    int y = std::min(15, T);
    // At full size this row runs from 15 to 39. The widths add up from the left: Apply starts at
    // 70 + 87 + 10 + 24 + 100 + 95 = 386 and Discard at 386 + 100 + 15 = 501.
    Row status { 0, y, W, std::min(24, T - y) };
    status.cut(70);
    centredIn(*batteryIndicator, status.cut(87), 87, 22);
    status.cut(10);
    powerButton.setBounds(status.cut(24));
    powerLabel.setBounds(status.cut(100));
    status.cut(95);
    applyButton.setBounds(status.cut(100));
    status.cut(15);
    discardButton.setBounds(status.cut(100));
    y += status.h;

    if (receiver)
    {
        y = std::min(T, y + 19);
        Row second { 0, y, W, std::min(18, T - y) };
        second.cut(220);
        if (routingIcon != nullptr)
            routingIcon->setBounds(second.cut(25));
        second.cut(407);
        const auto badgeCell = second.cut(140);
        if (headsetBadge != nullptr)
            headsetBadge->setBounds(badgeCell.getX() + (badgeCell.getWidth() - 70) / 2, badgeCell.getY() - 1, 70, 20);
        y += second.h;
        y = std::min(T, y + 12);
        Row controls { 0, y, W, std::min(72, T - y) };
        controls.cut(129);
        control(routingButton, controls.cut(56));
        controls.cut(15);
        control(gainModeButton, controls.cut(56));
        controls.cut(15);
        // All four gain controls get the same cell; RefreshRows shows one of them at most.
        const auto gainCell = controls.cut(56);
        for (juce::Component* c : { (juce::Component*) &fineGainButton, (juce::Component*) &presetGainButton,
                                    (juce::Component*) &volumeButton, (juce::Component*) &volumeButton2 })
            control(*c, gainCell);
        controls.cut(51);
        control(backlightButton, controls.cut(56));
        controls.cut(15);
        control(buttonModeButton, controls.cut(56));
        controls.cut(15);
        control(plugInDetectButton, controls.cut(56));
        controls.cut(51);
        control(trimoraButton, controls.cut(56));
        controls.cut(15);
        control(micGainButton, controls.cut(56));
        controls.cut(15);
        // The HPF button is placed here too, though RefreshRows keeps it hidden on a receiver.
        control(hpfButton, controls.cut(56));
        if (trimoraHelpIcon != nullptr)
            trimoraHelpIcon->setBounds(678, 151, 11, 11);
        // The part below the header starts at T, whatever height the rows above have used.
        y = T;
        if (type == BaseSessionInfo::SkarnRx)
        {
            y = std::min(H, y + 7);
            const int h = std::min(192, H - y);
            timeCodePanel->setBounds(0, y, W, h);
            y += h;
        }
    }
    else
    {
        // The transmitter's controls start at 39 + 25 = 64, and the steps along the row are 56 +
        // 15 = 71: Trimora at 208, mic gain at 279, button mode at 350.
        y = std::min(T, y + 25);
        Row controls { 0, y, W, std::min(56, T - y) };
        controls.cut(208);
        control(trimoraButton, controls.cut(56));
        controls.cut(15);
        control(micGainButton, controls.cut(56));
        controls.cut(15);
        control(buttonModeButton, controls.cut(56));
        // The mute button takes a cell just on the devices that show it. There the LEDs button
        // moves from 421 to 492, and the rest move along with it.
        if (IsInterviewMicrophone())
        {
            controls.cut(15);
            control(muteButtonButton, controls.cut(56));
        }
        for (juce::Component* c : { (juce::Component*) &ledsButton, (juce::Component*) &recModeButton,
                                    (juce::Component*) &hpfButton, (juce::Component*) &timeoutButton })
        {
            controls.cut(15);
            control(*c, controls.cut(56));
        }
        if (trimoraHelpIcon != nullptr)
            trimoraHelpIcon->setBounds(261, 127, 11, 11);
        y = T;
        if (! thru)
        {
            // The storage panel lies inside the header, under the row of controls. On a nested
            // page it gets empty bounds instead.
            storage->setBounds(125, std::min(127, T), std::max(W - 125, 0), std::max(T - 127, 0));
            Row dropout { 0, y, W, std::min(70, H - y) };
            dropoutBand->setBounds(0, y, W, dropout.h);
            dropoutLabel.setBounds(dropout.cut(190));
            dropout.cut(15);
            centredIn(dropoutToggle, dropout.cut(46), 46, 26);
            dropout.cut(12);
            dropoutHint.setBounds(dropout.cut(W));
            y += dropout.h;
        }
        else
            storage->setBounds({});
    }

    // Captions hang on their controls, so this loop has to come after all controls are placed. It
    // includes hidden ones, which are then in place when they appear.
    for (auto& row : headerControls)
    {
        const auto centre = row.control->getBounds().getCentre();
        // A caption is 200 wide, so 100 centres it under its control. Trimora's is moved 8 further
        // to the left, which makes room for the help icon on its right.
        const int shift = row.control == &trimoraButton ? 108 : 100;
        row.caption->setBounds(centre.x - shift, centre.y + 26, 200, 40);
    }

    if (! thru)
    {
        y = std::min(H, y + 7);
        const int clockHeight = std::min(64, H - y);
        LayoutStatusRow({ 0, y, W, clockHeight });
        y += clockHeight;
        // The gap of 7 and the band of 45 are the 52 that PageHeight adds for this row.
        if (diagnosticsRowFill->isVisible())
        {
            y = std::min(H, y + 7);
            Row band { 0, y, W, std::min(45, H - y) };
            diagnosticsRowFill->setBounds(0, y, W, band.h);
            diagnosticsLabel.setBounds(band.cut(192));
            band.cut(13);
            diagnosticsHint.setBounds(band.cut(325));
            centredIn(startDiagnosticsButton, band.cut(135), 135, 28);
            y += band.h;
        }
    }
    // Nested pages stack below everything else. If the first is missing, the second moves up into
    // its place.
    for (auto* page : { txPage1.get(), txPage2.get() })
        if (page != nullptr)
        {
            y = std::min(H, y + 7);
            const int h = std::min(nestedHeight, H - y);
            page->setBounds(0, y, W, h);
            y += h;
        }
}

// Draws the RX or TX badge after the children, because the header fill is a child and would cover
// anything painted before it.
void SkarnSettings::paintOverChildren(juce::Graphics& g)
{
    if (badgeText.isEmpty())
        return;
    // The badge sits at 18 and moves left on a narrow page: a width of 40 puts it at 2, and one
    // below 38 at 0.
    const int x = std::min(18, std::max(getWidth() - 38, 0));
    g.setColour(juce::Colours::white);
    g.fillRoundedRectangle((float) x, 16.0f, 38.0f, 22.0f, 6.0f);
    g.setColour(juce::Colour(skarnGrey));
    g.setFont(makeAppFont(1, 1.0f).withPointHeight(16.0f));
    g.drawText(badgeText, juce::Rectangle<int>(x, 16, 38, 22), juce::Justification::centred, true);
}

// ---- Actions -----------------------------------------------------------------------------------

void SkarnSettings::OnRoutingApplied()
{
    auto& record = Record();
    // The flags are written first, so the handlers that the new routing sets off already find the
    // new flags in the record.
    record.timecodeFlags.set(routingPopup->showModeMask.get());
    record.routing.set(routingPopup->routing.get());
}

// Writes to the record and nothing else; the button and the rows follow through OnGainModeChanged.
void SkarnSettings::OnGainModeChosen(WirelessDevice::OutputGainMode mode)
{
    Record().outputGainMode.set(mode);
}

// Opened from the time code panel, the popup is limited to the time code routings; the routing
// button opens it without that limit.
void SkarnSettings::OnRoutingRequested()
{
    OpenRoutingPopup(true);
}

namespace {

// Picks the routing the popup starts from. With timecodeOnly, a recorded 5 stays 5 but a recorded
// 1 becomes 3, the first time code routing. Without it, the recorded value is used as it is.
SkarnRx::RoutingType popupRoutingFor(SkarnRx::RoutingType recorded, bool timecodeOnly)
{
    const int r = (int) recorded;
    return ! timecodeOnly || (r >= 3 && r <= 7) ? recorded : SkarnRx::RoutingType(3);
}

} // namespace

void SkarnSettings::OpenRoutingPopup(bool timecodeOnly)
{
    auto& record = Record();
    // Remembers what the popup was filled with. FollowRecordInRoutingPopup compares against it to
    // tell an untouched field from one the user has changed.
    routingPopupFill = { popupRoutingFor(record.routing.get(), timecodeOnly), record.timecodeFlags.get(), timecodeOnly };
    routingPopup->routing.set(routingPopupFill.routing);
    routingPopup->timecodeEnabled.set(record.timecodeEnabled.get());
    routingPopup->showModeMask.set(routingPopupFill.showModeMask);
    routingPopup->Show(*getTopLevelComponent());
}

// Keeps an open popup up to date without overwriting the user's choice. If it was filled with
// routing 1 and still shows 1, a record that changes to 2 moves it to 2; if the user has picked 0
// meanwhile, the 0 stays.
void SkarnSettings::FollowRecordInRoutingPopup()
{
    if (! routingPopup->isOpen() || ! IsReceiver())
        return;
    auto& record = Record();
    routingPopup->timecodeEnabled.set(record.timecodeEnabled.get());
    if (routingPopup->routing.get() == routingPopupFill.routing)
    {
        // The fill moves along with the field, so the next change of the record again finds the
        // field untouched.
        routingPopupFill.routing = popupRoutingFor(record.routing.get(), routingPopupFill.timecodeOnly);
        routingPopup->routing.set(routingPopupFill.routing);
    }
    if (routingPopup->showModeMask.get() == routingPopupFill.showModeMask)
    {
        routingPopupFill.showModeMask = record.timecodeFlags.get();
        routingPopup->showModeMask.set(routingPopupFill.showModeMask);
    }
}

void SkarnSettings::OnTimecodeResetRequested()
{
    Record().timecodeResetRequest();
}

void SkarnSettings::OpenGainModePopover()
{
    // Update comes before the size is read, as the holder is made exactly as large as the popover.
    gainModePopover->Update();
    // The call-out takes over the holder, while the popover remains the page's own. Handing over
    // the popover itself would give one object two owners; as a child of the holder it is merely
    // detached when the holder goes.
    auto holder = std::make_unique<juce::Component>();
    holder->setSize(gainModePopover->getWidth(), gainModePopover->getHeight());
    holder->addAndMakeVisible(*gainModePopover);
    gainModePopover->setTopLeftPosition(0, 0);
    auto& box = launchCallOut(std::move(holder), gainModeButton.getScreenBounds());
    box.setAlwaysOnTop(true);
    box.setArrowSize(0.0f);
    // A click outside that closes the call-out also reaches the control under it.
    box.setDismissalMouseClicksAreAlwaysConsumed(false);
}

// The page also gets the mouse events of its own area here, so the component is checked before the
// press is passed to the icon.
void SkarnSettings::mouseDown(const juce::MouseEvent& e)
{
    if (trimoraHelpIcon != nullptr && e.eventComponent == trimoraHelpIcon.get())
        trimoraHelpIcon->control.press();
}

// Settings are written to the record and not to the button; the record's change signal then draws
// the new state. A button this page does not know goes to the base class.
void SkarnSettings::buttonClicked(juce::Button* button)
{
    auto& record = Record();
    if (button == &applyButton)
        ShowApplyConfirmation();
    else if (button == &discardButton)
        session.RefreshTxThru();
    else if (button == &routingButton)
        OpenRoutingPopup(false);
    else if (button == &gainModeButton)
        OpenGainModePopover();
    else if (button == &presetGainButton)
        gainPresetsPopover.Rebuild(presetGainButton.getScreenBounds());
    else if (button == &backlightButton)
        record.backLight.set(record.backLight.get() == 0 ? 1 : 0);
    else if (button == &buttonModeButton)
    {
        // On an interview microphone the button switches between 0 and 1 without a popover, and a
        // mode of 2 or 3 goes to 0.
        if (IsInterviewMicrophone())
            record.buttonMode.set(WirelessDevice::ButtonModeType((int) record.buttonMode.get() == 0 ? 1 : 0));
        else
            buttonModePopover.Show(buttonModeButton.getScreenBounds());
    }
    else if (button == &muteButtonButton)
        record.talvoLockMute.set(! record.talvoLockMute.get());
    else if (button == &plugInDetectButton)
        record.receiverSwitch36.set(! record.receiverSwitch36.get());
    else if (button == &trimoraButton)
    {
        // Steps through off, 1 and manual. With a stored level of 10 the modes run 0, 1, 12, 0, so
        // the manual step comes back with the gain last used.
        const int mode = (int) record.trimoraMode.get();
        const int next = mode == 0 ? 1 : mode == 1 ? 2 + record.trimoraLevel.get() : 0;
        record.trimoraMode.set(WirelessDevice::TrimoraMode(next));
    }
    else if (button == &recModeButton)
    {
        // Most devices alternate between 1 and 3, and 0 leads to 1. An interview microphone also
        // passes through 0: 1, 3, 0, 1. Mode 2 is never chosen here, but is left in the same way
        // as 3.
        const int mode = (int) record.recordingMode.get();
        int next = 1;
        if (mode == 1)
            next = 3;
        else if (mode == 2 || mode == 3)
            next = IsInterviewMicrophone() ? 0 : 1;
        record.recordingMode.set(WirelessTxDevice::RecordingModeType(next));
    }
    else if (button == &hpfButton)
    {
        // Runs 0, 1, 2 and back to 0; any value outside that range also goes to 0.
        const int v = (int) record.hpf[0].get();
        record.hpf[0].set(HighPassFiltrable(v >= 0 && v < 2 ? v + 1 : 0));
    }
    else if (button == &timeoutButton)
        record.timeoutEnabled.set(! record.timeoutEnabled.get());
    else if (button == &dropoutToggle)
        record.dropoutEnabled.set(! record.dropoutEnabled.get());
    else
        LumoSettingsBase::buttonClicked(button);
}

// The flag tells whether a hold was started at all; without it, the start time would mean nothing.
bool SkarnSettings::applyHoldRunning() const
{
    return applyHold && clock.nowMs() - applyHoldStart < applyHoldMs;
}

void SkarnSettings::ShowApplyConfirmation()
{
    // One question at a time: a second click while the box is open does nothing.
    if (confirmation != nullptr)
        return;
    // Escape and "Cancel" change nothing: the change interferes with recordings.
    juce::Component::SafePointer<SkarnSettings> page(this);
    confirmation = showWirelessConfirmation(
        *this, "Changing the recording mode will interfere with ongoing recordings on paired transmitters.", [page](int result) {
        // The answer can come after the page is gone, for instance when a nested page has been
        // rebuilt. The safe pointer is then null and nothing may be touched.
        if (page == nullptr)
            return;
        page->confirmation = nullptr;
        // Just 1 is consent. The 0 that OnTargetChanging passes when it closes the box ends here.
        if (result != 1)
            return;
        page->applyButton.setVisible(false);
        page->discardButton.setVisible(false);
        page->recModeButton.setEnabled(false);
        // The hold is set up before the polling starts, so a list of pending devices that arrives
        // because of it already finds the hold running.
        page->applyHold = true;
        page->applyHoldStart = page->clock.nowMs();
        // The timer just looks for the end of the hold, so the recording button may come back up
        // to a quarter of a second after it.
        page->startTimer(250);
        page->session.StartTxThruPolling({ page->target.get() });
    });
}

// Ends the hold at the first tick after its time is up. Apply and Discard are not touched here:
// the next change of the pending list decides about them.
void SkarnSettings::timerCallback()
{
    if (applyHoldRunning())
        return;
    applyHold = false;
    stopTimer();
    // The storage may have become busy during the hold, and its lock then stays in force.
    recModeButton.setEnabled(! storageBusy);
}
