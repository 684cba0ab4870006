// The engine's session: the recorders' storage requests, the list of transmitters out of their
// charging case, the disk formatter's job and the shared wireless record of absent devices.
#include "devices/CommsInputDevice.h"
#include "devices/wireless/WirelessFeatureMixins.h"
#include "session/TessivSession.h"

#include "support/SessionRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

// Product ids of the transmitters and of one receiver and one console.
constexpr std::uint16_t lumoTxProduct = 41, dovraTxProduct = 68, skarnTxProduct = 86, kestoTxProduct = 95,
                        talvoProduct = 99, fennikTxProduct = 105, cinvarTxProduct = 110, lumoRxProduct = 42,
                        bravixProduct = 48;

struct TessivSessionRig
{
    SessionRig rig;
    std::unique_ptr<TessivSession> session;

    int plug(std::uint16_t product, const std::string& serial)
    {
        const int id = rig.bus.plug({ product, serial });
        rig.hid.Scan();
        // A wireless device's entry comes once its firmware questions are answered.
        if (session != nullptr)
        {
            EXPECT_TRUE(settleArrivals(*session));
        }
        return id;
    }

    Session::Device& entry(int id)
    {
        for (auto& d : session->devices)
            if ((int) d.info.uid.id == id && d.info.connected.get())
                return d;
        ADD_FAILURE() << "no entry holds " << id;
        return session->FindDevice(BaseSessionInfo::noDevice);
    }

    // From now on, each transmitter with a charging case has reported its case flag (out of its
    // case, unless the test sets it) by the time the session hears of its arrival, as one the
    // model has polled. The bus's devices answer no read: without this, none ever reports.
    void casesReportedOnArrival()
    {
        session->deviceChanged.connect([this](UID u) {
            if (u.type == BaseSessionInfo::SkarnTx || u.type == BaseSessionInfo::KestoTx)
                session->GetWirelessInfo(u).chargeCaseReported.set(true);
        }, -1);
    }

    bool active(int id)
    {
        for (const auto& u : session->GetActiveDeviceUids())
            if ((int) u.id == id)
                return true;
        return false;
    }
};

// How often a property said it changed, and the last value it said.
template <typename T>
struct SessionPropertyChanges
{
    explicit SessionPropertyChanges(Property_Base<T>& p)
        : link(p.changed.connect([this](const T& v) {
              ++count;
              last = v;
          }))
    {
    }
    int count = 0;
    T last {};
    sigslot::scoped_connection link;
};

} // namespace

TEST(TessivSessionArrivalPass, TakesTheDevicesTheRegistryFoundWhileItWasBuilt)
{
    TessivSessionRig t;
    const int inCase = t.plug(skarnTxProduct, "SKARN-IN-CASE");
    const int outOfCase = t.plug(skarnTxProduct, "SKARN-OUT");
    t.session = t.rig.make();
    t.casesReportedOnArrival();
    EXPECT_TRUE(t.session->transmittersOutOfCase.get().empty()) << "nothing while the transmitters are asked";
    // Their arrival goes on once their firmware questions are answered, out of their cases as
    // far as the session knows yet; the delayed pass sees what their polling found since.
    ASSERT_TRUE(settleArrivals(*t.session));
    auto& first = t.entry(inCase);
    auto& second = t.entry(outOfCase);
    first.info.chargeCasePresent.set(true);
    SessionPropertyChanges<std::vector<UID>> list(t.session->transmittersOutOfCase);

    ASSERT_EQ(t.rig.delayedCalls.size(), 1u);
    t.rig.runDelayedCalls();

    EXPECT_EQ(t.session->transmittersOutOfCase.get(), (std::vector<UID> { second.info.uid }));
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(first.info.massStorageState.get(), MassStorageState::requested) << "asked for from its case";
    EXPECT_EQ(second.info.massStorageState.get(), MassStorageState::idle) << "never out of its case";
}

TEST(TessivSessionStorageRequests, OnlyTransmittersWithReachableStorageAreAskedOnArrival)
{
    struct Case
    {
        std::uint16_t product;
        bool inCase;
        MassStorageState expected;
    };
    const Case cases[] = {
        { lumoTxProduct, false, MassStorageState::requested },   // whatever its case flag says
        { lumoTxProduct, true, MassStorageState::requested },
        { skarnTxProduct, false, MassStorageState::idle },       // only from its case
        { skarnTxProduct, true, MassStorageState::requested },
        { kestoTxProduct, true, MassStorageState::requested },
        { talvoProduct, false, MassStorageState::requested },
        { fennikTxProduct, false, MassStorageState::requested },
        { dovraTxProduct, true, MassStorageState::idle },
        { cinvarTxProduct, true, MassStorageState::idle },
        { lumoRxProduct, true, MassStorageState::idle },
        { bravixProduct, true, MassStorageState::idle },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "product " << c.product << (c.inCase ? " in its case" : ""));
        TessivSessionRig t;
        t.session = t.rig.make();
        const int id = t.rig.bus.plug({ c.product, "TX" });
        if (c.inCase)
        {
            // The case flag the transmitter reports once it is polled, set before the session
            // hears of it.
            t.session->deviceChanged.connect([&](UID u) {
                if ((int) u.id == id)
                    t.session->GetWirelessInfo(u).chargeCasePresent.set(true);
            }, -1);
        }
        t.rig.hid.Scan();
        ASSERT_TRUE(settleArrivals(*t.session));
        EXPECT_EQ(t.entry(id).info.massStorageState.get(), c.expected);
    }
}

