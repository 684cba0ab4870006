/*
 * Ties single fields of a channel's record to the matching properties of a processing group, one
 * small bridge per field. Each constructor pairs fields with properties and, except for pan, then
 * installs unit conversions on the float bridges. Push later carries the tree's values through
 * those conversions into the record, so the conversions have to be in place before the first Push.
 */
#include "console/ChannelProcessingBridges.h"

namespace {

// Engineering units in the record, the target's stored values in the tree.
void scaleBy(SyncTreeFloatBridge& bridge, const SvSyncEffects::ParameterProperty& target)
{
    // Both lambdas hold a reference to the property, not a copy, so the bridge storing them must
    // be gone before the group is.
    bridge.toRemote = [&target](float x) { return target.normalise(x); };
    bridge.fromRemote = [&target](float stored) { return target.displayOf(stored); };
}

} // namespace

SyncTreeHPFBridge::SyncTreeHPFBridge(HPFInfo& i, SvSyncEffects::Hpf<false>& g)
    : hpfOn(i.on, g.hpfOn),
      hpfFrequency(i.frequency, g.hpfFrequency),
      hpfSlope(i.slope, g.hpfSlope),
      hpfLowerOn(i.lowerOn, g.hpfLowerOn),
      hpfHigherOn(i.higherOn, g.hpfHigherOn)
{
    // Only the float bridges get conversions; without them the record would receive the stored,
    // normalised number instead of a frequency or slope.
    scaleBy(hpfFrequency, g.hpfFrequency);
    scaleBy(hpfSlope, g.hpfSlope);
}

void SyncTreeHPFBridge::Push()
{
    hpfOn.Push();
    hpfFrequency.Push();
    hpfSlope.Push();
    hpfLowerOn.Push();
    hpfHigherOn.Push();
}

SyncTreeEQBridge::SyncTreeEQBridge(EQInfo& i, SvSyncEffects::Eq<false>& g)
    : eqOn(i.on, g.eqOn),
      eqLowOn(i.lowOn, g.eqLowOn),
      eqLowShelf(i.lowShelf, g.eqLowShelf),
      eqLowQ(i.lowQ, g.eqLowQ),
      eqLowGain(i.lowGain, g.eqLowGain),
      eqMidOn(i.midOn, g.eqMidOn),
      eqMidBell(i.midBell, g.eqMidBell),
      eqMidQ(i.midQ, g.eqMidQ),
      eqMidGain(i.midGain, g.eqMidGain),
      eqHighOn(i.highOn, g.eqHighOn),
      eqHighBell(i.highBell, g.eqHighBell),
      eqHighQ(i.highQ, g.eqHighQ),
      eqHighGain(i.highGain, g.eqHighGain)
{
    // The Q members are plain ParameterProperty objects while frequencies and gains have types of
    // their own; scaleBy takes the common base, so one helper serves all nine.
    scaleBy(eqLowShelf, g.eqLowShelf);
    scaleBy(eqLowQ, g.eqLowQ);
    scaleBy(eqLowGain, g.eqLowGain);
    scaleBy(eqMidBell, g.eqMidBell);
    scaleBy(eqMidQ, g.eqMidQ);
    scaleBy(eqMidGain, g.eqMidGain);
    scaleBy(eqHighBell, g.eqHighBell);
    scaleBy(eqHighQ, g.eqHighQ);
    scaleBy(eqHighGain, g.eqHighGain);
}

void SyncTreeEQBridge::Push()
{
    eqOn.Push();
    eqLowOn.Push();
    eqLowShelf.Push();
    eqLowQ.Push();
    eqLowGain.Push();
    eqMidOn.Push();
    eqMidBell.Push();
    eqMidQ.Push();
    eqMidGain.Push();
    eqHighOn.Push();
    eqHighBell.Push();
    eqHighQ.Push();
    eqHighGain.Push();
}

SyncTreeDeesserBridge::SyncTreeDeesserBridge(DeesserInfo& i, SvSyncEffects::Deesser<false>& g)
    : deesserOn(i.on, g.deesserOn),
      deesserThreshold(i.threshold, g.deesserThreshold),
      deesserRatio(i.ratio, g.deesserRatio),
      deesserAttack(i.attack, g.deesserAttack),
      deesserRelease(i.release, g.deesserRelease),
      deesserGain(i.gain, g.deesserGain),
      deesserFrequency(i.frequency, g.deesserFrequency)
{
    scaleBy(deesserThreshold, g.deesserThreshold);
    scaleBy(deesserRatio, g.deesserRatio);
    scaleBy(deesserAttack, g.deesserAttack);
    scaleBy(deesserRelease, g.deesserRelease);
    scaleBy(deesserGain, g.deesserGain);
    scaleBy(deesserFrequency, g.deesserFrequency);
}

void SyncTreeDeesserBridge::Push()
{
    deesserOn.Push();
    deesserThreshold.Push();
    deesserRatio.Push();
    deesserAttack.Push();
    deesserRelease.Push();
    deesserGain.Push();
    deesserFrequency.Push();
}

// No scaleBy here: a stored 0.5 has to reach the record as 0.5, not as a display value.
SyncTreePanBridge::SyncTreePanBridge(PanInfo& r, SvSyncEffects::Pan& g)
    : channelPanOn(r.panOn, g.channelPanOn),
      channelPan(r.pan, g.channelPan),
      channelPanL(r.panLeft, g.channelPanL),
      channelPanR(r.panRight, g.channelPanR)
{
}

void SyncTreePanBridge::Push()
{
    channelPanOn.Push();
    channelPan.Push();
    channelPanL.Push();
    channelPanR.Push();
}
