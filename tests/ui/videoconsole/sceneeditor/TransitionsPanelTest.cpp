// The transitions strip: the choice ids against the console's transition, the menu and what each
// of its entries writes, the time buttons at both ends, binding, and the strip as drawn.
#include "ui/videoconsole/sceneeditor/TransitionsPanel.h"

#include "support/MessageLoop.h"
#include "support/PixelProbe.h"
#include "ui/videoconsole/sceneeditor/SceneEditorRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace transitions_panel_test {

using Type = CambrelInfo::TransitionType;
using Sub = CambrelInfo::TransitionSubType;

// The panel is built on the rig's own session and target, which as base members exist before it
// and outlive it. The target names no console yet, so a test must set it before the panel follows
// one. The fixed 232 by 46 size is what the bounds, mouse positions and pixels below are measured
// in.
struct TransitionsRig : SceneEditorRig
{
    TransitionsPanel panel { *session, target };
    TransitionsRig() { panel.setSize(232, 46); }
    void click(juce::Button& b)
    {
        // triggerClick only posts the click, so the messages have to be delivered before a test
        // looks at the result.
        b.triggerClick();
        deliverPosted();
    }
    // Each item of `menu` and its submenus as "id" or "id*" when ticked, submenus as
    // "NAME[...]" ("NAME*[...]" when ticked), separators as "|".
    static juce::String describe(const juce::PopupMenu& menu)
    {
        juce::StringArray out;
        // The iterator stays on one level; submenus are reached by the recursion below, which
        // gives nested brackets.
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                out.add("|");
            else if (item.subMenu != nullptr)
                out.add(item.text + (item.isTicked ? "*" : "") + "[" + describe(*item.subMenu) + "]");
            else
                out.add(juce::String(item.itemID) + (item.isTicked ? "*" : "") + (item.image != nullptr ? "" : ":" + item.text));
        }
        return out.joinIntoString(" ");
    }
};

