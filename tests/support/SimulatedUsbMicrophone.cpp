/*
 * Plays the device side of a USB microphone's request and answer protocol on the fake HID backend,
 * so tests can prepare its memory, break its answers and inspect what it was sent. An output
 * report is logged, matched by report id and length, answered from the stored values, passed
 * through an optional rewriter, then through the fault rules, and pushed back under the same
 * report id. One mutex guards the stored values, log, faults and counters. It is released before
 * the rewriter runs and before an input report is pushed, so code called there may use the
 * accessors without deadlocking.
 */
#include "support/SimulatedUsbMicrophone.h"
#include "support/DeviceAnswers.h"

#include <algorithm>

namespace tessiv::test {

namespace {

// Lengths count the bytes after the report id. A processing request is 28 bytes: code, operation
// and 26 data bytes, which is why stored blocks and parameters are held at 26.
constexpr std::size_t commandLength = 27;
constexpr std::size_t processingLength = 28;
constexpr std::size_t dataLength = 26;

} // namespace

// The product id selects the report ids: 35 takes commands on report 10 and processing requests on
// 6, other products use 8 and 4.
SimulatedUsbMicrophone::SimulatedUsbMicrophone(platform::FakeHidBackend& b, Identity id, ScriptedClock* c)
    : identity(std::move(id)),
      commandReportId(identity.productId == 35 ? 10 : 8),
      processingReportId(identity.productId == 35 ? 6 : 4),
      backend(b),
      clock(c)
{
    platform::HidDeviceDescription d;
    d.uniqueId = identity.uniqueId;
    d.vendorId = identity.vendorId;
    d.productId = identity.productId;
    d.usagePage = 0xFF00;
    // Packs the version with major in the high byte and one nibble each for minor and patch: 2.5.1
    // becomes 0x0251. Minor or patch above 15 loses its upper bits.
    d.releaseNumber = (std::uint16_t) ((identity.major << 8) | ((identity.minor & 0xF) << 4) | (identity.patch & 0xF));
    d.serialNumber = identity.serialNumber;
    d.maxInputReportSize = 64;
    device = backend.attach(d);
    device->onOutputReport = [this](std::uint8_t reportId, const std::uint8_t* data, std::size_t size) {
        receive(reportId, data, size);
    };
}

SimulatedUsbMicrophone::~SimulatedUsbMicrophone()
{
    // The output callback captures this, so output is stopped before the members it uses are
    // destroyed. A test may have detached the device already, hence the check that follows.
    device->stopOutput();
    if (device->attached)
        backend.detach(identity.uniqueId);
}

void SimulatedUsbMicrophone::setSetting(std::uint8_t command, std::uint8_t value)
{
    std::lock_guard<std::mutex> l(lock);
    settings[command] = value;
}

bool SimulatedUsbMicrophone::hasSetting(std::uint8_t command) const
{
    std::lock_guard<std::mutex> l(lock);
    return settings.count(command) != 0;
}

// An absent setting reads as 0, the same as a stored 0; hasSetting tells them apart.
std::uint8_t SimulatedUsbMicrophone::setting(std::uint8_t command) const
{
    std::lock_guard<std::mutex> l(lock);
    auto it = settings.find(command);
    return it == settings.end() ? 0 : it->second;
}

// After removal a read of this command is answered with status 0, until a write request or
// setSetting creates the setting again.
void SimulatedUsbMicrophone::removeSetting(std::uint8_t command)
{
    std::lock_guard<std::mutex> l(lock);
    settings.erase(command);
}

// An index outside the array throws from at(), including a negative one, which converts to a huge
// size_t.
void SimulatedUsbMicrophone::setKnob(int k, std::uint8_t value)
{
    std::lock_guard<std::mutex> l(lock);
    knobs.at((std::size_t) k) = value;
}

std::uint8_t SimulatedUsbMicrophone::knob(int k) const
{
    std::lock_guard<std::mutex> l(lock);
    return knobs.at((std::size_t) k);
}

void SimulatedUsbMicrophone::setFloatMode(std::uint8_t value)
{
    std::lock_guard<std::mutex> l(lock);
    floatMode = value;
}

void SimulatedUsbMicrophone::setParameter(std::uint8_t code, std::uint8_t index, std::vector<std::uint8_t> data)
{
    // Pads with zeros or truncates to 26 bytes, so that answerProcessing can copy the whole entry
    // behind the two header bytes of its answer without overrunning it.
    data.resize(dataLength, 0);
    std::lock_guard<std::mutex> l(lock);
    parameters[{ code, index }] = std::move(data);
}

std::vector<std::uint8_t> SimulatedUsbMicrophone::parameter(std::uint8_t code, std::uint8_t index) const
{
    std::lock_guard<std::mutex> l(lock);
    auto it = parameters.find({ code, index });
    return it == parameters.end() ? std::vector<std::uint8_t>(dataLength, 0) : it->second;
}

void SimulatedUsbMicrophone::setBlock(std::uint8_t code, std::vector<std::uint8_t> data)
{
    data.resize(dataLength, 0);
    std::lock_guard<std::mutex> l(lock);
    blocks[code] = std::move(data);
}

std::vector<std::uint8_t> SimulatedUsbMicrophone::block(std::uint8_t code) const
{
    std::lock_guard<std::mutex> l(lock);
    auto it = blocks.find(code);
    return it == blocks.end() ? std::vector<std::uint8_t>(dataLength, 0) : it->second;
}

// Reads four bytes, lowest first, from a padded copy: 10 27 00 00 gives 10000 and FF FF FF FF
// gives -1. The offset must lie within 0 to 22.
std::int32_t SimulatedUsbMicrophone::parameterWord(std::uint8_t code, std::uint8_t index, int offset) const
{
    const auto d = parameter(code, index);
    const auto* p = d.data() + offset;
    return (std::int32_t) ((std::uint32_t) p[0] | ((std::uint32_t) p[1] << 8) | ((std::uint32_t) p[2] << 16)
                           | ((std::uint32_t) p[3] << 24));
}

// Replaces the whole parameter: the word takes bytes 0 to 3 and the other 22 become zero, so words
// at later offsets are lost.
void SimulatedUsbMicrophone::setParameterWord(std::uint8_t code, std::uint8_t index, std::int32_t word)
{
    const auto u = (std::uint32_t) word;
    setParameter(code, index, { (std::uint8_t) u, (std::uint8_t) (u >> 8), (std::uint8_t) (u >> 16), (std::uint8_t) (u >> 24) });
}

// The key is the report id and the first byte of the answer. The first `after` matching answers
// pass unharmed, then `times` answers get the fault; zero or less keeps it until clearFaults. With
// after 2 and times 1, the third answer alone is affected. Setting a rule again for the same key
// replaces it, counters included.
void SimulatedUsbMicrophone::setFault(std::uint8_t reportId, std::uint8_t command, Fault fault, int delayMs, int times,
                                      int after)
{
    std::lock_guard<std::mutex> l(lock);
    faults[{ reportId, command }] = { fault, delayMs, times, after };
}

void SimulatedUsbMicrophone::rewriteAnswers(Rewrite r)
{
    // Shared ownership lets receive keep the function alive while it runs outside the lock, even
    // if a test replaces it meanwhile. An empty function removes the rewriting.
    auto shared = r ? std::make_shared<const Rewrite>(std::move(r)) : nullptr;
    std::lock_guard<std::mutex> l(lock);
    rewrite = std::move(shared);
}

void SimulatedUsbMicrophone::clearFaults()
{
    std::lock_guard<std::mutex> l(lock);
    faults.clear();
}

std::vector<SimulatedUsbMicrophone::Request> SimulatedUsbMicrophone::requests() const
{
    std::lock_guard<std::mutex> l(lock);
    return log;
}

// Returns at most the first `bytes` bytes of each report on the command id, in order of arrival.
// Reports of the wrong length are included, since logging precedes the length check.
std::vector<std::vector<std::uint8_t>> SimulatedUsbMicrophone::commands(std::size_t bytes) const
{
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& r : requests())
        if (r.reportId == commandReportId)
            out.emplace_back(r.bytes.begin(), r.bytes.begin() + (std::ptrdiff_t) std::min(bytes, r.bytes.size()));
    return out;
}

