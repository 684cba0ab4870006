/*
 * Checks what a SessionInfo holds when new and what a move carries over to the next record. Tables
 * pair a text with a small function and the tests walk them, so a failing row is reported by its
 * text and the rows after it still run. The default checks run on a record built in place and on
 * one moved from a fresh record. The move checks build a new MovedRecord for each row, because
 * rows change or destroy what they look at. Two visitor templates reach the channels and input
 * sources of both consoles.
 */
#include "session/SessionInfo.h"

#include "videoconsole/remote/HoldableOnChange.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

using BSI = BaseSessionInfo;

// Every console channel record of a record, the large console's and the streaming console's.
template <typename F>
void forEachConsoleChannel(const SessionInfo& info, F&& check)
{
    for (const auto& c : info.bravixInfo.channels)
        check(c);
    for (const auto& c : info.vocaloInfo.channels)
        check(c);
}

// Visits the input sources of both consoles. The large console holds one source outside its array,
// the USB host source, so it is passed separately between the two loops.
template <typename F>
void forEachInputSource(const SessionInfo& info, F&& check)
{
    for (const auto& s : info.bravixInfo.inputSources)
        check(s);
    check(info.bravixInfo.usbHostSource);
    for (const auto& s : info.vocaloInfo.inputSources)
        check(s);
}

// One row of the defaults table. A row folds several conditions into one bool, so a failure names
// the row's text and not the value that differed.
struct DefaultCase
{
    const char* field;
    // A plain function pointer, so a row's lambda cannot capture anything: it judges the record
    // from its argument alone.
    bool (*holds)(const SessionInfo&);
};

