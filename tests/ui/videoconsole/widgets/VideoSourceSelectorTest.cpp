// The layer source picker: the menu built from the console's inputs and media clips, the ids
// it accepts, the rule of one video clip per composition, what a choice writes, and the menu
// closed by a change of console.
#include "ui/videoconsole/widgets/VideoSourceSelector.h"

#include "support/MessageLoop.h"
#include "ui/videoconsole/sceneeditor/SceneEditorRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// The base is built first, so the picker can take its session and target, and notices is declared
// before the picker that receives it. Members are destroyed in reverse order, so heardLink
// disconnects before the vector its handler appends to is gone.
struct PickerRig : SceneEditorRig
{
    PickerRig() { target.set(sceneEditorDesk); }
    sigslot::signal_st<juce::String> notices;
    std::vector<juce::String> heard;
    sigslot::scoped_connection heardLink = notices.connect([this](const juce::String& t) { heard.push_back(t); });
    LayerSourceSelector picker { *session, target, notices };

    // The slot k counts from zero, while source texts count from one and menu ids from 14: slot 0
    // is text "1" and id 14, slot 6 is text "7" and id 20.
    void media(int k, const juce::String& name, const juce::String& path)
    {
        console().mediaScenes[(size_t) k].name.set(name);
        console().mediaScenes[(size_t) k].file_path.set(path);
    }
    // For an input or a media button the text is a number counted from one, so "2" gives index 1.
    // A file path that starts with a letter has no leading number: getIntValue returns 0 and the
    // index becomes -1.
    void layerShows(int scene, int layer, MultiLayerSource::Type type, const juce::String& text)
    {
        auto& l = console().scenes[(size_t) scene].layers[(size_t) layer];
        l.layerIndex.set(layer);
        l.source.set({ type, text.getIntValue() - 1, text });
    }
};

// "text=id/enabled" of every entry of `menu`, sub-menus as "name[...]".
juce::String describe(const juce::PopupMenu& menu)
{
    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        // The sub-menu is tested first and described by recursion, so a disabled one without
        // entries reads "MEDIA(off)[]". An entry with a custom component is reduced to its id,
        // which leaves its wording out of the comparison.
        const auto& item = it.getItem();
        if (item.subMenu != nullptr)
            items.add(item.text + (item.isEnabled ? "" : "(off)") + "[" + describe(*item.subMenu) + "]");
        else if (item.customComponent != nullptr)
            items.add("hint=" + juce::String(item.itemID));
        else
            items.add(item.text + "=" + juce::String(item.itemID) + (item.isEnabled ? "" : "(off)"));
    }
    return items.joinIntoString(", ");
}

} // namespace

TEST(LayerSourceSelectorMenu, ListsTheInputsAndTheClipsThatCanBeShown)
{
    PickerRig rig;
    rig.picker.layerIndex = 0;
    rig.picker.BuildMenu();
    EXPECT_EQ(describe(rig.picker.menu),
              "INPUTS[CAM-1=1, CAM-2=2, CAM-3=3, CAM-4=4, CAM-5=5, CAM-6=6], MEDIA(off)[], hint=22");

    rig.console().videoSources[1].name.set("Desk");
    rig.media(0, "Intro", "/media/intro.mp4");
    rig.media(1, "Jingle", "/media/jingle.WAV");
    rig.media(2, "Empty", "/");
    rig.media(3, "Logo", "/media/logo.png");
    rig.media(6, "Talk", "/media/talk.wav");
    // The second build replaces the first menu rather than adding to it. Both sound files are left
    // out whatever the case of their extension, as is the slot whose path is just "/". An id
    // follows the slot and not the place in the list: Logo is listed second but sits in slot 3,
    // hence 14 + 3 = 17.
    rig.picker.BuildMenu();
    EXPECT_EQ(describe(rig.picker.menu),
              "INPUTS[CAM-1=1, Desk=2, CAM-3=3, CAM-4=4, CAM-5=5, CAM-6=6], MEDIA[Intro=14, Logo=17], hint=22");

    // Without a layer the picker opens nothing.
    rig.picker.layerIndex = -1;
    rig.picker.BuildMenu();
    EXPECT_EQ(rig.picker.menu.getNumItems(), 0);
}

