// Reading the mixer part of a show into the state record.
#include "videoconsole/mixer/AudioMixerXml.h"
#include "videoconsole/mixer/AudioProcessingRanges.h"
#include "videoconsole/mixer/ParseIntFromCursor.h"
#include "videoconsole/mixer/PropertyBridge.h"
#include "videoconsole/model/CambrelInfo.h"

#include <cereal/archives/xml.hpp>
#include <gtest/gtest.h>

#include <sstream>

namespace {

// Builds one item of the switching list. The flag is spelled out as true or false because cereal's
// XML archives write and read booleans as words, and the mask is written as a decimal number.
std::string autoSwitchItem(bool enabled, int priority, unsigned long long mask)
{
    return "<item><enabled>" + std::string(enabled ? "true" : "false") + "</enabled><priority>"
           + std::to_string(priority) + "</priority><links_mask>" + std::to_string(mask) + "</links_mask></item>";
}

// One source entry as a console writes it, its values derived from n.
std::string sourceEntry(int n, int inputType = 3)
{
    // std::to_string writes a floating value with six decimals, so a send level of 0.01 becomes
    // "0.010000". LevelsOutsideTheFaderAndBrokenNamesDoNotEnter searches for exactly that text.
    const auto v = [](auto x) { return std::to_string(x); };
    std::string sends;
    // Twelve sends, to match AudioInputSource<12>. The level combines send and source: for send 11
    // of source 4 it is (11 + 4 * 0.5) / 100 = 0.13. Send 1 alone is muted and send 2 alone is
    // linked, so flags read from the wrong send or swapped with each other show up.
    for (int m = 0; m < 12; ++m)
        sends += "<send><level>" + v((m + n * 0.5) / 100) + "</level><mute>" + (m == 1 ? "true" : "false")
                 + "</mute><disabled>false</disabled><link>" + (m == 2 ? "true" : "false") + "</link></send>";
    // Position counts down from 26 while n counts up, so a reader that placed sources by position
    // instead of by their order in the list would be caught. Name, level, mute time, dsp depth and
    // filter frequency also depend on n; the other processing values are the same in each entry.
    return "<source><enable>true</enable><position>" + v(26 - n) + "</position><name>Source " + v(n)
           + "</name><level>" + v(-n) + "</level><listen>false</listen><input_type>" + v(inputType)
           + "</input_type><phantom_power>true</phantom_power><scene_mute>false</scene_mute><scene_mute_time>"
           + v(100 + n) + "</scene_mute_time><mix_sends size=\"dynamic\">" + sends + "</mix_sends>"
           + "<dsp><depth>" + v(n) + "</depth><sparkle>2</sparkle><punch>3</punch><advanced>true</advanced>"
             "<enabled>true</enabled></dsp>"
             "<compressor><on>true</on><threshold>-30</threshold><ratio>3</ratio><attack>2</attack><release>50</release>"
             "<gain>4</gain></compressor>"
             "<deesser><on>false</on><threshold>-10</threshold><ratio>5</ratio><attack>1</attack><release>300</release>"
             "<gain>1</gain><frequency>7000</frequency></deesser>"
             "<noise_gate><on>true</on><threshold>-40</threshold><attack>5</attack><hold>60</hold><release>250</release>"
             "<range>50</range><hysteresis>0.5</hysteresis></noise_gate>"
             "<hpf><on>true</on><frequency>" + v(80 + n) + "</frequency><slope>18</slope></hpf>"
             "<eq><on>true</on><low_on>true</low_on><low_shelf>120</low_shelf><low_gain>1</low_gain><low_q>0.4</low_q>"
             "<mid_on>false</mid_on><mid_bell>500</mid_bell><mid_gain>-2</mid_gain><mid_q>0.6</mid_q>"
             "<high_on>true</high_on><high_bell>9000</high_bell><high_gain>3</high_gain><high_q>0.7</high_q></eq>"
             "<exciter><on>true</on><lx_tune>3000</lx_tune><lx_mix>40</lx_mix><dx_drive>30</dx_drive>"
             "<dx_tune>100</dx_tune></exciter>"
             "<panning><on>true</on><pan>25</pan><pan_l>10</pan_l><pan_r>90</pan_r></panning></source>";
}

// Wraps count entries, numbered from 0, in the list element. With a count of 0 the element is
// still there but empty, which differs from passing an empty string as the sources of mixerXml,
// where the element is missing.
std::string sourcesXml(int count)
{
    std::string s = "<audiosources size=\"dynamic\">";
    for (int n = 0; n < count; ++n)
        s += sourceEntry(n);
    return s + "</audiosources>";
}

// Puts a whole mixer document together. Both versions are text rather than numbers, so a test can
// pass something that is no number or does not fit one. The sources are inserted as given, which
// lets a test hand over a damaged list or none.
std::string mixerXml(const std::string& version, int items, const std::string& sources = sourcesXml(27),
                     const std::string& settingsVersion = "9")
{
    // The lists are deliberately of other lengths than the record's: two output mix selections,
    // eight scene masks where the record holds seven, and one mask each for media and inputs. The
    // input mask is the largest unsigned 64-bit number.
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cereal><version>" + version + "</version>" + sources
                    + "<audiosettings><version>" + settingsVersion + "</version><phones1type>1</phones1type><phones2type>2</phones2type>"
                    "<rec_multi>1</rec_multi><usb_multi>2</usb_multi><rec_bypass_proc>true</rec_bypass_proc>"
                    "<usb_bypass_proc>false</usb_bypass_proc><hdmi_out_enabled>false</hdmi_out_enabled>"
                    "<fixed_level>true</fixed_level><pgm_record_mode>1</pgm_record_mode>"
                    "<outputmixselections><v>2</v><v>2</v></outputmixselections>"
                    "<scenes_audio_masks><v>5</v><v>6</v><v>1</v><v>1</v><v>1</v><v>1</v><v>1</v><v>99</v></scenes_audio_masks>"
                    "<media_audio_masks><v>7</v></media_audio_masks>"
                    "<inputs_audio_masks><v>18446744073709551615</v></inputs_audio_masks>"
                    "</audiosettings>"
                    "<autoswitching><version>1</version><min_hold>2</min_hold><autoswitch_items>";
    // Items with an even number are enabled, and the mask is the item's number plus 100, so the
    // mask tells which item a link was read from: item 12 carries 112.
    for (int k = 0; k < items; ++k)
        s += autoSwitchItem(k % 2 == 0, 2, (unsigned long long) k + 100);
    return s + "</autoswitch_items></autoswitching></cereal>";
}

// Reads the text into info as it stands, without clearing it first. Tests rely on this: they set
// values before the call and check afterwards which ones were kept. Errors from parsing the XML or
// from the reader pass through to the caller.
void load(const std::string& xml, CambrelInfo& info)
{
    std::istringstream in(xml);
    cereal::XMLInputArchive archive(in);
    loadAudioMixerXml(archive, info);
}

// Every value of a source, as text, for comparisons of whole sources.
std::string describeSource(const AudioInputSource<12>& s)
{
    // Joins the values into one line, with a bar between the groups, so that one comparison covers
    // a source and a failure prints both sides. The source's index is not part of the text and has
    // to be checked separately. Floats appear with the stream's default of six significant digits,
    // so smaller differences do not show.
    std::ostringstream o;
    o << s.enable.get() << ' ' << s.position.get() << ' ' << s.name.get() << ' ' << s.level.get() << ' '
      << s.listen.get() << ' ' << (int) s.inputType.get() << ' ' << s.phantomPower.get() << ' ' << s.sceneMute.get()
      << ' ' << s.sceneMuteTime.get() << " |";
    for (const auto& m : s.mixSends)
        o << ' ' << m.level.get() << ',' << m.mute.get() << ',' << m.disabled.get() << ',' << m.link.get();
    // The three amounts are cast to int because a stream would print an unsigned char as a
    // character, not as a number.
    o << " | " << (int) s.dsp.depth.get() << ' ' << (int) s.dsp.sparkle.get() << ' ' << (int) s.dsp.punch.get() << ' '
      << s.dsp.advanced.get() << ' ' << s.dsp.processing.get();
    const auto& c = s.compressor;
    o << " | " << c.on.get() << ' ' << c.threshold.get() << ' ' << c.ratio.get() << ' ' << c.attack.get() << ' '
      << c.release.get() << ' ' << c.gain.get();
    const auto& d = s.deesser;
    o << " | " << d.on.get() << ' ' << d.threshold.get() << ' ' << d.ratio.get() << ' ' << d.attack.get() << ' '
      << d.release.get() << ' ' << d.gain.get() << ' ' << d.frequency.get();
    const auto& g = s.noiseGate;
    o << " | " << g.on.get() << ' ' << g.threshold.get() << ' ' << g.attack.get() << ' ' << g.hold.get() << ' '
      << g.release.get() << ' ' << g.range.get() << ' ' << g.hysteresis.get();
    o << " | " << s.hpf.on.get() << ' ' << s.hpf.frequency.get() << ' ' << s.hpf.slope.get();
    const auto& e = s.eq;
    o << " | " << e.on.get() << ' ' << e.lowOn.get() << ' ' << e.lowShelf.get() << ' ' << e.lowGain.get() << ' '
      << e.lowQ.get() << ' ' << e.midOn.get() << ' ' << e.midBell.get() << ' ' << e.midGain.get() << ' '
      << e.midQ.get() << ' ' << e.highOn.get() << ' ' << e.highBell.get() << ' ' << e.highGain.get() << ' '
      << e.highQ.get();
    const auto& x = s.exciter;
    o << " | " << x.on.get() << ' ' << x.lXTune.get() << ' ' << x.lXMix.get() << ' ' << x.dXDrive.get() << ' '
      << x.dXTune.get();
    const auto& p = s.panning;
    o << " | " << p.on.get() << ' ' << p.pan.get() << ' ' << p.panL.get() << ' ' << p.panR.get();
    return o.str();
}

// Gives every value of source n a value of its own.
void fill(AudioInputSource<12>& s, int n)
{
    // Most values are derived from n, so a value that ends up in a neighbouring source or a
    // neighbouring field is likely to differ in the text of describeSource. The index is left
    // alone. The on flags of the processing blocks are set to true for any n.
    const float f = (float) n;
    s.enable.set(n % 2 == 0);
    s.position.set(n * 3);
    // The name holds angle brackets, an ampersand and quotes, which have a meaning in XML. It
    // comes back unchanged only if writing escapes them and reading undoes that.
    s.name.set("Src <" + std::to_string(n) + "> & \"quoted\"");
    s.level.set(-n);
    s.listen.set(n % 3 == 0);
    // The remainder keeps the type between 0 and 11. Twelve is refused on reading, as
    // MalformedInputIsAClearErrorNotACrash shows, so a larger value here would break the round
    // trip.
    s.inputType.set(static_cast<InputComboType>(n % 12));
    s.phantomPower.set(n % 4 == 0);
    s.sceneMute.set(n % 5 == 0);
    s.sceneMuteTime.set(1000u + (unsigned) n);
    for (int m = 0; m < 12; ++m)
    {
        auto& send = s.mixSends[(size_t) m];
        // Division by 40 keeps the largest case in range: source 26, send 11 gives (26 + 11 *
        // 0.25) / 40 = 0.71875. A level above 1 would not be taken over when the archive is read
        // back.
        send.level.set((f + m * 0.25f) / 40); // a fader position, 0 to 1
        send.mute.set((n + m) % 2 == 0);
        send.disabled.set((n + m) % 3 == 0);
        send.link.set((n + m) % 5 == 0);
    }
    // These three differ by one, so a mix-up among depth, sparkle and punch changes the result.
    // For source 26 they are 26, 27 and 28, well inside an unsigned char.
    s.dsp.depth.set((unsigned char) n);
    s.dsp.sparkle.set((unsigned char) (n + 1));
    s.dsp.punch.set((unsigned char) (n + 2));
    s.dsp.advanced.set(n % 2 == 1);
    s.dsp.processing.set(true);
    s.compressor.on.set(true);
    s.compressor.threshold.set(-f);
    s.compressor.ratio.set(1.5f + f / 10);
    s.compressor.attack.set(0.1f * f);
    s.compressor.release.set(5 + f);
    s.compressor.gain.set(f / 3);
    s.deesser.on.set(true);
    s.deesser.threshold.set(-f / 2);
    s.deesser.ratio.set(1 + f / 5);
    s.deesser.attack.set(0.3f + f);
    s.deesser.release.set(60 + f);
    s.deesser.gain.set(f / 4);
    s.deesser.frequency.set(1000 + f);
    s.noiseGate.on.set(true);
    s.noiseGate.threshold.set(-f);
    s.noiseGate.attack.set(f + 0.5f);
    s.noiseGate.hold.set(70 + f);
    s.noiseGate.release.set(80 + f);
    s.noiseGate.range.set(f);
    s.noiseGate.hysteresis.set(f / 100);
    s.hpf.on.set(true);
    s.hpf.frequency.set(30 + f);
    s.hpf.slope.set(6 + f);
    s.eq.on.set(true);
    s.eq.lowOn.set(n % 2 == 0);
    s.eq.lowShelf.set(21 + f);
    s.eq.lowGain.set(-f / 3);
    s.eq.lowQ.set(0.11f + f);
    s.eq.midOn.set(n % 3 == 0);
    s.eq.midBell.set(201 + f);
    s.eq.midGain.set(f / 7);
    s.eq.midQ.set(0.21f + f);
    s.eq.highOn.set(n % 4 == 0);
    s.eq.highBell.set(2001 + f);
    s.eq.highGain.set(-f / 9);
    s.eq.highQ.set(0.31f + f);
    s.exciter.on.set(true);
    s.exciter.lXTune.set(601 + f);
    s.exciter.lXMix.set(f);
    s.exciter.dXDrive.set(f + 1);
    s.exciter.dXTune.set(61 + f);
    s.panning.on.set(true);
    s.panning.pan.set(f);
    s.panning.panL.set(f / 2);
    s.panning.panR.set(100 - f);
}

} // namespace

