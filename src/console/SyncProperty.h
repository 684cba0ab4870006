// Typed mirrors of single properties of the console state tree.
//
//   SyncPropertyBase<T>   the address of one property (node-type path from the root, index
//                         among same-type siblings, property name), its domain (the values the
//                         console may send for it and the rule for one outside them, from the
//                         console's table, ConsoleDomains.h), its binding to that node and two
//                         listener lists
//   SyncProperty<T>       a SyncPropertyBase with a cached copy of the value that any thread may
//                         read and write; writes reach the tree on the message thread, merged
//   SyncSignal<T>         a request or trigger property: every write changes the tree property,
//                         also when the same value is written twice
//
// Listeners are called synchronously on the message thread, inside the tree change, last added
// first. The cache is an atomic for values that fit one (numbers, flags, enumerations) and is
// otherwise guarded by a reader-writer lock that is never held while the tree or a listener is
// touched.
#pragma once

#include "console/SyncValueTraits.h"
#include "core/ValueDomain.h"
#include "transport/SyncMultiClient.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <type_traits>
#include <utility>
#include <vector>

// The cached value of a property, which any thread may read and write: a lock-free atomic for
// values that fit one (numbers, flags, enumerations; a full sync stores thousands of them, and
// taking a reader-writer lock for each was a tenth of the binding), else the value under a
// reader-writer lock.
template <typename T, typename = void>
struct SyncCacheFitsAtomic : std::false_type
{
};
template <typename T>
struct SyncCacheFitsAtomic<T, std::enable_if_t<std::is_trivially_copyable_v<T>>>
    : std::bool_constant<std::atomic<T>::is_always_lock_free>
{
};

template <typename T, bool = SyncCacheFitsAtomic<T>::value>
class SyncCachedValue
{
public:
    T load() const noexcept { return value.load(std::memory_order_acquire); }
    void store(const T& v) noexcept { value.store(v, std::memory_order_release); }

    // Replaces the value with `next(old)`, in one step as every thread sees it.
    template <typename Next>
    void update(Next&& next)
    {
        T old = value.load(std::memory_order_relaxed);
        while (! value.compare_exchange_weak(old, next(old), std::memory_order_acq_rel, std::memory_order_relaxed))
        {
        }
    }

private:
    std::atomic<T> value {};
};

template <typename T>
class SyncCachedValue<T, false>
{
public:
    T load() const
    {
        std::shared_lock<std::shared_mutex> l(lock);
        return value;
    }
    void store(const T& v)
    {
        std::unique_lock<std::shared_mutex> l(lock);
        value = v;
    }
    template <typename Next>
    void update(Next&& next)
    {
        std::unique_lock<std::shared_mutex> l(lock);
        value = next(value);
    }

private:
    T value {};
    mutable std::shared_mutex lock;
};

// Node types from below the root down to a property's own node. Paths are short: up to
// `inlineDepth` entries are held in place, so that the thousands of properties a full sync
// makes copy theirs without allocating; a longer path is held on the heap.
class SyncPath
{
public:
    static constexpr std::size_t inlineDepth = 4;

    SyncPath() = default;
    SyncPath(std::initializer_list<juce::Identifier> types);

    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    const juce::Identifier* begin() const noexcept { return longer.empty() ? held.data() : longer.data(); }
    const juce::Identifier* end() const noexcept { return begin() + count; }
    const juce::Identifier& operator[](std::size_t i) const noexcept { return begin()[i]; }
    const juce::Identifier& front() const noexcept { return begin()[0]; }
    const juce::Identifier& back() const noexcept { return begin()[count - 1]; }

    bool operator==(const SyncPath& other) const noexcept
    {
        return count == other.count && std::equal(begin(), end(), other.begin());
    }
    bool operator!=(const SyncPath& other) const noexcept { return ! (*this == other); }

private:
    std::array<juce::Identifier, inlineDepth> held;
    std::vector<juce::Identifier> longer;
    std::size_t count = 0;
};

