/*
 * Runs the network page of a video console window: a Wi-Fi panel, an Ethernet panel and two
 * buttons that switch between them. The console's state arrives as property changes on its
 * CambrelInfo, and the handlers turn these into a mode or a status look that decides which widgets
 * show. User actions go the other way, as requests on the CambrelInfo, and joining or leaving a
 * network moves the page on when the console reports back. The page and both panels share one
 * current-device property. When the console changes they drop the old console's links first,
 * connect the new ones, then call handlers by hand with the present values.
 */
#include "ui/videoconsole/CambrelNetworkPanel.h"

#include "core/DeviceText.h"
#include "session/Session.h"
#include "ui/kit/Fonts.h"
#include "ui/videoconsole/CambrelSystemArtwork.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/TopDownLayout.h"
#include "update/CambrelVersion.h"

#include <algorithm>
#include <cmath>

namespace networkPage {

// Packed as alpha, red, green, blue; the leading ff makes each colour opaque.
constexpr juce::uint32 white = 0xffffffff;
constexpr juce::uint32 green = 0xff1fef81;
constexpr juce::uint32 yellow = 0xffffdf37;

juce::Font regular17()
{
    return makeAppFont(0, 1.0f).withPointHeight(17.0f);
}

// Sets font and alignment but no text colour, because some labels change colour with the state
// they report.
void styleLabel(juce::Label& label)
{
    label.setFont(regular17());
    label.setJustificationType(juce::Justification::centred);
}

// The on and off colours are set to the same values, so a button's toggle state does not alter its
// look. The caption is passed untranslated and translated here; the point size is left as a
// component property under fontSizeKey.
void styleButton(juce::TextButton& b, const juce::String& text, juce::uint32 face, juce::uint32 textColour)
{
    b.setButtonText(juce::translate(text));
    b.getProperties().set(fontSizeKey, 17.0);
    b.setColour(juce::TextButton::buttonColourId, juce::Colour(face));
    b.setColour(juce::TextButton::buttonOnColourId, juce::Colour(face));
    b.setColour(juce::TextButton::textColourOffId, juce::Colour(textColour));
    b.setColour(juce::TextButton::textColourOnId, juce::Colour(textColour));
}

// A level as the list orders it: a NaN from the console counts as no signal.
float levelOf(const CambrelInfo::WifiAccessPoint& p)
{
    // The substitution also keeps sorting well defined: a NaN compares false with everything,
    // which would break the consistent ordering that std::sort demands of its comparison.
    return std::isnan(p.level) ? 0.0f : p.level;
}

juce::String quoted(const juce::String& leading, const juce::String& name)
{
    return juce::translate(leading) + " \"" + oneLineText(name) + "\"";
}

} // namespace networkPage


// ---- WifiAccessPointItem --------------------------------------------------------------------

WifiAccessPointItem::WifiAccessPointItem(const CambrelInfo::WifiAccessPoint& p) : juce::Button({}), point(p)
{
    // An open network leaves lockIcon null, and paintButton takes that as "draw no lock". The
    // signal icon works the same way when there are no arcs to show.
    if (point.secured)
        lockIcon = cambrelSystemArtwork::lock();
    const int arcs = signalArcsFor(point.level);
    if (arcs >= 0)
    {
        // The fewer the arcs, the further down the drawing starts: 0 arcs give 0.75, 1 gives 0.5,
        // 2 gives 0.25 and 3 gives 0, as a fraction of the full icon height.
        signalIcon = cambrelSystemArtwork::signal(arcs);
        signalTopOffset = 0.75f - 0.25f * (float) arcs;
    }
}

WifiAccessPointItem::~WifiAccessPointItem() = default;

// Turns a level into a number of arcs, or -1 for no icon when the level is NaN or exactly 0. Each
// bound belongs to the step above it: 0.2 gives 0, 0.25 gives 1, 0.5 gives 2, and 0.75 or more
// gives 3.
int WifiAccessPointItem::signalArcsFor(float level)
{
    if (std::isnan(level) || level == 0.0f)
        return -1;
    if (level < 0.25f)
        return 0;
    if (level < 0.5f)
        return 1;
    if (level < 0.75f)
        return 2;
    return 3;
}

void WifiAccessPointItem::paintButton(juce::Graphics& g, bool, bool)
{
    const int w = getWidth();
    const int h = getHeight();
    if (drawsBackground)
    {
        // The gradient's end follows the height, so it spans the whole row whatever size the row
        // is given. The chosen network's copy in WifiPanel turns this background off.
        g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff2d2d2d), 0.0f, juce::Colour(0xff424242), (float) h));
        g.fillRoundedRectangle(getLocalBounds().toFloat(), 5.11f);
    }
    g.setColour(juce::Colour(networkPage::white));
    g.setFont(networkPage::regular17());
    // The text box starts 20 pixels in and runs to the right edge; the lower limit of 0 keeps its
    // width from going negative on a very narrow row.
    g.drawText(oneLineText(point.ssid), juce::Rectangle<int>(20, 0, std::max(0, w - 20), h), nameJustification, true);
    if (signalIcon != nullptr)
    {
        const float t = signalTopOffset;
        // The top moves down by the same amount as the height shrinks, so the icon's bottom edge
        // stays put for each strength. With no arcs, t is 0.75: the drawing starts 10.5 pixels
        // lower and is 3.5 high instead of 14.
        signalIcon->drawWithin(g, { (float) (w - 28), (float) ((h - 14) / 2) + 14.0f * t, 19.0f, 14.0f - 14.0f * t },
                               juce::RectanglePlacement::centred, 1.0f);
    }
    // The lock has its own column, 17 wide from w - 53, which ends 8 pixels before the signal
    // column at w - 28. Neither icon moves when the other is absent.
    if (lockIcon != nullptr)
        lockIcon->drawWithin(g, { (float) (w - 53), (float) ((h - 18) / 2), 17.0f, 18.0f }, juce::RectanglePlacement::centred,
                             1.0f);
}

// ---- PasswordWidget -------------------------------------------------------------------------

