/*
 * Shows one transmitter slot of a receiver and turns a click on its action into a write of that
 * slot's pairing state. Update() works out all the texts anew from the session's records; a new
 * target, a change of either slot's state, the session's device signal and the timer lead to it.
 * Act() touches no label: it writes the state, and the connection made in OnTargetChanged() brings
 * the change back to Update(). Both read the state through shownState(), so that a click acts on
 * what the slot shows.
 */
#include "ui/wireless/WirelessTxPairing.h"

#include "core/DeviceText.h"
#include "devices/wireless/WirelessDomains.h"
#include "session/TessivSession.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Fonts.h"
#include "update/ProductDisplayName.h"

namespace {

using UID = BaseSessionInfo::UID;

constexpr juce::uint32 pairingGrey = 0xFF656565;
constexpr juce::uint32 pairingBlue = 0xFF4681CD;

// The name a transmitter of a product carries until its user names it otherwise.
juce::String defaultNameKey(unsigned short productId)
{
    // An empty result means the product has no default name here, so that Update() takes whatever
    // name such a transmitter carries as the user's own.
    switch (productId)
    {
        case 30: case 45: case 86: return "Skarn";
        case 95: return "Pirra";
        case 99: return "Talvo";
        default: return {};
    }
}

// The state a slot shows of the state the receiver reported (kept as it sent it): one the page
// does not know shows as not paired.
WirelessDevice::PairingState shownState(WirelessDevice::PairingState reported)
{
    // Later code can rely on getting a state the domain draws, or notPaired; the record itself
    // keeps the code as reported.
    return WirelessDomains::pairingState.drawnCode(reported).value_or(WirelessDevice::PairingState::notPaired);
}

} // namespace

juce::String pairingProductName(unsigned short productId)
{
    // Variants share one name: 41 and 45 read as 30, and 106 as 105. Product 86 has its own
    // product name although its default name is the same as that of 30 and 45.
    switch (productId)
    {
        case 30: case 41: case 45: return productDisplayName(30);
        case 68: case 86: case 95: case 99: return productDisplayName(productId);
        case 105: case 106: return productDisplayName(105);
        default: return {};
    }
}

WirelessTxPairing::WirelessTxPairing(TessivSession& s, int i) : session(s), index(i)
{
    slotLabel.setText(juce::String::formatted("TX%d:", index + 1), juce::dontSendNotification);
    slotLabel.setColour(juce::Label::textColourId, juce::Colour(pairingGrey));
    slotLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(17.0f));
    slotLabel.setJustificationType(juce::Justification::centredLeft);
    slotLabel.setAccessible(false);
    addAndMakeVisible(slotLabel);

    statusLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(17.0f));
    statusLabel.setJustificationType(juce::Justification::centredLeft);
    statusLabel.setMinimumHorizontalScale(1.0f);
    statusLabel.setAccessible(false);
    addAndMakeVisible(statusLabel);

    actionLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(15.0f));
    actionLabel.setJustificationType(juce::Justification::centredLeft);
    actionLabel.setColour(juce::Label::textColourId, juce::Colour(pairingBlue));
    actionLabel.setAccessible(false);
    // The label's presses reach this panel's mouseDown() as a listener, beside the panel's own
    // presses, which arrive in the same method.
    actionLabel.addMouseListener(this, false);
    addAndMakeVisible(actionLabel);

    targetConnection = target.changed.connect([this](UID u) { OnTargetChanged(u); });
    deviceConnection = session.deviceChanged.connect([this](UID u) { OnDeviceUpdated(u); });
}

WirelessTxPairing::~WirelessTxPairing()
{
    stopTimer();
    actionLabel.removeMouseListener(this);
}

void WirelessTxPairing::OnTargetChanged(UID uid)
{
    // The old receiver's slots are let go first, or their changes would go on redrawing a panel
    // that shows another receiver. For the no-device UID nothing is connected again and the texts
    // stay as they are.
    slot1Connection.disconnect();
    slot2Connection.disconnect();
    if (uid == BaseSessionInfo::noDevice)
        return;
    // Set before Update() below, which picks its wording and the action's visibility by it.
    smallSystem = uid.type == BaseSessionInfo::FennikRx;
    auto& record = session.FindDevice(uid).info;
    // Both slots are watched, whichever one the panel shows, because pairing in the other slot
    // blocks this one's action.
    slot1Connection = record.pairingState[0].changed.connect([this](WirelessDevice::PairingState) { Update(); });
    slot2Connection = record.pairingState[1].changed.connect([this](WirelessDevice::PairingState) { Update(); });
    Update();
}

void WirelessTxPairing::OnDeviceUpdated(UID)
{
    // The signal's UID is not looked at: news of another device, such as the slot's transmitter,
    // matters here too. A record without a UID means the receiver is not there, and the refresh
    // ends.
    if (session.FindDevice(target.get()).info.uid == BaseSessionInfo::noDevice)
    {
        stopTimer();
        return;
    }
    Update();
    // The timer picks up what the panel has no connection to, such as the transmitter's name, its
    // product and whether it is active.
    startTimer(refreshIntervalMs);
}

