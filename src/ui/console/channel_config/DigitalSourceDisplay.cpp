/*
 * Shows what a digital source is, as an icon over text or as a card for a known device.
 * DigitalSourceDisplay picks its text from the source code once, at construction, and draws from a
 * cached picture that a new size, scale or Bluetooth device makes stale; code 10 alone listens to
 * the network data, which must therefore outlive it. USB2SourceDisplay holds such a display for
 * code 9 and swaps it for a coloured card whenever the hosted device's id is found in the table.
 */
#include "ui/console/channel_config/DigitalSourceDisplay.h"

#include "core/DeviceText.h"
#include "ui/console/audio_setup/SourceIcons.h"
#include "ui/console/channel_config/ChannelConfigArtwork.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"

#include <array>

namespace {

struct HostedDevice
{
    int id;
    const char* name;
    const char* picture;
};

// Ids without artwork of their own share device-unknown.svg. The count in the type must match the
// rows: a larger one would add entries with id 0 and null strings, which a search for 0 would then
// find.
constexpr std::array<HostedDevice, 14> hostedDevices { {
    { 21, "Mintra", "device-unknown.svg" },
    { 26, "Brisko", "device-unknown.svg" },
    { 28, "Optrel", "device-optrel.svg" },
    { 42, "Lumo", "device-lumo-tx.svg" },
    { 51, "Jinto", "device-jinto.png" },
    { 53, "Orvin", "device-orvin.png" },
    { 62, "Hobra", "device-hobra.png" },
    { 70, "Dovra", "device-dovra-tx.svg" },
    { 74, "Casko USB", "device-casko.svg" },
    { 84, "Feldo 5th Gen", "device-feldo.svg" },
    { 88, "Skarn", "device-skarn-tx.svg" },
    { 97, "Pirra", "device-pirra-tx.svg" },
    { 106, "Fennik", "device-fennik-tx.png" },
    { 112, "Linvar", "device-unknown.svg" },
} };

// Returns the first row with this id, or null for an id not listed. The pointer leads into the
// constant table, so it stays valid.
const HostedDevice* findHosted(int id)
{
    for (const auto& d : hostedDevices)
        if (d.id == id)
            return &d;
    return nullptr;
}

} // namespace

// Gives the two lines of the text; the second may be empty, and an unlisted code leaves both
// empty. For code 7 and the name "Desk" the first line reads "Select Desk Main as the output".
std::pair<juce::String, juce::String> DigitalSourceDisplay::Instruction(int code, const juce::String& name)
{
    const auto select = [&name](const char* what) { return "Select " + name + " " + what + " as the output"; };
    switch (code)
    {
        case 2: return { "Headset", {} };
        case 7: return { select("Main"), "device on your computer" };
        case 8: return { select("Chat"), "device on your computer" };
        case 9: return { select("Secondary"), "output device on your computer" };
        case 10: return { "No Device Connected", "Discoverable as " + name };
        case 12: return { select("Game"), "device on your computer" };
        case 13: return { select("Music"), "device on your computer" };
        case 14: return { select("Virtual A"), "device on your computer" };
        case 15: return { select("Virtual B"), "device on your computer" };
        default: return {};
    }
}

DigitalSourceDisplay::DigitalSourceDisplay(int code, std::unique_ptr<juce::Drawable> i, BravixNetworkData& n,
                                           const juce::String& productName)
    : network(n), icon(std::move(i)), sourceCode(code)
{
    const auto [first, second] = Instruction(code, productName);
    text.setJustification(juce::Justification::left);
    text.setWordWrap(juce::AttributedString::byWord);
    text.append(juce::translate(first), makeAppFont(code == 10 ? 1 : 0, 14.0f));
    if (second.isNotEmpty())
    {
        text.append("\n");
        text.append(juce::translate(second), makeAppFont(0, 14.0f));
    }
    // Colours the text present at this moment, so it has to follow the appends.
    text.setColour(juce::Colours::white);
    text.setJustification(juce::Justification::centred);
    setDescription(text.getText());
    // This tests the member `icon`; the parameter `i` has already been moved from.
    if (code == 2 && icon != nullptr)
        icon->replaceColour(juce::Colours::black, juce::Colours::white);
    if (code == 10)
        network.btConnectedAddress.addListener(this);
}

DigitalSourceDisplay::~DigitalSourceDisplay()
{
    // Mirrors the constructor's condition, so that only a display that registered takes itself
    // off.
    if (sourceCode == 10)
        network.btConnectedAddress.removeListener(this);
}

void DigitalSourceDisplay::valueChanged(SyncPropertyBase<juce::String>& p)
{
    if (sourceCode != 10 || &p != &network.btConnectedAddress)
        return;
    const auto value = network.btConnectedAddress.get();
    // Takes what follows the first separator: "A1 - My - Phone" gives "My - Phone". A value
    // without one gives an empty name, which brings the instruction text back.
    const auto device = value.contains(" - ") ? value.fromFirstOccurrenceOf(" - ", false, false) : juce::String();
    if (device == connectedDevice)
        return;
    connectedDevice = device;
    // The old name is drawn into the picture, so a repaint alone would copy it again.
    picture = {};
    repaint();
}

void DigitalSourceDisplay::resized()
{
    const int w = getWidth(), h = getHeight();
    // The text takes the bottom third, and the icon the rest less 15 units above and below. At a
    // height of 200 the icon spans 15 to 119 and the text starts at 134. The limit of zero covers
    // heights too small for both margins.
    iconBounds = { 0, 15, w, juce::jmax(h - h / 3 - 30, 0) };
    textBounds = { 0, h - h / 3, w, h / 3 };
    picture = {};
}

