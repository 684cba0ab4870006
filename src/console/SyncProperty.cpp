#include "console/SyncProperty.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

// While a lookup scope is open on the message thread, the children of each (parent, type) pair
// are listed once and reused: binding thousands of properties after a full sync would otherwise
// walk the root's children once per property. Nodes this file creates clear the lists; a listed
// child that has left its parent makes the lookup fall back to a plain walk.
struct ChildList
{
    juce::ValueTree parent;
    juce::Identifier type;
    std::vector<juce::ValueTree> children;
};

// The node that the last address resolved to. The members of one model or element view share
// their path and index, so most bindings in a row find the same node.
struct ResolvedAddress
{
    bool valid = false;
    juce::ValueTree root;
    SyncPath path;
    int index = 0;
    juce::ValueTree parent;
    juce::ValueTree node;
};

// The elements of one parent by their key: for the properties of a keyed array's elements that
// a full sync moves to the new tree, each finding its element by its key. The first child of a
// key holds it, with its index among the children of its type.
struct KeyedChildren
{
    juce::ValueTree parent;
    juce::Identifier type;
    juce::Identifier keyProperty;
    std::unordered_map<int, std::pair<juce::ValueTree, int>> byKey;
};

// The parent that a keyed element's path last led to below a root.
struct ElementParent
{
    juce::ValueTree root;
    SyncPath path;
    juce::ValueTree parent;
};

struct LookupState
{
    std::vector<ChildList> lists;
    std::vector<KeyedChildren> keyed;
    ElementParent elementParent;
    ResolvedAddress last;
};
LookupState* activeLookups = nullptr;
int scopeDepth = 0;

const std::vector<juce::ValueTree>* listedChildren(const juce::ValueTree& parent, const juce::Identifier& type)
{
    if (activeLookups == nullptr || ! parent.isValid())
        return nullptr;
    for (auto& e : activeLookups->lists)
        if (e.type == type && e.parent == parent)
            return &e.children;
    auto& e = activeLookups->lists.emplace_back();
    e.parent = parent;
    e.type = type;
    for (int i = 0; i < parent.getNumChildren(); ++i)
        if (auto c = parent.getChild(i); c.hasType(type))
            e.children.push_back(c);
    return &e.children;
}

void forgetListedChildren()
{
    if (activeLookups != nullptr)
    {
        activeLookups->lists.clear();
        activeLookups->keyed.clear();
        activeLookups->elementParent = {};
        activeLookups->last.valid = false;
    }
}

// The child of `parent` of `type` whose `keyProperty` is `key`, with its index among those of
// its type, from the lists of the open lookup scope; null outside one.
const std::pair<juce::ValueTree, int>* keyedChild(const juce::ValueTree& parent, const juce::Identifier& type,
                                                  const juce::Identifier& keyProperty, int key, bool& listed)
{
    listed = false;
    if (activeLookups == nullptr || ! parent.isValid())
        return nullptr;
    KeyedChildren* list = nullptr;
    for (auto& e : activeLookups->keyed)
        if (e.type == type && e.keyProperty == keyProperty && e.parent == parent)
            list = &e;
    if (list == nullptr)
    {
        list = &activeLookups->keyed.emplace_back();
        list->parent = parent;
        list->type = type;
        list->keyProperty = keyProperty;
        int ofType = 0;
        for (int i = 0; i < parent.getNumChildren(); ++i)
        {
            const auto child = parent.getChild(i);
            if (! child.hasType(type))
                continue;
            if (const auto k = child[keyProperty]; k.isInt())
                list->byKey.try_emplace((int) k, child, ofType);
            ++ofType;
        }
    }
    const auto found = list->byKey.find(key);
    if (found == list->byKey.end())
    {
        listed = true;
        return nullptr;
    }
    // A listener called during the bindings may have moved the child.
    if (found->second.first.getParent() != parent)
    {
        forgetListedChildren();
        return nullptr;
    }
    listed = true;
    return &found->second;
}

