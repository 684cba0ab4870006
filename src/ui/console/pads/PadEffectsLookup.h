// The voice-effect set of one effect pad, shared by everything that edits or shows it at once.
//
// The effect pad page, the voice-effects popup and its six editors (and the robot editor's type
// buttons) each follow the selected pad and bind to its set. An array view of every pad's set
// per binding would build all the sets each time; these look the one node up and keep one set
// per pad alive for as long as somebody holds it, so every binder of a pad shares one mirror.
// Message thread.
#pragma once

#include "console/EffectsParameters.h"
#include "transport/SyncMultiClient.h"

#include <memory>

// The set of pad `index` (its PADEFFECTS / EFFECTS_PARAMETERS node keyed by effectsIdx), or
// nullptr when the tree holds none or the index is no pad's. Its values keep to the ranges
// SvSyncTypes::PadEffects gives them.
std::shared_ptr<SvSyncEffects::EffectsParameters<false>> findPadEffects(SyncMultiClient& client, int index);

// The same, made in the tree (through the pad effects array, whose listeners hear of it) when it
// is missing; nullptr only for an index that is no pad's.
std::shared_ptr<SvSyncEffects::EffectsParameters<false>> obtainPadEffects(SyncMultiClient& client, int index);

// Makes `set` (pad `index`'s, from an array view that keeps it) the one that findPadEffects
// gives while it lives.
void sharePadEffects(SyncMultiClient& client, int index, const std::shared_ptr<SvSyncEffects::EffectsParameters<false>>& set);
