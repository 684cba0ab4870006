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
// application's state are linked to one other value and nothing else. Its slot list in turn
// keeps one silent slot beside the slots, in its header, with the place where it runs among
// them: a value that pages listen to is linked and unlinked without allocating, and without
// reading the other slots. Either way a silent slot runs exactly where a slot in the list would.
//
// Slots and slot lists are small blocks taken from a per-thread cache of freed blocks, so that
// making and removing many links rarely goes to the general allocator. A slot's block starts
// with its two counts: of the lists that hold it, and of the handles on it. A signal for one
// thread makes its first slot list in the block of the slot it is made for, in front of the
// counts, and the list holds a handle on that slot while it lives: a value that a page listens
// to takes and gives back one block for its listener and the list together. Blocks of a cache
// line or more start on a line, so that such a list and its slot's counts share one.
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

// Clang before 19 turns sized deallocation off unless asked (-fsized-deallocation), and <new>
// then leaves out the sized operator deletes that the block cache calls; the standard library
// still defines them (they forward to the unsized ones).
#if !defined(__cpp_sized_deallocation)
void operator delete(void* p, std::size_t size) noexcept;
void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;
#endif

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

// A slot's last owner finds that it is the last and that no handle is left by reading both of
// the slot's counts at once. ThreadSanitizer does not follow that read: under it, every owner
// counts down.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool counts_read_together = false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool counts_read_together = false;
#else
inline constexpr bool counts_read_together = true;
#endif
#else
inline constexpr bool counts_read_together = true;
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

    // Blocks of a cache line or more start on a line of their own: a slot list of one, and the
    // counts of the slot it lives in front of, then lie in one line, which is all that linking,
    // unlinking and emptying such a list reads of it.
    static constexpr std::size_t line = 64;
    static constexpr bool line_aligned(std::size_t k) noexcept { return (k + 1) * granule >= line; }
};

// A new block of size class k from the heap, and the return of one to it.
inline void* new_block_of_class(std::size_t k)
{
    const std::size_t bytes = (k + 1) * block_cache::granule;
    if (block_cache::line_aligned(k))
        return ::operator new(bytes, std::align_val_t { block_cache::line });
    return ::operator new(bytes);
}

inline void delete_block_of_class(void* p, std::size_t k) noexcept
{
    const std::size_t bytes = (k + 1) * block_cache::granule;
    if (block_cache::line_aligned(k))
        ::operator delete(p, bytes, std::align_val_t { block_cache::line });
    else
        ::operator delete(p, bytes);
}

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
                delete_block_of_class(b, k);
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
    return new_block_of_class(k);
}

// give_block() when the cache has no room left for the block: on the thread's first free, the
// cache is armed and takes it; later, and once the thread is ending, it goes back to the heap.
// Out of line, so that the common case stays a few instructions where it is inlined.
[[gnu::noinline]] inline void give_block_without_room(void* p, std::size_t k) noexcept
{
    auto& c = tls_block_cache;
    const std::size_t bytes = (k + 1) * block_cache::granule;
    if (c.armed || c.closed)
    {
        delete_block_of_class(p, k);
        return;
    }
    c.armed = true;
    c.room = block_cache::max_kept_bytes - bytes;
    tls_block_cache_drain.armed = true; // constructs it, so that it runs at thread exit
    auto* b = static_cast<block_cache::block*>(p);
    b->next = c.free[k];
    c.free[k] = b;
}

// give_block() of a block known to fit the cache, by its size class.
[[gnu::always_inline]] inline void give_block_of_class(void* p, std::size_t k) noexcept
{
    auto& c = tls_block_cache;
    const std::size_t bytes = (k + 1) * block_cache::granule;
    if (c.room < bytes) [[unlikely]]
        return give_block_without_room(p, k);
    auto* b = static_cast<block_cache::block*>(p);
    b->next = c.free[k];
    c.free[k] = b;
    c.room -= bytes;
}

[[gnu::always_inline]] inline void give_block(void* p, std::size_t size) noexcept
{
    if (! block_cache::fits(size, block_cache::granule))
    {
        ::operator delete(p, size);
        return;
    }
    give_block_of_class(p, block_cache::class_of(size));
}

// give_two_blocks_of_classes() when the cache has no room for both: one at a time.
[[gnu::noinline]] inline void give_two_blocks_one_by_one(void* p, std::size_t size, void* q, std::size_t qsize) noexcept
{
    give_block(p, size);
    give_block(q, qsize);
}

// Gives back two blocks at once, both known to fit the cache, by their size classes: the
// cache's room is read and written once for both (a run of frees then waits on one update of it
// per pair, not two).
[[gnu::always_inline]] inline void give_two_blocks_of_classes(void* p, std::size_t k, void* q, std::size_t qk) noexcept
{
    auto& c = tls_block_cache;
    const std::size_t bytes = (k + qk + 2) * block_cache::granule;
    if (c.room < bytes) [[unlikely]]
        return give_two_blocks_one_by_one(p, (k + 1) * block_cache::granule, q, (qk + 1) * block_cache::granule);
    auto* b = static_cast<block_cache::block*>(p);
    b->next = c.free[k];
    c.free[k] = b;
    auto* qb = static_cast<block_cache::block*>(q);
    qb->next = c.free[qk];
    c.free[qk] = qb;
    c.room -= bytes;
}

