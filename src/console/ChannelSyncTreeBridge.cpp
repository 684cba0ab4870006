/*
 * Keeps a channel's record and its tree node in step while enabled. Every change of enabled goes
 * through OnEnabledChanged, which drops the links, refreshes the property set and, when switching
 * on, builds everything anew. From then on tree changes arrive in the two valueChanged overloads,
 * which set one record structure, and record changes arrive in the On...ParamsChanged slots, which
 * write to the tree. Each direction triggers the other, and the loop ends because the slots
 * compare every field with the tree's value before writing.
 */
#include "console/ChannelSyncTreeBridge.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"

#include <cmath>
#include <initializer_list>

namespace {

using SvSyncEffects::ParameterProperty;

// Neither less nor greater, and neither NaN.
bool equalFloats(float a, float b)
{
    // Exact on purpose, with no tolerance: a small but real change must still be sent. Minus zero
    // equals zero, and NaN differs even from itself, so callers that may meet NaN on both sides
    // need their own test, as refresh has.
    return a == b;
}

// The record's value of a member's current tree value.
float display(const ParameterProperty& member)
{
    return member.displayOf(member.get());
}

// Caches a normalised value and asks for its tree write: the write is dropped when it would not
// change the member's value.
void store(ParameterProperty& member, float normalised)
{
    // A second check after the one in writeField: two display values can differ slightly and still
    // normalise to the same stored number, and then there is nothing to send.
    if (! equalFloats(normalised, member.get()))
        member.setAsync(normalised);
}

// A field in the record's units (`scale` of the member's display units) is written when it
// differs from the tree's value mapped forward.
void writeField(ParameterProperty& member, float field, float scale = 1.0f)
{
    // The comparison is made in display units because the record's field was itself produced by
    // display(). With the default scale, a value that just came from the tree therefore matches
    // bit for bit, whereas normalising it first could land on a neighbouring float and echo a
    // write back.
    const float x = field * scale;
    if (equalFloats(x, display(member)))
        return;
    store(member, member.normalise(x));
}

// Writes only on a difference, which is what stops a switch change from the tree being sent
// straight back when the record's slot fires.
void writeSwitch(SyncProperty<bool>& member, bool on)
{
    if (member.get() != on)
        member.setAsync(on);
}

// Seconds in the record, milliseconds in the tree.
constexpr float msPerSecond = 1000.0f;

} // namespace

ChannelSyncTreeBridge::ChannelSyncTreeBridge(SyncMultiClient& c, ChannelProcessingRecord& r, int index)
    : client(c), record(r), channelIndex(index), properties(SvSyncEffects::makeChannelEffectProperties(c, index))
{
    // The property set is already bound at this point, but enabled starts as false, so no link to
    // the record exists until it is switched on.
    enabledConnection = enabled.changed.connect([this](bool on) { OnEnabledChanged(on); });
}

ChannelSyncTreeBridge::~ChannelSyncTreeBridge()
{
    // The order matters: the slot must still be connected when enabled goes to false, since that
    // call removes the listeners and flushes pending writes. Disconnecting first would leave a
    // bridge that was on registered with its properties while it is being destroyed.
    enabled.set(false);
    enabledConnection.disconnect();
}

