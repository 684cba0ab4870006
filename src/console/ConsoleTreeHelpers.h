// Two small helpers for the console state tree: the text a storage volume's state is stored as,
// and a walk over the children of one type of a node.
#pragma once

#include "console/EngineViews.h"
#include "console/SyncProperty.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

// The fields that hold a value, in order, joined by "|": a bool as "1" or "0", a double as
// juce::String writes it, a text as it is (a "|" in it becomes "/", so that the fields after it
// keep their places), a 64-bit integer in decimal digits. A field without a value (a variant
// left empty) is left out, separator and all.
juce::String storageVolumeStateToString(const SvSyncTypes::StorageVolume::State_t& state);

// The walk over the children of one type, forEachChildOfType, sits with the tree's other look-ups
// in console/SyncProperty.h, where the typed arrays reach it.
