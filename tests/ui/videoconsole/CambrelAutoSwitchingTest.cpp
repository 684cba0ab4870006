// The video console's automatic switching page: the introduction and its stored "Do not show
// again", the targets with their link switch and priority, the minimum hold, the "Audio Links"
// strip from a link's mask with its add menu and its remove buttons, and a page without a
// console writing nothing.
#include "ui/videoconsole/CambrelAutoSwitching.h"

#include "session/Session.h"

#include "support/PageRig.h"
#include "support/RunTool.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// Runs the page on a session that holds two consoles and checks both directions: controls are
// worked and the console's CambrelInfo is read, or the CambrelInfo is set and the controls are
// read. The rig's target picks the console the page is bound to, and the page's selectedTarget
// picks which of that console's links the controls show and write. Button clicks arrive through
// the message loop, so pumpMessages comes before their checks, while property changes and direct
// mouseDown calls are checked at once.
const BaseSessionInfo::UID switchingDesk { BaseSessionInfo::Cambrel, 0x7F000021u };
const BaseSessionInfo::UID otherSwitchingDesk { BaseSessionInfo::Cambrel, 0x7F000022u };
using SwitchingMode = CambrelAutoSwitching::Mode;

// A single press without movement, to be handed straight to a mouseDown. The event names c as both
// its event component and its original component, so a parent that is given it can tell which
// child was pressed.
juce::MouseEvent pressOn(juce::Component& c)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> at(2.0f, 2.0f);
    return juce::MouseEvent(source, at, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), at,
                            juce::Time::getCurrentTime(), 1, false);
}

// The base is built first, so the session and settings exist before the consoles are held and the
// page is made. The target starts at noDevice: a test has to set it before the page works on
// console a, which console(), link() and Source() write to whatever the target is.
struct SwitchingRig : PageRig
{
    SessionInfo& a = Hold(0, switchingDesk);
    SessionInfo& b = Hold(1, otherSwitchingDesk);
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    CambrelAutoSwitching page { *session, target, settings };
    // The last add menu shown, and how to answer it.
    juce::PopupMenu menu;
    std::function<void(int)> answer;

    SwitchingRig()
    {
        page.setSize(890, 649);
        // Stands in for showing a real menu: it keeps the menu and the callback, and the test then
        // plays the user by calling answer with an item id, or with 0 for a menu that was
        // dismissed.
        page.showMenu = [this](const juce::PopupMenu& m, juce::PopupMenu::Options, std::function<void(int)> done) {
            menu = m;
            answer = std::move(done);
        };
    }
    CambrelInfo& console() { return a.cambrelInfo.cambrel; }
    CambrelInfo::AutoSwitchingLink& link(int i) { return console().autoSwitching.links[(size_t) i]; }
    void Source(int n, const char* name, bool enabled = true)
    {
        console().audioSources[(size_t) n].name.set(name);
        console().audioSources[(size_t) n].enable.set(enabled);
    }
    std::vector<juce::String> Rows()
    {
        std::vector<juce::String> v;
        for (auto& row : page.linkItems)
            v.push_back(row->name);
        return v;
    }
    // The menu's items: (id, text, enabled).
    std::vector<std::tuple<int, juce::String, bool>> MenuItems()
    {
        std::vector<std::tuple<int, juce::String, bool>> v;
        // The iterator stays on the top level by default, so the items of a submenu would not be
        // listed.
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            v.emplace_back(it.getItem().itemID, it.getItem().text, it.getItem().isEnabled);
        return v;
    }
};

} // namespace

