// The switch-to and key-background buttons: their pickers' menus and what a choice writes into
// the console, the text each button shows for the stored value, the key background's media drops,
// and the drop highlight drawn while a media item hovers.
#include "ui/videoconsole/widgets/KeyBgButton.h"
#include "ui/videoconsole/widgets/SwitchToButton.h"

#include "support/MessageLoop.h"
#include "support/PixelProbe.h"
#include "ui/videoconsole/sceneeditor/SceneEditorRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace sourcebuttons {

using T = MultiLayerSource::Type;

// Sets up a console with numbered inputs, plus one loose VideoSource for the key background button
// to edit. The tests use these positions: inputs 0 to 5, scenes 0 to 6 and clips 0 to 6, all
// counted from zero.
struct ButtonsRig : SceneEditorRig
{
    ButtonsRig()
    {
        // The target comes first, so that console() below has a selected console to work on.
        target.set(sceneEditorDesk);
        for (int i = 0; i < CambrelInfo::numVideoSources; ++i)
            console().videoSources[(size_t) i].index.set(i);
        keyed.index.set(2);
    }
    void media(int k, const juce::String& name, const juce::String& path)
    {
        console().mediaScenes[(size_t) k].name.set(name);
        console().mediaScenes[(size_t) k].file_path.set(path);
    }
    // A separate object, not an element of the console's videoSources. KeyBgButton reads and
    // writes this one, while KeyBgSelector writes straight into the console's own input.
    CambrelInfo::VideoSource keyed;
};

// "text=id/enabled" of every entry of `menu`, sub-menus as "name[...]".
juce::String entries(const juce::PopupMenu& menu)
{
    juce::StringArray items;
    // The iterator stays on one menu level, and the recursion below descends into sub-menus.
    // next() has to succeed before getItem() may be read.
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        // The sub-menu check comes first because such an entry is known by its name and contents,
        // not by an id. An empty, disabled one prints as "SCENES(off)[]".
        if (item.subMenu != nullptr)
            items.add(item.text + (item.isEnabled ? "" : "(off)") + "[" + entries(*item.subMenu) + "]");
        else if (item.customComponent != nullptr)
            items.add("hint=" + juce::String(item.itemID));
        else
            items.add(item.text + "=" + juce::String(item.itemID) + (item.isEnabled ? "" : "(off)"));
    }
    return items.joinIntoString(", ");
}

juce::DragAndDropTarget::SourceDetails drag(const juce::var& description)
{
    return { description, nullptr, {} };
}

} // namespace sourcebuttons

using namespace sourcebuttons;

// An entry's id depends on its position in the console, not on its place in the menu, so entries
// left out leave gaps and a choice can be decoded without the menu.
TEST(SwitchToSelectorMenu, OffersInputsScenesWithALayerAndShowableClips)
{
    ButtonsRig rig;
    SwitchToSelector picker(*rig.session, rig.target);
    rig.console().scenes[0].name.set("Wide");
    rig.console().scenes[2].name.set("Empty");
    rig.console().scenes[5].name.set("Close");
    rig.useLayers(0, 2);
    rig.useLayers(2, 0);
    rig.useLayers(5, 1);
    // The console's own scene 999 is never offered.
    rig.console().scenes[7].name.set("Console");
    rig.useLayers(7, 3);
    rig.media(1, "Intro", "/media/intro.mov");
    rig.media(3, "Bed", "/media/bed.wav");
    picker.BuildMenu();
    // Inputs take 1 + index, scenes 7 + index and clips 14 + index: scene 5 is 7 + 5 = 12 and clip
    // 1 is 14 + 1 = 15. "Empty" is missing because it has no layer, "Bed" because it is a wav
    // file.
    EXPECT_EQ(entries(picker.menu), "INPUTS[CAM-1=1, CAM-2=2, CAM-3=3, CAM-4=4, CAM-5=5, CAM-6=6], "
                                    "SCENES[Wide=7, Close=12], MEDIA[Intro=15]");

    // With both layered scenes emptied the sub-menu stays in place but is disabled. Scene 7 still
    // has its three layers here, so they do not count towards enabling it.
    rig.useLayers(0, 0);
    rig.useLayers(5, 0);
    picker.BuildMenu();
    EXPECT_TRUE(entries(picker.menu).contains("SCENES(off)[]"));
}

