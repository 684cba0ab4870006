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
// OSCSignalBridge: the same for a signal without arguments.
#pragma once

#include "videoconsole/mixer/PropertyBridge.h"
#include "videoconsole/remote/CambrelTextTables.h"

#include <juce_osc/juce_osc.h>

#include <functional>
#include <map>
#include <type_traits>

namespace Osc {
class Connection;
}

template <typename T, typename U>
class OSCPropertyBridge : public PropertyBridge<T, U>
{
public:
    using Sender = std::function<void(T)>;
    using Table = std::map<T, juce::String>;

    // Same-type and numeric forms, and the text form over juce::String without a table.
    OSCPropertyBridge(Property_Base<T>& p, Sender s) : PropertyBridge<T, U>(p), sender(std::move(s))
    {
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
    OSCPropertyBridge(Property_Base<T>& p, Sender s, const Table* table)
        requires std::is_same_v<U, juce::String>
        : PropertyBridge<T, U>(p), sender(std::move(s))
    {
        this->fromRemote = [table](const juce::String& text) { return CambrelText::codeOf<T>(table, text); };
    }

    ~OSCPropertyBridge() override { sender = nullptr; }

    void OnPropertyChanged(T value) override { sender(value); }

    Sender sender;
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
