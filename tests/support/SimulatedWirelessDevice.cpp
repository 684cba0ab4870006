/*
 * Simulates a wireless transmitter or receiver on the fake HID backend by answering the output
 * reports sent to it. receive() logs a report and handles it at once, or queues it for a worker
 * thread; handle() checks its length and has the answer built by report id. That answer passes
 * through rewritten(), which may replace it, and deliver(), which applies a fault, before push()
 * sends it as an input report. Settings, relayed state, faults and the log share `lock`, and the
 * queue has `queueLock`. Answers are built under `lock` and sent after its release.
 */
#include "support/SimulatedWirelessDevice.h"
#include "support/DeviceAnswers.h"

#include <algorithm>
#include <cstring>

namespace tessiv::test {

namespace {


int reportLengthOf(const SimulatedWirelessDevice::Identity& id)
{
    const bool secondGeneration = id.productId == 30 || id.productId == 31 || id.productId == 41 || id.productId == 42
                                  || id.productId == 45 || id.productId == 46;
    const bool entry = id.productId == 68 || id.productId == 70;
    // One byte per part lets versions compare as integers. A product 30 at 2.3.2 is 0x020302 and
    // uses 27 bytes, at 2.3.3 it uses 36; a product 68 changes over at 1.1.1. Products in neither
    // group use 36 at any version.
    const auto version = (id.major << 16) | (id.minor << 8) | id.patch;
    return (secondGeneration && version < 0x020303) || (entry && version < 0x010101) ? 27 : 36;
}

} // namespace

// `id` has been moved from once `identity` is set, so the report length is worked out from the
// member, which therefore has to be initialised first.
SimulatedWirelessDevice::SimulatedWirelessDevice(platform::FakeHidBackend& b, Identity id, ScriptedClock* c,
                                                 bool answerOnOwnThread)
    : identity(std::move(id)),
      reportLength(reportLengthOf(identity)),
      backend(b),
      clock(c),
      ownThread(answerOnOwnThread)
{
    platform::HidDeviceDescription d;
    d.uniqueId = identity.uniqueId;
    d.vendorId = identity.vendorId;
    d.productId = identity.productId;
    d.usagePage = 0xFF00;
    // Major takes the high byte, minor and patch four bits each: 2.3.1 becomes 0x0231. A minor or
    // patch above 15 loses its upper bits.
    d.releaseNumber = (std::uint16_t) ((identity.major << 8) | ((identity.minor & 0xF) << 4) | (identity.patch & 0xF));
    d.serialNumber = identity.serialNumber;
    // The longest answer built here is 62 bytes plus the report id, 63 in all.
    d.maxInputReportSize = 64;
    device = backend.attach(d);
    if (ownThread)
        worker = std::thread([this] {
            // The worker holds queueLock except while it handles a request, so receive() can queue
            // more in the meantime. Requests are handled one by one in the order they came.
            std::unique_lock<std::mutex> l(queueLock);
            for (;;)
            {
                queued.wait(l, [this] { return stopping || ! queue.empty(); });
                // Stopping goes before waiting requests: those still in the queue are dropped
                // unanswered.
                if (stopping)
                    return;
                auto next = std::move(queue.front());
                queue.pop_front();
                l.unlock();
                handle(next.first, std::move(next.second));
                l.lock();
            }
        });
    // Set last, when the members the handler reaches are in place. It captures `this`, which is
    // why the destructor begins with stopOutput().
    device->onOutputReport = [this](std::uint8_t reportId, const std::uint8_t* data, std::size_t size) {
        receive(reportId, data, size);
    };
}

SimulatedWirelessDevice::~SimulatedWirelessDevice()
{
    device->stopOutput();
    // Without a thread of its own the device has a default-constructed `worker`, which is not
    // joinable. A running one must be joined, as destroying a joinable std::thread ends the
    // program.
    if (worker.joinable())
    {
        {
            // Setting the flag under queueLock keeps the worker from missing it between testing
            // its condition and going to sleep. The lock is released before join(), because the
            // worker needs it to wake up.
            std::lock_guard<std::mutex> l(queueLock);
            stopping = true;
        }
        queued.notify_all();
        worker.join();
    }
    // Unplugged with the simulation, so that a device attached later under the same identity
    // is the one the transport opens.
    if (device->attached)
        backend.detach(identity.uniqueId);
}

// A product id not listed counts as a transmitter, so answerReport9 then skips the commands about
// relayed transmitters and goes to the table.
bool SimulatedWirelessDevice::isReceiver() const
{
    switch (identity.productId)
    {
        case 31: case 42: case 46: case 70: case 88: case 97: case 106: case 112: return true;
        default: return false;
    }
}

// The key is the command and the third byte of a get, as presets need. An entry makes the get
// succeed even when its data is empty; a missing entry makes it refused.
void SimulatedWirelessDevice::setValue(std::uint8_t command, std::vector<std::uint8_t> data, std::uint8_t argument)
{
    std::lock_guard<std::mutex> l(lock);
    table[{ command, argument }] = std::move(data);
}

// Empty for a missing entry and for one stored empty; hasValue() tells them apart.
std::vector<std::uint8_t> SimulatedWirelessDevice::value(std::uint8_t command, std::uint8_t argument) const
{
    follower.settle();
    std::lock_guard<std::mutex> l(lock);
    auto it = table.find({ command, argument });
    return it == table.end() ? std::vector<std::uint8_t> {} : it->second;
}

bool SimulatedWirelessDevice::hasValue(std::uint8_t command, std::uint8_t argument) const
{
    follower.settle();
    std::lock_guard<std::mutex> l(lock);
    return table.count({ command, argument }) != 0;
}

void SimulatedWirelessDevice::removeValue(std::uint8_t command, std::uint8_t argument)
{
    std::lock_guard<std::mutex> l(lock);
    table.erase({ command, argument });
}

// Fills gaps only: what a test has set before the call stays, and a second call adds nothing. It
// works through the locking setters and getters, so it must not run with `lock` held.
void SimulatedWirelessDevice::loadTypicalAnswers()
{
    const auto p = identity.productId;
    const bool smallSystem = p == 105 || p == 106;
    const auto fill = [this](std::uint8_t command, std::vector<std::uint8_t> data) {
        if (! hasValue(command))
            setValue(command, std::move(data));
    };
    if (! smallSystem)
    {
        fill(0, { 80 });
        // The device keeps local time: 2026-01-01 12:00:00.
        if (p != 110 && p != 112)
            fill(1, { 0xC0, 0x61, 0x56, 0x69 });
        if (! hasValue(3))
            setName(3, isReceiver() ? "RX" : "TX");
    }
    if (isReceiver() && ! smallSystem && p != 112)
    {
        fill(5, { 0, 1 }); // coarse gain, mid
        fill(6, { 1 });    // merged
    }
    switch (p)
    {
        case 31: case 42: case 46: // second-generation receiver
            for (std::uint8_t c : { 4, 7, 10 })
                fill(c, { 0 });
            // Presets lie under command 8 with their index as the argument, so each index is
            // checked by itself; `fill` would look at the default argument alone.
            for (int i = 0; i < 10; ++i)
                if (! hasValue(8, (std::uint8_t) i))
                    setPreset(i, i == 0 ? 6 : 255, i == 0 ? "LUMO2" : "");
            break;
        case 30: case 41: case 45: // second-generation transmitter
            for (std::uint8_t c : { 5, 6, 10, 13, 14, 15 })
                fill(c, { 0 });
            fill(4, { 1 });
            fill(12, { 223 });
            break;
        case 70: // entry receiver
            fill(17, { 223 });
            fill(21, { 22, 20 });
            for (std::uint8_t c : { 18, 24, 25 })
                fill(c, { 0 });
            break;
        case 68: // entry transmitter
            fill(6, { 0 });
            fill(12, { 223 });
            fill(21, { 22, 20 });
            break;
        case 88: case 97: // professional receiver
            for (std::uint8_t c : { 4, 7, 10, 19, 24, 25, 36, 37, 39 })
                fill(c, { 0 });
            fill(21, { 22, 20 });
            fill(32, { 0, 0, 0, 0, 0 });
            fill(40, { 2, 0, 0, 0, 0 }); // 25 fps from 00:00:00:00
            break;
        case 86: case 95: case 99: // professional transmitter, interview microphone
            for (std::uint8_t c : { 5, 6, 10, 13, 19, 33, 35, 37 })
                fill(c, { 0 });
            fill(4, { 1 });
            fill(12, { 223 });
            fill(21, { 22, 20 });
            fill(32, { 0, 0, 0, 0, 0 });
            break;
        default: break;
    }
    // An RFID of 0 counts as not set, so one chosen earlier by the test stays.
    if (! isReceiver() && rfid() == 0)
        setRfid(0x0A0B0C0D);
}

// Names take 22 bytes padded with zeros. A longer name is cut, and one of exactly 22 has no
// terminator.
void SimulatedWirelessDevice::setName(std::uint8_t command, const std::string& name)
{
    std::vector<std::uint8_t> bytes(22, 0);
    std::memcpy(bytes.data(), name.data(), std::min<std::size_t>(name.size(), 22));
    setValue(command, bytes);
}

// The entry is index, gain and five name bytes, the same seven bytes a set of command 8 stores.
// Index 0, gain 6 and "LUMO2" fill it to the last byte, with no terminator.
void SimulatedWirelessDevice::setPreset(int index, std::uint8_t gain, const std::string& name)
{
    std::vector<std::uint8_t> bytes(7, 0);
    bytes[0] = (std::uint8_t) index;
    bytes[1] = gain;
    std::memcpy(bytes.data() + 2, name.data(), std::min<std::size_t>(name.size(), 5));
    setValue(8, bytes, (std::uint8_t) index);
}

// On report 1, command 66 reads this flag, 89 turns it to 1 and 78 to 0.
void SimulatedWirelessDevice::setPowerFlag(std::uint8_t f)
{
    std::lock_guard<std::mutex> l(lock);
    flag = f;
}

std::uint8_t SimulatedWirelessDevice::powerFlag() const
{
    follower.settle();
    std::lock_guard<std::mutex> l(lock);
    return flag;
}

void SimulatedWirelessDevice::setRfid(std::uint32_t r)
{
    std::lock_guard<std::mutex> l(lock);
    rfidValue = r;
}

// Consulted for commands without a case of their own in answerReport1; an entry for 66, for
// instance, has no effect.
void SimulatedWirelessDevice::setReportOneAnswer(std::uint8_t command, std::uint8_t byte2)
{
    std::lock_guard<std::mutex> l(lock);
    reportOneAnswers[command] = byte2;
}

std::uint32_t SimulatedWirelessDevice::rfid() const
{
    follower.settle();
    std::lock_guard<std::mutex> l(lock);
    return rfidValue;
}

// On when the first data byte stored for command 29 is 1, whether a test put it there or a set
// request did. A missing value counts as off.
bool SimulatedWirelessDevice::bridgeOn() const
{
    follower.settle();
    const auto v = value(29);
    return ! v.empty() && v[0] == 1;
}

// Sends a report nobody asked for. It goes straight to push(), so faults and rewrites do not touch
// it. With the bridge off nothing is sent and the result is false.
bool SimulatedWirelessDevice::pressButtons(std::uint8_t buttons, std::uint8_t status)
{
    if (! bridgeOn())
        return false;
    std::vector<std::uint8_t> report((std::size_t) reportLength, 0);
    report[0] = 28;
    report[1] = status;
    report[2] = buttons;
    push(9, report);
    return true;
}

// Fills a relayed transmitter's status block, which commands 11 and 12 return for index 0 and 1.
// The block is cleared first, so settings of a transmitter linked there before do not carry over.
// Numbers go low byte first: RFID 0x0A0B0C0D is stored as 0D 0C 0B 0A.
void SimulatedWirelessDevice::link(int index, const Relayed& tx)
{
    std::lock_guard<std::mutex> l(lock);
    auto& s = relayed[(std::size_t) index];
    s.fill(0);
    for (int k = 0; k < 4; ++k)
        s[(std::size_t) k] = (std::uint8_t) (tx.rfid >> (8 * k));
    s[8] = (std::uint8_t) tx.version;
    s[9] = (std::uint8_t) (tx.version >> 8);
    s[14] = 1;
    s[18] = 223;
    s[22] = tx.battery;
    s[23] = (std::uint8_t) tx.productId;
    s[24] = (std::uint8_t) (tx.productId >> 8);
    relayedNames[(std::size_t) index] = tx.name;
}

void SimulatedWirelessDevice::unlink(int index)
{
    std::lock_guard<std::mutex> l(lock);
    relayed[(std::size_t) index].fill(0);
    relayedNames[(std::size_t) index].clear();
}

std::array<std::uint8_t, 29> SimulatedWirelessDevice::relayedStatus(int index) const
{
    follower.settle();
    std::lock_guard<std::mutex> l(lock);
    return relayed[(std::size_t) index];
}

// `offset` counts within the 29-byte block, 0 to 28, and is not checked. In the answer to command
// 11 or 12 the byte stands two places further on, after the command and the status byte.
void SimulatedWirelessDevice::setRelayedStatusByte(int index, int offset, std::uint8_t v)
{
    std::lock_guard<std::mutex> l(lock);
    relayed[(std::size_t) index][(std::size_t) offset] = v;
}

std::string SimulatedWirelessDevice::relayedName(int index) const
{
    follower.settle();
    std::lock_guard<std::mutex> l(lock);
    return relayedNames[(std::size_t) index];
}

// Report 1, command 85 returns this block, with selector 1 for index 0 and 2 for index 1. Bytes 8
// and 9 change later when a receiver gets command 61 or 81.
void SimulatedWirelessDevice::setFennikStatus(int index, std::uint32_t v, std::uint8_t battery, std::uint8_t led,
                                              std::uint8_t noise)
{
    std::lock_guard<std::mutex> l(lock);
    auto& s = fennik[(std::size_t) index];
    s.fill(0);
    for (int k = 0; k < 4; ++k)
        s[(std::size_t) k] = (std::uint8_t) (v >> (8 * k));
    s[7] = battery;
    s[8] = led;
    s[9] = noise;
}

// There is one rule per report id and first byte, and a new call replaces the old rule. A positive
// `times` is counted down in deliver(); 0 or less keeps the rule until clearFaults(). Faults on
// report 15 go under command 0.
void SimulatedWirelessDevice::setFault(std::uint8_t reportId, std::uint8_t command, Fault fault, int delayMs, int count,
                                       int times)
{
    std::lock_guard<std::mutex> l(lock);
    faults[{ reportId, command }] = { fault, delayMs, count, times };
}

void SimulatedWirelessDevice::rewriteAnswers(Rewrite r)
{
    // Shared ownership keeps the function alive for an answer that is using it while another
    // thread replaces it.
    auto shared = r ? std::make_shared<const Rewrite>(std::move(r)) : nullptr;
    std::lock_guard<std::mutex> l(lock);
    rewrite = std::move(shared);
}

std::vector<std::uint8_t> SimulatedWirelessDevice::rewritten(std::uint8_t reportId, const std::vector<std::uint8_t>& request,
                                                             std::vector<std::uint8_t> answer) const
{
    std::shared_ptr<const Rewrite> r;
    {
        std::lock_guard<std::mutex> l(lock);
        r = rewrite;
    }
    // A request that gets no answer stays unanswered: the function is not called for it. Otherwise
    // it runs without `lock`, so it may call the device's setters.
    if (r == nullptr || answer.empty())
        return answer;
    return (*r)(reportId, request, std::move(answer));
}

void SimulatedWirelessDevice::clearFaults()
{
    std::lock_guard<std::mutex> l(lock);
    faults.clear();
}

void SimulatedWirelessDevice::followTransport(HidDevices& transport)
{
    follower.follow(transport, [this] {
        return hidDeviceId(identity.vendorId, identity.productId, juce::String(identity.serialNumber));
    });
}

std::vector<SimulatedWirelessDevice::Request> SimulatedWirelessDevice::requests() const
{
    follower.settle();
    std::lock_guard<std::mutex> l(lock);
    return log;
}

// Takes no lock itself, since requests() does and the mutex would not be granted twice. A request
// shorter than `bytes` is returned whole.
std::vector<std::vector<std::uint8_t>> SimulatedWirelessDevice::commands(std::size_t bytes) const
{
    follower.settle();
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& r : requests())
        if (r.reportId == 9)
            out.emplace_back(r.bytes.begin(), r.bytes.begin() + (std::ptrdiff_t) std::min(bytes, r.bytes.size()));
    return out;
}

