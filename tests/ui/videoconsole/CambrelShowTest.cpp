// The video console's show button, show window and show page: the button's width rule and layout,
// the name's filter and the rename, the editable rule, the window and its open flag, the page's
// cover, its logo column and its confirmations (real alert windows in the page's look), and names
// from the console that must not lead out of their folders.
#include "ui/videoconsole/CambrelLogo.h"
#include "ui/videoconsole/CambrelShowButton.h"
#include "ui/videoconsole/CambrelShowComponent.h"
#include "ui/videoconsole/CambrelShowWindow.h"

#include "platform/PrivateFiles.h"
#include "session/Session.h"
#include "ui/kit/Fonts.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>

using namespace tessiv::test;

namespace {

// Two consoles, so that a test can move `target` from one to the other and see what the button and
// page let go of.
const BaseSessionInfo::UID showDesk { BaseSessionInfo::Cambrel, 0x7F000031u };
const BaseSessionInfo::UID otherShowDesk { BaseSessionInfo::Cambrel, 0x7F000032u };
using R = juce::Rectangle<int>;

// Binds nothing by itself: `target` starts at the no-device UID, so a test can fill in a console's
// record first and then see what binding picks up. It gives neither device a file client of its
// own.
struct ShowRig : PageRig
{
    SessionInfo& a = Hold(0, showDesk);
    SessionInfo& b = Hold(1, otherShowDesk);
    // Declared before the button, which is given both properties, so they are built earlier and
    // destroyed later than it.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    Property_Base<bool> windowOpen { false };
    CambrelShowButton button { *session, target, windowOpen, makeAppFont(0, 1.0f) };
    CambrelShowComponent& page() { return button.showWindow->page; }
    CambrelInfo& console() { return a.cambrelInfo.cambrel; }
    // A console whose name may be edited.
    void Editable()
    {
        console().mediaPathFlag.set(true);
        console().record.set(false);
        console().live.set(false);
    }
};

// The alert window the page raised, if one is up.
juce::AlertWindow* shownAlert()
{
    // The cast passes over modal components of other kinds. Null means no alert is up, which
    // answerAlert takes as the sign that the window has closed.
    for (int i = 0; i < juce::ModalComponentManager::getInstance()->getNumModalComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*>(juce::ModalComponentManager::getInstance()->getModalComponent(i)))
            return alert;
    return nullptr;
}

// Presses the alert's button with `text`.
bool answerAlert(const juce::String& text)
{
    // False covers three cases: no alert is up, no button carries exactly this text, or the alert
    // is still there when the pump gives up.
    auto* alert = shownAlert();
    if (alert == nullptr)
        return false;
    for (auto* child : alert->getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*>(child); b != nullptr && b->getButtonText() == text)
        {
            // The click is only posted, so messages must run before the window goes. The function
            // returns straight from the pump because the alert and the children being looped over
            // may be gone by then.
            b->triggerClick();
            return pumpUntil([] { return shownAlert() == nullptr; });
        }
    return false;
}

} // namespace