// The parent of a keyed element's path below `root`, looked for and never made (remembered
// while a lookup scope is open).
juce::ValueTree elementParentOf(const juce::ValueTree& root, const SyncPath& path)
{
    if (activeLookups != nullptr)
    {
        const auto& known = activeLookups->elementParent;
        if (known.root == root && known.root.isValid() && known.path == path
            && (path.size() < 2 || known.parent.getParent().isValid()))
            return known.parent;
    }
    auto parent = root;
    for (std::size_t i = 0; parent.isValid() && i + 1 < path.size(); ++i)
        parent = parent.getChildWithName(path[i]);
    if (activeLookups != nullptr)
        activeLookups->elementParent = { root, path, parent };
    return parent;
}

// The node found for this address by the last resolution, if it is still where it was found.
const juce::ValueTree* lastResolved(const juce::ValueTree& root, const SyncPath& path, int index)
{
    if (activeLookups == nullptr)
        return nullptr;
    const auto& last = activeLookups->last;
    if (! last.valid || last.index != index || last.root != root || last.path != path)
        return nullptr;
    // A listener called during the bindings may have moved the node away.
    if (last.node.getParent() != last.parent || last.node.getRoot() != root)
    {
        forgetListedChildren();
        return nullptr;
    }
    return &last.node;
}

void rememberResolved(const juce::ValueTree& root, const SyncPath& path, int index, const juce::ValueTree& node)
{
    if (activeLookups == nullptr)
        return;
    auto& last = activeLookups->last;
    last.valid = true;
    last.root = root;
    if (last.path != path)
        last.path = path;
    last.index = index;
    last.node = node;
    last.parent = node.getParent();
}

// Outside a lookup scope, the children of each large parent are indexed by type on the message
// thread: the console's root holds hundreds of elements, and a view that binds to the i-th MIX
// node would otherwise walk past every node before it. The index follows the parent through a
// tree listener and forgets a parent's lists whenever a child is added, removed or moved there,
// so a lookup always sees the parent as it is. It lives until JUCE shuts down.
class ChildIndex final : public juce::DeletedAtShutdown
{
public:
    // Parents with fewer children are walked: the walk is cheaper than the upkeep.
    static constexpr int smallestIndexed = 32;

    static ChildIndex* forThread()
    {
        if (! juce::MessageManager::existsAndIsCurrentThread())
            return nullptr;
        if (instance == nullptr)
            instance = new ChildIndex();
        return instance;
    }

    ~ChildIndex() override
    {
        if (instance == this)
            instance = nullptr;
    }

    // The children of `parent` of type `type`, in child order; null for a small parent.
    const std::vector<juce::ValueTree>* childrenOf(const juce::ValueTree& parent, const juce::Identifier& type)
    {
        if (parent.getNumChildren() < smallestIndexed)
            return nullptr;
        auto& entry = entryFor(parent);
        for (auto& list : entry.lists)
            if (list.first == type)
                return &list.second;
        auto& list = entry.lists.emplace_back(type, std::vector<juce::ValueTree>());
        for (const auto& child : parent)
            if (child.hasType(type))
                list.second.push_back(child);
        return &list.second;
    }

private:
    ChildIndex() = default;

    struct Entry final : juce::ValueTree::Listener
    {
        explicit Entry(const juce::ValueTree& p) : parent(p) { parent.addListener(this); }
        ~Entry() override { parent.removeListener(this); }

        // Listeners of a node hear the changes below it too; only the parent's own children count.
        void forgetIfOwn(const juce::ValueTree& changed)
        {
            if (changed == parent)
                lists.clear();
        }
        void valueTreeChildAdded(juce::ValueTree& p, juce::ValueTree&) override { forgetIfOwn(p); }
        void valueTreeChildRemoved(juce::ValueTree& p, juce::ValueTree&, int) override { forgetIfOwn(p); }
        void valueTreeChildOrderChanged(juce::ValueTree& p, int, int) override { forgetIfOwn(p); }

        juce::ValueTree parent;
        std::vector<std::pair<juce::Identifier, std::vector<juce::ValueTree>>> lists;
    };

    Entry& entryFor(const juce::ValueTree& parent)
    {
        if (last != nullptr && last->parent == parent)
            return *last;
        for (auto& e : entries)
            if (e->parent == parent)
                return *(last = e.get());
        // Parents that only the index still holds are gone from every tree: drop them.
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const std::unique_ptr<Entry>& e) { return e->parent.getReferenceCount() <= 1; }),
                      entries.end());
        entries.push_back(std::make_unique<Entry>(parent));
        return *(last = entries.back().get());
    }

    std::vector<std::unique_ptr<Entry>> entries;
    Entry* last = nullptr;
    static inline ChildIndex* instance = nullptr;
};

