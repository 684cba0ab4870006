// Reading the mixer part of a show into the state record.
#include "videoconsole/mixer/AudioMixerXml.h"
#include "videoconsole/mixer/PropertyBridge.h"
#include "videoconsole/model/CambrelInfo.h"

#include <cereal/archives/xml.hpp>
#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string autoSwitchItem(bool enabled, int priority, unsigned long long mask)
{
    return "<item><enabled>" + std::string(enabled ? "true" : "false") + "</enabled><priority>"
           + std::to_string(priority) + "</priority><links_mask>" + std::to_string(mask) + "</links_mask></item>";
}

std::string mixerXml(const std::string& version, int items, const std::string& extraSetting = {})
{
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cereal><version>" + version + "</version>"
                    "<audiosettings><version>9</version><phones1type>1</phones1type><phones2type>2</phones2type>"
                    "<rec_multi>1</rec_multi><usb_multi>2</usb_multi><rec_bypass_proc>true</rec_bypass_proc>"
                    "<usb_bypass_proc>false</usb_bypass_proc><hdmi_out_enabled>false</hdmi_out_enabled>"
                    "<fixed_level>true</fixed_level><pgm_record_mode>1</pgm_record_mode>"
                    "<outputmixselections><v>2</v><v>2</v></outputmixselections>"
                    "<scenes_audio_masks><v>5</v><v>6</v><v>1</v><v>1</v><v>1</v><v>1</v><v>1</v><v>99</v></scenes_audio_masks>"
                    "<media_audio_masks><v>7</v></media_audio_masks>"
                    "<inputs_audio_masks><v>18446744073709551615</v></inputs_audio_masks>"
                    + extraSetting + "</audiosettings>"
                    "<autoswitching><version>1</version><min_hold>2</min_hold><autoswitch_items>";
    for (int k = 0; k < items; ++k)
        s += autoSwitchItem(k % 2 == 0, 2, (unsigned long long) k + 100);
    return s + "</autoswitch_items></autoswitching></cereal>";
}

void load(const std::string& xml, CambrelInfo& info)
{
    std::istringstream in(xml);
    cereal::XMLInputArchive archive(in);
    loadAudioMixerXml(archive, info);
}

} // namespace

TEST(AudioMixerXml, ReadsSettingsAndTheFirstThirteenSwitchingLinks)
{
    CambrelInfo info;
    load(mixerXml("6", 15), info);
    EXPECT_EQ(info.version, 6);
    const auto& m = info.mixerSettings;
    EXPECT_EQ(m.phones1Type.get(), CambrelInfo::HeadphoneType::highSensitivity);
    EXPECT_EQ(m.usbMulti.get(), CambrelInfo::MultitrackType::postFader);
    EXPECT_TRUE(m.recBypassProc.get());
    EXPECT_FALSE(m.hdmiOutEnabled.get());
    EXPECT_EQ(m.pgmRecordMode.get(), CambrelInfo::PgmRecordQuality::high);
    EXPECT_EQ(m.outputMixSelections[1].get(), CambrelInfo::OutputMixSelection::custom);
    EXPECT_EQ(m.outputMixSelections[4].get(), CambrelInfo::OutputMixSelection::mixMinus); // not in the file
    EXPECT_EQ(m.sceneAudioMasks[1]->get(), 6u);
    EXPECT_EQ(m.sceneAudioMasks.size(), 7u); // the eighth mask is dropped
    EXPECT_EQ(m.inputAudioMasks[0]->get(), ~0ull);
    EXPECT_EQ(info.autoSwitching.minHold.get(), CambrelInfo::AutoSwitchingMinHold::fast);
    EXPECT_TRUE(info.autoSwitching.links[12].enabled.get());
    EXPECT_EQ(info.autoSwitching.links[12].linksMask.get(), 112u);
    EXPECT_EQ(info.autoSwitching.links[3].priority.get(), CambrelInfo::AutoSwitchingPriority::high);
}

TEST(AudioMixerXml, LinksWithoutAnItemKeepTheirValues)
{
    CambrelInfo info;
    info.autoSwitching.links[5].linksMask.set(42);
    load(mixerXml("5", 2), info);
    EXPECT_EQ(info.autoSwitching.links[1].linksMask.get(), 101u);
    EXPECT_EQ(info.autoSwitching.links[5].linksMask.get(), 42u);
}

// A show stores its mixer sources before the settings; their layout is not read here, and a
// section of any shape there must not stop the settings after it.
TEST(AudioMixerXml, TheSourcesSectionIsSkipped)
{
    std::string xml = mixerXml("6", 2);
    const std::string sources = "<audiosources><size dynamic=\"true\"/><value0><gain>12</gain><mute>true</mute>"
                                "<name>Mic 1</name></value0><value1><gain>3</gain></value1></audiosources>";
    xml.insert(xml.find("<audiosettings>"), sources);
    CambrelInfo info;
    info.audioSources[0].name.set("kept");
    load(xml, info);
    EXPECT_EQ(info.version, 6);
    EXPECT_EQ(info.mixerSettings.phones1Type.get(), CambrelInfo::HeadphoneType::highSensitivity);
    EXPECT_EQ(info.autoSwitching.links[1].linksMask.get(), 101u);
    EXPECT_EQ(info.audioSources[0].name.get(), "kept");
}

TEST(AudioMixerXml, MalformedInputIsAClearErrorNotACrash)
{
    const std::string cases[] {
        mixerXml("abc", 1),
        mixerXml("99999999999999999999", 1),
        "<?xml version=\"1.0\"?>\n<cereal><version>5</version></cereal>",
        "<?xml version=\"1.0\"?>\n<cereal><version>5</version><audiosettings/></cereal>",
    };
    for (const auto& xml : cases)
    {
        CambrelInfo info;
        EXPECT_THROW(load(xml, info), cereal::Exception) << xml.substr(0, 80);
    }
}

// ---- Bridges ------------------------------------------------------------------------------

namespace {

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
    Property_Base<int> p { 0 };
    RecordingBridge bridge(p);
    bridge.fromRemote = [](juce::String s) { return s.getIntValue(); };
    int othersHeard = 0;
    p.changed.connect([&](int) { ++othersHeard; });

    bridge.SetFromRemote("7");
    EXPECT_EQ(p.get(), 7);
    EXPECT_TRUE(bridge.sent.empty());
    EXPECT_EQ(othersHeard, 1);

    p.set(8);
    EXPECT_EQ(bridge.sent, std::vector<int> { 8 });

    bridge.fromRemote = nullptr; // a missing conversion throws, and the bridge keeps sending
    EXPECT_THROW(bridge.SetFromRemote("9"), std::bad_function_call);
    p.set(10);
    EXPECT_EQ(bridge.sent, (std::vector<int> { 8, 10 }));
}

TEST(PropertyBridge, DestroyingTheBridgeLeavesThePropertyClean)
{
    Property_Base<int> p { 0 };
    const auto before = p.changed.slot_count();
    {
        RecordingBridge bridge(p);
        EXPECT_EQ(p.changed.slot_count(), before + 1);
    }
    EXPECT_EQ(p.changed.slot_count(), before);
    p.set(3);
}
