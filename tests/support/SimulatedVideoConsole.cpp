/*
 * Plays the console's end of an OSC link: onPacket decodes an incoming packet with liblo, has it
 * answered and then logs it for the waiting test. answer() chooses the reply by address and passes
 * commands on stream profiles and files to actOnProfiles and actOnFiles, which change the stored
 * lists and report the result. State is guarded by `lock`, and the code releases it before calling
 * send(), which builds a packet and has `sendLock` of its own. Meter values come from a chain of
 * events on the console's own clock, where one event schedules the next and a generation number
 * ends an older chain.
 */
#include "support/SimulatedVideoConsole.h"

#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <lo/lo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tessiv::test {

std::string SimulatedVideoConsole::Message::text() const
{
    // The space after the address is there even without type tags: an empty "/show" request reads
    // "/show ", which matters when a test compares whole texts.
    auto t = address + " " + types;
    for (const auto& a : args)
        t += " " + a;
    return t;
}

SimulatedVideoConsole::SimulatedVideoConsole(int port, const std::string& address) : peer(port, address)
{
    // The handler is set in the constructor body, when the members it uses exist: `peer` is
    // declared, and so constructed, before the mutexes, the condition variable and the lists.
    peer.setPacketHandler([this](const juce::MemoryBlock& p) { onPacket(p); });
}

SimulatedVideoConsole::~SimulatedVideoConsole()
{
    // The handler holds `this`, and members declared after `peer` are destroyed before it, so the
    // handler is taken away while they are still alive.
    peer.setPacketHandler({});
}

void SimulatedVideoConsole::setDeviceName(const juce::String& name)
{
    std::lock_guard<std::mutex> l(lock);
    deviceName = name;
}

void SimulatedVideoConsole::setShow(const juce::String& xml)
{
    std::lock_guard<std::mutex> l(lock);
    show = xml;
}

void SimulatedVideoConsole::setLayouts(const juce::String& xml)
{
    std::lock_guard<std::mutex> l(lock);
    layouts = xml;
}

void SimulatedVideoConsole::setDeviceSettings(std::vector<Message> reports)
{
    std::lock_guard<std::mutex> l(lock);
    deviceSettings = std::move(reports);
}

void SimulatedVideoConsole::setAccessPoints(std::vector<AccessPoint> points)
{
    std::lock_guard<std::mutex> l(lock);
    accessPoints = std::move(points);
}

// Returns a copy, as the other list accessors do, so the caller can walk it while packets keep
// changing the original.
std::vector<SimulatedVideoConsole::Profile> SimulatedVideoConsole::profiles() const
{
    std::lock_guard<std::mutex> l(lock);
    return profileList;
}

std::vector<SimulatedVideoConsole::File> SimulatedVideoConsole::mediaFiles() const
{
    std::lock_guard<std::mutex> l(lock);
    return media;
}

std::vector<SimulatedVideoConsole::File> SimulatedVideoConsole::overlayFiles() const
{
    std::lock_guard<std::mutex> l(lock);
    return overlays;
}

std::vector<SimulatedVideoConsole::Message> SimulatedVideoConsole::received() const
{
    std::lock_guard<std::mutex> l(lock);
    return messages;
}

int SimulatedVideoConsole::undecodable() const
{
    std::lock_guard<std::mutex> l(lock);
    return badPackets;
}

// Calls `heard` with `lock` held on both paths, so it reads `messages` directly. It must not call
// received() or another locking accessor: the mutex is not recursive, and the thread would wait
// for itself.
bool SimulatedVideoConsole::waitFor(const std::function<bool()>& heard, int maxMs) const
{
    // On the message thread the loop runs meanwhile: what the application sends may wait for a
    // posted call (its connection is opened on another thread and handed over through the loop).
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr
        && juce::MessageManager::getInstanceWithoutCreating()->isThisTheMessageThread())
        return pumpUntil([&] {
            // The lock is held for one check at a time, which leaves onPacket free to log a
            // message between two checks.
            std::lock_guard<std::mutex> l(lock);
            return heard();
        },
                         maxMs);
    // Off the message thread a blocking wait will do. wait_for tests the condition before it
    // sleeps, so a message already logged returns at once, and at the timeout it returns the
    // condition's last value.
    std::unique_lock<std::mutex> l(lock);
    return arrived.wait_for(l, std::chrono::milliseconds(maxMs), heard);
}

