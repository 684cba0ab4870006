/*
 * Turns the normal answers of simulated USB microphones and wireless devices into hostile ones,
 * and sorts the requests they received into gets and writes. A plan pairs a name with a function
 * from the normal answer to the hostile one; answerHostile hooks it into the device behind a
 * filter, and answerNormally clears the hook. Both halves rest on isGet: answers to anything it
 * does not recognise pass through unchanged, and the write and get lists split one request log by
 * it.
 */
#include "support/HostileUsbAndWireless.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tessiv::test::hostile {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t accepted = 'A';

// A value answer: the device says it took the request, whatever it held before.
void accept(Bytes& a)
{
    // An answer shorter than two bytes has no status byte to overwrite and stays as it is.
    if (a.size() >= 2)
        a[1] = accepted;
}

// Every data byte (from 2 on) `b`.
AnswerPlan everyByte(const std::string& name, std::uint8_t b)
{
    return { "every data byte " + name, [b](Bytes a) {
                accept(a);
                // The min keeps the start within an answer of 0 or 1 byte, where begin() + 2 would
                // lie past the end; the filled range is then empty.
                std::fill(a.begin() + (std::ptrdiff_t) std::min<std::size_t>(2, a.size()), a.end(), b);
                return a;
            } };
}

// Every four data bytes the 32-bit word `w`, little-endian.
AnswerPlan everyWord(const std::string& name, std::uint32_t w)
{
    return { "every data word " + name, [w](Bytes a) {
                accept(a);
                // The word restarts every four bytes from byte 2: 0x7f800000 puts 00 00 80 7f in
                // bytes 2 to 5 and 00 again in byte 6. A last partial word gets only the low
                // bytes.
                for (std::size_t i = 2; i < a.size(); ++i)
                    a[i] = (std::uint8_t) (w >> (8 * ((i - 2) % 4)));
                return a;
            } };
}

std::uint32_t floatBits(float f)
{
    std::uint32_t u = 0;
    // Copying the bytes reads the bit pattern, where a cast would convert the value: 1.0f gives
    // 0x3f800000, not 1.
    std::memcpy(&u, &f, sizeof u);
    return u;
}

std::vector<AnswerPlan> makeValuePlans()
{
    std::vector<AnswerPlan> plans;
    // Just past the small enumerations (3: a gain step, 6 and 8: a frame rate and a routing,
    // 11: a fine gain, 33: a Trimora step), a byte that reads negative, and the largest ones.
    for (int b : { 3, 6, 8, 11, 33, 0x65, 0x7f, 0x80, 0xfe, 0xff })
        plans.push_back(everyByte(std::to_string(b), (std::uint8_t) b));
    for (const auto& i : integers())
        plans.push_back(everyWord(i.name, (std::uint32_t) i.value));
    for (const auto& n : numbers())
    {
        const auto f = (float) n.value;
        plans.push_back(everyWord("float " + n.name, floatBits(f)));
    }
    for (const auto& t : texts())
    {
        // Held as a std::string and captured by value, since the plan runs long after this loop.
        // The bytes go in from byte 2, cut without a terminator when the answer is full and padded
        // with zeros when it is longer: a 3-byte text in an 8-byte answer fills bytes 2 to 4 and
        // zeroes 5 to 7.
        const auto text = t.value.toStdString();
        plans.push_back({ "text " + t.name, [text](Bytes a) {
                             accept(a);
                             for (std::size_t i = 2; i < a.size(); ++i)
                                 a[i] = i - 2 < text.size() ? (std::uint8_t) text[i - 2] : 0;
                             return a;
                         } });
    }
    return plans;
}

