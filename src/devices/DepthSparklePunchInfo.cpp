#include "devices/DepthSparklePunchInfo.h"

namespace {

template <typename T>
void unlink(Property_Base<T>& a, Property_Base<T>& b)
{
    a.changed.template disconnect<&Property_Base<T>::set>(&b);
    b.changed.template disconnect<&Property_Base<T>::setFromFollower>(&a);
}

} // namespace

void unchainDepthSparklePunchInfo(DepthSparklePunchInfo& a, DepthSparklePunchInfo& b)
{
    unlink(a.depth, b.depth);
    unlink(a.sparkle, b.sparkle);
    unlink(a.punch, b.punch);
    unlink(a.advanced, b.advanced);
    unlink(a.processing, b.processing);
}
