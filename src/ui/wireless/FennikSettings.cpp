/*
 * Builds one settings page that serves a receiver, a transmitter reached through it, or a paired
 * transmitter, chosen by the type of the target UID. Setting the target drives everything:
 * OnTargetChanging drops the ties to the old device, then OnTargetChanged connects to the new
 * record's properties and draws each once. Clicks only write to the record, and the property
 * signals coming back redraw the buttons. A receiver page nests up to two more pages of this same
 * class, one per transmitter reached through it. Applying a pending change goes through a
 * confirmation and then a timed hold that keeps Apply and Discard hidden.
 */
#include "ui/wireless/FennikSettings.h"

#include "devices/wireless/WirelessDomains.h"
#include "session/TessivSession.h"
#include "ui/console/config/FillComponent.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/WindowPlacement.h"
#include "ui/wireless/DovraSettings.h"
#include "ui/wireless/WirelessConfirmation.h"
#include "ui/wireless/WirelessStorage.h"

namespace {

using UID = BaseSessionInfo::UID;

constexpr juce::uint32 fennikGrey = 0xFF444548;
constexpr juce::uint32 fennikRim = 0xFF656565;
constexpr juce::uint32 fennikBlue = 0xFF4681CD;
constexpr juce::uint32 applyGreen = 0xFF008937;
// A nested transmitter panel is built only when the record's transmitterProductId equals this
// value; with another product the slot stays empty.
constexpr juce::uint32 transmitterProduct = 105;

const char* const alertIconSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="56" height="47" viewBox="0 0 56 47">)svg"
    R"svg(<path d="M28 3L53 44H3z" fill="none" stroke="#FFDF37" stroke-width="3" stroke-linejoin="round"/>)svg"
    R"svg(<path d="M26.5 16h3v15h-3zM26.5 35h3v3h-3z" fill="#FFDF37"/></svg>)svg";
// The routing bars' level gradient, green to yellow to red.
#define FENNIK_LEVEL_GRADIENT                                                                                          \
    R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#24FF00"/>)svg"       \
    R"svg(<stop offset="0.692708" stop-color="#24FF00"/><stop offset="0.765625" stop-color="#FFE600"/>)svg"          \
    R"svg(<stop offset="0.90625" stop-color="#FFE600"/><stop offset="1" stop-color="#FF0000"/></linearGradient></defs>)svg"
