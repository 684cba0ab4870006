// A two-way link between one application property and one remote value, with a conversion each
// way. A derived class sends the property's changes (OnPropertyChanged); SetFromRemote applies
// a remote value without sending it back.
#pragma once

#include "core/Property_Base.h"

#include <functional>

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
    // console reports repeats what it reported before.
    void SetFromRemote(U value)
    {
        T converted = fromRemote(value);
        if (property.get() == converted)
            return;
        sigslot::connection_blocker blocked(propertyConnection);
        property.set(converted);
    }

    std::function<U(T)> toRemote;
    std::function<T(U)> fromRemote;
    Property_Base<T>& property;
    sigslot::scoped_connection propertyConnection;
};