// While the process has one thread, as the standard library's shared counts do.
inline bool one_thread() noexcept
{
#if defined(__GLIBCXX__)
    return __gnu_cxx::__is_single_threaded();
#else
    return false;
#endif
}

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

    // Destroys the slot and frees its block: the slot's last owner goes, and no handle is left.
    virtual void destroy_and_free() noexcept = 0;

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
    [[gnu::always_inline]] bool detach_local() noexcept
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

    // The slot's signal was moved: the slot now removes itself from `to`. A slot that left
    // `from` meanwhile (a handle disconnected it on another thread) keeps no signal.
    void move_cleaner(void* from, void* to) noexcept
    {
        cleaner_.compare_exchange_strong(from, to, std::memory_order_acq_rel, std::memory_order_acquire);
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

// The counts of a slot, in its block just before it. `owners` counts the slot lists that hold
// the slot and whoever holds it for the time of a call through a handle; `handles` counts the
// handles, plus one while the slot has owners. The slot is destroyed with its last owner, and
// its block freed with the last of both. A slot about to lose its only owner without a handle
// on it (both counts 1, read together) goes without an atomic read-modify-write.
struct alignas(8) slot_counts
{
    // Read and changed through the __atomic built-ins (plainly while the process has one
    // thread); the last owner reads both at once, as one 64-bit word.
    std::uint32_t owners = 1;
    std::uint32_t handles = 1;
    std::uint32_t bytes = 0; // of the block
    // Nonzero when the slot's destructor does nothing (a member slot, or a callable that needs
    // none) and its block fits the block cache: then its last owner may give the block back
    // without the virtual call, and the value is the block's size class plus one.
    std::uint32_t plain = 0;

    static slot_counts& of(const slot_state* s) noexcept
    {
        return *reinterpret_cast<slot_counts*>(reinterpret_cast<std::uintptr_t>(s) - sizeof(slot_counts));
    }

    // A slot made with its signal's first slot list in front of it, in one block
    // (new_slot_hosting_list): `bytes` then has this bit, and the block starts hosted_list_bytes
    // before the counts. The list holds a handle on the slot for as long as it lives, so that
    // the block goes with the last of the slot, its handles and the list. The counts follow
    // the list's one slot at once, so that the list and the two counts fill the block's first
    // cache line (block_cache::line_aligned): emptying the list reads all three.
    static constexpr std::uint32_t hosts_list = std::uint32_t { 1 } << 31;
    static constexpr std::size_t hosted_list_bytes = 56;

    void* block() noexcept
    {
        return (bytes & hosts_list) != 0 ? reinterpret_cast<char*>(this) - hosted_list_bytes : static_cast<void*>(this);
    }
    std::size_t block_bytes() const noexcept { return bytes & ~hosts_list; }

    // Adds `n` to a count; returns the count before.
    static std::uint32_t add(std::uint32_t& count, std::uint32_t n) noexcept
    {
        if (one_thread())
        {
            const std::uint32_t was = count;
            count = was + n;
            return was;
        }
        return __atomic_fetch_add(&count, n, __ATOMIC_ACQ_REL);
    }

    void release_handle() noexcept
    {
        if (add(handles, std::uint32_t(-1)) == 1)
            give_block(block(), block_bytes());
    }

    // True when the caller is the slot's only owner and no handle is on it: both counts 1, read
    // together (never where they are not).
    [[gnu::always_inline]] bool sole_owner() const noexcept { return counts_are<1, 1>(); }

    // True when the slot's one owner is the list in front of it, and no handle is on it but
    // that list's: the list may drop the whole block.
    [[gnu::always_inline]] bool held_by_its_list_alone() const noexcept { return counts_are<1, 2>(); }

    // Both counts, read together as one word (without breaking aliasing rules), are these;
    // false wherever they are not read together.
    template <std::uint32_t Owners, std::uint32_t Handles>
    [[gnu::always_inline]] bool counts_are() const noexcept
    {
        if constexpr (counts_read_together)
        {
            using both_counts [[gnu::may_alias]] = std::uint64_t;
            constexpr both_counts expected = Owners + (both_counts { Handles } << 32);
            return __atomic_load_n(reinterpret_cast<const both_counts*>(this), __ATOMIC_ACQUIRE) == expected;
        }
        else
            return false;
    }

    // Destroys and frees `s`, the slot that follows these counts, for its sole owner.
    [[gnu::always_inline]] void free_sole(slot_state* s) noexcept
    {
        if (plain != 0)
            give_block_of_class(block(), plain - 1);
        else
            s->destroy_and_free();
    }

    // Drops an owner of `s`, the slot that follows these counts.
    [[gnu::always_inline]] void release_owner(slot_state* s) noexcept
    {
        if (sole_owner())
        {
            s->destroy_and_free();
            return;
        }
        release_shared_owner(s);
    }

    // The slot has other owners or handles, or they are not read together.
    [[gnu::noinline]] void release_shared_owner(slot_state* s) noexcept
    {
        if (add(owners, std::uint32_t(-1)) == 1)
        {
            s->~slot_state();
            release_handle();
        }
    }
};

// destroy_and_free() of a slot type.
template <typename Slot>
void destroy_slot_block(Slot* s) noexcept
{
    slot_counts* counts = &slot_counts::of(s);
    void* block = counts->block();
    const std::size_t bytes = counts->block_bytes();
    s->~Slot();
    give_block(block, bytes);
}

static_assert(sizeof(slot_counts) == 16);

// Makes a slot in a block of its own, after its counts, which start `Front` bytes into the
// block (room for a slot list, or none): one owner (the caller), no handle.
template <typename Slot, std::size_t Front, typename... A>
[[gnu::always_inline]] inline Slot* new_slot_in_block(A&&... a)
{
    static_assert(alignof(Slot) <= block_cache::granule && (Front + sizeof(slot_counts)) % alignof(Slot) == 0,
                  "over-aligned slot");
    constexpr std::size_t bytes = Front + sizeof(slot_counts) + sizeof(Slot);
    void* block = take_block(bytes);
    auto* counts = new (static_cast<char*>(block) + Front) slot_counts;
    counts->bytes = static_cast<std::uint32_t>(bytes) | (Front != 0 ? slot_counts::hosts_list : 0);
    counts->plain = Slot::plain && block_cache::fits(bytes, block_cache::granule)
                        ? static_cast<std::uint32_t>(block_cache::class_of(bytes) + 1)
                        : 0;
    try
    {
        return new (counts + 1) Slot(std::forward<A>(a)...);
    }
    catch (...)
    {
        give_block(block, bytes);
        throw;
    }
}

// Makes a slot in a block of its own.
template <typename Slot, typename... A>
[[gnu::always_inline]] inline Slot* new_slot(A&&... a)
{
    return new_slot_in_block<Slot, 0>(std::forward<A>(a)...);
}

// The block of a slot made with a list in front of it.
template <typename Slot>
inline constexpr std::size_t hosting_bytes = slot_counts::hosted_list_bytes + sizeof(slot_counts) + sizeof(Slot);

// Whether such a block is small enough to be worth it: a page's listener, not a large callable.
template <typename Slot>
inline constexpr bool can_host_list = (slot_counts::hosted_list_bytes + sizeof(slot_counts)) % alignof(Slot) == 0
                                      && hosting_bytes<Slot> <= block_cache::classes * block_cache::granule;

// Makes a slot as new_slot() does, in a block that starts with room for a slot list of one
// (slot_list::make_hosted), which the caller makes there at once.
template <typename Slot, typename... A>
[[gnu::always_inline]] inline Slot* new_slot_hosting_list(A&&... a)
{
    return new_slot_in_block<Slot, slot_counts::hosted_list_bytes>(std::forward<A>(a)...);
}

// An owner of a slot (a list's, an emission's or a call's through a handle).
template <typename T>
class slot_ref
{
public:
    slot_ref() noexcept = default;
    // Takes over one owner of `p`.
    explicit slot_ref(T* p) noexcept : ptr(p) {}
    slot_ref(const slot_ref& o) noexcept : ptr(o.ptr)
    {
        if (ptr != nullptr)
            slot_counts::add(slot_counts::of(ptr).owners, 1);
    }
    slot_ref(slot_ref&& o) noexcept : ptr(std::exchange(o.ptr, nullptr)) {}
    slot_ref& operator=(slot_ref&& o) noexcept
    {
        slot_ref(std::move(o)).swap(*this);
        return *this;
    }
    slot_ref& operator=(const slot_ref&) = delete;
    ~slot_ref()
    {
        if (ptr != nullptr)
            slot_counts::of(ptr).release_owner(ptr);
    }

    void swap(slot_ref& o) noexcept { std::swap(ptr, o.ptr); }
    // Hands the owner over to the caller.
    T* release() noexcept { return std::exchange(ptr, nullptr); }
    T* get() const noexcept { return ptr; }
    T* operator->() const noexcept { return ptr; }
    T& operator*() const noexcept { return *ptr; }
    explicit operator bool() const noexcept { return ptr != nullptr; }

private:
    T* ptr = nullptr;
};

// A handle on a slot: it keeps the slot's block, and reaches the slot while it has an owner.
class slot_handle
{
public:
    slot_handle() noexcept = default;
    // A handle on a slot that the caller owns.
    explicit slot_handle(slot_state* s) noexcept : state(s)
    {
        if (state != nullptr)
            slot_counts::add(slot_counts::of(state).handles, 1);
    }
    slot_handle(const slot_handle& o) noexcept : slot_handle(o.state) {}
    slot_handle(slot_handle&& o) noexcept : state(std::exchange(o.state, nullptr)) {}
    slot_handle& operator=(const slot_handle& o) noexcept
    {
        slot_handle(o).swap(*this);
        return *this;
    }
    slot_handle& operator=(slot_handle&& o) noexcept
    {
        slot_handle(std::move(o)).swap(*this);
        return *this;
    }
    ~slot_handle() { reset(); }

    void reset() noexcept
    {
        if (auto* s = std::exchange(state, nullptr))
            slot_counts::of(s).release_handle();
    }

    void swap(slot_handle& o) noexcept { std::swap(state, o.state); }

    // The slot the handle was made for, whether it is still there or not: to compare with a
    // signal's slots, never to reach the slot through.
    const slot_state* address() const noexcept { return state; }

    bool expired() const noexcept
    {
        return state == nullptr || __atomic_load_n(&slot_counts::of(state).owners, __ATOMIC_ACQUIRE) == 0;
    }

    // An owner of the slot, or none once the slot is gone.
    slot_ref<slot_state> lock() const noexcept
    {
        if (state == nullptr)
            return {};
        auto& owners = slot_counts::of(state).owners;
        std::uint32_t n = __atomic_load_n(&owners, __ATOMIC_RELAXED);
        while (n != 0)
        {
            if (__atomic_compare_exchange_n(&owners, &n, n + 1, true, __ATOMIC_ACQ_REL, __ATOMIC_RELAXED))
                return slot_ref<slot_state>(state);
        }
        return {};
    }

private:
    slot_state* state = nullptr;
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

    static constexpr bool plain = std::is_trivially_destructible_v<Func>;

    void call(Args... args) override { func(args...); }
    void destroy_and_free() noexcept override { destroy_slot_block(this); }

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

    static constexpr bool plain = true;

    void call(Args... args) override { (obj->*pmf)(args...); }
    void destroy_and_free() noexcept override { destroy_slot_block(this); }

private:
    Pmf pmf;
    Obj* obj;
};

// A member slot kept inside a signal: the object and a table for its member function. The
// table starts with what a slot list needs of it, whatever the signal's arguments.
struct lone_slot_table
{
    // The same slot as a member_slot, for a signal that takes a second slot; the caller owns it.
    slot_state* (*to_slot)(void* object, group_id group);
    // True when the key's function is this one.
    bool (*is)(const slot_key& key) noexcept;
};

template <typename... Args>
struct lone_slot_ops : lone_slot_table
{
    void (*call)(void* object, Args... args);
};

template <auto Pmf, typename Obj, typename... Args>
struct lone_slot
{
    using slot_type = member_slot<decltype(Pmf), Obj, Args...>;

    static void call(void* object, Args... args) { (static_cast<Obj*>(object)->*Pmf)(args...); }

    static slot_state* to_slot(void* object, group_id group)
    {
        return new_slot<slot_type>(Pmf, static_cast<Obj*>(object), group);
    }

    static bool is(const slot_key& key) noexcept { return slot_key::of(Pmf, nullptr).same_function(key); }

    static constexpr lone_slot_ops<Args...> ops { { &to_slot, &is }, &call };
};

// The extra header of a multi-thread signal's slot list: none.
struct no_extra
{
    void take(no_extra&) noexcept {}
    void release() noexcept {}
};

// The extra header of a single-thread signal's slot list: a silent member slot held beside the
// slots (a table and an object, as a lone slot is held in a signal), with its place among them,
// and what lets a link be added and removed without reading the slots themselves.
struct beside_slot
{
    using slot_ptr = slot_ref<slot_state>;

    // The held slot runs after the list's first `pos` slots. With `ops` null, `object` is null,
    // or (only in a list that an emission still walks after the signal left it) owns a
    // slot_ptr to the same slot, moved into the signal's new list.
    const lone_slot_table* ops = nullptr;
    void* object = nullptr;
    group_id group = 0;
    std::uint32_t pos = 0;
    group_id top = INT32_MIN; // the group of the list's last slot; the least group while empty
    std::uint32_t keyed = 0;  // list slots bound to a function and object

    bool held() const noexcept { return object != nullptr; }
    slot_ptr* moved() const noexcept { return ops == nullptr ? static_cast<slot_ptr*>(object) : nullptr; }

    void hold(const lone_slot_table* o, void* obj, group_id g, std::uint32_t at) noexcept
    {
        ops = o;
        object = obj;
        group = g;
        pos = at;
    }

    // Drops the held slot of the signal's own list (never a moved one).
    void drop() noexcept
    {
        ops = nullptr;
        object = nullptr;
    }

    void take(beside_slot& from) noexcept
    {
        *this = from;
        from.ops = nullptr;
        from.object = nullptr;
    }

    void release() noexcept
    {
        if (auto* m = moved())
            delete m;
        object = nullptr;
    }
};

// The slot list of a signal: one block with a reference count, the size, an extra header and
// the slots. The signal holds one reference and an emission another while it walks the list;
// the signal changes the list's slots in place only while it holds the only reference, and
// otherwise a copy.
template <bool Shared, typename Slot, typename Extra = no_extra>
class alignas(16) slot_list
{
public:
    static slot_list* make(std::uint32_t capacity)
    {
        return new (take_block(bytes(capacity))) slot_list(capacity);
    }

    // A list of one in front of the slot that new_slot_hosting_list() made in `block`; the list
    // takes a handle on that slot, which its end gives back.
    static slot_list* make_hosted(void* block) noexcept
    {
        static_assert(bytes(1) == slot_counts::hosted_list_bytes);
        auto* l = new (block) slot_list(1);
        l->hosted_ = true;
        slot_counts& counts = host_counts(l);
        l->host_plain_ = static_cast<std::uint8_t>(counts.plain);
        slot_counts::add(counts.handles, 1);
        return l;
    }

    // The host's `plain` (slot_counts), kept here too: the list's end can size the block
    // without waiting for the host's counts.
    std::uint32_t host_plain() const noexcept { return host_plain_; }

    // True for a list that lives in front of a slot, in the slot's block.
    bool hosted() const noexcept { return hosted_; }
    // The slot such a list lives in front of (whether or not the list still holds it).
    slot_state* host() noexcept
    {
        return reinterpret_cast<slot_state*>(reinterpret_cast<char*>(this) + slot_counts::hosted_list_bytes
                                             + sizeof(slot_counts));
    }

    // The counts of the slot a hosted list lives in front of. They are found from the list's
    // address, not through the slot the list holds: a reader of both need not wait for the one
    // before it reads the other.
    static slot_counts& host_counts(slot_list* l) noexcept
    {
        return *reinterpret_cast<slot_counts*>(reinterpret_cast<char*>(l) + slot_counts::hosted_list_bytes);
    }

    // A copy with room for `capacity` slots.
    static slot_list* copy(const slot_list& from, std::uint32_t capacity);

    // The same slots and header, moved to a list with room for `capacity`; `from` is freed.
    static slot_list* grow(slot_list* from, std::uint32_t capacity);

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
    // The bytes of the block of a list with room for `capacity` slots.
    static constexpr std::size_t block_bytes_for(std::uint32_t capacity) noexcept { return bytes(capacity); }

    // True when the list holds one slot and nothing else holds the list (an emission, for a
    // list that the signal has let go of): the count and the references read as one word.
    bool alone_with_one_slot() const noexcept
    {
        if constexpr (Shared)
            return ! shared() && count == 1;
        else
        {
            using both_counts [[gnu::may_alias]] = std::uint64_t;
            constexpr both_counts one_each = 1 + (both_counts { 1 } << 32);
            return *reinterpret_cast<const both_counts*>(&refs) == one_each;
        }
    }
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

    static constexpr std::size_t bytes(std::uint32_t capacity) noexcept { return sizeof(slot_list) + capacity * sizeof(Slot); }

    static void free(slot_list* l) noexcept;

public:
    // Frees a list that nothing else holds, whose extra header and slots hold nothing.
    static void free_block(slot_list* l) noexcept
    {
        if (l->hosted_)
        {
            slot_counts& counts = host_counts(l);
            l->~slot_list();
            counts.release_handle();
            return;
        }
        const std::size_t n = bytes(l->room);
        l->~slot_list();
        give_block(l, n);
    }

private:
    Slot* items() noexcept { return reinterpret_cast<Slot*>(this + 1); }
    const Slot* items() const noexcept { return reinterpret_cast<const Slot*>(this + 1); }

    // The references and the count are next to each other: alone_with_one_slot() reads both.
    std::conditional_t<Shared, std::atomic<std::uint32_t>, std::uint32_t> refs { 1 };
    std::uint32_t count = 0;
    std::uint32_t room;
    bool hosted_ = false;
    std::uint8_t host_plain_ = 0;

public:
    [[no_unique_address]] Extra extra;
};

// The slow paths of a list, defined out of the class (see signal_base below).
template <bool Shared, typename Slot, typename Extra>
auto slot_list<Shared, Slot, Extra>::copy(const slot_list& from, std::uint32_t capacity) -> slot_list*
{
    auto* l = make(capacity);
    for (const auto& s : from)
        l->push_back(Slot(s));
    return l;
}

template <bool Shared, typename Slot, typename Extra>
auto slot_list<Shared, Slot, Extra>::grow(slot_list* from, std::uint32_t capacity) -> slot_list*
{
    auto* l = make(capacity);
    for (auto& s : *from)
        l->push_back(std::move(s));
    l->extra.take(from->extra);
    free(from);
    return l;
}

template <bool Shared, typename Slot, typename Extra>
void slot_list<Shared, Slot, Extra>::free(slot_list* l) noexcept
{
    for (auto& s : *l)
        s.~Slot();
    l->extra.release();
    free_block(l);
}

struct observer_type
{
};

class signal_st_core;

} // namespace detail

