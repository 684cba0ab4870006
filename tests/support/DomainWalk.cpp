/*
 * Checks bound properties against their domains, family by family. Constructing a family enters it
 * in one shared registry; a run hands each registered family a fresh walk, which counts the
 * bindings shown to it and collects faults as text rather than stopping.
 */
#include "support/DomainWalk.h"

#include <cstring>

namespace tessiv::test {

namespace {

// Built on first use, so a family constructed during static initialisation in another source file
// finds it ready.
std::vector<const DomainFamily*>& registry()
{
    static std::vector<const DomainFamily*> families;
    return families;
}

} // namespace

void DomainWalk::visit(const DomainBinding& b)
{
    ++walked;
    ++byProperty[b.property];
    const auto fault = [&](const std::string& what) { found.push_back(familyName + ": " + b.where + ": " + what); };
    if (b.domain == nullptr)
    {
        // The checks below read the domain, so a binding without one ends here.
        fault("no domain");
        return;
    }
    const auto& d = *b.domain;
    if (! b.declared)
        fault("its domain is not in its family's table (" + d.describe() + ")");
    if (d.name != nullptr && b.property != d.name)
        fault("the domain of " + std::string(d.name) + ", not of " + b.property);
    if (const auto wrong = d.fault(); ! wrong.empty())
        fault("its domain is unsound: " + wrong + " (" + d.describe() + ")");
    if (! b.startsWithin && ! d.startsOutside)
        fault("its default lies outside its domain (" + d.describe() + ")");
}

DomainFamily::DomainFamily(std::string n, Walk w) : name(std::move(n)), walk(std::move(w))
{
    // Only the address is kept, so the family must stay alive and in place while walks run.
    registry().push_back(this);
}

const std::vector<const DomainFamily*>& DomainFamily::all()
{
    return registry();
}

std::vector<DomainWalk> runDomainWalks()
{
    std::vector<DomainWalk> walks;
    for (const auto* family : DomainFamily::all())
    {
        walks.emplace_back(family->name);
        family->walk(walks.back());
    }
    return walks;
}

} // namespace tessiv::test
