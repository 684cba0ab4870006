// Every binding of a value that the USB microphones and the wireless systems read from their
// devices: each model the session builds, built as it builds it (a receiver with its two relayed
// transmitters), and each DeviceValue, DeviceField and DeviceAnswer made meanwhile
// (devices/DeviceValue.h), with the domain it names. Both families register with the domain walk
// (support/DomainWalk.h), which fails on a binding that names no domain, or one that is not its
// family's table's (devices/wireless/WirelessDomains.h, devices/usb/UsbDomains.h), unsound, or not
// holding the value the binding starts from.
#pragma once

#include "core/ValueDomain.h"

#include <string>
#include <vector>

namespace tessiv::test {

struct DeviceDomainBinding
{
    // The model and the binding's place among its bindings ("SkarnRx (type 10) #12").
    std::string where;
    // The property, field or block the binding reads: its domain's name.
    std::string property;
    // Null for a binding that names no domain.
    const ValueDomain* domain = nullptr;
    // Whether the value the binding starts from lies within the domain.
    bool startsWithin = true;
};

struct DeviceFamilyBindings
{
    std::string family;
    std::vector<DeviceDomainBinding> bindings;
    // The family's table: every domain a binding may name.
    std::vector<const ValueDomain*> table;
};

// The wireless systems' and the USB microphones' bindings, in that order.
std::vector<DeviceFamilyBindings> deviceFamilies();

} // namespace tessiv::test
