#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace tessiv::test {

bool pumpUntil(const std::function<bool()>& done, int maxMs)
{
    auto* mm = juce::MessageManager::getInstance();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return done();
        mm->runDispatchLoopUntil(5);
    }
    return true;
}

void pumpMessages(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

bool deliverPosted(int maxMs)
{
    auto delivered = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([delivered] { *delivered = true; });
    return pumpUntil([delivered] { return *delivered; }, maxMs);
}

} // namespace tessiv::test
