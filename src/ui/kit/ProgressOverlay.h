// A layer over the whole main window that dims it and shows the progress panel in the middle,
// for the long jobs that block the window (an export, a pad transfer). The owner drives it by
// setting `info`, `barVisible`, `progress` and `panelBounds`, and shows or hides it.
#pragma once

#include "ui/kit/ProgressComponent.h"

#include <memory>

class ProgressOverlay : public juce::Component
{
public:
    ProgressOverlay();
    ~ProgressOverlay() override;

    void resized() override;
    void paint(juce::Graphics&) override;

    Property_Base<ProgressLookAndFeel> info;
    Property_Base<bool> barVisible { false };
    Property_Base<double> progress { -1.0 };
    // Where the panel is, in the overlay (normally 400 x 126 in its middle).
    Property_Base<juce::Rectangle<int>> panelBounds;
    std::unique_ptr<ProgressComponent> panel;

private:
    sigslot::scoped_connection boundsConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProgressOverlay)
};
