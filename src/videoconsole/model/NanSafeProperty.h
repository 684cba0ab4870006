// An observable value whose type can hold NaN, made safe to link both ways.
//
// A NaN never equals itself, so Property_Base::set always takes it as new. Two linked copies
// would then hand a NaN back and forth without end. The forward link of such a property calls
// followSet() instead of set(): a NaN arriving where a NaN is already stored is no change, and
// the circle stops there.
#pragma once

#include "core/Property_Base.h"

#include <cmath>

template <typename T>
struct NanSafeEquality
{
    static bool equal(const T& a, const T& b) { return a == b; }
};

template <>
struct NanSafeEquality<float>
{
    static bool equal(float a, float b) noexcept { return a == b || (std::isnan(a) && std::isnan(b)); }
};

template <typename T>
class NanSafeProperty : public Property_Base<T>
{
public:
    using Property_Base<T>::Property_Base;

    void followSet(const T& v)
    {
        if (NanSafeEquality<T>::equal(this->get(), v))
            return;
        this->set(v);
    }
};

using FloatProperty = NanSafeProperty<float>;