// `count` is the total since construction, not since the call: with 3 messages logged, waiting for
// one more means asking for 4. Packets that could not be decoded do not count.
bool SimulatedVideoConsole::waitForMessages(std::size_t count, int maxMs) const
{
    return waitFor([&] { return messages.size() >= count; }, maxMs);
}

// A message logged before the call satisfies the wait too, so waiting a second time for the same
// address returns at once. To see a repeat, wait on the message count.
bool SimulatedVideoConsole::waitForAddress(const std::string& address, int maxMs) const
{
    return waitFor([&] {
        return std::any_of(messages.begin(), messages.end(), [&](const Message& m) { return m.address == address; });
    },
                   maxMs);
}

// Answers before it logs, and the waits look at the log. A test woken by "/show/stream/add"
// therefore finds the new profile in profiles() already. `lock` is not held during answer(), which
// takes it itself.
void SimulatedVideoConsole::onPacket(const juce::MemoryBlock& packet)
{
    int result = 0;
    // liblo takes a non-const pointer, hence the cast. A packet it cannot parse gives null; such a
    // packet is counted, gets no answer and does not enter the log.
    lo_message m = lo_message_deserialise(const_cast<void*>(packet.getData()), packet.getSize(), &result);
    if (m == nullptr)
    {
        std::lock_guard<std::mutex> l(lock);
        ++badPackets;
        arrived.notify_all();
        return;
    }
    Message decoded;
    decoded.address = lo_get_path(const_cast<void*>(packet.getData()), (ssize_t) packet.getSize());
    const char* types = lo_message_get_types(m);
    decoded.types = types != nullptr ? types : "";
    lo_arg** argv = lo_message_get_argv(m);
    // liblo's arguments lie in the packet on 4-byte boundaries, while lo_arg (a union with 64-bit
    // members) asks for 8: each value is copied out rather than read through the union.
    const auto bytesOf = [&](std::size_t k) { return reinterpret_cast<const char*>(argv[k]); };
    // One text is pushed per type tag, "?" for a tag without a case, so args[k] always belongs to
    // types[k]. The handlers rely on this when they index `args` after checking `types` alone.
    for (std::size_t k = 0; k < decoded.types.size(); ++k)
    {
        switch (decoded.types[k])
        {
            case 'i':
            {
                std::int32_t value = 0;
                std::memcpy(&value, bytesOf(k), sizeof value);
                decoded.args.push_back(std::to_string(value));
                break;
            }
            case 'f':
            {
                float value = 0.0f;
                std::memcpy(&value, bytesOf(k), sizeof value);
                // juce::String writes 0.5 as "0.5", where std::to_string would give "0.500000".
                decoded.args.push_back(juce::String(value).toStdString());
                break;
            }
            case 's': decoded.args.push_back(bytesOf(k)); break;
            case 'b':
            {
                // The argument's text carries the size, and the bytes go to `blobs`, which counts
                // blobs rather than arguments: with types "ib" the blob is args[1] but blobs[0].
                const auto size = (std::size_t) lo_blob_datasize((lo_blob) argv[k]);
                decoded.args.push_back(std::to_string(size) + " bytes");
                decoded.blobs.emplace_back(static_cast<const char*>(lo_blob_dataptr((lo_blob) argv[k])), size);
                break;
            }
            default: decoded.args.push_back("?"); break;
        }
    }
    // The type string and the argument pointers belong to the message and end with it; `decoded`
    // holds copies by now.
    lo_message_free(m);
    answer(decoded);
    std::lock_guard<std::mutex> l(lock);
    messages.push_back(decoded);
    arrived.notify_all();
}

