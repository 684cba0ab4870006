// The registry of present devices: 32 entries, each free (the no-device UID) or holding one
// device, and the console tree client that the console models and views share.
// Stand-in: the session issue builds the registry on the HID layer, with the device models,
// the timers and the other signals; this holds what the interface kit uses of it. Message
// thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "session/SessionInfo.h"
#include "transport/SyncMultiClient.h"

#include <memory>
#include <vector>

class Session
{
public:
    static constexpr int deviceCount = 32;

    struct Device
    {
        SessionInfo info;
    };

    Session();
    virtual ~Session();

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Takes the first free entry for `uid` and marks it connected; nothing when all are taken.
    void AddDevice(BaseSessionInfo::UID uid);
    // Frees the entry that holds `uid`.
    void RemoveDevice(BaseSessionInfo::UID uid);

    // The UIDs of the connected entries, by type and then id, both compared as signed 32-bit
    // numbers.
    std::vector<BaseSessionInfo::UID> GetActiveDeviceUids() const;

    // An entry was filled, refreshed or freed; carries its UID.
    sigslot::signal_st<BaseSessionInfo::UID> deviceChanged;

    std::unique_ptr<SyncMultiClient> syncClient;
    std::vector<Device> devices;
};

// The session the engine builds.
class TessivSession : public Session
{
public:
    TessivSession() = default;
};
