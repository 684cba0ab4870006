// The audio setup page of the large and compact consoles: the channel strips over the input
// source tiles. The console page set builds the model's variant and asks it for its nine strips
// and thirteen tiles, each of the variant's own classes.
// (Placeholder until the audio setup page lands: the members the console page set uses; the
// strips and tiles are empty components.)
#pragma once

#include "console/ConsoleTypes.h"
#include "console/DeviceViews.h"
#include "core/Property_Base.h"
#include "transport/SyncMultiClient.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class AudioSetupPanel : public juce::Component
{
public:
    AudioSetupPanel(SyncMultiClient& treeClient, Property_Base<bool>& /*accessibleProperty*/, SvSyncTypes::Output& out)
        : client(treeClient), output(out)
    {
        setOpaque(false);
    }

    // Builds the strip of channel `index` (0 to 8), shows it and keeps it in `strips`; its
    // configure button emits `audioSetupSignal` with the index.
    virtual void AddStrip(int index, sigslot::signal_st<int>& audioSetupSignal) = 0;
    // Builds the tile of input source `kind` with its drag container, shows it and keeps it in
    // `sources`.
    virtual void AddSource(InputSourceType kind) = 0;

    SyncMultiClient& client;
    // The channel whose colour is being picked; -1 while the colour popup is closed.
    Property_Base<int> colourPickChannel { -1 };
    sigslot::signal_st<InputSourceType> sourceSignal;
    SvSyncTypes::Output& output;
    std::vector<std::unique_ptr<juce::Component>> strips;
    std::vector<std::unique_ptr<juce::Component>> sources;

protected:
    void Keep(std::vector<std::unique_ptr<juce::Component>>& list, std::unique_ptr<juce::Component> child)
    {
        addAndMakeVisible(*child);
        list.push_back(std::move(child));
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AudioSetupPanel)
};

class AudioSetupPanelBravix : public AudioSetupPanel
{
public:
    using AudioSetupPanel::AudioSetupPanel;
    void AddStrip(int, sigslot::signal_st<int>&) override { Keep(strips, std::make_unique<juce::Component>()); }
    void AddSource(InputSourceType) override { Keep(sources, std::make_unique<juce::Component>()); }
};

class AudioSetupPanelTamlo : public AudioSetupPanel
{
public:
    using AudioSetupPanel::AudioSetupPanel;
    void AddStrip(int, sigslot::signal_st<int>&) override { Keep(strips, std::make_unique<juce::Component>()); }
    void AddSource(InputSourceType) override { Keep(sources, std::make_unique<juce::Component>()); }
};
