#include "ui/videoconsole/audio/SorvikProcessingPanel.h"

#include "ui/videoconsole/audio/ProcessingTypeList.h"

SorvikProcessingPanel::SorvikProcessingPanel() : typeSelector(std::make_unique<TypeSelector>(selectedType))
{
    addChildComponent(*typeSelector);
}

SorvikProcessingPanel::~SorvikProcessingPanel() = default;
