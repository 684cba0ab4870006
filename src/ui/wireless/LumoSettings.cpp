/*
 * Shows one wireless device's settings as a row of header buttons above a storage panel, and
 * writes the user's clicks into that device's session record. When the target changes,
 * OnTargetChanging drops the connections to the old record, and OnTargetChanged connects to the
 * new one, shows its current values and picks the buttons its type has. A click changes a property
 * of the record and leaves the button alone; the property's changed signal then runs the matching
 * display method. The row is laid out from the visible buttons, so a change of visibility has to
 * be followed by resized.
 */
#include "ui/wireless/LumoSettings.h"

#include "devices/wireless/WirelessDomains.h"
#include "session/TessivSession.h"
#include "ui/console/config/FillComponent.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"
#include "ui/wireless/WirelessStorage.h"

namespace {

// This list and the next one do not overlap, and a type can be in neither: 9, for example, gets
// neither the transmitter nor the receiver controls.
bool pageTypeIsTransmitter(int t)
{
    return t == 6 || t == 8 || t == 11 || t == 12 || t == 14 || t == 16 || t == 18;
}

bool pageTypeIsReceiver(int t)
{
    return t == 5 || t == 7 || t == 10 || t == 13 || t == 15 || t == 17;
}

void showButtonText(juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
    {
        button.setButtonText(text);
        button.repaint();
    }
}

// The drawable `name` with black recoloured `colour` (unchanged when transparent), as the
// button's off and on image.
void setPicture(juce::DrawableButton& button, const char* name, juce::Colour colour = {})
{
    // Missing artwork leaves the button's present images in place. The copy for the on state is
    // made after the recolouring, so both states look the same.
    auto off = createArtworkDrawable(name);
    if (off == nullptr)
        return;
    if (colour.getAlpha() != 0)
        off->replaceColour(juce::Colours::black, colour);
    auto on = off->createCopy();
    setButtonImagesRecoloured(button, off, on, {}, {}, {});
}

} // namespace

int LumoSettings::PageHeightFor(int t)
{
    // Tested first, so this type gets its own height whatever the lists say. A type in neither
    // list gets 276, as a receiver does.
    if (t == BaseSessionInfo::Talvo)
        return 390;
    return pageTypeIsTransmitter(t) ? 419 : 276;
}