// Undoes everything OnEnabledChanged sets up. It also runs before switching on, when the pointers
// may still be null; reset then does nothing.
void ChannelSyncTreeBridge::dropLinks()
{
    depthBridge.reset();
    sparkleBridge.reset();
    punchBridge.reset();
    hpfBridge.reset();
    eqBridge.reset();
    deesserBridge.reset();
    panBridge.reset();
    advancedBridge.reset();
    bypassBridge.reset();

    // From here on changes to the record's four structures no longer reach the tree.
    compressorConnection.disconnect();
    noiseGateConnection.disconnect();
    lumexaConnection.disconnect();
    dunvexConnection.disconnect();

    using FloatListener = SyncPropertyBase<float>::Listener;
    using BoolListener = SyncPropertyBase<bool>::Listener;
    // These lists must name the same members as the addListener calls in OnEnabledChanged: 3
    // switches and 5 + 6 + 4 parameters. One left out here would go on calling the bridge after it
    // was switched off.
    auto& o = properties.compressor;
    auto& n = properties.noiseGate;
    auto& s = properties.sorvik;
    // The class derives from two Listener types; the cast selects the base that matches the
    // property's value type.
    o.compressorOn.removeListener(static_cast<BoolListener*>(this));
    for (auto* m : std::initializer_list<ParameterProperty*> { &o.compressorThreshold, &o.compressorRatio,
                                                               &o.compressorAttack, &o.compressorRelease,
                                                               &o.compressorGain })
        m->removeListener(static_cast<FloatListener*>(this));
    n.noiseGateOn.removeListener(static_cast<BoolListener*>(this));
    for (auto* m : std::initializer_list<ParameterProperty*> { &n.noiseGateThreshold, &n.noiseGateAttack,
                                                               &n.noiseGateHold, &n.noiseGateRelease,
                                                               &n.noiseGateRange, &n.noiseGateHysteresis })
        m->removeListener(static_cast<FloatListener*>(this));
    s.sorvikOn.removeListener(static_cast<BoolListener*>(this));
    for (auto* m : std::initializer_list<ParameterProperty*> { &s.sorvikLXMix, &s.sorvikLXTune, &s.sorvikDXDrive,
                                                               &s.sorvikDXTune })
        m->removeListener(static_cast<FloatListener*>(this));
}

// Carries out what the members still have to write, then makes sure each holds the tree's value
// (creating in the node what it lacks). A member's value is written only when it changed, so a
// refresh leaves a tree that has every property as it is.
void ChannelSyncTreeBridge::refresh()
{
    // Pending writes go first. Otherwise the fresh set below would read the old tree values, and
    // the loops would replace a local change not yet written with the value it was meant to
    // change.
    for (auto* m : properties.switches())
        m->writePendingNow();
    for (auto* m : properties.parameters())
        m->writePendingNow();

    // A temporary second set, bound just now, shows what the tree holds at this moment. Members
    // are paired by index, which works because both sets list them in the same table order.
    auto fresh = SvSyncEffects::makeChannelEffectProperties(client, channelIndex);
    const auto ourSwitches = properties.switches();
    const auto freshSwitches = fresh.switches();
    for (std::size_t i = 0; i < ourSwitches.size(); ++i)
        if (ourSwitches[i]->get() != freshSwitches[i]->get())
            ourSwitches[i]->setAsync(freshSwitches[i]->get());
    const auto ourParameters = properties.parameters();
    const auto freshParameters = fresh.parameters();
    for (std::size_t i = 0; i < ourParameters.size(); ++i)
    {
        const float v = freshParameters[i]->get();
        const float ours = ourParameters[i]->get();
        // Two NaNs count as equal here; equalFloats alone would call them different and cause a
        // write on every refresh.
        if (! equalFloats(v, ours) && ! (std::isnan(v) && std::isnan(ours)))
            ourParameters[i]->setAsync(v);
    }
}