const char* const splitSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="36" height="17" viewBox="0 0 36 17">)svg" FENNIK_LEVEL_GRADIENT
    R"svg(<rect x="0" y="0" width="36" height="7" rx="3.5" fill="url(#g)"/>)svg"
    R"svg(<rect x="0" y="10" width="36" height="7" rx="3.5" fill="url(#g)"/></svg>)svg";
const char* const mergedSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="36" height="12" viewBox="0 0 36 12">)svg" FENNIK_LEVEL_GRADIENT
    R"svg(<rect x="0" y="0.5" width="36" height="11" rx="5.5" fill="url(#g)"/>)svg"
    R"svg(<rect x="0" y="0.5" width="36" height="3" fill="#000000" fill-opacity="0.15"/>)svg"
    R"svg(<rect x="0" y="8.5" width="36" height="3" fill="#000000" fill-opacity="0.15"/></svg>)svg";
#undef FENNIK_LEVEL_GRADIENT
const char* const noiseReductionSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">)svg"
    R"svg(<path d="M10 2a8 8 0 1 1-7.4 5" fill="none" stroke="#000000" stroke-width="1.6"/>)svg"
    R"svg(<path d="M1 3l2 5 4-3z" fill="#000000"/>)svg"
    R"svg(<rect x="6.5" y="8" width="1.6" height="5" fill="#000000"/><rect x="9.2" y="6" width="1.6" height="9" fill="#000000"/>)svg"
    R"svg(<rect x="11.9" y="8" width="1.6" height="5" fill="#000000"/></svg>)svg";

// The output gain wedge, 27 x 18, with its first `filled` segments filled, in the template grey.
juce::String wedgeSvg(int filled)
{
    // The outline is drawn even with no segment filled. The grey used here must stay equal to the
    // colour OnOutputGainChanged replaces, or the wedge would not turn blue.
    juce::String svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="27" height="18" viewBox="0 0 27 18">)svg"
                       R"svg(<path d="M1 17L26 1V17z" fill="none" stroke="#848484" stroke-width="1.5"/>)svg";
    // There are three segments, so `filled` must not go past 3; OnOutputGainChanged passes 1 to 3.
    const char* segments[] = { R"svg(<path d="M2 17L9 12.5V17z" fill="#848484"/>)svg",
                               R"svg(<path d="M10 11.9L17 7.4V17H10z" fill="#848484"/>)svg",
                               R"svg(<path d="M18 6.8L25 2.3V17H18z" fill="#848484"/>)svg" };
    for (int i = 0; i < filled; ++i)
        svg += segments[i];
    return svg + "</svg>";
}

// Gives null when the text cannot be parsed as a drawable, so callers test the result before
// recolouring it.
std::unique_ptr<juce::Drawable> svgDrawable(const juce::String& svg)
{
    return juce::Drawable::createFromImageData(svg.toRawUTF8(), svg.getNumBytesAsUTF8());
}

void setTextIfChanged(juce::Button& b, const juce::String& text)
{
    if (b.getButtonText() != text)
    {
        b.setButtonText(text);
        b.repaint();
    }
}

void setStateImages(juce::DrawableButton& button, std::unique_ptr<juce::Drawable> picture)
{
    // With no picture the button keeps the images it had.
    if (picture == nullptr)
        return;
    auto copy = picture->createCopy();
    setButtonImagesRecoloured(button, picture, copy, {}, {}, {});
}

std::unique_ptr<juce::Drawable> devicePictureFor(bool receiver)
{
    return createArtworkDrawable(receiver ? "device-fennik-rx.png" : "device-fennik-tx.png");
}

} // namespace

// Codes 3 to 7 are numbered from one: 3 gives "TC 1" and 7 gives "TC 5". A code outside 0 to 7
// gives an empty string, which OnRoutingChanged puts on the button as it is.
juce::String routingTypeName(SkarnRx::RoutingType routing)
{
    const int r = (int) routing;
    switch (r)
    {
        case 0: return juce::translate("Split");
        case 1: return juce::translate("Merged");
        case 2: return juce::translate("Safety");
        case 3: case 4: case 5: case 6: case 7: return "TC " + juce::String(r - 2);
        default: return {};
    }
}

std::unique_ptr<juce::Drawable> routingSplitPicture()
{
    return wirelessPictures::fromSvg(splitSvg);
}

std::unique_ptr<juce::Drawable> routingMergedPicture()
{
    return wirelessPictures::fromSvg(mergedSvg);
}

// ---- Look ------------------------------------------------------------------------------------

FennikSettings::LookAndFeel::LookAndFeel() : alertIcon(wirelessPictures::fromSvg(alertIconSvg))
{
    // The size has to be set before createAlertWindow adds the icon, because an alert window
    // reserves room for a custom component from the size it has at that moment.
    if (alertIcon != nullptr)
        alertIcon->setSize(54, 47);
}

FennikSettings::LookAndFeel::~LookAndFeel() = default;

// Builds the alert, lets JUCE lay it out as the icon and buttons are added, then moves the icon by
// hand. With two buttons the first gives 0 and answers to Escape, and the second gives 1 and
// answers to Return. The caller takes over the returned window.
juce::AlertWindow* FennikSettings::LookAndFeel::createAlertWindow(const juce::String& title, const juce::String& message,
                                                                  const juce::String& button1, const juce::String& button2,
                                                                  const juce::String&, juce::MessageBoxIconType iconType,
                                                                  int numButtons, juce::Component* associated)
{
    auto* alert = new juce::AlertWindow(title, message, iconType, associated);
    // Comes before the buttons are added: addButton asks the window's look for the button widths,
    // and getWidthsForTextButtons also colours the buttons on that call.
    if (associated != nullptr)
        alert->setLookAndFeel(&associated->getLookAndFeel());
    // The window does not own a custom component, so the icon stays with this look and is used
    // again for the next alert. Being a single component, it can sit in one alert at a time.
    if (alertIcon != nullptr)
        alert->addCustomComponent(alertIcon.get());
    const juce::KeyPress escape(juce::KeyPress::escapeKey), enter(juce::KeyPress::returnKey);
    if (numButtons == 2)
    {
        alert->addButton(button1, 0, escape);
        alert->addButton(button2, 1, enter);
    }
    else if (numButtons == 1)
    {
        // Escape never confirms: it dismisses with 0 (the window's own escape handling).
        alert->addButton(button1, 1, enter);
    }
    if (alertIcon != nullptr)
    {
        // Centres the icon in a band of up to 60 pixels that starts 15 down. In an alert 400 wide
        // and 200 high the band is 60, so the icon lands at x = (400 - 54) / 2 = 173 and y = 15 +
        // 13 / 2 = 21. This runs after the buttons are added, since each addition lays the window
        // out again.
        const int h = alert->getHeight();
        const int bandTop = std::min(h, 15);
        const int band = std::min(h - 15, 60);
        alertIcon->setBounds((alert->getWidth() - 54) / 2, bandTop + (band - 47) / 2, 54, 47);
    }
    remakeWindowAsLaidOut(*alert);
    return alert;
}

// Draws only the flat background and the text, moved 15 down. The icon is a child component and
// paints itself.
void FennikSettings::LookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert,
                                               const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    g.fillAll(juce::Colour(0xFF232323u));
    g.setColour(alert.findColour(juce::AlertWindow::textColourId));
    layout.draw(g, textArea.translated(0, 15).toFloat());
}

