// JUCE's handlers as AT-SPI objects without a bus: names, roles, what a client may change, and
// the events each kind of change raises (with its source: JUCE's own notification, a component's
// listener, a label's listener, the focus), told only to a client that listens.
#include "platform/AtspiTree.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace tessiv::test;
using namespace platform::atspi;

namespace {

// The events the tree sends, for clients that registered `registrations`.
struct RecordedEvents final : Output
{
    // The empty registration takes every event, so a new recorder hears all of them; a test
    // narrows the list to play a client that asks for less, or clears it to play none at all.
    std::vector<std::string> registrations { "" };
    std::vector<Event> sent;
    std::vector<ObjectId> addedObjects, removedObjects;

    bool listens(const EventName& name, std::string_view detail) const override
    {
        for (const auto& r : registrations)
            if (registrationTakes(r, name, detail))
                return true;
        return false;
    }
    void send(const Event& e) override { sent.push_back(e); }
    void added(ObjectId o) override { addedObjects.push_back(o); }
    void removed(ObjectId o) override { removedObjects.push_back(o); }

    // How many events of that member and detail came from `source`.
    int count(ObjectId source, std::string_view member, const juce::String& detail = {}, std::optional<int> detail1 = {}) const
    {
        int n = 0;
        // Each event that fits adds one. An empty `detail` and an absent `detail1` match anything:
        // count(toggle, "StateChanged", "checked", 1) counts the toggle being switched on and not
        // off, while leaving the last argument out would count both.
        for (const auto& e : sent)
            n += e.source == source && e.name.member == member && (detail.isEmpty() || e.detail == detail)
                 && (! detail1.has_value() || e.detail1 == *detail1);
        return n;
    }
};

// JUCE's notices, straight to the tree.
struct NoticesToTree final : platform::AccessibilityBridge
{
    // Holds the tree by reference, so it must not outlive it; TreeFixture declares the tree before
    // it. Announcements and keys are no matter of the tree's and end here.
    explicit NoticesToTree(AtspiTree& t) : tree(t) {}
    void notice(const juce::AccessibilityHandler& h, Notice n) override { tree.notice(h, n); }
    void event(const juce::AccessibilityHandler& h, juce::AccessibilityEvent e) override { tree.event(h, e); }
    void gone(const juce::AccessibilityHandler& h) override { tree.gone(h); }
    void announce(const juce::String&, juce::AccessibilityHandler::AnnouncementPriority) override {}
    bool offerKey(const Key&, std::function<void(bool)>) override { return false; }
    AtspiTree& tree;
};

struct TreePage : juce::Component
{
    juce::TextButton button { "Apply" };
    juce::ToggleButton toggle { "Bypass" };
    juce::Slider knob;
    juce::TextEditor editor;
    juce::TextEditor notes;
    juce::Label label { {}, "Level" };
    juce::ComboBox box;
    int clicks = 0;

    TreePage()
    {
        knob.setRange(-12.0, 12.0, 0.5);
        knob.setTitle("Gain");
        editor.setTitle("Device name");
        // More than one line is what tells this editor from the other: the tree gives it the role
        // text, and the single-line one the role entry.
        notes.setMultiLine(true);
        notes.setTitle("Notes");
        box.addItemList({ "Mic", "Line" }, 1);
        box.setSelectedId(2, juce::dontSendNotification);
        button.onClick = [this] { ++clicks; };
        for (auto* c : std::initializer_list<juce::Component*> { &button, &toggle, &knob, &editor, &notes, &label, &box })
            addAndMakeVisible(*c);
        setSize(500, 400);
    }

    void resized() override
    {
        int y = 10;
        for (auto* c : getChildren())
        {
            c->setBounds(10, y, 200, 30);
            y += 40;
        }
    }
};

struct TreePageWindow : juce::DocumentWindow
{
    TreePage* page = new TreePage();

