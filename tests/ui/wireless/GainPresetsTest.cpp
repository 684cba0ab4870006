// The receiver's gain presets as a user edits them: the editor's steps for a camera preset and a
// user preset, saving, deleting and removing, the fields' filters, the popover's rows and sizes,
// and the camera link opened through an xdg-open of our own first on PATH. The camera table is
// one of invented makers and models.
#include "support/HostileValues.h"
#include "support/MessageLoop.h"
#include "support/PageRig.h"
#include "support/PixelProbe.h"
#include "support/RecordingOpener.h"
#include "support/Tools.h"

#include "platform/UrlLauncher.h"
#include "session/TessivSession.h"
#include "ui/kit/TessivLookAndFeel.h"
#include "ui/wireless/LumoGainPresetsPopover.h"
#include "ui/wireless/LumoGainPresetsWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;
using Presets = WirelessGainPresets::GainPresetArray;

namespace {

// Each row gives maker, model, short code, web address and level, in that order, and a sixth text
// that no test here checks. The rows are uneven on purpose: a level with a leading space,
// addresses with a space, with shell characters or with plain http, one row of three texts and one
// of two.
std::vector<juce::StringArray> inventedCameras()
{
    return {
        { "Brisk", "Otter 2", "OT2", "https://cams.invalid/otter-2", " -18dB", "-12dB" },
        { "Brisk", "Otter Mini With A Very Long Model Name Indeed", "OTM", "https://cams.invalid/otter-mini", "-24dB", "1" },
        { "Calder", "Fjord X", "FJX", "https://cams.invalid/fjord x", "-6dB", "-20dB" },
        { "Calder", "Fjord Y", "FJY", "https://cams.invalid/$(touch pwned)", "-9dB", "-20dB" },
        { "Calder", "Fjord Z", "FJZ", "http://cams.invalid/fjord-z", "-3dB", "-20dB" },
        { "Dune", "Pike", "PK" },
        { "Eske", "Loner" },
    };
}

// `n` presets in use named P0, P1, ... at steps 0, 1, ...
Presets presetsOf(int n)
{
    // Entries from n on stay as the empty braces leave them and count as unused. The array has ten
    // entries and the loop does not check n, so callers must pass 10 at most.
    Presets p {};
    // Step, name and description all carry the index, so a test can still tell which preset moved
    // once a removal has shifted the array.
    for (int i = 0; i < n; ++i)
        p[(size_t) i] = { true, i, "P" + juce::String(i), "preset " + juce::String(i) };
    return p;
}

juce::StringArray namesOf(const Presets& p)
{
    // Unused entries are skipped without a trace, so the result gives the order of the presets in
    // use but not which slots they sit in.
    juce::StringArray names;
    for (const auto& e : p)
        if (e.used)
            names.add(e.name);
    return names;
}

// Puts one receiver in the session's first entry, with the invented camera table and a target that
// points at it. The removal tests work on that entry alone; the editor tests call openWindow first
// and then go through editor(). Presets and active index are written straight to rx and read back
// from it after the clicks.
class GainPresets : public ::testing::Test
{
public:
    GainPresets()
    {
        // Has to happen before openWindow, so that the editor finds the invented makers in the
        // session and not some other table.
        rig.session->cameraPresets = std::make_unique<LumoCameraPresets>(inventedCameras());
        target.set(rxUid);
    }

    // Dereferences the window, so openWindow must have run before the first call.
    LumoGainPresetComponent& editor() { return *window->editor; }

    // Types into the label's editor as a user does: the editor's filter applies.
    void typeInto(juce::Label& label, const juce::String& text)
    {
        label.showEditor();
        // A failed ASSERT leaves this helper but not the test that called it, so the caller goes
        // on with the label as it was. On success the text editor stays open, and the next call
        // selects its whole content and replaces it; an empty text therefore clears the field.
        auto* e = label.getCurrentTextEditor();
        ASSERT_NE(e, nullptr);
        e->selectAll();
        e->insertTextAtCaret(text);
        // The editor tells its listeners of the change from the message loop.
        ASSERT_TRUE(deliverPosted());
    }

