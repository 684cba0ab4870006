#include "videoconsole/remote/CambrelTextTables.h"

#include "core/LeadingInt.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace CambrelText {

using Info = CambrelInfo;

const std::vector<juce::String> videoInputKeys {
    "name",       "source",      "sub_source",   "standard",     "key_mode",      "key_advanced",
    "bkg_source", "source_file", "chroma_key_colour", "eng_hue", "eng_a",         "eng_b",
    "eng_key_lift", "eng_key_gain", "eng_luma_sup", "eng_luma_comp", "eng_mask_x", "eng_mask_y",
    "eng_mask_w", "eng_mask_h",  "eng_key_bypass",
};
const std::vector<juce::String> sceneKeys { "name", "layout", "border_enable", "border_size", "border_colour" };
const std::vector<juce::String> layerKeys { "name", "source", "source_file", "transform" };
const std::vector<juce::String> mediaKeys {
    "name", "file_path", "media_in_start", "media_in_end", "media_out_start", "media_out_end",
    "press_mode", "replay", "next_scene_type",
};
const std::vector<juce::String> overlayKeys { "name", "file_path", "transform", "transition", "transition_time" };

const std::map<Info::LanguageType, juce::String> languageNames {
    { Info::LanguageType::en, "en" }, { Info::LanguageType::es, "es" }, { Info::LanguageType::fr, "fr" },
    { Info::LanguageType::it, "it" }, { Info::LanguageType::pt, "pt" }, { Info::LanguageType::de, "de" },
    { Info::LanguageType::ru, "ru" },
};
const std::map<Info::SwitchingModeType, juce::String> switchingModeNames {
    { Info::SwitchingModeType::instant, "instant" },
    { Info::SwitchingModeType::preview, "preview" },
    { Info::SwitchingModeType::studioLeft, "studioLeft" },
    { Info::SwitchingModeType::studioRight, "studioRight" },
};
const std::map<Info::OnAirModeType, juce::String> onAirModeNames {
    { Info::OnAirModeType::stream, "stream" },
    { Info::OnAirModeType::record, "record" },
    { Info::OnAirModeType::recordStream, "recordStream" },
};
const std::map<Info::HdmiOutputType, juce::String> hdmiOutputNames {
    { Info::HdmiOutputType::program, "program" }, { Info::HdmiOutputType::preview, "preview" },
    { Info::HdmiOutputType::multi, "multi" },     { Info::HdmiOutputType::camera1, "camera1" },
    { Info::HdmiOutputType::camera2, "camera2" }, { Info::HdmiOutputType::camera3, "camera3" },
    { Info::HdmiOutputType::camera4, "camera4" }, { Info::HdmiOutputType::camera5, "camera5" },
    { Info::HdmiOutputType::camera6, "camera6" }, { Info::HdmiOutputType::bypass, "bypass" },
};
const std::map<Info::KeyModeType, juce::String> keyModeNames {
    { Info::KeyModeType::none, "none" }, { Info::KeyModeType::chroma, "chroma" }, { Info::KeyModeType::luma, "luma" },
};
const std::map<Info::TransitionType, juce::String> transitionTypeNames {
    { Info::TransitionType::cut, "cut" },   { Info::TransitionType::fade, "fade" },
    { Info::TransitionType::dip, "dip" },   { Info::TransitionType::wipe, "wipe" },
    { Info::TransitionType::effect, "effect" }, { Info::TransitionType::stinger, "stinger" },
};
const juce::String defaultTransitionName = textOf(transitionTypeNames, Info::TransitionType::fade);
const std::map<Info::TransitionSubType, juce::String> transitionSubTypeNames {
    { Info::TransitionSubType::none, "none" },
    { Info::TransitionSubType::dipBlack, "dipBlack" },
    { Info::TransitionSubType::leftRight, "leftright" },
    { Info::TransitionSubType::topBottom, "top_bottom" },
    { Info::TransitionSubType::boxTopLeft, "box_tl" },
    { Info::TransitionSubType::boxTopRight, "box_tr" },
    { Info::TransitionSubType::boxBottomRight, "box_br" },
    { Info::TransitionSubType::boxBottomLeft, "box_bl" },
    { Info::TransitionSubType::corners, "corners" },
    { Info::TransitionSubType::barnDoorVertical, "barndoor-v" },
    { Info::TransitionSubType::barnDoorHorizontal, "barndoor-h" },
    { Info::TransitionSubType::diagonal1, "diagonal_1" },
    { Info::TransitionSubType::diagonal2, "diagonal_2" },
};
const std::map<Info::StreamQuality, juce::String> streamQualityNames {
    { Info::StreamQuality::low, "stream_low" },
    { Info::StreamQuality::medium, "stream_medium" },
    { Info::StreamQuality::high, "stream_high" },
};
const std::map<Info::LogoJustification, juce::String> logoPositionNames {
    { Info::LogoJustification::topLeft, "topLeft" },
    { Info::LogoJustification::topRight, "topRight" },
    { Info::LogoJustification::bottomLeft, "bottomLeft" },
    { Info::LogoJustification::bottomRight, "bottomRight" },
};
const std::map<ZoppaPad::PressModeType, juce::String> pressModeNames {
    { ZoppaPad::PressModeType::toggle, "toggle" },
    { ZoppaPad::PressModeType::hold, "hold" },
    { ZoppaPad::PressModeType::oneShot, "oneshot" },
};