// Gives each button the same width and, as a side effect, colours it by its text. The match is
// against the translated words, so a button whose text did not go through the same translation
// keeps its default colours.
juce::Array<int> FennikSettings::LookAndFeel::getWidthsForTextButtons(juce::AlertWindow&,
                                                                      const juce::Array<juce::TextButton*>& buttons)
{
    juce::Array<int> widths;
    for (auto* b : buttons)
    {
        // Added before the colour is chosen, so a button that is skipped below still has its
        // entry; the result must hold one width per button.
        widths.add(112);
        juce::Colour colour;
        if (b->getButtonText() == juce::translate("Cancel"))
            colour = juce::Colour(0xFFCD5E46u);
        else if (b->getButtonText() == juce::translate("Continue"))
            colour = juce::Colour(0xFF3D8AE4u);
        else
            continue;
        b->setColour(juce::TextButton::buttonColourId, colour);
        b->setColour(juce::TextButton::buttonOnColourId, colour);
        b->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        b->setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    }
    return widths;
}

// ---- Page ------------------------------------------------------------------------------------

FennikSettings::FennikSettings(TessivSession& s, sigslot::signal_st<>& diagnostics, Property_Base<UID>& current,
                               LumoDiskFormatter& formatter, Property_Base<bool>& accessible, platform::Clock* c)
    : LumoSettingsBase(s, diagnostics, current, topHeight, false, accessible), diskFormatter(formatter),
      clock(c != nullptr ? *c : platform::systemClock())
{
    applyButton.setButtonText(juce::translate("Apply"));
    discardButton.setButtonText(juce::translate("Discard"));

    // Must exist before the page is laid out or its target is followed, as resized() and the
    // connections below use it without a null check.
    storage = std::make_unique<WirelessStorage>(s, formatter);
    addAndMakeVisible(*storage);

    // On and off share one colour, so a row shows its value through the button's picture and text
    // instead. The caption is hidden from screen readers and its text becomes the button's
    // description, so the words are not read out twice; the caption must have its text before the
    // description is taken from it.
    auto setUpRow = [this](SettingsButton& button, juce::TextEditor& caption, const char* text) {
        button.offColour = button.onColour = button.fillColour = juce::Colour(fennikGrey);
        button.borderColour = juce::Colour(fennikRim);
        button.addListener(this);
        addAndMakeVisible(button);
        caption.setText(juce::translate(text));
        caption.setAccessible(false);
        addAndMakeVisible(caption);
        button.setDescription(caption.getText());
    };
    setUpRow(routingButton, routingCaption, "Routing");
    for (auto* b : { &applyButton, &discardButton })
    {
        b->setComponentID(diagnosticsStyle);
        b->addListener(this);
        // Added without being shown: OnPendingTxThruChanged reveals them once the target is listed
        // as out of step.
        addChildComponent(b);
    }
    applyButton.setColour(juce::TextButton::buttonColourId, juce::Colour(applyGreen));
    ledsCaption.setText(juce::translate("LEDS"));
    setUpRow(noiseReductionButton, noiseReductionCaption, "Noise Reduction");
    setUpRow(outputGainButton, outputGainCaption, "Output Gain");

    // The base's diagnostics, battery and power rows are not this page's; the battery
    // indicator sits in the page's own status row.
    for (juce::Component* c : { (juce::Component*) diagnosticsRowFill.get(), (juce::Component*) &diagnosticsLabel,
                                (juce::Component*) &diagnosticsHint, (juce::Component*) &startDiagnosticsButton,
                                (juce::Component*) batteryRowFill.get(), (juce::Component*) &batteryLabel,
                                (juce::Component*) &powerButton, (juce::Component*) &powerLabel })
        c->setVisible(false);
    ledsButton.setVisible(true);
    ledsCaption.setVisible(true);
    ledsCaption.setAccessible(false);

    headerControls.push_back({ &routingButton, &routingCaption, 77 });
    headerControls.push_back({ &ledsButton, &ledsCaption, 77 });
    headerControls.push_back({ &noiseReductionButton, &noiseReductionCaption, 77 });
    headerControls.push_back({ &outputGainButton, &outputGainCaption, 77 });
    for (auto& row : headerControls)
    {
        // The text is read before the caption is restyled and set again afterwards, so the words
        // survive whatever the styling does to the editor's content.
        const auto text = row.caption->getText();
        wirelessPictures::setUpCaption(*row.caption);
        row.caption->setText(text, false);
        row.caption->setMouseCursor(juce::MouseCursor::ParentCursor);
    }
    LumoSettingsBase::lookAndFeelChanged();

    // Primes the storage view with the present target, since the connection on the next line
    // reports only later changes.
    storage->target.setAlways(target.get());
    lifeConnections.push_back(target.changed.connect([this](UID u) { storage->target.setAlways(u); }));
    lifeConnections.push_back(storage->busy.changed.connect([this](bool b) { OnStorageStateChanged(b); }));
    lifeConnections.push_back(target.changing.connect([this](UID u) { OnTargetChanging(u); }));
    lifeConnections.push_back(target.changed.connect([this](UID u) { OnTargetChanged(u); }));
    setSize(0, 301);
}

