// The USB microphone models against a device that answers hostile values: every get each model
// asks (settings, knobs, the float mode, the processing blocks), answered with each of the kit's
// plans (hostile bytes, words, float bit patterns and texts, answers cut short or malformed),
// while the model, built as the session builds it, binds, ticks and polls. The model keeps every
// value whose range its type gives within it, no processing number is NaN or infinite, and
// nothing is written to the device beyond what the model writes to a usual device as it binds
// and the noise gate's reset.
#include "devices/usb/CaskoUsb.h"
#include "devices/usb/FeldoFifthGen.h"
#include "devices/usb/Optrel.h"
#include "devices/usb/Orvin.h"
#include "devices/usb/Plexo.h"
#include "devices/usb/Quillo.h"

#include "support/HostileUsbAndWireless.h"
#include "support/MessageLoop.h"

#include "UsbRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tessiv::test;

namespace hostile_usb_answers_test {

using Data = std::vector<std::uint8_t>;

struct HostileUsbAnswers : UsbRig
{
    // The model the session builds for the product, as the session builds it.
    std::unique_ptr<UsbMicrophone> build(std::uint16_t productId)
    {
        std::unique_ptr<UsbMicrophone> m;
        const auto on = SorvikFx::FxOn, off = SorvikFx::FxOff;
        switch (productId)
        {
            case 28: m = std::make_unique<Optrel>(devices, off, -1); break;
            case 51: m = std::make_unique<Jinto>(devices, off, -1); break;
            case 53: m = std::make_unique<Orvin>(devices, on, -1, true); break;
            case 58: m = std::make_unique<Kovra>(devices, off, -1); break;
            case 62: m = std::make_unique<Hobra>(devices, off, -1); break;
            case 74: m = std::make_unique<CaskoUsb>(devices, on, -1); break;
            case 76: case 84: m = std::make_unique<FeldoFifthGen>(devices, on); break;
            case 35: m = std::make_unique<Quillo>(devices, off, -1); break;
            default: break;
        }
        if (m != nullptr)
        {
            m->UseManualTicks();
            m->SetClock(clock);
        }
        return m;
    }

    // A device that holds a usual value for every setting and knob.
    std::unique_ptr<Sim> usualDevice(std::uint16_t productId, int& id)
    {
        auto sim = attach(identity(productId, "HOSTILE-" + std::to_string(productId), 2, 0, 0), id);
        for (int c = 0; c < 32; ++c)
            sim->setSetting((std::uint8_t) c, 0);
        for (int k = 0; k < 3; ++k)
            sim->setKnob(k, 50);
        return sim;
    }

