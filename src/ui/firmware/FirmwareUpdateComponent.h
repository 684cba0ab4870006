// The content of the firmware-update window: one row per device of the maker that can be brought
// to the offered firmware from here (HID devices, transmitters reached through their receiver,
// video consoles on the network), the "Update All" and "Close" buttons, the wireless warning
// laid over everything, and the queue that runs one job at a time.
//
// Jobs: a firmware update (the generic firmware updater, or the video console's updater), a
// back-up of a transmitter's recordings and a factory reset. Requests come from the rows and the
// buttons; each job's started signal marks the window busy, its finished signal starts the next
// queued device. A failed update is tried again up to three times while its device is present;
// a device that restarted under a new id is found again by its serial number.
//
// While the window is busy the session's `suspended` is held set, so that the session takes in
// no device a restart brings back. Whatever way a job ends (finished, failed, dropped by its
// updater without a word) the window ends up idle again: a job whose target goes back to -1
// without a finished signal is taken as failed once the message loop has delivered what was
// pending.
//
// Message thread only. The jobs' signals are expected there; a started signal that comes from
// another thread is passed on to the message thread. The battery of a wireless row is read on a
// worker, never on the message thread.
#pragma once

#include "core/Property_Base.h"
#include "platform/Clock.h"
#include "session/BaseSessionInfo.h"
#include "update/FirmwareUpdater.h"
#include "update/FirmwareVersion.h"
#include "devices/jobs/LumoBackUp.h"
#include "devices/jobs/LumoFactoryResetter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <vector>

class FirmwareDataOTA;
class HidDevices;
class Session;

class FirmwareUpdateComponent : public juce::Component, public juce::Button::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    class Item;
    class ItemWithBattery;
    class ItemWireless;
    class ItemWithBuildN;
    class Tick;
    class WirelessWarning;
    class LookAndFeel;

    static constexpr int width = 445, height = 350;
    static constexpr int rowWidth = 363, rowHeight = 55;
    static constexpr int connectionCount = 19;
    // Automatic retries of a failed update, after the first try.
    static constexpr unsigned maxRetries = 3;

    static constexpr juce::uint32 backgroundGrey = 0xffc4c4c4, buttonBlue = 0xff5394f6, buttonGrey = 0xff7a7a7a;

    // `clock` times the battery rows' wait before their reading.
    FirmwareUpdateComponent(Session& session, HidDevices& hidDevices, FirmwareUpdater& updater, LumoBackUp& backUp,
                            LumoFactoryResetter& resetter, FirmwareDataOTA& firmwareData,
                            Property_Base<bool>& shown, Property_Base<bool>& busy, platform::Clock& clock);
    ~FirmwareUpdateComponent() override;

    sigslot::signal_st<> closeRequested;

    void OnShownChanged(bool shown);
    void OnBusyChanged(bool busy);
    // Rebuilds the rows; does nothing while a job holds a device or the window is hidden.
    void ScanDirect();
    void RefreshButtons();

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    // Requests and the queue.
    void OnRequestUpdate(UID uid);
    void OnRequestErase(UID uid);
    void OnRequestBackUp(UID uid);
    void OnWarningProceed();
    void UpdateAll();
    void StartNext();

    // The jobs' signals.
    void OnUpdateStarted(bool console);
    void OnUpdateFinished(FirmwareUpdater::State state, bool console);
    void OnResetStarted();
    void OnResetFinished(LumoFactoryResetter::State state);
    void OnBackUpStarted();
    void OnBackUpFinished(LumoBackUp::State state);
    void OnJobProgress(double value);
    void OnStatusText(const juce::String& text);

    // What the window shows and holds.
    const std::vector<std::unique_ptr<Item>>& Rows() const noexcept { return rows; }
    Item* FindRow(UID uid) const;
    // The row whose id (low 32 bits of its UID) is `id`.
    Item* RowOfId(int id) const;
    juce::String TitleText() const { return title.getText(); }
    juce::String SubtitleText() const { return subtitle.getText(); }
    juce::TextButton& UpdateAllButton() noexcept { return updateAllButton; }
    juce::TextButton& CloseButton() noexcept { return closeButton; }
    WirelessWarning& Warning() noexcept { return *warning; }
    LookAndFeel& Look() noexcept { return *look; }
    juce::Viewport& List() noexcept { return viewport; }
    const std::deque<UID>& Queue() const noexcept { return queue; }
    int CurrentTarget() const noexcept { return currentTarget; }
    unsigned RetryCount() const noexcept { return retryCount; }
    bool BackUpFirst() const noexcept { return backUpFirst; }
    // The confirmation box of an erase or back-up request while it is shown.
    juce::AlertWindow* Confirmation() const noexcept { return confirmation.get(); }

    HidDevices& Devices() noexcept { return hidDevices; }
    Session& GetSession() noexcept { return session; }
    FirmwareDataOTA& Firmware() noexcept { return firmwareData; }
    platform::Clock& Clock() noexcept { return clock; }
    juce::ThreadPool& BatteryWorker() noexcept { return batteryWorker; }
    bool IsBusy() const { return busy.get(); }
    // The list holder: the rows are its children.
    juce::Component& ListHolder() noexcept { return listHolder; }

    // Device types the window counts as wireless: 5 to 8 and 10 to 20.
    static bool isWirelessType(std::int32_t type) noexcept;
    // Receiver product ids.
    static bool isReceiverProductId(std::uint16_t productId) noexcept;

