// Typed multicast signals and slots.
//
// A signal holds a list of slots and calls each connected, unblocked slot when it is emitted:
// slot groups in ascending group id, slots of one group in connection order, synchronously on
// the emitting thread. Slots may connect, disconnect, block or emit while the signal emits:
// an emission works on the slot list as it was when the emission began, and a slot that was
// disconnected or blocked before its turn is skipped.
//
// The lock type guards the slot list only; it is never held while a slot runs. Use
// `detail::null_mutex` for signals that live on one thread (the message thread) and
// `std::recursive_mutex` for signals connected or emitted from several threads.
//
// Emission passes the caller's arguments to every slot as the same lvalues: a slot that takes
// its argument by value receives its own copy, made when its turn comes.
//
// connect() returns a `connection` handle. connect_silently<&C::f>(object) makes a member slot
// without one, for links that are only ever removed by function and object (or by object); it
// is the cheaper of the two. A signal for one thread keeps a lone silent slot in the signal
// itself, and goes to a slot list only when it has a second slot: most values of the
// application's state are linked to one other value and nothing else.
//
// Slots and slot lists are small blocks taken from a per-thread cache of freed blocks, so that
// making and removing many links rarely goes to the general allocator.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace sigslot {

using group_id = std::int32_t;

namespace detail {

struct null_mutex
{
    null_mutex() noexcept = default;
    null_mutex(const null_mutex&) = delete;
    null_mutex& operator=(const null_mutex&) = delete;
    void lock() noexcept {}
    bool try_lock() noexcept { return true; }
    void unlock() noexcept {}
};

// Freed small blocks, kept per thread in size classes of 16 bytes for the next block of that
// class. A block may be freed on another thread than the one that took it; it then joins that
// thread's cache. The cache is plain data, valid until its thread ends; a separate object with
// a destructor gives the blocks back when the thread exits, and later frees go straight to
// operator delete. Under AddressSanitizer the cache is off, so that a use after free is caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool block_cache_enabled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool block_cache_enabled = false;
#else
inline constexpr bool block_cache_enabled = true;
#endif
#else
inline constexpr bool block_cache_enabled = true;
#endif

struct block_cache
{
    static constexpr std::size_t granule = 16;
    static constexpr std::size_t classes = 12; // blocks of up to 192 bytes
    static constexpr std::size_t max_kept_bytes = std::size_t { 2 } << 20;

    struct block
    {
        block* next;
    };

    block* free[classes];
    std::size_t room;  // bytes the cache may still take; 0 until the drain below is armed
    bool armed;        // the drain is registered for this thread
    bool closed;       // the thread is ending

    static constexpr bool fits(std::size_t size, std::size_t align) noexcept
    {
        return block_cache_enabled && size <= classes * granule && align <= granule;
    }

    static constexpr std::size_t class_of(std::size_t size) noexcept { return (size - 1) / granule; }
};

inline thread_local block_cache tls_block_cache {};

struct block_cache_drain
{
    bool armed = false;

    ~block_cache_drain()
    {
        auto& c = tls_block_cache;
        c.closed = true;
        c.room = 0;
        for (std::size_t k = 0; k < block_cache::classes; ++k)
        {
            while (auto* b = c.free[k])
            {
                c.free[k] = b->next;
                ::operator delete(static_cast<void*>(b), (k + 1) * block_cache::granule);
            }
        }
    }
};

inline thread_local block_cache_drain tls_block_cache_drain;

inline void* take_block(std::size_t size)
{
    if (! block_cache::fits(size, block_cache::granule))
        return ::operator new(size);
    auto& c = tls_block_cache;
    const std::size_t k = block_cache::class_of(size);
    if (auto* b = c.free[k])
    {
        c.free[k] = b->next;
        c.room += (k + 1) * block_cache::granule;
        return b;
    }
    return ::operator new((k + 1) * block_cache::granule);
}

inline void give_block(void* p, std::size_t size) noexcept
{
    if (! block_cache::fits(size, block_cache::granule))
    {
        ::operator delete(p, size);
        return;
    }
    auto& c = tls_block_cache;
    const std::size_t k = block_cache::class_of(size);
    const std::size_t bytes = (k + 1) * block_cache::granule;
    if (c.room < bytes)
    {
        if (c.armed || c.closed)
        {
            ::operator delete(p, bytes);
            return;
        }
        c.armed = true;
        c.room = block_cache::max_kept_bytes;
        tls_block_cache_drain.armed = true; // constructs it, so that it runs at thread exit
    }
    auto* b = static_cast<block_cache::block*>(p);
    b->next = c.free[k];
    c.free[k] = b;
    c.room -= bytes;
}

// The allocator of slot blocks (the slot and its shared count, in one block).
template <typename T>
struct slot_allocator
{
    using value_type = T;