// What a new entry, and the fall-back record of an absent device, must show before any device
// model is linked to it: pages draw from these.
const DefaultCase defaultCases[] = {
    { "uid is the free marker {-1, 0}",
      [](const SessionInfo& i) { return i.uid == BSI::noDevice && i.uid.value() == 0x00000000FFFFFFFFull; } },
    { "connected is false", [](const SessionInfo& i) { return ! i.connected.get(); } },
    { "name and serial are empty",
      [](const SessionInfo& i) { return i.name.get().isEmpty() && i.serialNumber.isEmpty(); } },
    { "firmware version 255.255.255",
      [](const SessionInfo& i) {
          return i.firmwareVersion.major == 255 && i.firmwareVersion.minor == 255 && i.firmwareVersion.patch == 255;
      } },
    { "both channels' high-pass off",
      [](const SessionInfo& i) { return i.hpf[0].get() == HighPassFiltrable::off && i.hpf[1].get() == HighPassFiltrable::off; } },
    { "both channels' processing blocks all zero",
      [](const SessionInfo& i) {
          // The four blocks are compared as whole structs with a value-initialised one. Writing !
          // (a == b) means the parameter types need operator== but no operator!=.
          for (const auto& fx : i.fx)
              if (! (fx.compressor.get() == CompressorParams {}) || ! (fx.noiseGate.get() == NoiseGateParams {})
                  || ! (fx.exciter.get() == LumexaParams {}) || ! (fx.bassEnhancer.get() == DunvexParams {}))
                  return false;
          return true;
      } },
    { "both input levels 0 dB in a 0 dB range, step 1 dB, no control",
      [](const SessionInfo& i) {
          // The range has no width at first: minimum, maximum and value are all 0 dB, while the
          // step is already 1 dB. Both numbers are exact in a float, so a plain != is enough.
          for (const auto& m : i.micLevels)
              if (m.gainDb.get() != 0.0f || m.minGainDb.get() != 0.0f || m.maxGainDb.get() != 0.0f
                  || m.gainStepDb.get() != 1.0f || m.hasGainControl.get())
                  return false;
          return true;
      } },
    { "both microphone inputs off at 0",
      [](const SessionInfo& i) {
          return ! i.micInput[0].flag.get() && i.micInput[0].level.get() == 0 && ! i.micInput[1].flag.get()
                 && i.micInput[1].level.get() == 0;
      } },
    { "voice knobs 0, switches off, first member 1",
      [](const SessionInfo& i) {
          return i.dsp.version == 1 && i.dsp.depth.get() == 0 && i.dsp.sparkle.get() == 0 && i.dsp.punch.get() == 0
                 && ! i.dsp.advanced.get() && ! i.dsp.processing.get();
      } },
    { "LED brightness 223", [](const SessionInfo& i) { return (int) i.ledsBrightness.get() == 223; } },
    { "automatic gain mode 2 at level 20",
      [](const SessionInfo& i) { return (int) i.trimoraMode.get() == 2 && i.trimoraLevel.get() == 20; } },
    { "pairing complete, both slots unpaired",
      [](const SessionInfo& i) {
          // Complete does not mean paired: a new record reports pairing complete while both slot
          // states are 0. Code that needs to know about a slot has to read pairingState.
          return i.pairingComplete.get() && (int) i.pairingState[0].get() == 0 && (int) i.pairingState[1].get() == 0;
      } },
    { "drop-out on, timeout off", [](const SessionInfo& i) { return i.dropoutEnabled.get() && ! i.timeoutEnabled.get(); } },
    { "ten gain presets {unused, 10, no name, no description}",
      [](const SessionInfo& i) {
          // An unused preset still carries a gain of 10, so the gain cannot tell whether a preset
          // is taken; the used flag does.
          for (const auto& p : i.gainPresets.get())
              if (p.used || p.gain != 10 || p.name.isNotEmpty() || p.description.isNotEmpty())
                  return false;
          return true;
      } },
    { "storage idle, no volume, no command pending",
      [](const SessionInfo& i) {
          return i.massStorageState.get() == MassStorageState::idle && i.storageVolume.get().isEmpty()
                 && ! i.massStorageCommandPending;
      } },
    { "wireless numbers and switches at 0",
      [](const SessionInfo& i) {
          return i.batteryLevel.get() == 0 && i.deviceClock.get() == 0 && i.transmitterOption.get() == 0
                 && i.receiverOption.get() == 0 && i.transmitterProductId.get() == 0 && ! i.updateFlag.get()
                 && (int) i.recordingMode.get() == 0 && ! i.chargeCasePresent.get() && i.chargeCaseId.get().isEmpty()
                 && ! i.identify.get();
      } },
    { "console link off, storage empty, host port 0",
      [](const SessionInfo& i) {
          const auto& c = i.consoleCommon;
          return ! c.commsActive.get() && ! c.fullSync.get() && c.transferMode.get() == TransferModeType::none
                 && c.storageVolume.get().isEmpty() && c.storageVolumePath.get().isEmpty() && c.usbHostOnUsb2.get() == 0;
      } },
    { "streaming console: no microphone (-1), automatic gain mode 2",
      [](const SessionInfo& i) {
          // Neither number is zero: the microphone type starts at -1 and the gain mode at 2.
          // Clearing the record to zero bytes would therefore not give these defaults.
          return (int) i.vocaloInfo.microphoneType.get() == -1 && (int) i.vocaloInfo.trimoraMode.get() == 2
                 && ! i.vocaloInfo.presenterMode.get() && ! i.vocaloInfo.emergencyMuteActive.get();
      } },
    { "video console: transport and model 3, no link",
      [](const SessionInfo& i) {
          // The transport and the model start at their enumerators for other and unknown, 3 by the
          // row's text, so zeroed memory would fail here.
          const auto& v = i.cambrelInfo;
          return v.transportType.get() == CambrelTransportType::other && v.model.get() == CambrelInfo::Model::unknown
                 && ! v.linkConnected.get() && v.address.get().isEmpty() && v.swVersion.get().isEmpty();
      } },
    { "video console copy: inputs and sources numbered, audio masks at 0, scenes unnamed",
      [](const SessionInfo& i) {
          // A source carries its own position, so it can still be identified when it is handed on
          // without its array. The row also runs on a moved record, so the numbering has to
          // survive the move.
          const auto& c = i.cambrelInfo.cambrel;
          for (int k = 0; k < CambrelInfo::numVideoSources; ++k)
              if (c.videoSources[(size_t) k].index.get() != k)
                  return false;
          for (int k = 0; k < CambrelInfo::numAudioSources; ++k)
              if (c.audioSources[(size_t) k].index.get() != k)
                  return false;
          const auto& m = c.mixerSettings;
          // The sizes come first because an empty list would let the loop below pass without
          // reading a mask. With the right sizes it reads 7 + 7 + 6 = 20 masks.
          if (m.sceneAudioMasks.size() != 7 || m.mediaAudioMasks.size() != 7 || m.inputAudioMasks.size() != 6)
              return false;
          // The lists are walked by address, since a braced list of the objects themselves would
          // have to copy them. The masks sit behind pointers, hence the null test before the read.
          for (const auto* masks : { &m.sceneAudioMasks, &m.mediaAudioMasks, &m.inputAudioMasks })
              for (const auto& mask : *masks)
                  if (mask == nullptr || mask->get() != 0)
                      return false;
          // The notifier has to exist in a new record already: listeners connect through
          // onChange->signal with no null test, as MovedRecord does.
          for (const auto& scene : c.scenes)
              if (scene.name.get().isNotEmpty() || scene.layout.get() != -1 || scene.borderSize.get() != 2
                  || scene.onChange == nullptr)
                  return false;
          // This model belongs to the console copy and starts at studio, while the model of the
          // enclosing record starts at unknown. They are separate values, so one cannot stand in
          // for the other.
          return c.modelNames[1] == "Cambrel Mini" && c.model.get() == CambrelInfo::Model::studio;
      } },
    { "per-model microphone flags off",
      [](const SessionInfo& i) {
          // These three families can share a loop because their records are of one type, which a
          // braced list of addresses requires. The remaining families are read one by one.
          for (const auto* p : { &i.kovraInfo, &i.hobraInfo, &i.jintoInfo })
              if (p->modelFlag1.get() || p->modelFlag2.get())
                  return false;
          return (int) i.quilloInfo.channelMode.get() == 0 && ! i.optrelInfo.modelFlag1.get()
                 && ! i.optrelInfo.identify.get() && ! i.orvinInfo.modelFlag2.get() && ! i.caskoUsbInfo.modelFlag1.get()
                 && ! i.feldoInfo.modelFlag1.get();
      } },
};