TEST(LayerSourceSelectorMenu, ItemsAre119WideUnderSixtyFourPixelsOfTextAnd41High)
{
    VideoSourceSelector::LookAndFeel look;
    int w = 0, h = 0;
    look.getIdealPopupMenuItemSize("CAM-1", false, 20, w, h);
    EXPECT_EQ(w, 119);
    EXPECT_EQ(h, 41);
    // The second argument marks a separator, which is 2 pixels high.
    look.getIdealPopupMenuItemSize("", true, 20, w, h);
    EXPECT_EQ(h, 2);
    const juce::String longName = "A VERY LONG INPUT NAME INDEED";
    look.getIdealPopupMenuItemSize(longName, false, 20, w, h);
    // The width is the text rounded up plus 56, but at least 119, so the minimum holds for texts
    // up to 119 - 56 = 63 pixels.
    EXPECT_EQ(w, (int) std::ceil(look.getPopupMenuFont().getStringWidthFloat(longName)) + 56);
}

TEST(LayerSourceSelectorRule, AllowsOneVideoClipPerComposition)
{
    using T = MultiLayerSource::Type;
    PickerRig rig;
    rig.media(0, "Intro", "/media/intro.mp4");
    rig.media(1, "Logo", "/media/logo.png");
    rig.media(2, "Outro", "/media/OUTRO.MP4");
    rig.layerShows(2, 0, T::mediaButton, "1");
    rig.layerShows(2, 1, T::videoInput, "2");
    rig.layerShows(4, 0, T::mediaFile, "C:\\clips\\walk.mp4");
    std::map<int, CambrelInfo::PipLayoutElement> pip;
    // Element 0 of the layout shows slot 2, whose upper-case .MP4 must count as video for the
    // layout cases below to be refused.
    pip[0] = { T::mediaButton, "3" };
    pip[1] = { T::videoInput, "1" };
    rig.console().pipLayout.set(pip);
    const juce::String refused = "ONLY ONE VIDEO CLIP PER SCENE";
    struct Case
    {
        const char* what;
        T type;
        juce::String text;
        int scene, layer;
        juce::String expected;
    };
    // An empty expected text means the choice is allowed, and scene -1 stands for the layout. The
    // layer being changed is left out of the search, so it may take its own clip again, while the
    // same clip on a second layer is refused like a different one.
    const Case cases[] = {
        { "a second clip in scene 2", T::mediaButton, "3", 2, 1, refused },
        { "the same clip again on the layer that shows it", T::mediaButton, "1", 2, 0, "" },
        { "the same clip on another layer", T::mediaButton, "1", 2, 1, refused },
        { "a still image beside the clip", T::mediaButton, "2", 2, 1, "" },
        { "an input beside the clip", T::videoInput, "4", 2, 1, "" },
        { "a dropped video file beside a clip", T::mediaFile, "clip.Mp4", 2, 3, refused },
        { "a file with folders in another layer counts by its name", T::mediaButton, "1", 4, 1, refused },
        { "the layout: a clip beside element 0's clip", T::mediaButton, "1", -1, 1, refused },
        { "the layout: element 0 itself", T::mediaButton, "1", -1, 0, "" },
        { "a media button out of range", T::mediaButton, "9", 2, 1, "" },
        { "a scene that does not exist", T::mediaButton, "1", 12, 1, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayerSourceSelector::ResolveSourceName(rig.console(), c.type, c.text, c.scene, c.layer), c.expected)
            << c.what;
}

TEST(LayerSourceSelectorChoice, WritesTheLayerOrAsksForTheLayoutElementAndAcceptsOnlyRealIds)
{
    using T = MultiLayerSource::Type;
    PickerRig rig;
    rig.media(0, "Intro", "/media/intro.mp4");
    rig.media(6, "Last", "/media/last.png");
    auto& layer = rig.console().scenes[3].layers[1];
    layer.layerIndex.set(1);
    int changes = 0;
    layer.source.changed.connect([&changes](const MultiLayerSource&) { ++changes; });
    // The indices are set before each choice because an accepted one resets both to -1.
    auto choose = [&rig](int scene, int layerIndex, int id) {
        rig.picker.sceneIndex = scene;
        rig.picker.layerIndex = layerIndex;
        rig.picker.OnItemChosen(id);
    };

    // Input ids start at 1, so id 4 is index 3 with the text "4".
    choose(3, 1, 4);
    EXPECT_EQ(layer.source.get(), (MultiLayerSource { T::videoInput, 3, "4" }));
    EXPECT_EQ(rig.picker.sceneIndex, -1);
    EXPECT_EQ(rig.picker.layerIndex, -1);
    choose(3, 1, 4);
    EXPECT_EQ(changes, 1) << "the source the layer has already";
    // Media ids start at 14, so id 20 is index 6 with the text "7", the last slot.
    choose(3, 1, 20);
    EXPECT_EQ(layer.source.get(), (MultiLayerSource { T::mediaButton, 6, "7" }));
    // 21 would name an eighth media button, 22 is the hint: neither writes, the indices stay.
    for (int id : { 0, 7, 13, 21, 22 })
    {
        choose(3, 1, id);
        EXPECT_EQ(rig.picker.layerIndex, 1) << id;
    }
    // The two changes are those of ids 4 and 20; the repeated choice and the five rejected ids
    // added none.
    EXPECT_EQ(changes, 2);

    std::vector<std::pair<int, CambrelInfo::PipLayoutElement>> asked;
    rig.console().pipLayoutElementRequest.connect(
        [&asked](std::pair<int, CambrelInfo::PipLayoutElement> p) { asked.push_back(p); });
    // With scene -1 the choice goes out as a request carrying the element's index and the source,
    // here element 2 and slot 0.
    choose(-1, 2, 14);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, 2);
    EXPECT_EQ(asked[0].second, (CambrelInfo::PipLayoutElement { T::mediaButton, "1" }));

    // A second clip is refused on the notice, and the layer keeps its source.
    rig.console().scenes[3].layers[0].layerIndex.set(0);
    rig.console().scenes[3].layers[0].source.set({ T::mediaButton, 0, "1" });
    choose(3, 1, 14);
    // The comparison is with the whole list, so it also proves that no earlier choice in this test
    // raised a notice.
    EXPECT_EQ(rig.heard, std::vector<juce::String> { "ONLY ONE VIDEO CLIP PER SCENE" });
    EXPECT_EQ(layer.source.get(), (MultiLayerSource { T::mediaButton, 6, "7" }));
}

