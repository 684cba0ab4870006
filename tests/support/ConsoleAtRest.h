// The audio consoles' first states that the walks through the real window start from.
// Only programs that link the application include it.
#pragma once

#include "console/EffectsParameters.h"

#include "support/AppOnScreen.h"

namespace tessiv::test {

// An audio console at rest as the walks through its pages want it: in pad transfer mode with its
// storage ready (a card with recordings), four pads of each type in bank 1 (sound, effect, MIDI,
// mixer on ducking) and the voice effects of the effect pad, nine channels on sources 0 to 8.
inline juce::ValueTree consoleWithPadsAtRest()
{
    auto root = bridgedConsoleAtRest();
    auto system = root.getChildWithName("SYSTEM");
    system.setProperty("transferModeType", 2, nullptr);
    for (auto child : system)
        if (child.hasType("STORAGEVOLUME"))
        {
            child.setProperty("storageVolumeState", "1000|500|1|1|1", nullptr);
            break;
        }
    root.getOrCreateChildWithName("SHOWCONTROL", nullptr).setProperty("showControlImport", -1, nullptr);
    root.getOrCreateChildWithName("GUI", nullptr).setProperty("selectedBank", 0, nullptr);
    root.getOrCreateChildWithName("DUCKER", nullptr).setProperty("duckerDepth", -6.0, nullptr);
    root.removeChild(root.getChildWithName("SOUNDPADS"), nullptr);
    juce::ValueTree pads("SOUNDPADS");
    const char* names[] = { "Intro", "Voices", "Note", "Duck" };
    // The pad types' numbers: sound 1, effect 2, mixer 3, MIDI trigger 4.
    const int types[] = { 1, 2, 4, 3 };
    for (int i = 0; i < 4; ++i)
    {
        juce::ValueTree pad("PAD");
        pad.setProperty("padIdx", i, nullptr)
            .setProperty("padType", types[i], nullptr)
            .setProperty("padName", names[i], nullptr)
            .setProperty("padColourIndex", i, nullptr);
        if (i == 0)
            pad.setProperty("padFilePath", "/Application/emmc-data/pads/1/sound.wav", nullptr);
        if (i == 2)
            pad.setProperty("padTriggerControl", 20, nullptr)
                .setProperty("padTriggerChannel", 1, nullptr)
                .setProperty("padTriggerOn", 127, nullptr)
                .setProperty("padTriggerOff", 0, nullptr);
        if (i == 3)
            pad.setProperty("padMixerMode", 4, nullptr);
        pads.appendChild(pad, nullptr);
    }
    root.appendChild(pads, nullptr);
    root.removeChild(root.getChildWithName("PADEFFECTS"), nullptr);
    juce::ValueTree effects("PADEFFECTS");
    effects.appendChild(juce::ValueTree("EFFECTS_PARAMETERS")
                            .setProperty("effectsIdx", 1, nullptr)
                            .setProperty("robotOn", false, nullptr)
                            .setProperty("pitchShiftOn", true, nullptr)
                            .setProperty("pitchShiftSemitones", 7.0, nullptr),
                        nullptr);
    root.appendChild(effects, nullptr);
    int channel = 0;
    for (auto child : root)
        if (child.hasType("CHANNEL") && channel < 9)
            child.setProperty("channelInputSource", channel++, nullptr);
    // The build's texts, as a console reports them (a case's undo would otherwise take away a
    // text the console never had, which the application then fills in with its default by rule).
    root.getOrCreateChildWithName("BUILD", nullptr)
        .setProperty("buildMixerVersion", "2.4.1", nullptr)
        .setProperty("buildMixerModulesGitSha", "9f3c2a1", nullptr);
    // Each channel's voice effects, as a console holds them (the application fills in a set a
    // console lacks the first time it shows that channel's effects, which is no gesture).
    const int channels = channel + 1;
    for (int k = 0; k < channels; ++k)
        root.appendChild(juce::ValueTree("EFFECTS_PARAMETERS"), nullptr);
    {
        SyncMultiClient scratch;
        scratch.tree = root;
        for (int k = 0; k < channels; ++k)
            SvSyncEffects::EffectsParameters<false> set(scratch, SyncPath { "EFFECTS_PARAMETERS" }, k, k);
    }
    return root;
}

// The same for a streaming console: its mix preset, its selected channel and its stream mixes.
inline juce::ValueTree streamingConsoleWithPadsAtRest()
{
    auto root = consoleWithPadsAtRest();
    root.getOrCreateChildWithName("AUDIO", nullptr).setProperty("activeVocaloMixPreset", 0, nullptr);
    root.getChildWithName("SYSTEM").setProperty("systemChannelSelected", 0, nullptr);
    for (int i = 0; i < 16; ++i)
        root.appendChild(juce::ValueTree("VOCALOSTREAMMIX").setProperty("streammixmixLevel", 0.71f, nullptr), nullptr);
    return root;
}

} // namespace tessiv::test