// Recomputes the width from the button's own font rather than from stored pixel counts, so the
// expectations hold for whatever font the rig loads.
TEST(CambrelShowButtonTest, ItsWidthFollowsTheNameInItsOwnFont)
{
    ShowRig rig;
    rig.target.set(showDesk);
    EXPECT_EQ(rig.button.getBounds().getWidth(), 165);
    EXPECT_EQ(rig.button.logo.getBounds(), R(5, 5, 45, 45));
    // The editor is 98 narrower than the button: 165 - 98 = 67 here, and (measured + 116) - 98 =
    // measured + 18 for the wider names below.
    EXPECT_EQ(rig.button.nameEditor.getBounds(), R(60, 12, 67, 30));
    EXPECT_EQ(rig.button.editIcon.getBounds(), R(132, 17, 21, 21));

    for (const juce::String name : { "", "A", "Demo", "Morning Show", "WWWWWWWWWWWWWWWWWWWWW", "ab cd_ef-gh" })
    {
        rig.console().showName.set(name);
        // Measured at height 20 and rounded up, so a part of a pixel counts as a whole one.
        const int measured = (int) std::ceil(rig.button.font.withHeight(20.0f).getStringWidthFloat(name));
        // A name 120 pixels wide gives a button of 236 and an editor of 138. Below 50 the width
        // stays fixed, and an empty name measures 0.
        const int want = measured < 50 ? 165 : measured + 116;
        EXPECT_EQ(rig.button.getWidth(), want) << name;
        EXPECT_EQ(rig.button.getHeight(), 55);
        EXPECT_EQ(rig.button.nameEditor.name.get(), name);
        // Short names leave the editor at its fixed width, so measured + 18 holds only from 50 up.
        if (measured >= 50)
        {
            EXPECT_EQ(rig.button.nameEditor.getWidth(), measured + 18) << name;
        }
    }
    // The rule's edge: 49 keeps 165, 50 gives 166.
    EXPECT_EQ(CambrelShowButton::WidthForName({}, rig.button.font), 165);
    juce::String edge;
    // Grows the text by a thin letter while one more still measures under 50. `edge` ends as the
    // longest such run below the limit, and `edge` plus one more "i" is the first to reach it.
    while (std::ceil(rig.button.font.withHeight(20.0f).getStringWidthFloat(edge + "i")) < 50.0f)
        edge << "i";
    const int below = (int) std::ceil(rig.button.font.withHeight(20.0f).getStringWidthFloat(edge));
    EXPECT_EQ(CambrelShowButton::WidthForName(edge, rig.button.font), below < 50 ? 165 : below + 116);
    // The font may step past 50 without hitting it, so the expected width is built from the actual
    // measure. No lower branch is needed, as the loop ended with this text at 50 or more.
    const int at = (int) std::ceil(rig.button.font.withHeight(20.0f).getStringWidthFloat(edge + "i"));
    EXPECT_EQ(CambrelShowButton::WidthForName(edge + "i", rig.button.font), at + 116);

    // The no-device UID leaves the name and the width as they were.
    rig.console().showName.set("Morning Show");
    // Kept for comparison: the next name goes to the console that was just unbound, so a change in
    // width would mean the button still listens to it.
    const int width = rig.button.getWidth();
    rig.target.set(BaseSessionInfo::noDevice);
    rig.console().showName.set("X");
    EXPECT_EQ(rig.button.getWidth(), width);
    EXPECT_EQ(rig.button.nameEditor.name.get(), "Morning Show");
}

// A name wider than the button's place is cut within it: the button stops at the width its owner
// gives, and the pencil stays on the button, where a click reaches it.
TEST(CambrelShowButtonTest, ALongNameStaysWithinThePlaceItsOwnerGives)
{
    ShowRig rig;
    rig.target.set(showDesk);
    rig.button.SetMaximumWidth(400);
    // 80 repeats of 13 characters make 1040. The name is set on the console's record and not
    // typed, so the 21-character filter has no part here.
    const juce::String longName = juce::String::repeatedString("Morning Show ", 80);
    rig.console().showName.set(longName);
    EXPECT_EQ(rig.button.getWidth(), 400);
    EXPECT_TRUE(rig.button.getLocalBounds().contains(rig.button.editIcon.getBounds()));
    EXPECT_GT(rig.button.nameEditor.getWidth(), 0);
    // The name ends where the pencil begins or earlier, so it cannot cover the pencil and take its
    // clicks.
    EXPECT_LE(rig.button.nameEditor.getRight(), rig.button.editIcon.getX());
    // A short name keeps the width its own rule gives; a place narrower than that takes it in.
    rig.console().showName.set("Demo");
    EXPECT_EQ(rig.button.getWidth(), 165);
    // The owner's limit wins even over the 165 that short names otherwise get.
    rig.button.SetMaximumWidth(120);
    EXPECT_EQ(rig.button.getWidth(), 120);
    // Lifting the limit restores the width at once, without the name being set again, so the
    // button works it out anew from the name it holds.
    rig.button.SetMaximumWidth(std::numeric_limits<int>::max());
    EXPECT_EQ(rig.button.getWidth(), 165);
}

// Calls the filter directly with whole texts, as if pasted, so no focus or key events are needed.
TEST(CambrelShowButtonTest, TheNameFilterKeeps21AllowedCharacters)
{
    ShowRig rig;
    auto& editor = rig.button.nameEditor.textEditor;
    struct Case
    {
        const char* typed;
        const char* kept;
    };
    // Letters, digits, spaces, hyphens and underscores pass; dots and slashes are dropped and the
    // rest closes up. The two escaped bytes are one accented letter in UTF-8, dropped as a whole.
    // The 26 letters are cut after the 21st, "u".
    const Case cases[] = {
        { "Show 1", "Show 1" },
        { "a.b/c", "abc" },
        { "Caf\xc3\xa9", "Caf" },
        { "my-show_2", "my-show_2" },
        { "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstu" },
    };
    for (const auto& c : cases)
    {
        // The filter is handed the editor as well, so text left in it could count against the
        // limit. Emptying it gives each case the full 21.
        editor.setText({}, false);
        EXPECT_EQ(rig.button.nameRestriction.filterNewText(editor, juce::String::fromUTF8(c.typed)),
                  juce::String::fromUTF8(c.kept))
            << c.typed;
    }
    EXPECT_EQ(rig.page().nameRestriction.filterNewText(editor, "a.b"), "ab") << "the page uses the same limits";
}

