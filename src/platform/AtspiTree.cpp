/*
 * Presents the program's JUCE accessibility handlers as numbered objects for AT-SPI clients,
 * answering queries about them and pushing events through an Output. objectOf() numbers a handler
 * on first sight, and the maps behind it lead from number to handler until forget() drops the
 * entry. Most notices and component callbacks just clear the children cache and mark objects or
 * the structure dirty; one asynchronous update then compares live handlers with what was last
 * remembered and sends the differences. Focus, window and selection events go out at once. Changes
 * are tracked between start() and stop().
 */
#include "platform/AtspiTree.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <clocale>
#include <cmath>
#include <string>

namespace platform::atspi {

namespace {

using juce::AccessibilityActionType;
using juce::AccessibilityRole;

// Characters that steer the direction of displayed text without being visible themselves.
// clientText() puts a space in their place, so a name is not shown in another order than it is
// stored.
bool isBidirectionalControl(juce::juce_wchar c)
{
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

// True for what UTF-8 can carry: up to 0x10ffff, but not the surrogates. 0xd7ff and 0xe000 pass,
// 0xd800 does not.
bool isCharacter(juce::juce_wchar c)
{
    return c <= 0x10ffff && ! (c >= 0xd800 && c <= 0xdfff);
}

// A text as it stands, but for what is not a character (a client's bus refuses anything that is
// not UTF-8).
juce::String validText(const juce::String& text)
{
    juce::String out;
    out.preallocateBytes(text.getNumBytesAsUTF8() + 1);
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // One character is written for each one read, so an offset into the result is also an
        // offset into the text JUCE holds. Caret, selection and text events depend on that.
        out += isCharacter(c) ? c : (juce::juce_wchar) 0xfffd;
    }
    return out;
}

// Lower case, without hyphens or underscores: clients write "state-changed" and "StateChanged".
std::string folded(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    // The cast matters: std::tolower is undefined for negative values, which bytes beyond ASCII
    // are where char is signed.
    for (char c : s)
        if (c != '-' && c != '_')
            out += (char) std::tolower((unsigned char) c);
    return out;
}

// The order in which actions are numbered for clients. actions() keeps this order and leaves out
// what a handler lacks: one with press and focus has "click" at 0 and "focus" at 1. Reordering the
// array changes the meaning of the index that doAction() takes.
constexpr std::array actionOrder { AccessibilityActionType::press, AccessibilityActionType::toggle,
                                   AccessibilityActionType::focus, AccessibilityActionType::showMenu };

juce::String actionName(AccessibilityActionType type)
{
    switch (type)
    {
        case AccessibilityActionType::press: return "click";
        case AccessibilityActionType::toggle: return "toggle";
        case AccessibilityActionType::focus: return "focus";
        case AccessibilityActionType::showMenu: return "show menu";
    }
    return {};
}

// Tells by dynamic type whether a value is really a text. Such values are kept out of value() and
// of the numeric comparison, and are read through allText() instead.
bool isTextValue(const juce::AccessibilityValueInterface& value)
{
    return dynamic_cast<const juce::AccessibilityTextValueInterface*>(&value) != nullptr;
}

bool isSpace(juce::juce_wchar c)
{
    return juce::CharacterFunctions::isWhitespace(c);
}

// The states whose changes make StateChanged events, with the names clients know them by
// (focus is told as it moves, not by comparison).
constexpr std::array<std::pair<State, const char*>, 11> comparedStates { {
    { State::checked, "checked" },
    { State::selected, "selected" },
    { State::expanded, "expanded" },
    { State::collapsed, "collapsed" },
    { State::showing, "showing" },
    { State::visible, "visible" },
    { State::enabled, "enabled" },
    { State::sensitive, "sensitive" },
    { State::active, "active" },
    { State::editable, "editable" },
    { State::modal, "modal" },
} };

} // namespace

// For names, descriptions and other texts without offsets. Line breaks, tabs and other controls
// become one space each, so "Save\tAs" turns into "Save As". Contents that a client reads by
// offset go through validText(), which keeps their line breaks.
juce::String clientText(const juce::String& text)
{
    juce::String out;
    out.preallocateBytes(text.getNumBytesAsUTF8() + 1);
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == 0x2028 || c == 0x2029 || isBidirectionalControl(c))
            c = ' ';
        else if (! isCharacter(c))
            c = 0xfffd;
        out += c;
    }
    return out;
}

// Tests an event against one registration. A missing or empty part takes everything from there on,
// and the parts given are compared in folded form, so "Object:StateChanged" takes the same events
// as "object:state-changed".
bool registrationTakes(std::string_view registration, const EventName& event, std::string_view detail)
{
    // class:major:minor, each part optional from the right.
    std::string_view parts[3];
    int count = 0;
    // Cuts at the first two colons at most. "object:state-changed:focused" gives three parts;
    // "object:" gives "object" and an empty second part, which takes each event of that class.
    while (count < 3)
    {
        const auto colon = registration.find(':');
        parts[count++] = registration.substr(0, colon);
        if (colon == std::string_view::npos)
            break;
        registration.remove_prefix(colon + 1);
        if (count == 2)
        {
            parts[count++] = registration; // the minor part may itself hold colons
            break;
        }
    }
    // An empty class ends the test whatever follows it, so both "" and ":state-changed" take every
    // event.
    if (parts[0].empty())
        return true;
    if (folded(parts[0]) != folded(event.klass))
        return false;
    if (count < 2 || parts[1].empty())
        return true;
    if (folded(parts[1]) != folded(event.major))
        return false;
    if (count < 3 || parts[2].empty())
        return true;
    // The minor part matches the whole detail or a leading piece of it that ends at a colon: "add"
    // takes "add" and "add:system" but not "address".
    const auto minor = folded(parts[2]);
    const auto ours = folded(detail);
    return ours == minor || (ours.size() > minor.size() && ours.compare(0, minor.size(), minor) == 0 && ours[minor.size()] == ':');
}

// A label's text, heard whichever way it was set.
struct AtspiTree::LabelText final : juce::Value::Listener
{
    // Copying a juce::Value shares its source, so this copy hears the text change whether it was
    // set on the label or through another Value. The listener hangs on the copy, and taking it off
    // in the destructor does not touch the label, which may be gone by then.
    LabelText(AtspiTree& t, juce::Label& l) : tree(t), label(&l), text(l.getTextValue()) { text.addListener(this); }
    ~LabelText() override { text.removeListener(this); }
    void valueChanged(juce::Value&) override
    {
        if (auto* l = label.getComponent())
            tree.labelChanged(*l);
    }

    AtspiTree& tree;
    // Becomes null when the label is deleted, so a change delivered after that is dropped in
    // valueChanged().
    juce::Component::SafePointer<juce::Label> label;
    juce::Value text;
};

// Watches nothing yet; that begins with start(). An empty toolkit version is filled with that of
// the JUCE in use, as major.minor.build.
AtspiTree::AtspiTree(Output& out, Options o) : output(out), options(std::move(o))
{
    if (options.toolkitVersion.isEmpty())
        options.toolkitVersion = juce::String(JUCE_MAJOR_VERSION) + "." + juce::String(JUCE_MINOR_VERSION) + "."
                                 + juce::String(JUCE_BUILDNUMBER);
}

// Components and the Desktop can outlive the tree and would go on calling it as their listener, so
// everything is taken off here.
AtspiTree::~AtspiTree()
{
    stop();
}

// Begins to watch the windows already open. A second call while running returns at once, so the
// focus listener is registered once.
void AtspiTree::start()
{
    if (running)
        return;
    // Set before a listener is registered, since the callbacks test it and ignore what reaches
    // them while it is false.
    running = true;
    juce::Desktop::getInstance().addFocusChangeListener(this);
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent(i))
            watchTree(*c);
    // The window active now is taken as the starting point and no event is sent for it;
    // globalFocusChanged() reports moves away from it.
    if (auto* focusedComponent = juce::Component::getCurrentlyFocusedComponent())
        activeWindow = focusedComponent->getTopLevelComponent();
}

// Forgets all objects without telling the output of each one. lastNumber is left as it is, so
// after another start() an old number is not given to a different object.
void AtspiTree::stop()
{
    if (! running)
        return;
    running = false;
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    cancelPendingUpdate();
    unwatchAll();
    closingWindows.clear();
    numbers.clear();
    objects.clear();
    byComponent.clear();
    windows.clear();
    root = {};
    childrenCache.clear();
    dirty.clear();
    structureDirty = everythingDirty = false;
    focused = rootId;
    activeWindow = nullptr;
    pending.clear();
    // A new token makes the weak pointers held by callbacks from later() expire. One still in the
    // message queue then does nothing, even when start() has been called again before it runs.
    alive = std::make_shared<bool>(true);
}

