/*
 * Plays the device side of several firmware update protocols on the in-memory HID backend. The
 * base class attaches a device, logs each output report and hands it to receive(), where the
 * derived class stores the data and replies through answer() with input reports. One non-recursive
 * mutex guards the state, and answer(), productId(), attach() and unplug() take it themselves, so
 * handlers must release it before calling them. The getters that report what arrived call settle()
 * before they lock and return a copy. Public knobs make a device refuse, fall silent, corrupt data
 * or ask for odd offsets.
 */
#include "support/SimulatedUpdateDevices.h"

#include <zlib.h>

#include <algorithm>

namespace tessiv::test {

namespace {

std::uint32_t simLe32(const std::uint8_t* p)
{
    return (std::uint32_t) p[0] | (std::uint32_t) p[1] << 8 | (std::uint32_t) p[2] << 16 | (std::uint32_t) p[3] << 24;
}

// Writes four bytes that must already exist in the vector: 0x01020304 at 2 puts 04 03 02 01 into
// bytes 2 to 5.
void simPutLe32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + (std::size_t) i] = (std::uint8_t) (x >> (8 * i));
}

// The same value in the opposite order, 01 02 03 04; the offsets in the replies to application
// blocks use this one.
void simPutBe32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + (std::size_t) i] = (std::uint8_t) (x >> (24 - 8 * i));
}

} // namespace

// ---- SimulatedHidPeer

SimulatedHidPeer::SimulatedHidPeer(platform::FakeHidBackend& b, std::uint16_t vendor, std::uint16_t productId,
                                   std::string serialNumber, std::uint16_t releaseNumber)
    : serial(std::move(serialNumber)), backend(b), vendorId(vendor)
{
    attach(productId, releaseNumber);
}

SimulatedHidPeer::~SimulatedHidPeer()
{
    // Reports are stopped before the device goes, since the output callback uses this object's log
    // and lock.
    stopReceiving();
    unplug();
}

void SimulatedHidPeer::stopReceiving()
{
    // (The transport's writer delivers the reports.)
    std::shared_ptr<platform::FakeHidDevice> current;
    {
        // Only the pointer is copied under the lock: the output callback takes the same lock, so
        // stopOutput() is called without it.
        std::lock_guard<std::mutex> l(lock);
        current = device;
    }
    if (current)
        current->stopOutput();
}

void SimulatedHidPeer::attach(std::uint16_t productId, std::uint16_t releaseNumber)
{
    platform::HidDeviceDescription d;
    // Each attach gets an id of its own, so a device that comes back is a new one to the backend:
    // with serial S, generation 4 is followed by "upd-S-5".
    d.uniqueId = "upd-" + serial + "-" + std::to_string(++generation);
    d.vendorId = vendorId;
    d.productId = productId;
    d.usagePage = 0xFF00;
    d.releaseNumber = releaseNumber;
    d.serialNumber = serial;
    d.maxInputReportSize = 64;
    auto next = backend.attach(d);
    next->onOutputReport = [this](std::uint8_t reportId, const std::uint8_t* data, std::size_t size) {
        std::vector<std::uint8_t> bytes(data, data + size);
        {
            // Logged before it is handled, so a report is already in the log when its answer goes
            // out. The lock ends here because receive() takes it again.
            std::lock_guard<std::mutex> l(lock);
            log.push_back({ reportId, bytes });
        }
        receive(reportId, bytes);
    };
    // The device becomes current only with its output handler in place; until then answer() finds
    // no device and drops the reply.
    std::lock_guard<std::mutex> l(lock);
    device = std::move(next);
    currentProduct = productId;
}

void SimulatedHidPeer::unplug()
{
    std::shared_ptr<platform::FakeHidDevice> old;
    {
        std::lock_guard<std::mutex> l(lock);
        // The move leaves `device` null, so answers and write holds do nothing until the next
        // attach, and a second unplug has no effect. currentProduct keeps its last value.
        old = std::move(device);
    }
    if (old)
        backend.detach(old->description.uniqueId);
}

