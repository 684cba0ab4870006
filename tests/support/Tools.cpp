#include "support/Tools.h"

#include "support/SshTestServer.h"
#include "transport/OscCodec.h"

namespace tessiv::test {

juce::String md5Of(const juce::File& file)
{
    const auto out = toolOutput({ "/usr/bin/md5sum", file.getFullPathName() });
    return out ? out->upToFirstOccurrenceOf(" ", false, false)
               : juce::String("(md5sum failed: " + file.getFullPathName() + ")");
}

juce::File makeTempFolder(const juce::String& name)
{
    auto f = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile(name, "");
    f.createDirectory();
    return f;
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

} // namespace tessiv::test