LumoSettings::LumoSettings(TessivSession& s, sigslot::signal_st<>& diagnostics, Property_Base<BaseSessionInfo::UID>& current,
       LumoDiskFormatter& formatter, Property_Base<bool>& hidden)
    : LumoSettingsBase(s, diagnostics, current, 112, true, hidden), diskFormatter(formatter)
{
    gainCaption.setText(juce::translate("Gain"));
    storage = std::make_unique<WirelessStorage>(s, formatter);
    addChildComponent(*storage);

    ConfigureCaption(recordCaption, juce::translate("Auto Record"));
    ConfigureCaption(padCaption, juce::translate("-6_DB_PAD"));
    ConfigureCaption(backlightCaption, juce::translate("Backlight"));
    ConfigureCaption(gainModeCaption, juce::translate("GAIN_MODE"));
    ConfigureCaption(trimoraCaption, juce::translate("Trimora"));
    ConfigureCaption(fineGainCaption, juce::translate("Gain"));
    ConfigureCaption(presetCaption, juce::translate("PRESET"));
    ConfigureCaption(safetyChannelCaption, juce::translate("SAFETY_CHANNEL"));
    ConfigureCaption(buttonModeCaption, juce::translate("BUTTON_MODE"));
    for (auto* c : { &ledsCaption, &gainCaption, &channelModeCaption })
        ConfigureCaption(*c, c->getText());

    recordButton.setButtonText(juce::translate("Off"));
    padButton.imageIndentRatio.set(0.18f);
    for (auto* b : { &backlightButton, &gainModeButton, &trimoraButton, &safetyChannelButton })
        b->imageIndentRatio.set(0.19f);
    padButton.setDescription(padCaption.getText());

    for (juce::Component* c : { (juce::Component*) &recordCaption, (juce::Component*) &recordButton,
                                (juce::Component*) &padCaption, (juce::Component*) &padButton,
                                (juce::Component*) &backlightCaption, (juce::Component*) &backlightButton,
                                (juce::Component*) &gainModeCaption, (juce::Component*) &gainModeButton,
                                (juce::Component*) &fineGainCaption, (juce::Component*) &fineGainButton,
                                (juce::Component*) &presetCaption, (juce::Component*) &presetGainButton,
                                (juce::Component*) &safetyChannelCaption, (juce::Component*) &safetyChannelButton })
        addChildComponent(c);
    for (juce::Component* c : { (juce::Component*) &trimoraCaption, (juce::Component*) &trimoraButton,
                                (juce::Component*) &buttonModeCaption, (juce::Component*) &buttonModeButton })
        addAndMakeVisible(c);

    // The order here is the order on screen from left to right, and the number is the caption's
    // width. The coarse, fine and preset gain buttons stand side by side in the list but share one
    // place on the page, because UpdateGainControls shows at most one of them.
    headerControls = {
        { &trimoraButton, &trimoraCaption, 97 },         { &recordButton, &recordCaption, 97 },
        { &padButton, &padCaption, 97 },                 { &backlightButton, &backlightCaption, 107 },
        { &gainModeButton, &gainModeCaption, 67 },       { &coarseGainButton, &gainCaption, 67 },
        { &fineGainButton, &fineGainCaption, 67 },       { &presetGainButton, &presetCaption, 67 },
        { &channelModeButton, &channelModeCaption, 67 }, { &safetyChannelButton, &safetyChannelCaption, 67 },
        { &buttonModeButton, &buttonModeCaption, 77 },   { &ledsButton, &ledsCaption, 97 },
    };
    for (auto* b : { &recordButton, &padButton, &backlightButton, &gainModeButton, &trimoraButton,
                     &safetyChannelButton, &buttonModeButton })
        b->addListener(this);
    presetGainButton.addListener(this);

    // The storage panel follows the page's device, binding again even to the same one.
    storage->target.setAlways(target.get());
    pageLinks.push_back(target.changed.connect([this](BaseSessionInfo::UID uid) { storage->target.setAlways(uid); }));
    pageLinks.push_back(storage->busy.changed.connect([this](bool busy) { OnStorageBusyChanged(busy); }));
    // The device connections are dropped on changing and made again on changed, so no update from
    // the old device reaches the page once it shows the new one.
    pageLinks.push_back(target.changing.connect([this](BaseSessionInfo::UID u) { OnTargetChanging(u); }));
    pageLinks.push_back(target.changed.connect([this](BaseSessionInfo::UID u) { OnTargetChanged(u); }));
    // The user's fine gain goes to the device the page shows at that moment.
    pageLinks.push_back(fineGainButton.value.changed.connect([this](WirelessDevice::OutputFineGain g) {
        // The value travels both ways, since OnTargetChanged also copies the record's fine gain
        // into the button. It does not go round in circles because set, unlike setAlways, does not
        // announce a value that stays the same.
        session.FindDevice(target.get()).info.outputFineGain.set(g);
    }));
    lookAndFeelChanged();
}

LumoSettings::~LumoSettings()
{
    // The target is cleared while the links still stand, so OnTargetChanging runs once more,
    // closes the pop-overs and disconnects the page from the device. With the links cleared first,
    // this call would no longer reach the page.
    target.set(BaseSessionInfo::noDevice);
    pageLinks.clear();
}

