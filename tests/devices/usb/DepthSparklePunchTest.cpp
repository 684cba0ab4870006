// The voice-knob worker: knob commands, the records the knobs make, presets, the advanced mode,
// and which thread the records reach their properties on.
#include "devices/usb/CaskoUsb.h"
#include "devices/usb/DepthSparklePunch.h"
#include "devices/usb/FeldoFifthGen.h"

#include "UsbRig.h"
#include "support/MessageLoop.h"
#include "support/StillClock.h"

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <type_traits>

using namespace tessiv::test;

namespace {

struct Knobs : UsbRig
{
    int id = 0;
    std::unique_ptr<Sim> sim;

    void attachMicrophone(std::uint16_t product, std::uint8_t depth, std::uint8_t sparkle, std::uint8_t punch)
    {
        sim = attach(identity(product), id);
        for (int c : { 1, 3, 4, 8 })
            sim->setSetting((std::uint8_t) c, 0);
        sim->setKnob(0, depth);
        sim->setKnob(1, sparkle);
        sim->setKnob(2, punch);
        sim->setSetting(11, 0);
        sim->setSetting(13, 1);
    }

    template <typename Model>
    void target(Model& m)
    {
        m.SetClock(clock);
        m.UseManualTicks();
        m.deviceIndex.set(id);
        // The connection's reads run on the model's worker; the knobs are linked once they are stored.
        EXPECT_TRUE(settle(m)) << "the model's worker did not settle";
    }

    Bytes knobCommands(std::size_t n = 4) const
    {
        Bytes out;
        for (auto& c : sim->commands(n))
            if (c[0] == 11 || c[0] == 12 || c[0] == 13)
                out.push_back(c);
        return out;
    }
};

} // namespace

TEST(KnobRecords, FollowTheKnobsInFloatArithmetic)
{
    EXPECT_EQ(DepthSparklePunch::DepthRecord({}, 100).drive, 90.0f);
    EXPECT_TRUE(DepthSparklePunch::DepthRecord({}, 0).enabled);
    EXPECT_EQ(DepthSparklePunch::SparkleRecord({}, 50).harmonics, 45.0f);

    struct Case
    {
        unsigned char punch;
        float threshold, gain, gateThreshold, range;
    };
    const Case cases[] = { { 0, -14.0f, 0.0f, -45.0f, 0.0f }, { 100, -30.0f, 3.0f, -35.0f, -13.0f } };
    for (const auto& c : cases)
    {
        CompressorParams start;
        start.kind = 1;
        start.kind1Values[0] = -7.0f;
        const auto comp = DepthSparklePunch::PunchCompressor(start, c.punch);
        EXPECT_EQ(comp.threshold, c.threshold);
        EXPECT_EQ(comp.gain, c.gain);
        EXPECT_TRUE(comp.enabled);
        EXPECT_EQ(comp.kind, 1) << "the kind and first-kind values stay";
        EXPECT_EQ(comp.kind1Values[0], -7.0f);
        const auto on = DepthSparklePunch::PunchNoiseGate({}, c.punch, 0);
        EXPECT_EQ(on.threshold, c.gateThreshold);
        EXPECT_EQ(on.range, c.range);
        EXPECT_TRUE(on.enabled) << "gate flag 0 switches the gate on";
        EXPECT_FALSE(DepthSparklePunch::PunchNoiseGate({}, c.punch, 1).enabled);
    }
}

