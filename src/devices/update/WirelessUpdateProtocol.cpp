#include "devices/update/WirelessUpdateProtocol.h"

#include "devices/jobs/JobClock.h"
#include "devices/wireless/WirelessRequests.h"
#include "transport/HidDevices.h"
#include "update/IntelHexReader.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <sstream>

// A device busy with its flash may hold a write as long as it would hold an acknowledgement:
// the transport never gives a write up sooner than the update waits for the device's answers.
static_assert(HidDevices::writeTimeoutMs >= wirelessupdate::ackLimitMs
              && HidDevices::writeTimeoutMs >= wirelessupdate::blockReplyLimitMs
              && HidDevices::writeTimeoutMs >= wirelessupdate::requestLimitMs);

using namespace wirelessupdate;

namespace {

std::uint32_t wirelessLe32(const std::uint8_t* p)
{
    return (std::uint32_t) p[0] | (std::uint32_t) p[1] << 8 | (std::uint32_t) p[2] << 16 | (std::uint32_t) p[3] << 24;
}

std::uint32_t wirelessBe32(const std::uint8_t* p)
{
    return (std::uint32_t) p[0] << 24 | (std::uint32_t) p[1] << 16 | (std::uint32_t) p[2] << 8 | (std::uint32_t) p[3];
}

void putWirelessLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (std::uint8_t) (v >> (8 * i));
}

// The acknowledgement wait; the caller holds the request mutex.
bool waitForAckHeld(HidDevices& hid, int deviceId, std::optional<std::uint8_t> code,
                    std::optional<std::uint32_t> value, platform::Clock& clock)
{
    const auto start = jobs::stampNow(clock);
    std::uint8_t report[60];
    for (;;)
    {
        const auto elapsed = jobs::elapsedSince(clock, start);
        if (elapsed >= (std::uint32_t) ackLimitMs)
            return false;
        if (! readReport(report, sizeof(report), deviceId, hid, (int) (ackLimitMs - elapsed), clock))
        {
            if (! hid.GetDeviceInfo(deviceId))
                return false;
            continue;
        }
        if (report[1] == wireless::accepted && (! code || report[0] == *code)
            && (! value || wirelessLe32(report + 2) == *value))
            return true;
    }
}

enum class BlockReply
{
    answered,
    timedOut,
    deviceGone
};

// The wait for the reply to an application block just sent; the caller holds the request lock.
// A reply already waiting (the device answered at once) is taken without reading the clock.
BlockReply awaitBlockReply(HidDevices& hid, int deviceId, std::uint8_t* reply, std::uint8_t length,
                           platform::Clock& clock)
{
    reply[0] = 0;
    if (hid.Read(deviceId, reply, length))
        return BlockReply::answered;
    const auto start = jobs::stampNow(clock);
    for (;;)
    {
        const auto elapsed = jobs::elapsedSince(clock, start);
        if (elapsed >= (std::uint32_t) blockReplyLimitMs)
            return BlockReply::timedOut;
        if (readReport(reply, length, deviceId, hid, (int) (blockReplyLimitMs - elapsed), clock))
            return BlockReply::answered;
        if (! hid.GetDeviceInfo(deviceId))
            return BlockReply::deviceGone;
    }
}

} // namespace

bool readReport(std::uint8_t* buffer, std::uint8_t length, int deviceId, HidDevices& hidDevices, int timeoutMs,
                platform::Clock& clock)
{
    if (length == 0)
        return false;
    // What answers a request counts its time from when the request went out.
    if (! hidDevices.WaitForWrites(deviceId))
        return false;
    // A report already waiting is taken without reading the clock: a device that answers at
    // once costs the wait no clock reads.
    buffer[0] = 0;
    if (hidDevices.Read(deviceId, buffer, length))
        return true;
    const auto start = clock.nowMs();
    for (;;)
    {
        if (! hidDevices.GetDeviceInfo(deviceId).has_value())
            return false;

        const auto elapsed = clock.nowMs() - start;
        if (elapsed >= timeoutMs)
            return false;
        clock.waitForEvent((int) (timeoutMs - elapsed),
                           [&hidDevices, deviceId](int maxMs) { hidDevices.WaitForInput(deviceId, maxMs); });
        buffer[0] = 0;
        if (hidDevices.Read(deviceId, buffer, length))
            return true;
    }
}

