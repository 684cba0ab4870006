/*
 * Shows which sources join the selected pad's separate mix and lets the user switch them. Control
 * runs in a circle: a click toggles a boolean property of the bound pad, the property calls the
 * page back as its listener, and the matching button is recoloured and described from the new
 * value. SetPad moves the listeners when another pad is selected, while ButtonOf and PropertyOf
 * translate between properties and buttons. The subclasses add their two or four channel buttons
 * after the base constructor has already bound a pad, so lookups have to cope with buttons that do
 * not exist yet.
 */
#include "ui/console/pads/BackChannelPage.h"

#include "platform/Announcer.h"
#include "ui/console/pads/PadArtwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace backChannelButtons {

// The artwork is null for sources shown as a digit, and the size is then unused. Names end in a
// space because SetOn appends the state to them, as in "Channel 2 is off. Click to turn on."
struct SourceLook
{
    const char* artwork;
    int width, height;
    const char* name;
};

// Index 0 falls to the default and its empty name, since the button's constructor gives channel 1
// a fixed description instead.
SourceLook lookOf(int index)
{
    switch (index)
    {
        case 1: return { nullptr, 0, 0, "Channel 2 " };
        case 2: return { nullptr, 0, 0, "Channel 3 " };
        case 3: return { nullptr, 0, 0, "Channel 4 " };
        case 4: return { "backchannel-usb-plug.svg", 27, 58, "USB 1 Chat " };
        case 5: return { "backchannel-usb.svg", 31, 48, "USB 2 Main " };
        case 6: return { "backchannel-bluetooth.svg", 27, 39, "Bluetooth " };
        default: return { nullptr, 0, 0, "" };
    }
}

} // namespace backChannelButtons

// The label becomes a visible child for indexes 0 to 3 alone. On icon buttons it stays invisible,
// which is what SetOn tests before recolouring it.
BackChannelPage::BackChanButton::BackChanButton(int i) : juce::Button({}), index(i)
{
    setOpaque(false);
    label.setOpaque(false);
    label.setEditable(false, false, false);
    label.setWantsKeyboardFocus(false);
    // The label covers the whole button, so it must let clicks through to it. Hiding it from
    // accessibility leaves the button itself as the element a screen reader meets.
    label.setInterceptsMouseClicks(false, false);
    label.setAccessible(false);
    label.setJustificationType(juce::Justification::centred);
    label.setFont(makeAppFont(1, 1.0f).withPointHeight(58.0f));
    label.setColour(juce::Label::textColourId, paletteColour(64));

    const auto look = backChannelButtons::lookOf(index);
    if (index >= 0 && index <= 3)
    {
        label.setText(juce::String(index + 1), juce::dontSendNotification);
        addAndMakeVisible(label);
        if (index == 0)
            setDescription(juce::translate("Channel 1: always on"));
        else
            accessibilityName = juce::translate(look.name);
    }
    else if (look.artwork != nullptr)
    {
        icon = padArtwork(look.artwork);
        iconBounds.setSize(look.width, look.height);
        accessibilityName = juce::translate(look.name);
    }
    // Gives the button its first colours and description; it is not on screen yet, so nothing is
    // announced.
    SetOn(false);
}

void BackChannelPage::BackChanButton::SetOn(bool on)
{
    // Said aloud only when the look changes: binding another pad repeats the unchanged ones.
    const bool changed = background != paletteColour(on ? 112 : 118);
    background = paletteColour(on ? 112 : 118);
    if (label.isVisible())
        label.setColour(juce::Label::textColourId, paletteColour(on ? 65 : 64));
    // The same drawable is recoloured in place: on turns palette colour 1 into 0, off turns 0 back
    // into 1. Repeating a state finds nothing left to replace.
    if (icon != nullptr)
    {
        if (on)
            icon->replaceColour(paletteColour(1), paletteColour(0));
        else
            icon->replaceColour(paletteColour(0), paletteColour(1));
    }
    repaint();
    // Channel 1 keeps the "always on" description from its constructor, so the click hints below
    // must not overwrite it.
    if (index == 0)
        return;
    const auto description = accessibilityName
                             + juce::translate(on ? "is on. Click to turn off." : "is off. Click to turn on.");
    setDescription(description);
    if (changed && isShowing())
        platform::announcer().announce(description, platform::Announcer::Priority::medium);
}

void BackChannelPage::BackChanButton::resized()
{
    // The icon's size was fixed in the constructor and is merely centred here: 27 wide in a 108
    // wide button starts at 54 - 13 = 41.
    const int w = getWidth(), h = getHeight();
    if (index >= 0 && index <= 3)
        label.setBounds(getLocalBounds());
    else
        iconBounds.setPosition(w / 2 - iconBounds.getWidth() / 2, h / 2 - iconBounds.getHeight() / 2);
}

