/*
 * Links device models to the fields of a session record with the Chain functions and checks what
 * crosses in each direction and what remains after the matching Unchain. Plain links are described
 * as rows, which checkBinding drives through one bind and one unbind. Rules a plain link does not
 * cover, such as an option byte held at 1 or one field shared by two properties, are driven by
 * hand. Starting values go in before the Chain call, because its first copy decides which side
 * wins. Later tests put a simulated device or a whole session around the model and look at the
 * commands or entries that result.
 */
#include "session/ModelBindings.h"

#include "console/Bravix.h"
#include "devices/usb/CaskoUsb.h"
#include "devices/usb/FeldoFifthGen.h"
#include "devices/usb/Optrel.h"
#include "devices/usb/Orvin.h"
#include "devices/usb/Plexo.h"
#include "devices/usb/Quillo.h"
#include "devices/wireless/CinvarRx.h"
#include "devices/wireless/FennikRx.h"
#include "devices/wireless/LumoRx.h"
#include "devices/wireless/LumoTx.h"
#include "devices/wireless/SkarnRx.h"
#include "devices/wireless/SkarnTx.h"
#include "devices/wireless/WirelessTxThruDevice.h"
#include "platform/FakeHidBackend.h"
#include "session/LumoCameraPresets.h"
#include "session/SessionInfo.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"
#include "transport/SyncMultiClient.h"

#include "support/MessageLoop.h"
#include "support/ScriptedClock.h"
#include "support/SessionRig.h"
#include "support/SimulatedWirelessDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tessiv::test;

namespace {

// Before the link the model holds value 0 and the session field value 1, so the form decides the
// expected outcome: modelFirst and mirror leave 0 on both sides, sessionFirst leaves 1. A mirror
// differs from modelFirst only afterwards, when a write to the field must not reach the model.
enum class Form
{
    modelFirst,   // two-way, the session field first takes the model's value
    sessionFirst, // two-way, the model first takes the session's value
    mirror        // the field follows the model one way
};

// One linked pair of properties seen without its value type: the three values of a row are
// named 0, 1 and 2 (a, b and c).
class LinkedPair
{
public:
    // Has to be virtual: LinkRow owns its pair through a pointer to this base, and the deletion
    // goes through that pointer.
    virtual ~LinkedPair() = default;
    virtual void setModel(int value) = 0;
    virtual void setSession(int value) = 0;
    virtual bool modelHolds(int value) const = 0;
    virtual bool sessionHolds(int value) const = 0;
    virtual bool sessionEqualsModel() const = 0;
    // Remembers what the model holds now, so that a later check can tell it was left alone without
    // knowing which of the three values it is.
    virtual void keepModelValue() = 0;
    virtual bool modelHoldsKeptValue() const = 0;
    // The slot keeps the address of the counter, so the integer must outlive the returned
    // connection. It counts emissions of the changed signal, not calls of set.
    virtual sigslot::connection countModelStores(int& stores) = 0;
    virtual sigslot::connection countSessionStores(int& stores) = 0;
    // Comparable only with another count from the same property, since a model may have slots of
    // its own on it.
    virtual std::size_t modelSlots() const = 0;
};

// One linked field, checked the same way whatever its type: the direction of the first copy,
// one model store per page write with no second emission of the field, a device change reaching
// the field, and after the unlink no slot left on the model and nothing crossing.
struct LinkRow
{
    // Used only in failure messages, to tell which row of a shared loop failed.
    std::string field;
    Form form;
    // Shared rather than unique because the rows are listed in a braced vector initialiser, which
    // copies its elements; each copy refers to the same pair.
    std::shared_ptr<LinkedPair> pair;

    // Model and field hold different values.
    void prepare()
    {
        // The two sides must differ here. If they were equal, a copy in either direction, or none
        // at all, would pass the check of the first copy.
        pair->setModel(0);
        pair->setSession(1);
    }

    void checkFirstCopy() const
    {
        const int expected = form == Form::sessionFirst ? 1 : 0;
        // Both sides are compared with the expected value, not with each other: a copy in the
        // wrong direction would also leave them equal.
        EXPECT_TRUE(pair->modelHolds(expected) && pair->sessionHolds(expected)) << field << ": first copy";
    }

    // After the first copy both hold a (b with the session first); a page writes the other value,
    // and the device then reports the first one again (c for a mirror, which the page's write
    // did not reach).
    void checkTraffic() const
    {
        // For modelFirst both sides hold 0, the page writes 1 and the device reports 0 again. For
        // sessionFirst the numbers are swapped: 1, then 0, then 1. Each step is therefore a real
        // change, which matters because storing an equal value emits nothing.
        const int held = form == Form::sessionFirst ? 1 : 0;
        const int written = form == Form::sessionFirst ? 0 : 1;
        int modelStores = 0, fieldStores = 0;
        // Scoped, so both counters are gone when this function returns. A counter left on the
        // model would be taken for a leftover link when the slots are counted after the unlink.
        sigslot::scoped_connection m = pair->countModelStores(modelStores);
        sigslot::scoped_connection f = pair->countSessionStores(fieldStores);
        pair->setSession(written);
        if (form == Form::mirror)
            EXPECT_EQ(modelStores, 0) << field << ": a page cannot write a mirrored value";
        else
        {
            EXPECT_TRUE(pair->modelHolds(written)) << field << ": a page's write reaches the model";
            EXPECT_EQ(modelStores, 1) << field << ": one store, one device write";
            // The page's write is the one emission. The model then sends the value back, and the
            // field drops it because it already holds it.
            EXPECT_EQ(fieldStores, 1) << field << ": the echo ends at the field";
        }
        fieldStores = 0;
        // A mirror's model still holds 0 at this point, so reporting 0 would change nothing. Value
        // 2 differs from both the model's 0 and the 1 that the page left in the field.
        const int reported = form == Form::mirror ? 2 : held;
        pair->setModel(reported);
        EXPECT_TRUE(pair->sessionHolds(reported)) << field << ": a device change reaches the field";
        EXPECT_EQ(fieldStores, 1) << field;
    }

    std::size_t modelSlots() const { return pair->modelSlots(); }

    void checkUnlinked() const
    {
        pair->keepModelValue();
        // Picks a value the model does not hold, 1 if it has 0 and otherwise 0, so that a link
        // still in place would show as a changed model.
        pair->setSession(pair->modelHolds(0) ? 1 : 0);
        EXPECT_TRUE(pair->modelHoldsKeptValue()) << field << ": nothing crosses after the unlink";
        pair->setModel(pair->sessionHolds(0) ? 1 : 0);
        EXPECT_FALSE(pair->sessionEqualsModel()) << field << ": nor back";
    }
};

// Holds both properties by reference and copies only the test values, so a row may be used only
// while its model and session record exist. T needs an equality operator and a default
// constructor.
template <typename P, typename T>
class TypedLinkedPair final : public LinkedPair
{
public:
    TypedLinkedPair(P& model, P& session, T a, T b, T c) : model(model), session(session), values { a, b, c } {}

    // The index goes straight into the array, so it must be 0, 1 or 2.
    void setModel(int value) override { model.set(values[value]); }
    void setSession(int value) override { session.set(values[value]); }
    // Tests the value and not the index. In a bool row listed as true, false, true, values 0 and 2
    // are the same, and a property holding true matches both.
    bool modelHolds(int value) const override { return model.get() == values[value]; }
    bool sessionHolds(int value) const override { return session.get() == values[value]; }
    bool sessionEqualsModel() const override { return session.get() == model.get(); }
    void keepModelValue() override { kept = model.get(); }
    bool modelHoldsKeptValue() const override { return model.get() == kept; }
    sigslot::connection countModelStores(int& stores) override { return model.changed.connect(Counter { &stores }); }
    sigslot::connection countSessionStores(int& stores) override { return session.changed.connect(Counter { &stores }); }
    // Both signals are summed because a link may occupy either of them; one slot forgotten on
    // changing would go unnoticed if only changed were counted.
    std::size_t modelSlots() const override { return model.changed.slot_count() + model.changing.slot_count(); }

private:
    // Copied into the signal when connected; the copies share the caller's integer through the
    // pointer. The emitted value is ignored, since only the number of emissions matters.
    struct Counter
    {
        int* stores;
        void operator()(const T&) const { ++*stores; }
    };