const std::vector<juce::ValueTree>* indexedChildren(const juce::ValueTree& parent, const juce::Identifier& type)
{
    auto* index = ChildIndex::forThread();
    return index != nullptr ? index->childrenOf(parent, type) : nullptr;
}

} // namespace

SyncLookupScope::SyncLookupScope()
{
    if (scopeDepth++ == 0)
        activeLookups = new LookupState();
}

SyncLookupScope::~SyncLookupScope()
{
    if (--scopeDepth == 0)
    {
        delete activeLookups;
        activeLookups = nullptr;
    }
}

SyncPath::SyncPath(std::initializer_list<juce::Identifier> types) : count(types.size())
{
    if (types.size() <= inlineDepth)
        std::copy(types.begin(), types.end(), held.begin());
    else
        longer.assign(types.begin(), types.end());
}

juce::ValueTree getChildOfTypeAt(const juce::ValueTree& parent, const juce::Identifier& type, int index)
{
    if (index < 0 || ! parent.isValid())
        return {};
    if (const auto* listed = listedChildren(parent, type))
    {
        if (index >= (int) listed->size())
            return {};
        const auto child = (*listed)[(std::size_t) index];
        if (child.getParent() == parent)
            return child;
        forgetListedChildren();
    }
    else if (const auto* indexed = indexedChildren(parent, type))
    {
        return index < (int) indexed->size() ? (*indexed)[(std::size_t) index] : juce::ValueTree();
    }
    int count = 0;
    for (const auto& child : parent)
        if (child.hasType(type) && count++ == index)
            return child;
    return {};
}

int countChildrenOfType(const juce::ValueTree& parent, const juce::Identifier& type)
{
    if (const auto* listed = listedChildren(parent, type))
        return (int) listed->size();
    if (const auto* indexed = indexedChildren(parent, type))
        return (int) indexed->size();
    int count = 0;
    for (const auto& child : parent)
        if (child.hasType(type))
            ++count;
    return count;
}

void forEachChildOfType(const juce::ValueTree& node, const juce::Identifier& type,
                        const std::function<void(juce::ValueTree)>& visit)
{
    if (! node.isValid())
        return;
    for (int i = 0; i < node.getNumChildren(); ++i)
    {
        const auto child = node.getChild(i);
        if (child.getType() == type)
            visit(child);
    }
}

namespace {
juce::ValueTree firstChildOrCreate(juce::ValueTree parent, const juce::Identifier& type, juce::UndoManager* um)
{
    if (! parent.isValid())
        return {};
    auto child = getChildOfTypeAt(parent, type, 0);
    if (! child.isValid())
    {
        child = juce::ValueTree(type);
        parent.appendChild(child, um);
        forgetListedChildren();
    }
    return child;
}
} // namespace

juce::ValueTree getOrCreatePath(const SyncPath& path, juce::ValueTree root, juce::UndoManager* um)
{
    auto node = root;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        node = firstChildOrCreate(node, path[i], um);
    return node;
}

juce::ValueTree createIndexedChild(const SyncPath& path, juce::ValueTree root, juce::UndoManager* um)
{
    if (! root.isValid() || path.empty())
        return {};
    auto parent = getOrCreatePath(path, root, um);
    juce::ValueTree child(path.back());
    if (parent.isValid())
    {
        parent.appendChild(child, um);
        forgetListedChildren();
    }
    return child;
}

// All properties of one client, told of its change messages by one change listener. With
// thousands of properties, registering each with the client itself would cost a search of the
// whole listener list for every property made or dropped, and the pad and preset arrays make and
// drop hundreds at every full sync. The walk goes from the last registered to the first; a
// property added during a walk is not called in it, one removed is not called again.
class SyncAddress::Registry final : private juce::ChangeListener, private juce::ValueTree::Listener
{
public:
    // A property whose indexed element is missing waits here until the element is added.
    static void setWaiting(SyncAddress& a, bool wait)
    {
        if (a.registry == nullptr || a.waiting == wait)
            return;
        auto& r = *a.registry;
        a.waiting = wait;
        if (wait)
        {
            r.waiting.push_back(&a);
            r.watch(a.client.tree);
        }
        else if (const auto pos = std::find(r.waiting.begin(), r.waiting.end(), &a); pos != r.waiting.end())
        {
            r.waiting.erase(pos);
        }
    }