// ---------------------------------------------------------------------------------------------
// Watching

void AtspiTree::watch(juce::Component& component)
{
    // If a window in its destructor were taken in again, its address would stay in watched after
    // it is gone, and unwatchAll() would call through it.
    if (closingWindows.count(&component) != 0)
        return;
    // insert() tells whether the component is new. One reached twice, by a notice and by
    // watchTree(), gets one listener and one LabelText.
    if (! watched.insert(&component).second)
        return;
    component.addComponentListener(this);
    if (auto* label = dynamic_cast<juce::Label*>(&component))
        labels.emplace(&component, std::make_unique<LabelText>(*this, *label));
}

// Walks the whole subtree each time. Walking a part again is harmless to the lists, as watch()
// passes over what it already has.
void AtspiTree::watchTree(juce::Component& component)
{
    watch(component);
    for (auto* child : component.getChildren())
        watchTree(*child);
}

// Calls through each pointer in watched, which must therefore hold living components;
// componentBeingDeleted() takes out each one as it goes.
void AtspiTree::unwatchAll()
{
    labels.clear();
    for (auto* c : watched)
        c->removeComponentListener(this);
    watched.clear();
}

void AtspiTree::componentBeingDeleted(juce::Component& component)
{
    childrenCache.clear();
    if (component.isOnDesktop())
    {
        // Its destructor takes it off the desktop after this, with a handler made anew that
        // must not have it watched again (the next turn forgets it in any case).
        closingWindows.insert(&component);
        triggerAsyncUpdate();
        // Erasing the entry here also keeps a windowClosed notice that still follows from sending
        // a second windowDestroy.
        if (const auto it = windows.find(&component); it != windows.end())
        {
            // Its peer goes after this; JUCE's notice would find no handler of ours then.
            send(events::windowDestroy, it->second, {});
            windows.erase(it);
            structureChanged();
        }
    }
    // A handler of a component being deleted goes with it; its object is forgotten here too, so
    // that none is left pointing at a handler that went while no bridge was installed to be told.
    if (const auto it = byComponent.find(&component); it != byComponent.end())
        forget(it->second);
    // The derived parts (a label's listener list among them) are gone already: forget only.
    watched.erase(&component);
    labels.erase(&component);
}

// Whether a component is showing depends on its parents too, so one change can alter the states of
// many objects below it. For that reason all known objects are compared, not this one alone.
void AtspiTree::componentVisibilityChanged(juce::Component&)
{
    childrenCache.clear();
    everythingDirty = true;
    structureChanged();
}

// Component::isEnabled() counts the parents as well: disabling a panel changes the enabled and
// sensitive states of what it holds, so all objects are compared here too.
void AtspiTree::componentEnablementChanged(juce::Component&)
{
    childrenCache.clear();
    // (A disabled control leaves JUCE's tree: its focus container no longer lists it.)
    everythingDirty = true;
    structureChanged();
}

// An object without a number has no remembered name to compare with and is passed over. For a
// window the component's name can be the name clients hear, see nameOf().
void AtspiTree::componentNameChanged(juce::Component& component)
{
    if (auto* handler = component.getAccessibilityHandler())
        if (auto it = numbers.find(handler); it != numbers.end())
            markDirty(it->second);
}

// Takes in children that were just added, with all they hold. A child that was removed stays
// watched until it is deleted, as it may be put back elsewhere.
void AtspiTree::componentChildrenChanged(juce::Component& component)
{
    childrenCache.clear();
    for (auto* child : component.getChildren())
        watchTree(*child);
    structureChanged();
}

void AtspiTree::componentParentHierarchyChanged(juce::Component&)
{
    childrenCache.clear();
    everythingDirty = true;
    structureChanged();
}

// The label, and what holds it: a control that shows a text in a label of its own (a device's
// tile its name) is named for it by its description, set with the text.
void AtspiTree::labelChanged(juce::Label& label)
{
    // Starts at the label itself and climbs to the top of the hierarchy. Each numbered holder is
    // compared in the next update, and those whose name and description stayed the same send
    // nothing for them.
    for (juce::Component* c = &label; c != nullptr; c = c->getParentComponent())
        if (auto* handler = c->getAccessibilityHandler())
            if (auto it = numbers.find(handler); it != numbers.end())
                markDirty(it->second);
}

// Follows the active window; the focused object is the business of focusMoved().
void AtspiTree::globalFocusChanged(juce::Component* focusedComponent)
{
    if (! running)
        return;
    juce::Component* now = focusedComponent != nullptr ? focusedComponent->getTopLevelComponent() : nullptr;
    if (now == nullptr)
    {
        // No component has the focus, yet a window may still hold it natively. The first desktop
        // component whose peer says so counts as active.
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents() && now == nullptr; ++i)
            if (auto* c = desktop.getComponent(i); c != nullptr && c->getPeer() != nullptr && c->getPeer()->isFocused())
                now = c;
    }
    // Focus that moves between two controls of one window ends here, without an event.
    if (now == activeWindow.getComponent())
        return;
    // The old window is told as inactive before the new one is told as active. Both are also
    // marked dirty, so that compare() sends the change of their "active" state in the next update.
    // A window deleted in the meantime reads as null here and is skipped.
    if (auto* before = activeWindow.getComponent())
        if (auto* handler = before->getAccessibilityHandler())
        {
            const auto object = objectOf(*handler);
            send(events::windowDeactivate, object, {});
            markDirty(object);
        }
    activeWindow = now;
    if (now != nullptr)
        if (auto* handler = now->getAccessibilityHandler())
        {
            const auto object = objectOf(*handler);
            send(events::windowActivate, object, {});
            markDirty(object);
        }
}

// ---------------------------------------------------------------------------------------------
// JUCE's notices

void AtspiTree::notice(const juce::AccessibilityHandler& handler, AccessibilityBridge::Notice notice)
{
    if (! running)
        return;
    using Notice = AccessibilityBridge::Notice;
    // A focus move leaves the shape of the tree as it was, so the cached lists of children can
    // stay.
    if (notice != Notice::focusChanged)
        childrenCache.clear();
    switch (notice)
    {
        // The new handler gets no number yet. objectOf() gives it one when it is first listed, or
        // first named by an event.
        case Notice::created:
            watch(const_cast<juce::Component&>(handler.getComponent()));
            structureChanged();
            break;
        case Notice::destroyed:
            break; // gone() follows
        case Notice::movedOrResized:
            if (auto it = numbers.find(&handler); it != numbers.end())
            {
                // Moving can bring a component into or out of its parent's visible area, which
                // changes its showing state and may change what its parent lists.
                markDirty(it->second);
                structureChanged();
            }
            break;
        case Notice::focusChanged:
            focusMoved(handler);
            break;
        case Notice::windowOpened:
        {
            watchTree(const_cast<juce::Component&>(handler.getComponent()));
            const auto object = objectOf(handler);
            // Kept under the component's address, because that is what componentBeingDeleted() and
            // windowClosed can still look up when the handler is gone.
            windows[&handler.getComponent()] = object;
            send(events::windowCreate, object, {});
            structureChanged();
            break;
        }
        case Notice::windowClosed:
        {
            // A window being destroyed has lost its handler (and its own type) by now: it is told
            // by the number clients know it by.
            closingWindows.erase(&handler.getComponent());
            const auto it = windows.find(&handler.getComponent());
            if (it != windows.end())
            {
                send(events::windowDestroy, it->second, {});
                windows.erase(it);
            }
            structureChanged();
            break;
        }
    }
}

void AtspiTree::event(const juce::AccessibilityHandler& handler, juce::AccessibilityEvent event)
{
    if (! running)
        return;
    // Looked up and not created: an event about a handler without a number is dropped, except
    // structureChanged, which concerns the lists of children as a whole.
    const auto it = numbers.find(&handler);
    switch (event)
    {
        case juce::AccessibilityEvent::structureChanged:
            childrenCache.clear();
            structureChanged();
            return;
        case juce::AccessibilityEvent::rowSelectionChanged:
            if (it != numbers.end())
            {
                send(events::selectionChanged, it->second, {});
                // The event names the table and not the rows that changed. The children a client
                // has listed are therefore marked, and comparing them finds those whose selected
                // state is different.
                if (auto* known = knownOf(it->second); known != nullptr && known->listed)
                    for (auto child : *known->listed)
                        markDirty(child);
                markDirty(it->second);
            }
            return;
        // The kind of event does not matter here. compare() works out what differs, so several of
        // these in one turn yield one set of changes.
        case juce::AccessibilityEvent::valueChanged:
        case juce::AccessibilityEvent::titleChanged:
        case juce::AccessibilityEvent::textChanged:
        case juce::AccessibilityEvent::textSelectionChanged:
            if (it != numbers.end())
                markDirty(it->second);
            return;
    }
}

