// The video console's stream profiles page: the rows from the console's records, one active
// profile at a time, editing and saving with the selection kept, the masked stream key, the
// quality mode, the live cover, and a page without a console writing nothing.
#include "ui/videoconsole/CambrelStreamProfiles.h"

#include "session/Session.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// Drives a CambrelStreamProfiles page against a held in-memory session entry, with no network
// behind it. Tests play the console by writing stream records through Report, and play the user by
// triggering buttons or setting a row's selected flag. Results are read back from three places:
// the page's widgets, the records themselves, and the add and delete signals that the rig
// collects. The page is built with no target, so records reported before target.set are picked up
// at binding, and later ones arrive as live changes. Clicks and editor changes travel through the
// message loop and need pumpMessages before they can be checked.
const BaseSessionInfo::UID profilesDesk { BaseSessionInfo::Cambrel, 0x7F000011u };

// Member order matters here. The page is built from target and mode, so both are declared before
// it and outlive it. The links come last and are therefore dropped first, before the counters that
// their lambdas write to.
struct ProfilesRig : PageRig
{
    SessionInfo& a = Hold(0, profilesDesk);
    Property_Base<CambrelUIMode> mode { CambrelUIMode::CambrelStreamProfiles };
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    CambrelStreamProfiles page { *session, target, mode };
    int adds = 0;
    std::vector<int> deletes;
    std::vector<sigslot::scoped_connection> links;

    ProfilesRig()
    {
        page.setSize(864, 635);
        // The two requests are only recorded. Nothing in the rig adds or removes a record in
        // answer, so a changed list in a test comes from Report or from a direct write to the
        // records.
        links.emplace_back(console().addStreamRequest.connect([this] { ++adds; }));
        links.emplace_back(console().deleteStreamRequest.connect([this](int n) { deletes.push_back(n); }));
    }
    CambrelInfo& console() { return a.cambrelInfo.cambrel; }
    // Record i in use, as the console's report leaves it.
    void Report(int i, const juce::String& name, bool enabled = false, const juce::String& key = {})
    {
        // The index goes in last because it marks the record as in use, with -1 meaning free.
        // Name, key and enabled flag are thus already in place when the record starts to count.
        auto& s = console().streams[(size_t) i];
        s.name.set(name);
        s.streamKey.set(key);
        s.enabled.set(enabled);
        s.index.set(i);
    }
    // Looks a row up by its record index, not by its place in the list: with records 0 and 3 in
    // use, Row(3) is the second item. Gives nullptr when no row has that index, which the callers
    // do not check. Fetch the row again after anything that rebuilds the list instead of keeping
    // the pointer.
    CambrelStreamProfiles::ProfileItem* Row(int index)
    {
        for (auto& row : page.profileItems)
            if (row->index == index)
                return row.get();
        return nullptr;
    }
    // The enabled flags of the records in use, in record order. Free records are left out, so
    // three reported profiles give three entries that compare directly with Case::after.
    std::vector<bool> Enabled()
    {
        std::vector<bool> v;
        for (auto& s : console().streams)
            if (s.index.get() != -1)
                v.push_back(s.enabled.get());
        return v;
    }
};

} // namespace

