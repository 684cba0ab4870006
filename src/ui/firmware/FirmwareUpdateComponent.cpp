/*
 * Runs the firmware window: a scrolling list with a row per device, two buttons and a warning laid
 * over them. Showing the window connects it to the device lists and to the update, backup and
 * reset jobs; hiding it drops those connections and the rows. When devices come or go, ScanDirect
 * compares what is present with the rows, then refreshes buttons and layout. While a job holds a
 * device the list stays as it is, and the busy flag sets the headings and locks the buttons. Other
 * connections, to shown, busy and the jobs' targets, last as long as the component.
 */
#include "ui/firmware/FirmwareUpdateComponent.h"

#include "core/PoolThreads.h"
#include "devices/update/GenericFirmwareUpdater.h"
#include "session/Session.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"
#include "ui/firmware/FirmwareUpdateItems.h"
#include "ui/firmware/FirmwareUpdateLook.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/shell/DevicePresentation.h"
#include "update/CambrelVersion.h"
#include "update/FirmwareDataOTA.h"
#include "update/FirmwareProductList.h"
#include "update/UpdateTables.h"
#include "videoconsole/discovery/CambrelDevices.h"
#include "videoconsole/update/CambrelFirmwareUpdater.h"
#include "devices/wireless/WirelessTxThruDevice.h"

#include <algorithm>

namespace {

FirmwareVersion versionOf(const HidVersion& v)
{
    return { v.major, v.minor, v.patch };
}

// The entry of the firmware version list for a product, or null.
const FirmwareVersionRecord* listedVersionOf(std::uint16_t productId)
{
    for (const auto& record : firmwareVersionList)
        if (record.productId == productId)
            return &record;
    return nullptr;
}

// Whether a factory reset must follow the update of a device of this product at this version.
bool needsResetAfterUpdate(std::uint16_t productId, FirmwareVersion version)
{
    // Products 105 and 106 have a lower bound too: at 0.2.9 no reset follows, whatever minimum the
    // list holds. 0.3.0 becomes 0.255.0, passes this bound and is compared with the minimum in
    // that form.
    if (productId == 105 || productId == 106)
    {
        // 0.3.0 is read as 0.255.0, which is not below 0.3.1.
        if (version == FirmwareVersion { 0, 3, 0 })
            version = { 0, 255, 0 };
        if (version < FirmwareVersion { 0, 3, 1 })
            return false;
    }
    const auto* listed = listedVersionOf(productId);
    return listed != nullptr && listed->minimum.has_value() && version < *listed->minimum;
}

// A console's offered version is older than its current one: major, minor and patch as one
// number, then, when those are equal, a build number that is given and below the offered one.
bool consoleNeedsUpdate(const juce::String& current, const juce::String& available)
{
    std::uint8_t c[3] {}, a[3] {};
    int cBuild = 0, aBuild = 0;
    if (parseVersion(current, c, cBuild) && parseVersion(available, a, aBuild))
    {
        // True here means that the current version is the older one. 1.2.3 against an offered
        // 1.2.4 is enough on its own; with equal numbers, build 10 against 12 also counts, while a
        // current build of 0 is left out of the comparison.
        const int cv = packVersion(c), av = packVersion(a);
        if (cv < av || (cv == av && cBuild != 0 && cBuild < aBuild))
            return true;
    }
    // Reached when either text does not parse, but also when both parse and the offer is not
    // newer. The current version is then judged on its own, so an equal offer does not yet settle
    // the answer as false.
    return isVersionOlder(current);
}

} // namespace

bool FirmwareUpdateComponent::isWirelessType(std::int32_t type) noexcept
{
    return (type >= 5 && type <= 8) || (type >= 10 && type <= 20);
}

bool FirmwareUpdateComponent::isReceiverProductId(std::uint16_t productId) noexcept
{
    switch (productId)
    {
        case 31: case 42: case 46: case 70: case 88: case 97: case 106: case 112:
            return true;
        default:
            return false;
    }
}

