// The USB microphone models against simulated microphones: binding reads and where they stop,
// write-backs, the direct-monitor pair, polled values through the message thread, heartbeats on
// the clock.
#include "devices/usb/CaskoUsb.h"
#include "devices/usb/FeldoFifthGen.h"
#include "devices/usb/Optrel.h"
#include "devices/usb/Orvin.h"
#include "devices/usb/Plexo.h"
#include "devices/usb/Quillo.h"

#include "UsbRig.h"
#include "support/GatedClock.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatchdog.h"

#include <functional>
#include <thread>

using namespace tessiv::test;

namespace {

// The tests attach simulated microphones to an in-memory HID backend, point a model at one by
// setting its deviceIndex, and compare the commands the simulator logged with an expected list. In
// those lists a command shows as three bytes: the command number, 1 for a get or 0 for a set, and
// the value. Requests run on the model's worker, so a test settles the model before it looks at
// the log, and clearRequests marks where the next comparison starts. Polls are driven by hand
// through Tick or Poll, and what they read reaches the properties only when the message thread is
// pumped.
struct UsbModels : UsbRig
{
    // The command-protocol requests that are not the voice knobs' own (commands 11, 12, 13).
    static Bytes modelCommands(const Sim& sim)
    {
        // Keeps the order in which the commands were sent. From { 6, 0, 0 }, { 11, 0, 5 }, { 8, 1,
        // 0 } the first and the last remain, so a comparison does not depend on when the knobs
        // send theirs.
        Bytes out;
        for (auto& c : sim.commands())
            if (c[0] != 11 && c[0] != 12 && c[0] != 13)
                out.push_back(c);
        return out;
    }

    // Clock and manual ticks come before the index, because setting the index is what binds the
    // model and starts its reads and polling. The ASSERT returns only from this helper: after a
    // failed settle the calling test goes on with its own checks.
    template <typename Model>
    static void target(Model& m, ScriptedClock& clock, int id)
    {
        m.SetClock(clock);
        m.UseManualTicks();
        m.deviceIndex.set(id);
        ASSERT_TRUE(settle(m));
    }
};

} // namespace

TEST_F(UsbModels, CaskoBindsReadingItsSettingsWithoutWritingThemBack)
{
    int id = 0;
    auto sim = attach(identity(74), id);
    sim->setSetting(8, 2); // anything but 1 reads as off
    sim->setSetting(3, 1);
    sim->setSetting(4, 200);
    sim->setSetting(1, 2); // any non-zero filter reads as on
    // The last argument is the value of the heartbeat, command 6: 0 gives { 6, 0, 0 }, and -1
    // means that no heartbeat is sent.
    CaskoUsb model { devices, SorvikFx::FxOff, 0 };
    // Both are set to true beforehand, so the false found after binding must have been stored by
    // the binding and cannot be a default left alone.
    model.setting8.set(true);
    model.setting5.set(true);
    sim->clearRequests();

    target(model, clock, id);
    // The heartbeat goes first, then one get for each setting. A set of 8, 3, 4 or 1 in this list
    // would mean that a value just read had been sent back. No command is sent for setting5, which
    // the binding puts to false without asking the device.
    EXPECT_EQ(modelCommands(*sim), (Bytes { { 6, 0, 0 }, { 8, 1, 0 }, { 3, 1, 0 }, { 4, 1, 0 }, { 1, 1, 0 } }));
    EXPECT_FALSE(model.setting8.get());
    EXPECT_TRUE(model.directMonitor.get());
    EXPECT_EQ(model.directMonitorLevel.get(), 200);
    EXPECT_EQ(model.highPass.get(), HighPassFiltrable::low);
    EXPECT_FALSE(model.setting5.get());
    EXPECT_TRUE(model.IsBound());
    EXPECT_EQ(model.GetPollInterval(), 500);
    EXPECT_TRUE(model.knobs.connected.get());
    EXPECT_TRUE(sim->device->isOpen());

    // A page writes: the filter goes as on/off, the direct monitor sends the level first.
    sim->clearRequests();
    model.highPass.set(HighPassFiltrable::high);
    model.directMonitor.set(false);
    model.directMonitorLevel.set(17);
    model.directMonitor.set(true);
    ASSERT_TRUE(settle(model));
    // The filter was low and is now high, yet it goes out as 1, as low would. Level 17 goes out
    // twice: once for its own change, and again ahead of the switch when monitoring is turned on.
    EXPECT_EQ(modelCommands(*sim), (Bytes { { 1, 0, 1 }, { 3, 0, 0 }, { 4, 0, 17 }, { 4, 0, 17 }, { 3, 0, 1 } }));

    // Another product of the same device type does not bind; the old device is closed.
    int other = 0;
    auto sim75 = attach(identity(75, "USB-75"), other);
    model.deviceIndex.set(other);
    // There is no settle before these checks: the old device is let go within the set of the index
    // itself.
    EXPECT_FALSE(model.IsBound());
    EXPECT_FALSE(model.IsPolling());
    EXPECT_FALSE(model.knobs.connected.get());
    EXPECT_FALSE(sim->device->isOpen());
    EXPECT_TRUE(sim75->requests().empty());
    EXPECT_EQ(model.directMonitorLevel.get(), 17) << "properties stay as they were";
}