FennikSettings::~FennikSettings()
{
    stopTimer();
    // The confirmation goes with its page, at once: it draws with the page's look.
    if (confirmation != nullptr)
        delete confirmation.getComponent();
    // The look is a member of this page, so the page must let go of it before the members are
    // destroyed.
    setLookAndFeel(nullptr);
    // Done while lifeConnections still hold, so that the target handlers run and drop the
    // connections to the device's record. Clearing the connections first would skip that.
    target.set(BaseSessionInfo::noDevice);
    lifeConnections.clear();
    pendingConnection.disconnect();
    registryConnection.disconnect();
    // The nested pages go after registryConnection is cut, so a device signal can no longer
    // rebuild them.
    txPage2.reset();
    txPage1.reset();
}

bool FennikSettings::applyHoldRunning() const
{
    // Goes by the clock and not by the flag alone, so the hold ends as soon as applyHoldMs have
    // passed, even if the timer has not ticked yet.
    return applyHold && clock.nowMs() - applyHoldStart < applyHoldMs;
}

// Cuts the ties to the old device's record, so that a later change there cannot redraw a page that
// shows another device. OnTargetChanged makes the connections the new device needs.
void FennikSettings::OnTargetChanging(UID)
{
    // Only this page's own confirmation: it ends without applying.
    if (auto* box = confirmation.getComponent())
        box->exitModalState(0);
    confirmation = nullptr;
    badgeText = {};
    applyButton.setVisible(false);
    discardButton.setVisible(false);
    ledsConnection.disconnect();
    pendingConnection.disconnect();
    registryConnection.disconnect();
    routingConnection.disconnect();
    noiseReductionConnection.disconnect();
    outputGainConnection.disconnect();
}