    void chooseMaker(const juce::String& maker)
    {
        // Finds the maker by its text, so the test does not depend on item positions. The
        // synchronous notification lets the editor react before this returns, and callers can
        // check the panels at once. A maker that is not in the box selects nothing, without a
        // failure here.
        auto& box = editor().manufacturerBox;
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText(i) == maker)
                box.setSelectedItemIndex(i, juce::sendNotificationSync);
    }

    // The order of these members matters. rx is a reference obtained from rig with rxUid, so both
    // must be built before it. The window is given the session and target, so it comes last and is
    // destroyed first.
    PageRig rig;
    const UID rxUid { BaseSessionInfo::LumoRx, 7 };
    SessionInfo& rx = rig.Hold(0, rxUid);
    Property_Base<UID> target { BaseSessionInfo::noDevice };
    std::unique_ptr<LumoGainPresetsWindow> window;

    void openWindow() { window = std::make_unique<LumoGainPresetsWindow>(*rig.session, target); }
};

} // namespace

TEST_F(GainPresets, RemovingKeepsTheSamePresetActive)
{
    struct Case
    {
        // The active and removed values are indices into the array before the removal, while
        // activeAfter is an index into the shortened one. The same number can therefore mean
        // another preset: with 4 active and 3 removed, P4 is afterwards found at index 3.
        const char* what;
        int inUse, active, removed;
        std::vector<const char*> names;
        int activeAfter;
    };
    // The expected index follows three rules. Removing below the active preset lowers it by one;
    // removing above it changes nothing; removing the active one itself picks the one before, but
    // never below 0. So 3 of 3 gives 2, and 0 of 0 stays 0, which is then the former P1.
    const Case cases[] = {
        { "the last of five, active before it", 5, 2, 4, { "P0", "P1", "P2", "P3" }, 2 },
        { "index 3 of five while 4 is active: the active one moves down", 5, 4, 3, { "P0", "P1", "P2", "P4" }, 3 },
        { "index 0 while 4 is active", 5, 4, 0, { "P1", "P2", "P3", "P4" }, 3 },
        { "the active one itself: the one before it", 5, 3, 3, { "P0", "P1", "P2", "P4" }, 2 },
        { "the active first one: the new first", 3, 0, 0, { "P1", "P2" }, 0 },
        { "after the active one: it stays", 4, 1, 2, { "P0", "P1", "P3" }, 1 },
        { "all ten, index 9", 10, 9, 9, { "P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8" }, 8 },
        { "an index past the presets changes nothing", 3, 1, 5, { "P0", "P1", "P2" }, 1 },
    };
    for (const auto& c : cases)
    {
        rx.gainPresets.set(presetsOf(c.inUse));
        rx.outputPresetGain.set(WirelessDevice::OutputPresetGain(c.active));
        int notified = 0;
        // Connected after both values are set, so the count covers the removal alone. The
        // connection ends with each round, before the counter it refers to goes away. The last
        // case expects one notice too, although index 5 of three presets removes nothing.
        sigslot::scoped_connection counting = rx.outputPresetGain.changed.connect([&](auto) { ++notified; });
        removeGainPreset(*rig.session, rxUid, c.removed);
        juce::StringArray expected;
        for (auto* n : c.names)
            expected.add(n);
        EXPECT_EQ(namesOf(rx.gainPresets.get()), expected) << c.what;
        EXPECT_EQ((int) rx.outputPresetGain.get(), c.activeAfter) << c.what;
        EXPECT_EQ(notified, 1) << c.what << ": the active index is announced even when it stays";
        // After a real removal the tenth slot must be unused, with step 10 and no name. The case
        // with ten presets shows that it is cleared, since P9 with step 9 sat there before. An
        // index past the presets leaves the array alone, so nothing is asked of the slot then.
        const auto& last = rx.gainPresets.get()[9];
        if (c.removed < c.inUse)
        {
            EXPECT_TRUE(! last.used && last.gain == 10 && last.name.isEmpty()) << c.what;
        }
    }
}