const juce::String hdmiRoleText { "hdmi" };
const juce::String uvcRoleText { "uvc" };
const juce::String noneRoleText { "none" };

bool contains(const std::vector<juce::String>& keys, const juce::String& key)
{
    return indexOf(keys, key) < keys.size();
}

std::size_t indexOf(const std::vector<juce::String>& keys, const juce::String& key)
{
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (keys[k] == key)
            return k;
    return keys.size();
}

const juce::String metersValuesAddress { "/meters/values" };
const juce::String targetLockedAddress { "/device/target_locked" };

namespace {

using SourceType = MultiLayerSource::Type;

// Ordered by type; the first entry of a type is the one written.
const std::pair<SourceType, const char*> sourceTypeTexts[] {
    { SourceType::none, "" },        { SourceType::none, "none" },
    { SourceType::videoInput, "videoInput" }, { SourceType::videoInput, "hdmi" },
    { SourceType::mediaButton, "mediaButton" },
    { SourceType::mediaFile, "mediaFile" }, { SourceType::mediaFile, "media" }, { SourceType::mediaFile, "image" },
};

} // namespace

juce::String sourceTypeText(MultiLayerSource::Type type)
{
    for (const auto& [t, text] : sourceTypeTexts)
        if (t == type)
            return text;
    return {};
}

MultiLayerSource::Type sourceTypeOf(const juce::String& text)
{
    for (const auto& [t, name] : sourceTypeTexts)
        if (text == name)
            return t;
    return SourceType::none;
}

std::int64_t atollOf(const juce::String& text)
{
    const char* s = text.toRawUTF8();
    errno = 0;
    return (std::int64_t) std::strtoll(s, nullptr, 10);
}

int atoiOf(const juce::String& text)
{
    return atoiOf(text.toRawUTF8());
}

int atoiOf(const char* s)
{
    return atoiOf(std::string_view(s));
}

int atoiOf(std::string_view s)
{
    // As strtoll in the C locale, then clamped to int.
    return clampedLeadingInt(s);
}

double decimalOf(const juce::String& text)
{
    return decimalOf(text.toRawUTF8());
}

double decimalOf(const char* s)
{
    return decimalOf(std::string_view(s));
}

double decimalOf(std::string_view text)
{
    const char* s = text.data();
    const char* const end = s + text.size();
    while (s != end && (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v'))
        ++s;
    // Only what a decimal number is made of: a sign, then a digit or a point. from_chars would
    // also take "nan" and "inf".
    const char* p = s;
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    if (p == end || ! ((*p >= '0' && *p <= '9') || *p == '.'))
        return 0.0;
    const char* begin = *s == '+' ? s + 1 : s; // from_chars takes no plus sign
    double v = 0.0;
    const auto r = std::from_chars(begin, end, v, std::chars_format::general);
    if (r.ec != std::errc() || ! std::isfinite(v))
        return 0.0;
    return v;
}

juce::String numberText(double v)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof(buffer), v, std::chars_format::general, 6);
    return juce::String(buffer, (size_t) (r.ptr - buffer));
}

juce::String dottedAddress(std::int32_t v)
{
    const auto u = (std::uint32_t) v;
    char text[16];
    char* end = text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        end = std::to_chars(end, text + sizeof text, (u >> shift) & 255).ptr;
        if (shift > 0)
            *end++ = '.';
    }
    return juce::String(text, (size_t) (end - text));
}

} // namespace CambrelText