std::vector<AnswerPlan> makeAnswerPlans()
{
    // The value plans keep the answer's length and come first; those added below change its shape
    // and do not call accept, so a cut answer keeps the device's own status.
    auto plans = makeValuePlans();
    for (std::size_t n : { 1, 2, 3 })
        plans.push_back({ "cut to " + std::to_string(n) + " bytes", [n](Bytes a) {
                             a.resize(std::min(n, a.size()));
                             return a;
                         } });
    plans.push_back({ "one byte short", [](Bytes a) {
                         // A one-byte answer is left whole, so this plan never makes one empty.
                         if (a.size() > 1)
                             a.pop_back();
                         return a;
                     } });
    // HostileValues' malformed answers, with the echo kept so that they are taken as the answer.
    for (const auto& bad : answers(27))
    {
        // The list of 27 bytes serves only for the names and for this test; the bytes sent are
        // built again when an answer comes.
        if (bad.value.empty())
            continue;
        plans.push_back({ "malformed: " + bad.name, [name = bad.name](Bytes a) {
                             // Rebuilt for the length of the actual answer and found again by
                             // name, so a case must carry the same name at every length. Without a
                             // match m stays empty and an empty answer goes out.
                             Bytes m;
                             for (const auto& candidate : answers(a.size()))
                                 if (candidate.name == name)
                                     m = candidate.value;
                             if (! m.empty() && ! a.empty())
                                 m[0] = a[0];
                             return m;
                         } });
    }
    return plans;
}

bool selected(const Gets& which, std::uint8_t reportId, const Bytes& request)
{
    // A field left unset matches everything, so a default Gets selects every get, and a command
    // alone selects it under any report id.
    if (which.reportId.has_value() && *which.reportId != reportId)
        return false;
    return ! which.command.has_value() || (! request.empty() && request[0] == *which.command);
}

template <class Device>
void install(Device& device, const AnswerPlan& plan, Gets which)
{
    // The plan and the selection are copied because the lambda runs after install returns. The
    // device is held by reference, so it must stay at the same address while the rewriter is set.
    device.rewriteAnswers([&device, plan, which](std::uint8_t reportId, const Bytes& request, Bytes answer) {
        if (! isGet(device, reportId, request) || ! selected(which, reportId, request))
            return answer;
        return plan.rewrite(std::move(answer));
    });
}

template <class Device>
std::vector<Bytes> writesOf(const Device& device, std::size_t bytes)
{
    std::vector<Bytes> out;
    // Whatever isGet does not recognise counts as a write, including requests under two bytes and
    // unknown report ids. Order and repeats are kept.
    for (const auto& r : device.requests())
        if (! isGet(device, r.reportId, r.bytes))
        {
            // The report id goes in front and does not count towards `bytes`: report 9 with
            // request 4 2 7 and a limit of 2 gives 9 4 2.
            Bytes w { r.reportId };
            w.insert(w.end(), r.bytes.begin(), r.bytes.begin() + (std::ptrdiff_t) std::min(bytes, r.bytes.size()));
            out.push_back(std::move(w));
        }
    return out;
}

template <class Device>
std::vector<std::pair<std::uint8_t, std::uint8_t>> getsOf(const Device& device)
{
    std::vector<std::pair<std::uint8_t, std::uint8_t>> out;
    for (const auto& r : device.requests())
        if (isGet(device, r.reportId, r.bytes))
        {
            // Reading byte 0 needs no check of its own, as isGet refuses requests under two bytes.
            // The pair holds the two values a Gets selects by.
            const std::pair<std::uint8_t, std::uint8_t> g { r.reportId, r.bytes[0] };
            // A linear search rather than a set, so that each pair stands once, in the order first
            // asked.
            if (std::find(out.begin(), out.end(), g) == out.end())
                out.push_back(g);
        }
    return out;
}

} // namespace

const std::vector<AnswerPlan>& answerPlans()
{
    // Built at the first call and kept, so references to the plans stay valid; valuePlans builds a
    // new list each time.
    static const auto plans = makeAnswerPlans();
    return plans;
}

std::vector<AnswerPlan> valuePlans()
{
    return makeValuePlans();
}

