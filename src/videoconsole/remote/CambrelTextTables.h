// The texts with which the video console names enumeration values in its OSC messages and show
// files, the attribute keys of a show's records, and the number and text forms the console
// uses on the wire. Everything here is built once and only read afterwards.
#pragma once

#include "videoconsole/model/CambrelInfo.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

namespace CambrelText {

// Enumeration tables, by code.
extern const std::map<CambrelInfo::LanguageType, juce::String> languageNames;
extern const std::map<CambrelInfo::SwitchingModeType, juce::String> switchingModeNames;
extern const std::map<CambrelInfo::OnAirModeType, juce::String> onAirModeNames;
extern const std::map<CambrelInfo::HdmiOutputType, juce::String> hdmiOutputNames;
extern const std::map<CambrelInfo::KeyModeType, juce::String> keyModeNames;
extern const std::map<CambrelInfo::TransitionType, juce::String> transitionTypeNames;
extern const std::map<CambrelInfo::TransitionSubType, juce::String> transitionSubTypeNames;
extern const std::map<CambrelInfo::StreamQuality, juce::String> streamQualityNames;
extern const std::map<CambrelInfo::LogoJustification, juce::String> logoPositionNames;
extern const std::map<ZoppaPad::PressModeType, juce::String> pressModeNames;

// "fade": put in place of a transition text that is empty or "none".
extern const juce::String defaultTransitionName;

// Source texts of a video input's source type.
extern const juce::String hdmiRoleText;
extern const juce::String uvcRoleText;
extern const juce::String noneRoleText;

// Attribute keys of a show's records, in the order they are applied.
extern const std::vector<juce::String> videoInputKeys;
extern const std::vector<juce::String> sceneKeys;
extern const std::vector<juce::String> layerKeys;
extern const std::vector<juce::String> mediaKeys;
extern const std::vector<juce::String> overlayKeys;

bool contains(const std::vector<juce::String>& keys, const juce::String& key);
// The place of `key` in `keys`; keys.size() when it is not there.
std::size_t indexOf(const std::vector<juce::String>& keys, const juce::String& key);

// Addresses the receive side compares whole.
extern const juce::String metersValuesAddress;  // "/meters/values"
extern const juce::String targetLockedAddress;  // "/device/target_locked"

// The text of a code; empty when the table has none.
template <typename E>
juce::String textOf(const std::map<E, juce::String>& table, E code)
{
    const auto it = table.find(code);
    return it == table.end() ? juce::String() : it->second;
}

// The code whose text equals `text` exactly (letter case included); `fallback` when none does.
template <typename E>
E codeOf(const std::map<E, juce::String>* table, const juce::String& text, E fallback = E(0))
{
    if (table == nullptr)
        return fallback;
    // Two texts are equal when their UTF-8 bytes are, which compare faster than characters.
    const char* const bytes = text.toRawUTF8();
    for (const auto& [code, name] : *table)
        if (std::strcmp(name.toRawUTF8(), bytes) == 0)
            return code;
    return fallback;
}

// The shared source-type table: writing a type uses its first text ("", "videoInput",
// "mediaButton", "mediaFile"); reading also knows "none", "hdmi", "media" and "image".
juce::String sourceTypeText(MultiLayerSource::Type type);
MultiLayerSource::Type sourceTypeOf(const juce::String& text);

// ---- Numbers as the console writes and reads them ------------------------------------------

// C atoi / atoll over the text's UTF-8: leading white space, a sign, then digits; 0 without
// digits; values beyond the type are clamped.
int atoiOf(const juce::String& text);
int atoiOf(const char* text);
int atoiOf(std::string_view text);
std::int64_t atollOf(const juce::String& text);

// A decimal number in the C locale: leading white space, then sign, digits, point and exponent.
// Anything else, and any value that is not finite ("nan", "inf", an overflow), reads as 0.
double decimalOf(const juce::String& text);
double decimalOf(const char* text);
double decimalOf(std::string_view text);

// A number in the shortest form with six significant digits, point as separator, whatever the
// locale: 0.25 -> "0.25", 1 -> "1", 1e-05 -> "1e-05", 1234567 -> "1.23457e+06".
juce::String numberText(double v);

// "true" / "false".
inline juce::String boolText(bool b) { return b ? "true" : "false"; }

// An IPv4 address given as one integer, first octet in the top byte, as dotted text.
juce::String dottedAddress(std::int32_t v);

} // namespace CambrelText
