// A console tree that the application's client holds directly, for tests of what binds to it:
// changes the test makes through `consoleSets` stand for the console's (they arrive on the
// message thread as the synchroniser applies them); every other change of a property is an
// application write, recorded in `writes`.
#pragma once

#include "console/SvIds.h"
#include "console/SyncProperty.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace tessiv::test {

class TreeUnderTest : private juce::ValueTree::Listener
{
public:
    struct Write
    {
        juce::ValueTree node;
        juce::Identifier name;
        juce::var value;
    };

    TreeUnderTest();
    ~TreeUnderTest() override;

    SyncMultiClient client;
    juce::ValueTree root { SvIds::Sonvex };

    // The index-th child of `type` under the root, with the children before it made first.
    juce::ValueTree node(const juce::Identifier& type, int index = 0);
    // A change made by the console.
    void consoleSets(const juce::Identifier& type, int index, const juce::Identifier& name, const juce::var& value);

    // Application writes of `name` since the last clear.
    std::vector<juce::var> writesOf(const juce::Identifier& name) const;
    std::vector<Write> writes;

private:
    void valueTreePropertyChanged(juce::ValueTree& node, const juce::Identifier& name) override;
    bool fromConsole = false;
};

} // namespace tessiv::test
