// The domain of a property a test makes for itself (a name no console has, a value of its own
// type): every value of the type, kept as sent. Tests of the console's own properties use their
// domains from the console's table (console/ConsoleDomains.h).
//
//     SyncProperty<int> p(client, SyncPath { "NODE" }, "value", anyValue<int>());
#pragma once

#include "core/ValueDomain.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <limits>
#include <type_traits>

namespace tessiv::test {

inline constexpr DomainRule anyValueRule { OutsideRule::keptAsSent, RuleSource::protocol,
                                           "a test's own property: any value" };

template <typename T> const Domain<T>& anyValue()
{
    static const Domain<T> domain = [] {
        if constexpr (std::is_same_v<T, bool>)
            return Domain<T>::flag(nullptr, anyValueRule);
        else if constexpr (std::is_enum_v<T>)
            return Domain<T>::codeRange(nullptr, T(std::numeric_limits<int>::min()), T(std::numeric_limits<int>::max()),
                                        anyValueRule);
        else if constexpr (std::is_integral_v<T>)
            return Domain<T>::whole(nullptr, (std::int64_t) std::numeric_limits<T>::min(),
                                    (std::int64_t) std::numeric_limits<T>::max(), anyValueRule);
        else if constexpr (std::is_floating_point_v<T>)
            return Domain<T>::real(nullptr, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                                   anyValueRule);
        else if constexpr (std::is_same_v<T, juce::String>)
            return Domain<T>::text(nullptr, anyValueRule);
        else if constexpr (std::is_same_v<T, juce::Colour>)
            return Domain<T>::colour(nullptr, anyValueRule);
        else
            return Domain<T>::composite(nullptr, anyValueRule, nullptr);
    }();
    return domain;
}

} // namespace tessiv::test