TEST_F(UsbModels, CaskoBindingStopsAtAFailedMonitorRead)
{
    int id = 0;
    auto sim = attach(identity(74), id);
    sim->setSetting(8, 1);
    sim->setSetting(3, 1);
    sim->setSetting(1, 1);
    // Command 4 is not in the device's table: its get is refused.
    CaskoUsb model { devices, SorvikFx::FxOff, -1 };
    target(model, clock, id);
    EXPECT_TRUE(model.setting8.get()) << "read before the failure";
    // The device did answer 1 for the switch, but the switch is stored only together with its
    // level, so the refused level read leaves both as they were. The filter is never asked for,
    // which is why it stays off although the device holds 1.
    EXPECT_FALSE(model.directMonitor.get());
    EXPECT_EQ(model.highPass.get(), HighPassFiltrable::off);
    EXPECT_EQ(modelCommands(*sim), (Bytes { { 8, 1, 0 }, { 3, 1, 0 }, { 4, 1, 0 } })) << "no heartbeat with -1";
}

TEST_F(UsbModels, CaskoTicksSendTheHeartbeatAndDropAPollCrossedByAPageWrite)
{
    int id = 0;
    auto sim = attach(identity(74), id);
    for (int c : { 1, 3, 4, 8 })
        sim->setSetting((std::uint8_t) c, 0);
    CaskoUsb model { devices, SorvikFx::FxOff, 0 };
    target(model, clock, id);
    sim->clearRequests();

    model.Tick(); // heartbeat, then the poll, whose "off" is now on its way
    // The test has not advanced the clock since the binding, which sends a heartbeat too: this
    // model's heartbeat goes with the tick and is not spaced by time.
    EXPECT_EQ(modelCommands(*sim), (Bytes { { 6, 0, 0 }, { 8, 1, 0 } }));
    model.setting8.set(true); // the page switches it on meanwhile
    ASSERT_TRUE(settle(model));
    EXPECT_EQ(sim->setting(8), 1);
    // Runs the store that the tick's poll left in the message queue. Had it been taken, the switch
    // would fall back to the "off" read before the page's write.
    pumpMessages();
    EXPECT_TRUE(model.setting8.get()) << "the crossing poll answer is dropped";

    sim->setSetting(8, 0); // the device changes on its own
    model.Tick();
    EXPECT_TRUE(pumpUntil([&] { return ! model.setting8.get(); }));
    EXPECT_EQ(sim->setting(8), 0) << "a polled value is not written back";

    // The second model binds to the same microphone while the first is still bound. The first has
    // manual ticks and is not ticked again, so only the quiet model's requests are logged from
    // here on.
    CaskoUsb quiet { devices, SorvikFx::FxOff, -1 };
    target(quiet, clock, id);
    sim->clearRequests();
    quiet.Tick();
    EXPECT_EQ(modelCommands(*sim), (Bytes { { 8, 1, 0 } })) << "without a heartbeat the poll still runs";
}

TEST_F(UsbModels, AModelDestroyedWithAQueuedPollLeavesItUndone)
{
    int id = 0;
    auto sim = attach(identity(74), id);
    sim->setSetting(8, 1);
    auto model = std::make_unique<CaskoUsb>(devices, SorvikFx::FxOff, -1);
    target(*model, clock, id);
    model->Poll(false);
    model->Poll(false);
    // The model must go before the messages are pumped. Pumping first would run the stores on a
    // living model and prove nothing.
    model.reset();
    pumpMessages(); // the queued stores find the model gone (a use after free would fail under ASan)
    EXPECT_FALSE(sim->device->isOpen());
}

