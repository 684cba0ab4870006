// JUCE's accessibility handlers as the objects of the AT-SPI 2 protocol, the way screen readers
// on Linux (Orca) read applications, without the bus: what each object is called, its role,
// states, children and interfaces, what its actions and values do, and which events its changes
// raise. AtspiBridge (AtspiBridge.h) puts it on the accessibility bus.
//
// What it promises:
// - One object per handler, numbered once (a number is never given to another handler), and the
//   application's root (number 0), whose children are the shown top-level windows. An object's
//   children are its handler's (JUCE's tree: the unignored, visible handlers of a focus
//   container); a handler that has gone is no object (find() answers null).
// - Name: the handler's title, or its description when the title is empty (the description is
//   how our controls are named; VoiceOver reads it as the label); a top-level window with neither
//   is named by its title bar's text. Description: the description when there is a title, else
//   the help text. Every text leaves here on one line: control characters, line breaks and
//   bidirectional controls become spaces.
// - What a client asks to change (an action, a value, a text, a selection, the focus) is
//   checked here and done on the next turn of the message loop, never inside the client's
//   question: an action that opens a window with a loop of its own would otherwise run that
//   loop inside the bus's dispatch. A value outside its range is brought into it; a value that is
//   not a number, or for a read-only value, is refused.
// - Events are made only while some client listens for them (Output::listens) and only about
//   objects a client has been told of. Their sources: JUCE's own notices and notifications
//   (focus, windows opening and closing, values, texts, selections, structure, titles), a
//   ComponentListener on every component of the desktop's windows while started (visibility,
//   enablement, children, a window's name), a listener on each label's text value (JUCE says nothing of a label's text,
//   and its own listeners hear only the changes made with a notification), which also has the
//   objects that hold the label compared (a device's tile, named by a description set with its
//   name's label), the desktop's focus
//   listener (which window is active). What changed is found by comparing with what was last
//   told, once a turn: several changes in one turn make one event each at most.
// - Nothing is watched, numbered or kept while it is not started (stop() forgets everything).
//
// Message thread only.
#pragma once

#include "platform/AccessibilityBridge.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::atspi {

constexpr const char* rootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* nullPath = "/org/a11y/atspi/null";
constexpr const char* objectPathPrefix = "/org/a11y/atspi/accessible/";
constexpr const char* cachePath = "/org/a11y/atspi/cache";

using ObjectId = std::uint64_t;
constexpr ObjectId rootId = 0;

// AtspiRole, as much of it as JUCE's roles reach.
enum class Role : std::uint32_t
{
    invalid = 0,
    checkBox = 7,
    columnHeader = 10,
    comboBox = 11,
    dialog = 16,
    filler = 20,
    frame = 23,
    image = 27,
    label = 29,
    listItem = 32,
    menuBar = 34,
    menuItem = 35,
    panel = 39,
    popupMenu = 41,
    progressBar = 42,
    pushButton = 43,
    radioButton = 44,
    scrollBar = 48,
    slider = 51,
    splashScreen = 53,
    table = 55,
    tableCell = 56,
    tableColumnHeader = 57,
    text = 61,
    toolTip = 64,
    tree = 65,
    unknown = 67,
    window = 69,
    application = 75,
    entry = 79,
    link = 88,
    tableRow = 90,
    treeItem = 91,
    listBox = 98,
    grouping = 99,
};

// AtspiStateType.
enum class State : std::uint32_t
{
    active = 1,
    checked = 4,
    collapsed = 5,
    editable = 7,
    enabled = 8,
    expandable = 9,
    expanded = 10,
    focusable = 11,
    focused = 12,
    modal = 16,
    multiLine = 17,
    multiSelectable = 18,
    selectable = 22,
    selected = 23,
    sensitive = 24,
    showing = 25,
    singleLine = 26,
    visible = 30,
    checkable = 41,
    readOnly = 43,
};

struct StateSet
{
    std::uint64_t bits = 0;

    StateSet& add(State s)
    {
        bits |= std::uint64_t(1) << (std::uint32_t) s;
        return *this;
    }
    bool has(State s) const { return (bits & (std::uint64_t(1) << (std::uint32_t) s)) != 0; }
    // The two 32-bit words GetState answers.
    std::uint32_t low() const { return (std::uint32_t) bits; }
    std::uint32_t high() const { return (std::uint32_t) (bits >> 32); }
    bool operator==(const StateSet&) const = default;
};

