/*
 * Turns a console's Bluetooth discovery on while the page is shown and off again when it is
 * hidden, destroyed or moved to another device. Showing the page subscribes it to the current
 * device; each device change moves both the discoverable state and the text subscriptions to the
 * new console. Those subscriptions lead to one refresh that rereads the console's record, picks
 * the status line and decides whether the disconnect button appears. The button only sends an
 * unpair request, and the display changes when the record does.
 */
#include "ui/videoconsole/CambrelBluetoothPanel.h"

#include "core/DeviceText.h"
#include "session/Session.h"
#include "ui/kit/Fonts.h"
#include "ui/videoconsole/CambrelSystemArtwork.h"
#include "ui/videoconsole/CambrelTarget.h"


CambrelBluetoothPanel::CambrelBluetoothPanel(Session& s, Property_Base<BaseSessionInfo::UID>& device)
    : session(s), currentDevice(device), symbol(cambrelSystemArtwork::bluetoothRune())
{
    title.setFont(makeAppFont(0, 1.0f).withPointHeight(17.0f));
    title.setColour(juce::Label::textColourId, juce::Colours::white);
    title.setJustificationType(juce::Justification::centred);
    title.setText(juce::translate("Bluetooth"), juce::dontSendNotification);
    addAndMakeVisible(title);

    symbol->replaceColour(juce::Colours::white, juce::Colour(0xff2f6fd0));

    disconnectButton.setName("Disconnect");
    disconnectButton.setButtonText(juce::translate("Disconnect"));
    disconnectButton.getProperties().set(fontSizeKey, 17.0);
    disconnectButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xffff2c2c));
    disconnectButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    disconnectButton.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    disconnectButton.addListener(this);
    // Added without being made visible: the button stays hidden until a refresh finds a paired
    // status.
    addChildComponent(disconnectButton);

    shownLink = shown.changed.connect(&CambrelBluetoothPanel::OnShownChanged, this);
}

CambrelBluetoothPanel::~CambrelBluetoothPanel()
{
    // The links go first, so that switching discovery off below can't call back into a panel being
    // destroyed.
    shownLink.disconnect();
    currentDeviceLink.disconnect();
    for (auto& link : textLinks)
        link.disconnect();
    // The application is closing, or the page goes with its shell: the console stops being
    // discoverable.
    EndDiscoverable();
    disconnectButton.removeListener(this);
}

void CambrelBluetoothPanel::MakeDiscoverable(BaseSessionInfo::UID uid)
{
    // Being called again for the same console is normal, since showing the page gets here twice;
    // returning early avoids switching discovery off and on again.
    if (discoverable == uid)
        return;
    EndDiscoverable();
    if (auto* info = presentCambrelInfo(session, uid))
    {
        info->btDiscover.set(true);
        // Remembered only when the console is present, so a later call with the same uid tries
        // again.
        discoverable = uid;
    }
}

void CambrelBluetoothPanel::EndDiscoverable()
{
    const auto left = discoverable;
    // Cleared before the console is written to, and even if that console has gone, so no stale uid
    // is left behind.
    discoverable = BaseSessionInfo::noDevice;
    if (auto* info = presentCambrelInfo(session, left))
        info->btDiscover.set(false);
}

void CambrelBluetoothPanel::OnShownChanged(bool isShown)
{
    // Dropped first so that repeated notifications never leave two subscriptions.
    currentDeviceLink.disconnect();
    if (isShown)
    {
        MakeDiscoverable(currentDevice.get());
        currentDeviceLink = currentDevice.changed.connect(&CambrelBluetoothPanel::OnTargetChanged, this);
        // Connecting reports later changes only, so the present device is applied by hand.
        OnTargetChanged(currentDevice.get());
    }
    else
    {
        EndDiscoverable();
        OnTargetChanged(BaseSessionInfo::noDevice);
    }
    setVisible(isShown);
}

void CambrelBluetoothPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    for (auto& link : textLinks)
        link.disconnect();
    // While the page is shown it follows the current device: the console left behind stops
    // being discoverable, the new one becomes so.
    if (shown.get())
        MakeDiscoverable(uid);
    if (! namesNoDevice(uid))
    {
        auto& entry = session.FindDevice(uid);
        auto& info = findCambrelInfo(session.devices, uid);
        // The handlers ignore the text they are passed, because the status depends on all three
        // values together.
        textLinks[0] = info.btStatusText.changed.connect([this](const juce::String&) { UpdateText(); });
        textLinks[1] = entry.info.name.changed.connect([this](const juce::String&) { UpdateText(); });
        textLinks[2] = info.btStatusCode.changed.connect([this](const juce::String&) { UpdateText(); });
        UpdateText();
    }
    UpdateText();
}

// The order of the tests matters: an empty paired name wins over any pin, and a pin wins over the
// paired text. Name "Phone" with pin "1234" gives the pin line and false; only "Phone" without a
// pin gives true, which shows the disconnect button.
CambrelBluetoothPanel::Status CambrelBluetoothPanel::statusFor(const juce::String& pairedName, const juce::String& pin,
                                                               const juce::String& consoleName)
{
    // Each name is the console's text, on the status's one line.
    if (pairedName.isEmpty())
        return { juce::translate("Now Discoverable as ") + "\"" + oneLineText(consoleName) + "\"", false };
    if (pin.isNotEmpty())
        return { juce::translate("Pin code for pairing ") + "\"" + oneLineText(pin) + "\"", false };
    return { juce::translate("Paired to ") + "\"" + oneLineText(pairedName) + "\"", true };
}

void CambrelBluetoothPanel::UpdateText()
{
    const auto uid = currentDevice.get();
    auto& entry = session.FindDevice(uid);
    auto& info = findCambrelInfo(session.devices, uid);
    // An absent device reads as empty texts, whatever the shared default records hold.
    const bool present = ! namesNoDevice(uid) && entry.info.uid == uid;
    const auto status = present ? statusFor(info.btStatusText.get(), info.btStatusCode.get(), entry.info.name.get())
                                : statusFor({}, {}, {});
    statusText = status.text;
    disconnectButton.setVisible(status.paired);
    repaint();
}

void CambrelBluetoothPanel::buttonClicked(juce::Button* b)
{
    if (b != &disconnectButton)
        return;
    // Looked up at the moment of the click, so nothing is sent if the console has left.
    if (auto* info = presentCambrelInfo(session, currentDevice.get()))
        info->btUnpairRequest();
}

void CambrelBluetoothPanel::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    // Heights are handed out from the top, each capped by what remains. At h = 300 the symbol
    // starts at 151, the gap is 24 and the text takes 26 from 267. At h = 200 only 49 remain for
    // the symbol, which keeps its 92 and moves up to 130 to stay centred on that slot, while the
    // text gets no height.
    const int t = std::min(h, 151);
    const int b = std::min(h - t, 92);
    symbol->drawWithin(g, juce::Rectangle<int>((w - 50) / 2, t - (92 - b) / 2, 50, 92).toFloat(),
                       juce::RectanglePlacement::centred, 1.0f);
    const int gap = std::min(h - t - b, 24);
    g.setColour(juce::Colours::white);
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(17.0f));
    g.drawText(statusText, 0, t + b + gap, w, std::min(h - t - b - gap, 26), juce::Justification::centred, true);
}

void CambrelBluetoothPanel::resized()
{
    const int w = getWidth();
    auto area = getLocalBounds();
    area.removeFromTop(63);
    title.setBounds(area.removeFromTop(26));
    // With the rows above, this puts the button at 63 + 26 + 227 = 316, below the status text that
    // paint ends at 293 or higher.
    area.removeFromTop(227);
    const auto strip = area.removeFromTop(40);
    disconnectButton.setBounds((w - 316) / 2, strip.getY() + (strip.getHeight() - 40) / 2, 316, 40);
}