TEST(CambrelAutoSwitchingPage, TheIntroductionAndItsStoredChoice)
{
    SwitchingRig rig;
    auto& p = rig.page;
    // One flag per control, in the order skip, next, back, get started, hold. The hold toggle
    // stands for the setup page, the first two for the introduction and the middle two for the
    // instructions.
    const auto visible = [&p] {
        return std::vector<bool> { p.skipButton.isVisible(), p.nextButton.isVisible(), p.backButton.isVisible(),
                                   p.getStartedButton.isVisible(), p.minHoldToggle.isVisible() };
    };
    p.shown.set(true);
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.mode.get(), SwitchingMode::Introduction);
    EXPECT_EQ(visible(), (std::vector<bool> { true, true, false, false, false }));
    p.nextButton.triggerClick();
    pumpMessages(10);
    EXPECT_EQ(visible(), (std::vector<bool> { false, false, true, true, false }));
    p.backButton.triggerClick();
    pumpMessages(10);
    EXPECT_EQ(p.mode.get(), SwitchingMode::Introduction);
    p.skipButton.triggerClick();
    pumpMessages(10);
    EXPECT_EQ(visible(), (std::vector<bool> { false, false, false, false, true }));
    EXPECT_FALSE(rig.settings.dontShowCambrelAutoSwitching.get()) << "Skip stores nothing";

    p.shown.set(false);
    EXPECT_FALSE(p.isVisible());
    p.shown.set(true);
    EXPECT_EQ(p.mode.get(), SwitchingMode::Introduction) << "shown again: the introduction again";

    struct Step
    {
        bool ticked;
        bool stored;
        SwitchingMode nextShow;
    };
    // The order matters: the first step stores the choice, and the second has to clear a choice
    // that is already stored.
    for (const auto& s : { Step { true, true, SwitchingMode::Setup }, Step { false, false, SwitchingMode::Introduction } })
    {
        // Set by hand, because after the first step the page opens at Setup and no longer passes
        // the instructions.
        p.mode.set(SwitchingMode::Instructions);
        p.dontShowToggle.setToggleState(s.ticked, juce::sendNotificationSync);
        p.getStartedButton.triggerClick();
        pumpMessages(10);
        EXPECT_EQ(p.mode.get(), SwitchingMode::Setup);
        EXPECT_EQ(rig.settings.dontShowCambrelAutoSwitching.get(), s.stored);
        // Hiding and showing again makes the page choose its opening mode anew from the stored
        // choice.
        p.shown.set(false);
        p.shown.set(true);
        EXPECT_EQ(p.mode.get(), s.nextShow);
        EXPECT_EQ(p.dontShowToggle.getToggleState(), s.stored);

        // Saved first, so that xmllint reads this step's value from the file and not the one
        // before it.
        ASSERT_TRUE(rig.settings.saveIfNeeded());
        const juce::String xmllint = findTool("xmllint");
        ASSERT_TRUE(xmllint.isNotEmpty()) << "xmllint (libxml2-utils)";
        const auto stored = runTool({ xmllint, "--xpath",
                                      "string(/PROPERTIES/VALUE[@name='DontShowCambrelAutoSwitching']/@val)",
                                      rig.settings.getFile().getFullPathName() })
                                .trimEnd();
        EXPECT_EQ(stored, s.stored ? "1" : "0");
    }
}