// The session builds each entry's record on its own and moves it into the entry: both must show
// the defaults.
struct RecordMaker
{
    const char* name;
    std::function<std::unique_ptr<SessionInfo>()> make;
};

const RecordMaker recordMakers[] = {
    { "a new record", [] { return std::make_unique<SessionInfo>(); } },
    { "a record moved from a new one",
      [] {
          // Moving *source runs the move constructor of the record; moving source itself would
          // merely hand over the pointer. The source is destroyed when the lambda returns, so the
          // rows judge a record whose origin is gone and a pointer kept into it would dangle.
          auto source = std::make_unique<SessionInfo>();
          return std::make_unique<SessionInfo>(std::move(*source));
      } },
};

// Runs the whole defaults table on the record from either maker. EXPECT_TRUE carries on after a
// failure, so one run lists the failing rows together, and the trace tells which maker they belong
// to.
TEST(SessionInfo, ANewRecordHoldsEveryFamilysDefaults)
{
    for (const auto& maker : recordMakers)
    {
        SCOPED_TRACE(maker.name);
        const auto info = maker.make();
        for (const auto& c : defaultCases)
            EXPECT_TRUE(c.holds(*info)) << c.field;
    }
}

// Compares the console defaults through the two visitors and counts the visits. The counts matter
// because a loop over an empty array makes no comparison and would pass silently.
void expectConsoleProcessingDefaults(const SessionInfo& info)
{
    int channels = 0;
    forEachConsoleChannel(info, [&](const ChannelProcessingRecord& c) {
        ++channels;
        EXPECT_EQ(c.dsp.version, 1);
        EXPECT_FLOAT_EQ(c.hpf.frequency.get(), 70.0f);
        EXPECT_FLOAT_EQ(c.hpf.slope.get(), 12.0f);
        // The values run low, mid, high with three per band, and eqDefaults has to keep the same
        // order. In a failure message k / 3 is the band and k % 3 the value: k = 7 gives band 2,
        // value 1, which is highGain.
        const float eq[] = { c.eq.lowShelf.get(), c.eq.lowGain.get(),  c.eq.lowQ.get(),
                             c.eq.midBell.get(), c.eq.midGain.get(),  c.eq.midQ.get(),
                             c.eq.highBell.get(), c.eq.highGain.get(), c.eq.highQ.get() };
        const float eqDefaults[] = { 100.0f, 0.0f, 0.3f, 400.0f, 0.0f, 0.5f, 10000.0f, 0.0f, 0.3f };
        for (int k = 0; k < 9; ++k)
            EXPECT_FLOAT_EQ(eq[k], eqDefaults[k]) << "equaliser value " << k;
        const float deesser[] = { c.deesser.threshold.get(), c.deesser.ratio.get(), c.deesser.attack.get(),
                                  c.deesser.release.get(),   c.deesser.gain.get(),  c.deesser.frequency.get() };
        // Paired by position with the array above, so a reordering has to be made in both: index 3
        // is the release, expected at 210.
        const float deesserDefaults[] = { -20.0f, 3.0f, 0.7f, 210.0f, 0.0f, 5000.0f };
        for (int k = 0; k < 6; ++k)
            EXPECT_FLOAT_EQ(deesser[k], deesserDefaults[k]) << "de-esser value " << k;
        EXPECT_FALSE(c.pan.panOn.get());
        // Halfway between the left and right defaults of 0 and 100, so the single pan value starts
        // centred.
        EXPECT_FLOAT_EQ(c.pan.pan.get(), 50.0f);
        EXPECT_FLOAT_EQ(c.pan.panLeft.get(), 0.0f);
        EXPECT_FLOAT_EQ(c.pan.panRight.get(), 100.0f);
    });
    // Ten channels from the large console and six from the streaming console, 16 visits in total.
    EXPECT_EQ(channels, 10 + 6);

    int sources = 0;
    forEachInputSource(info, [&](const InputSourceRecord& s) {
        ++sources;
        EXPECT_EQ(s.hostedProductId.get(), 65535);
        EXPECT_FLOAT_EQ(s.level.get(), 0.0f);
        EXPECT_FALSE(s.power.get());
    });
    // The 1 is the USB host source, which the visitor passes outside the arrays, making 23 visits.
    EXPECT_EQ(sources, 16 + 1 + 6);
}