PasswordWidget::PasswordWidget()
{
    editor.setJustification(juce::Justification::centredLeft);
    editor.setFont(networkPage::regular17());
    // The editor's own background and outlines are made transparent so that the white rounded box
    // drawn by paint shows through.
    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::focusedOutlineColourId })
        editor.setColour(id, juce::Colours::transparentBlack);
    editor.setColour(juce::TextEditor::textColourId, juce::Colours::black);
    editor.setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::black);
    editor.addListener(this);
    addAndMakeVisible(editor);

    showButton.setButtonText(juce::translate("Show"));
    showButton.getProperties().set(fontSizeKey, 17.0);
    showButton.setColour(juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    showButton.setColour(juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    // The click changes just the property; OnShowChanged then updates the button colour and the
    // masking, so a change of showPassword from elsewhere has the same effect.
    showButton.onClick = [this] { showPassword.set(! showPassword.get()); };
    addAndMakeVisible(showButton);

    showLink = showPassword.changed.connect(&PasswordWidget::OnShowChanged, this);
    // Applies the starting value by hand, so that the button colours and the mask character are
    // set before the first click.
    OnShowChanged(showPassword.get());
}

PasswordWidget::~PasswordWidget()
{
    editor.removeListener(this);
}

// Shows the pass phrase or hides it behind filled circles. To a TextEditor, a password character
// of 0 means plain text. The character is set only when it differs from the current one.
void PasswordWidget::OnShowChanged(bool show)
{
    const auto colour = show ? juce::Colour(0xff308fff) : juce::Colours::black;
    showButton.setColour(juce::TextButton::textColourOffId, colour);
    showButton.setColour(juce::TextButton::textColourOnId, colour);
    const juce::juce_wchar masked = show ? 0 : (juce::juce_wchar) 0x25cf;
    if (editor.getPasswordCharacter() != masked)
        editor.setPasswordCharacter(masked);
}

// Puts the caret in the field as soon as the widget appears, so the user can type at once. The
// isShowing test matters because this is also called on hiding, and because a component whose
// parents are hidden cannot take the focus.
void PasswordWidget::visibilityChanged()
{
    if (isShowing())
        editor.grabKeyboardFocus();
}

void PasswordWidget::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::white);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 5.0f);
}

void PasswordWidget::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The button gets its 58 pixels first. When the widget is narrower than that, the button takes
    // the full width and the editor shrinks to 0 instead of going negative.
    const int showWidth = std::min(w, 58);
    showButton.setBounds(w - showWidth, 0, showWidth, h);
    editor.setBounds(0, 3, std::max(0, w - 58), std::max(0, h - 6));
}

// Passes the Return key on as a signal; WifiPanel connects it to the same path as its "Connect"
// button.
void PasswordWidget::textEditorReturnKeyPressed(juce::TextEditor&)
{
    returnPressed();
}

// ---- WifiPanel ------------------------------------------------------------------------------

CambrelNetworkPanel::WifiPanel::WifiPanel(Session& s, Property_Base<BaseSessionInfo::UID>& device)
    : session(s), currentDevice(device), statusIcon(cambrelSystemArtwork::wifiSymbol()),
      crossIcon(cambrelSystemArtwork::cross()), searchSpinner(juce::Colour(0xff0645bf), juce::Colours::transparentBlack),
      joiningSpinner(juce::Colour(0xff0645bf), juce::Colours::transparentBlack)
{
    // The labels are added hidden. OnModeChanged is the place that shows the ones a mode needs, so
    // a new label also needs a line there.
    for (auto* label : { &joinLabel, &searchingLabel, &selectionTitle, &joiningLabel, &failureLabel, &connectedLabel,
                         &addressLabel })
    {
        networkPage::styleLabel(*label);
        label->setColour(juce::Label::textColourId, juce::Colour(networkPage::white));
        addChildComponent(*label);
    }
    joinLabel.setText(juce::translate("Please join a network"), juce::dontSendNotification);
    searchingLabel.setText(juce::translate("Searching for Networks"), juce::dontSendNotification);

    networkPage::styleButton(searchButton, "Search", 0xff308fff, networkPage::white);
    networkPage::styleButton(connectButton, "Connect", 0xff308fff, networkPage::white);
    networkPage::styleButton(okButton, "OK", 0xff308fff, networkPage::white);
    networkPage::styleButton(retryButton, "Retry", networkPage::yellow, 0xff000000);
    networkPage::styleButton(networkButton, "Network", networkPage::yellow, 0xff000000);
    networkPage::styleButton(disconnectButton, "Disconnect", 0xffff2c2c, networkPage::white);
    cancelButton.setButtonText(juce::translate("Cancel"));
    // This button alone has its own look, which the destructor must take off again. The gradient
    // colours are stored as int because a property value has no unsigned 32-bit type.
    cancelButton.setLookAndFeel(&cancelLook);
    cancelButton.getProperties().set(fontSizeKey, 17.0);
    cancelButton.getProperties().set(gradientTopOffKey, (int) 0xff2d2d2d);
    cancelButton.getProperties().set(gradientBottomOffKey, (int) 0xff424242);
    cancelButton.setColour(juce::TextButton::textColourOffId, juce::Colour(networkPage::white));
    cancelButton.setColour(juce::TextButton::textColourOnId, juce::Colour(networkPage::white));
    for (auto* b : { &searchButton, &cancelButton, &connectButton, &okButton, &retryButton, &networkButton,
                     &disconnectButton })
    {
        b->addListener(this);
        addChildComponent(*b);
    }

    // The false leaves ownership of listContent with this panel; with true the viewport would
    // delete a member object.
    listViewport.setViewedComponent(&listContent, false);
    listViewport.setScrollBarThickness(4);
    listViewport.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xffd9d9d9));
    addChildComponent(searchSpinner);
    addChildComponent(listViewport);
    addChildComponent(passwordWidget);
    addChildComponent(joiningSpinner);

    // Return in the pass phrase field is handled as a click on "Connect", so both go through
    // ConnectRequest(false).
    returnLink = passwordWidget.returnPressed.connect([this] { buttonClicked(&connectButton); });
    shownLink = shown.changed.connect(&WifiPanel::OnShownChanged, this);
    modeLink = mode.changed.connect(&WifiPanel::OnModeChanged, this);
}

