/*
 * Puts a domain into words and looks for contradictions in its declaration. Both functions branch
 * on the kind, since the range and code fields carry meaning only for whole, real and code
 * domains. They only read the domain, and neither needs the other called first: describe also
 * prints a domain that fault objects to.
 */
#include "core/ValueDomain.h"

#include <locale>
#include <sstream>

namespace {

const char* kindName(DomainKind kind)
{
    switch (kind)
    {
        case DomainKind::flag: return "flag";
        case DomainKind::whole: return "whole";
        case DomainKind::real: return "real";
        case DomainKind::code: return "code";
        case DomainKind::text: return "text";
        case DomainKind::colour: return "colour";
        case DomainKind::composite: return "composite";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

} // namespace

std::string ValueDomain::describe() const
{
    std::ostringstream out;
    // A stream starts with the global locale, which could group digits and print 48000 as 48,000.
    out.imbue(std::locale::classic());
    out << (name != nullptr ? name : "(shared)") << ": " << kindName(kind);
    switch (kind)
    {
        case DomainKind::whole: out << " " << least << " to " << most; break;
        case DomainKind::real: out << " " << lowest << " to " << highest; break;
        case DomainKind::code:
            if (codes == nullptr)
                out << " " << least << " to " << most;
            else
                for (std::size_t i = 0; i < codeCount; ++i)
                    out << (i == 0 ? " " : ", ") << codes[i];
            if (drawsOutsideAs)
                out << " (another drawn as " << outsideDrawnAs << ")";
            break;
        default: break;
    }
    out << "; " << (rule.outside == OutsideRule::keptAsSent ? "kept as sent" : "kept out") << " ("
        << (rule.source == RuleSource::protocol ? "protocol" : "obvious fault") << ": "
        << (rule.why != nullptr ? rule.why : "") << ")";
    return out.str();
}

// Returns the first problem met, so a domain with two shows the second only once the first is
// gone.
std::string ValueDomain::fault() const
{
    if (rule.why == nullptr || *rule.why == 0)
        return "its rule gives no reason";
    switch (kind)
    {
        case DomainKind::whole:
            if (least > most)
                return "its range is empty";
            break;
        case DomainKind::real:
            // The negated comparison also catches a NaN bound; infinite bounds can pass it and
            // need isfinite.
            if (! (lowest <= highest) || ! std::isfinite(lowest) || ! std::isfinite(highest))
                return "its range is empty or not finite";
            break;
        case DomainKind::code:
            if (codes != nullptr && codeCount == 0)
                return "it lists no code";
            if (least > most)
                return "its range is empty";
            // With codes 0, 1 and 2 and outsideDrawnAs 7, codeDrawnFor(9) would give 7, itself
            // outside the set.
            if (drawsOutsideAs && ! holdsCode(outsideDrawnAs))
                return "it draws a code outside as one it does not hold";
            break;
        default: break;
    }
    return {};
}
