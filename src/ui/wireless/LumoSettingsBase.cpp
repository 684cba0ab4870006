#include "ui/wireless/LumoSettingsBase.h"

#include "audio/metadata/RecordingMarkers.h"
#include "devices/wireless/WirelessDomains.h"
#include "session/TessivSession.h"
#include "ui/console/config/FillComponent.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/wireless/WirelessStorage.h"

#include <ctime>

namespace {

constexpr juce::uint32 rowColour = 0xFF444548;   // palette 14
constexpr juce::uint32 blue = 0xFF4681CD;        // palette 24
constexpr juce::uint32 grey = 0xFF787C7C;        // palette 38
constexpr juce::uint32 plate = 0xFF656565;       // palette 22
constexpr juce::uint32 templateGrey = 0xFF848484;

std::unique_ptr<juce::Drawable> artwork(const char* name, juce::Colour from, juce::Colour to)
{
    auto drawable = createArtworkDrawable(name);
    if (drawable != nullptr && from != to)
        drawable->replaceColour(from, to);
    return drawable;
}

void setImages(juce::DrawableButton& button, std::unique_ptr<juce::Drawable> picture)
{
    if (picture == nullptr)
        return;
    auto copy = picture->createCopy();
    setButtonImagesRecoloured(button, picture, copy, {}, {}, {});
}

void setText(juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
    {
        button.setButtonText(text);
        button.repaint();
    }
}

// The seconds since 1970 of the UTC broken-down time of `t` read as local time: t minus it is
// the local offset from UTC. All fields 0 when the conversion fails.
std::time_t localAsUtc(std::time_t t)
{
    std::tm broken {};
    if (gmtime_r(&t, &broken) == nullptr)
        broken = std::tm {};
    broken.tm_isdst = -1;
    return std::mktime(&broken);
}

juce::Font rowFont()
{
    return makeAppFont(0, 1.0f).withPointHeight(14.0f);
}

} // namespace

// ---- Battery indicator -------------------------------------------------------------------------

LumoSettingsBase::LumoBatteryIndicator::LumoBatteryIndicator()
    : outline(createArtworkDrawable("battery-outline.svg")), fill(createArtworkDrawable("battery-fill.svg"))
{
    repaintConnection = level.changed.connect([this](unsigned char) {
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            repaint();
        else
            juce::MessageManager::callAsync([safe = juce::Component::SafePointer<juce::Component>(this)] {
                if (safe != nullptr)
                    safe->repaint();
            });
    });
}

void LumoSettingsBase::LumoBatteryIndicator::paint(juce::Graphics& g)
{
    const int value = WirelessDomains::batteryLevel.drawn(level.get());
    const float y0 = (float) (getHeight() - 21) / 2.0f;
    if (outline != nullptr)
        outline->drawWithin(g, { 5.0f, y0, 36.0f, 21.0f }, juce::RectanglePlacement::centred, 1.0f);
    if (value > 0 && fill != nullptr)
        fill->drawWithin(g, { 8.0f, y0 + 3.0f, (float) value * 24.0f / 100.0f, 15.0f },
                         juce::RectanglePlacement::stretchToFit, 1.0f);
    g.setColour(juce::Colours::white);
    g.setFont(rowFont());
    g.drawText(juce::String(value) + "%", juce::Rectangle<int>(48, 0, std::max(getWidth() - 48, 0), getHeight()),
               juce::Justification::centredLeft, true);
}

// ---- Page --------------------------------------------------------------------------------------

