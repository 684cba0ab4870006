#include "ui/microphone/QuilloSettings.h"

QuilloSettings::QuilloSettings(TessivSession&)
{
    setSize(0, 400);
}