TEST(AudioMixerXml, ReadsSettingsAndTheFirstThirteenSwitchingLinks)
{
    CambrelInfo info;
    // Fifteen items are two more than the record has links, so the last two must be read past
    // without being stored.
    load(mixerXml("5", 15), info);
    EXPECT_EQ(info.version, 5);
    const auto& m = info.mixerSettings;
    EXPECT_EQ(m.phones1Type.get(), CambrelInfo::HeadphoneType::highSensitivity);
    EXPECT_EQ(m.usbMulti.get(), CambrelInfo::MultitrackType::postFader);
    EXPECT_TRUE(m.recBypassProc.get());
    EXPECT_FALSE(m.hdmiOutEnabled.get());
    EXPECT_EQ(m.pgmRecordMode.get(), CambrelInfo::PgmRecordQuality::high);
    // The document gives two selections, both 2. Index 1 is the last one filled from it, and index
    // 4 below still holds what a new record starts with.
    EXPECT_EQ(m.outputMixSelections[1].get(), CambrelInfo::OutputMixSelection::custom);
    EXPECT_EQ(m.outputMixSelections[4].get(), CambrelInfo::OutputMixSelection::mixMinus); // not in the file
    EXPECT_EQ(m.sceneAudioMasks[1]->get(), 6u);
    EXPECT_EQ(m.sceneAudioMasks.size(), 7u); // the eighth mask is dropped
    // The mask needs all 64 bits, so reading it through a signed 64-bit number or a double would
    // not give this value.
    EXPECT_EQ(m.inputAudioMasks[0]->get(), ~0ull);
    EXPECT_EQ(info.autoSwitching.minHold.get(), CambrelInfo::AutoSwitchingMinHold::fast);
    // Link 12 is the last one. Its item has an even number and is therefore enabled, and its mask
    // is 12 + 100 = 112.
    EXPECT_TRUE(info.autoSwitching.links[12].enabled.get());
    EXPECT_EQ(info.autoSwitching.links[12].linksMask.get(), 112u);
    EXPECT_EQ(info.autoSwitching.links[3].priority.get(), CambrelInfo::AutoSwitchingPriority::high);
}