void SimulatedHidPeer::reenumerate(std::uint16_t productId, std::uint16_t releaseNumber)
{
    // Both steps take the lock, so a handler must call this without holding it. Between them no
    // device of this peer is attached.
    unplug();
    attach(productId, releaseNumber);
}

void SimulatedHidPeer::holdWrites()
{
    std::lock_guard<std::mutex> l(lock);
    if (device != nullptr)
        device->holdWrites();
}

void SimulatedHidPeer::releaseWrites()
{
    std::lock_guard<std::mutex> l(lock);
    if (device != nullptr)
        device->releaseWrites();
}

void SimulatedHidPeer::followTransport(HidDevices& transport)
{
    // The id is worked out anew at each call of the lambda, so it follows the product id through a
    // re-enumeration.
    follower.follow(transport, [this] { return hidDeviceId(vendorId, productId(), juce::String(serial)); });
}

std::uint16_t SimulatedHidPeer::productId() const
{
    std::lock_guard<std::mutex> l(lock);
    return currentProduct;
}

std::vector<SimulatedHidPeer::Report> SimulatedHidPeer::reports() const
{
    settle();
    std::lock_guard<std::mutex> l(lock);
    return log;
}

int SimulatedHidPeer::count(std::uint8_t reportId, int firstByte) const
{
    settle();
    std::lock_guard<std::mutex> l(lock);
    // A negative firstByte counts every report with this id, empty ones included; otherwise an
    // empty report does not match.
    return (int) std::count_if(log.begin(), log.end(), [&](const Report& r) {
        return r.reportId == reportId && (firstByte < 0 || (! r.bytes.empty() && r.bytes[0] == firstByte));
    });
}

void SimulatedHidPeer::answer(std::vector<std::uint8_t> bytes)
{
    std::shared_ptr<platform::FakeHidDevice> d;
    {
        std::lock_guard<std::mutex> l(lock);
        d = device;
    }
    if (! d)
        return;
    // The report id also leads the payload: { 'P', 'A' } leaves as the three bytes 01 50 41.
    bytes.insert(bytes.begin(), 1);
    d->pushInputReport(1, bytes.data(), bytes.size());
}

// ---- SimulatedBootloaderDevice

SimulatedBootloaderDevice::SimulatedBootloaderDevice(platform::FakeHidBackend& b, std::uint16_t vendorId, Setup s)
    : SimulatedHidPeer(b, vendorId, s.startInBootloader ? s.bootloaderProductId : s.productId, s.serial,
                       s.startInBootloader ? s.bootloaderRelease : s.applicationRelease),
      setup(std::move(s))
{
    bootloader = setup.startInBootloader;
}