void WirelessTxPairing::timerCallback()
{
    Update();
}

void WirelessTxPairing::mouseDown(const juce::MouseEvent& e)
{
    // Presses on the rest of the panel arrive here too and must not pair or unpair anything.
    if (e.eventComponent == &actionLabel)
        Act();
}

std::unique_ptr<juce::AccessibilityHandler> WirelessTxPairing::createAccessibilityHandler()
{
    // Pressed as the action is clicked: only while it shows and takes clicks.
    return AccessibleControl { .role = juce::AccessibilityRole::button,
                               .press = [this] {
                                   bool clickable = false, children = false;
                                   actionLabel.getInterceptsMouseClicks(clickable, children);
                                   if (actionLabel.isShowing() && clickable)
                                       Act();
                               } }
        .handlerFor(*this);
}

void WirelessTxPairing::Act()
{
    // From the state the slot shows (one the page does not know shows as not paired).
    auto& state = session.FindDevice(target.get()).info.pairingState[(size_t) (index == 1 ? 1 : 0)];
    // States 1 and 2 both go to 0, which stops the pairing or unpairs; 0 goes to 1. An unknown
    // code counts as 0, so a click on it asks for pairing.
    state.set(shownState(state.get()) != WirelessDevice::PairingState::notPaired ? WirelessDevice::PairingState::notPaired
                                                                                : WirelessDevice::PairingState::pairing);
}

void WirelessTxPairing::Update()
{
    const auto receiver = target.get();
    auto& record = session.FindDevice(receiver).info;
    const int slot = index == 1 ? 1 : 0;

    bool found = false;
    UID transmitter = BaseSessionInfo::noDevice;
    // A transmitter belongs to this slot when it has the receiver's id and the slot's type: for
    // slot 1 that is TxThru1 + 1. The first match is taken.
    for (const auto& uid : session.GetActiveDeviceUids())
        if (uid.type == BaseSessionInfo::TxThru1 + slot && uid.id == receiver.id)
        {
            transmitter = uid;
            found = true;
            break;
        }

    // Used in state 2 only: a paired slot whose transmitter is not among the active devices reads
    // this, in grey.
    juce::String status = juce::translate("Disconnected");
    if (found)
    {
        auto& tx = session.FindDevice(transmitter).info;
        const auto name = tx.name.get();
        const auto product = tx.transmitterProductId.get();
        const auto key = defaultNameKey(product);
        // A name equal to the product's default gives way to the product name. Product 95 called
        // "Pirra" shows pairingProductName(95), while "Pirra 2" shows as it is; an empty name
        // shows the product name too.
        if (name.isNotEmpty() && (key.isEmpty() || name != key))
            status = oneLineText(name);
        else
            status = pairingProductName(product);
    }

    const int s = (int) shownState(record.pairingState[(size_t) slot].get());
    const int o = (int) shownState(record.pairingState[(size_t) (1 - slot)].get());
    const auto notPaired = juce::translate(smallSystem ? "Not Connected" : "Not Paired");
    if (s == 0 || s == 1)
    {
        actionLabel.setText(s == 0 ? juce::translate(smallSystem ? "Re-Pair" : "Pair") : juce::translate("Pairing..."),
                            juce::dontSendNotification);
        statusLabel.setText(notPaired, juce::dontSendNotification);
        statusLabel.setColour(juce::Label::textColourId, juce::Colour(pairingGrey));
    }
    else if (s == 2)
    {
        actionLabel.setText(juce::translate("Unpair"), juce::dontSendNotification);
        statusLabel.setText(status, juce::dontSendNotification);
        statusLabel.setColour(juce::Label::textColourId, found ? juce::Colours::white : juce::Colour(pairingGrey));
    }
    if (s >= 0 && s <= 2)
        actionLabel.setVisible(! smallSystem);

    // With clicks off, a press falls through to the panel, where mouseDown() ignores it. The
    // screen reader's press tests the same flag, so both ways are blocked together.
    actionLabel.setEnabled(o != 1);
    actionLabel.setInterceptsMouseClicks(o != 1, o != 1);
    // Has to follow the choice of text above, which would otherwise overwrite it.
    if (o == 1 && smallSystem)
        actionLabel.setText(juce::translate("Pairing..."), juce::dontSendNotification);

    // Put together last, from the labels as just set, for example "TX1: Not Paired Click to Pair".
    setDescription(slotLabel.getText() + " " + statusLabel.getText() + " " + juce::translate("Click to") + " "
                   + actionLabel.getText());
}

void WirelessTxPairing::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xFF212121u));
}

void WirelessTxPairing::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Each row takes its full height or what is left, so a low panel gives short or empty rows and
    // no negative heights. At a height of 60 the action starts at 51 and gets 9 of its 20 pixels.
    const int t = std::min(h, 27);
    const int r1 = std::min(h - t, 21);
    slotLabel.setBounds(0, t, std::min(w, 45), r1);
    statusLabel.setBounds(45, t, std::max(0, w - 45), r1);
    const int gap = std::min(h - t - r1, 3);
    actionLabel.setBounds(45, t + r1 + gap, std::max(0, w - 45), std::min(h - t - r1 - gap, 20));
}