TEST(AudioMixerXml, LinksWithoutAnItemKeepTheirValues)
{
    CambrelInfo info;
    // Only items 0 and 1 are in the document, so link 5 has nothing to read. The preset 42 shows
    // that a load does not put links without an item back to their defaults.
    info.autoSwitching.links[5].linksMask.set(42);
    load(mixerXml("4", 2), info);
    // An older version is accepted, and the record takes the number from the document rather than
    // the current one.
    EXPECT_EQ(info.version, 4);
    EXPECT_EQ(info.autoSwitching.links[1].linksMask.get(), 101u);
    EXPECT_EQ(info.autoSwitching.links[5].linksMask.get(), 42u);
}

TEST(AudioMixerXml, SourcesAreReadInOrderAndNumberedByTheirPlace)
{
    CambrelInfo info;
    load(mixerXml("5", 1, sourcesXml(28)), info); // the 28th entry is read and dropped
    for (int k = 0; k < CambrelInfo::numAudioSources; ++k)
    {
        const auto& s = info.audioSources[(size_t) k];
        // The index is not in the document; it comes from the source's place in the list.
        EXPECT_EQ(s.index.get(), k);
        EXPECT_EQ(s.name.get(), "Source " + std::to_string(k));
        EXPECT_EQ(s.position.get(), 26 - k);
        // An exact comparison works because 80 + k is a small whole number, which a float holds
        // exactly.
        EXPECT_EQ(s.hpf.frequency.get(), 80.0f + (float) k);
    }
    const auto& s = info.audioSources[4];
    EXPECT_TRUE(s.enable.get());
    EXPECT_EQ(s.level.get(), -4);
    EXPECT_EQ(s.inputType.get(), InputComboType::condenser);
    EXPECT_EQ(s.sceneMuteTime.get(), 104u);
    EXPECT_TRUE(s.mixSends[1].mute.get());
    EXPECT_TRUE(s.mixSends[2].link.get());
    // The level that sourceEntry derives for this send: (11 + 4 * 0.5) / 100 = 0.13.
    EXPECT_FLOAT_EQ(s.mixSends[11].level.get(), 0.13f);
    EXPECT_EQ(s.dsp.depth.get(), 4);
    EXPECT_TRUE(s.dsp.processing.get());
    EXPECT_FLOAT_EQ(s.compressor.ratio.get(), 3.0f);
    EXPECT_FLOAT_EQ(s.deesser.frequency.get(), 7000.0f);
    EXPECT_FLOAT_EQ(s.noiseGate.hysteresis.get(), 0.5f);
    EXPECT_FALSE(s.eq.midOn.get());
    EXPECT_FLOAT_EQ(s.eq.highQ.get(), 0.7f);
    EXPECT_FLOAT_EQ(s.exciter.dXTune.get(), 100.0f);
    EXPECT_FLOAT_EQ(s.panning.panR.get(), 90.0f);

    // Fewer entries: the sources without one keep their values and still get their number.
    CambrelInfo fewer;
    // With three entries only sources 0 to 2 are read. Source 20 keeps this name, yet the load
    // still sets its index to 20.
    fewer.audioSources[20].name.set("kept");
    load(mixerXml("5", 1, sourcesXml(3)), fewer);
    EXPECT_EQ(fewer.audioSources[2].name.get(), "Source 2");
    EXPECT_EQ(fewer.audioSources[20].name.get(), "kept");
    EXPECT_EQ(fewer.audioSources[20].index.get(), 20);
}