TEST(TessivSessionStorageRequests, AnEndedRequestIsNotRepeatedAndAnUnchangedListSaysNothing)
{
    TessivSessionRig t;
    t.session = t.rig.make();
    t.casesReportedOnArrival();
    const int tx = t.plug(lumoTxProduct, "LUMO-TX");
    const int skarn = t.plug(skarnTxProduct, "SKARN-TX");
    auto& lumo = t.entry(tx);
    lumo.info.massStorageState.set(MassStorageState::ended);
    ASSERT_EQ(t.session->transmittersOutOfCase.get(), (std::vector<UID> { t.entry(skarn).info.uid }));
    SessionPropertyChanges<std::vector<UID>> list(t.session->transmittersOutOfCase);
    SessionPropertyChanges<MassStorageState> state(lumo.info.massStorageState);

    t.session->deviceChanged(lumo.info.uid);
    t.plug(lumoRxProduct, "LUMO-RX");

    EXPECT_EQ(lumo.info.massStorageState.get(), MassStorageState::ended);
    EXPECT_EQ(state.count, 0);
    EXPECT_EQ(list.count, 0);

    // A transmitter that goes back to its case leaves the list at the next change.
    t.entry(skarn).info.chargeCasePresent.set(true);
    t.session->deviceChanged(t.entry(skarn).info.uid);
    EXPECT_TRUE(t.session->transmittersOutOfCase.get().empty());
    EXPECT_EQ(list.count, 1);
}

// Until a transmitter with a charging case has answered the read of its case, its record's
// flag is a default that says nothing: the transmitter is neither listed as out of its case (the
// onboard-recordings notice would ask the user to connect it through the case it may sit in) nor
// asked for its storage. Its report is taken as its arrival would have been with the flag in hand.
TEST(TessivSessionOutOfCaseList, ATransmitterCountsOnlyWhereItHasReportedItSits)
{
    struct Case
    {
        const char* name;
        std::uint16_t product;
        bool inCase;
        bool listed;
        MassStorageState storage;
    };
    const Case cases[] = {
        { "professional, in its case", skarnTxProduct, true, false, MassStorageState::requested },
        { "professional, out of its case", skarnTxProduct, false, true, MassStorageState::idle },
        { "third generation, in its case", kestoTxProduct, true, false, MassStorageState::requested },
        { "third generation, out of its case", kestoTxProduct, false, true, MassStorageState::idle },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TessivSessionRig t;
        t.session = t.rig.make();
        SessionPropertyChanges<std::vector<UID>> list(t.session->transmittersOutOfCase);
        const int id = t.plug(c.product, "TX");
        auto& tx = t.entry(id);
        // Arrived, and past the pass over what the registry found while it was built.
        t.rig.runDelayedCalls();
        EXPECT_EQ(list.count, 0) << "listed before it said where it sits";
        EXPECT_EQ(tx.info.massStorageState.get(), MassStorageState::idle);

        // Its first poll, as the model publishes it: the flag and the case's key, then that it
        // has reported.
        auto* model = dynamic_cast<WirelessChargeCase*>(tx.model.get());
        ASSERT_NE(model, nullptr);
        model->inChargeCase.set(c.inCase);
        model->chargeCaseId.set(c.inCase ? "0A0B0C0D" : "");
        model->chargeCaseReported.set(true);

        EXPECT_EQ(t.session->transmittersOutOfCase.get(),
                  c.listed ? std::vector<UID> { tx.info.uid } : std::vector<UID> {});
        EXPECT_EQ(list.count, c.listed ? 1 : 0);
        EXPECT_EQ(tx.info.massStorageState.get(), c.storage);

        // Later polls change nothing the session already did.
        model->chargeCaseReported.set(true);
        t.session->deviceChanged(tx.info.uid);
        EXPECT_EQ(list.count, c.listed ? 1 : 0);
    }
}

