// One message of the console tree's exchange, read strictly before anything applies it.
//
// Both sides write their messages with juce::ValueTreeSynchroniser, and the console link has no
// checksum: a chunk lost or repeated on the way still leaves a message of the announced length,
// with the bytes of its neighbours inside. A message is therefore taken only when its bytes are
// exactly what that writer makes of some change:
// - the change type (1 property changed, 2 full sync, 3 child added, 4 child removed, 5 child
//   moved, 6 property removed), then for all but a full sync the path of child indices;
// - counts, lengths and indices in their shortest compressed form, none negative;
// - names non-empty; text valid UTF-8 without a zero byte inside and ending in one;
// - values of a known kind and of the exact size that kind takes (an array's elements fill it);
// - trees with a non-empty type and no property twice;
// - nothing after the change.
// More than maxDepth levels of trees and arrays (each one a level) are refused. Nothing is allocated by a count
// or a length the message announces. Pure: no I/O, no threads; any bytes are accepted.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <optional>
#include <vector>

struct SyncChange
{
    enum class Type : std::uint8_t
    {
        propertyChanged = 1,
        fullSync = 2,
        childAdded = 3,
        childRemoved = 4,
        childMoved = 5,
        propertyRemoved = 6
    };

    static constexpr int maxDepth = 128;

    Type type = Type::fullSync;
    // Child indices from the root to the node the change is about (empty for a full sync).
    std::vector<int> path;
    // The child added or removed, or the child moved and where it goes.
    int index = 0;
    int newIndex = 0;

    // The change the bytes hold; nothing when they are not a message of the synchroniser's.
    static std::optional<SyncChange> read(const void* data, std::size_t size);

    // Whether applying the change to a mirror whose root is `root` does what the sender did:
    // the path leads to a node, and the child indices name children it has (an added child goes
    // at most one past the last). A full sync fits any mirror.
    bool fits(const juce::ValueTree& root) const;
};
