/*
 * Builds the list by making a whole remote control while an OscBindingListing exists, then joining
 * two sources on the address of each bound property. The listing supplies what each binding reads
 * and the domain it was made with; the walk over the member list supplies the path, the name and
 * the listed domain. The join is valid only while the remote control lives, because the keys are
 * addresses of its own members.
 */
#include "videoconsole/remote/CambrelOscBindings.h"

#include "videoconsole/model/CambrelInfoMembers.h"
#include "videoconsole/remote/CambrelOscRemoteControl.h"

#include <map>
#include <memory>

namespace {

struct Member
{
    std::string where;
    std::string name;
    const ValueDomain* domain;
};

// The path and listed domain of every property the member list walks, by its address.
struct MemberPaths
{
    std::map<const void*, Member>& members;
    std::vector<std::string> path;

    void enter(const char* group, int index)
    {
        // A negative index marks a group without a number: ("audioSources", 3) becomes
        // "audioSources[3]", and index -1 leaves the bare name.
        path.push_back(index < 0 ? std::string(group) : std::string(group) + "[" + std::to_string(index) + "]");
    }
    void leave() { path.pop_back(); }

    template <typename P>
    void property(P& a, P&, const char* name, const Domain<typename P::value_type>& domain)
    {
        std::string where;
        for (const auto& p : path)
            where += p + ".";
        // Keyed by the property's address, which is what a listed binding holds too. With
        // "audioSources[3]" on the path and the name "position", `where` becomes
        // "audioSources[3].position".
        members[&a] = { where + name, name, &domain };
    }

    // Signals hold no value a report could be written to, so the walk passes over requests and
    // notifications alike.
    template <typename L, typename... Args>
    void request(sigslot::signal_base<L, Args...>&, sigslot::signal_base<L, Args...>&, const char*)
    {
    }

    template <typename L, typename... Args>
    void notification(sigslot::signal_base<L, Args...>&, sigslot::signal_base<L, Args...>&, const char*)
    {
    }

    void resetPanelButton(CambrelInfo::PanelButton&) {}
};

} // namespace

std::vector<CambrelOscBinding> cambrelOscBindings()
{
    OscBindingListing listing;
    auto remote = std::make_unique<CambrelOscRemoteControl>();
    std::map<const void*, Member> members;
    MemberPaths paths { members, {} };
    CambrelInfoMembers::visit(*remote, *remote, paths);
    // The console's scene 999, which the copies do not share, has a scene's members.
    {
        CambrelInfoMembers::Scope<MemberPaths> scope(paths, "scenes", CambrelInfo::scratchSceneIndex);
        auto& scratch = remote->scenes[(size_t) CambrelInfo::scratchSceneIndex];
        CambrelInfoMembers::visit(scratch, scratch, paths);
    }
    // What the console reports that the copies do not share: no page of the session copy draws it.
    members[&remote->pipLayoutsText] = { "pipLayoutsText", "pipLayoutsText", &CambrelDomains::text };
    members[&remote->showList] = { "showList", "showList", &CambrelDomains::text };

    std::vector<CambrelOscBinding> list;
    list.reserve(listing.bindings.size());
    for (const auto& b : listing.bindings)
    {
        CambrelOscBinding binding;
        // A property the member list does not name keeps an empty path and a null listed domain,
        // and its binding is still listed.
        if (const auto it = members.find(b.property); it != members.end())
        {
            binding.where = it->second.where;
            binding.property = it->second.name;
            binding.listed = it->second.domain;
        }
        binding.address = b.address.toStdString();
        binding.domain = b.domain;
        binding.startsWithin = b.startsWithin;
        list.push_back(std::move(binding));
    }
    return list;
}
