// What one gesture in the real window writes to a simulated wireless device: the sets it
// receives (its reads left aside) as rows of command and value bytes, and a table walker that
// makes each gesture in turn and compares what arrives with the row's writes, in order and each
// as often as it comes.
#pragma once

#include "support/AppOnScreen.h"
#include "support/MessageLoop.h"
#include "support/SimulatedWirelessDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace tessiv::test {

// One set: the command, then its value bytes (the sub-command left out).
using WirelessWrites = std::vector<std::vector<int>>;

// The sets `device` received from request `from` on; [command, 1, ...] asks for a value and is
// left out.
inline WirelessWrites wirelessWritesSince(SimulatedWirelessDevice& device, std::size_t from)
{
    WirelessWrites out;
    const auto all = device.commands(4);
    for (auto i = from; i < all.size(); ++i)
        if (all[i].size() >= 2 && all[i][1] != 1)
        {
            std::vector<int> w;
            for (std::size_t k = 0; k < all[i].size(); ++k)
                if (k != 1)
                    w.push_back(all[i][k]);
            out.push_back(w);
        }
    return out;
}

struct WirelessGesture
{
    const char* control;
    std::function<void()> gesture;
    // Command, then as many value bytes as are compared.
    WirelessWrites sent;
};

// Makes each gesture on the state the rows before it left; a second copy or a late write has
// come by the end of the half second after the last expected one.
inline void expectWirelessGestures(AppOnScreen& app, SimulatedWirelessDevice& device,
                                   const std::vector<WirelessGesture>& rows)
{
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.control);
        const auto from = device.commands(4).size();
        row.gesture();
        pollWhilePumping([&] { return wirelessWritesSince(device, from).size() >= row.sent.size(); });
        pumpMessages(500);
        auto heard = wirelessWritesSince(device, from);
        for (std::size_t i = 0; i < heard.size() && i < row.sent.size(); ++i)
            heard[i].resize(std::min(heard[i].size(), row.sent[i].size()));
        EXPECT_EQ(heard, row.sent) << "the screen is in " << app.screenshot("wireless-gesture").getFullPathName();
    }
}

} // namespace tessiv::test
