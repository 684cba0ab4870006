#include "ui/videoconsole/CambrelSettings.h"

CambrelSettings::CambrelSettings(TessivSession&, Property_Base<CambrelUIMode>&, Property_Base<juce::String>&,
                                 ApplicationSettings&)
{
}
