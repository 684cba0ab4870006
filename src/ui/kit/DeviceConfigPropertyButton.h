// A DeviceConfigButton bound to a bool: the ring follows the value. By default a click makes it
// true (never false), for a group of tiles of which the owner keeps exactly one active; an owner
// that gives the button `clickAction` decides itself what a click does.
#pragma once

#include "core/Property_Base.h"
#include "ui/kit/DeviceConfigButton.h"

#include <functional>

class DeviceConfigPropertyButton : public DeviceConfigButton
{
public:
    DeviceConfigPropertyButton();
    ~DeviceConfigPropertyButton() override;

    void OnPropertyChanged(bool value);

    Property_Base<bool> value { false };
    std::function<void()> clickAction;

protected:
    void clicked() override;

private:
    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeviceConfigPropertyButton)
};
