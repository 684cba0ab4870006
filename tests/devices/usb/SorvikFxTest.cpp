// The processing block synchroniser against a simulated microphone that keeps device words.
#include "devices/usb/SorvikFx.h"

#include "devices/usb/DepthSparklePunch.h"
#include "devices/usb/ProcessingTables.h"

#include "UsbRig.h"

#include <array>
#include <cmath>
#include <limits>

using namespace tessiv::test;
using namespace usbfx;

namespace {

// Shared set-up for the tests. It adds two helpers to UsbRig: one loads a simulated device with
// known words, the other builds a block synchroniser for path 0 and activates it on that device.
struct SorvikRig : UsbRig
{
    // A generation-2 microphone whose blocks hold known words.
    static void fillSecondGeneration(Sim& sim, std::uint8_t path = 0)
    {
        // Each path owns four consecutive blocks, so path 0 uses blocks 0 to 3 and path 1 uses
        // blocks 4 to 7. The offsets 0 to 3 hold the compressor, the gate, and the records the
        // tests read back as lumexa and dunvex.
        const auto c = (std::uint8_t) (path * 4);
        sim.setParameter(c, 0, { 1 });
        sim.setParameterWord(c, 1, thresholdTable[64]);
        // The ratio is a byte across its range: 255 reads back as 4.5, and writing 1.5 stores 0.
        sim.setParameter(c, 2, { 255 });
        sim.setParameterWord(c, 3, compressorAttackTable[128]);
        sim.setParameterWord(c, 4, compressorReleaseTable[255]);
        sim.setParameterWord(c, 5, makeUpGainTable[0]);
        sim.setParameter(c + 1, 0, { 1 });
        // The gate threshold is a linear level in Q1.31: 2^30 / 2^31 = 0.5, and 20 * log10(0.5) =
        // -6.02.
        sim.setParameterWord(c + 1, 1, 1073741824);   // half: -6.02 dB
        sim.setParameterWord(c + 1, 2, 500000);       // attack
        // Gate times are stored inversely, so a shorter time has a larger word: about 44739.2 for
        // 1 s and 44739.2 / 0.05 = 894784 for 0.05 s.
        sim.setParameterWord(c + 1, 3, 44739);        // hold 1 s
        sim.setParameterWord(c + 1, 4, 44739);        // release 1 s
        sim.setParameterWord(c + 1, 5, 0);            // range: -100 dB
        sim.setParameterWord(c + 1, 6, 1913946815);   // hysteresis 0
        sim.setParameter(c + 2, 0, { 1 });
        // The value sits in byte 4 of this parameter, after four zero bytes. It is a share of 255:
        // 51 / 255 = 0.2, read back as harmonics of 20.
        sim.setParameter(c + 2, 1, { 0, 0, 0, 0, 51 });
        sim.setParameter(c + 2, 2, { 0, 0, 0, 0, 0, 0, 0, 0, 204 });
        sim.setParameter(c + 2, 3, { 200 });
        sim.setParameter(c + 3, 0, { 0 });
        sim.setParameter(c + 3, 1, { 0, 0, 0, 0, 102 });
        sim.setParameter(c + 3, 2, { 30 });
    }

    std::unique_ptr<SorvikFx> serving(int id)
    {
        auto fx = std::make_unique<SorvikFx>(devices, 0);
        fx->SetClock(clock);
        fx->deviceId.setAlways(id);
        // Activation comes last because it starts the first read, which needs the clock and the
        // device id. Without a request queue the read has finished when set returns, so callers
        // can check requests and records at once.
        fx->active.set(true);
        return fx;
    }
};

} // namespace