TEST(TransitionChoice, IdsFollowTheConsolesTransition)
{
    // Wipe ids come in pairs, the inverted one a step higher: leftRight is 3, or 4 inverted.
    // Outside wipes the flag is ignored, as the inverted stinger shows, and a combination the menu
    // doesn't offer falls back to 1.
    struct Case { Type type; Sub sub; bool invert; int id; };
    const Case cases[] = {
        { Type::fade, Sub::none, false, 1 },         { Type::cut, Sub::none, false, 1 },
        { Type::effect, Sub::leftRight, false, 1 },  { Type::stinger, Sub::none, true, 1 },
        { Type::dip, Sub::dipBlack, false, 2 },      { Type::dip, Sub::none, false, 1 },
        { Type::wipe, Sub::leftRight, false, 3 },    { Type::wipe, Sub::leftRight, true, 4 },
        { Type::wipe, Sub::corners, true, 16 },      { Type::wipe, Sub::diagonal2, true, 24 },
        { Type::wipe, Sub::none, false, 1 },         { Type::wipe, Sub::dipBlack, true, 1 },
        { Type::wipe, (Sub) 13, false, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TransitionChoice::CurrentChoiceId(c.type, c.sub, c.invert), c.id)
            << (int) c.type << "/" << (int) c.sub << "/" << c.invert;

    // Every offered id writes what reads back as itself; ids out of range are fade.
    for (int id = 1; id <= 24; ++id)
    {
        // Only this direction can round-trip: cut, stinger and effect also read as 1, so going
        // from a transition to an id and back can lose the type.
        const auto c = TransitionChoice::ofId(id);
        EXPECT_EQ(TransitionChoice::CurrentChoiceId(c.type, c.subType, c.invert), id);
        EXPECT_NE(TransitionsPanel::MakeTransitionIcon(id), nullptr) << id;
    }
    // Both sides of the valid range 1 to 24. Such an id still yields a usable transition, but no
    // icon, so a caller has to cope with the null.
    for (const int id : { 0, -3, 25 })
    {
        EXPECT_EQ(TransitionChoice::ofId(id).type, Type::fade);
        EXPECT_EQ(TransitionsPanel::MakeTransitionIcon(id), nullptr);
    }
}

TEST(TransitionsPanel, MenuTicksTheCurrentChoiceAndWritesTheChosenOne)
{
    TransitionsRig r;
    r.target.set(sceneEditorDesk);
    auto& c = r.console();

    c.transition.set(Type::wipe);
    c.transitionData.set(Sub::none);
    // Entries with an image are described by their id alone, so 1 and 2 are the ones with text.
    // The ids follow the menu's order, not their numeric order: 23 and 24 come before 21 and 22.
    EXPECT_EQ(TransitionsRig::describe(r.panel.typeSelector.BuildMenu()),
              "1*:FADE | DIP[2:DIP BLACK] | WIPE*[DIRECTIONAL[3 | 4 | 5 | 6 | 23 | 24 | 21 | 22 |] | "
              "BOX[7 | 8 | 9 | 10 | 11 | 12 | 13 | 14 | 15 | 16 |] | BARNDOOR[19 | 20 | 17 | 18 |] |] |")
        << "a wipe without a subtype shows as fade, under a ticked WIPE";

    // The tick has to move along the whole path, WIPE, BARNDOOR and 18, and leave FADE. 18 is the
    // inverted half of the pair 17 and 18.
    c.transitionData.set(Sub::barnDoorVertical);
    c.invertWipe.set(true);
    EXPECT_EQ(TransitionsRig::describe(r.panel.typeSelector.BuildMenu()),
              "1:FADE | DIP[2:DIP BLACK] | WIPE*[DIRECTIONAL[3 | 4 | 5 | 6 | 23 | 24 | 21 | 22 |] | "
              "BOX[7 | 8 | 9 | 10 | 11 | 12 | 13 | 14 | 15 | 16 |] | BARNDOOR*[19 | 20 | 17 | 18* |] |] |");
    EXPECT_EQ(r.panel.typeChoice, 18);

    // The inverted left-right wipe, then fade; a dismissed menu writes nothing.
    struct Step { int id; Type type; Sub sub; bool invert; };
    // The order matters, as each step starts from what the last one wrote. Step 1 must also clear
    // the invert flag left by step 4. Step 0 expects step 2's dip unchanged: ofId(0) would give
    // fade, so Choose has to drop 0 itself and not pass it on.
    for (const auto& s : { Step { 4, Type::wipe, Sub::leftRight, true }, Step { 1, Type::fade, Sub::none, false },
                           Step { 2, Type::dip, Sub::dipBlack, false }, Step { 0, Type::dip, Sub::dipBlack, false } })
    {
        r.panel.typeSelector.Choose(s.id);
        EXPECT_EQ(c.transition.get(), s.type) << s.id;
        EXPECT_EQ(c.transitionData.get(), s.sub) << s.id;
        EXPECT_EQ(c.invertWipe.get(), s.invert) << s.id;
        EXPECT_EQ(r.panel.typeChoice, TransitionChoice::CurrentChoiceId(s.type, s.sub, s.invert));
    }
    // The first 24 characters end inside "DIP BLACK", enough to see both ticks on the dip path and
    // none on FADE.
    EXPECT_EQ(TransitionsRig::describe(r.panel.typeSelector.BuildMenu()).substring(0, 24), "1:FADE | DIP*[2*:DIP BLA");
}

TEST(TransitionsPanel, PictogramAreaOpensTheMenu)
{
    TransitionsRig r;
    r.target.set(sceneEditorDesk);
    // Declared after the rig, so it is destroyed first and lets go of the panel, which it shows
    // but does not own.
    juce::Component window;
    window.setSize(300, 100);
    window.addAndMakeVisible(r.panel);
    window.addToDesktop(0);
    // The selector spans x 65 to 74 with its right edge excluded, so 73.4 is still inside and 74.0
    // is the first position out. 10 lies on the pictogram, left of the selector.
    for (const auto& [x, opens] : { std::make_pair(73.4f, true), std::make_pair(10.0f, true), std::make_pair(74.0f, false),
                                    std::make_pair(140.0f, false) })
    {
        r.panel.mouseDown(mouseEventAt(r.panel, { x, 20.0f }));
        deliverPosted();
        // Returns whether a menu was open, and closes it too, so the next position starts with
        // none.
        EXPECT_EQ(juce::PopupMenu::dismissAllActiveMenus(), opens) << x;
        // A dismissed menu reports its result through the message loop; delivering it here lets a
        // wrong write show in the final check.
        deliverPosted();
    }
    EXPECT_EQ(r.console().transition.get(), Type::fade) << "dismissed menus write nothing";
}

TEST(TransitionsPanel, TimeStepsStopAtBothEnds)
{
    TransitionsRig r;
    auto& c = r.console();
    // Set before the target, so the label and the disabled minus button come from binding alone.
    c.transitionTime.set(0);
    r.target.set(sceneEditorDesk);
    EXPECT_EQ(r.panel.timeLabel.getText(), "0.0");
    EXPECT_FALSE(r.panel.minusButton.isEnabled());
    r.click(r.panel.plusButton);
    EXPECT_EQ(c.transitionTime.get(), 100);
    EXPECT_EQ(r.panel.timeLabel.getText(), "0.1");

    c.transitionTime.set(9950);
    // The label cuts the time to tenths and does not round: 9950 reads 9.9, not 10.0.
    EXPECT_EQ(r.panel.timeLabel.getText(), "9.9");
    r.click(r.panel.plusButton);
    // A step is 100, but 9950 + 100 would pass the end, so the result is held at 10000. Likewise
    // 50 - 100 below stops at 0.
    EXPECT_EQ(c.transitionTime.get(), 10000);
    EXPECT_FALSE(r.panel.plusButton.isEnabled());
    EXPECT_EQ(r.panel.timeLabel.getText(), "10.0");

    c.transitionTime.set(50);
    r.click(r.panel.minusButton);
    EXPECT_EQ(c.transitionTime.get(), 0);
    c.transitionTime.set(1500);
    r.click(r.panel.minusButton);
    EXPECT_EQ(r.panel.timeLabel.getText(), "1.4");

    // Without a console the buttons write nowhere, and the strip keeps its last texts.
    const BaseSessionInfo::UID absent { BaseSessionInfo::Cambrel, 0x7F0000FEu };
    r.target.set(absent);
    // For a UID the session does not hold, the lookup gives a shared record, which a click without
    // a console could change by mistake.
    auto& shared = findCambrelInfo(r.session->devices, absent);
    const int sharedBefore = shared.transitionTime.get();
    r.click(r.panel.plusButton);
    EXPECT_EQ(shared.transitionTime.get(), sharedBefore);
    EXPECT_EQ(r.panel.timeLabel.getText(), "1.4");
    // The first console still exists and changes, but the panel has moved to another target and
    // must no longer listen to it.
    c.transitionTime.set(3000);
    EXPECT_EQ(r.panel.timeLabel.getText(), "1.4") << "unbound";
}

TEST(TransitionsPanel, StripShowsTheChoiceInCyan)
{
    TransitionsRig r;
    // All three values are in place before the target is set, so the drawing depends on what
    // binding reads. Left-right without invert is choice 3.
    r.console().transition.set(Type::wipe);
    r.console().transitionData.set(Sub::leftRight);
    r.console().transitionTime.set(2500);
    r.target.set(sceneEditorDesk);
    EXPECT_EQ(r.panel.typeSelector.getBounds(), juce::Rectangle<int>(65, 0, 9, 46));
    EXPECT_EQ(r.panel.minusButton.getBounds(), juce::Rectangle<int>(97, 11, 27, 23));
    EXPECT_EQ(r.panel.plusButton.getBounds(), juce::Rectangle<int>(194, 11, 27, 23));
    const auto image = r.snapshot(r.panel, "transitions");
    // Counts exact colour matches only. Blended edge pixels are missed, so the checks below ask
    // for a minimum and not an exact number.
    auto count = [&](juce::Rectangle<int> box, juce::Colour want) {
        int n = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                n += image.getPixelAt(x, y) == want;
        return n;
    };
    EXPECT_GT(count({ 9, 5, 45, 35 }, TransitionsPanel::accent), 100) << "the wipe pictogram";
    EXPECT_EQ(count({ 9, 5, 45, 35 }, juce::Colours::white), 0) << "recoloured from white";
    // The box fills the gap before the plus button, from x 147 to 194, so no button pixels are
    // counted.
    EXPECT_GT(count({ 147, 0, 47, 46 }, TransitionsPanel::accent), 10) << "the time";
    EXPECT_EQ(image.getPixelAt(80, 40), juce::Colours::black);
    EXPECT_EQ(image.getPixelAt(85, 23), juce::Colour(0xff575757)) << "the separator";
}

} // namespace transitions_panel_test