// Links are dropped before the refresh so that corrections to the properties do not run through
// half-valid links into the record. When switching on, the record then gets the complete set of
// values from the Push and set calls below.
void ChannelSyncTreeBridge::OnEnabledChanged(bool on)
{
    dropLinks();
    refresh();
    if (! on)
        return;

    using ByteBridge = SyncTreePropertyBridge<unsigned char, float>;
    using SwitchBridge = SyncTreePropertyBridge<bool, bool>;
    // 0 ... 100 in the record, 0 ... 1 in the tree; back without rounding, as a byte. A tree value
    // outside 0 ... 1 stays out of the record (its domain keeps it out), where a knob would take
    // it to its end and send that.
    const auto percent = [](std::unique_ptr<ByteBridge>& bridge) {
        // For example 50 goes out as 0.5, while 0.755 comes back as 75.5 and is cut to 75. Both
        // conversions are set before Push, which already needs fromRemote.
        bridge->toRemote = [](unsigned char v) { return static_cast<float>(v) / 100.0f; };
        bridge->fromRemote = [](float v) { return lowByteOfTruncated(v * 100.0f); };
        bridge->Push();
    };
    // Depth, sparkle, punch, advanced and bypass are not members of the processing set, so their
    // bridges are created from the channel index and an identifier rather than from a property.
    ByteBridge::Create(depthBridge, record.dsp.depth, client, channelIndex, SvIds::channelDepth,
                       ConsoleDomains::channelDepth);
    percent(depthBridge);
    ByteBridge::Create(sparkleBridge, record.dsp.sparkle, client, channelIndex, SvIds::channelSparkle,
                       ConsoleDomains::channelSparkle);
    percent(sparkleBridge);
    ByteBridge::Create(punchBridge, record.dsp.punch, client, channelIndex, SvIds::channelPunch,
                       ConsoleDomains::channelPunch);
    percent(punchBridge);

    SwitchBridge::Create(advancedBridge, record.dsp.advanced, client, channelIndex, SvIds::channelAdvancedProcessing,
                         ConsoleDomains::channelAdvancedProcessing);
    advancedBridge->Push();
    // The record says whether processing is on; the tree whether it is bypassed.
    SwitchBridge::Create(bypassBridge, record.dsp.processing, client, channelIndex, SvIds::channelBypassProcessing,
                         ConsoleDomains::channelBypassProcessing);
    // Both directions negate: a bypass of true in the tree gives processing false in the record,
    // and back. Negating only one would flip the state on each round trip.
    bypassBridge->toRemote = [](bool on) { return ! on; };
    bypassBridge->fromRemote = [](bool bypassed) { return ! bypassed; };
    bypassBridge->Push();

    // The four sub-bridges are built on this bridge's own properties, which refresh has just
    // brought into line with the tree.
    hpfBridge = std::make_unique<SyncTreeHPFBridge>(record.hpf, properties.hpf);
    hpfBridge->Push();
    eqBridge = std::make_unique<SyncTreeEQBridge>(record.eq, properties.eq);
    eqBridge->Push();
    deesserBridge = std::make_unique<SyncTreeDeesserBridge>(record.deesser, properties.deesser);
    deesserBridge->Push();
    panBridge = std::make_unique<SyncTreePanBridge>(record.pan, properties.pan);
    panBridge->Push();

    using FloatListener = SyncPropertyBase<float>::Listener;
    using BoolListener = SyncPropertyBase<bool>::Listener;

    // Each structure is set before its slot is connected, so nothing goes back to the tree.
    auto& o = properties.compressor;
    record.fx.compressor.set(compressorFromTree());
    compressorConnection = record.fx.compressor.changed.connect([this](const CompressorParams& p) { OnCompressorParamsChanged(p); });
    o.compressorOn.addListener(static_cast<BoolListener*>(this));
    for (auto* m : std::initializer_list<ParameterProperty*> { &o.compressorThreshold, &o.compressorRatio,
                                                               &o.compressorAttack, &o.compressorRelease,
                                                               &o.compressorGain })
        m->addListener(static_cast<FloatListener*>(this));

    auto& n = properties.noiseGate;
    record.fx.noiseGate.set(noiseGateFromTree());
    noiseGateConnection = record.fx.noiseGate.changed.connect([this](const NoiseGateParams& p) { OnNoiseGateParamsChanged(p); });
    n.noiseGateOn.addListener(static_cast<BoolListener*>(this));
    for (auto* m : std::initializer_list<ParameterProperty*> { &n.noiseGateThreshold, &n.noiseGateAttack,
                                                               &n.noiseGateHold, &n.noiseGateRelease,
                                                               &n.noiseGateRange, &n.noiseGateHysteresis })
        m->addListener(static_cast<FloatListener*>(this));

    // One group feeds two record structures, so the single listener on sorvikOn has to serve both
    // of them.
    auto& s = properties.sorvik;
    record.fx.exciter.set(lumexaFromTree());
    record.fx.bassEnhancer.set(dunvexFromTree());
    lumexaConnection = record.fx.exciter.changed.connect([this](const LumexaParams& p) { OnLumexaParamsChanged(p); });
    dunvexConnection = record.fx.bassEnhancer.changed.connect([this](const DunvexParams& p) { OnDunvexParamsChanged(p); });
    s.sorvikOn.addListener(static_cast<BoolListener*>(this));
    for (auto* m : std::initializer_list<ParameterProperty*> { &s.sorvikLXMix, &s.sorvikLXTune, &s.sorvikDXDrive,
                                                               &s.sorvikDXTune })
        m->addListener(static_cast<FloatListener*>(this));
}

// The property's display value is positive and the record's is its negative: 40 becomes -40. A
// display value of 0 gives minus zero, which still compares equal to 0. The curve is chosen on
// each call and must be the one writeGateRange uses for the way back.
float ChannelSyncTreeBridge::gateRangeOf(float stored) const
{
    const auto& range = properties.noiseGate.noiseGateRange;
    return -(squaredGateRange ? range.displayOfSquared(stored) : range.displayOf(stored));
}