// The parent of the path's last entry, below `root`, with missing intermediate nodes created.
juce::ValueTree getOrCreatePath(const SyncPath& path, juce::ValueTree root, juce::UndoManager* undoManager);
// A new node of the path's last type, appended to the parent that getOrCreatePath gives.
juce::ValueTree createIndexedChild(const SyncPath& path, juce::ValueTree root, juce::UndoManager* undoManager);
// The index-th child of `parent` among those of type `type`, or an invalid tree.
juce::ValueTree getChildOfTypeAt(const juce::ValueTree& parent, const juce::Identifier& type, int index);
// How many children of `parent` have type `type`.
int countChildrenOfType(const juce::ValueTree& parent, const juce::Identifier& type);
// Calls `visit` with each child of `node` whose type is `type`, in child order; nothing for an
// invalid node. An empty `visit` throws std::bad_function_call at the first match.
void forEachChildOfType(const juce::ValueTree& node, const juce::Identifier& type,
                        const std::function<void(juce::ValueTree)>& visit);

// Message thread. While one is open, the lookups above list each parent's children of a type
// once; open one around binding many properties at once. Nothing but this file's own node
// creation may add children inside it.
class SyncLookupScope
{
public:
    SyncLookupScope();
    ~SyncLookupScope();
    SyncLookupScope(const SyncLookupScope&) = delete;
    SyncLookupScope& operator=(const SyncLookupScope&) = delete;
};

// Message thread. While one is open, the properties made on `client` for the element at
// sibling index `index` of `path` belong to the element that carries `key` in `keyProperty` (a
// keyed array's element view, SyncArray.h). Such a property binds by its sibling index only in
// the tree it was made on. In a tree that replaced that one (a full sync, another console) it
// binds to the element of its own key, and when that tree has none it keeps the node it had:
// it never makes an element there, nor reads or writes the element that took its place.
class SyncElementScope
{
public:
    SyncElementScope(SyncMultiClient& client, const SyncPath& path, int index, const juce::Identifier& keyProperty, int key);
    ~SyncElementScope();
    SyncElementScope(const SyncElementScope&) = delete;
    SyncElementScope& operator=(const SyncElementScope&) = delete;

    SyncMultiClient& client;
    const SyncPath& path;
    const int index;
    const juce::Identifier& keyProperty;
    const int key;

private:
    friend class SyncAddress;
    SyncElementScope* const outer;
};

// The part of every tree property that does not depend on its value type: the address, the
// binding to its node and the client's change messages. Message thread only.
class SyncAddress
{
public:
    virtual ~SyncAddress();

    SyncMultiClient& client;
    // Index among the siblings of the node's type; -1 = the first node of the type. Any other
    // negative index addresses no node: the property stays unbound.
    int index;
    // The node the property is bound to; invalid while unbound.
    juce::ValueTree node;
    // Node types from below the root down to the property's own node.
    SyncPath path;
    juce::Identifier name;
    juce::UndoManager* undoManager = nullptr;
    // The values the console may send for the property, and the rule for one outside them: a
    // constant of the console's table, which every construction names. A retarget keeps it (the
    // new address is of the same property).
    const ValueDomain* const domain;

    bool isBound() const { return node.isValid(); }

    // Whether the value the property starts from (its default) lies within its domain.
    virtual bool defaultWithinDomain() const = 0;

    // Calls `visit` with every property made on `client` that still lives, in the order they
    // were made (a walk over every binding of a console: message thread, nothing made or dropped
    // meanwhile).
    static void forEachOf(SyncMultiClient& client, const std::function<void(const SyncAddress&)>& visit);

    // Binds every property made on `client` that its current tree has replaced to that tree,
    // as the client's change message after a full sync does, and notifies their listeners; once
    // for each tree, whichever comes first (a keyed array that keeps its elements through a full
    // sync binds them before it tells its listeners). Message thread.
    static void bindToCurrentTree(SyncMultiClient& client);

    // Binds to the client's current tree again and notifies the listeners once.
    virtual void rebind();
    // Points the property at another address and binds it again.
    void retarget(int newIndex, const SyncPath& newPath, const juce::Identifier& newName);

protected:
    SyncAddress(SyncMultiClient& client, int index, const SyncPath& path, juce::Identifier name,
                const ValueDomain& domain);

    // Finds (and where the rules allow, creates) the addressed node and follows its changes
    // through the node's hub. A missing indexed element that is not the next of its type is
    // never stood in for by another element: the property then stays unbound.
    void resolveNode();

    virtual void propertyChanged(const juce::ValueTree& tree, const juce::Identifier& property) = 0;
    virtual void onBound() {}

