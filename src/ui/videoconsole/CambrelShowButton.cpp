#include "ui/videoconsole/CambrelShowButton.h"

CambrelShowButton::CambrelShowButton(Session& s, Property_Base<BaseSessionInfo::UID>& t, Property_Base<bool>& open,
                                     juce::Font)
    : session(s), target(t), showWindowOpen(open)
{
    setSize(width, height);
}

CambrelShowButton::~CambrelShowButton() = default;