TEST(CambrelShowButtonTest, EditableOnlyWithUsableMediaAndNeitherRecordingNorLive)
{
    struct Case
    {
        bool record, live, media;
        bool editable;
    };
    // The rule is media && !record && !live. The first row meets it, the next three each break one
    // condition, and the last breaks two.
    const Case cases[] = {
        { false, false, true, true },  { false, false, false, false }, { true, false, true, false },
        { false, true, true, false },  { true, true, true, false },
    };
    ShowRig rig;
    rig.target.set(showDesk);
    for (const auto& c : cases)
    {
        rig.console().record.set(c.record);
        rig.console().live.set(c.live);
        rig.console().mediaPathFlag.set(c.media);
        EXPECT_EQ(rig.button.editable.get(), c.editable) << c.record << c.live << c.media;
        EXPECT_EQ(rig.button.editIcon.isEnabled(), c.editable);
        // A name that cannot be edited is dimmed to half, not hidden, so it can still be read.
        EXPECT_NEAR(rig.button.nameEditor.getAlpha(), c.editable ? 1.0f : 0.5f, 0.01f);
        // The show page follows the same flag; its logo controls do not.
        EXPECT_EQ(rig.page().importButton.isEnabled(), c.editable);
        EXPECT_EQ(rig.page().exportButton.isEnabled(), c.editable);
        EXPECT_EQ(rig.page().defaultShowButton.isEnabled(), c.editable);
        EXPECT_TRUE(rig.page().displayToggle.isEnabled());
    }
}

TEST(CambrelShowButtonTest, ThePencilRenamesTheShow)
{
    ShowRig rig;
    // Set before the target, so the button has to take the name over when it binds and not only
    // when it changes.
    rig.console().showName.set("Demo");
    rig.target.set(showDesk);
    rig.Editable();
    auto& name = rig.button.nameEditor;

    rig.button.editIcon.triggerClick();
    // The click is only posted, so editing starts once messages are pumped.
    pumpMessages(10);
    EXPECT_TRUE(name.editing.get());
    EXPECT_TRUE(name.textEditor.isVisible());
    name.textEditor.setText("Evening News", false);
    // The key handlers are called directly, which needs no keyboard focus. The new name is in the
    // console's record as soon as the call returns.
    name.textEditorReturnKeyPressed(name.textEditor);
    EXPECT_FALSE(name.editing.get());
    EXPECT_EQ(rig.console().showName.get(), "Evening News");
    EXPECT_EQ(rig.page().nameEditor.name.get(), "Evening News") << "the show page shows the same name";

    // Escape puts the name back and writes nothing.
    rig.button.editIcon.triggerClick();
    pumpMessages(10);
    name.textEditor.setText("Discarded", false);
    name.textEditorEscapeKeyPressed(name.textEditor);
    EXPECT_EQ(rig.console().showName.get(), "Evening News");
    EXPECT_EQ(name.label.getText(), "Evening News");

    // Recording ends any editing.
    rig.button.editIcon.triggerClick();
    pumpMessages(10);
    rig.console().record.set(true);
    // Checked with no pump in between: the change of the flag closes the editor within the same
    // call.
    EXPECT_FALSE(name.editing.get());
}