TEST_F(UsbModels, TheRealPollTimerStoresOnTheMessageThread)
{
    int id = 0;
    auto sim = attach(identity(74), id);
    sim->setSetting(8, 0);
    CaskoUsb model { devices, SorvikFx::FxOff, -1 };
    // Set directly, not through target, so that the model keeps its own clock and timer. No other
    // test here lets the real timer run.
    model.deviceIndex.set(id);
    ASSERT_TRUE(settle(model));
    EXPECT_TRUE(model.IsPolling());
    // Changed only after the binding has settled, so nothing but a poll can bring the new value
    // in.
    sim->setSetting(8, 1);
    const auto messageThread = std::this_thread::get_id();
    // A default thread id equals that of no running thread, so the comparison below also fails if
    // the change signal never fired.
    std::thread::id storedOn;
    sigslot::scoped_connection c = model.setting8.changed.connect([&](bool) { storedOn = std::this_thread::get_id(); });
    EXPECT_TRUE(pumpUntil([&] { return model.setting8.get(); }));
    EXPECT_EQ(storedOn, messageThread);
    model.deviceIndex.set(-1);
    EXPECT_FALSE(model.IsPolling());
    EXPECT_FALSE(sim->device->isOpen());
}

TEST_F(UsbModels, FeldoReadsItsFilterAndPollsFloatModeOnReportTwo)
{
    int id = 0;
    auto sim = attach(identity(84), id);
    sim->setSetting(1, 2);
    FeldoFifthGen model { devices, SorvikFx::FxOff };
    target(model, clock, id);
    // This model keeps the three filter steps apart: 0 is off, 1 is low and 2 is high, where
    // CaskoUsb takes any non-zero value as on.
    EXPECT_EQ(model.highPass.get(), HighPassFiltrable::high);
    EXPECT_EQ(model.GetPollInterval(), 100);
    EXPECT_TRUE(model.knobs.connected.get());

    sim->setFloatMode(1);
    sim->clearRequests();
    // Polled by hand, so exactly one request is expected: a get of command 78 on report 2, still
    // 27 bytes long.
    model.Poll();
    const auto r = sim->requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].reportId, 2);
    EXPECT_EQ(r[0].bytes.size(), 27u);
    EXPECT_EQ(std::vector<std::uint8_t>(r[0].bytes.begin(), r[0].bytes.begin() + 3), bytes({ 78, 1, 0 }));
    EXPECT_TRUE(pumpUntil([&] { return model.floatMode.get(); }));

    sim->setFloatMode(2);
    model.Poll();
    EXPECT_TRUE(pumpUntil([&] { return ! model.floatMode.get(); })) << "2 is not floating point";

    // Back to true first, so that the false expected after the silent poll can come only from that
    // poll.
    sim->setFloatMode(1);
    model.Poll();
    EXPECT_TRUE(pumpUntil([&] { return model.floatMode.get(); }));
    sim->setFault(2, 78, Fault::silent);
    const auto before = clock.waitedMs();
    model.Poll();
    // Poll waits for its answer before it returns, so the full 2000 ms has already passed on the
    // scripted clock.
    EXPECT_EQ(clock.waitedMs() - before, 2000);
    EXPECT_TRUE(pumpUntil([&] { return ! model.floatMode.get(); })) << "a silent poll stores false";

    sim->clearRequests();
    // The filter is already high from the binding, so the first set changes nothing and sends
    // nothing. Only off and then high go out, as 0 and 2.
    model.highPass.set(HighPassFiltrable::high);
    model.highPass.set(HighPassFiltrable::off);
    model.highPass.set(HighPassFiltrable::high);
    ASSERT_TRUE(settle(model));
    EXPECT_EQ(sim->commands(), (Bytes { { 1, 0, 0 }, { 1, 0, 2 } }));

    int other = 0;
    auto sim77 = attach(identity(77, "USB-77"), other);
    model.deviceIndex.set(other);
    EXPECT_FALSE(model.knobs.connected.get());
    EXPECT_FALSE(model.IsPolling());
    // A poll asked of an unbound model must send nothing to the device its index still names.
    model.Poll();
    EXPECT_TRUE(sim77->requests().empty());
}