void BackChannelPage::BackChanButton::paintButton(juce::Graphics& g, bool, bool)
{
    g.setGradientFill(
        juce::ColourGradient(background, 0.0f, 0.0f, background.brighter(0.4f), 0.0f, (float) getHeight(), false));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 6.5f);
    if (index >= 4 && icon != nullptr)
        icon->drawWithin(g, iconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

BackChannelPage::BackChannelPage(SvSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad) : soundPads(pads)
{
    microphoneIcon = padArtwork("backchannel-mic.svg");
    headphonesIcon = padArtwork("backchannel-headphones.svg");
    usb1ChatButton = std::make_unique<BackChanButton>(4);
    usb2MainButton = std::make_unique<BackChanButton>(5);
    bluetoothButton = std::make_unique<BackChanButton>(6);

    setOpaque(false);
    helpLabel.setOpaque(false);
    helpLabel.setEditable(false, false, false);
    helpLabel.setWantsKeyboardFocus(false);
    helpLabel.setInterceptsMouseClicks(false, false);
    helpLabel.setJustificationType(juce::Justification::centred);
    helpLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    helpLabel.setColour(juce::Label::textColourId, paletteColour(64));
    helpLabel.setText("When pressed, a mix is created separate from the main mix to allow\n communication between the "
                      "channels selected below.",
                      juce::dontSendNotification);
    addAndMakeVisible(helpLabel);

    if (microphoneIcon != nullptr)
        microphoneIcon->replaceColour(paletteColour(0), paletteColour(1));
    // Replaces this exact translucent black, so the headphones drawing has to use it for the
    // recolouring to take effect.
    if (headphonesIcon != nullptr)
        headphonesIcon->replaceColour(juce::Colour(0xcc000000), paletteColour(1));

    for (auto* b : { usb1ChatButton.get(), usb2MainButton.get(), bluetoothButton.get() })
    {
        b->addListener(this);
        addAndMakeVisible(*b);
    }

    // The signal reports later selections, so the pad already selected is bound by hand
    // afterwards. No channel buttons exist at this point; just the USB and Bluetooth buttons take
    // their values here.
    padConnection = selectedPad.changed.connect([this](int i) { SetPad(i); });
    SetPad(selectedPad.get());
}

BackChannelPage::~BackChannelPage()
{
    // The selection signal goes first, so that no late change can bind a pad again after
    // DisconnectPad has removed the listeners.
    padConnection.disconnect();
    DisconnectPad();
    for (auto* b : { usb1ChatButton.get(), usb2MainButton.get(), bluetoothButton.get() })
        b->removeListener(this);
    for (auto& b : channelButtons)
        b->removeListener(this);
}

void BackChannelPage::AddChannelButtons(int count)
{
    for (int i = 0; i < count; ++i)
    {
        auto button = std::make_unique<BackChanButton>(i);
        if (i == 0)
            button->SetOn(true);
        else
            button->addListener(this);
        addAndMakeVisible(*button);
        channelButtons.push_back(std::move(button));
    }
    // The pad bound before the buttons were there shows on them too.
    if (pad != nullptr)
        for (auto* p : { &pad->padMixerBackChannelMic2, &pad->padMixerBackChannelMic3, &pad->padMixerBackChannelMic4 })
            UpdateChannel(*p);
}

void BackChannelPage::DisconnectPad()
{
    if (pad == nullptr)
        return;
    // Other owners may keep the shared pad alive after the reset below, so the page must leave its
    // listener lists first. This list has to match the one in SetPad.
    for (auto* p : { &pad->padMixerBackChannelMic2, &pad->padMixerBackChannelMic3, &pad->padMixerBackChannelMic4,
                     &pad->padMixerBackChannelUsb1Comms, &pad->padMixerBackChannelUsb2Main,
                     &pad->padMixerBackChannelBluetooth })
        p->removeListener(this);
    pad.reset();
}

void BackChannelPage::SetPad(int index)
{
    // A negative index leaves the pad bound so far in place.
    if (index < 0)
        return;
    DisconnectPad();
    pad = soundPads.get(index);
    // Without a pad, ButtonOf and PropertyOf return null: clicks do nothing and the buttons keep
    // their last look.
    if (pad == nullptr)
        return;
    const std::initializer_list<SyncPropertyBase<bool>*> properties {
        &pad->padMixerBackChannelMic2,      &pad->padMixerBackChannelMic3,     &pad->padMixerBackChannelMic4,
        &pad->padMixerBackChannelUsb1Comms, &pad->padMixerBackChannelUsb2Main, &pad->padMixerBackChannelBluetooth
    };
    // Listening starts before the values are read, so a change after the read still reaches the
    // page.
    for (auto* p : properties)
        p->addListener(this);
    for (auto* p : properties)
        UpdateChannel(*p);
}

BackChannelPage::BackChanButton* BackChannelPage::ButtonOf(const SyncPropertyBase<bool>& property)
{
    if (pad == nullptr)
        return nullptr;
    // The bounds check covers the time before AddChannelButtons and the two-channel model, where
    // channels 3 and 4 have properties but no buttons.
    auto channel = [this](size_t i) { return i < channelButtons.size() ? channelButtons[i].get() : nullptr; };
    if (&property == &pad->padMixerBackChannelMic2)
        return channel(1);
    if (&property == &pad->padMixerBackChannelMic3)
        return channel(2);
    if (&property == &pad->padMixerBackChannelMic4)
        return channel(3);
    if (&property == &pad->padMixerBackChannelUsb1Comms)
        return usb1ChatButton.get();
    if (&property == &pad->padMixerBackChannelUsb2Main)
        return usb2MainButton.get();
    if (&property == &pad->padMixerBackChannelBluetooth)
        return bluetoothButton.get();
    return nullptr;
}

SyncPropertyBase<bool>* BackChannelPage::PropertyOf(const juce::Button* button)
{
    // The null button must be refused here: on the two-channel model ButtonOf returns null for
    // channel 3, which would otherwise match it.
    if (pad == nullptr || button == nullptr)
        return nullptr;
    for (auto* p : { &pad->padMixerBackChannelMic2, &pad->padMixerBackChannelMic3, &pad->padMixerBackChannelMic4,
                     &pad->padMixerBackChannelUsb1Comms, &pad->padMixerBackChannelUsb2Main,
                     &pad->padMixerBackChannelBluetooth })
        if (ButtonOf(*p) == button)
            return p;
    return nullptr;
}

void BackChannelPage::buttonClicked(juce::Button* b)
{
    // The click leaves the button's look alone; that follows when the property reports its change
    // to valueChanged.
    if (auto* property = PropertyOf(b))
        property->toggle();
}

void BackChannelPage::valueChanged(SyncPropertyBase<bool>& property)
{
    UpdateChannel(property);
}

void BackChannelPage::UpdateChannel(SyncPropertyBase<bool>& property)
{
    if (auto* button = ButtonOf(property))
        button->SetOn(property.get());
}

void BackChannelPage::paint(juce::Graphics& g)
{
    if (microphoneIcon != nullptr)
        microphoneIcon->drawWithin(g, microphoneBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    if (headphonesIcon != nullptr)
        headphonesIcon->drawWithin(g, headphonesBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void BackChannelPage::resized()
{
    const int w = getWidth(), h = getHeight();
    const int t = juce::jmax(0, juce::jmin(h, 76));
    helpLabel.setBounds(0, 0, w, t);
    const int e = 40;
    // The microphone is 34 high in the 40 high row, so k is 3 above and below it. The two icons
    // together take 66, centred by c.
    const int k = (e - 34) / 2;
    const int c = (w - 66) / 2;
    microphoneBounds = { c, t + 5 + k, 23, e - 2 * k };
    headphonesBounds = { c + 23, t + 5, juce::jmax(0, w - 2 * c - 23), e };
    const int ay = t + 59;
    // Adds a pixel when the leftover width is odd, so that both margins match: at w = 800 the area
    // is 460 wide with 170 on either side, at 801 it is 459 with 171. Adding 2 before the second
    // remainder keeps the result at 0 or 1 when w is below 459.
    const int aw = 459 + ((w - 459) % 2 + 2) % 2;
    channelArea = { (w - 459) / 2, ay, aw, 85 };
    const int sy = ay + 85 + 17;
    // Three buttons of 108 with gaps of 9 make 342, hence the steps of 117.
    const int x0 = (w - 342) / 2;
    usb1ChatButton->setBounds(x0, sy, 108, 85);
    usb2MainButton->setBounds(x0 + 117, sy, 108, 85);
    bluetoothButton->setBounds(x0 + 234, sy, 108, 85);
}

void BackChannelPage::PlaceChannelButtons()
{
    if (channelArea.getWidth() <= 0 || channelArea.getHeight() <= 0 || channelButtons.empty())
        return;
    auto area = channelArea;
    // Equal slices with the button centred in each: a 460 wide area gives four slices of 115 with
    // the button 3 in, or two slices of 230 with the button 61 in.
    const int s = area.getWidth() / (int) channelButtons.size();
    for (auto& button : channelButtons)
    {
        const int sw = juce::jmin(s, area.getWidth());
        const auto slice = area.removeFromLeft(sw);
        button->setBounds(slice.getX() + (sw - 108) / 2, slice.getY() + (slice.getHeight() - 85) / 2, 108, 85);
    }
}

BackChannelPageBravix::BackChannelPageBravix(SvSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad)
    : BackChannelPage(pads, selectedPad)
{
    AddChannelButtons(4);
}

void BackChannelPageBravix::resized()
{
    // The base must run first, because it computes the channel area that PlaceChannelButtons
    // divides.
    BackChannelPage::resized();
    PlaceChannelButtons();
}

BackChannelPageTamlo::BackChannelPageTamlo(SvSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad)
    : BackChannelPage(pads, selectedPad)
{
    AddChannelButtons(2);
}

void BackChannelPageTamlo::resized()
{
    // Same order as on the four-channel page: area first, then the buttons in it.
    BackChannelPage::resized();
    PlaceChannelButtons();
}