TEST(CambrelShowButtonTest, TheWindowOpensAboveAndItsFlagFollows)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    ShowRig rig;
    rig.target.set(showDesk);
    // Gives the button a window on the desktop. The content is set as non-owned because the button
    // is a member of the rig, and a host that owned it would delete it a second time.
    juce::DocumentWindow host("host", juce::Colours::black, 0, true);
    host.setContentNonOwned(&rig.button, false);
    host.setBounds(100, 100, 400, 300);
    host.setVisible(true);

    auto& window = *rig.button.showWindow;
    EXPECT_FALSE(rig.windowOpen.get());
    // 755 is the page's width of 753 plus a 1-pixel border on either side.
    EXPECT_EQ(window.getWidth(), 755);
    EXPECT_EQ(window.getHeight(), 338);
    rig.button.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return window.isOnDesktop() && window.isVisible(); }));
    EXPECT_TRUE(window.isAlwaysOnTop());
    EXPECT_TRUE(rig.windowOpen.get());
    // Disabled while its window is open, so a second click cannot open it again.
    EXPECT_FALSE(rig.button.isEnabled());
    EXPECT_NEAR(rig.button.getAlpha(), 0.7f, 0.01f);
    ASSERT_NE(window.getCloseButton(), nullptr);
    // The 1-pixel shift puts the close button at 6, 6 in the window's own coordinates.
    EXPECT_EQ(window.getCloseButton()->getBounds(), R(5, 5, 18, 18).translated(1, 1)) << "inside the 1-pixel border";

    // A busy page keeps it open.
    rig.page().ShowBusy("Exporting Demo");
    EXPECT_FALSE(window.getCloseButton()->isEnabled());
    // Called directly although the close button is disabled, which shows that the window itself
    // refuses to close while the page is busy.
    window.closeButtonPressed();
    EXPECT_TRUE(window.isOnDesktop());
    // Hiding the cover is enough to make the window closable again; nothing else has to be told
    // that the work ended.
    rig.page().progressOverlay.shown.set(false);
    EXPECT_TRUE(window.getCloseButton()->isEnabled());

    window.closeButtonPressed();
    EXPECT_FALSE(window.isOnDesktop());
    EXPECT_FALSE(rig.windowOpen.get());
    EXPECT_TRUE(rig.button.isEnabled());
    EXPECT_FLOAT_EQ(rig.button.getAlpha(), 1.0f);

    // Reopened, then another console closes it; someone else's flag disables the button.
    rig.button.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return window.isOnDesktop(); }));
    rig.target.set(otherShowDesk);
    EXPECT_FALSE(window.isOnDesktop());
    EXPECT_FALSE(rig.windowOpen.get());
    // The button reads this flag as well as writing it. Its own window is closed here, so only the
    // flag can be what disables it.
    rig.windowOpen.set(true);
    EXPECT_FALSE(rig.button.isEnabled());
    // Takes the button out of the host before either is destroyed.
    host.clearContentComponent();
}

TEST(CambrelShowPageTest, TheCoverFollowsTheLockAndKeepsMessages)
{
    ShowRig rig;
    rig.target.set(showDesk);
    auto& p = rig.page();
    auto& cover = p.progressOverlay;
    // The size and places below hold without the window ever being opened.
    EXPECT_EQ(p.getWidth(), 753);
    EXPECT_EQ(p.nameEditor.getBounds(), R(42, 11, 259, 34));
    EXPECT_EQ(p.editNameButton.getBounds(), R(311, 17, 21, 21));
    EXPECT_EQ(p.defaultShowButton.getBounds(), R(42, 167, 290, 41));
    EXPECT_EQ(p.columnSeparator.getBounds(), R(374, 14, 2, 274));
    EXPECT_EQ(p.changeButton.getBounds(), R(409, 204, 142, 40));
    EXPECT_EQ(p.displayToggle.getBounds(), R(653, 50, 48, 26));
    EXPECT_EQ(p.positionCombo.getBounds(), R(576, 149, 150, 29));

    rig.console().targetLocked.set(CambrelInfo::LockType::locked);
    EXPECT_TRUE(cover.shown.get());
    EXPECT_EQ(cover.message.get(), "Loading");
    // `finished` separates the two kinds of cover: false while work goes on, true for a message
    // that waits to be closed.
    EXPECT_FALSE(cover.finished.get());
    rig.console().targetLocked.set(CambrelInfo::LockType::unlocked);
    EXPECT_FALSE(cover.shown.get());

    // A message waits for its close button whatever the lock does.
    p.ShowMessage("There was an error exporting the show.");
    rig.console().targetLocked.set(CambrelInfo::LockType::locked);
    // The lock neither replaces the message with "Loading" nor, on the next line's unlock, takes
    // it away.
    EXPECT_EQ(cover.message.get(), "There was an error exporting the show.");
    rig.console().targetLocked.set(CambrelInfo::LockType::unlocked);
    EXPECT_TRUE(cover.shown.get());

    // An unlock hides a busy cover, the export's too; a new console hides any.
    cover.shown.set(false);
    // Locked first so that the unlock further down is a real change of state. ShowBusy then puts
    // its own text on the cover that the lock raised.
    rig.console().targetLocked.set(CambrelInfo::LockType::locked);
    p.ShowBusy("Exporting Demo");
    rig.console().targetLocked.set(CambrelInfo::LockType::unlocked);
    EXPECT_FALSE(cover.shown.get());
    p.ShowMessage("x");
    // Even a message that waits for its close button goes here, since it concerned the console
    // just left.
    rig.target.set(otherShowDesk);
    EXPECT_FALSE(cover.shown.get());
}