// OnItemChosen works from the id and mediaSceneIndex alone, so no menu is built here. The index
// serves one choice: it is back at -1 afterwards and has to be set again before the next.
TEST(SwitchToSelectorChoice, WritesTheModeOfTheChosenEntryIntoTheEditedClip)
{
    ButtonsRig rig;
    SwitchToSelector picker(*rig.session, rig.target);
    auto& clip = rig.console().mediaScenes[4].next_scene_type;
    struct Case
    {
        int id;
        MediaPlayMode written;
    };
    // These are the first and last ids of the three ranges. Mode 2 is an input, 3 a scene and 4 a
    // clip, and the number counts from zero: id 13 lies in the scene range, 13 - 7 = 6, giving {
    // 3, 6 }.
    const Case cases[] = {
        { 1, { 2, 0 } }, { 6, { 2, 5 } }, { 7, { 3, 0 } }, { 13, { 3, 6 } }, { 14, { 4, 0 } }, { 20, { 4, 6 } },
    };
    for (const auto& c : cases)
    {
        // Start from a mode that is in none of the cases, so a choice that wrote nothing cannot
        // pass on the value left by the previous one.
        clip.set({ 1, 0 });
        picker.mediaSceneIndex = 4;
        picker.OnItemChosen(c.id);
        EXPECT_EQ(clip.get(), c.written) << c.id;
        EXPECT_EQ(picker.mediaSceneIndex, -1) << c.id;
    }

    // Ids that name nothing, and a clip that does not exist, write nothing.
    int writes = 0;
    // Listen to each clip rather than just clip 4, so that a write landing on a wrong clip is
    // counted too.
    for (auto& m : rig.console().mediaScenes)
        m.next_scene_type.changed.connect([&writes](MediaPlayMode) { ++writes; });
    // 0 lies below the ranges and 21 is the first id past the last clip, 14 + 6 = 20. The other
    // two are ids that the key background's menu uses.
    for (int id : { 0, 21, 22, KeyBgSelector::transparentId })
    {
        picker.mediaSceneIndex = 4;
        picker.OnItemChosen(id);
    }
    for (int index : { -1, 7 })
    {
        picker.mediaSceneIndex = index;
        picker.OnItemChosen(3);
    }
    // Clip index and id are both valid again, so only the missing console can hold the write back.
    // The clip therefore still has { 4, 6 } from the last case of the table.
    rig.target.set(BaseSessionInfo::noDevice);
    picker.mediaSceneIndex = 4;
    picker.OnItemChosen(3);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(clip.get(), (MediaPlayMode { 4, 6 }));
}

TEST(SwitchToButtonText, NamesTheTargetAndFollowsRenames)
{
    ButtonsRig rig;
    SwitchToButton button(*rig.session, rig.target, rig.workingMedia);
    rig.console().videoSources[3].name.set("Stage");
    rig.console().scenes[6].name.set("Finale");
    rig.console().mediaScenes[0].name.set("Intro");
    button.OnTargetChanged(rig.target.get());
    struct Case
    {
        MediaPlayMode mode;
        const char* shown;
    };
    // The blank cases are modes without a target, 0 and 1, and numbers outside their range: input
    // 6 when the last is 5, scene 7, which the menu does not offer either, and clip -1. Blank also
    // means that the previous case's name has to be cleared.
    const Case cases[] = {
        { { 2, 3 }, "Stage" }, { { 1, 0 }, "" },    { { 3, 6 }, "Finale" }, { { 4, 0 }, "Intro" },
        { { 0, 0 }, "" },      { { 2, 6 }, "" },    { { 3, 7 }, "" },       { { 4, -1 }, "" },
    };
    for (const auto& c : cases)
    {
        rig.workingMedia.next_scene_type.set(c.mode);
        EXPECT_EQ(button.text, c.shown) << c.mode.mode << "," << c.mode.number;
    }

    // The table ended on an invalid clip, so point back at input 3 first. The rename that follows
    // is then the only change that can bring up the new text.
    rig.workingMedia.next_scene_type.set({ 2, 3 });
    rig.console().videoSources[3].name.set("Pulpit");
    EXPECT_EQ(button.text, "Pulpit");

    // Without a console the button listens to nothing and keeps its text.
    button.OnTargetChanged(BaseSessionInfo::noDevice);
    // Try both ways the text could change, a rename of the input it shows and a new mode.
    rig.console().videoSources[3].name.set("Choir");
    rig.workingMedia.next_scene_type.set({ 4, 0 });
    EXPECT_EQ(button.text, "Pulpit");
}

