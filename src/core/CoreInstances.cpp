// The instances that core/sigslot/signal.hpp and core/Property_Base.h declare extern.
#include "core/Property_Base.h"

template class sigslot::signal_base<sigslot::detail::null_mutex>;
template class sigslot::detail::slot_list<false, sigslot::detail::slot_ref<sigslot::detail::slot_base<>>,
                                          sigslot::detail::beside_slot<>>;
template void sigslot::signal_base<sigslot::detail::null_mutex>::operator()<>();
template void sigslot::signal_base<sigslot::detail::null_mutex>::emit_around_held<>();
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