TEST(CambrelShowPageTest, TheLogoColumnWritesTheConsole)
{
    ShowRig rig;
    // Both values are set before binding, so the controls have to read them when the target
    // changes.
    rig.console().logo.logoEnable.set(true);
    rig.console().logo.logoPosition.set(CambrelInfo::LogoJustification::bottomLeft);
    rig.target.set(showDesk);
    auto& p = rig.page();
    EXPECT_TRUE(p.displayToggle.getToggleState());
    // The ids this test meets are 2 for topRight, 3 for bottomLeft and 4 for bottomRight; a
    // reordered combo box would write the wrong corner.
    EXPECT_EQ(p.positionCombo.getSelectedId(), 3);

    p.displayToggle.triggerClick();
    pumpMessages(10);
    EXPECT_FALSE(rig.console().logo.logoEnable.get());
    EXPECT_FALSE(p.displayToggle.getToggleState()) << "the switch shows the property";
    // The synchronous notification runs the change handler inside this call, so the record can be
    // checked without pumping.
    p.positionCombo.setSelectedId(4, juce::sendNotificationSync);
    EXPECT_EQ(rig.console().logo.logoPosition.get(), CambrelInfo::LogoJustification::bottomRight);
    // The other direction: a change made on the console moves the combo box.
    rig.console().logo.logoPosition.set(CambrelInfo::LogoJustification::topRight);
    EXPECT_EQ(p.positionCombo.getSelectedId(), 2);

    rig.console().mediaPathFlag.set(false);
    EXPECT_FALSE(p.changeButton.isEnabled());
    EXPECT_LT(p.changeButton.getAlpha(), 0.6f);
    rig.console().mediaPathFlag.set(true);
    EXPECT_TRUE(p.changeButton.isEnabled());

    // Unbound, nothing reaches the shared record.
    rig.target.set(BaseSessionInfo::noDevice);
    // The lookup still yields a record for the no-device UID, so a click on an unbound page would
    // have something to write to.
    auto& shared = findCambrelInfo(rig.session->devices, BaseSessionInfo::noDevice);
    // Compared with its earlier value, since the test does not rely on what the shared record
    // starts with.
    const bool before = shared.logo.logoEnable.get();
    p.displayToggle.triggerClick();
    pumpMessages(10);
    EXPECT_EQ(shared.logo.logoEnable.get(), before);
}