// The handler is being destroyed: its address serves as a key and nothing is called on it.
void AtspiTree::gone(const juce::AccessibilityHandler& handler)
{
    const auto it = numbers.find(&handler);
    if (it == numbers.end())
        return;
    forget(it->second);
}

// Removes an object from each map that leads to it. Its number then finds nothing, and queries
// about it get their empty answers.
void AtspiTree::forget(ObjectId object)
{
    const auto known = objects.find(object);
    if (known == objects.end())
        return;
    numbers.erase(known->second.handler);
    // A component whose handler was made anew may already stand for a newer object. Its entry is
    // erased only while it still points at the object being forgotten.
    if (const auto c = byComponent.find(known->second.component); c != byComponent.end() && c->second == object)
        byComponent.erase(c);
    // The entry goes after its handler and component have served to clear the other two maps,
    // since known points into it.
    objects.erase(known);
    childrenCache.clear();
    dirty.erase(object);
    // Set back to the root without a "focused" event, as the object that lost the focus no longer
    // exists for clients.
    if (focused == object)
        focused = rootId;
    if (running)
    {
        output.removed(object);
        structureChanged();
    }
}

// Sends focus changes as they happen and keeps focused, the number of the object that has the
// focus, or rootId when there is none.
void AtspiTree::focusMoved(const juce::AccessibilityHandler& handler)
{
    // With false the question is whether this handler itself has the focus, not one of its
    // children.
    if (handler.hasFocus(false))
    {
        const auto object = objectOf(handler);
        if (object == focused)
            return;
        // The loss is sent before the gain, so that a client does not see two focused objects at
        // once.
        if (focused != rootId && find(focused) != nullptr)
        {
            send(events::stateChanged, focused, "focused", 0);
            // compare() sends nothing for the focused state, so the remembered bit is cleared by
            // hand to agree with what was just sent.
            if (auto* known = knownOf(focused))
                known->states.bits &= ~(std::uint64_t(1) << (std::uint32_t) State::focused);
        }
        focused = object;
        if (auto* known = knownOf(object))
            known->states.add(State::focused);
        send(events::stateChanged, object, "focused", 1);
        send(events::focus, object, {});
        return;
    }
    // Given away: only the object's number is read (a handler being destroyed gives its focus away).
    if (const auto it = numbers.find(&handler); it != numbers.end() && it->second == focused)
    {
        send(events::stateChanged, focused, "focused", 0);
        if (auto* known = knownOf(focused))
            known->states.bits &= ~(std::uint64_t(1) << (std::uint32_t) State::focused);
        focused = rootId;
    }
}

// ---------------------------------------------------------------------------------------------
// Comparisons

void AtspiTree::markDirty(ObjectId object)
{
    if (! running)
        return;
    dirty.insert(object);
    // Repeated triggers before the message loop turns give one callback, and the set holds a
    // number once, so many marks for one object cost one comparison.
    triggerAsyncUpdate();
}

void AtspiTree::structureChanged()
{
    if (! running)
        return;
    structureDirty = true;
    triggerAsyncUpdate();
}

// Does the work that markDirty() and structureChanged() put off: first each marked object's own
// properties, then the lists of children.
void AtspiTree::handleAsyncUpdate()
{
    // Windows noted during the last turn have finished their destructors. Their addresses may now
    // belong to new components, which watch() must not refuse.
    closingWindows.clear();
    if (! running)
        return;
    childrenCache.clear();
    // The marks are taken out before the work starts. What is marked while comparing goes into the
    // fresh set for the next turn and does not disturb the loop over touched.
    const bool all = std::exchange(everythingDirty, false);
    auto touched = std::exchange(dirty, {});
    if (all)
        for (auto& [object, known] : objects)
            touched.insert(object);
    for (auto object : touched)
    {
        // forget() cannot reach the local set touched, so a number in it may have lost its object
        // by the time its turn comes.
        auto* known = knownOf(object);
        auto* handler = handlerOf(object);
        if (known != nullptr && handler != nullptr)
            compare(object, *known, *handler);
    }
    if (std::exchange(structureDirty, false))
    {
        // The root is not an entry of objects and has to be compared on its own. Like the others,
        // it is passed over until a client has asked for its children.
        if (root.listed)
            compareChildren(rootId, root);
        // The numbers are collected first, because compareChildren() can number new children and
        // so add to objects, which must not happen while it is being iterated.
        std::vector<ObjectId> listedObjects;
        for (auto& [object, known] : objects)
            if (known.listed)
                listedObjects.push_back(object);
        for (auto object : listedObjects)
            if (auto* known = knownOf(object))
                compareChildren(object, *known);
    }
    // The comparison has filled the cache again; dropping it makes the next query ask JUCE anew.
    childrenCache.clear();
}

// Records the state that compare() later measures against, without sending anything. An object
// seen for the first time thus gives events for later changes and not for what it already was.
void AtspiTree::remember(Known& known, const juce::AccessibilityHandler& handler)
{
    known.states = statesOf(handler);
    known.name = nameOf(handler);
    known.description = descriptionOf(handler);
    known.value.reset();
    if (auto* v = handler.getValueInterface(); v != nullptr && ! isTextValue(*v))
        known.value = v->getCurrentValue();
    known.text.reset();
    // Stays -1 for a handler without a text interface.
    known.caret = -1;
    if (auto* t = handler.getTextInterface())
    {
        known.text = allText(handler);
        known.caret = t->getTextInsertionOffset();
    }
}

// Sends what differs between the handler now and the record, and brings the record up to date. The
// record is updated whether or not a client listens, so one that registers later is not sent old
// differences.
void AtspiTree::compare(ObjectId object, Known& known, const juce::AccessibilityHandler& handler)
{
    const auto states = statesOf(handler);
    for (const auto& [state, stateName] : comparedStates)
        if (states.has(state) != known.states.has(state))
            send(events::stateChanged, object, stateName, states.has(state) ? 1 : 0);
    // The whole set is stored, including states such as focusable whose changes are not sent.
    known.states = states;

    if (const auto n = nameOf(handler); n != known.name)
    {
        known.name = n;
        sendText(events::propertyChange, object, "accessible-name", 0, 0, n);
    }
    if (const auto d = descriptionOf(handler); d != known.description)
    {
        known.description = d;
        sendText(events::propertyChange, object, "accessible-description", 0, 0, d);
    }
    if (auto* v = handler.getValueInterface(); v != nullptr && ! isTextValue(*v))
    {
        const auto now = v->getCurrentValue();
        // An object that had no numeric value when it was recorded reports its first reading as a
        // change.
        if (! known.value.has_value() || *known.value != now)
        {
            known.value = now;
            if (listens(events::propertyChange, "accessible-value"))
            {
                Event e;
                e.source = object;
                e.name = events::propertyChange;
                e.detail = "accessible-value";
                e.value = Event::Value::number;
                e.number = now;
                output.send(e);
            }
        }
    }
    if (auto* t = handler.getTextInterface())
    {
        const auto now = allText(handler);
        const auto before = known.text.value_or(juce::String());
        if (now != before)
        {
            // One deletion and one insertion between what the two share at their ends.
            int head = 0;
            const int oldLength = before.length(), newLength = now.length();
            // For "abcd" becoming "abXd" the shared head is 2 and the shared tail 1: "c" is
            // deleted at 2, then "X" is inserted at 2.
            while (head < oldLength && head < newLength && before[head] == now[head])
                ++head;
            // The tail may not reach into the head. For "aa" becoming "aaa" the head is 2, so the
            // tail must stay 0, which leaves one "a" inserted at 2; counted freely, the same
            // characters would be shared twice and the lengths would go negative.
            int tail = 0;
            while (tail < oldLength - head && tail < newLength - head
                   && before[oldLength - 1 - tail] == now[newLength - 1 - tail])
                ++tail;
            // The deletion goes first. Applied in this order, the two events turn the old text
            // into the new one, and both use the offset head.
            if (oldLength - head - tail > 0)
                sendText(events::textChanged, object, "delete", head, oldLength - head - tail,
                         before.substring(head, oldLength - tail));
            if (newLength - head - tail > 0)
                sendText(events::textChanged, object, "insert", head, newLength - head - tail,
                         now.substring(head, newLength - tail));
            known.text = now;
        }
        // Told after the text, so that the offset refers to contents the client has already heard
        // of.
        const auto caret = t->getTextInsertionOffset();
        if (caret != known.caret)
        {
            known.caret = caret;
            send(events::textCaretMoved, object, {}, caret);
        }
    }
}