// The names of an event as clients register for them ("object:state-changed:focused") and
// as the bus carries them (interface org.a11y.atspi.Event.Object, member StateChanged, detail
// "focused").
struct EventName
{
    std::string_view klass;       // "object", "window", "focus"
    std::string_view major;       // "state-changed", "create", ""
    std::string_view interface;   // "org.a11y.atspi.Event.Object"
    std::string_view member;      // "StateChanged"
};

namespace events {
constexpr EventName stateChanged { "object", "state-changed", "org.a11y.atspi.Event.Object", "StateChanged" };
constexpr EventName propertyChange { "object", "property-change", "org.a11y.atspi.Event.Object", "PropertyChange" };
constexpr EventName childrenChanged { "object", "children-changed", "org.a11y.atspi.Event.Object", "ChildrenChanged" };
constexpr EventName textChanged { "object", "text-changed", "org.a11y.atspi.Event.Object", "TextChanged" };
constexpr EventName textCaretMoved { "object", "text-caret-moved", "org.a11y.atspi.Event.Object", "TextCaretMoved" };
constexpr EventName textSelectionChanged { "object", "text-selection-changed", "org.a11y.atspi.Event.Object", "TextSelectionChanged" };
constexpr EventName selectionChanged { "object", "selection-changed", "org.a11y.atspi.Event.Object", "SelectionChanged" };
constexpr EventName focus { "focus", "", "org.a11y.atspi.Event.Focus", "Focus" };
constexpr EventName windowCreate { "window", "create", "org.a11y.atspi.Event.Window", "Create" };
constexpr EventName windowDestroy { "window", "destroy", "org.a11y.atspi.Event.Window", "Destroy" };
constexpr EventName windowActivate { "window", "activate", "org.a11y.atspi.Event.Window", "Activate" };
constexpr EventName windowDeactivate { "window", "deactivate", "org.a11y.atspi.Event.Window", "Deactivate" };
} // namespace events

// Whether a registration ("object:", "object:state-changed", "object:state-changed:focused",
// "focus:", "window:activate", "" for everything) takes the event with `detail`.
bool registrationTakes(std::string_view registration, const EventName& event, std::string_view detail);

struct Event
{
    ObjectId source = rootId;
    EventName name;
    juce::String detail;
    int detail1 = 0;
    int detail2 = 0;
    // The value the event carries: nothing (an integer 0), a text, a number or an object.
    enum class Value
    {
        none,
        text,
        number,
        object
    };
    Value value = Value::none;
    juce::String text;
    double number = 0.0;
    ObjectId object = rootId;
};

// Where the events go.
class Output
{
public:
    virtual ~Output() = default;
    // Whether some client listens for the event with that detail.
    virtual bool listens(const EventName& name, std::string_view detail) const = 0;
    virtual void send(const Event& event) = 0;
    // The clients' caches: an object they were told of is new, or gone.
    virtual void added(ObjectId object) = 0;
    virtual void removed(ObjectId object) = 0;
};

struct Action
{
    juce::AccessibilityActionType type;
    juce::String name;
    juce::String description;
};

struct Extents
{
    int x = 0, y = 0, width = 0, height = 0;
};

// Coordinates as clients give them: on the screen, in the top-level window, in the parent.
enum class Coordinates : std::uint32_t
{
    screen = 0,
    window = 1,
    parent = 2
};

// Text boundaries (GetTextAtOffset) and granularities (GetStringAtOffset).
enum class Boundary : std::uint32_t
{
    character = 0,
    wordStart = 1,
    wordEnd = 2,
    sentenceStart = 3,
    sentenceEnd = 4,
    lineStart = 5,
    lineEnd = 6
};
enum class Granularity : std::uint32_t
{
    character = 0,
    word = 1,
    sentence = 2,
    line = 3,
    paragraph = 4
};

struct TextRange
{
    juce::String text;
    int start = 0, end = 0;
};

// One line, for a client: control characters, line breaks and bidirectional controls become
// spaces; what is not a character becomes U+FFFD.
juce::String clientText(const juce::String& text);