    // Called by the most derived constructor: binds when the client has a tree.
    void bindAtConstruction();
    // Called first by the most derived destructor: stops following the tree and the client.
    void detach();

    // True while the property binds to another element than before (retarget): a value there
    // that it cannot hold gives its default, not what it held of the element it left.
    bool movingElsewhere = false;
    // True while a full sync's rebinding reads a keyed element's property from the tree that
    // replaced its own: a value equal to the one it holds changes nothing, and nobody hears of it
    // (its array tells its listeners it changed once it is rebuilt). Every other property tells
    // its listeners again after every full sync.
    bool rebinding = false;

    // For the property of a keyed array's element (SyncElementScope): the key property and the
    // element's key; the key property is null for every other property. (The key sits beside the
    // flag above, where it takes no room of its own: a full sync makes thousands of properties.)
    int elementKey = 0;
    juce::Identifier elementKeyProperty;
    // The client's tree when the element's property was made (invalid when it had none).
    juce::ValueTree elementTree;

    juce::var readRaw() const;
    // The property's var in the node, or null when the node is unbound or lacks it. Valid
    // until the node changes.
    const juce::var* findRaw() const { return node.isValid() ? node.getPropertyPointer(name) : nullptr; }
    // Writes into the node, after moving a binding into a tree that a full sync replaced to the
    // client's current tree, so that a write made before the rebinding is not lost.
    void writeRaw(const juce::var& v);

private:
    // Called for every change message of the client, after a full sync replaced its tree.
    void onTreeReplaced();
    // Binds a waiting property once its element exists; creates nothing.
    void bindIfPresent();

    class Registry;
    friend class Registry;
    class NodeHub;
    friend class NodeHub;

    // Follows the bound node's changes through the node's hub, or stops following them.
    void joinHub();
    void leaveHub();

    // The one tree listener of the bound node, shared by every property bound there; null while
    // unbound.
    NodeHub* hub = nullptr;
    bool detached = false;
    // True while the property waits in its registry for its indexed element.
    bool waiting = false;
    // True while a full sync's rebinding holds the property back until the properties of the
    // elements before its own have bound (and created what the new tree lacks).
    bool postponed = false;
    Registry* registry = nullptr;
    // Where this property sits in its client's registry, and among its hub's members.
    std::size_t registrySlot = 0;
    std::size_t hubSlot = 0;
};

// The asynchronous write of one tree property: at most one pending, merged, carried out on the
// message thread. Most properties never write asynchronously, so the JUCE updater behind it is
// made on the first trigger. Any thread may trigger, cancel or ask; `write` runs on the message
// thread.
class SyncAsyncWrite
{
public:
    using Write = void (*)(SyncAddress&);
    SyncAsyncWrite(SyncAddress& a, Write w) : owner(a), write(w) {}
    ~SyncAsyncWrite();
    SyncAsyncWrite(const SyncAsyncWrite&) = delete;
    SyncAsyncWrite& operator=(const SyncAsyncWrite&) = delete;

    void trigger();
    void cancel();
    bool isPending() const;

private:
    class Updater;
    SyncAddress& owner;
    const Write write;
    std::atomic<Updater*> updater { nullptr };
};

// Listeners of one property: each held once, called from the last added to the first. One
// removed during a walk is not called again; one added during a walk is called from the next.
// The list keeps untyped pointers, so that its upkeep is compiled once (SyncProperty.cpp) for
// every listener type; SyncListenerList<L> adds only the typed walk.
class SyncListenerListBase
{
public:
    SyncListenerListBase() = default;
    SyncListenerListBase(const SyncListenerListBase&) = delete;
    SyncListenerListBase& operator=(const SyncListenerListBase&) = delete;
    ~SyncListenerListBase()
    {
        if (destroyedFlag != nullptr)
            *destroyedFlag = true;
    }

    void clear()
    {
        if (! items.empty())
            clearItems();
    }

protected:
    void addItem(void* l);
    void removeItem(void* l)
    {
        if (! items.empty())
            removeListed(l);
    }
    void endWalk()
    {
        if (--walking == 0)
            dropRemoved();
    }

private:
    void clearItems();
    void removeListed(void* l);
    // Drops the entries that were removed during the walks, once the outermost walk has ended.
    void dropRemoved();

protected:
    std::vector<void*> items;
    int walking = 0;
    bool* destroyedFlag = nullptr; // the innermost walk in progress, told if the list goes
};

