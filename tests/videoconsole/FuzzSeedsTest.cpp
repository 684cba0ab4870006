// The inputs the fuzz programs of the show reader, the show applier and the discovery reply start
// from (fuzz/seeds/show, fuzz/seeds/discovery), checked against what makes them: shows as our own
// writer writes them (the shows the tests' simulated console sends, and one that holds every
// record and field the applier reads, each record as a console fills it), and the answers of the
// simulated console's discovery side. Each stays within the programs' input length, so that a run
// starts from the whole of it. Run with TESSIV_REGENERATE_FIXTURES=1 to write them again.
#include "videoconsole/discovery/DiscoveredDevice.h"
#include "videoconsole/show/ZblShow.h"

#include "support/SimulatedConsoleDiscovery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using tessiv::test::SimulatedConsoleDiscovery;

namespace {

// The length the programs take their inputs up to (tests/videoconsole/CMakeLists.txt).
constexpr std::size_t longestInput = 4096;

const juce::File seedsFolder = juce::File(TESSIV_TEST_SOURCE_DIR).getChildFile("videoconsole/fuzz/seeds");

// A show the way a console keeps one: two cameras (one keyed), three scenes of up to three
// layers, two stream profiles, media clips and overlays, and the show's own settings.
const char* const completeShow = R"(<ZblShow name="Sunday Service" PvwScene="1" PgmOverlay="0" PvwOverlay="-1"
  transition="wipe" transition_data="wipeLeft" invert_wipe="false" transition_time="750" switching_mode="preview"
  frameRate="30" FtbEnable="false" hdmi1_out="program" hdmi2_out="multi" usb1_uvc_out="preview" monitor_level="fixed"
  logoFile="logo.png" logoEnable="true" logoPosition="bottomRight">
 <VideoSources>
  <VideoSource name="Pulpit" source="hdmi" sub_source="1" standard="1080p30" key_mode="none"/>
  <VideoSource name="Choir" source="hdmi" sub_source="2" standard="1080p30" key_mode="chroma" key_advanced="true"
    bkg_source="mediaFile" source_file="backdrop.png" chroma_key_colour="#00FF00" eng_hue="120" eng_a="0.45"
    eng_b="0.3" eng_key_lift="0.1" eng_key_gain="1.2" eng_luma_sup="0.5" eng_luma_comp="0.2" eng_mask_x="0"
    eng_mask_y="0" eng_mask_w="1920" eng_mask_h="1080" eng_key_bypass="false"/>
 </VideoSources>
 <Scenes>
  <Scene name="Welcome" layout="0" border_enable="false" border_size="0" border_colour="#FFFFFF">
   <VideoLayers>
    <Layer name="Pulpit" source="videoInput" source_file="1" transform="0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080"/>
   </VideoLayers>
  </Scene>
  <Scene name="Picture in picture" layout="3" border_enable="true" border_size="4" border_colour="#FF0055">
   <VideoLayers>
    <Layer name="Pulpit" source="videoInput" source_file="1" transform="0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080"/>
    <Layer name="Choir" source="videoInput" source_file="2" transform="0 0 1920 1080 | 0 0 1920 1080 | 1300 700 560 315"/>
    <Layer name="Lyrics" source="mediaFile" source_file="lyrics.png" transform="0 0 1920 1080 | 0 0 1920 1080 | 0 800 1920 280"/>
   </VideoLayers>
  </Scene>
  <Scene name="Intro clip" layout="0">
   <VideoLayers>
    <Layer name="Intro" source="mediaFile" source_file="intro.mp4"/>
   </VideoLayers>
  </Scene>
 </Scenes>
 <Streams>
  <Stream name="Church channel" server="rtmp://live.example.invalid/app" stream_key="abcd-1234" bit_rate="stream_high" enabled="true"/>
  <Stream name="Backup" server="rtmps://backup.example.invalid:443/live" stream_key="" bit_rate="stream_medium" enabled="false"/>
 </Streams>
 <MediaFiles>
  <File name="Intro" file_path="intro.mp4" media_in_start="0" media_in_end="500" media_out_start="9500" media_out_end="10000"
    press_mode="once" replay="false" next_scene_type="scene"/>
  <File name="Bells" file_path="media/bells.wav" media_in_start="0" media_in_end="0" media_out_start="0" media_out_end="0"
    press_mode="loop" replay="true" next_scene_type="none"/>
 </MediaFiles>
 <OverlayFiles>
  <File name="Lower third" file_path="lower-third.png" transform="0 0 1920 1080 | 0 0 1920 1080 | 0 760 1920 320"
    transition="fade" transition_time="500"/>
 </OverlayFiles>
 <ImageFiles><File name="backdrop.png"/><File name="lyrics.png"/></ImageFiles>
</ZblShow>)";