void SimulatedBootloaderDevice::receive(std::uint8_t reportId, const std::vector<std::uint8_t>& data)
{
    if (data.empty())
        return;
    // The product id 0xFFFF marks a device that takes its update without re-enumerating: blocks
    // are then numbered by arrival instead of by the 'E' command, and a reboot keeps the device
    // attached.
    const bool inPlace = setup.bootloaderProductId == 0xFFFF;
    if (reportId == 3)
    {
        {
            std::lock_guard<std::mutex> l(lock);
            const int index = inPlace ? blocksTaken : currentBlock;
            // A silenced block is neither stored nor counted. In place the index then stops
            // rising, so the blocks after it go unanswered too.
            if (silentFromBlock >= 0 && index >= silentFromBlock)
                return;
            // A block sent again under the same number replaces the earlier bytes, though
            // blocksTaken still rises.
            blocks[index] = data;
            ++blocksTaken;
        }
        // Called after the block is stored and before its answer, with the lock free.
        if (onBlock)
            onBlock();
        answer({ 'P', 'A' });
        return;
    }
    const auto command = data[0];
    switch (command)
    {
        case 'R':
        {
            bool wasBootloader;
            {
                std::lock_guard<std::mutex> l(lock);
                wasBootloader = bootloader;
                // A reboot toggles the mode: the application enters the bootloader and the
                // bootloader leaves it, unless staysInBootloader holds it there. An in-place
                // device stays out of it.
                bootloader = (! bootloader || setup.staysInBootloader) && ! inPlace;
            }
            // The answer has to go first, because the re-enumeration below detaches the device
            // that was asked.
            if (setup.answersReboot)
                answer({ 'R', 'A' });
            if (inPlace)
                break;
            // Decided by the mode before the toggle. A bootloader reappears as itself, vanishes
            // for good or returns as the application; an application reappears as the bootloader.
            if (wasBootloader && setup.staysInBootloader)
                reenumerate(setup.bootloaderProductId, setup.bootloaderRelease);
            else if (wasBootloader && ! setup.comesBack)
                unplug();
            else if (wasBootloader)
                reenumerate(setup.productId, setup.applicationRelease);
            else
                reenumerate(setup.bootloaderProductId, setup.bootloaderRelease);
            break;
        }
        case 'I':
        {
            const auto release = productId() == setup.productId ? setup.applicationRelease : setup.bootloaderRelease;
            // Release and block size go low byte first: release 0x0123 and block size 512 give 23
            // 01 00 02 after the two letters.
            answer({ 'I', 'A', (std::uint8_t) (release & 0xFF), (std::uint8_t) (release >> 8),
                     (std::uint8_t) setup.blockSize, (std::uint8_t) (setup.blockSize >> 8) });
            break;
        }
        case 'E':
        {
            std::lock_guard<std::mutex> l(lock);
            // The number is little-endian, so 45 2C 01 announces block 300. The data report that
            // follows is stored under it.
            currentBlock = data[1] | data[2] << 8;
            announced.push_back(currentBlock);
        }
            answer({ 'E', 'A' });
            break;
        case 'W':
        {
            // The inner braces end the lock before answer() takes it.
            std::lock_guard<std::mutex> l(lock);
            length = (std::uint32_t) (data[1] | data[2] << 8);
        }
            answer({ 'W', 'A' });
            break;
        case 'U':
            answer({ 'U', setup.updateAnswer });
            break;
        default:
            break;
    }
}

