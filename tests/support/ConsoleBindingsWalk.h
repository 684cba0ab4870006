// The domain walk (DomainWalk.h) over every property bound to one console tree client: the
// models' bridges, the engine's views and the pages' own mirrors alike; and the same bindings as
// a table of domains by where they are bound (BoundDomains), which gives the hostile kit each
// property's own domain and checks what the application writes against it. Only programs that
// link the consoles' library include it.
#pragma once

#include "console/EngineViews.h"
#include "console/FxPresets.h"
#include "console/LevelWithAnchorT.h"
#include "console/SyncProperty.h"

#include "support/DomainWalk.h"
#include "support/HostileConsoles.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// The domains of the properties bound on a client, by the node each is bound to (its path below
// the root as SimulatedConsole::Write names it, "SOUNDPADS[0]/PAD[2]") and its name, as they
// stand when it is made: make one again once a page has bound what it shows.
class BoundDomains
{
public:
    explicit BoundDomains(SyncMultiClient& client)
    {
        SyncAddress::forEachOf(client, [&](const SyncAddress& a) {
            if (! a.isBound() || a.domain == nullptr)
                return;
            auto& at = bound[{ hostile::pathOf(a.node), a.name.toString() }];
            at.push_back({ a.domain, holdsOf(a) });
        });
    }

    std::size_t size() const { return bound.size(); }

    // The domain bound at the node `node` for `name` (the first of several); null for none.
    const ValueDomain* at(const juce::String& node, const juce::Identifier& name) const
    {
        const auto it = bound.find({ node, name.toString() });
        return it == bound.end() ? nullptr : it->second.front().domain;
    }

    // For the hostile kit's cases.
    hostile::DomainOf lookup() const
    {
        return [this](const juce::String& node, const juce::Identifier& name) { return at(node, name); };
    }

    // What is wrong with `value` written to the property `name` of the node at `node`: a value
    // that none of the domains bound there holds (a signal's value as it travels in its block).
    // Nothing for a value one of them holds, or a property nothing binds.
    std::optional<std::string> problem(const juce::String& node, const juce::Identifier& name, const juce::var& value) const
    {
        const auto it = bound.find({ node, name.toString() });
        if (it == bound.end())
            return std::nullopt;
        const auto v = value.isBinaryData() ? readValueBlock(value).first : value;
        for (const auto& b : it->second)
            if (b.holds(v))
                return std::nullopt;
        return "outside its domain, " + it->second.front().domain->describe();
    }

private:
    struct Bound
    {
        const ValueDomain* domain;
        std::function<bool(const juce::var&)> holds;
    };

    template <typename T>
    static std::function<bool(const juce::var&)> typed(const SyncAddress& a)
    {
        if (const auto* p = dynamic_cast<const SyncPropertyBase<T>*>(&a))
            return [d = &p->valueDomain()](const juce::var& v) {
                const auto read = SyncValueTraits<T>::read(v);
                return read.has_value() && d->holds(*read);
            };
        return {};
    }

    // The check of a written var for the address's value type; an enumeration's by its code.
    static std::function<bool(const juce::var&)> holdsOf(const SyncAddress& a)
    {
        for (auto holds : { typed<bool>(a), typed<int>(a), typed<long long>(a), typed<float>(a), typed<double>(a),
                            typed<juce::String>(a), typed<juce::Colour>(a), typed<SvSyncTypes::Mix::LevelWithAnchorT>(a),
                            typed<SvSyncTypes::StorageVolume::State_t>(a),
                            typed<SvSyncEffects::ChannelProcessingPreset>(a) })
            if (holds)
                return holds;
        return [d = a.domain](const juce::var& v) {
            const auto code = SyncValueTraits<int>::read(v);
            return code.has_value() && (d->kind == DomainKind::code ? d->holdsCode(*code) : d->holdsWhole(*code));
        };
    }

    std::map<std::pair<juce::String, juce::String>, std::vector<Bound>> bound;
};

} // namespace tessiv::test