// The shows of the tests' simulated console: the one it sends unless told otherwise, and those the
// media library's and the hostile console's tests give it.
const std::map<juce::String, juce::String> simulatedConsoleShows {
    { "default", "<ZblShow name=\"Default\"/>" },
    { "evening",
      "<ZblShow name=\"Evening\"><VideoSources>"
      "<VideoSource name=\"Host\" standard=\"1080p60\" key_mode=\"chroma\" eng_key_bypass=\"false\"/>"
      "<VideoSource name=\"Guest\" standard=\"1080p60\" key_mode=\"none\"/>"
      "</VideoSources><Scenes><Scene name=\"Talk\" layout=\"0\"><VideoLayers>"
      "<Layer source=\"videoInput\" source_file=\"2\" transform=\"0 0 1920 1080 | 0 0 1920 1080 | 200 200 400 300\"/>"
      "</VideoLayers></Scene></Scenes></ZblShow>" },
    { "concert",
      "<ZblShow name=\"Concert\"><Scenes><Scene name=\"Talk\" layout=\"0\"><VideoLayers>"
      "<Layer source=\"videoInput\" source_file=\"1\" transform=\"0 0 1920 1080 | 0 0 1920 1080 | 200 200 400 300\"/>"
      "<Layer source=\"videoInput\" source_file=\"2\" transform=\"0 0 1920 1080 | 0 0 1920 1080 | 1000 600 400 300\"/>"
      "</VideoLayers></Scene></Scenes></ZblShow>" },
};

// Each seed by its file name.
std::map<juce::String, std::string> generatedSeeds()
{
    std::map<juce::String, std::string> seeds;
    auto shows = simulatedConsoleShows;
    shows.emplace("complete", completeShow);
    for (const auto& [name, xml] : shows)
    {
        ZblShow show;
        if (const auto why = show.ReadText(xml); why.isNotEmpty())
            ADD_FAILURE() << name << ": " << why;
        seeds["show/" + name + ".zblx"] = show.ToText().toStdString();
    }
    seeds["discovery/studio-desk"] = SimulatedConsoleDiscovery::reply("Studio Desk", "ZBL-0085", "1.2.0.900");
    seeds["discovery/model-1"] = SimulatedConsoleDiscovery::reply("Desk A", "ZB1", "1.2.0.900", "device_model=\"1\"");
    seeds["discovery/simulator"] =
        SimulatedConsoleDiscovery::reply("Simulated Desk", "ZBL-0001", "1.2.0.900", "simulator=\"1\"");
    seeds["discovery/beta"] = SimulatedConsoleDiscovery::reply("Desk B", "ZB2", "1.3.0.1020",
                                                               "updateMode=\"beta-version\" device_model=\"2\"");
    return seeds;
}

} // namespace

TEST(FuzzSeeds, AreWhatOurWriterAndTheSimulatedConsoleMake)
{
    const auto seeds = generatedSeeds();
    const bool regenerate = std::getenv("TESSIV_REGENERATE_FIXTURES") != nullptr;
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        const auto file = seedsFolder.getChildFile(name);
        if (regenerate)
        {
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
        }
        juce::MemoryBlock stored;
        ASSERT_TRUE(file.loadFileAsData(stored)) << "run with TESSIV_REGENERATE_FIXTURES=1 to write it";
        EXPECT_EQ(stored.toString().toStdString(), bytes);
        EXPECT_LE(bytes.size(), longestInput);

        // Each is an input its program takes whole.
        if (name.startsWith("show/"))
        {
            ZblShow show;
            EXPECT_EQ(show.ReadBytes(bytes.data(), bytes.size()), "");
            EXPECT_FALSE(show.IsEmpty());
        }
        else
        {
            EXPECT_TRUE(DiscoveredDevice::parseReply(bytes.data(), bytes.size()).has_value());
        }
    }
    // Nothing else lies in the seeds' folders.
    for (const char* folder : { "show", "discovery" })
        for (const auto& f : seedsFolder.getChildFile(folder).findChildFiles(juce::File::findFilesAndDirectories, false))
            EXPECT_EQ(seeds.count(juce::String(folder) + "/" + f.getFileName()), 1u) << f.getFullPathName();
}