    slot_allocator() noexcept = default;
    template <typename U>
    slot_allocator(const slot_allocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        static_assert(alignof(T) <= block_cache::granule, "over-aligned slot");
        return static_cast<T*>(take_block(n * sizeof(T)));
    }

    void deallocate(T* p, std::size_t n) noexcept { give_block(p, n * sizeof(T)); }

    template <typename U>
    bool operator==(const slot_allocator<U>&) const noexcept
    {
        return true;
    }
};

// Identifies what a slot is bound to, so that it can be disconnected by function and object.
struct slot_key
{
    const void* object = nullptr;
    // A member-function pointer can be larger than a data pointer; keep its bytes.
    unsigned char function[2 * sizeof(void*)] {};

    template <typename Pmf>
    static slot_key of(Pmf pmf, const void* obj) noexcept
    {
        static_assert(sizeof(Pmf) <= sizeof(function), "member function pointer too large");
        slot_key k;
        k.object = obj;
        std::memcpy(k.function, &pmf, sizeof(Pmf));
        return k;
    }

    bool same_function(const slot_key& o) const noexcept
    {
        return std::memcmp(function, o.function, sizeof(function)) == 0;
    }
};

class slot_state;

// How a slot removes itself from the signal that holds it.
using clean_function = void (*)(void* signal, slot_state*) noexcept;

class slot_state
{
public:
    explicit slot_state(group_id g) noexcept : group(g) {}
    slot_state(group_id g, const slot_key& k) noexcept : key(k), group(g), has_function(true) {}
    virtual ~slot_state() = default;

    bool connected() const noexcept { return connected_.load(std::memory_order_acquire); }
    bool blocked() const noexcept { return blocked_.load(std::memory_order_acquire); }
    void block() noexcept { blocked_.store(true, std::memory_order_release); }
    void unblock() noexcept { blocked_.store(false, std::memory_order_release); }

    // Marks the slot disconnected and removes it from its signal, once.
    bool disconnect() noexcept
    {
        if (! connected_.exchange(false, std::memory_order_acq_rel))
            return false;
        if (auto* c = cleaner_.exchange(nullptr, std::memory_order_acq_rel))
            clean_(c, this);
        return true;
    }

    // Called by the signal that holds the slot when it drops the slot itself (destroyed,
    // cleared, or disconnecting by function or object): the slot forgets its signal. True when
    // the slot was still connected.
    bool detach() noexcept
    {
        cleaner_.store(nullptr, std::memory_order_release);
        return connected_.exchange(false, std::memory_order_acq_rel);
    }

    // detach() for a slot of a single-thread signal: nothing else touches the flags meanwhile.
    bool detach_local() noexcept
    {
        cleaner_.store(nullptr, std::memory_order_relaxed);
        const bool was = connected_.load(std::memory_order_relaxed);
        connected_.store(false, std::memory_order_relaxed);
        return was;
    }

    // Called before the slot can be reached through a handle.
    void set_cleaner(void* signal, clean_function clean) noexcept
    {
        clean_ = clean;
        cleaner_.store(signal, std::memory_order_release);
    }

    bool bound_to(const slot_key& k) const noexcept
    {
        return key.object == k.object && has_function && key.same_function(k);
    }