std::vector<std::vector<std::uint8_t>> SimulatedUsbMicrophone::processingRequests(std::size_t bytes) const
{
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& r : requests())
        if (r.reportId == processingReportId)
            out.emplace_back(r.bytes.begin(), r.bytes.begin() + (std::ptrdiff_t) std::min(bytes, r.bytes.size()));
    return out;
}

// Leaves the malformed count as it is.
void SimulatedUsbMicrophone::clearRequests()
{
    std::lock_guard<std::mutex> l(lock);
    log.clear();
}

int SimulatedUsbMicrophone::malformedRequests() const
{
    std::lock_guard<std::mutex> l(lock);
    return malformed;
}

void SimulatedUsbMicrophone::receive(std::uint8_t reportId, const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> r(data, data + size);
    {
        std::lock_guard<std::mutex> l(lock);
        // Logged before any check, so malformed and unanswered requests show up in requests() too.
        log.push_back({ reportId, r });
    }
    std::vector<std::uint8_t> answer;
    // The length is tested before a handler indexes into the report. Command 78 on report 2 is
    // answered here with the float mode; a report matching no branch is counted as malformed and
    // gets no answer.
    if (reportId == commandReportId && r.size() == commandLength)
        answer = answerCommand(r);
    else if (reportId == 2 && r.size() == commandLength && r[0] == 78)
    {
        std::lock_guard<std::mutex> l(lock);
        answer.assign(commandLength, 0);
        answer[0] = 78;
        answer[1] = answerAccepted;
        answer[2] = floatMode;
    }
    else if (reportId == processingReportId && r.size() == processingLength)
        answer = answerProcessing(r);
    else
    {
        std::lock_guard<std::mutex> l(lock);
        ++malformed;
        return;
    }
    std::shared_ptr<const Rewrite> rewriter;
    {
        std::lock_guard<std::mutex> l(lock);
        rewriter = rewrite;
    }
    if (rewriter != nullptr)
    {
        answer = (*rewriter)(reportId, r, std::move(answer));
        // An empty result drops the answer without using up a fault rule. deliver also relies on
        // this, as it reads the first byte.
        if (answer.empty())
            return;
    }
    deliver(reportId, std::move(answer));
}

