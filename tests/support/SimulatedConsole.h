// A simulated audio console on the in-memory HID backend. Its state is a juce::ValueTree kept
// by JUCE's own ValueTreeSynchroniser; it speaks the console's side of the HID link: messages
// cut into 255-byte chunks, the first starting with the length (32-bit little-endian), sent as
// input reports with id 4; chunks from the application arrive as output reports with id 3.
// It answers the 4-byte full-sync request with a full sync and applies every change message.
#pragma once

#include "platform/FakeHidBackend.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

namespace tessiv::test {

class SimulatedConsole : private juce::AsyncUpdater, private juce::ValueTree::Listener
{
public:
    struct Identity
    {
        std::uint16_t vendorId;
        std::uint16_t productId = 48;
        std::string serialNumber = "SIM-CONSOLE-1";
        std::string uniqueId = "sim-console-1";
        // Firmware version major.minor.patch (minor and patch 0-15), as the USB descriptor
        // reports it (a streaming console below 1.1.5 gets the older pads page).
        std::uint8_t major = 1, minor = 2, patch = 3;
    };

    SimulatedConsole(platform::FakeHidBackend& backend, Identity identity);
    ~SimulatedConsole() override;

    // The console's state; the root's type is "Sonvex". Changes made here go to the host.
    juce::ValueTree state;

    // Replaces the console's state, as it stands before the host connects.
    void loadState(const juce::ValueTree& root);
    // The tree an XML file holds (as juce::ValueTree writes it), or an invalid tree.
    static juce::ValueTree readState(const juce::File& xml);

    // One property change that a message from the host made: the node as its path of
    // "TYPE[index among its type]" from below the root, the property and its new value.
    // `filledIn`: the node lacked the property before (the host wrote its default into a node
    // that did not hold it), where the others change a value the console held.
    struct Write
    {
        juce::String node;
        juce::Identifier name;
        juce::var value;
        bool filledIn = false;
    };
    // Every property change the host's messages made, in order. Message thread.
    const std::vector<Write>& writesReceived() const { return writes; }
    std::vector<Write> writesReceived(const juce::Identifier& name) const;
    // Every property message the host sent, in order, whether it changed the console's value or
    // repeated the one it held (which writesReceived cannot show): a change sent twice is here
    // twice; `filledIn` as for writesReceived. Message thread.
    const std::vector<Write>& propertyMessagesReceived() const { return propertyMessages; }
    // Every child the host's messages added or removed, in order: "+" or "-", the child's path
    // as for writesReceived, and for an added child each property it arrived with, sorted by
    // name, as " name=value". Message thread.
    const std::vector<juce::String>& childMessagesReceived() const { return childMessages; }

    // Leaves out the n-th chunk from now that the console sends (0 = the next one).
    void dropOutgoingChunk(int n);
    // Sends the n-th chunk from now twice.
    void repeatOutgoingChunk(int n);
    // Leaves out the first chunk of the next full sync the console sends.
    void dropStartOfNextFullSync();
    // From the n-th chunk from now on (0 = the next one) the console's link stalls: what it
    // sends stays held, answers included, until released.
    void holdOutgoingFrom(int n);
    // Sends the first `count` held chunks, the link staying stalled after them; with -1, sends
    // every held chunk and ends the stall.
    void releaseHeld(int count = -1);
    int heldChunks() const { return (int) held.size(); }
    // Asks the host for a full sync of its mirror.
    void sendFullSyncRequest();
    // Sends raw chunks as they are (each padded or cut to 255 bytes).
    void sendRawChunk(const juce::MemoryBlock& chunk);

    int fullSyncRequestsReceived() const { return fullSyncRequests; }
    int messagesReceived() const { return messages; }
    int changesFailed() const { return failedChanges; }
    // The change messages (everything but full-sync requests) the host sent, in order.
    // Message thread.
    const std::vector<juce::MemoryBlock>& changesReceived() const { return changes; }
    // Output reports that did not carry report id 3.
    int foreignReports() const { return foreign; }
    int chunksSent() const { return sent; }
    bool deliveredEverything() const { return undelivered == 0; }

    std::shared_ptr<platform::FakeHidDevice> device;

    // A node's path from the root as the messages above name it: "SOUNDPADS[0]/PAD[2]", each
    // step the index among its parent's children of its type.
    static juce::String pathOf(const juce::ValueTree& node);

private:
    class Sync;

    void handleAsyncUpdate() override;
    void valueTreePropertyChanged(juce::ValueTree& node, const juce::Identifier& name) override;
    void watch(const juce::ValueTree& root);
    void sendMessage(const void* data, std::size_t size);
    void takeMessage(const juce::MemoryBlock& message);
    void notePropertyMessage(const juce::MemoryBlock& message, const juce::ValueTree& node);

    std::unique_ptr<Sync> sync;
    juce::MemoryBlock applying;
    // While a property change applies: its node and the names it held before.
    juce::ValueTree changingNode;
    juce::Array<juce::Identifier> namesBefore;

    std::mutex inboxLock;
    std::deque<juce::MemoryBlock> inbox;

    // Joining, message thread only.
    std::uint32_t expected = 0;
    juce::MemoryOutputStream joining;

    // The chunk to leave out or repeat, counted down as chunks leave; -1 for none.
    int damageAt = -1;
    bool repeatDamaged = false;
    bool dropFullSyncStart = false;
    // The chunk from which the link stalls, counted down as chunks leave; -1 for none.
    int holdAt = -1;
    bool holding = false;
    std::deque<std::vector<std::uint8_t>> held;
    std::vector<juce::MemoryBlock> changes;
    std::vector<Write> writes;
    std::vector<Write> propertyMessages;
    std::vector<juce::String> childMessages;
    juce::ValueTree watched;
    std::atomic<int> fullSyncRequests { 0 }, messages { 0 }, failedChanges { 0 }, foreign { 0 }, sent { 0 },
        undelivered { 0 };
};

} // namespace tessiv::test
