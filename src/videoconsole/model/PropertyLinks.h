// Links that keep two observable values in step.
//
// chain(a, b) makes b follow a: b takes a's value, a's changes are set into b, and b's changes
// are forced into a (setFromFollower), so every value written at the follower reaches the
// leader's listeners, even one the leader already holds. A change is heard once on each side:
// a change of a reaches b, and b hands it back to a while a is still announcing it, where the
// way back stops (before, a's listeners heard their own change a second time, nested in the
// first, and a remote control watching a sent it twice). A change of b reaches a, whose set of
// b then finds the value already stored. A value that is not equal to itself (NaN) would never
// be found there, so for the types that can hold one the forward link is followSet, for which
// a NaN onto a NaN is no change.
//
// With a connection list the two connections are appended to it (back link first) and end when
// the list is cleared. Without one they stay until unchain() of the same pair, which removes
// every link between the two properties, however often it was made.
#pragma once

#include "core/Property_Base.h"
#include "videoconsole/model/NanSafeProperty.h"

#include <type_traits>
#include <vector>

using ConnectionList = std::vector<sigslot::scoped_connection>;

namespace PropertyLinksDetail {

// The member function through which a's changes reach b.
template <typename T>
inline constexpr auto forwardSlot = std::is_floating_point_v<T> ? &Property_Base<T>::followSet : &Property_Base<T>::set;

// The links with handles, kept out of line: chain() without a list, the common case, then
// needs no stack frame where it is inlined.
template <typename T, typename Follow, typename F>
[[gnu::noinline]] void connectWithHandles(Property_Base<T>& a, Follow& b, F forward, ConnectionList& connections)
{
    auto back = b.changed.connect(&Property_Base<T>::setFromFollower, &a);
    auto fwd = a.changed.connect(forward, &b);
    connections.emplace_back(std::move(back));
    connections.emplace_back(std::move(fwd));
}

} // namespace PropertyLinksDetail

namespace PropertyLinksDetail {

// The whole of chain(), for the cases its inline part leaves: kept out of line, so that the
// common case needs no stack frame.
template <typename T>
[[gnu::noinline]] void chainInFull(Property_Base<T>& a, Property_Base<T>& b, ConnectionList* connections)
{
    b.set(a.get());
    if (connections != nullptr)
        return connectWithHandles(a, b, forwardSlot<T>, *connections);
    b.changed.template connect_silently<&Property_Base<T>::setFromFollower>(&a);
    a.changed.template connect_silently<forwardSlot<T>>(&b);
}

template <typename T>
[[gnu::noinline]] void chainInFull(NanSafeProperty<T>& a, NanSafeProperty<T>& b, ConnectionList* connections)
{
    b.set(a.get());
    if (connections != nullptr)
        return connectWithHandles(static_cast<Property_Base<T>&>(a), b, &NanSafeProperty<T>::followSet, *connections);
    b.changed.template connect_silently<&Property_Base<T>::setFromFollower>(static_cast<Property_Base<T>*>(&a));
    a.changed.template connect_silently<&NanSafeProperty<T>::followSet>(&b);
}

} // namespace PropertyLinksDetail

template <typename T>
void chain(Property_Base<T>& a, Property_Base<T>& b)
{
    // The common case, without a call: b already holds a's value (set() would do nothing) and
    // b's link back is held in place.
    if (b.get() == a.get() && b.changed.template connect_silently_in_place<&Property_Base<T>::setFromFollower>(&a))
        return a.changed.template connect_silently<PropertyLinksDetail::forwardSlot<T>>(&b);
    PropertyLinksDetail::chainInFull(a, b, nullptr);
}

template <typename T>
void chain(Property_Base<T>& a, Property_Base<T>& b, ConnectionList* connections)
{
    if (connections == nullptr)
        return chain(a, b);
    PropertyLinksDetail::chainInFull(a, b, connections);
}

template <typename T>
void unchain(Property_Base<T>& a, Property_Base<T>& b)
{
    b.changed.template disconnect<&Property_Base<T>::setFromFollower>(&a);
    a.changed.template disconnect<PropertyLinksDetail::forwardSlot<T>>(&b);
}

// The same for values that can hold NaN: the forward link stops a NaN that is already stored.
template <typename T>
void chain(NanSafeProperty<T>& a, NanSafeProperty<T>& b, ConnectionList* connections = nullptr)
{
    if (connections == nullptr && b.get() == a.get()
        && b.changed.template connect_silently_in_place<&Property_Base<T>::setFromFollower>(static_cast<Property_Base<T>*>(&a)))
        return a.changed.template connect_silently<&NanSafeProperty<T>::followSet>(&b);
    PropertyLinksDetail::chainInFull(a, b, connections);
}

template <typename T>
void unchain(NanSafeProperty<T>& a, NanSafeProperty<T>& b)
{
    b.changed.template disconnect<&Property_Base<T>::setFromFollower>(static_cast<Property_Base<T>*>(&a));
    a.changed.template disconnect<&NanSafeProperty<T>::followSet>(&b);
}

// Raises `to` whenever `from` is raised, with the same arguments.
template <typename L, typename... Args>
void forwardSignal(sigslot::signal_base<L, Args...>& from, sigslot::signal_base<L, Args...>& to,
                   ConnectionList* connections = nullptr)
{
    using Sig = sigslot::signal_base<L, Args...>;
    if (connections == nullptr)
        from.template connect_silently<&Sig::template emit<Args&...>>(&to);
    else
        connections->emplace_back(from.connect(&Sig::template emit<Args&...>, &to));
}

// Removes exactly the forwards that forwardSignal(from, to) made; other slots of `from` stay.
template <typename L, typename... Args>
void unforwardSignal(sigslot::signal_base<L, Args...>& from, sigslot::signal_base<L, Args...>& to)
{
    using Sig = sigslot::signal_base<L, Args...>;
    from.template disconnect<&Sig::template emit<Args&...>>(&to);
}
