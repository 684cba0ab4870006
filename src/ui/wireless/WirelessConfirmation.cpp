/*
 * Opens a Cancel/Continue box without blocking and returns the window it opened, so that the
 * caller can close it early.
 */
#include "ui/wireless/WirelessConfirmation.h"

juce::AlertWindow* showWirelessConfirmation(juce::Component& owner, const juce::String& message,
                                            std::function<void(int)> onResult)
{
    auto options = juce::MessageBoxOptions()
                       .withIconType(juce::MessageBoxIconType::NoIcon)
                       .withMessage(message)
                       .withButton(juce::translate("Cancel"))
                       .withButton(juce::translate("Continue"))
                       .withAssociatedComponent(&owner);
    // showAsync returns no window, hence the lookup. The cast gives null if the newest modal
    // component is not an alert window.
    juce::AlertWindow::showAsync(options, std::move(onResult));
    // showAsync makes the box modal at once; it is the newest modal component.
    return dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
}
