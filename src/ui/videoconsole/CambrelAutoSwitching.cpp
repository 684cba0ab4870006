#include "ui/videoconsole/CambrelAutoSwitching.h"

CambrelAutoSwitching::CambrelAutoSwitching(Session& s, Property_Base<BaseSessionInfo::UID>& t, ApplicationSettings&)
    : session(s), target(t)
{
    setOpaque(true);
    shownLink = shown.changed.connect([this](bool v) { setVisible(v); });
}

CambrelAutoSwitching::~CambrelAutoSwitching() = default;

void CambrelAutoSwitching::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xFF000000));
}