FirmwareUpdateComponent::FirmwareUpdateComponent(Session& s, HidDevices& h, FirmwareUpdater& u, LumoBackUp& b,
                                                 LumoFactoryResetter& r, FirmwareDataOTA& f,
                                                 Property_Base<bool>& shn, Property_Base<bool>& bsy,
                                                 platform::Clock& c)
    : session(s), hidDevices(h), firmwareUpdater(u), backUpJob(b), factoryResetter(r), firmwareData(f), shown(shn),
      busy(bsy), clock(c), alive(std::make_shared<FirmwareUpdateComponent*>(this))
{
    setSize(width, height);

    title.setFont(makeAppFont(1, 14.0f));
    subtitle.setFont(makeAppFont(0, 14.0f));
    for (auto* label : { &title, &subtitle })
    {
        label->setColour(juce::Label::textColourId, juce::Colours::black);
        label->setJustificationType(juce::Justification::centred);
        addAndMakeVisible(label);
    }

    viewport.setViewedComponent(&listHolder, false);
    viewport.setScrollBarsShown(true, false);
    viewport.setScrollBarThickness(5);
    viewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::all);
    addAndMakeVisible(viewport);

    updateAllButton.setColour(juce::TextButton::buttonColourId, juce::Colour(buttonBlue));
    closeButton.setColour(juce::TextButton::buttonColourId, juce::Colour(buttonGrey));
    for (auto* button : { &updateAllButton, &closeButton })
    {
        button->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        button->setColour(juce::TextButton::textColourOnId, juce::Colours::white);
        button->addListener(this);
        addAndMakeVisible(button);
    }

    warning = std::make_unique<WirelessWarning>();
    warning->target.set(WirelessWarning::allDevices());
    ownConnections.emplace_back(warning->proceed.connect([this] { OnWarningProceed(); }));
    addChildComponent(*warning);

    // Components do not own their look, so each of these three calls has its counterpart in the
    // destructor, before look is destroyed.
    look = std::make_unique<LookAndFeel>();
    setLookAndFeel(look.get());
    warning->setLookAndFeel(look.get());
    viewport.getVerticalScrollBar().setLookAndFeel(look.get());

    ownConnections.emplace_back(shown.changed.connect([this](bool v) { OnShownChanged(v); }));
    ownConnections.emplace_back(busy.changed.connect([this](bool v) { OnBusyChanged(v); }));
    // Connecting does not report the value already there, so the headings and buttons get their
    // first state from a direct call.
    OnBusyChanged(busy.get());
    ownConnections.emplace_back(firmwareUpdater.statusText.changed.connect(
        [this](const juce::String& text) { OnStatusText(text); }));

    // A job whose device goes back to -1 may have ended without a word: look once the messages
    // pending now are delivered.
    const auto onTarget = [this](int id) {
        if (id == -1)
            WatchForSilentEnd();
    };
    ownConnections.emplace_back(firmwareUpdater.target.changed.connect(onTarget));
    ownConnections.emplace_back(backUpJob.deviceId.changed.connect(onTarget));
    ownConnections.emplace_back(factoryResetter.deviceId.changed.connect(onTarget));
    if (session.cambrelUpdater != nullptr)
        ownConnections.emplace_back(session.cambrelUpdater->deviceId.changed.connect(onTarget));
    // notReady is reached through the generic updater's own type, hence the cast; another kind of
    // updater gets no such connection.
    if (auto* generic = dynamic_cast<GenericFirmwareUpdater*>(&firmwareUpdater))
        ownConnections.emplace_back(generic->notReady.connect([this] { OnUpdaterNotReady(); }));

    // setSize above already ran a layout, but before the warning existed, so it is repeated to
    // give the warning its bounds.
    resized();
}

// The order matters. alive goes first, so weak copies of it read as expired from here on. The
// battery worker is ended before the rows are cleared, since the battery rows were handed that
// worker and its stop flag. ownConnections go before warning, whose proceed signal one of them
// listens to.
FirmwareUpdateComponent::~FirmwareUpdateComponent()
{
    alive.reset();
    // A reading under way ends its wait for the device (or for the device's other requests) at
    // once: closing never waits for a silent device.
    batteryStop->store(true);
    // The flag has to be set before the waiters wake: a reader that woke first would find it false
    // and could wait again.
    hidDevices.WakeWaiters();
    batteryWorker.removeAllJobs(true, 10000);
    endPoolThreads(batteryWorker);
    confirmation.reset();
    for (auto& c : connections)
        c.disconnect();
    ownConnections.clear();
    rows.clear();
    viewport.getVerticalScrollBar().setLookAndFeel(nullptr);
    warning->setLookAndFeel(nullptr);
    setLookAndFeel(nullptr);
    warning.reset();
}

//==============================================================================
// Showing, busy, buttons