    P& model;
    P& session;
    T values[3];
    T kept {};
};

// Takes ownership of the raw pointer, which must come from new and must not be deleted or wrapped
// a second time by the caller.
LinkRow makeRow(std::string field, Form form, LinkedPair* pair)
{
    return LinkRow { std::move(field), form, std::shared_ptr<LinkedPair>(pair) };
}

// Callers spell out both template arguments. Deduced from a literal, T would be int for 10 or a
// character pointer for "rx", and P might come out differently for the model's and the session's
// property.
template <typename P, typename T>
LinkRow linkRow(std::string field, P& model, P& session, T a, T b, T c, Form form)
{
    return makeRow(std::move(field), form, new TypedLinkedPair<P, T>(model, session, a, b, c));
}

// Runs the rows around one binding and its unlink.
void checkBinding(std::vector<LinkRow>& rows, const std::function<void()>& bind, const std::function<void()>& unbind)
{
    // Counted before the bind, so that slots the model connected for itself are part of the
    // baseline and are not mistaken for links.
    std::vector<std::size_t> baseline;
    for (auto& r : rows)
    {
        r.prepare();
        baseline.push_back(r.modelSlots());
    }
    bind();
    // All first copies are checked before any traffic starts, so that a write made for one row
    // cannot disturb the starting value of a row checked later.
    for (auto& r : rows)
        r.checkFirstCopy();
    for (auto& r : rows)
        r.checkTraffic();
    unbind();
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        // Equality works in both directions: a larger count means a link was left behind, a
        // smaller one means the unlink also removed a slot that belongs to the model.
        EXPECT_EQ(rows[i].modelSlots(), baseline[i]) << rows[i].field << ": slot count after the unlink";
        rows[i].checkUnlinked();
    }
}

struct BindingsRig
{
    // Must stay ahead of hid, which is constructed from it; members are built in this order and
    // destroyed in reverse.
    platform::FakeHidBackend backend;
    HidDevices hid { backend, false };
    LumoCameraPresets presets;
};

using Mode = WirelessTxDevice::RecordingModeType;
using Button = WirelessDevice::ButtonModeType;

} // namespace

// The rows also record which names belong together, since several differ between the two sides:
// deviceClock goes with deviceTime, updateFlag with powerFlag, rxBaseValue1 with outputHeadsetGain
// and receiverSwitch36 with commandThirtySixFlag. A new field in the binding needs a row here to
// be covered.
TEST(ModelBindings, ProfessionalReceiverLinksEveryFieldOfItsTable)
{
    BindingsRig rig;
    SkarnRx model(rig.hid, rig.presets, false, false);
    auto info = std::make_unique<SessionInfo>();
    auto& s = *info;
    using P = WirelessDevice::PairingState;
    using R = SkarnRx::RoutingType;
    using F = SkarnRx::FrameRate;
    using G = WirelessDevice::CoarseGain;
    using T = WirelessDevice::TrimoraMode;
    // Three distinct arrays, each marked in another entry and another member: used in entry 0,
    // gain in entry 1 and name in entry 9. The link has to carry the array as a whole.
    WirelessGainPresets::GainPresetArray presetsA {}, presetsB {}, presetsC {};
    presetsA[0].used = true;
    presetsB[1].gain = 3;
    presetsC[9].name = "cam";
    std::vector<LinkRow> rows {
        linkRow<Property_Base<std::uint8_t>, std::uint8_t>("batteryLevel", model.batteryLevel, s.batteryLevel, 10, 20, 30, Form::mirror),
        linkRow<Property_Base<std::uint32_t>, std::uint32_t>("deviceClock", model.deviceTime, s.deviceClock, 1, 2, 3, Form::modelFirst),
        linkRow<Property_Base<juce::String>, juce::String>("name", model.name, s.name, "rx", "page", "new", Form::modelFirst),
        linkRow<Property_Base<bool>, bool>("updateFlag", model.powerFlag, s.updateFlag, true, false, true, Form::modelFirst),
        linkRow<Property_Base<G>, G>("coarseGain", model.outputCoarseGain, s.coarseGain, G::high, G::mid, G::low, Form::modelFirst),
        linkRow<Property_Base<P>, P>("pairingState[1]", model.pairingState2, s.pairingState[1], P::paired, P::pairing, P::notPaired, Form::modelFirst),
        linkRow<Property_Base<std::uint8_t>, std::uint8_t>("backLight", model.backLight, s.backLight, 4, 5, 6, Form::modelFirst),
        linkRow<Property_Base<T>, T>("trimoraMode", model.trimoraMode, s.trimoraMode, T::automatic, T::dynamic, T(7), Form::modelFirst),
        linkRow<Property_Base<bool>, bool>("chargeCasePresent", model.inChargeCase, s.chargeCasePresent, true, false, true, Form::modelFirst),
        linkRow<Property_Base<juce::String>, juce::String>("chargeCaseId", model.chargeCaseId, s.chargeCaseId, "0000ABCD", "", "1", Form::modelFirst),
        linkRow<Property_Base<Button>, Button>("buttonMode", model.buttonMode, s.buttonMode, Button::mute, Button::marker, Button::record, Form::modelFirst),
        linkRow<Property_Base<R>, R>("routing", model.routing, s.routing, R::merged, R::safety, R::timecode2, Form::modelFirst),
        linkRow<Property_Base<int>, int>("rxBaseValue1", model.outputHeadsetGain, s.rxBaseValue1, 7, 8, 9, Form::modelFirst),
        linkRow<Property_Base<F>, F>("frameRate", model.frameRate, s.frameRate, F::fps25, F::fps24, F::fps30, Form::modelFirst),
        linkRow<Property_Base<std::uint32_t>, std::uint32_t>("timecodeValue", model.timecodeValue, s.timecodeValue, 48000, 96000, 1, Form::modelFirst),
        linkRow<Property_Base<bool>, bool>("receiverSwitch36", model.commandThirtySixFlag, s.receiverSwitch36, true, false, true, Form::modelFirst),
        linkRow<Property_Base<WirelessGainPresets::GainPresetArray>, WirelessGainPresets::GainPresetArray>(
            "gainPresets", model.presets, s.gainPresets, presetsA, presetsB, presetsC, Form::modelFirst),
    };
    int resets = 0;
    // The reset request is a signal without a value, so it cannot be a row. It is counted here and
    // raised from inside the bind step, where the link is in place.
    sigslot::scoped_connection reset = model.timecodeReset.connect([&] { ++resets; });
    checkBinding(
        rows,
        [&] {
            // Linking twice and raising one request would give 2 if the second link were added to
            // the first. The unlink and third link that follow make the rows run on a record that
            // has been through a full cycle. No Chain call raises a request itself, which the
            // count of 1 at the end confirms.
            ChainSkarnRx(s, model);
            ChainSkarnRx(s, model); // a second run replaces the kept forwarding link
            s.timecodeResetRequest();
            EXPECT_EQ(resets, 1) << "the page's request reaches the receiver once";
            UnchainSkarnRx(s, model);
            ChainSkarnRx(s, model);
        },
        [&] { UnchainSkarnRx(s, model); });
    s.timecodeResetRequest();
    EXPECT_EQ(resets, 1) << "no forwarding after the unlink";
}

