// What core/sigslot/signal.hpp and core/Property_Base.h compile once: the core of the signals
// for one thread, and the instances that the headers declare extern.
#include "core/Property_Base.h"

namespace sigslot::detail {

[[gnu::always_inline]] inline void signal_st_core::insert(slot_ptr&& s)
{
    // A second slot: the lone slot is held beside a new list, as the earlier connection.
    if (lone != nullptr)
        take_first_list(st_slot_list::make(1));
    s->set_cleaner(this, &clean_slot);
    // A signal starts with room for one slot: a value that a page listens to has one
    // listener, and its links are held beside the list.
    if (slots == nullptr)
        slots = st_slot_list::make(1);
    else if (slots->shared())
    {
        auto* copy = copy_of_list(slots->size() + (slots->full() ? slots->size() : 1));
        st_slot_list::unref(std::exchange(slots, copy));
    }
    else if (slots->full())
        slots = st_slot_list::grow(slots, 2 * slots->capacity());
    // Keep groups ascending; a new slot goes after every slot of its own group.
    auto& x = slots->extra;
    const group_id g = s->group;
    x.keyed += s->has_function ? 1 : 0;
    const std::uint32_t at = x.top <= g ? slots->size() : place_of(g);
    // A slot held beside the list runs before a later slot of its group or a later group.
    if (x.held() && (at < x.pos || (at == x.pos && g < x.group)))
        ++x.pos;
    if (at == slots->size())
    {
        x.top = g;
        slots->push_back(std::move(s));
    }
    else
        slots->insert(slots->begin() + at, std::move(s));
}

void signal_st_core::drop_all_listed() noexcept
{
    st_slot_list* list = std::exchange(slots, nullptr);
    if (list->alone_with_one_slot())
    {
        slot_state* s = list->begin()->get();
        if (slot_counts::of(s).sole_owner())
        {
            list->begin()->release();
            s->destroy_and_free();
            st_slot_list::free_block(list);
            return;
        }
    }
    list->extra.drop(); // an emission still walking the list must skip it too
    for (const auto& s : *list)
        s->detach_local();
    st_slot_list::unref(list);
}

void signal_st_core::disconnect_all()
{
    if (lone != nullptr)
    {
        drop_lone();
        return;
    }
    st_slot_list* list = slots;
    if (list == nullptr)
        return;
    // A page's one listener, in a list made for one: a slot that needs no destructor goes with
    // the list, and nothing in either is written before they go. A list in front of that slot
    // shares its block: the list holds the slot and a handle on it, and nothing else does.
    if (list->alone_with_one_slot() && list->capacity() == 1)
    {
        slot_state* s = list->begin()->get();
        if (list->hosted())
        {
            auto& counts = st_slot_list::host_counts(list);
            const std::uint32_t plain = list->host_plain();
            if (s == list->host() && counts.held_by_its_list_alone() && plain != 0)
            {
                slots = nullptr;
                return give_block_of_class(list, plain - 1);
            }
        }
        else if (auto& counts = slot_counts::of(s); counts.sole_owner() && counts.plain != 0)
        {
            // (A slot made with a list in front of it, which has gone, starts its block there.)
            slots = nullptr;
            constexpr std::size_t list_bytes = st_slot_list::block_bytes_for(1);
            static_assert(block_cache::fits(list_bytes, block_cache::granule) || ! block_cache_enabled);
            return give_two_blocks_of_classes(counts.block(), counts.plain - 1, list, block_cache::class_of(list_bytes));
        }
    }
    drop_all_listed();
}

bool signal_st_core::disconnect(connection& c) noexcept
{
    // The handle keeps the slot's block, so the address cannot belong to a newer slot.
    const slot_state* s = c.state.address();
    if (s != nullptr && remove_if([s](const slot_state& x) { return &x == s; }, true) != 0)
        return true;
    return c.disconnect();
}

connection signal_st_core::add(slot_state* s)
{
    slot_handle h(s);
    insert(slot_ptr(s));
    return connection(std::move(h));
}

connection signal_st_core::add_hosted(slot_state* s)
{
    slot_handle h(s);
    take_first_list(st_slot_list::make_hosted(slot_counts::of(s).block()));
    insert(slot_ptr(s));
    return connection(std::move(h));
}

void signal_st_core::take_first_list(st_slot_list* list) noexcept
{
    if (lone != nullptr)
    {
        list->extra.hold(lone, lone_object, lone_group, 0);
        lone = nullptr;
    }
    slots = list;
}

void signal_st_core::insert_member(const lone_slot_table& ops, void* object, group_id group)
{
    if (lone == nullptr && slots != nullptr && ! slots->extra.held() && ! slots->shared())
    {
        slots->extra.hold(&ops, object, group, place_of(group));
        return;
    }
    insert(slot_ptr(ops.to_slot(object, group)));
}

void signal_st_core::drop_list() noexcept
{
    st_slot_list::unref(std::exchange(slots, nullptr));
}

std::size_t signal_st_core::disconnect_bound(const slot_key& key)
{
    std::size_t n = 0;
    if (lone != nullptr)
        return lone_object == key.object && lone->is(key) ? drop_lone() : 0;
    if (slots != nullptr && slots->extra.held() && slots->extra.object == key.object && slots->extra.ops->is(key))
        n = drop_held();
    return n + remove_if([&key](const slot_state& s) { return s.bound_to(key); }, true);
}

std::size_t signal_st_core::remove_bound_to(const void* object)
{
    return remove_if([object](const slot_state& s) { return s.key.object == object; }, true);
}

std::uint32_t signal_st_core::place_of(group_id group) const noexcept
{
    return static_cast<std::uint32_t>(
        std::upper_bound(slots->begin(), slots->end(), group,
                         [](group_id g, const slot_ptr& x) { return g < x->group; })
        - slots->begin());
}

st_slot_list* signal_st_core::copy_of_list(std::uint32_t capacity)
{
    auto& x = slots->extra;
    if (x.held())
    {
        slot_ptr moved(x.ops->to_slot(x.object, x.group));
        moved->set_cleaner(this, &clean_slot);
        auto* copy = st_slot_list::make(capacity + 1);
        const auto* mid = slots->begin() + x.pos;
        for (const auto* it = slots->begin(); it != mid; ++it)
            copy->push_back(slot_ptr(*it));
        copy->push_back(slot_ptr(moved));
        for (const auto* it = mid; it != slots->end(); ++it)
            copy->push_back(slot_ptr(*it));
        copy->extra.keyed = x.keyed + 1;
        copy->extra.top = (*(copy->end() - 1))->group;
        x.ops = nullptr;
        x.object = new slot_ptr(std::move(moved));
        return copy;
    }
    auto* copy = st_slot_list::copy(*slots, capacity);
    copy->extra.keyed = x.keyed;
    copy->extra.top = x.top;
    return copy;
}

template <typename Pred>
std::size_t signal_st_core::remove_if(Pred pred, bool detaching)
{
    if (lone != nullptr || slots == nullptr)
        return 0;
    auto* const begin = slots->begin();
    auto* const end = slots->end();
    auto* first = begin;
    if (first == end)
        return 0;
    while (! pred(**first))
        if (++first == end)
            return 0;
    std::size_t n = detaching && (*first)->detach_local() ? 1 : 0;
    if (end - begin == 1 && ! slots->shared() && ! slots->extra.held())
    {
        st_slot_list::unref(std::exchange(slots, nullptr)); // the last slot: the list goes too
        return n;
    }
    auto at = first - begin;
    if (slots->shared())
    {
        // The copy may hold one more slot, before this one: start again from its beginning
        // (a slot already detached is not counted twice).
        at = slots->extra.held() ? 0 : at;
        auto* copy = copy_of_list(slots->capacity());
        st_slot_list::unref(std::exchange(slots, copy));
    }
    auto out = slots->begin() + at;
    std::uint32_t removed_before_held = 0;
    for (auto it = out; it != slots->end(); ++it)
    {
        if (pred(**it))
        {
            if (detaching && (*it)->detach_local())
                ++n;
            slots->extra.keyed -= (*it)->has_function ? 1 : 0;
            removed_before_held += static_cast<std::uint32_t>(it - slots->begin()) < slots->extra.pos ? 1 : 0;
        }
        else
            *out++ = std::move(*it);
    }
    slots->truncate(out);
    auto& x = slots->extra;
    x.pos -= x.held() ? removed_before_held : 0;
    x.top = slots->size() != 0 ? (*(slots->end() - 1))->group : INT32_MIN;
    if (slots->size() == 0 && ! x.held())
        st_slot_list::unref(std::exchange(slots, nullptr));
    return n;
}

void signal_st_core::clean_slot(void* self, slot_state* state) noexcept
{
    static_cast<signal_st_core*>(self)->remove_if([state](const slot_state& s) { return &s == state; }, false);
}

} // namespace sigslot::detail

template class sigslot::detail::slot_list<false, sigslot::detail::slot_ref<sigslot::detail::slot_state>,
                                          sigslot::detail::beside_slot>;
template class sigslot::signal_base<sigslot::detail::null_mutex>;
TESSIV_SIGNAL_ST_INSTANCES(template, bool)
TESSIV_SIGNAL_ST_INSTANCES(template, int)

TESSIV_PROPERTY_INSTANCES(template, bool)
TESSIV_PROPERTY_INSTANCES(template, int)
TESSIV_SIGNAL_ST_INSTANCES(template, float)
TESSIV_PROPERTY_INSTANCES(template, float)
TESSIV_SIGNAL_ST_INSTANCES(template, double)
TESSIV_PROPERTY_INSTANCES(template, double)
TESSIV_SIGNAL_ST_INSTANCES(template, std::uint8_t)
TESSIV_PROPERTY_INSTANCES(template, std::uint8_t)
TESSIV_SIGNAL_ST_INSTANCES(template, std::uint32_t)
TESSIV_PROPERTY_INSTANCES(template, std::uint32_t)
TESSIV_SIGNAL_ST_INSTANCES(template, std::uint64_t)
TESSIV_PROPERTY_INSTANCES(template, std::uint64_t)