    TreePageWindow() : juce::DocumentWindow("Page Window", juce::Colours::darkgrey, 0)
    {
        setUsingNativeTitleBar(true);
        setContentOwned(page, true);
        setTopLeftPosition(40, 40);
        setVisible(true);
    }
};

// A started tree with the page's window, its children listed as a client lists them.
struct TreeFixture
{
    // The order of the members matters. The tree writes to `output`, `bridge` passes to `tree`,
    // and `installed` refers to `bridge`, so each is made after what it uses. The window, declared
    // after them, is destroyed before them, and its handlers can still report their going.
    RecordedEvents output;
    AtspiTree tree { output, { "Tree Test", "JUCE", {}, "en_GB" } };
    NoticesToTree bridge { tree };
    platform::ScopedAccessibilityBridge installed { bridge };
    std::unique_ptr<TreePageWindow> window;
    ObjectId windowObject = rootId;

    TreeFixture()
    {
        tree.start();
        window = std::make_unique<TreePageWindow>();
        // The lists returned are not needed; asking for them is, because children coming and going
        // are told for a container that has been listed. What this raises is then delivered and
        // forgotten, so a test counts from zero.
        tree.children(rootId);
        windowObject = of(*window);
        tree.children(windowObject);
        deliverPosted();
        forget();
    }

    void forget()
    {
        output.sent.clear();
        output.addedObjects.clear();
        output.removedObjects.clear();
    }

    // Needs a component with an accessibility handler, which JUCE gives only to one that sits in a
    // window; for another this would dereference null. The tree numbers the handler when first
    // asked and returns the same number afterwards.
    ObjectId of(juce::Component& c) { return tree.objectOf(*c.getAccessibilityHandler()); }
    TreePage& page() { return *window->page; }
    // What the changes raise, once the tree has compared: the message loop runs until it has
    // brought nothing new for a while (a change may pass through several posted steps: a
    // label's text value, the desktop's focus callback, the tree's comparison).
    void settle()
    {
        // `before` is the count at the start of a round, and a round that adds nothing ends the
        // loop. With counts of 0, 3, 4 and 4 it takes three rounds. At least one round runs, so
        // even a quiet call pumps for 30 ms.
        for (size_t before = output.sent.size();; before = output.sent.size())
        {
            deliverPosted();
            pumpMessages(30);
            if (output.sent.size() == before)
                return;
        }
    }

    juce::String told(size_t from = 0) const
    {
        juce::StringArray lines;
        for (size_t i = from; i < output.sent.size(); ++i)
        {
            const auto& e = output.sent[i];
            lines.add(juce::String(e.source) + " " + juce::String(std::string(e.name.member)) + " " + e.detail + " "
                      + juce::String(e.detail1));
        }
        return lines.joinIntoString("; ");
    }
};

} // namespace

TEST(AtspiTree, RegistrationsTakeTheEventsTheyName)
{
    struct Row
    {
        const char* registration;
        EventName event;
        const char* detail;
        bool taken;
    };
    // A registration may stop early and then takes what lies below it: "object:" takes a state
    // change of whatever detail. Case and hyphens do not count, so "Object:StateChanged:Focused"
    // equals the hyphenated form. "object:text-changed:insert" also takes the longer detail
    // "insert:system". Classes do not mix: "focus:" takes the focus event and not the focused
    // state.
    for (const auto& row : {
             Row { "", events::stateChanged, "focused", true },
             Row { "object:", events::stateChanged, "focused", true },
             Row { "object:state-changed", events::stateChanged, "checked", true },
             Row { "object:state-changed:focused", events::stateChanged, "focused", true },
             Row { "object:state-changed:focused", events::stateChanged, "checked", false },
             Row { "Object:StateChanged:Focused", events::stateChanged, "focused", true },
             Row { "object:property-change:accessible-name", events::propertyChange, "accessible-name", true },
             Row { "object:property-change:accessible-name", events::propertyChange, "accessible-value", false },
             Row { "object:children-changed", events::childrenChanged, "add", true },
             Row { "object:text-changed:insert", events::textChanged, "insert:system", true },
             Row { "window:", events::windowActivate, "", true },
             Row { "window:activate", events::windowDeactivate, "", false },
             Row { "focus:", events::focus, "", true },
             Row { "focus:", events::stateChanged, "focused", false },
             Row { "mouse:abs", events::focus, "", false },
         })
    {
        SCOPED_TRACE(std::string(row.registration) + " / " + std::string(row.event.member) + ":" + row.detail);
        EXPECT_EQ(registrationTakes(row.registration, row.event, row.detail), row.taken);
    }
}

