/*
 * Gives a client a bare root and listens on it, so that a property change counts as an application
 * write unless consoleSets is making it.
 */
#include "TreeUnderTest.h"

namespace tessiv::test {

TreeUnderTest::TreeUnderTest()
{
    // Both handles refer to one node, so what the client changes is heard at root.
    client.tree = root;
    root.addListener(this);
}

TreeUnderTest::~TreeUnderTest()
{
    root.removeListener(this);
}

juce::ValueTree TreeUnderTest::node(const juce::Identifier& type, int index)
{
    while (countChildrenOfType(root, type) <= index)
        root.appendChild(juce::ValueTree(type), nullptr);
    return getChildOfTypeAt(root, type, index);
}

void TreeUnderTest::consoleSets(const juce::Identifier& type, int index, const juce::Identifier& name,
                                const juce::var& value)
{
    auto n = node(type, index);
    // Listeners run inside setProperty, so the flag has to cover just that call; it is restored on
    // leaving the scope.
    const juce::ScopedValueSetter<bool> console(fromConsole, true);
    n.setProperty(name, value, nullptr);
}

std::vector<juce::var> TreeUnderTest::writesOf(const juce::Identifier& name) const
{
    std::vector<juce::var> values;
    for (const auto& w : writes)
        if (w.name == name)
            values.push_back(w.value);
    return values;
}

void TreeUnderTest::valueTreePropertyChanged(juce::ValueTree& n, const juce::Identifier& name)
{
    if (! fromConsole)
        writes.push_back({ n, name, n[name] });
}

} // namespace tessiv::test