// Empties the log but leaves the count of malformed requests as it is.
void SimulatedWirelessDevice::clearRequests()
{
    follower.settle();
    std::lock_guard<std::mutex> l(lock);
    log.clear();
}

void SimulatedWirelessDevice::receive(std::uint8_t reportId, const std::uint8_t* data, std::size_t size)
{
    // The data is copied because the worker may read it after this call has returned.
    std::vector<std::uint8_t> request(data, data + size);
    {
        std::lock_guard<std::mutex> l(lock);
        // Logged before any check, so malformed and unanswered requests appear in requests() too.
        log.push_back({ reportId, request });
    }
    if (! ownThread)
    {
        // Without a thread of its own the device answers inside the call that sent the report, so
        // an answer without a delay is pushed before that call returns.
        handle(reportId, std::move(request));
        return;
    }
    {
        std::lock_guard<std::mutex> l(queueLock);
        queue.emplace_back(reportId, std::move(request));
    }
    queued.notify_one();
}

void SimulatedWirelessDevice::handle(std::uint8_t reportId, std::vector<std::uint8_t> r)
{
    // Dispatch and faults look at r[0], so an empty report has to stop here.
    if (r.empty())
    {
        ++malformed;
        return;
    }
    switch (reportId)
    {
        case 9:
            // From here on the request has exactly reportLength bytes, 27 or 36, and answerReport9
            // indexes it without checks. When any length is accepted, a report of three bytes or
            // more is padded with zeros or cut to fit.
            if ((int) r.size() != reportLength)
            {
                if (! acceptAnyReportLength || r.size() < 3)
                {
                    ++malformed;
                    return;
                }
                r.resize((std::size_t) reportLength, 0);
            }
            deliver(9, r[0], rewritten(9, r, answerReport9(r)));
            return;
        case 1:
            // The 8-byte commands are picked out first, because the size check after them turns
            // away whatever is not 16 bytes long.
            if (r.size() == 8 && r[0] == 81)
            {
                // The callback gets true when r[1] is 0 and false for any other value.
                if (onStorageMode)
                    onStorageMode(r[1] == 0);
                return; // the storage-mode command is not answered
            }
            if (r.size() == 8 && r[0] == 82)
                return; // the receiver's reset is not answered
            if (r.size() == 8 && r[0] == 74)
            {
                // Runs before the answer goes out, so a fault the callback sets on command 74
                // already applies to this answer.
                if (onFormat)
                    onFormat();
                std::vector<std::uint8_t> answer(8, 0);
                answer[0] = 74;
                answer[1] = answerAccepted;
                deliver(1, 74, rewritten(1, r, std::move(answer)));
                return;
            }
            if (r.size() != 16)
            {
                ++malformed;
                return;
            }
            deliver(1, r[0], rewritten(1, r, answerReport1(r)));
            return;
        case 15:
        {
            if (r.size() != 62)
            {
                ++malformed;
                return;
            }
            std::vector<std::uint8_t> answer(62, 0);
            answer[1] = answerAccepted;
            {
                std::lock_guard<std::mutex> l(lock);
                // The RFID travels low byte first in bytes 3 to 6. Any request that is not a set
                // reads it, and both are answered with the value now held, so a set returns the
                // new one.
                if (r[0] == 0 && r[1] == 0) // set
                    rfidValue = (std::uint32_t) r[3] | ((std::uint32_t) r[4] << 8) | ((std::uint32_t) r[5] << 16)
                                | ((std::uint32_t) r[6] << 24);
                for (int k = 0; k < 4; ++k)
                    answer[(std::size_t) (3 + k)] = (std::uint8_t) (rfidValue >> (8 * k));
            }
            deliver(15, 0, rewritten(15, r, std::move(answer)));
            return;
        }
        default: ++malformed; return;
    }
}

