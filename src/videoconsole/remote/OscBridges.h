// Bindings of single members of the video console state to single OSC messages.
//
// OSCPropertyBridge<T, U>: a change of the property made in the application calls `sender`,
// which builds and sends one message; a value reported by the console (of the wire type U) is
// applied with SetFromRemote, which converts it and sets the property while this bridge's own
// slot is blocked, so it is never sent back. Three forms, chosen by U:
//   U is T                 values pass unchanged;
//   U is juce::String      (text) a table turns texts into codes: the first entry whose text is
//                          equal (letter case included), else 0; juce::String properties with
//                          no table take the text as it is;
//   otherwise              (numeric) a plain cast between the code and its number.
//
// Every bridge is made with the domain of its property (videoconsole/model/CambrelDomains.h): a
// value the console reports outside a domain that keeps such values out never enters; one that is
// kept as sent enters as it came, and the pages draw it through the domain.
//
// OscReport<T>: a value the console reports into a property that nothing sends back (a status,
// an address, a list), set through its domain the same way.
//
// OSCSignalBridge: the same for a signal without arguments.
#pragma once

#include "core/ValueDomain.h"
#include "videoconsole/mixer/PropertyBridge.h"
#include "videoconsole/remote/CambrelTextTables.h"

#include <juce_osc/juce_osc.h>

#include <functional>
#include <map>
#include <type_traits>
#include <vector>

namespace Osc {
class Connection;
}

// The bindings of reported values made on this thread while a listing is open: each bridge and
// report notes its property, its domain and whether the property's first value lies within it.
// Nothing is noted while no listing is open. Listings do not nest.
class OscBindingListing
{
public:
    struct Binding
    {
        const void* property;
        const ValueDomain* domain;
        bool startsWithin;
        // The address the binding reads, where it knows one; else empty.
        juce::String address;
    };

    OscBindingListing();
    ~OscBindingListing();
    OscBindingListing(const OscBindingListing&) = delete;
    OscBindingListing& operator=(const OscBindingListing&) = delete;

    static void note(const void* property, const ValueDomain& domain, bool startsWithin, const juce::String& address = {});
    // Gives the binding noted last, when it is the one of `property`, the address it reads.
    static void noteAddress(const void* property, const juce::String& address);

    std::vector<Binding> bindings;
};

// Whether `value` may enter a property of domain `d`: finite, and within the domain when the
// domain keeps values outside it out.
template <typename T>
bool entersDomain(const Domain<T>& d, const T& value)
{
    return remoteValueIsFinite(value) && (! d.keepsOut() || d.holds(value));
}

template <typename T, typename U>
class OSCPropertyBridge : public PropertyBridge<T, U>
{
public:
    using Sender = std::function<void(T)>;
    using Table = std::map<T, juce::String>;

    // Same-type and numeric forms, and the text form over juce::String without a table.
    OSCPropertyBridge(Property_Base<T>& p, const Domain<T>& d, Sender s) : PropertyBridge<T, U>(p), sender(std::move(s)), domain(d)
    {
        keepOutsideOut();
        if constexpr (std::is_same_v<T, U>)
        {
            this->toRemote = [](T v) { return v; };
            this->fromRemote = [](U v) { return v; };
        }
        else
        {
            static_assert(! std::is_same_v<U, juce::String>, "an enumeration's text form needs its table");
            this->toRemote = [](T v) { return static_cast<U>(v); };
            this->fromRemote = [](U v) { return static_cast<T>(v); };
        }
    }

    // Text form of an enumeration: `table` (not owned; may be null) names the codes.
    OSCPropertyBridge(Property_Base<T>& p, const Domain<T>& d, Sender s, const Table* table)
        requires std::is_same_v<U, juce::String>
        : PropertyBridge<T, U>(p), sender(std::move(s)), domain(d)
    {
        keepOutsideOut();
        this->fromRemote = [table](const juce::String& text) { return CambrelText::codeOf<T>(table, text); };
    }

    ~OSCPropertyBridge() override { sender = nullptr; }

    void OnPropertyChanged(T value) override { sender(value); }

    Sender sender;
    const Domain<T>& domain;

private:
    void keepOutsideOut()
    {
        OscBindingListing::note(&this->property, domain, domain.holds(this->property.get()));
        if (domain.keepsOut())
            this->accepts = [d = &domain](const T& v) { return d->holds(v); };
    }
};

template <typename T>
class OscReport
{
public:
    OscReport(Property_Base<T>& p, const Domain<T>& d, const juce::String& address) : property(p), domain(d)
    {
        OscBindingListing::note(&property, domain, domain.holds(property.get()), address);
    }

    // Sets the value the console reported; false when it may not enter.
    bool take(const T& value)
    {
        if (! entersDomain(domain, value))
            return false;
        property.set(value);
        return true;
    }

    Property_Base<T>& property;
    const Domain<T>& domain;
};

// Makes a bridge of a name take what the console reports on one line: control characters, line
// breaks and the bidirectional controls become spaces, and a name longer than any the console
// keeps is cut (oneLineText). What the application writes is sent as it is.
void takeNamesOnOneLine(OSCPropertyBridge<juce::String, juce::String>& bridge);

// Appends one value as the console expects it: a bool as int32 1 or 0, an int as int32, a 64-bit
// int as two int32 (low word first), a text as a string, anything else as float32 (0 for void).
void appendVarToOscMessage(juce::OSCMessage& message, const juce::var& value);

class OSCSignalBridge
{
public:
    OSCSignalBridge(sigslot::signal_st<>& signal, std::function<void()> sender);
    ~OSCSignalBridge();
    OSCSignalBridge(const OSCSignalBridge&) = delete;
    OSCSignalBridge& operator=(const OSCSignalBridge&) = delete;

    void OnSignal();
    // Raises the signal for every other listener; this bridge sends nothing for it.
    void EmitFromRemote();

    sigslot::signal_st<>& signal;
    std::function<void()> sender;

private:
    sigslot::scoped_connection own;
};

// Argument reading shared by every receiver: a missing argument, or one of another type, reads
// as the empty text or 0. Nothing converts between types.
namespace OscArgs {
juce::String text(const juce::OSCMessage& m, int k);
std::int32_t integer(const juce::OSCMessage& m, int k);
inline bool flag(const juce::OSCMessage& m, int k) { return integer(m, k) != 0; }
bool hasInteger(const juce::OSCMessage& m, int k);
} // namespace OscArgs

// One message to `address` with the given string argument.
juce::OSCMessage oscText(const juce::String& address, const juce::String& text);