TEST(SessionInfo, EveryConsoleChannelStartsAtTheConsolesOwnProcessingDefaults)
{
    for (const auto& maker : recordMakers)
    {
        SCOPED_TRACE(maker.name);
        // The temporary that owns the record lives until the end of this full expression, so the
        // reference stays valid for the whole call.
        expectConsoleProcessingDefaults(*maker.make());
    }
}

// A property has two signals, changing and changed, and disconnectAllSlots has to clear both. The
// battery level is the control: it has a listener too but is not disconnected, so its count of 1
// shows that a set still notifies.
TEST(SessionInfo, DisconnectingAllSlotsOfAFieldDropsBothOfItsSignalsAndNothingElse)
{
    auto info = std::make_unique<SessionInfo>();
    int nameChanges = 0, nameChanging = 0, batteryChanges = 0;
    info->name.changed.connect([&](const juce::String&) { ++nameChanges; });
    info->name.changing.connect([&](const juce::String&) { ++nameChanging; });
    info->batteryLevel.changed.connect([&](unsigned char) { ++batteryChanges; });

    disconnectAllSlots(info->name);
    info->name.set("Receiver");
    info->batteryLevel.set(80);

    EXPECT_EQ(nameChanges, 0);
    EXPECT_EQ(nameChanging, 0);
    // Losing its slots does not stop the property from storing a new value.
    EXPECT_EQ(info->name.get(), "Receiver");
    EXPECT_EQ(batteryChanges, 1);
}

// A record with a value, a listener or a link in every kind of member, moved: what each kind
// keeps, on either side.
struct MovedRecord
{
    // Kept after the move so that rows can read what is left in it or fire its signals. One row
    // destroys it to show that the new record does not depend on it.
    std::unique_ptr<SessionInfo> source = std::make_unique<SessionInfo>();
    std::unique_ptr<SessionInfo> moved;
    // What the listeners connected to the source before the move heard.
    std::map<std::string, int> heard;
    sigslot::signal_st<> modelRequest; // a model's own request signal, held by a kept connection