// The receiver part alone (the professional receiver ties its receiver mode to its routing).
TEST(ModelBindings, TheKitReceiverLinksTheSharedReceiverPart)
{
    BindingsRig rig;
    CinvarRx model(rig.hid, false);
    auto info = std::make_unique<SessionInfo>();
    auto& s = *info;
    using M = WirelessDevice::OutputGainMode;
    using Fine = WirelessDevice::OutputFineGain;
    using Preset = WirelessDevice::OutputPresetGain;
    // The option byte is linked here under two names, receiverOption in the session and
    // receiverMode in the model. Name is repeated from the other receiver's table because it is
    // linked for this model too.
    std::vector<LinkRow> rows {
        linkRow<Property_Base<M>, M>("outputGainMode", model.outputGainMode, s.outputGainMode, M::manual, M::preset, M::headset, Form::modelFirst),
        linkRow<Property_Base<Fine>, Fine>("outputFineGain", model.outputFineGain, s.outputFineGain, Fine(3), Fine(4), Fine(5), Form::modelFirst),
        linkRow<Property_Base<Preset>, Preset>("outputPresetGain", model.outputPresetGain, s.outputPresetGain, Preset(1), Preset(2), Preset(3), Form::modelFirst),
        linkRow<Property_Base<std::uint8_t>, std::uint8_t>("receiverOption", model.receiverMode, s.receiverOption, 1, 2, 3, Form::modelFirst),
        linkRow<Property_Base<juce::String>, juce::String>("name", model.name, s.name, "kit", "page", "new", Form::modelFirst),
    };
    // The link is made by the kit receiver's own function but undone by the one for the shared
    // receiver part. The slot counts in checkBinding show that this is enough for the fields
    // listed.
    checkBinding(rows, [&] { ChainCinvarRx(s, model); }, [&] { UnchainWirelessRx(s, model); });
}

// Covers two separate promises: storing the value already held emits nothing on either side, and
// the unlink also drops slots that pages connected to the session's fields.
TEST(ModelBindings, APageWriteOfTheSameValueReachesNothingAndPageSlotsGoWithTheUnlink)
{
    BindingsRig rig;
    SkarnTx model(rig.hid);
    auto info = std::make_unique<SessionInfo>();
    ChainSkarnTx(*info, model);
    int modelStores = 0, pageCalls = 0;
    sigslot::scoped_connection m = model.trimoraLevel.changed.connect([&](std::uint8_t) { ++modelStores; });
    // The returned connections are dropped without a scope guard, so these slots stay connected
    // until something clears the signals. That leaves the unlink as the one step here that can
    // silence them.
    info->trimoraLevel.changed.connect([&](unsigned char) { ++pageCalls; });
    info->massStorageState.changed.connect([&](MassStorageState) { ++pageCalls; });
    // Writes back whatever the first copy left in the field, so the check does not depend on a
    // default value.
    info->trimoraLevel.set(info->trimoraLevel.get());
    EXPECT_EQ(modelStores, 0);
    EXPECT_EQ(pageCalls, 0);

    UnchainSkarnTx(*info, model);
    info->trimoraLevel.set(33);
    info->massStorageState.set(MassStorageState::requested);
    EXPECT_EQ(pageCalls, 0) << "a page bound to a field of a departed device hears nothing";
    EXPECT_EQ(modelStores, 0);
}