TEST(KnobPresets, ChangeOnlyTheirFieldsOfTheRecordsKind)
{
    Property_Base<CompressorParams> first;
    CompressorParams c;
    c.kind = 1;
    c.threshold = -11.0f;
    c.enabled = true;
    first.set(c);
    DepthSparklePunch::ApplyCompressorPreset(first, 26);
    EXPECT_EQ(first.get().kind1Values, (std::array<float, 6> { -20.0f, 3.0f, 0.7f, 0.21f, 0.21f, 2.0f }));
    EXPECT_FALSE(first.get().kind1Flag);
    EXPECT_EQ(first.get().threshold, -11.0f) << "the second-kind fields are left alone";
    EXPECT_TRUE(first.get().enabled);

    Property_Base<CompressorParams> second;
    c = {};
    c.kind = 2;
    second.set(c);
    DepthSparklePunch::ApplyCompressorPreset(second, 26);
    EXPECT_EQ(second.get().threshold, 0.0f) << "product 26 has no second-kind preset";
    DepthSparklePunch::ApplyCompressorPreset(second, 58);
    EXPECT_EQ(second.get().threshold, -24.0f);
    EXPECT_EQ(second.get().gain, 3.0f);
    DepthSparklePunch::ApplyCompressorPreset(second, 999);
    EXPECT_EQ(second.get().ratio, 3.0f) << "any other product takes the last row";

    Property_Base<NoiseGateParams> gate;
    DepthSparklePunch::ApplyNoiseGatePreset(gate, 74);
    EXPECT_EQ(gate.get().attack, 0.3f);
    EXPECT_EQ(gate.get().range, -9.0f);
    EXPECT_FALSE(gate.get().enabled);

    Property_Base<LumexaParams> exciter;
    Property_Base<DunvexParams> bass;
    DepthSparklePunch::ApplyExciterPreset(exciter, 84);
    DepthSparklePunch::ApplyBassPreset(bass, 35);
    EXPECT_EQ(exciter.get().harmonics, 66.6f);
    EXPECT_EQ(exciter.get().auxValue, 200.0f);
    EXPECT_EQ(bass.get().tune, 158.0f);
}

TEST_F(Knobs, AKnobAnswerCutShortReadsNothing)
{
    attachMicrophone(74, 10, 20, 30);
    sim->setFault(8, 12, Fault::cut);
    CaskoUsb model { devices, SorvikFx::FxOn, -1 };
    target(model);
    EXPECT_EQ(model.knobs.depth.get(), 0);
    EXPECT_FALSE(model.knobs.processing.get()) << "a failed knob read leaves every value of the connection unread";
}

TEST_F(Knobs, ConnectionReadsTheKnobsAndAKnobChangeReachesTheRecordsOnTheMessageThread)
{
    attachMicrophone(74, 10, 20, 30);
    CaskoUsb model { devices, SorvikFx::FxOn, -1 };
    target(model);
    EXPECT_EQ(model.knobs.depth.get(), 10);
    EXPECT_EQ(model.knobs.sparkle.get(), 20);
    EXPECT_EQ(model.knobs.punch.get(), 30);
    EXPECT_FALSE(model.knobs.advanced.get());
    EXPECT_TRUE(model.knobs.processing.get());
    EXPECT_EQ(knobCommands(3), (Bytes { bytes({ 12, 1, 0 }), bytes({ 12, 1, 1 }), bytes({ 12, 1, 2 }),
                                        bytes({ 11, 1, 0 }), bytes({ 13, 1, 0 }) }));

    const auto messageThread = std::this_thread::get_id();
    std::thread::id storedOn;
    sigslot::scoped_connection c =
        model.processing.compressor.changed.connect([&](const CompressorParams&) { storedOn = std::this_thread::get_id(); });
    sim->clearRequests();
    model.knobs.punch.set(100);
    EXPECT_TRUE(pumpUntil([&] { return model.processing.noiseGate.get().range == -13.0f; }));
    EXPECT_EQ(knobCommands(), (Bytes { bytes({ 12, 0, 2, 100 }) })) << "sent by the worker";
    EXPECT_EQ(storedOn, messageThread);
    EXPECT_EQ(model.processing.compressor.get().threshold, -30.0f);
    EXPECT_EQ(model.processing.compressor.get().gain, 3.0f);
    EXPECT_EQ(model.processing.noiseGate.get().threshold, -35.0f);
    EXPECT_FALSE(model.processing.noiseGate.get().enabled) << "this microphone's punch leaves the gate off";
    // The worker wrote the blocks; when the records reached the properties nothing was left to send.
    EXPECT_EQ(sim->parameterWord(0, 1), 247726080) << "threshold -30 dB";
    const auto sets = sim->processingRequests();
    std::size_t thresholdSets = 0;
    for (const auto& r : sets)
        thresholdSets += r == bytes({ 0, 2, 1 }) ? 1 : 0;
    EXPECT_EQ(thresholdSets, 1u);

    // A switch is only carried.
    sim->clearRequests();
    model.knobs.processing.set(false);
    EXPECT_TRUE(settle(model));
    EXPECT_EQ(knobCommands(3), (Bytes { bytes({ 13, 0, 0 }) }));
}