template <typename L>
class SyncListenerList : public SyncListenerListBase
{
public:
    void add(L* l) { addItem(l); }
    void remove(L* l) { removeItem(l); }

    // Calls fn for each listener, last added first. False when a listener destroyed the list (and
    // so its owner) during the walk: the walk has ended and the caller must not touch its owner.
    template <typename Fn>
    bool call(Fn&& fn)
    {
        if (items.empty())
            return true;
        bool destroyed = false;
        bool* const outer = destroyedFlag;
        destroyedFlag = &destroyed;
        ++walking;
        for (auto i = items.size(); i-- > 0;)
        {
            if (i < items.size() && items[i] != nullptr)
            {
                fn(*static_cast<L*>(items[i]));
                if (destroyed)
                {
                    if (outer != nullptr)
                        *outer = true;
                    return false;
                }
            }
        }
        destroyedFlag = outer;
        endWalk();
        return true;
    }
};

template <typename T>
class SyncPropertyBase : public SyncAddress
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // After the new value was stored.
        virtual void valueChanged(SyncPropertyBase& property) = 0;
        // Before the new value is stored.
        virtual void aboutToChange(SyncPropertyBase& property, const T& newValue) {}
    };

    T defaultValue;

    // The property's domain (SyncAddress::domain), of its value type.
    const Domain<T>& valueDomain() const noexcept { return static_cast<const Domain<T>&>(*this->domain); }
    // What a page draws of the value the property holds (as the console sent it): a number within
    // its range, a composite's drawn form; a code through drawnCode.
    T drawn() const { return valueDomain().drawn(get()); }
    // The code a control shows for the value: none for one outside the set, unless the domain
    // draws such a code as one of its own.
    template <typename U = T>
    std::optional<U> drawnCode() const
    {
        return valueDomain().drawnCode(get());
    }

    bool defaultWithinDomain() const override { return valueDomain().holds(defaultValue); }

    void addListener(Listener* l) { listeners.add(l); }
    void addPriorityListener(Listener* l) { priorityListeners.add(l); }
    void removeListener(Listener* l)
    {
        listeners.remove(l);
        priorityListeners.remove(l);
    }

    virtual T get() const = 0;
    virtual void setAsync(const T& v) = 0;
    virtual void set(const T& v) = 0;
    virtual void increment(T) {}
    virtual void decrement(T) {}
    virtual void toggle() {}

protected:
    SyncPropertyBase(SyncMultiClient& c, int i, const SyncPath& p, juce::Identifier n, const Domain<T>& d, T def)
        : SyncAddress(c, i, p, std::move(n), d), defaultValue(std::move(def))
    {
    }

    // Both return false when a listener destroyed the property: the notification ends there.
    bool callAboutToChange(const T& v)
    {
        return priorityListeners.call([&](Listener& l) { l.aboutToChange(*this, v); })
               && listeners.call([&](Listener& l) { l.aboutToChange(*this, v); });
    }
    bool callValueChanged()
    {
        return priorityListeners.call([&](Listener& l) { l.valueChanged(*this); })
               && listeners.call([&](Listener& l) { l.valueChanged(*this); });
    }
    void clearListeners()
    {
        listeners.clear();
        priorityListeners.clear();
    }

    SyncListenerList<Listener> listeners;
    SyncListenerList<Listener> priorityListeners;
};

template <typename T>
class SyncProperty : public SyncPropertyBase<T>
{
public:
    using Traits = SyncValueTraits<T>;

    // On the property `n` of the node at `p`, sibling `i`, whose values `d` declares (a constant
    // of the console's table; a domain that keeps values out keeps them out from here on).
    SyncProperty(SyncMultiClient& c, int i, const SyncPath& p, juce::Identifier n, const Domain<T>& d, T def = T {})
        : SyncPropertyBase<T>(c, i, p, std::move(n), d, std::move(def))
    {
        // What a tree value the property keeps out leaves it holding.
        store(this->defaultValue);
        this->bindAtConstruction();
    }
    SyncProperty(SyncMultiClient& c, const SyncPath& p, juce::Identifier n, const Domain<T>& d, T def = T {})
        : SyncProperty(c, -1, p, std::move(n), d, std::move(def))
    {
    }
    // A new, independent mirror of the same address, with the same domain and narrowing.
    explicit SyncProperty(const SyncPropertyBase<T>& other)
        : SyncProperty(other.client, other.index, other.path, other.name, other.valueDomain(), other.defaultValue)
    {
        if (const auto* mirrored = dynamic_cast<const SyncProperty*>(&other); mirrored != nullptr && mirrored->acceptsValue)
            acceptOnly(mirrored->acceptsValue);
    }

