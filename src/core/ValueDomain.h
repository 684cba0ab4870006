// The values a device may send for one of its properties (a property of a console's tree, an
// argument of an OSC address, a field of a HID answer), declared once in its family's table
// beside the bridge or record that reads it, with the rule for a value outside them:
//
//   keptAsSent   the value enters as the device sent it: the record keeps it (the device's
//                protocol says so, or another reader relies on it). A page draws it through the
//                domain: a number within its range (`drawn`), a code of the set or none at all
//                (`drawnCode`), and a gesture that starts from it writes what the domain gives
//                (`stepped`: within the range, where a + never lowers and a - never raises)
//   keptOut      the value never enters: the property keeps what it held, as a NaN is kept out
//
// Each rule says where it comes from: the device's own protocol as the application follows it,
// or an obvious fault (following the protocol would draw a control broken, make a gesture act
// against its own label, or address an element that is not there), with the reason in words.
//
// Domains are constants of their family's table: a binding keeps a pointer to its own, and
// nothing is made or allocated per binding. A binding site must name one (the bindings'
// constructors take it), so a property without a domain does not compile.
//
//     inline constexpr auto inputMicrophoneGain = Domain<int>::whole("inputMicrophoneGain", 0, 76, asSent);
//     label.setText(juce::String(inputMicrophoneGain.drawn(record.microphoneGain.get())) + " dB", ...);
//     if (const auto next = inputMicrophoneGain.stepped(record.microphoneGain.get(), +1))
//         record.microphoneGain.set(*next);
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

enum class DomainKind : std::uint8_t
{
    flag, // any bool
    whole, // a whole number within [least, most]
    real, // a finite number within [lowest, highest]
    code, // one of a set of codes (listed, or every whole number within [least, most])
    text, // any text
    colour, // any colour
    composite // a value of several fields, with a check and a drawn form of its own
};

enum class OutsideRule : std::uint8_t
{
    keptAsSent,
    keptOut
};

enum class RuleSource : std::uint8_t
{
    protocol, // the device's protocol as the application follows it
    obviousFault // following the protocol as it stands would be a fault (see `why`)
};

struct DomainRule
{
    OutsideRule outside;
    RuleSource source;
    // The rule in words, for a walk's report and a reader of the table.
    const char* why;
};

// The part of every domain that does not depend on the value type: what a walk over every
// binding reads, and the arithmetic of ranges and codes.
class ValueDomain
{
public:
    // The property, address or field the domain is declared for; null for a domain that
    // several share (its rule's `why` says which).
    const char* name = nullptr;
    DomainKind kind = DomainKind::flag;
    DomainRule rule {};
    // whole, and code without a list: [least, most].
    std::int64_t least = 0;
    std::int64_t most = 0;
    // real: [lowest, highest].
    double lowest = 0.0;
    double highest = 0.0;
    // code: the listed codes (none: every whole number within [least, most]).
    const int* codes = nullptr;
    std::size_t codeCount = 0;
    // code: what a code outside the set is drawn as, when `drawsOutsideAs`; else as none.
    bool drawsOutsideAs = false;
    int outsideDrawnAs = 0;
    // The value a binding starts from lies outside on purpose: it stands for no value yet (a
    // colour that is none), which the device itself never sends.
    bool startsOutside = false;

    bool keepsOut() const noexcept { return rule.outside == OutsideRule::keptOut; }

    bool holdsWhole(std::int64_t v) const noexcept { return v >= least && v <= most; }
    bool holdsReal(double v) const noexcept { return v >= lowest && v <= highest; }
    bool holdsCode(std::int64_t v) const noexcept
    {
        if (codes == nullptr)
            return holdsWhole(v);
        for (std::size_t i = 0; i < codeCount; ++i)
            if (codes[i] == v)
                return true;
        return false;
    }

    // The nearest value within the range.
    std::int64_t withinWhole(std::int64_t v) const noexcept { return v < least ? least : v > most ? most : v; }
    // NaN is drawn at the bottom of the range.
    double withinReal(double v) const noexcept
    {
        if (std::isnan(v) || v < lowest)
            return lowest;
        return v > highest ? highest : v;
    }
    // The code a control shows for `v`: `v` itself within the set, else the code the domain draws
    // such a value as, else none (no button lit, no item chosen).
    std::optional<int> codeDrawnFor(std::int64_t v) const noexcept
    {
        if (holdsCode(v))
            return (int) v;
        if (drawsOutsideAs)
            return outsideDrawnAs;
        return std::nullopt;
    }