CompressorParams ChannelSyncTreeBridge::compressorFromTree() const
{
    const auto& o = properties.compressor;
    CompressorParams p;
    // Has no counterpart in the tree and is set only here; valueChanged keeps it because it edits
    // a copy of the current structure.
    p.kind = 2;
    p.enabled = o.compressorOn.get();
    p.threshold = display(o.compressorThreshold);
    p.ratio = display(o.compressorRatio);
    p.attack = display(o.compressorAttack);
    p.release = display(o.compressorRelease);
    p.gain = display(o.compressorGain);
    return p;
}

NoiseGateParams ChannelSyncTreeBridge::noiseGateFromTree() const
{
    const auto& n = properties.noiseGate;
    NoiseGateParams p;
    p.enabled = n.noiseGateOn.get();
    p.threshold = display(n.noiseGateThreshold);
    p.attack = display(n.noiseGateAttack);
    // Hold and release change unit, attack does not: a hold of 250 ms becomes 0.25 s.
    p.hold = display(n.noiseGateHold) / msPerSecond;
    p.release = display(n.noiseGateRelease) / msPerSecond;
    p.range = gateRangeOf(n.noiseGateRange.get());
    p.hysteresis = display(n.noiseGateHysteresis);
    return p;
}

LumexaParams ChannelSyncTreeBridge::lumexaFromTree() const
{
    const auto& s = properties.sorvik;
    LumexaParams p;
    p.enabled = s.sorvikOn.get();
    p.harmonics = display(s.sorvikLXMix);
    p.tune = display(s.sorvikLXTune);
    return p;
}

DunvexParams ChannelSyncTreeBridge::dunvexFromTree() const
{
    const auto& s = properties.sorvik;
    DunvexParams p;
    p.enabled = s.sorvikOn.get();
    p.drive = display(s.sorvikDXDrive);
    p.tune = display(s.sorvikDXTune);
    return p;
}

// Finds the changed property by its address, then copies the matching structure, replaces one
// field and sets it back. Setting it fires the structure's slot, which compares every field with
// the tree again.
void ChannelSyncTreeBridge::valueChanged(SyncPropertyBase<float>& changed)
{
    const auto& o = properties.compressor;
    const auto& n = properties.noiseGate;
    const auto& s = properties.sorvik;
    const auto* parameter = dynamic_cast<const ParameterProperty*>(&changed);
    // A float property that is not a ParameterProperty has no display mapping and is ignored.
    if (parameter == nullptr)
        return;
    const auto& member = *parameter;
    const float v = member.get();

    const auto setCompressor = [&](float CompressorParams::*field)
    {
        auto p = record.fx.compressor.get();
        p.*field = member.displayOf(v);
        record.fx.compressor.set(p);
    };
    const auto setNoiseGate = [&](float NoiseGateParams::*field, float value)
    {
        auto p = record.fx.noiseGate.get();
        p.*field = value;
        record.fx.noiseGate.set(p);
    };

    if (&member == &o.compressorThreshold)
        setCompressor(&CompressorParams::threshold);
    else if (&member == &o.compressorRatio)
        setCompressor(&CompressorParams::ratio);
    else if (&member == &o.compressorAttack)
        setCompressor(&CompressorParams::attack);
    else if (&member == &o.compressorRelease)
        setCompressor(&CompressorParams::release);
    else if (&member == &o.compressorGain)
        setCompressor(&CompressorParams::gain);
    else if (&member == &n.noiseGateThreshold)
        setNoiseGate(&NoiseGateParams::threshold, member.displayOf(v));
    else if (&member == &n.noiseGateAttack)
        setNoiseGate(&NoiseGateParams::attack, member.displayOf(v));
    else if (&member == &n.noiseGateHold)
        setNoiseGate(&NoiseGateParams::hold, member.displayOf(v) / msPerSecond);
    else if (&member == &n.noiseGateRelease)
        setNoiseGate(&NoiseGateParams::release, member.displayOf(v) / msPerSecond);
    else if (&member == &n.noiseGateRange)
        setNoiseGate(&NoiseGateParams::range, gateRangeOf(v));
    else if (&member == &n.noiseGateHysteresis)
        setNoiseGate(&NoiseGateParams::hysteresis, member.displayOf(v));
    else if (&member == &s.sorvikLXMix || &member == &s.sorvikLXTune)
    {
        // The conditional expression yields a reference to one of the two fields, so the
        // assignment changes just that field of the copy.
        auto p = record.fx.exciter.get();
        (&member == &s.sorvikLXMix ? p.harmonics : p.tune) = member.displayOf(v);
        record.fx.exciter.set(p);
    }
    else if (&member == &s.sorvikDXDrive || &member == &s.sorvikDXTune)
    {
        auto p = record.fx.bassEnhancer.get();
        (&member == &s.sorvikDXDrive ? p.drive : p.tune) = member.displayOf(v);
        record.fx.bassEnhancer.set(p);
    }
}