// Turns a text editor into a passive caption that can wrap onto a second line. It lets clicks
// through and paints its background, outline and highlight in one palette colour, so nothing of an
// input field shows.
void LumoSettings::ConfigureCaption(juce::TextEditor& caption, const juce::String& text)
{
    caption.setReadOnly(true);
    caption.setMultiLine(true, true);
    caption.setJustification(juce::Justification::centredTop);
    caption.setScrollbarsShown(false);
    caption.setCaretVisible(false);
    caption.setPopupMenuEnabled(false);
    caption.setInterceptsMouseClicks(false, false);
    for (const int id : { juce::TextEditor::backgroundColourId, juce::TextEditor::highlightColourId,
                          juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId,
                          juce::TextEditor::shadowColourId })
        caption.setColour(id, paletteColour(2));
    caption.setColour(juce::CaretComponent::caretColourId, paletteColour(2));
    caption.setColour(juce::TextEditor::textColourId, juce::Colours::white);
    caption.setText(text, false);
    // The same text set again changes nothing, so text set before the font keeps its old one.
    caption.applyFontToAllText(makeAppFont(0, 1.0f).withPointHeight(11.0f));
    caption.applyColourToAllText(juce::Colours::white);
    // Kept from screen readers, since buttons such as recordButton and backlightButton carry the
    // caption's words in their own descriptions.
    caption.setAccessible(false);
}

// Control and caption must be switched together: resized looks at the control alone, so a caption
// left visible by itself would stay at its old place in the row.
void LumoSettings::ShowPair(juce::Component& control, juce::TextEditor& caption, bool shown)
{
    control.setVisible(shown);
    caption.setVisible(shown);
}

// ---- Binding -----------------------------------------------------------------------------------

void LumoSettings::OnTargetChanging(BaseSessionInfo::UID)
{
    // The preset editor looks up its receiver at the moment of the click. Left open across a
    // change of device, it would write its preset index and texts into the next receiver's list.
    gainPresetsPopover.Close();
    if (auto* box = buttonModePopOver.findParentComponentOfClass<juce::CallOutBox>())
        box->exitModalState(0);
    for (auto* c : { &backlightConnection, &gainModeConnection, &fineGainConnection, &safetyChannelConnection,
                     &trimoraConnection, &presetGainConnection, &padConnection, &buttonModeConnection,
                     &recordingModeConnection, &presetListConnection, &ledsConnection, &coarseGainConnection,
                     &channelModeConnection })
        c->disconnect();
}