// A transmitter that leaves and comes back is unknown again until it reports, even though its
// entry's record held a report from before.
TEST(TessivSessionOutOfCaseList, AReturningTransmitterIsUnknownUntilItReportsAgain)
{
    TessivSessionRig t;
    t.session = t.rig.make();
    const int id = t.plug(skarnTxProduct, "SKARN-TX");
    auto* model = dynamic_cast<WirelessChargeCase*>(t.entry(id).model.get());
    ASSERT_NE(model, nullptr);
    model->chargeCaseReported.set(true);
    ASSERT_EQ(t.session->transmittersOutOfCase.get().size(), 1u);

    t.rig.bus.unplug(id);
    t.rig.hid.Scan();
    EXPECT_TRUE(t.session->transmittersOutOfCase.get().empty());
    const int again = t.plug(skarnTxProduct, "SKARN-TX");
    EXPECT_TRUE(t.session->transmittersOutOfCase.get().empty()) << "listed on its old report";

    model = dynamic_cast<WirelessChargeCase*>(t.entry(again).model.get());
    ASSERT_NE(model, nullptr);
    model->chargeCaseReported.set(true);
    EXPECT_EQ(t.session->transmittersOutOfCase.get(), std::vector<UID> { t.entry(again).info.uid })
        << "its new report is heard: the watch outlives the entry's unbinding";
}

TEST(TessivSessionWirelessInfo, AnAbsentDeviceGetsOneSharedDefaultRecord)
{
    TessivSessionRig t;
    t.session = t.rig.make();
    const int tx = t.plug(lumoTxProduct, "LUMO-TX");
    EXPECT_EQ(&t.session->GetWirelessInfo(t.entry(tx).info.uid), static_cast<WirelessInfo*>(&t.entry(tx).info));

    const UID absent(BaseSessionInfo::LumoTx, 12345u);
    const UID otherType(BaseSessionInfo::SkarnTx, (std::uint32_t) tx);
    auto& shared = t.session->GetWirelessInfo(absent);
    EXPECT_EQ(&t.session->GetWirelessInfo(otherType), &shared) << "both halves are compared";
    EXPECT_EQ(shared.ledsBrightness.get(), WirelessDevice::LEDsBrightnessType(223));
}

TEST(TessivSessionFormatter, TheFormattedTransmitterStaysListedButDetachedUntilTheJobEnds)
{
    TessivSessionRig t;
    t.session = t.rig.make();
    const int id = t.plug(lumoTxProduct, "LUMO-TX");
    auto& tx = t.entry(id);
    tx.info.storageVolume.set("/media/user/LUMO");
    ASSERT_EQ(tx.info.massStorageState.get(), MassStorageState::requested) << "asked for on arrival";
    SessionPropertyChanges<MassStorageState> state(tx.info.massStorageState);

    t.rig.formatter.Start(id);

    EXPECT_EQ(t.session->formattingHidId, id);
    EXPECT_EQ(t.session->pendingRefreshIds, std::vector<int> { id });
    EXPECT_TRUE(t.active(id));
    EXPECT_EQ(tx.info.storageVolume.get(), "");
    EXPECT_EQ(tx.model->deviceIndex.get(), -1);
    EXPECT_EQ(tx.inputDevices[0]->deviceIndex.get(), -1);

    // The job's end, as the formatter posts it.
    t.rig.formatter.deviceId.set(-1);
    t.rig.formatter.finished(LumoDiskFormatter::Done);

    EXPECT_EQ(t.session->formattingHidId, -1);
    EXPECT_TRUE(t.session->pendingRefreshIds.empty());
    ASSERT_TRUE(settleArrivals(*t.session)) << "the refresh's firmware questions";
    EXPECT_EQ(tx.model->deviceIndex.get(), id) << "refreshed: attached again";
    EXPECT_EQ(tx.info.massStorageState.get(), MassStorageState::requested);
    EXPECT_EQ(state.count, 1) << "the watch starts over although the state was requested already";
}

TEST(TessivSessionFormatter, ATransmitterThatLeftDuringTheJobIsRemovedAndNothingIsWritten)
{
    TessivSessionRig t;
    t.session = t.rig.make();
    const int id = t.plug(lumoTxProduct, "LUMO-TX");
    const UID uid = t.entry(id).info.uid;
    t.rig.formatter.Start(id);
    t.rig.bus.unplug(id);
    t.rig.hid.Scan();
    EXPECT_TRUE(t.active(id)) << "a device being formatted keeps its entry while it is away";

    t.rig.formatter.deviceId.set(-1);
    t.rig.formatter.finished(LumoDiskFormatter::Failed);

    EXPECT_FALSE(t.active(id));
    EXPECT_NE(t.session->FindDevice(uid).info.uid, uid);
    EXPECT_EQ(t.session->formattingHidId, -1);
}

TEST(TessivSessionLifetime, NeitherTheFormatterNorTheDelayedPassReachesADestroyedSession)
{
    TessivSessionRig t;
    t.plug(skarnTxProduct, "SKARN-TX");
    t.session = t.rig.make();
    ASSERT_EQ(t.rig.delayedCalls.size(), 1u);
    ASSERT_EQ(t.rig.formatter.started.slot_count(), 1u);
    t.session.reset();

    EXPECT_EQ(t.rig.formatter.started.slot_count(), 0u);
    EXPECT_EQ(t.rig.formatter.finished.slot_count(), 0u);
    t.rig.formatter.started(LumoDiskFormatter::CheckingDevice);
    t.rig.formatter.finished(LumoDiskFormatter::Done);
    t.rig.runDelayedCalls();
}
