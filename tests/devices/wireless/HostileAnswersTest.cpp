// The wireless models against a device that answers hostile values: every get the model asks of
// each product, answered with each of the kit's plans (hostile bytes, words and texts in every
// field, answers cut short or malformed), while the model targets, refreshes and polls. The
// model keeps every value whose range its type gives within it and its names on one line, and
// nothing reaches the device that no gesture asked for, beyond the writes a model's own rules
// make.
#include "devices/wireless/DovraRx.h"
#include "devices/wireless/DovraTx.h"
#include "devices/wireless/FennikRx.h"
#include "devices/wireless/FennikTx.h"
#include "devices/wireless/LumoRx.h"
#include "devices/wireless/LumoTx.h"
#include "devices/wireless/SkarnRx.h"
#include "devices/wireless/SkarnTx.h"
#include "session/LumoCameraPresets.h"

#include "support/FixtureTree.h"
#include "support/HostileUsbAndWireless.h"
#include "support/MessageLoop.h"

#include "WirelessRig.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessiv::test;

namespace hostile_wireless_answers_test {

using Bytes = std::vector<std::uint8_t>;

struct HostileWirelessAnswers : WirelessRig
{
    FixtureTree folder;
    LumoCameraPresets cameras { std::vector<juce::StringArray> {} };

    std::unique_ptr<WirelessDevice> build(std::uint16_t productId)
    {
        std::unique_ptr<WirelessDevice> m;
        switch (productId)
        {
            case 31: case 42: case 46:
            {
                auto rx = std::make_unique<LumoRx>(devices, cameras, false);
                rx->SetPresetFolder(juce::File(folder.root().string()));
                m = std::move(rx);
                break;
            }
            case 30: case 41: case 45: m = std::make_unique<LumoTx>(devices); break;
            case 70: m = std::make_unique<DovraRx>(devices, false); break;
            case 68: m = std::make_unique<DovraTx>(devices); break;
            case 88: m = std::make_unique<SkarnRx>(devices, cameras, false, false); break;
            case 97: m = std::make_unique<SkarnRx>(devices, cameras, false, true); break;
            case 86: case 95: m = std::make_unique<SkarnTx>(devices); break;
            case 106: m = std::make_unique<FennikRx>(devices, false); break;
            case 105: m = std::make_unique<FennikTx>(devices); break;
            default: break;
        }
        if (m != nullptr)
            m->SetClock(clock);
        return m;
    }

    // A device that holds a usual value for every setting the models read, and two linked
    // transmitters when it is a receiver.
    std::unique_ptr<Sim> usualDevice(std::uint16_t productId, int& id)
    {
        auto sim = attach(identity(productId, "HOSTILE-" + std::to_string(productId)), id);
        for (int c = 0; c < 128; ++c)
            sim->setValue((std::uint8_t) c, Bytes(8, 0));
        fillBasics(*sim);
        sim->setValue(12, { 223 });
        sim->setValue(17, { 223 });
        sim->setValue(21, { 0, 20 });
        sim->setValue(24, { 2 });
        sim->setValue(25, { 2 });
        sim->setValue(62, { 10 });
        for (int i = 0; i < 10; ++i)
            sim->setPreset(i, 255, "");
        SimulatedWirelessDevice::Relayed tx;
        sim->link(0, tx);
        tx.rfid = 0x0A0B0C0D;
        sim->link(1, tx);
        sim->setFennikStatus(0, 1, 80, 1, 0);
        sim->setFennikStatus(1, 1, 80, 1, 0);
        return sim;
    }