private:
    void ConnectRow(Item& row, bool allRequests);
    void ConfirmThen(const juce::String& message, std::function<void()> onYes);
    bool JobHoldsDevice() const;
    // The common end of a device's job: the list again, the next device, `busy` from what is left.
    void EndOfJob();
    void SetBusy(bool value);
    // A job's target went back to -1: once the messages pending now are delivered, a job that
    // ended without its finished signal is taken as failed.
    void WatchForSilentEnd();
    void CheckForSilentEnd();
    void OnUpdaterStartedSignal();
    // The updater got no image for the device: starting it ends the update Failed.
    void OnUpdaterNotReady();
    // Points the firmware updater at a device; it begins on its own once its image is in hand.
    // `restart`: the start of a retry or of the update after a back-up.
    void BeginUpdate(int id, bool restart);

    Session& session;
    HidDevices& hidDevices;
    FirmwareUpdater& firmwareUpdater;
    LumoBackUp& backUpJob;
    LumoFactoryResetter& factoryResetter;
    FirmwareDataOTA& firmwareData;
    Property_Base<bool>& shown;
    Property_Base<bool>& busy;
    platform::Clock& clock;

    juce::Label title, subtitle;
    std::vector<std::unique_ptr<Item>> rows;
    juce::Viewport viewport;
    juce::Component listHolder;
    juce::TextButton updateAllButton { TRANS("Update All") }, closeButton { TRANS("Close") };
    std::unique_ptr<WirelessWarning> warning;
    std::unique_ptr<LookAndFeel> look;

    std::deque<UID> queue;
    int currentTarget = -1;
    unsigned retryCount = 0;
    bool skipWarning = false;
    bool backUpFirst = false;
    // A silent end is looked for once per posted check.
    bool silentEndCheckPosted = false;

    std::unique_ptr<juce::AlertWindow> confirmation;

    std::array<sigslot::scoped_connection, connectionCount> connections;
    std::vector<sigslot::scoped_connection> ownConnections;
    // Posted work holds a weak reference to this.
    std::shared_ptr<FirmwareUpdateComponent*> alive;
    // Set when the window closes: a battery reading under way stops waiting for its device.
    std::shared_ptr<std::atomic<bool>> batteryStop = std::make_shared<std::atomic<bool>>(false);
    // Reads the batteries of the wireless rows; gone first, once a reading that runs has ended.
    juce::ThreadPool batteryWorker { 1 };

    friend class ItemWireless;
    friend void addTransmitterRow(FirmwareUpdateComponent& window, std::vector<std::unique_ptr<Item>>& newRows, UID uid);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FirmwareUpdateComponent)
};

// Adds the row of a transmitter behind a receiver to `newRows`: moves the window's row of that
// UID there, or makes one when the transmitter is connected.
void addTransmitterRow(FirmwareUpdateComponent& window, std::vector<std::unique_ptr<FirmwareUpdateComponent::Item>>& newRows,
                       BaseSessionInfo::UID uid);