// Sends children that went and came since the list was last recorded. When the same children are
// merely in another order, the record is updated and nothing is sent.
void AtspiTree::compareChildren(ObjectId object, Known& known)
{
    const auto before = known.listed.value_or(std::vector<ObjectId> {});
    childrenCache.erase(object);
    // This may number new children and add them to objects while known refers to one of its
    // entries, so objects must be a container that leaves its entries in place.
    const auto now = childrenOf(object);
    known.listed = now;
    if (before == now)
        return;
    const std::set<ObjectId> wasThere(before.begin(), before.end()), isThere(now.begin(), now.end());
    // A removal carries the index in the old list, an addition the index in the new one. From [4,
    // 7, 9] to [4, 9, 12], object 7 is removed at 1 and object 12 is added at 2.
    for (size_t i = 0; i < before.size(); ++i)
        if (isThere.count(before[i]) == 0)
            sendObject(events::childrenChanged, object, "remove", (int) i, before[i]);
    for (size_t i = 0; i < now.size(); ++i)
        if (wasThere.count(now[i]) == 0)
            sendObject(events::childrenChanged, object, "add", (int) i, now[i]);
}

bool AtspiTree::listens(const EventName& name, std::string_view detail) const
{
    return output.listens(name, detail);
}

// Asks first whether anyone listens, so that an event nobody registered for is not even built. The
// two variants below do the same.
void AtspiTree::send(const EventName& name, ObjectId source, const juce::String& detail, int detail1, int detail2)
{
    if (! listens(name, detail.toRawUTF8()))
        return;
    Event e;
    e.source = source;
    e.name = name;
    e.detail = detail;
    e.detail1 = detail1;
    e.detail2 = detail2;
    output.send(e);
}

// Carries a text as the event's value: a new name or description, or the piece of text inserted or
// deleted.
void AtspiTree::sendText(const EventName& name, ObjectId source, const juce::String& detail, int detail1, int detail2,
                         const juce::String& value)
{
    if (! listens(name, detail.toRawUTF8()))
        return;
    Event e;
    e.source = source;
    e.name = name;
    e.detail = detail;
    e.detail1 = detail1;
    e.detail2 = detail2;
    e.value = Event::Value::text;
    e.text = value;
    output.send(e);
}

// Carries another object as the event's value, here the child that came or went, with its index in
// detail1.
void AtspiTree::sendObject(const EventName& name, ObjectId source, const juce::String& detail, int detail1, ObjectId value)
{
    if (! listens(name, detail.toRawUTF8()))
        return;
    Event e;
    e.source = source;
    e.name = name;
    e.detail = detail;
    e.detail1 = detail1;
    e.value = Event::Value::object;
    e.object = value;
    output.send(e);
}

// ---------------------------------------------------------------------------------------------
// Objects

juce::AccessibilityHandler* AtspiTree::handlerOf(ObjectId object) const
{
    // The root stands for the application and has no handler. Null therefore means either the root
    // or a number that is no longer known, and callers that must tell them apart test for rootId
    // first.
    if (object == rootId)
        return nullptr;
    const auto it = objects.find(object);
    return it != objects.end() ? const_cast<juce::AccessibilityHandler*>(it->second.handler) : nullptr;
}

juce::AccessibilityHandler* AtspiTree::find(ObjectId object) const
{
    return handlerOf(object);
}

// Unlike handlerOf(), this has an entry for the root too. The pointer is good until the object is
// forgotten.
AtspiTree::Known* AtspiTree::knownOf(ObjectId object)
{
    if (object == rootId)
        return &root;
    const auto it = objects.find(object);
    return it != objects.end() ? &it->second : nullptr;
}

// Gives the handler's number, making one when it has none. While the tree runs, a new object is
// also recorded and its component watched, which lets later changes be found and its deletion be
// noticed.
ObjectId AtspiTree::objectOf(const juce::AccessibilityHandler& handler)
{
    if (const auto it = numbers.find(&handler); it != numbers.end())
        return it->second;
    const auto object = ++lastNumber;
    numbers.emplace(&handler, object);
    auto& known = objects[object];
    known.handler = &handler;
    known.component = &handler.getComponent();
    // When a component's handler has been made anew, the newer object takes over the entry here.
    byComponent[known.component] = object;
    if (running)
    {
        remember(known, handler);
        watch(const_cast<juce::Component&>(handler.getComponent()));
        // Objects first met while a client's query is being answered are not announced; the others
        // are, as when an event names them.
        if (! answering)
            output.added(object);
    }
    return object;
}

// Windows that are hidden, or whose handler is ignored, do not count as children of the
// application.
std::vector<juce::AccessibilityHandler*> AtspiTree::topLevelHandlers() const
{
    std::vector<juce::AccessibilityHandler*> windows;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent(i); c != nullptr && c->isVisible())
            if (auto* handler = c->getAccessibilityHandler(); handler != nullptr && ! handler->isIgnored())
                windows.push_back(handler);
    return windows;
}

// The reference points into the cache and dies when the cache is cleared, which many methods here
// do. A caller that changes anything while using the list must copy it.
const std::vector<ObjectId>& AtspiTree::childrenOf(ObjectId object)
{
    if (const auto it = childrenCache.find(object); it != childrenCache.end())
        return it->second;
    std::vector<ObjectId> list;
    if (object == rootId)
    {
        for (auto* handler : topLevelHandlers())
        {
            list.push_back(objectOf(*handler));
            // Noted so that a window first met by listing, without a windowOpened notice, can
            // still be told as destroyed.
            windows[&handler->getComponent()] = list.back();
        }
    }
    else if (auto* handler = handlerOf(object))
    {
        for (auto* child : handler->getChildren())
            if (child != nullptr)
                list.push_back(objectOf(*child));
    }
    // For a number without a handler this stores and returns an empty list.
    return childrenCache[object] = std::move(list);
}

// Answers a client and returns a copy of the list. Recording it in listed is what makes later
// updates compare this object's children and send childrenChanged for it.
std::vector<ObjectId> AtspiTree::children(ObjectId object)
{
    const juce::ScopedValueSetter<bool> quiet(answering, true);
    const auto list = childrenOf(object);
    if (auto* known = knownOf(object))
        known->listed = list;
    return list;
}

// Does not record the list, so asking for the count alone brings no childrenChanged events.
int AtspiTree::childCount(ObjectId object)
{
    const juce::ScopedValueSetter<bool> quiet(answering, true);
    return (int) childrenOf(object).size();
}

// A window without a parent handler belongs to the root. The root itself and unknown numbers get
// rootId as well.
ObjectId AtspiTree::parent(ObjectId object)
{
    auto* handler = handlerOf(object);
    if (handler == nullptr)
        return rootId;
    const juce::ScopedValueSetter<bool> quiet(answering, true);
    if (auto* p = handler->getParent())
        return objectOf(*p);
    return rootId;
}

// Gives -1 for the root and for an object its parent does not list, such as a window that is
// hidden.
int AtspiTree::indexInParent(ObjectId object)
{
    if (object == rootId)
        return -1;
    const juce::ScopedValueSetter<bool> quiet(answering, true);
    const auto& siblings = childrenOf(parent(object));
    const auto it = std::find(siblings.begin(), siblings.end(), object);
    return it != siblings.end() ? (int) (it - siblings.begin()) : -1;
}

juce::String AtspiTree::nameOf(const juce::AccessibilityHandler& handler) const
{
    auto title = handler.getTitle();
    // A handler without a title is named by its description. descriptionOf() then falls back to
    // the help text, so the same words are not given as name and description both.
    if (title.isEmpty())
        title = handler.getDescription();
    // A top-level window's title is its title bar's text (its component's name).
    if (title.isEmpty() && handler.getComponent().isOnDesktop())
        title = handler.getComponent().getName();
    return clientText(title);
}

juce::String AtspiTree::descriptionOf(const juce::AccessibilityHandler& handler) const
{
    // With title "Gain" and description "Output level" the description is "Output level". Without
    // the title, "Output level" is the name and the help text is the description.
    if (handler.getTitle().isNotEmpty())
        return clientText(handler.getDescription());
    return clientText(handler.getHelp());
}

juce::String AtspiTree::name(ObjectId object)
{
    if (object == rootId)
        return clientText(options.applicationName);
    if (auto* handler = handlerOf(object))
        return nameOf(*handler);
    return {};
}

juce::String AtspiTree::description(ObjectId object)
{
    if (auto* handler = handlerOf(object))
        return descriptionOf(*handler);
    return {};
}