// Takes the custom look off the button before either is destroyed, since a component must not keep
// a LookAndFeel that has gone. The links and the timer are then stopped so that no callback
// reaches a panel that is being torn down.
CambrelNetworkPanel::WifiPanel::~WifiPanel()
{
    cancelButton.setLookAndFeel(nullptr);
    currentDeviceLink.disconnect();
    for (auto& link : consoleLinks)
        link.disconnect();
    stopTimer();
    ForgetPassword();
}

bool CambrelNetworkPanel::WifiPanel::comesBefore(const CambrelInfo::WifiAccessPoint& a,
                                                 const CambrelInfo::WifiAccessPoint& b)
{
    if (a.connected != b.connected)
        return a.connected;
    const float la = networkPage::levelOf(a);
    const float lb = networkPage::levelOf(b);
    if (la != lb)
        return la > lb;
    return a.ssid.compare(b.ssid) < 0;
}

// Tells whether the list must also be rebuilt on each change of the access point list, not just on
// the scan-complete signal. This holds for packed versions below 0x010003, and at 0x010003 up to
// build 623: build 623 gives true, build 624 false. A version that cannot be parsed gives false.
bool CambrelNetworkPanel::WifiPanel::followsEveryListChange(const juce::String& version)
{
    std::uint8_t bytes[3] {};
    int build = 0;
    if (! parseVersion(version, bytes, build))
        return false;
    const int packed = packVersion(bytes);
    return packed < 0x010003 || (packed == 0x010003 && build <= 623);
}

// Gives the tint of the Wi-Fi symbol: grey while a join or an address is awaited, red after a
// failure, green once joined with an address. The remaining modes share white.
juce::Colour CambrelNetworkPanel::WifiPanel::iconColourFor(ModeType m)
{
    switch (m)
    {
        case ModeType::Joining:
        case ModeType::NoAddress: return juce::Colour(0xff5f5f5f);
        case ModeType::JoinFailed: return juce::Colour(0xffff0055);
        case ModeType::Joined: return juce::Colour(networkPage::green);
        default: return juce::Colour(networkPage::white);
    }
}

void CambrelNetworkPanel::WifiPanel::OnShownChanged(bool isShown)
{
    followCurrentDeviceWhileShown(*this, isShown, currentDeviceLink, currentDevice);
}

// Moves the panel to another console. The old links go first, so reports from the previous console
// can no longer change the mode. With no device, UpdateMode turns the page to NoConsole.
void CambrelNetworkPanel::WifiPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    for (auto& link : consoleLinks)
        link.disconnect();
    if (namesNoDevice(uid))
    {
        UpdateMode();
        return;
    }
    auto& info = findCambrelInfo(session.devices, uid);
    consoleLinks[0] = info.wifiEnabled.changed.connect([this](bool) { UpdateMode(); });
    consoleLinks[1] = info.wifiStatus.changed.connect([this](CambrelInfo::ConnectionStatus) { UpdateMode(); });
    consoleLinks[2] = info.wifiIpAddress.changed.connect(&WifiPanel::OnAddressChanged, this);
    consoleLinks[3] = info.wifiNetworkName.changed.connect(&WifiPanel::OnSsidChanged, this);
    // Fills the labels from the values the console already has. OnAddressChanged also runs
    // UpdateMode, so the mode may change here before the network name has been taken over;
    // OnSsidChanged then writes the connecting text again.
    OnAddressChanged(info.wifiIpAddress.get());
    OnSsidChanged(info.wifiNetworkName.get());
    consoleLinks[4] = info.wifiScanComplete.connect(&WifiPanel::OnWifiScanComplete, this);
    auto& entry = session.FindDevice(uid);
    // The uid comparison confirms that the entry belongs to this console before its software
    // version is relied on. Slot 5 is filled only for versions that need it; otherwise it stays
    // disconnected from the loop above.
    if (entry.info.uid == uid && followsEveryListChange(entry.info.cambrelInfo.swVersion.get()))
        consoleLinks[5] = info.wifiAccessPoints.changed.connect(
            [this](const std::vector<CambrelInfo::WifiAccessPoint>&) { OnWifiScanComplete(); });
    // Builds the list from the access points already known, without waiting for a new scan.
    OnWifiScanComplete();
    UpdateMode();
}

// Derives the mode from the console's reports. Searching and Selected are not set here: they come
// from the user's clicks, and a report that arrives meanwhile replaces them with the mode it
// implies.
void CambrelNetworkPanel::WifiPanel::UpdateMode()
{
    const auto uid = currentDevice.get();
    if (namesNoDevice(uid))
    {
        mode.set(ModeType::NoConsole);
        return;
    }
    auto& info = findCambrelInfo(session.devices, uid);
    // With Wi-Fi switched off, the status is not looked at and the invitation to join is shown.
    if (! info.wifiEnabled.get())
    {
        mode.set(ModeType::JoinPrompt);
        return;
    }
    switch ((int) info.wifiStatus.get())
    {
        case 0: mode.set(ModeType::JoinPrompt); break;
        case 1: mode.set(ModeType::Joining); break;
        case 2: mode.set(ModeType::JoinFailed); break;
        // Being connected is not enough for Joined: status 3 with an empty address gives
        // NoAddress, which offers "Retry" instead of "Disconnect". That is why address changes
        // must also come through this method.
        case 3: mode.set(info.wifiIpAddress.get().isEmpty() ? ModeType::NoAddress : ModeType::Joined); break;
        // A status outside 0 to 3 leaves the mode as it was.
        default: break;
    }
}