// Each property is connected and its handler then called once with the present value, because the
// signal reports only changes; without that call a button would keep the previous device's picture
// and text until its value moved.
void FennikSettings::OnTargetChanged(UID uid)
{
    if (uid != BaseSessionInfo::noDevice)
    {
        auto& record = session.FindDevice(uid).info;
        ledsConnection = record.ledsBrightness.changed.connect(
            [this](WirelessDevice::LEDsBrightnessType v) { ledsBrightnessChoices(*this, (int) v); });
        ledsBrightnessChoices(*this, (int) record.ledsBrightness.get());

        const bool receiver = uid.type == BaseSessionInfo::FennikRx;
        if (receiver)
        {
            // Listens to changes of whichever device, because a transmitter that comes or goes is
            // a different entry from the receiver shown. UpdateTxThruPanels sorts out the signals
            // that make no difference.
            registryConnection = session.deviceChanged.connect([this](UID) { UpdateTxThruPanels(); });
            routingConnection = record.routing.changed.connect([this](SkarnRx::RoutingType r) { OnRoutingChanged(r); });
            outputGainConnection = record.coarseGain.changed.connect(
                [this](WirelessDevice::CoarseGain g) { OnOutputGainChanged(g); });
            OnRoutingChanged(record.routing.get());
            OnOutputGainChanged(record.coarseGain.get());
            // Forces a build for the new target even when the list of transmitters equals the one
            // last built for.
            nestedBuilt = false;
            UpdateTxThruPanels();
            badgeText = "RX";
        }
        else if (BaseSessionInfo::isTxThru(uid.type))
        {
            noiseReductionConnection = record.noiseReduction.changed.connect(
                [this](WirelessDevice::NoiseReductionMode m) { OnNoiseReductionChanged(m); });
            OnNoiseReductionChanged(record.noiseReduction.get());
            // Connected for transmitters reached through a receiver only, so Apply and Discard
            // cannot appear on the other kinds of page.
            pendingConnection = session.txThruOutOfStep.changed.connect(
                [this](std::vector<UID> list) { OnPendingTxThruChanged(std::move(list)); });
            OnPendingTxThruChanged(session.txThruOutOfStep.get());
            badgeText = uid.type == BaseSessionInfo::TxThru1 ? "TX 1" : "TX 2";
        }
        else
            badgeText = "TX";

        routingButton.setVisible(receiver);
        routingCaption.setVisible(receiver);
        outputGainButton.setVisible(receiver);
        outputGainCaption.setVisible(receiver);
        noiseReductionButton.setVisible(false);
        noiseReductionCaption.setVisible(false);
        // A receiver hides the storage view. A transmitter reached through a receiver leaves it
        // visible here, but resized() gives it empty bounds.
        storage->setVisible(! receiver);
        powerButton.setVisible(false);
        powerLabel.setVisible(false);

        devicePicture = devicePictureFor(receiver);
        // Receivers and the transmitters reached through them use this page's own look, which also
        // draws their confirmation. A paired transmitter passes null and so takes its parent's
        // look.
        const bool own = receiver || BaseSessionInfo::isTxThru(uid.type);
        setLookAndFeel(own ? &look : nullptr);
    }
    ledsButton.setVisible(true);
    ledsCaption.setVisible(true);
    ApplyHeightRule();
    repaint();
}

// Sets the height by the target's type. A receiver has topHeight plus 137 for each nested panel
// present, so 274 more with both; that step has to agree with the nestedGap and nestedHeight
// resized() moves down by. The 301 serves a paired transmitter and a page without a device.
void FennikSettings::ApplyHeightRule()
{
    const auto type = target.get().type;
    int h = 301;
    if (BaseSessionInfo::isTxThru(type))
        h = topHeight;
    else if (type == BaseSessionInfo::FennikRx)
        h = topHeight + (txPage1 != nullptr ? 137 : 0) + (txPage2 != nullptr ? 137 : 0);
    setBounds(getX(), getY(), 1, h);
    // Called directly because setBounds() calls it only when the size changes, while the layout
    // also depends on the target's type and on which panels exist.
    resized();
}

