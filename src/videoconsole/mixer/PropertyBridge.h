// A two-way link between one application property and one remote value, with a conversion each
// way. A derived class sends the property's changes (OnPropertyChanged); SetFromRemote applies
// a remote value without sending it back.
//
// A remote value is outside input: it enters the property only when it is a value the property
// can hold. A number that is not finite (NaN, an infinity, or a record holding one) never
// enters, and an owner that knows the property's range gives it as `accepts`, which keeps out
// whatever lies outside it. A value kept out changes nothing and notifies no one.
#pragma once

#include "core/Property_Base.h"

#include <cmath>
#include <functional>
#include <type_traits>

// Whether a value that came from the remote side is a value at all: finite for a number. A
// record with numbers of its own says so with an overload of remoteValueIsFinite found by
// argument-dependent lookup (or in the global namespace).
template <typename T>
bool remoteValueIsFinite(const T& value)
{
    if constexpr (std::is_floating_point_v<T>)
        return std::isfinite(value);
    else
        return true;
}

template <typename T, typename U>
class PropertyBridge
{
public:
    explicit PropertyBridge(Property_Base<T>& p) : property(p)
    {
        propertyConnection = property.changed.connect([this](const T& v) { OnPropertyChanged(v); });
    }

    virtual ~PropertyBridge() { propertyConnection.disconnect(); }

    PropertyBridge(const PropertyBridge&) = delete;
    PropertyBridge& operator=(const PropertyBridge&) = delete;

    virtual void OnPropertyChanged(T value) = 0;

    // Sets the property from a remote value while this bridge's own slot is blocked, so
    // nothing that the set notifies reaches the sender. A value equal to the stored one changes
    // nothing and notifies no one, so it is dropped before the slot is blocked: most of what a
    // console reports repeats what it reported before. A value that is not finite, or that
    // `accepts` refuses, is dropped the same way. Returns whether the value was taken (stored
    // or already held).
    bool SetFromRemote(U value)
    {
        T converted = fromRemote(value);
        if (! remoteValueIsFinite(converted) || (accepts && ! accepts(converted)))
            return false;
        if (property.get() == converted)
            return true;
        sigslot::connection_blocker blocked(propertyConnection);
        property.set(converted);
        return true;
    }

    std::function<U(T)> toRemote;
    std::function<T(U)> fromRemote;
    // The range of the property, when its owner knows one: a remote value outside it is kept out.
    std::function<bool(const T&)> accepts;
    Property_Base<T>& property;
    sigslot::scoped_connection propertyConnection;
};