// Table 4's recording-mode rule: with recording always or manual the option byte is held at 1.
TEST(ModelBindings, TheRecordingModeRuleSendsZeroThenOneToTheTransmitter)
{
    // One mode, the values the model's format emits after the page writes 0, and the value both
    // sides must end with.
    struct Row
    {
        Mode mode;
        std::vector<int> sent;
        unsigned char left;
    };
    // In always mode the page's 0 reaches the model first, then the rule puts 1 in the field and
    // that reaches the model too: 0, 1, ending at 1. In backup mode the rule stays out, so the 0
    // goes through once and remains.
    const Row rows[] = {
        { Mode::always, { 0, 1 }, 1 },
        { Mode::manual, { 0, 1 }, 1 },
        { Mode::backup, { 0 }, 0 },
        { Mode::off, { 0 }, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE((int) row.mode);
        BindingsRig rig;
        LumoTx model(rig.hid);
        auto info = std::make_unique<SessionInfo>();
        // Starts the option at 1 for each mode, including backup and off, where the rule would not
        // raise it. Otherwise the write of 0 below might be no change and emit nothing.
        model.recordingFormat.set(1);
        ChainLumoTx(*info, model);
        info->recordingMode.set(row.mode);
        EXPECT_EQ(model.recordingMode.get(), row.mode);
        EXPECT_EQ(info->transmitterOption.get(), 1);

        std::vector<int> sent;
        // Connected after the mode is set, so that only what follows from the option write is
        // recorded.
        sigslot::scoped_connection c = model.recordingFormat.changed.connect([&](std::uint8_t v) { sent.push_back(v); });
        info->transmitterOption.set(0);
        EXPECT_EQ(sent, row.sent);
        EXPECT_EQ(info->transmitterOption.get(), row.left);
        EXPECT_EQ(model.recordingFormat.get(), row.left);
        UnchainLumoTx(*info, model);
    }

    BindingsRig rig;
    LumoTx model(rig.hid);
    auto info = std::make_unique<SessionInfo>();
    ChainLumoTx(*info, model);
    // The mode enters on the model's side this time and reaches the record through the link, so
    // the rule has to act on the field's change and not on who made it.
    model.recordingMode.set(Mode::always);
    EXPECT_EQ(info->transmitterOption.get(), 1) << "the rule also holds for a mode the device reports";
    EXPECT_EQ(model.recordingFormat.get(), 1);
}

// Two model properties are linked to one session field, which becomes the hub between them: a
// change of one goes to the field and from there to the other.
TEST(ModelBindings, TheSmallReceiversCoarseGainReachesBothOfItsProperties)
{
    BindingsRig rig;
    FennikRx model(rig.hid, false);
    auto info = std::make_unique<SessionInfo>();
    using G = WirelessDevice::CoarseGain;
    // Different values on purpose: the field ends with the one copied last, here high from
    // coarseGain and not mid from outputCoarseGain.
    model.outputCoarseGain.set(G::mid);
    model.coarseGain.set(G::high);
    ChainFennikRx(*info, model);
    EXPECT_EQ(info->coarseGain.get(), G::high) << "the second property's value is left in the field";

    info->coarseGain.set(G::low);
    EXPECT_EQ(model.outputCoarseGain.get(), G::low);
    EXPECT_EQ(model.coarseGain.get(), G::low);
    model.outputCoarseGain.set(G::mid);
    EXPECT_EQ(info->coarseGain.get(), G::mid);
    EXPECT_EQ(model.coarseGain.get(), G::mid) << "a change of one reaches the other through the field";

    // Taken while linked and compared as a difference, so slots the model may have of its own do
    // not matter. The unlink must take away two, for the two links.
    const auto slots = model.coarseGain.changed.slot_count() + model.outputCoarseGain.changed.slot_count();
    UnchainFennikRx(*info, model);
    EXPECT_EQ(model.coarseGain.changed.slot_count() + model.outputCoarseGain.changed.slot_count(), slots - 2);
    info->coarseGain.set(G::high);
    EXPECT_EQ(model.coarseGain.get(), G::mid);
}

// A transmitter reached through a receiver: fields the pages change stay staged until the session
// applies them, and the out-of-step list says which entries differ.
struct TxThruBinding : ::testing::Test
{
    BindingsRig rig;
    // Built from the rig's transport, so the rig has to be declared above it.
    std::unique_ptr<WirelessTxThruDevice> relay = std::make_unique<WirelessTxThruDevice>(rig.hid, 0);
    std::unique_ptr<SessionInfo> info = std::make_unique<SessionInfo>();
    // Holds the uids of entries whose fields differ from their relay. It is a property, so a test
    // can also count how often the list is stored.
    Property_Base<UidList> outOfStep;
    // Names the entries the session is applying at the moment. The binding must look at this very
    // list, because a test adds to it after linking and expects an effect, so it has to stay alive
    // as long as the link.
    UidList pending;
    const BaseSessionInfo::UID uid = BaseSessionInfo::txThruOf(0x1234, 0);

    void bind(unsigned short productId)
    {
        // Set before the link because the out-of-step list names the entry by this uid.
        info->uid = uid;
        // The product id decides whether button and recording mode are coupled, so it is in place
        // before the link is made.
        relay->productId.set(productId);
        relay->name.set("TX-1");
        relay->recordingMode.set(Mode::backup);
        ChainWirelessTxThru(*info, *relay, outOfStep, pending);
    }
};

TEST_F(TxThruBinding, CopiesTheRelayAndListsThePagesChangesUntilTheRelayAgrees)
{
    bind(86);
    EXPECT_EQ(info->name.get(), "TX-1");
    EXPECT_EQ(info->transmitterProductId.get(), 86);
    EXPECT_EQ(info->recordingMode.get(), Mode::backup);
    // The first copy leaves record and relay equal, so linking alone must not list the entry.
    EXPECT_TRUE(outOfStep.get().empty());

    int listChanges = 0;
    sigslot::scoped_connection c = outOfStep.changed.connect([&](const UidList&) { ++listChanges; });
    info->recordingMode.set(Mode::off);
    EXPECT_EQ(relay->recordingMode.get(), Mode::backup) << "the relay is not written by the page";
    EXPECT_EQ(outOfStep.get(), UidList { uid });
    // A second field of the same entry now differs. The uid must not be added again, nor the list
    // stored again, so listChanges stays at 1.
    info->transmitterOption.set(1);
    EXPECT_EQ(outOfStep.get(), UidList { uid }) << "listed once";
    EXPECT_EQ(listChanges, 1);

    // Mode and option are both brought to what the page staged, off and 1. The entry leaves the
    // list only when no field differs any more.
    relay->recordingMode.set(Mode::off);
    relay->recordingFormat.set(1);
    EXPECT_TRUE(outOfStep.get().empty()) << "the mirrored value brings the two in step again";

    // With the uid in this list, the difference made by the next write is expected and must not be
    // reported.
    pending.push_back(uid);
    info->recordingMode.set(Mode::always);
    EXPECT_TRUE(outOfStep.get().empty()) << "left alone while the session applies it";
    pending.clear();

    info->name.set("renamed");
    EXPECT_EQ(relay->name.get(), "renamed") << "the name is linked both ways";
    UnchainWirelessTxThru(*info, *relay);
    // The record still holds the staged always. A mirror left behind by the unlink would replace
    // it with backup.
    relay->recordingMode.set(Mode::backup);
    EXPECT_EQ(info->recordingMode.get(), Mode::always);
}

// For a coupled product the button and the recording mode are two views of one choice, and each
// write of one has to move the other. For the rest, neither may move when the other is written.
TEST_F(TxThruBinding, ButtonAndRecordingModesFollowEachOtherOnlyForTheSecondGeneration)
{
    struct Row
    {
        unsigned short productId;
        bool coupled;
    };
    for (const auto row : { Row { 30, true }, Row { 41, true }, Row { 45, true }, Row { 86, false }, Row { 68, false } })
    {
        SCOPED_TRACE(row.productId);
        // Replaces the fixture's relay and record for each row. The previous pair was unlinked at
        // the end of its pass, so no link refers to the objects destroyed here.
        relay = std::make_unique<WirelessTxThruDevice>(rig.hid, 0);
        info = std::make_unique<SessionInfo>();
        bind(row.productId);
        // For product 30, button record gives mode manual and button mute gives off; then mode
        // manual gives button record and always gives none. For product 68 the mode stays at the
        // backup set by bind, and the button stays at the mute written last.
        info->buttonMode.set(Button::record);
        EXPECT_EQ(info->recordingMode.get(), row.coupled ? Mode::manual : Mode::backup);
        info->buttonMode.set(Button::mute);
        EXPECT_EQ(info->recordingMode.get(), row.coupled ? Mode::off : Mode::backup);
        info->recordingMode.set(Mode::manual);
        EXPECT_EQ(info->buttonMode.get(), row.coupled ? Button::record : Button::mute);
        EXPECT_EQ(info->transmitterOption.get(), 1) << "the recording rule holds for every relayed transmitter";
        info->recordingMode.set(Mode::always);
        EXPECT_EQ(info->buttonMode.get(), row.coupled ? Button::none : Button::mute);
        // For this product the later mode changes leave the button at mute, so mute is what the
        // relay must have received. The recording mode, by contrast, stays staged in the record.
        if (row.productId == 86)
        {
            EXPECT_EQ(relay->buttonMode.get(), Button::mute) << "the professional transmitter's button goes to the relay";
        }
        UnchainWirelessTxThru(*info, *relay);
    }
}

// Requests travel here from the session to the model, so the counters sit on the model's signals.
// Each of the two links is made twice to show that a repeated link replaces the first.
TEST(ModelBindings, UsbRequestsAreForwardedOnceHoweverOftenLinked)
{
    BindingsRig rig;
    Orvin model(rig.hid, SorvikFx::FxEnable(0), -1, true);
    auto info = std::make_unique<SessionInfo>();
    int saves = 0, resets = 0;
    sigslot::scoped_connection a = model.saveToMicrophone.connect([&] { ++saves; });
    sigslot::scoped_connection b = model.processing.requestSignal.connect([&] { ++resets; });
    ChainOrvin(info->orvinInfo, model);
    ChainOrvin(info->orvinInfo, model);
    ChainSorvikFx(info->fx[0], model.processing);
    ChainSorvikFx(info->fx[0], model.processing);
    info->orvinInfo.requestSignal();
    info->fx[0].requestSignal();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(resets, 1);
    // One unlink has to undo both link calls; if a second slot had been kept, the requests below
    // would still raise a counter.
    UnchainOrvin(info->orvinInfo, model);
    UnchainSorvikFx(info->fx[0], model.processing);
    info->orvinInfo.requestSignal();
    info->fx[0].requestSignal();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(resets, 1);
    // Shows that the slot is really gone, not merely that it no longer has an effect.
    EXPECT_EQ(info->fx[0].requestSignal.slot_count(), 0u);
}

// The large console: channels 1 to 9 take their voice knobs and processing blocks from the session
// and leave the high-pass range switches alone; channel 10 takes its blocks from the model and
// links every high-pass field.
struct BravixBinding : ::testing::Test
{
    // Transport and client come first because the console model is constructed with both and must
    // be destroyed before them.
    BindingsRig rig;
    SyncMultiClient client;
    std::unique_ptr<Bravix> model = std::make_unique<Bravix>(client, juce::IPAddress(), 0, rig.hid);
    std::unique_ptr<SessionInfo> info = std::make_unique<SessionInfo>();
};

TEST_F(BravixBinding, ChannelsOneToNineAgainstTen)
{
    // The thresholds tell who won the first copy: -40 is the session's, -20 the model's.
    NoiseGateParams sessionGate {}, modelGate {};
    sessionGate.threshold = -40.0f;
    modelGate.threshold = -20.0f;
    for (std::size_t i = 0; i < 10; ++i)
    {
        auto &m = model->channels[i], &s = info->bravixInfo.channels[i];
        m.fx.noiseGate.set(modelGate);
        s.fx.noiseGate.set(sessionGate);
        // Set differently on the two sides of all ten channels; 22 afterwards means the session's
        // value was taken.
        m.dsp.depth.set(11);
        s.dsp.depth.set(22);
        m.eq.midBell.set(800.0f);
        // Switched on only in the model. A session field that is on after the link has been
        // copied, and one still off shows that this channel's switch is not linked.
        m.hpf.lowerOn.set(true);
    }
    ChainBravix(info->bravixInfo, *model);

    for (std::size_t i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i + 1);
        auto &m = model->channels[i], &s = info->bravixInfo.channels[i];
        // Index 9 is channel 10, the one with the other rules.
        const bool last = i == 9;
        EXPECT_EQ(s.fx.noiseGate.get().threshold, last ? -20.0f : -40.0f);
        EXPECT_EQ(m.fx.noiseGate.get().threshold, last ? -20.0f : -40.0f);
        EXPECT_EQ(m.dsp.depth.get(), 22) << "the voice knobs always come from the session";
        EXPECT_EQ(s.eq.midBell.get(), 800.0f) << "the equaliser from the model";
        EXPECT_EQ(s.hpf.lowerOn.get(), last);

        int modelStores = 0;
        // Writes from the session's side to see whether the high-pass switch reaches the model:
        // one store on channel 10, none on the others.
        sigslot::scoped_connection c = m.hpf.higherOn.changed.connect([&](bool) { ++modelStores; });
        s.hpf.higherOn.set(true);
        EXPECT_EQ(modelStores, last ? 1 : 0);

        // The blocks' request goes from the model to the record, against the direction in which
        // their values are first copied. Channel 10 has no such forwarding.
        int sessionRequests = 0;
        sigslot::scoped_connection r = s.fx.requestSignal.connect([&] { ++sessionRequests; });
        m.fx.requestSignal();
        EXPECT_EQ(sessionRequests, last ? 0 : 1) << "the model's request reaches the page's record";

        // Punch and pan are written after the link and must reach the model on all ten channels,
        // whichever side won the first copy of the other parts.
        s.dsp.punch.set(40);
        EXPECT_EQ(m.dsp.punch.get(), 40);
        s.pan.pan.set(12.0f);
        EXPECT_EQ(m.pan.pan.get(), 12.0f);
    }
}