LumoSettingsBase::LumoSettingsBase(TessivSession& s, sigslot::signal_st<>& diagnostics,
                                   Property_Base<BaseSessionInfo::UID>& current, int header, bool clock,
                                   Property_Base<bool>& hidden)
    : session(s), diagnosticsRequest(diagnostics), currentDevice(current), pageHidden(hidden),
      headerFill(std::make_unique<FillComponent>(juce::Colour(rowColour), 0, 3.0f)),
      batteryIndicator(std::make_unique<LumoBatteryIndicator>()),
      batteryRowFill(std::make_unique<FillComponent>(juce::Colour(rowColour), 0, 3.0f)),
      diagnosticsRowFill(std::make_unique<FillComponent>(juce::Colour(rowColour), 0, 3.0f)), headerHeight(header),
      clockRowFill(std::make_unique<FillComponent>(juce::Colour(rowColour), 0, 3.0f)), showClock(clock)
{
    mergedIcon = createArtworkDrawable("channel-merged.svg");
    splitIcon = createArtworkDrawable("channel-split.svg");

    addAndMakeVisible(*headerFill);
    addChildComponent(*clockRowFill);
    clockRowFill->setVisible(showClock);
    addAndMakeVisible(*batteryRowFill);
    addAndMakeVisible(*diagnosticsRowFill);

    auto label = [this](juce::Label& l, const juce::String& text, juce::Justification j) {
        l.setText(text, juce::dontSendNotification);
        l.setFont(rowFont());
        l.setJustificationType(j);
        addAndMakeVisible(l);
    };
    label(batteryLabel, juce::translate("Battery"), juce::Justification::right);
    label(powerLabel, juce::translate("Power Toggle"), juce::Justification::right);
    label(diagnosticsLabel, juce::translate("Diagnostics"), juce::Justification::right);
    label(diagnosticsHint, juce::translate("Run a series of diagnostic tests"), juce::Justification::left);
    powerLabel.setAccessible(false);
    addAndMakeVisible(*batteryIndicator);

    powerButton.addListener(this);
    powerButton.imageIndentRatio.set(0.28f);
    addAndMakeVisible(powerButton);

    if (showClock)
    {
        label(clockLabel, juce::translate("CLOCK"), juce::Justification::right);
        label(deviceTimeCaption, juce::translate("DEVICE_TIME"), juce::Justification::left);
        label(deviceTimeValue, {}, juce::Justification::left);
        syncClockButton.addListener(this);
        syncClockButton.imageIndentRatio.set(0.28f);
        syncClockButton.setDescription(juce::translate("Synchronize Clock"));
        addAndMakeVisible(syncClockButton);
    }

    startDiagnosticsButton.setButtonText(juce::translate("Start Diagnostics"));
    startDiagnosticsButton.setComponentID(regularFontStyle);
    startDiagnosticsButton.onClick = [this] { diagnosticsRequest(); };
    addAndMakeVisible(startDiagnosticsButton);

    ledsCaption.setText(juce::translate("LEDS"));
    channelModeCaption.setText(juce::translate("Mode"));
    ledsCaption.setAccessible(false);
    channelModeCaption.setAccessible(false);
    for (juce::Component* c : { (juce::Component*) &ledsCaption, (juce::Component*) &ledsButton,
                                (juce::Component*) &gainCaption, (juce::Component*) &coarseGainButton,
                                (juce::Component*) &channelModeCaption, (juce::Component*) &channelModeButton })
        addChildComponent(c);
    for (auto* b : { &ledsButton, &coarseGainButton, &channelModeButton })
        b->addListener(this);
    coarseGainButton.imageIndentRatio.set(0.2125f);
    channelModeButton.imageIndentRatio.set(0.19f);
    ledsButton.setDescription(ledsCaption.getText());

    pageConnections.push_back(target.changing.connect([this](BaseSessionInfo::UID u) { OnStatusTargetChanging(u); }));
    pageConnections.push_back(target.changed.connect([this](BaseSessionInfo::UID u) { OnStatusTargetChanged(u); }));
    lookAndFeelChanged();
    setSize(0, 400);
}

LumoSettingsBase::~LumoSettingsBase()
{
    target.set(BaseSessionInfo::noDevice);
    pageConnections.clear();
}

void LumoSettingsBase::visibilityChanged()
{
    pageHidden.set(!isVisible());
}

