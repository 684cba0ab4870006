// Two small helpers for the console state tree: the text a storage volume's state is stored as,
// and a walk over the children of one type of a node.
#pragma once

#include "console/EngineViews.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// The fields that hold a value, in order, joined by "|": a bool as "1" or "0", a double as
// juce::String writes it, a text as it is (a "|" in it becomes "/", so that the fields after it
// keep their places), a 64-bit integer in decimal digits. A field without a value (a variant
// left empty) is left out, separator and all.
juce::String storageVolumeStateToString(const SvSyncTypes::StorageVolume::State_t& state);

// Calls `visit` with each child of `node` whose type is `type`, in child order; nothing for an
// invalid node. An empty `visit` throws std::bad_function_call at the first match.
void forEachChildOfType(const juce::ValueTree& node, const juce::Identifier& type,
                        const std::function<void(juce::ValueTree)>& visit);