void LumoSettings::OnTargetChanged(BaseSessionInfo::UID uid)
{
    auto& info = session.FindDevice(uid).info;
    // With no such device the page keeps its last contents but is connected to nothing, as
    // OnTargetChanging has already dropped the old connections.
    if (info.uid == BaseSessionInfo::noDevice)
        return;
    const int t = (int) uid.type;
    const bool transmitter = pageTypeIsTransmitter(t);
    const bool receiver = pageTypeIsReceiver(t);

    buttonModeConnection = info.buttonMode.changed.connect([this](WirelessDevice::ButtonModeType m) { OnButtonModeChanged(m); });
    if (transmitter)
    {
        ledsConnection = info.ledsBrightness.changed.connect(
            [this](WirelessDevice::LEDsBrightnessType b) { ledsBrightnessChoices(*this, (int) b); });
        padConnection = info.lavGain.changed.connect([this](unsigned char p) { OnPadChanged(p); });
        recordingModeConnection = info.recordingMode.changed.connect(
            [this](WirelessTxDevice::RecordingModeType m) { OnRecordingModeChanged(m); });
        if (t == BaseSessionInfo::Talvo)
        {
            trimoraConnection = info.trimoraMode.changed.connect(
                [this](WirelessDevice::TrimoraMode m) { autoGainModeChoices((int) m, trimoraButton); });
            autoGainModeChoices((int) info.trimoraMode.get(), trimoraButton);
        }
        // The signals report later changes only, so the present values are shown by hand after
        // connecting. The receiver branch does the same.
        OnPadChanged(info.lavGain.get());
        ledsBrightnessChoices(*this, (int) info.ledsBrightness.get());
        OnRecordingModeChanged(info.recordingMode.get());
    }
    else if (receiver)
    {
        gainModeConnection = info.outputGainMode.changed.connect([this](WirelessDevice::OutputGainMode m) { OnGainModeChanged(m); });
        coarseGainConnection = info.coarseGain.changed.connect(
            [this](WirelessDevice::CoarseGain g) { lowHighMidChoices(*this, (int) g); });
        fineGainConnection = info.outputFineGain.changed.connect(
            [this](WirelessDevice::OutputFineGain g) { fineGainButton.value.set(g); });
        presetGainConnection = info.outputPresetGain.changed.connect(
            [this](WirelessDevice::OutputPresetGain g) { OnPresetGainChanged(g); });
        // A renamed or removed preset renames the button too.
        presetListConnection = info.gainPresets.changed.connect([this](const WirelessGainPresets::GainPresetArray&) {
            OnPresetGainChanged(session.FindDevice(target.get()).info.outputPresetGain.get());
        });
        // The safety channel is usable in one of the channel modes only, so its button has to be
        // refreshed along with the mode.
        channelModeConnection = info.receiverOption.changed.connect([this](unsigned char m) {
            channelModeChoices(*this, m);
            UpdateSafetyChannel();
        });
        backlightConnection = info.backLight.changed.connect([this](unsigned char b) { OnBacklightChanged(b); });
        safetyChannelConnection = info.safetyChannel.changed.connect([this](unsigned char) { UpdateSafetyChannel(); });
        OnGainModeChanged(info.outputGainMode.get());
        lowHighMidChoices(*this, (int) info.coarseGain.get());
        fineGainButton.value.set(info.outputFineGain.get());
        OnPresetGainChanged(info.outputPresetGain.get());
        channelModeChoices(*this, info.receiverOption.get());
        OnBacklightChanged(info.backLight.get());
        UpdateSafetyChannel();
    }
    OnButtonModeChanged(info.buttonMode.get());

    ShowPair(recordButton, recordCaption, transmitter);
    ShowPair(padButton, padCaption, transmitter && t != BaseSessionInfo::Talvo);
    ShowPair(ledsButton, ledsCaption, transmitter && t != BaseSessionInfo::Talvo);
    ShowPair(backlightButton, backlightCaption, receiver);
    ShowPair(gainModeButton, gainModeCaption, receiver);
    ShowPair(channelModeButton, channelModeCaption, receiver);
    ShowPair(safetyChannelButton, safetyChannelCaption, receiver);
    ShowPair(buttonModeButton, buttonModeCaption, t != BaseSessionInfo::Talvo);
    ShowPair(trimoraButton, trimoraCaption, t == BaseSessionInfo::Talvo);
    // Runs for transmitters as well, because a gain button left over from a receiver shown before
    // has to be hidden.
    UpdateGainControls();

    storage->formatChooserShown.set(transmitter && t != BaseSessionInfo::Talvo);
    storage->setVisible(transmitter);
    setBounds(getX(), getY(), getWidth(), PageHeightFor(t));
    // setBounds calls resized only when the size changes. Two types with the same height can have
    // different buttons, so the row is laid out here in any case.
    resized();
}

void LumoSettings::OnStorageBusyChanged(bool busy)
{
    // Hidden controls are switched too, so one that is shown later already has the right state.
    // The power controls are not in the list and follow separately.
    for (auto& entry : headerControls)
    {
        entry.control->setEnabled(! busy);
        entry.caption->setEnabled(! busy);
    }
    powerLabel.setEnabled(! busy);
    powerButton.setEnabled(! busy);
}

// ---- Displays ----------------------------------------------------------------------------------

void LumoSettings::UpdateGainControls()
{
    const auto uid = target.get();
    const auto& info = session.FindDevice(uid).info;
    const bool receiver = pageTypeIsReceiver((int) uid.type) && info.uid != BaseSessionInfo::noDevice;
    const int mode = (int) info.outputGainMode.get();
    // Mode 0 shows the coarse button, 1 the fine one and 2 the preset one; another value hides all
    // three, as does a page that is not a receiver's. The row is not laid out here, so a caller
    // has to run resized afterwards, as OnGainModeChanged and OnTargetChanged do.
    ShowPair(coarseGainButton, gainCaption, receiver && mode == 0);
    ShowPair(fineGainButton, fineGainCaption, receiver && mode == 1);
    ShowPair(presetGainButton, presetCaption, receiver && mode == 2);
}

