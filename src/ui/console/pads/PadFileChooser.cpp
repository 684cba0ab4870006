#include "ui/console/pads/PadFileChooser.h"

PadFileChooser::Chooser PadFileChooser::system(std::weak_ptr<bool> alive)
{
    return [alive](const juce::String& title, const juce::File& start, const juce::String& patterns, bool folders,
                   std::function<void(const juce::File&)> chosen) {
        auto chooser = std::make_shared<juce::FileChooser>(title, start, patterns);
        const int flags = juce::FileBrowserComponent::openMode
                          | (folders ? juce::FileBrowserComponent::canSelectDirectories
                                     : juce::FileBrowserComponent::canSelectFiles);
        // The chooser keeps itself alive through its own callback until it has answered.
        chooser->launchAsync(flags, [alive, chosen, chooser](const juce::FileChooser& c) mutable {
            const auto result = c.getResult();
            if (alive.lock() != nullptr)
                chosen(result);
            juce::MessageManager::callAsync([chooser]() mutable { chooser.reset(); });
        });
    };
}
