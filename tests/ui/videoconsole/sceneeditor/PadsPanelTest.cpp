// The scene pads: the console's colour codes on the pads and the foreground they take, presses
// reaching the console's buttons, reassign mode, media library drops by mode and slot, the
// busy display, and the grid as drawn.
#include "ui/videoconsole/sceneeditor/PadsPanel.h"

#include "support/MessageLoop.h"
#include "support/PixelProbe.h"
#include "ui/videoconsole/sceneeditor/SceneEditorRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace pads_panel_test {

// Runs the pads against a console and records the signals they send, while the tests read or write
// the console's buttons directly. Pads are counted from 0 within their group but buttons by
// console id, so a test often names the same pad by two numbers.
struct PadsRig : SceneEditorRig
{
    PadsPanel pads { *session, target };
    std::vector<unsigned long> scenePresses, inputPresses;
    std::vector<std::pair<int, juce::String>> drops;
    int fadePresses = 0;
    // Comes after the vectors and the counter that its handlers write to, so it is destroyed
    // before them.
    ConnectionList heard;

    PadsRig()
    {
        pads.setSize(630, 143);
        heard.emplace_back(pads.scenePadPressed.connect([this](unsigned long k) { scenePresses.push_back(k); }));
        heard.emplace_back(pads.inputPadPressed.connect([this](unsigned long k) { inputPresses.push_back(k); }));
        heard.emplace_back(pads.fadeToBlackPressed.connect([this] { ++fadePresses; }));
        heard.emplace_back(pads.dropSignal.connect([this](std::pair<int, juce::String> d) { drops.push_back(d); }));
        target.set(sceneEditorDesk);
    }
    // Scene pads are buttons 1 to 7, input pads 8 to 13, fade to black is 14 and the right column
    // starts at 101. So scenePads[2] is button 3, inputPads[2] is button 10 and rightColumn[1] is
    // button 102.
    CambrelInfo::PanelButton& button(int id) { return *console().panelButtonAt(id); }
    // A whole click at the pad's centre. Posted messages are delivered before it returns, so the
    // caller can check signals and button states at once.
    void press(juce::Component& pad)
    {
        const auto centre = pad.getLocalBounds().getCentre().toFloat();
        pad.mouseDown(mouseEventAt(pad, centre));
        pad.mouseUp(mouseEventAt(pad, centre, {}));
        deliverPosted();
    }
    juce::DragAndDropTarget::SourceDetails drag(const juce::var& description)
    {
        return { description, nullptr, {} };
    }
};

TEST(CambrelPadButton, ColourCodesGiveThePadAndItsForeground)
{
    struct Case { int code; juce::uint32 fill; bool dark; };
    // Different codes may share a colour, as 10 and 49 do. Codes 51, 200 and -1 end up with the
    // same grey and light foreground as code 0, so an unknown code still gives a usable pad.
    const Case cases[] = {
        { 0, 0xff575757, false },   { 13, 0xff575757, false },  { 4, 0xffff005c, true },
        { 6, 0xffffa500, true },    { 5, 0xff1fef81, true },    { 8, 0xff1fd6ef, true },
        { 10, 0xff356846, false },  { 49, 0xff356846, false },  { 14, 0xffff0055, true },
        { 19, 0xffffff00, true },   { 21, 0x80ff0055, true },  { 22, 0x801fef81, true },
        { 26, 0xffb946ff, true },  { 38, 0xff8932bf, true },  { 1, 0xffb9c1cf, true },
        { 44, 0xffb9c1cf, true },   { 50, 0xff1698aa, true },   { 51, 0xff575757, false },
        { 200, 0xff575757, false }, { -1, 0xff575757, false },
    };
    PadsRig r;
    auto& pad = *r.pads.inputPads[0];
    for (const auto& c : cases)
    {
        r.button(8).colour.set(c.code);
        EXPECT_EQ(pad.baseColour.getARGB(), c.fill) << "code " << c.code;
        EXPECT_EQ(pad.darkForeground, c.dark) << "code " << c.code;
    }

    // An override wins, decides the foreground, and does not darken while held.
    r.button(8).colour.set(0);
    r.pads.otherPadsColour.set(juce::Colour(0xffffdf37));
    EXPECT_TRUE(pad.darkForeground);
    pad.setBounds(0, 0, 74, 69);
    juce::Image held(juce::Image::ARGB, 74, 69, true);
    {
        juce::Graphics g(held);
        // Paints the pressed look directly, without a mouse: the second argument is the highlight,
        // the third the held state.
        pad.paintButton(g, false, true);
    }
    EXPECT_EQ(held.getPixelAt(4, 35), juce::Colour(0xffffdf37));
    // A default colour means no override, so the pad returns to the console's grey and its light
    // foreground.
    r.pads.otherPadsColour.set(juce::Colour());
    EXPECT_FALSE(pad.darkForeground);
    {
        juce::Graphics g(held);
        pad.paintButton(g, false, true);
    }
    // Each channel drops from 0x57 to 0x4f, that is from 87 to 79, where the override above came
    // out unchanged.
    EXPECT_EQ(held.getPixelAt(4, 35), juce::Colour(0xff4f4f4f)) << "the console's colour darkens while held";
}

