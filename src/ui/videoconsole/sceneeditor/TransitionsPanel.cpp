#include "ui/videoconsole/sceneeditor/TransitionsPanel.h"

TransitionsPanel::TransitionsPanel(Session& s, Property_Base<BaseSessionInfo::UID>& t) : session(s), target(t) {}

TransitionsPanel::~TransitionsPanel() = default;

void TransitionsPanel::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff2c2c2c));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 8.0f);
}
