// Eight-lane forms of the decoders' 32-bit fixed-point primitives, for their AVX2 loops. Each
// gives, lane by lane, exactly the integer of its scalar namesake. Only for functions compiled
// with QUOR_TARGET_AVX2, and only where QUOR_HAVE_AVX2_PATH is set.
#pragma once

#include "audio/codecs/CpuFeatures.h"

#if QUOR_HAVE_AVX2_PATH
#include <immintrin.h>

#include <cstdint>

namespace quor::avx2 {

using V = __m256i;

QUOR_TARGET_AVX2 inline V splat(int32_t v) noexcept { return _mm256_set1_epi32(v); }

// Lanes of `ifSet` where the mask lane is all ones, of `otherwise` where it is zero.
QUOR_TARGET_AVX2 inline V select(V mask, V ifSet, V otherwise) noexcept
{
    return _mm256_blendv_epi8(otherwise, ifSet, mask);
}

// The bound of x's sign: 2^31 - 1 for x >= 0, -2^31 otherwise.
QUOR_TARGET_AVX2 inline V boundOf(V x) noexcept
{
    return _mm256_xor_si256(_mm256_srai_epi32(x, 31), splat(0x7FFFFFFF));
}

// Lanes of `ifSet` where the top bit of the `sign` lane is set, of `otherwise` elsewhere: a
// select on a mask that only needs its top bit formed.
QUOR_TARGET_AVX2 inline V selectBySign(V sign, V ifSet, V otherwise) noexcept
{
    return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(otherwise), _mm256_castsi256_ps(ifSet),
                                                _mm256_castsi256_ps(sign)));
}

// Saturating sum and difference.
QUOR_TARGET_AVX2 inline V add(V a, V b) noexcept
{
    const V r = _mm256_add_epi32(a, b);
    const V overflow = _mm256_and_si256(_mm256_xor_si256(a, r), _mm256_xor_si256(b, r));
    return selectBySign(overflow, boundOf(a), r);
}

QUOR_TARGET_AVX2 inline V sub(V a, V b) noexcept
{
    const V r = _mm256_sub_epi32(a, b);
    const V overflow = _mm256_and_si256(_mm256_xor_si256(a, b), _mm256_xor_si256(a, r));
    return selectBySign(overflow, boundOf(a), r);
}

// Bits 31..62 of the 64-bit products of the lanes, plus `bias` added to each product first. The
// low 32 bits of a shifted product do not depend on the kind of shift, so a logical one serves.
QUOR_TARGET_AVX2 inline V productBits31(V a, V b, V bias) noexcept
{
    const V even = _mm256_add_epi64(_mm256_mul_epi32(a, b), bias);
    const V odd = _mm256_add_epi64(_mm256_mul_epi32(_mm256_srli_epi64(a, 32), _mm256_srli_epi64(b, 32)), bias);
    return _mm256_blend_epi32(_mm256_srli_epi64(even, 31), _mm256_slli_epi64(odd, 1), 0xAA);
}

// (a * b) >> 31 kept to 32 bits: truncated towards minus infinity.
QUOR_TARGET_AVX2 inline V mulTruncated(V a, V b) noexcept
{
    return productBits31(a, b, _mm256_setzero_si256());
}

// rnd(a * b): (p + 2^30) >> 31 rounds half upwards. Only (-2^31)^2 gives -2^31 here.
QUOR_TARGET_AVX2 inline V mulRounded(V a, V b) noexcept
{
    return productBits31(a, b, _mm256_set1_epi64x(int64_t{ 1 } << 30));
}

} // namespace quor::avx2
#endif