TEST(PadsPanel, PadsPressTheConsolesButtonsAndReport)
{
    PadsRig r;
    std::vector<bool> button10, button3;
    r.heard.emplace_back(r.button(10).pressed.changed.connect([&](bool p) { button10.push_back(p); }));
    r.heard.emplace_back(r.button(3).pressed.changed.connect([&](bool p) { button3.push_back(p); }));

    // Input pad of digit 3: reported at mouse down, console button 10 pressed and released.
    auto& input = *r.pads.inputPads[2];
    input.mouseDown(mouseEventAt(input, { 30.0f, 30.0f }));
    deliverPosted();
    // The signal carries the pad's index 2, while the console button pressed is 8 + 2 = 10. Both
    // happen before the mouse is released.
    EXPECT_EQ(r.inputPresses, std::vector<unsigned long> { 2 });
    EXPECT_EQ(button10, std::vector<bool> { true });
    input.mouseUp(mouseEventAt(input, { 30.0f, 30.0f }, {}));
    EXPECT_EQ(button10, (std::vector<bool> { true, false }));

    // Scene pad C: reported on release, console button 3 pressed and released.
    r.press(*r.pads.scenePads[2]);
    EXPECT_EQ(r.scenePresses, std::vector<unsigned long> { 2 });
    EXPECT_EQ(button3, (std::vector<bool> { true, false }));

    // Reassigning: pad C only clicks, on release, and presses nothing.
    r.pads.reassignMode.set(true);
    r.press(*r.pads.scenePads[2]);
    EXPECT_EQ(r.scenePresses, (std::vector<unsigned long> { 2, 2 }));
    // Still the two entries from the press before, so reassigning added neither a press nor a
    // release.
    EXPECT_EQ(button3.size(), 2u);

    r.press(*r.pads.fadeToBlackPad);
    EXPECT_EQ(r.fadePresses, 1);

    // Without a console nothing is pressed, not even in the shared default record.
    const BaseSessionInfo::UID absent { BaseSessionInfo::Cambrel, 0x7F0000FEu };
    r.target.set(absent);
    // Reassign mode has to be off again, since with it on a scene pad presses no button anyway and
    // the check below would prove nothing.
    r.pads.reassignMode.set(false);
    // Button 3 is the one that scene pad C would press, so a write that slipped through to the
    // shared record would be counted.
    auto& shared = *findCambrelInfo(r.session->devices, absent).panelButtonAt(3);
    int sharedWrites = 0;
    r.heard.emplace_back(shared.pressed.changed.connect([&](bool) { ++sharedWrites; }));
    r.press(*r.pads.scenePads[2]);
    EXPECT_EQ(sharedWrites, 0);

    // Hover.
    r.pads.rightColumn[1]->mouseEnter(mouseEventAt(*r.pads.rightColumn[1], { 1.0f, 1.0f }));
    // Hover is given as a console button id, 101 + 1 for the second pad of the right column, and
    // -1 when the mouse is over none.
    EXPECT_EQ(r.pads.hoveredButton.get(), 102);
    r.pads.rightColumn[1]->mouseExit(mouseEventAt(*r.pads.rightColumn[1], { 1.0f, 1.0f }));
    EXPECT_EQ(r.pads.hoveredButton.get(), -1);
}