// A show's mixer part from a console that lies: a send level outside the fader's range keeps the
// level the source had, and a name with line breaks and control characters is read on one line.
TEST(AudioMixerXml, LevelsOutsideTheFaderAndBrokenNamesDoNotEnter)
{
    CambrelInfo info;
    // This first load puts the good level 0.01 in place. The same record is used in the loop, so a
    // refused level can be told from one that was reset to a default.
    load(mixerXml("5", 1), info);
    ASSERT_FLOAT_EQ(info.audioSources[0].mixSends[1].level.get(), 0.01f);
    for (const char* level : { "1e30", "-0.5", "1.5" })
    {
        SCOPED_TRACE(level);
        auto sources = sourcesXml(27);
        // Send 1 of source 0, with level (1 + 0) / 100. Source 2 has the same text for its send 0,
        // but find returns the first match, and source 0 comes first.
        const std::string good = "<send><level>0.010000</level>";
        const auto at = sources.find(good);
        // Without a match, replace would throw std::out_of_range; the assertion stops the test
        // with a clearer message.
        ASSERT_NE(at, std::string::npos);
        sources.replace(at, good.size(), std::string("<send><level>") + level + "</level>");
        const std::string name = "<name>Source 0</name>";
        // The control characters are written as character references, so the XML parser itself
        // turns them into a line feed, a carriage return, a tab and a delete character. Each
        // becomes one space: two between "Two" and "Three" and one at the end.
        sources.replace(sources.find(name), name.size(), "<name>Line&#10;Two&#13;&#9;Three&#127;</name>");
        load(mixerXml("5", 1, sources), info);
        EXPECT_FLOAT_EQ(info.audioSources[0].mixSends[1].level.get(), 0.01f);
        // Source 1 has (1 + 0.5) / 100 = 0.015 here. A refused level must not end the load or
        // shift the values that follow it.
        EXPECT_FLOAT_EQ(info.audioSources[1].mixSends[1].level.get(), 0.015f) << "the other sources are read";
        EXPECT_EQ(info.audioSources[0].name.get(), "Line Two  Three ");
    }
}

