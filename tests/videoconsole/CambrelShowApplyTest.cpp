// A whole show from the console ("/show"): read into the record with its defaults, its mixer
// part read too, and nothing sent back while it is applied.
#include "support/CapturingOscConnection.h"
#include "videoconsole/mixer/AudioMixerXml.h"
#include "videoconsole/model/CambrelInfoLinks.h"
#include "videoconsole/remote/CambrelOscRemoteControl.h"

#include <cereal/archives/xml.hpp>
#include <gtest/gtest.h>

#include <sstream>

using tessiv::test::CapturingOscConnection;
using Info = CambrelInfo;

namespace {

// Expected values in the full-show test come from this external XML reader, so they do not depend
// on the code that applies the show. The tool has to exist at exactly this path; otherwise the
// well-formedness assertion stops that test.
const char* const xmllintPath = "/usr/bin/xmllint";

// Returns what the tool wrote to standard output, less one trailing newline, or the marker
// "<failed>" when it could not be started or ended with a non-zero code. The marker holds no ="
// sequence, so the values lambda below turns it into an empty list.
juce::String xmllint(const juce::StringArray& arguments, const juce::File& file)
{
    // The command is built as a list rather than one string, so an XPath expression or a path with
    // spaces arrives as a single argument without quoting.
    juce::StringArray command { xmllintPath };
    command.addArray(arguments);
    command.add(file.getFullPathName());
    juce::ChildProcess process;
    // Error output is not requested, so parser messages cannot mix with the attribute values read
    // from standard output.
    if (! process.start(command, juce::ChildProcess::wantStdOut))
        return "<failed>";
    // Reading comes before waiting: it drains the pipe until the child closes it, so a long result
    // cannot fill the pipe and leave the child blocked while this side waits. The exit code is
    // asked for last, once the process has ended.
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(10000);
    if (process.getExitCode() != 0)
        return "<failed>";
    return output.endsWithChar('\n') ? output.dropLastCharacters(1) : output;
}

// The mixer settings of a record whose values differ from the defaults, as the element that a
// show carries.
std::unique_ptr<juce::XmlElement> audioMixerElement()
{
    Info mixer;
    mixer.audioSources[4].phantomPower.set(true);
    mixer.audioSources[4].level.set(-12);
    mixer.audioSources[20].name.set("Guest");
    mixer.mixerSettings.fixedLevel.set(true);
    mixer.autoSwitching.minHold.set(Info::AutoSwitchingMinHold::fast);
    mixer.autoSwitching.links[12].linksMask.set(1ull << 26);
    std::ostringstream out;
    {
        // The inner scope matters: cereal's XML archive writes its document to the stream when it
        // is destroyed, so out holds the complete text only after the closing brace.
        cereal::XMLOutputArchive archive(out);
        saveAudioMixerXml(archive, mixer);
    }
    auto e = juce::XmlDocument::parse(juce::String(out.str()));
    // The archive names its root element itself, while a show carries the mixer settings under the
    // tag AudioMixer, so the element is renamed before it is embedded.
    e->setTagName("AudioMixer");
    return e;
}

// A show with every record the state holds (7 scenes of 10 layers, 25 streams, 7 media buttons,
// 7 overlays, 6 video inputs), a logo and the mixer part.
juce::String fullShow()
{
    juce::XmlElement root("ZblShow");
    root.setAttribute("name", "Concert");
    root.setAttribute("PgmOverlay", "3");
    // The two overlay numbers test both sides of the range: 3 is kept as it stands, while 9 lies
    // beyond the seven overlays and is expected to end up as -1.
    root.setAttribute("PvwOverlay", "9");
    root.setAttribute("PvwScene", "4");
    root.setAttribute("transition", "wipe");
    root.setAttribute("transition_data", "box_tl");
    root.setAttribute("invert_wipe", "true");
    root.setAttribute("transition_time", "750");
    root.setAttribute("switching_mode", "studioLeft");
    root.setAttribute("frameRate", "25");
    root.setAttribute("FtbEnable", "false");
    root.setAttribute("hdmi1_out", "camera2");
    root.setAttribute("hdmi2_out", "");
    root.setAttribute("usb1_uvc_out", "multi");
    root.setAttribute("monitor_level", "fixed");
    root.setAttribute("logoFile", "logo.png");
    root.setAttribute("logoEnable", "true");
    root.setAttribute("logoPosition", "bottomRight");

    auto* inputs = root.createNewChildElement("VideoSources");
    for (int n = 0; n < 6; ++n)
    {
        auto* v = inputs->createNewChildElement("VideoSource");
        v->setAttribute("name", "Input " + juce::String(n + 1));
        // Inputs 0 to 3 become hdmi 1 to 4 and inputs 4 and 5 become uvc 1 and 2, because
        // sub_source starts over after four.
        v->setAttribute("source", n < 4 ? "hdmi" : "uvc");
        v->setAttribute("sub_source", juce::String(n % 4 + 1));
        v->setAttribute("key_mode", "chroma");
        v->setAttribute("eng_a", "0." + juce::String(n + 1));
    }
    auto* scenes = root.createNewChildElement("Scenes");
    for (int n = 0; n < 7; ++n)
    {
        auto* s = scenes->createNewChildElement("Scene");
        s->setAttribute("name", "Scene " + juce::String(n + 1));
        // Layout numbers are one-based in the show and zero-based in the record: scene 0 writes 2
        // and the record must hold 1.
        s->setAttribute("layout", juce::String(n + 2));
        s->setAttribute("border_enable", "true");
        s->setAttribute("border_size", juce::String(n));
        // Gives ff102030 for the first scene up to ff102036 for the last. The check compares the
        // colour's toString with this text character by character, so the spelling has to be the
        // one toString produces.
        s->setAttribute("border_colour", "ff10203" + juce::String(n));
        auto* layers = s->createNewChildElement("VideoLayers");
        for (int L = 0; L < 10; ++L)
        {
            auto* l = layers->createNewChildElement("Layer");
            // Scene and layer digits make each name unique, for example L37 for layer 7 of scene
            // 3, so a layer that lands in the wrong place shows up in the comparison.
            l->setAttribute("name", "L" + juce::String(n) + juce::String(L));
            l->setAttribute("source", "videoInput");
            // One-based input number that wraps over the six inputs: layer 7 writes 2, and the
            // record is expected to hold index 1.
            l->setAttribute("source_file", juce::String(L % 6 + 1));
            // The tenth layer goes without a transform to cover the missing attribute. The other
            // nine differ in the first number of the last group, 0 to 80 in steps of 10.
            if (L != 9)
                l->setAttribute("transform", "0,0,1920,1080|0,0,1,1|" + juce::String(L * 10) + ",0,640,360");
        }
    }
    auto* streams = root.createNewChildElement("Streams");
    for (int b = 0; b < 25; ++b)
    {
        auto* s = streams->createNewChildElement("Stream");
        s->setAttribute("name", "Profile " + juce::String(b + 1));
        s->setAttribute("enabled", b % 2 == 0 ? "true" : "false");
        s->setAttribute("server", "rtmp://example.invalid/" + juce::String(b));
        s->setAttribute("stream_key", "key-" + juce::String(b));
        // Just the first stream asks for high quality, so finding high on the other 24 later
        // proves that the first value was spread over them.
        s->setAttribute("bit_rate", b == 0 ? "stream_high" : "stream_low");
    }
    for (const auto* list : { "MediaFiles", "OverlayFiles" })
    {
        auto* files = root.createNewChildElement(list);
        for (int i = 0; i < 7; ++i)
        {
            auto* f = files->createNewChildElement("File");
            f->setAttribute("name", juce::String(list) + juce::String(i));
            f->setAttribute("file_path", "clip" + juce::String(i) + ".mp4");
            if (juce::String(list) == "MediaFiles")
            {
                f->setAttribute("media_out_end", "0.75");
                f->setAttribute("press_mode", "hold");
                f->setAttribute("next_scene_type", "scene@2");
            }
            else
                f->setAttribute("transition", "cut");
        }
    }
    // The root element takes ownership of the released pointer. The mixer part goes in last
    // because it has to follow another child element to be loaded, as the mixer test below shows.
    root.addChildElement(audioMixerElement().release());
    return root.toString();
}

// The remote under test is itself a record with the show's fields, so tests can read results
// straight from it or from a second record chained to it. GoogleTest builds a new fixture for each
// test, so no state carries over.
class CambrelShowApply : public ::testing::Test
{
protected:
    // Empty text produces a message with no argument at all, not one with an empty string. The
    // remote must report the message as handled in both cases.
    void apply(const juce::String& text)
    {
        juce::OSCMessage m { juce::OSCAddressPattern("/show") };
        if (text.isNotEmpty())
            m.addString(text);
        EXPECT_TRUE(remote.OnOscMessage(m));
    }

