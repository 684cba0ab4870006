/*
 * Shows one console switch as a round button beside a title and a sentence. Two inputs drive it:
 * the switch's property, which sets the button through valueChanged, and the current device, whose
 * product id picks the model name in OnTargetChanged. Clicks go out through the property and come
 * back as a change. The constructor feeds both paths once by hand, so the page is right before the
 * first change arrives.
 */
#include "ui/console/config/MidiConfig.h"

#include "console/ConsoleDomains.h"
#include "platform/Announcer.h"
#include "transport/HidDevices.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace {

// The model name the sentence ends with, or null for a product that is no large or compact
// console.
const char* midiConsoleModelName(std::uint16_t productId)
{
    // The second group holds the same four ids as isCompactProduct in MixStrip.cpp; a new compact
    // id belongs in both.
    switch (productId)
    {
        case 0x30: case 0x37: case 0x72: case 0x78: return "Bravix";
        case 0x4F: case 0x50: case 0x73: case 0x79: return "Tamlo";
        default: return nullptr;
    }
}

} // namespace

MidiConfig::MidiConfig(SyncMultiClient& client, Property_Base<BaseSessionInfo::UID>& currentDevice, HidDevices& hid)
    : hidDevices(hid)
{
    midiControl = std::make_unique<SyncProperty<bool>>(client, SyncPath { "SYSTEM" }, "systemMidiControl",
                                                       ConsoleDomains::systemMidiControl, false);
    midiButton = std::make_unique<DeviceConfigButton>();
    info = std::make_unique<MultilineLabel>();

    info->fontHeight = 16.0f;
    info->bold = false;
    info->justification = juce::Justification::centred;
    info->colour = paletteColour(64);
    info->setOpaque(false);
    setOpaque(false);

    midiControl->addListener(this);

    label.setFont(makeAppFont(0, 1.0f).withPointHeight(18.0f));
    label.setEditable(false, false, false);
    label.setWantsKeyboardFocus(false);
    label.setColour(juce::Label::textColourId, paletteColour(64));
    label.setJustificationType(juce::Justification::centredLeft);
    label.setText(juce::translate("MIDI Control"), juce::dontSendNotification);
    label.setAccessible(false);
    addAndMakeVisible(label);

    // The opposite of what the button shows, which is the tree's value: a second click before
    // the console has answered asks for the same as the first.
    midiButton->onClick = [this] { midiControl->setAsync(! midiButton->active); };
    addAndMakeVisible(*midiButton);

    info->maxLines = 2;
    info->justification = juce::Justification::centredLeft;
    info->setAccessible(false);
    addAndMakeVisible(*info);

    // The page is not on screen yet, so this sets the button without an announcement.
    valueChanged(*midiControl);
    targetConnection = currentDevice.changed.connect([this](const BaseSessionInfo::UID& u) { OnTargetChanged(u); });
    // Needs the label's text and the info object, which it joins into the button's description, so
    // it stays at the end.
    OnTargetChanged(currentDevice.get());
}

MidiConfig::~MidiConfig()
{
    // No device change may come in while the members go; the listener is then removed while its
    // property still exists.
    targetConnection.disconnect();
    midiControl->removeListener(this);
    midiControl.reset();
}

void MidiConfig::valueChanged(SyncPropertyBase<bool>& property)
{
    if (&property != midiControl.get())
        return;
    const bool on = midiControl->get();
    midiButton->active = on;
    midiButton->repaint();
    // Spoken only while the page is on screen, as in "MIDI Control active", so changes made
    // elsewhere do not interrupt.
    if (isShowing())
        platform::announcer().announce(label.getText() + juce::translate(on ? " active" : " inactive"),
                                       platform::Announcer::Priority::medium);
}

void MidiConfig::OnTargetChanged(const BaseSessionInfo::UID& uid)
{
    // A device that cannot be found leaves both the sentence and the description alone. With
    // product 0x4F the sentence ends in "computer and Tamlo."
    const auto description = hidDevices.GetDeviceInfo((int) uid.id);
    if (! description)
        return;
    if (const char* model = midiConsoleModelName(description->productId))
        info->setText(juce::translate("Allow bi-directional MIDI communication between your computer and ") + model + ".");
    midiButton->setDescription(label.getText() + ". " + info->text);
    repaint();
}

void MidiConfig::resized()
{
    const int w = getWidth(), h = getHeight();
    const int l = std::min(w, 43);
    const int t = std::min(h, 71);
    const int b = std::min(w - l, 62);
    // Button and text share this height. At 600 by 300 the button is at 43, 71 and 62 by 90; the
    // texts start at x 127, the title 25 high and the sentence 65. As e is never more than v, the
    // sentence's height cannot turn negative.
    const int v = std::min(h - t, 90);
    midiButton->setBounds(l, t, b, v);
    const int g = std::min(w - l - b, 22);
    const int x = l + b + g;
    const int e = std::min(h - t, 25);
    label.setBounds(x, t, w - l - b - g, e);
    info->setBounds(x, t + e, std::min(w - l - b - g, 400), v - e);
}
