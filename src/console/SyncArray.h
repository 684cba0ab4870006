// Arrays of element views over like nodes of the console tree.
//
//   SyncArray::Indexed<T>   one view per child of one node type under one parent, found by an
//                           integer key that each child carries; follows the tree as children
//                           come, go or get their key, and after every full sync keeps the
//                           elements whose key the new tree still carries
//   SyncArray::Fixed<T, N>  N views built for indices 0 .. N-1
//
// T is built with (client, path, sibling index, key) for Indexed and (client, index) for Fixed.
//
// An Indexed array may be given the keys its elements can have: a child whose key lies outside
// is none of its elements (no view binds to it, so nothing fills in its missing properties), and
// getOrCreate makes nothing there.
#pragma once

#include "console/SyncProperty.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace SyncArray {

// The keys of an array's elements, both ends included.
struct Keys
{
    int lowest = std::numeric_limits<int>::min();
    int highest = std::numeric_limits<int>::max();

    bool contains(int key) const noexcept { return key >= lowest && key <= highest; }
};

template <typename T>
class Indexed : private juce::ValueTree::Listener, private juce::ChangeListener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void elementAdded(Indexed&, T&) {}
        // The element is still in the array.
        virtual void elementRemoved(Indexed&, T&) {}
        virtual void arrayChanged(Indexed&) {}
    };

    // `prepare`, when given, sees each element once it is made and before anybody hears of it
    // (to tell its properties the values they keep out, say).
    Indexed(SyncMultiClient& c, SyncPath p, juce::Identifier key, Keys k = {}, std::function<void(T&)> prepare = {})
        : client(c), parent(p.empty() ? juce::Identifier("_") : p.front()), path(std::move(p)), keyProperty(std::move(key)),
          keys(k), prepareElement(std::move(prepare))
    {
        elements.max_load_factor(1.0f);
        parent.addListener(this);
        client.addChangeListener(this);
        buildArray();
    }

    ~Indexed() override
    {
        client.removeChangeListener(this);
        parent.removeListener(this);
        onElementAdded = nullptr;
        onElementRemoved = nullptr;
        onArrayChanged = nullptr;
    }

    std::function<void(T&)> onElementAdded;
    std::function<void(T&)> onElementRemoved;
    std::function<void()> onArrayChanged;

    // After a full sync the elements whose key the new tree still carries stay, bound to their
    // key's element there (their listeners hear each of its values), and the new tree's other
    // keys get new elements. The elements whose key the new tree no longer carries are told
    // removed first, in ascending key order, while they are still in the array; the kept ones
    // are bound before anybody hears of a new element, and once the array is rebuilt, it is told
    // changed.
    void buildArray()
    {
        if (! client.tree.isValid())
            return;
        SyncLookupScope lookups;
        auto newParent = getOrCreatePath(path, client.tree, nullptr);
        std::vector<std::pair<int, std::shared_ptr<T>>> gone;
        bool anyKept = false;
        if (! elements.empty())
        {
            std::unordered_set<int> present;
            forEachChildOfType(newParent, elementType(), [&](juce::ValueTree child) {
                if (const auto key = keyOf(child))
                    present.insert(*key);
            });
            for (const auto& [key, element] : elements)
                if (present.count(key) == 0)
                    gone.emplace_back(key, element);
            std::sort(gone.begin(), gone.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            // A listener may take an element away itself meanwhile: it is told once.
            for (const auto& [key, element] : gone)
                if (get(key) == element)
                    notifyElementRemoved(*element);
            for (const auto& [key, element] : gone)
                if (get(key) == element)
                {
                    elements.erase(key);
                    owners.erase(key);
                }
            anyKept = ! elements.empty();
        }
        const bool anyGone = ! gone.empty();
        gone.clear();
        if (newParent != parent)
        {
            parent.removeListener(this);
            parent = newParent;
            parent.addListener(this);
        }
        if (anyKept)
        {
            // The kept elements' properties move to the new tree now, and with them every other
            // property the full sync replaced (which the client's change message would bind next).
            SyncAddress::bindToCurrentTree(client);
        }
        // A kept element comes from its key's first child in the new tree.
        std::unordered_set<int> keptKeys;
        for (const auto& [key, element] : elements)
            keptKeys.insert(key);
        // The children are walked in order, so each one's index among those of its type is the
        // count so far, unless a callback changed the children meanwhile.
        const auto changesBefore = childListChanges;
        int ofType = 0;
        forEachChildOfType(parent, elementType(), [&](juce::ValueTree child) {
            if (! keptKeys.empty())
                if (const auto key = keyOf(child); key && keptKeys.erase(*key) > 0)
                    owners[*key] = child;
            elementForChild(child, childListChanges == changesBefore ? std::optional<int>(ofType++) : std::nullopt);
        });
        if (anyGone || anyKept)
            notifyArrayChanged();
    }

    std::shared_ptr<T> get(int key) const
    {
        const auto it = elements.find(key);
        return it == elements.end() ? nullptr : it->second;
    }

    // Nothing for a key outside the array's keys.
    //
    // `fillNew`, when given, sets a new element's values (with set or setAsync) before the tree
    // holds it: the element is first made aside, on a tree of its own, and its node then joins
    // the parent whole, so that the console hears of the new element once, with those values,
    // and never of its defaults. It is not called for an element that exists already.
    std::shared_ptr<T> getOrCreate(int key, const std::function<void(T&)>& fillNew = {})
    {
        if (auto existing = get(key))
            return existing;
        if (! keys.contains(key))
            return nullptr;
        if (fillNew && client.tree.isValid() && parent.getRoot() == client.tree)
            return createWhole(key, fillNew);
        // The new element is the next of its type: its properties create its node at the end
        // of the parent, whatever other children the parent holds.
        const int index = countChildrenOfType(parent, elementType());
        ignoreTreeChanges = true;
        auto element = makeElement(index, key);
        ignoreTreeChanges = false;
        if (prepareElement)
            prepareElement(*element);
        elements.emplace(key, element);
        owners[key] = childWithKey(key);
        // Without a tree there is no console to tell: the values simply follow.
        if (fillNew)
            fillNew(*element);
        notifyElementAdded(*element);
        return element;
    }

    void remove(int key)
    {
        auto element = get(key);
        if (element == nullptr)
            return;
        notifyElementRemoved(*element);
        elements.erase(key);
        auto owner = ownerOf(key);
        owners.erase(key);
        if (owner.isValid())
        {
            ignoreTreeChanges = true;
            parent.removeChild(owner, nullptr);
            ignoreTreeChanges = false;
        }
        notifyArrayChanged();
    }

    void addListener(Listener* l) { listeners.add(l); }
    void removeListener(Listener* l) { listeners.remove(l); }

    const std::unordered_map<int, std::shared_ptr<T>>& getElements() const noexcept { return elements; }
    std::size_t size() const noexcept { return elements.size(); }
    const juce::ValueTree& getParent() const noexcept { return parent; }

private:
    const juce::Identifier& elementType() const { return path.back(); }

    // The view of the element of `key`, the `index`-th of its type in the client's tree. A view
    // that outlives that tree (a holder keeps it past a full sync) finds its own key in the next
    // one, and makes nothing there (SyncElementScope).
    std::shared_ptr<T> makeElement(int index, int key)
    {
        const SyncElementScope element(client, path, index, keyProperty, key);
        return std::make_shared<T>(client, path, index, key);
    }

    // getOrCreate with values: the element is made and filled on a client of its own, whose
    // tree reaches no console, and its finished node is appended to the parent in one change.
    std::shared_ptr<T> createWhole(int key, const std::function<void(T&)>& fillNew)
    {
        juce::ValueTree made;
        {
            SyncMultiClient aside;
            aside.tree = juce::ValueTree(client.tree.getType());
            {
                T draft(aside, path, 0, key);
                fillNew(draft);
                // A write still waiting for the message thread lands as the draft goes.
            }
            made = getChildOfTypeAt(getOrCreatePath(path, aside.tree, nullptr), elementType(), 0);
            made.getParent().removeChild(made, nullptr);
        }
        const int index = countChildrenOfType(parent, elementType());
        ignoreTreeChanges = true;
        parent.appendChild(made, nullptr);
        // Every property finds its value in the node: binding writes nothing.
        auto element = makeElement(index, key);
        ignoreTreeChanges = false;
        if (prepareElement)
            prepareElement(*element);
        elements.emplace(key, element);
        owners[key] = made;
        notifyElementAdded(*element);
        return element;
    }

    // The child's key when it carries one of the array's keys.
    std::optional<int> keyOf(const juce::ValueTree& child) const
    {
        const auto keyVar = child[keyProperty];
        if (! keyVar.isInt() || ! keys.contains((int) keyVar))
            return std::nullopt;
        return (int) keyVar;
    }

    // The first child of the element type that carries `key`, or an invalid tree.
    juce::ValueTree childWithKey(int key) const
    {
        for (int i = 0; i < parent.getNumChildren(); ++i)
        {
            auto child = parent.getChild(i);
            if (child.hasType(elementType()) && keyOf(child) == key)
                return child;
        }
        return {};
    }

    // The node whose element holds `key`: where the key came from first.
    juce::ValueTree ownerOf(int key) const
    {
        const auto it = owners.find(key);
        if (it != owners.end() && it->second.isValid() && it->second.getParent() == parent)
            return it->second;
        return childWithKey(key);
    }

    // `ofType` is the child's index among the children of the element type, when the caller
    // knows it.
    std::shared_ptr<T> elementForChild(const juce::ValueTree& child, std::optional<int> ofType = std::nullopt)
    {
        const auto keyOfChild = keyOf(child);
        if (! keyOfChild)
            return nullptr;
        const int key = *keyOfChild;
        if (auto existing = get(key))
            return existing;
        if (! ofType)
        {
            int index = parent.isValid() ? parent.indexOf(child) : 0;
            if (index < 0)
                index = parent.getNumChildren();
            // The element's properties count siblings of the element type only.
            ofType = 0;
            for (int i = 0; i < index && i < parent.getNumChildren(); ++i)
                if (parent.getChild(i).hasType(elementType()))
                    ++*ofType;
        }
        auto element = makeElement(*ofType, key);
        if (prepareElement)
            prepareElement(*element);
        elements.emplace(key, element);
        owners[key] = child;
        notifyElementAdded(*element);
        return element;
    }

    void notifyElementAdded(T& element)
    {
        if (onElementAdded)
            onElementAdded(element);
        if (onArrayChanged)
            onArrayChanged();
        listeners.call([&](Listener& l)
        {
            l.elementAdded(*this, element);
            l.arrayChanged(*this);
        });
    }

    void notifyElementRemoved(T& element)
    {
        if (onElementRemoved)
            onElementRemoved(element);
        listeners.call([&](Listener& l) { l.elementRemoved(*this, element); });
    }

    void notifyArrayChanged()
    {
        if (onArrayChanged)
            onArrayChanged();
        listeners.call([&](Listener& l) { l.arrayChanged(*this); });
    }

    void valueTreePropertyChanged(juce::ValueTree& node, const juce::Identifier& property) override
    {
        if (! ignoreTreeChanges && node.isValid() && node.getParent() == parent && node.hasType(elementType())
            && property == keyProperty)
            elementForChild(node);
    }

    void valueTreeChildAdded(juce::ValueTree& p, juce::ValueTree& child) override
    {
        if (p == parent)
            ++childListChanges;
        if (! ignoreTreeChanges && p == parent && child.isValid() && child.hasType(elementType())
            && child.hasProperty(keyProperty))
            elementForChild(child);
    }

    void valueTreeChildRemoved(juce::ValueTree& p, juce::ValueTree& child, int) override
    {
        if (p == parent)
            ++childListChanges;
        if (ignoreTreeChanges || p != parent || ! child.isValid() || ! child.hasType(elementType()))
            return;
        const auto key = keyOf(child);
        if (! key)
            return;
        auto element = get(*key);
        if (element == nullptr)
            return;
        // Of two children with one key, only the one the element came from takes it away.
        const auto owner = owners.find(*key);
        if (owner != owners.end() && owner->second.isValid() && owner->second != child)
            return;
        owners.erase(*key);
        notifyElementRemoved(*element);
        elements.erase(*key);
        notifyArrayChanged();
    }

    void valueTreeChildOrderChanged(juce::ValueTree& p, int, int) override
    {
        if (p == parent)
            ++childListChanges;
    }

    void changeListenerCallback(juce::ChangeBroadcaster*) override { buildArray(); }

    std::unordered_map<int, std::shared_ptr<T>> elements;
    // The child each element came from.
    std::unordered_map<int, juce::ValueTree> owners;
    SyncMultiClient& client;
    juce::ValueTree parent;
    SyncPath path;
    juce::Identifier keyProperty;
    const Keys keys;
    const std::function<void(T&)> prepareElement;
    SyncListenerList<Listener> listeners;
    bool ignoreTreeChanges = false;
    // Counts additions, removals and moves among the parent's children.
    std::uint64_t childListChanges = 0;

    JUCE_DECLARE_NON_COPYABLE(Indexed)
};

template <typename T, std::size_t N>
class Fixed
{
public:
    explicit Fixed(SyncMultiClient& client)
    {
        for (std::size_t i = 0; i < N; ++i)
            slots[i].emplace(client, (int) i);
    }
    ~Fixed()
    {
        for (std::size_t i = N; i-- > 0;)
            slots[i].reset();
    }

    T& operator[](std::size_t i) { return *slots[i]; }
    static constexpr std::size_t size() { return N; }

private:
    std::array<std::optional<T>, N> slots;

    JUCE_DECLARE_NON_COPYABLE(Fixed)
};

} // namespace SyncArray