    ~SyncProperty() override
    {
        this->detach();
        this->clearListeners();
        if (pendingWrite.isPending())
        {
            pendingWrite.cancel();
            writeToTree();
        }
    }

    T get() const override { return cached.load(); }

    void setAsync(const T& v) override
    {
        store(v);
        pendingWrite.trigger();
    }

    void set(const T& v) override
    {
        store(v);
        if (this->node.isValid())
            writeToTree();
    }

    void increment(T amount) override
    {
        if constexpr (std::is_same_v<T, int>)
        {
            // A step past the ends of int stops there (the console may hold either end).
            cached.update([amount](int old) {
                int sum = 0;
                if (__builtin_add_overflow(old, amount, &sum))
                    return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
                return sum;
            });
            pendingWrite.trigger();
        }
    }

    void decrement(T amount) override
    {
        if constexpr (std::is_same_v<T, int>)
        {
            cached.update([amount](int old) {
                int difference = 0;
                if (__builtin_sub_overflow(old, amount, &difference))
                    return amount < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
                return difference;
            });
            pendingWrite.trigger();
        }
    }

    void toggle() override
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            cached.update([](bool old) { return ! old; });
            pendingWrite.trigger();
        }
    }

    // Keeps out of the property every value from the tree that `accepts` refuses, as a NaN is
    // kept out: the property keeps what it held. It narrows the domain by what only the running
    // application knows (the channels the console has, the banks of the pad grid shown); what
    // the console's table can say stays there. Set it where the property is made, before the
    // console's values matter; the value it holds now is read again.
    void acceptOnly(std::function<bool(const T&)> accepts)
    {
        acceptsValue = std::move(accepts);
        if (acceptsValue && ! acceptsValue(get()))
            store(this->defaultValue);
        if (const auto* stored = this->findRaw(); stored != nullptr && ! stored->isVoid())
            if (const auto v = accepted(Traits::read(*stored)))
                store(*v);
    }
    // Numbers and codes: keeps out every value outside [lo, hi].
    template <typename U = T, typename = std::enable_if_t<std::is_arithmetic_v<U> || std::is_enum_v<U>>>
    void acceptOnly(T lo, T hi)
    {
        acceptOnly([lo, hi](const T& v) { return ! (v < lo) && ! (hi < v); });
    }
    bool accepts(const T& v) const
    {
        return (! this->domain->keepsOut() || this->valueDomain().holds(v)) && (! acceptsValue || acceptsValue(v));
    }

    // True while a write waits for the message thread.
    bool isWritePending() const { return pendingWrite.isPending(); }

    // Carries out a write that waits for the message thread now. Message thread.
    void writePendingNow()
    {
        if (pendingWrite.isPending())
        {
            pendingWrite.cancel();
            writeToTree();
        }
    }

protected:
    void propertyChanged(const juce::ValueTree& tree, const juce::Identifier& property) override
    {
        if (tree != this->node || property != this->name)
            return;
        auto v = readFromTree();
        // A value the property cannot hold is kept out: it keeps what it held and tells nobody,
        // and a write of the user's that waits still goes out. Moved to another element, it
        // holds its default there.
        if (! v)
        {
            if (! this->movingElsewhere)
                return;
            v = this->defaultValue;
        }
        // The tree's value wins over a write that has not reached it yet.
        pendingWrite.cancel();
        if (this->rebinding && *v == get())
            return;
        if (! this->callAboutToChange(*v))
            return;
        store(*v);
        this->callValueChanged();
    }

    std::optional<T> readFromTree()
    {
        if (const auto* stored = this->findRaw(); stored != nullptr && ! stored->isVoid())
            return accepted(Traits::read(*stored));
        if (this->node.isValid())
            this->writeRaw(Traits::toVar(this->defaultValue));
        return this->defaultValue;
    }

    // A value the domain keeps out, or the narrowing refuses, is none.
    std::optional<T> accepted(std::optional<T> v) const
    {
        if (v && this->domain->keepsOut() && ! this->valueDomain().holds(*v))
            return std::nullopt;
        if (v && acceptsValue && ! acceptsValue(*v))
            return std::nullopt;
        return v;
    }

    void writeToTree()
    {
        if (this->node.isValid())
            this->writeRaw(Traits::toVar(get()));
    }

    void store(const T& v) { cached.store(v); }

