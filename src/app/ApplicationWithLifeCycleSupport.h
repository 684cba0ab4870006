// A JUCE application that follows system sleep and wake and can rebuild its whole interface
// in place.
#pragma once

#include "core/Property_Base.h"
#include "platform/PowerNotifications.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ApplicationWithLifeCycleSupport : public juce::JUCEApplication
{
public:
    explicit ApplicationWithLifeCycleSupport(std::shared_ptr<platform::PowerNotifications> power);
    ~ApplicationWithLifeCycleSupport() override;

    // True from a sleep notification until the next wake notification.
    Property_Base<bool> isSuspended;
    // Emitting it rebuilds the interface: shut-down, then start-up again.
    sigslot::signal_st<> restartRequested;

    void suspended() override;
    void resumed() override;

protected:
    // Starts the sleep and wake notifications; without them the application runs on unaware.
    void RegisterForSystemPower();
    // Stops them; harmless when none are registered.
    void DeregisterForSystemPower();
    bool IsRegisteredForSystemPower() const;

private:
    void Restart();

    std::shared_ptr<platform::PowerNotifications> power;
    bool registered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ApplicationWithLifeCycleSupport)
};
