#include "ui/kit/ChooserStart.h"

platform::FileLooks& chooserStartLooks()
{
    static platform::FileLooks looks(platform::FileLooks::listingLook);
    return looks;
}

juce::File chooserStartFor(const juce::File& start)
{
    if (start == juce::File())
        return start;
    const auto facts = chooserStartLooks().lookAt(start.getFullPathName());
    return facts.has_value() && facts->exists ? start : juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

std::unique_ptr<juce::FileChooser> makeChooser(const juce::String& title, const juce::File& start,
                                               const juce::String& patterns)
{
    return std::make_unique<juce::FileChooser>(title, chooserStartFor(start), patterns);
}