TEST_F(BravixBinding, TheUnlinkLeavesTheModelsSlotsAsTheyWereAndEmptiesTheSessionsChangeSignals)
{
    std::vector<std::size_t> before;
    // Samples one or two signals from each block of a channel, each input source and the console's
    // display settings. The counts stay in one vector per call, so a mismatch also shows by its
    // position which element is concerned.
    const auto modelSlots = [&] {
        std::vector<std::size_t> counts;
        for (auto& s : model->inputSources)
            counts.push_back(s.level.changed.slot_count() + s.hostedValue.changed.slot_count());
        for (auto& c : model->channels)
            counts.push_back(c.dsp.depth.changed.slot_count() + c.fx.compressor.changed.slot_count()
                             + c.eq.highQ.changed.slot_count() + c.pan.panRight.changed.slot_count()
                             + c.hpf.slope.changed.slot_count() + c.deesser.frequency.changed.slot_count());
        counts.push_back(model->gui.eqParamModeLow.changed.slot_count());
        return counts;
    };
    // Has to run before the first Chain call, as this is the state the unlink must restore.
    before = modelSlots();
    int pageCalls = 0;
    // Left connected without a scope guard, so that only the unlink can stop it from counting the
    // write further down.
    info->bravixInfo.channels[3].eq.lowGain.changed.connect([&](float) { ++pageCalls; });
    ChainBravix(info->bravixInfo, *model);
    // The console is bound by two calls, and each needs its own unlink before the slot counts can
    // match.
    ChainConsoleCommon(info->consoleCommon, *model);
    UnchainBravix(info->bravixInfo, *model);
    UnchainConsoleCommon(info->consoleCommon, *model);
    EXPECT_EQ(modelSlots(), before);
    info->bravixInfo.channels[3].eq.lowGain.set(2.0f);
    EXPECT_EQ(pageCalls, 0);
    EXPECT_EQ(model->channels[3].eq.lowGain.get(), 0.0f);
    EXPECT_EQ(info->bravixInfo.channels[0].fx.requestSignal.slot_count(), 0u);
}

// A channel's request goes from the model to the session's record once, however often the two
// are linked, and not at all once they are unlinked; the model's own listener stays.
TEST_F(BravixBinding, AChannelsRequestIsForwardedOnceAndUnlinkedWithTheRecord)
{
    int modelHeard = 0;
    // Stands for a listener of the model's own. It shares the signal that the link uses, so an
    // unlink that simply cleared the signal would remove it too.
    sigslot::scoped_connection own = model->channels[0].fx.requestSignal.connect([&] { ++modelHeard; });
    std::array<int, 10> heard {};
    std::vector<sigslot::scoped_connection> pages;
    // The index is captured by value because the slot runs long after the loop variable is gone.
    for (std::size_t i = 0; i < heard.size(); ++i)
        pages.emplace_back(info->bravixInfo.channels[i].fx.requestSignal.connect([&heard, i] { ++heard[i]; }));
    // Every channel's request raised at the model; each of channels 1 to 9 reached the record once.
    const auto requestAll = [&](const char* when) {
        for (auto& c : model->channels)
            c.fx.requestSignal();
        // The counts are not cleared between the two calls. After the unlink they must still be 1,
        // which means that the second round of requests added nothing.
        for (std::size_t i = 0; i < heard.size(); ++i)
            EXPECT_EQ(heard[i], i == 9 ? 0 : 1) << when << ", channel " << i + 1;
    };
    ChainBravix(info->bravixInfo, *model);
    ChainBravix(info->bravixInfo, *model);
    requestAll("linked twice");
    EXPECT_EQ(modelHeard, 1);

    UnchainBravix(info->bravixInfo, *model);
    requestAll("unlinked");
    EXPECT_EQ(modelHeard, 2);
    // The one slot left is the listener connected above; channel 2, which never had one, is back
    // to 0.
    EXPECT_EQ(model->channels[0].fx.requestSignal.slot_count(), 1u);
    EXPECT_EQ(model->channels[1].fx.requestSignal.slot_count(), 0u);
}

// NaN is not equal to itself, so a plain comparison of old and new value would take each echo for
// a change and the two linked sides could go on storing it into each other. One store in the field
// is the proof that the echo stops.
TEST_F(BravixBinding, ANaNFromTheConsoleEndsAtTheFirstLink)
{
    ChainBravix(info->bravixInfo, *model);
    int stores = 0;
    sigslot::scoped_connection c = info->bravixInfo.inputSources[2].level.changed.connect([&](float) { ++stores; });
    model->inputSources[2].level.set(std::nanf(""));
    EXPECT_TRUE(std::isnan(info->bravixInfo.inputSources[2].level.get()));
    EXPECT_EQ(stores, 1);
    UnchainBravix(info->bravixInfo, *model);
}

