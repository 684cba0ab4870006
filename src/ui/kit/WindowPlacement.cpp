#include "ui/kit/WindowPlacement.h"

void centreOverWindowOf(juce::TopLevelWindow& window, juce::Component* over)
{
    auto* around = over != nullptr && over->isShowing() ? over->getTopLevelComponent() : nullptr;
    window.centreAroundComponent(around, window.getWidth(), window.getHeight());
}

void launchChooserOver(juce::FileChooser& chooser, int flags, std::function<void(const juce::FileChooser&)> chosen,
                       juce::Component* over)
{
    chooser.launchAsync(flags, std::move(chosen));
    // JUCE's own chooser is the modal window once launched; a system dialog is no component.
    if (auto* box = dynamic_cast<juce::FileChooserDialogBox*>(juce::Component::getCurrentlyModalComponent()))
        if (box->isOnDesktop())
            centreOverWindowOf(*box, over);
}