    // Declared before the remote, which receives its address: members are destroyed in reverse
    // order, so the connection outlives its user.
    CapturingOscConnection wire;
    CambrelOscRemoteControl remote { {}, &wire };
};

} // namespace

// The message goes to the remote but the results are read from a chained session record, so the
// test covers the propagation along the chain as well as the reading of the show.
TEST_F(CambrelShowApply, AFullShowLandsInTheRecordAsXPathReadsItAndNothingIsSent)
{
    CambrelInfo session;
    chain(remote, session);
    // Drops whatever was captured while chaining, so the emptiness check below speaks only about
    // the show.
    wire.clear();
    const auto text = fullShow();
    juce::TemporaryFile file(".zblx");
    ASSERT_TRUE(file.getFile().replaceWithText(text));
    ASSERT_NE(xmllint({ "--noout" }, file.getFile()), "<failed>");

    apply(text);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(wire.sent.empty()) << wire.lines().front();
    EXPECT_TRUE(wire.sendEnabled.load()) << "sending is back on after the show";

    // One xmllint run per attribute: every value of it, in document order.
    const auto values = [&](const juce::String& path) {
        juce::StringArray out;
        const auto text = xmllint({ "--xpath", path }, file.getFile());
        // Expects one attribute per line: name="Scene 1" yields Scene 1. The text is taken as
        // printed, without resolving XML entities, so show values compared this way should not
        // contain characters that need escaping.
        for (const auto& line : juce::StringArray::fromLines(text))
            if (line.contains("=\""))
                out.add(line.fromFirstOccurrenceOf("=\"", false, false).upToLastOccurrenceOf("\"", false, false));
        return out;
    };
    EXPECT_EQ(session.showName.get(), values("/ZblShow/@name")[0]);

    const auto sceneNames = values("//Scenes/Scene/@name");
    const auto layouts = values("//Scenes/Scene/@layout");
    const auto borderSizes = values("//Scenes/Scene/@border_size");
    const auto borderColours = values("//Scenes/Scene/@border_colour");
    const auto layerNames = values("//Scene/VideoLayers/Layer/@name");
    const auto layerSources = values("//Scene/VideoLayers/Layer/@source_file");
    // The sizes are asserted before the loops because a JUCE string array returns an empty string
    // for an index out of range, which would blur a missing value with an empty one.
    ASSERT_EQ(sceneNames.size(), 7);
    ASSERT_EQ(layerNames.size(), 70);
    for (int n = 0; n < 7; ++n)
    {
        SCOPED_TRACE(n);
        const auto& s = session.scenes[(size_t) n];
        EXPECT_EQ(s.name.get(), sceneNames[n]);
        EXPECT_EQ(s.layout.get() + 1, layouts[n].getIntValue());
        EXPECT_EQ(s.borderSize.get(), borderSizes[n].getIntValue());
        EXPECT_EQ(s.borderColour.get().toString(), borderColours[n]);
        for (int L = 0; L < 10; ++L)
        {
            const auto& l = s.layers[(size_t) L];
            EXPECT_EQ(l.layerIndex.get(), L);
            // XPath returns the layers of all scenes as one flat list in document order, ten per
            // scene, so scene 3, layer 7 is entry 37.
            EXPECT_EQ(l.name.get(), layerNames[n * 10 + L]);
            EXPECT_EQ(l.source.get().index + 1, layerSources[n * 10 + L].getIntValue());
        }
    }
    // Transforms: nine per scene; the last layer has none and keeps the full frame.
    const auto transforms = values("//Scene/VideoLayers/Layer/@transform");
    ASSERT_EQ(transforms.size(), 63);
    for (int n = 0; n < 7; ++n)
        for (int L = 0; L < 10; ++L)
            EXPECT_EQ(session.scenes[(size_t) n].layers[(size_t) L].transform.get(),
                      L == 9 ? Info::TransformInfo {} : parseTransformText(transforms[n * 9 + L]));

    const auto streamNames = values("//Streams/Stream/@name");
    const auto servers = values("//Streams/Stream/@server");
    const auto keys = values("//Streams/Stream/@stream_key");
    const auto enabled = values("//Streams/Stream/@enabled");
    ASSERT_EQ(streamNames.size(), 25);
    for (int b = 0; b < 25; ++b)
    {
        const auto& s = session.streams[(size_t) b];
        EXPECT_EQ(s.index.get(), b);
        EXPECT_EQ(s.name.get(), streamNames[b]);
        EXPECT_EQ(s.server.get(), servers[b]);
        EXPECT_EQ(s.streamKey.get(), keys[b]);
        EXPECT_EQ(s.enabled.get(), enabled[b] == "true");
        EXPECT_EQ(s.bitRate.get(), Info::StreamQuality::high) << "the first profile's quality is forced onto all";
    }
    const auto mediaNames = values("//MediaFiles/File/@name");
    const auto overlayPaths = values("//OverlayFiles/File/@file_path");
    ASSERT_EQ(mediaNames.size(), 7);
    for (int i = 0; i < 7; ++i)
    {
        const auto& m = session.mediaScenes[(size_t) i];
        EXPECT_EQ(m.name.get(), mediaNames[i]);
        EXPECT_FLOAT_EQ(m.media_out_end.get(), 0.75f);
        EXPECT_EQ(m.press_mode.get(), ZoppaPad::PressModeType::hold);
        // The show's text scene@2 must arrive as this pair, with the 2 after the sign as its
        // second value.
        EXPECT_EQ(m.next_scene_type.get(), (MediaPlayMode { 3, 2 }));
        const auto& o = session.overlayScenes[(size_t) i];
        EXPECT_EQ(o.file_path.get(), overlayPaths[i]);
        EXPECT_FALSE(o.transition.get());
    }
    const auto inputNames = values("//VideoSources/VideoSource/@name");
    for (int n = 0; n < 6; ++n)
    {
        const auto& v = session.videoSources[(size_t) n];
        EXPECT_EQ(v.name.get(), inputNames[n]);
        EXPECT_EQ(v.keyMode.get(), Info::KeyModeType::chroma);
        // The source types are numbered through both kinds: hdmi 1 to 4 give 0 to 3, uvc 1 gives 4
        // and uvc 2 gives 5.
        EXPECT_EQ((int) v.sourceType.get(), n < 4 ? n : n % 4 + 4);
    }
    EXPECT_EQ(session.pgmOverlay.get(), 3);
    EXPECT_EQ(session.pvwOverlay.get(), -1);
    EXPECT_EQ(session.pvwScene.get(), 4);
    EXPECT_EQ(session.transition.get(), Info::TransitionType::wipe);
    EXPECT_EQ(session.transitionData.get(), Info::TransitionSubType::boxTopLeft);
    EXPECT_TRUE(session.invertWipe.get());
    EXPECT_EQ(session.transitionTime.get(), 750);
    EXPECT_EQ(session.switchingMode.get(), Info::SwitchingModeType::studioLeft);
    EXPECT_EQ(session.frameRate.get(), 25);
    EXPECT_FALSE(session.ftbEnable.get());
    EXPECT_EQ(session.hdmiOut1.get(), Info::HdmiOutputType::camera2);
    EXPECT_EQ(session.hdmiOut2.get(), Info::HdmiOutputType::program) << "an empty output is left alone";
    EXPECT_EQ(session.usbOut.get(), Info::HdmiOutputType::multi);
    EXPECT_EQ(session.logo.logoFile.get(), "logo.png");
    EXPECT_TRUE(session.logo.logoEnable.get());
    EXPECT_EQ(session.logo.logoPosition.get(), Info::LogoJustification::bottomRight);
    EXPECT_EQ(session.streamBitRate.get(), Info::StreamQuality::high);

    // The mixer part.
    EXPECT_TRUE(session.mixerSettings.fixedLevel.get());
    EXPECT_TRUE(session.audioSources[4].phantomPower.get());
    EXPECT_EQ(session.audioSources[4].level.get(), -12);
    EXPECT_EQ(session.audioSources[20].name.get(), "Guest");
    EXPECT_EQ(session.autoSwitching.minHold.get(), Info::AutoSwitchingMinHold::fast);
    EXPECT_EQ(session.autoSwitching.links[12].linksMask.get(), 1ull << 26);

    // Afterwards changes are sent again.
    session.frameRate.set(30);
    // Comparing the whole list also proves that nothing held back during the show is sent late:
    // the new frame rate is the single message.
    EXPECT_EQ(wire.lines(), (std::vector<std::string> { "/show/frameRate i:30" }));
    // The session is local while the remote belongs to the fixture and lives longer, so the link
    // is cut before the session goes out of scope.
    unchain(remote, session);
}