// A name whose bytes are not UTF-8 (a show written in a legacy code page) keeps each byte as the
// character of that value, as every other text from outside does (a control character then shows
// as a space).
TEST(AudioMixerXml, NamesThatAreNotUtf8KeepEveryByte)
{
    CambrelInfo info;
    // The byte e9 becomes U+00E9, which is c3 a9 in UTF-8. The third name ends in the middle of a
    // three-byte sequence: e2 is kept as U+00E2, while 82 would be the control character U+0082
    // and is shown as a space.
    for (const auto& [bytes, shown] : { std::pair { "Caf\xe9", "Caf\xc3\xa9" }, std::pair { "\xff\xfe", "\xc3\xbf\xc3\xbe" },
                                        std::pair { "Mic \xe2\x82", "Mic \xc3\xa2 " } })
    {
        auto sources = sourcesXml(27);
        const std::string name = "<name>Source 0</name>";
        sources.replace(sources.find(name), name.size(), std::string("<name>") + bytes + "</name>");
        load(mixerXml("5", 1, sources), info);
        EXPECT_EQ(info.audioSources[0].name.get(), shown) << bytes;
    }
}

TEST(AudioMixerXml, AWrittenArchiveReadsBackForEverySource)
{
    CambrelInfo written;
    for (int k = 0; k < CambrelInfo::numAudioSources; ++k)
        fill(written.audioSources[(size_t) k], k);
    written.mixerSettings.phones2Type.set(CambrelInfo::HeadphoneType::highSensitivity);
    // The highest and the lowest bit are set. A double cannot hold both, and a signed 64-bit
    // number cannot hold the value, so a detour through either type on writing or reading would
    // show.
    written.mixerSettings.sceneAudioMasks[6]->set(0x8000000000000001ull);
    written.autoSwitching.links[12].linksMask.set(77);

    std::ostringstream out;
    {
        // The inner scope matters: cereal's XML output archive writes its text to the stream when
        // it is destroyed. Calling out.str() before the closing brace would give an incomplete
        // document.
        cereal::XMLOutputArchive archive(out);
        saveAudioMixerXml(archive, written);
    }
    CambrelInfo read;
    // Set to a different number, so the check below shows that the version really came from the
    // archive.
    read.version = 1;
    load(out.str(), read);
    EXPECT_EQ(read.version, audioMixerXmlVersion);
    for (int k = 0; k < CambrelInfo::numAudioSources; ++k)
    {
        // Compared as text, so a failure shows which value differs. The index is missing from that
        // text, hence the separate check on the next line.
        EXPECT_EQ(describeSource(read.audioSources[(size_t) k]), describeSource(written.audioSources[(size_t) k])) << "source " << k;
        EXPECT_EQ(read.audioSources[(size_t) k].index.get(), k);
    }
    EXPECT_EQ(read.mixerSettings.phones2Type.get(), CambrelInfo::HeadphoneType::highSensitivity);
    EXPECT_EQ(read.mixerSettings.sceneAudioMasks[6]->get(), 0x8000000000000001ull);
    EXPECT_EQ(read.autoSwitching.links[12].linksMask.get(), 77u);
}

