// Simulated devices of the firmware updaters on the in-memory HID backend, each speaking the
// device side of its update protocol and keeping what it was sent:
//
// - SimulatedBootloaderDevice: a USB device with the maker's HID bootloader; `R` makes it leave
//   and come back under its bootloader product id (or back under its application id) with the
//   same serial number; it answers `I`, `E`, `W`, `U` and keeps the blocks of report 3.
// - SimulatedOtaDevice: takes `W`, the 1026-byte reports of report 4 (acknowledged `C` with
//   the count held), confirms the end with `W` and logs `R`.
// - SimulatedWirelessUpdateDevice: the report-1 commands of an update, the report-3 requests
//   (CRCs of its radio and main memories, region headers), loader blobs and region pieces
//   under a credit window on report 5, application blocks on report 7; products 30 and 31
//   come back as 45 and 46 after command 90.
// - SimulatedFennikReceiver: the small-system receiver with two transmitters behind it.
//
// A device that re-enumerates is gone from the transport until the test scans.
#pragma once

#include "platform/FakeHidBackend.h"
#include "support/TransportFollower.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tessiv::test {

// What the simulated devices share: attachment, re-enumeration, the log of output reports and
// input reports pushed as the device would.
class SimulatedHidPeer
{
public:
    struct Report
    {
        std::uint8_t reportId;
        std::vector<std::uint8_t> bytes;
    };

    SimulatedHidPeer(platform::FakeHidBackend& backend, std::uint16_t vendorId, std::uint16_t productId,
                     std::string serial, std::uint16_t releaseNumber);
    virtual ~SimulatedHidPeer();
    SimulatedHidPeer(const SimulatedHidPeer&) = delete;
    SimulatedHidPeer& operator=(const SimulatedHidPeer&) = delete;

    std::uint16_t productId() const;
    const std::string serial;
    std::vector<Report> reports() const;
    // Output reports with this report id and first byte (any first byte when negative).
    int count(std::uint8_t reportId, int firstByte = -1) const;
    // Leaves and comes back under another product id and release number, same serial.
    void reenumerate(std::uint16_t productId, std::uint16_t releaseNumber);
    void unplug();
    // The looks at the device from the message thread first wait for the writes `transport` was
    // handed for it until then (TransportFollower). Set it before the updater writes.
    void followTransport(HidDevices& transport);
    // From now on the device takes no output report until `releaseWrites`, as one that NAKs its
    // OUT endpoint (FakeHidDevice::holdWrites); each write waits there.
    void holdWrites();
    void releaseWrites();

protected:
    void settle() const { follower.settle(); }
    // No report reaches the device from here on, nor is one still reaching it. Each device's own
    // destructor calls it first: a report the transport's writer delivers while the device is
    // being destroyed would otherwise reach `receive` of a device whose own part is gone.
    void stopReceiving();

    virtual void receive(std::uint8_t reportId, const std::vector<std::uint8_t>& data) = 0;
    // Pushes an input report on report 1.
    void answer(std::vector<std::uint8_t> bytes);

    mutable std::mutex lock;

private:
    void attach(std::uint16_t productId, std::uint16_t releaseNumber);

    platform::FakeHidBackend& backend;
    const std::uint16_t vendorId;
    std::uint16_t currentProduct = 0;
    int generation = 0;
    std::shared_ptr<platform::FakeHidDevice> device;
    std::vector<Report> log;
    TransportFollower follower;
};

class SimulatedBootloaderDevice final : public SimulatedHidPeer
{
public:
    ~SimulatedBootloaderDevice() override { stopReceiving(); }
    struct Setup
    {
        std::uint16_t productId = 58;
        std::uint16_t bootloaderProductId = 59; // 0xFFFF: takes the image in its application
        std::string serial = "BOOT-1";
        std::uint16_t applicationRelease = 0x0108;
        std::uint16_t bootloaderRelease = 0x0100;
        std::uint16_t blockSize = 64;
        bool answersReboot = false;
        std::uint8_t updateAnswer = 'A'; // answer to `U`
        bool comesBack = true;           // back in the application after the final `R`
        bool startInBootloader = false;
        bool staysInBootloader = false;  // `R` in the bootloader comes back in the bootloader
    };

    SimulatedBootloaderDevice(platform::FakeHidBackend& backend, std::uint16_t vendorId, Setup setup);

    const Setup setup;
    std::vector<std::uint8_t> image() const;
    std::vector<int> announcedBlocks() const;
    std::uint32_t announcedLength() const;
    bool inBootloader() const;
    // Blocks of report 3 that get no answer, from this block on (negative: none).
    std::atomic<int> silentFromBlock { -1 };
    // Runs for every block taken (a test moves its clock there).
    std::function<void()> onBlock;

protected:
    void receive(std::uint8_t reportId, const std::vector<std::uint8_t>& data) override;

private:
    bool bootloader = false;
    int currentBlock = -1;
    int blocksTaken = 0;
    std::uint32_t length = 0;
    std::vector<int> announced;
    std::map<int, std::vector<std::uint8_t>> blocks;
};

