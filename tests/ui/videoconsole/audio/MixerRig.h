// A video console present in the page rig's session with a meters client the test fills by
// hand, for the audio mixer's strips, page and window.
#pragma once

#include "session/CommsTargeteable.h"
#include "videoconsole/remote/CambrelOscMetersClient.h"

#include "support/PageRig.h"

#include <memory>

namespace tessiv::test {

// Stands in for the console's model: only its meters, which the test writes.
struct FakeCambrelMeters : CommsTargeteable, CambrelMetersClient
{
    explicit FakeCambrelMeters(HidDevices& hid) : CommsTargeteable(hid) {}
};

struct MixerRig : PageRig
{
    static constexpr BaseSessionInfo::UID deskA { BaseSessionInfo::Cambrel, 0x7F000001u };
    static constexpr BaseSessionInfo::UID deskB { BaseSessionInfo::Cambrel, 0x7F000002u };
    // A console nobody has: findCambrelInfo gives the shared default record for it.
    static constexpr BaseSessionInfo::UID absent { BaseSessionInfo::Cambrel, 0x7F0000FFu };

    SessionInfo& a = Hold(0, deskA);
    SessionInfo& b = Hold(1, deskB);
    FakeCambrelMeters& metersA = give(0);
    FakeCambrelMeters& metersB = give(1);

    CambrelInfo& consoleA() { return a.cambrelInfo.cambrel; }
    CambrelInfo& consoleB() { return b.cambrelInfo.cambrel; }

    // Puts input `type` on console A's mixer at `position`.
    void place(int type, int position, CambrelInfo* console = nullptr)
    {
        auto& c = console != nullptr ? *console : consoleA();
        c.audioSources[(size_t) type].position.set(position);
        c.audioSources[(size_t) type].enable.set(true);
    }

private:
    FakeCambrelMeters& give(int index)
    {
        auto meters = std::make_unique<FakeCambrelMeters>(sessionHid);
        auto& m = *meters;
        session->devices[(size_t) index].model = std::move(meters);
        return m;
    }
};

} // namespace tessiv::test