TEST_F(CambrelShowApply, AnEmptyShowAppliesTheDefaults)
{
    // These fields start with values other than the ones expected afterwards, so a reset is
    // visible. The mixer flag and the HDMI output are set for the opposite reason: they must
    // survive.
    remote.scenes[2].layers[3].layerIndex.set(3);
    remote.frameRate.set(30);
    remote.ftbEnable.set(false);
    remote.streams[0].index.set(0);
    remote.mixerSettings.fixedLevel.set(true);
    remote.hdmiOut1.set(Info::HdmiOutputType::bypass);
    wire.clear();
    apply({});
    EXPECT_TRUE(wire.sent.empty());
    EXPECT_EQ(remote.showName.get(), "Default");
    EXPECT_EQ(remote.scenes[2].layers[3].layerIndex.get(), -1);
    EXPECT_EQ(remote.frameRate.get(), 60);
    EXPECT_TRUE(remote.ftbEnable.get());
    EXPECT_EQ(remote.transitionTime.get(), 500);
    EXPECT_EQ(remote.transition.get(), Info::TransitionType::fade);
    EXPECT_EQ(remote.streams[0].index.get(), -1);
    EXPECT_EQ(remote.streamBitRate.get(), Info::StreamQuality::medium);
    EXPECT_TRUE(remote.mixerSettings.fixedLevel.get()) << "no mixer part, no change";
    // A show without an output entry leaves the output as it was, unlike the frame rate, which
    // falls back from 30 to 60.
    EXPECT_EQ(remote.hdmiOut1.get(), Info::HdmiOutputType::bypass);
    EXPECT_EQ(remote.pgmOverlay.get(), 0);
}