// Receiver commands about relayed transmitters come first, then the settings table. Such commands
// come in pairs, the lower for index 0 and the higher for 1. One whose sub-command does not fit
// its branch falls through to the table.
std::vector<std::uint8_t> SimulatedWirelessDevice::answerReport9(const std::vector<std::uint8_t>& r)
{
    const auto n = (std::size_t) reportLength;
    std::vector<std::uint8_t> answer(n, 0);
    const std::uint8_t command = r[0], sub = r[1];
    answer[0] = command;
    answer[1] = answerAccepted;

    std::lock_guard<std::mutex> l(lock);
    if (isReceiver())
    {
        if (command == 13 || command == 14)
        {
            relayedSet(command - 13, sub, r.data() + 2);
            return answer;
        }
        if ((command == 11 || command == 12) && sub == 1)
        {
            // The block has 29 bytes, but a 27-byte report leaves room for 25, so offsets 25 to 28
            // are cut off there. A 36-byte report holds them all.
            const auto& s = relayed[(std::size_t) (command - 11)];
            std::memcpy(answer.data() + 2, s.data(), std::min(n - 2, s.size()));
            return answer;
        }
        if (command == 15 || command == 16)
        {
            // Sub-command 1 reads the name and any other writes it. strnlen stops at 22 because a
            // name of full length has no terminator.
            auto& name = relayedNames[(std::size_t) (command - 15)];
            if (sub == 1)
                std::memcpy(answer.data() + 2, name.data(), std::min<std::size_t>(name.size(), 22));
            else
                name = std::string((const char*) r.data() + 2, strnlen((const char*) r.data() + 2, 22));
            return answer;
        }
        if ((command == 22 || command == 23) && sub == 0)
        {
            relayed[(std::size_t) (command - 22)][25] = r[2];
            return answer;
        }
        if ((command == 41 || command == 42) && sub == 0)
        {
            // Byte 28 is shared: bit 0 belongs to commands 41 and 42, bits 1 and 2 to 43 and 44,
            // so a set must keep the other's bits. Clearing bit 0 of 0x05 leaves 0x04.
            auto& b = relayed[(std::size_t) (command - 41)][28];
            b = (std::uint8_t) ((b & ~1u) | (r[2] & 1u));
            return answer;
        }
        if ((command == 43 || command == 44) && sub == 0)
        {
            auto& b = relayed[(std::size_t) (command - 43)][28];
            // The two-bit value moves up by one: 3 on a byte of 0x01 gives 0x01 | 0x06 = 0x07.
            b = (std::uint8_t) ((b & ~6u) | ((r[2] & 3u) << 1));
            return answer;
        }
        if ((command == 26 || command == 27) && sub == 0)
            return answer; // clear: logged
        // Here the sub-command picks the transmitter, so on a receiver [81, 1] is a set for the
        // first one and not a get.
        if (command == 81 && (sub == 1 || sub == 2))
        {
            fennik[(std::size_t) (sub - 1)][9] = r[2];
            return answer;
        }
        // The small system's two-level LEDs of a transmitter it reaches (1 or 2 in place of the
        // receiver's own 0): its status reports them from then on.
        if (command == 61 && sub == 0 && (r[2] == 1 || r[2] == 2))
        {
            fennik[(std::size_t) (r[2] - 1)][8] = r[3];
            return answer;
        }
    }

    // Has to come before the test for a get: sub-command 1 names something to reset here and would
    // otherwise be taken for a read.
    if (identity.productId == 106 && command == 51)
    {
        // The small receiver's reset command: a set whose sub-command names what it resets.
        table[{ command, sub }] = std::vector<std::uint8_t>(r.begin() + 2, r.end());
        return answer;
    }
    if (sub == 1) // a get
    {
        // A command missing from the table is refused, so removeValue() makes a device that lacks
        // it. Shorter data is followed by zeros, longer data is cut to the report.
        auto it = table.find({ command, r[2] });
        if (it == table.end())
        {
            answer[1] = answerRefused;
            return answer;
        }
        std::memcpy(answer.data() + 2, it->second.data(), std::min(n - 2, it->second.size()));
        return answer;
    }
    // A preset is stored under its own index. Other sets, apart from 21, keep the rest of the
    // report with its padding, so value() then returns 25 or 34 bytes however few were meant.
    if (command == 8)
        table[{ 8, r[2] }] = std::vector<std::uint8_t>(r.begin() + 2, r.begin() + 9);
    else if (command == 21)
    {
        // Automatic gain: [mode, manual step]. A mode of 2 + g is off at step g; the automatic
        // modes keep the step the device had.
        auto& v = table[{ 21, 0 }];
        // The entry may be new and empty, so it is brought to two bytes first. From [22, 20], mode
        // 1 gives [1, 20], and mode 7 gives [7, 5].
        v.resize(std::max<std::size_t>(v.size(), 2), 0);
        v[0] = r[2];
        if (r[2] >= 2 && r[2] <= 32)
            v[1] = (std::uint8_t) (r[2] - 2);
    }
    else
        table[{ command, 0 }] = std::vector<std::uint8_t>(r.begin() + 2, r.end());
    return answer;
}