TEST(AtspiTree, TextsLeaveOnOneLineAndAsCharacters)
{
    EXPECT_EQ(clientText("Mic 1\nLeft\tchannel"), "Mic 1 Left channel");
    // The override character becomes a space, and beside the space already there it makes two. The
    // literal is split before "A" because the hex escape would otherwise go on and swallow it as a
    // digit.
    EXPECT_EQ(clientText(juce::String::fromUTF8("Stage \xe2\x80\xae" "A")), "Stage  A"); // a right-to-left override
    EXPECT_EQ(clientText(juce::String::fromUTF8("Caf\xc3\xa9")), juce::String::fromUTF8("Caf\xc3\xa9"));
}

TEST(AtspiTree, ObjectsAreNamedTypedAndNumberedOnce)
{
    TreeFixture f;
    auto& p = f.page();
    struct Row
    {
        juce::Component* component;
        Role role;
        const char* name;
    };
    for (const auto& row : { Row { &p.button, Role::pushButton, "Apply" }, Row { &p.toggle, Role::checkBox, "Bypass" },
                             Row { &p.knob, Role::slider, "Gain" }, Row { &p.editor, Role::entry, "Device name" },
                             Row { &p.notes, Role::text, "Notes" }, Row { &p.label, Role::label, "Level" },
                             Row { &p.box, Role::comboBox, "Line" }, Row { f.window.get(), Role::frame, "Page Window" } })
    {
        SCOPED_TRACE(row.name);
        const auto object = f.of(*row.component);
        EXPECT_EQ(f.tree.role(object), row.role);
        EXPECT_EQ(f.tree.name(object), row.name);
        EXPECT_EQ(f.of(*row.component), object);
    }
    EXPECT_EQ(f.tree.name(rootId), "Tree Test");
    EXPECT_EQ(f.tree.role(rootId), Role::application);
    EXPECT_EQ(f.tree.parent(f.windowObject), rootId);
    // The page lies between the button and the window among the components, yet the button's
    // parent is the window: the plain container is no object in between.
    EXPECT_EQ(f.tree.parent(f.of(p.button)), f.windowObject);
    EXPECT_EQ(f.tree.indexInParent(f.windowObject), 0);

    // A title names; a description names a control without one (as our pages name theirs), and
    // describes it beside a title; else the help text (a slider's: its tooltip) describes. (A
    // combo box's title, in JUCE, is the item it shows.)
    struct Naming
    {
        const char* title;
        const char* description;
        const char* help;
        const char* name;
        const char* described;
    };
    // In the second row the title is empty, so the description becomes the name and the tooltip
    // describes. In the third the title names, the description describes and the tooltip is not
    // used. In the last the description serves as the name and is not repeated, and its line break
    // comes out as a space.
    for (const auto& n : { Naming { "Gain", "", "", "Gain", "" }, Naming { "", "Input gain", "Turn it", "Input gain", "Turn it" },
                           Naming { "Gain", "Input gain", "Turn it", "Gain", "Input gain" },
                           Naming { "", "Mic\n2", "", "Mic 2", "" } })
    {
        SCOPED_TRACE(n.name);
        p.knob.setTitle(n.title);
        p.knob.setDescription(n.description);
        p.knob.setTooltip(n.help);
        EXPECT_EQ(f.tree.name(f.of(p.knob)), n.name);
        EXPECT_EQ(f.tree.description(f.of(p.knob)), n.described);
    }
}