void LumoSettingsBase::lookAndFeelChanged()
{
    for (auto& entry : headerControls)
    {
        if (entry.caption == nullptr)
            continue;
        entry.caption->setColour(juce::TextEditor::textColourId, juce::Colours::white);
        entry.caption->setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::white);
        entry.caption->applyColourToAllText(juce::Colours::white);
    }
    headerFill->colour.set(juce::Colour(rowColour));
    batteryRowFill->colour.set(juce::Colour(rowColour));
    batteryLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    for (auto* l : { &powerLabel, &diagnosticsLabel, &diagnosticsHint })
        l->setColour(juce::Label::textColourId, juce::Colours::white);
    if (showClock)
    {
        clockRowFill->colour.set(juce::Colour(rowColour));
        for (auto* l : { &clockLabel, &deviceTimeCaption, &deviceTimeValue })
            l->setColour(juce::Label::textColourId, juce::Colours::white);
        setImages(syncClockButton, artwork("refresh.svg", juce::Colour(0xFF000000), juce::Colours::white));
        syncClockButton.offColour = syncClockButton.onColour = syncClockButton.borderColour = juce::Colour(grey);
        syncClockButton.fillColour = juce::Colour(rowColour);
    }
    for (auto* b : { &ledsButton, &coarseGainButton, &channelModeButton })
    {
        b->offColour = b->onColour = b->fillColour = juce::Colour(rowColour);
        b->borderColour = juce::Colour(plate);
    }
    repaint();
}

// ---- Binding -----------------------------------------------------------------------------------

void LumoSettingsBase::OnStatusTargetChanging(BaseSessionInfo::UID)
{
    batteryConnection.disconnect();
    powerConnection.disconnect();
    deviceTimeConnection.disconnect();
}

void LumoSettingsBase::OnStatusTargetChanged(BaseSessionInfo::UID uid)
{
    auto& info = session.FindDevice(uid).info;
    if (info.uid == BaseSessionInfo::noDevice)
        return;
    batteryConnection = info.batteryLevel.changed.connect([this](unsigned char v) { OnBatteryLevelChanged(v); });
    powerConnection = info.updateFlag.changed.connect([this](bool v) { OnPowerChanged(v); });
    OnBatteryLevelChanged(info.batteryLevel.get());
    OnPowerChanged(info.updateFlag.get());
    if (showClock)
    {
        deviceTimeConnection = info.deviceClock.changed.connect([this](unsigned int v) { OnDeviceTimeChanged(v); });
        OnDeviceTimeChanged(info.deviceClock.get());
    }
}

void LumoSettingsBase::OnBatteryLevelChanged(unsigned char level)
{
    // Kept as the device sent it; shown within 0 to 100 %.
    batteryIndicator->level.set(level);
    batteryIndicator->setDescription(batteryLabel.getText() + " "
                                     + juce::String((int) WirelessDomains::batteryLevel.drawn(level)) + "%");
}

void LumoSettingsBase::OnPowerChanged(bool on)
{
    setImages(powerButton, createArtworkDrawable("power.svg"));
    const auto face = juce::Colour(on ? blue : grey);
    powerButton.offColour = powerButton.onColour = powerButton.borderColour = face;
    powerButton.fillColour = juce::Colour(rowColour);
    powerButton.repaint();
    powerButton.setDescription(powerLabel.getText() + " " + juce::translate(on ? "On" : "Off"));
}

// ---- Clock -------------------------------------------------------------------------------------

juce::String LumoSettingsBase::deviceTimeText(unsigned int seconds) const
{
    const std::time_t t = (std::time_t) (wallClockMs() / 1000);
    const std::time_t local = localAsUtc(t);
    // The device's wall-clock seconds turned back into a UTC instant; the product needs 64 bits.
    const auto instant = (juce::int64) (std::uint32_t) (local + (std::time_t) seconds - t);
    auto text = quor::replaceNonAsciiCharacters(quor::formatLocalisedDate(instant * 1000, true, true), " ");
    if (text.contains("am"))
        text = text.replace("am", "AM");
    else if (text.contains("pm"))
        text = text.replace("pm", "PM");
    return text;
}