TEST(AudioMixerXml, ANewerVersionIsRefusedBeforeAnythingIsApplied)
{
    // The archive's own version and that of its audio settings.
    const std::string newer[] {
        // In the second and third documents the archive's own version is current and only the
        // audio settings are too new. The settings come after the sources in the text, so their
        // version has to be looked at before the first source is stored.
        mixerXml(std::to_string(audioMixerXmlVersion + 1), 2),
        mixerXml(std::to_string(audioMixerXmlVersion), 2, sourcesXml(27), std::to_string(audioSettingsXmlVersion + 1)),
        mixerXml(std::to_string(audioMixerXmlVersion), 2, sourcesXml(27), "99"),
    };
    for (const auto& xml : newer)
    {
        CambrelInfo info;
        // These presets differ from what the document would bring. The index of -1 is the most
        // sensitive one, since a load that goes through numbers the sources even when they have no
        // entry.
        info.version = 3;
        info.audioSources[0].name.set("kept");
        info.audioSources[5].index.set(-1);
        info.mixerSettings.phones1Type.set(CambrelInfo::HeadphoneType::lowSensitivity);
        try
        {
            load(xml, info);
            // Reached only if the load did not throw. The excerpt starts at the audio settings and
            // so includes their version.
            ADD_FAILURE() << "a newer archive was read: " << xml.substr(xml.find("<audiosettings>"), 40);
        }
        catch (const cereal::Exception& e)
        {
            // The message must speak of a newer version. Any other cereal error, such as a missing
            // element, would also land in this handler and must not pass for the refusal.
            EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
        }
        EXPECT_EQ(info.version, 3);
        EXPECT_EQ(info.audioSources[0].name.get(), "kept");
        EXPECT_EQ(info.audioSources[5].index.get(), -1);
        EXPECT_EQ(info.mixerSettings.phones1Type.get(), CambrelInfo::HeadphoneType::lowSensitivity);
    }
    // Older audio settings are read.
    CambrelInfo info;
    // Version 8 of the settings lies below the default 9 that mixerXml uses elsewhere. The value
    // checked next shows that the settings were applied and not just tolerated.
    EXPECT_NO_THROW(load(mixerXml("5", 2, sourcesXml(27), "8"), info));
    EXPECT_EQ(info.mixerSettings.phones1Type.get(), CambrelInfo::HeadphoneType::highSensitivity);
}

TEST(AudioMixerXml, MalformedInputIsAClearErrorNotACrash)
{
    const std::string cases[] {
        // The cases in turn: a version that is no number, one too large for 64 bits, no source
        // list, an input type one past the last valid 11, a source that ends after its first
        // value, a document with nothing but a version, and audio settings without content.
        mixerXml("abc", 1),
        mixerXml("99999999999999999999", 1),
        mixerXml("5", 1, ""), // no sources
        mixerXml("5", 1, "<audiosources size=\"dynamic\">" + sourceEntry(0, 12) + "</audiosources>"),
        mixerXml("5", 1, "<audiosources size=\"dynamic\"><source><enable>true</enable></source></audiosources>"),
        "<?xml version=\"1.0\"?>\n<cereal><version>5</version></cereal>",
        "<?xml version=\"1.0\"?>\n<cereal><version>5</version>" + sourcesXml(1) + "<audiosettings/></cereal>",
    };
    for (const auto& xml : cases)
    {
        CambrelInfo info;
        // EXPECT_THROW accepts this exception type and those derived from it. A std::out_of_range
        // or std::invalid_argument escaping from a number conversion would fail the test. What the
        // record holds afterwards is not checked.
        EXPECT_THROW(load(xml, info), cereal::Exception) << xml.substr(0, 120);
    }
}