// Through the session: the factory binds, the removal unbinds before the model goes.
TEST(ModelBindings, TheSessionBindsAtArrivalAndUnbindsAtRemoval)
{
    SessionRig rig;
    auto session = rig.make();
    const int id = rig.bus.plug({ 86, "SKARN-TX" });
    rig.hid.Scan();
    // The entry can be looked up only after the model has had its answers from the wireless
    // device, which takes more than the scan.
    ASSERT_TRUE(settleArrivals(*session)) << "the wireless device's firmware questions";
    const auto uid = BaseSessionInfo::UID::of(BaseSessionInfo::SkarnTx, id);
    // Kept over the unplugging below: the entry and its record stay, and only its model goes.
    auto& entry = session->FindDevice(uid);
    ASSERT_NE(entry.model, nullptr);
    // The cast relies on the uid's type, which the lookup has matched. The reference must not be
    // used after the unplugging, when the entry gives up its model.
    auto& model = static_cast<SkarnTx&>(*entry.model);

    entry.info.dropoutEnabled.set(false);
    EXPECT_FALSE(model.dropoutEnabled.get());
    model.highPassFilter.set(HighPassFiltrable(1));
    EXPECT_EQ(entry.info.hpf[0].get(), HighPassFiltrable(1)) << "channel 1's high-pass is the transmitter's";
    EXPECT_NE(entry.info.deviceClock.get(), 0u) << "the computer's time is written when the entry is bound";
    // The time is written into the record and has to cross the link, so the two being equal shows
    // that the write reached the model as well.
    EXPECT_EQ(model.deviceTime.get(), entry.info.deviceClock.get());

    int pageCalls = 0;
    // Stays connected on purpose, so that the silence after the removal can only come from the
    // unlink done by the session.
    entry.info.trimoraMode.changed.connect([&](WirelessDevice::TrimoraMode) { ++pageCalls; });
    rig.bus.unplug(id);
    rig.hid.Scan();
    EXPECT_EQ(entry.model, nullptr);
    entry.info.trimoraMode.set(WirelessDevice::TrimoraMode::dynamic);
    EXPECT_EQ(pageCalls, 0);
}

// Against the simulated transmitter: what a page writes into the record reaches the device once,
// and the recording-mode rule sends 0 and then 1.
TEST(ModelBindings, APageWriteReachesTheTransmitterOnceAndTheRuleSendsZeroThenOne)
{
    platform::FakeHidBackend backend;
    HidDevices devices { backend, false };
    // Shared by the simulated device and the model, so both measure the same time.
    ScriptedClock clock;
    SimulatedWirelessDevice::Identity identity { QuorVendorId };
    identity.productId = 41;
    identity.serialNumber = "BIND-TX";
    identity.uniqueId = "bind-tx";
    SimulatedWirelessDevice sim(backend, identity, &clock);
    sim.followTransport(devices);
    // Fills in what the device holds before the scan, so that the model's first refresh reads
    // these values.
    for (std::uint8_t c : { 0, 1, 6, 13, 5, 15, 10, 4, 14, 12, 8 })
        sim.setValue(c, { 0 });
    sim.setName(3, "TX");
    devices.Scan();
    // Derived from vendor, product and serial number, which must be those given to the simulator,
    // or the model would look for another device.
    const int id = hidDeviceId(QuorVendorId, identity.productId, juce::String(identity.serialNumber));

    LumoTx model(devices);
    // Given before the index, since setting the index is what makes the model begin to read the
    // device.
    model.SetClock(clock);
    model.deviceIndex.set(id);
    // Waits for the first read to finish. Values that arrived after the link would cross it and be
    // mixed up with the writes counted below.
    ASSERT_TRUE(pumpUntil([&] { return ! model.IsRefreshPending(); }));
    auto info = std::make_unique<SessionInfo>();
    ChainLumoTx(*info, model);

    // Collects the values written with one command: the first byte is the command, a second byte
    // of 1 marks a read, and the third is the value.
    const auto sets = [&](std::uint8_t command) {
        std::vector<int> values;
        for (const auto& c : sim.commands(3))
            if (c[0] == command && c[1] != 1)
                values.push_back(c[2]);
        return values;
    };
    sim.clearRequests();
    info->lavGain.set(7);
    // No messages are pumped in between, so the device write has to happen within the call of set
    // itself.
    EXPECT_EQ(sim.commands().size(), 1u) << "one device write per page write";
    info->lavGain.set(7);
    EXPECT_EQ(sim.commands().size(), 1u) << "the same value again writes nothing";

    info->recordingMode.set(Mode::always);
    // The function button is read again on the model's worker.
    ASSERT_TRUE(pumpUntil([&] { return ! model.HasRequestsQueued(); }));
    sim.clearRequests();
    // The record now has mode always. The 0 is sent to the device before the rule answers with 1,
    // so both values appear, in that order.
    info->transmitterOption.set(0);
    ASSERT_TRUE(pumpUntil([&] { return ! model.HasRequestsQueued(); }));
    EXPECT_EQ(sets(6), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(info->transmitterOption.get(), 1);
    UnchainLumoTx(*info, model);
}

// The recording rule holds the format at 1 whatever tells the record the mode, a page or the
// transmitter's own report when it is bound: the transmitter hears the format once, and nothing
// when it holds 1 already, reports a mode the rule leaves alone, or reports the same again.
TEST(ModelBindings, TheRecordingRuleWritesTheFormatOnceOnTheTransmittersOwnReport)
{
    struct Row
    {
        const char* report;
        // The mode is spread over three bytes. The rows use 1, 1, 0 for always, 0, 0, 1 for
        // manual, 0, 1, 0 for backup and three zeros for off; format is the option byte that the
        // rule holds.
        std::uint8_t always, enabled, manual, format;
        bool atBinding; // reported before the binding, or on a refresh after it
        std::vector<int> sent;
    };
    // With always and format 0 the rule raises the record to 1, which is sent once. With format 1
    // there is nothing to change and nothing is sent, and with backup or off the 0 is left as it
    // is.
    const Row rows[] = {
        { "Always, format 0, at binding", 1, 1, 0, 0, true, { 1 } },
        { "Always, format 1, at binding", 1, 1, 0, 1, true, {} },
        { "Manual, format 0, at binding", 0, 0, 1, 0, true, { 1 } },
        { "Backup, format 0, at binding", 0, 1, 0, 0, true, {} },
        { "Always, format 0, on a refresh", 1, 1, 0, 0, false, { 1 } },
        { "Always, format 1, on a refresh", 1, 1, 0, 1, false, {} },
        { "Off, format 0, on a refresh", 0, 0, 0, 0, false, {} },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.report);
        platform::FakeHidBackend backend;
        HidDevices devices { backend, false };
        ScriptedClock clock;
        SimulatedWirelessDevice::Identity identity { QuorVendorId };
        identity.productId = 41;
        identity.serialNumber = "RULE-TX";
        identity.uniqueId = "rule-tx";
        SimulatedWirelessDevice sim(backend, identity, &clock);
        sim.followTransport(devices);
        for (std::uint8_t c : { 0, 1, 6, 13, 5, 15, 10, 4, 14, 12, 8 })
            sim.setValue(c, { 0 });
        sim.setName(3, "TX");
        const auto report = [&] {
            sim.setValue(13, { row.always });
            sim.setValue(5, { row.enabled });
            sim.setValue(15, { row.manual });
            sim.setValue(6, { row.format });
        };
        // At binding, the values must be in the device before it is scanned, so that the model
        // already knows the mode when it is linked.
        if (row.atBinding)
            report();
        devices.Scan();
        const int id = hidDeviceId(QuorVendorId, identity.productId, juce::String(identity.serialNumber));

        LumoTx model(devices);
        model.SetClock(clock);
        model.deviceIndex.set(id);
        model.Refresh();
        ASSERT_TRUE(pumpUntil([&] { return ! model.IsRefreshPending(); }));
        auto info = std::make_unique<SessionInfo>();
        // On a refresh, the link is made while the device still reports zeros. What that caused is
        // pumped through and cleared, and only then does the device change and the model read
        // again.
        if (! row.atBinding)
        {
            ChainLumoTx(*info, model);
            pumpMessages();
            sim.clearRequests();
            report();
            model.Refresh();
            ASSERT_TRUE(pumpUntil([&] { return ! model.IsRefreshPending(); }));
        }
        else
        {
            // Cleared after the model's reads but before the link, so that what the first copy
            // sends is counted.
            sim.clearRequests();
            ChainLumoTx(*info, model);
        }
        // Work may wait as messages and in the model's queue, so both are drained before the
        // commands are read.
        pumpMessages();
        ASSERT_TRUE(pumpUntil([&] { return ! model.HasRequestsQueued(); }));
        // Every write the transmitter heard (not the reads), then a refresh that finds what it
        // holds now, which writes nothing more.
        const auto writes = [&] {
            std::vector<std::vector<std::uint8_t>> w;
            for (const auto& c : sim.commands(3))
                if (c[1] != 1)
                    w.push_back(c);
            return w;
        };
        std::vector<int> sent;
        // Any command other than 6 fails here: linking or refreshing must not send values just
        // read from the device back to it.
        for (const auto& w : writes())
        {
            EXPECT_EQ(w[0], 6) << "command " << (int) w[0] << " := " << (int) w[2];
            sent.push_back(w[2]);
        }
        EXPECT_EQ(sent, row.sent);
        const auto heard = writes().size();
        model.Refresh();
        ASSERT_TRUE(pumpUntil([&] { return ! model.IsRefreshPending(); }));
        pumpMessages();
        EXPECT_EQ(writes().size(), heard) << "written again on a refresh that found nothing new";
        // The rule applies to always and manual. In the other modes the record must show the
        // device's own format, 0 in these rows.
        const bool held = row.always != 0 || row.manual != 0;
        EXPECT_EQ(info->transmitterOption.get(), held ? 1 : row.format);
        EXPECT_EQ(model.recordingFormat.get(), info->transmitterOption.get());
        UnchainLumoTx(*info, model);
    }
}

