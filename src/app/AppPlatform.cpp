#include "app/AppPlatform.h"

AppPlatform AppPlatform::forThisMachine()
{
    AppPlatform p;
    p.locks = platform::makeUserLocks();
    p.fonts = platform::makeSystemFonts();
    p.power = platform::makeLogindPowerNotifications();
    p.http = platform::makeCurlHttpClient();
    p.announcer = platform::makeSystemAnnouncer();
    p.audioDevices = platform::createSystemAudioDevices();
    p.networkInterfaces = platform::makeNetworkInterfaces();
    return p;
}
