#include "ui/videoconsole/CambrelSystemPanel.h"

CambrelSystemPanel::CambrelSystemPanel(Session& s, Property_Base<BaseSessionInfo::UID>& t)
    : session(s), target(t)
{
    setVisible(false);
    shownLink = shown.changed.connect([this](bool isShown) { setVisible(isShown); });
}

CambrelSystemPanel::~CambrelSystemPanel() = default;