std::vector<std::uint8_t> SimulatedBootloaderDevice::image() const
{
    settle();
    std::lock_guard<std::mutex> l(lock);
    std::vector<std::uint8_t> out;
    // A block number that did not arrive leaves no gap; the bytes of the others simply close up.
    for (const auto& [index, bytes] : blocks)
        out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

std::vector<int> SimulatedBootloaderDevice::announcedBlocks() const
{
    settle();
    std::lock_guard<std::mutex> l(lock);
    return announced;
}

std::uint32_t SimulatedBootloaderDevice::announcedLength() const
{
    settle();
    std::lock_guard<std::mutex> l(lock);
    return length;
}

bool SimulatedBootloaderDevice::inBootloader() const
{
    settle();
    std::lock_guard<std::mutex> l(lock);
    return bootloader;
}

// ---- SimulatedOtaDevice

SimulatedOtaDevice::SimulatedOtaDevice(platform::FakeHidBackend& b, std::uint16_t vendorId, std::string serial)
    : SimulatedHidPeer(b, vendorId, 35, std::move(serial), 0x0120)
{
}

void SimulatedOtaDevice::receive(std::uint8_t reportId, const std::vector<std::uint8_t>& data)
{
    if (reportId == 2 && ! data.empty() && data[0] == 'W')
    {
        bool refuse = false;
        {
            std::lock_guard<std::mutex> l(lock);
            // The total is taken and the earlier data dropped even when the announcement is then
            // refused.
            total = simLe32(data.data() + 1);
            held.clear();
            dataReports = 0;
            if (refuseAnnouncements > 0)
            {
                --refuseAnnouncements;
                refuse = true;
            }
        }
        answer({ 'W', (std::uint8_t) (refuse ? 'N' : 'A') });
        // With nothing to send, no data report would ever trigger the completion, so it follows
        // the acceptance at once.
        if (! refuse && total == 0)
            answer({ 'W', 'A' });
        return;
    }
    // A data report has a fixed size: a 16-bit little-endian count, then room for 1024 bytes, of
    // which only the first `count` are kept.
    if (reportId != 4 || data.size() != 1026)
        return;
    std::uint32_t count;
    bool acknowledge;
    {
        std::lock_guard<std::mutex> l(lock);
        const auto n = (std::size_t) (data[0] | data[1] << 8);
        held.insert(held.end(), data.begin() + 2, data.begin() + 2 + (std::ptrdiff_t) n);
        count = (std::uint32_t) held.size();
        ++dataReports;
        // A negative limit acknowledges every report; a limit of 2 acknowledges reports 1 and 2
        // and then falls silent.
        acknowledge = acknowledgeOnly < 0 || dataReports <= acknowledgeOnly;
    }
    // Checked before the limit, so completion is reported even when acknowledgements have stopped.
    // With a total of 2500 and full reports, 1024 and 2048 are acknowledged and the third report
    // completes.
    if (count >= total)
    {
        answer({ 'W', 'A' });
        return;
    }
    if (! acknowledge)
        return;
    std::vector<std::uint8_t> ack(15, 0);
    ack[0] = 'C';
    // Sends an extra acknowledgement one byte short of the real count just before the right one,
    // so the host sees two for one report.
    if (repeatAcknowledgements && count > 1)
    {
        simPutLe32(ack, 6, count - 1);
        answer(ack);
    }
    simPutLe32(ack, 6, count);
    answer(ack);
}

std::vector<std::uint8_t> SimulatedOtaDevice::image() const
{
    settle();
    std::lock_guard<std::mutex> l(lock);
    return held;
}

std::uint32_t SimulatedOtaDevice::announced() const
{
    settle();
    std::lock_guard<std::mutex> l(lock);
    return total;
}

// ---- SimulatedWirelessUpdateDevice

SimulatedWirelessUpdateDevice::SimulatedWirelessUpdateDevice(platform::FakeHidBackend& b, std::uint16_t vendorId,
                                                             std::uint16_t productId, std::string serial,
                                                             std::uint16_t release)
    : SimulatedHidPeer(b, vendorId, productId, std::move(serial), release)
{
}

void SimulatedWirelessUpdateDevice::receive(std::uint8_t reportId, const std::vector<std::uint8_t>& data)
{
    if (data.empty())
        return;
    // The report id selects the protocol part: commands, region handling, pieces of blobs or
    // regions, and application blocks.
    switch (reportId)
    {
        case 1: reportOne(data); break;
        case 3: reportThree(data); break;
        case 5: piece(data); break;
        case 7: block(data); break;
        default: break;
    }
}

void SimulatedWirelessUpdateDevice::reportOne(const std::vector<std::uint8_t>& data)
{
    const auto command = data[0];
    switch (command)
    {
        case 79:
        {
            bool refuse;
            std::uint32_t at;
            {
                std::lock_guard<std::mutex> l(lock);
                refuse = refuseOffsetQueries > 0;
                if (refuse)
                    --refuseOffsetQueries;
                // The write position and the offset script restart here even when the query is
                // refused, and the refusal carries the offset as well.
                at = offset = resumeOffset;
                scriptAt = 0;
            }
            std::vector<std::uint8_t> reply(16, 0);
            reply[0] = 79;
            reply[1] = refuse ? 'N' : 'A';
            simPutBe32(reply, 2, at);
            answer(reply);
            break;
        }
        case 55: case 83: case 97: case 98: case 104:
        {
            // An input report has its whole length, as a device's does; the acknowledgement
            // carries no data.
            std::vector<std::uint8_t> reply(16, 0);
            reply[0] = command;
            reply[1] = 'A';
            answer(reply);
            break;
        }
        case 82:
        {
            // Counted only; this command gets no answer.
            std::lock_guard<std::mutex> l(lock);
            ++restartCount;
            break;
        }
        case 90:
        {
            // Only products 30 and 31 react, coming back as 45 and 46. No lock is held, since
            // productId() and reenumerate() take it.
            const auto p = productId();
            if (p == 30 || p == 31)
                reenumerate((std::uint16_t) (p + 15), 0x0250);
            break;
        }
        default:
            break;
    }
}

void SimulatedWirelessUpdateDevice::reportThree(const std::vector<std::uint8_t>& data)
{
    const auto code = data[0];
    std::vector<std::uint8_t> reply(12, 0);
    reply[0] = code;
    reply[1] = 'A';
    switch (code)
    {
        case 'U':
            answer(reply);
            break;
        case 'F':
            reply[2] = 1;
            answer(reply);
            break;
        case 'A':
        // Answers with the CRC-32 of a stretch of memory: 'A' reads what 'N' regions wrote, 'V'
        // what 'P' regions wrote.
        case 'V':
        {
            const auto start = simLe32(data.data() + 1);
            const auto length = simLe32(data.data() + 5);
            // Addresses that were not written read as 0xFF, so a check over 8 bytes with 5 written
            // covers those 5 and three FF bytes.
            std::vector<std::uint8_t> bytes(length, 0xFF);
            {
                std::lock_guard<std::mutex> l(lock);
                const auto& memory = code == 'A' ? radio : main;
                for (std::uint32_t i = 0; i < length; ++i)
                    if (auto it = memory.find(start + i); it != memory.end())
                        bytes[i] = it->second;
            }
            simPutLe32(reply, 2, (std::uint32_t) ::crc32(::crc32(0L, Z_NULL, 0), bytes.data(), (uInt) bytes.size()));
            answer(reply);
            break;
        }
        case 'N':
        case 'P':
        {
            Header h { code, simLe32(data.data() + 1), simLe32(data.data() + 5), data[9], data[10], data[11] };
            {
                std::lock_guard<std::mutex> l(lock);
                headerList.push_back(h);
                // A region opens only when data will follow; while none is open, piece() takes
                // what arrives as a loader blob.
                regionOpen = h.headerOnly == 0 && h.length > 0;
                region = h;
                received = 0;
            }
            answer(reply);
            // Without data the header is the whole job, so the completion with the start address
            // follows at once. Otherwise the first credit, with a count of 0, invites the data.
            if (h.headerOnly != 0 || h.length == 0)
            {
                std::vector<std::uint8_t> ack(60, 0);
                ack[0] = code;
                ack[1] = 'A';
                simPutLe32(ack, 2, h.start);
                answer(ack);
            }
            else
                credit();
            break;
        }
        default:
            break;
    }
}

// Reports how far the open region has come: the received count twice, then the region's start, or
// creditAddress when that is not 0xFFFFFFFF. Callers must have released the lock.
void SimulatedWirelessUpdateDevice::credit()
{
    std::vector<std::uint8_t> report(60, 0);
    report[0] = 'C';
    {
        std::lock_guard<std::mutex> l(lock);
        simPutLe32(report, 2, received);
        simPutLe32(report, 6, received);
        simPutLe32(report, 10, creditAddress != 0xFFFFFFFF ? creditAddress : region.start);
    }
    answer(report);
}

void SimulatedWirelessUpdateDevice::piece(const std::vector<std::uint8_t>& data)
{
    if (data.size() != 1072)
        return;
    std::unique_lock<std::mutex> l(lock);
    if (! regionOpen)
    {
        // A loader blob: [n u16 LE][n bytes][XOR], in pieces.
        blob.insert(blob.end(), data.begin(), data.end());
        const auto n = (std::size_t) (blob[0] | blob[1] << 8);
        // The whole takes two length bytes, n data bytes and one check byte. With n = 2000 that is
        // 2003, so the first piece of 1072 waits and the second completes it.
        if (blob.size() < n + 3)
            return;
        std::uint8_t check = 0;
        for (std::size_t i = 0; i < n; ++i)
            check ^= blob[2 + i];
        const bool good = check == blob[2 + n];
        // Recorded whether or not the check byte matched; a mismatch shows only in the missing
        // answer. Clearing the buffer also drops the padding of the last piece.
        blobList.emplace_back(blob.begin() + 2, blob.begin() + 2 + (std::ptrdiff_t) n);
        blob.clear();
        l.unlock();
        if (good)
            answer({ 'B', 'A' });
        return;
    }
    const auto n = (std::uint32_t) (data[0] | data[1] << 8);
    auto& memory = region.code == 'N' ? radio : main;
    // Bytes land at the region's start plus what came before. With corruptRegions each is changed
    // on the way, 10 becoming 4A, so a later checksum runs over other data than the host sent.
    for (std::uint32_t i = 0; i < n; ++i)
        memory[region.start + received + i] = (std::uint8_t) (data[2 + i] ^ (corruptRegions ? 0x5A : 0));
    received += n;
    const bool complete = received >= region.length;
    // Copied while the lock is held, because the region may be replaced by a new header once it is
    // released.
    const auto start = region.start;
    const auto code = region.code;
    if (complete)
        regionOpen = false;
    l.unlock();
    // The credit with the final count goes out before the completion that ends the region.
    credit();
    if (complete)
    {
        std::vector<std::uint8_t> ack(60, 0);
        ack[0] = code;
        ack[1] = 'A';
        simPutLe32(ack, 2, start);
        answer(ack);
    }
}

void SimulatedWirelessUpdateDevice::block(const std::vector<std::uint8_t>& data)
{
    if (data.size() != 1536)
        return;
    std::vector<std::uint8_t> reply(8, 0);
    {
        std::lock_guard<std::mutex> l(lock);
        // Records where this block is stored, before the offset moves on; a test can compare it
        // with the offsets it scripted.
        offsets.push_back(offset);
        // Growing fills with zeros: a first block at 3072 makes the image 4608 bytes long, the
        // first 3072 of them zero.
        if (app.size() < offset + 1536)
            app.resize(offset + 1536);
        std::copy(data.begin(), data.end(), app.begin() + offset);
        // The next offset comes from the script while it lasts, which can send the host back or
        // ahead; after that it moves on by one block.
        offset = scriptAt < offsetScript.size() ? offsetScript[scriptAt++] : offset + 1536;
        // The end status replaces the offset once less than a full block remains. For a size of
        // 4000, offset 1536 leaves 2464 and goes on, while 3072 leaves 928 and ends. The first
        // comparison keeps the unsigned subtraction from wrapping.
        if (endStatus != 0 && (offset > applicationSize || applicationSize - offset < 1536))
        {
            reply[0] = 'S';
            reply[1] = endStatus;
        }
        else
        {
            reply[0] = 'A';
            reply[1] = 'A';
            simPutBe32(reply, 2, offset);
        }
    }
    // With a handler set, the reply is handed over instead of sent, so a test can delay, change or
    // drop it.
    if (onBlockReply)
        onBlockReply(std::move(reply));
    else
        answer(reply);
}

std::vector<std::vector<std::uint8_t>> SimulatedWirelessUpdateDevice::blobs() const
{
    settle();
    std::lock_guard<std::mutex> l(lock);
    return blobList;
}

std::vector<std::uint8_t> SimulatedWirelessUpdateDevice::application() const
{
    settle();
    std::lock_guard<std::mutex> l(lock);
    return app;
}

std::vector<std::uint32_t> SimulatedWirelessUpdateDevice::blockOffsets() const
{
    settle();
    std::lock_guard<std::mutex> l(lock);
    return offsets;
}

std::vector<SimulatedWirelessUpdateDevice::Header> SimulatedWirelessUpdateDevice::headers() const
{
    settle();
    std::lock_guard<std::mutex> l(lock);
    return headerList;
}

int SimulatedWirelessUpdateDevice::restarts() const
{
    settle();
    std::lock_guard<std::mutex> l(lock);
    return restartCount;
}

// ---- SimulatedFennikReceiver

SimulatedFennikReceiver::SimulatedFennikReceiver(platform::FakeHidBackend& b, std::uint16_t vendorId,
                                                 std::uint16_t release, std::string serial)
    : SimulatedHidPeer(b, vendorId, 106, std::move(serial), release)
{
}

void SimulatedFennikReceiver::receive(std::uint8_t reportId, const std::vector<std::uint8_t>& data)
{
    if (data.empty())
        return;
    if (reportId == 65 || reportId == 7)
    {
        std::vector<std::uint8_t> reply(8, 0);
        {
            std::lock_guard<std::mutex> l(lock);
            // Report 7 always addresses part 2, while report 65 goes to the part chosen by command
            // 84.
            const int part = reportId == 7 ? 2 : selected;
            // Data is dropped without an answer when no part is selected, or when part 2 was not
            // opened by command 79.
            if (part < 0 || (part == 2 && ! receiverUpdate))
                return;
            auto& img = images[part];
            // Part 2 is written at its running offset, so a new command 79 overwrites from the
            // start; the other parts only grow.
            if (part == 2)
            {
                if (img.size() < receiverOffset + data.size())
                    img.resize(receiverOffset + data.size());
                std::copy(data.begin(), data.end(), img.begin() + receiverOffset);
                receiverOffset += (std::uint32_t) data.size();
            }
            else
                img.insert(img.end(), data.begin(), data.end());
            sizes[part].push_back((int) data.size());
            // Here a non-zero end status answers every accepted block, whatever its position.
            if (endStatus != 0)
            {
                reply[0] = 'S';
                reply[1] = endStatus;
            }
            else
            {
                reply[0] = 'A';
                reply[1] = 'A';
                // The offset belongs to part 2 and is left unchanged by blocks for the other
                // parts.
                simPutBe32(reply, 2, receiverOffset);
            }
        }
        answer(reply);
        return;
    }
    if (reportId != 1)
        return;
    const auto command = data[0];
    std::vector<std::uint8_t> reply(16, 0);
    reply[0] = command;
    reply[1] = 'A';
    switch (command)
    {
        case 85:
            // Transmitters are numbered from 1; any number but 1 and 2 gets version 0.
            simPutLe32(reply, 2, data[1] >= 1 && data[1] <= 2 ? transmitterVersion[data[1] - 1] : 0);
            break;
        case 84:
        {
            std::lock_guard<std::mutex> l(lock);
            // From a number counted from 1 to an index: 1 selects part 0, and 0 gives -1, which
            // means none.
            selected = data[1] - 1;
            break;
        }
        case 53:
        {
            std::lock_guard<std::mutex> l(lock);
            // Byte 2 is the ready flag; it stays 0 with no part selected or when the test marked
            // the part as never ready.
            reply[2] = selected >= 0 && ! neverReady[selected] ? 1 : 0;
            break;
        }
        case 79:
        {
            std::lock_guard<std::mutex> l(lock);
            // Opens part 2 for data from offset 0; the image already stored is not cleared.
            receiverUpdate = true;
            receiverOffset = 0;
            break;
        }
        case 82:
        {
            std::lock_guard<std::mutex> l(lock);
            // A restart drops the selection but keeps the images, and returns without an answer.
            ++restartCount;
            selected = -1;
            return;
        }
        default:
            // An unknown command gets no reply; the one prepared above is discarded.
            return;
    }
    answer(reply);
}

std::vector<std::uint8_t> SimulatedFennikReceiver::image(int part) const
{
    settle();
    std::lock_guard<std::mutex> l(lock);
    return images[part];
}

int SimulatedFennikReceiver::restarts() const
{
    settle();
    std::lock_guard<std::mutex> l(lock);
    return restartCount;
}

std::vector<int> SimulatedFennikReceiver::blockSizes(int part) const
{
    settle();
    std::lock_guard<std::mutex> l(lock);
    return sizes[part];
}

} // namespace tessiv::test