void LumoSettings::OnButtonModeChanged(WirelessDevice::ButtonModeType m)
{
    const int mode = (int) m;
    const int t = (int) target.get().type;
    if (auto icon = buttonModeIcon(mode, t))
    {
        auto on = icon->createCopy();
        setButtonImagesRecoloured(buttonModeButton, icon, on, {}, {}, {});
    }
    else
        buttonModeButton.setImages(nullptr);
    buttonModeButton.imageIndentRatio.set(mode == 3 ? 0.21f : 0.19f);
    juce::String text;
    switch (mode)
    {
        case 0: text = juce::translate(t == BaseSessionInfo::LumoRx ? "Backlight" : "None"); break;
        case 1: text = juce::translate("MARKER"); break;
        case 2: text = juce::translate("MUTE"); break;
        case 3: text = juce::translate("Record"); break;
        default: break;
    }
    showButtonText(buttonModeButton, text);
    buttonModeButton.setDescription(juce::translate("Mode") + " " + buttonModeCaption.getText() + " " + text);
}

void LumoSettings::OnRecordingModeChanged(WirelessTxDevice::RecordingModeType m)
{
    const int mode = (int) m;
    juce::String text;
    switch (mode)
    {
        case 0: text = juce::translate("Off"); break;
        case 1: text = juce::translate("ALWAYS"); break;
        case 2: text = juce::translate("BACKUP"); break;
        case 3: text = juce::translate("Button"); break;
        default: break;
    }
    // Modes 1 to 3 light the button, whether recording runs constantly or waits for a button. An
    // unknown mode, such as 4, shows unlit and without text.
    const bool on = mode >= 1 && mode <= 3;
    recordButton.imageIndentRatio.set(on ? 0.21f : 0.19f);
    recordButton.setToggleState(on, juce::dontSendNotification);
    showButtonText(recordButton, text);
    recordButton.setDescription(recordCaption.getText() + " " + text);
}

void LumoSettings::OnPadChanged(unsigned char pad)
{
    onOffChoices(pad, padButton);
}

void LumoSettings::OnBacklightChanged(unsigned char on)
{
    backlightButton.setToggleState(on != 0, juce::dontSendNotification);
    showButtonText(backlightButton, juce::translate(on != 0 ? "On" : "Off"));
    // Reads the text back from the button, so it has to come after showButtonText.
    backlightButton.setDescription(backlightCaption.getText() + " " + backlightButton.getButtonText());
}

void LumoSettings::OnGainModeChanged(WirelessDevice::OutputGainMode m)
{
    const int mode = (int) m;
    const char* icon = mode == 0 ? "gain-mode-coarse.svg" : mode == 1 ? "gain-mode-fine.svg" : "gain-mode-camera.svg";
    const juce::String text = mode == 0 ? juce::translate("COARSE")
                              : mode == 1 ? juce::translate("FINE")
                              : mode == 2 ? juce::translate("Camera")
                                          : juce::String();
    // A mode outside 0 to 2 keeps the previous picture and clears the text. The camera icon chosen
    // above for such a mode is therefore not drawn.
    if (mode >= 0 && mode <= 2)
        setPicture(gainModeButton, icon, paletteColour(24));
    showButtonText(gainModeButton, text);
    gainModeButton.setDescription(gainModeCaption.getText() + " " + text);
    UpdateGainControls();
    resized();
}

void LumoSettings::OnPresetGainChanged(WirelessDevice::OutputPresetGain g)
{
    const int index = (int) g;
    setPicture(presetGainButton, "preset-arrow.svg");
    const auto presets = session.FindDevice(target.get()).info.gainPresets.get();
    // An index with no preset in use shows no name.
    const juce::String name = index >= 0 && index < WirelessGainPresets::presetCount && presets[(size_t) index].used
                                  ? presets[(size_t) index].name
                                  : juce::String();
    showButtonText(presetGainButton, name);
    presetGainButton.setDescription(juce::translate("Preset Gain") + " " + name);
}