// A handle on one connected slot. Dropping it leaves the slot connected.
class connection
{
public:
    connection() noexcept = default;
    explicit connection(detail::slot_handle s) noexcept : state(std::move(s)) {}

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
    detail::slot_handle state;

private:
    friend class detail::signal_st_core; // finds the handle's slot among its own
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

    // Takes over the handle of a new connection (kept = signal.connect(...)) without a copy.
    scoped_connection& operator=(connection&& c) noexcept
    {
        disconnect();
        connection::operator=(std::move(c));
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

// A signal for several threads. (A signal for one thread is the specialisation below.)
template <typename Lockable, typename... Args>
class signal_base final
{
    using slot_ptr = detail::slot_ref<detail::slot_base<Args...>>;
    using slot_list = detail::slot_list<true, slot_ptr>;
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

    // Takes over the other signal's slots, in their groups and order, and copies its blocked
    // flag; the other signal is left with no slots, ready for new ones. Handles on the slots
    // now reach this signal: disconnecting one removes the slot from here and never touches the
    // other signal. A signal for several threads is moved while its lock is held, and may be
    // emitted or changed on other threads meanwhile. An emission that already runs on the other
    // signal finishes with the slots it began with.
    signal_base(signal_base&& o)
    {
        std::lock_guard<Lockable> l(o.mutex);
        // Held too while the slots are pointed at this signal: a slot whose handle disconnects it
        // on another thread as soon as it points here then waits until the list is ours.
        std::lock_guard<Lockable> own(mutex);
        blocked_.store(o.blocked_.load(std::memory_order_acquire), std::memory_order_relaxed);
        slots = std::exchange(o.slots, nullptr);
        if (slots != nullptr)
        {
            for (auto& s : *slots)
                s->move_cleaner(&o, this);
        }
    }

    // Calls every connected, unblocked slot with the given arguments.
    template <typename... A>
    void operator()(A&&... args)
    {
        if (blocked_.load(std::memory_order_acquire))
            return;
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
            obj->add_connection(c);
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
            void* object = const_cast<void*>(static_cast<const void*>(obj));
            insert_member(detail::lone_slot<Pmf, Obj, Args...>::ops, object, group);
        }
    }

    // Disconnects every slot bound to this member function of this object.
    template <typename Pmf, typename Obj,
              typename = std::enable_if_t<std::is_member_function_pointer_v<Pmf>>>
    std::size_t disconnect(Pmf pmf, const Obj* obj)
    {
        return disconnect_bound(detail::slot_key::of(pmf, static_cast<const void*>(obj)));
    }

    // The same for a member function known at compile time, as connect_silently<Pmf>(obj)
    // names it.
    template <auto Pmf, typename Obj,
              typename = std::enable_if_t<std::is_member_function_pointer_v<decltype(Pmf)>>>
    std::size_t disconnect(Obj* obj)
    {
        return disconnect_bound(detail::slot_key::of(Pmf, static_cast<const void*>(obj)));
    }

    // Disconnects every member slot bound to this object.
    template <typename Obj>
    std::size_t disconnect(const Obj* obj)
    {
        const void* p = static_cast<const void*>(obj);
        return remove_if([p](const detail::slot_state& s) { return s.key.object == p; }, true);
    }

    void disconnect_all();

    void block() noexcept { blocked_.store(true, std::memory_order_release); }
    void unblock() noexcept { blocked_.store(false, std::memory_order_release); }
    bool blocked() const noexcept { return blocked_.load(std::memory_order_acquire); }

    std::size_t slot_count() const
    {
        std::lock_guard<Lockable> l(mutex);
        return slots != nullptr ? slots->size() : 0;
    }

private:
    // A silent member slot: in a signal for several threads, a member_slot in the list.
    [[gnu::noinline]] void insert_member(const lone_ops& ops, void* object, group_id group)
    {
        insert(slot_ptr(static_cast<detail::slot_base<Args...>*>(ops.to_slot(object, group))));
    }

    template <typename Slot, typename... A>
    static slot_ptr make_slot(A&&... a)
    {
        return slot_ptr(detail::new_slot<Slot>(std::forward<A>(a)...));
    }

    connection add(slot_ptr&& s)
    {
        detail::slot_handle h(s.get());
        insert(std::move(s));
        return connection(std::move(h));
    }

    [[gnu::noinline]] std::size_t disconnect_bound(const detail::slot_key& key)
    {
        return remove_if([&key](const detail::slot_state& s) { return s.bound_to(key); }, true);
    }

    void insert(slot_ptr&& s);

    // Removes the slots of the list that match; with `detaching`, they are detached and counted
    // (a slot that disconnects itself has already been).
    template <typename Pred>
    [[gnu::noinline]] std::size_t remove_if(Pred pred, bool detaching)
    {
        std::lock_guard<Lockable> l(mutex);
        if (slots == nullptr)
            return 0;
        auto* const begin = slots->begin();
        auto* const end = slots->end();
        auto* first = begin;
        if (first == end)
            return 0;
        while (! pred(**first))
            if (++first == end)
                return 0;
        // Taken out here, under the lock: a slot must not clean itself.
        std::size_t n = detaching && first->get()->detach() ? 1 : 0;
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
        for (auto it = out; it != slots->end(); ++it)
        {
            if (pred(**it))
            {
                if (detaching && it->get()->detach())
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

    static void clean_slot(void* self, detail::slot_state* state) noexcept;

    slot_list* slots = nullptr;
    std::atomic<bool> blocked_ { false };
    mutable Lockable mutex;
};

// The slow paths of a signal, defined out of the class: a member defined in the class is
// inline, and a file compiles an inline member of an instance declared extern again wherever
// it is used; one defined out of the class it takes from the instance compiled once.
template <typename Lockable, typename... Args>
void signal_base<Lockable, Args...>::disconnect_all()
{
    list_ref old;
    {
        std::lock_guard<Lockable> l(mutex);
        old.list = std::exchange(slots, nullptr);
    }
    if (old.list != nullptr)
    {
        for (const auto& s : *old.list)
            s->detach();
    }
}

template <typename Lockable, typename... Args>
void signal_base<Lockable, Args...>::insert(slot_ptr&& s)
{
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

template <typename Lockable, typename... Args>
void signal_base<Lockable, Args...>::clean_slot(void* self, detail::slot_state* state) noexcept
{
    static_cast<signal_base*>(self)->remove_if([state](const detail::slot_state& s) { return &s == state; }, false);
}

namespace detail {

// The slot list of a signal for one thread: its slots are held as slot_state, whatever the
// signal's arguments, and cast back to their slot type only where one is called.
using st_slot_list = slot_list<false, slot_ref<slot_state>, beside_slot>;

// A list of one in front of its slot, and that slot's two counts, in one cache line.
static_assert(slot_counts::hosted_list_bytes + 2 * sizeof(std::uint32_t) <= block_cache::line);

// A signal for one thread, but for its arguments: its slots, and everything done to them that
// calls no slot. The same for every signal for one thread, so compiled once
// (core/CoreInstances.cpp); the signal adds the emissions and the making of its typed slots.
class signal_st_core
{
public:
    void disconnect_all();

    // disconnect_all() with its common case inlined, for a walk that empties many signals in a
    // row: a page's one listener in the list made in front of it, which nothing else holds, goes
    // back to the block cache with the list, here. Anything else is the call. The list's
    // host_plain() is nonzero only for a list made in front of a slot that needs no destructor
    // (a list of room for one), and that slot, with one owner and no handle but the list's, is
    // the list's one slot: a list made in front of a slot is only ever the signal's list while
    // no copy of it was made, so nothing else can hold the slot, and with no other handle
    // nothing can hold it for a call.
    [[gnu::always_inline]] void disconnect_all_inline() noexcept
    {
        st_slot_list* list = slots;
        if (lone == nullptr && list != nullptr && list->alone_with_one_slot())
        {
            const std::uint32_t plain = list->host_plain();
            if (plain != 0 && st_slot_list::host_counts(list).held_by_its_list_alone())
            {
                slots = nullptr;
                give_block_of_class(list, plain - 1);
                return;
            }
        }
        disconnect_all();
    }

    // Disconnects the slot that `c` is a handle on. A slot of this signal is removed here, as
    // disconnect_all() removes its slots: this thread is the only one that changes them, so
    // that needs none of the atomic steps of a disconnection through the handle (which a link
    // kept in a scoped connection takes each time it is undone). Any other slot, of another
    // signal or already gone, is disconnected through the handle. The handle stays as it is
    // and reaches no slot afterwards. True when a connected slot was disconnected.
    bool disconnect(connection& c) noexcept;

    void block() noexcept { blocked_.store(true, std::memory_order_release); }
    void unblock() noexcept { blocked_.store(false, std::memory_order_release); }
    bool blocked() const noexcept { return blocked_.load(std::memory_order_acquire); }

    // True when a slot may be connected: false means that an emission would call nothing.
    // (Inline, so that a value whose change nobody hears skips the emission's call.)
    bool has_slots() const noexcept { return lone != nullptr || slots != nullptr; }

    std::size_t slot_count() const noexcept
    {
        if (lone != nullptr)
            return 1;
        if (slots != nullptr)
            return slots->size() + (slots->extra.held() ? 1 : 0);
        return 0;
    }

protected:
    using slot_ptr = slot_ref<slot_state>;

    // Holds an emission's reference on the list it walks.
    struct list_ref
    {
        st_slot_list* list;
        ~list_ref() { st_slot_list::unref(list); }
    };

    signal_st_core() = default;
    ~signal_st_core()
    {
        // Most signals end without slots: that needs no call.
        if (lone == nullptr && slots == nullptr)
            return;
        disconnect_all();
    }

    signal_st_core(const signal_st_core&) = delete;
    signal_st_core& operator=(const signal_st_core&) = delete;

    signal_st_core(signal_st_core&& o) noexcept
    {
        blocked_.store(o.blocked_.load(std::memory_order_acquire), std::memory_order_relaxed);
        if (o.lone != nullptr)
        {
            lone_object = o.lone_object;
            lone = std::exchange(o.lone, nullptr);
            lone_group = o.lone_group;
            o.slots = nullptr;
            return;
        }
        slots = std::exchange(o.slots, nullptr);
        if (slots != nullptr)
        {
            // A slot held beside the list has no handle, and goes with the list's header.
            for (auto& s : *slots)
                s->move_cleaner(&o, this);
        }
    }

    // Connects a slot that the caller made and hands over, and returns a handle on it.
    connection add(slot_state* s);

    // The same for a slot that new_slot_hosting_list() made, to a signal without a list: the
    // list is made in front of it.
    connection add_hosted(slot_state* s);

    // A silent member slot that cannot be held in place. Kept out of line, so that linking a
    // value stays small where it is inlined.
    void insert_member(const lone_slot_table& ops, void* object, group_id group);

    // Removes the lone slot; returns 1, the number of slots removed. (Both drops are always
    // inlined: a link is removed without a call.)
    [[gnu::always_inline]] std::size_t drop_lone() noexcept
    {
        lone = nullptr;
        slots = nullptr;
        return 1;
    }

    // Removes the slot held beside the list, and the list if that leaves it empty; returns 1.
    // An emission that still walks the list finds the place empty when it comes to it.
    [[gnu::always_inline]] std::size_t drop_held() noexcept
    {
        slots->extra.drop();
        if (slots->size() == 0)
            drop_list();
        return 1;
    }

    // Disconnects every slot bound to this function and object: the slot held in place or
    // beside the list, then the list's slots.
    std::size_t disconnect_bound(const slot_key& key);

    // Disconnects every member slot bound to this object.
    std::size_t disconnect_object(const void* object)
    {
        std::size_t n = 0;
        if (lone != nullptr)
            return lone_object == object ? drop_lone() : 0;
        if (slots != nullptr && slots->extra.held() && slots->extra.object == object)
            n = drop_held();
        return n + remove_bound_to(object);
    }

    // A signal holds its slots in a list, or a lone silent slot in place: then `lone` is its
    // table and the word below holds its object. The list may hold one more silent slot beside
    // its slots (detail::beside_slot).
    union
    {
        st_slot_list* slots = nullptr;
        void* lone_object;
    };
    const lone_slot_table* lone = nullptr;
    group_id lone_group = 0;
    std::atomic<bool> blocked_ { false };

private:
    // disconnect_all() of a signal that has a list. Every slot is detached before any is
    // destroyed, since destroying one may reach the others through their handles. A list that
    // no emission walks, with one slot that only it holds and no handle reaches, has no one to
    // tell: the slot and the list go as they are.
    void drop_all_listed() noexcept;

    void drop_list() noexcept;

    // The list's member slots bound to this object, removed (the slot held beside it is not).
    std::size_t remove_bound_to(const void* object);

    // Makes `list` the signal's first list, which holds no slot yet; a lone slot is held beside
    // it, as the earlier connection.
    void take_first_list(st_slot_list* list) noexcept;

    // Puts a slot into the list at its place. Defined with the core, in the one file that
    // calls it, and taken into add() and insert_member() there.
    inline void insert(slot_ptr&& s);

    // Where a slot of this group goes among the list's slots: after every slot of its group.
    std::uint32_t place_of(group_id group) const noexcept;

    // A copy of the list, for changing it while an emission walks it. A slot held beside the
    // list goes into the copy as an ordinary slot, and the old list keeps a share of it: the
    // emission then sees whether it is removed before its turn, as it does for any other slot.
    st_slot_list* copy_of_list(std::uint32_t capacity);

    // Removes the slots of the list that match; with `detaching`, they are detached and counted
    // (a slot that disconnects itself has already been). A slot held beside the list is not
    // looked at.
    template <typename Pred>
    std::size_t remove_if(Pred pred, bool detaching);

    static void clean_slot(void* self, slot_state* state) noexcept;
};

} // namespace detail

// A signal for one thread: the core above, and what calls its slots.
template <typename... Args>
class signal_base<detail::null_mutex, Args...> final : private detail::signal_st_core
{
    using slot_type = detail::slot_base<Args...>;
    using lone_ops = detail::lone_slot_ops<Args...>;

public:
    using lock_type = detail::null_mutex;

    signal_base() = default;

    signal_base(const signal_base&) = delete;
    signal_base& operator=(const signal_base&) = delete;

    // Takes over the other signal's slots, in their groups and order, and copies its blocked
    // flag; the other signal is left with no slots, ready for new ones. Handles on the slots
    // now reach this signal: disconnecting one removes the slot from here and never touches the
    // other signal. An emission that already runs on the other signal finishes with the slots
    // it began with.
    signal_base(signal_base&& o) noexcept : signal_st_core(std::move(o)) {}

    // Calls every connected, unblocked slot with the given arguments. Not a template: a value
    // type's signal has one emission, whether it is emitted with a constant or not.
    void operator()(const Args&... args)
    {
        if (blocked_.load(std::memory_order_acquire))
            return;
        // The table and the object are read before the call: the slot may remove itself, or
        // the signal, meanwhile.
        if (const detail::lone_slot_table* t = lone)
        {
            static_cast<const lone_ops*>(t)->call(lone_object, args...);
            return;
        }
        if (slots == nullptr)
            return;
        if (slots->extra.held())
        {
            emit_around_held(args...);
            return;
        }
        slots->ref(); // while the emission holds it, changes to the list go to a new list
        list_ref held { slots };
        for (const auto& s : *held.list)
        {
            if (s->connected() && ! s->blocked())
                static_cast<slot_type*>(s.get())->call(args...);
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
        return add_new<detail::callable_slot<std::decay_t<Callable>, Args...>>(std::forward<Callable>(c), group);
    }

    // Connects a member function of an object. A member slot of an observer_base is
    // disconnected when the observer is destroyed.
    template <typename Pmf, typename Obj,
              typename = std::enable_if_t<std::is_member_function_pointer_v<Pmf>>>
    connection connect(Pmf pmf, Obj* obj, group_id group = 0)
    {
        auto c = add_new<detail::member_slot<Pmf, Obj, Args...>>(pmf, obj, group);
        if constexpr (std::is_base_of_v<detail::observer_type, Obj>)
            obj->add_connection(c);
        return c;
    }

    // Connects member function Pmf of an object without a handle: the slot stays until it is
    // disconnected by function and object (or by object), or the signal goes. It is the same
    // slot as connect(Pmf, obj, group) makes.
    template <auto Pmf, typename Obj,
              typename = std::enable_if_t<std::is_member_function_pointer_v<decltype(Pmf)>>>
    void connect_silently(Obj* obj, group_id group = 0)
    {
        if constexpr (std::is_base_of_v<detail::observer_type, Obj>)
            connect(Pmf, obj, group); // the observer keeps a handle
        else if (! connect_silently_in_place<Pmf>(obj, group))
        {
            // Elsewhere among the slots, out of line.
            insert_member(detail::lone_slot<Pmf, Obj, Args...>::ops, const_cast<void*>(static_cast<const void*>(obj)),
                          group);
        }
    }

    // What connect_silently<Pmf>(obj, group) does without a call: true when the slot is now
    // held in the signal, or beside its list; false when nothing was done (the slot's place is
    // among the list's slots, or the object is an observer).
    template <auto Pmf, typename Obj,
              typename = std::enable_if_t<std::is_member_function_pointer_v<decltype(Pmf)>>>
    [[gnu::always_inline]] bool connect_silently_in_place(Obj* obj, group_id group = 0)
    {
        static_assert(std::is_invocable_v<decltype(Pmf), Obj*, Args&...>, "the member function cannot take the signal's arguments");
        if constexpr (std::is_base_of_v<detail::observer_type, Obj>)
            return false;
        else
        {
            const detail::lone_slot_table* ops = &detail::lone_slot<Pmf, Obj, Args...>::ops;
            void* object = const_cast<void*>(static_cast<const void*>(obj));
            if (lone != nullptr)
                return false;
            if (slots == nullptr)
            {
                lone_object = object;
                lone = ops;
                lone_group = group;
                return true;
            }
            // Beside a list whose place is free, after its last slot, unless an emission walks
            // the list.
            auto& x = slots->extra;
            if (x.held() || group < x.top || slots->shared())
                return false;
            x.hold(ops, object, group, slots->size());
            return true;
        }
    }

    // Disconnects every slot bound to this member function of this object.
    template <typename Pmf, typename Obj,
              typename = std::enable_if_t<std::is_member_function_pointer_v<Pmf>>>
    std::size_t disconnect(Pmf pmf, const Obj* obj)
    {
        return disconnect_bound(detail::slot_key::of(pmf, static_cast<const void*>(obj)));
    }

    // The same for a member function known at compile time, as connect_silently<Pmf>(obj)
    // names it: a slot held in place is then matched by its table alone, and a list without
    // member slots is not searched.
    template <auto Pmf, typename Obj,
              typename = std::enable_if_t<std::is_member_function_pointer_v<decltype(Pmf)>>>
    std::size_t disconnect(Obj* obj)
    {
        const detail::lone_slot_table* ops = &detail::lone_slot<Pmf, Obj, Args...>::ops;
        const void* object = static_cast<const void*>(obj);
        if (lone == ops)
            return lone_object == object ? drop_lone() : 0;
        if (lone == nullptr)
        {
            if (slots == nullptr)
                return 0;
            auto& x = slots->extra;
            if (x.keyed == 0)
                return x.ops == ops && x.object == object ? drop_held() : 0;
        }
        return disconnect_bound_to<Pmf>(object);
    }

    // Disconnects every member slot bound to this object.
    template <typename Obj>
    std::size_t disconnect(const Obj* obj)
    {
        return disconnect_object(static_cast<const void*>(obj));
    }

    using signal_st_core::disconnect;
    using signal_st_core::disconnect_all;
    using signal_st_core::disconnect_all_inline;
    using signal_st_core::block;
    using signal_st_core::unblock;
    using signal_st_core::blocked;
    using signal_st_core::slot_count;
    using signal_st_core::has_slots;

private:
    // Makes a slot and connects it. A signal's first list is made in the block of the slot
    // that needs it, in front of the slot: a value that a page listens to then has its
    // listener and the list that holds it (and its links) together, and drops both at once.
    template <typename Slot, typename... A>
    connection add_new(A&&... a)
    {
        if constexpr (detail::can_host_list<Slot>)
        {
            if (lone != nullptr || slots == nullptr)
                return add_hosted(detail::new_slot_hosting_list<Slot>(std::forward<A>(a)...));
        }
        return add(detail::new_slot<Slot>(std::forward<A>(a)...));
    }

    // The search of disconnect<Pmf>(obj) among the list's slots, out of line: the key it
    // compares with is made there, so that the inlined part needs no stack frame.
    template <auto Pmf>
    [[gnu::noinline]] std::size_t disconnect_bound_to(const void* object)
    {
        return disconnect_bound(detail::slot_key::of(Pmf, object));
    }

    // An emission of a list with a slot held beside it: the slot runs at its place, unless it
    // was removed before its turn. Its table and object are read before the call. Like any
    // emission, it holds the list and touches nothing of the signal after it began.
    void emit_around_held(const Args&... args);
};

template <typename... Args>
void signal_base<detail::null_mutex, Args...>::emit_around_held(const Args&... args)
{
    slots->ref();
    list_ref held { slots };
    detail::st_slot_list& list = *held.list;
    const auto* it = list.begin();
    const auto* const mid = it + list.extra.pos;
    const auto* const end = list.end();
    for (; it != mid; ++it)
    {
        if ((*it)->connected() && ! (*it)->blocked())
            static_cast<slot_type*>(it->get())->call(args...);
    }
    if (const detail::lone_slot_table* t = list.extra.ops)
        static_cast<const lone_ops*>(t)->call(list.extra.object, args...);
    else if (slot_ptr* moved = list.extra.moved())
    {
        if ((*moved)->connected() && ! (*moved)->blocked())
            static_cast<slot_type*>(moved->get())->call(args...);
    }
    for (; it != end; ++it)
    {
        if ((*it)->connected() && ! (*it)->blocked())
            static_cast<slot_type*>(it->get())->call(args...);
    }
}

// Signals for one thread, without locking.
template <typename... Args>
using signal_st = signal_base<detail::null_mutex, Args...>;

// Signals that may be connected and emitted from several threads.
template <typename... Args>
using signal = signal_base<std::recursive_mutex, Args...>;

} // namespace sigslot

// The core of the signals for one thread and its slot list are compiled once, in tessiv_core
// (core/CoreInstances.cpp), and so are the emissions of the signals that nearly every file
// emits; a file that uses them inlines what it likes and calls the rest.
// TESSIV_SIGNAL_ST_INSTANCES(extern template, T) declares, (template, T) defines, the
// instances of signal_st<T>: the signal and its emissions.
#define TESSIV_SIGNAL_ST_INSTANCES(declare, T) declare class sigslot::signal_base<sigslot::detail::null_mutex, T>;

extern template class sigslot::detail::slot_list<false, sigslot::detail::slot_ref<sigslot::detail::slot_state>,
                                                 sigslot::detail::beside_slot>;
extern template class sigslot::signal_base<sigslot::detail::null_mutex>;
TESSIV_SIGNAL_ST_INSTANCES(extern template, bool)
TESSIV_SIGNAL_ST_INSTANCES(extern template, int)