TEST_F(GainPresets, RemovingTheOnlyPresetLeavesTheDefaultOne)
{
    for (const auto type : { BaseSessionInfo::LumoRx, BaseSessionInfo::SkarnRx })
    {
        const UID uid { type, 9 };
        auto& info = rig.Hold(1, uid);
        // The preset starts with step 0, the description "preset 0" and a name of its own, so all
        // three checks below can pass only if the whole entry was replaced by the default.
        auto presets = presetsOf(1);
        presets[0].name = "GH9";
        info.gainPresets.set(presets);
        info.outputPresetGain.set(WirelessDevice::OutputPresetGain(0));
        removeGainPreset(*rig.session, uid, 0);
        const auto& after = info.gainPresets.get();
        EXPECT_EQ(gainPresetsInUse(after), 1);
        // The two receiver types have default names of their own. The trailing space in the first
        // belongs to the expected name, which makes it five characters long like the other.
        EXPECT_EQ(after[0].name, type == BaseSessionInfo::SkarnRx ? "QUOR " : "LUMO2");
        EXPECT_EQ(after[0].gain, 6);
        EXPECT_EQ(after[0].description, "This is the default preset");
        EXPECT_EQ((int) info.outputPresetGain.get(), 0);
    }
}

TEST_F(GainPresets, AddingACameraPresetTakesTheRowsCodeLevelAndNames)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    rx.gainPresets.set(presetsOf(2));
    openWindow();
    // A new camera preset takes two steps with the same button: it reads "Next" while a maker and
    // model are chosen, then "Add" beside the camera's link. It stays disabled until a model is
    // picked, because a maker alone does not name a row.
    window->ShowNewPreset(nullptr);
    auto& e = editor();
    EXPECT_TRUE(window->isOnDesktop() && window->isVisible());
    EXPECT_EQ(e.getWidth(), 424);
    EXPECT_EQ(e.getHeight(), 283);
    EXPECT_EQ(e.thirdButton.getButtonText(), "Next");
    EXPECT_FALSE(e.thirdButton.isEnabled());
    EXPECT_TRUE(e.promptLabel.isVisible());
    EXPECT_EQ(e.promptLabel.getText(), "Select a manufacturer to get started");
    // The makers in table order, then "Custom".
    juce::StringArray makers;
    for (int i = 0; i < e.manufacturerBox.getNumItems(); ++i)
        makers.add(e.manufacturerBox.getItemText(i));
    EXPECT_EQ(makers, juce::StringArray({ "Brisk", "Calder", "Dune", "Eske", "Custom" }));

    chooseMaker("Brisk");
    EXPECT_TRUE(e.modelList.isVisible());
    EXPECT_FALSE(e.promptLabel.isVisible());
    EXPECT_EQ(e.modelList.models, juce::StringArray({ "Otter 2", "Otter Mini With A Very Long Model Name Indeed" }));
    EXPECT_FALSE(e.thirdButton.isEnabled()) << "no model is chosen yet";
    // Calls the list's click handler directly with a made-up mouse event for row 0, so the test
    // needs no real pointer and no laid-out row.
    e.modelList.listBoxItemClicked(0, juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0,
                                                       &e, &e, {}, {}, {}, 1, false));
    EXPECT_TRUE(e.thirdButton.isEnabled());
    e.thirdButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(e.thirdButton.getButtonText(), "Add");
    EXPECT_TRUE(e.modelLink.isVisible());
    EXPECT_EQ(e.titleLabel.getText(), "Brisk - Otter 2");
    EXPECT_EQ(e.modelLink.hyperlink.getButtonText(), "https://cams.invalid/otter-2");

    int closed = 0;
    // Counts from just before "Add", so the 1 below belongs to this click and not to opening the
    // window or changing steps.
    sigslot::scoped_connection counting = window->closed.connect([&] { ++closed; });
    e.thirdButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    const auto& p = rx.gainPresets.get();
    EXPECT_EQ(gainPresetsInUse(p), 3);
    EXPECT_EQ(p[2].name, "OT2");
    // The table's text is " -18dB" with a leading space, and it must still be read as step 4. The
    // scale agrees with the popover test below, where step 2 is shown as -24: two steps up are 6
    // dB more.
    EXPECT_EQ(p[2].gain, 4) << "-18dB";
    EXPECT_EQ(p[2].description, "Brisk - Otter 2");
    // The two presets P0 and P1 fill indices 0 and 1, so the new one lands at 2 and becomes the
    // active one at once.
    EXPECT_EQ((int) rx.outputPresetGain.get(), 2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(window->isOnDesktop());
}