TEST_F(UsbModels, PlexoSeriesBindsAnyOfItsProductsAndResetsWhenAsked)
{
    int id = 0;
    auto sim = attach(identity(58), id); // a product of the series, not the model's own
    sim->setSetting(8, 1);
    sim->setSetting(1, 1);
    sim->setSetting(3, 1);
    sim->setSetting(4, 90);
    sim->setSetting(9, 0);
    Jinto model { devices, SorvikFx::FxOff, 0 };
    // Asks for a reset as part of the next binding.
    model.resetPending.set(true);
    model.setting5.set(true);
    sim->clearRequests();
    target(model, clock, id);

    // The reset, { 9, 0, 0 }, goes before the gets, so the values stored are those the microphone
    // holds after it. The binding then clears resetPending, so the request is used once.
    EXPECT_EQ(sim->commands(), (Bytes { { 6, 0, 0 }, { 9, 0, 0 }, { 8, 1, 0 }, { 1, 1, 0 }, { 3, 1, 0 }, { 4, 1, 0 } }));
    EXPECT_FALSE(model.resetPending.get());
    EXPECT_TRUE(model.inputMute.get());
    EXPECT_EQ(model.highPass.get(), HighPassFiltrable::low);
    EXPECT_TRUE(model.directMonitor.get());
    EXPECT_EQ(model.directMonitorLevel.get(), 90);
    EXPECT_FALSE(model.setting5.get());

    // The processing record's signal resets and, on 'A', reads everything again.
    sim->clearRequests();
    model.processing.requestSignal();
    ASSERT_TRUE(settle(model));
    EXPECT_EQ(sim->commands(), (Bytes { { 9, 0, 0 }, { 8, 1, 0 }, { 1, 1, 0 }, { 3, 1, 0 }, { 4, 1, 0 } }));
    EXPECT_FALSE(sim->processingRequests().empty()) << "the processing blocks are read again too";

    // The fault is set for command 9 on report 8, the report that carries this product's commands.
    sim->setFault(8, 9, Fault::refused, 0, 1);
    sim->clearRequests();
    model.processing.requestSignal();
    ASSERT_TRUE(settle(model));
    EXPECT_EQ(sim->commands(), (Bytes { { 9, 0, 0 } })) << "no refresh after a refused reset";
}

TEST_F(UsbModels, PlexoHeartbeatGoesOutAtMostOnceASecond)
{
    int id = 0;
    auto sim = attach(identity(62), id);
    for (int c : { 1, 3, 4, 8 })
        sim->setSetting((std::uint8_t) c, 0);
    Hobra model { devices, SorvikFx::FxOff, 0 };
    target(model, clock, id);
    EXPECT_EQ(model.GetPollInterval(), 500);

    int heartbeats = 0;
    for (int tick = 0; tick < 6; ++tick)
    {
        sim->clearRequests();
        clock.advance(500);
        model.Tick();
        const auto c = sim->commands();
        ASSERT_FALSE(c.empty());
        EXPECT_EQ(c[0], bytes({ 8, 1, 0 }));
        // Here the heartbeat follows the poll within a tick, whereas CaskoUsb sends it ahead of
        // the poll.
        const bool beat = c.back() == bytes({ 6, 0, 0 });
        // The binding's heartbeat starts the count at 0 ms. The ticks come at 500, 1000, 1500 ms
        // and so on, so ticks 1, 3 and 5 find a full second gone by, which makes three beats.
        EXPECT_EQ(beat, tick % 2 == 1) << "tick " << tick;
        heartbeats += beat ? 1 : 0;
    }
    EXPECT_EQ(heartbeats, 3);

    // Kovra binds to the same microphone, product 62, as the Hobra above. It reads command 2 where
    // Hobra reads command 8, and reads it last.
    Kovra kovra { devices, SorvikFx::FxOff, -1 };
    sim->setSetting(2, 1);
    sim->clearRequests();
    target(kovra, clock, id);
    EXPECT_FALSE(kovra.IsPolling()) << "no heartbeat, no timer";
    EXPECT_EQ(sim->commands(), (Bytes { { 1, 1, 0 }, { 3, 1, 0 }, { 4, 1, 0 }, { 2, 1, 0 } }))
        << "Kovra has no polled value";
    EXPECT_TRUE(kovra.setting2.get());
}