TEST(PadsPanel, ButtonModeDecidesWhatTheTopRowTakes)
{
    PadsRig r;
    auto& c = r.console();
    // A slot with a file refuses drops, while "/" and an empty path leave it free. So media pad 1
    // and overlay pad 3 refuse, and media pad 2 and overlay pad 4 accept.
    c.mediaScenes[1].file_path.set("/clips/intro.mp4");
    c.mediaScenes[2].file_path.set("/");
    c.overlayScenes[3].file_path.set("/logo.png");
    c.overlayScenes[4].file_path.set("");
    struct Case { eButtonMode mode; int pad; const char* drag; bool accepted; };
    // Modes 4 and 14 look at the media slots, 5 and 15 at the overlay slots, where only images
    // pass. The extension is taken from the file name alone: "png" has no dot, and in "a.b/jpeg"
    // the dot belongs to the folder, so both are refused.
    const Case cases[] = {
        { eButtonMode::normal, 0, "ZBLMEDIA#a.mp4", false },      { (eButtonMode) 4, 0, "ZBLMEDIA#a.mp4", true },
        { (eButtonMode) 14, 2, "ZBLMEDIA#a.wav", true },          { (eButtonMode) 4, 1, "ZBLMEDIA#a.mp4", false },
        { (eButtonMode) 4, 0, "zblmedia#a.mp4", false },          { (eButtonMode) 4, 0, "a.mp4", false },
        { (eButtonMode) 5, 4, "ZBLMEDIA#still.PNG", true },       { (eButtonMode) 15, 4, "ZBLMEDIA#clip.mp4", false },
        { (eButtonMode) 5, 3, "ZBLMEDIA#still.png", false },      { (eButtonMode) 5, 0, "ZBLMEDIA#png", false },
        { (eButtonMode) 5, 0, "ZBLMEDIA#a.b/jpeg", false },       { (eButtonMode) 5, 0, "ZBLMEDIA#x.jpg", true },
    };
    for (const auto& k : cases)
    {
        c.uiButtonMode.set(k.mode);
        EXPECT_EQ(r.pads.scenePads[(size_t) k.pad]->isInterestedInDragSource(r.drag(juce::String(k.drag))), k.accepted)
            << (int) k.mode << " pad " << k.pad << " " << k.drag;
    }
    c.uiButtonMode.set((eButtonMode) 4);
    EXPECT_TRUE(r.pads.mediaMode.get());
    // The mode and the slot would allow a drop here, so it is refused only because the description
    // is a number.
    EXPECT_FALSE(r.pads.scenePads[0]->isInterestedInDragSource(r.drag(juce::var(3))));

    // A drop names the slot and the file.
    auto& pad = *r.pads.scenePads[2];
    pad.itemDragEnter(r.drag("ZBLMEDIA#/media/a b.mp4"));
    EXPECT_EQ(pad.hoverPath, "/media/a b.mp4");
    // Leaving the pad must clear the path without reporting a drop, which is why only one drop is
    // expected after the second entry.
    pad.itemDragExit(r.drag("ZBLMEDIA#/media/a b.mp4"));
    EXPECT_EQ(pad.hoverPath, "");
    pad.itemDragEnter(r.drag("ZBLMEDIA#/media/a b.mp4"));
    pad.itemDropped(r.drag("ZBLMEDIA#/media/a b.mp4"));
    ASSERT_EQ(r.drops.size(), 1u);
    EXPECT_EQ(r.drops[0], std::make_pair(2, juce::String("/media/a b.mp4")));
    EXPECT_EQ(pad.hoverPath, "");
}

