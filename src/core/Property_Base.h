// The observable value in which the application keeps its state.
//
//   Property_Base<T>          a value that lives on one thread (no locking)
//   Property_Base<Lock, T>    a value guarded by Lock (std::recursive_mutex for values set from
//                             several threads), held across both emissions of a set
//
// `changing` is emitted with the incoming value before it is stored, `changed` after the store.
// Each slot reads the stored value when its turn comes, so a slot that sets the property again
// hands the newer value to the slots after it.
//
// A property can be moved (a record of properties is built and then moved into its place): the
// new property starts with no slots on either signal and takes the value over, so that a text or
// a container is taken and the other property left empty, while other values are copied. What
// listened to the other property does not follow the value: it binds again to the new one.
//
// Equality is the value type's own: a NaN never equals the stored value, so setting NaN always
// notifies. A link that ties two properties both ways (a.changed -> b.followSet, b.changed ->
// a.setFromFollower) goes forward through followSet, which takes a NaN arriving where a NaN is
// stored as no change, so the two never hand a NaN back and forth; set() stays as it is for
// everyone else.
//
// The way back of such a link is setFromFollower: it notifies even when the value is already
// stored (a page that writes its copy again makes the device side send again), except while
// this property is itself still announcing that value, which is its own change coming back
// through the follower: the listeners have it already, and hearing it twice would send it twice.
#pragma once

#include "sigslot/signal.hpp"

#include <mutex>
#include <type_traits>
#include <utility>

template <typename A, typename B = void>
class Property_Base
{
public:
    using lock_type = std::conditional_t<std::is_void_v<B>, sigslot::detail::null_mutex, A>;
    using value_type = std::conditional_t<std::is_void_v<B>, A, B>;
    using signal_type = sigslot::signal_base<lock_type, value_type>;

    signal_type changed;
    signal_type changing;

    Property_Base() : value() {}
    explicit Property_Base(const value_type& initial) : value(initial) {}

    Property_Base(const Property_Base&) = delete;
    Property_Base& operator=(const Property_Base&) = delete;

    Property_Base(Property_Base&& o) noexcept(std::is_nothrow_move_constructible_v<value_type>
                                              && std::is_same_v<lock_type, sigslot::detail::null_mutex>)
        : value(take(o))
    {
    }

    const value_type& get() const noexcept { return value; }

    // Stores v and notifies, unless v equals the stored value. The set of the stored value (a
    // device repeating itself) is laid out as the straight way through, the announcement off
    // it: where set() is inlined into a loop, the compiler otherwise may branch over the
    // announcement, and a set that changes nothing takes a branch.
    void set(const value_type& v)
    {
        std::lock_guard<lock_type> l(lock);
        if (value == v) [[likely]]
            return;
        emitChanging(v);
        value = v;
        announce();
    }

    // As set(), but for a type that can hold NaN a NaN arriving where a NaN is stored is no
    // change either: the forward slot of a two-way link (videoconsole/model/PropertyLinks.h).
    void followSet(const value_type& v)
    {
        std::lock_guard<lock_type> l(lock);
        if (value == v)
            return;
        if constexpr (std::is_floating_point_v<value_type>)
            if (v != v && value != value)
                return;
        emitChanging(v);
        value = v;
        announce();
    }

    // Stores v and notifies without comparing.
    void setAlways(const value_type& v)
    {
        std::lock_guard<lock_type> l(lock);
        emitChanging(v);
        value = v;
        announce();
    }

    // As setAlways(), but nothing happens when v is the value this property is announcing at
    // this moment (for a floating-point type a NaN onto a NaN counts as that value): the back
    // slot of a two-way link (videoconsole/model/PropertyLinks.h).
    void setFromFollower(const value_type& v)
    {
        std::lock_guard<lock_type> l(lock);
        if (announcing && sameValue(v))
            return;
        emitChanging(v);
        value = v;
        announce();
    }

    // Emits the stored value again.
    void notify()
    {
        std::lock_guard<lock_type> l(lock);
        emitChanging(value);
        announce();
    }

private:
    // Whether `s` may have a slot. Most values have none on `changing`, and many none on
    // `changed`: a one-thread signal then skips the emission's call, which costs as much as a
    // short slot.
    static bool heard(const signal_type& s) noexcept
    {
        if constexpr (std::is_same_v<lock_type, sigslot::detail::null_mutex>)
            return s.has_slots();
        else
            return true;
    }

    void emitChanging(const value_type& v)
    {
        if (heard(changing))
            changing(v);
    }

    // Emits `changed` with the stored value, marked as announcing while the slots run (nested
    // announcements of the same property keep the mark until the outermost ends).
    void announce()
    {
        if (! heard(changed))
            return;
        struct Mark
        {
            bool& flag;
            const bool before;
            explicit Mark(bool& f) : flag(f), before(f) { flag = true; }
            ~Mark() { flag = before; }
        } mark(announcing);
        changed(value);
    }

    bool sameValue(const value_type& v) const
    {
        if (value == v)
            return true;
        if constexpr (std::is_floating_point_v<value_type>)
            return v != v && value != value;
        return false;
    }

    static value_type take(Property_Base& o)
    {
        std::lock_guard<lock_type> l(o.lock);
        return std::move(o.value);
    }

    lock_type lock;
    bool announcing = false;
    value_type value;
};

// The properties of the types that most of the application's state holds are compiled once,
// in tessiv_core (core/CoreInstances.cpp), with their signals and the member slots that link
// two of them. TESSIV_PROPERTY_INSTANCES(extern template, T) declares them, (template, T)
// defines them.
#define TESSIV_PROPERTY_INSTANCES(declare, T)                                                            \
    declare class Property_Base<T>;                                                                      \
    declare struct sigslot::detail::lone_slot<&Property_Base<T>::set, Property_Base<T>, T>;              \
    declare struct sigslot::detail::lone_slot<&Property_Base<T>::setAlways, Property_Base<T>, T>;        \
    declare struct sigslot::detail::lone_slot<&Property_Base<T>::setFromFollower, Property_Base<T>, T>;  \
    declare struct sigslot::detail::lone_slot<&Property_Base<T>::followSet, Property_Base<T>, T>;        \
    declare class sigslot::detail::member_slot<void (Property_Base<T>::*)(const T&), Property_Base<T>, T>;

TESSIV_PROPERTY_INSTANCES(extern template, bool)
TESSIV_PROPERTY_INSTANCES(extern template, int)
TESSIV_SIGNAL_ST_INSTANCES(extern template, float)
TESSIV_PROPERTY_INSTANCES(extern template, float)
TESSIV_SIGNAL_ST_INSTANCES(extern template, double)
TESSIV_PROPERTY_INSTANCES(extern template, double)
TESSIV_SIGNAL_ST_INSTANCES(extern template, std::uint8_t)
TESSIV_PROPERTY_INSTANCES(extern template, std::uint8_t)
TESSIV_SIGNAL_ST_INSTANCES(extern template, std::uint32_t)
TESSIV_PROPERTY_INSTANCES(extern template, std::uint32_t)
TESSIV_SIGNAL_ST_INSTANCES(extern template, std::uint64_t)
TESSIV_PROPERTY_INSTANCES(extern template, std::uint64_t)
