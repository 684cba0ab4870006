// What every wireless receiver has on top of the wireless base: the output gain (its second
// base, WirelessGainMode), the receiver mode (command 6), and the two transmitters it reaches
// over the air, which it owns and polls.
//
// A restricted receiver (the session's restricted device mode) neither reads nor writes its
// mode and holds command 20 at 1 while its model lives.
#pragma once

#include "devices/wireless/WirelessDevice.h"
#include "devices/wireless/WirelessGainMode.h"
#include "devices/wireless/WirelessTxThruDevice.h"

#include <array>
#include <atomic>
#include <memory>

class WirelessRxDevice : public WirelessDevice, public WirelessGainMode
{
public:
    static constexpr int relayedCount = 2;

    // The third argument is not used.
    WirelessRxDevice(HidDevices& hidDevices, bool restricted, bool unused);
    ~WirelessRxDevice() override;

    DeviceValue<std::uint8_t> receiverMode;
    const bool restricted;
    // The receiver polls its relayed transmitters at every poll.
    bool pollRelayed = true;
    // Relayed transmitters are polled with the small system's report-1 status.
    bool fennikRelay = false;
    // Set when a page writes `receiverMode`: the next poll result is dropped once.
    std::atomic<bool> writePending { false };

    // index 0 or 1; null for any other index.
    WirelessTxThruDevice* GetRelayed(int index) const noexcept;

    bool Poll(bool immediate) override;
    void Refresh() override;
    void SetReportLength(bool shortReports) override;
    void SetClock(platform::Clock& c) override;

    void RedoAbandonedRefresh() override;

protected:
    // Targets the relayed transmitters first (their refresh and the receiver's are one run).
    void FollowTarget(int deviceId) override;

private:
    void OnReceiverModeChanged(std::uint8_t mode);
    void CopyClockToRelayed();

    std::array<std::unique_ptr<WirelessTxThruDevice>, relayedCount> relayed;
};