    static void add(SyncAddress& a)
    {
        auto& r = forClient(a.client);
        a.registry = &r;
        a.registrySlot = r.slots.size();
        r.slots.push_back(&a);
        ++r.live;
    }

    static void remove(SyncAddress& a)
    {
        if (a.registry == nullptr)
            return;
        auto& r = *a.registry;
        // While the registry is still known: a property that goes during a full sync's rebinding
        // must leave the postponed list, or the rebinding calls it after it has gone.
        if (a.postponed)
            unpostpone(a);
        a.registry = nullptr;
        if (a.registrySlot < r.slots.size() && r.slots[a.registrySlot] == &a)
        {
            r.slots[a.registrySlot] = nullptr;
            --r.live;
        }
        if (a.waiting)
        {
            a.waiting = false;
            if (const auto pos = std::find(r.waiting.begin(), r.waiting.end(), &a); pos != r.waiting.end())
                r.waiting.erase(pos);
        }
        if (r.live == 0 && r.walking == 0)
            erase(r);
        else
            r.compactIfIdle();
    }

    // During a full sync's rebinding: `a`, whose element the new tree lacks, binds after the
    // others (see bindPostponed).
    static void postpone(SyncAddress& a)
    {
        if (a.registry == nullptr || a.postponed)
            return;
        a.postponed = true;
        a.registry->postponed.push_back(&a);
    }

    // `a` is bound by other means, or goes: the rebinding leaves it alone.
    static void unpostpone(SyncAddress& a)
    {
        if (! a.postponed)
            return;
        a.postponed = false;
        if (a.registry == nullptr)
            return;
        auto& list = a.registry->postponed;
        if (const auto pos = std::find(list.begin(), list.end(), &a); pos != list.end())
            *pos = nullptr;
    }

    ~Registry() override;

    // Every live property of `c`, in the order they were made.
    static void forEach(SyncMultiClient& c, const std::function<void(const SyncAddress&)>& visit)
    {
        const auto found = registries().find(&c);
        if (found == registries().end() || found->second == nullptr)
            return;
        for (const auto* a : found->second->slots)
            if (a != nullptr)
                visit(*a);
    }

    // The hub of the node `a` is bound to, made when the node has none yet.
    NodeHub& hubFor(const SyncAddress& a);
    // `a` leaves `h`; a hub left empty goes, unless it is walking (it goes at the walk's end).
    void leave(NodeHub& h, SyncAddress& a);
    // Destroys `h`.
    void dropHub(NodeHub& h);

    void beginWalk() { ++walking; }
    // Destroys this registry when its last property went during the walk: nothing may follow.
    void endWalk()
    {
        if (--walking == 0 && live == 0)
        {
            erase(*this);
            return;
        }
        compactIfIdle();
    }

private:
    explicit Registry(SyncMultiClient& c) : client(c) { client.addChangeListener(this); }

    static std::unordered_map<SyncMultiClient*, std::unique_ptr<Registry>>& registries()
    {
        static std::unordered_map<SyncMultiClient*, std::unique_ptr<Registry>> all;
        return all;
    }

    static Registry& forClient(SyncMultiClient& c)
    {
        // Properties are mostly made in runs for one client.
        if (lastUsed != nullptr && &lastUsed->client == &c)
            return *lastUsed;
        auto& slot = registries()[&c];
        if (slot == nullptr)
            slot.reset(new Registry(c));
        lastUsed = slot.get();
        return *slot;
    }

    // Destroys `r`: nothing may use it afterwards.
    static void erase(Registry& r)
    {
        if (lastUsed == &r)
            lastUsed = nullptr;
        registries().erase(&r.client);
    }

    static inline Registry* lastUsed = nullptr;

    void changeListenerCallback(juce::ChangeBroadcaster*) override { bindAll(); }

public:
    // Every property that the client's current tree replaced binds to it, once for each tree.
    // May destroy this registry (when its last property went meanwhile): nothing may follow.
    void bindAll()
    {
        if (client.tree == boundFor)
            return;
        boundFor = client.tree;
        SyncLookupScope lookups;
        watch(client.tree);
        ++walking;
        for (auto i = slots.size(); i-- > 0;)
            if (auto* a = slots[i])
                a->onTreeReplaced();
        bindPostponed();
        --walking;
        if (live == 0 && walking == 0)
        {
            erase(*this); // destroys this object: nothing may follow
            return;
        }
        compactIfIdle();
    }

