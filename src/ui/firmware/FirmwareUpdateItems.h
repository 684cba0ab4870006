// The rows of the firmware-update window. A row holds its device's state as observable flags,
// which the window writes; from the flags alone it decides which buttons, tick and progress bar
// it shows. Four kinds: the plain row, the row of a wireless device on USB that reads its
// battery first, the row of a transmitter reached through its receiver, and the row of a video
// console whose versions are texts with build numbers. Message thread only.
#pragma once

#include "ui/firmware/FirmwareUpdateComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

class FirmwareUpdateComponent::Tick : public juce::Component
{
public:
    void paint(juce::Graphics& g) override;
};

class FirmwareUpdateComponent::Item : public juce::Component
{
public:
    enum class BatteryState
    {
        None = 0,     // no battery check on this row
        Checking = 1, // reading pending
        Known = 2
    };

    static constexpr juce::uint32 green = 0xff10c200, red = 0xffc20000, orange = 0xffff9900;

    Item(UID uid, const juce::String& serial, std::unique_ptr<juce::Drawable> picture, BatteryState batteryState,
         bool updatableHere, int indent);
    ~Item() override;

    Property_Base<juce::String> name;
    Property_Base<FirmwareVersion> currentVersion { FirmwareVersion { 255, 255, 255 } };
    Property_Base<FirmwareVersion> availableVersion { FirmwareVersion { 255, 255, 255 } };
    Property_Base<juce::String> statusText;
    Property_Base<bool> batteryLow { false };
    Property_Base<bool> updateFailed { false };
    Property_Base<bool> backUpFailed { false };
    Property_Base<bool> resetAfterUpdate { false };
    Property_Base<bool> updateRequired { false };
    Property_Base<bool> inProgress { false };
    Property_Base<bool> connected { false };
    Property_Base<bool> reachableThroughReceiver { false };
    Property_Base<bool> holdsRecordings { false };
    Property_Base<float> progress { 0.0f };
    Property_Base<bool> busy { false };

    sigslot::signal_st<UID> updateRequested, eraseRequested, backUpRequested;

    UID uid;
    const juce::String serial;
    juce::String currentText, availableText;
    BatteryState batteryState;
    const bool updatableHere;
    const int indent;

    void Refresh();
    void UpdateVersionTexts();

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The children, for the window's tests and the look.
    juce::TextButton& UpdateButton() noexcept { return updateButton; }
    juce::TextButton& RetryButton() noexcept { return retryButton; }
    juce::TextButton& EraseButton() noexcept { return eraseButton; }
    juce::TextButton& BackUpButton() noexcept { return backUpButton; }
    Tick& TickMark() noexcept { return tick; }
    juce::ProgressBar& Bar() noexcept { return bar; }
    juce::Label& StatusLabel() noexcept { return statusLabel; }
    double BarValue() const noexcept { return barValue; }
    // The text of the second line as painted, and its colour.
    juce::String SecondLineText() const;
    juce::Colour SecondLineColour() const;

    int Id() const noexcept { return (int) uid.id; }
    bool IsConsole() const noexcept { return uid.type == BaseSessionInfo::Cambrel; }

protected:
    // The plain row's picture, name and second line.
    void PaintRow(juce::Graphics& g);
    static void DrawUsbSymbol(juce::Graphics& g, juce::Rectangle<float> area);

    std::vector<sigslot::scoped_connection> links;

private:
    std::unique_ptr<juce::Drawable> picture;
    juce::TextButton updateButton { TRANS("Update") }, retryButton { TRANS("Retry") }, eraseButton { TRANS("Update") },
        backUpButton { TRANS("Backup & Update") };
    Tick tick;
    double barValue = 0.0;
    juce::ProgressBar bar { barValue };
    juce::Label statusLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Item)
};

// A wireless device on USB: nothing but "Checking Battery" until its battery was read once per
// connection. The reading waits 1500 ms on the window's clock after the row connected and runs
// on a worker; its answer comes back to the message thread.
class FirmwareUpdateComponent::ItemWithBattery : public Item, private juce::Timer
{
public:
    static constexpr int pollMs = 500;
    static constexpr std::int64_t settleMs = 1500;

    // `worker` runs the readings; once `stop` is set (and the transport's waiters are woken) a
    // reading under way ends without an answer.
    ItemWithBattery(UID uid, const juce::String& serial, std::unique_ptr<juce::Drawable> picture,
                    HidDevices& devices, platform::Clock& clock, juce::ThreadPool& worker,
                    std::shared_ptr<const std::atomic<bool>> stop = nullptr);
    ~ItemWithBattery() override;

    void OnConnectedChanged(bool connected);
    void RefreshPolling();
    // One poll: after the settling time, starts the one reading of this connection.
    void timerCallback() override;
    bool IsPolling() const noexcept { return isTimerRunning(); }
    bool HoldsDeviceOpen() const noexcept { return openId != -1; }
    // Whether a reading runs on the worker.
    bool Reading() const noexcept { return reading; }

    void paint(juce::Graphics& g) override;

private:
    void Release();

    HidDevices& devices;
    platform::Clock& clock;
    juce::ThreadPool& worker;
    std::shared_ptr<const std::atomic<bool>> stop;
    std::int64_t checkingSince = 0;
    int openId = -1;
    bool reading = false;
    // Counts connections, so that an answer for an earlier one is dropped.
    int generation = 0;
    std::shared_ptr<ItemWithBattery*> alive;
};

// A transmitter behind its receiver.
class FirmwareUpdateComponent::ItemWireless : public Item
{
public:
    ItemWireless(UID uid, std::unique_ptr<juce::Drawable> picture, std::uint16_t productId);

    const std::uint16_t productId;
    void paint(juce::Graphics& g) override;
};

// A video console: its versions are the console's own texts with build numbers.
class FirmwareUpdateComponent::ItemWithBuildN : public Item
{
public:
    ItemWithBuildN(UID uid, const juce::String& serial, std::unique_ptr<juce::Drawable> picture);

    Property_Base<juce::String> currentBuild, availableBuild;

private:
    void UpdateBuildTexts();
};