TEST(SwitchToButtonSnapshot, OutlinesTheChoiceAndDrawsItsChevronInLightGrey)
{
    ButtonsRig rig;
    SwitchToButton button(*rig.session, rig.target, rig.workingMedia);
    button.setSize(160, 29);
    rig.console().videoSources[3].name.set("Stage");
    rig.workingMedia.next_scene_type.set({ 2, 3 });
    button.OnTargetChanged(rig.target.get());
    ASSERT_EQ(button.text, "Stage");

    // Over red, so that a fill where there is none shows. The chevron runs from (133, 12) down to
    // (140, 15) and up to (147, 12), two pixels wide.
    const auto image = snapshot(button, "switch_to_button", juce::Colours::red);
    struct Probe
    {
        const char* what;
        int x, y;
        juce::uint32 argb;
    };
    // The outline probes sit on the first and last pixels of the 160 by 29 button. The arm probes
    // lie on the slope: halfway along the left arm, at x 136.5, the line is at y 13.5, inside
    // pixel (136, 13).
    const Probe probes[] = {
        { "the outline's left edge", 0, 14, 0xFFB7B7B7u },
        { "the outline's top edge", 80, 0, 0xFFB7B7B7u },
        { "the outline's bottom edge", 80, 28, 0xFFB7B7B7u },
        { "the outline's right edge", 159, 14, 0xFFB7B7B7u },
        { "the chevron's left arm", 136, 13, 0xFFB7B7B7u },
        { "the chevron's point", 139, 14, 0xFFB7B7B7u },
        { "the chevron's right arm", 144, 13, 0xFFB7B7B7u },
        { "no fill inside the outline", 5, 4, 0xFFFF0000u },
        { "nothing above the chevron's point", 140, 8, 0xFFFF0000u },
        { "nothing past the chevron", 152, 14, 0xFFFF0000u },
    };
    for (const auto& p : probes)
        EXPECT_TRUE(pixelIs(image, p.x, p.y, p.argb, "switch_to_button", 8)) << p.what;
}

TEST(KeyBgSelectorMenu, ListsTheKeyedInputDisabledThenClipsTransparentAndTheHint)
{
    ButtonsRig rig;
    KeyBgSelector picker(*rig.session, rig.target);
    rig.console().videoSources[0].name.set("Host");
    rig.media(0, "Sky", "/media/sky.png");
    picker.inputIndex = 2;
    picker.BuildMenu();
    // inputIndex 2 greys out CAM-3, so an input cannot be picked as its own background, yet the
    // entry stays and the others keep their ids. There is no scene sub-menu, but clips still start
    // at 14, so 7 to 13 are unused here.
    EXPECT_EQ(entries(picker.menu), "INPUTS[Host=1, CAM-2=2, CAM-3=3(off), CAM-4=4, CAM-5=5, CAM-6=6], "
                                    "MEDIA[Sky=14], TRANSPARENT=2147483647, hint=22");
}

// Both signals go into one list, so the comparison checks their order as well as their values: a
// listener to the text can rely on the kind being the new one already.
TEST(KeyBgSelectorChoice, ForceWritesKindThenTextOnTheKeyedInput)
{
    ButtonsRig rig;
    KeyBgSelector picker(*rig.session, rig.target);
    auto& input = rig.console().videoSources[2];
    std::vector<juce::String> heard;
    input.bkgSource.changed.connect([&heard](T k) { heard.push_back("kind " + juce::String((int) k)); });
    input.sourceFile.changed.connect([&heard](const juce::String& s) { heard.push_back("text " + s); });
    struct Case
    {
        int id;
        std::vector<juce::String> heard;
    };
    // The text is a position counted from one, unlike the zero-based number in MediaPlayMode: id
    // 14 is clip 0 and is stored as "1", id 20 as "7". Transparent stores an empty text. Id 7
    // would be a scene in the other picker and is ignored here, as is the hint's 22.
    const std::vector<Case> cases = {
        { 1, { "kind 1", "text 1" } },
        { 6, { "kind 1", "text 6" } },
        { 14, { "kind 2", "text 1" } },
        { 20, { "kind 2", "text 7" } },
        { KeyBgSelector::transparentId, { "kind 0", "text " } },
        // Stored already: written again all the same.
        { KeyBgSelector::transparentId, { "kind 0", "text " } },
        { 0, {} },
        { 7, {} },
        { 21, {} },
        { 22, {} },
    };
    for (const auto& c : cases)
    {
        heard.clear();
        picker.inputIndex = 2;
        picker.OnItemChosen(c.id);
        EXPECT_EQ(heard, c.heard) << c.id;
    }

    // No input being edited, or no console: nothing is written anywhere.
    heard.clear();
    int others = 0;
    for (auto& source : rig.console().videoSources)
        source.bkgSource.changed.connect([&others](T) { ++others; });
    // 6 is one past the last input. The index returns to -1 even when the choice was refused.
    for (int index : { -1, 6 })
    {
        picker.inputIndex = index;
        picker.OnItemChosen(3);
        EXPECT_EQ(picker.inputIndex, -1);
    }
    rig.target.set(BaseSessionInfo::noDevice);
    picker.inputIndex = 2;
    picker.OnItemChosen(3);
    EXPECT_EQ(others, 0);
    EXPECT_TRUE(heard.empty());
}