// Brings the whole panel in line with the mode: which widgets are visible, the spinners, the scan
// timer, the chosen network's row and how long the pass phrase is kept. A new mode must be checked
// against each condition here, and against iconColourFor and paint.
void CambrelNetworkPanel::WifiPanel::OnModeChanged(ModeType m)
{
    // A fresh drawing is needed each time, because the tint further down replaces black, and a
    // drawing that has already been tinted has no black left to replace.
    statusIcon = cambrelSystemArtwork::wifiSymbol();

    joinLabel.setVisible(m == ModeType::JoinPrompt);
    searchButton.setVisible(m == ModeType::JoinPrompt);

    searchSpinner.spinning.set(m == ModeType::Searching);
    searchingLabel.setVisible(m == ModeType::Searching);
    listViewport.setVisible(m == ModeType::Searching);

    // The timer is stopped for each mode and started again just for Searching, so scan requests
    // end as soon as the user leaves the list. The direct call sends the first request at once
    // instead of one interval later.
    stopTimer();
    if (m == ModeType::Searching)
    {
        startTimer(scanIntervalMs);
        timerCallback();
    }

    // The row from an earlier choice is removed in each case; a new one is built only for
    // Selected, from chosenAccessPoint, which must therefore be set before the mode.
    chosenItem.reset();
    // The pass phrase stays in the entry only while the user is on the entry, and is kept for
    // "Retry" only while the join it started is under way or has no address.
    if (m != ModeType::Selected)
        passwordWidget.editor.setText({}, false);
    if (m != ModeType::Selected && m != ModeType::Joining && m != ModeType::JoinFailed && m != ModeType::NoAddress)
        ForgetPassword();
    if (m == ModeType::Selected)
    {
        chosenItem = std::make_unique<WifiAccessPointItem>(chosenAccessPoint);
        chosenItem->nameJustification = juce::Justification::centred;
        chosenItem->drawsBackground = false;
        addAndMakeVisible(*chosenItem);
        selectionTitle.setText(juce::translate(chosenAccessPoint.secured ? "Enter Password" : "Connect To"),
                               juce::dontSendNotification);
    }
    for (juce::Component* c : { (juce::Component*) &selectionTitle, (juce::Component*) &passwordWidget,
                                (juce::Component*) &cancelButton, (juce::Component*) &connectButton })
        c->setVisible(m == ModeType::Selected);

    // Prefers the name the console reports and falls back on the network the user picked while the
    // console has reported none.
    const auto shownName = reportedSsid.isNotEmpty() ? reportedSsid : chosenAccessPoint.ssid;
    if (m == ModeType::Joining)
        joiningLabel.setText(networkPage::quoted("Connecting to", shownName), juce::dontSendNotification);
    joiningLabel.setVisible(m == ModeType::Joining);
    joiningSpinner.spinning.set(m == ModeType::Joining);

    if (m == ModeType::JoinFailed)
        failureLabel.setText(networkPage::quoted("Failed to connect to", shownName), juce::dontSendNotification);
    failureLabel.setVisible(m == ModeType::JoinFailed);
    okButton.setVisible(m == ModeType::JoinFailed);

    connectedLabel.setVisible(m == ModeType::NoAddress || m == ModeType::Joined);
    addressLabel.setVisible(m == ModeType::NoAddress || m == ModeType::Joined);
    // "Retry" and "Network" share one place, and retryCount decides between them: below maxRetries
    // the user may try again, from maxRetries on the button leads back to the list.
    retryButton.setVisible(m == ModeType::NoAddress && retryCount < maxRetries);
    networkButton.setVisible(m == ModeType::NoAddress && retryCount >= maxRetries);
    disconnectButton.setVisible(m == ModeType::Joined);

    // The symbol is painted by this component, not by a child, so it needs the repaint. The
    // resized call gives a newly made chosenItem its bounds.
    statusIcon->replaceColour(juce::Colours::black, iconColourFor(m));
    repaint();
    resized();
}

// Updates the address line, in yellow when there is no address, then has the mode worked out
// again, because the address alone separates NoAddress from Joined.
void CambrelNetworkPanel::WifiPanel::OnAddressChanged(const juce::String& address)
{
    if (address.isNotEmpty())
    {
        addressLabel.setText(juce::translate("IP Address ") + oneLineText(address), juce::dontSendNotification);
        addressLabel.setColour(juce::Label::textColourId, juce::Colour(networkPage::white));
    }
    else
    {
        addressLabel.setText(juce::translate("No IP Address"), juce::dontSendNotification);
        addressLabel.setColour(juce::Label::textColourId, juce::Colour(networkPage::yellow));
    }
    UpdateMode();
}

void CambrelNetworkPanel::WifiPanel::OnSsidChanged(const juce::String& name)
{
    // The console's name shows in the texts; what "Connect" and "Retry" send stays the network
    // the user picked, so a pass phrase never goes out with another network's name.
    reportedSsid = name;
    connectedLabel.setText(networkPage::quoted("Connected to", name), juce::dontSendNotification);
    joiningLabel.setText(networkPage::quoted("Connecting to", name.isNotEmpty() ? name : chosenAccessPoint.ssid),
                         juce::dontSendNotification);
}

// Rebuilds the list in sorted order and reuses the rows of networks that were already in it. Rows
// are matched by ssid. The sort works on a local copy, so the console's own list keeps its order.
void CambrelNetworkPanel::WifiPanel::OnWifiScanComplete()
{
    auto points = findCambrelInfo(session.devices, currentDevice.get()).wifiAccessPoints.get();
    std::sort(points.begin(), points.end(), &WifiPanel::comesBefore);

    std::vector<std::unique_ptr<WifiAccessPointItem>> rows;
    rows.reserve(points.size());
    for (const auto& p : points)
    {
        // Moving a row out leaves a null in items, so the null test must come first. With two
        // access points of the same name, the second one skips the emptied slot and takes another
        // row of that name, or gets a new one.
        auto kept = std::find_if(items.begin(), items.end(),
                                 [&p](const auto& item) { return item != nullptr && item->point.ssid == p.ssid; });
        if (kept != items.end())
        {
            rows.push_back(std::move(*kept));
            continue;
        }
        auto row = std::make_unique<WifiAccessPointItem>(p);
        // The access point is captured by value because points is local and gone by the time the
        // row is clicked.
        row->onClick = [this, point = p] { OnItemClicked(point); };
        listContent.addAndMakeVisible(*row);
        rows.push_back(std::move(row));
    }
    // Rows still left in the old vector belong to networks no longer reported. They are destroyed
    // here, which also takes them out of listContent. The resized call then places the remaining
    // rows by their new index.
    items = std::move(rows);
    resized();
}

void CambrelNetworkPanel::WifiPanel::OnItemClicked(const CambrelInfo::WifiAccessPoint& point)
{
    // Must be stored before the mode is set: OnModeChanged builds the chosen row and picks "Enter
    // Password" or "Connect To" from it.
    chosenAccessPoint = point;
    mode.set(ModeType::Selected);
    passwordWidget.editor.setText({}, false);
}