TEST(CambrelStreamProfilesPage, ListsTheProfilesInUseAndStopsAddingAt25)
{
    ProfilesRig rig;
    rig.Report(0, "Main");
    // An empty name still gets a row, since being listed depends on the index alone. The gap
    // between 0 and 3 shows that rows are packed while each keeps its record index.
    rig.Report(3, "", true);
    rig.target.set(profilesDesk);
    ASSERT_EQ(rig.page.profileItems.size(), 2u);
    EXPECT_EQ(rig.page.profileItems[0]->index, 0);
    EXPECT_EQ(rig.page.profileItems[1]->index, 3);
    EXPECT_TRUE(rig.page.profileItems[1]->active.get());
    EXPECT_TRUE(rig.page.profileItems[1]->toggle.getToggleState());
    // The second row starts at 36 with a height of 30, so rows repeat every 36 pixels with a gap
    // of 6.
    EXPECT_EQ(rig.page.profileItems[1]->getBounds(), juce::Rectangle<int>(0, 36, 316, 30));
    EXPECT_EQ(rig.page.viewport.getBounds(), juce::Rectangle<int>(17, 15, 321, 565));
    EXPECT_EQ(rig.page.deleteButton.getBounds().getX(), 532);
    EXPECT_EQ(rig.page.saveButton.getBounds().getX(), 701);
    EXPECT_TRUE(rig.page.addProfileButton.isEnabled());

    rig.page.addProfileButton.triggerClick();
    // triggerClick posts the click instead of running it, so the handler has not run until
    // messages are pumped.
    pumpMessages(20);
    EXPECT_EQ(rig.adds, 1) << "the console is asked; the list waits for its report";
    EXPECT_EQ(rig.page.profileItems.size(), 2u);

    // Records 0 and 3 are reported a second time here. They must keep one row each, or the count
    // would pass 25.
    for (int i = 0; i < CambrelInfo::numStreams; ++i)
        rig.Report(i, "P" + juce::String(i));
    EXPECT_EQ(rig.page.profileItems.size(), 25u);
    EXPECT_FALSE(rig.page.addProfileButton.isEnabled());

    // While the console empties its list the rows stay; the end of it rebuilds once.
    rig.console().streamsClearing.set(true);
    for (auto& s : rig.console().streams)
        s.index.set(-1);
    EXPECT_EQ(rig.page.profileItems.size(), 25u);
    rig.console().streamsClearing.set(false);
    EXPECT_TRUE(rig.page.profileItems.empty());
    EXPECT_TRUE(rig.page.addProfileButton.isEnabled());
}

TEST(CambrelStreamProfilesPage, OneProfileIsActiveAtATime)
{
    struct Case
    {
        // With -1 the test i == c.activeBefore holds for no record, so all three start disabled.
        int activeBefore; // -1: none
        int clicked;
        std::vector<bool> after;
    };
    const Case cases[] = {
        { -1, 1, { false, true, false } },
        { 0, 2, { false, false, true } },
        { 2, 0, { true, false, false } },
        { 1, 1, { false, true, false } }, // the active one cannot be switched off here
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.clicked);
        // A new rig for each case keeps the active profile of one case from leaking into the next.
        ProfilesRig rig;
        for (int i = 0; i < 3; ++i)
            rig.Report(i, "P" + juce::String(i), i == c.activeBefore);
        rig.target.set(profilesDesk);
        rig.Row(c.clicked)->toggle.triggerClick();
        pumpMessages(20);
        // Both sides are compared: the records, which the click must change, and the toggles,
        // which must follow. For { 0, 2 } the records go from true, false, false to false, false,
        // true, so switching one on also has to switch the old one off.
        EXPECT_EQ(rig.Enabled(), c.after);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rig.Row(i)->toggle.getToggleState(), c.after[(size_t) i]) << i;
    }
}