TEST_F(UsbModels, QuilloSendsTheLatestLevelOnTheNextTickAndWaitsQuarterSecondForSets)
{
    int id = 0;
    auto sim = attach(identity(35), id);
    // Pairs of command and value, in the order in which the binding asks for them. Commands 1 and
    // 2 are the first monitor's switch and level, 5 and 6 the second's; 3 and 4 are the two
    // filters.
    const std::pair<int, int> values[] = { { 0, 1 }, { 1, 0 }, { 2, 40 }, { 5, 1 }, { 6, 50 }, { 3, 2 }, { 4, 1 } };
    for (auto [c, v] : values)
        sim->setSetting((std::uint8_t) c, (std::uint8_t) v);
    Quillo model { devices, SorvikFx::FxOff, 0 };
    sim->clearRequests();
    target(model, clock, id);
    // No heartbeat goes out at binding, although the model was built with one. It waits for the
    // first tick, and its command is 7 here, not 6.
    EXPECT_EQ(sim->commands(), (Bytes { { 0, 1, 0 }, { 1, 1, 0 }, { 2, 1, 0 }, { 5, 1, 0 }, { 6, 1, 0 }, { 3, 1, 0 }, { 4, 1, 0 } }));
    EXPECT_EQ(model.channelMode.get(), Quillo::ChannelModeType::SPLIT);
    EXPECT_EQ(model.highPass1.get(), HighPassFiltrable::high);
    EXPECT_EQ(model.highPass2.get(), HighPassFiltrable::low);
    EXPECT_FALSE(model.directMonitor1.get());
    EXPECT_EQ(model.directMonitorLevel1.get(), 40);
    EXPECT_TRUE(model.directMonitor2.get());
    EXPECT_EQ(model.directMonitorLevel2.get(), 50);
    EXPECT_EQ(model.GetPollInterval(), 50);
    ASSERT_FALSE(sim->requests().empty());
    EXPECT_EQ(sim->requests()[0].reportId, 10);

    // The first tick sends the heartbeat; a drag of 30 levels sends the last one once; 255 is a level.
    sim->clearRequests();
    for (int v = 100; v < 130; ++v)
        model.directMonitorLevel1.set((unsigned char) v);
    model.directMonitorLevel2.set(255);
    // Level changes are only remembered until a tick, so nothing has been sent yet.
    EXPECT_TRUE(sim->commands().empty());
    model.Tick();
    // Of the levels 100 to 129 only 129 goes out. Both pending levels are sent ahead of the
    // heartbeat.
    EXPECT_EQ(sim->commands(), (Bytes { { 2, 0, 129 }, { 6, 0, 255 }, { 7, 0, 0 } }));
    sim->clearRequests();
    clock.advance(50);
    model.Tick();
    EXPECT_TRUE(sim->commands().empty()) << "nothing pending, heartbeat not due";
    // 50 + 950 ms makes the full second since the last heartbeat, so it is due again.
    clock.advance(950);
    model.Tick();
    EXPECT_EQ(sim->commands(), (Bytes { { 7, 0, 0 } }));

    // Switching direct monitoring on sends the level and the switch at once.
    sim->clearRequests();
    model.directMonitor1.set(true);
    ASSERT_TRUE(settle(model));
    // Level 129 was already sent by the tick, and still goes ahead of the switch.
    EXPECT_EQ(sim->commands(), (Bytes { { 2, 0, 129 }, { 1, 0, 1 } }));

    sim->setFault(10, 3, Fault::silent);
    const auto before = clock.waitedMs();
    model.highPass1.set(HighPassFiltrable::off);
    ASSERT_TRUE(settle(model));
    // A set gives up after 250 ms here, against the 2000 ms of a silent get.
    EXPECT_EQ(clock.waitedMs() - before, 250);
}

TEST_F(UsbModels, QuilloKeepsEverySettingWhenOneBindingReadFails)
{
    int id = 0;
    auto sim = attach(identity(35), id);
    for (int c : { 0, 1, 2, 6, 3, 4 })
        sim->setSetting((std::uint8_t) c, 1); // command 5, fourth in order, is refused
    Quillo model { devices, SorvikFx::FxOff, -1 };
    target(model, clock, id);
    // The gets of 0, 1 and 2 succeed, 5 is refused, and 6, 3 and 4 are not asked for.
    EXPECT_EQ(sim->commands().size(), 4u);
    // The device answered 1, which is SPLIT, for the mode. Nothing is stored until all seven reads
    // have succeeded, unlike CaskoUsb, which keeps what it read before the failure.
    EXPECT_EQ(model.channelMode.get(), Quillo::ChannelModeType::MERGED);
    EXPECT_FALSE(model.directMonitor1.get());
    EXPECT_EQ(model.directMonitorLevel1.get(), 0);
    EXPECT_TRUE(model.IsPolling()) << "its levels go out through the tick";
}

