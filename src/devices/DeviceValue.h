// Where a value a device sends enters the application: a model's property that names the value's
// domain (core/ValueDomain.h), declared in its family's table beside the model
// (devices/wireless/WirelessDomains.h, devices/usb/UsbDomains.h).
//
//   DeviceValue<T>   a model's own property of a device value: made only with its domain, so a
//                    property read from a device that names none does not compile
//   DeviceField<T>   the same binding for a property the model does not own (a record it shares
//                    with the session, the voice knobs'), made beside the code that reads it
//   DeviceAnswer<T>  a block of an answer that the model reads whole before it takes its parts
//                    into properties of their own (a timecode block whose rate decides whether
//                    any of it is taken)
//
// Both take what the device sent (`take`) by the domain's rule: a value it keeps out leaves the
// property as it was, as after a failed read; any other is stored as the device sent it, and a
// page draws it through the domain (`drawn`, `drawnCode`: a number within its range, a code of
// the set or none) and steps from what it draws (`stepped`: a + never lowers, a - never raises).
//
// A walk over a family's bindings opens a DeviceBindingWalk on its thread and builds the
// family's models there: every device value and field made meanwhile is listed in it with its
// domain. Nothing is listed, and nothing allocated, while no walk is open.
#pragma once

#include "core/Property_Base.h"
#include "core/ValueDomain.h"

#include <optional>
#include <type_traits>
#include <vector>

// What a walk sees of one binding.
struct DeviceBinding
{
    const ValueDomain* domain = nullptr;
    // Whether the value the property starts from (its default) lies within the domain.
    bool startsWithin = true;
};

class DeviceBindingWalk
{
public:
    DeviceBindingWalk() : outer(current) { current = this; }
    ~DeviceBindingWalk() { current = outer; }
    DeviceBindingWalk(const DeviceBindingWalk&) = delete;
    DeviceBindingWalk& operator=(const DeviceBindingWalk&) = delete;

    // The bindings made on this thread since the walk opened, in the order they were made.
    const std::vector<DeviceBinding>& bindings() const noexcept { return made; }
    void clear() { made.clear(); }

    static void note(const ValueDomain& domain, bool startsWithin)
    {
        if (current != nullptr)
            current->made.push_back({ &domain, startsWithin });
    }

private:
    static inline thread_local DeviceBindingWalk* current = nullptr;
    DeviceBindingWalk* const outer;
    std::vector<DeviceBinding> made;
};

// `v` as the domain takes it from a device: nothing when the domain keeps it out.
template <typename T>
std::optional<T> takenBy(const Domain<T>& domain, const T& v)
{
    if (domain.keepsOut() && ! domain.holds(v))
        return std::nullopt;
    return v;
}

template <typename T>
class DeviceValue : public Property_Base<T>
{
public:
    explicit DeviceValue(const Domain<T>& d, const T& initial = T {}) : Property_Base<T>(initial), domain(d)
    {
        DeviceBindingWalk::note(d, d.holds(initial));
    }

    const Domain<T>& domain;

    // Stores what the device sent by the domain's rule; false when the domain keeps it out.
    bool take(const T& v)
    {
        if (const auto kept = takenBy(domain, v))
        {
            this->set(*kept);
            return true;
        }
        return false;
    }

    // What a page draws of the value held.
    T drawn() const { return domain.drawn(this->get()); }
    template <typename U = T>
    std::optional<U> drawnCode() const
    {
        return domain.drawnCode(this->get());
    }
};

template <typename T>
class DeviceField
{
public:
    DeviceField(Property_Base<T>& p, const Domain<T>& d) : property(p), domain(d)
    {
        DeviceBindingWalk::note(d, d.holds(p.get()));
    }
    DeviceField(const DeviceField&) = delete;
    DeviceField& operator=(const DeviceField&) = delete;

    Property_Base<T>& property;
    const Domain<T>& domain;

    // As DeviceValue::take.
    bool take(const T& v)
    {
        if (const auto kept = takenBy(domain, v))
        {
            property.set(*kept);
            return true;
        }
        return false;
    }
};

template <typename T>
class DeviceAnswer
{
public:
    explicit DeviceAnswer(const Domain<T>& d) : domain(d) { DeviceBindingWalk::note(d, true); }
    DeviceAnswer(const DeviceAnswer&) = delete;
    DeviceAnswer& operator=(const DeviceAnswer&) = delete;

    const Domain<T>& domain;

    // The block as the domain takes it: nothing when it keeps it out.
    std::optional<T> take(const T& v) const { return takenBy(domain, v); }
};