void CambrelNetworkPanel::WifiPanel::buttonClicked(juce::Button* b)
{
    // These four buttons lead to the network list from different modes; entering Searching starts
    // the scan requests.
    if (b == &searchButton || b == &cancelButton || b == &okButton || b == &networkButton)
        mode.set(ModeType::Searching);
    else if (b == &connectButton)
        ConnectRequest(false);
    else if (b == &retryButton)
        ConnectRequest(true);
    else if (b == &disconnectButton)
    {
        // Only sends the request. The mode stays as it is until the console's status or address
        // report reaches UpdateMode. Nothing is sent when no CambrelInfo is found for the device.
        if (auto* info = presentCambrelInfo(session, currentDevice.get()))
            info->wifiDeleteRequest();
    }
}

// Sends the picked network with its pass phrase. A first attempt reads the phrase from the editor,
// remembers it and resets the retry count. A retry sends the remembered phrase, because the editor
// has been cleared by then, and counts up.
void CambrelNetworkPanel::WifiPanel::ConnectRequest(bool retry)
{
    const auto password = retry ? pendingPassword : passwordWidget.editor.getText();
    // A retry without a network picked on this page has nothing to send.
    if (chosenAccessPoint.ssid.isNotEmpty() || ! retry)
        if (auto* info = presentCambrelInfo(session, currentDevice.get()))
            info->wifiConnectRequest(std::make_pair(chosenAccessPoint.ssid, password));
    if (retry)
    {
        ++retryCount;
    }
    else
    {
        pendingPassword = password;
        retryCount = 0;
    }
    // A retry can leave the mode at NoAddress, and then OnModeChanged does not run. The two
    // buttons are therefore swapped here as well, when retryCount reaches maxRetries.
    if (mode.get() == ModeType::NoAddress)
    {
        retryButton.setVisible(retryCount < maxRetries);
        networkButton.setVisible(retryCount >= maxRetries);
    }
}

void CambrelNetworkPanel::WifiPanel::ForgetPassword()
{
    pendingPassword = juce::String();
}

// Asks the console for a scan at each interval while the list is open. The answer comes back
// separately, through wifiScanComplete.
void CambrelNetworkPanel::WifiPanel::timerCallback()
{
    if (auto* info = presentCambrelInfo(session, currentDevice.get()))
        info->wifiScanRequest();
}

// Lays out the widgets of all modes on each call, visible or not, so a change of mode finds them
// in place. The blocks overlap on purpose, since OnModeChanged shows one mode's widgets at a time.
void CambrelNetworkPanel::WifiPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // Not joined: the invitation and "Search".
    {
        auto area = getLocalBounds();
        area.removeFromTop(std::min(h, 155));
        joinLabel.setBounds(area.removeFromTop(25));
        area.removeFromTop(15);
        const auto strip = area.removeFromTop(49);
        searchButton.setBounds((w - 199) / 2, strip.getY(), 199, strip.getHeight());
    }
    // Searching: the column of the list.
    {
        const int top = std::min(h, 65);
        // The title and list need 250 pixels below top. If fewer are left, the block moves up by
        // half of what is missing: at a height of 338 there are 273 and y stays 65; at 265 there
        // are 200, so y becomes 65 - 25 = 40.
        const int y = top - std::max(0, 250 - (h - top)) / 2;
        const int x0 = (w - 350) / 2;
        searchingLabel.setBounds(x0, y, 350, 33);
        searchSpinner.setBounds(x0, y + 6, 20, 20);
        listViewport.setBounds(x0, y + 33, 350, 217);
        // The scroll position is read before the content is resized and put back afterwards,
        // because setting the content's bounds to 0, 0 would otherwise send the list back to the
        // top whenever a scan refreshes it.
        const auto position = listViewport.getViewPosition();
        const int rowWidth = 346 - listViewport.getScrollBarThickness();
        // Rows are 38 high at a spacing of 43, which leaves a gap of 5; the third row starts at
        // 86.
        for (size_t i = 0; i < items.size(); ++i)
            items[i]->setBounds(0, 43 * (int) i, rowWidth, 38);
        listContent.setBounds(0, 0, rowWidth, 43 * (int) items.size());
        listViewport.setViewPosition(position);
    }
    // A network picked: the title, the network, the pass phrase and the two buttons.
    {
        TopDownLayout steps(w, h);
        steps.take(65);
        selectionTitle.setBounds(steps.take(33));
        steps.take(4);
        const int x1 = (w - 332) / 2;
        if (chosenItem != nullptr)
            chosenItem->setBounds(steps.take(38).withX(x1).withWidth(332));
        steps.take(18);
        passwordWidget.setBounds(steps.take(38).withX(x1).withWidth(332));
        steps.take(18);
        const auto strip = steps.take(49);
        // Centres a button of at most 38 pixels in the 49-pixel strip. The two are 160 wide with
        // the second 172 further on, so together with the 12-pixel gap they fill the 332 of the
        // fields above.
        const auto button = [&strip](int x) {
            const int height = std::min(38, strip.getHeight());
            return juce::Rectangle<int>(x, strip.getY() + (strip.getHeight() - height) / 2, 160, height);
        };
        cancelButton.setBounds(button(x1));
        connectButton.setBounds(button(x1 + 172));
    }
    // Joining, or failed to join: the text, then the spinner or "OK".
    {
        TopDownLayout steps(w, h);
        steps.take(176);
        const auto text = steps.take(24);
        // Both labels get the same bounds, as Joining shows one and JoinFailed the other.
        joiningLabel.setBounds(text);
        failureLabel.setBounds(text);
        steps.take(26);
        const auto below = steps.take(49);
        joiningSpinner.setBounds((w - 29) / 2, below.getY(), 29, std::min(29, below.getHeight()));
        okButton.setBounds(below.withX((w - 199) / 2).withWidth(199));
    }
    // Connected, with or without an address: the two status lines and the one button.
    {
        TopDownLayout steps(w, h);
        steps.take(166);
        connectedLabel.setBounds(steps.take(24));
        addressLabel.setBounds(steps.take(24));
        steps.take(16);
        const auto strip = steps.take(49).withX((w - 199) / 2).withWidth(199);
        // The three buttons can share one strip because OnModeChanged makes at most one of them
        // visible.
        for (auto* b : { &retryButton, &networkButton, &disconnectButton })
            b->setBounds(strip);
    }
}

