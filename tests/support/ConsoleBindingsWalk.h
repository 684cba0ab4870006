// The domain walk (DomainWalk.h) over every property bound to one console tree client: the
// models' bridges, the engine's views and the pages' own mirrors alike. Only programs that link
// the consoles' library include it.
#pragma once

#include "console/SyncProperty.h"

#include "support/DomainWalk.h"

namespace tessiv::test {

// "SYSTEM/STORAGEVOLUME[1]/storageVolumeState": the path, the index of the last node, the name.
inline std::string bindingAddress(const SyncAddress& a)
{
    juce::String where;
    for (const auto& type : a.path)
        where << type.toString() << "/";
    if (! where.isEmpty() && a.index >= 0)
        where = where.dropLastCharacters(1) + "[" + juce::String(a.index) + "]/";
    return (where + a.name.toString()).toStdString();
}

// Shows `walk` every property bound on `client` that still lives.
inline void walkBindings(DomainWalk& walk, SyncMultiClient& client)
{
    SyncAddress::forEachOf(client, [&](const SyncAddress& a) {
        walk.visit({ bindingAddress(a), a.name.toString().toStdString(), a.domain, a.defaultWithinDomain() });
    });
}

} // namespace tessiv::test