// A gain mode chosen on the second-generation receiver's page: the receiver hears the gain
// command once, with the gain the new mode takes. Before, the model's own change came back to it
// through the session record and the command went twice.
TEST(ModelBindings, AGainModeChosenOnThePageSendsTheGainCommandOnce)
{
    using Mode = WirelessDevice::OutputGainMode;
    platform::FakeHidBackend backend;
    HidDevices devices { backend, false };
    ScriptedClock clock;
    SimulatedWirelessDevice::Identity identity { QuorVendorId };
    identity.productId = 42;
    identity.serialNumber = "BIND-RX";
    identity.uniqueId = "bind-rx";
    SimulatedWirelessDevice sim(backend, identity, &clock);
    sim.followTransport(devices);
    for (std::uint8_t c : { 0, 4, 6, 7, 10 })
        sim.setValue(c, { 0 });
    sim.setValue(5, { 1, 7 }); // fine gain 7
    sim.setName(3, "RX");
    devices.Scan();
    const int id = hidDeviceId(QuorVendorId, identity.productId, juce::String(identity.serialNumber));

    LumoCameraPresets cameras;
    LumoRx model(devices, cameras, false);
    model.SetClock(clock);
    model.deviceIndex.set(id);
    // Waits for the values themselves, mode manual and fine gain 7, because the first row starts
    // from them.
    ASSERT_TRUE(pumpUntil([&] { return model.outputGainMode.get() == Mode::manual && (int) model.outputFineGain.get() == 7; }));
    auto info = std::make_unique<SessionInfo>();
    ChainLumoRx(*info, model);

    // The gain writes (command 5, not a read) as {mode, gain}.
    const auto gainWrites = [&] {
        std::vector<std::vector<int>> out;
        for (const auto& c : sim.commands(4))
            if (c.size() == 4 && c[0] == 5 && c[1] != 1)
                out.push_back({ c[2], c[3] });
        return out;
    };
    // The rows run in order on one receiver, each from the state the previous one left, so moving
    // or removing a row changes what the next one must send.
    struct Row
    {
        const char* gesture;
        std::function<void()> make;
        std::vector<std::vector<int>> sent;
    };
    // The first number sent is the mode: 0 coarse, 1 fine, 2 preset. From fine gain 7 the coarse
    // mode takes gain 2, and going back from 2 gives 10 and not the 7 of the start. Choosing
    // preset a second time is no change and sends nothing.
    const Row rows[] = {
        { "coarse mode, from fine gain 7", [&] { info->outputGainMode.set(Mode::coarse); }, { { 0, 2 } } },
        { "fine mode, from coarse gain 2", [&] { info->outputGainMode.set(Mode::manual); }, { { 1, 10 } } },
        { "fine gain 4 in fine mode", [&] { info->outputFineGain.set(WirelessDevice::OutputFineGain(4)); }, { { 1, 4 } } },
        { "preset mode", [&] { info->outputGainMode.set(Mode::preset); }, { { 2, 0 } } },
        { "the same mode again", [&] { info->outputGainMode.set(Mode::preset); }, {} },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.gesture);
        // Also drops any reads left from the previous row, so that each row sees only its own
        // commands.
        sim.clearRequests();
        row.make();
        ASSERT_TRUE(pumpUntil([&] { return ! model.HasRequestsQueued(); }));
        EXPECT_EQ(gainWrites(), row.sent);
    }
    UnchainLumoRx(*info, model);
}

// The headphone and headset gains are one gain: a change of either is sent once, for the mode
// the receiver is in.
TEST(ModelBindings, TheHeadphoneGainIsSentOnceThoughTheHeadsetGainFollowsIt)
{
    using Mode = WirelessDevice::OutputGainMode;
    // No session record is linked here: the two gains follow each other inside the model, and one
    // change must still lead to a single command.
    platform::FakeHidBackend backend;
    HidDevices devices { backend, false };
    ScriptedClock clock;
    SimulatedWirelessDevice::Identity identity { QuorVendorId };
    identity.productId = 42;
    identity.serialNumber = "BIND-RX";
    identity.uniqueId = "bind-rx";
    SimulatedWirelessDevice sim(backend, identity, &clock);
    sim.followTransport(devices);
    for (std::uint8_t c : { 0, 4, 6, 7, 10 })
        sim.setValue(c, { 0 });
    sim.setValue(5, { 3, 2 }); // headphone mode, gain 2
    sim.setName(3, "RX");
    devices.Scan();
    LumoCameraPresets cameras;
    LumoRx model(devices, cameras, false);
    model.SetClock(clock);
    model.deviceIndex.set(hidDeviceId(QuorVendorId, identity.productId, juce::String(identity.serialNumber)));
    ASSERT_TRUE(pumpUntil([&] { return model.outputGainMode.get() == Mode::headphone; }));

    const auto gainWrites = [&] {
        int n = 0;
        for (const auto& c : sim.commands(4))
            n += c.size() == 4 && c[0] == 5 && c[1] != 1 ? 1 : 0;
        return n;
    };
    // The second pass starts from the gain the first one left in both properties, so adding 3 is a
    // real change each time, first through the headphone gain and then through the headset gain.
    for (auto* gain : { &model.outputHeadphoneGain, &model.outputHeadsetGain })
    {
        sim.clearRequests();
        gain->set(gain->get() + 3);
        ASSERT_TRUE(pumpUntil([&] { return ! model.HasRequestsQueued(); }));
        EXPECT_EQ(gainWrites(), 1) << (gain == &model.outputHeadphoneGain ? "headphone" : "headset");
        EXPECT_EQ(model.outputHeadphoneGain.get(), model.outputHeadsetGain.get());
    }
}