// Draws just the status symbol; the rest of the panel consists of child components. Searching,
// Selected and NoConsole draw nothing here.
void CambrelNetworkPanel::WifiPanel::paint(juce::Graphics& g)
{
    const auto m = mode.get();
    const float x = (float) ((getWidth() - 62) / 2);
    if (m == ModeType::JoinPrompt)
    {
        statusIcon->drawWithin(g, { x, 96.0f, 62.0f, 45.0f }, juce::RectanglePlacement::centred, 1.0f);
        // The 20-pixel cross sits in the bottom right corner of the 62 by 45 symbol: 42 + 20 = 62
        // and 25 + 20 = 45.
        crossIcon->drawWithin(g, { x + 42.0f, 96.0f + 25.0f, 20.0f, 20.0f }, juce::RectanglePlacement::centred, 1.0f);
    }
    else if (m == ModeType::Joining || m == ModeType::JoinFailed || m == ModeType::NoAddress || m == ModeType::Joined)
    {
        statusIcon->drawWithin(g, { x, 105.0f, 62.0f, 45.0f }, juce::RectanglePlacement::centred, 1.0f);
    }
}

// ---- EthernetPanel --------------------------------------------------------------------------

CambrelNetworkPanel::EthernetPanel::EthernetPanel(Session& s, Property_Base<BaseSessionInfo::UID>& device)
    : session(s), currentDevice(device), crossIcon(cambrelSystemArtwork::cross())
{
    networkPage::styleLabel(statusLabel);
    addAndMakeVisible(statusLabel);
    shownLink = shown.changed.connect(&EthernetPanel::OnShownChanged, this);
}

CambrelNetworkPanel::EthernetPanel::~EthernetPanel()
{
    currentDeviceLink.disconnect();
    for (auto& link : consoleLinks)
        link.disconnect();
}

// Maps the wired status to text, colour and a connected flag. Status 3 counts as connected only
// with an address; without one it reads as still acquiring, like status 1. Status 2 and unknown
// values give an empty, transparent look.
CambrelNetworkPanel::EthernetPanel::Look CambrelNetworkPanel::EthernetPanel::lookFor(CambrelInfo::ConnectionStatus status,
                                                                                     const juce::String& address)
{
    const Look acquiring { "Acquiring IP Address", juce::Colour(networkPage::yellow), false };
    switch ((int) status)
    {
        case 0: return { "Please connect a network cable to the device", juce::Colour(networkPage::white), false };
        case 1: return acquiring;
        case 3:
            if (address.isNotEmpty())
                return { "Connected", juce::Colour(networkPage::green), true };
            return acquiring;
        default: return { {}, juce::Colours::transparentBlack, false };
    }
}

void CambrelNetworkPanel::EthernetPanel::OnShownChanged(bool isShown)
{
    followCurrentDeviceWhileShown(*this, isShown, currentDeviceLink, currentDevice);
}

// Same pattern as in the Wi-Fi panel: old links off, new ones on, then one update by hand. The
// four properties lead to the same UpdateStatus, because the look depends on the status and
// address together.
void CambrelNetworkPanel::EthernetPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    for (auto& link : consoleLinks)
        link.disconnect();
    if (namesNoDevice(uid))
        return;
    auto& info = findCambrelInfo(session.devices, uid);
    consoleLinks[0] = info.wiredStatus.changed.connect([this](CambrelInfo::ConnectionStatus) { UpdateStatus(); });
    consoleLinks[1] = info.wiredIpAddress.changed.connect([this](const juce::String&) { UpdateStatus(); });
    consoleLinks[2] = info.wiredSubnet.changed.connect([this](const juce::String&) { UpdateStatus(); });
    consoleLinks[3] = info.wiredGateway.changed.connect([this](const juce::String&) { UpdateStatus(); });
    UpdateStatus();
}

// Takes a snapshot of the console's wired state for paint, which then works from these members and
// does not read the session. The three detail texts are filled only when the look is connected, so
// old addresses do not linger after the cable is pulled.
void CambrelNetworkPanel::EthernetPanel::UpdateStatus()
{
    // Loaded afresh because tinting replaces black, which an already tinted drawing no longer has.
    portIcon = cambrelSystemArtwork::cablePlug();
    auto& info = findCambrelInfo(session.devices, currentDevice.get());
    const auto status = info.wiredStatus.get();
    const auto look = lookFor(status, info.wiredIpAddress.get());
    portIcon->replaceColour(juce::Colours::black, look.colour);
    statusLabel.setText(look.text.isEmpty() ? juce::String() : juce::translate(look.text), juce::dontSendNotification);
    statusLabel.setColour(juce::Label::textColourId, look.colour);
    statusShown = (int) status;
    addressText = look.connected ? info.wiredIpAddress.get() : juce::String();
    subnetText = look.connected ? info.wiredSubnet.get() : juce::String();
    gatewayText = look.connected ? info.wiredGateway.get() : juce::String();
    repaint();
}

void CambrelNetworkPanel::EthernetPanel::resized()
{
    const int h = getHeight();
    const int y = std::min(h, 163);
    // The height is limited to what is left below 163: a panel 338 high gives the full 24, one 170
    // high gives 7, and a shorter one 0.
    statusLabel.setBounds(0, y, getWidth(), juce::jlimit(0, 24, h - 163));
}