class SimulatedOtaDevice final : public SimulatedHidPeer
{
public:
    ~SimulatedOtaDevice() override { stopReceiving(); }
    SimulatedOtaDevice(platform::FakeHidBackend& backend, std::uint16_t vendorId, std::string serial = "OTA-1");

    std::vector<std::uint8_t> image() const;
    std::uint32_t announced() const;
    // The first `refuseAnnouncements` `W` requests are answered 'N'.
    std::atomic<int> refuseAnnouncements { 0 };
    // Data reports after this many get no acknowledgement (negative: all are acknowledged).
    std::atomic<int> acknowledgeOnly { -1 };
    // Each acknowledgement is preceded by one with a smaller count.
    std::atomic<bool> repeatAcknowledgements { false };

protected:
    void receive(std::uint8_t reportId, const std::vector<std::uint8_t>& data) override;

private:
    std::uint32_t total = 0;
    int dataReports = 0;
    std::vector<std::uint8_t> held;
};

class SimulatedWirelessUpdateDevice final : public SimulatedHidPeer
{
public:
    ~SimulatedWirelessUpdateDevice() override { stopReceiving(); }
    SimulatedWirelessUpdateDevice(platform::FakeHidBackend& backend, std::uint16_t vendorId, std::uint16_t productId,
                                  std::string serial = "WUP-1", std::uint16_t release = 0x0250);

    // Byte memories the CRC requests read and the regions write (absent bytes read 0xFF).
    std::map<std::uint32_t, std::uint8_t> radio, main;
    std::vector<std::vector<std::uint8_t>> blobs() const;
    std::vector<std::uint8_t> application() const;
    std::uint32_t applicationSize = 0;
    // The offset command 79 names.
    std::uint32_t resumeOffset = 0;
    // Block replies: the offsets the device asks for next, in this order, before going on
    // from the last one; `endStatus` ends the transfer with `S` when set.
    std::vector<std::uint32_t> offsetScript;
    std::uint8_t endStatus = 0;
    // Offset queries (79) answered without 'A' before the first good one.
    int refuseOffsetQueries = 0;
    // A region whose bytes are stored changed, so that it keeps mismatching.
    bool corruptRegions = false;
    // The credit reports name this address instead of the region's (when set).
    std::uint32_t creditAddress = 0xFFFFFFFF;
    // Takes each block's reply in place of the device's sending it at once (when set): a test
    // sends it late, twice or never with `send`. Runs on the sender's thread.
    std::function<void(std::vector<std::uint8_t> reply)> onBlockReply;
    // Pushes an input report on report 1 as the device would.
    void send(std::vector<std::uint8_t> bytes) { answer(std::move(bytes)); }

    std::vector<std::uint32_t> blockOffsets() const;
    // Region headers: [code, start, length, radio, headerOnly, main].
    struct Header
    {
        std::uint8_t code;
        std::uint32_t start, length;
        std::uint8_t radioFlag, headerOnly, mainFlag;
    };
    std::vector<Header> headers() const;
    int restarts() const;

protected:
    void receive(std::uint8_t reportId, const std::vector<std::uint8_t>& data) override;

private:
    void reportOne(const std::vector<std::uint8_t>& data);
    void reportThree(const std::vector<std::uint8_t>& data);
    void piece(const std::vector<std::uint8_t>& data);
    void block(const std::vector<std::uint8_t>& data);
    void credit();

    std::vector<std::vector<std::uint8_t>> blobList;
    std::vector<std::uint8_t> blob;
    std::vector<std::uint8_t> app;
    std::vector<std::uint32_t> offsets;
    std::vector<Header> headerList;
    std::size_t scriptAt = 0;
    std::uint32_t offset = 0;
    int restartCount = 0;
    // The region being received.
    bool regionOpen = false;
    Header region {};
    std::uint32_t received = 0;
};

class SimulatedFennikReceiver final : public SimulatedHidPeer
{
public:
    ~SimulatedFennikReceiver() override { stopReceiving(); }
    SimulatedFennikReceiver(platform::FakeHidBackend& backend, std::uint16_t vendorId, std::uint16_t release = 0x0300,
                            std::string serial = "FEN-1");

    // Version words of transmitters 1 and 2 (0: none).
    std::uint32_t transmitterVersion[2] { 0x0104, 0x0104 };
    // Transmitter i (0, 1) never gets ready after being selected.
    bool neverReady[2] { false, false };
    // Ends every transfer with `S` and this status (when set).
    std::uint8_t endStatus = 0;
    std::vector<std::uint8_t> image(int part) const;
    int restarts() const;
    std::vector<int> blockSizes(int part) const;

protected:
    void receive(std::uint8_t reportId, const std::vector<std::uint8_t>& data) override;

private:
    int selected = -1;
    bool receiverUpdate = false;
    std::uint32_t receiverOffset = 0;
    std::vector<std::uint8_t> images[3];
    std::vector<int> sizes[3];
    int restartCount = 0;
};

} // namespace tessiv::test
