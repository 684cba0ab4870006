// The mixer part of a video console show: a cereal XML archive whose root is "cereal", holding
//   version                   the archive's format version (at most `audioMixerXmlVersion`)
//   audiosources              one entry per mixer source, in order (27)
//   audiosettings             its own version (at most `audioSettingsXmlVersion`), headphones,
//                             multitrack, bypass and output settings, masks
//   autoswitching             automatic switching: version, min_hold, autoswitch_items
// Each source entry holds: enable, position, name, level, listen, input_type, phantom_power,
// scene_mute, scene_mute_time, mix_sends (12 entries of level, mute, disabled, link), dsp
// (depth, sparkle, punch, advanced, enabled), compressor, deesser, noise_gate, hpf, eq, exciter
// and panning, each block with its "on" flag first and its parameters named as the record's
// (low_shelf, mid_bell, lx_tune, pan_l, ...).
//
// Reading throws cereal::Exception on malformed input, with a text that says what is wrong:
// a version newer than this program reads, the archive's or its audio settings', is refused
// before anything is applied; otherwise values read before a fault stay applied. Entries
// beyond the record's 27 sources and 13 switching links are read and dropped; sources without
// an entry keep their values. Every source's `index` is set to its position, 0 to 26.
#pragma once

namespace cereal {
class XMLInputArchive;
class XMLOutputArchive;
}
class CambrelInfo;

inline constexpr int audioMixerXmlVersion = 5;
inline constexpr int audioSettingsXmlVersion = 9;

void loadAudioMixerXml(cereal::XMLInputArchive& archive, CambrelInfo& info);

// Writes the record's mixer part in the layout loadAudioMixerXml reads, at the current version.
void saveAudioMixerXml(cereal::XMLOutputArchive& archive, const CambrelInfo& info);