class AtspiTree final : private juce::ComponentListener,
                        private juce::FocusChangeListener,
                        private juce::AsyncUpdater
{
public:
    struct Options
    {
        juce::String applicationName;
        // What the root's Application interface says: the toolkit and its version.
        juce::String toolkitName = "JUCE";
        juce::String toolkitVersion;
        // The locale (Accessible.Locale, Application.GetLocale); the process's messages locale
        // when empty.
        juce::String locale;
    };

    AtspiTree(Output& output, Options options);
    ~AtspiTree() override;

    // Starts exporting: watches every component of ours on the desktop from now on. Stopping
    // forgets every object (their numbers are not given again) and watches nothing.
    void start();
    void stop();
    bool started() const { return running; }

    // What JUCE says (AccessibilityBridge).
    void notice(const juce::AccessibilityHandler& handler, AccessibilityBridge::Notice notice);
    void event(const juce::AccessibilityHandler& handler, juce::AccessibilityEvent event);
    void gone(const juce::AccessibilityHandler& handler);

    // A client's questions, on objects by number. What a handler's children are is worked out
    // once, and again after anything that may change them (each of the sources above, a
    // client's change).

    // The handler of `object`; null for the root and for an object that has gone.
    juce::AccessibilityHandler* find(ObjectId object) const;
    bool exists(ObjectId object) const { return object == rootId || find(object) != nullptr; }
    // The object of `handler`, numbered now if it was not.
    ObjectId objectOf(const juce::AccessibilityHandler& handler);

    // (A client that asks for the children hears of changes to them from then on; one that asks
    // for their count does not.)
    std::vector<ObjectId> children(ObjectId object);
    int childCount(ObjectId object);
    ObjectId parent(ObjectId object);
    int indexInParent(ObjectId object);
    juce::String name(ObjectId object);
    juce::String description(ObjectId object);
    Role role(ObjectId object);
    static juce::String roleName(Role role);
    StateSet states(ObjectId object);
    std::vector<juce::String> interfaces(ObjectId object);
    juce::String accessibleId(ObjectId object);
    juce::String locale() const;
    const Options& application() const { return options; }
    // The root's Application.Id, which the registry sets.
    int applicationId = 0;

    // Component.
    Extents extents(ObjectId object, Coordinates coordinates);
    bool contains(ObjectId object, int x, int y, Coordinates coordinates);
    // The deepest object at the point, inside `object`; nullopt when none.
    std::optional<ObjectId> objectAt(ObjectId object, int x, int y, Coordinates coordinates);
    bool grabFocus(ObjectId object);

    // Action.
    std::vector<Action> actions(ObjectId object);
    bool doAction(ObjectId object, int index);

    // Value (only for handlers with a numeric value).
    struct Value
    {
        double minimum = 0.0, maximum = 0.0, increment = 0.0, current = 0.0;
        juce::String text;
        bool readOnly = true;
    };
    std::optional<Value> value(ObjectId object);
    // False for a value that is not a number or a read-only one.
    bool setValue(ObjectId object, double newValue);

    // Text, and EditableText for one that is not read-only. Offsets are characters.
    bool hasText(ObjectId object);
    int characterCount(ObjectId object);
    int caretOffset(ObjectId object);
    juce::String text(ObjectId object, int start, int end);
    int characterAt(ObjectId object, int offset);
    TextRange textAt(ObjectId object, int offset, Boundary boundary);
    TextRange stringAt(ObjectId object, int offset, Granularity granularity);
    // The selection (at most one): empty when nothing is selected.
    std::optional<juce::Range<int>> selection(ObjectId object);
    bool setSelection(ObjectId object, int start, int end);
    bool setCaretOffset(ObjectId object, int offset);
    Extents characterExtents(ObjectId object, int offset, Coordinates coordinates);
    Extents rangeExtents(ObjectId object, int start, int end, Coordinates coordinates);
    int offsetAtPoint(ObjectId object, int x, int y, Coordinates coordinates);
    bool editable(ObjectId object);
    bool setText(ObjectId object, const juce::String& newText);
    bool insertText(ObjectId object, int position, const juce::String& inserted);
    bool deleteText(ObjectId object, int start, int end);
    bool copyText(ObjectId object, int start, int end);
    bool cutText(ObjectId object, int start, int end);
    bool pasteText(ObjectId object, int position);

    // Table (handlers with JUCE's table interface) and TableCell (those with a cell interface,
    // or a table's rows and cells).
    bool hasTable(ObjectId object);
    int rowCount(ObjectId object);
    int columnCount(ObjectId object);
    std::optional<ObjectId> cellAt(ObjectId object, int row, int column);
    std::optional<ObjectId> columnHeader(ObjectId object, int column);
    bool rowSelected(ObjectId object, int row);
    std::vector<int> selectedRows(ObjectId object);
    bool hasCell(ObjectId object);
    struct CellPosition
    {
        int row = -1, column = -1, rowSpan = 1, columnSpan = 1;
        ObjectId table = rootId;
    };
    std::optional<CellPosition> cellPosition(ObjectId object);

    // Selection, for handlers with a table interface: which of the children are selected (JUCE
    // has no selection of its own; its rows say whether they are).
    std::vector<ObjectId> selectedChildren(ObjectId object);
    bool selectChild(ObjectId object, int childIndex, bool select);
    bool clearSelection(ObjectId object);
    bool selectAll(ObjectId object);

    // Every object clients have been told of, the root first (Cache.GetItems).
    std::vector<ObjectId> known();

    // What a question asked to be done, waiting for the next turn of the message loop (tests
    // deliver it by pumping).
    bool hasPendingWork() const { return ! pending.empty(); }

private:
    struct Known
    {
        const juce::AccessibilityHandler* handler = nullptr;
        const juce::Component* component = nullptr;
        // What clients were last told, for the comparisons that make events.
        StateSet states;
        juce::String name, description;
        std::optional<double> value;
        std::optional<juce::String> text;
        int caret = -1;
        // The children last listed, for those whose children a client asked for.
        std::optional<std::vector<ObjectId>> listed;
    };

    juce::AccessibilityHandler* handlerOf(ObjectId object) const;
    std::vector<juce::AccessibilityHandler*> topLevelHandlers() const;
    const std::vector<ObjectId>& childrenOf(ObjectId object);
    Known* knownOf(ObjectId object);
    StateSet statesOf(const juce::AccessibilityHandler& handler) const;
    juce::String nameOf(const juce::AccessibilityHandler& handler) const;
    juce::String descriptionOf(const juce::AccessibilityHandler& handler) const;
    juce::Rectangle<int> physicalScreenBounds(const juce::Component& component) const;
    juce::Point<int> logicalScreenPoint(ObjectId object, int x, int y, Coordinates coordinates);
    juce::String allText(const juce::AccessibilityHandler& handler) const;
    juce::AccessibilityTextInterface* textInterfaceOf(ObjectId object) const;
    // A client's change, done on the next turn if the handler is still there.
    void later(ObjectId object, std::function<void(juce::AccessibilityHandler&)> change);
    void runPending();

    void watch(juce::Component& component);
    void watchTree(juce::Component& component);
    void unwatchAll();
    void forget(ObjectId object);
    void markDirty(ObjectId object);
    void structureChanged();
    void remember(Known& known, const juce::AccessibilityHandler& handler);
    void compare(ObjectId object, Known& known, const juce::AccessibilityHandler& handler);
    void compareChildren(ObjectId object, Known& known);
    void focusMoved(const juce::AccessibilityHandler& handler);
    void send(const EventName& name, ObjectId source, const juce::String& detail, int detail1 = 0, int detail2 = 0);
    void sendText(const EventName& name, ObjectId source, const juce::String& detail, int detail1, int detail2,
                  const juce::String& value);
    void sendObject(const EventName& name, ObjectId source, const juce::String& detail, int detail1, ObjectId value);
    bool listens(const EventName& name, std::string_view detail = {}) const;

    void componentVisibilityChanged(juce::Component&) override;
    void componentEnablementChanged(juce::Component&) override;
    void componentNameChanged(juce::Component&) override;
    void componentChildrenChanged(juce::Component&) override;
    void componentParentHierarchyChanged(juce::Component&) override;
    void componentBeingDeleted(juce::Component&) override;
    void globalFocusChanged(juce::Component*) override;
    void labelChanged(juce::Label& label);
    void handleAsyncUpdate() override;

    Output& output;
    Options options;
    bool running = false;
    // Numbers given while the tree is answering a question: the children a client asks for are
    // no news to it.
    bool answering = false;
    ObjectId lastNumber = 0;
    std::unordered_map<const juce::AccessibilityHandler*, ObjectId> numbers;
    std::map<ObjectId, Known> objects;
    // The object of each component's handler.
    std::unordered_map<const juce::Component*, ObjectId> byComponent;
    // The top-level windows clients know, by component.
    std::map<const juce::Component*, ObjectId> windows;
    Known root;
    std::map<ObjectId, std::vector<ObjectId>> childrenCache;
    std::set<juce::Component*> watched;
    // Windows told that they are being deleted, until they have left the desktop (or the next
    // turn): JUCE makes a new handler for such a window as its destructor takes it off the
    // desktop, and the window is not watched again then (no notice of its deletion would follow).
    std::set<const juce::Component*> closingWindows;
    struct LabelText;
    std::map<juce::Component*, std::unique_ptr<LabelText>> labels;
    std::set<ObjectId> dirty;
    bool structureDirty = false;
    bool everythingDirty = false;
    ObjectId focused = rootId;
    juce::Component::SafePointer<juce::Component> activeWindow;
    std::vector<std::pair<ObjectId, std::function<void(juce::AccessibilityHandler&)>>> pending;
    // Posts the client's changes to the next turn; cancelled with the tree.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AtspiTree)
};

} // namespace platform::atspi
