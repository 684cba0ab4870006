// How each value type of a console tree property is held in the tree as a juce::var.
//
// `read` is where a console's value enters the application: it gives nothing for a var that
// cannot be a value of the type (NaN or an infinity, a number past the type's range, a text
// that holds no number where a number is due, a colour that is not hexadecimal digits), and the
// property then keeps what it held. The values a property may hold beyond its type are its
// domain's (ConsoleDomains.h), which the property applies.
#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include "console/LevelWithAnchorT.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace SyncVarNumbers {

// A text that holds one number and nothing else (white space around it allowed), as a whole
// number when it is written as one and as a double otherwise; nothing for any other text. JUCE
// would read "x" or "" as 0 and "3 apples" as 3: a console that sends such a text for a number
// has sent no number.
inline std::optional<juce::var> numberInText(const juce::String& text)
{
    const auto trimmed = text.trim().toStdString();
    if (trimmed.empty())
        return std::nullopt;
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    if (*first == '+')
        ++first;
    juce::int64 whole = 0;
    if (const auto [end, error] = std::from_chars(first, last, whole); error == std::errc() && end == last)
        return juce::var(whole);
    double d = 0.0;
    if (const auto [end, error] = std::from_chars(first, last, d); error == std::errc() && end == last)
        return juce::var(d);
    return std::nullopt;
}

// The var as a whole number within [lo, hi]; nothing for a number that is not finite or lies
// outside, or for a var that is not a number, a bool or a text holding a number.
inline std::optional<juce::int64> wholeNumber(const juce::var& v, juce::int64 lo, juce::int64 hi)
{
    if (v.isString())
    {
        const auto number = numberInText(v.toString());
        return number ? wholeNumber(*number, lo, hi) : std::nullopt;
    }
    juce::int64 n = 0;
    if (v.isInt() || v.isInt64() || v.isBool())
        n = (juce::int64) v;
    else if (v.isDouble())
    {
        const double d = (double) v;
        // Both ends as doubles: every int64 bound the callers pass is exact or rounds outwards.
        if (! std::isfinite(d) || d < (double) lo || d >= (double) hi + 1.0)
            return std::nullopt;
        n = (juce::int64) d;
    }
    else
        return std::nullopt;
    if (n < lo || n > hi)
        return std::nullopt;
    return n;
}

// The var as a finite number; nothing for NaN, an infinity or a var that is not a number, a
// bool or a text holding a number.
inline std::optional<double> finiteNumber(const juce::var& v)
{
    if (v.isString())
    {
        const auto number = numberInText(v.toString());
        return number ? finiteNumber(*number) : std::nullopt;
    }
    if (! (v.isInt() || v.isInt64() || v.isBool() || v.isDouble()))
        return std::nullopt;
    const double d = (double) v;
    if (! std::isfinite(d))
        return std::nullopt;
    return d;
}

// The var's text, as JUCE writes it (a number in its shortest form); nothing for a NaN, which
// JUCE's writer converts to an int on its way (undefined for a NaN).
inline std::optional<juce::String> textOf(const juce::var& v)
{
    if (v.isDouble() && std::isnan((double) v))
        return std::nullopt;
    return v.toString();
}

} // namespace SyncVarNumbers

template <typename T, typename = void>
struct SyncValueTraits;

template <>
struct SyncValueTraits<bool>
{
    static juce::var toVar(bool v) { return v; }
    static juce::var toSignalVar(bool v) { return v; }
    static std::optional<bool> read(const juce::var& v)
    {
        if (v.isString())
            return (bool) v;
        if (const auto d = SyncVarNumbers::finiteNumber(v))
            return *d != 0.0;
        return std::nullopt;
    }
};

