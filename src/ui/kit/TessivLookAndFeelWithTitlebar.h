// The main window's look: the application's look plus its own title bar.
#pragma once

#include "core/Property_Base.h"
#include "ui/kit/TessivLookAndFeel.h"

class TessivLookAndFeelWithTitlebar : public TessivLookAndFeel
{
public:
    // `windowColour` fills the title bar; nothing is filled while it is fully transparent.
    explicit TessivLookAndFeelWithTitlebar(Property_Base<juce::Colour>& windowColour);
    ~TessivLookAndFeelWithTitlebar() override;

    void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                    int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;

private:
    Property_Base<juce::Colour>& windowColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TessivLookAndFeelWithTitlebar)
};
