// The pad storage the pads pages' tests stand in for: a temporary folder that a mount table of
// the test's own lists as a mounted volume, and the console's side of the remount handshake.
#pragma once

#include "console/PadAssigner.h"
#include "console/SvIds.h"

#include "support/FixtureTree.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <utility>

namespace tessiv::test {

// Makes `assigner` take `volume` (a folder below `fixture`) for a mounted volume of its own
// device, and write it without flushing a file system.
inline void mountStandInPadVolume(PadAssigner& assigner, const FixtureTree& fixture, const juce::File& volume)
{
    volume.createDirectory();
    assigner.flushVolume = [](const juce::File&) {};
    fixture.write("mountinfo", "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                               "98 22 8:17 / " + volume.getFullPathName().toStdString()
                                   + " rw,nosuid shared:50 - vfat /dev/sdb1 rw\n");
    assigner.mountTable.mountInfoPath = fixture.path("mountinfo");
    assigner.mountTable.deviceOf = [mounted = volume.getFullPathName().toStdString()](const std::string& p)
    { return std::optional<std::uint64_t>(p == mounted ? 0x811 : 0x801); };
}

// The console's side of the pad storage handshake: while `answering`, it clears
// remountPadStorage on a later turn; otherwise the request waits until answerNow().
struct ConsoleRemountsPadStorage : juce::ValueTree::Listener
{
    explicit ConsoleRemountsPadStorage(juce::ValueTree root) : tree(root) { tree.addListener(this); }
    ~ConsoleRemountsPadStorage() override { tree.removeListener(this); }
    void valueTreePropertyChanged(juce::ValueTree& node, const juce::Identifier& p) override
    {
        if (p != SvIds::remountPadStorage || ! (bool) node[p])
            return;
        asked = node;
        if (answering)
            answerNow();
    }
    void answerNow()
    {
        if (! asked.isValid())
            return;
        juce::ValueTree n = std::exchange(asked, {});
        juce::MessageManager::callAsync([n]() mutable { n.setProperty(SvIds::remountPadStorage, false, nullptr); });
    }
    juce::ValueTree tree;
    juce::ValueTree asked;
    bool answering = true;
};

} // namespace tessiv::test