void FirmwareUpdateComponent::OnShownChanged(bool isShown)
{
    // Both directions start from nothing. Without the disconnect, a second showing would leave the
    // earlier slots connected, and each event would be handled twice.
    rows.clear();
    for (auto& c : connections)
        c.disconnect();
    if (! isShown)
    {
        resized();
        return;
    }

    auto& cambrelUpdater = *session.cambrelUpdater;
    auto& discovery = *session.cambrelDevices;
    std::size_t n = 0;
    connections[n++] = hidDevices.deviceAdded.connect([this](int) { ScanDirect(); });
    connections[n++] = hidDevices.deviceRemoved.connect([this](int) { ScanDirect(); });
    connections[n++] = firmwareUpdater.stateChanged.connect([this](FirmwareUpdater::State) { OnUpdaterStartedSignal(); });
    connections[n++] = firmwareUpdater.finished.connect([this](FirmwareUpdater::State s) { OnUpdateFinished(s, false); });
    connections[n++] = factoryResetter.started.connect([this](LumoFactoryResetter::State) { OnResetStarted(); });
    connections[n++] = factoryResetter.finished.connect([this](LumoFactoryResetter::State s) { OnResetFinished(s); });
    connections[n++] = backUpJob.started.connect([this] { OnBackUpStarted(); });
    connections[n++] = backUpJob.finished.connect([this](LumoBackUp::State s) { OnBackUpFinished(s); });
    connections[n++] = firmwareUpdater.progress.changed.connect([this](double v) { OnJobProgress(v); });
    connections[n++] = factoryResetter.progress.changed.connect([this](double v) { OnJobProgress(v); });
    connections[n++] = discovery.deviceFound.connect([this](int) { ScanDirect(); });
    connections[n++] = discovery.deviceLost.connect([this](int) { ScanDirect(); });
    connections[n++] = discovery.deviceChanged.connect([this](int) { ScanDirect(); });
    connections[n++] = cambrelUpdater.started.connect([this](FirmwareUpdater::State) { OnUpdateStarted(true); });
    connections[n++] = cambrelUpdater.finished.connect([this](FirmwareUpdater::State s) { OnUpdateFinished(s, true); });
    connections[n++] = cambrelUpdater.progress.connect([this](double v) { OnJobProgress(v); });
    connections[n++] = session.txThruAdded.connect([this](UID) { ScanDirect(); });
    connections[n++] = session.txThruRemoved.connect([this](UID) { ScanDirect(); });
    connections[n++] = session.firmwareStateAnswered.connect([this](int) { ScanDirect(); });
    // The 19 connections above must match the array's size exactly. One more needs a larger array
    // first, since this check runs after the writes and in debug builds only.
    jassert(n == connections.size());

    // The signals tell of changes from now on, so devices already there are picked up by this
    // first scan.
    ScanDirect();
}

void FirmwareUpdateComponent::OnBusyChanged(bool value)
{
    session.HoldSuspended(this, value);
    if (value)
    {
        // The word is read when busy turns true, so a backup or reset must have set its device
        // number by then, or the title speaks of an update. A device held by the backup gives
        // "Backup in Progress".
        const char* word = backUpJob.deviceId.get() != -1         ? "Backup"
                           : factoryResetter.deviceId.get() != -1 ? "Factory Reset"
                                                                  : "Update";
        title.setText(TRANS(word) + TRANS(" in Progress"), juce::dontSendNotification);
        subtitle.setText(TRANS("Please do not unplug any of your devices"), juce::dontSendNotification);
    }
    else
    {
        title.setText(TRANS("Available Firmware Updates"), juce::dontSendNotification);
        subtitle.setText(TRANS("You may connect additional devices to check for updates."), juce::dontSendNotification);
    }
    for (auto& row : rows)
        row->busy.set(value);
    RefreshButtons();
}

void FirmwareUpdateComponent::RefreshButtons()
{
    const bool idle = ! busy.get();
    // One row is enough to enable Update All. It must need an update that no reset has to follow,
    // be updatable here, have a battery that is neither low nor still being read, and be connected
    // or reachable through its receiver.
    const bool anyToUpdate = std::any_of(rows.begin(), rows.end(), [](const std::unique_ptr<Item>& row) {
        return row->updateRequired.get() && ! row->batteryLow.get() && ! row->resetAfterUpdate.get()
               && (row->connected.get() || row->reachableThroughReceiver.get()) && row->updatableHere
               && row->batteryState != Item::BatteryState::Checking;
    });
    updateAllButton.setEnabled(idle && anyToUpdate);
    closeButton.setEnabled(idle);
}

