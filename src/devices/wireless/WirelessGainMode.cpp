/*
 * Ties a mode property and its five gain properties to one command block. A mode change does not
 * write by itself: its handler makes the new mode's gain announce itself, and the gain handler
 * then sends mode and gain together. Poll goes the other way, with the updating flag raised so
 * that the same handlers run without writing. The gain handler sets writePending, and the step
 * that stores a poll's result clears it.
 */
#include "devices/wireless/WirelessGainMode.h"

#include "devices/wireless/WirelessDomains.h"

using GainMode = WirelessDevice::OutputGainMode;

WirelessGainMode::WirelessGainMode(WirelessDevice& m, bool& updatingFlag, const SelfReference& s)
    : outputGainMode(WirelessDomains::outputGainMode, GainMode::coarse),
      outputCoarseGain(WirelessDomains::outputCoarseGain, WirelessDevice::CoarseGain::low),
      outputFineGain(WirelessDomains::outputFineGain, WirelessDevice::OutputFineGain(10)),
      outputPresetGain(WirelessDomains::outputPresetGain, WirelessDevice::OutputPresetGain(0)),
      outputHeadphoneGain(WirelessDomains::outputHeadphoneGain, 0),
      outputHeadsetGain(WirelessDomains::outputHeadsetGain, 0),
      model(m),
      updating(updatingFlag),
      self(s)
{
    outputGainMode.changed.connect([this](GainMode mode) { OnOutputGainModeChanged(mode); });
    outputCoarseGain.changed.connect([this](WirelessDevice::CoarseGain g) { OnGainChanged(0, (int) g); });
    outputFineGain.changed.connect([this](WirelessDevice::OutputFineGain g) { OnGainChanged(1, (int) g); });
    outputPresetGain.changed.connect([this](WirelessDevice::OutputPresetGain g) { OnGainChanged(2, (int) g); });
    outputHeadphoneGain.changed.connect([this](int g) { OnGainChanged(3, g); });
    outputHeadsetGain.changed.connect([this](int g) { OnGainChanged(4, g); });

    // The headset gain follows the headphone gain and the other way round (a two-way link: the
    // headphone gain's own change coming back from the headset gain is not announced again).
    outputHeadsetGain.set(outputHeadphoneGain.get());
    outputHeadsetGain.changed.connect([this](int g) { outputHeadphoneGain.setFromFollower(g); });
    outputHeadphoneGain.changed.connect([this](int g) { outputHeadsetGain.set(g); });
}

void WirelessGainMode::OnGainChanged(int mode, int gain)
{
    // A gain changed while another mode is active stays in its property. With mode 1 active, a
    // fine gain of 7 goes out as [1, 7].
    if ((int) outputGainMode.get() != mode || updating || ! writeBackEnabled)
        return;
    writePending = true;
    const std::uint8_t block[2] = { (std::uint8_t) mode, (std::uint8_t) gain };
    model.SetValue(command, block, 2, 0);
}

void WirelessGainMode::OnOutputGainModeChanged(GainMode mode)
{
    const auto m = (int) mode;
    if (m < 0 || m > 4)
        return;
    if (m == 0 && convertOnModeChange)
    {
        // Fine 0 to 2 gives coarse 0, 3 to 6 gives 1 and 7 to 10 gives 2, so a fine gain of 8 is
        // sent as [0, 2].
        const auto fine = (int) outputFineGain.get();
        const auto coarse = fine >= 3 && fine <= 6 ? 1 : (fine >= 7 && fine <= 10 ? 2 : 0);
        // The block is sent from the gain's change handler, so the gain must be announced even
        // when the conversion gives the value it already had.
        outputCoarseGain.setAlways((WirelessDevice::CoarseGain) coarse);
        return;
    }
    if (m == 1 && convertOnModeChange)
    {
        const auto coarse = (int) outputCoarseGain.get();
        // Coarse 0, 1 and 2 give fine 2, 6 and 10, which convert back to the same coarse step. A
        // fine gain does not survive the round trip: 7 becomes coarse 2, then fine 10.
        const auto fine = coarse >= 0 && coarse <= 2 ? 4 * coarse + 2 : 0;
        outputFineGain.setAlways((WirelessDevice::OutputFineGain) fine);
        return;
    }
    switch (m)
    {
        case 0: outputCoarseGain.notify(); break;
        case 1: outputFineGain.notify(); break;
        case 2: outputPresetGain.notify(); break;
        case 3: outputHeadphoneGain.notify(); break;
        default: outputHeadsetGain.notify(); break;
    }
}

bool WirelessGainMode::Poll(bool immediate)
{
    std::uint8_t b[2] = {};
    if (! model.GetValue(command, b, 2, 0))
        return false;
    // The two bytes are captured by value because the step may run after Poll has returned and its
    // array is gone.
    self.apply(immediate, [this, mode = b[0], gain = b[1]] {
        if (writePending.exchange(false))
            return;
        // A mode the receiver cannot have is not taken, nor the gain with it; a gain its mode
        // cannot have is not taken either: the properties keep what they hold, as after a
        // failed read (their domains, WirelessDomains.h).
        UpdatingFromDevice u(updating);
        // The mode goes first: its change can convert a gain, and the gain from the block must
        // then replace the converted one.
        if (! outputGainMode.take((GainMode) mode))
            return;
        switch (mode)
        {
            case 0: outputCoarseGain.take((WirelessDevice::CoarseGain) gain); break;
            case 1: outputFineGain.take((WirelessDevice::OutputFineGain) gain); break;
            case 2: outputPresetGain.take((WirelessDevice::OutputPresetGain) gain); break;
            case 3:
            case 4:
                outputHeadphoneGain.take(gain);
                outputHeadsetGain.take(gain);
                break;
            default: break;
        }
    });
    return true;
}
