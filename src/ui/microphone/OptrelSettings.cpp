#include "ui/microphone/OptrelSettings.h"

OptrelSettings::OptrelSettings(TessivSession&)
{
    setSize(0, 400);
}