// ---- Processing defaults and address numbers ------------------------------------------------

TEST(AudioInputSource, ResetProcessingDefaultsPutsTheEditorDefaultsBack)
{
    CambrelInfo::AudioSource s;
    // With n = 9 the low and high bands are off and the middle one is on, because 9 is odd, not a
    // multiple of 4, but a multiple of 3. The reset therefore has to switch two bands on itself.
    fill(s, 9);
    // These flags are set to the opposite of what the reset must leave behind: equalizer on,
    // filter and panning off.
    s.eq.on.set(false);
    s.hpf.on.set(true);
    s.panning.on.set(true);
    s.ResetProcessingDefaults();

    EXPECT_TRUE(s.eq.on.get() && s.eq.lowOn.get() && s.eq.midOn.get() && s.eq.highOn.get());
    EXPECT_EQ(s.eq.lowGain.get(), 0.0f);
    EXPECT_EQ(s.eq.midGain.get(), 0.0f);
    EXPECT_EQ(s.eq.highGain.get(), 0.0f);
    EXPECT_EQ(s.eq.lowShelf.get(), 100.0f);
    EXPECT_EQ(s.eq.midBell.get(), 400.0f);
    EXPECT_EQ(s.eq.highBell.get(), 10000.0f);
    EXPECT_FLOAT_EQ(s.eq.lowQ.get(), 0.3f);
    EXPECT_FLOAT_EQ(s.eq.midQ.get(), 0.5f);
    EXPECT_FLOAT_EQ(s.eq.highQ.get(), 0.3f);
    EXPECT_FALSE(s.hpf.on.get());
    EXPECT_EQ(s.hpf.frequency.get(), 70.0f);
    EXPECT_EQ(s.hpf.slope.get(), 12.0f);
    // The gate was already on after fill, as were the compressor, the de-esser and the exciter.
    // These checks show that the reset leaves them on.
    EXPECT_TRUE(s.noiseGate.on.get());
    EXPECT_EQ(s.noiseGate.threshold.get(), -45.0f);
    EXPECT_EQ(s.noiseGate.range.get(), 91.0f);
    EXPECT_EQ(s.noiseGate.attack.get(), 30.0f);
    EXPECT_EQ(s.noiseGate.release.get(), 200.0f);
    // Still the value from fill, 70 + 9; the hysteresis below is 9 / 100 in the same way.
    EXPECT_EQ(s.noiseGate.hold.get(), 79.0f); // not reset
    EXPECT_FLOAT_EQ(s.noiseGate.hysteresis.get(), 0.09f);
    EXPECT_TRUE(s.compressor.on.get());
    EXPECT_EQ(s.compressor.threshold.get(), -20.0f);
    EXPECT_EQ(s.compressor.ratio.get(), 2.0f);
    EXPECT_EQ(s.compressor.attack.get(), 1.0f);
    EXPECT_EQ(s.compressor.release.get(), 20.0f);
    EXPECT_EQ(s.compressor.gain.get(), 2.0f);
    EXPECT_TRUE(s.deesser.on.get());
    EXPECT_EQ(s.deesser.threshold.get(), -20.0f);
    EXPECT_EQ(s.deesser.ratio.get(), 3.0f);
    EXPECT_FLOAT_EQ(s.deesser.attack.get(), 0.7f);
    EXPECT_EQ(s.deesser.release.get(), 210.0f);
    EXPECT_EQ(s.deesser.frequency.get(), 5000.0f);
    EXPECT_EQ(s.deesser.gain.get(), 0.0f);
    EXPECT_TRUE(s.exciter.on.get());
    EXPECT_EQ(s.exciter.lXMix.get(), 55.0f);
    EXPECT_EQ(s.exciter.lXTune.get(), 3500.0f);
    EXPECT_EQ(s.exciter.dXDrive.get(), 55.0f);
    EXPECT_EQ(s.exciter.dXTune.get(), 90.0f);
    EXPECT_FALSE(s.panning.on.get());
    EXPECT_EQ(s.panning.pan.get(), 50.0f);
    EXPECT_EQ(s.panning.panL.get(), 0.0f);
    EXPECT_EQ(s.panning.panR.get(), 100.0f);
    EXPECT_EQ(s.dsp.depth.get(), 9); // the simple processing is not touched
    EXPECT_TRUE(s.dsp.advanced.get());
}

