#include "ui/videoconsole/sceneeditor/RecStreamViewPanel.h"

RecStreamViewPanel::RecStreamViewPanel(Session& s, Property_Base<BaseSessionInfo::UID>& t) : session(s), target(t) {}

RecStreamViewPanel::~RecStreamViewPanel() = default;

void RecStreamViewPanel::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff2c2c2c));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 8.0f);
}