    const slot_key key;
    const group_id group;
    const bool has_function = false;

private:
    std::atomic<bool> connected_ { true };
    std::atomic<bool> blocked_ { false };
    std::atomic<void*> cleaner_ { nullptr };
    clean_function clean_ = nullptr;
};

template <typename... Args>
class slot_base : public slot_state
{
public:
    using slot_state::slot_state;
    virtual void call(Args... args) = 0;
};

template <typename Func, typename... Args>
class callable_slot final : public slot_base<Args...>
{
public:
    template <typename F>
    callable_slot(F&& f, group_id g) : slot_base<Args...>(g), func(std::forward<F>(f))
    {
    }

    void call(Args... args) override { func(args...); }

private:
    Func func;
};

template <typename Pmf, typename Obj, typename... Args>
class member_slot final : public slot_base<Args...>
{
public:
    member_slot(Pmf p, Obj* o, group_id g)
        : slot_base<Args...>(g, slot_key::of(p, static_cast<const void*>(o))), pmf(p), obj(o)
    {
    }

    void call(Args... args) override { (obj->*pmf)(args...); }

private:
    Pmf pmf;
    Obj* obj;
};

// A member slot kept inside a signal: the object and a table for its member function.
template <typename... Args>
struct lone_slot_ops
{
    void (*call)(void* object, Args... args);
    // The same slot as a member_slot, for a signal that takes a second slot.
    std::shared_ptr<slot_base<Args...>> (*to_slot)(void* object, group_id group);
    // True when the key's function is this one.
    bool (*is)(const slot_key& key) noexcept;
};

template <auto Pmf, typename Obj, typename... Args>
struct lone_slot
{
    using slot_type = member_slot<decltype(Pmf), Obj, Args...>;

    static void call(void* object, Args... args) { (static_cast<Obj*>(object)->*Pmf)(args...); }

    static std::shared_ptr<slot_base<Args...>> to_slot(void* object, group_id group)
    {
        return std::allocate_shared<slot_type>(slot_allocator<slot_type>(), Pmf, static_cast<Obj*>(object), group);
    }

    static bool is(const slot_key& key) noexcept { return slot_key::of(Pmf, nullptr).same_function(key); }

    static constexpr lone_slot_ops<Args...> ops { &call, &to_slot, &is };
};

// The slot list of a signal: one block with a reference count, the size and the slots. The
// signal holds one reference and an emission another while it walks the list; the signal
// changes the list in place only while it holds the only reference, and otherwise a copy.
template <bool Shared, typename Slot>
class alignas(16) slot_list
{
public:
    static slot_list* make(std::uint32_t capacity)
    {
        return new (take_block(bytes(capacity))) slot_list(capacity);
    }

    // A copy with room for `capacity` slots.
    static slot_list* copy(const slot_list& from, std::uint32_t capacity)
    {
        auto* l = make(capacity);
        for (const auto& s : from)
            l->push_back(Slot(s));
        return l;
    }

    // The same slots, moved to a list with room for `capacity`; `from` is freed.
    static slot_list* grow(slot_list* from, std::uint32_t capacity)
    {
        auto* l = make(capacity);
        for (auto& s : *from)
            l->push_back(std::move(s));
        free(from);
        return l;
    }