TEST(AtspiTree, WhatAClientChangesIsCheckedAndActionsWaitForTheNextTurn)
{
    TreeFixture f;
    auto& p = f.page();
    const auto knob = f.of(p.knob);
    const auto value = f.tree.value(knob);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->minimum, -12.0);
    EXPECT_EQ(value->maximum, 12.0);
    EXPECT_EQ(value->increment, 0.5);

    EXPECT_TRUE(f.tree.setValue(knob, 6.0));
    EXPECT_EQ(p.knob.getValue(), 6.0);
    EXPECT_TRUE(f.tree.setValue(knob, 400.0));
    EXPECT_EQ(p.knob.getValue(), 12.0);
    // Numbers that are not finite are refused outright, not brought into the range as 400 was, and
    // the knob keeps its 12.
    EXPECT_FALSE(f.tree.setValue(knob, std::nan("")));
    EXPECT_FALSE(f.tree.setValue(knob, INFINITY));
    EXPECT_EQ(p.knob.getValue(), 12.0);
    // A label's text is no number to set.
    EXPECT_FALSE(f.tree.value(f.of(p.label)).has_value());

    const auto button = f.of(p.button);
    const auto actions = f.tree.actions(button);
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions[0].name, "click");
    // True means accepted: the click is posted, so the counter is still 0 right after the call and
    // reaches 1 once the loop runs. Reading it in between is what proves the delay.
    EXPECT_TRUE(f.tree.doAction(button, 0));
    EXPECT_EQ(p.clicks, 0);
    EXPECT_TRUE(pumpUntil([&] { return p.clicks == 1; }));
    EXPECT_FALSE(f.tree.doAction(button, 7));

    const auto editor = f.of(p.editor);
    EXPECT_TRUE(f.tree.setText(editor, "Stage"));
    EXPECT_EQ(p.editor.getText(), "Stage");
    // Position 99 lies past the five characters of "Stage", so the text is put at the end.
    EXPECT_TRUE(f.tree.insertText(editor, 99, " left"));
    EXPECT_EQ(p.editor.getText(), "Stage left");
    // The end is exclusive: 0 to 6 takes "Stage " with its space and leaves "left". The end of -1
    // in the next check reads up to the end of the text.
    EXPECT_TRUE(f.tree.deleteText(editor, 0, 6));
    EXPECT_EQ(f.tree.text(editor, 0, -1), "left");
    EXPECT_EQ(f.tree.textAt(f.of(p.editor), 1, Boundary::character).text, "e");
    p.notes.setText("one two\nthree");
    // Offsets count from 0 over the whole text, the line break included: "two" covers 4 to 6 and
    // the break is 7, so 5 falls in "two" and 9 in "three", which starts at 8.
    EXPECT_EQ(f.tree.stringAt(f.of(p.notes), 5, Granularity::word).text, "two");
    EXPECT_EQ(f.tree.stringAt(f.of(p.notes), 9, Granularity::line).text, "three");
    p.editor.setReadOnly(true);
    EXPECT_FALSE(f.tree.setText(f.of(p.editor), "x"));
}