TEST_F(GainPresets, AddingAUserPresetTakesTheFieldsWithTheirFilters)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    rx.gainPresets.set(presetsOf(1));
    openWindow();
    window->ShowNewPreset(nullptr);
    auto& e = editor();
    chooseMaker("Custom");
    EXPECT_TRUE(e.customPanel.isVisible());
    EXPECT_EQ(e.thirdButton.getButtonText(), "Add");
    EXPECT_FALSE(e.thirdButton.isEnabled());
    EXPECT_EQ((int) e.customPanel.levelPanel.level.get(), 6);

    // Characters outside the set and a sixth character are refused; clearing disables "Add".
    typeInto(e.customPanel.nameLabel, "ab-1!xyz");
    // The "!" is dropped, then a, b, -, 1 and x fill the five places, and y and z find no room.
    // The field keeps lower case; capitals come with saving, as "AB-1" shows below.
    EXPECT_EQ(e.customPanel.NameText(), "ab-1x");
    EXPECT_TRUE(e.thirdButton.isEnabled());
    typeInto(e.customPanel.nameLabel, {});
    EXPECT_FALSE(e.thirdButton.isEnabled());
    typeInto(e.customPanel.nameLabel, "ab-1");
    EXPECT_TRUE(e.thirdButton.isEnabled());
    typeInto(e.customPanel.descriptionLabel, juce::String::repeatedString("d", 40));
    // Forty characters go in and thirty stay. The field is cleared right after, so that saving has
    // to fill in its own description, "User-created preset".
    EXPECT_EQ(e.customPanel.DescriptionText().length(), 30);
    typeInto(e.customPanel.descriptionLabel, {});
    e.customPanel.levelPanel.plusButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    e.thirdButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    const auto& p = rx.gainPresets.get();
    EXPECT_EQ(gainPresetsInUse(p), 2);
    EXPECT_EQ(p[1].name, "AB-1");
    // The panel started at step 6 and "plus" was clicked once.
    EXPECT_EQ(p[1].gain, 7);
    EXPECT_EQ(p[1].description, "User-created preset");
    EXPECT_EQ((int) rx.outputPresetGain.get(), 1);
}

TEST_F(GainPresets, AddRefusesAFullArrayWhateverThePopoverShowed)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    rx.gainPresets.set(presetsOf(9));
    openWindow();
    window->ShowNewPreset(nullptr);
    auto& e = editor();
    chooseMaker("Custom");
    typeInto(e.customPanel.nameLabel, "LATE");
    // The receiver fills up while the editor is open.
    rx.gainPresets.set(presetsOf(10));
    // An active index of 4, which is neither the first nor the last, shows that a refused "Add"
    // does not move the selection either.
    rx.outputPresetGain.set(WirelessDevice::OutputPresetGain(4));
    e.thirdButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    // Compares the whole array, so "LATE" may not have replaced any of the ten presets.
    EXPECT_EQ(rx.gainPresets.get(), presetsOf(10));
    EXPECT_EQ((int) rx.outputPresetGain.get(), 4);
}