// Combines the channel mode, the safety channel byte and the storage panel's busy state. With
// receiverOption 0 and safetyChannel 1 the button reads Off, is disabled and has a
// half-transparent caption; with receiverOption 1 the same byte reads On, and the button is
// enabled unless the storage is busy.
void LumoSettings::UpdateSafetyChannel()
{
    const auto& info = session.FindDevice(target.get()).info;
    const bool merged = info.receiverOption.get() == 1;
    const bool on = merged && WirelessDomains::safetyChannelOn(info.safetyChannel.get());
    safetyChannelButton.setToggleState(on, juce::dontSendNotification);
    showButtonText(safetyChannelButton, juce::translate(on ? "On" : "Off"));
    safetyChannelButton.setEnabled(merged && ! storage->busy.get());
    safetyChannelCaption.setAlpha(merged ? 1.0f : 0.5f);
    safetyChannelButton.setDescription(safetyChannelCaption.getText() + " " + safetyChannelButton.getButtonText());
}

// ---- Clicks ------------------------------------------------------------------------------------

void LumoSettings::buttonClicked(juce::Button* button)
{
    LumoSettingsBase::buttonClicked(button);
    const auto uid = target.get();
    // The branches below write to the record and do not touch the buttons. The display follows
    // from the changed signals connected in OnTargetChanged, so a setting altered elsewhere and
    // one altered here take the same path.
    auto& info = session.FindDevice(uid).info;
    const int t = (int) uid.type;
    if (button == &recordButton)
    {
        const int mode = (int) info.recordingMode.get();
        // Talvo steps through 0, 1, 2 and back to 0; the other types also include 3. A stored mode
        // beyond the last one goes back to 0 as well, so a 3 on a Talvo is followed by 0.
        const int last = t == BaseSessionInfo::Talvo ? 2 : 3;
        info.recordingMode.set(WirelessTxDevice::RecordingModeType(mode >= last ? 0 : mode + 1));
    }
    else if (button == &padButton)
        info.lavGain.set(info.lavGain.get() == 0 ? 1 : 0);
    else if (button == &backlightButton)
        info.backLight.set(info.backLight.get() == 0 ? 1 : 0);
    else if (button == &gainModeButton)
    {
        const int mode = (int) info.outputGainMode.get();
        // Steps from 0 to 1 to 2 and back to 0. An unknown mode is left as it is.
        if (mode >= 0 && mode <= 2)
            info.outputGainMode.set(WirelessDevice::OutputGainMode((mode + 1) % 3));
    }
    else if (button == &safetyChannelButton)
        // The inverse of what the button shows (a byte other than 0 and 1 shows as off).
        info.safetyChannel.set(WirelessDomains::safetyChannelOn(info.safetyChannel.get()) ? 0 : 1);
    else if (button == &channelModeButton)
        info.receiverOption.set(info.receiverOption.get() == 0 ? 1 : 0);
    else if (button == &buttonModeButton)
    {
        // A receiver has two button modes, so a click swaps 0 and 1, and another stored value goes
        // to 0. The other types choose from a pop-over at the button.
        if (pageTypeIsReceiver(t))
            info.buttonMode.set(info.buttonMode.get() == WirelessDevice::ButtonModeType(0)
                                    ? WirelessDevice::ButtonModeType(1)
                                    : WirelessDevice::ButtonModeType(0));
        else
            buttonModePopOver.Show(buttonModeButton.getScreenBounds());
    }
    else if (button == &presetGainButton)
        gainPresetsPopover.Rebuild(presetGainButton.getScreenBounds());
    else if (button == &trimoraButton)
    {
        const int mode = (int) info.trimoraMode.get();
        if (mode >= 0 && mode <= 2)
            info.trimoraMode.set(WirelessDevice::TrimoraMode((mode + 1) % 3));
    }
}