    // What a gesture that steps by `by` from the value `from` writes: the step from the value
    // drawn, within the range. Nothing when that would not move the value the step's way (a +
    // at or above the top, a - at or below the bottom): a + never lowers, a - never raises.
    std::optional<std::int64_t> steppedWhole(std::int64_t from, std::int64_t by) const noexcept
    {
        if (by == 0)
            return std::nullopt;
        std::int64_t next = 0;
        if (__builtin_add_overflow(withinWhole(from), by, &next))
            next = by > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
        next = withinWhole(next);
        if (by > 0 ? next <= from : next >= from)
            return std::nullopt;
        return next;
    }
    std::optional<double> steppedReal(double from, double by) const noexcept
    {
        if (! (by > 0.0 || by < 0.0))
            return std::nullopt;
        const double start = withinReal(from);
        const double next = withinReal(start + by);
        const double before = std::isnan(from) ? start : from;
        if (by > 0.0 ? next <= before : next >= before)
            return std::nullopt;
        return next;
    }

    // The domain and its rule in words: "inputMicrophoneGain: whole 0 to 76; kept as sent (the
    // console's protocol: ...)".
    std::string describe() const;
    // What is wrong with the domain itself (an empty range, no codes); empty when nothing is.
    std::string fault() const;

protected:
    constexpr ValueDomain() = default;
};

