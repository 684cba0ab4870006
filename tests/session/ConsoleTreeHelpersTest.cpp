/*
 * Checks how a storage volume's state becomes one line of text and how a tree's children of one
 * type are walked. The text cases go through five variant fields, including an empty text and a
 * field that holds no value at all, which a throwing conversion brings about. The walk cases count
 * and order the visits, and show when an empty callback matters.
 */
#include "console/ConsoleTreeHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <variant>

namespace {

using VolumeState = SvSyncTypes::StorageVolume::State_t;

// Leaves a field without a value, the one way a variant can be: a new text whose making throws.
struct ThrowsWhenMadeText
{
    operator juce::String() const { throw std::runtime_error("no text"); }
};

void leaveEmpty(VolumeState::Field& field)
{
    try
    {
        // emplace destroys the old value before it makes the new text, so the throw in between
        // leaves nothing in the field.
        field.emplace<juce::String>(ThrowsWhenMadeText {});
    }
    catch (const std::runtime_error&)
    {
    }
}

} // namespace

TEST(StorageVolumeStateText, FieldsAreJoinedInOrderAndEmptyOnesLeftOut)
{
    VolumeState s;
    s.fields = { true, 2.5, juce::String("a"), juce::int64 { -7 }, false };
    EXPECT_EQ(storageVolumeStateToString(s), "1|2.5|a|-7|0");
    EXPECT_EQ(s.toText(), "1|2.5|a|-7|0") << "the tree property writes the same text";

    // The first number needs more than 32 bits, so a narrowing on the way to text would show.
    s.fields = { juce::int64 { 1234567890123 }, 0.0, juce::String(), false, true };
    EXPECT_EQ(storageVolumeStateToString(s), "1234567890123|0||0|1") << "an empty text is a value";

    leaveEmpty(s.fields[2]);
    // The standard only allows a variant to lose its value here, it does not promise it, so the
    // precondition is asserted first.
    ASSERT_TRUE(s.fields[2].valueless_by_exception());
    EXPECT_EQ(storageVolumeStateToString(s), "1234567890123|0|0|1") << "four texts, three separators";

    s.fields = { juce::String("USB|1"), juce::int64 { 0 }, false, false, false };
    EXPECT_EQ(storageVolumeStateToString(s), "USB/1|0|0|0|0") << "a name never shifts the fields after it";
}

TEST(ConsoleTreeWalk, VisitsOnlyChildrenOfTheTypeInOrder)
{
    const juce::Identifier pad("PAD"), other("SHOW");
    juce::ValueTree root("ROOT");
    for (int i = 0; i < 5; ++i)
    {
        juce::ValueTree child(i % 2 == 0 ? pad : other);
        child.setProperty("n", i, nullptr);
        root.appendChild(child, nullptr);
    }
    juce::Array<int> seen;
    forEachChildOfType(root, pad, [&](juce::ValueTree t) {
        EXPECT_EQ(t.getParent(), root) << "the visit gets a handle on the child itself";
        seen.add((int) t["n"]);
    });
    EXPECT_EQ(seen, juce::Array<int>({ 0, 2, 4 }));

    int calls = 0;
    forEachChildOfType(root, juce::Identifier("NONE"), [&](juce::ValueTree) { ++calls; });
    forEachChildOfType(juce::ValueTree(), pad, [&](juce::ValueTree) { ++calls; });
    EXPECT_EQ(calls, 0);

    // An empty std::function throws when it is called, not when it is passed: the first PAD child
    // sets it off, while a walk without a match never calls it.
    EXPECT_THROW(forEachChildOfType(root, pad, {}), std::bad_function_call);
    EXPECT_NO_THROW(forEachChildOfType(root, juce::Identifier("NONE"), {}));
}
