// A DeviceConfigButton bound to a bool: a click makes it true (never false), and the ring
// follows the value. One of a group of tiles of which the owner keeps exactly one active.
#pragma once

#include "core/Property_Base.h"
#include "ui/kit/DeviceConfigButton.h"

class DeviceConfigPropertyButton : public DeviceConfigButton
{
public:
    DeviceConfigPropertyButton();
    ~DeviceConfigPropertyButton() override;

    void OnPropertyChanged(bool value);

    Property_Base<bool> value { false };

protected:
    void clicked() override;

private:
    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeviceConfigPropertyButton)
};