void ChannelSyncTreeBridge::valueChanged(SyncPropertyBase<bool>& changed)
{
    if (&changed == &properties.compressor.compressorOn)
    {
        auto p = record.fx.compressor.get();
        p.enabled = changed.get();
        record.fx.compressor.set(p);
    }
    else if (&changed == &properties.noiseGate.noiseGateOn)
    {
        auto p = record.fx.noiseGate.get();
        p.enabled = changed.get();
        record.fx.noiseGate.set(p);
    }
    else if (&changed == &properties.sorvik.sorvikOn)
    {
        // One switch for both; the exciter first.
        auto lumexa = record.fx.exciter.get();
        // Both copies are taken before either structure is set. The slots that fire find sorvikOn
        // already at this value, so the switch is not written again.
        auto dunvex = record.fx.bassEnhancer.get();
        lumexa.enabled = changed.get();
        dunvex.enabled = changed.get();
        record.fx.exciter.set(lumexa);
        record.fx.bassEnhancer.set(dunvex);
    }
}

// Receives the whole structure even when a single field changed; the helpers filter out the fields
// that already match. They use asynchronous writes because this slot may run off the message
// thread.
void ChannelSyncTreeBridge::OnCompressorParamsChanged(CompressorParams p)
{
    auto& o = properties.compressor;
    writeSwitch(o.compressorOn, p.enabled);
    writeField(o.compressorThreshold, p.threshold);
    writeField(o.compressorRatio, p.ratio);
    writeField(o.compressorAttack, p.attack);
    writeField(o.compressorRelease, p.release);
    writeField(o.compressorGain, p.gain);
}

// Does the work of writeField separately because of the sign and the choice of curve: a range of
// -40 is compared as it is, then normalised as 40.
void ChannelSyncTreeBridge::writeGateRange(float range)
{
    auto& member = properties.noiseGate.noiseGateRange;
    if (equalFloats(range, gateRangeOf(member.get())))
        return;
    store(member, squaredGateRange ? member.normaliseSquared(-range) : member.normalise(-range));
}

void ChannelSyncTreeBridge::OnNoiseGateParamsChanged(NoiseGateParams p)
{
    auto& n = properties.noiseGate;
    writeSwitch(n.noiseGateOn, p.enabled);
    writeField(n.noiseGateThreshold, p.threshold);
    writeField(n.noiseGateAttack, p.attack);
    // The scale turns seconds into the property's milliseconds before comparing, so 0.5 is checked
    // and normalised as 500.
    writeField(n.noiseGateHold, p.hold, msPerSecond);
    writeField(n.noiseGateRelease, p.release, msPerSecond);
    writeGateRange(p.range);
    writeField(n.noiseGateHysteresis, p.hysteresis);
}

// The switch is shared, so turning the exciter on or off in the record also changes the tree's
// switch for the bass enhancer.
void ChannelSyncTreeBridge::OnLumexaParamsChanged(LumexaParams p)
{
    auto& s = properties.sorvik;
    writeSwitch(s.sorvikOn, p.enabled);
    writeField(s.sorvikLXTune, p.tune);
    writeField(s.sorvikLXMix, p.harmonics);
}

// Counterpart of OnLumexaParamsChanged on the same switch; whichever slot runs second with an
// equal enabled value writes nothing for it.
void ChannelSyncTreeBridge::OnDunvexParamsChanged(DunvexParams p)
{
    auto& s = properties.sorvik;
    writeSwitch(s.sorvikOn, p.enabled);
    writeField(s.sorvikDXTune, p.tune);
    writeField(s.sorvikDXDrive, p.drive);
}
