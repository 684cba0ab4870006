// Predictor design of the ADPCM codec: power spectrum of the last period, smoothing, floor,
// minimum-phase whitening filter by cepstral processing, and its normalised impulse response.
#include "audio/codecs/AdpcmDecoder.h"
#include "audio/codecs/Avx2FixedPoint.h"
#include "audio/codecs/CpuFeatures.h"
#include "audio/codecs/FixedPoint.h"

#include <algorithm>

namespace quor {

using namespace fixed;

int32_t q31Reciprocal(int32_t a, int32_t b) noexcept
{
    int32_t m = absSat(b);
    if (m == 0)
        m = 1; // a zero divisor is treated as the smallest one
    const int s = norm(m);
    const int64_t shifted = static_cast<int64_t>(m) << s;
    int index = shifted > kMax ? 512 : static_cast<int>((shifted - (1 << 30) + (1 << 20)) >> 21);
    index = std::clamp(index, 0, 512);
    const int32_t aShifted = shlSat(a, s);
    int32_t r = mul(aShifted, adpcm::reciprocalTable()[index]);
    if (b < 0)
        r = neg(r);
    return shlSat(r, 1);
}

int32_t q31InverseSqrt(int32_t a, int32_t e) noexcept
{
    if (a <= 0)
        return kMax;
    const int s = norm(a);
    const int d = e - (s >> 1) - 1;
    if (d < 0)
        return kMax;
    const int64_t shifted = static_cast<int64_t>(a) << (s & ~1);
    int index = shifted > kMax ? 384 : static_cast<int>((shifted - (1 << 29) + (1 << 21)) >> 22);
    index = std::clamp(index, 0, 384);
    return shr(adpcm::inverseSqrtTable()[index], d);
}

int32_t q31Log2(int32_t a, int32_t f) noexcept
{
    if (a <= 0)
        return static_cast<int32_t>(0x80000001u);
    const int s = norm(a);
    const int64_t shifted = static_cast<int64_t>(a) << s;
    int index = shifted > kMax ? 512 : static_cast<int>((shifted - (1 << 30) + (1 << 20)) >> 21);
    index = std::clamp(index, 0, 512);
    int32_t v = adpcm::log2Table()[index];
    if (f < 6)
    {
        v = shr(v, f + 5);
        const int64_t k = 26 - f >= 31 ? kMax : (int64_t{1} << (26 - f));
        v = sub(v, saturate(static_cast<int64_t>(s) * k));
        if (v >= (1 << 26))
            return kMax;
        if (v < -(1 << 26))
            return kMin;
        return v * 32;
    }
    v = shr(v, f);
    const int64_t k = 31 - f >= 31 ? kMax : (int64_t{1} << (31 - f));
    return sub(v, saturate(static_cast<int64_t>(s) * k));
}

namespace {

// Products with a table value: the cosine table never holds the negative bound, so these
// cannot wrap.
inline int32_t mulK(int32_t a, int32_t k) noexcept
{
    return static_cast<int32_t>((static_cast<int64_t>(a) * k) >> 31);
}

// One radix-2 stage over 64 complex values held re/im interleaved in z.
template <bool Forward>
void radix2Stage(int32_t* z, int span) noexcept
{
    const int32_t* K = adpcm::cosineTable();
    const int twiddleStep = 64 / span; // twiddle index of butterfly j is j * 64 / span
    for (int group = 0; group < 64; group += 2 * span)
    {
        for (int j = 0; j < span; ++j)
        {
            int32_t* x0 = z + 2 * (group + j);
            int32_t* x1 = z + 2 * (group + j + span);
            int32_t tr, ti;
            if (j == 0)
            {
                tr = x1[0];
                ti = x1[1];
            }
            else
            {
                const int q = j * twiddleStep;
                const int32_t c = K[q];
                if constexpr (Forward)
                {
                    const int32_t l = K[q + 32];
                    tr = sub(mulK(x1[0], c), mulK(x1[1], l));
                    ti = add(mulK(x1[1], c), mulK(x1[0], l));
                }
                else
                {
                    const int32_t s = neg(K[q + 32]);
                    tr = sub(mulK(x1[0], c), mulK(x1[1], s));
                    ti = add(mulK(x1[1], c), mulK(x1[0], s));
                }
            }
            const int32_t r0 = x0[0], i0 = x0[1];
            if constexpr (Forward)
            {
                x0[0] = add(r0, tr) >> 1;
                x0[1] = add(i0, ti) >> 1;
                x1[0] = sub(r0, tr) >> 1;
                x1[1] = sub(i0, ti) >> 1;
            }
            else
            {
                x0[0] = add(r0, tr);
                x0[1] = add(i0, ti);
                x1[0] = sub(r0, tr);
                x1[1] = sub(i0, ti);
            }
        }
    }
}

#if QUOR_HAVE_AVX2_PATH
// The six stages with four butterflies per vector. Each lane computes the integers of
// the scalar butterfly: products truncated (their low 32 bits do not depend on the kind of
// shift), sums saturated.
namespace avx {

using avx2::V;

// Twiddles of the stages of span 4, 8, 16 and 32 (butterfly j of span L at (L - 4) + j), each
// value twice over to meet re and im; the first butterfly of a group takes x1 unmultiplied.
struct Twiddles
{
    alignas(32) int32_t cosine[2 * 60];
    alignas(32) int32_t forwardSine[2 * 60];
    alignas(32) int32_t inverseSine[2 * 60];
    // K[k] and K[k + 32] for the real split of the forward transform, k = 0..35.
    alignas(32) int32_t splitCosine[2 * 36];
    alignas(32) int32_t splitSine[2 * 36];
};

const Twiddles& twiddles() noexcept
{
    static const Twiddles table = []
    {
        Twiddles t {};
        const int32_t* K = adpcm::cosineTable();
        for (int span = 4; span <= 32; span <<= 1)
            for (int j = 0; j < span; ++j)
            {
                const int q = j * (64 / span);
                const int at = 2 * (span - 4 + j);
                t.cosine[at] = t.cosine[at + 1] = K[q];
                t.forwardSine[at] = t.forwardSine[at + 1] = K[q + 32];
                t.inverseSine[at] = t.inverseSine[at + 1] = neg(K[q + 32]);
            }
        for (int k = 0; k < 36; ++k)
        {
            t.splitCosine[2 * k] = t.splitCosine[2 * k + 1] = K[k];
            t.splitSine[2 * k] = t.splitSine[2 * k + 1] = K[k + 32];
        }
        return t;
    }();
    return table;
}

using avx2::add;
using avx2::select;
using avx2::sub;

QUOR_TARGET_AVX2 inline V mulK(V a, V k) noexcept
{
    return avx2::mulTruncated(a, k);
}

// One butterfly per complex lane pair: x0 + t and x0 - t with t = x1 times the twiddle, or x1
// itself where `plain` is set.
template <bool Forward>
QUOR_TARGET_AVX2 inline void butterflies(V& x0, V& x1, V c, V s, V plain) noexcept
{
    const V a = mulK(x1, c);                             // (re c, im c)
    const V b = mulK(_mm256_shuffle_epi32(x1, 0xB1), s); // (im s, re s)
    const V t = select(plain, x1, _mm256_blend_epi32(sub(a, b), add(a, b), 0xAA));
    V y0 = add(x0, t);
    V y1 = sub(x0, t);
    if constexpr (Forward)
    {
        y0 = _mm256_srai_epi32(y0, 1);
        y1 = _mm256_srai_epi32(y1, 1);
    }
    x0 = y0;
    x1 = y1;
}

template <bool Forward>
QUOR_TARGET_AVX2 void stages(int32_t* z) noexcept
{
    const Twiddles& t = twiddles();
    const int32_t* sine = Forward ? t.forwardSine : t.inverseSine;
    const V all = _mm256_set1_epi32(-1);
    const V firstPair = _mm256_setr_epi32(-1, -1, 0, 0, 0, 0, 0, 0);
    V* v = reinterpret_cast<V*>(z);

    // Span 1: butterflies on neighbouring complex values, no products. Two vectors hold four
    // groups; 64-bit unpacking gathers their first and second members.
    for (int i = 0; i < 16; i += 2)
    {
        V x0 = _mm256_unpacklo_epi64(_mm256_loadu_si256(v + i), _mm256_loadu_si256(v + i + 1));
        V x1 = _mm256_unpackhi_epi64(_mm256_loadu_si256(v + i), _mm256_loadu_si256(v + i + 1));
        butterflies<Forward>(x0, x1, x1, x1, all);
        _mm256_storeu_si256(v + i, _mm256_unpacklo_epi64(x0, x1));
        _mm256_storeu_si256(v + i + 1, _mm256_unpackhi_epi64(x0, x1));
    }

    // Span 2: each vector is one group; two of them give the halves of two groups.
    {
        const int32_t* K = adpcm::cosineTable();
        const int32_t l = Forward ? K[32 + 32] : neg(K[32 + 32]);
        const V c = _mm256_setr_epi32(0, 0, K[32], K[32], 0, 0, K[32], K[32]);
        const V s = _mm256_setr_epi32(0, 0, l, l, 0, 0, l, l);
        const V plain = _mm256_setr_epi32(-1, -1, 0, 0, -1, -1, 0, 0);
        for (int i = 0; i < 16; i += 2)
        {
            const V a = _mm256_loadu_si256(v + i);
            const V b = _mm256_loadu_si256(v + i + 1);
            V x0 = _mm256_permute2x128_si256(a, b, 0x20);
            V x1 = _mm256_permute2x128_si256(a, b, 0x31);
            butterflies<Forward>(x0, x1, c, s, plain);
            _mm256_storeu_si256(v + i, _mm256_permute2x128_si256(x0, x1, 0x20));
            _mm256_storeu_si256(v + i + 1, _mm256_permute2x128_si256(x0, x1, 0x31));
        }
    }

    // Span 4 and more: four butterflies of one group per vector.
    for (int span = 4; span < 64; span <<= 1)
    {
        for (int group = 0; group < 64; group += 2 * span)
        {
            for (int j = 0; j < span; j += 4)
            {
                V* p0 = reinterpret_cast<V*>(z + 2 * (group + j));
                V* p1 = reinterpret_cast<V*>(z + 2 * (group + j + span));
                V x0 = _mm256_loadu_si256(p0);
                V x1 = _mm256_loadu_si256(p1);
                const int at = 2 * (span - 4 + j);
                const V c = _mm256_load_si256(reinterpret_cast<const V*>(t.cosine + at));
                const V s = _mm256_load_si256(reinterpret_cast<const V*>(sine + at));
                butterflies<Forward>(x0, x1, c, s, j == 0 ? firstPair : _mm256_setzero_si256());
                _mm256_storeu_si256(p0, x0);
                _mm256_storeu_si256(p1, x1);
            }
        }
    }
}

// The real split of the forward transform for k = 1..31, four k at a time: A = Z[k] with
// B = Z[64 - k], the B values loaded as a block and put in reverse order. Lanes hold (re, im).
QUOR_TARGET_AVX2 void forwardSplit(int32_t* z) noexcept
{
    const Twiddles& t = twiddles();
    const V reverse = _mm256_setr_epi32(6, 7, 4, 5, 2, 3, 0, 1);
    for (int k = 1; k < 32; k += 4)
    {
        V* pa = reinterpret_cast<V*>(z + 2 * k);
        V* pb = reinterpret_cast<V*>(z + 2 * (61 - k)); // Z[61 - k] .. Z[64 - k]
        const V a = _mm256_loadu_si256(pa);
        const V bLoaded = _mm256_loadu_si256(pb);
        const V b = _mm256_permutevar8x32_epi32(bLoaded, reverse);
        const V c = _mm256_loadu_si256(reinterpret_cast<const V*>(t.splitCosine + 2 * k));
        const V l = _mm256_loadu_si256(reinterpret_cast<const V*>(t.splitSine + 2 * k));
        const V sum = add(a, b);        // (e, w)
        const V backward = sub(b, a);   // (d, .)
        const V forward = sub(a, b);    // (., m)
        const V dw = _mm256_blend_epi32(backward, sum, 0xAA); // (d, w)
        const V pc = mulK(dw, c);                              // (d c, w c)
        const V pl = _mm256_shuffle_epi32(mulK(dw, l), 0xB1);  // (w l, d l)
        const V oq = _mm256_blend_epi32(add(pc, pl), sub(pc, pl), 0xAA); // (o, q)
        const V qo = _mm256_shuffle_epi32(oq, 0xB1);                     // (q, o)
        const V em = _mm256_blend_epi32(sum, forward, 0xAA);             // (e, m)
        V newA = _mm256_srai_epi32(add(em, qo), 1);                             // (e + q, m + o)
        V newB = _mm256_srai_epi32(_mm256_blend_epi32(sub(em, qo), sub(qo, em), 0xAA), 1); // (e - q, o - m)
        newB = _mm256_permutevar8x32_epi32(newB, reverse);
        if (k == 29)
        {
            // The fourth lane would be k = 32, which pairs with itself: left as it is.
            newA = _mm256_blend_epi32(newA, a, 0xC0);
            newB = _mm256_blend_epi32(newB, bLoaded, 0x03);
        }
        _mm256_storeu_si256(pa, newA);
        _mm256_storeu_si256(pb, newB);
    }
}

} // namespace avx
#endif

// Six radix-2 stages over 64 complex values held re/im interleaved in z.
template <bool Forward>
void radix2Stages(int32_t* z) noexcept
{
#if QUOR_HAVE_AVX2_PATH
    if (codecs::useAvx2())
    {
        avx::stages<Forward>(z);
        return;
    }
#endif
    for (int span = 1; span < 64; span <<= 1)
        radix2Stage<Forward>(z, span);
}

} // namespace

void adpcmForwardFft(const int32_t* x, int32_t* z) noexcept
{
    const uint8_t* rev = adpcm::bitReversal();
    const int32_t* K = adpcm::cosineTable();
    for (int i = 0; i < 64; ++i)
    {
        const int v = rev[i];
        z[2 * i] = x[v] >> 1;
        z[2 * i + 1] = x[v + 1] >> 1;
    }
    radix2Stages<true>(z);

    const int32_t r0 = z[0], i0 = z[1];
    z[0] = add(r0, i0);
    z[1] = sub(r0, i0);
    z[65] = neg(z[65]);
#if QUOR_HAVE_AVX2_PATH
    if (codecs::useAvx2())
    {
        avx::forwardSplit(z);
        return;
    }
#endif
    for (int k = 1; k < 32; ++k)
    {
        int32_t* A = z + 2 * k;
        int32_t* B = z + 2 * (64 - k);
        const int32_t c = K[k], l = K[k + 32];
        const int32_t w = add(A[1], B[1]);
        const int32_t d = sub(B[0], A[0]);
        const int32_t g = mulK(w, c);
        const int32_t hh = mulK(d, l);
        const int32_t e = add(A[0], B[0]);
        const int32_t q = sub(g, hh);
        const int32_t m = sub(A[1], B[1]);
        const int32_t o = add(mulK(d, c), mulK(w, l));
        A[0] = add(e, q) >> 1;
        A[1] = add(m, o) >> 1;
        B[0] = sub(e, q) >> 1;
        B[1] = sub(o, m) >> 1;
    }
}

void adpcmInverseFft(const int32_t* z, int32_t* x) noexcept
{
    const uint8_t* rev = adpcm::bitReversal(); // 2 * reverse6(k): the re slot of element reverse6(k)
    const int32_t* K = adpcm::cosineTable();
    x[0] = add(z[0], z[1]);
    x[1] = sub(z[0], z[1]);
    x[rev[32]] = shlSat(z[64], 1);
    x[rev[32] + 1] = neg(shlSat(z[65], 1));
    for (int k = 1; k < 32; ++k)
    {
        const int32_t* A = z + 2 * k;
        const int32_t* B = z + 2 * (64 - k);
        const int32_t c = K[k], s = neg(K[k + 32]);
        const int32_t t = add(B[0], A[0]);
        const int32_t v = sub(A[0], B[0]);
        const int32_t w = add(B[1], A[1]);
        const int32_t a = add(mulK(v, s), mulK(w, c));
        const int32_t m = sub(mulK(v, c), mulK(w, s));
        const int32_t g = sub(A[1], B[1]);
        int32_t* ek = x + rev[k];
        int32_t* en = x + rev[64 - k];
        ek[0] = sub(t, a);
        ek[1] = add(m, g);
        en[0] = add(a, t);
        en[1] = sub(m, g);
    }
    radix2Stages<false>(x);
}

namespace {

// Rescales a block from exponent `from` to exponent `to`.
void rescale(int32_t* v, int n, int from, int to) noexcept
{
    const int d = to - from;
    if (d > 0)
    {
        for (int i = 0; i < n; ++i)
            v[i] = shlSat(v[i], d);
    }
    else if (d < 0)
    {
        const int shift = std::min(-d, 31);
        const int32_t half = static_cast<int32_t>(int64_t{1} << (shift - 1));
        for (int i = 0; i < n; ++i)
            v[i] = add(v[i], half) >> shift;
    }
}

int32_t maxOf(const int32_t* v, int n) noexcept
{
    return *std::max_element(v, v + n);
}

} // namespace

int adpcm_update_predictor(const AdpcmParameters& prm, AdpcmDecoderContext& state,
                           AdpcmScratch& scratch) noexcept
{
    if (state.framesReady != 1)
        return -1;

    int32_t* x = state.history[state.historyWriting ^ 1];
    int32_t* out = state.sets[state.target ^ 1];
    const int32_t* w = adpcm::taper();

    int32_t peak = 0;
    for (int i = 0; i < kAdpcmPeriod; ++i)
        peak = std::max(peak, absSat(x[i]));
    if (peak < prm.silenceThreshold)
    {
        std::fill(out, out + kAdpcmOrder, 0);
        out[0] = 0x1FFFFFFF;
        state.framesReady = 0;
        return 0;
    }

    const int b = norm(peak);
    for (int i = 0; i < kAdpcmPeriod; ++i)
        x[i] = shlSat(x[i], b);

    int32_t* X = scratch.x;
    int32_t* Z = scratch.z;
    int32_t* s = scratch.s;
    int32_t* t = scratch.t;
    int32_t* c = state.spectrum;

    // Power spectrum over six tapered sub-blocks.
    std::fill(s, s + kAdpcmBins, 0);
    for (int block = 0; block < 6; ++block)
    {
        const int32_t* xb = x + 48 * block;
        for (int j = 0; j < 15; ++j)
            X[j] = mul(w[j], xb[j]);
        for (int j = 15; j <= 32; ++j)
            X[j] = xb[j];
        for (int j = 0; j < 15; ++j)
            X[33 + j] = mul(w[14 - j], xb[33 + j]);
        std::fill(X + 48, X + 128, 0);
        adpcmForwardFft(X, Z);
        s[0] = add(s[0], mul(Z[0], Z[0]));
        s[64] = add(s[64], mul(Z[1], Z[1]));
        for (int k = 1; k < 64; ++k)
            s[k] = add(s[k], add(mul(Z[2 * k], Z[2 * k]), mul(Z[2 * k + 1], Z[2 * k + 1])));
    }

    // Common block exponent of the new and the running spectrum.
    const int32_t maxS = maxOf(s, kAdpcmBins);
    const int32_t maxC = maxOf(c, kAdpcmBins);
    const int ns = maxS == 0 ? 0 : norm(maxS);
    const int nc = maxC == 0 ? 0 : norm(maxC);
    const int e = std::max(0, std::min(ns + 2 * b, nc + state.spectrumExponent) - 1);
    rescale(s, kAdpcmBins, 2 * b, e);
    rescale(c, kAdpcmBins, state.spectrumExponent, e);
    state.spectrumExponent = e;

    // Running spectrum.
    const int32_t g = shlSat(static_cast<int32_t>((prm.spectrumSmoothing >> 4) * 6), 4);
    const int32_t h = sub(kMax, g);
    for (int k = 0; k < kAdpcmBins; ++k)
        c[k] = add(mul(g, s[k]), mul(h, c[k]));

    // Smoothing across frequency.
    for (int k = 0; k < kAdpcmBins; ++k)
    {
        const int32_t prev = c[k == 0 ? 0 : k - 1];
        const int32_t next = c[k == 64 ? 64 : k + 1];
        s[k] = add(add(add(next, 1) >> 1, add(add(prev, 1) >> 1, c[k])), 1) >> 1;
    }

    // Floor at 1e-4 of the peak and the envelope.
    const int32_t m = maxOf(s, kAdpcmBins);
    const int sh = m == 0 ? 0 : norm(m);
    const int32_t floor = mul(shlSat(m, sh), prm.spectralFloor);
    const int x0 = floor == 0 ? 7 : 7 + norm(floor) / 2;
    for (int k = 0; k < kAdpcmBins; ++k)
    {
        const int32_t u = shlSat(add(s[k], 1), sh);
        const int32_t f = std::min(floor, shlSat(u, prm.floorShift));
        const int32_t v = std::max(u, f);
        t[k] = q31InverseSqrt(add(mul(prm.spectralCompression, sub(v, f)), f), x0);
    }

    // Log envelope, evenly extended, and its cepstrum.
    for (int k = 0; k < kAdpcmBins; ++k)
        X[k] = mul(q31Log2(t[k], 6), 0x58B90BFA);
    for (int j = 0; j <= 62; ++j)
        X[65 + j] = X[63 - j];
    adpcmForwardFft(X, Z);
    Z[0] = 200;
    for (int k = 1; k < 64; ++k)
    {
        const int32_t re = Z[2 * k];
        Z[2 * k] = Z[2 * k + 1];
        Z[2 * k + 1] = negWrap(re);
    }
    adpcmInverseFft(Z, X);

    // Minimum-phase spectrum and its impulse response.
    const int32_t* N = adpcm::sineTable();
    Z[0] = t[0];
    Z[1] = t[64];
    for (int k = 1; k < 64; ++k)
    {
        int a = add(mul(X[k], prm.phaseScale), 0x10000) >> 17;
        a %= 720;
        if (a < 0)
            a += 720;
        Z[2 * k] = mul(t[k], N[a + 180]);
        Z[2 * k + 1] = neg(mul(t[k], N[a]));
    }
    for (int i = 0; i < 128; ++i)
        Z[i] >>= 8;
    adpcmInverseFft(Z, X);

    // Normalised coefficients.
    const int n = X[0] == 0 ? 1 : norm(X[0]) + 1;
    const int32_t r = q31Reciprocal(n + 2 >= 31 ? 0 : (kMax >> (n + 2)), X[0]);
    for (int i = 0; i < kAdpcmOrder; ++i)
        out[i] = neg(shlSat(mul(r, X[i + 1]), n));
    for (int j = 0; j < 15; ++j)
        out[25 + j] = mul(out[25 + j], w[14 - j]);

    --state.framesReady;
    return 0;
}

} // namespace quor