TEST_F(GainPresets, EditingAUserPresetSavesOnlyRealChanges)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    rx.gainPresets.set(presetsOf(3));
    rx.outputPresetGain.set(WirelessDevice::OutputPresetGain(1));
    openWindow();
    window->ShowEditPreset(nullptr, 2);
    auto& e = editor();
    EXPECT_EQ(e.secondButton.getButtonText(), "Delete");
    EXPECT_TRUE(e.secondButton.isEnabled());
    EXPECT_EQ(e.thirdButton.getButtonText(), "Save");
    EXPECT_FALSE(e.thirdButton.isEnabled());
    EXPECT_TRUE(e.firstButton.isVisible() && e.headingLabel.isVisible() && e.customPanel.isVisible());
    EXPECT_EQ(e.customPanel.nameLabel.getText(), "P2");

    // A level changed and back again leaves nothing to save.
    e.customPanel.levelPanel.plusButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_TRUE(e.thirdButton.isEnabled());
    e.customPanel.levelPanel.minusButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_FALSE(e.thirdButton.isEnabled());
    // The name in lower case is the same name.
    typeInto(e.customPanel.nameLabel, "p2");
    // P2 and p2 count as equal because the name is saved in capitals, as CAM2 shows below. A plain
    // comparison of the texts would offer a save that changes nothing.
    EXPECT_FALSE(e.thirdButton.isEnabled());
    typeInto(e.customPanel.nameLabel, "cam2");
    EXPECT_TRUE(e.thirdButton.isEnabled());
    typeInto(e.customPanel.nameLabel, {});
    EXPECT_FALSE(e.thirdButton.isEnabled()) << "no empty name";
    typeInto(e.customPanel.nameLabel, "cam2");

    int notified = 0;
    sigslot::scoped_connection counting = rx.outputPresetGain.changed.connect([&](auto) { ++notified; });
    e.thirdButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(rx.gainPresets.get()[2].name, "CAM2");
    EXPECT_EQ(rx.gainPresets.get()[2].gain, 2);
    // Saving also makes the edited preset the active one: it was 1 before and is now 2, with a
    // single notice.
    EXPECT_EQ((int) rx.outputPresetGain.get(), 2);
    EXPECT_EQ(notified, 1);

    // "Delete" removes the edited preset; the active one stays active.
    window->ShowEditPreset(nullptr, 0);
    ASSERT_EQ(e.secondButton.getButtonText(), "Delete");
    e.secondButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(namesOf(rx.gainPresets.get()), juce::StringArray({ "P1", "CAM2" }));
    // CAM2 was active at index 2, and deleting index 0 moves it down to 1.
    EXPECT_EQ((int) rx.outputPresetGain.get(), 1);
    EXPECT_FALSE(window->isOnDesktop());

    // The only preset cannot be deleted.
    rx.gainPresets.set(presetsOf(1));
    // The reference e was taken at the first ShowEditPreset and is still used here, so the window
    // has to keep the same editor object through closing and reopening.
    window->ShowEditPreset(nullptr, 0);
    EXPECT_FALSE(e.secondButton.isEnabled());
}

TEST_F(GainPresets, AnEditClosedBeforeItsChangeIsAnnouncedStillCounts)
{
    // Focus that leaves the name's editor (another window taking it) closes the editor before its
    // notice of the last change is delivered; what the label took decides the button all the
    // same, for a new preset and for an edited one.
    TESSIV_SKIP_WITHOUT_DISPLAY();
    rx.gainPresets.set(presetsOf(3));
    rx.outputPresetGain.set(WirelessDevice::OutputPresetGain(1));
    openWindow();
    const auto typeAndClose = [](juce::Label& label, const juce::String& text)
    {
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        editor->insertTextAtCaret(text);
        // Closing before the posted messages run is what sets this apart from typeInto. The
        // argument false keeps the typed text, so the label takes it while the editor's own change
        // notice is still waiting.
        label.hideEditor(false);
        ASSERT_TRUE(deliverPosted());
    };
    struct Case
    {
        const char* what;
        int preset; // -1: a new one
        const char* typed;
        bool enabled;
    };
    const Case cases[] = {
        { "a new preset named", -1, "cam2", true },
        { "an edited preset renamed", 2, "cam2", true },
        { "an edited preset given its own name", 2, "p2", false },
    };
    // No round presses the button, so the receiver keeps P0 to P2 and the cases do not depend on
    // each other.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.preset < 0)
        {
            window->ShowNewPreset(nullptr);
            chooseMaker("Custom");
        }
        else
        {
            window->ShowEditPreset(nullptr, c.preset);
        }
        auto& e = editor();
        ASSERT_TRUE(e.customPanel.isVisible());
        typeAndClose(e.customPanel.nameLabel, c.typed);
        EXPECT_EQ(e.customPanel.nameLabel.getText(), c.typed);
        EXPECT_EQ(e.thirdButton.isEnabled(), c.enabled);
    }
}

