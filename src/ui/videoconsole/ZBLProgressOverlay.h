// The video console's blocking progress display: it covers its owner's area, darkens it and
// shows a status text with a thin progress bar, with a "CLOSE" button once the job has finished,
// or with the text alone. Owners drive it only through its five properties:
// - progress: message and progress, finished false, shown true (again as the job advances);
// - end: message, finished true, shown true; "CLOSE" sets shown false;
// - notice: message, textOnly true, progress -1, shown true; the owner later sets shown false.
// The bar is visible exactly while finished and textOnly are both false, the button exactly
// while finished is true, the overlay exactly while shown is true. It hides itself only through
// its button. Message thread only.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class ZBLProgressOverlay : public juce::Component
{
public:
    ZBLProgressOverlay();
    ~ZBLProgressOverlay() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    Property_Base<bool> shown { false };
    Property_Base<bool> finished { false };
    Property_Base<bool> textOnly { false };
    Property_Base<juce::String> message;
    // Completed fraction, handed to the bar as it is (-1: the bar's endless form).
    Property_Base<float> progress { 0.0f };
    double progressValue = 0.0;
    juce::ProgressBar progressBar { progressValue };
    juce::TextButton closeButton;

private:
    void ApplyVisibility(bool isShown);

    std::vector<sigslot::scoped_connection> links;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZBLProgressOverlay)
};