TEST(CambrelStreamProfilesPage, SavingWritesTheFieldsAndKeepsTheSelection)
{
    ProfilesRig rig;
    rig.Report(0, "Main", false, "secret-0");
    rig.Report(1, "Backup", false, "secret-1");
    rig.target.set(profilesDesk);
    auto& p = rig.page;
    EXPECT_FALSE(p.nameEditor.isEnabled());
    EXPECT_FALSE(p.deleteButton.isEnabled());

    rig.Row(1)->selected.set(true);
    // Selecting a row reaches selectedProfile and the editors directly, so no pumping is needed
    // before these checks.
    EXPECT_EQ(p.selectedProfile.get(), 1);
    EXPECT_EQ(p.nameEditor.getText(), "Backup");
    EXPECT_EQ(p.streamKeyEditor.getText(), "secret-1");
    // A password character of 0 is how a JUCE text editor says that it shows plain text.
    EXPECT_NE(p.streamKeyEditor.getPasswordCharacter(), 0) << "the key is masked";
    EXPECT_FALSE(p.saveButton.isEnabled());

    p.revealKeyButton.triggerClick();
    pumpMessages(20);
    EXPECT_EQ(p.streamKeyEditor.getPasswordCharacter(), 0);

    p.nameEditor.setText("Twitch", true);
    p.serverEditor.setText("rtmp://live.example/app", true);
    p.streamKeyEditor.setText("new-key", true);
    pumpMessages(20); // the editors tell of changes through the message loop
    EXPECT_TRUE(p.saveButton.isEnabled());
    EXPECT_EQ(rig.console().streams[1].name.get(), "Backup") << "nothing written before Save";

    p.saveButton.triggerClick();
    pumpMessages(20);
    // This refers to the console's record, not to a row, so it stays usable although saving
    // rebuilds the rows.
    const auto& saved = rig.console().streams[1];
    EXPECT_EQ(saved.name.get(), "Twitch");
    EXPECT_EQ(saved.server.get(), "rtmp://live.example/app");
    EXPECT_EQ(saved.streamKey.get(), "new-key");
    EXPECT_FALSE(saved.enabled.get()) << "two rows: Save activates nothing";
    EXPECT_EQ(p.selectedProfile.get(), 1) << "the rebuild for the new name keeps the selection";
    // The row is looked up again because the one selected before Save belonged to the list before
    // the rebuild.
    EXPECT_TRUE(rig.Row(1)->selected.get());
    EXPECT_FALSE(p.saveButton.isEnabled());

    // Another selection: the other record's fields, the key masked again.
    rig.Row(0)->selected.set(true);
    EXPECT_EQ(p.streamKeyEditor.getText(), "secret-0");
    EXPECT_NE(p.streamKeyEditor.getPasswordCharacter(), 0);
    EXPECT_FALSE(p.revealKeyButton.getToggleState());

    // A report while editing rebuilds the list: the selection and the typed text are gone.
    p.nameEditor.setText("unsaved", true);
    pumpMessages(20);
    // Record 4 was free, so this report adds a row and rebuilds the list. Unlike the rebuild that
    // Save causes, this one drops the selection to -1 and empties the editors.
    rig.Report(4, "Remote");
    EXPECT_EQ(p.selectedProfile.get(), -1);
    EXPECT_TRUE(p.nameEditor.getText().isEmpty());
    EXPECT_TRUE(p.streamKeyEditor.getText().isEmpty());
}

// The counterpart of the two-row save above, where enabled stayed false: with a single row, Save
// also switches the profile on. Only the server is edited, so activation does not depend on a new
// name.
TEST(CambrelStreamProfilesPage, SavingTheOnlyProfileMakesItActive)
{
    ProfilesRig rig;
    rig.Report(0, "Only");
    rig.target.set(profilesDesk);
    rig.Row(0)->selected.set(true);
    rig.page.serverEditor.setText("rtmp://a", true);
    pumpMessages(20);
    rig.page.saveButton.triggerClick();
    pumpMessages(20);
    EXPECT_TRUE(rig.console().streams[0].enabled.get());
}

TEST(CambrelStreamProfilesPage, DeletingTheActiveProfileActivatesTheFirst)
{
    ProfilesRig rig;
    rig.Report(0, "A");
    rig.Report(2, "B", true);
    rig.target.set(profilesDesk);
    rig.Row(2)->selected.set(true);
    rig.page.deleteButton.triggerClick();
    pumpMessages(20);
    // The request carries the record index 2, not the row position 1. The rig leaves record 2 in
    // place, so the activation of record 0 checked next is the page's own write and does not wait
    // for the console's report.
    EXPECT_EQ(rig.deletes, std::vector<int> { 2 });
    EXPECT_TRUE(rig.console().streams[0].enabled.get());
}

