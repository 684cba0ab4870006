#include "app/AppPlatform.h"

#include "app/TessivApplication.h"
#include "platform/AtspiBridge.h"

AppPlatform AppPlatform::forThisMachine()
{
    AppPlatform p;
    p.locks = platform::makeUserLocks();
    p.fonts = platform::makeSystemFonts();
    p.power = platform::makeLogindPowerNotifications();
    p.http = platform::makeCurlHttpClient();
    p.announcer = platform::makeSystemAnnouncer();
    p.accessibility = platform::makeSystemAccessibilityBridge(TessivApplication::name);
    p.audioDevices = platform::createSystemAudioDevices();
    p.networkInterfaces = platform::makeNetworkInterfaces();
    return p;
}