TEST(AtspiTree, EachChangeRaisesItsEventOnceForAListeningClient)
{
    TreeFixture f;
    auto& p = f.page();
    const auto toggle = f.of(p.toggle), knob = f.of(p.knob), editor = f.of(p.editor), label = f.of(p.label),
               button = f.of(p.button);

    // JUCE's own notification: a toggle's state, a value.
    p.toggle.setToggleState(true, juce::dontSendNotification);
    p.knob.setValue(3.0);
    p.editor.setText("Studio A");
    f.settle();
    EXPECT_EQ(f.output.count(toggle, "StateChanged", "checked", 1), 1);
    EXPECT_EQ(f.output.count(knob, "PropertyChange", "accessible-value"), 1);
    EXPECT_EQ(f.output.count(editor, "TextChanged", "insert"), 1);

    // Our code's notification, where it renames a control.
    p.knob.setTitle("Trim");
    if (auto* h = p.knob.getAccessibilityHandler())
        h->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
    // A label's listener: JUCE says nothing when its text changes.
    p.label.setText("Peak", juce::dontSendNotification);
    f.settle();
    EXPECT_EQ(f.output.count(knob, "PropertyChange", "accessible-name"), 1);
    EXPECT_EQ(f.output.count(label, "PropertyChange", "accessible-name"), 1);

    // A component's listener: enablement and visibility.
    p.button.setEnabled(false);
    f.settle();
    EXPECT_EQ(f.output.count(button, "StateChanged", "enabled", 0), 1);
    EXPECT_EQ(f.output.count(button, "StateChanged", "sensitive", 0), 1);
    f.forget();
    // Hiding is told from two sources: the toggle's own showing state turns 0, and the window, its
    // parent object, loses a child.
    p.toggle.setVisible(false);
    f.settle();
    EXPECT_EQ(f.output.count(toggle, "StateChanged", "showing", 0), 1);
    EXPECT_EQ(f.output.count(f.windowObject, "ChildrenChanged", "remove"), 1);

    // A new control in a listed container.
    f.forget();
    juce::TextButton added("Reset");
    p.addAndMakeVisible(added);
    added.setBounds(300, 10, 80, 30);
    f.settle();
    EXPECT_EQ(f.output.count(f.windowObject, "ChildrenChanged", "add"), 1);

    // The focus, as it moves: one object loses it as the next takes it.
    const auto notes = f.of(p.notes);
    // The focus moves twice with no settling between. The editor's gain and loss are still told
    // once each, so the focus is reported as it moves; a comparison made afterwards would find the
    // editor without it both times.
    p.editor.grabKeyboardFocus();
    p.notes.grabKeyboardFocus();
    f.settle();
    EXPECT_EQ(f.output.count(editor, "StateChanged", "focused", 1), 1);
    EXPECT_EQ(f.output.count(editor, "StateChanged", "focused", 0), 1);
    EXPECT_EQ(f.output.count(notes, "StateChanged", "focused", 1), 1);
    EXPECT_EQ(f.output.count(notes, "Focus"), 1);

    // Nothing more for what did not change.
    f.settle();
    const auto before = f.output.sent.size();
    p.knob.setValue(3.0);
    f.settle();
    EXPECT_EQ(f.output.sent.size(), before) << f.told(before);
}

TEST(AtspiTree, NothingIsToldToAClientThatDoesNotListen)
{
    TreeFixture f;
    f.output.registrations = { "object:state-changed:focused" };
    auto& p = f.page();
    p.toggle.setToggleState(true, juce::dontSendNotification);
    p.knob.setValue(2.0);
    p.button.setEnabled(false);
    p.editor.grabKeyboardFocus();
    f.settle();
    // Keeps the loop below from passing on an empty list, where it would check nothing.
    ASSERT_FALSE(f.output.sent.empty());
    for (const auto& e : f.output.sent)
        EXPECT_EQ(e.detail, "focused");
    const auto before = f.output.sent.size();
    f.output.registrations.clear();
    p.notes.grabKeyboardFocus();
    f.settle();
    EXPECT_EQ(f.output.sent.size(), before);
}

TEST(AtspiTree, AnObjectThatWentIsNoneAndItsNumberIsNotGivenAgain)
{
    TreeFixture f;
    auto extra = std::make_unique<juce::TextButton>("Extra");
    f.page().addAndMakeVisible(*extra);
    extra->setBounds(300, 50, 80, 30);
    const auto object = f.of(*extra);
    ASSERT_NE(f.tree.find(object), nullptr);
    // The button's handler goes with it and reaches the tree through the installed bridge, so the
    // number stands for nothing at once, with no turn of the loop.
    extra.reset();
    EXPECT_EQ(f.tree.find(object), nullptr);
    EXPECT_FALSE(f.tree.exists(object));
    EXPECT_EQ(f.output.removedObjects, std::vector<ObjectId> { object });
    juce::TextButton again("Again");
    f.page().addAndMakeVisible(again);
    again.setBounds(300, 50, 80, 30);
    // The new object's number is higher, so a client still holding the old one does not reach the
    // new control by it.
    EXPECT_GT(f.of(again), object);

    // One whose component is deleted while no bridge hears its handler go is forgotten all the
    // same: nothing is left pointing at it.
    auto unheard = std::make_unique<juce::TextButton>("Unheard");
    f.page().addAndMakeVisible(*unheard);
    unheard->setBounds(300, 90, 80, 30);
    const auto unheardObject = f.of(*unheard);
    // With no bridge installed the tree gets no word of the handler, so it has to learn of the end
    // in another way than through gone(). The bridge is put back for the rest of the test and the
    // fixture's end.
    platform::installAccessibilityBridge(nullptr);
    unheard.reset();
    platform::installAccessibilityBridge(&f.bridge);
    EXPECT_EQ(f.tree.find(unheardObject), nullptr);

    // A stopped tree knows nothing.
    const auto button = f.of(f.page().button);
    // The window closes after this, when the fixture is destroyed with the bridge still installed,
    // so the stopped tree still has to take the word of handlers going.
    f.tree.stop();
    EXPECT_EQ(f.tree.find(button), nullptr);
}