// Maps JUCE's roles to those of AT-SPI. The root has no handler and is answered first; a number
// that finds nothing gives Role::invalid.
Role AtspiTree::role(ObjectId object)
{
    if (object == rootId)
        return Role::application;
    auto* handler = handlerOf(object);
    if (handler == nullptr)
        return Role::invalid;
    switch (handler->getRole())
    {
        case AccessibilityRole::button: return Role::pushButton;
        case AccessibilityRole::toggleButton: return Role::checkBox;
        case AccessibilityRole::radioButton: return Role::radioButton;
        case AccessibilityRole::comboBox: return Role::comboBox;
        case AccessibilityRole::image: return Role::image;
        case AccessibilityRole::slider: return Role::slider;
        case AccessibilityRole::label: return Role::label;
        case AccessibilityRole::staticText: return Role::label;
        // JUCE has one role for editable text, so the component decides: a TextEditor with several
        // lines is a text, anything else an entry.
        case AccessibilityRole::editableText:
            if (auto* editor = dynamic_cast<const juce::TextEditor*>(&handler->getComponent()); editor != nullptr && editor->isMultiLine())
                return Role::text;
            return Role::entry;
        case AccessibilityRole::menuItem: return Role::menuItem;
        case AccessibilityRole::menuBar: return Role::menuBar;
        case AccessibilityRole::popupMenu: return Role::popupMenu;
        case AccessibilityRole::table: return Role::table;
        case AccessibilityRole::tableHeader: return Role::grouping;
        case AccessibilityRole::column: return Role::tableColumnHeader;
        case AccessibilityRole::row: return Role::tableRow;
        case AccessibilityRole::cell: return Role::tableCell;
        case AccessibilityRole::hyperlink: return Role::link;
        case AccessibilityRole::list: return Role::listBox;
        case AccessibilityRole::listItem: return Role::listItem;
        case AccessibilityRole::tree: return Role::tree;
        case AccessibilityRole::treeItem: return Role::treeItem;
        case AccessibilityRole::progressBar: return Role::progressBar;
        case AccessibilityRole::group: return Role::panel;
        case AccessibilityRole::dialogWindow: return Role::dialog;
        case AccessibilityRole::window: return Role::frame;
        case AccessibilityRole::scrollBar: return Role::scrollBar;
        case AccessibilityRole::tooltip: return Role::toolTip;
        case AccessibilityRole::splashScreen: return Role::splashScreen;
        case AccessibilityRole::ignored: return Role::filler;
        case AccessibilityRole::unspecified: break;
    }
    // A plain component: a panel when it holds others, else nothing a client can name.
    return handler->getComponent().isFocusContainer() || handler->getComponent().getNumChildComponents() > 0 ? Role::panel
                                                                                                             : Role::unknown;
}

juce::String AtspiTree::roleName(Role role)
{
    switch (role)
    {
        case Role::invalid: return "invalid";
        case Role::checkBox: return "check box";
        case Role::columnHeader: return "column header";
        case Role::comboBox: return "combo box";
        case Role::dialog: return "dialog";
        case Role::filler: return "filler";
        case Role::frame: return "frame";
        case Role::image: return "image";
        case Role::label: return "label";
        case Role::listItem: return "list item";
        case Role::menuBar: return "menu bar";
        case Role::menuItem: return "menu item";
        case Role::panel: return "panel";
        case Role::popupMenu: return "popup menu";
        case Role::progressBar: return "progress bar";
        case Role::pushButton: return "push button";
        case Role::radioButton: return "radio button";
        case Role::scrollBar: return "scroll bar";
        case Role::slider: return "slider";
        case Role::splashScreen: return "splash screen";
        case Role::table: return "table";
        case Role::tableCell: return "table cell";
        case Role::tableColumnHeader: return "table column header";
        case Role::text: return "text";
        case Role::toolTip: return "tool tip";
        case Role::tree: return "tree";
        case Role::unknown: return "unknown";
        case Role::window: return "window";
        case Role::application: return "application";
        case Role::entry: return "entry";
        case Role::link: return "link";
        case Role::tableRow: return "table row";
        case Role::treeItem: return "tree item";
        case Role::listBox: return "list box";
        case Role::grouping: return "grouping";
    }
    return "unknown";
}

// Reads the states afresh from handler and component. It serves both clients' queries and the
// comparison, so a state added here is also recorded, but its changes are sent only if it is
// listed in comparedStates.
StateSet AtspiTree::statesOf(const juce::AccessibilityHandler& handler) const
{
    StateSet s;
    const auto& component = handler.getComponent();
    const auto state = handler.getCurrentState();
    if (component.isEnabled())
        s.add(State::enabled).add(State::sensitive);
    if (state.isFocusable())
        s.add(State::focusable);
    if (handler.hasFocus(false))
        s.add(State::focused);
    if (component.isVisible())
        s.add(State::visible);
    // Visible needs just the component's own flag, while showing also needs visible parents and a
    // place within the parent's view. A control on a hidden page is thus visible but not showing.
    if (component.isShowing() && handler.isVisibleWithinParent())
        s.add(State::showing);
    if (state.isCheckable())
        s.add(State::checkable);
    if (state.isChecked())
        s.add(State::checked);
    if (state.isSelectable())
        s.add(State::selectable);
    // Selectable is added as well, so that an object open to multiple selection does not lack the
    // simpler state.
    if (state.isMultiSelectable())
        s.add(State::multiSelectable).add(State::selectable);
    if (state.isSelected())
        s.add(State::selected);
    if (state.isExpandable())
        s.add(State::expandable);
    if (state.isExpanded())
        s.add(State::expanded);
    if (state.isCollapsed())
        s.add(State::collapsed);
    // With false a modal component counts even when another modal one lies in front of it.
    if (component.isCurrentlyModal(false))
        s.add(State::modal);
    if (auto* text = handler.getTextInterface())
    {
        if (! text->isReadOnly())
            s.add(State::editable);
        else
            s.add(State::readOnly);
        const auto* editor = dynamic_cast<const juce::TextEditor*>(&component);
        s.add(editor != nullptr && editor->isMultiLine() ? State::multiLine : State::singleLine);
    }
    else if (auto* value = handler.getValueInterface(); value != nullptr && value->isReadOnly())
    {
        s.add(State::readOnly);
    }
    // Active applies to windows alone. It is the window that holds the focused component or, when
    // no component has the focus, one whose native peer says it is focused, the same rule
    // globalFocusChanged() uses.
    if (component.isOnDesktop())
    {
        auto* focusedComponent = juce::Component::getCurrentlyFocusedComponent();
        const bool active = focusedComponent != nullptr ? focusedComponent->getTopLevelComponent() == &component
                                                        : component.getPeer() != nullptr && component.getPeer()->isFocused();
        if (active)
            s.add(State::active);
    }
    return s;
}

StateSet AtspiTree::states(ObjectId object)
{
    if (auto* handler = handlerOf(object))
        return statesOf(*handler);
    return {};
}

// Names the interfaces a client may use on the object. Each is offered under the condition its
// methods test themselves, so the two must be changed together.
std::vector<juce::String> AtspiTree::interfaces(ObjectId object)
{
    if (object == rootId)
        return { "org.a11y.atspi.Accessible", "org.a11y.atspi.Application" };
    auto* handler = handlerOf(object);
    if (handler == nullptr)
        return {};
    std::vector<juce::String> list { "org.a11y.atspi.Accessible", "org.a11y.atspi.Component" };
    if (! actions(object).empty())
        list.push_back("org.a11y.atspi.Action");
    if (value(object).has_value())
        list.push_back("org.a11y.atspi.Value");
    if (hasText(object))
    {
        list.push_back("org.a11y.atspi.Text");
        if (editable(object))
            list.push_back("org.a11y.atspi.EditableText");
    }
    // Selection goes with the table, because selectedChildren(), selectChild() and the others
    // refuse an object without a table interface.
    if (hasTable(object))
    {
        list.push_back("org.a11y.atspi.Table");
        list.push_back("org.a11y.atspi.Selection");
    }
    if (hasCell(object))
        list.push_back("org.a11y.atspi.TableCell");
    return list;
}

juce::String AtspiTree::accessibleId(ObjectId object)
{
    if (auto* handler = handlerOf(object))
    {
        const auto& c = handler->getComponent();
        return clientText(c.getComponentID().isNotEmpty() ? c.getComponentID() : c.getName());
    }
    return {};
}

juce::String AtspiTree::locale() const
{
    if (options.locale.isNotEmpty())
        return options.locale;
    // With a null pointer std::setlocale only reports the current setting and changes nothing.
    const char* l = std::setlocale(LC_MESSAGES, nullptr);
    return l != nullptr ? juce::String(l) : juce::String("C");
}