TEST(CambrelShowPageTest, ImportAndTheDefaultShowAskFirstInThePagesLook)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    ShowRig rig;
    rig.target.set(showDesk);
    rig.Editable();
    auto& p = rig.page();
    std::vector<juce::String> loads;
    // Declared after `loads`, so it disconnects before the vector its handler writes to is
    // destroyed.
    sigslot::scoped_connection c = rig.console().loadShowRequest.connect([&](const juce::String& s) { loads.push_back(s); });
    std::vector<juce::String> asked;
    juce::File answer;
    // Notes each request and answers at once. `answer` is never assigned, and an empty File is how
    // a cancelled chooser reports back.
    p.chooser = [&](const juce::String& title, const ChooserStart&, const juce::String&, bool folders,
                    std::function<void(const juce::File&)> chosen) {
        asked.push_back(title + (folders ? " (folders)" : ""));
        chosen(answer);
    };

    // "Cancel": nothing.
    p.defaultShowButton.triggerClick();
    ASSERT_TRUE(pumpUntil([] { return shownAlert() != nullptr; }));
    auto* alert = shownAlert();
    // Compares addresses: the alert must use the page's own look object and not merely one that
    // draws alike.
    EXPECT_EQ(&alert->getLookAndFeel(), &p.alertLook);
    // Drawn in the page's look: the flat dark box and the page's picture, in its red, at 43 x 41.
    ASSERT_EQ(alert->getNumCustomComponents(), 1);
    const auto picture = alert->getCustomComponent(0)->getBounds();
    EXPECT_EQ(picture.getWidth(), 43);
    EXPECT_EQ(picture.getHeight(), 41);
    const auto image = alert->createComponentSnapshot(alert->getLocalBounds());
    // Samples the box 3 pixels from its left edge at half height, away from the text, the picture
    // and the buttons.
    EXPECT_TRUE(pixelIs(image, 3, alert->getHeight() / 2, 0xff232323, "show-alert-box"));
    // A point inside the drawn shape: for 43 x 41 it lies 10 pixels across (43 / 4) and 28 down
    // (41 * 7 / 10).
    EXPECT_TRUE(pixelIs(image, picture.getX() + picture.getWidth() / 4, picture.getY() + picture.getHeight() * 7 / 10,
                        0xffff0055, "show-alert-picture", 8));
    ASSERT_TRUE(answerAlert("Cancel"));
    EXPECT_TRUE(loads.empty());

    // "Continue" asks the console for its default show, unless it is recording.
    p.defaultShowButton.triggerClick();
    ASSERT_TRUE(pumpUntil([] { return shownAlert() != nullptr; }));
    ASSERT_TRUE(answerAlert("Continue"));
    // The default show travels over the same signal as named shows, told apart by this reserved
    // name.
    EXPECT_EQ(loads, std::vector<juce::String> { "__DefaultShow__" });
    rig.console().mediaPathFlag.set(true);
    p.OnEditableChanged(true);
    rig.console().record.set(true);
    // Recording has just disabled the button. Telling the page it is editable enables it again, so
    // the click reaches the alert and the check made after "Continue" is what gets tested.
    p.OnEditableChanged(true);
    p.defaultShowButton.triggerClick();
    ASSERT_TRUE(pumpUntil([] { return shownAlert() != nullptr; }));
    ASSERT_TRUE(answerAlert("Continue"));
    // Still the one request from before, so the answer given while recording sent nothing.
    EXPECT_EQ(loads.size(), 1u);
    rig.console().record.set(false);
    p.OnEditableChanged(true);

    // Import: the warning, then the folder chooser; a cancelled chooser starts nothing.
    p.importButton.triggerClick();
    ASSERT_TRUE(pumpUntil([] { return shownAlert() != nullptr; }));
    ASSERT_TRUE(answerAlert("Continue"));
    // Exactly one entry, so neither of the default show's questions opened a chooser, and the
    // import asked for a folder, not a file.
    EXPECT_EQ(asked, std::vector<juce::String> { "Please select the directory to import from (folders)" });
    EXPECT_FALSE(p.importer.IsRunning());
}

TEST(CambrelShowPageTest, LogoNamesFromTheConsoleStayInsideThePrivateFolder)
{
    struct Case
    {
        const char* name;
        bool bare;
    };
    // A bare name is one that cannot change folder: not empty, not "." or "..", and without a
    // slash. A backslash is refused too, although Linux allows it in file names.
    const Case cases[] = {
        { "logo.png", true }, { "my logo.jpg", true }, { "", false },       { ".", false },
        { "..", false },      { "../x.png", false },   { "a/b.png", false }, { "a\\b.png", false },
        { "/etc/passwd", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CambrelLogo::IsBareName(c.name), c.bare) << c.name;
    // A control character also rules a name out, even with no separator in it.
    EXPECT_FALSE(CambrelLogo::IsBareName(juce::String("a") + juce::String::charToString(0x01) + "b"));

    // A stale copy is removed only inside the private folder; a file beside the folder stays.
    ShowRig rig;
    const auto folder = CambrelSFTPClient::PrivateDownloadFolder();
    // Lies in the parent of the private folder, with a random number in its name so that runs at
    // the same time do not share a file.
    const auto victim = folder.getParentDirectory().getChildFile("tessiv-victim-" + juce::String(juce::Random().nextInt64()));
    ASSERT_TRUE(victim.replaceWithText("keep me"));
    rig.target.set(showDesk);
    // From inside the private folder this name leads to private/../tessiv-victim-N, which is
    // exactly the file above. The target is bound first, so the preview sees the change.
    rig.console().logo.logoFile.set("../" + victim.getFileName());
    EXPECT_TRUE(victim.existsAsFile());
    EXPECT_EQ(victim.loadFileAsString(), "keep me");
    // The name is turned down before a fetch starts, so there is nothing to wait for and the
    // checks need no pump.
    EXPECT_FALSE(rig.button.logo.fetchPending);
    EXPECT_FALSE(rig.button.logo.imageView.isVisible());
    victim.deleteFile();
    // The folder is reached through static calls and does not go away with the rig, so the test
    // removes it itself.
    CambrelSFTPClient::RemovePrivateDownloadFolder();
}