TEST(AtspiTree, WindowsOpeningAndClosingAreTold)
{
    TreeFixture f;
    auto other = std::make_unique<juce::DocumentWindow>("Dialog", juce::Colours::grey, 0);
    other->setUsingNativeTitleBar(true);
    other->setSize(200, 100);
    other->setVisible(true);
    f.settle();
    // The number is asked for while the dialog lives: after the reset there is no component to ask
    // with, yet the closing events carry this number.
    const auto dialog = f.of(*other);
    EXPECT_EQ(f.output.count(dialog, "Create"), 1);
    EXPECT_EQ(f.output.count(rootId, "ChildrenChanged", "add"), 1);
    other.reset();
    f.settle();
    EXPECT_EQ(f.output.count(dialog, "Destroy"), 1);
    EXPECT_EQ(f.output.count(rootId, "ChildrenChanged", "remove"), 1);
}


namespace {

struct TreeRows final : juce::ListBoxModel
{
    int getNumRows() override { return 4; }
    void paintListBoxItem(int, juce::Graphics&, int, int, bool) override {}
    // Rows count from 0 and their names from 1, so child 1 of the list is "Take 2".
    juce::String getNameForRow(int row) override { return "Take " + juce::String(row + 1); }
};

} // namespace

// JUCE has no selection of its own: a list's is what its rows say of themselves, and choosing
// one goes through the row's own toggle, as a click chooses it.
TEST(AtspiTree, AListsSelectionIsItsRowsAndChoosingOneIsTheRowsToggle)
{
    TreeFixture f;
    // The list keeps a pointer to its model, so the model is declared first and outlives it.
    TreeRows rows;
    juce::ListBox list("Takes", &rows);
    list.setMultipleSelectionEnabled(false);
    f.page().addAndMakeVisible(list);
    list.setBounds(250, 10, 200, 120);
    list.updateContent();
    f.settle();
    const auto listObject = f.of(list);
    ASSERT_TRUE(f.tree.hasTable(listObject));
    EXPECT_EQ(f.tree.rowCount(listObject), 4);
    const auto children = f.tree.children(listObject);
    ASSERT_GE(children.size(), 2u);
    EXPECT_EQ(f.tree.name(children[1]), "Take 2");
    EXPECT_TRUE(f.tree.selectedChildren(listObject).empty());

    // The index is a child's, and here it is also the row's in JUCE's count, so 1 is the second
    // row. The selection shows in the list at once, while its events are counted after settle().
    EXPECT_TRUE(f.tree.selectChild(listObject, 1, true));
    EXPECT_EQ(list.getSelectedRow(), 1);
    EXPECT_EQ(f.tree.selectedChildren(listObject), std::vector<ObjectId> { children[1] });
    EXPECT_TRUE(f.tree.rowSelected(listObject, 1));
    const auto cell = f.tree.cellPosition(children[1]);
    ASSERT_TRUE(cell.has_value());
    EXPECT_EQ(cell->row, 1);
    EXPECT_EQ(cell->table, listObject);
    f.settle();
    EXPECT_GE(f.output.count(listObject, "SelectionChanged"), 1);
    EXPECT_EQ(f.output.count(children[1], "StateChanged", "selected", 1), 1);

    EXPECT_TRUE(f.tree.clearSelection(listObject));
    EXPECT_EQ(list.getSelectedRow(), -1);
    EXPECT_FALSE(f.tree.selectChild(listObject, 9, true));
}