// Writes to the offsets that commands 11 and 12 read back, so a set shows in the next status. The
// caller accepts any setting, also one that changes nothing here.
void SimulatedWirelessDevice::relayedSet(int index, std::uint8_t setting, const std::uint8_t* data)
{
    auto& s = relayed[(std::size_t) index];
    switch (setting)
    {
        case 24: s[16] = data[0]; break;  // recording format
        case 4: s[15] = data[0]; break;   // recording enabled: input a
        case 27: s[17] = data[0]; break;  // always recording: input b
        case 33: s[26] = data[0]; break;  // manual recording: input c
        case 29: s[20] = data[0]; break;  // button sets markers: input y
        case 23: s[14] = data[0]; break;  // lock/mute, 0: the button mutes: input x
        case 26: s[18] = data[0]; break;  // LED brightness
        case 8: s[21] = data[0]; break;   // lav gain
        default: break;                   // the clock (6 + i) and stop (30) are only logged
    }
}

// An empty result means the device does not answer; rewritten() and deliver() both let it pass
// without sending.
std::vector<std::uint8_t> SimulatedWirelessDevice::answerReport1(const std::vector<std::uint8_t>& r)
{
    std::vector<std::uint8_t> answer(16, 0);
    answer[0] = r[0];
    answer[1] = answerAccepted;
    std::lock_guard<std::mutex> l(lock);
    switch (r[0])
    {
        case 66: answer[2] = flag; return answer;
        // Changes the flag without answering, so a test sees the effect through powerFlag() or
        // command 66.
        case 89: flag = 1; return {};
        case 78: flag = 0; return answer;
        case 77: return answer;
        case 85:
            if (r[1] == 1 || r[1] == 2)
            {
                const auto& s = fennik[(std::size_t) (r[1] - 1)];
                // The copy is not clipped, so the block has to fit the 14 bytes after the command
                // and the status byte.
                std::memcpy(answer.data() + 2, s.data(), s.size());
                return answer;
            }
            answer[1] = answerRefused;
            return answer;
        case 82:
        case 90: return {};
        default:
            if (auto it = reportOneAnswers.find(r[0]); it != reportOneAnswers.end())
            {
                answer[2] = it->second;
                return answer;
            }
            answer[1] = answerRefused;
            return answer;
    }
}