    static Registry* find(SyncMultiClient& c)
    {
        const auto found = registries().find(&c);
        return found == registries().end() ? nullptr : found->second.get();
    }

private:
    void watch(const juce::ValueTree& root)
    {
        if (root == watchedRoot)
            return;
        watchedRoot.removeListener(this);
        watchedRoot = root;
        watchedRoot.addListener(this);
    }

    void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree& child) override
    {
        if (waiting.empty() || addingChild)
            return;
        const juce::ScopedValueSetter<bool> guard(addingChild, true);
        std::vector<SyncAddress*> candidates;
        for (auto* a : waiting)
            if (! a->path.empty() && child.hasType(a->path.back()))
                candidates.push_back(a);
        for (auto* a : candidates)
            if (std::find(waiting.begin(), waiting.end(), a) != waiting.end())
                a->bindIfPresent();
    }

    // The properties whose elements the new tree lacked, in ascending index order: each group
    // of elements is then filled from its lowest index, so that every element that is the next
    // of its type is created, whatever order its properties were made in, as it would be for
    // properties made on the new tree in index order. An element whose predecessor nobody
    // addresses stays missing, and its properties unbound.
    void bindPostponed()
    {
        if (postponed.empty())
            return;
        postponed.erase(std::remove(postponed.begin(), postponed.end(), nullptr), postponed.end());
        std::stable_sort(postponed.begin(), postponed.end(),
                         [](const SyncAddress* a, const SyncAddress* b) { return a->index < b->index; });
        // A property that goes or binds meanwhile leaves a null behind.
        for (std::size_t i = 0; i < postponed.size(); ++i)
            if (auto* a = std::exchange(postponed[i], nullptr))
            {
                a->postponed = false;
                a->rebind();
            }
        postponed.clear();
    }

    void compactIfIdle()
    {
        if (walking != 0 || slots.size() < 64 || live * 2 > slots.size())
            return;
        std::size_t out = 0;
        for (auto* a : slots)
            if (a != nullptr)
            {
                a->registrySlot = out;
                slots[out++] = a;
            }
        slots.resize(out);
    }

    static std::size_t hubKey(const SyncAddress& a)
    {
        const auto type = std::hash<const void*>()(a.path.back().getCharPointer().getAddress());
        return type ^ ((std::size_t) juce::jmax(a.index, 0) * (std::size_t) 0x9e3779b97f4a7c15ull);
    }

    SyncMultiClient& client;
    std::vector<SyncAddress*> slots;
    std::vector<SyncAddress*> waiting;
    // Held back during a full sync's rebinding; null where one went or bound meanwhile.
    std::vector<SyncAddress*> postponed;
    juce::ValueTree watchedRoot;
    // The tree every property was last bound to by bindAll.
    juce::ValueTree boundFor;
    // By the bound nodes' types and indices; several nodes may share a key.
    std::unordered_multimap<std::size_t, NodeHub*> hubs;
    NodeHub* lastHub = nullptr;
    std::size_t live = 0;
    int walking = 0;
    bool addingChild = false;
};

// The one tree listener of a node that properties are bound to: JUCE keeps a listener list per
// handle and a sorted set of handles per node, which for thousands of properties bound anew at
// every full sync cost more than the binding itself. The hub hands each change of one of the
// node's own properties to the properties bound there under that name, first bound first. A
// property that leaves during a walk is not called again; one that joins is called from the next
// change on.
class SyncAddress::NodeHub final : private juce::ValueTree::Listener
{
public:
    NodeHub(Registry& r, const juce::ValueTree& n, std::size_t k) : registry(r), node(n), key(k)
    {
        members.reserve(8);
        node.addListener(this);
    }
    ~NodeHub() override { node.removeListener(this); }

    void add(SyncAddress& a)
    {
        a.hubSlot = members.size();
        members.push_back(&a);
        ++live;
    }