TEST(KeyBgButtonText, NamesTheBackgroundAndFollowsItsChanges)
{
    ButtonsRig rig;
    KeyBgButton button(*rig.session, rig.keyed);
    rig.console().videoSources[0].name.set("Host");
    rig.console().mediaScenes[6].name.set("Sky");
    button.target.set(rig.target.get());
    struct Case
    {
        T kind;
        const char* file;
        const char* shown;
    };
    // The number in the text counts from one, so "1" is input 0 and "7" is clip 6, while input "7"
    // and clip "0" fall outside. Input "2" exists but was given no name, so the button stays blank
    // although the menu lists it as CAM-2. A file background shows its text as it is, and an
    // unknown kind shows nothing.
    const Case cases[] = {
        { T::none, "", "TRANSPARENT" },      { T::videoInput, "1", "Host" },
        { T::videoInput, "2", "" },          { T::videoInput, "7", "" },
        { T::videoInput, "x", "" },          { T::mediaButton, "7", "Sky" },
        { T::mediaButton, "0", "" },         { T::mediaFile, "clip.mp4", "clip.mp4" },
        { (T) 9, "1", "" },
    };
    for (const auto& c : cases)
    {
        // Between these two writes the new kind is paired with the previous case's text, so the
        // button is only checked after both.
        rig.keyed.bkgSource.set(c.kind);
        rig.keyed.sourceFile.set(c.file);
        EXPECT_EQ(button.text, c.shown) << (int) c.kind << " " << c.file;
    }
    rig.keyed.bkgSource.set(T::videoInput);
    rig.keyed.sourceFile.set("1");
    rig.console().videoSources[0].name.set("Guest");
    EXPECT_EQ(button.text, "Guest");

    button.target.set(BaseSessionInfo::noDevice);
    rig.console().videoSources[0].name.set("Nobody");
    EXPECT_EQ(button.text, "Guest");
}

TEST(KeyBgButtonDrop, AcceptsMediaLibraryFilesOtherThanAudio)
{
    ButtonsRig rig;
    KeyBgButton button(*rig.session, rig.keyed);
    struct Case
    {
        juce::var description;
        bool accepted;
    };
    // The prefix has to match in case and stand at the very start, while the wav extension is
    // refused in any case. Descriptions that are not strings, a number or an empty var, are
    // refused as well.
    const Case cases[] = {
        { "ZBLMEDIA#clip.mp4", true },   { "ZBLMEDIA#still.PNG", true }, { "ZBLMEDIA#bed.wav", false },
        { "ZBLMEDIA#bed.WaV", false },   { "zblmedia#clip.mp4", false }, { "clip.mp4", false },
        { "MEDIA#ZBLMEDIA#a.mp4", false }, { 42, false },                { juce::var(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(button.isInterestedInDragSource(drag(c.description)), c.accepted) << c.description.toString();
}

TEST(KeyBgButtonDrop, HoverShowsTheItemAndADropWritesAFileBackground)
{
    ButtonsRig rig;
    KeyBgButton button(*rig.session, rig.keyed);
    button.setSize(160, 29);
    button.target.set(rig.target.get());
    rig.keyed.bkgSource.set(T::none);
    EXPECT_EQ(button.text, "TRANSPARENT");

    // Paints the button afresh on each call and reads a pixel just inside its left edge, so the
    // colour follows the state at that moment.
    auto fill = [&button] {
        const auto image = button.createComponentSnapshot(button.getLocalBounds(), true, 1.0f);
        return image.getPixelAt(4, 14);
    };
    const auto idle = fill();
    button.itemDragEnter(drag("ZBLMEDIA#clip.mp4"));
    EXPECT_EQ(button.dragText, "clip.mp4");
    EXPECT_EQ(fill(), juce::Colour(0xff575757));
    button.itemDragExit(drag("ZBLMEDIA#clip.mp4"));
    EXPECT_TRUE(button.dragText.isEmpty());
    EXPECT_EQ(fill(), idle);
    // Hovering is display only: entering and leaving must not touch the stored background.
    EXPECT_EQ(rig.keyed.bkgSource.get(), T::none);

    int writes = 0;
    rig.keyed.sourceFile.changed.connect([&writes](const juce::String&) { ++writes; });
    // The second round drops the file that is already stored, so two signals show that an equal
    // value is not skipped. No itemDragExit is sent, so the drop itself has to clear dragText.
    for (int round = 0; round < 2; ++round)
    {
        button.itemDragEnter(drag("ZBLMEDIA#clip.mp4"));
        button.itemDropped(drag("ZBLMEDIA#clip.mp4"));
    }
    EXPECT_EQ(writes, 2) << "a drop writes even what is stored";
    EXPECT_EQ(rig.keyed.bkgSource.get(), T::mediaFile);
    EXPECT_EQ(rig.keyed.sourceFile.get(), "clip.mp4");
    EXPECT_EQ(button.text, "clip.mp4");
    EXPECT_TRUE(button.dragText.isEmpty());
}