TEST_F(SorvikRig, ReadsTheFourBlocksOfASecondGenerationMicrophoneInTwentyExchanges)
{
    int id = 0;
    auto sim = attach(identity(74), id);
    fillSecondGeneration(*sim);
    auto fx = serving(id);
    ASSERT_TRUE(fx->IsServing());

    const auto r = sim->processingRequests();
    Bytes expected;
    const int counts[] = { 6, 7, 4, 3 };
    // A request starts with the block, the command and the parameter index; command 3 gets one
    // parameter. The counts give 6 + 7 + 4 + 3 = 20 requests, in block order and then index order.
    for (int block = 0; block < 4; ++block)
        for (int i = 0; i < counts[block]; ++i)
            expected.push_back(bytes({ block, 3, i }));
    EXPECT_EQ(r, expected);
    EXPECT_EQ(sim->requests()[0].reportId, 4);
    EXPECT_EQ(sim->requests()[0].bytes.size(), 28u);

    const auto& c = fx->compressor.get();
    EXPECT_EQ(c.kind, 2);
    EXPECT_TRUE(c.enabled);
    // Row 64 of the threshold table stands for -60 * 64 / 255, about -15.06 dB. The comparison is
    // exact, so the lookup has to land on that very row.
    EXPECT_EQ(c.threshold, (float) (-60.0 * 64 / 255.0));
    EXPECT_EQ(c.ratio, 4.5f);
    EXPECT_EQ(c.attack, (float) (0.1 * std::pow(10.0, 2.0 * 128 / 255.0)));
    EXPECT_EQ(c.release, 199.99998474121094f) << "no row up to 254 fits: row 255";
    EXPECT_EQ(c.gain, 0.0f);
    const auto& g = fx->noiseGate.get();
    EXPECT_TRUE(g.enabled);
    EXPECT_NEAR(g.threshold, -6.0206f, 1e-4f);
    EXPECT_EQ(g.range, -100.0f);
    EXPECT_NEAR(g.hold, 1.0f, 1e-4f);
    EXPECT_EQ(fx->lumexa.get().harmonics, 20.0f);
    EXPECT_EQ(fx->lumexa.get().tune, 4120.0f);
    EXPECT_EQ(fx->lumexa.get().auxValue, 200.0f);
    EXPECT_FALSE(fx->dunvex.get().enabled);
    EXPECT_EQ(fx->dunvex.get().drive, 40.0f);
    // The byte 30 maps linearly onto 60 to 312: 30 / 255 * 252 + 60 is about 89.65.
    EXPECT_EQ(fx->dunvex.get().tune, (float) (30 / 255.0 * 252.0 + 60.0));
    EXPECT_TRUE(sim->device->isOpen());
}

TEST_F(SorvikRig, WritesOnlyWhatDiffersFromTheDevicesLastWord)
{
    int id = 0;
    auto sim = attach(identity(74), id);
    fillSecondGeneration(*sim);
    auto fx = serving(id);
    sim->clearRequests();

    auto c = fx->compressor.get();
    c.enabled = false;
    fx->compressor.set(c);
    // Four bytes are compared here, so the value is checked too: block 0, command 2 (set one
    // parameter), index 0, flag 0.
    EXPECT_EQ(sim->processingRequests(4), (Bytes { bytes({ 0, 2, 0, 0 }) })) << "one parameter set, index 0";

    c.threshold = -30.0f;
    c.ratio = 1.5f;
    sim->clearRequests();
    fx->compressor.set(c);
    // The flag is still false in this record but is not sent again, because the previous write
    // already brought the cache up to date. Only indices 1 and 2 differ.
    EXPECT_EQ(sim->processingRequests(3), (Bytes { bytes({ 0, 2, 1 }), bytes({ 0, 2, 2 }) }));
    EXPECT_EQ(sim->parameterWord(0, 1), 247726080);
    EXPECT_EQ(sim->parameter(0, 2)[0], 0);

    // Equal to the cache: nothing goes out, and the writer reports success.
    sim->clearRequests();
    EXPECT_TRUE(fx->WriteCompressor(c));
    EXPECT_TRUE(sim->processingRequests().empty());

    // A read while the writers are linked finds nothing to send.
    fx->ReadAll();
    for (const auto& r : sim->processingRequests())
        EXPECT_EQ(r[1], 3) << "only gets";

    // A failed write leaves the cache: the next change sends everything that differs again.
    sim->setFault(4, 1, Fault::silent, 0, 1);
    auto g = fx->noiseGate.get();
    g.threshold = -42.0f;
    g.attack = 6.0f;
    sim->clearRequests();
    // The write stops at the first unanswered parameter, hence one request although threshold and
    // attack both differ. The writer is called directly, so its result can be checked and the
    // property keeps its old record.
    EXPECT_FALSE(fx->WriteNoiseGate(g));
    EXPECT_EQ(sim->processingRequests().size(), 1u);
    sim->clearRequests();
    EXPECT_TRUE(fx->WriteNoiseGate(g));
    EXPECT_EQ(sim->processingRequests(3), (Bytes { bytes({ 1, 2, 1 }), bytes({ 1, 2, 2 }) }));
    EXPECT_EQ(sim->parameterWord(1, 1), 17058068);

    // A record of another compressor kind than the device's is not sent.
    CompressorParams first;
    first.kind = 1;
    sim->clearRequests();
    EXPECT_FALSE(fx->WriteCompressor(first));
    EXPECT_TRUE(sim->processingRequests().empty());
}