TEST(LayerSourceSelectorChoice, WritesNothingWhileNoConsoleIsBound)
{
    PickerRig rig;
    rig.target.set(BaseSessionInfo::noDevice);
    int writes = 0;
    // Every layer of every scene is watched, so a write to a wrong layer would be counted too.
    for (auto& scene : rig.console().scenes)
        for (auto& layer : scene.layers)
            layer.source.changed.connect([&writes](const MultiLayerSource&) { ++writes; });
    rig.picker.sceneIndex = 0;
    rig.picker.layerIndex = 0;
    // Id 2 is a valid input, so only the unbound console can be the reason that nothing is
    // written. Unlike a rejected id, this choice still resets the layer index.
    rig.picker.OnItemChosen(2);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(rig.picker.layerIndex, -1);
}

TEST(LayerSourceSelectorMenu, ChoosingAnotherConsoleClosesTheOpenMenuWithoutAChoice)
{
    PickerRig rig;
    juce::Component anchor;
    anchor.setBounds(100, 100, 200, 24);
    anchor.addToDesktop(0);
    anchor.setVisible(true);
    rig.picker.layerIndex = 0;
    rig.picker.sceneIndex = 0;
    rig.console().scenes[0].layers[0].layerIndex.set(0);
    rig.picker.ShowAt(&anchor);
    EXPECT_TRUE(rig.picker.shown.get());
    // The flag is up as soon as ShowAt returns, but the menu becomes modal only once messages are
    // pumped. Waiting for it here makes sure the change of console meets a menu that is really
    // open.
    ASSERT_TRUE(pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
    rig.target.set(BaseSessionInfo::noDevice);
    ASSERT_TRUE(pumpUntil([&rig] { return ! rig.picker.shown.get(); }));
    // The source still has its default value, so the forced closing was not taken for a choice.
    EXPECT_EQ(rig.console().scenes[0].layers[0].source.get(), MultiLayerSource {});
    EXPECT_TRUE(pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
}