// ---------------------------------------------------------------------------------------------
// Component

juce::Rectangle<int> AtspiTree::physicalScreenBounds(const juce::Component& component) const
{
    // JUCE lays out in logical coordinates, while clients are given physical pixels. The display's
    // scale and position lie between the two, so conversion happens on screen coordinates.
    return juce::Desktop::getInstance().getDisplays().logicalToPhysical(component.getScreenBounds());
}

// Gives bounds in physical pixels relative to the screen, the window or the parent. A control at
// (130, 90) in a window at (100, 50) has window coordinates (30, 40).
Extents AtspiTree::extents(ObjectId object, Coordinates coordinates)
{
    auto* handler = handlerOf(object);
    if (handler == nullptr)
        return {};
    auto r = physicalScreenBounds(handler->getComponent());
    if (coordinates == Coordinates::window)
    {
        if (auto* top = handler->getComponent().getTopLevelComponent())
            r -= physicalScreenBounds(*top).getPosition();
    }
    else if (coordinates == Coordinates::parent)
    {
        // The root has no handler, so for a top-level window the parent coordinates are those of
        // the screen.
        if (auto* p = handlerOf(parent(object)))
            r -= physicalScreenBounds(p->getComponent()).getPosition();
    }
    return { r.getX(), r.getY(), r.getWidth(), r.getHeight() };
}

// The way back from extents(): the origin is added while the point is still in physical pixels,
// then the sum is converted for JUCE's hit tests. An unknown object's point is taken as a screen
// point.
juce::Point<int> AtspiTree::logicalScreenPoint(ObjectId object, int x, int y, Coordinates coordinates)
{
    juce::Point<int> p(x, y);
    if (auto* handler = handlerOf(object))
    {
        if (coordinates == Coordinates::window)
        {
            if (auto* top = handler->getComponent().getTopLevelComponent())
                p += physicalScreenBounds(*top).getPosition();
        }
        else if (coordinates == Coordinates::parent)
        {
            if (auto* par = handlerOf(parent(object)))
                p += physicalScreenBounds(par->getComponent()).getPosition();
        }
    }
    return juce::Desktop::getInstance().getDisplays().physicalToLogical(p);
}

// Tests the component's bounding rectangle, not its shape or what may cover it.
bool AtspiTree::contains(ObjectId object, int x, int y, Coordinates coordinates)
{
    auto* handler = handlerOf(object);
    return handler != nullptr
           && handler->getComponent().getScreenBounds().contains(logicalScreenPoint(object, x, y, coordinates));
}

std::optional<ObjectId> AtspiTree::objectAt(ObjectId object, int x, int y, Coordinates coordinates)
{
    auto* handler = handlerOf(object);
    if (handler == nullptr)
        return std::nullopt;
    // The object under the point may be new and get its number here, as part of the answer.
    const juce::ScopedValueSetter<bool> quiet(answering, true);
    if (auto* at = handler->getChildAt(logicalScreenPoint(object, x, y, coordinates)))
        return objectOf(*at);
    return std::nullopt;
}