namespace wirelessupdate {

std::optional<std::uint32_t> applicationImageLength(juce::InputStream& entry)
{
    const auto length = entry.getTotalLength();
    if (length < 0)
    {
        juce::Logger::writeToLog("Application image refused: its length is unknown");
        return std::nullopt;
    }
    if (length > (juce::int64) largestApplicationImage)
    {
        juce::Logger::writeToLog("Application image refused: " + juce::String(length) + " bytes, more than the "
                                 + juce::String(largestApplicationImage) + " a device takes");
        return std::nullopt;
    }
    return (std::uint32_t) length;
}

std::uint32_t crc32Of(const std::uint8_t* data, std::size_t size)
{
    auto crc = ::crc32(0L, Z_NULL, 0);
    while (size > 0)
    {
        const auto n = (uInt) std::min<std::size_t>(size, 1u << 30);
        crc = ::crc32(crc, data, n);
        data += n;
        size -= n;
    }
    return (std::uint32_t) crc;
}

std::optional<std::vector<HexRegion>> readHexRegions(juce::InputStream& entry)
{
    // A text longer than any image's is not read whole: one byte past the limit tells.
    juce::MemoryBlock block;
    entry.readIntoMemoryBlock(block, (ssize_t) largestHexText + 1);
    if ((std::int64_t) block.getSize() > largestHexText)
    {
        juce::Logger::writeToLog("Intel HEX image refused: longer than " + juce::String(largestHexText) + " bytes");
        return std::nullopt;
    }
    const auto* chars = static_cast<const char*>(block.getData());
    const auto length = std::find(chars, chars + block.getSize(), '\0') - chars;

    IntelHexReader reader;
    std::istringstream text(std::string(chars, (std::size_t) length));
    text >> reader;
    // What is left of a damaged image is not an image.
    if (reader.errorCount > 0 || ! reader.endOfFileSeen)
    {
        for (const auto& error : reader.errors)
            juce::Logger::writeToLog("Intel HEX image refused: " + juce::String(error));
        if (! reader.endOfFileSeen)
            juce::Logger::writeToLog("Intel HEX image refused: no end record");
        return std::nullopt;
    }

    std::vector<HexRegion> regions;
    const auto& content = reader.content;
    for (auto it = content.begin(); it != content.end();)
    {
        const auto first = it->first;
        auto last = first;
        auto run = it;
        while (std::next(run) != content.end() && std::next(run)->first == last + 1)
        {
            ++run;
            ++last;
        }
        HexRegion region;
        region.firstPage = (std::uint32_t) (first >> 8);
        region.end = (std::uint32_t) (last + 1);
        region.lastPage = region.end >> 8;
        region.start = (std::uint32_t) first & ~0xFFu;
        region.bytes.assign(region.end - region.start, 0xFF);
        for (auto at = it; at != std::next(run); ++at)
            region.bytes[at->first - region.start] = at->second;
        regions.push_back(std::move(region));
        it = std::next(run);
    }
    return regions;
}

} // namespace wirelessupdate

bool waitForWirelessAck(HidDevices& hid, int deviceId, std::optional<std::uint8_t> code,
                        std::optional<std::uint32_t> value, platform::Clock& clock)
{
    std::lock_guard<HidRequestLock> l(hid.RequestLock(deviceId));
    return waitForAckHeld(hid, deviceId, code, value, clock);
}

bool uploadWirelessBlob(juce::InputStream& stream, HidDevices& hid, int deviceId, platform::Clock& clock)
{
    const auto n = (std::uint16_t) stream.getTotalLength();
    stream.setPosition(0);
    std::vector<std::uint8_t> message(2u + n + 1u, 0);
    message[0] = (std::uint8_t) n;
    message[1] = (std::uint8_t) (n >> 8);
    stream.read(message.data() + 2, n);
    std::uint8_t check = 0;
    for (std::size_t i = 0; i < n; ++i)
        check ^= message[2 + i];
    message[2u + n] = check;
    stream.setPosition(0);

    const auto total = (std::uint16_t) (n + 3);
    std::lock_guard<HidRequestLock> l(hid.RequestLock(deviceId));
    for (std::size_t from = 0; from < total; from += pieceReportLength)
    {
        std::uint8_t piece[pieceReportLength] {};
        std::copy_n(message.begin() + (std::ptrdiff_t) from, std::min<std::size_t>(pieceReportLength, total - from),
                    piece);
        if (! hid.Send(deviceId, 5, piece, sizeof(piece)))
            return false;
    }
    return waitForAckHeld(hid, deviceId, std::nullopt, std::nullopt, clock);
}

bool WirelessUpdateLink::SendRequest(std::uint8_t code, const std::uint8_t* payload, std::size_t length)
{
    std::lock_guard<HidRequestLock> l(hid.RequestLock(deviceId));
    return SendRequestHeld(code, payload, length);
}