void CambrelNetworkPanel::EthernetPanel::paint(juce::Graphics& g)
{
    // portIcon stays null until UpdateStatus has run for a console, so there is nothing to draw
    // before that.
    if (portIcon == nullptr)
        return;
    const int w = getWidth();
    const int h = getHeight();
    const int y0 = std::min(h, 96);
    const int rowHeight = std::min(h - y0, 37);
    const int x0 = std::min(w, 281);
    portIcon->drawWithin(g, juce::Rectangle<int>(x0, y0, std::min(w - x0, 77), rowHeight).toFloat(),
                         juce::RectanglePlacement::centred, 1.0f);
    // The cross marks an unplugged cable. Its offset of 28 + 47 = 75 places it at the right end of
    // the 77-pixel plug, reaching past it.
    if (statusShown == 0)
        crossIcon->drawWithin(g, juce::Rectangle<int>(x0 + (77 - 20) / 2 + 47, y0 + (37 - 20) / 2 + 8, 20, 20).toFloat(),
                              juce::RectanglePlacement::centred, 1.0f);
    if (statusShown != 3 || addressText.isEmpty())
        return;
    g.setFont(networkPage::regular17());
    int y = y0 + rowHeight;
    // Leaves a gap of up to 60 pixels, which holds the status label. At a height of 338 the plug
    // ends at 133, so the rows start at 193, 223 and 253.
    y += std::min(std::max(h - y, 0), 60);
    // Captions end 12 pixels left of the middle and values start 12 right of it. At a width of
    // 640, captions are right-aligned up to 308 and values start at 332.
    const int t = std::min(w, w / 2 - 12);
    const std::pair<const char*, const juce::String*> rows[] = { { "IP Address", &addressText },
                                                                 { "Subnet", &subnetText },
                                                                 { "Gateway", &gatewayText } };
    for (const auto& [caption, value] : rows)
    {
        const int rh = std::min(std::max(h - y, 0), 30);
        g.setColour(juce::Colour(0xff5f5f5f));
        g.drawText(juce::translate(caption), 0, y, std::max(t, 0), rh, juce::Justification::centredRight, true);
        g.setColour(juce::Colour(networkPage::white));
        g.drawText(oneLineText(*value), t + 24, y, std::max(0, w - t - 24), rh, juce::Justification::centredLeft, true);
        y += rh;
    }
}

// ---- ModeButton -----------------------------------------------------------------------------

CambrelNetworkPanel::ModeButton::ModeButton(Property_Base<ModeType>& m, ModeType v)
    : juce::Button({}), mode(m), value(v)
{
    // A click only writes the shared mode property. Both buttons listen to it and set their own
    // toggle state, so they act as a pair without knowing each other.
    onClick = [this] { mode.set(value); };
    modeLink = mode.changed.connect(&ModeButton::OnModeChanged, this);
    colourLink = iconColour.changed.connect(&ModeButton::OnIconColourChanged, this);
    setToggleState(mode.get() == value, juce::dontSendNotification);
    // Loads the icon for the starting colour. This must happen in the constructor, because
    // paintButton uses icon without a null test.
    OnIconColourChanged(iconColour.get());
}

CambrelNetworkPanel::ModeButton::~ModeButton() = default;

void CambrelNetworkPanel::ModeButton::OnModeChanged(ModeType m)
{
    setToggleState(m == value, juce::dontSendNotification);
}

// Reloads the symbol before tinting it, since replaceColour looks for black and finds none in a
// drawing tinted earlier.
void CambrelNetworkPanel::ModeButton::OnIconColourChanged(juce::Colour c)
{
    icon = value == ModeType::WiFi ? cambrelSystemArtwork::wifiSymbol() : cambrelSystemArtwork::portSymbol();
    icon->replaceColour(juce::Colours::black, c);
    repaint();
}

void CambrelNetworkPanel::ModeButton::paintButton(juce::Graphics& g, bool, bool down)
{
    auto area = getLocalBounds();
    if (getToggleState())
    {
        // The selected button is filled white first and its face drawn 3 pixels smaller on each
        // side, which leaves a white frame.
        g.setColour(juce::Colours::white);
        g.fillRect(area);
        area = juce::Rectangle<int>(3, 3, std::max(0, getWidth() - 6), std::max(0, getHeight() - 6));
    }
    g.setColour(juce::Colour(down ? 0xff323232 : 0xff3d3c3c));
    g.fillRect(area);
    icon->drawWithin(g,
                     juce::Rectangle<int>(area.getX() + (area.getWidth() - 36) / 2, area.getY() + (area.getHeight() - 25) / 2,
                                          36, 25)
                         .toFloat(),
                     juce::RectanglePlacement::centred, 1.0f);
}

// ---- CambrelNetworkPanel --------------------------------------------------------------------

CambrelNetworkPanel::CambrelNetworkPanel(Session& s, Property_Base<BaseSessionInfo::UID>& device)
    : session(s), currentDevice(device)
{
    networkPage::styleLabel(title);
    title.setColour(juce::Label::textColourId, juce::Colour(networkPage::white));
    addAndMakeVisible(title);

    wifiSwitch.setComponentID(iosStyle);
    // The switch shows the console's state, not the click. A click goes to buttonClicked, which
    // changes wifiEnabled, and OnWifiEnabledChanged then moves the switch.
    wifiSwitch.setClickingTogglesState(false);
    wifiSwitch.addListener(this);
    addChildComponent(wifiSwitch);

    wifiPanel = std::make_unique<WifiPanel>(session, currentDevice);
    ethernetPanel = std::make_unique<EthernetPanel>(session, currentDevice);
    addChildComponent(*wifiPanel);
    addChildComponent(*ethernetPanel);

    wifiModeButton = std::make_unique<ModeButton>(mode, ModeType::WiFi);
    addAndMakeVisible(*wifiModeButton);
    networkPage::styleLabel(wifiCaption);
    wifiCaption.setText(juce::translate("Wi-Fi"), juce::dontSendNotification);
    addAndMakeVisible(wifiCaption);
    // The buttons and the switch are read by their captions.
    wifiModeButton->setTitle(wifiCaption.getText());
    wifiSwitch.setTitle(wifiCaption.getText());
    ethernetModeButton = std::make_unique<ModeButton>(mode, ModeType::Ethernet);
    addAndMakeVisible(*ethernetModeButton);
    networkPage::styleLabel(ethernetCaption);
    ethernetCaption.setText(juce::translate("Ethernet"), juce::dontSendNotification);
    addAndMakeVisible(ethernetCaption);
    ethernetModeButton->setTitle(ethernetCaption.getText());

    shownLink = shown.changed.connect(&CambrelNetworkPanel::OnShownChanged, this);
}

