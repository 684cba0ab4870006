#include "ui/videoconsole/CambrelStreamProfiles.h"

CambrelStreamProfiles::CambrelStreamProfiles(Session& s, Property_Base<BaseSessionInfo::UID>& t,
                                             Property_Base<CambrelUIMode>& mode)
    : session(s), target(t), uiMode(mode)
{
    setOpaque(true);
}

CambrelStreamProfiles::~CambrelStreamProfiles() = default;

void CambrelStreamProfiles::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xFF000000));
}