// The worker writes each record it makes before it posts it. A message thread that is behind by
// several stores only the latest: the requests worker, finding an older record stored after a
// newer one was written, wrote it to the device again, and the newer one after it.
TEST_F(Knobs, RecordsTheWorkerWroteWhileTheMessageThreadWasBehindAreNotWrittenAgain)
{
    attachMicrophone(74, 0, 0, 0);
    CaskoUsb model { devices, SorvikFx::FxOn, -1 };
    target(model);
    const auto sets = [&](std::uint8_t block) {
        std::vector<std::size_t> at;
        const auto requests = sim->processingRequests();
        for (std::size_t i = 0; i < requests.size(); ++i)
            if (requests[i] == bytes({ block, 2, 1 }))
                at.push_back(i);
        return at;
    };
    // Written once a compressor threshold came after the `before` ones and a gate threshold
    // after that (the worker writes the two records of a punch in that order). The message
    // thread waits outside its loop, so that what the worker posts piles up.
    const auto written = [&](std::size_t before) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end)
        {
            const auto compressor = sets(0), gate = sets(1);
            if (compressor.size() > before && ! gate.empty() && gate.back() > compressor.back())
                return true;
            std::this_thread::yield();
        }
        return false;
    };
    sim->clearRequests();
    for (std::uint8_t punch : { 20, 40, 60, 80, 100 })
    {
        const auto before = sets(0).size();
        model.knobs.punch.set(punch);
        ASSERT_TRUE(written(before)) << (int) punch;
    }
    const auto byTheWorker = sets(0).size();
    EXPECT_EQ(byTheWorker, 5u);
    const auto word = sim->parameterWord(0, 1);

    EXPECT_TRUE(settle(model));
    pumpMessages(20);
    EXPECT_EQ(sets(0).size(), byTheWorker) << "no record was written again";
    EXPECT_EQ(sets(1).size(), byTheWorker);
    EXPECT_EQ(sim->parameterWord(0, 1), word);
    EXPECT_EQ(model.processing.compressor.get().threshold, -30.0f);
    EXPECT_EQ(model.processing.noiseGate.get().threshold, -35.0f);
}

TEST_F(Knobs, InAdvancedModeKnobsAreSentButChangeNoRecord)
{
    attachMicrophone(84, 0, 0, 0);
    sim->setSetting(11, 1);
    FeldoFifthGen model { devices, SorvikFx::FxOff };
    target(model);
    ASSERT_TRUE(model.knobs.advanced.get());
    const auto before = model.processing.bassEnhancer.get();
    sim->clearRequests();
    model.knobs.depth.set(100);
    EXPECT_TRUE(pumpUntil([&] { return sim->knob(0) == 100; }));
    EXPECT_EQ(knobCommands(), (Bytes { bytes({ 12, 0, 0, 100 }) }));
    pumpMessages();
    EXPECT_EQ(model.processing.bassEnhancer.get(), before);

    // Switching it off puts the product's presets in and the knobs on their defaults, which the
    // worker then applies (this microphone's punch switches the gate on).
    sim->clearRequests();
    model.knobs.advanced.set(false);
    EXPECT_EQ(model.processing.exciter.get().tune, 3500.0f);
    EXPECT_TRUE(pumpUntil([&] { return sim->knob(2) == 70; }));
    EXPECT_EQ(knobCommands(), (Bytes { bytes({ 11, 0, 0, 0 }), bytes({ 12, 0, 0, 70 }), bytes({ 12, 0, 1, 74 }),
                                       bytes({ 12, 0, 2, 70 }) }));
    EXPECT_TRUE(pumpUntil([&] { return model.processing.bassEnhancer.get().drive == 63.0f; }));
    EXPECT_TRUE(pumpUntil([&] { return model.processing.noiseGate.get().enabled; }));
    EXPECT_EQ(model.processing.bassEnhancer.get().tune, 90.0f);
}