CambrelNetworkPanel::~CambrelNetworkPanel()
{
    shownLink.disconnect();
    currentDeviceLink.disconnect();
    modeLink.disconnect();
    for (auto& link : consoleLinks)
        link.disconnect();
    wifiSwitch.removeListener(this);
}

// Connects the page to the current device and the mode while it is shown, and lets go of both when
// it is hidden. Dropping the links first prevents double connections if it is called twice with
// true.
void CambrelNetworkPanel::OnShownChanged(bool isShown)
{
    currentDeviceLink.disconnect();
    modeLink.disconnect();
    if (isShown)
    {
        currentDeviceLink = currentDevice.changed.connect(&CambrelNetworkPanel::OnTargetChanged, this);
        modeLink = mode.changed.connect(&CambrelNetworkPanel::OnModeChanged, this);
        OnTargetChanged(currentDevice.get());
    }
    else
    {
        // With no device, OnTargetChanged just drops the console links, so a hidden page no longer
        // reacts to reports.
        OnTargetChanged(BaseSessionInfo::noDevice);
    }
    // Needed in both directions: on showing, it picks up a mode chosen earlier; on hiding, shown
    // is false and both panels are switched off.
    OnModeChanged(mode.get());
    setVisible(isShown);
}

// Links the parts that belong to the page itself, the switch and the colours of the two mode
// buttons. The panels follow the same console through links of their own.
void CambrelNetworkPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    for (auto& link : consoleLinks)
        link.disconnect();
    if (namesNoDevice(uid))
        return;
    auto& info = findCambrelInfo(session.devices, uid);
    consoleLinks[0] = info.wifiEnabled.changed.connect(&CambrelNetworkPanel::OnWifiEnabledChanged, this);
    consoleLinks[1] = info.wifiStatus.changed.connect([this](CambrelInfo::ConnectionStatus) { UpdateModeButtonColours(); });
    consoleLinks[2] = info.wifiIpAddress.changed.connect([this](const juce::String&) { UpdateModeButtonColours(); });
    consoleLinks[3] = info.wiredStatus.changed.connect([this](CambrelInfo::ConnectionStatus) { UpdateModeButtonColours(); });
    consoleLinks[4] = info.wiredIpAddress.changed.connect([this](const juce::String&) { UpdateModeButtonColours(); });
    OnWifiEnabledChanged(info.wifiEnabled.get());
    UpdateModeButtonColours();
}

// With Wi-Fi off, the panel is dimmed to half and neither it nor its children take mouse clicks.
// The switch is not a child of that panel, so it still works for turning Wi-Fi on again.
void CambrelNetworkPanel::OnWifiEnabledChanged(bool on)
{
    wifiSwitch.setToggleState(on, juce::dontSendNotification);
    wifiPanel->setInterceptsMouseClicks(on, on);
    wifiPanel->setAlpha(on ? 1.0f : 0.5f);
}

// Hands the shown state to the panel of the chosen mode and takes it from the other. Both depend
// on shown, so at most one panel is active, and none while the page is hidden.
void CambrelNetworkPanel::OnModeChanged(ModeType m)
{
    title.setText(juce::translate(m == ModeType::Ethernet ? "Ethernet" : "Wi-Fi"), juce::dontSendNotification);
    const bool wifi = m == ModeType::WiFi && shown.get();
    wifiPanel->shown.set(wifi);
    wifiSwitch.setVisible(wifi);
    ethernetPanel->shown.set(m == ModeType::Ethernet && shown.get());
}

void CambrelNetworkPanel::buttonClicked(juce::Button* b)
{
    if (b != &wifiSwitch)
        return;
    // Flips the console's value, not the switch's own state. Without a CambrelInfo for the device
    // nothing happens and the switch stays where it is.
    if (auto* info = presentCambrelInfo(session, currentDevice.get()))
        info->wifiEnabled.set(! info->wifiEnabled.get());
}

// Tints a button green when its connection has status 3 and an address, otherwise white. This is
// the same condition the panels use for Joined and Connected, so button and panel agree.
void CambrelNetworkPanel::UpdateModeButtonColours()
{
    auto& info = findCambrelInfo(session.devices, currentDevice.get());
    const auto colourOf = [](CambrelInfo::ConnectionStatus status, const juce::String& address) {
        return juce::Colour((int) status == 3 && address.isNotEmpty() ? networkPage::green : networkPage::white);
    };
    wifiModeButton->iconColour.set(colourOf(info.wifiStatus.get(), info.wifiIpAddress.get()));
    ethernetModeButton->iconColour.set(colourOf(info.wiredStatus.get(), info.wiredIpAddress.get()));
}

// Stacks the page from the top: 63 free, title 26, panel 338, buttons 64, gap 9 and captions 17,
// which makes 517 pixels in all.
void CambrelNetworkPanel::resized()
{
    const int w = getWidth();
    auto area = getLocalBounds();
    area.removeFromTop(63);
    const auto titleRow = area.removeFromTop(26);
    title.setBounds(titleRow);
    wifiSwitch.setBounds(w - 70, titleRow.getY(), 48, titleRow.getHeight());
    const auto body = area.removeFromTop(338);
    wifiPanel->setBounds(body);
    ethernetPanel->setBounds(body);
    const auto buttons = area.removeFromTop(64);
    // The button pair is 173 wide: 64 + 45 + 64, which is also why the second one starts at 109.
    const int x0 = std::min(w, (w - 173) / 2);
    wifiModeButton->setBounds(x0, buttons.getY(), 64, buttons.getHeight());
    ethernetModeButton->setBounds(x0 + 109, buttons.getY(), 64, buttons.getHeight());
    area.removeFromTop(9);
    const auto captions = area.removeFromTop(17);
    // Each caption is as wide as the page and shifted so that its centre falls on the middle of
    // its button, leaving room for long translations. At a width of 640, x0 is 233, so the label
    // starts at 233 + 32 - 320 = -55 and is centred on 265.
    wifiCaption.setBounds(x0 + 32 - w / 2, captions.getY(), w, captions.getHeight());
    ethernetCaption.setBounds(x0 + 109 + 32 - w / 2, captions.getY(), w, captions.getHeight());
}
