#include "app/TessivEngine.h"

TessivEngine::TessivEngine(ApplicationSettings& s, TessivAppUpdater& u, FirmwareDataOTA& f, Property_Base<bool>&)
    : settings(s), session(std::make_unique<TessivSession>()), appUpdater(u), firmwareData(f)
{
    currentShow = std::make_unique<SvSyncTypes::CurrentShow>(*session->syncClient);
    systemUpdate = std::make_unique<SvSyncTypes::SystemUpdate>(*session->syncClient);
}

TessivEngine::~TessivEngine()
{
    stopTimer();
    systemUpdate.reset();
    currentShow.reset();
    session.reset();
}

void TessivEngine::timerCallback()
{
}