TEST_F(CambrelShowApply, MixerPartOnlyAfterTheFirstChildAndDroppedWhenMalformed)
{
    struct Case { const char* name; juce::String text; bool loaded; };
    // The XML header is left out because a declaration is allowed only at the start of a document,
    // and this text is placed inside another element.
    auto mixer = audioMixerElement()->toString(juce::XmlElement::TextFormat().withoutHeader());
    // The cases pin down what counts as a preceding child: another element does, while text and
    // comments do not. So text followed by the mixer part still leaves it unloaded, and text
    // around a Scenes element does not prevent loading.
    const Case cases[] {
        { "first child", "<ZblShow>" + mixer + "<Scenes/></ZblShow>", false },
        { "second child", "<ZblShow><Scenes/>" + mixer + "</ZblShow>", true },
        { "first child after text", "<ZblShow>text" + mixer + "<Scenes/></ZblShow>", false },
        { "first child after text and a comment", "<ZblShow>text<!-- c -->" + mixer + "</ZblShow>", false },
        { "second child after text", "<ZblShow>text<Scenes/>more" + mixer + "</ZblShow>", true },
        { "malformed", "<ZblShow><Scenes/><AudioMixer><version>x</version></AudioMixer></ZblShow>", false },
        { "no children", "<ZblShow/>", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own connection and remote, so a flag set by a case that loads cannot
        // leak into the next one.
        CapturingOscConnection w;
        CambrelOscRemoteControl r { {}, &w };
        juce::OSCMessage m { juce::OSCAddressPattern("/show") };
        m.addString(c.text);
        r.OnOscMessage(m);
        // The fixed level flag is off by default and on in the mixer element, so it alone tells
        // whether the part was loaded. Sending must be enabled again in every case, the malformed
        // one included.
        EXPECT_EQ(r.mixerSettings.fixedLevel.get(), c.loaded);
        EXPECT_TRUE(w.sendEnabled.load());
        EXPECT_TRUE(w.sent.empty());
    }
}

TEST_F(CambrelShowApply, ExtraRecordsAreNotApplied)
{
    juce::XmlElement root("ZblShow");
    auto* files = root.createNewChildElement("MediaFiles");
    // Nine files meet seven media slots, and twelve layers below meet ten layer slots.
    for (int i = 0; i < 9; ++i)
        files->createNewChildElement("File")->setAttribute("name", "m" + juce::String(i));
    auto* scenes = root.createNewChildElement("Scenes");
    auto* layers = scenes->createNewChildElement("Scene")->createNewChildElement("VideoLayers");
    for (int L = 0; L < 12; ++L)
        layers->createNewChildElement("Layer")->setAttribute("name", "l" + juce::String(L));
    apply(root.toString());
    // The last slot must hold the record of its own position, m6 here and l9 below, which shows
    // that the surplus entries did not overwrite it.
    EXPECT_EQ(remote.mediaScenes[6].name.get(), "m6");
    EXPECT_EQ(remote.scenes[0].layers[9].name.get(), "l9");
    EXPECT_EQ(remote.scenes[0].layers[9].layerIndex.get(), 9);
}
