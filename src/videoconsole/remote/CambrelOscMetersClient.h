// Level meters of the video console over OSC.
// Stand-in: the remote control issue adds the meter store and its messages.
#pragma once

#include "core/Property_Base.h"

#include <cstdint>

namespace Osc {
class Connection;
}

class CambrelOscMetersClient
{
public:
    CambrelOscMetersClient() = default;
    virtual ~CambrelOscMetersClient() = default;

    CambrelOscMetersClient(const CambrelOscMetersClient&) = delete;
    CambrelOscMetersClient& operator=(const CambrelOscMetersClient&) = delete;

    void OnEnabledChanged(bool) {}

    Property_Base<bool> enabled { false };
    int mix = 12;
    std::uint64_t sourceMask = 0;
    std::uint64_t secondSourceMask = 0;
    Osc::Connection* connection = nullptr;
};
