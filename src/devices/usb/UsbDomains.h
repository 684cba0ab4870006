// The domain of every value the USB microphone models (and the small USB interface) read from
// their device: the value byte of a command answer, the processing blocks of the 28-byte
// processing answers, the voice knobs and their switches. Its type, its range or set of codes,
// and the rule for a value outside it (core/ValueDomain.h). Each model property that holds such a
// value is a DeviceValue made with its domain from this table, and the voice knobs, which live in
// a record the model shares, are bound by DeviceFields (devices/DeviceValue.h): a value read from
// a USB device that is not in this table cannot be bound.
//
// The command protocol's rule is that the value byte a get answers is stored as the device sent
// it (`asSent`), and pages draw it through its domain (a level within 0 to 100 %); the settings
// the models kept out before any page saw them (a mode or a filter the device cannot have, a knob
// past 100) stay kept out, each saying why.
#pragma once

#include "core/ValueDomain.h"
#include "devices/HighPassFiltrable.h"
#include "devices/usb/ProcessingParams.h"
#include "devices/usb/Quillo.h"

#include <algorithm>
#include <cmath>

namespace UsbDomains {

// ---- Rules ------------------------------------------------------------------------------------

constexpr DomainRule asSentBecause(const char* why)
{
    return { OutsideRule::keptAsSent, RuleSource::protocol, why };
}

constexpr DomainRule keptOut(const char* why)
{
    return { OutsideRule::keptOut, RuleSource::obviousFault, why };
}

inline constexpr DomainRule flagOfByte {
    OutsideRule::keptAsSent, RuleSource::protocol, "true when the byte the device answered is 1"
};

// ---- Command answers ----------------------------------------------------------------------------

// The interface's command 0.
inline constexpr auto channelMode = Domain<Quillo::ChannelModeType>::codeRange(
    "channelMode", Quillo::ChannelModeType::MERGED, Quillo::ChannelModeType::STEREO_INPUT_1,
    keptOut("a channel mode past the three has no choice on the page and would be written back so"));
// Command 1 (the interface's 3 and 4).
inline constexpr auto highPass = Domain<HighPassFiltrable>::codeRange(
    "highPass", HighPassFiltrable::off, HighPassFiltrable::high,
    keptOut("a filter past 150 Hz has no position on the filter control and would be written back so"));
// The fifth-generation studio condenser's command 1: its filter numbers are carried as they are.
inline constexpr auto feldoHighPass = Domain<HighPassFiltrable>::codeRange(
    "highPass", HighPassFiltrable::off, HighPassFiltrable::high,
    asSentBecause("this microphone's filter number is carried as it is; a page draws one it does not know as "
                  "no filter position"));
// Command 3 (the interface's 1 and 5).
inline constexpr auto directMonitor = Domain<bool>::flag("directMonitor", flagOfByte);
// Command 4 (the interface's 2 and 6): the direct-monitor level in percent.
inline constexpr auto directMonitorLevel = Domain<unsigned char>::whole(
    "directMonitorLevel", 0, 100,
    asSentBecause("the level byte is stored as sent; pages draw it, and a drag starts from it, within 0 to "
                  "100 percent"));
// The compact camera microphone's commands 0 and 2, the gaming condenser's and dynamic
// microphone's input mute (8), the gaming studio's switch (2), the small interface's polled
// switch (8) and the studio condenser's float mode (report 2).
inline constexpr auto pad = Domain<bool>::flag("pad", flagOfByte);
inline constexpr auto hfBoost = Domain<bool>::flag("hfBoost", flagOfByte);
inline constexpr auto inputMute = Domain<bool>::flag("inputMute", flagOfByte);
inline constexpr auto setting2 = Domain<bool>::flag("setting2", flagOfByte);
inline constexpr auto setting8 = Domain<bool>::flag("setting8", flagOfByte);
inline constexpr auto floatMode = Domain<bool>::flag("floatMode", flagOfByte);

// ---- Voice knobs (command 12, switches 11 and 13) ---------------------------------------------

inline constexpr DomainRule knobKeptOut
    = keptOut("a knob past 100 has no position on its dial, and the records it drives would be sent back so");
inline constexpr auto depth = Domain<unsigned char>::whole("depth", 0, 100, knobKeptOut);
inline constexpr auto sparkle = Domain<unsigned char>::whole("sparkle", 0, 100, knobKeptOut);
inline constexpr auto punch = Domain<unsigned char>::whole("punch", 0, 100, knobKeptOut);
inline constexpr auto advanced = Domain<bool>::flag("advanced", flagOfByte);
inline constexpr auto processing = Domain<bool>::flag("processing", flagOfByte);

// ---- Processing blocks ------------------------------------------------------------------------

// What the processing editors of the USB pages show of each number: its knob's range.
struct Span
{
    float lowest, highest;
    bool holds(float v) const noexcept { return v >= lowest && v <= highest; }
    // NaN at the bottom, as a knob shows it.
    float drawn(float v) const noexcept { return std::isnan(v) ? lowest : std::clamp(v, lowest, highest); }
};

namespace spans {
inline constexpr Span compressorThreshold { -60.0f, 0.0f }, ratio { 1.5f, 4.5f }, compressorAttack { 0.1f, 10.0f },
    compressorRelease { 5.0f, 200.0f }, makeUpGain { 0.0f, 9.0f };
inline constexpr Span gateThreshold { -60.0f, 0.0f }, gateAttack { 0.1f, 1000.0f }, hold { 0.05f, 2.0f },
    gateRelease { 0.05f, 2.0f }, range { -100.0f, 0.0f }, hysteresis { 0.0f, 1.0f };
inline constexpr Span harmonics { 0.0f, 100.0f }, exciterTune { 600.0f, 5000.0f }, drive { 0.0f, 100.0f },
    bassTune { 60.0f, 312.0f };
} // namespace spans

// The second kind's five numbers; the first kind's and kind 0 carry nothing a page shows.
inline bool compressorWithinKnobs(const CompressorParams& c)
{
    using namespace spans;
    return c.kind != 2
           || (compressorThreshold.holds(c.threshold) && ratio.holds(c.ratio) && compressorAttack.holds(c.attack)
               && compressorRelease.holds(c.release) && makeUpGain.holds(c.gain));
}
inline CompressorParams compressorOnKnobs(const CompressorParams& c)
{
    using namespace spans;
    if (c.kind != 2)
        return c;
    auto d = c;
    d.threshold = compressorThreshold.drawn(c.threshold);
    d.ratio = ratio.drawn(c.ratio);
    d.attack = compressorAttack.drawn(c.attack);
    d.release = compressorRelease.drawn(c.release);
    d.gain = makeUpGain.drawn(c.gain);
    return d;
}
// The zero records the properties start from stand for nothing read yet.
inline bool noiseGateWithinKnobs(const NoiseGateParams& g)
{
    using namespace spans;
    return g == NoiseGateParams {}
           || (gateThreshold.holds(g.threshold) && gateAttack.holds(g.attack) && hold.holds(g.hold)
               && gateRelease.holds(g.release) && range.holds(g.range) && hysteresis.holds(g.hysteresis));
}
inline NoiseGateParams noiseGateOnKnobs(const NoiseGateParams& g)
{
    using namespace spans;
    auto d = g;
    d.threshold = gateThreshold.drawn(g.threshold);
    d.attack = gateAttack.drawn(g.attack);
    d.hold = hold.drawn(g.hold);
    d.release = gateRelease.drawn(g.release);
    d.range = range.drawn(g.range);
    d.hysteresis = hysteresis.drawn(g.hysteresis);
    return d;
}
inline bool exciterWithinKnobs(const LumexaParams& e)
{
    return e == LumexaParams {} || (spans::harmonics.holds(e.harmonics) && spans::exciterTune.holds(e.tune));
}
inline LumexaParams exciterOnKnobs(const LumexaParams& e)
{
    auto d = e;
    d.harmonics = spans::harmonics.drawn(e.harmonics);
    d.tune = spans::exciterTune.drawn(e.tune);
    return d;
}
inline bool bassWithinKnobs(const DunvexParams& b)
{
    return b == DunvexParams {} || (spans::drive.holds(b.drive) && spans::bassTune.holds(b.tune));
}
inline DunvexParams bassOnKnobs(const DunvexParams& b)
{
    auto d = b;
    d.drive = spans::drive.drawn(b.drive);
    d.tune = spans::bassTune.drawn(b.tune);
    return d;
}

inline constexpr DomainRule blockAsSent = asSentBecause(
    "a block is cached as the device reports it, so that only what differs is sent; the editors draw each "
    "number within its knob and a turn of a knob writes them so");
inline constexpr auto compressor
    = Domain<CompressorParams>::composite("compressor", blockAsSent, compressorWithinKnobs, compressorOnKnobs);
inline constexpr auto noiseGate
    = Domain<NoiseGateParams>::composite("noiseGate", blockAsSent, noiseGateWithinKnobs, noiseGateOnKnobs);
inline constexpr auto lumexa
    = Domain<LumexaParams>::composite("lumexa", blockAsSent, exciterWithinKnobs, exciterOnKnobs);
inline constexpr auto dunvex = Domain<DunvexParams>::composite("dunvex", blockAsSent, bassWithinKnobs, bassOnKnobs);

// ---- The table --------------------------------------------------------------------------------

inline constexpr const ValueDomain* all[] {
    &channelMode, &highPass, &feldoHighPass, &directMonitor, &directMonitorLevel, &pad, &hfBoost, &inputMute, &setting2,
    &setting8, &floatMode, &depth, &sparkle, &punch, &advanced, &processing, &compressor, &noiseGate, &lumexa,
    &dunvex,
};

} // namespace UsbDomains