TEST_F(Knobs, AdvancedOffWithTheKnobsAtTheirDefaultsAppliesThePresetsOnly)
{
    attachMicrophone(74, 75, 80, 70);
    sim->setSetting(11, 1);
    CaskoUsb model { devices, SorvikFx::FxOff, -1 };
    target(model);
    CompressorParams second;
    second.kind = 2;
    model.processing.compressor.set(second);
    sim->clearRequests();
    model.knobs.advanced.set(false);
    EXPECT_TRUE(settle(model));
    EXPECT_EQ(knobCommands(), (Bytes { bytes({ 11, 0, 0, 0 }) })) << "the knob sets were no-ops";
    EXPECT_EQ(model.processing.compressor.get().threshold, -25.0f);
    pumpMessages(50);
    EXPECT_EQ(model.processing.compressor.get().threshold, -25.0f) << "nothing was pending";

    // Without a device the switch is sent to nobody and nothing else happens.
    model.deviceIndex.set(-1);
    model.knobs.connected.set(true);
    model.knobs.advanced.set(true);
    model.processing.compressor.set(second);
    model.knobs.advanced.set(false);
    EXPECT_EQ(model.processing.compressor.get(), second);
}

TEST_F(Knobs, AWorkerDestroyedWithRecordsOnTheirWayLeavesThemUndone)
{
    attachMicrophone(74, 0, 0, 0);
    auto model = std::make_unique<CaskoUsb>(devices, SorvikFx::FxOn, -1);
    target(*model);
    for (int v = 1; v <= 100; ++v)
        model->knobs.punch.set((unsigned char) v);
    model.reset();
    pumpMessages(); // the posted records find the worker gone (ASan would catch a use after free)
    EXPECT_FALSE(sim->device->isOpen());
}

// The microphone stops taking writes while a knob's write is on its way: the model goes at once,
// without waiting for that write, which the transport keeps until the device lets it go.
TEST_F(Knobs, AModelGoesWithoutWaitingForAKnobTheMicrophoneDoesNotTake)
{
    attachMicrophone(74, 0, 0, 0);
    StillClock still;
    HidDevices stuckTransport { backend, false, still };
    stuckTransport.Scan();
    auto model = std::make_unique<CaskoUsb>(stuckTransport, SorvikFx::FxOn, -1);
    target(*model);
    sim->device->holdWrites();
    model->knobs.punch.set(50);
    ASSERT_TRUE(pumpUntil([&] { return sim->device->writesHeldNow() == 1; })) << "the knob's write is not out";
    auto gone = std::async(std::launch::async, [&] { model.reset(); });
    EXPECT_EQ(gone.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "the model waited for the write the microphone does not take";
    sim->device->releaseWrites();
    gone.wait();
    EXPECT_TRUE(pumpUntil([&] { return ! sim->device->isOpen(); })) << "the device is closed once the write returned";
}

TEST(KnobRecordLinks, UnchainRemovesOnlyTheTwoLinksOfEachField)
{
    DepthSparklePunchInfo device, session;
    int otherCalls = 0;
    sigslot::scoped_connection other = device.punch.changed.connect([&](unsigned char) { ++otherCalls; });
    // The session's links: the device's changes set into the session's copy, the session's
    // changes forced into the device's (setFromFollower, the way back of a two-way link).
    const auto link = [](auto& a, auto& b) {
        using P = std::remove_reference_t<decltype(a)>;
        b.set(a.get());
        a.changed.connect(&P::set, &b);
        b.changed.connect(&P::setFromFollower, &a);
    };
    link(device.depth, session.depth);
    link(device.sparkle, session.sparkle);
    link(device.punch, session.punch);
    link(device.advanced, session.advanced);
    link(device.processing, session.processing);
    device.punch.set(40);
    EXPECT_EQ(session.punch.get(), 40);
    session.advanced.set(true);
    EXPECT_TRUE(device.advanced.get());

    unchainDepthSparklePunchInfo(device, session);
    device.punch.set(41);
    session.depth.set(9);
    session.processing.set(true);
    EXPECT_EQ(session.punch.get(), 40);
    EXPECT_EQ(device.depth.get(), 0);
    EXPECT_FALSE(device.processing.get());
    EXPECT_EQ(otherCalls, 2) << "a slot of another kind stays connected (40, then 41)";
    EXPECT_EQ(session.punch.get(), 40) << "values are not touched";
}
