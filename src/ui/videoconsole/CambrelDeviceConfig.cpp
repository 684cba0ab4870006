#include "ui/videoconsole/CambrelDeviceConfig.h"

CambrelDeviceConfig::CambrelDeviceConfig(Session& s, Property_Base<BaseSessionInfo::UID>& t,
                                         Property_Base<CambrelUIMode>& mode)
    : session(s), target(t), uiMode(mode)
{
    setOpaque(true);
}

CambrelDeviceConfig::~CambrelDeviceConfig() = default;

void CambrelDeviceConfig::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xFF000000));
}