    // The slots connected here capture this, so the object has to stay where it was built; moved
    // elsewhere, they would still count into the old place. Rows therefore receive it by
    // reference.
    MovedRecord()
    {
        auto& r = *source;
        // Accepts and ignores whatever a signal sends, so one helper serves signals with different
        // parameters. A name that was not heard reads as 0, because operator[] on the map creates
        // a zero count.
        const auto listen = [this](auto& signal, const char* name) {
            signal.connect([this, name](const auto&...) { ++heard[name]; });
        };
        // Throughout this constructor a value is set before its listener is connected, so the
        // preparation is not counted and heard is still empty when a row starts.
        r.name.set("Receiver");
        listen(r.name.changed, "name");
        r.serialNumber = "S123";
        r.uid = BSI::UID(BSI::SkarnRx, 77);
        r.firmwareVersion = { 1, 2, 3 };
        r.batteryLevel.set(80);
        listen(r.batteryLevel.changed, "batteryLevel");
        // The property holds the presets as one value, so changing one means copying the set,
        // editing the copy and storing it back.
        auto presets = r.gainPresets.get();
        presets[4].name = "Camera B";
        r.gainPresets.set(presets);
        r.massStorageCommandPending = true;
        listen(r.timecodeResetRequest, "timecodeResetRequest");
        // A request travels from requestSignal through this slot to modelRequest and on to the
        // count in heard. The slot captures the MovedRecord and not the record, so it stays usable
        // after the source is destroyed.
        r.orvinInfo.requestLink = r.orvinInfo.requestSignal.connect([this] { modelRequest(); });
        listen(modelRequest, "modelRequest");
        r.bravixInfo.channels[3].eq.midGain.set(-4.5f);
        listen(r.bravixInfo.channels[3].eq.midGain.changed, "midGain");
        listen(r.bravixInfo.channels[3].fx.requestSignal, "channelReset");
        r.vocaloInfo.microphoneType.set(WirelessMicrophoneType(2));

        auto& v = r.cambrelInfo;
        v.swVersion.set("1.2.3");
        v.address.set("192.168.1.10");
        v.transportType.set(CambrelTransportType(1));
        listen(v.requestConnect, "requestConnect");
        listen(v.connectionFailed, "connectionFailed");
        listen(v.linkConnected.changed, "linkConnected");
        v.cambrel.deviceName.set("Studio");
        v.cambrel.pipLayout.set({ { 1, { MultiLayerSource::Type::videoInput, "HDMI 1" } } });
        listen(v.cambrel.pipLayoutElementRequest, "pipLayoutElementRequest");
        listen(v.cambrel.refreshRequest, "refreshRequest");
        v.cambrel.scenes[2].name.set("Interview");
        v.cambrel.scenes[2].layers[1].source.set({ MultiLayerSource::Type::mediaFile, 2, "clip.mp4" });
        listen(v.cambrel.scenes[2].onChange->signal, "sourceSceneOnChange");
        v.cambrel.mediaScenes[0].file_path.set("intro.mp4");
        v.cambrel.audioSources[4].name.set("Guest");
        v.cambrel.mixerSettings.sceneAudioMasks[1]->set(0xF0);
        listen(v.cambrel.mixerSettings.sceneAudioMasks[1]->changed, "mask");

        // Comes last so that the values and listeners above are in place when the move happens.
        // The source pointer still owns its record, which is now moved from but can be read.
        moved = std::make_unique<SessionInfo>(std::move(r));
    }
};

// One row of the move table. The argument is not const because rows set values, fire signals and
// in one case destroy the source.
struct MoveCase
{
    const char* what;
    void (*check)(MovedRecord&);
};

