// The main window's content.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class TessivEngine;
class OutputDeviceWatcher;
class ApplicationSettings;
class ResetDeviceLockout;

class MainComponent final : public juce::Component
{
public:
    static constexpr int width = 1200;
    static constexpr int height = 649;

    MainComponent(TessivEngine& engine, ApplicationSettings& settings, OutputDeviceWatcher& watcher,
                  Property_Base<bool>& dimmed, sigslot::signal_st<>& restartRequested,
                  Property_Base<juce::Colour>& windowColour);
    ~MainComponent() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void paintOverChildren(juce::Graphics&) override;

private:
    TessivEngine& engine;
    Property_Base<bool>& dimmed;
    juce::Label noDevice;
    // Covers the window while an audio console resets itself.
    std::unique_ptr<ResetDeviceLockout> resetLockout;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainComponent)
};