// True means that the handler was asked to take the focus; whether it has it is not checked.
bool AtspiTree::grabFocus(ObjectId object)
{
    auto* handler = handlerOf(object);
    if (handler == nullptr || ! handler->getCurrentState().isFocusable())
        return false;
    handler->grabFocus();
    childrenCache.clear();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Actions and values

std::vector<Action> AtspiTree::actions(ObjectId object)
{
    std::vector<Action> list;
    if (auto* handler = handlerOf(object))
        for (auto type : actionOrder)
            if (handler->getActions().contains(type))
                list.push_back({ type, actionName(type), {} });
    return list;
}

// Queues a change to be made from the message loop, after the calling method has returned.
void AtspiTree::later(ObjectId object, std::function<void(juce::AccessibilityHandler&)> change)
{
    // A callback is posted for the first entry only. Later ones find the queue filled and are run
    // by the callback already under way.
    const bool post = pending.empty();
    pending.emplace_back(object, std::move(change));
    if (post)
        juce::MessageManager::callAsync([this, stillHere = std::weak_ptr<bool>(alive)] {
            // The token is tested before anything of this tree is touched, as the tree may have
            // been stopped or destroyed since the callback was posted.
            if (stillHere.lock() != nullptr)
                runPending();
        });
}

void AtspiTree::runPending()
{
    // The queue is emptied before the work runs, so a change that itself calls later() finds it
    // empty and posts a new callback.
    auto work = std::exchange(pending, {});
    // The handler is looked up at this late point because it can have gone since the request; the
    // change is then dropped.
    for (auto& [object, change] : work)
        if (auto* handler = handlerOf(object))
            change(*handler);
    childrenCache.clear();
}

// The index counts in the list actions() gives at this moment. True means the action was queued,
// not that it has run or succeeded.
bool AtspiTree::doAction(ObjectId object, int index)
{
    const auto list = actions(object);
    if (index < 0 || index >= (int) list.size())
        return false;
    // The type is kept instead of the index, since the handler's set of actions may be another by
    // the time the change runs.
    const auto type = list[(size_t) index].type;
    later(object, [type](juce::AccessibilityHandler& handler) { handler.getActions().invoke(type); });
    return true;
}

// Gives nothing for a handler without a value or with one that is a text; those are read through
// text().
std::optional<AtspiTree::Value> AtspiTree::value(ObjectId object)
{
    auto* handler = handlerOf(object);
    auto* v = handler != nullptr ? handler->getValueInterface() : nullptr;
    if (v == nullptr || isTextValue(*v))
        return std::nullopt;
    Value out;
    out.current = v->getCurrentValue();
    out.text = clientText(v->getCurrentValueAsString());
    out.readOnly = v->isReadOnly();
    const auto range = v->getRange();
    if (range.isValid())
    {
        out.minimum = range.getMinimumValue();
        out.maximum = range.getMaximumValue();
        out.increment = range.getInterval();
    }
    else
    {
        // Without a valid range the current value serves as both limits.
        out.minimum = out.maximum = out.current;
    }
    return out;
}

bool AtspiTree::setValue(ObjectId object, double newValue)
{
    // A value here also proves that the handler and its value interface exist, so both are used
    // below without another test. Infinities and NaN are refused before they reach the control.
    const auto now = value(object);
    if (! now.has_value() || now->readOnly || ! std::isfinite(newValue))
        return false;
    auto* v = handlerOf(object)->getValueInterface();
    // Limited to a valid range: 3 in a range of 0 to 1 becomes 1. Without one, minimum and maximum
    // both equal the current value, and limiting to them would stop any change.
    if (v->getRange().isValid())
        newValue = juce::jlimit(now->minimum, now->maximum, newValue);
    v->setValue(newValue);
    childrenCache.clear();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Text

juce::AccessibilityTextInterface* AtspiTree::textInterfaceOf(ObjectId object) const
{
    auto* handler = handlerOf(object);
    return handler != nullptr ? handler->getTextInterface() : nullptr;
}

// The one source of text for queries and comparisons, so that offsets and lengths agree. A text
// interface comes first, then a value that is a text.
juce::String AtspiTree::allText(const juce::AccessibilityHandler& handler) const
{
    if (auto* t = handler.getTextInterface())
        return validText(t->getAllText());
    if (auto* v = handler.getValueInterface(); v != nullptr && isTextValue(*v))
        return validText(v->getCurrentValueAsString());
    return {};
}

// Must accept the same two sources as allText(). A value that is a text can be read this way but
// has no caret and no selection, and editable() is false for it.
bool AtspiTree::hasText(ObjectId object)
{
    auto* handler = handlerOf(object);
    if (handler == nullptr)
        return false;
    if (handler->getTextInterface() != nullptr)
        return true;
    auto* v = handler->getValueInterface();
    return v != nullptr && isTextValue(*v);
}

bool AtspiTree::editable(ObjectId object)
{
    auto* t = textInterfaceOf(object);
    return t != nullptr && ! t->isReadOnly();
}

int AtspiTree::characterCount(ObjectId object)
{
    auto* handler = handlerOf(object);
    return handler != nullptr ? allText(*handler).length() : 0;
}

// Limited to the length, as the offset comes from the text interface and the length from
// allText().
int AtspiTree::caretOffset(ObjectId object)
{
    auto* t = textInterfaceOf(object);
    return t != nullptr ? juce::jlimit(0, characterCount(object), t->getTextInsertionOffset()) : 0;
}

// A negative end, or one beyond the text, means its end. With 5 characters, 2 and -1 give the last
// three, while 4 and 2 give an empty text.
juce::String AtspiTree::text(ObjectId object, int start, int end)
{
    auto* handler = handlerOf(object);
    if (handler == nullptr)
        return {};
    const auto all = allText(*handler);
    const int length = all.length();
    if (end < 0 || end > length)
        end = length;
    start = juce::jlimit(0, length, start);
    return start < end ? all.substring(start, end) : juce::String();
}

int AtspiTree::characterAt(ObjectId object, int offset)
{
    const auto c = text(object, offset, offset + 1);
    // The offset has to be tested too: for -2 the end passed above is -1, which text() takes as
    // the end of the text, so it returns characters that are not at that offset.
    return c.isNotEmpty() && offset >= 0 ? (int) c[0] : 0;
}

// Finds the stretch around an offset between two boundaries of one kind. In "hello big world" at
// 7, wordStart gives "big " from 6 to 10 and wordEnd gives " big" from 5 to 9. The result holds
// the offsets as well as the text.
TextRange AtspiTree::textAt(ObjectId object, int offset, Boundary boundary)
{
    auto* handler = handlerOf(object);
    if (handler == nullptr)
        return {};
    const auto all = allText(*handler);
    const int length = all.length();
    offset = juce::jlimit(0, length, offset);
    // Reads 0 outside the text, so that the tests below may look one place before the start or
    // after the end.
    const auto at = [&](int i) { return i >= 0 && i < length ? all[i] : (juce::juce_wchar) 0; };
    const auto isWordStart = [&](int i) { return i < length && ! isSpace(at(i)) && (i == 0 || isSpace(at(i - 1))); };
    const auto isWordEnd = [&](int i) { return i > 0 && ! isSpace(at(i - 1)) && (i == length || isSpace(at(i))); };
    // The mark must be followed by space or the end of the text, so the point in "3.5" ends no
    // sentence.
    const auto isSentenceEnd = [&](int i) {
        const auto c = at(i - 1);
        return i > 0 && (c == '.' || c == '!' || c == '?') && (i == length || isSpace(at(i)));
    };
    const auto isSentenceStart = [&](int i) {
        if (i >= length || isSpace(at(i)))
            return false;
        // Goes back over the space before the word to see whether a sentence ended there. In "Hi.
        // Go on." position 4 is a start, because 3 is the end of "Hi."; position 7 is not.
        int j = i;
        while (j > 0 && isSpace(at(j - 1)))
            --j;
        return j == 0 || isSentenceEnd(j);
    };
    const auto isLineStart = [&](int i) { return i == 0 || (i <= length && at(i - 1) == '\n'); };
    const auto isLineEnd = [&](int i) { return i == length || at(i) == '\n'; };

    int start = offset, end = offset;
    // Goes left from the offset to a boundary, which may be the offset itself, and right from the
    // place after it. The end starts at offset + 1 so that a boundary at the offset does not close
    // the stretch it opens.
    const auto span = [&](const std::function<bool(int)>& isBoundary) {
        start = offset;
        while (start > 0 && ! isBoundary(start))
            --start;
        end = offset + 1;
        while (end < length && ! isBoundary(end))
            ++end;
        end = std::min(end, length);
    };
    switch (boundary)
    {
        case Boundary::character:
            start = offset;
            end = std::min(offset + 1, length);
            break;
        case Boundary::wordStart: span(isWordStart); break;
        case Boundary::wordEnd: span(isWordEnd); break;
        case Boundary::sentenceStart: span(isSentenceStart); break;
        case Boundary::sentenceEnd: span(isSentenceEnd); break;
        // For "ab\ncd" at 1, lineStart gives "ab\n", with the break at its end. At 3, lineEnd
        // gives "\ncd", with the break at its front.
        case Boundary::lineStart: span(isLineStart); break;
        case Boundary::lineEnd: span(isLineEnd); break;
    }
    start = juce::jlimit(0, length, start);
    end = juce::jlimit(start, length, end);
    return { all.substring(start, end), start, end };
}

// Gives the unit at the offset without the separators that textAt() includes: in "hello big world"
// at 7 the word is "big", from 6 to 9.
TextRange AtspiTree::stringAt(ObjectId object, int offset, Granularity granularity)
{
    auto* handler = handlerOf(object);
    if (handler == nullptr)
        return {};
    const auto all = allText(*handler);
    const int length = all.length();
    offset = juce::jlimit(0, length, offset);
    int start = offset, end = offset;
    switch (granularity)
    {
        case Granularity::character:
            end = std::min(offset + 1, length);
            break;
        case Granularity::word:
            // On a space or at the end of the text there is no word, and the range stays empty at
            // the offset.
            if (offset < length && ! isSpace(all[offset]))
            {
                while (start > 0 && ! isSpace(all[start - 1]))
                    --start;
                while (end < length && ! isSpace(all[end]))
                    ++end;
            }
            break;
        case Granularity::sentence:
            // Sentences are the exception and keep the space that follows them, as textAt()
            // returns them.
            return textAt(object, offset, Boundary::sentenceStart);
        // Lines are those made by line breaks in the text, not by wrapping on screen, so a line
        // and a paragraph are the same here.
        case Granularity::line:
        case Granularity::paragraph:
            while (start > 0 && all[start - 1] != '\n')
                --start;
            while (end < length && all[end] != '\n')
                ++end;
            break;
    }
    return { all.substring(start, end), start, end };
}

std::optional<juce::Range<int>> AtspiTree::selection(ObjectId object)
{
    auto* t = textInterfaceOf(object);
    if (t == nullptr)
        return std::nullopt;
    const auto r = t->getSelection();
    // An empty selection is just a caret and counts as none.
    if (r.isEmpty())
        return std::nullopt;
    return r;
}

// A negative end means the end of the text, and ends given in reverse are swapped: 5 and 2 select
// from 2 to 5.
bool AtspiTree::setSelection(ObjectId object, int start, int end)
{
    auto* t = textInterfaceOf(object);
    if (t == nullptr)
        return false;
    const int length = characterCount(object);
    start = juce::jlimit(0, length, start);
    end = end < 0 ? length : juce::jlimit(0, length, end);
    t->setSelection({ std::min(start, end), std::max(start, end) });
    return true;
}

bool AtspiTree::setCaretOffset(ObjectId object, int offset)
{
    auto* t = textInterfaceOf(object);
    if (t == nullptr)
        return false;
    offset = juce::jlimit(0, characterCount(object), offset);
    // The caret is moved by an empty selection, which also ends a selection there was.
    t->setSelection({ offset, offset });
    return true;
}

// Limits the range to the text; an end before the start gives an empty range at the start.
Extents AtspiTree::rangeExtents(ObjectId object, int start, int end, Coordinates coordinates)
{
    auto* t = textInterfaceOf(object);
    if (t == nullptr)
        return {};
    const int length = characterCount(object);
    start = juce::jlimit(0, length, start);
    end = juce::jlimit(start, length, end);
    auto r = juce::Desktop::getInstance().getDisplays().logicalToPhysical(t->getTextBounds({ start, end }).getBounds());
    const auto whole = extents(object, Coordinates::screen);
    const auto there = extents(object, coordinates);
    // The object's extents in both systems differ by the origin of the one asked for. At 130 on
    // the screen and 30 in the window the difference is 100, which is taken off the text's
    // position. For screen coordinates it is zero.
    r -= juce::Point<int>(whole.x - there.x, whole.y - there.y);
    return { r.getX(), r.getY(), r.getWidth(), r.getHeight() };
}

Extents AtspiTree::characterExtents(ObjectId object, int offset, Coordinates coordinates)
{
    return rangeExtents(object, offset, offset + 1, coordinates);
}

// Gives -1 for an object without a text interface.
int AtspiTree::offsetAtPoint(ObjectId object, int x, int y, Coordinates coordinates)
{
    auto* t = textInterfaceOf(object);
    if (t == nullptr)
        return -1;
    return t->getOffsetAtPoint(logicalScreenPoint(object, x, y, coordinates));
}

bool AtspiTree::setText(ObjectId object, const juce::String& newText)
{
    if (! editable(object))
        return false;
    // The interface is there, since editable() has just found it. Inserting, deleting, cutting and
    // pasting all end here.
    textInterfaceOf(object)->setText(newText);
    childrenCache.clear();
    return true;
}

// Rebuilds the whole text around the limited position and sets it. The events come from the later
// comparison, which finds just the inserted piece.
bool AtspiTree::insertText(ObjectId object, int position, const juce::String& inserted)
{
    if (! editable(object))
        return false;
    const auto all = allText(*handlerOf(object));
    position = juce::jlimit(0, all.length(), position);
    return setText(object, all.substring(0, position) + inserted + all.substring(position));
}

bool AtspiTree::deleteText(ObjectId object, int start, int end)
{
    if (! editable(object))
        return false;
    const auto all = allText(*handlerOf(object));
    const int length = all.length();
    start = juce::jlimit(0, length, start);
    // A negative end deletes to the end of the text, as in text(), so cutText() removes the same
    // stretch it copied.
    end = end < 0 ? length : juce::jlimit(start, length, end);
    return setText(object, all.substring(0, start) + all.substring(end));
}

bool AtspiTree::copyText(ObjectId object, int start, int end)
{
    auto* t = textInterfaceOf(object);
    // Text shown in protected form, as in a password field, is not put on the clipboard.
    if (t == nullptr || t->isDisplayingProtectedText())
        return false;
    juce::SystemClipboard::copyTextToClipboard(text(object, start, end));
    return true;
}

// The order carries the meaning: when copying is refused, the text is not deleted.
bool AtspiTree::cutText(ObjectId object, int start, int end)
{
    return editable(object) && copyText(object, start, end) && deleteText(object, start, end);
}

// The clipboard is read only when the object can be edited.
bool AtspiTree::pasteText(ObjectId object, int position)
{
    return editable(object) && insertText(object, position, juce::SystemClipboard::getTextFromClipboard());
}

// ---------------------------------------------------------------------------------------------
// Tables, cells and selection

bool AtspiTree::hasTable(ObjectId object)
{
    auto* handler = handlerOf(object);
    return handler != nullptr && handler->getTableInterface() != nullptr;
}

// Zero for an object without a table, and a negative count from the table is raised to zero.
int AtspiTree::rowCount(ObjectId object)
{
    auto* handler = handlerOf(object);
    auto* table = handler != nullptr ? handler->getTableInterface() : nullptr;
    return table != nullptr ? std::max(0, table->getNumRows()) : 0;
}

int AtspiTree::columnCount(ObjectId object)
{
    auto* handler = handlerOf(object);
    auto* table = handler != nullptr ? handler->getTableInterface() : nullptr;
    return table != nullptr ? std::max(0, table->getNumColumns()) : 0;
}

std::optional<ObjectId> AtspiTree::cellAt(ObjectId object, int row, int column)
{
    auto* handler = handlerOf(object);
    auto* table = handler != nullptr ? handler->getTableInterface() : nullptr;
    // A table that reports no columns still has column 0, through which the rows of a plain list
    // can be reached.
    if (table == nullptr || row < 0 || row >= table->getNumRows() || column < 0 || column >= std::max(1, table->getNumColumns()))
        return std::nullopt;
    const juce::ScopedValueSetter<bool> quiet(answering, true);
    if (auto* cell = table->getCellHandler(row, column))
        return objectOf(*cell);
    // Where the table has no handler for the cell, the row stands in for it.
    if (auto* rowHandler = table->getRowHandler(row))
        return objectOf(*rowHandler);
    return std::nullopt;
}

std::optional<ObjectId> AtspiTree::columnHeader(ObjectId object, int column)
{
    auto* handler = handlerOf(object);
    auto* table = handler != nullptr ? handler->getTableInterface() : nullptr;
    if (table == nullptr)
        return std::nullopt;
    const juce::ScopedValueSetter<bool> quiet(answering, true);
    if (auto* header = table->getHeaderHandler())
    {
        // Column n is the header's child n, so this depends on the header listing its children in
        // column order.
        const auto columns = header->getChildren();
        if (column >= 0 && column < (int) columns.size() && columns[(size_t) column] != nullptr)
            return objectOf(*columns[(size_t) column]);
    }
    return std::nullopt;
}

bool AtspiTree::rowSelected(ObjectId object, int row)
{
    auto* handler = handlerOf(object);
    auto* table = handler != nullptr ? handler->getTableInterface() : nullptr;
    if (table == nullptr || row < 0 || row >= table->getNumRows())
        return false;
    // A row for which the table gives no handler counts as not selected, and selectedRows() leaves
    // it out.
    auto* rowHandler = table->getRowHandler(row);
    return rowHandler != nullptr && rowHandler->getCurrentState().isSelected();
}

std::vector<int> AtspiTree::selectedRows(ObjectId object)
{
    std::vector<int> rows;
    for (int row = 0, n = rowCount(object); row < n; ++row)
        if (rowSelected(object, row))
            rows.push_back(row);
    return rows;
}

bool AtspiTree::hasCell(ObjectId object)
{
    auto* handler = handlerOf(object);
    return handler != nullptr && handler->getCellInterface() != nullptr;
}

// Goes from the cell to its table and asks the table where the cell lies. Gives nothing when a
// link in that chain is missing.
std::optional<AtspiTree::CellPosition> AtspiTree::cellPosition(ObjectId object)
{
    auto* handler = handlerOf(object);
    auto* cell = handler != nullptr ? handler->getCellInterface() : nullptr;
    auto* tableHandler = cell != nullptr ? cell->getTableHandler() : nullptr;
    auto* table = tableHandler != nullptr ? tableHandler->getTableInterface() : nullptr;
    if (table == nullptr)
        return std::nullopt;
    CellPosition position;
    {
        const juce::ScopedValueSetter<bool> quiet(answering, true);
        position.table = objectOf(*tableHandler);
    }
    // The table is asked with the cell's own handler; when it knows no row, the position keeps its
    // initial row.
    if (const auto rows = table->getRowSpan(*handler))
    {
        position.row = rows->begin;
        position.rowSpan = rows->num;
    }
    if (const auto columns = table->getColumnSpan(*handler))
    {
        position.column = columns->begin;
        position.columnSpan = columns->num;
    }
    else if (position.row >= 0)
    {
        // A cell with a known row and no column, such as a whole row, is placed in column 0.
        position.column = 0;
    }
    return position;
}

std::vector<ObjectId> AtspiTree::selectedChildren(ObjectId object)
{
    std::vector<ObjectId> selected;
    if (! hasTable(object))
        return selected;
    const juce::ScopedValueSetter<bool> quiet(answering, true);
    for (auto child : childrenOf(object))
        if (auto* handler = handlerOf(child); handler != nullptr && handler->getCurrentState().isSelected())
            selected.push_back(child);
    return selected;
}

// Brings one child, counted as in children(), into the wanted state. False means that it is out of
// range, not selectable, or that its actions did nothing.
bool AtspiTree::selectChild(ObjectId object, int childIndex, bool select)
{
    if (! hasTable(object))
        return false;
    const juce::ScopedValueSetter<bool> quiet(answering, true);
    // A copy, because the cache is cleared below.
    const auto list = childrenOf(object);
    if (childIndex < 0 || childIndex >= (int) list.size())
        return false;
    auto* child = handlerOf(list[(size_t) childIndex]);
    if (child == nullptr || ! child->getCurrentState().isSelectable())
        return false;
    // A child that is already as wanted must be left alone, since the toggle below would turn it
    // the other way.
    if (child->getCurrentState().isSelected() == select)
        return true;
    const auto& actions = child->getActions();
    // Toggle comes first. Press is tried only for selecting, as pressing an item is no way to
    // deselect it.
    const bool done = actions.invoke(AccessibilityActionType::toggle) || (select && actions.invoke(AccessibilityActionType::press));
    childrenCache.clear();
    return done;
}

bool AtspiTree::clearSelection(ObjectId object)
{
    if (! hasTable(object))
        return false;
    // selectChild() clears the cache at each change, so the loop needs a list of its own.
    const auto list = childrenOf(object);
    // In the loop selectChild() stands before the && so that it is called for each selected child,
    // even after one has failed. The result is true when all of them were cleared.
    bool all = true;
    for (int i = 0; i < (int) list.size(); ++i)
        if (auto* child = handlerOf(list[(size_t) i]); child != nullptr && child->getCurrentState().isSelected())
            all = selectChild(object, i, false) && all;
    return all;
}

bool AtspiTree::selectAll(ObjectId object)
{
    if (! hasTable(object))
        return false;
    const auto list = childrenOf(object);
    // With nothing to select, the request counts as done.
    if (list.empty())
        return true;
    // Whether several rows may be selected is read from the first child, as JUCE reports that
    // state on the items.
    auto* first = handlerOf(list.front());
    if (first == nullptr || ! first->getCurrentState().isMultiSelectable())
        return false;
    bool all = true;
    for (int i = 0; i < (int) list.size(); ++i)
        all = selectChild(object, i, true) && all;
    return all;
}

// Gives the root first, then each object that has a number at this moment.
std::vector<ObjectId> AtspiTree::known()
{
    std::vector<ObjectId> list { rootId };
    for (auto& [object, known] : objects)
        list.push_back(object);
    return list;
}

} // namespace platform::atspi
