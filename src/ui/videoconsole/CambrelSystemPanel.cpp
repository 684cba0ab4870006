/*
 * Turns two properties, shown and mode, into one shown flag per sub-page. Both handlers end in
 * ShowSubPage, which writes the five flags anew, so that afterwards at most one of them is set.
 * The sub-pages start as hidden children with equal bounds and answer to their own flag, so this
 * code never binds one directly.
 */
#include "ui/videoconsole/CambrelSystemPanel.h"

#include "ui/console/config/FillComponent.h"
#include "ui/videoconsole/CambrelBluetoothPanel.h"
#include "ui/videoconsole/CambrelNetworkPanel.h"

CambrelSystemPanel::CambrelSystemPanel(Session& session, Property_Base<BaseSessionInfo::UID>& target)
{
    timeAndDatePanel = std::make_unique<TimeAndDatePanel>(session, target);
    networkPanel = std::make_unique<CambrelNetworkPanel>(session, target);
    bluetoothPanel = std::make_unique<CambrelBluetoothPanel>(session, target);
    usb1Panel = std::make_unique<Usb1Panel>(session, target);
    infoPanel = std::make_unique<InfoPanel>(session, target);

    addChildComponent(*networkPanel);
    addChildComponent(*timeAndDatePanel);
    addChildComponent(*usb1Panel);
    addChildComponent(*bluetoothPanel);
    addChildComponent(*infoPanel);

    shownLink = shown.changed.connect(&CambrelSystemPanel::OnShownChanged, this);
    modeLink = mode.changed.connect(&CambrelSystemPanel::OnModeChanged, this);
    // Connecting does not report the mode already held, so it is applied by hand here.
    OnModeChanged(mode.get());
}

CambrelSystemPanel::~CambrelSystemPanel()
{
    // The links go first: both handlers dereference the sub-page pointers that are reset below.
    shownLink.disconnect();
    modeLink.disconnect();
    infoPanel.reset();
    usb1Panel.reset();
    bluetoothPanel.reset();
    networkPanel.reset();
    timeAndDatePanel.reset();
}

void CambrelSystemPanel::ShowSubPage(Mode page)
{
    networkPanel->shown.set(page == Mode::network);
    timeAndDatePanel->shown.set(page == Mode::timeAndDate);
    usb1Panel->shown.set(page == Mode::usb1);
    bluetoothPanel->shown.set(page == Mode::bluetooth);
    infoPanel->shown.set(page == Mode::info);
}

void CambrelSystemPanel::OnShownChanged(bool isShown)
{
    // Mode::none matches no sub-page, so hiding clears the five flags while mode keeps the choice
    // for the next showing.
    ShowSubPage(isShown ? mode.get() : Mode::none);
    setVisible(isShown);
}

void CambrelSystemPanel::OnModeChanged(Mode m)
{
    ShowSubPage(m);
}

void CambrelSystemPanel::resized()
{
    const auto bounds = getLocalBounds();
    networkPanel->setBounds(bounds);
    timeAndDatePanel->setBounds(bounds);
    usb1Panel->setBounds(bounds);
    bluetoothPanel->setBounds(bounds);
    infoPanel->setBounds(bounds);
}