void FennikSettings::OnRoutingChanged(SkarnRx::RoutingType routing)
{
    routingButton.imageIndentRatio.set(0.125f);
    const int r = (int) routing;
    if (r == 0 || r == 1)
    {
        if (auto picture = r == 0 ? routingSplitPicture() : routingMergedPicture())
            routingButton.setImages(picture.get());
    }
    else if (! WirelessDomains::routing.drawnCode(routing).has_value())
        // A routing that is none of the eight (kept as the receiver sent it) shows neither text
        // nor the picture of another routing.
        routingButton.setImages(nullptr);
    setTextIfChanged(routingButton, routingTypeName(routing));
    repaint();
}

void FennikSettings::OnOutputGainChanged(WirelessDevice::CoarseGain gain)
{
    const int g = (int) gain;
    // Low fills one segment and Med two; any other value fills all three and reads "High".
    const int filled = g == 0 ? 1 : g == 1 ? 2 : 3;
    auto picture = svgDrawable(wedgeSvg(filled));
    // The recolouring has to happen before setStateImages, which takes the picture over and copies
    // it for the second image.
    if (picture != nullptr)
        picture->replaceColour(juce::Colour(0xFF848484u), juce::Colour(fennikBlue));
    outputGainButton.imageIndentRatio.set(0.19f);
    setStateImages(outputGainButton, std::move(picture));
    setTextIfChanged(outputGainButton, juce::translate(g == 0 ? "Low" : g == 1 ? "Med" : "High"));
}

void FennikSettings::OnNoiseReductionChanged(WirelessDevice::NoiseReductionMode mode)
{
    // A byte other than the two is drawn as off.
    const int m = (int) WirelessDomains::noiseReduction.drawnCode(mode).value_or(WirelessDevice::NoiseReductionMode::off);
    auto picture = wirelessPictures::fromSvg(noiseReductionSvg);
    // Only the on state turns blue; off hands over the black template as drawn.
    if (picture != nullptr && m != 0)
        picture->replaceColour(juce::Colours::black, juce::Colour(fennikBlue));
    noiseReductionButton.imageIndentRatio.set(0.19f);
    setStateImages(noiseReductionButton, std::move(picture));
    setTextIfChanged(noiseReductionButton, juce::translate(m == 8 ? "On" : "Off"));
}

void FennikSettings::OnPendingTxThruChanged(std::vector<UID> pending)
{
    const auto uid = target.get();
    const bool listed = std::find(pending.begin(), pending.end(), uid) != pending.end();
    // After the user confirms, the transmitter can stay listed for a while as the change goes
    // through. Returning here keeps the buttons hidden during the hold, whereas a list without
    // this transmitter hides them at once.
    if (listed && applyHoldRunning())
        return;
    applyButton.setVisible(listed);
    discardButton.setVisible(listed);
}

void FennikSettings::OnStorageStateChanged(bool)
{
    repaint();
}

// Collects at most one transmitter of each type with the receiver's id, TxThru1 first whatever the
// order of the active list. For receiver id 5 and active entries TxThru2/5, TxThru1/9, TxThru1/5
// the result is TxThru1/5, TxThru2/5. The fixed order lets UpdateTxThruPanels compare two results
// directly.
std::vector<FennikSettings::NestedKey> FennikSettings::CurrentTransmitters() const
{
    std::vector<NestedKey> keys;
    const auto receiverId = target.get().id;
    for (int type : { (int) BaseSessionInfo::TxThru1, (int) BaseSessionInfo::TxThru2 })
        for (const auto& uid : session.GetActiveDeviceUids())
            if (uid.type == type && uid.id == receiverId)
            {
                // The product id is part of the key, so a transmitter whose product becomes known
                // or changes counts as different and its panel is built again.
                keys.push_back({ uid, session.FindDevice(uid).info.transmitterProductId.get() });
                break;
            }
    return keys;
}