void answerHostile(SimulatedWirelessDevice& device, const AnswerPlan& plan, Gets which)
{
    install(device, plan, which);
}

void answerHostile(SimulatedUsbMicrophone& device, const AnswerPlan& plan, Gets which)
{
    install(device, plan, which);
}

void answerNormally(SimulatedWirelessDevice& device)
{
    device.rewriteAnswers(nullptr);
}

void answerNormally(SimulatedUsbMicrophone& device)
{
    device.rewriteAnswers(nullptr);
}

// The unnamed device only picks the overload, which lets the templates above call isGet alike for
// both kinds. A get command missing from the switch would be listed as a write and its answer
// never rewritten.
bool isGet(const SimulatedWirelessDevice&, std::uint8_t reportId, const Bytes& r)
{
    if (r.size() < 2)
        return false;
    switch (reportId)
    {
        // A relayed set names its setting in byte 1, never 1.
        case 9: return r[1] == 1;
        // Under this report the command in byte 0 alone marks a get; byte 1 may hold anything.
        case 1: return r[0] == 66 || r[0] == 85 || r[0] == 54 || r[0] == 56 || r[0] == 118 || r[0] == 119;
        case 15: return r[0] == 0 && r[1] == 1;
        default: return false;
    }
}

bool isGet(const SimulatedUsbMicrophone& device, std::uint8_t reportId, const Bytes& r)
{
    if (r.size() < 2)
        return false;
    // The command report's id differs between devices, so it is read from the device. This test
    // comes first: were the processing report to share one of these ids, a 3 in byte 1 would not
    // count as a get.
    if (reportId == device.commandReportId || reportId == 2)
        return r[1] == 1;
    if (reportId == device.processingReportId)
        return r[1] == 1 || r[1] == 3;
    return false;
}

std::vector<Bytes> writesTo(const SimulatedWirelessDevice& device, std::size_t bytes)
{
    return writesOf(device, bytes);
}

std::vector<Bytes> writesTo(const SimulatedUsbMicrophone& device, std::size_t bytes)
{
    return writesOf(device, bytes);
}

std::vector<std::pair<std::uint8_t, std::uint8_t>> getsAsked(const SimulatedWirelessDevice& device)
{
    return getsOf(device);
}

std::vector<std::pair<std::uint8_t, std::uint8_t>> getsAsked(const SimulatedUsbMicrophone& device)
{
    return getsOf(device);
}

const std::vector<Product>& usbMicrophones()
{
    // The studio condenser stands here under both its ids, 76 and 84, so a walk over the list
    // meets each.
    static const std::vector<Product> products {
        { "camera microphone", 28 }, { "gaming dynamic", 51 }, { "condenser plus", 53 },
        { "gaming studio", 58 },     { "gaming condenser", 62 }, { "broadcast dynamic", 74 },
        { "studio condenser", 76 },  { "studio condenser (second id)", 84 }, { "audio interface", 35 },
    };
    return products;
}

const std::vector<Product>& wirelessDevices()
{
    static const std::vector<Product> products {
        { "entry receiver", 70 },          { "entry transmitter", 68 },
        { "small receiver", 106 },         { "small transmitter", 105 },
        { "second-generation receiver", 31 }, { "second-generation transmitter", 30 },
        { "professional receiver", 88 },   { "professional transmitter", 86 },
        { "third-generation receiver", 97 }, { "third-generation transmitter", 95 },
    };
    return products;
}

// Bytes are printed in decimal, each followed by a space: one write of 9 4 2 reads "[9 4 2 ] ",
// and no writes at all read "none".
std::string writesText(const std::vector<std::vector<std::uint8_t>>& writes)
{
    std::string s;
    for (const auto& w : writes)
    {
        s += "[";
        for (auto b : w)
            s += std::to_string(b) + " ";
        s += "] ";
    }
    return s.empty() ? "none" : s;
}

} // namespace tessiv::test::hostile
