// 32-bit fixed-point primitives in the manner of the recorders' DSP: exact products, saturating
// sums. Shared by the ADPCM decoder and its predictor design.
#pragma once

#include <cstdint>

namespace quor::fixed {

constexpr int32_t kMax = 0x7FFFFFFF;
constexpr int32_t kMin = static_cast<int32_t>(0x80000000u);

inline int32_t saturate(int64_t v) noexcept
{
    return v > kMax ? kMax : (v < kMin ? kMin : static_cast<int32_t>(v));
}

// Reports the one product that cannot be represented (both operands at the negative bound).
void reportWrapAround() noexcept;

// Q31 product truncated towards minus infinity.
inline int32_t mul(int32_t a, int32_t b) noexcept
{
    if (a == kMin && b == kMin) [[unlikely]]
    {
        reportWrapAround();
        return kMin;
    }
    return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> 31);
}

inline int32_t add(int32_t a, int32_t b) noexcept { return saturate(static_cast<int64_t>(a) + b); }
inline int32_t sub(int32_t a, int32_t b) noexcept { return saturate(static_cast<int64_t>(a) - b); }
inline int32_t neg(int32_t x) noexcept { return x == kMin ? kMax : -x; }
inline int32_t absSat(int32_t x) noexcept { return x == kMin ? kMax : (x < 0 ? -x : x); }

// Plain two's-complement negation (wraps at the negative bound).
inline int32_t negWrap(int32_t x) noexcept { return static_cast<int32_t>(0u - static_cast<uint32_t>(x)); }

// Left shifts that bring a non-zero value to a magnitude in [2^30, 2^31); 0 for 0.
inline int norm(int32_t x) noexcept
{
    if (x == 0)
        return 0;
    const auto m = static_cast<uint64_t>(x < 0 ? -static_cast<int64_t>(x) : x); // 1 .. 2^31
    const int s = __builtin_clzll(m) - 33; // 30 - floor(log2 m)
    return s > 0 ? s : 0;
}

inline int32_t shlSat(int32_t x, int s) noexcept
{
    if (s <= 0)
        return x;
    if (x == 0)
        return 0;
    if (s >= 32)
        return x > 0 ? kMax : kMin;
    return saturate(static_cast<int64_t>(x) * (int64_t{1} << s));
}

// Arithmetic right shift, limited to 31.
inline int32_t shr(int32_t x, int s) noexcept { return x >> (s > 31 ? 31 : s); }

} // namespace quor::fixed