// What no reset touches comes from a new source until the console reports it: it lies within
// its knob's range, or the knob stands at an end that a drag cannot leave in that direction.
TEST(AudioInputSource, TheValuesNoResetTouchesStartWithinTheirKnobsRanges)
{
    CambrelInfo::AudioSource s;
    // The name travels with each case so that a failure says which value left its range.
    const struct
    {
        const char* name;
        float value;
        ProcessingRange range;
    } cases[] = {
        { "noise gate hold", s.noiseGate.hold.get(), AudioProcessingRanges::gateHold },
        { "noise gate hysteresis", s.noiseGate.hysteresis.get(), AudioProcessingRanges::gateHysteresis },
    };
    for (const auto& c : cases)
    {
        EXPECT_GE(c.value, c.range.minimum) << c.name;
        EXPECT_LE(c.value, c.range.maximum) << c.name;
    }
    s.ResetProcessingDefaults();
    // The reset leaves the hysteresis alone, so this compares the value a new source starts with
    // against the default of its knob.
    EXPECT_FLOAT_EQ(s.noiseGate.hysteresis.get(), AudioProcessingRanges::gateHysteresis.defaultValue);
}

TEST(ParseIntFromCursor, TakesOneNumberAndItsSlash)
{
    struct Case
    {
        const char* text;
        int number;
        const char* rest;
    };
    // The number ends at the first character that is not a digit, and the rest up to the slash is
    // skipped: "+5abc/y" gives 5 and leaves "y". Without digits the result is 0, without a slash
    // nothing is left, and numbers too large for an int stop at its limits. The smallest int is
    // written as a subtraction because 2147483648 alone does not fit an int.
    const Case cases[] {
        { "3/enable", 3, "enable" },
        { "12/mix/4/level", 12, "mix/4/level" },
        { " -7/x", -7, "x" },
        { "+5abc/y", 5, "y" },
        { "abc/y", 0, "y" },
        { "/y", 0, "y" },
        { "42", 42, "" },
        { "", 0, "" },
        { "99999999999999/z", 2147483647, "z" },
        { "-99999999999999/z", -2147483647 - 1, "z" },
    };
    for (const auto& c : cases)
    {
        juce::String text(c.text);
        // The call shortens text in place, so it must come before the check of what is left.
        EXPECT_EQ(parseIntFromCursor(text), c.number) << c.text;
        EXPECT_EQ(text, juce::String(c.rest)) << c.text;
    }
}

// ---- Bridges ------------------------------------------------------------------------------

namespace {

// Stands in for a bridge that sends: it notes each value it is asked to pass on, so a test can see
// what would have gone out and in which order.
class RecordingBridge final : public PropertyBridge<int, juce::String>
{
public:
    using PropertyBridge::PropertyBridge;
    void OnPropertyChanged(int v) override { sent.push_back(v); }
    std::vector<int> sent;
};

} // namespace

TEST(PropertyBridge, RemoteValuesAreAppliedWithoutBeingSentBack)
{
    // Declared before the bridge and so destroyed after it, which lets the bridge take its
    // connection off a property that still exists.
    Property_Base<int> p { 0 };
    RecordingBridge bridge(p);
    bridge.fromRemote = [](juce::String s) { return s.getIntValue(); };
    int othersHeard = 0;
    // A second listener on the same property. It must hear the remote value, so the bridge may
    // hold back its own sending but not the property's signal.
    p.changed.connect([&](int) { ++othersHeard; });

    bridge.SetFromRemote("7");
    EXPECT_EQ(p.get(), 7);
    EXPECT_TRUE(bridge.sent.empty());
    EXPECT_EQ(othersHeard, 1);

    p.set(8);
    EXPECT_EQ(bridge.sent, std::vector<int> { 8 });

    bridge.fromRemote = nullptr; // a missing conversion throws, and the bridge keeps sending
    // An empty std::function throws when called. Sending must not stay switched off after that:
    // the 10 set next has to go out, while the 9 appears nowhere.
    EXPECT_THROW(bridge.SetFromRemote("9"), std::bad_function_call);
    p.set(10);
    EXPECT_EQ(bridge.sent, (std::vector<int> { 8, 10 }));
}

TEST(PropertyBridge, DestroyingTheBridgeLeavesThePropertyClean)
{
    Property_Base<int> p { 0 };
    // The count is taken first and compared as a difference, so the test does not depend on how
    // many slots a property starts with.
    const auto before = p.changed.slot_count();
    {
        RecordingBridge bridge(p);
        EXPECT_EQ(p.changed.slot_count(), before + 1);
    }
    EXPECT_EQ(p.changed.slot_count(), before);
    // If the connection had outlived the bridge, this write would call into a destroyed object.
    p.set(3);
}