TEST_F(SorvikRig, AFailedReadEndsReadAllKeepingWhatWasRead)
{
    int id = 0;
    auto sim = attach(identity(74), id);
    fillSecondGeneration(*sim);
    auto fx = serving(id);
    const auto before = fx->compressor.get();

    // The third compressor parameter fails: no record changes, later blocks are not read.
    sim->setParameter(0, 0, { 0 });
    sim->setParameter(1, 0, { 0 });
    sim->setFault(4, 0, Fault::refused, 0, 1, 2);
    sim->clearRequests();
    fx->ReadAll();
    // Two gets pass and the third is refused, which ends the whole read: there are no further
    // compressor gets and none for the other blocks.
    EXPECT_EQ(sim->processingRequests().size(), 3u);
    EXPECT_EQ(fx->compressor.get(), before);

    sim->clearFaults();
    sim->setFault(4, 1, Fault::silent, 0, 1);
    sim->clearRequests();
    fx->ReadAll();
    EXPECT_FALSE(fx->compressor.get().enabled) << "the compressor is stored";
    EXPECT_TRUE(fx->noiseGate.get().enabled) << "the gate keeps its old record";
    // Six compressor gets succeed and the first gate get goes unanswered: 6 + 1 = 7. Records are
    // stored block by block, so the compressor's new flag survives the gate's failure.
    EXPECT_EQ(sim->processingRequests().size(), 7u);
}

TEST_F(SorvikRig, AnAnswerLeftWaitingFromBeforeIsNotTakenForARead)
{
    int id = 0;
    auto sim = attach(identity(74), id);
    fillSecondGeneration(*sim);
    auto fx = serving(id);

    // A late answer of an earlier compressor request, accepted, with its flag clear: taken for
    // the first parameter's answer, it would turn the compressor off.
    std::array<std::uint8_t, 29> late {};
    late[0] = 4;
    late[1] = 0;
    late[2] = accepted;
    sim->device->pushInputReport(4, late.data(), late.size());
    fx->ReadAll();
    EXPECT_TRUE(fx->compressor.get().enabled);
    // If the late report were consumed as an answer, each later answer would slip by one request
    // and the ratio would be taken from the wrong parameter.
    EXPECT_EQ(fx->compressor.get().ratio, 4.5f) << "every answer belongs to its own request";
}

TEST_F(SorvikRig, AGateTimeOutOfRangeResetsTheGateToTheProductsValues)
{
    int id = 0;
    auto sim = attach(identity(74), id);
    fillSecondGeneration(*sim);
    sim->setParameterWord(1, 3, 0); // hold word 0: reads as 0, brought to 0.05
    auto fx = serving(id);
    const auto g = fx->noiseGate.get();
    // The device held about -6.02 dB and a range of -100 dB, both valid. One bad time therefore
    // replaces the other settings too, while the enabled flag is kept.
    EXPECT_EQ(g.threshold, -38.0f);
    EXPECT_EQ(g.attack, 0.3f);
    EXPECT_EQ(g.hold, 0.05f);
    EXPECT_EQ(g.range, -9.0f);
    EXPECT_TRUE(g.enabled) << "enabled as read";
    EXPECT_EQ(sim->parameterWord(1, 1), 27035217) << "-38 dB in Q1.31 went to the device";
    EXPECT_EQ(sim->parameterWord(1, 3), 894784) << "and a hold of 0.05 s";
}

