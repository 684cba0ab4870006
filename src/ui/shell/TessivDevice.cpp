/*
 * Builds a device's tile and keeps it in step with the device's record and with the shared current
 * and settings device properties. The constructor subscribes to their signals and then runs the
 * handlers once by hand, since signals report later changes only. Handlers set the label texts
 * first, because UpdateDescription() and resized() read them back from the labels. resized() also
 * works out the place of the role badge, which is no component of its own and is drawn by paint().
 */
#include "ui/shell/TessivDevice.h"

#include "core/DeviceText.h"
#include "devices/wireless/WirelessDomains.h"
#include "transport/HidDevices.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"
#include "ui/shell/DevicePresentation.h"
#include "ui/shell/TilePictures.h"

#include <algorithm>
#include <cmath>

namespace {

using UID = BaseSessionInfo::UID;

// Transmitters as the tile treats them: the standalone ones and those reached through a
// receiver.
bool isTileTransmitter(std::int32_t type)
{
    return BaseSessionInfo::isTransmitter(type) || BaseSessionInfo::isTxThru(type);
}

juce::String versionText(const HidVersion& v)
{
    return juce::String::formatted("%d.%d.%d", (int) v.major, (int) v.minor, (int) v.patch);
}

juce::Colour tileFirmwareColour()
{
    return juce::Colour(0xffb4b4b4u);
}

// WCAG's relative luminance of an opaque colour, and the contrast ratio of two.
double luminance(juce::Colour c)
{
    // Undoes the sRGB transfer curve, as the luminance weights hold for linear light; the weights
    // add up to 1, so white gives 1 and black 0.
    const auto linear = [](juce::uint8 v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.getRed()) + 0.7152 * linear(c.getGreen()) + 0.0722 * linear(c.getBlue());
}

double contrast(juce::Colour a, juce::Colour b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21, the
    // largest ratio there is. The order of the arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The firmware line's grey on `ground`: the tile's own, unless it stands less than 3:1 against the
// ground (a docked device's row lit white), then the nearest grey, darker on a light ground and
// lighter on a dark one, that does.
juce::Colour firmwareColourOn(juce::Colour ground)
{
    const auto own = tileFirmwareColour();
    if (contrast(own, ground) >= 3.0)
        return own;
    // The tile's own grey is level 180, with a luminance of about 0.456. On black it stands about
    // 10:1 and is kept; on white it has about 2.07:1, so the loop darkens it step by step until
    // level 148 gives about 3.03:1.
    const bool light = luminance(ground) > luminance(own);
    for (int level = own.getRed(); level >= 0 && level <= 255; level += light ? -1 : 1)
        if (const auto grey = juce::Colour::greyLevel((float) level / 255.0f); contrast(grey, ground) >= 3.0)
            return grey;
    return light ? juce::Colours::black : juce::Colours::white;
}

} // namespace

//==============================================================================
TessivDevice::BatteryIndicator::BatteryIndicator(Property_Base<unsigned char>& level)
    : level(level), outline(makeTilePicture(TilePicture::batteryOutline)),
      levelPicture(makeTilePicture(TilePicture::batteryLevel))
{
    connection = level.changed.connect([this](unsigned char l) { OnLevelChanged(l); });
    // The level the device already has raises no signal, so the first description is set here.
    OnLevelChanged(level.get());
}

void TessivDevice::BatteryIndicator::OnLevelChanged(unsigned char l)
{
    // Kept as the device sent it; shown within 0 to 100 %.
    setDescription("Battery " + juce::String((int) WirelessDomains::batteryLevel.drawn(l)) + " percent");
    repaint();
}

void TessivDevice::BatteryIndicator::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (outline != nullptr)
        outline->drawWithin(g, juce::Rectangle<float>((float) w, (float) h), juce::RectanglePlacement::stretchToFit, 1.0f);
    const int l = WirelessDomains::batteryLevel.drawn(level.get());
    if (l == 0)
        return;
    // The filling starts 2 pixels inside the outline and its full width is w - 6. At w = 20 and 50
    // percent it is 7 of 14 pixels wide. The limits keep the width from going negative on a very
    // small indicator.
    int i = std::max(0, w - 4);
    i -= std::min(i, 2);
    const int j = std::max(0, h - 4);
    if (levelPicture != nullptr)
        levelPicture->drawWithin(g, { 2.0f, 2.0f, (float) l / 100.0f * (float) i, (float) j },
                                 juce::RectanglePlacement::stretchToFit, 1.0f);
}