//==============================================================================
// The list

FirmwareUpdateComponent::Item* FirmwareUpdateComponent::FindRow(UID uid) const
{
    // The row stays owned by rows, so the pointer must not be kept past the next ScanDirect, which
    // may destroy it.
    for (const auto& row : rows)
        if (row != nullptr && row->uid == uid)
            return row.get();
    return nullptr;
}

// A receiver and its two transmitter slots carry the same number, so the first match decides:
// ScanDirect puts the receiver ahead of its slots, and it is the one found.
FirmwareUpdateComponent::Item* FirmwareUpdateComponent::RowOfId(int id) const
{
    for (const auto& row : rows)
        if (row != nullptr && row->Id() == id)
            return row.get();
    return nullptr;
}

bool FirmwareUpdateComponent::JobHoldsDevice() const
{
    return firmwareUpdater.target.get() != -1 || backUpJob.deviceId.get() != -1 || factoryResetter.deviceId.get() != -1
           || (session.cambrelUpdater != nullptr && session.cambrelUpdater->deviceId.get() != -1);
}

// Video consoles and product 105 behind a receiver pass false: they can ask for an update, but not
// for erasing or a backup. The connections are not stored, since the signals belong to the row and
// end with it.
void FirmwareUpdateComponent::ConnectRow(Item& row, bool allRequests)
{
    row.updateRequested.connect([this](UID uid) { OnRequestUpdate(uid); });
    if (allRequests)
    {
        row.eraseRequested.connect([this](UID uid) { OnRequestErase(uid); });
        row.backUpRequested.connect([this](UID uid) { OnRequestBackUp(uid); });
        row.batteryLow.changed.connect([this](bool) { RefreshButtons(); });
    }
}