// The domain of one value type. Made only by its factories, which take what suits the type.
template <typename T> class Domain : public ValueDomain
{
public:
    // A check of the value's own beside its kind's (a composite's fields, a colour that must be
    // opaque, a number that must name one of its control's steps), and a composite's drawn form;
    // null where there is none.
    bool (*checks)(const T&) = nullptr;
    T (*drawsAs)(const T&) = nullptr;

    static constexpr Domain flag(const char* name, DomainRule rule)
    {
        static_assert(std::is_same_v<T, bool>, "a flag's domain is of bool");
        return made(name, DomainKind::flag, rule);
    }
    static constexpr Domain whole(const char* name, std::int64_t least, std::int64_t most, DomainRule rule)
    {
        static_assert(std::is_integral_v<T> && ! std::is_same_v<T, bool>,
                      "a whole number's domain is of an integer type");
        auto d = made(name, DomainKind::whole, rule);
        d.least = least;
        d.most = most;
        return d;
    }
    static constexpr Domain real(const char* name, double lowest, double highest, DomainRule rule)
    {
        static_assert(std::is_floating_point_v<T>, "a real number's domain is of float or double");
        auto d = made(name, DomainKind::real, rule);
        d.lowest = lowest;
        d.highest = highest;
        return d;
    }
    // The codes listed in `list`.
    template <std::size_t N> static constexpr Domain listed(const char* name, const int (&list)[N], DomainRule rule)
    {
        static_assert(std::is_enum_v<T> || (std::is_integral_v<T> && ! std::is_same_v<T, bool>),
                      "a code's domain is of an enumeration or an integer type");
        auto d = made(name, DomainKind::code, rule);
        d.codes = list;
        d.codeCount = N;
        d.least = list[0];
        d.most = list[0];
        for (std::size_t i = 1; i < N; ++i)
        {
            d.least = list[i] < d.least ? list[i] : d.least;
            d.most = list[i] > d.most ? list[i] : d.most;
        }
        return d;
    }
    // Every code from `first` to `last`.
    static constexpr Domain codeRange(const char* name, T first, T last, DomainRule rule)
    {
        static_assert(std::is_enum_v<T> || (std::is_integral_v<T> && ! std::is_same_v<T, bool>),
                      "a code's domain is of an enumeration or an integer type");
        auto d = made(name, DomainKind::code, rule);
        d.least = (std::int64_t) first;
        d.most = (std::int64_t) last;
        return d;
    }
    static constexpr Domain text(const char* name, DomainRule rule) { return made(name, DomainKind::text, rule); }
    static constexpr Domain colour(const char* name, DomainRule rule, bool (*check)(const T&) = nullptr)
    {
        auto d = made(name, DomainKind::colour, rule);
        d.checks = check;
        return d;
    }
    // A composite value: `check` says whether a value lies within, `drawAs` what a page draws
    // of one (null: the value itself).
    static constexpr Domain composite(const char* name, DomainRule rule, bool (*check)(const T&),
                                      T (*drawAs)(const T&) = nullptr)
    {
        auto d = made(name, DomainKind::composite, rule);
        d.checks = check;
        d.drawsAs = drawAs;
        return d;
    }

    // The same domain with a check of its own beside its kind's.
    constexpr Domain checking(bool (*check)(const T&)) const
    {
        auto d = *this;
        d.checks = check;
        return d;
    }

    // The same domain, whose bindings start from a value outside it that stands for none yet.
    constexpr Domain startingOutside() const
    {
        auto d = *this;
        d.startsOutside = true;
        return d;
    }

    // A code outside the set is drawn as `code` (which the set holds), rather than as none.
    constexpr Domain drawingOutsideAs(T code) const
    {
        auto d = *this;
        d.drawsOutsideAs = true;
        d.outsideDrawnAs = (int) code;
        return d;
    }

    // The same domain within [lo, hi] as well (a page that narrows the range by what else it
    // shows). Made on the stack; nothing is allocated.
    Domain narrowed(T lo, T hi) const
    {
        auto d = *this;
        if constexpr (std::is_floating_point_v<T>)
        {
            d.lowest = (double) lo > lowest ? (double) lo : lowest;
            d.highest = (double) hi < highest ? (double) hi : highest;
        }
        else
        {
            d.least = (std::int64_t) lo > least ? (std::int64_t) lo : least;
            d.most = (std::int64_t) hi < most ? (std::int64_t) hi : most;
        }
        return d;
    }

    // Whether `v` lies within the domain.
    bool holds(const T& v) const
    {
        bool within = true;
        if constexpr (std::is_enum_v<T>)
            within = holdsCode((std::int64_t) v);
        else if constexpr (std::is_integral_v<T> && ! std::is_same_v<T, bool>)
            within = kind == DomainKind::code ? holdsCode((std::int64_t) v) : holdsWhole((std::int64_t) v);
        else if constexpr (std::is_floating_point_v<T>)
            within = holdsReal((double) v);
        return within && (checks == nullptr || checks(v));
    }

    // What a page draws of `v`. A number: the nearest within the range. A composite: its drawn
    // form. Any other value: itself (codes are drawn through drawnCode).
    T drawn(const T& v) const
    {
        if constexpr (std::is_integral_v<T> && ! std::is_same_v<T, bool>)
        {
            if (kind == DomainKind::code)
                return v;
            return (T) withinWhole((std::int64_t) v);
        }
        else if constexpr (std::is_floating_point_v<T>)
            return (T) withinReal((double) v);
        else if constexpr (! std::is_enum_v<T> && ! std::is_same_v<T, bool>)
            return drawsAs != nullptr ? drawsAs(v) : v;
        else
            return v;
    }

    // The code a control shows for `v` (none: nothing lit).
    std::optional<T> drawnCode(const T& v) const
    {
        static_assert(std::is_enum_v<T> || std::is_integral_v<T>, "codes are enumerations or integers");
        if (const auto c = codeDrawnFor((std::int64_t) v))
            return static_cast<T>(*c);
        return std::nullopt;
    }

    // What a gesture that steps by `by` from `from` writes (see ValueDomain::steppedWhole).
    std::optional<T> stepped(const T& from, const T& by) const
    {
        static_assert(std::is_arithmetic_v<T> && ! std::is_same_v<T, bool>, "only numbers step");
        if constexpr (std::is_floating_point_v<T>)
        {
            if (const auto next = steppedReal((double) from, (double) by))
                return (T) *next;
        }
        else if (const auto next = steppedWhole((std::int64_t) from, (std::int64_t) by))
            return (T) *next;
        return std::nullopt;
    }

private:
    constexpr Domain() = default;

    static constexpr Domain made(const char* name, DomainKind kind, DomainRule rule)
    {
        Domain d;
        d.name = name;
        d.kind = kind;
        d.rule = rule;
        return d;
    }
};