    // A member leaves its slot empty; the slots are closed up, in order, once half are empty
    // (a full sync moves every member of a node elsewhere, in any order).
    void remove(SyncAddress& a)
    {
        if (a.hubSlot >= members.size() || members[a.hubSlot] != &a)
            return;
        members[a.hubSlot] = nullptr;
        --live;
        if (walking == 0 && live > 0 && live * 2 < members.size())
            compact();
    }

    bool isUnused() const { return live == 0 && walking == 0; }

    Registry& registry;
    juce::ValueTree node;
    const std::size_t key;

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override
    {
        if (tree != node)
            return;
        auto& r = registry;
        r.beginWalk();
        ++walking;
        for (std::size_t i = 0, n = members.size(); i < n; ++i)
            if (auto* a = members[i]; a != nullptr && a->name == property && a->node == node)
                a->propertyChanged(a->node, a->name);
        if (--walking == 0)
        {
            compact();
            if (live == 0)
                r.dropHub(*this); // destroys this object
        }
        r.endWalk(); // may destroy the registry
    }

    void compact()
    {
        std::size_t out = 0;
        for (auto* a : members)
            if (a != nullptr)
            {
                a->hubSlot = out;
                members[out++] = a;
            }
        members.resize(out);
    }

    std::vector<SyncAddress*> members;
    std::size_t live = 0;
    int walking = 0;
};

SyncAddress::Registry::~Registry()
{
    client.removeChangeListener(this);
    watchedRoot.removeListener(this);
    for (auto& [key, h] : hubs)
        delete h;
}

SyncAddress::NodeHub& SyncAddress::Registry::hubFor(const SyncAddress& a)
{
    // The members of one view bind one after another to the same node.
    if (lastHub != nullptr && lastHub->node == a.node)
        return *lastHub;
    const auto key = hubKey(a);
    const auto [first, last] = hubs.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (it->second->node == a.node)
            return *(lastHub = it->second);
    auto* h = new NodeHub(*this, a.node, key);
    hubs.emplace(key, h);
    return *(lastHub = h);
}

void SyncAddress::Registry::leave(NodeHub& h, SyncAddress& a)
{
    h.remove(a);
    if (h.isUnused())
        dropHub(h);
}

void SyncAddress::Registry::dropHub(NodeHub& h)
{
    if (lastHub == &h)
        lastHub = nullptr;
    const auto [first, last] = hubs.equal_range(h.key);
    for (auto it = first; it != last; ++it)
        if (it->second == &h)
        {
            hubs.erase(it);
            break;
        }
    delete &h;
}

namespace {
SyncElementScope* openElementScope = nullptr;
} // namespace

SyncElementScope::SyncElementScope(SyncMultiClient& c, const SyncPath& p, int i, const juce::Identifier& k, int kv)
    : client(c), path(p), index(i), keyProperty(k), key(kv), outer(openElementScope)
{
    openElementScope = this;
}

SyncElementScope::~SyncElementScope()
{
    openElementScope = outer;
}

SyncAddress::SyncAddress(SyncMultiClient& c, int i, const SyncPath& p, juce::Identifier n, const ValueDomain& d)
    : client(c), index(i), path(p), name(std::move(n)), domain(&d)
{
    if (const auto* element = openElementScope;
        element != nullptr && &element->client == &c && element->index == i && element->path == path)
    {
        elementKeyProperty = element->keyProperty;
        elementKey = element->key;
        elementTree = c.tree;
    }
    Registry::add(*this);
}

SyncAddress::~SyncAddress()
{
    detach();
}

void SyncAddress::bindToCurrentTree(SyncMultiClient& c)
{
    if (auto* r = Registry::find(c); r != nullptr && c.tree.isValid())
        r->bindAll();
}

void SyncAddress::forEachOf(SyncMultiClient& c, const std::function<void(const SyncAddress&)>& visit)
{
    Registry::forEach(c, visit);
}

void SyncAddress::detach()
{
    if (detached)
        return;
    detached = true;
    leaveHub();
    Registry::remove(*this);
}