// Brings the rows in line with the devices present. The order of the steps matters: step 6 places
// transmitters behind the receivers that step 3 has added. A HID device that stays keeps its row
// object, so a failure shown there survives the scan. Without the first check, a device that drops
// off in the middle of its job would lose its row.
void FirmwareUpdateComponent::ScanDirect()
{
    // 1. Not while a job holds a device; rows exist only while the window is shown.
    if (JobHoldsDevice() || ! shown.get())
        return;

    const auto ids = hidDevices.GetDeviceIds();
    const auto present = [&ids](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };

    // 2. Rows of devices that are gone, unless they show a failure.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const std::unique_ptr<Item>& row) {
                                  // A failed row outlives its device so that the failure can still
                                  // be read; for a HID device, step 4 then marks it as not
                                  // connected.
                                  return ! present(row->Id()) && ! row->updateFailed.get();
                              }),
               rows.end());

    // 3. The HID devices.
    for (const int id : ids)
    {
        const auto info = hidDevices.GetDeviceInfo(id);
        if (! info)
            continue;
        const auto pid = info->productId;
        // What firmwareData offers comes first. The version list fills in when that is unknown,
        // and a product found in neither keeps an unknown version.
        auto available = firmwareData.GetAvailableVersion(pid);
        if (! available.isKnown())
            if (const auto* listed = listedVersionOf(pid))
                available = listed->latest;

        const UID uid(BaseSessionInfo::typeOfProductId(pid), (std::uint32_t) id);
        auto* row = FindRow(uid);
        if (row == nullptr)
        {
            const bool wireless = (isWirelessTransmitterProductId(pid) || isReceiverProductId(pid)) && pid != 105
                                  && pid != 106;
            std::unique_ptr<Item> created;
            if (wireless)
                created = std::make_unique<ItemWithBattery>(uid, info->serialNumber, createArtworkDrawable(devicePictureOfProduct(pid)),
                                                            hidDevices, clock, batteryWorker, batteryStop);
            else
                created = std::make_unique<Item>(uid, info->serialNumber, createArtworkDrawable(devicePictureOfProduct(pid)),
                                                 Item::BatteryState::None, true, 0);
            ConnectRow(*created, true);
            listHolder.addAndMakeVisible(*created);
            row = created.get();
            rows.push_back(std::move(created));
        }

        const auto version = versionOf(info->version);
        row->resetAfterUpdate.set(needsResetAfterUpdate(pid, version));
        // The session's answer, asked for on a worker when it has none; the list is scanned
        // again when it comes.
        const bool required = session.FirmwareUpdateRequired(id, true).value_or(false);
        // While the session's answer is still out, it counts as not required. The session's own
        // name for the device is used when neither an update nor a reset is due; otherwise, or
        // when that name is empty, the name from the HID information stays.
        auto name = info->name;
        if (! row->resetAfterUpdate.get() && ! required)
            if (const auto& shownName = session.FindDevice(uid).info.name.get(); shownName.isNotEmpty())
                name = shownName;
        row->name.set(name);
        // The device is not asked: a transmitter due for a reset is taken to hold recordings,
        // except product 68.
        row->holdsRecordings.set(row->resetAfterUpdate.get() && isWirelessTransmitterProductId(pid) && pid != 68);
        // A due reset makes the update required even if the session's answer is no, yet
        // RefreshButtons does not count such a row for Update All.
        row->updateRequired.set(row->resetAfterUpdate.get() || required);
        row->currentVersion.set(version);
        row->availableVersion.set(available);
        row->busy.set(busy.get());
        if (isReceiverProductId(pid))
            row->statusText.set({});
    }

    // 4. Present or not.
    for (auto& row : rows)
        if (! row->IsConsole())
            row->connected.set(present(row->Id()));

    // 5. Transmitters behind a receiver that are no longer there.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [this](const std::unique_ptr<Item>& row) {
                                  if (! BaseSessionInfo::isOfTypes(row->uid.type, BaseSessionInfo::txThruTypes))
                                      return false;
                                  auto* tx = session.FindTxThru(row->uid);
                                  return tx == nullptr || ! tx->present.get();
                              }),
               rows.end());

    // 6. The order: each receiver followed by its two transmitter slots.
    std::vector<std::unique_ptr<Item>> ordered;
    for (auto& row : rows)
    {
        // Empty entries turn up here once addTransmitterRow has moved a row out, so the null test
        // must come before uid is read. Transmitter rows are passed over, as their receiver
        // fetches them.
        if (row == nullptr || BaseSessionInfo::isOfTypes(row->uid.type, BaseSessionInfo::txThruTypes))
            continue;
        const int id = row->Id();
        const bool receiver = ! row->IsConsole() && present(id) && [&] {
            const auto info = hidDevices.GetDeviceInfo(id);
            return info && isReceiverProductId(info->productId);
        }();
        ordered.push_back(std::move(row));
        if (receiver)
        {
            addTransmitterRow(*this, ordered, UID(BaseSessionInfo::TxThru1, (std::uint32_t) id));
            addTransmitterRow(*this, ordered, UID(BaseSessionInfo::TxThru2, (std::uint32_t) id));
        }
    }
    // For a receiver 7 with both transmitters the order is now 7, its slot 1, its slot 2.
    // Transmitter rows that no receiver fetched are still in the old vector and are destroyed
    // here.
    rows = std::move(ordered);

    // 7. Video consoles.
    auto& discovery = *session.cambrelDevices;
    const auto consoleIds = discovery.GetDeviceIds();
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&consoleIds](const std::unique_ptr<Item>& row) {
                                  return row->IsConsole()
                                         && std::find(consoleIds.begin(), consoleIds.end(), row->Id()) == consoleIds.end();
                              }),
               rows.end());
    for (const int key : consoleIds)
    {
        const UID uid(BaseSessionInfo::Cambrel, (std::uint32_t) key);
        if (FindRow(uid) != nullptr)
            continue;
        const auto record = discovery.GetDeviceInfo(key);
        if (! record)
            continue;
        auto row = std::make_unique<ItemWithBuildN>(uid, record->serialNo, createArtworkDrawable(devicePictureOfType(BaseSessionInfo::Cambrel)));
        ConnectRow(*row, false);
        row->name.set(record->name);
        row->currentBuild.set(record->swVersion);
        // An unknown update mode stays on channel 0, and if several keys match, ignoring case, the
        // highest number wins. A channel without an offered version leaves availableBuild empty.
        int channel = 0;
        for (const auto& [number, key_] : updateChannelKeys)
            if (key_.equalsIgnoreCase(record->updateMode) && number >= channel)
                channel = number;
        const auto& versions = session.cambrelUpdater->versions;
        const auto offered = versions.find(channel);
        row->availableBuild.set(offered != versions.end() ? offered->second : juce::String());
        row->updateRequired.set(consoleNeedsUpdate(record->swVersion, row->availableBuild.get()));
        row->connected.set(true);
        row->busy.set(busy.get());
        listHolder.addAndMakeVisible(*row);
        rows.push_back(std::move(row));
    }

    // 8.
    RefreshButtons();
    resized();
}

