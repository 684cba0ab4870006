// The audio setup page of a large or compact console on the page rig: a console whose tree has
// nine channels, sixteen input sources, nine effect sets and nine faders, the page built as the
// console host builds it, and helpers that read and write the console's side of the tree.
#pragma once

#include "console/DeviceViews.h"
#include "ui/console/audio_setup/AudioSetupPanel.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

namespace tessiv::test {

struct AudioSetupRig
{
    explicit AudioSetupRig(audiosetup::Model m = audiosetup::Model::large, int multiMode = 0) : model(m)
    {
        auto& s = rig.console.state;
        for (int i = 0; i < 9; ++i)
        {
            juce::ValueTree ch("CHANNEL");
            ch.setProperty("channelInputSource", -1, nullptr);
            s.appendChild(ch, nullptr);
        }
        for (int k = 0; k < 16; ++k)
        {
            juce::ValueTree src("INPUTSOURCE");
            src.setProperty("inputColour", juce::Colour(0xff000000).toString(), nullptr);
            src.setProperty("inputType", 0, nullptr);
            s.appendChild(src, nullptr);
        }
        for (int i = 0; i < 9; ++i)
            s.appendChild(juce::ValueTree("EFFECTS_PARAMETERS"), nullptr);
        juce::ValueTree faders("PHYSICALINTERFACE");
        for (int i = 0; i < 9; ++i)
            faders.appendChild(juce::ValueTree("FADER").setProperty("faderLevel", 0, nullptr), nullptr);
        s.appendChild(faders, nullptr);
        s.appendChild(juce::ValueTree("OUTPUT").setProperty("outputMultiMode", multiMode, nullptr), nullptr);
    }

    // Connects the console and builds the page at `size`.
    void build(juce::Rectangle<int> size = { 0, 0, 1000, 760 })
    {
        ASSERT_TRUE(rig.syncConsole());
        output = std::make_unique<SvSyncTypes::Output>(client());
        if (model == audiosetup::Model::large)
            page = std::make_unique<AudioSetupPanelBravix>(client(), accessible, *output);
        else
            page = std::make_unique<AudioSetupPanelTamlo>(client(), accessible, *output);
        page->AddStripsAndSources(configureChannel);
        page->setBounds(size);
    }

    SyncMultiClient& client() { return *rig.session->syncClient; }

    juce::ValueTree node(const char* type, int index) { return rig.console.state.getChild(indexOf(type, index)); }
    int indexOf(const char* type, int index)
    {
        int seen = 0;
        for (int c = 0; c < rig.console.state.getNumChildren(); ++c)
            if (rig.console.state.getChild(c).hasType(type) && seen++ == index)
                return c;
        return -1;
    }
    juce::ValueTree fader(int i) { return rig.console.state.getChildWithName("PHYSICALINTERFACE").getChild(i); }

    // What the console holds.
    int sourceOn(int channel) { return (int) node("CHANNEL", channel)["channelInputSource"]; }
    juce::uint32 colourOf(int source)
    {
        return juce::Colour::fromString(node("INPUTSOURCE", source)["inputColour"].toString()).getARGB();
    }

    void assign(int channel, int source)
    {
        node("CHANNEL", channel).setProperty("channelInputSource", source, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return (int) page->channels[(size_t) channel]->channelInputSource.get() == source; }));
    }
    void colour(int source, juce::uint32 argb)
    {
        node("INPUTSOURCE", source).setProperty("inputColour", juce::Colour(argb).toString(), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return page->inputSources[(size_t) source]->inputColour.get().getARGB() == argb; }));
    }
    // Waits until the console's channels hold `expected`.
    bool consoleHolds(const std::vector<int>& expected)
    {
        return pumpUntil([&] {
            for (int i = 0; i < 9; ++i)
                if (sourceOn(i) != expected[(size_t) i])
                    return false;
            return true;
        }, 10000);
    }

    audiosetup::Model model;
    PageRig rig;
    Property_Base<bool> accessible { true };
    sigslot::signal_st<int> configureChannel;
    std::unique_ptr<SvSyncTypes::Output> output;
    std::unique_ptr<AudioSetupPanel> page;
};

} // namespace tessiv::test