    static void exercise(UsbMicrophone& model, int id)
    {
        model.deviceIndex.set(id);
        EXPECT_TRUE(settle(model));
        for (int i = 0; i < 3 && model.IsPolling(); ++i)
            model.Tick();
        if (auto* casko = dynamic_cast<CaskoUsb*>(&model))
            casko->Poll(true);
        // What the ticks and the poll set off: writes on the model's worker and posted calls.
        EXPECT_TRUE(settle(model));
    }
};

void checkProcessing(const AllAudioFxParams& p, const std::string& who, std::vector<std::string>& bad)
{
    const auto finite = [&](float v, const std::string& what) {
        if (! std::isfinite(v))
            bad.push_back(who + what + " " + std::to_string(v));
    };
    const auto c = p.compressor.get();
    for (float v : c.kind1Values)
        finite(v, "compressor value");
    for (float v : { c.threshold, c.ratio, c.attack, c.release, c.gain })
        finite(v, "compressor");
    const auto g = p.noiseGate.get();
    for (float v : { g.threshold, g.attack, g.hold, g.release, g.range, g.hysteresis })
        finite(v, "noise gate");
    const auto e = p.exciter.get();
    for (float v : { e.harmonics, e.tune, e.auxValue })
        finite(v, "exciter");
    const auto b = p.bassEnhancer.get();
    for (float v : { b.drive, b.tune, b.auxValue })
        finite(v, "bass enhancer");
}

std::vector<std::string> usbOutOfRange(UsbMicrophone& model)
{
    std::vector<std::string> bad;
    const auto check = [&](bool ok, const std::string& what, int value) {
        if (! ok)
            bad.push_back(what + " " + std::to_string(value));
    };
    const auto hpf = [&](HighPassFiltrable h, const std::string& what) {
        check((int) h >= 0 && (int) h <= 2, what, (int) h);
    };
    const auto knobs = [&](DepthSparklePunchInfo& k) {
        check(k.depth.get() <= 100, "depth", k.depth.get());
        check(k.sparkle.get() <= 100, "sparkle", k.sparkle.get());
        check(k.punch.get() <= 100, "punch", k.punch.get());
    };
    if (auto* m = dynamic_cast<CaskoUsb*>(&model))
    {
        check((int) m->highPass.get() == 0 || (int) m->highPass.get() == 1, "high-pass filter", (int) m->highPass.get());
        knobs(m->knobs);
        checkProcessing(m->processing, "", bad);
    }
    if (auto* m = dynamic_cast<FeldoFifthGen*>(&model))
    {
        // Which filter numbers this microphone takes is not known: it carries them unchanged.
        knobs(m->knobs);
        checkProcessing(m->processing, "", bad);
    }
    if (auto* m = dynamic_cast<Optrel*>(&model))
    {
        hpf(m->highPass.get(), "high-pass filter");
        checkProcessing(m->processing, "", bad);
    }
    if (auto* m = dynamic_cast<Orvin*>(&model))
    {
        hpf(m->highPass.get(), "high-pass filter");
        checkProcessing(m->processing, "", bad);
    }
    if (auto* m = dynamic_cast<Plexo*>(&model))
    {
        hpf(m->highPass.get(), "high-pass filter");
        checkProcessing(m->processing, "", bad);
    }
    if (auto* m = dynamic_cast<Quillo*>(&model))
    {
        check((int) m->channelMode.get() >= 0 && (int) m->channelMode.get() <= 2, "channel mode",
              (int) m->channelMode.get());
        hpf(m->highPass1.get(), "high-pass filter 1");
        hpf(m->highPass2.get(), "high-pass filter 2");
        checkProcessing(m->processing1, "path 1 ", bad);
        checkProcessing(m->processing2, "path 2 ", bad);
    }
    return bad;
}

// The one write a device's answer asks for: a noise gate whose hold or release lies outside
// 0.05 to 2.1 s is reset to the product's own gate, parameter by parameter ([report, block
// code, 2, index, data...]), its switch as the device reported it (0 or 1).
bool noiseGateReset(const SimulatedUsbMicrophone& sim, const Data& w)
{
    if (w.size() < 5 || w[0] != sim.processingReportId || w[1] % 4 != 1 || w[2] != 2 || w[3] > 6)
        return false;
    return w[3] != 0 || w[4] <= 1;
}

TEST_F(HostileUsbAnswers, EveryAnswerOfEveryModelKeepsItsValuesInRangeAndWritesNothing)
{
    for (const auto& product : hostile::usbMicrophones())
    {
        SCOPED_TRACE(product.name);
        std::vector<std::pair<std::uint8_t, std::uint8_t>> gets;
        // What the model writes to a usual device when it binds (the gaming dynamic
        // microphone's noise gate): a hostile device gets nothing else.
        std::vector<Data> usual;
        {
            int id = -1;
            auto sim = usualDevice(product.productId, id);
            auto model = build(product.productId);
            ASSERT_NE(model, nullptr);
            exercise(*model, id);
            gets = hostile::getsAsked(*sim);
            usual = hostile::writesTo(*sim, 28);
            EXPECT_EQ(usbOutOfRange(*model), std::vector<std::string> {}) << "a usual device";
        }
        ASSERT_FALSE(gets.empty());

        for (const auto& [reportId, command] : gets)
            for (const auto& plan : hostile::answerPlans())
            {
                SCOPED_TRACE("report " + std::to_string(reportId) + " command " + std::to_string(command) + ", "
                             + plan.name);
                int id = -1;
                auto sim = usualDevice(product.productId, id);
                hostile::answerHostile(*sim, plan, { reportId, command });
                auto model = build(product.productId);
                exercise(*model, id);
                EXPECT_EQ(usbOutOfRange(*model), std::vector<std::string> {});
                auto writes = hostile::writesTo(*sim, 28);
                writes.erase(std::remove_if(writes.begin(), writes.end(),
                                            [&](const Data& w) {
                                                return std::find(usual.begin(), usual.end(), w) != usual.end()
                                                       || noiseGateReset(*sim, w);
                                            }),
                             writes.end());
                EXPECT_EQ(hostile::writesText(writes), "none");
                model.reset();
                if (HasFailure())
                    return;
            }
    }
}

} // namespace hostile_usb_answers_test