    void ref() noexcept
    {
        if constexpr (Shared)
        {
            if (one_thread())
                refs.store(refs.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            else
                refs.fetch_add(1, std::memory_order_relaxed);
        }
        else
            ++refs;
    }

    static void unref(slot_list* l) noexcept
    {
        if constexpr (Shared)
        {
            if (one_thread())
            {
                const auto n = l->refs.load(std::memory_order_relaxed) - 1;
                l->refs.store(n, std::memory_order_relaxed);
                if (n == 0)
                    free(l);
            }
            else if (l->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
                free(l);
        }
        else if (--l->refs == 0)
            free(l);
    }

    // True while an emission also holds the list. An emission on another thread that has just
    // let go of it finished reading it before it did: that is visible after a false answer.
    bool shared() const noexcept
    {
        if constexpr (Shared)
            return refs.load(std::memory_order_acquire) > 1;
        else
            return refs > 1;
    }

    Slot* begin() noexcept { return items(); }
    Slot* end() noexcept { return items() + count; }
    const Slot* begin() const noexcept { return items(); }
    const Slot* end() const noexcept { return items() + count; }
    std::uint32_t size() const noexcept { return count; }
    bool full() const noexcept { return count == room; }
    std::uint32_t capacity() const noexcept { return room; }

    // Call only when the list is not full.
    void push_back(Slot&& s) noexcept
    {
        new (items() + count) Slot(std::move(s));
        ++count;
    }

    void insert(Slot* at, Slot&& s) noexcept
    {
        Slot* e = end();
        new (e) Slot(std::move(s));
        ++count;
        std::rotate(at, e, e + 1);
    }

    // Drops the slots from `from` to the end.
    void truncate(Slot* from) noexcept
    {
        const auto keep = static_cast<std::uint32_t>(from - items());
        for (Slot* e = end(); from != e; ++from)
            from->~Slot();
        count = keep;
    }

private:
    explicit slot_list(std::uint32_t capacity) noexcept : room(capacity) {}

    static std::size_t bytes(std::uint32_t capacity) noexcept { return sizeof(slot_list) + capacity * sizeof(Slot); }

    static void free(slot_list* l) noexcept
    {
        for (auto& s : *l)
            s.~Slot();
        const std::size_t n = bytes(l->room);
        l->~slot_list();
        give_block(l, n);
    }

    // While the process has one thread, as the standard library's shared counts do.
    static bool one_thread() noexcept
    {
#if defined(__GLIBCXX__)
        return __gnu_cxx::__is_single_threaded();
#else
        return false;
#endif
    }

    Slot* items() noexcept { return reinterpret_cast<Slot*>(this + 1); }
    const Slot* items() const noexcept { return reinterpret_cast<const Slot*>(this + 1); }

    std::conditional_t<Shared, std::atomic<std::uint32_t>, std::uint32_t> refs { 1 };
    std::uint32_t count = 0;
    std::uint32_t room;
};

struct observer_type
{
};

} // namespace detail

// A handle on one connected slot. Dropping it leaves the slot connected.
class connection
{
public:
    connection() noexcept = default;
    explicit connection(std::weak_ptr<detail::slot_state> s) noexcept : state(std::move(s)) {}

    bool valid() const noexcept { return ! state.expired(); }

    bool connected() const noexcept
    {
        auto s = state.lock();
        return s && s->connected();
    }

    bool disconnect() noexcept
    {
        auto s = state.lock();
        return s && s->disconnect();
    }

    bool blocked() const noexcept
    {
        auto s = state.lock();
        return s && s->blocked();
    }

    void block() noexcept
    {
        if (auto s = state.lock())
            s->block();
    }

    void unblock() noexcept
    {
        if (auto s = state.lock())
            s->unblock();
    }

protected:
    std::weak_ptr<detail::slot_state> state;
};

// A connection that disconnects its slot when it is destroyed or assigned another connection.
// It may outlive its signal: the slot is then already gone and nothing happens.
class scoped_connection final : public connection
{
public:
    scoped_connection() noexcept = default;
    ~scoped_connection() { disconnect(); }

    scoped_connection(const connection& c) noexcept : connection(c) {}
    scoped_connection(connection&& c) noexcept : connection(std::move(c)) {}

    scoped_connection(const scoped_connection&) = delete;
    scoped_connection& operator=(const scoped_connection&) = delete;

    scoped_connection(scoped_connection&& o) noexcept : connection(std::move(o.state)) {}

    scoped_connection& operator=(scoped_connection&& o) noexcept
    {
        if (this != &o)
        {
            disconnect();
            state = std::move(o.state);
        }
        return *this;
    }

    scoped_connection& operator=(const connection& c) noexcept
    {
        disconnect();
        connection::operator=(c);
        return *this;
    }

    // Gives up ownership: the slot stays connected.
    connection release() noexcept
    {
        connection c { std::move(state) };
        state.reset();
        return c;
    }
};

// Blocks a connection's slot for its own lifetime.
class connection_blocker
{
public:
    explicit connection_blocker(connection c) noexcept : conn(std::move(c)) { conn.block(); }
    ~connection_blocker() { conn.unblock(); }
    connection_blocker(const connection_blocker&) = delete;
    connection_blocker& operator=(const connection_blocker&) = delete;

private:
    connection conn;
};

// A base for objects whose member slots must disconnect when the object is destroyed.
// Connecting a member function of an observer registers the connection with it. A derived
// class should call disconnect_all() first in its destructor, before its own members go.
template <typename Lockable>
class observer_base : private detail::observer_type
{
public:
    virtual ~observer_base() { disconnect_all(); }