TEST_F(SorvikRig, ServesOnlyKnownProductsAndFirmware)
{
    struct Case
    {
        std::uint16_t product;
        std::uint8_t major, minor, patch;
        bool served;
        std::size_t exchanges;
    };
    const Case cases[] = {
        { 21, 1, 1, 8, false, 0 }, // too old
        { 21, 1, 1, 9, true, 4 },  // generation 1: four block gets
        { 26, 2, 0, 4, true, 4 },  { 26, 2, 0, 3, false, 0 },
        // A blank generation-2 device: its gate hold reads out of range, so the product's gate
        // (seven parameter sets) follows the twenty gets.
        { 28, 1, 0, 4, true, 27 }, { 52, 1, 0, 0, false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("product " + std::to_string(c.product));
        int id = 0;
        // The second argument gives each row its own string, such as S218 and S219 for the two
        // rows of product 21, so no row can be mistaken for an earlier one.
        auto sim = attach(identity(c.product, "S" + std::to_string(c.product) + std::to_string(c.patch), c.major,
                                   c.minor, c.patch),
                          id);
        auto fx = serving(id);
        EXPECT_EQ(fx->IsServing(), c.served);
        EXPECT_EQ(sim->processingRequests().size(), c.exchanges);
        EXPECT_EQ(sim->device->isOpen(), c.served);
        if (! c.served)
        {
            fx->compressor.set(CompressorParams { 2 });
            // The requests have not been cleared since the device was attached, so this also shows
            // that an unserved product is never queried at all.
            EXPECT_TRUE(sim->requests().empty()) << "no writer is linked";
        }
    }
}

TEST_F(SorvikRig, FirstGenerationMovesWholeBlocks)
{
    int id = 0;
    auto sim = attach(identity(26, "G1", 2, 0, 4), id);
    std::vector<std::uint8_t> block(26, 0);
    block[0] = 1;
    // The word is little-endian in bytes 1 to 4: 0xFFEC0000 is -1310720 as a signed number, and
    // -1310720 / 65536 = -20.
    block[1] = 0x00; // threshold word -20 in Q16.16: 0xFFEC0000
    block[2] = 0x00;
    block[3] = 0xEC;
    block[4] = 0xFF;
    block[25] = 1;
    sim->setBlock(0, block);
    sim->setBlock(2, { 1, 51, 204, 7 });
    sim->setBlock(3, { 1, 102, 30, 9 });
    auto fx = serving(id);
    // Command 1 gets a whole block, so four requests replace the twenty parameter gets of the
    // second generation.
    EXPECT_EQ(sim->processingRequests(), (Bytes { bytes({ 0, 1, 0 }), bytes({ 1, 1, 0 }), bytes({ 2, 1, 0 }), bytes({ 3, 1, 0 }) }));
    EXPECT_EQ(fx->compressor.get().kind, 1);
    EXPECT_EQ(fx->compressor.get().kind1Values[0], -20.0f);
    EXPECT_TRUE(fx->compressor.get().kind1Flag);
    EXPECT_EQ(fx->lumexa.get().auxValue, 7.0f);
    EXPECT_EQ(fx->dunvex.get().auxValue, 0.0f) << "not read";

    sim->clearRequests();
    auto l = fx->lumexa.get();
    l.harmonics = 100.0f;
    fx->lumexa.set(l);
    const auto r = sim->requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].bytes[1], 0) << "a block set";
    EXPECT_EQ(sim->block(2)[1], 255);
    // A block set carries every byte, including the unchanged ones. The tune byte 204 must survive
    // the trip to a float and back, or changing harmonics would shift the tune.
    EXPECT_EQ(sim->block(2)[2], 204);
    sim->clearRequests();
    EXPECT_TRUE(fx->WriteLumexa(l));
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(SorvikRig, TwoPathsOfTheInterfaceShareOneDevice)
{
    int id = 0;
    auto sim = attach(identity(35, "Q"), id);
    // Built by hand because serving() makes path 0 only. Both objects go through the same device
    // list and so meet on one open device.
    auto path0 = std::make_unique<SorvikFx>(devices, 0);
    auto path1 = std::make_unique<SorvikFx>(devices, 1);
    for (auto* fx : { path0.get(), path1.get() })
    {
        fx->SetClock(clock);
        fx->deviceId.setAlways(id);
        fx->active.set(true);
    }
    EXPECT_TRUE(sim->device->isOpen());
    EXPECT_EQ(sim->processingRequests(), (Bytes { bytes({ 0, 1, 0 }), bytes({ 1, 1, 0 }), bytes({ 2, 1, 0 }), bytes({ 3, 1, 0 }),
                                                  bytes({ 4, 1, 0 }), bytes({ 5, 1, 0 }), bytes({ 6, 1, 0 }), bytes({ 7, 1, 0 }) }));
    // This product carries its processing requests in report 6, where product 74 uses report 4.
    EXPECT_EQ(sim->requests()[0].reportId, 6);

    // An id of -1 detaches the path. It must give up its share of the open device and unlink its
    // writers, without closing the device under path 0.
    path1->deviceId.setAlways(-1);
    EXPECT_TRUE(sim->device->isOpen()) << "the other path still holds it open";
    EXPECT_FALSE(path1->IsServing());
    sim->clearRequests();
    auto g = path1->noiseGate.get();
    g.enabled = ! g.enabled;
    path1->noiseGate.set(g);
    EXPECT_TRUE(sim->requests().empty()) << "no writer stays linked";
    // Destroying the last user releases the device, so no explicit deactivation is needed.
    path0.reset();
    EXPECT_FALSE(sim->device->isOpen());
}