void SyncAddress::resolveNode()
{
    // (The client's tree is not copied: thousands of properties resolve in a row.)
    juce::ValueTree ownRoot;
    if (! client.tree.isValid() && node.isValid())
        ownRoot = node.getRoot();
    const juce::ValueTree& root = client.tree.isValid() ? client.tree : ownRoot;

    const bool elementElsewhere = elementKeyProperty.isValid() && root.isValid() && root != elementTree;
    if (elementElsewhere)
    {
        // A keyed element's property in a tree that replaced its own: the element of its key
        // there, or the node it had. The parent is looked for, never made.
        const auto parent = elementParentOf(root, path);
        bool listed = false;
        if (const auto* known = keyedChild(parent, path.back(), elementKeyProperty, elementKey, listed))
        {
            index = known->second;
            node = known->first;
        }
        int ofType = 0;
        for (int i = 0; ! listed && parent.isValid() && i < parent.getNumChildren(); ++i)
        {
            const auto child = parent.getChild(i);
            if (! child.hasType(path.back()))
                continue;
            if (const auto key = child[elementKeyProperty]; key.isInt() && (int) key == elementKey)
            {
                index = ofType;
                node = child;
                break;
            }
            ++ofType;
        }
    }
    else if (! root.isValid() || path.empty() || index < -1)
    {
        // No tree yet, or an address that names no element: nothing is bound or created.
        node = {};
    }
    else if (const auto* known = lastResolved(root, path, index))
    {
        node = *known;
    }
    else
    {
        auto parent = getOrCreatePath(path, root, undoManager);
        const auto& type = path.back();
        juce::ValueTree found;
        if (index == -1)
        {
            found = firstChildOrCreate(parent, type, undoManager);
        }
        else
        {
            found = getChildOfTypeAt(parent, type, index);
            // Only the next element of its type is created; a property whose element is further
            // away stays unbound rather than reading and writing another element.
            if (! found.isValid() && countChildrenOfType(parent, type) == index)
                found = createIndexedChild(path, root, undoManager);
        }
        if (found.isValid())
            rememberResolved(root, path, index, found);
        node = std::move(found);
    }
    if (! detached)
        Registry::setWaiting(*this, root.isValid() && ! node.isValid() && index >= 0 && ! path.empty() && ! elementElsewhere);

    if (node.isValid() && ! detached)
        joinHub();
    else
        leaveHub();
}

void SyncAddress::joinHub()
{
    if (hub != nullptr && hub->node == node)
        return;
    leaveHub();
    if (registry != nullptr)
    {
        hub = &registry->hubFor(*this);
        hub->add(*this);
    }
}

void SyncAddress::leaveHub()
{
    if (auto* h = std::exchange(hub, nullptr))
        h->registry.leave(*h, *this);
}

void SyncAddress::bindIfPresent()
{
    auto parent = client.tree;
    for (std::size_t i = 0; parent.isValid() && i + 1 < path.size(); ++i)
        parent = getChildOfTypeAt(parent, path[i], 0);
    if (parent.isValid() && ! path.empty() && getChildOfTypeAt(parent, path.back(), index).isValid())
    {
        Registry::unpostpone(*this);
        rebind();
    }
}

void SyncAddress::rebind()
{
    resolveNode();
    propertyChanged(node, name);
    onBound();
}

void SyncAddress::retarget(int newIndex, const SyncPath& newPath, const juce::Identifier& newName)
{
    const bool elsewhere = newIndex != index || newPath != path || newName != name;
    index = newIndex;
    if (&newPath != &path)
        path = newPath;
    name = newName;
    Registry::unpostpone(*this);
    if (client.tree.isValid())
    {
        movingElsewhere = elsewhere;
        rebind();
        movingElsewhere = false;
    }
    else
    {
        resolveNode();
    }
}

void SyncAddress::bindAtConstruction()
{
    if (client.tree.isValid())
    {
        rebind();
    }
    else
    {
        resolveNode();
        // Stores the default in the cache; nobody listens yet.
        propertyChanged(node, name);
    }
}

juce::var SyncAddress::readRaw() const
{
    return node.isValid() ? node.getProperty(name) : juce::var();
}

void SyncAddress::writeRaw(const juce::var& v)
{
    if (client.tree.isValid() && node.isValid() && node.getRoot() != client.tree)
        resolveNode();
    if (node.isValid())
        node.setProperty(name, v, undoManager);
}

