/*
 * Builds the function that opens a file or folder dialog and passes on its answer, provided the
 * asking owner still exists by then.
 */
#include "ui/console/pads/PadFileChooser.h"

#include "ui/kit/ChooserStart.h"
#include "ui/kit/WindowPlacement.h"

// Both the owner and the component are held weakly, as either may be gone before the function is
// called or the user answers.
PadFileChooser::Chooser PadFileChooser::system(std::weak_ptr<bool> alive, juce::Component* over)
{
    return [alive, over = juce::Component::SafePointer<juce::Component>(over)](const juce::String& title, const ChooserStart& start, const juce::String& patterns, bool folders,
                   std::function<void(const juce::File&)> chosen) {
        std::shared_ptr<juce::FileChooser> chooser = makeChooser(title, start, patterns);
        const int flags = juce::FileBrowserComponent::openMode
                          | (folders ? juce::FileBrowserComponent::canSelectDirectories
                                     : juce::FileBrowserComponent::canSelectFiles);
        // The chooser keeps itself alive through its own callback until it has answered.
        launchChooserOver(
            *chooser, flags,
            [alive, chosen, chooser](const juce::FileChooser& c) mutable {
                const auto result = c.getResult();
                if (alive.lock() != nullptr)
                    chosen(result);
                // Releasing the chooser here directly could destroy it, and this callback with it,
                // while it is still running. The posted message holds a reference until the
                // callback has returned.
                juce::MessageManager::callAsync([chooser]() mutable { chooser.reset(); });
            },
            over.getComponent());
    };
}
