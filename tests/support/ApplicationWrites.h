// What the application wrote to a console's tree (a loopback console's state): every property
// change that reaches it but the console's own, which the test makes through consoleSets.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <vector>

namespace tessiv::test {

// The property changes that reach the console's tree but its own (made while `console` is set).
struct ApplicationWrites : juce::ValueTree::Listener
{
    explicit ApplicationWrites(juce::ValueTree root) : tree(root) { tree.addListener(this); }
    ~ApplicationWrites() override { tree.removeListener(this); }
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& p) override
    {
        if (! console)
            names.push_back(p);
    }
    // The console changes `node`'s `name` itself.
    void consoleSets(juce::ValueTree node, const juce::Identifier& name, const juce::var& v)
    {
        console = true;
        node.setProperty(name, v, nullptr);
        console = false;
    }
    std::size_t of(const juce::Identifier& name) const { return (std::size_t) std::count(names.begin(), names.end(), name); }
    juce::ValueTree tree;
    bool console = false;
    std::vector<juce::Identifier> names;
};

} // namespace tessiv::test
