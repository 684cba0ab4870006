#include "ui/microphone/OrvinSettings.h"

OrvinSettings::OrvinSettings(TessivSession&)
{
    setSize(0, 400);
}