TEST_F(SorvikRig, ModelLinksCarryRecordsBothWaysAndStopANaN)
{
    int id = 0;
    auto sim = attach(identity(74), id);
    fillSecondGeneration(*sim);
    AllAudioFxParams model;
    auto fx = std::make_unique<SorvikFx>(devices, 0);
    fx->SetClock(clock);
    // Declared after the model and the synchroniser, so the connections are destroyed before
    // either object they refer to.
    std::vector<sigslot::scoped_connection> links;
    CompressorParams mine;
    mine.kind = 2;
    mine.gain = 4.5f;
    model.compressor.set(mine);
    linkToSorvikFx(model, *fx, links);
    EXPECT_EQ(fx->compressor.get(), mine) << "the SorvikFx takes the model's values first";

    fx->deviceId.setAlways(id);
    fx->active.set(true);
    EXPECT_TRUE(model.exciter.get().enabled) << "what was read reaches the model";

    int changes = 0;
    sigslot::scoped_connection counter = model.noiseGate.changed.connect([&](const NoiseGateParams&) { ++changes; });
    auto g = model.noiseGate.get();
    // NaN is unequal to itself, so an equality check sees a change each time the record is passed
    // on. Two-way links relying on that alone would hand it back and forth without end.
    g.threshold = std::numeric_limits<float>::quiet_NaN();
    sim->clearRequests();
    model.noiseGate.set(g);
    EXPECT_EQ(changes, 1) << "handed over once";
    // The lowest 32-bit value, -1.0 in Q1.31. It is spelled as a subtraction because 2147483648
    // does not fit in an int, even with a minus sign in front.
    EXPECT_EQ(sim->parameterWord(1, 1), -2147483647 - 1) << "NaN in Q1.31 is the saturated word";
}

// A read's records reach the properties on the message thread after the read: the worker finds
// nothing to send for them unless a write came between, in which case the read's record (now
// the properties' own) goes back to the device, so that the device and the page agree.
TEST_F(SorvikRig, AReadStoredAfterALaterWriteIsWrittenBack)
{
    int id = 0;
    auto sim = attach(identity(74), id);
    fillSecondGeneration(*sim);
    UsbRequestQueue queue { devices };
    auto fx = std::make_unique<SorvikFx>(devices, 0);
    fx->SetClock(clock);
    // The queue is set before activation so that the first read already runs on the worker. The
    // test must then pump until the queue is idle before it looks at any result.
    fx->SetRequestQueue(&queue);
    fx->deviceId.setAlways(id);
    fx->active.set(true);
    ASSERT_TRUE(pumpUntil([&] { return fx->IsServing() && queue.IsIdle(); }, 5000));

    for (const bool writeBetween : { false, true })
    {
        SCOPED_TRACE(writeBetween ? "a write between the read and its stores" : "nothing between");
        sim->setParameterWord(0, 1, thresholdTable[40]);
        StoreCollector::Stores stores;
        queue.Post([&] {
            // The collector holds back the property stores of this read, so the test decides when
            // they run. The lambda captures by reference, which holds because the test waits for
            // the queue before moving on.
            StoreCollector collect(stores);
            fx->ReadAll();
        });
        ASSERT_TRUE(pumpUntil([&] { return queue.IsIdle(); }, 5000));
        if (writeBetween)
        {
            auto c = fx->compressor.get();
            c.threshold = -30.0f;
            fx->compressor.set(c);
            ASSERT_TRUE(pumpUntil([&] { return queue.IsIdle(); }, 5000));
            // The write has now replaced row 40 in both the device and the cache, so the collected
            // record is out of date on purpose.
            ASSERT_EQ(sim->parameterWord(0, 1), 247726080);
        }
        sim->clearRequests();
        for (const auto& store : stores)
            store();
        ASSERT_TRUE(pumpUntil([&] { return queue.IsIdle(); }, 5000));
        EXPECT_EQ(sim->parameterWord(0, 1), thresholdTable[40]);
        // With nothing between, the cache still holds row 40 and the stores cause no request.
        // After the write it holds the word for -30 dB, so storing about -9.41 dB (-60 * 40 / 255)
        // sends one threshold set.
        EXPECT_EQ(sim->processingRequests().size(), writeBetween ? 1u : 0u);
        // Back to a record the next read changes.
        auto c = fx->compressor.get();
        // -31 differs from row 40 and from the -30 used in between, so both count as real changes
        // in the next pass.
        c.threshold = -31.0f;
        fx->compressor.set(c);
        ASSERT_TRUE(pumpUntil([&] { return queue.IsIdle(); }, 5000));
    }
    // Stopped while the synchroniser and the simulated device still exist, so no queued work can
    // outlive what it uses.
    queue.Stop();
}