TEST_F(UsbModels, QuilloTakesNoChannelModeItDoesNotHave)
{
    int id = 0;
    auto sim = attach(identity(35), id);
    const std::pair<int, int> values[] = { { 0, 9 }, { 1, 1 }, { 2, 40 }, { 5, 0 }, { 6, 50 }, { 3, 2 }, { 4, 1 } };
    for (auto [c, v] : values)
        sim->setSetting((std::uint8_t) c, (std::uint8_t) v);
    Quillo model { devices, SorvikFx::FxOff, -1 };
    // Set to something other than MERGED, the mode of a fresh model, so that falling back to the
    // default would show as well.
    model.channelMode.set(Quillo::ChannelModeType::STEREO_INPUT_1);
    sim->clearRequests();
    target(model, clock, id);
    EXPECT_EQ(model.channelMode.get(), Quillo::ChannelModeType::STEREO_INPUT_1) << "mode 9 is not taken";
    EXPECT_TRUE(model.directMonitor1.get()) << "the other settings are";
    EXPECT_EQ(model.directMonitorLevel2.get(), 50);
}

TEST_F(UsbModels, OrvinLevelLockAndSaveToMicrophone)
{
    int id = 0;
    auto sim = attach(identity(53), id);
    sim->setSetting(1, 1);
    sim->setSetting(3, 0);
    sim->setSetting(4, 70);
    Orvin model { devices, SorvikFx::FxOff, 1, false };
    sim->clearRequests();
    target(model, clock, id);
    // The heartbeat carries the constructor's value, here 1, so it goes out as { 6, 0, 1 }.
    EXPECT_EQ(sim->commands(), (Bytes { { 6, 0, 1 }, { 1, 1, 0 }, { 3, 1, 0 }, { 4, 1, 0 } }));
    EXPECT_EQ(model.directMonitorLevel.get(), 70);
    EXPECT_EQ(model.GetPollInterval(), 100);

    sim->clearRequests();
    model.directMonitorLevel.set(10);
    model.directMonitor.set(true);
    model.saveToMicrophone();
    ASSERT_TRUE(settle(model));
    model.Tick();
    // With false as the last constructor argument, level 10 is sent neither on its own nor ahead
    // of the switch. Built with true, as in the condenser row further down, the model sends { 4,
    // 0, 0 } before { 3, 0, 1 }.
    EXPECT_EQ(sim->commands(), (Bytes { { 3, 0, 1 }, { 10, 0, 0 }, { 6, 0, 1 } }));

    Orvin quiet { devices, SorvikFx::FxOff, -1, true };
    target(quiet, clock, id);
    EXPECT_FALSE(quiet.IsPolling());
}

TEST_F(UsbModels, OptrelReadsFiveSettingsOrNone)
{
    int id = 0;
    auto sim = attach(identity(28), id);
    const std::pair<int, int> values[] = { { 0, 1 }, { 1, 2 }, { 2, 1 }, { 3, 1 }, { 4, 33 } };
    for (auto [c, v] : values)
        sim->setSetting((std::uint8_t) c, (std::uint8_t) v);
    Optrel model { devices, SorvikFx::FxOff, 0 };
    model.setting5.set(true);
    target(model, clock, id);
    EXPECT_TRUE(model.pad.get());
    EXPECT_EQ(model.highPass.get(), HighPassFiltrable::high);
    EXPECT_TRUE(model.hfBoost.get());
    EXPECT_TRUE(model.directMonitor.get());
    EXPECT_EQ(model.directMonitorLevel.get(), 33);
    EXPECT_FALSE(model.setting5.get());
    EXPECT_EQ(model.GetPollInterval(), 1000);

    sim->clearRequests();
    model.pad.set(false);
    model.hfBoost.set(false);
    // Monitoring is already on from the binding, so it must go off first for the switch-on to be a
    // change that sends anything.
    model.directMonitor.set(false);
    model.directMonitor.set(true);
    ASSERT_TRUE(settle(model));
    EXPECT_EQ(sim->commands(), (Bytes { { 0, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 }, { 4, 0, 33 }, { 3, 0, 1 } }));

    int other = 0;
    auto sim29 = attach(identity(29, "USB-29"), other);
    model.deviceIndex.set(other);
    EXPECT_FALSE(model.IsBound());
    EXPECT_TRUE(sim29->requests().empty());

    // Now the last of the five gets is refused after four have succeeded. The writes above left
    // the device's pad at 0, so a pad that was stored early would turn second.pad false.
    sim->removeSetting(4);
    Optrel second { devices, SorvikFx::FxOff, -1 };
    second.pad.set(true);
    target(second, clock, id);
    EXPECT_TRUE(second.pad.get()) << "a failed read stores none of the five";
    EXPECT_EQ(second.directMonitorLevel.get(), 0);
}