// ---- Layout and look ---------------------------------------------------------------------------

void LumoSettings::resized()
{
    LumoSettingsBase::resized();
    headerFill->setBounds(headerArea);
    int n = 0;
    for (const auto& entry : headerControls)
        n += entry.control->isVisible() ? 1 : 0;
    // A button is 56 wide with a gap of 22 after it, so n buttons take 78 * n - 22 in all, and x
    // is half of what remains. On a page 500 wide with six buttons the row takes 446 and starts at
    // 27, leaving 27 on the right as well.
    int x = (getWidth() - 78 * n + 22) / 2;
    for (const auto& entry : headerControls)
    {
        if (! entry.control->isVisible())
            continue;
        entry.control->setBounds(x, 19, 56, 56);
        // The caption is centred on the button's middle, x + 28. One that is 97 wide starts 20 to
        // the left of its button.
        entry.caption->setBounds(x + 28 - entry.captionWidth / 2, 73, entry.captionWidth, 40);
        x += 78;
    }
}

// The drawings are created afresh each time because replaceColour alters them for good: once the
// original grey is gone, a second call would find nothing to replace with the new palette colour.
// Where one drawing of a pair is missing, the button keeps the images it has.
void LumoSettings::lookAndFeelChanged()
{
    auto recordOff = createArtworkDrawable("record-off.svg");
    auto recordOn = createArtworkDrawable("mode-record.svg");
    if (recordOff != nullptr && recordOn != nullptr)
    {
        recordOn->replaceColour(juce::Colour(0xFF848484), paletteColour(26));
        setButtonImagesRecoloured(recordButton, recordOff, recordOn, {}, {}, {});
    }
    auto padOff = createArtworkDrawable("pad-off.svg");
    auto padOn = createArtworkDrawable("pad-on.svg");
    if (padOff != nullptr && padOn != nullptr)
        setButtonImagesRecoloured(padButton, padOff, padOn, paletteColour(22), paletteColour(24), {});
    // Both states come from the same drawing, loaded twice because each copy is altered
    // differently: the off one is faded to a quarter, the on one is recoloured.
    auto sunOff = createArtworkDrawable("sun.svg");
    auto sunOn = createArtworkDrawable("sun.svg");
    if (sunOff != nullptr && sunOn != nullptr)
    {
        sunOff->setAlpha(0.25f);
        sunOn->replaceColour(juce::Colour(0xFF848484), paletteColour(24));
        setButtonImagesRecoloured(backlightButton, sunOff, sunOn, {}, {}, {});
    }
    auto safetyOff = createArtworkDrawable("safety-channel.svg");
    auto safetyOn = createArtworkDrawable("safety-channel.svg");
    if (safetyOff != nullptr && safetyOn != nullptr)
        setButtonImagesRecoloured(safetyChannelButton, safetyOff, safetyOn, juce::Colour(0xFF848484), paletteColour(24), {});
    // The casts give buttons of different classes one common type, which the braced list needs.
    for (ColouredDrawableButton* b : { (ColouredDrawableButton*) &recordButton, (ColouredDrawableButton*) &padButton,
                                       (ColouredDrawableButton*) &backlightButton, (ColouredDrawableButton*) &gainModeButton,
                                       (ColouredDrawableButton*) &trimoraButton, (ColouredDrawableButton*) &presetGainButton,
                                       (ColouredDrawableButton*) &safetyChannelButton,
                                       (ColouredDrawableButton*) &buttonModeButton, (ColouredDrawableButton*) &ledsButton,
                                       (ColouredDrawableButton*) &coarseGainButton,
                                       (ColouredDrawableButton*) &channelModeButton })
    {
        // On and off share one background, so the toggle state shows in the picture and the text,
        // not in the button's fill.
        b->offColour = b->onColour = b->fillColour = paletteColour(14);
        b->borderColour = paletteColour(22);
        b->repaint();
    }
    repaint();
}