TEST(CambrelAutoSwitchingPage, TargetsLinkSwitchPriorityAndHold)
{
    SwitchingRig rig;
    auto& p = rig.page;
    rig.console().scenes[1].name.set("Interview");
    rig.link(1).enabled.set(true);
    rig.link(1).priority.set(CambrelInfo::AutoSwitchingPriority::high);
    rig.target.set(switchingDesk);
    p.shown.set(true);
    p.mode.set(SwitchingMode::Setup);
    EXPECT_EQ(p.nameBadge.getButtonText(), "Scene A");
    EXPECT_EQ(p.targetButtons[7]->getBounds(), juce::Rectangle<int>(152, 222, 80, 75));
    EXPECT_EQ(p.placeholder.getBounds().getX(), 656);
    EXPECT_EQ(p.highToggle.getX(), 332);
    EXPECT_EQ(p.lowLabel.getX(), 670);

    struct Case
    {
        int target;
        juce::String badge;
        bool on;
        bool high, medium, low;
    };
    // Target indexes run over the scenes and on into the inputs: 1 takes the name given to
    // scenes[1], 9 is Input 3. Links that were not set up are off with medium priority. Target 0
    // comes last because the writes below expect link 0 to be selected.
    const Case cases[] = {
        { 1, "Interview", true, true, false, false },
        { 9, "Input 3", false, false, true, false },
        { 0, "Scene A", false, false, true, false },
    };
    for (const auto& c : cases)
    {
        p.targetButtons[(size_t) c.target]->triggerClick();
        pumpMessages(10);
        EXPECT_EQ(p.selectedTarget.get(), c.target);
        EXPECT_TRUE(p.targetButtons[(size_t) c.target]->selected.get());
        EXPECT_EQ(p.nameBadge.getButtonText(), c.badge);
        EXPECT_EQ(p.onOffLabel.getText(), c.on ? "ON" : "OFF");
        EXPECT_EQ(p.highToggle.isEnabled(), c.on);
        // JUCE keeps a component's alpha in 8 bits, so 0.5 comes back slightly off and needs the
        // tolerance.
        EXPECT_NEAR(p.highToggle.getAlpha(), c.on ? 1.0f : 0.5f, 0.01f);
        EXPECT_EQ(p.highToggle.getToggleState(), c.high);
        EXPECT_EQ(p.mediumToggle.getToggleState(), c.medium);
        EXPECT_EQ(p.lowToggle.getToggleState(), c.low);
    }
    // Target 0 is selected by now, yet button 1 is still lit: the toggle state goes with the link
    // being on, and selected is kept apart from it.
    EXPECT_TRUE(p.targetButtons[1]->getToggleState());

    // The switch and the priorities write the selected link; a press on a word counts as its toggle.
    p.linkSwitch.triggerClick();
    pumpMessages(10);
    EXPECT_TRUE(rig.link(0).enabled.get());
    EXPECT_EQ(p.onOffLabel.getText(), "ON");
    p.lowToggle.triggerClick();
    pumpMessages(10);
    EXPECT_EQ(rig.link(0).priority.get(), CambrelInfo::AutoSwitchingPriority::low);
    EXPECT_TRUE(p.lowToggle.getToggleState());
    p.mouseDown(pressOn(p.highLabel));
    EXPECT_EQ(rig.link(0).priority.get(), CambrelInfo::AutoSwitchingPriority::high);
    EXPECT_FALSE(p.lowToggle.getToggleState());

    // The hold steps round and reaches the console; another console shows its own and no longer hears.
    const char* const captions[] = { "FAST", "RELAXED", "NEUTRAL" };
    // The hold starts at neutral, so three presses go once round and end at neutral again, which
    // the check on the first console below relies on.
    for (const char* caption : captions)
    {
        p.minHoldToggle.mouseDown(pressOn(p.minHoldToggle));
        EXPECT_EQ(p.minHoldToggle.caption, caption);
        EXPECT_EQ(rig.console().autoSwitching.minHold.get(), p.minHoldToggle.minHold.get());
    }
    // Set before the target changes, so the page has to pick up a value that was already there
    // when it binds to this console.
    rig.b.cambrelInfo.cambrel.autoSwitching.minHold.set(CambrelInfo::AutoSwitchingMinHold::relaxed);
    rig.target.set(otherSwitchingDesk);
    EXPECT_EQ(p.minHoldToggle.caption, "RELAXED");
    // Binding to the other console must not write its relaxed hold back to the one just left.
    EXPECT_EQ(rig.console().autoSwitching.minHold.get(), CambrelInfo::AutoSwitchingMinHold::neutral);
    rig.console().autoSwitching.minHold.set(CambrelInfo::AutoSwitchingMinHold::fast);
    EXPECT_EQ(p.minHoldToggle.caption, "RELAXED");

    // A hold the console sent that is none of the three shows none, where the last one stayed
    // shown while a click went on from another; a click then starts at the first.
    rig.target.set(switchingDesk);
    // Neutral is put up first on purpose: going on from neutral would give FAST, so RELAXED after
    // the click below shows that it started afresh.
    rig.console().autoSwitching.minHold.set(CambrelInfo::AutoSwitchingMinHold::neutral);
    EXPECT_EQ(p.minHoldToggle.caption, "NEUTRAL");
    rig.console().autoSwitching.minHold.set(CambrelInfo::AutoSwitchingMinHold(7));
    EXPECT_EQ(p.minHoldToggle.caption, "");
    EXPECT_EQ(p.minHoldToggle.gauge, nullptr);
    p.minHoldToggle.mouseDown(pressOn(p.minHoldToggle));
    EXPECT_EQ(p.minHoldToggle.caption, "RELAXED");
    EXPECT_EQ(rig.console().autoSwitching.minHold.get(), CambrelInfo::AutoSwitchingMinHold::relaxed);
}