namespace {

// The number at the start of `text` and what follows its "/" (C atoi rules: 0 without digits).
int leadingNumber(const std::string& text, std::string& rest)
{
    // "3/name" gives 3 and "name", "3" gives 3 and an empty rest, and "clear" gives 0, which the
    // callers' range checks turn away.
    const auto slash = text.find('/');
    rest = slash == std::string::npos ? std::string() : text.substr(slash + 1);
    return std::atoi(text.c_str());
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    // Searching backwards from position 0 can match at the start alone, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

} // namespace

// The first matching branch wins, so order matters: "/wifiAPs/scan" has to come before the branch
// that takes the rest of "/wifiAPs/" without an answer. The last branch echoes a message with a
// single text or integer, and what matches nothing stays unanswered.
void SimulatedVideoConsole::answer(const Message& m)
{
    juce::String name, showText, layoutText;
    std::vector<Message> settings;
    std::vector<AccessPoint> networks;
    {
        // Copies what the answers need in one go, so that send() runs without the lock and the
        // actOn methods can take it themselves.
        std::lock_guard<std::mutex> l(lock);
        name = deviceName;
        showText = show;
        layoutText = layouts;
        settings = deviceSettings;
        networks = accessPoints;
    }
    if (m.address == "/device/refresh")
    {
        send("/device/name", "s", { name.toStdString() });
        // An OSC 'i' is a signed 32-bit integer, so a value with its top bit set travels as
        // negative text: 0xffffff00 becomes "-256", and send() turns that back into the same bits.
        send("/device/wired/status", "iii", { std::to_string((int) 0xc0a80164u), std::to_string((int) 0xffffff00u), "0" });
        for (const auto& r : settings)
            send(r.address, r.types, r.args);
    }
    else if (m.address == "/device/timeGet")
        send("/device/timeDateTime", "iiiiii", { "1", "0", "2024", "12", "0", "0" });
    else if (m.address == "/show")
        send("/show", "s", { showText.toStdString() });
    else if (m.address == "/pipLayouts")
        send("/pipLayouts", "s", { layoutText.toStdString() });
    else if (m.address == "/show/addSceneLayer" && m.types == "is")
        send("/show/scene/" + m.args[0] + "/layer/1/name", "s", { "" });
    else if (m.address == "/logs/prepare")
    {
        send("/logs/state", "i", { "1" });
        send("/logs/state", "i", { "2" });
    }
    else if (startsWith(m.address, "/show/stream/"))
        actOnProfiles(m);
    else if (startsWith(m.address, "/show/MediaFiles") || m.address == "/show/moveMediaFile")
        actOnFiles(m, media, "MediaFiles");
    else if (startsWith(m.address, "/show/OverlayFiles") || m.address == "/show/moveOverlayFile")
        actOnFiles(m, overlays, "OverlayFiles");
    else if (m.address == "/meters/mask")
    {
        // The blob is a row byte and two 8-byte masks, low byte first, at offsets 1 and 9. Bytes
        // 0x05, 0x01 at offset 1 give 0x105: bits 0, 2 and 8. A blob of another size leaves the
        // last subscription in place.
        if (m.blobs.size() == 1 && m.blobs[0].size() == 17)
        {
            const auto* b = reinterpret_cast<const std::uint8_t*>(m.blobs[0].data());
            std::uint64_t mix = 0, inputs = 0;
            for (int k = 0; k < 8; ++k)
            {
                mix |= (std::uint64_t) b[1 + k] << (8 * k);
                inputs |= (std::uint64_t) b[9 + k] << (8 * k);
            }
            // The three values are stored under one lock, so a meter event does not mix the row of
            // one subscription with the masks of another.
            std::lock_guard<std::mutex> l(lock);
            meterRow = b[0];
            meterMixMask = mix;
            meterInputMask = inputs;
        }
    }
    else if (m.address == "/wifiAPs/scan")
    {
        send("/wifiAPs/clear", "", {});
        for (std::size_t k = 0; k < networks.size(); ++k)
        {
            const auto& n = networks[k];
            send("/wifiAPs/" + std::to_string(k + 1), "siiii",
                 { n.ssid, n.connected ? "1" : "0", std::to_string(n.level), "0", n.secured ? "1" : "0" });
        }
        send("/wifiAPs/scanComplete", "", {});
    }
    else if (m.address == "/wifiAPs/connect" || startsWith(m.address, "/wifiAPs/") || m.address == "/device/button")
    {
    }
    else if (m.types.size() == 1 && (m.types == "s" || m.types == "i"))
        send(m.address, m.types, m.args); // the console confirms a value by sending it back
}

// The stream key is left out of the report; a test reads it through profiles().
void SimulatedVideoConsole::reportProfile(int number, const Profile& p)
{
    const auto prefix = "/show/stream/" + std::to_string(number) + "/";
    send(prefix + "name", "s", { p.name });
    send(prefix + "enabled", "s", { p.enabled ? "true" : "false" });
    send(prefix + "server", "s", { p.server });
    send(prefix + "bit_rate", "s", { p.bitRate });
}

void SimulatedVideoConsole::actOnProfiles(const Message& m)
{
    // 13 is the length of "/show/stream/", which answer() has already matched, so the rest may be
    // empty but substr cannot throw.
    const auto rest = m.address.substr(13);
    if (rest == "add" && m.types == "s")
    {
        Profile added;
        added.name = m.args[0];
        int number = 0;
        {
            std::lock_guard<std::mutex> l(lock);
            if ((int) profileList.size() >= maxProfiles)
                return; // the console holds no more
            profileList.push_back(added);
            number = (int) profileList.size();
        }
        reportProfile(number, added);
        return;
    }
    if (rest == "delete" && m.types == "i")
    {
        std::vector<Profile> left;
        {
            std::lock_guard<std::mutex> l(lock);
            const int n = std::atoi(m.args[0].c_str());
            if (n < 1 || n > (int) profileList.size())
                return;
            // Numbers on the wire start at 1. Deleting 2 of 3 turns the old profile 3 into 2, so
            // the numbers a client holds are out of date and the whole list is sent again, from a
            // copy taken under the lock.
            profileList.erase(profileList.begin() + (n - 1));
            left = profileList;
        }
        // The console lists its profiles again from the start.
        send("/show/stream/clear", "", {});
        for (std::size_t k = 0; k < left.size(); ++k)
            reportProfile((int) k + 1, left[k]);
        return;
    }
    std::string leaf;
    const int n = leadingNumber(rest, leaf);
    if (m.types != "s")
        return;
    {
        std::lock_guard<std::mutex> l(lock);
        if (n < 1 || n > (int) profileList.size())
            return; // no such profile: nothing to confirm
        auto& p = profileList[(size_t) n - 1];
        const auto& v = m.args[0];
        // A leaf without a branch here changes nothing but is still confirmed by the send below.
        // For "enabled", any text other than "true" switches the profile off.
        if (leaf == "name")
            p.name = v;
        else if (leaf == "server")
            p.server = v;
        else if (leaf == "stream_key")
            p.streamKey = v;
        else if (leaf == "bit_rate")
            p.bitRate = v;
        else if (leaf == "enabled")
            p.enabled = v == "true";
    }
    send(m.address, m.types, m.args);
}

// `files` refers to the member `media` or `overlays`, so it is touched under `lock`. It keeps its
// numFiles entries throughout: a move takes one out and puts one in, and an assignment overwrites
// in place, which is why checking against numFiles is enough.
void SimulatedVideoConsole::actOnFiles(const Message& m, std::vector<File>& files, const std::string& list)
{
    const auto report = [&](int index, const File& f) {
        const auto prefix = "/show/" + list + "/" + std::to_string(index + 1) + "/";
        send(prefix + "name", "s", { f.name });
        send(prefix + "file_path", "s", { f.path });
    };
    if (startsWith(m.address, "/show/move"))
    {
        if (m.types != "ii")
            return;
        const int from = std::atoi(m.args[0].c_str()) - 1, to = std::atoi(m.args[1].c_str()) - 1;
        std::vector<File> now;
        {
            std::lock_guard<std::mutex> l(lock);
            if (from < 0 || to < 0 || from >= numFiles || to >= numFiles)
                return;
            // `to` is the position after the removal. Moving 2 to 4 in A B C D (from 1, to 3)
            // leaves A C D, then A C D B. The file is copied first because erase destroys it.
            const auto moved = files[(size_t) from];
            files.erase(files.begin() + from);
            files.insert(files.begin() + to, moved);
            now = files;
        }
        // Positions outside this range have not changed. A move onto itself reports its one
        // position.
        for (int k = std::min(from, to); k <= std::max(from, to); ++k)
            report(k, now[(size_t) k]);
        return;
    }
    const auto prefix = "/show/" + list + "/";
    // answer() matches without the final "/", so an address such as "/show/MediaFiles" gets this
    // far and is dropped without a confirmation.
    if (! startsWith(m.address, prefix))
        return;
    std::string leaf;
    const int n = leadingNumber(m.address.substr(prefix.size()), leaf);
    if (n < 1 || n > numFiles)
        return;
    // The two texts come as path, then name, the member order of File. The answer is two separate
    // reports, name first, rather than an echo.
    if (leaf.empty() && m.types == "ss")
    {
        // An assignment, or a removal with two empty texts.
        const File f { m.args[0], m.args[1] };
        {
            std::lock_guard<std::mutex> l(lock);
            files[(size_t) n - 1] = f;
        }
        report(n - 1, f);
        return;
    }
    if (m.types.size() != 1)
        return;
    if (m.types == "s" && (leaf == "name" || leaf == "file_path"))
    {
        std::lock_guard<std::mutex> l(lock);
        auto& f = files[(size_t) n - 1];
        (leaf == "name" ? f.name : f.path) = m.args[0];
    }
    send(m.address, m.types, m.args);
}

// Builds one packet from texts. Numbers go through std::stol and std::stof, which throw on text
// that holds none, and pairing stops at the shorter of `types` and `args`. Returns false when
// liblo cannot serialise the message, otherwise what the peer returns.
bool SimulatedVideoConsole::send(const std::string& address, const std::string& types, const std::vector<std::string>& args)
{
    lo_message m = lo_message_new();
    // Adding a blob to a message does not hand over ownership, so the blobs are collected here and
    // freed at the end.
    std::vector<lo_blob> blobs;
    for (std::size_t k = 0; k < types.size() && k < args.size(); ++k)
    {
        switch (types[k])
        {
            case 'i': lo_message_add_int32(m, (int32_t) std::stol(args[k])); break;
            case 'f': lo_message_add_float(m, std::stof(args[k])); break;
            case 's': lo_message_add_string(m, args[k].c_str()); break;
            case 'b':
                blobs.push_back(lo_blob_new((int32_t) args[k].size(), args[k].data()));
                lo_message_add_blob(m, blobs.back());
                break;
            default: break;
        }
    }
    std::size_t size = 0;
    // With a null buffer liblo allocates the packet with malloc and sets its size, hence the
    // std::free below once the bytes have been copied into the MemoryBlock.
    void* bytes = lo_message_serialise(m, address.c_str(), nullptr, &size);
    bool ok = false;
    if (bytes != nullptr)
    {
        std::lock_guard<std::mutex> l(sendLock);
        ok = peer.sendPacket(juce::MemoryBlock(bytes, size));
    }
    std::free(bytes);
    lo_message_free(m);
    for (auto* b : blobs)
        lo_blob_free(b);
    return ok;
}

std::string SimulatedVideoConsole::metersBlob(int row, std::uint64_t mask, float level)
{
    return metersBlob(row, mask, mask, level);
}

// Layout: four floats, the row byte, then for each mask its 8 bytes and four floats per bit set
// among the low 27. Mix mask 0x5 with input mask 0x1 gives 16 + 1 + 8 + 32 + 8 + 16 = 81 bytes.
// Higher bits go out in the mask but add no values.
std::string SimulatedVideoConsole::metersBlob(int row, std::uint64_t mixMask, std::uint64_t inputMask, float level)
{
    std::string b;
    const auto put = [&b](const void* p, std::size_t n) { b.append(static_cast<const char*>(p), n); };
    const float meter[4] { level, level, level, level };
    put(meter, sizeof meter); // little-endian machines only, like the console
    b.push_back((char) row);
    for (const auto mask : { mixMask, inputMask })
    {
        put(&mask, 8);
        for (int s = 0; s < 27; ++s)
            if ((mask >> s) & 1u)
                put(meter, sizeof meter);
    }
    return b;
}

bool SimulatedVideoConsole::sendShowList(const std::vector<ShowListEntry>& shows)
{
    bool ok = send("/showlist/clear", "", {});
    for (std::size_t k = 0; k < shows.size(); ++k)
    {
        const auto& s = shows[k];
        // send() stands before `&& ok`, so later entries still go out after one has failed, while
        // the result stays false.
        ok = send("/showlist/" + std::to_string(k + 1), "ssss", { s.name, s.file, s.created, s.modified }) && ok;
    }
    return ok;
}

bool SimulatedVideoConsole::sendDiskStatus(const Disk& disk)
{
    bool ok = send("/diskStatus/clear", "", {});
    if (disk.present)
        ok = send("/diskStatus/1/disk", "ssss", { "uSD", disk.name, std::to_string(disk.total), std::to_string(disk.used) }) && ok;
    return ok;
}

// Each call raises the generation, so an event still queued from an earlier stream finds a
// different number and does nothing. A rate of 0 or less stops there, with no new event.
void SimulatedVideoConsole::streamMeters(int perSecond, float level)
{
    int generation = 0;
    {
        std::lock_guard<std::mutex> l(lock);
        meterRate = std::max(perSecond, 0);
        meterLevel = level;
        meterStart = ownClock.nowMs();
        generation = ++meterGeneration;
        if (meterRate == 0)
            return;
    }
    // The rate is above 0 here. The first packet is due one period after the start, at 25 a second
    // after 40 ms.
    ownClock.at(meterStart + 1000 / perSecond, [this, generation] { sendMetersAt(1, generation); });
}

// `k` is the packet's number within its stream, counted from 1. A matching generation also means
// meterRate is not 0, since a stop changes both under the same lock.
void SimulatedVideoConsole::sendMetersAt(std::int64_t k, int generation)
{
    std::string blob;
    std::int64_t next = 0;
    {
        std::lock_guard<std::mutex> l(lock);
        if (generation != meterGeneration)
            return; // stopped or restarted since
        blob = metersBlob(meterRow, meterMixMask, meterInputMask, meterLevel);
        ++meterPackets;
        // Due times from the start, so that a second holds exactly the rate's packets.
        next = meterStart + (k + 1) * 1000 / meterRate;
    }
    send("/meters/values", "b", { blob });
    ownClock.at(next, [this, k, generation] { sendMetersAt(k + 1, generation); });
}

// Counts over every stream since construction; a restart does not set it back, so compare two
// readings.
int SimulatedVideoConsole::metersSent() const
{
    std::lock_guard<std::mutex> l(lock);
    return meterPackets;
}

} // namespace tessiv::test