TEST(CambrelStreamProfilesPage, TheQualityModeAndTheLiveCover)
{
    ProfilesRig rig;
    rig.Report(0, "A");
    rig.target.set(profilesDesk);
    auto& p = rig.page;
    rig.Row(0)->selected.set(true);
    p.streamSettingsButton.triggerClick();
    pumpMessages(20);
    // Entering the quality mode gives up the selection, and the profile editors make way for the
    // quality buttons.
    EXPECT_EQ(p.selectedProfile.get(), -1);
    EXPECT_TRUE(p.lowButton.isVisible());
    EXPECT_FALSE(p.nameEditor.isVisible());
    EXPECT_FALSE(p.saveButton.isVisible());
    // The width is (476 - 10) / 3 = 155 in whole pixels.
    EXPECT_EQ(p.lowButton.getBounds(), juce::Rectangle<int>(363, 50, (476 - 10) / 3, 40));

    // Low is clicked before medium on purpose: the check after the loop then sees a button that
    // was chosen once and has to return to its dark colour.
    const std::pair<juce::TextButton*, CambrelInfo::StreamQuality> qualities[] = {
        { &p.highButton, CambrelInfo::StreamQuality::high },
        { &p.lowButton, CambrelInfo::StreamQuality::low },
        { &p.mediumButton, CambrelInfo::StreamQuality::medium },
    };
    for (const auto& [button, quality] : qualities)
    {
        button->triggerClick();
        pumpMessages(20);
        EXPECT_EQ(rig.console().streamBitRate.get(), quality);
        EXPECT_EQ(button->findColour(juce::TextButton::buttonColourId).getARGB(), 0xffffffffu);
        EXPECT_EQ(button->findColour(juce::TextButton::textColourOffId).getARGB(), 0xff000000u);
    }
    EXPECT_EQ(p.lowButton.findColour(juce::TextButton::buttonColourId).getARGB(), 0xff2c2c2cu);

    // Going live must end the quality mode as well as raise the cover, so the test enters this
    // step with that mode still on.
    rig.console().live.set(true);
    EXPECT_TRUE(p.overlay.isVisible());
    EXPECT_EQ(p.overlay.text.get(), "STREAMING ACTIVE");
    EXPECT_FALSE(p.streamSettingsMode.get());
    EXPECT_FALSE(p.streamSettingsButton.isEnabled());
    // The cover's panel is centred: (864 - 461) / 2 = 201 and (635 - 163) / 2 = 236 in whole
    // pixels. The button is offset from that corner, which puts it at 345, 336.
    EXPECT_EQ(p.overlay.backButton.getBounds(), juce::Rectangle<int>((864 - 461) / 2 + 144, (635 - 163) / 2 + 100, 172, 34));
    p.overlay.backButton.triggerClick();
    pumpMessages(20);
    EXPECT_EQ(rig.mode.get(), CambrelUIMode::CambrelSettingsHome);
    rig.console().live.set(false);
    EXPECT_FALSE(p.overlay.isVisible());
}

TEST(CambrelStreamProfilesPage, APageWithoutAConsoleWritesNothing)
{
    ProfilesRig rig;
    rig.Report(0, "A");
    rig.target.set(profilesDesk);
    // Binding first and then unbinding tests that the page lets go of a console it really had,
    // rows included.
    rig.target.set(BaseSessionInfo::noDevice);
    EXPECT_TRUE(rig.page.profileItems.empty());
    // The info that findCambrelInfo gives for noDevice is watched along with the rig's console, so
    // a write that lands on either one is noticed.
    auto& shared = findCambrelInfo(rig.session->devices, BaseSessionInfo::noDevice);
    int sharedAdds = 0;
    sigslot::scoped_connection c = shared.addStreamRequest.connect([&sharedAdds] { ++sharedAdds; });
    const auto qualityBefore = shared.streamBitRate.get();
    rig.page.addProfileButton.triggerClick();
    rig.page.streamSettingsButton.triggerClick();
    rig.page.highButton.triggerClick();
    // One pump delivers all three posted clicks.
    pumpMessages(20);
    EXPECT_EQ(sharedAdds, 0);
    EXPECT_EQ(rig.adds, 0);
    EXPECT_EQ(shared.streamBitRate.get(), qualityBefore);
}