    // Disconnects every connection of this object, last to first.
    void disconnect_all()
    {
        std::vector<scoped_connection> taken;
        {
            std::lock_guard<Lockable> l(mutex);
            taken.swap(connections);
        }
        while (! taken.empty())
            taken.pop_back();
    }

protected:
    observer_base() = default;
    observer_base(const observer_base&) noexcept {}
    observer_base& operator=(const observer_base&) noexcept { return *this; }

private:
    template <typename, typename...>
    friend class signal_base;

    void add_connection(connection c)
    {
        std::lock_guard<Lockable> l(mutex);
        connections.emplace_back(std::move(c));
    }

    Lockable mutex;
    std::vector<scoped_connection> connections;
};

using observer_st = observer_base<detail::null_mutex>;
using observer = observer_base<std::mutex>;

template <typename Lockable, typename... Args>
class signal_base final
{
    static constexpr bool single_thread = std::is_same_v<Lockable, detail::null_mutex>;

    using slot_ptr = std::shared_ptr<detail::slot_base<Args...>>;
    using slot_list = detail::slot_list<! single_thread, slot_ptr>;
    using lone_ops = detail::lone_slot_ops<Args...>;

    // Holds an emission's reference on the list it walks.
    struct list_ref
    {
        slot_list* list = nullptr;
        ~list_ref()
        {
            if (list != nullptr)
                slot_list::unref(list);
        }
    };

public:
    using lock_type = Lockable;

    signal_base() = default;
    ~signal_base() { disconnect_all(); }

    signal_base(const signal_base&) = delete;
    signal_base& operator=(const signal_base&) = delete;

    // Calls every connected, unblocked slot with the given arguments.
    template <typename... A>
    void operator()(A&&... args)
    {
        if (blocked_.load(std::memory_order_acquire))
            return;
        if constexpr (single_thread)
        {
            // The table and the object are read before the call: the slot may remove itself, or
            // the signal, meanwhile.
            if (const lone_ops* ops = lone)
            {
                ops->call(lone_object, args...);
                return;
            }
        }
        list_ref held;
        {
            std::lock_guard<Lockable> l(mutex);
            if (slots == nullptr)
                return;
            slots->ref(); // while the emission holds it, changes to the list go to a new list
            held.list = slots;
        }
        for (const auto& s : *held.list)
        {
            if (s->connected() && ! s->blocked())
                s->call(args...);
        }
    }

    template <typename... A>
    void emit(A&&... args)
    {
        (*this)(std::forward<A>(args)...);
    }

    // Connects a callable (lambda, function object, std::function, free function).
    template <typename Callable,
              typename = std::enable_if_t<std::is_invocable_v<Callable&, Args&...>>>
    connection connect(Callable&& c, group_id group = 0)
    {
        using F = std::decay_t<Callable>;
        return add(make_slot<detail::callable_slot<F, Args...>>(std::forward<Callable>(c), group));
    }

    // Connects a member function of an object. A member slot of an observer_base is
    // disconnected when the observer is destroyed.
    template <typename Pmf, typename Obj,
              typename = std::enable_if_t<std::is_member_function_pointer_v<Pmf>>>
    connection connect(Pmf pmf, Obj* obj, group_id group = 0)
    {
        auto c = add(make_slot<detail::member_slot<Pmf, Obj, Args...>>(pmf, obj, group));
        if constexpr (std::is_base_of_v<detail::observer_type, Obj>)
            register_observer(obj, c);
        return c;
    }