void DigitalSourceDisplay::paint(juce::Graphics& g)
{
    // The icon and the text change only with the size and the Bluetooth device: they are drawn
    // into a picture then, and stepping from channel to channel copies the picture.
    const float scale = chanconfig::pixelScale(g);
    // The size is compared in physical pixels, rounded just as when the picture is made; a
    // different rounding could fail the test on every paint and render each time.
    if (! picture.isValid() || pictureScale != scale || picture.getWidth() != juce::roundToInt((float) getWidth() * scale)
        || picture.getHeight() != juce::roundToInt((float) getHeight() * scale))
    {
        pictureScale = scale;
        picture = {};
        const int w = juce::roundToInt((float) getWidth() * scale), h = juce::roundToInt((float) getHeight() * scale);
        if (w <= 0 || h <= 0)
            return;
        picture = juce::Image(juce::Image::ARGB, w, h, true);
        juce::Graphics p(picture);
        p.addTransform(juce::AffineTransform::scale(scale));
        DrawContent(p);
    }
    chanconfig::drawPicture(g, picture, {}, scale);
}

void DigitalSourceDisplay::DrawContent(juce::Graphics& g)
{
    if (icon != nullptr)
        icon->drawWithin(g, iconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    // A connected device's name replaces the instruction in the same area.
    if (sourceCode == 10 && connectedDevice.isNotEmpty())
    {
        g.setColour(juce::Colours::white);
        g.setFont(makeAppFont(0, 14.0f));
        g.drawFittedText(oneLineText(connectedDevice), textBounds, juce::Justification::centred, 1);
        return;
    }
    text.draw(g, textBounds.toFloat());
}

// ---------------------------------------------------------------------------------------------
juce::String USB2SourceDisplay::DeviceName(int id)
{
    const auto* d = findHosted(id);
    return d != nullptr ? juce::String(d->name) : juce::String();
}

USB2SourceDisplay::USB2SourceDisplay(const juce::String& productName, BravixNetworkData& network,
                                     sigslot::signal_st<juce::Colour>& colourPicked, Property_Base<int>& hosted)
{
    std::unique_ptr<juce::Drawable> usb;
    // Copies the drawing, as the display takes ownership of its icon. Having none is allowed: only
    // the text is then drawn.
    if (auto i = audiosetup::stripSourceIcon(9))
        usb = i->createCopy();
    fallback = std::make_unique<DigitalSourceDisplay>(9, std::move(usb), network, productName);
    fallback->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*fallback);
    nameLabel.setFont(makeAppFont(0, 17.0f));
    nameLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    nameLabel.setJustificationType(juce::Justification::centred);
    nameLabel.setInterceptsMouseClicks(false, false);
    addChildComponent(nameLabel);
    colourConnection = colourPicked.connect([this](juce::Colour c) { SetColour(c); });
    deviceConnection = hosted.changed.connect([this](int id) { ShowHostedDevice(id); });
    // The signal reports later changes only, so the current device is shown here. This must come
    // after `fallback` is made, since ShowHostedDevice uses it.
    ShowHostedDevice(hosted.get());
}

void USB2SourceDisplay::SetColour(juce::Colour c)
{
    // Kept even while the fallback shows, so a card that appears later has the latest colour.
    cardColour = c;
    repaint();
}

// Shows either the fallback or the card with its name, never both. The old picture is dropped
// first, so an unlisted id leaves none behind.
void USB2SourceDisplay::ShowHostedDevice(int id)
{
    picture.reset();
    const auto* d = findHosted(id);
    deviceShown = d != nullptr;
    if (d != nullptr)
        picture = createArtworkDrawable(d->picture);
    nameLabel.setText(d != nullptr ? juce::String(d->name) : juce::String(), juce::dontSendNotification);
    fallback->setVisible(! deviceShown);
    nameLabel.setVisible(deviceShown);
    repaint();
}

void USB2SourceDisplay::resized()
{
    const int w = getWidth(), h = getHeight();
    fallback->setBounds(0, 0, w, h);
    const int top = juce::jmin(h, 7);
    // An odd width makes the card 129 wide so that both margins match: 301 leaves 86 on each side.
    // Adding 2 before the second remainder keeps the result at 0 or 1 when w is below 128.
    const int cardWidth = 128 + ((w - 128) % 2 + 2) % 2;
    auto card = juce::Rectangle<int>((w - 128) / 2, top, cardWidth, juce::jmax(h - top, 0));
    // Stored before the name and the top margin are cut off, so the card's background lies behind
    // them too. At a height of 200 the card spans 7 to 200, the name takes the last 36 and the
    // picture gets 14 to 164.
    cardBounds = card;
    nameLabel.setBounds(card.removeFromBottom(juce::jmin(card.getHeight(), 36)));
    card.removeFromTop(juce::jmin(card.getHeight(), 7));
    pictureBounds = card;
}

void USB2SourceDisplay::paint(juce::Graphics& g)
{
    // Without a known device the fallback child does all the drawing.
    if (! deviceShown)
        return;
    g.setColour(cardColour);
    g.fillRoundedRectangle(cardBounds.toFloat(), 5.0f);
    if (picture != nullptr)
        picture->drawWithin(g, pictureBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
