#include "support/Tools.h"

#include <cstdio>

#include "support/SshTestServer.h"
#include "transport/OscCodec.h"

#include <juce_osc/juce_osc.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <thread>

namespace tessiv::test {

juce::String md5Of(const juce::File& file)
{
    const auto out = toolOutput({ "/usr/bin/md5sum", file.getFullPathName() });
    return out ? out->upToFirstOccurrenceOf(" ", false, false)
               : juce::String("(md5sum failed: " + file.getFullPathName() + ")");
}

Fifo::Fifo(const juce::File& f) : file(f)
{
    ok = ::mkfifo(file.getFullPathName().toRawUTF8(), 0644) == 0;
}

Fifo::~Fifo()
{
    // A reader let go may open the FIFO again (the next reader of the same file): let go of
    // each, until nobody waits. Reached only when the code under test opened the FIFO.
    for (int k = 0; k < 1000 && releasedAReader(); ++k)
        std::this_thread::yield();
}

bool Fifo::answer(const juce::String& text) const
{
    if (! ok)
        return false;
    const int fd = ::open(file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const auto bytes = text.toStdString();
    const bool written = ::write(fd, bytes.data(), bytes.size()) == (ssize_t) bytes.size();
    ::close(fd);
    return written;
}

bool Fifo::releasedAReader() const
{
    // A reader blocked in open(2) goes on once a writer opens; closing then gives it end of file.
    // With nobody reading, the open fails at once (ENXIO) and nothing waits.
    if (! ok)
        return false;
    const int fd = ::open(file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool removeFolder(const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty())
        return true;
    std::error_code error;
    std::filesystem::remove_all(folder.getFullPathName().toStdString(), error);
    return ! error && ! folder.exists();
}

juce::File makeTempFolder(const juce::String& name)
{
    // mkdtemp picks and creates the name in one step: test processes running side by side never
    // share a folder.
    auto pattern = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile(name + "-XXXXXX")
                       .getFullPathName().toStdString();
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    // Open to read, as a folder made the usual way is: the peers a test starts read from it.
    ::chmod(pattern.c_str(), 0755);
    return juce::File(pattern);
}

bool jqHolds(const juce::File& file, const juce::String& filter)
{
    juce::ChildProcess p;
    if (! p.start(juce::StringArray { "/usr/bin/jq", "-e", filter, file.getFullPathName() }))
        return false;
    p.waitForProcessToFinish(10000);
    return p.getExitCode() == 0;
}

juce::MemoryBlock encodeOsc(const juce::OSCMessage& message)
{
    juce::MemoryOutputStream out;
    Osc::writeMessage(out, message);
    return out.getMemoryBlock();
}

juce::MemoryBlock encodeOsc(const juce::OSCBundle& bundle)
{
    juce::MemoryOutputStream out;
    Osc::writeBundle(out, bundle);
    return out.getMemoryBlock();
}

std::vector<std::uint8_t> bytesOf(const juce::MemoryBlock& block)
{
    auto* p = static_cast<const std::uint8_t*>(block.getData());
    return { p, p + block.getSize() };
}

std::string hexRecord(const std::string& body)
{
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < body.size(); i += 2)
        sum += (unsigned) std::stoul(body.substr(i, 2), nullptr, 16);
    char checksum[3];
    std::snprintf(checksum, sizeof checksum, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return ":" + body + checksum;
}

} // namespace tessiv::test