    // Connects member function Pmf of an object without a handle: the slot stays until it is
    // disconnected by function and object (or by object), or the signal goes. It is the same
    // slot as connect(Pmf, obj, group) makes.
    template <auto Pmf, typename Obj,
              typename = std::enable_if_t<std::is_member_function_pointer_v<decltype(Pmf)>>>
    void connect_silently(Obj* obj, group_id group = 0)
    {
        static_assert(std::is_invocable_v<decltype(Pmf), Obj*, Args&...>, "the member function cannot take the signal's arguments");
        if constexpr (std::is_base_of_v<detail::observer_type, Obj>)
            connect(Pmf, obj, group); // the observer keeps a handle
        else
        {
            using lone_slot = detail::lone_slot<Pmf, Obj, Args...>;
            void* object = const_cast<void*>(static_cast<const void*>(obj));
            if constexpr (single_thread)
            {
                if (lone == nullptr && slots == nullptr)
                {
                    lone_object = object;
                    lone = &lone_slot::ops;
                    lone_group = group;
                    return;
                }
            }
            insert_member(lone_slot::ops, object, group);
        }
    }

    // Disconnects every slot bound to this member function of this object.
    template <typename Pmf, typename Obj,
              typename = std::enable_if_t<std::is_member_function_pointer_v<Pmf>>>
    std::size_t disconnect(Pmf pmf, const Obj* obj)
    {
        const auto key = detail::slot_key::of(pmf, static_cast<const void*>(obj));
        if constexpr (single_thread)
        {
            if (lone != nullptr)
                return lone_object == key.object && lone->is(key) ? drop_lone() : 0;
        }
        return remove_if([&key](const detail::slot_state& s) { return s.bound_to(key); }, true);
    }

    // The same for a member function known at compile time, as connect_silently<Pmf>(obj)
    // names it: a lone slot is then matched by its table alone.
    template <auto Pmf, typename Obj,
              typename = std::enable_if_t<std::is_member_function_pointer_v<decltype(Pmf)>>>
    std::size_t disconnect(Obj* obj)
    {
        if constexpr (single_thread)
        {
            if (lone == &detail::lone_slot<Pmf, Obj, Args...>::ops)
                return lone_object == static_cast<const void*>(obj) ? drop_lone() : 0;
        }
        return disconnect(Pmf, obj);
    }

    // Disconnects every member slot bound to this object.
    template <typename Obj>
    std::size_t disconnect(const Obj* obj)
    {
        const void* p = static_cast<const void*>(obj);
        if constexpr (single_thread)
        {
            if (lone != nullptr)
                return lone_object == p ? drop_lone() : 0;
        }
        return remove_if([p](const detail::slot_state& s) { return s.key.object == p; }, true);
    }

    void disconnect_all()
    {
        if constexpr (single_thread)
        {
            if (lone != nullptr)
            {
                drop_lone();
                return;
            }
        }
        list_ref old;
        {
            std::lock_guard<Lockable> l(mutex);
            old.list = std::exchange(slots, nullptr);
        }
        if (old.list != nullptr)
            for (const auto& s : *old.list)
                detach(*s);
    }

    void block() noexcept { blocked_.store(true, std::memory_order_release); }
    void unblock() noexcept { blocked_.store(false, std::memory_order_release); }
    bool blocked() const noexcept { return blocked_.load(std::memory_order_acquire); }

    std::size_t slot_count() const
    {
        if constexpr (single_thread)
        {
            if (lone != nullptr)
                return 1;
        }
        std::lock_guard<Lockable> l(mutex);
        return slots != nullptr ? slots->size() : 0;
    }

private:
    // A silent member slot for a signal that has a slot already. Kept out of line, so that
    // linking a value whose signal has no slot stays small where it is inlined.
    [[gnu::noinline]] void insert_member(const lone_ops& ops, void* object, group_id group)
    {
        insert(ops.to_slot(object, group));
    }

    template <typename Slot, typename... A>
    static slot_ptr make_slot(A&&... a)
    {
        return std::allocate_shared<Slot>(detail::slot_allocator<Slot>(), std::forward<A>(a)...);
    }

    static bool detach(detail::slot_state& s) noexcept
    {
        if constexpr (single_thread)
            return s.detach_local();
        else
            return s.detach();
    }

    connection add(slot_ptr&& s)
    {
        std::weak_ptr<detail::slot_state> w = s;
        insert(std::move(s));
        return connection(std::move(w));
    }