// The USB microphones through the session: each type's record, processing, high-pass filter and
// input switch reach its model, and nothing does after the removal.
TEST(ModelBindings, EachUsbMicrophoneIsBoundToItsOwnRecordAndSharedParts)
{
    // Describes where one microphone keeps its parts. The accessors are plain function pointers,
    // which the lambdas convert to because they capture nothing; input may return null for a type
    // without such a switch.
    struct Row
    {
        std::uint16_t productId;
        BaseSessionInfo::Type type;
        Property_Base<bool>& (*flag)(SessionInfo&);
        Property_Base<bool>& (*modelFlag)(CommsTargeteable&);
        AllAudioFxParams& (*fx)(CommsTargeteable&);
        Property_Base<HighPassFiltrable>& (*hpf)(CommsTargeteable&);
        Property_Base<bool>* (*input)(CommsTargeteable&);
    };
    using T = BaseSessionInfo::Type;
    // The casts are unchecked, so the product id, the type and the cast of a row must belong
    // together. Jinto, Kovra and Hobra reach their shared parts through Plexo. The lambdas state
    // their reference return types because they would otherwise return copies, and a write to the
    // session would be compared with the wrong object.
    const Row rows[] = {
        { 35, T::Quillo, [](SessionInfo& s) -> Property_Base<bool>& { return s.micInput[1].flag; },
          [](CommsTargeteable& m) -> Property_Base<bool>& { return static_cast<Quillo&>(m).directMonitor2; },
          [](CommsTargeteable& m) -> AllAudioFxParams& { return static_cast<Quillo&>(m).processing1; },
          [](CommsTargeteable& m) -> Property_Base<HighPassFiltrable>& { return static_cast<Quillo&>(m).highPass1; },
          [](CommsTargeteable& m) -> Property_Base<bool>* { return &static_cast<Quillo&>(m).directMonitor1; } },
        { 28, T::Optrel, [](SessionInfo& s) -> Property_Base<bool>& { return s.optrelInfo.modelFlag2; },
          [](CommsTargeteable& m) -> Property_Base<bool>& { return static_cast<Optrel&>(m).hfBoost; },
          [](CommsTargeteable& m) -> AllAudioFxParams& { return static_cast<Optrel&>(m).processing; },
          [](CommsTargeteable& m) -> Property_Base<HighPassFiltrable>& { return static_cast<Optrel&>(m).highPass; },
          [](CommsTargeteable& m) -> Property_Base<bool>* { return &static_cast<Optrel&>(m).directMonitor; } },
        { 51, T::Jinto, [](SessionInfo& s) -> Property_Base<bool>& { return s.jintoInfo.modelFlag2; },
          [](CommsTargeteable& m) -> Property_Base<bool>& { return static_cast<Jinto&>(m).inputMute; },
          [](CommsTargeteable& m) -> AllAudioFxParams& { return static_cast<Plexo&>(m).processing; },
          [](CommsTargeteable& m) -> Property_Base<HighPassFiltrable>& { return static_cast<Plexo&>(m).highPass; },
          [](CommsTargeteable& m) -> Property_Base<bool>* { return &static_cast<Plexo&>(m).directMonitor; } },
        { 58, T::Kovra, [](SessionInfo& s) -> Property_Base<bool>& { return s.kovraInfo.modelFlag2; },
          [](CommsTargeteable& m) -> Property_Base<bool>& { return static_cast<Kovra&>(m).setting2; },
          [](CommsTargeteable& m) -> AllAudioFxParams& { return static_cast<Plexo&>(m).processing; },
          [](CommsTargeteable& m) -> Property_Base<HighPassFiltrable>& { return static_cast<Plexo&>(m).highPass; },
          [](CommsTargeteable& m) -> Property_Base<bool>* { return &static_cast<Plexo&>(m).directMonitor; } },
        { 62, T::Hobra, [](SessionInfo& s) -> Property_Base<bool>& { return s.hobraInfo.modelFlag1; },
          [](CommsTargeteable& m) -> Property_Base<bool>& { return static_cast<Plexo&>(m).setting5; },
          [](CommsTargeteable& m) -> AllAudioFxParams& { return static_cast<Plexo&>(m).processing; },
          [](CommsTargeteable& m) -> Property_Base<HighPassFiltrable>& { return static_cast<Plexo&>(m).highPass; },
          [](CommsTargeteable& m) -> Property_Base<bool>* { return &static_cast<Plexo&>(m).directMonitor; } },
        { 53, T::Orvin, [](SessionInfo& s) -> Property_Base<bool>& { return s.orvinInfo.modelFlag1; },
          [](CommsTargeteable& m) -> Property_Base<bool>& { return static_cast<Orvin&>(m).setting2; },
          [](CommsTargeteable& m) -> AllAudioFxParams& { return static_cast<Orvin&>(m).processing; },
          [](CommsTargeteable& m) -> Property_Base<HighPassFiltrable>& { return static_cast<Orvin&>(m).highPass; },
          [](CommsTargeteable& m) -> Property_Base<bool>* { return &static_cast<Orvin&>(m).directMonitor; } },
        { 74, T::Casko, [](SessionInfo& s) -> Property_Base<bool>& { return s.caskoUsbInfo.modelFlag2; },
          [](CommsTargeteable& m) -> Property_Base<bool>& { return static_cast<CaskoUsb&>(m).setting8; },
          [](CommsTargeteable& m) -> AllAudioFxParams& { return static_cast<CaskoUsb&>(m).processing; },
          [](CommsTargeteable& m) -> Property_Base<HighPassFiltrable>& { return static_cast<CaskoUsb&>(m).highPass; },
          [](CommsTargeteable& m) -> Property_Base<bool>* { return &static_cast<CaskoUsb&>(m).directMonitor; } },
        { 76, T::FeldoFifthGen, [](SessionInfo& s) -> Property_Base<bool>& { return s.feldoInfo.modelFlag1; },
          [](CommsTargeteable& m) -> Property_Base<bool>& { return static_cast<FeldoFifthGen&>(m).floatMode; },
          [](CommsTargeteable& m) -> AllAudioFxParams& { return static_cast<FeldoFifthGen&>(m).processing; },
          [](CommsTargeteable& m) -> Property_Base<HighPassFiltrable>& { return static_cast<FeldoFifthGen&>(m).highPass; },
          [](CommsTargeteable&) -> Property_Base<bool>* { return nullptr; } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.productId);
        // A new bus and session for each microphone, so nothing from the previous type is present.
        SessionRig rig;
        auto session = rig.make();
        const int id = rig.bus.plug({ row.productId, "USB-" + std::to_string(row.productId) });
        rig.hid.Scan();
        // Available right after the scan, without the wait for answers that the wireless
        // transmitter needs.
        auto& entry = session->FindDevice(BaseSessionInfo::UID::of(row.type, id));
        ASSERT_NE(entry.model, nullptr);
        auto& model = *entry.model;
        auto& info = entry.info;

        // Inverts whatever the field holds, so the write is a change whichever default the type
        // has.
        row.flag(info).set(! row.flag(info).get());
        EXPECT_EQ(row.modelFlag(model).get(), row.flag(info).get()) << "the model's own record";
        // The property holds the whole structure, so it is read, changed in one member and stored
        // again; the other members keep their values.
        NoiseGateParams gate = info.fx[0].noiseGate.get();
        gate.threshold = -33.0f;
        info.fx[0].noiseGate.set(gate);
        EXPECT_EQ(row.fx(model).noiseGate.get().threshold, -33.0f) << "processing";
        info.hpf[0].set(HighPassFiltrable(1));
        EXPECT_EQ(row.hpf(model).get(), HighPassFiltrable(1)) << "high-pass filter";
        // The fifth-generation Feldo has no input switch in its row, so this check is left out for
        // it.
        if (auto* input = row.input(model))
        {
            info.micInput[0].flag.set(true);
            EXPECT_TRUE(input->get()) << "input switch";
        }

        int pageCalls = 0;
        info.hpf[0].changed.connect([&](const HighPassFiltrable&) { ++pageCalls; });
        rig.bus.unplug(id);
        rig.hid.Scan();
        EXPECT_EQ(entry.model, nullptr);
        // Goes from 1 back to 0, a real change that a page slot still connected would hear.
        info.hpf[0].set(HighPassFiltrable(0));
        // Also written with the model gone: a processing link left in place would try to store
        // into an object the entry has already given up.
        info.fx[0].noiseGate.set(NoiseGateParams {});
        EXPECT_EQ(pageCalls, 0);
    }
}