TEST(CambrelAutoSwitchingPage, TheAudioLinksStripFollowsTheMask)
{
    struct Case
    {
        const char* what;
        std::uint64_t mask;
        bool linkOn;
        bool anySourceOn;
        std::vector<juce::String> rows;
        bool addEnabled;
        int addX;
    };
    // Bit n of the mask links audio source n, so 0b100001 gives rows for sources 0 and 5. The
    // first row takes 142 and each further one 146, so two take 288 and four take 142 + 3 * 146 =
    // 580. The strip grows no wider than that: nine rows still put the add button at 152 + 580 +
    // 10. A linked source that is turned off keeps its row, but with no source on there is nothing
    // to add.
    const Case cases[] = {
        { "none", 0, true, true, {}, true, 148 },
        { "sources 0 and 5", 0b100001, true, true, { "Host", "S5" }, true, 152 + 288 + 10 },
        { "nine linked", 0x1ff, true, true, { "Host", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8" }, false, 152 + 580 + 10 },
        { "link off", 0b11, false, true, { "Host", "S1" }, false, 152 + 142 + 146 + 10 },
        { "no source on", 0b1, true, false, { "Host" }, false, 152 + 142 + 10 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SwitchingRig rig;
        // The temporary string lives until the whole call has ended, so the raw pointer is valid
        // throughout Source but not after it.
        for (int n = 0; n < CambrelInfo::numAudioSources; ++n)
            rig.Source(n, n == 0 ? "Host" : ("S" + juce::String(n)).toRawUTF8(), c.anySourceOn);
        // The link is filled in before the target is set, so the strip has to be built from what
        // the console already holds, without a change signal.
        rig.link(0).enabled.set(c.linkOn);
        rig.link(0).linksMask.set(c.mask);
        rig.target.set(switchingDesk);
        rig.page.shown.set(true);
        rig.page.mode.set(SwitchingMode::Setup);
        EXPECT_EQ(rig.Rows(), c.rows);
        EXPECT_EQ(rig.page.addLinkButton.isEnabled(), c.addEnabled);
        EXPECT_EQ(rig.page.addLinkButton.getX(), c.addX);
        for (auto& row : rig.page.linkItems)
            EXPECT_EQ(row->isEnabled(), c.linkOn);
        // More than four rows no longer fit the 580 and have to scroll.
        if (c.rows.size() > 4)
        {
            EXPECT_EQ(rig.page.addLinkButton.getY(), rig.page.linksViewport.getY() + 4) << "below the scroll bar";
        }
    }
}

TEST(CambrelAutoSwitchingPage, AddingFromTheMenuAndRemovingFromARow)
{
    SwitchingRig rig;
    rig.Source(0, "Host");
    rig.Source(2, "Guest");
    rig.Source(3, "Off", false);
    rig.link(4).enabled.set(true);
    rig.link(4).linksMask.set(0b1);
    // Passing through the other console makes the page take this one over from a bound console
    // instead of from noDevice. The page is never shown in this test, and the strip and menu work
    // all the same.
    rig.target.set(otherSwitchingDesk);
    rig.target.set(switchingDesk);
    rig.page.selectedTarget.set(4);

    rig.page.addLinkButton.triggerClick();
    pumpMessages(10);
    ASSERT_TRUE(rig.answer != nullptr);
    using Item = std::tuple<int, juce::String, bool>;
    // An item's id is its source number plus one, since 0 is what JUCE reports for a dismissed
    // menu. Host is listed but disabled because it is already linked, and the source that is
    // turned off is left out.
    EXPECT_EQ(rig.MenuItems(), (std::vector<Item> { { 1, "Host", false }, { 3, "Guest", true } }));
    rig.answer(0);
    EXPECT_EQ(rig.link(4).linksMask.get(), 0b1u) << "dismissed";
    rig.answer(3);
    // Id 3 is source 2, so bit 2 joins bit 0: 0b001 becomes 0b101.
    EXPECT_EQ(rig.link(4).linksMask.get(), 0b101u);
    EXPECT_EQ(rig.Rows(), (std::vector<juce::String> { "Host", "Guest" }));

    // The row's own button: the strip is rebuilt, the clicked row lives until the click is done.
    juce::Component::SafePointer<juce::Component> clicked(rig.page.linkItems[0].get());
    rig.page.linkItems[0]->removeButton.triggerClick();
    pumpMessages(10);
    // Only bit 0, the removed row's source, is cleared: 0b101 becomes 0b100.
    EXPECT_EQ(rig.link(4).linksMask.get(), 0b100u);
    EXPECT_EQ(rig.Rows(), (std::vector<juce::String> { "Guest" }));
    EXPECT_EQ(clicked, nullptr) << "deleted once the message loop ran";
}

TEST(CambrelAutoSwitchingPage, APageWithoutAConsoleWritesNothing)
{
    SwitchingRig rig;
    // The target stays at noDevice, and this is the info looked up for that id, so a write made
    // without a console would show up here.
    auto& shared = findCambrelInfo(rig.session->devices, BaseSessionInfo::noDevice);
    rig.page.shown.set(true);
    rig.page.mode.set(SwitchingMode::Setup);
    // Read before the click, so the check compares with the state the link really had and assumes
    // no default.
    const bool enabledBefore = shared.autoSwitching.links[0].enabled.get();
    rig.page.linkSwitch.triggerClick();
    rig.page.highToggle.triggerClick();
    pumpMessages(10);
    rig.page.minHoldToggle.mouseDown(pressOn(rig.page.minHoldToggle));
    EXPECT_EQ(shared.autoSwitching.links[0].enabled.get(), enabledBefore);
    EXPECT_EQ(shared.autoSwitching.links[0].priority.get(), CambrelInfo::AutoSwitchingPriority::medium);
    EXPECT_EQ(shared.autoSwitching.minHold.get(), CambrelInfo::AutoSwitchingMinHold::neutral);
    // One step on from neutral, although the hold in the shared info stays neutral.
    EXPECT_EQ(rig.page.minHoldToggle.caption, "FAST") << "the control itself steps";
}