    // Removes the lone slot; returns 1, the number of slots removed.
    std::size_t drop_lone() noexcept
    {
        lone = nullptr;
        slots = nullptr;
        return 1;
    }

    void insert(slot_ptr&& s)
    {
        if constexpr (single_thread)
        {
            // A second slot: the lone slot moves to a list first, as the earlier connection.
            if (lone != nullptr)
            {
                slot_ptr moved = lone->to_slot(lone_object, lone_group);
                auto* list = slot_list::make(4);
                moved->set_cleaner(this, &clean_slot);
                list->push_back(std::move(moved));
                lone = nullptr;
                slots = list;
            }
        }
        s->set_cleaner(this, &clean_slot);
        std::lock_guard<Lockable> l(mutex);
        if (slots == nullptr)
            slots = slot_list::make(2);
        else if (slots->shared())
        {
            auto* copy = slot_list::copy(*slots, slots->size() + (slots->full() ? slots->size() : 1));
            slot_list::unref(std::exchange(slots, copy));
        }
        else if (slots->full())
            slots = slot_list::grow(slots, 2 * slots->capacity());
        // Keep groups ascending; a new slot goes after every slot of its own group.
        if (slots->size() == 0 || (*(slots->end() - 1))->group <= s->group)
            slots->push_back(std::move(s));
        else
            slots->insert(std::upper_bound(slots->begin(), slots->end(), s->group,
                                           [](group_id g, const slot_ptr& x) { return g < x->group; }),
                          std::move(s));
    }

    template <typename Obj>
    static void register_observer(Obj* obj, const connection& c)
    {
        obj->add_connection(c);
    }

    // Removes the slots of the list that match; with `detaching`, they are detached and counted
    // (a slot that disconnects itself has already been). Out of line, like insert_member, so
    // that the quick paths for a lone slot need no stack frame.
    template <typename Pred>
    [[gnu::noinline]] std::size_t remove_if(Pred pred, bool detaching)
    {
        if constexpr (single_thread)
        {
            if (lone != nullptr)
                return 0;
        }
        std::lock_guard<Lockable> l(mutex);
        if (slots == nullptr)
            return 0;
        auto* const begin = slots->begin();
        auto* const end = slots->end();
        auto* first = begin;
        while (! pred(**first))
            if (++first == end)
                return 0;
        // Taken out here, under the lock: a slot must not clean itself.
        std::size_t n = detaching && detach(**first) ? 1 : 0;
        if (end - begin == 1 && ! slots->shared())
        {
            slot_list::unref(std::exchange(slots, nullptr)); // the last slot: the list goes too
            return n;
        }
        const auto at = first - begin;
        if (slots->shared())
        {
            auto* copy = slot_list::copy(*slots, slots->capacity());
            slot_list::unref(std::exchange(slots, copy));
        }
        auto out = slots->begin() + at;
        for (auto it = out + 1; it != slots->end(); ++it)
        {
            if (pred(**it))
            {
                if (detaching && detach(**it))
                    ++n;
            }
            else
                *out++ = std::move(*it);
        }
        slots->truncate(out);
        if (slots->size() == 0)
            slot_list::unref(std::exchange(slots, nullptr));
        return n;
    }

    static void clean_slot(void* self, detail::slot_state* state) noexcept
    {
        static_cast<signal_base*>(self)->remove_if([state](const detail::slot_state& s) { return &s == state; }, false);
    }

    // A signal holds its slots in a list, or (one thread only) a lone silent slot in place: then
    // `lone` is its table and the word below holds its object.
    union
    {
        slot_list* slots = nullptr;
        void* lone_object;
    };
    const lone_ops* lone = nullptr;
    group_id lone_group = 0;
    std::atomic<bool> blocked_ { false };
    mutable Lockable mutex;
};

// Signals for one thread, without locking.
template <typename... Args>
using signal_st = signal_base<detail::null_mutex, Args...>;

// Signals that may be connected and emitted from several threads.
template <typename... Args>
using signal = signal_base<std::recursive_mutex, Args...>;

} // namespace sigslot
