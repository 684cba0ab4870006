// Every binding of the remote control to what the console reports, as a walk over them lists
// it: the member of the record it writes, named by its path in the member list
// ("audioSources[3].position"), the address it reads where the binding knows one, the domain it
// was made with and the domain the member list names for that member. A remote control is made
// for the listing and dropped after it.
#pragma once

#include "core/ValueDomain.h"

#include <string>
#include <vector>

struct CambrelOscBinding
{
    std::string where;
    // The member's own name, the last part of `where`.
    std::string property;
    std::string address;
    const ValueDomain* domain = nullptr;
    // Null when the member list does not name the member.
    const ValueDomain* listed = nullptr;
    // Whether the member's first value lies within the binding's domain.
    bool startsWithin = true;
};

std::vector<CambrelOscBinding> cambrelOscBindings();