    // Targets, refreshes and polls the model a few times, as the session's device does.
    static void exercise(WirelessDevice& model, int id)
    {
        model.deviceIndex.set(id);
        EXPECT_TRUE(refreshIn(model));
        for (int i = 0; i < 3; ++i)
            model.Poll(true);
        // The polls read on this thread; what they set off is posted here or queued as writes
        // on the model's worker, and a write's answer can post again.
        EXPECT_TRUE(settleWorker([&] { return model.HasRequestsQueued(); }));
    }
};

// What of a model's values lies outside its type's range, one line each.
std::vector<std::string> wirelessOutOfRange(WirelessDevice& model)
{
    std::vector<std::string> bad;
    const auto check = [&](bool ok, const std::string& what, int value) {
        if (! ok)
            bad.push_back(what + " " + std::to_string(value));
    };
    const auto hpf = [&](HighPassFiltrable h, const std::string& what) {
        check((int) h >= 0 && (int) h <= 2, what, (int) h);
    };
    const auto checkParts = [&](WirelessDevice& m, const std::string& who) {
        check(hostile::isOneLine(m.name.get()), who + "name on one line, length", m.name.get().length());
        if (auto* g = dynamic_cast<WirelessGainMode*>(&m))
        {
            check((int) g->outputGainMode.get() >= 0 && (int) g->outputGainMode.get() <= 4, who + "output gain mode",
                  (int) g->outputGainMode.get());
            check((int) g->outputCoarseGain.get() >= 0 && (int) g->outputCoarseGain.get() <= 2, who + "coarse gain",
                  (int) g->outputCoarseGain.get());
            check((int) g->outputFineGain.get() >= 0 && (int) g->outputFineGain.get() <= 10, who + "fine gain",
                  (int) g->outputFineGain.get());
            check((int) g->outputPresetGain.get() >= 0 && (int) g->outputPresetGain.get() <= 9, who + "preset gain",
                  (int) g->outputPresetGain.get());
        }
        if (auto* l = dynamic_cast<WirelessLEDsBrightness*>(&m))
        {
            const auto v = (int) l->ledsBrightness.get();
            check(v == 223 || v == 254, who + "LED brightness", v);
        }
        if (auto* t = dynamic_cast<WirelessTrimora*>(&m))
            check(t->trimoraLevel.get() <= 30, who + "Trimora level", t->trimoraLevel.get());
        if (auto* h = dynamic_cast<WirelessHpf*>(&m))
            hpf(h->highPassFilter.get(), who + "high-pass filter");
        if (auto* b = dynamic_cast<WirelessButtonMode*>(&m))
            check((int) b->buttonMode.get() >= 0 && (int) b->buttonMode.get() <= 3, who + "button mode",
                  (int) b->buttonMode.get());
        if (auto* r = dynamic_cast<WirelessRecMode*>(&m))
            check((int) r->recordingMode.get() >= 0 && (int) r->recordingMode.get() <= 3, who + "recording mode",
                  (int) r->recordingMode.get());
        if (auto* p = dynamic_cast<WirelessGainPresets*>(&m))
        {
            check((int) p->presetSelection.get() >= 0 && (int) p->presetSelection.get() <= 9, who + "preset selection",
                  (int) p->presetSelection.get());
            for (const auto& preset : p->presets.get())
                check((preset.gain >= 0 && preset.gain <= 10) || preset.gain == 255, who + "preset gain step",
                      preset.gain);
        }
        if (auto* s = dynamic_cast<SkarnRx*>(&m))
        {
            check((int) s->frameRate.get() >= 0 && (int) s->frameRate.get() <= 5, who + "frame rate",
                  (int) s->frameRate.get());
            hpf(s->highPassFilter.get(), who + "high-pass filter");
            check((int) s->buttonMode.get() >= 0 && (int) s->buttonMode.get() <= 3, who + "button mode",
                  (int) s->buttonMode.get());
        }
        if (auto* s = dynamic_cast<SkarnTx*>(&m))
        {
            hpf(s->highPassFilter.get(), who + "high-pass filter");
            check((int) s->buttonMode.get() >= 0 && (int) s->buttonMode.get() <= 3, who + "button mode",
                  (int) s->buttonMode.get());
        }
        if (auto* f = dynamic_cast<FennikRx*>(&m))
            check((int) f->coarseGain.get() >= 0 && (int) f->coarseGain.get() <= 2, who + "coarse gain",
                  (int) f->coarseGain.get());
    };
    checkParts(model, "");
    if (auto* rx = dynamic_cast<WirelessRxDevice*>(&model))
        for (int i = 0; i < WirelessRxDevice::relayedCount; ++i)
            if (auto* tx = rx->GetRelayed(i))
                checkParts(*tx, "relayed " + std::to_string(i) + " ");
    return bad;
}

// The writes a model's own rules make without a gesture, as [report id, bytes...]: a receiver
// clears a relay that reports no transmitter (command 26 + relay index), and the small
// receiver switches off a relayed transmitter's noise reduction (command 81, sub-command relay
// index + 1).
bool ruleWrite(std::uint16_t productId, const Bytes& w)
{
    // A transmitter whose recording mode the device reports changed reads its button switches
    // again and writes back an action that changed (commands 10 and 4, each 0 or 1).
    if ((productId == 30 || productId == 41 || productId == 45) && w.size() == 5 && w[0] == 9
        && (w[1] == 10 || w[1] == 4) && w[2] == 0 && w[3] <= 1 && w[4] == 0)
        return true;
    if (w == Bytes { 9, 26, 0, 0, 0 } || w == Bytes { 9, 27, 0, 0, 0 })
        return true;
    return productId == 106 && (w == Bytes { 9, 81, 1, 0, 0 } || w == Bytes { 9, 81, 2, 0, 0 });
}

class HostileWirelessProduct : public HostileWirelessAnswers, public ::testing::WithParamInterface<hostile::Product>
{
};

TEST_P(HostileWirelessProduct, EveryAnswerKeepsTheModelsValuesInRangeAndWritesNothingUnasked)
{
    const auto& product = GetParam();
    {
        // What the model asks of a device that answers as usual, and what it writes then.
        std::vector<std::pair<std::uint8_t, std::uint8_t>> gets;
        {
            int id = -1;
            auto sim = usualDevice(product.productId, id);
            auto model = build(product.productId);
            ASSERT_NE(model, nullptr);
            exercise(*model, id);
            gets = hostile::getsAsked(*sim);
            EXPECT_EQ(hostile::writesText(hostile::writesTo(*sim)), "none") << "a usual device";
            EXPECT_EQ(wirelessOutOfRange(*model), std::vector<std::string> {}) << "a usual device";
            model.reset();
        }
        // The small transmitter is read through its receiver only.
        ASSERT_TRUE(! gets.empty() || product.productId == 105);

        for (const auto& [reportId, command] : gets)
            for (const auto& plan : hostile::answerPlans())
            {
                // No wireless answer carries a float.
                if (plan.name.find("float") != std::string::npos)
                    continue;
                SCOPED_TRACE("report " + std::to_string(reportId) + " command " + std::to_string(command) + ", "
                             + plan.name);
                int id = -1;
                auto sim = usualDevice(product.productId, id);
                hostile::answerHostile(*sim, plan, { reportId, command });
                auto model = build(product.productId);
                exercise(*model, id);
                EXPECT_EQ(wirelessOutOfRange(*model), std::vector<std::string> {});
                auto writes = hostile::writesTo(*sim);
                writes.erase(std::remove_if(writes.begin(), writes.end(),
                                            [&](const Bytes& w) { return ruleWrite(product.productId, w); }),
                             writes.end());
                EXPECT_EQ(hostile::writesText(writes), "none");
                model.reset();
                if (HasFailure())
                    return;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Products, HostileWirelessProduct, ::testing::ValuesIn(hostile::wirelessDevices()),
                         [](const auto& info) {
                             return juce::String(info.param.name).retainCharacters(
                                 "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ").toStdString();
                         });

} // namespace hostile_wireless_answers_test
