// A simulated video console on 127.0.0.1: the OSC side of the console as the remote control
// meets it. Every packet it receives is decoded with liblo (an implementation of OSC that owes
// nothing to ours) and recorded; it answers the four full-state requests, confirms changes the
// way the console does (by sending the same message back), acts on the commands that change its
// lists (layers, stream profiles, media and overlay files, log preparation), answers a Wi-Fi scan
// from its scripted networks, sends its scripted show list, disk and device-settings reports, and
// streams meter values for the mix and sources last subscribed at a rate on its own clock.
// Answers are encoded with liblo too.
#pragma once

#include "support/ScriptedClock.h"
#include "support/SimulatedOscPeer.h"

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <functional>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace tessiv::test {

class SimulatedVideoConsole
{
public:
    // One decoded message: its address, its type tags and each argument as text.
    struct Message
    {
        std::string address;
        std::string types;
        std::vector<std::string> args;
        std::vector<std::string> blobs; // the bytes of each blob argument
        std::string text() const; // "address types arg arg ..."
    };

    // A stream profile as the console lists it under "/show/stream/<n>/".
    struct Profile
    {
        std::string name;
        std::string server;
        std::string streamKey;
        std::string bitRate { "stream_medium" };
        bool enabled = false;
    };

    // A file assigned to a media button or an overlay.
    struct File
    {
        std::string path;
        std::string name;
    };

    // One network of a Wi-Fi scan; `level` in hundredths.
    struct AccessPoint
    {
        std::string ssid;
        bool connected = false;
        int level = 0;
        bool secured = true;
    };

    // One line of the show list: the four texts of a "/showlist/<n>" report.
    struct ShowListEntry
    {
        std::string name;
        std::string file;
        std::string created;
        std::string modified;
    };

    // The micro-SD card as "/diskStatus/" reports it; sizes in bytes.
    struct Disk
    {
        bool present = true;
        std::string name;
        std::int64_t total = 0;
        std::int64_t used = 0;
    };

    static constexpr int maxProfiles = 25;
    static constexpr int numFiles = 7;

    // Its OSC link listens on `address` and `port` (0: a free one).
    explicit SimulatedVideoConsole(int port = 0, const std::string& address = "127.0.0.1");
    ~SimulatedVideoConsole();

    int port() const noexcept { return peer.port(); }
    SimulatedOscPeer& link() noexcept { return peer; }

    // What the console answers.
    void setDeviceName(const juce::String& name);
    void setShow(const juce::String& xml);
    void setLayouts(const juce::String& xml);
    // Sent after the name and the wired status in answer to "/device/refresh", in order.
    void setDeviceSettings(std::vector<Message> reports);
    // The networks the next scans find.
    void setAccessPoints(std::vector<AccessPoint> points);

    // The console's own lists, as its commands have left them.
    std::vector<Profile> profiles() const;
    std::vector<File> mediaFiles() const;
    std::vector<File> overlayFiles() const;

    // Messages received so far, decoded; packets liblo could not decode are counted apart.
    std::vector<Message> received() const;
    int undecodable() const;
    // Waits until at least `count` messages have been received; on the message thread the
    // message loop runs meanwhile.
    bool waitForMessages(std::size_t count, int maxMs = 30000) const;
    // Waits until a message to `address` has been received.
    bool waitForAddress(const std::string& address, int maxMs = 30000) const;

    // Sends one message; `types` holds 'i', 's', 'f' or 'b' per argument, given in order as
    // text (a blob as its bytes).
    bool send(const std::string& address, const std::string& types, const std::vector<std::string>& args);
    // The bytes of one "/meters/values" blob.
    static std::string metersBlob(int row, std::uint64_t mask, float level);
    static std::string metersBlob(int row, std::uint64_t mixMask, std::uint64_t inputMask, float level);

    // Reports as the console pushes them: the show list ("/showlist/clear", then one message per
    // show) and the disk ("/diskStatus/clear", then the card when there is one).
    bool sendShowList(const std::vector<ShowListEntry>& shows);
    bool sendDiskStatus(const Disk& disk);

    // From now on, `perSecond` "/meters/values" packets a second of the console's clock, for the
    // mix and sources of the last "/meters/mask" received, every value at `level`; 0 stops them.
    // Nothing goes out until a test moves the clock on.
    void streamMeters(int perSecond, float level);
    int metersSent() const;
    ScriptedClock& clock() noexcept { return ownClock; }

private:
    bool waitFor(const std::function<bool()>& heard, int maxMs) const;
    void onPacket(const juce::MemoryBlock& packet);
    void answer(const Message& m);
    // Each reports what the console's list now holds.
    void actOnProfiles(const Message& m);
    void actOnFiles(const Message& m, std::vector<File>& files, const std::string& list);
    void reportProfile(int number, const Profile& p);
    void sendMetersAt(std::int64_t k, int generation);

    ScriptedClock ownClock;
    SimulatedOscPeer peer;
    std::mutex sendLock; // one packet at a time: the clock's events and the answers both send
    mutable std::mutex lock;
    mutable std::condition_variable arrived;
    std::vector<Message> messages;
    int badPackets = 0;
    juce::String deviceName { "Console" };
    juce::String show { "<ZblShow name=\"Default\"/>" };
    juce::String layouts { "<layouts/>" };
    std::vector<Message> deviceSettings;
    std::vector<AccessPoint> accessPoints;
    std::vector<Profile> profileList;
    std::vector<File> media { numFiles };
    std::vector<File> overlays { numFiles };
    // The last subscription: its row byte and the two masks.
    int meterRow = 12;
    std::uint64_t meterMixMask = 0;
    std::uint64_t meterInputMask = 0;
    int meterRate = 0;
    float meterLevel = 0.0f;
    std::int64_t meterStart = 0;
    int meterGeneration = 0;
    int meterPackets = 0;
};

} // namespace tessiv::test