TEST_F(UsbModels, AModelTargetedAtAnotherProductOfTheProtocolWritesNothingToIt)
{
    int id = 0;
    auto plexo = attach(identity(51, "PLEXO"), id);
    // Because the device is open, a stray write would reach the simulator and appear in its
    // commands.
    HidDevices::ScopedOpen plexoModel(devices, id); // the device's own model holds it open
    CaskoUsb model { devices, SorvikFx::FxOff, 0 };
    target(model, clock, id);
    EXPECT_FALSE(model.IsBound());
    model.highPass.set(HighPassFiltrable::low);
    model.directMonitor.set(true);
    // The model was built with a heartbeat, so the tick checks that this too is held back while it
    // is unbound.
    model.Tick();
    ASSERT_TRUE(settle(model));
    EXPECT_TRUE(plexo->commands().empty());

    Kovra kovra { devices, SorvikFx::FxOff, -1 };
    int casko = 0;
    auto sim = attach(identity(74, "CASKO"), casko);
    HidDevices::ScopedOpen caskoModel(devices, casko);
    target(kovra, clock, casko);
    kovra.processing.requestSignal();
    ASSERT_TRUE(settle(kovra));
    EXPECT_TRUE(sim->commands().empty()) << "no reset to a device the model is not bound to";
}