bool WirelessUpdateLink::SendRequestHeld(std::uint8_t code, const std::uint8_t* payload, std::size_t length)
{
    std::uint8_t request[requestLength] {};
    request[0] = code;
    std::copy_n(payload, std::min<std::size_t>(length, requestLength - 1), request + 1);
    discardPendingInput(hid, deviceId);
    if (! hid.Send(deviceId, 3, request, sizeof(request)))
        return false;
    std::fill(std::begin(requestAnswer), std::end(requestAnswer), 0);
    return waitForHidAnswer(code, requestAnswer, sizeof(requestAnswer), deviceId, hid, requestLimitMs, clock)
        && requestAnswer[1] == wireless::accepted;
}

bool WirelessUpdateLink::QueryTransferOffset(bool asksStreamBeforeOffset, bool withArgument)
{
    if (asksStreamBeforeOffset && ! sendWirelessCommand(83, deviceId, 2000, hid, commandAnswer, clock))
        return false;
    const bool ok = withArgument ? sendWirelessCommandWithArgument(79, 1, deviceId, 5000, hid, commandAnswer, clock)
                                 : sendWirelessCommand(79, deviceId, 5000, hid, commandAnswer, clock);
    if (! ok)
        return false;
    transferOffset = wirelessBe32(commandAnswer + 2);
    return true;
}

bool WirelessUpdateLink::VerifyRegion(std::uint32_t start, std::vector<std::uint8_t>& bytes, bool& match, bool radio)
{
    const bool padded = ! radio && bytes.size() % 2 == 1;
    if (padded)
        bytes.push_back(0xFF);
    const auto length = (std::uint32_t) bytes.size();
    std::uint8_t payload[8];
    putWirelessLe32(payload, start);
    putWirelessLe32(payload + 4, length);
    const bool answered = SendRequest(radio ? 'A' : 'V', payload, sizeof(payload));
    if (answered)
        match = wirelessLe32(requestAnswer + 2) == crc32Of(bytes.data(), bytes.size());
    if (padded)
        bytes.pop_back();
    return answered;
}

std::uint32_t WirelessUpdateLink::WaitForCredit(std::uint32_t regionStart, std::uint32_t sent)
{
    const auto start = jobs::stampNow(clock);
    std::uint8_t report[60];
    for (;;)
    {
        const auto elapsed = jobs::elapsedSince(clock, start);
        if (elapsed >= (std::uint32_t) creditLimitMs)
            return 0;
        if (! readReport(report, sizeof(report), deviceId, hid, (int) (creditLimitMs - elapsed), clock))
        {
            // A device that is gone grants nothing more.
            if (! hid.GetDeviceInfo(deviceId))
                return 0;
            continue;
        }
        if (report[0] != 'C')
            continue;
        const auto received = wirelessLe32(report + 2);
        const auto committed = wirelessLe32(report + 6);
        const auto address = wirelessLe32(report + 10);
        if ((address != regionStart && address != 0) || received - committed >= creditWindow)
            continue;
        const auto credit = committed + creditWindow - sent;
        if (credit > creditReserve && credit <= creditWindow)
            return credit;
    }
}

bool WirelessUpdateLink::ProgramRegion(HexRegion& region, bool radio, std::uint8_t radioFlag, bool headerOnly,
                                       std::uint8_t mainFlag)
{
    if (! headerOnly)
    {
        if (const auto lead = region.start % 256; lead != 0)
        {
            region.bytes.insert(region.bytes.begin(), lead, 0xFF);
            region.start -= lead;
        }
        if (const auto tail = region.end % 256; tail != 0)
        {
            region.bytes.resize(region.bytes.size() + (256 - tail), 0xFF);
            region.end += 256 - tail;
        }
    }
    const std::uint8_t code = radio ? 'N' : 'P';
    const auto length = region.end - region.start;
    std::uint8_t header[11] {};
    putWirelessLe32(header, region.start);
    putWirelessLe32(header + 4, length);
    header[8] = radioFlag;
    header[9] = headerOnly ? 1 : 0;
    header[10] = mainFlag;
    // The device grants its first credit right after it accepts the header: no model's poll
    // may come in between and take that report.
    std::lock_guard<HidRequestLock> l(hid.RequestLock(deviceId));
    if (! SendRequestHeld(code, header, sizeof(header)))
        return false;
    if (! headerOnly && length > 0)
    {
        std::uint32_t sent = 0;
        while (sent < length)
        {
            const auto credit = WaitForCredit(region.start, sent);
            if (credit == 0)
                return false;
            const auto chunk = std::min(credit - creditReserve, length - sent);
            for (std::uint32_t done = 0; done < chunk;)
            {
                const auto n = std::min<std::uint32_t>(regionPieceLength, chunk - done);
                std::uint8_t piece[pieceReportLength] {};
                piece[0] = (std::uint8_t) n;
                piece[1] = (std::uint8_t) (n >> 8);
                std::copy_n(region.bytes.begin() + (std::ptrdiff_t) (sent + done), n, piece + 2);
                if (! hid.Send(deviceId, 5, piece, sizeof(piece)))
                    return false;
                done += n;
            }
            sent += chunk;
        }
    }
    return waitForAckHeld(hid, deviceId, code, region.start, clock);
}