TEST(PadsPanel, GridShowsTheConsolesColours)
{
    PadsRig r;
    const std::pair<int, juce::uint32> colours[] = { { 1, 0xffff005c }, { 2, 0xff1fef81 }, { 7, 0xffffa500 },
                                                     { 9, 0xff1fd6ef }, { 14, 0xffff0055 }, { 101, 0xff356846 },
                                                     { 104, 0xffffff00 } };
    // Looks up the lowest code that gives the wanted colour, so the table can list colours instead
    // of codes. If none did, -1 would leave the pad grey and its colour check below would fail.
    for (const auto& [id, colour] : colours)
        r.button(id).colour.set([&] {
            for (int code = 0; code <= 50; ++code)
                if (CambrelPadButton::colourOfCode(code)->getARGB() == colour)
                    return code;
            return -1;
        }());
    // Takes a console button id, so 2 is scenePads[1], while the busy state and progress count
    // from 0 and mean scenePads[3]. That pad is button 4, which has no entry in the colour table.
    r.pads.selectedButton.set(2);
    r.pads.padBusy[3].set(true);
    r.pads.padProgress[3].set(0.25f);
    r.console().uiButtonMode.set((eButtonMode) 4);

    // Pads are 74 by 69 with gaps of 5, so the seventh starts at 6 * 79 = 474 and the second row
    // at 69 + 5 = 74. The right column fills the rest: 553 + 77 = 630 across and 111 + 32 = 143
    // down.
    EXPECT_EQ(r.pads.scenePads[6]->getBounds(), juce::Rectangle<int>(474, 0, 74, 69));
    EXPECT_EQ(r.pads.fadeToBlackPad->getBounds(), juce::Rectangle<int>(474, 74, 74, 69));
    EXPECT_EQ(r.pads.rightColumn[3]->getBounds(), juce::Rectangle<int>(553, 111, 77, 32));

    const auto image = r.snapshot(r.pads, "pads");
    // Offsets count from the pad's top left corner, so one offset fits any pad of the same size.
    auto at = [&](juce::Component& pad, int dx, int dy) {
        return image.getPixelAt(pad.getX() + dx, pad.getY() + dy).getARGB();
    };
    for (const auto& [id, colour] : colours)
    {
        // Reverses the numbering to find the pad: 9 gives inputPads[1] and 104 gives
        // rightColumn[3]. The casts give the branches one common pointer type.
        juce::Component* pad = id <= 7 ? (juce::Component*) r.pads.scenePads[(size_t) id - 1].get()
                               : id <= 13 ? (juce::Component*) r.pads.inputPads[(size_t) id - 8].get()
                               : id == 14 ? (juce::Component*) r.pads.fadeToBlackPad.get()
                                          : (juce::Component*) r.pads.rightColumn[(size_t) id - 101].get();
        EXPECT_EQ(at(*pad, 5, pad->getHeight() / 2), colour) << "pad " << id;
    }
    EXPECT_EQ(at(*r.pads.scenePads[3], 5, 35), ScenePadButton::busyColour.getARGB()) << "busy media clip";
    // The pad is 74 wide, so its middle is at 37. With progress at 0.25 the point at 42, right of
    // the middle, is filled and the one at 31, left of it, is not yet.
    EXPECT_EQ(at(*r.pads.scenePads[3], 42, 12), 0xff853cbeu) << "its progress, a quarter from the top";
    EXPECT_EQ(at(*r.pads.scenePads[3], 31, 22), 0xff4c0087u) << "the rest of the disc";
    EXPECT_EQ(at(*r.pads.scenePads[1], 1, 35), 0xffffffffu) << "the selected pad's outline";
    EXPECT_EQ(at(*r.pads.inputPads[2], 5, 35), 0xff575757u) << "a pad without a colour";
    // The point (76, 71) lies where the gap between columns, 74 to 79, crosses the gap between
    // rows, 69 to 74.
    EXPECT_EQ(image.getPixelAt(76, 71).getARGB(), 0xff383838u) << "the grid between the pads";
}

} // namespace pads_panel_test