TEST_F(GainPresets, ACameraPresetIsRemovedFromItsOwnStep)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    auto presets = presetsOf(3);
    // Name and description are those of the table's Fjord Y row. The editor therefore shows the
    // camera's title and link instead of the custom panel, and its third button removes where a
    // user preset would have "Save".
    presets[1] = { true, 7, "FJY", "Calder - Fjord Y" };
    rx.gainPresets.set(presets);
    rx.outputPresetGain.set(WirelessDevice::OutputPresetGain(2));
    openWindow();
    window->ShowEditPreset(nullptr, 1);
    auto& e = editor();
    EXPECT_EQ(e.thirdButton.getButtonText(), "Remove");
    EXPECT_EQ(e.secondButton.getButtonText(), "Cancel");
    EXPECT_EQ(e.titleLabel.getText(), "Calder - Fjord Y");
    EXPECT_TRUE(e.modelLink.isVisible());
    EXPECT_FALSE(e.customPanel.isVisible());
    e.thirdButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(namesOf(rx.gainPresets.get()), juce::StringArray({ "P0", "P2" }));
    EXPECT_EQ((int) rx.outputPresetGain.get(), 1) << "P2 stays active";
}

TEST_F(GainPresets, EditorLayoutAtItsTwoHeights)
{
    openWindow();
    auto& e = editor();
    // At this height the buttons stand 109 apart, which is 100 of width and a gap of 9. At 400 the
    // first button moves to the lower right instead: 312 + 100 leaves 12 to the right edge, and
    // 355 + 25 leaves 20 below.
    e.setSize(424, 283);
    EXPECT_EQ(e.firstButton.getBounds(), juce::Rectangle<int>(62, 223, 100, 25));
    EXPECT_EQ(e.secondButton.getBounds(), juce::Rectangle<int>(171, 223, 100, 25));
    EXPECT_EQ(e.thirdButton.getBounds(), juce::Rectangle<int>(280, 223, 100, 25));
    e.setSize(424, 400);
    EXPECT_EQ(e.firstButton.getBounds(), juce::Rectangle<int>(312, 355, 100, 25));
    EXPECT_EQ(window->getDesktopWindowStyleFlags(), 0x101);
}

TEST_F(GainPresets, TheCameraLinkOpensOnlyHttpsAddressesThroughXdgOpen)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    // An xdg-open of our own first on PATH writes its arguments, one a line.
    RecordingOpener opener;
    const auto& log = opener.log;
    // Declared after the opener, so the launcher is taken away again before the recording opener
    // is destroyed.
    platform::ScopedUrlLauncher system(platform::makeSystemUrlLauncher());

    const auto table = LumoCameraPresets(inventedCameras());
    LumoCameraModelLink link(table);
    link.setSize(324, 150);
    // A space, shell characters, plain http, and a row without an address: shown, never opened.
    for (const char* model : { "Fjord X", "Fjord Y", "Fjord Z" })
    {
        link.SetCamera("Calder", model);
        EXPECT_FALSE(link.hyperlink.IsLaunchable()) << model;
        link.hyperlink.triggerClick();
        ASSERT_TRUE(deliverPosted());
    }
    EXPECT_EQ(link.hyperlink.getButtonText(), "http://cams.invalid/fjord-z");
    link.SetCamera("Dune", "Pike");
    EXPECT_TRUE(link.hyperlink.getButtonText().isEmpty()) << "a row without an address shows an empty link";
    // Pike has just emptied the link, so its text is empty before this call as well as after it;
    // what changes here is that row becomes null.
    link.SetCamera("Nobody", "Nothing");
    EXPECT_EQ(link.row, nullptr);
    EXPECT_TRUE(link.hyperlink.getButtonText().isEmpty()) << "an unknown camera keeps the link";
    // Gives the link a text first, so that the row of two texts has something to keep.
    link.SetCamera("Brisk", "Otter 2");
    link.SetCamera("Eske", "Loner");
    EXPECT_EQ(link.hyperlink.getButtonText(), "https://cams.invalid/otter-2") << "a row of two texts keeps the link";

    // Chosen again because Loner was the last camera set; the click must come from a row that has
    // an https address.
    link.SetCamera("Brisk", "Otter 2");
    EXPECT_TRUE(link.hyperlink.IsLaunchable());
    link.hyperlink.triggerClick();
    // The opener runs as a process of its own, so the click returns before the log exists and the
    // test has to wait for the file.
    EXPECT_TRUE(pumpUntil([&] { return log.existsAsFile(); }, 60000));
    // Only the https address reached the opener, as its one argument.
    EXPECT_EQ(log.loadFileAsString(), "https://cams.invalid/otter-2\n");
}