void FennikSettings::UpdateTxThruPanels()
{
    const auto keys = CurrentTransmitters();
    // Device signals can arrive for unrelated changes. Rebuilding on each would destroy the nested
    // pages, along with a confirmation open on one of them.
    if (nestedBuilt && keys == builtFor)
        return;
    // Stored before the panels are updated, because UpdateTxThruPanel looks its transmitter up in
    // builtFor.
    builtFor = keys;
    nestedBuilt = true;
    UpdateTxThruPanel(BaseSessionInfo::TxThru1, txPage1);
    UpdateTxThruPanel(BaseSessionInfo::TxThru2, txPage2);
    ApplyHeightRule();
}

// Empties the slot first and fills it only if builtFor has an entry of this type with the right
// product, so a transmitter that left also loses its panel.
void FennikSettings::UpdateTxThruPanel(int type, std::unique_ptr<FennikSettings>& slot)
{
    if (slot != nullptr)
    {
        removeChildComponent(slot.get());
        slot.reset();
    }
    for (const auto& key : builtFor)
        if (key.uid.type == type)
        {
            if (key.productId != transmitterProduct)
                return;
            // The nested page is of this same class, but its target is a transmitter, so it builds
            // no panels of its own. It shares this page's clock, so both measure the hold alike.
            slot = std::make_unique<FennikSettings>(session, diagnosticsRequest, currentDevice, diskFormatter, pageHidden,
                                                    &clock);
            slot->target.set(key.uid);
            addAndMakeVisible(*slot);
            return;
        }
}

// Writes the new value to the record and leaves the drawing to the property handlers. Routing goes
// from 0 to 1 and from anything else to 0, so a click at 4 gives 0. Buttons not handled here, such
// as the LEDs button, go to the base.
void FennikSettings::buttonClicked(juce::Button* button)
{
    auto& record = session.FindDevice(target.get()).info;
    if (button == &applyButton)
        ShowApplyConfirmation();
    else if (button == &discardButton)
        session.RefreshTxThru();
    else if (button == &routingButton)
        record.routing.set(record.routing.get() == SkarnRx::RoutingType(0) ? SkarnRx::RoutingType(1)
                                                                          : SkarnRx::RoutingType(0));
    else if (button == &noiseReductionButton)
    {
        // The other of the two the button shows.
        const auto shown = WirelessDomains::noiseReduction.drawnCode(record.noiseReduction.get());
        // Follows what the button shows and not the raw byte: an unknown byte is drawn as off, so
        // a click on it sets 8, on.
        record.noiseReduction.set(WirelessDevice::NoiseReductionMode(shown.has_value() && (int) *shown == 8 ? 0 : 8));
    }
    else if (button == &outputGainButton)
    {
        // Steps Low, Med, High and back to Low (0, 1, 2, 0). An unknown value is drawn as High and
        // becomes 2 at the first click.
        const int g = (int) record.coarseGain.get();
        record.coarseGain.set(WirelessDevice::CoarseGain(g == 2 ? 0 : g == 0 ? 1 : 2));
    }
    else
        LumoSettingsBase::buttonClicked(button);
}

void FennikSettings::ShowApplyConfirmation()
{
    // One confirmation at a time: a second click on Apply while it is open does nothing.
    if (confirmation != nullptr)
        return;
    // The answer can arrive after the page has gone, so the callback holds a pointer that turns
    // null with the page and tests it first.
    juce::Component::SafePointer<FennikSettings> page(this);
    confirmation = showWirelessConfirmation(
        *this, "Changing the recording mode will interfere with ongoing recordings on paired transmitters.", [page](int result) {
        if (page == nullptr)
            return;
        // Cleared for every answer, so that Apply can open the confirmation again after a cancel.
        page->confirmation = nullptr;
        if (result != 1)
            return;
        page->applyButton.setVisible(false);
        page->discardButton.setVisible(false);
        // The hold is started before the polling, so a pending list signalled from then on already
        // finds it running and does not bring the buttons back.
        page->applyHold = true;
        page->applyHoldStart = page->clock.nowMs();
        page->startTimer(500);
        page->session.StartTxThruPolling({ page->target.get() });
    });
}

// Clears the flag and stops at the first tick after the hold has run out. With a tick each 500 ms
// that can be about half a second late, which does no harm as applyHoldRunning() checks the time
// itself.
void FennikSettings::timerCallback()
{
    if (! applyHoldRunning())
    {
        applyHold = false;
        stopTimer();
    }
}