unsigned int LumoSettingsBase::localClockSeconds() const
{
    const std::time_t t1 = (std::time_t) (wallClockMs() / 1000);
    const std::time_t local = localAsUtc(t1);
    const std::time_t t2 = (std::time_t) (wallClockMs() / 1000);
    return (unsigned int) (std::uint32_t) (t1 + t2 - local);
}

void LumoSettingsBase::OnDeviceTimeChanged(unsigned int seconds)
{
    deviceTimeValue.setText(deviceTimeText(seconds), juce::dontSendNotification);
}

// ---- Clicks ------------------------------------------------------------------------------------

void LumoSettingsBase::buttonClicked(juce::Button* button)
{
    auto& info = session.FindDevice(target.get()).info;
    if (button == &syncClockButton)
        info.deviceClock.set(localClockSeconds());
    else if (button == &powerButton)
    {
        currentDevice.set(target.get());
        info.updateFlag.set(!info.updateFlag.get());
    }
    else if (button == &ledsButton)
        info.ledsBrightness.set(info.ledsBrightness.get() == WirelessDevice::LEDsBrightnessType(223)
                                    ? WirelessDevice::LEDsBrightnessType(254)
                                    : WirelessDevice::LEDsBrightnessType(223));
    else if (button == &channelModeButton)
    {
        if (channelModeEnabled)
            info.receiverOption.set(info.receiverOption.get() == 0 ? 1 : 0);
    }
    else if (button == &coarseGainButton)
    {
        const int g = (int) info.coarseGain.get();
        if (g >= 0 && g <= 2)
            info.coarseGain.set(WirelessDevice::CoarseGain((g + 1) % 3));
    }
}

// ---- Displays ----------------------------------------------------------------------------------

void LumoSettingsBase::ledsBrightnessChoices(LumoSettingsBase& page, int brightness)
{
    auto& button = page.ledsButton;
    if (brightness != 223 && brightness != 254)
    {
        button.imageIndentRatio.set(0.0f);
        setText(button, {});
        return;
    }
    button.imageIndentRatio.set(0.19f);
    const auto colour = juce::Colour(blue).withAlpha(brightness == 223 ? (juce::uint8) 0xFF : (juce::uint8) 0x80);
    setImages(button, artwork("sun.svg", juce::Colour(templateGrey), colour));
    setText(button, juce::translate(brightness == 223 ? "LEDS_BRIGHT" : "LEDS_MID"));
}

void LumoSettingsBase::lowHighMidChoices(LumoSettingsBase& page, int coarseGain)
{
    static constexpr const char* texts[] = { "Low", "Mid", "High" };
    static constexpr const char* icons[] = { "gain-wedge-1.svg", "gain-wedge-2.svg", "gain-wedge-3.svg" };
    if (coarseGain < 0 || coarseGain > 2)
        return;
    setImages(page.coarseGainButton, artwork(icons[coarseGain], juce::Colour(templateGrey), juce::Colour(blue)));
    setText(page.coarseGainButton, juce::translate(texts[coarseGain]));
}

void LumoSettingsBase::channelModeChoices(LumoSettingsBase& page, int channelMode)
{
    auto& button = page.channelModeButton;
    const auto& icon = channelMode != 0 ? page.mergedIcon : page.splitIcon;
    if (icon != nullptr)
        button.setImages(icon.get());
    setText(button, juce::translate(channelMode != 0 ? "MERGED" : "SPLIT"));
    button.setDescription(juce::translate("Mode") + " " + button.getButtonText());
}

void LumoSettingsBase::autoGainModeChoices(int mode, SettingsButton& button)
{
    const char* icon = mode == 0 ? "dial-auto.svg" : mode == 1 ? "dial-dynamic.svg" : "dial-off.svg";
    const auto colour = juce::Colour(mode == 0 || mode == 1 ? blue : templateGrey);
    if (auto picture = artwork(icon, juce::Colour(0xFF000000), colour))
        button.setImages(picture.get());
    setText(button, juce::translate(mode == 0 ? "Auto" : mode == 1 ? "Dynamic" : "Off"));
}