private:
    static void writePending(SyncAddress& a) { static_cast<SyncProperty&>(a).writeToTree(); }

    SyncCachedValue<T> cached;
    std::function<bool(const T&)> acceptsValue;
    SyncAsyncWrite pendingWrite { *this, &SyncProperty::writePending };
};

// The value and toggle of a signal as they travel in the tree: a memory block holding the value
// and then the toggle, each in JUCE's var stream form.
juce::var writeValueBlock(const juce::var& value, const juce::var& toggle);
// Decodes only the fixed layouts of an int, a double or a bool value followed by a bool toggle
// (10, 14 and 6 bytes). Anything else gives (void, false).
std::pair<juce::var, juce::var> readValueBlock(const juce::var& block);

template <typename T>
class SyncSignal : public SyncPropertyBase<T>
{
public:
    using Traits = SyncValueTraits<T>;

    SyncSignal(SyncMultiClient& c, int i, const SyncPath& p, juce::Identifier n, const Domain<T>& d, T def = T {})
        : SyncPropertyBase<T>(c, i, p, std::move(n), d, std::move(def))
    {
        this->bindAtConstruction();
    }
    SyncSignal(SyncMultiClient& c, const SyncPath& p, juce::Identifier n, const Domain<T>& d, T def = T {})
        : SyncSignal(c, -1, p, std::move(n), d, std::move(def))
    {
    }

    ~SyncSignal() override
    {
        this->detach();
        this->clearListeners();
        if (pendingWrite.isPending())
        {
            pendingWrite.cancel();
            writeToTree();
        }
    }

    T get() const override { return cached.load(); }
    void setAsync(const T& v) override
    {
        store(v);
        pendingWrite.trigger();
    }
    void set(const T& v) override
    {
        store(v);
        if (this->node.isValid())
            writeToTree();
    }

    // The toggle last written or read.
    bool lastToggle() const { return (bool) signalFlag; }

protected:
    void propertyChanged(const juce::ValueTree& tree, const juce::Identifier& property) override
    {
        if (tree != this->node || property != this->name)
            return;
        // A request whose value the signal cannot hold (NaN, an infinity, a number past the
        // type, a value its domain keeps out) is kept out whole: nobody hears it.
        if (const auto v = readFromTree())
        {
            store(*v);
            this->callValueChanged();
        }
    }

    std::optional<T> readFromTree()
    {
        auto v = this->readRaw();
        if (v.isVoid())
            v = writeValueBlock(Traits::toSignalVar(this->defaultValue), false);
        auto [value, flag] = readValueBlock(v);
        if (! value.isVoid())
        {
            const auto read = Traits::read(value);
            if (! read || (this->domain->keepsOut() && ! this->valueDomain().holds(*read)))
                return std::nullopt;
            signalValue = value;
            signalFlag = flag;
        }
        if (const auto read = Traits::read(signalValue))
            return *read;
        return this->defaultValue;
    }

    void writeToTree()
    {
        if (! this->node.isValid())
            return;
        signalValue = Traits::toSignalVar(get());
        signalFlag = ! (bool) signalFlag;
        this->writeRaw(writeValueBlock(signalValue, signalFlag));
    }

    void store(const T& v) { cached.store(v); }

private:
    static void writePending(SyncAddress& a) { static_cast<SyncSignal&>(a).writeToTree(); }

    SyncCachedValue<T> cached;
    juce::var signalValue { 0 };
    juce::var signalFlag { false };
    SyncAsyncWrite pendingWrite { *this, &SyncSignal::writePending };
};

// The common instances are compiled once, in SyncProperty.cpp.
extern template class SyncProperty<bool>;
extern template class SyncProperty<int>;
extern template class SyncProperty<long long>;
extern template class SyncProperty<float>;
extern template class SyncProperty<double>;
extern template class SyncProperty<juce::String>;
extern template class SyncProperty<juce::Colour>;
extern template class SyncSignal<bool>;
extern template class SyncSignal<int>;
extern template class SyncSignal<double>;