WirelessUpdateLink::HexOutcome WirelessUpdateLink::ProgramHexImage(juce::InputStream* entry, bool radio,
                                                                   bool preparesRadio,
                                                                   const std::function<void(int)>& onRegion)
{
    std::vector<HexRegion> regions;
    if (entry != nullptr)
    {
        auto read = readHexRegions(*entry);
        if (! read)
            return HexOutcome::damaged;
        regions = std::move(*read);
    }
    if (radio && preparesRadio)
        sendWirelessCommand(104, deviceId, 5000, hid, commandAnswer, clock);
    if (regions.empty())
        return HexOutcome::complete;

    bool allMatch = true;
    for (auto& region : regions)
    {
        bool match = false;
        if (! VerifyRegion(region.start, region.bytes, match, radio))
            return HexOutcome::failed;
        if (! match)
        {
            allMatch = false;
            break;
        }
    }
    if (allMatch)
        return HexOutcome::complete;

    if (radio)
    {
        HexRegion open;
        if (! ProgramRegion(open, true, 0, true, 0))
            return HexOutcome::failed;
    }
    for (auto& region : regions)
    {
        if (! ProgramRegion(region, radio, radio ? 1 : 0, false, radio ? 0 : 1))
            return HexOutcome::failed;
        bool match = false;
        if (! VerifyRegion(region.start, region.bytes, match, radio))
            return HexOutcome::failed;
        if (! match)
            return HexOutcome::mismatching;
        if (onRegion)
            onRegion((int) regions.size());
    }
    return HexOutcome::complete;
}

bool WirelessUpdateLink::OtaProgramFile(juce::InputStream* entry, const std::function<void(int)>& onBlock,
                                        const std::function<void()>& onComplete)
{
    if (entry == nullptr)
        return false;
    const auto length = applicationImageLength(*entry);
    if (! length)
        return false;
    const auto total = *length;
    auto offset = transferOffset;
    const auto lessThanABlockLeft = [&] { return offset > total || total - offset < (std::uint32_t) blockLength; };
    if (lessThanABlockLeft())
    {
        if (onComplete)
            onComplete();
        return true;
    }
    const auto blocks = (int) std::ceil((float) total / (float) blockLength);
    const auto mostSends = (std::int64_t) blocks * blockSendsPerImageBlock;

    // The device's request lock lives as long as the transport: looked up once, not per block.
    auto& requestLock = hid.RequestLock(deviceId);
    std::vector<std::uint8_t> block(blockLength);
    for (std::int64_t sends = 0;; ++sends)
    {
        if (sends >= mostSends)
        {
            juce::Logger::writeToLog("Application transfer ended: the device asked for more than "
                                     + juce::String(mostSends) + " blocks of a " + juce::String(blocks) + "-block image");
            return false;
        }
        entry->setPosition(offset);
        // Past what the entry gives, the block is zeros.
        const auto got = std::clamp(entry->read(block.data(), blockLength), 0, blockLength);
        std::fill(block.begin() + got, block.end(), 0);

        bool ended = false, failed = false;
        std::uint8_t status = 0;
        {
            std::lock_guard<HidRequestLock> l(requestLock);
            discardPendingInput(hid, deviceId);
            if (! hid.Send(deviceId, 7, block.data(), (std::uint16_t) blockLength))
                return false;
            std::uint8_t reply[8];
            switch (awaitBlockReply(hid, deviceId, reply, sizeof(reply), clock))
            {
                case BlockReply::deviceGone: return false;
                case BlockReply::timedOut: failed = true; break;
                case BlockReply::answered:
                    if (reply[0] == 'S')
                    {
                        ended = true;
                        status = reply[1];
                    }
                    else if (reply[0] == 'A' || reply[0] == 'C')
                        offset = wirelessBe32(reply + 2);
                    else
                        failed = true;
                    break;
            }
        }
        if (onBlock)
            onBlock(blocks);
        if (failed)
            return false;
        if (ended)
            return status == 'D' || status == 'O' || status == 'R';
        if (lessThanABlockLeft())
        {
            if (onComplete)
                onComplete();
            return true;
        }
    }
}
