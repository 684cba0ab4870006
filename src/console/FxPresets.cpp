#include "console/FxPresets.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

template class SyncProperty<SvSyncEffects::ChannelProcessingPreset>;
template class SyncArray::Indexed<SvSyncTypes::FxPreset>;

namespace SvSyncEffects {

namespace {
// Flags are the slots whose default is a bool; the rest are numbers.
const ChannelProcessingPreset::Value defaults[ChannelProcessingPreset::numSlots] {
    0.75f, 0.800000012f, 0.699999988f, 0.699999988f, 0.75f, 0.699999988f, false,
    true, 0.81184417f, 0.550000012f, 0.345032781f, 0.550000012f,
    true, 0.666666687f, 0.408248305f, 0.422549009f, 0.38902995f, 0.222222224f,
    true, 0.755928934f, 0.666666687f, 0.471404523f, 0.422549009f, 0.38902995f, 0.0f,
    true, 0.25f, 0.619280338f, 0.0f, 0.375803679f, 0.300000012f, 0.200000003f,
    true, true, 0.666666687f, 0.020202022f, 0.5f, true, 0.333333343f, 0.0404040441f, 0.5f, true, 0.89442718f,
    0.020202022f, 0.5f,
    true, 0.527046263f, 0.333333343f,
    true, 0.5f, 0.0f, 1.0f,
};

juce::String numberText(float f)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), (double) f, std::chars_format::general, 6);
    return juce::String(buffer, (std::size_t) (result.ptr - buffer));
}

// A flag field as the text's integer value, read as juce::String::getIntValue reads it after
// leading white space; plain digits, the form presets are written in, are read directly.
bool readFlag(const char* begin, const char* end)
{
    if (begin != end && end - begin <= 9 && std::all_of(begin, end, [](char c) { return c >= '0' && c <= '9'; }))
        return std::any_of(begin, end, [](char c) { return c != '0'; });
    return juce::String(juce::CharPointer_UTF8(begin), juce::CharPointer_UTF8(end)).trimStart().getIntValue() != 0;
}

// A number field as juce::String::getDoubleValue reads it. A plain decimal of at most 17 digits
// (the form presets are written in) is read directly: JUCE hands the same digits to strtod, so
// both round alike. Anything else (signs of zero, exponents, white space, junk) goes to JUCE.
double readNumber(const char* begin, const char* end)
{
    const auto length = end - begin;
    if (length > 0 && length <= 18)
    {
        int digits = 0, points = 0;
        bool plain = true;
        for (auto* c = begin; c != end && plain; ++c)
        {
            if (*c >= '0' && *c <= '9')
                ++digits;
            else if (*c == '.')
                ++points;
            else if (! (*c == '-' && c == begin))
                plain = false;
        }
        double value = 0.0;
        if (plain && digits > 0 && digits <= 17 && points <= 1)
            if (const auto r = std::from_chars(begin, end, value); r.ec == std::errc() && r.ptr == end
                                                                  && (value != 0.0 || *begin != '-'))
                return value;
    }
    return juce::String(juce::CharPointer_UTF8(begin), juce::CharPointer_UTF8(end)).getDoubleValue();
}
} // namespace

ChannelProcessingPreset::ChannelProcessingPreset()
{
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = defaults[i];
}

juce::String ChannelProcessingPreset::storableName(const juce::String& n)
{
    return n.replaceCharacter('|', '/');
}

juce::String ChannelProcessingPreset::toText() const
{
    juce::String text = storableName(name);
    for (const auto& v : values)
    {
        text << "|";
        if (const auto* b = std::get_if<bool>(&v))
            text << (*b ? "1" : "0");
        else
            text << numberText(std::get<float>(v));
    }
    return text;
}

ChannelProcessingPreset ChannelProcessingPreset::fromText(const juce::String& text)
{
    ChannelProcessingPreset preset;
    if (! text.containsChar('|'))
        return preset;
    // The fields are split at every "|", as StringArray::addTokens does without quote
    // characters; a "|" byte never occurs inside a longer UTF-8 sequence.
    const char* const begin = text.toRawUTF8();
    const char* const end = begin + std::strlen(begin);
    const char* field = begin;
    const char* fieldEnd = std::find(field, end, '|');
    preset.name = juce::String(juce::CharPointer_UTF8(field), juce::CharPointer_UTF8(fieldEnd));
    for (int k = 0; k < (int) numSlots && fieldEnd != end; ++k)
    {
        field = fieldEnd + 1;
        fieldEnd = std::find(field, end, '|');
        auto& slot = preset.values[(std::size_t) k];
        if (std::holds_alternative<bool>(slot))
            slot = readFlag(field, fieldEnd);
        else
        {
            // A number no float holds (NaN, an infinity, past the float range) is malformed.
            const double number = readNumber(field, fieldEnd);
            const bool holds = std::isfinite(number) && std::abs(number) <= (double) std::numeric_limits<float>::max();
            slot = holds ? (float) number : 0.0f;
        }
    }
    return preset;
}

} // namespace SvSyncEffects

namespace SvSyncTypes {

FxPreset::FxPreset(SyncMultiClient& c, const SyncPath& p, int i, int key)
    : fxPresetContents(c, i, p, SvIds::fxPresetContents, ConsoleDomains::fxPresetContents),
      fxPresetIdx(c, i, p, SvIds::fxPresetIdx, ConsoleDomains::fxPresetIdx, key)
{
}

FxPresets::FxPresets(SyncMultiClient& c)
    : SyncArray::Indexed<FxPreset>(c, { SvIds::FXPRESETS, SvIds::FXPRESET }, SvIds::fxPresetIdx)
{
}

} // namespace SvSyncTypes