template <>
struct SyncValueTraits<int>
{
    static juce::var toVar(int v) { return v; }
    static juce::var toSignalVar(int v) { return v; }
    static std::optional<int> read(const juce::var& v)
    {
        if (const auto n = SyncVarNumbers::wholeNumber(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
            return (int) *n;
        return std::nullopt;
    }
};

template <>
struct SyncValueTraits<long long>
{
    static juce::var toVar(long long v) { return (juce::int64) v; }
    static std::optional<long long> read(const juce::var& v)
    {
        // A double reaches 2^63 exactly, so the upper bound is one step below it.
        if (const auto n = SyncVarNumbers::wholeNumber(v, std::numeric_limits<juce::int64>::min(),
                                                       std::numeric_limits<juce::int64>::max() - 1024))
            return (long long) *n;
        return std::nullopt;
    }
};

template <>
struct SyncValueTraits<float>
{
    static juce::var toVar(float v) { return (double) v; }
    static std::optional<float> read(const juce::var& v)
    {
        const auto d = SyncVarNumbers::finiteNumber(v);
        if (! d || std::abs(*d) > (double) std::numeric_limits<float>::max())
            return std::nullopt;
        return (float) *d;
    }
};

template <>
struct SyncValueTraits<double>
{
    static juce::var toVar(double v) { return v; }
    static juce::var toSignalVar(double v) { return v; }
    static std::optional<double> read(const juce::var& v) { return SyncVarNumbers::finiteNumber(v); }
};

template <>
struct SyncValueTraits<juce::String>
{
    static juce::var toVar(const juce::String& v) { return v; }
    static std::optional<juce::String> read(const juce::var& v) { return SyncVarNumbers::textOf(v); }
};

// Colours travel as the lowercase hexadecimal digits of their ARGB value, without leading zeros.
// They are read as JUCE reads them (a leading '#', either case, the last eight digits of a longer
// run); a text holding anything but hexadecimal digits is not a colour.
template <>
struct SyncValueTraits<juce::Colour>
{
    static juce::var toVar(juce::Colour v) { return v.toString(); }
    static std::optional<juce::Colour> read(const juce::var& v)
    {
        auto text = SyncVarNumbers::textOf(v).value_or(juce::String());
        if (text.startsWithChar('#'))
            text = text.substring(1);
        if (text.isEmpty() || text.length() > 16 || ! text.containsOnly("0123456789abcdefABCDEF"))
            return std::nullopt;
        return juce::Colour::fromString(text);
    }
};

// Enumerations travel as their integer codes. Any int enters here; the codes a property knows
// are its domain's.
template <typename E>
struct SyncValueTraits<E, std::enable_if_t<std::is_enum_v<E>>>
{
    static juce::var toVar(E v) { return (int) v; }
    static juce::var toSignalVar(E v) { return (int) v; }
    static std::optional<E> read(const juce::var& v)
    {
        if (const auto n = SyncValueTraits<int>::read(v))
            return static_cast<E>(*n);
        return std::nullopt;
    }
};

// Composite values bring their own text form; their fromText reads what it can.
template <typename T>
struct SyncValueTraits<T, std::void_t<decltype(T::fromText(std::declval<const juce::String&>()))>>
{
    static juce::var toVar(const T& v) { return v.toText(); }
    static std::optional<T> read(const juce::var& v)
    {
        if (const auto text = SyncVarNumbers::textOf(v))
            return T::fromText(*text);
        return std::nullopt;
    }
};

// A mix level with its anchor is a text with a "|" between them: any other text is no level (its
// reading would be the level -1, which the mix's views then put right by writing to the console).
template <>
struct SyncValueTraits<SvSyncTypes::Mix::LevelWithAnchorT>
{
    using T = SvSyncTypes::Mix::LevelWithAnchorT;
    static juce::var toVar(const T& v) { return v.toText(); }
    static std::optional<T> read(const juce::var& v)
    {
        const auto text = SyncVarNumbers::textOf(v).value_or(juce::String());
        if (! text.containsChar('|'))
            return std::nullopt;
        return T::fromText(text);
    }
};
