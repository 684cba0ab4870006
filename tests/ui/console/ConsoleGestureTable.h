// The gesture tables of the audio consoles' window tests: one gesture made in the real window,
// and the property messages the simulated console receives for it, a value sent again
// included, each row checked before the next one starts.
#pragma once

#include "console/FxPresets.h"
#include "console/SyncProperty.h"

#include "support/AppOnScreen.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <variant>
#include <vector>

namespace consoleGestures {

using namespace tessiv::test;

// One gesture and every message the console receives for it: the property messages in any order,
// "node/property=value", numbers to two places, defaults the application's views write into
// properties the console's state lacks included; and the children added or removed, in order,
// none unless the row names them.
struct GestureRow
{
    const char* gesture;
    std::function<void()> act;
    std::vector<juce::String> messages;
    // What "@" in the messages stands for, read once the window has taken the gesture.
    std::function<juce::String()> landed = {};
    // Further messages, worked out from the console's state before the gesture.
    std::function<std::vector<juce::String>()> before = {};
    // Messages that may come, each at most once, worked out the same way.
    std::function<std::vector<juce::String>()> mayCome = {};
    // When given: the children the gesture adds and removes, in order, as
    // SimulatedConsole::childMessagesReceived gives them, worked out once the window has taken it.
    std::function<std::vector<juce::String>()> children = {};
    // The gesture first shows views over properties the console lacks (a console becoming
    // current, a page shown the first time): the defaults those views write into them are taken,
    // each property once; every other message is compared as above. A row without it compares
    // the defaults too, as any message.
    bool fillsIn = false;
};

// A value as the rows give it: numbers with a fraction to two places, whether the tree holds
// them as numbers or (as read from a file) as text; a signal as "signal" and its value.
inline juce::String shown(const juce::var& v)
{
    // A signal travels as its value and a toggle: "signal" and the value.
    if (v.isBinaryData())
        return "signal " + shown(readValueBlock(v).first);
    if (v.isDouble())
        return juce::String((double) v, 2);
    const auto text = v.toString();
    if (text.containsOnly("-0123456789.eE") && text.contains("."))
        return juce::String(text.getDoubleValue(), 2);
    return text;
}

// The sibling index of `node` among its parent's children of its type, as the console's
// messages name it.
inline juce::String nodeName(const juce::ValueTree& node)
{
    const auto parent = node.getParent();
    int index = 0;
    for (int i = 0; i < parent.indexOf(node); ++i)
        if (parent.getChild(i).hasType(node.getType()))
            ++index;
    return node.getType().toString() + "[" + juce::String(index) + "]";
}

// What applying `preset` (index k) to channel c sends, as the console holds the channel now:
// the three voice values of the channel's input class, the advanced flag, the ten values that a
// basic preset works out from depth, sparkle and punch (or takes as they stand when advanced),
// every other slot as it stands, and the preset's index. A value the channel already holds
// alike may come once (the tree may hold it in another type); the others come once each.
struct PresetWrites
{
    std::vector<juce::String> changed, alike;
};

// How the preset reaches the channel: chosen from the list, or as the reset that leaving the
// advanced form asks for, which also ends the bypass; the streaming console's reset turns the
// gate's range the other way.
enum class PresetApplied
{
    chosen,
    reset,
    streamingReset
};

inline PresetWrites presetWrites(const juce::ValueTree& root, int c, const SvSyncEffects::ChannelProcessingPreset& preset, int k,
                                 PresetApplied how = PresetApplied::chosen)
{
    using P = SvSyncEffects::ChannelProcessingPreset;
    const auto channel = getChildOfTypeAt(root, "CHANNEL", c);
    const int source = (int) channel["channelInputSource"];
    bool classB = false;
    if (source >= 0 && source <= 6)
    {
        const int type = (int) getChildOfTypeAt(root, "INPUTSOURCE", source)["inputMicrophoneType"];
        classB = ! (type == 0 || type == 1 || type == 2 || type == 4 || type == 6 || type == 9 || type == 10);
    }
    const auto number = [&](P::Slot s) { return preset.number(s); };
    const float d = number(classB ? P::depthB : P::depthA), sp = number(classB ? P::sparkleB : P::sparkleA),
                pu = number(classB ? P::punchB : P::punchA);
    std::vector<std::pair<const char*, juce::var>> writes;
    const bool advanced = preset.flag(P::channelAdvancedProcessing);
    writes.emplace_back("channelAdvancedProcessing", advanced);
    const std::pair<const char*, float> dependent[] {
        { "eqLowGain", advanced ? number(P::eqLowGain) : 0.125f * d + 0.5f },
        { "eqMidGain", advanced ? number(P::eqMidGain) : 0.5f - 0.0625f * d },
        { "eqHighGain", advanced ? number(P::eqHighGain) : 0.125f * d + 0.5f },
        { "sorvikDXDrive", advanced ? number(P::sorvikDXDrive) : 0.9f * d },
        { "sorvikLXMix", advanced ? number(P::sorvikLXMix) : 0.9f * sp },
        { "compressorThreshold", advanced ? number(P::compressorThreshold) : 0.76666665f - 0.26666665f * pu },
        { "compressorGain", advanced ? number(P::compressorGain) : 0.33333334f * pu },
        { "deesserThreshold", advanced ? number(P::deesserThreshold) : 0.5833333f - 0.08333331f * pu },
        { "noiseGateThreshold", advanced ? number(P::noiseGateThreshold) : 0.16666666f * pu + 0.25f },
        { "noiseGateRange", advanced                                 ? number(P::noiseGateRange)
                            : how == PresetApplied::streamingReset ? 1.0f - std::sqrt(0.13f * pu)
                                                                   : std::sqrt(0.13f * pu) },
    };
    for (const auto& [name, value] : dependent)
        writes.emplace_back(name, value);
    static const char* const slotNames[P::numSlots] {
        "", "", "", "", "", "", "channelAdvancedProcessing",
        "sorvikOn", "sorvikLXTune", "sorvikLXMix", "sorvikDXTune", "sorvikDXDrive",
        "compressorOn", "compressorThreshold", "compressorRatio", "compressorAttack", "compressorRelease", "compressorGain",
        "deesserOn", "deesserFrequency", "deesserThreshold", "deesserRatio", "deesserAttack", "deesserRelease", "deesserGain",
        "noiseGateOn", "noiseGateThreshold", "noiseGateAttack", "noiseGateHold", "noiseGateRelease", "noiseGateRange",
        "noiseGateHysteresis",
        "eqOn", "eqLowOn", "eqLowShelf", "eqLowQ", "eqLowGain", "eqMidOn", "eqMidBell", "eqMidQ", "eqMidGain", "eqHighOn",
        "eqHighBell", "eqHighQ", "eqHighGain",
        "hpfOn", "hpfFrequency", "hpfSlope",
        "channelPanOn", "channelPan", "channelPanL", "channelPanR",
    };
    for (int s = P::sorvikOn; s < P::numSlots; ++s)
        if (std::none_of(std::begin(dependent), std::end(dependent), [&](const auto& w) { return juce::String(w.first) == slotNames[s]; }))
        {
            const auto& v = preset.values[(std::size_t) s];
            writes.emplace_back(slotNames[s], std::holds_alternative<bool>(v) ? juce::var(std::get<bool>(v)) : juce::var(std::get<float>(v)));
        }
    if (how != PresetApplied::chosen)
        writes.emplace_back("channelBypassProcessing", false);
    writes.emplace_back("channelDepth", d);
    writes.emplace_back("channelSparkle", sp);
    writes.emplace_back("channelPunch", pu);
    writes.emplace_back("channelCurrentFxPreset", k);

    PresetWrites result;
    const auto node = nodeName(channel);
    for (const auto& [name, value] : writes)
    {
        const auto held = channel[juce::Identifier(name)];
        const bool same = value.isBool() ? (! held.isVoid() && (bool) held == (bool) value) : shown(held) == shown(value);
        (same ? result.alike : result.changed).push_back(node + "/" + name + "=" + shown(value));
    }
    return result;
}

// The processing preset of index `index` as the console holds it; a default one when it holds none.
inline SvSyncEffects::ChannelProcessingPreset storedPreset(const juce::ValueTree& root, int index)
{
    for (auto p : root.getChildWithName("FXPRESETS"))
        if ((int) p["fxPresetIdx"] == index)
            return SvSyncEffects::ChannelProcessingPreset::fromText(p["fxPresetContents"].toString());
    return SvSyncEffects::ChannelProcessingPreset();
}

// What a drag on one knob sends: only `property` of one node (no default filled in, no child),
// at least once, each message a new value (the same value twice in a row is a copy), the last
// the value the console now holds.
struct DragRow
{
    const char* gesture;
    std::function<void()> act;
    juce::String property;
};

inline void expectDrags(AppOnScreen& app, SimulatedConsole& console, const std::vector<DragRow>& rows)
{
    for (const auto& row : rows)
    {
        // Each row starts where the rows before it left the page: once one has failed, the rest
        // would only wait out their time-outs.
        if (::testing::Test::HasFailure())
            return;
        SCOPED_TRACE(row.gesture);
        const auto from = console.propertyMessagesReceived().size();
        const auto childrenFrom = console.childMessagesReceived().size();
        row.act();
        EXPECT_TRUE(pollWhilePumping([&] { return console.propertyMessagesReceived().size() > from; }));
        EXPECT_TRUE(app.consoleLinkDrained(20000));
        pumpMessages(600);
        const auto& all = console.propertyMessagesReceived();
        juce::StringArray seen;
        juce::var last;
        bool repeated = false, others = false;
        for (auto i = from; i < all.size(); ++i)
        {
            const auto name = all[i].node + "/" + all[i].name.toString();
            seen.add(name + "=" + shown(all[i].value));
            if (name != row.property)
                others = true;
            else if (! last.isVoid() && last == all[i].value)
                repeated = true;
            else
                last = all[i].value;
        }
        const auto shot = [&] { return app.screenshot("console-drag").getFullPathName(); };
        EXPECT_FALSE(seen.isEmpty()) << "nothing reached the console; the screen is in " << shot();
        EXPECT_FALSE(others) << "sent besides " << row.property << ": " << seen.joinIntoString(", ") << "; the screen is in " << shot();
        EXPECT_FALSE(repeated) << "a value sent twice in a row: " << seen.joinIntoString(", ") << "; the screen is in " << shot();
        EXPECT_EQ(console.childMessagesReceived().size(), childrenFrom) << "a drag added or removed children; the screen is in " << shot();
    }
}

// What reached the console from message `from` on, sorted, as the rows give it; with `filledIn`,
// the messages that wrote a property the console's node lacked are told apart.
inline std::vector<juce::String> messagesSince(SimulatedConsole& console, std::size_t from,
                                               std::vector<juce::String>* filledIn = nullptr)
{
    std::vector<juce::String> seen;
    const auto& all = console.propertyMessagesReceived();
    for (auto i = from; i < all.size(); ++i)
    {
        const auto m = all[i].node + "/" + all[i].name.toString() + "=" + shown(all[i].value);
        (filledIn != nullptr && all[i].filledIn ? *filledIn : seen).push_back(m);
    }
    std::sort(seen.begin(), seen.end());
    return seen;
}

inline void expectMessages(AppOnScreen& app, SimulatedConsole& console, const std::vector<GestureRow>& rows)
{
    for (const auto& row : rows)
    {
        // Each row starts where the rows before it left the page: once one has failed, the rest
        // would only wait out their time-outs.
        if (::testing::Test::HasFailure())
            return;
        SCOPED_TRACE(row.gesture);
        const auto from = console.propertyMessagesReceived().size();
        const auto childrenFrom = console.childMessagesReceived().size();
        auto expected = row.messages;
        if (row.before)
            for (const auto& m : row.before())
                expected.push_back(m);
        const auto optional = row.mayCome ? row.mayCome() : std::vector<juce::String> {};
        row.act();
        // On two loaded cores a write can take longer than a quick machine's turn to arrive.
        EXPECT_TRUE(pollWhilePumping([&] { return messagesSince(console, from).size() >= expected.size(); }, 60000));
        // A second copy or a late write has come by now: the link is drained and the window has
        // had its turns.
        EXPECT_TRUE(app.consoleLinkDrained(20000));
        pumpMessages(600);
        for (auto& m : expected)
            if (row.landed)
                m = m.replace("@", row.landed());
        std::sort(expected.begin(), expected.end());
        std::vector<juce::String> filledIn;
        auto received = messagesSince(console, from, row.fillsIn ? &filledIn : nullptr);
        // A default is written once: a second message to the same property is compared.
        std::sort(filledIn.begin(), filledIn.end());
        for (std::size_t i = 1; i < filledIn.size(); ++i)
            if (filledIn[i].upToFirstOccurrenceOf("=", false, false) == filledIn[i - 1].upToFirstOccurrenceOf("=", false, false))
                received.push_back(filledIn[i]);
        std::sort(received.begin(), received.end());
        for (const auto& m : optional)
            if (auto at = std::find(received.begin(), received.end(), m); at != received.end())
                received.erase(at);
        juce::StringArray missing, extra;
        std::vector<juce::String> left = received;
        for (const auto& m : expected)
            if (auto at = std::find(left.begin(), left.end(), m); at != left.end())
                left.erase(at);
            else
                missing.add(m);
        for (const auto& m : left)
            extra.add(m);
        EXPECT_EQ(received, expected) << "missing: " << missing.joinIntoString(", ") << "; sent besides (or again): "
                                      << extra.joinIntoString(", ") << "; the screen is in "
                                      << app.screenshot("console-gesture").getFullPathName();
        const auto& all = console.childMessagesReceived();
        const std::vector<juce::String> children(all.begin() + (std::ptrdiff_t) childrenFrom, all.end());
        EXPECT_EQ(children, row.children ? row.children() : std::vector<juce::String> {})
            << "children added or removed; the screen is in " << app.screenshot("console-children").getFullPathName();
    }
}
} // namespace consoleGestures