TEST_F(GainPresets, ModelRowsHighlightOnlyTheChosenModel)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    const auto table = LumoCameraPresets(inventedCameras());
    juce::TextButton next;
    LumoCameraModelList list(table, &next);
    // Disabled first, so that the enabled state checked after the click can only come from the
    // click.
    next.setEnabled(false);
    list.setSize(333, 146);
    list.models = { "Otter 2", "Otter Mini With A Very Long Model Name Indeed" };
    // The models are put in directly, without choosing a maker, so the list box has to be told to
    // count its rows again before it is drawn.
    list.listBox.updateContent();
    auto image = rig.snapshot(list, "model-list");
    EXPECT_TRUE(pixelIs(image, 300, 5, 0xFF000000, "model-list")) << "nothing chosen";
    list.listBoxItemClicked(1, juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0,
                                                &list, &list, {}, {}, {}, 1, false));
    EXPECT_TRUE(next.isEnabled());
    image = rig.snapshot(list, "model-list-chosen");
    // Rows are 23 high, so y 28 lies in the second row and y 5 in the first; x 300 is near the
    // right edge of the 333 wide list.
    EXPECT_TRUE(pixelIs(image, 300, 23 + 5, 0xFF3D8AE4, "model-list-chosen"));
    EXPECT_TRUE(pixelIs(image, 300, 5, 0xFF000000, "model-list-chosen"));
}

TEST_F(GainPresets, PopoverSizesAndRows)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    LumoGainPresetsPopover popover(*rig.session, target);
    struct Case
    {
        int inUse, height;
        bool add;
    };
    // The list takes 53 for each preset and the add button another 53 while there is room. Nine
    // presets give 9 * 53 + 53 = 530; ten give 10 * 53 = 530 with the button gone, so the popover
    // does not grow at the last one.
    for (const Case c : { Case { 0, 53, true }, Case { 1, 106, true }, Case { 9, 530, true }, Case { 10, 530, false } })
    {
        rx.gainPresets.set(presetsOf(c.inUse));
        popover.Rebuild({ 100, 100, 56, 56 });
        ASSERT_TRUE(deliverPosted());
        auto* box = popover.findParentComponentOfClass<juce::CallOutBox>();
        ASSERT_NE(box, nullptr) << c.inUse;
        EXPECT_EQ(popover.getBounds(), juce::Rectangle<int>(0, 0, 240, c.height)) << c.inUse;
        EXPECT_EQ(popover.getParentComponent()->getBounds().getWidth(), 240);
        EXPECT_EQ(popover.getParentComponent()->getHeight(), c.height);
        EXPECT_EQ(popover.addButton.isVisible(), c.add) << c.inUse;
        EXPECT_EQ(popover.list.getNumRows(), c.inUse);
        EXPECT_EQ(popover.list.getHeight(), c.inUse * 53);
    }
    popover.Close();
    ASSERT_TRUE(deliverPosted());
    // The popover lives on the stack while the call-out box holds it as its content, so the test
    // waits until the box has let go of it before the scope ends.
    EXPECT_TRUE(pumpUntil([&] { return popover.findParentComponentOfClass<juce::CallOutBox>() == nullptr; }));
}

