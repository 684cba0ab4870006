#include "ui/videoconsole/CambrelSceneBuilderComponent.h"

CambrelSceneBuilderComponent::CambrelSceneBuilderComponent(Session& s, Property_Base<BaseSessionInfo::UID>& target,
                                                           ApplicationSettings&, Property_Base<bool>&)
    : registry(s), targetDevice(target)
{
    setOpaque(true);
    setSize(width, height);
}

CambrelSceneBuilderComponent::~CambrelSceneBuilderComponent() = default;

void CambrelSceneBuilderComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xFF000000));
}