void SyncAddress::onTreeReplaced()
{
    // A property made after the tree arrived is bound to it already and has told its listeners.
    if (node.isValid() && client.tree.isValid() && node.getRoot() == client.tree)
        return;
    resolveNode();
    // Its element is missing and not the next of its type; it may be once the properties of the
    // elements before it have bound.
    if (waiting)
    {
        Registry::postpone(*this);
        return;
    }
    rebinding = elementKeyProperty.isValid();
    propertyChanged(node, name);
    rebinding = false;
    onBound();
}

class SyncAsyncWrite::Updater final : public juce::AsyncUpdater
{
public:
    explicit Updater(SyncAsyncWrite& w) : owner(w) {}
    ~Updater() override { cancelPendingUpdate(); }

private:
    void handleAsyncUpdate() override { owner.write(owner.owner); }
    SyncAsyncWrite& owner;
};

void SyncListenerListBase::addItem(void* l)
{
    if (l != nullptr && std::find(items.begin(), items.end(), l) == items.end())
        items.push_back(l);
}

void SyncListenerListBase::removeListed(void* l)
{
    const auto it = std::find(items.begin(), items.end(), l);
    if (it == items.end())
        return;
    if (walking > 0)
        *it = nullptr;
    else
        items.erase(it);
}

void SyncListenerListBase::clearItems()
{
    if (walking > 0)
        std::fill(items.begin(), items.end(), nullptr);
    else
        items.clear();
}

void SyncListenerListBase::dropRemoved()
{
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
}

SyncAsyncWrite::~SyncAsyncWrite()
{
    delete updater.load(std::memory_order_acquire);
}

void SyncAsyncWrite::trigger()
{
    auto* u = updater.load(std::memory_order_acquire);
    if (u == nullptr)
    {
        auto* made = new Updater(*this);
        if (updater.compare_exchange_strong(u, made, std::memory_order_acq_rel))
            u = made;
        else
            delete made; // another thread made one first; `u` now holds it
    }
    u->triggerAsyncUpdate();
}

void SyncAsyncWrite::cancel()
{
    if (auto* u = updater.load(std::memory_order_acquire))
        u->cancelPendingUpdate();
}

bool SyncAsyncWrite::isPending() const
{
    const auto* u = updater.load(std::memory_order_acquire);
    return u != nullptr && u->isUpdatePending();
}

juce::var writeValueBlock(const juce::var& value, const juce::var& toggle)
{
    juce::MemoryOutputStream out(256);
    value.writeToStream(out);
    toggle.writeToStream(out);
    return juce::var(out.getMemoryBlock());
}

std::pair<juce::var, juce::var> readValueBlock(const juce::var& block)
{
    const auto* mb = block.getBinaryData();
    if (mb == nullptr)
        return { {}, false };
    const auto* b = static_cast<const std::uint8_t*>(mb->getData());
    const auto size = mb->getSize();

    // 01 <len> <marker> <payload> 01 01 <02|03>
    auto toggleAt = [&](std::size_t at, juce::var& toggle)
    {
        if (size != at + 3 || b[at] != 0x01 || b[at + 1] != 0x01 || (b[at + 2] != 0x02 && b[at + 2] != 0x03))
            return false;
        toggle = b[at + 2] == 0x02;
        return true;
    };
    if (size < 6 || b[0] != 0x01)
        return { {}, false };

    juce::var toggle;
    if (b[1] == 0x05 && b[2] == 0x01 && toggleAt(7, toggle))
        return { (int) juce::ByteOrder::littleEndianInt(b + 3), toggle };
    if (b[1] == 0x09 && b[2] == 0x04 && toggleAt(11, toggle))
    {
        std::uint64_t bits = juce::ByteOrder::littleEndianInt64(b + 3);
        double d;
        static_assert(sizeof(d) == sizeof(bits));
        std::memcpy(&d, &bits, sizeof(d));
        return { d, toggle };
    }
    if (b[1] == 0x01 && (b[2] == 0x02 || b[2] == 0x03) && toggleAt(3, toggle))
        return { b[2] == 0x02, toggle };
    return { {}, false };
}

template class SyncProperty<bool>;
template class SyncProperty<int>;
template class SyncProperty<long long>;
template class SyncProperty<float>;
template class SyncProperty<double>;
template class SyncProperty<juce::String>;
template class SyncProperty<juce::Colour>;
template class SyncSignal<bool>;
template class SyncSignal<int>;
template class SyncSignal<double>;