TEST_F(GainPresets, TheActiveRowIsDarkerAndARowClickMakesItActive)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    rx.gainPresets.set(presetsOf(3));
    rx.outputPresetGain.set(WirelessDevice::OutputPresetGain(1));
    LumoGainPresetsPopover popover(*rig.session, target);
    popover.Rebuild({ 100, 100, 56, 56 });
    ASSERT_TRUE(deliverPosted());
    auto& listBox = popover.list.listBox;
    auto image = rig.snapshot(popover, "presets-popover");
    // Beside the labels: x 150, y 3 of each row.
    EXPECT_TRUE(pixelIs(image, 150, 3, 0xFF545554, "presets-popover"));
    // With rows 53 high, y 56 is in the active second row and y 109 in the third. After the click
    // on row 2 the darker colour is expected at 109.
    EXPECT_TRUE(pixelIs(image, 150, 53 + 3, 0xFF353535, "presets-popover"));
    EXPECT_TRUE(pixelIs(image, 150, 106 + 3, 0xFF545554, "presets-popover"));
    auto* row = dynamic_cast<LumoGainPresetListEntry*>(listBox.getComponentForRowNumber(2));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->nameLabel.getText(), "P2");
    EXPECT_EQ(row->levelLabel.getText(), "-24");
    EXPECT_EQ(row->moreButton.getBounds(), juce::Rectangle<int>(70, 8, 15, 15));
    {
        // Its "●●●" fits it whole (the look ends a text that does not fit with an ellipsis).
        TessivLookAndFeel look;
        const auto font = look.getTextButtonFont(row->moreButton, row->moreButton.getHeight());
        EXPECT_LE(font.getStringWidthFloat(row->moreButton.getButtonText()), (float) row->moreButton.getWidth());
    }

    popover.list.listBoxItemClicked(2, juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0,
                                                        0, 0, &popover, &popover, {}, {}, {}, 1, false));
    EXPECT_EQ((int) rx.outputPresetGain.get(), 2);
    image = rig.snapshot(popover, "presets-popover-clicked");
    EXPECT_TRUE(pixelIs(image, 150, 106 + 3, 0xFF353535, "presets-popover-clicked"));
    EXPECT_NE(popover.findParentComponentOfClass<juce::CallOutBox>(), nullptr) << "the popover stays open";
    popover.Close();
    ASSERT_TRUE(deliverPosted());
}

TEST_F(GainPresets, RowsShowHostileNamesAndDescriptionsOnOneLine)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    const auto& texts = hostile::texts();
    Presets presets {};
    // Each preset takes one text as its name and the next as its description, wrapping round at
    // the end, so the two labels of a row get different texts. Texts beyond the ten slots are left
    // out, and the loop below stops at the same bound.
    for (std::size_t i = 0; i < texts.size() && i < presets.size(); ++i)
        presets[i] = { true, (int) i, texts[i].value, texts[(i + 1) % texts.size()].value };
    rx.gainPresets.set(presets);
    LumoGainPresetsPopover popover(*rig.session, target);
    popover.Rebuild({ 100, 100, 56, 56 });
    ASSERT_TRUE(deliverPosted());
    auto& listBox = popover.list.listBox;
    for (int i = 0; i < (int) std::min(texts.size(), presets.size()); ++i)
    {
        SCOPED_TRACE(texts[(size_t) i].name);
        auto* row = dynamic_cast<LumoGainPresetListEntry*>(listBox.getComponentForRowNumber(i));
        ASSERT_NE(row, nullptr);
        for (const auto* label : { &row->nameLabel, &row->descriptionLabel })
        {
            EXPECT_TRUE(hostile::isOneLine(label->getText())) << label->getText();
            EXPECT_LE(label->getText().length(), 128);
        }
        // The name keeps its own characters, each control character as a space.
        juce::String visible;
        // Cut to 128 before filtering, as the label's limit applies to the original characters,
        // spaces and control characters included.
        const auto kept = texts[(size_t) i].value.substring(0, 128);
        for (auto p = kept.getCharPointer(); ! p.isEmpty(); ++p)
            if (*p != ' ' && hostile::isOneLine(juce::String::charToString(*p)))
                visible += *p;
        // Spaces are taken out on both sides, because a space in the label may stand for a control
        // character. A name of a, line feed, b is shown as "a b" and compared as "ab".
        EXPECT_EQ(row->nameLabel.getText().removeCharacters(" "), visible);
    }
    popover.Close();
    ASSERT_TRUE(deliverPosted());
}