// A microphone that answers nothing from the moment it is bound: its binding's reads and a page's
// gestures wait on the model's worker, and the message thread waits for none of them (its clock
// holds every wait until the device answers again; a wait on the message thread would hold the
// test for the watchdog). Once the device answers, each write goes out once, in the order the
// gestures made them, behind the reads asked before them.
TEST_F(UsbModels, ASilentMicrophoneHoldsItsWorkerNeverTheMessageThreadAndItsWritesThenGoOutOnceInOrder)
{
    // One kind of microphone: the product to simulate, how to build its model, the changes a page
    // makes, and the sets expected in the order of those changes.
    struct Row
    {
        const char* what;
        std::uint16_t product;
        std::function<std::unique_ptr<UsbMicrophone>(HidDevices&)> build;
        std::function<void(UsbMicrophone&)> gestures;
        Bytes sets;
    };
    const auto on = SorvikFx::FxOn, off = SorvikFx::FxOff;
    const Row rows[] = {
        { "camera microphone", 28, [&](HidDevices& h) { return std::make_unique<Optrel>(h, on, -1); },
          [](UsbMicrophone& model) {
              // The pad changes first and last, and both writes are expected, at the two ends of
              // the list: later changes to a setting neither replace nor overtake earlier ones.
              // Level 40 appears twice, for its own change and again ahead of the switch.
              auto& m = static_cast<Optrel&>(model);
              m.pad.set(true);
              m.hfBoost.set(true);
              m.directMonitorLevel.set(40);
              m.directMonitor.set(true);
              m.pad.set(false);
          },
          { { 0, 0, 1 }, { 2, 0, 1 }, { 4, 0, 40 }, { 4, 0, 40 }, { 3, 0, 1 }, { 0, 0, 0 } } },
        { "condenser", 53, [&](HidDevices& h) { return std::make_unique<Orvin>(h, on, -1, true); },
          [](UsbMicrophone& model) {
              // The level is never touched, so it goes out as 0 ahead of the switch. The save
              // comes last and so follows the settings it is meant to keep.
              auto& m = static_cast<Orvin&>(model);
              m.highPass.set(HighPassFiltrable::high);
              m.directMonitor.set(true);
              m.saveToMicrophone();
          },
          { { 1, 0, 2 }, { 4, 0, 0 }, { 3, 0, 1 }, { 10, 0, 0 } } },
        { "broadcast microphone", 74, [&](HidDevices& h) { return std::make_unique<CaskoUsb>(h, on, -1); },
          [](UsbMicrophone& model) {
              auto& m = static_cast<CaskoUsb&>(model);
              m.highPass.set(HighPassFiltrable::low);
              m.setting8.set(true);
              m.highPass.set(HighPassFiltrable::off);
          },
          { { 1, 0, 1 }, { 8, 0, 1 }, { 1, 0, 0 } } },
        { "studio microphone", 84, [&](HidDevices& h) { return std::make_unique<FeldoFifthGen>(h, on); },
          [](UsbMicrophone& model) {
              auto& m = static_cast<FeldoFifthGen&>(model);
              m.highPass.set(HighPassFiltrable::high);
              m.highPass.set(HighPassFiltrable::low);
          },
          { { 1, 0, 2 }, { 1, 0, 1 } } },
        { "gaming microphone", 62, [&](HidDevices& h) { return std::make_unique<Hobra>(h, off, -1); },
          [](UsbMicrophone& model) {
              // The signal queues a reset between the two writes. The gets that follow the reset
              // are not compared.
              auto& m = static_cast<Hobra&>(model);
              m.inputMute.set(true);
              m.processing.requestSignal();
              m.highPass.set(HighPassFiltrable::low);
          },
          { { 8, 0, 1 }, { 9, 0, 0 }, { 1, 0, 1 } } },
        { "interface", 35, [&](HidDevices& h) { return std::make_unique<Quillo>(h, off, -1); },
          [](UsbMicrophone& model) {
              // Switching on the second monitor sends its level, command 6, and then its switch,
              // command 5.
              auto& m = static_cast<Quillo&>(model);
              m.channelMode.set(Quillo::ChannelModeType::SPLIT);
              m.highPass2.set(HighPassFiltrable::high);
              m.directMonitor2.set(true);
          },
          { { 0, 0, 1 }, { 4, 0, 2 }, { 6, 0, 0 }, { 5, 0, 1 } } },
    };
    // Keeps writes and drops reads: { 3, 0, 1 } stays and { 3, 1, 0 } goes. The models are built
    // without a heartbeat, so none gets in among the page's writes.
    const auto sets = [](const Sim& sim) {
        Bytes out;
        for (auto& c : sim.commands())
            if (c[1] == 0)
                out.push_back(c);
        return out;
    };

    MessageThreadWatchdog watchdog;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        watchdog.doing(row.what);
        int id = 0;
        auto sim = attach(identity(row.product, std::string("SILENT-") + std::to_string(row.product)), id);
        // Gives the simulator a value for commands 0 to 31, so that no binding read is refused for
        // want of one once answers flow again.
        for (int c = 0; c < 32; ++c)
            sim->setSetting((std::uint8_t) c, 0);
        // An empty answer stands for silence: the request is logged, but nothing comes back.
        sim->rewriteAnswers([](std::uint8_t, const std::vector<std::uint8_t>&, std::vector<std::uint8_t>) {
            return std::vector<std::uint8_t> {};
        });
        // Declared before the model, so it outlives the model's worker even when an ASSERT leaves
        // the loop early.
        GatedClock gated;
        auto model = row.build(devices);
        model->SetClock(gated);
        model->UseManualTicks();

        model->deviceIndex.set(id);
        // The gestures follow the index at once, without a settle, so the binding's reads are
        // still outstanding when the writes are queued behind them.
        row.gestures(*model);
        ASSERT_TRUE(pumpUntil([&] { return gated.waitsEntered() > 0; })) << "the binding's first read is out";
        // Leaves time for a second request to start waiting, if anything were to send one past the
        // first.
        pumpMessages(50);
        EXPECT_EQ(gated.waitsEntered(), 1) << "one request waits, on the worker";
        EXPECT_TRUE(model->HasRequestsQueued());
        EXPECT_EQ(sets(*sim), Bytes {}) << "no write passes the read asked before it";

        // Answers are restored before the gate opens, so that the requests sent once the worker
        // moves on are answered.
        sim->rewriteAnswers({});
        gated.open();
        ASSERT_TRUE(settle(*model));
        EXPECT_EQ(sets(*sim), row.sets);
        model.reset();
    }
}
