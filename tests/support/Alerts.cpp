#include "support/Alerts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessiv::test {

juce::AlertWindow* findAlert()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*>(desktop.getComponent(i)))
            return alert;
    return nullptr;
}

} // namespace tessiv::test