std::vector<std::uint8_t> SimulatedUsbMicrophone::answerCommand(const std::vector<std::uint8_t>& r)
{
    std::vector<std::uint8_t> a(commandLength, 0);
    a[0] = r[0];
    std::lock_guard<std::mutex> l(lock);
    // Command 12 carries a knob index in byte 2 and a value in byte 3. Writes and reads both
    // return the value now held: 12, 0, 1, 40 sets knob 1 and answers 12, accepted, 1, 40. An
    // index above 2 leaves the status at 0.
    if (r[0] == 12)
    {
        const auto k = r[2];
        if (k > 2)
            return a;
        a[1] = answerAccepted;
        a[2] = k;
        if (r[1] == 0)
            knobs[k] = r[3];
        a[3] = knobs[k];
        return a;
    }
    // Byte 1 equal to 0 means write, anything else read. A write creates a missing setting and its
    // answer omits the value, whereas reading a missing one returns status 0.
    if (r[1] == 0)
    {
        settings[r[0]] = r[2];
        a[1] = answerAccepted;
        return a;
    }
    auto it = settings.find(r[0]);
    if (it == settings.end())
        return a;
    a[1] = answerAccepted;
    a[2] = it->second;
    return a;
}

std::vector<std::uint8_t> SimulatedUsbMicrophone::answerProcessing(const std::vector<std::uint8_t>& r)
{
    std::vector<std::uint8_t> a(processingLength, 0);
    a[0] = r[0];
    const auto code = r[0];
    if (code > 7)
        return a;
    std::lock_guard<std::mutex> l(lock);
    a[1] = answerAccepted;
    // Operations 0 and 1 write and read a block, 2 and 3 a parameter whose index is in byte 2.
    // Reading an entry that was never stored is accepted and returns zeros.
    switch (r[1])
    {
        case 0: blocks[code].assign(r.begin() + 2, r.end()); break;
        case 1:
        {
            auto it = blocks.find(code);
            if (it != blocks.end())
                std::copy(it->second.begin(), it->second.end(), a.begin() + 2);
            break;
        }
        case 2:
        {
            auto& d = parameters[{ code, r[2] }];
            // The index takes one byte of the request, leaving 25 for data; the resize adds a zero
            // to restore the stored length of 26.
            d.assign(r.begin() + 3, r.end());
            d.resize(dataLength, 0);
            break;
        }
        case 3:
        {
            auto it = parameters.find({ code, r[2] });
            if (it != parameters.end())
                std::copy(it->second.begin(), it->second.end(), a.begin() + 2);
            break;
        }
        default: a[1] = 0; break;
    }
    return a;
}

void SimulatedUsbMicrophone::deliver(std::uint8_t reportId, std::vector<std::uint8_t> answer)
{
    FaultRule rule { Fault::none, 0, 0, 0 };
    {
        std::lock_guard<std::mutex> l(lock);
        auto it = faults.find({ reportId, answer[0] });
        // A rule still waiting uses up one `after` and leaves `rule` at none, so this answer goes
        // out normally.
        if (it != faults.end() && it->second.after > 0)
            --it->second.after;
        else if (it != faults.end())
        {
            // Copied first, because the erase below may destroy the entry.
            rule = it->second;
            if (it->second.times > 0 && --it->second.times == 0)
                faults.erase(it);
        }
    }
    switch (rule.fault)
    {
        case Fault::none: push(reportId, answer); return;
        case Fault::silent: return;
        // The answer is captured by value for the delayed push. Without a clock nothing is
        // scheduled, which acts like silent.
        case Fault::late:
            if (clock != nullptr)
                clock->after(rule.delayMs, [this, reportId, answer] { push(reportId, answer); });
            return;
        case Fault::refused:
            answer[1] = answerRefused;
            push(reportId, answer);
            return;
        // Keeps the command and status bytes and drops the payload.
        case Fault::cut:
            answer.resize(std::min<std::size_t>(answer.size(), 2));
            push(reportId, answer);
            return;
    }
}

// Puts the report id in front, so a 27-byte answer goes out as 28 bytes. Callers must not hold the
// lock, as a listener may react by calling back into this object.
void SimulatedUsbMicrophone::push(std::uint8_t reportId, const std::vector<std::uint8_t>& answer)
{
    std::vector<std::uint8_t> report;
    report.reserve(answer.size() + 1);
    report.push_back(reportId);
    report.insert(report.end(), answer.begin(), answer.end());
    device->pushInputReport(reportId, report.data(), report.size());
}

} // namespace tessiv::test