const MoveCase moveCases[] = {
    { "a text property: the new record holds the text and no slot, the old one an empty text",
      [](MovedRecord& m) {
          EXPECT_EQ(m.moved->name.get(), "Receiver");
          EXPECT_EQ(m.moved->name.changed.slot_count(), 0u);
          EXPECT_TRUE(m.source->name.get().isEmpty());
          // A changed text is the practical proof next to the slot count: had the listener come
          // along, the count would be 1.
          m.moved->name.set("Transmitter");
          EXPECT_EQ(m.heard["name"], 0);
      } },
    { "a number property: copied to the new record without its slot, kept by the old one",
      [](MovedRecord& m) {
          // A number has nothing to give away, so moving it amounts to a copy and both records
          // read 80 afterwards.
          EXPECT_EQ(m.moved->batteryLevel.get(), 80);
          EXPECT_EQ(m.source->batteryLevel.get(), 80);
          // The sets in this row store something different from the value held, 60 over 80 here
          // and 0 over -4.5 below. A listener that stays quiet is therefore really absent, not
          // just spared an unchanged value.
          m.moved->batteryLevel.set(60);
          EXPECT_EQ(m.heard["batteryLevel"], 0);
          EXPECT_EQ(m.moved->bravixInfo.channels[3].eq.midGain.get(), -4.5f);
          m.moved->bravixInfo.channels[3].eq.midGain.set(0.0f);
          EXPECT_EQ(m.heard["midGain"], 0);
          EXPECT_EQ((int) m.moved->vocaloInfo.microphoneType.get(), 2);
          EXPECT_EQ(m.moved->cambrelInfo.transportType.get(), CambrelTransportType(1));
          m.moved->cambrelInfo.linkConnected.set(true);
          EXPECT_EQ(m.heard["linkConnected"], 0);
      } },
    { "a structured property: the new record holds its value",
      [](MovedRecord& m) {
          // The old record is checked for its layout, which ends up empty. For the presets the row
          // states only what the new record holds.
          EXPECT_EQ(m.moved->gainPresets.get()[4].name, "Camera B");
          EXPECT_EQ(m.moved->cambrelInfo.cambrel.pipLayout.get().at(1).sourceText, "HDMI 1");
          EXPECT_TRUE(m.source->cambrelInfo.cambrel.pipLayout.get().empty());
      } },
    { "plain members: a text is taken, other values copied",
      [](MovedRecord& m) {
          EXPECT_EQ(m.moved->serialNumber, "S123");
          EXPECT_TRUE(m.source->serialNumber.isEmpty());
          EXPECT_EQ(m.moved->uid, BSI::UID(BSI::SkarnRx, 77));
          EXPECT_EQ(m.moved->firmwareVersion, (HidVersion { 1, 2, 3 }));
          EXPECT_TRUE(m.moved->massStorageCommandPending);
          // MovedRecord does not set this name, so the line shows that a default held in the
          // record comes over as well.
          EXPECT_EQ(m.moved->cambrelInfo.cambrel.modelNames[2], "Cambrel Pro");
      } },
    { "plain signals keep their listeners in the new record only",
      [](MovedRecord& m) {
          // Six signals are fired on the new record, then three of them again on the old one. A
          // count of exactly 1 thus says two things: the listener came along, and it did not stay
          // behind as well, which would give 2 for those three.
          m.moved->timecodeResetRequest();
          m.moved->bravixInfo.channels[3].fx.requestSignal();
          m.moved->cambrelInfo.requestConnect();
          m.moved->cambrelInfo.connectionFailed(juce::String("Operation timed out"));
          m.moved->cambrelInfo.cambrel.pipLayoutElementRequest(std::pair<int, CambrelInfo::PipLayoutElement> {});
          m.moved->cambrelInfo.cambrel.refreshRequest();
          m.source->timecodeResetRequest();
          m.source->cambrelInfo.requestConnect();
          m.source->cambrelInfo.cambrel.pipLayoutElementRequest(std::pair<int, CambrelInfo::PipLayoutElement> {});
          for (const char* name : { "timecodeResetRequest", "channelReset", "requestConnect", "connectionFailed",
                                    "pipLayoutElementRequest", "refreshRequest" })
              EXPECT_EQ(m.heard[name], 1) << name;
          EXPECT_EQ(m.source->cambrelInfo.requestConnect.slot_count(), 0u);
      } },
    { "a kept connection: the new record holds the link, the old one lets go of nothing",
      [](MovedRecord& m) {
          // Destroying the old record first is the point of the row. If it still held the
          // connection, its end would cut the slot and the next request would count 0.
          m.source.reset();
          m.moved->orvinInfo.requestSignal();
          EXPECT_EQ(m.heard["modelRequest"], 1);
          // Overwriting the link with an empty connection disconnects the slot it held, so the
          // request that follows reaches nobody and the count stays at 1. Replacing a link is thus
          // enough to detach the earlier model.
          m.moved->orvinInfo.requestLink = sigslot::connection {};
          m.moved->orvinInfo.requestSignal();
          EXPECT_EQ(m.heard["modelRequest"], 1);
          EXPECT_EQ(m.moved->orvinInfo.requestSignal.slot_count(), 0u);
      } },
    { "the video console's texts are taken; its scenes are assigned and keep their notifiers",
      [](MovedRecord& m) {
          auto& to = m.moved->cambrelInfo;
          auto& from = m.source->cambrelInfo;
          EXPECT_EQ(to.swVersion.get(), "1.2.3");
          EXPECT_EQ(to.address.get(), "192.168.1.10");
          EXPECT_EQ(to.cambrel.deviceName.get(), "Studio");
          EXPECT_EQ(to.cambrel.audioSources[4].name.get(), "Guest");
          EXPECT_EQ(to.cambrel.audioSources[4].index.get(), 4);
          for (const auto* text : { &from.swVersion, &from.address, &from.cambrel.deviceName })
              EXPECT_TRUE(text->get().isEmpty());
          // Checked apart from the list above because this name is of another string type, with
          // empty() in place of isEmpty(), and a list of pointers needs a single type.
          EXPECT_TRUE(from.cambrel.audioSources[4].name.get().empty());

          EXPECT_EQ(to.cambrel.scenes[2].name.get(), "Interview");
          EXPECT_EQ(to.cambrel.scenes[2].layers[1].source.get().text, "clip.mp4");
          EXPECT_EQ(to.cambrel.mediaScenes[0].file_path.get(), "intro.mp4");
          // Unlike the texts above, scene texts remain in the old record, so an emptied text is no
          // general sign that a record was moved from.
          EXPECT_EQ(from.cambrel.scenes[2].name.get(), "Interview");
          EXPECT_EQ(from.cambrel.mediaScenes[0].file_path.get(), "intro.mp4");

          // Changing the border from its default 2 to 5 raises the new scene's notifier once, so
          // its properties report to the notifier beside them. The old listener's 0 shows that
          // they do not report to the source's one.
          int movedOnChange = 0;
          to.cambrel.scenes[2].onChange->signal.connect([&] { ++movedOnChange; });
          to.cambrel.scenes[2].borderSize.set(5);
          EXPECT_EQ(movedOnChange, 1);
          EXPECT_EQ(m.heard["sourceSceneOnChange"], 0);
      } },
    { "the audio masks: new properties with the values, the old ones kept as they were",
      [](MovedRecord& m) {
          const auto& to = m.moved->cambrelInfo.cambrel.mixerSettings;
          const auto& from = m.source->cambrelInfo.cambrel.mixerSettings;
          // The size is asserted before the lists are indexed. A failed ASSERT returns from this
          // lambda alone, so the caller's loop goes on.
          ASSERT_EQ(to.sceneAudioMasks.size(), 7u);
          ASSERT_EQ(from.sceneAudioMasks.size(), 7u);
          EXPECT_EQ(to.sceneAudioMasks[1]->get(), 0xF0u);
          EXPECT_EQ(from.sceneAudioMasks[1]->get(), 0xF0u);
          // If both records pointed at the same mask, this set would reach the listener connected
          // to the source's mask. 0x0F differs from the stored 0xF0, so it is a real change. It
          // compiles although to is const, because constness stops at the pointer.
          to.sceneAudioMasks[1]->set(0x0F);
          EXPECT_EQ(m.heard["mask"], 0);
      } },
};

TEST(SessionInfo, AMovedRecordTakesValuesPlainSignalsAndLinksButNoPropertyListener)
{
    for (const auto& c : moveCases)
    {
        SCOPED_TRACE(c.what);
        // Built anew inside the loop, so that counts, dropped links and a destroyed source do not
        // carry into the next row and the rows can stand in any order.
        MovedRecord m;
        c.check(m);
    }
}

} // namespace