void LumoSettingsBase::onOffChoices(int value, SettingsButton& button)
{
    button.setToggleState(value == 0, juce::dontSendNotification);
    setText(button, juce::translate(value == 0 ? "On" : "Off"));
}

// ---- Layout ------------------------------------------------------------------------------------

void LumoSettingsBase::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    int y = 0;
    // A row of `h` after a gap of `gap`, both clamped to what remains.
    auto takeRow = [&](int gap, int h) {
        y = std::min(H, y + gap);
        const int rowHeight = std::min(h, H - y);
        juce::Rectangle<int> row(0, y, W, rowHeight);
        y += rowHeight;
        return row;
    };
    const int nameWidth = std::min(W, 192);
    const int valueX = std::min(W, nameWidth + 13);
    const int valueWidth = std::min(W - valueX, 325);
    auto centredButton = [&](juce::Component& c, juce::Rectangle<int> row, int w, int h) {
        const int x = valueX + valueWidth;
        const int rest = std::max(W - x, 0);
        const int bx = rest >= w ? x : x + (rest - w) / 2;
        c.setBounds(bx, row.getY() + (row.getHeight() - h) / 2, w, h);
    };

    headerArea = { 0, 0, W, std::min(H, headerHeight) };
    headerFill->setBounds(headerArea);
    y = headerArea.getBottom();

    const auto battery = takeRow(7, 41);
    batteryRowFill->setBounds(battery);
    batteryLabel.setBounds(0, battery.getY(), nameWidth, battery.getHeight());
    batteryIndicator->setBounds(valueX, battery.getY(), valueWidth, battery.getHeight());
    const int powerLabelWidth = std::min(95, std::max(valueWidth - 13, 0));
    powerLabel.setBounds(valueX + std::max(valueWidth - 13, 0) - powerLabelWidth, battery.getY(), powerLabelWidth,
                         battery.getHeight());
    centredButton(powerButton, battery, 28, 28);

    if (storage != nullptr && storage->isVisible())
        storage->setBounds(takeRow(7, storage->formatChooserShown.get() ? 137 : 108));

    if (showClock)
        LayoutStatusRow(takeRow(7, 64));

    const auto diagnostics = takeRow(7, 45);
    diagnosticsRowFill->setBounds(diagnostics);
    diagnosticsLabel.setBounds(0, diagnostics.getY(), nameWidth, diagnostics.getHeight());
    diagnosticsHint.setBounds(valueX, diagnostics.getY(), valueWidth, diagnostics.getHeight());
    centredButton(startDiagnosticsButton, diagnostics, 135, 28);
}

void LumoSettingsBase::LayoutStatusRow(juce::Rectangle<int> area)
{
    clockRowFill->setBounds(area);
    const int innerHeight = std::max(area.getHeight() - 26, 0);
    const int top = area.getY() + std::min(13, area.getHeight());
    const int nameWidth = std::min(area.getWidth(), 192);
    clockLabel.setBounds(area.getX(), top, nameWidth, std::min(19, innerHeight));
    const int valueX = area.getX() + std::min(area.getWidth(), nameWidth + 13);
    const int valueWidth = std::min(area.getRight() - valueX, 325);
    deviceTimeCaption.setBounds(valueX, top, valueWidth, std::min(19, innerHeight));
    deviceTimeValue.setBounds(valueX, top + std::min(19, innerHeight), valueWidth,
                              std::min(19, std::max(innerHeight - 19, 0)));
    const int x = valueX + valueWidth;
    const int rest = std::max(area.getRight() - x, 0);
    syncClockButton.setBounds(rest >= 28 ? x : x + (rest - 28) / 2, top + (innerHeight - 28) / 2, 28, 28);
}
