// A walk over every binding of every device family a test program knows: each binding of a
// device value (a console's tree property, an OSC address, a field of a HID answer) must name a
// domain (core/ValueDomain.h), declared for that binding's own property, sound in itself, and
// holding the value the binding starts from.
//
// A family registers, once per program, how to make its bindings and show each to the walk:
//
//     const tessiv::test::DomainFamily audioConsoles("audio consoles", [](DomainWalk& walk) {
//         ...build the models and views on a tree...
//         walk.visit({ "SYSTEM/systemChannelSelected", "systemChannelSelected", property.domain, true });
//     });
//
// and the program's walk test runs them all (runDomainWalks), failing on each binding that breaks
// a rule, naming it, and printing how many bindings of each family it walked.
#pragma once

#include "core/ValueDomain.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tessiv::test {

struct DomainBinding
{
    // Where the value is bound, as a failure names it ("SYSTEM/STORAGEVOLUME[1]/storageVolumeState").
    std::string where;
    // The property, address or field the binding reads; its domain must be declared for it (or
    // be one that several share).
    std::string property;
    // Null for a binding that names no domain.
    const ValueDomain* domain = nullptr;
    // Whether the value the binding starts from (its default) lies within the domain.
    bool startsWithin = true;
    // Whether the family's table declares the domain (for a family whose bindings name their
    // domain only, as the HID answers' fields do, the table is what ties it to the value).
    bool declared = true;
};

class DomainWalk
{
public:
    explicit DomainWalk(std::string family) : familyName(std::move(family)) { }

    // Looks at one binding; what breaks a rule goes to `faults`.
    void visit(const DomainBinding& binding);

    const std::string& family() const { return familyName; }
    int bindings() const { return walked; }
    // The distinct properties walked, and how many bindings each had.
    const std::map<std::string, int>& properties() const { return byProperty; }
    const std::vector<std::string>& faults() const { return found; }

private:
    std::string familyName;
    int walked = 0;
    std::map<std::string, int> byProperty;
    std::vector<std::string> found;
};

class DomainFamily
{
public:
    using Walk = std::function<void(DomainWalk&)>;
    DomainFamily(std::string name, Walk walk);

    static const std::vector<const DomainFamily*>& all();

    const std::string name;
    const Walk walk;
};

// Runs every registered family's walk; one walk per family, in the order they registered.
std::vector<DomainWalk> runDomainWalks();

} // namespace tessiv::test