//==============================================================================
TessivDevice::SettingsButton::SettingsButton() : juce::Button("Settings")
{
    connection = lightTile.changed.connect([this](bool light) { OnLightTileChanged(light); });
    OnLightTileChanged(false);
}

void TessivDevice::SettingsButton::OnLightTileChanged(bool light)
{
    normalIcon = makeTilePicture(TilePicture::gear);
    // The copy has to be taken before the normal icon turns grey, since the recolouring below
    // looks for white. On a light tile the toggled button is black and its icon stays white; on a
    // dark tile it is white and the icon turns black.
    toggledIcon = normalIcon != nullptr ? normalIcon->createCopy() : nullptr;
    if (normalIcon != nullptr)
        normalIcon->replaceColour(juce::Colour(0xffffffffu), juce::Colour(0xff979292u));
    if (toggledIcon != nullptr && ! light)
        toggledIcon->replaceColour(juce::Colour(0xffffffffu), juce::Colour(0xff000000u));
    repaint();
}

void TessivDevice::SettingsButton::paintButton(juce::Graphics& g, bool, bool)
{
    const int w = getWidth(), h = getHeight();
    juce::Rectangle<int> area;
    if (getToggleState())
    {
        g.setColour(lightTile.get() ? juce::Colour(0xff000000u) : juce::Colour(0xffffffffu));
        g.fillRoundedRectangle(juce::Rectangle<int>(w, h).toFloat(), 3.0f);
        area = { w, h };
    }
    else
    {
        // The border is a full fill with a second one on top, inset by one pixel. That one fades
        // to transparent, so the border's grey shows through towards the bottom.
        g.setColour(juce::Colour(0xff5b5b5bu));
        g.fillRoundedRectangle(juce::Rectangle<int>(w, h).toFloat(), 3.0f);
        const int iw = std::max(0, w - 2), ih = std::max(0, h - 2);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff272727u), 0.0f, 1.0f, juce::Colour(0x002c2c2cu), 0.0f,
                                               (float) (ih + 1), false));
        g.fillRoundedRectangle(juce::Rectangle<int>(1, 1, iw, ih).toFloat(), 3.0f);
        area = { 1, 1, iw, ih };
    }
    // Both states put the icon in the same place: for a 62 by 23 button, the full area gives x =
    // 51 / 2 = 25 and y = 6, and the inset one 1 + 49 / 2 = 25 and 1 + 5 = 6.
    auto* icon = getToggleState() ? toggledIcon.get() : normalIcon.get();
    if (icon != nullptr)
        icon->drawWithin(g,
                         juce::Rectangle<int>(area.getX() + (area.getWidth() - 11) / 2,
                                              area.getY() + (area.getHeight() - 11) / 2, 11, 11)
                             .toFloat(),
                         juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
TessivDevice::TessivDevice(Session& session, SessionInfo& info, HidDevices& hidDevices,
                           Property_Base<UID>& currentDevice, Property_Base<UID>& currentSettingsDevice)
    : DeviceComponent(info.uid, info.serialNumber), session(session), info(info), hidDevices(hidDevices),
      currentDevice(currentDevice), currentSettingsDevice(currentSettingsDevice), battery(info.batteryLevel),
      type(info.uid.type)
{
    battery.setInterceptsMouseClicks(false, false);

    if (auto image = deviceImage(uid, hidDevices))
    {
        picture.setImages(image.get());
        // The picture's mouse events, and those of its children, come to the tile's mouseDown()
        // and mouseUp(), which tell them apart by the event's component.
        picture.addMouseListener(this, true);
        picture.setAccessible(false);
        addAndMakeVisible(picture);
    }

    settingsButton.addListener(this);
    settingsButton.setDescription("Settings");
    addChildComponent(settingsButton);
    addChildComponent(busyBar);

    nameLabel.setFont(makeAppFont(1, 1.0f).withPointHeight(14.0f));
    // A scale of 1 keeps JUCE from squeezing a long name; it is cut short instead.
    nameLabel.setMinimumHorizontalScale(1.0f);
    nameLabel.addListener(this);
    nameLabel.setAccessible(false);
    addAndMakeVisible(nameLabel);

    firmwareLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    firmwareLabel.setText(juce::translate("Firmware") + " v" + versionText(info.firmwareVersion),
                          juce::dontSendNotification);
    firmwareLabel.setInterceptsMouseClicks(false, false);
    firmwareLabel.setAccessible(false);
    addAndMakeVisible(firmwareLabel);

    addChildComponent(battery);
    // UpdateDescription() reads the indicator's own description, so the indicator has to handle a
    // new level first; it subscribed earlier, in its constructor.
    if ((BaseSessionInfo::isWireless(type) && type != BaseSessionInfo::FennikRx) || BaseSessionInfo::isTxThru(type))
    {
        batteryConnection = info.batteryLevel.changed.connect([this](unsigned char) { UpdateDescription(); });
        battery.setVisible(true);
    }

    const auto hidInfo = hidDevices.GetDeviceInfo((int) uid.id);
    // A tile of such a HID device starts disabled with the busy bar showing, if the session does
    // not have the device ready yet. The wait timer polls until it is ready or the time limit has
    // passed.
    if (hidInfo.has_value() && ! BaseSessionInfo::isWireless(type) && ! BaseSessionInfo::isTxThru(type)
        && hidInfo->productId != 90 && hidInfo->productId != 101 && hidInfo->productId != 122
        && ! Session::IsDeviceReady(session.devices.begin(), session.devices.end(), uid))
    {
        setEnabled(false);
        busyBar.setVisible(true);
        waitStart = session.NowMs();
        startTimer(waitTimerId, waitPollMs);
    }

    styleConnections.push_back(textColour.changed.connect([this](juce::Colour c) { OnTextColourChanged(c); }));
    // The firmware line's grey depends on the background behind it, so either end of the gradient
    // changing means choosing it again.
    for (auto* p : { &backgroundTop, &backgroundBottom })
        styleConnections.push_back(p->changed.connect([this](juce::Colour) {
            UpdateFirmwareColour();
            repaint();
        }));
    styleConnections.push_back(backgroundInset.changed.connect([this](int) { repaint(); }));
    nameConnection = info.name.changed.connect([this](const juce::String& n) { OnNameChanged(n); });
    currentConnection = currentDevice.changed.connect([this](UID c) { OnCurrentDeviceChanged(c); });
    settingsConnection = currentSettingsDevice.changed.connect([this](UID s) { OnSettingsDeviceChanged(s); });

    OnTextColourChanged(textColour.get());
    nameLabel.setText(deviceShownName(info.name.get(), (std::uint32_t) type), juce::dontSendNotification);
    UpdateDescription();
    // Within the constructor this runs TessivDevice's own resized(), even for a derived tile,
    // whose members do not exist yet.
    resized();
    OnCurrentDeviceChanged(currentDevice.get());
    settingsButton.setToggleState(currentSettingsDevice.get() == uid, juce::dontSendNotification);

    bool renameAllowed = false;
    if (type == BaseSessionInfo::Cambrel)
    {
        auto& console = info.cambrelInfo;
        // Replaces the HID version set above with the version the console reports itself; the
        // second UpdateDescription() below picks up the new text.
        firmwareLabel.setText(juce::translate("Firmware") + " v" + oneLineText(console.swVersion.get()), juce::dontSendNotification);
        connectionLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
        connectionLabel.setInterceptsMouseClicks(false, false);
        connectionLabel.setText(console.transportType.get() == CambrelTransportType::usb
                                    ? juce::String("USB")
                                    : "IP: " + oneLineText(console.address.get()),
                                juce::dontSendNotification);
        connectionLabel.setColour(juce::Label::textColourId, tileFirmwareColour());
        connectionLabel.setAccessible(false);
        addAndMakeVisible(connectionLabel);
        // The console can be renamed while its control link is up.
        renameConnection = console.linkConnected.changed.connect([this](bool allowed) { UpdateNameEditable(allowed); });
        renameAllowed = console.linkConnected.get();
    }
    UpdateNameEditable(renameAllowed);
    UpdateDescription();
    lookAndFeelChanged();
}

TessivDevice::~TessivDevice()
{
    // The flag belongs to the device's record, not to the tile. A tile deleted in the middle of a
    // hold would otherwise leave it set, with no timer left to clear it.
    if (isTileTransmitter(type) || type == BaseSessionInfo::Optrel)
        if (auto* flag = HoldFlag())
            flag->set(false);
    stopTimer(waitTimerId);
    stopTimer(holdTimerId);
    // A name still being edited has the tile as a listener of its editor, which must not be called
    // once the tile is gone.
    if (auto* editor = nameLabel.getCurrentTextEditor())
        editor->removeListener(this);
    nameLabel.removeListener(this);
    settingsButton.removeListener(this);
    picture.removeMouseListener(this);
}

// Returns null for types without an identify flag. Press() and mouseUp() use the result unchecked
// after IsHoldType(), so a type added there needs a flag here as well.
Property_Base<bool>* TessivDevice::HoldFlag()
{
    if (type == BaseSessionInfo::Optrel)
        return &info.optrelInfo.identify;
    if (isTileTransmitter(type))
        return &info.identify;
    return nullptr;
}

bool TessivDevice::IsHoldType() const
{
    switch (type)
    {
        case 6: case 8: case 11: case 12: case 14: case 18: case 22:
            return true;
        default:
            return false;
    }
}

void TessivDevice::mouseDown(const juce::MouseEvent& e)
{
    Press(e.eventComponent == &picture || picture.isParentOf(e.eventComponent));
}

void TessivDevice::Press(bool onPicture)
{
    if (! isEnabled())
        return;
    pressOnPicture = onPicture;
    if (pressOnPicture && IsHoldType())
    {
        // The flag is set at once and stays set for at least holdMs. After a short click the timer
        // finds the button up and clears it; in a longer press the timer finds the button down and
        // leaves it to mouseUp(). A press from the accessibility handler passes false and never
        // gets here.
        HoldFlag()->set(true);
        startTimer(holdTimerId, holdMs);
    }
    currentDevice.set(uid);
}

void TessivDevice::mouseUp(const juce::MouseEvent& e)
{
    const bool onPicture = e.eventComponent == &picture || picture.isParentOf(e.eventComponent);
    // A release before holdMs is ignored here, because the timer is still running and will clear
    // the flag.
    if (onPicture && IsHoldType() && (e.eventTime - e.mouseDownTime).inMilliseconds() >= holdMs)
        HoldFlag()->set(false);
}

std::unique_ptr<juce::AccessibilityHandler> TessivDevice::createAccessibilityHandler()
{
    // Named by its description (the device's name and role letter), chosen while current.
    return AccessibleControl { .role = juce::AccessibilityRole::button,
                               .press = [this] { Press(false); },
                               .selected = [this] { return currentDevice.get() == uid; } }
        .handlerFor(*this);
}

void TessivDevice::buttonClicked(juce::Button* button)
{
    if (! isEnabled() || button != &settingsButton)
        return;
    // Works as a toggle: a second click on the same tile closes its settings by setting the
    // no-device UID.
    currentSettingsDevice.set(currentSettingsDevice.get() == uid ? BaseSessionInfo::noDevice : uid);
}

void TessivDevice::timerCallback(int timerId)
{
    if (timerId == waitTimerId)
    {
        // Still waiting: the timer keeps running. Once the limit is reached the tile is enabled
        // even if the device never became ready.
        if (! Session::IsDeviceReady(session.devices.begin(), session.devices.end(), uid)
            && session.NowMs() - waitStart < readyWaitMs)
            return;
        setEnabled(true);
        busyBar.setVisible(false);
        stopTimer(waitTimerId);
    }
    else if (timerId == holdTimerId)
    {
        // The button is read live, as the release may have happened anywhere on the screen. The
        // timer is stopped in either case, so it fires once per press.
        if (! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
            if (auto* flag = HoldFlag())
                flag->set(false);
        stopTimer(holdTimerId);
    }
}

void TessivDevice::OnCurrentDeviceChanged(UID current)
{
    switch (type)
    {
        case 6: case 11: case 12: case 14: case 16:
            settingsButton.setVisible(current == uid);
            break;
        default:
            settingsButton.setVisible(false);
            break;
    }
    // Dropped and made again at each change of the current device, so that the handlers never pile
    // up; a transmitter whose mass storage state is `ended` gets none.
    storageStateConnection.disconnect();
    storagePathConnection.disconnect();
    if (isTileTransmitter(type) && info.massStorageState.get() != MassStorageState::ended)
    {
        storageStateConnection = info.massStorageState.changed.connect([this](MassStorageState) { UpdateNameEditable(false); });
        storagePathConnection = info.storageVolume.changed.connect([this](const juce::String&) { UpdateNameEditable(false); });
    }
    // Setting a JUCE label's text also closes an editor open on it and drops what was typed.
    nameLabel.setText(deviceShownName(info.name.get(), (std::uint32_t) type), juce::dontSendNotification);
    UpdateDescription();
    resized();
    AccessibleControl::changed(*this);
}

void TessivDevice::OnSettingsDeviceChanged(UID settingsDevice)
{
    settingsButton.setToggleState(settingsDevice == uid, juce::dontSendNotification);
}

void TessivDevice::OnTextColourChanged(juce::Colour colour)
{
    nameLabel.setColour(juce::Label::textColourId, colour);
    nameLabel.setColour(juce::Label::textWhenEditingColourId, colour);
    nameLabel.setColour(juce::Label::backgroundWhenEditingColourId, paletteColour(2));
    // Made anew because the replacement looks for black, which a badge coloured earlier may no
    // longer contain.
    roleBadge = makeRoleBadge(type, false);
    if (roleBadge != nullptr)
        roleBadge->replaceColour(juce::Colour(0xff000000u), colour);
    // Black text stands for a light tile here: a caller that lights a tile has to set exactly this
    // colour for the settings button to follow.
    settingsButton.lightTile.set(colour == juce::Colour(0xff000000u));
    repaint();
}

void TessivDevice::OnNameChanged(juce::String name)
{
    nameLabel.setText(deviceShownName(name, (std::uint32_t) type), juce::dontSendNotification);
    UpdateDescription();
    // The badge stands right after the name, so a new name moves it.
    resized();
}

void TessivDevice::UpdateNameEditable(bool renameAllowed)
{
    // Receivers can always be renamed. A transmitter cannot while its mass storage is requested
    // but no volume is known yet. The argument counts for a Cambrel alone, which is why the
    // storage handlers may pass false. Other types keep a fixed name.
    bool editable = false;
    if (BaseSessionInfo::isReceiver(type))
        editable = true;
    else if (isTileTransmitter(type))
        editable = info.massStorageState.get() != MassStorageState::requested || info.storageVolume.get().isNotEmpty();
    else if (type == BaseSessionInfo::Cambrel)
        editable = renameAllowed;
    // Editing starts on a double click, not a single one, and losing the focus keeps the typed
    // text.
    nameLabel.setEditable(false, editable, false);
    nameLabel.setWantsKeyboardFocus(editable);
    // A name that cannot be edited is part of the tile: a press on it chooses the device.
    nameLabel.setInterceptsMouseClicks(editable, editable);
}

void TessivDevice::UpdateDescription()
{
    // Built from the labels as they are now, so callers set the texts before calling this.
    auto text = nameLabel.getText() + " " + deviceRoleLetter((std::uint32_t) type) + " " + firmwareLabel.getText();
    if (battery.isVisible())
        text << " " << battery.getDescription();
    setDescription(text);
}

juce::String TessivDevice::GetPendingName()
{
    // An empty result means either that no editor is open or that the field has been cleared.
    if (nameLabel.isEditableOnDoubleClick())
        if (auto* editor = nameLabel.getCurrentTextEditor())
            return editor->getText();
    return {};
}

void TessivDevice::RestorePendingName(const juce::String& text)
{
    // The text has to be set before the editor opens, since the editor starts with the label's
    // text; the other way round, setText() would close it again.
    nameLabel.setText(text, juce::dontSendNotification);
    nameLabel.showEditor();
}

void TessivDevice::editorShown(juce::Label* label, juce::TextEditor& editor)
{
    if (label != &nameLabel)
        return;
    // The filter is a member of the tile, so the editor must not take ownership of it (false).
    editor.setInputFilter(&nameFilter, false);
    editor.addListener(this);
}

void TessivDevice::editorHidden(juce::Label* label, juce::TextEditor& editor)
{
    if (label != &nameLabel)
        return;
    editor.removeListener(this);
    // Escape hands back the text as it was shown: the record keeps its name then, also an empty
    // one that the label shows as the default name.
    const auto text = nameLabel.getText();
    // Runs after a commit as well as after Escape. A cleared field is stored as the type's default
    // name, not as an empty one.
    if (text != deviceShownName(info.name.get(), (std::uint32_t) type))
        info.name.set(text.isNotEmpty() ? text : deviceDefaultName({}, (std::uint32_t) type));
    nameLabel.setText(deviceShownName(info.name.get(), (std::uint32_t) type), juce::dontSendNotification);
    resized();
}

void TessivDevice::lookAndFeelChanged()
{
    UpdateFirmwareColour();
}

void TessivDevice::UpdateFirmwareColour()
{
    // The background where the line lies (over the list's black where it is see-through).
    const int m = backgroundInset.get();
    // Follows the gradient that paint() draws. In a 90 pixel tile the line's centre is at 45:
    // without an inset that is 45 / 90 = 0.5, and with an inset of 10 it is 35 / 70 = 0.5. The
    // lower limit of 1 avoids a division by zero before the tile has a size.
    const float span = (float) std::max(1, getHeight() - 2 * m);
    const float at = juce::jlimit(0.0f, 1.0f, ((float) firmwareLabel.getBounds().getCentreY() - (float) m) / span);
    const auto ground = juce::Colours::black.overlaidWith(backgroundTop.get().interpolatedWith(backgroundBottom.get(), at));
    firmwareLabel.setColour(juce::Label::textColourId, firmwareColourOn(ground));
}

void TessivDevice::resized()
{
    const int W = getWidth(), H = getHeight();
    const int width = std::max(0, W - 30);
    // Height beyond 90 is left unused, so a taller tile, such as a case with sub-tiles below,
    // keeps its own content in the top 90 pixels. At 90 or more h is 60, which gives three rows of
    // 20.
    const int h = std::max(0, std::min(H, 90) - 30);

    int x = 15, rest = width;
    // Each step takes its width from `rest`, limited by what is left, so a narrow tile yields zero
    // widths and not negative ones. For W = 300 the picture starts at 32 and is 65 wide, and the
    // text column starts at cx = 102 with r = 183.
    const int skip = std::min(17, rest);
    x += skip;
    rest -= skip;
    const int pictureX = x, pictureW = std::min(65, rest);
    picture.setBounds(pictureX, 15, pictureW, h);
    x += pictureW;
    rest -= pictureW;
    busyBar.setBounds(pictureX + (pictureW - 60) / 2, 50 + (h - 10) / 2, 60, 10);

    const int gap = std::min(5, rest);
    const int cx = x + gap, r = rest - gap;
    const int t = h / 3;

    // Of the text column 45 pixels stay free for the badge and its gap: 183 - 45 = 138 for the
    // name.
    nameLabel.setBounds(cx, 15, std::max(0, r - 45), t);

    // While a name is being edited the typed text counts, so the badge is placed after that.
    const auto* editor = nameLabel.getCurrentTextEditor();
    const auto shown = editor != nullptr ? editor->getText() : nameLabel.getText();
    int w = (int) std::ceil(nameLabel.getFont().getStringWidthFloat(shown));
    w = std::max(0, std::min({ w, r - 45, r }));
    // With r = 183 a name 80 wide puts the badge at 102 + 80 + 10 = 192. Where fewer than 30
    // pixels are left, the badge keeps its width and is centred on them, moving left by half of
    // what is missing.
    const int g = std::min(10, r - w);
    const int f = std::min(r - w - g, 30);
    badgePosition = { cx + w + g - (30 - f) / 2, 15 };
    badgeSize = { 30, t };

    int y = 15 + t, left = h - t;
    const int firmwareH = std::min(t, left);
    firmwareLabel.setBounds(cx, y, r, firmwareH);
    y += firmwareH;
    left -= firmwareH;
    // The connection row is visible on Cambrel tiles alone. With rows of 20 it uses up the last 20
    // pixels, which leaves the battery no height; without it the battery row starts at y0 = 60
    // with b = 15.
    if (connectionLabel.isVisible())
    {
        const int connectionH = std::min(t, left);
        connectionLabel.setBounds(cx, y, r, connectionH);
        y += connectionH;
        left -= connectionH;
    }
    const int rowSkip = std::min(5, left);
    const int y0 = y + rowSkip, b = left - rowSkip;

    const int batteryGap = std::min(5, r);
    const int batteryX = cx + batteryGap;
    const int batteryW = std::max(0, std::min(20, r - batteryGap));
    battery.setBounds(batteryX, y0 + 1, batteryW, std::max(0, b - 2));

    int px = batteryX + batteryW;
    int rowRest = r - batteryGap - batteryW;
    const int buttonSkip = std::min(9, rowRest);
    px += buttonSkip;
    rowRest -= buttonSkip;
    // The button keeps its 62 by 23 size and is centred on its space: in the 15 pixel row above it
    // starts at 60 - 4 = 56, reaching slightly beyond the row on both sides.
    settingsButton.setBounds(px - (62 - std::min(62, rowRest)) / 2, y0 + (b - 23) / 2, 62, 23);
    // The badge is painted by the tile itself, so moving it needs a repaint even when the tile's
    // size stays the same.
    repaint();
}

void TessivDevice::paint(juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    const int m = backgroundInset.get();
    const juce::Rectangle<int> area(m, m, std::max(0, W - 2 * m), std::max(0, H - 2 * m));
    g.setGradientFill(juce::ColourGradient(backgroundTop.get(), 0.0f, (float) m, backgroundBottom.get(), 0.0f,
                                           (float) (m + area.getHeight()), false));
    // An inset background, as on a docked device's row, is drawn as a rounded card; a tile without
    // one is filled edge to edge.
    if (m > 0)
        g.fillRoundedRectangle(area.toFloat(), 4.0f);
    else
        g.fillRect(area);
    // Types without a role badge have a null picture. On a tile still waiting for its device the
    // badge is drawn at half strength.
    if (roleBadge != nullptr)
        roleBadge->drawWithin(g, juce::Rectangle<int>(badgePosition.x, badgePosition.y, badgeSize.x, badgeSize.y).toFloat(),
                              juce::RectanglePlacement::centred, isEnabled() ? 1.0f : 0.5f);
}
