// Small helpers around the command-line tools and codecs the tests compare with.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

namespace juce {
class OSCBundle;
class OSCMessage;
}

namespace tessiv::test {

// The MD5 digest of a file as md5sum prints it (lower-case hex), or a text saying it failed.
juce::String md5Of(const juce::File& file);

// An Intel HEX record with its checksum: length, offset, type and data given as hexadecimal
// text ("0100000011" gives ":0100000011EE").
std::string hexRecord(const std::string& body);

// A new, empty folder under the temporary folder, its name starting with `name`.
juce::File makeTempFolder(const juce::String& name);

// Removes `folder` and everything in it; true when nothing of it is left. Unlike
// juce::File::deleteRecursively, it also removes the sockets the peers leave there: JUCE takes a
// socket for a folder (its mode shares the folder's bit), fails to remove it as one, and so
// leaves the socket and the folder behind.
bool removeFolder(const juce::File& folder);

// A FIFO at `file` (mkfifo), as a volume or a folder of the user's can hold under any name.
// Whatever still waits to read it when the object goes (code that wrongly opened it as a file)
// is let go: the FIFO is opened for writing once and closed, which ends such a read at once.
class Fifo
{
public:
    explicit Fifo(const juce::File& file);
    ~Fifo();
    bool made() const noexcept { return ok; }
    // Lets a reader that waits in the FIFO's open go on, if there is one; the name stays.
    bool releasedAReader() const;
    // Writes `text` to a reader waiting in the FIFO's open, as its whole content; false while
    // nobody reads.
    bool answer(const juce::String& text) const;

    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

private:
    juce::File file;
    bool ok = false;
};

// Whether jq's test `filter` holds on the JSON file (`jq -e`).
bool jqHolds(const juce::File& file, const juce::String& filter);

// The bytes of a block, to compare with EXPECT_EQ.
std::vector<std::uint8_t> bytesOf(const juce::MemoryBlock& block);

// One OSC packet as our codec writes it, without the TCP length prefix.
juce::MemoryBlock encodeOsc(const juce::OSCMessage& message);
juce::MemoryBlock encodeOsc(const juce::OSCBundle& bundle);

} // namespace tessiv::test
