// Exchanges of the device updaters with a device over HID, beside the request rule of
// devices/wireless/WirelessRequests.h, and what the wireless systems speak during an update:
//
// - report 1 (16 bytes): commands such as 79 (where the application transfer resumes), 83, 104;
// - report 3 (16 bytes): update requests [code, payload...], answered [code, 'A', data...] within
//   2 s: `U` start the loader, `F` ready for the main image, `A`/`V` CRC-32 of a radio/main image
//   range, `N`/`P` program a radio/main image region;
// - report 5 (1072 bytes): a loader blob [n u16 LE][n bytes][XOR of the bytes] cut into pieces,
//   or a region's bytes in pieces [n u16 LE][n bytes] under the device's credit window: the
//   device reports what it received and committed (`C`), the host keeps 1000 bytes below a
//   15,000-byte window;
// - report 7 (1536 bytes): blocks of the application image at the offsets the device names
//   (its 8-byte reply: `A`/`C` with the next offset big-endian, or `S` with the end status).
//
// Every wait of an update holds the transport's request mutex, so that no device model's poll
// takes an update answer and no update wait takes a model's answer.
#pragma once

#include "platform/Clock.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class HidDevices;

// Waits for the next input report of the device, whatever its first byte. True when one has been
// copied to `buffer` (`length` bytes, without its report id); false when `timeoutMs` passed first
// or the transport no longer knows the device. The wait is measured on `clock` and wakes when
// input arrives.
bool readReport(std::uint8_t* buffer, std::uint8_t length, int deviceId, HidDevices& hidDevices, int timeoutMs,
                platform::Clock& clock = platform::systemClock());

namespace wirelessupdate {

inline constexpr int requestLength = 16;
inline constexpr int requestAnswerLength = 12;
inline constexpr int pieceReportLength = 1072;
inline constexpr int regionPieceLength = 1070;
inline constexpr int blockLength = 1536;
inline constexpr std::uint32_t creditWindow = 15000;
inline constexpr std::uint32_t creditReserve = 1000;
inline constexpr int ackLimitMs = 5000;
inline constexpr int creditLimitMs = 15000;
inline constexpr int requestLimitMs = 2000;
inline constexpr int blockReplyLimitMs = 3999;
// The largest application image a device takes: more than twice the largest any product has
// (1,806,336 bytes), within the 32-bit offsets of the transfer. A bigger entry is refused
// before anything is read or sent.
inline constexpr std::uint32_t largestApplicationImage = 4u * 1024 * 1024;
// The largest Intel HEX text an image is read from: more than twice the largest any product
// has (640,032 bytes), and a whole image of `largestApplicationImage` written as HEX records.
inline constexpr std::int64_t largestHexText = 16 * 1024 * 1024;
// A device names the block it wants next and may ask for one again; one transfer sends at most
// this many times the image's blocks, and then fails, so that a device that keeps naming the
// same offset does not hold the update for good.
inline constexpr int blockSendsPerImageBlock = 4;

// One run of consecutive addresses of an Intel HEX image, from a 256-byte boundary.
struct HexRegion
{
    std::uint32_t firstPage = 0, lastPage = 0;
    std::uint32_t start = 0; // the run's first address rounded down to 256
    std::uint32_t end = 0;   // after the run's last address
    std::vector<std::uint8_t> bytes; // from `start`; bytes before the run's first address are 0xFF
};

// The regions of an Intel HEX text (read up to its first zero byte); none without data. Nothing
// when the reader found any error or no end record, or the text is longer than `largestHexText`:
// such an image is not written at all.
std::optional<std::vector<HexRegion>> readHexRegions(juce::InputStream& entry);

// The length of an application image entry when a device can take it: nothing, with the reason
// written to the log, for a length that is unknown or above `largestApplicationImage`.
std::optional<std::uint32_t> applicationImageLength(juce::InputStream& entry);

// CRC-32 as zlib computes it.
std::uint32_t crc32Of(const std::uint8_t* data, std::size_t size);

} // namespace wirelessupdate

// Waits up to 5 s for an acknowledgement [code, 'A', value u32 LE] (code and value only checked
// when given); other reports are dropped. Takes the request mutex for the wait.
bool waitForWirelessAck(HidDevices& hidDevices, int deviceId, std::optional<std::uint8_t> code,
                        std::optional<std::uint32_t> value, platform::Clock& clock = platform::systemClock());

// Sends the loader blob in `stream` on report 5 and waits for its acknowledgement.
bool uploadWirelessBlob(juce::InputStream& stream, HidDevices& hidDevices, int deviceId,
                        platform::Clock& clock = platform::systemClock());

// The exchanges of one update with one device (the device is held open by the caller).
class WirelessUpdateLink
{
public:
    enum class HexOutcome
    {
        complete,    // every region matches
        mismatching, // a region still differs after it was programmed
        failed,
        damaged // the image has a fault: nothing was sent, and a repeat would not mend it
    };

    WirelessUpdateLink(HidDevices& hidDevices, platform::Clock& clock) : hid(hidDevices), clock(clock) {}

    int deviceId = -1;
    std::uint8_t commandAnswer[16] {};
    std::uint8_t requestAnswer[wirelessupdate::requestAnswerLength] {};
    std::uint32_t transferOffset = 0;

    // A report-3 request; true when answered with 'A'.
    bool SendRequest(std::uint8_t code, const std::uint8_t* payload = nullptr, std::size_t length = 0);
    // Where the application transfer resumes (command 79, after 83 when asked); sets transferOffset.
    bool QueryTransferOffset(bool asksStreamBeforeOffset, bool withArgument);
    // Compares the device's CRC of a range with the bytes'; a main-image range of odd length is
    // checked with one 0xFF byte more. True when the device answered.
    bool VerifyRegion(std::uint32_t start, std::vector<std::uint8_t>& bytes, bool& match, bool radio);
    // Pads the region to 256-byte boundaries, sends its header and then its bytes under the
    // credit window, and waits for the device's acknowledgement of the region.
    bool ProgramRegion(wirelessupdate::HexRegion& region, bool radio, std::uint8_t radioFlag, bool headerOnly,
                       std::uint8_t mainFlag);
    // One HEX phase: regions that already match are left alone; otherwise (radio: after opening a
    // full reprogramming) every region is programmed and checked again. `onRegion` is called with
    // the number of regions after each programmed region that matches. No entry: complete. A
    // damaged image (readHexRegions) is `damaged` before anything is sent.
    HexOutcome ProgramHexImage(juce::InputStream* entry, bool radio, bool preparesRadio,
                               const std::function<void(int regions)>& onRegion);
    // Sends the application image in 1536-byte blocks from the offset the device names. `onBlock`
    // is called with the number of blocks after each block, `onComplete` when the transfer ends
    // because less than a block is left. An image a device cannot take (applicationImageLength)
    // is false before anything is sent; so is a transfer that has sent `blockSendsPerImageBlock`
    // times the image's blocks without ending.
    bool OtaProgramFile(juce::InputStream* entry, const std::function<void(int blocks)>& onBlock,
                        const std::function<void()>& onComplete);

private:
    // SendRequest with the request mutex already held by the caller.
    bool SendRequestHeld(std::uint8_t code, const std::uint8_t* payload, std::size_t length);
    // The wait for usable credit, under the request mutex; 0 when the 15 s ran out.
    std::uint32_t WaitForCredit(std::uint32_t regionStart, std::uint32_t sent);

    HidDevices& hid;
    platform::Clock& clock;
};