void SimulatedWirelessDevice::deliver(std::uint8_t reportId, std::uint8_t command, std::vector<std::uint8_t> answer)
{
    // Returns before the faults are looked at, so an unanswered request does not use up one of a
    // rule's `times`.
    if (answer.empty())
        return;
    FaultRule rule { Fault::none, 0, 0, 0 };
    {
        std::lock_guard<std::mutex> l(lock);
        auto it = faults.find({ reportId, command });
        if (it != faults.end())
        {
            // The rule is copied before it is counted down, so the last hit still takes effect
            // although its entry is erased: with `times` 2, two answers are affected and the third
            // is normal.
            rule = it->second;
            if (it->second.times > 0 && --it->second.times == 0)
                faults.erase(it);
        }
    }
    switch (rule.fault)
    {
        case Fault::none: push(reportId, answer); return;
        case Fault::silent: return;
        case Fault::late:
            // Without a clock the answer is dropped, as with `silent`. The event keeps its own
            // copy of the answer but a plain `this`, so the simulation has to exist until the
            // clock gets there.
            if (clock != nullptr)
                clock->after(rule.delayMs, [this, reportId, answer] { push(reportId, answer); });
            return;
        case Fault::stale:
        {
            // Sends `count` reports that carry the next command number, then the right answer: for
            // command 12 with a count of 3, three reports starting with 13 and then one with 12.
            auto other = answer;
            other[0] = (std::uint8_t) (command + 1);
            for (int i = 0; i < rule.count; ++i)
                push(reportId, other);
            push(reportId, answer);
            return;
        }
        // The right bytes under the wrong report id.
        case Fault::otherReportId: push(2, answer); return;
        case Fault::rejected:
            answer[1] = answerRefused;
            push(reportId, answer);
            return;
        case Fault::unplugged:
            // The request stays unanswered. onUnplug is looked up when the event runs, so it can
            // be set after the request was sent.
            if (clock != nullptr)
                clock->after(rule.delayMs, [this] {
                    if (onUnplug)
                        onUnplug();
                });
            return;
    }
}

// The report id goes in front of the answer as its first byte, so an answer of 36 bytes becomes a
// report of 37.
void SimulatedWirelessDevice::push(std::uint8_t reportId, const std::vector<std::uint8_t>& answer)
{
    std::vector<std::uint8_t> report;
    report.reserve(answer.size() + 1);
    report.push_back(reportId);
    report.insert(report.end(), answer.begin(), answer.end());
    device->pushInputReport(reportId, report.data(), report.size());
}

} // namespace tessiv::test