void FennikSettings::resized()
{
    // The base lays out its own controls first; the bounds set below then replace those of the
    // controls this page places differently.
    LumoSettingsBase::resized();
    const int w = getWidth();
    // The page's own controls stay within the top part; what lies below it on a receiver belongs
    // to the nested panels.
    const int top = std::min(getHeight(), (int) topHeight);
    headerFill->setBounds(0, 0, w, top);
    const auto type = target.get().type;

    // Status row: 15 down, 24 high.
    const int rowY = std::min(top, 15);
    const int rowH = std::min(24, top - rowY);
    batteryIndicator->setBounds(70, rowY + (rowH - 22) / 2, 87, 22);
    batteryIndicator->setVisible(BaseSessionInfo::isTxThru(type));
    applyButton.setBounds(262, rowY, 100, rowH);
    discardButton.setBounds(377, rowY, 100, rowH);

    // With the full status row the controls start at 15 + 24 + 6 = 45 on a receiver and at 41 on a
    // transmitter. Their height is cut to what is left of the top part and never goes below zero.
    const int controlY = type == BaseSessionInfo::FennikRx ? rowY + rowH + 6 : rowY + rowH + 2;
    const int controlH = std::max(0, std::min(56, top - controlY));
    if (type == BaseSessionInfo::FennikRx)
    {
        routingButton.setBounds(129, controlY, 56, controlH);
        ledsButton.setBounds(200, controlY, 56, controlH);
        outputGainButton.setBounds(271, controlY, 56, controlH);
    }
    else
    {
        ledsButton.setBounds(129, controlY, 56, controlH);
        noiseReductionButton.setBounds(200, controlY, 56, controlH);
        // Only a paired transmitter gets here with storage visible; the view takes the space right
        // of the badge and device picture.
        if (! BaseSessionInfo::isTxThru(type) && storage->isVisible())
            storage->setBounds(125, 7, std::max(0, w - 125), std::max(0, top - 7));
    }
    if (BaseSessionInfo::isTxThru(type))
        storage->setBounds({});

    for (auto& row : headerControls)
    {
        // Needs the control bounds set above. A control at 129, 45 of 56 by 56 has its centre at
        // 157, 73, so its caption starts at 57, 99: centred on the control and overlapping its
        // lower edge by two pixels.
        const auto centre = row.control->getBounds().getCentre();
        row.caption->setBounds(centre.x - 100, centre.y + 26, 200, 40);
    }

    // Stacks the panels that exist, so the second transmitter's panel moves up to the first place
    // when there is no first.
    int y = top;
    for (auto* page : { txPage1.get(), txPage2.get() })
        if (page != nullptr)
        {
            y += nestedGap;
            page->setBounds(0, y, w, nestedHeight);
            y += nestedHeight;
        }
}

// The badge and picture are painted after the children because headerFill is a child that spans
// the top part and would lie over anything drawn in paint().
void FennikSettings::paintOverChildren(juce::Graphics& g)
{
    if (badgeText.isNotEmpty())
    {
        g.setColour(juce::Colours::white);
        g.fillRoundedRectangle(18.0f, 16.0f, 38.0f, 22.0f, 6.0f);
        g.setColour(juce::Colour(fennikGrey));
        g.setFont(makeAppFont(1, 1.0f).withPointHeight(16.0f));
        g.drawText(badgeText, juce::Rectangle<int>(18, 16, 38, 22), juce::Justification::centred, true);
    }
    if (devicePicture != nullptr)
    {
        const int top = std::min(getHeight(), (int) topHeight);
        // The space under the status row, which ends at 15 + 24 = 39. The 80 high picture is
        // centred in it: with a top part of 139 there are 100 left, so it starts at 39 + 10 = 49.
        const int below = std::max(0, top - 39);
        devicePicture->drawWithin(g, juce::Rectangle<float>(20.0f, 39.0f + (float) (below - 80) / 2.0f, 34.0f, 80.0f),
                                  juce::RectanglePlacement::centred, 1.0f);
    }
}