// Adds the row of one transmitter slot to newRows, or nothing when no transmitter is present
// there. It may move entries out of window.rows, leaving nulls, but must not add or erase there,
// because ScanDirect is walking that vector while it calls this.
void addTransmitterRow(FirmwareUpdateComponent& window, std::vector<std::unique_ptr<FirmwareUpdateComponent::Item>>& newRows,
                       BaseSessionInfo::UID uid)
{
    auto* tx = window.session.FindTxThru(uid);
    if (tx == nullptr || ! tx->present.get())
        return;
    const auto pid = tx->productId.get();
    const auto current = tx->firmwareVersion.get();
    const auto available = window.firmwareData.GetAvailableVersion(pid);

    for (auto& row : window.rows)
        if (row != nullptr && row->uid == uid)
        {
            row->currentVersion.set(current);
            row->availableVersion.set(available);
            newRows.push_back(std::move(row));
            return;
        }

    auto row = std::make_unique<FirmwareUpdateComponent::ItemWireless>(uid, createArtworkDrawable(devicePictureOfProduct(pid)), pid);
    juce::String name;
    // The bootloader's product id matches too, so a transmitter in its bootloader still gets its
    // name. The first match wins; without one the name stays empty.
    for (const auto& record : firmwareProductList)
        if (record.vendorId == QuorVendorId && (record.productId == pid || record.bootloaderProductId == pid))
        {
            name = record.displayName;
            break;
        }
    row->name.set(name);
    row->currentVersion.set(current);
    row->availableVersion.set(available);
    row->updateRequired.set(window.session.TransmitterNeedsUpdate(uid));
    row->busy.set(window.busy.get());
    // Among transmitters behind a receiver, product 105 is the one whose row can ask for an update
    // from here; the others show their versions with no request connected.
    if (pid == 105)
    {
        window.ConnectRow(*row, false);
        row->resetAfterUpdate.set(false);
        row->reachableThroughReceiver.set(true);
    }
    window.listHolder.addAndMakeVisible(*row);
    newRows.push_back(std::move(row));
}

//==============================================================================
// Look and layout

void FirmwareUpdateComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(backgroundGrey));
    g.setColour(juce::Colours::white);
    g.fillRoundedRectangle(viewport.getBounds().expanded(4).toFloat(), 4.0f);
}

void FirmwareUpdateComponent::resized()
{
    const int w = getWidth();
    auto area = getLocalBounds();
    if (warning != nullptr)
        warning->setBounds(area);

    area.removeFromTop(10);
    title.setBounds(area.removeFromTop(20));
    subtitle.setBounds(area.removeFromTop(20));

    int i = 0;
    for (auto& row : rows)
        row->setBounds(0, rowHeight * i++, rowWidth, rowHeight);
    listHolder.setSize(rowWidth, rowHeight * (int) rows.size());

    area.removeFromTop(12);
    const auto band = area.removeFromTop(216);
    viewport.setBounds(juce::Rectangle<int>(368, 216).withCentre(band.getCentre()).withX((w - 368) / 2));

    area.removeFromTop(19);
    const auto buttons = area.removeFromTop(33);
    // 285 is 138 + 9 + 138, the two buttons and their gap, so the pair is centred: a width of 400
    // puts them at 57 and 204.
    const int x = (w - 285) / 2;
    updateAllButton.setBounds(x, buttons.getY(), 138, buttons.getHeight());
    closeButton.setBounds(x + 138 + 9, buttons.getY(), 138, buttons.getHeight());
}

void FirmwareUpdateComponent::buttonClicked(juce::Button* button)
{
    if (button == &updateAllButton)
    {
        // The row's type alone decides: one wireless row brings up the warning, even if it has
        // nothing to update. The update then waits for the warning's proceed signal instead of
        // starting here.
        const bool anyWireless = std::any_of(rows.begin(), rows.end(), [](const std::unique_ptr<Item>& row) {
            return isWirelessType(row->uid.type);
        });
        if (anyWireless)
        {
            warning->target.set(WirelessWarning::allDevices());
            warning->visible.set(true);
        }
        else
            UpdateAll();
    }
    else if (button == &closeButton)
        closeRequested();
}
