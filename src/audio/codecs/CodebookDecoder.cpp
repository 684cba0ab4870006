#include "audio/codecs/CodebookDecoder.h"
#include "audio/codecs/Avx2FixedPoint.h"
#include "audio/codecs/CpuFeatures.h"

#include <atomic>
#include <cstring>

namespace quor {
namespace {

constexpr int32_t kMax = 0x7FFFFFFF;
constexpr int32_t kMin = static_cast<int32_t>(0x80000000u);

inline int32_t sat(int64_t v) noexcept { return v > kMax ? kMax : (v < kMin ? kMin : static_cast<int32_t>(v)); }

// Product rounded to nearest (halves upwards), kept to 32 bits.
inline int32_t rnd(int64_t p) noexcept
{
    return static_cast<int32_t>(static_cast<uint32_t>((p >> 31) + ((p >> 30) & 1)));
}

inline int32_t mulr(int32_t a, int32_t b) noexcept
{
    if (a == kMin && b == kMin) [[unlikely]]
        return kMax;
    return rnd(static_cast<int64_t>(a) * b);
}

// mulr with a constant that is never the negative bound: no special case needed.
inline int32_t mulrC(int32_t a, int32_t c) noexcept
{
    return rnd(static_cast<int64_t>(a) * c);
}

// sh for a shift known to lie in 0..31.
inline int32_t shUp(int32_t x, int s) noexcept
{
    return s == 0 ? x : sat(static_cast<int64_t>(x) * (int64_t{1} << s));
}

inline int32_t add(int32_t a, int32_t b) noexcept { return sat(static_cast<int64_t>(a) + b); }
inline int32_t sub(int32_t a, int32_t b) noexcept { return sat(static_cast<int64_t>(a) - b); }
inline int32_t absSat(int32_t x) noexcept { return x == kMin ? kMax : (x < 0 ? -x : x); }

inline int32_t sh(int32_t x, int s) noexcept
{
    if (s > 31)
        s = 32;
    else if (s < -31)
        s = -32;
    if (s >= 0)
    {
        if (x == 0 || s == 0)
            return x;
        if (s >= 32)
            return x > 0 ? kMax : kMin;
        return sat(static_cast<int64_t>(x) * (int64_t{1} << s));
    }
    return -s >= 32 ? (x >> 31) : (x >> -s);
}

// Doublings that bring |x| above 2^30 - 1; 31 for 0 and -1.
inline int norm(int32_t x) noexcept
{
    if (x == 0 || x == -1)
        return 31;
    const uint64_t m = static_cast<uint64_t>(x < 0 ? -static_cast<int64_t>(x) : x);
    const int s = __builtin_clzll(m) - 33;
    return s > 0 ? s : 0;
}

constexpr int32_t kCodebook[8] = { 58258547,  161277632, 279810140, 422950662,
                                   536892386, 704916876, 932899108, 1446867107 };

struct Segment
{
    int32_t base;
    int32_t slope;
};

constexpr Segment kLog[32] = {
    { 0, 744809 },        { 744809, 722573 },   { 1467382, 701626 },  { 2169008, 681859 },
    { 2850868, 663175 },  { 3514044, 645489 },  { 4159533, 628721 },  { 4788254, 612802 },
    { 5401057, 597670 },  { 5998727, 583266 },  { 6581993, 569541 },  { 7151536, 556447 },
    { 7707983, 543942 },  { 8251925, 531986 },  { 8783912, 520544 },  { 9304457, 509585 },
    { 9814042, 499077 },  { 10313119, 488994 }, { 10802114, 479310 }, { 11281424, 470003 },
    { 11751428, 461050 }, { 12212479, 452431 }, { 12664910, 444130 }, { 13109040, 436127 },
    { 13545167, 428407 }, { 13973575, 420956 }, { 14394532, 413760 }, { 14808292, 406806 },
    { 15215099, 400081 }, { 15615180, 393576 }, { 16008757, 387278 }, { 16396035, 381179 },
};

constexpr Segment kExp[32] = {
    { 8388608, 183686 },  { 8572295, 187708 },  { 8760003, 191819 },  { 8951822, 196019 },
    { 9147842, 200311 },  { 9348154, 204697 },  { 9552851, 209180 },  { 9762031, 213760 },
    { 9975793, 218441 },  { 10194234, 223224 }, { 10417458, 228112 }, { 10645571, 233107 },
    { 10878679, 238212 }, { 11116890, 243428 }, { 11360319, 248758 }, { 11609076, 254205 },
    { 11863283, 259772 }, { 12123055, 265460 }, { 12388516, 271273 }, { 12659788, 277213 },
    { 12937001, 283283 }, { 13220285, 289486 }, { 13509772, 295825 }, { 13805596, 302303 },
    { 14107900, 308922 }, { 14416822, 315687 }, { 14732511, 322599 }, { 15055110, 329664 },
    { 15384774, 336882 }, { 15721657, 344259 }, { 16065917, 351797 }, { 16417715, 359501 },
};

constexpr int32_t kLeak1[kCodebookStages] = { 0x7CCCCCCC, 0x7C28F5C2, 0x7B851EB8, 0x7AE147AE, 0x7A3D70A4,
                                              0x7999999A, 0x78F5C290, 0x7851EB86, 0x77AE147C, 0x770A3D72,
                                              0x76666668, 0x75C28F5E, 0x751EB854 };
constexpr int32_t kLeak2 = 0x770A3D70;

std::atomic<uint32_t> ditherState{ 1 };

inline uint32_t ditherAfter(uint32_t state) noexcept
{
    return (state >> 1) ^ ((state & 1u) ? 0xEDB88320u : 0u);
}

// Takes the next `count` values of the process-wide sequence in one step and returns the state
// they follow; a decoder then draws them with nextDither, one per sample, in order.
uint32_t takeDither(int count) noexcept
{
    uint32_t old = ditherState.load(std::memory_order_relaxed);
    uint32_t last;
    do
    {
        last = old;
        for (int i = 0; i < count; ++i)
            last = ditherAfter(last);
    } while (!ditherState.compare_exchange_weak(old, last, std::memory_order_relaxed));
    return old;
}

inline int32_t nextDither(uint32_t& taken) noexcept
{
    taken = ditherAfter(taken);
    return static_cast<int32_t>(taken) >> 22;
}

inline int32_t divideSaturated(int32_t a, int32_t b) noexcept
{
    if (b <= 0)
        return 0;
    if (absSat(a) >= b)
        return a >= 0 ? kMax : kMin;
    if (b < (1 << 30))
    {
        // Doubling both until b reaches 2^30; |a| < b, so a cannot overflow.
        const int shift = __builtin_clz(static_cast<uint32_t>(b)) - 1;
        a = static_cast<int32_t>(static_cast<uint32_t>(a) << shift);
        b <<= shift;
    }
    const int32_t x0 = static_cast<int32_t>(0xBFFFFFFFu - static_cast<uint32_t>(b));
    const int32_t x1 = static_cast<int32_t>(static_cast<uint32_t>(x0) - static_cast<uint32_t>(mulr(mulr(x0, x0), b)));
    const int32_t twoX1 = static_cast<int32_t>(static_cast<uint32_t>(x1) * 2u);
    const int32_t x2 = static_cast<int32_t>(static_cast<uint32_t>(twoX1)
                                            - static_cast<uint32_t>(mulr(mulr(twoX1, twoX1), b)));
    if (x2 == kMin && a == kMin)
        return -4;
    return sh(mulr(x2, a), 2);
}

// The 13-stage lattice for one sample with input G: new errors, energies, reflection
// coefficients, contributions and the next prediction P0.
void latticePortable(CodebookDecoderContext& c, int32_t G) noexcept
{
    c.backward[0] = c.forward[0] = G;
    c.prediction = 0;
    for (int j = 1; j <= kCodebookStages; ++j)
    {
        // The leak factors and the fixed gains are never the negative bound, and the energy
        // exponent stays within 0..17.
        const int32_t l1 = c.leak1[j - 1];
        const int32_t l2 = c.leak2[j - 1];
        const int s = c.energyExponent[j];
        const int32_t fPrev = c.forward[j - 1];
        const int32_t bd = c.delayedBackward[j];
        const int32_t leakedBd = mulrC(bd, l1);
        c.forward[j] = sub(fPrev, c.contribution[j]);
        c.backward[j] = sub(leakedBd, mulr(c.reflection[j], fPrev));
        const int32_t F = shUp(fPrev, s);
        const int32_t D = shUp(bd, s);
        int32_t E = add(rnd(static_cast<int64_t>(c.energy[j]) * 0x7FD3C50E),
                        mulrC(add(mulr(F, F), mulr(D, D)), 0x002C3AF1));
        const int32_t P = mulrC(mulr(shUp(c.forward[j], s), shUp(leakedBd, s)), l2);
        const int32_t gradient = add(mulr(F, shUp(c.backward[j], s)), P);
        int32_t d;
        if (absSat(gradient) < E)
            d = mulrC(divideSaturated(gradient, E), 0x002C3AF1);
        else
            d = divideSaturated(mulrC(gradient, 0x002C3AF1), E);
        c.reflection[j] = add(c.reflection[j], d);
        const int a = norm(E);
        int iNew = s + (a >> 1) - 5;
        iNew = iNew < 0 ? 0 : (iNew > 17 ? 17 : iNew);
        E = sh(E, 2 * (iNew - s));
        c.energy[j] = E;
        c.energyExponent[j] = iNew;
        c.contribution[j] = mulrC(mulr(c.reflection[j], c.backward[j - 1]), l1);
        c.prediction = add(c.prediction, c.contribution[j]);
        c.delayedBackward[j] = c.backward[j - 1];
    }
}

// The portable lattice with its state in the context, in the form the decoding loop drives.
class LatticePortable
{
public:
    explicit LatticePortable(CodebookDecoderContext& c) noexcept : context(c) {}
    int32_t run(int32_t G) noexcept
    {
        latticePortable(context, G);
        return context.prediction;
    }
    int32_t reflection(int j) const noexcept { return context.reflection[j]; }
    void setReflection(int j, int32_t value) noexcept { context.reflection[j] = value; }
    void store(CodebookDecoderContext&) const noexcept {}

private:
    CodebookDecoderContext& context;
};

#if QUOR_HAVE_AVX2_PATH
// The same lattice with the stages side by side in vector lanes. Within one sample the stages
// depend on each other only through the forward errors (which use last sample's contributions)
// and through b_{j-1}; both are formed first, so every other step runs on all 13 stages at once.
// Each helper gives, lane by lane, exactly the integer its scalar namesake gives.
namespace avx {

using avx2::add;
using avx2::boundOf;
using avx2::select;
using avx2::splat;
using avx2::sub;
using avx2::V;

QUOR_TARGET_AVX2 inline V mulrC(V a, V b) noexcept
{
    return avx2::mulRounded(a, b);
}

QUOR_TARGET_AVX2 inline V mulr(V a, V b) noexcept
{
    const V r = mulrC(a, b);
    return _mm256_xor_si256(r, _mm256_cmpeq_epi32(r, splat(kMin)));
}

QUOR_TARGET_AVX2 inline V absSat(V x) noexcept
{
    const V m = _mm256_abs_epi32(x);
    return _mm256_xor_si256(m, _mm256_cmpeq_epi32(m, splat(kMin)));
}

// Left shift by 0..31 per lane, saturating: the bound of x's sign where bits were lost.
QUOR_TARGET_AVX2 inline V shUp(V x, V s) noexcept
{
    const V r = _mm256_sllv_epi32(x, s);
    return select(_mm256_cmpeq_epi32(_mm256_srav_epi32(r, s), x), r, boundOf(x));
}

// The same for a fixed shift.
template <int s>
QUOR_TARGET_AVX2 inline V shUpBy(V x) noexcept
{
    const V r = _mm256_slli_epi32(x, s);
    return select(_mm256_cmpeq_epi32(_mm256_srai_epi32(r, s), x), r, boundOf(x));
}

// sh(x, s) for any s: left with saturation, or right arithmetically.
QUOR_TARGET_AVX2 inline V sh(V x, V s) noexcept
{
    const V zero = _mm256_setzero_si256();
    const V left = _mm256_max_epi32(s, zero);
    const V right = _mm256_max_epi32(_mm256_sub_epi32(zero, s), zero);
    const V r = _mm256_sllv_epi32(x, left); // 0 for shifts of 32 and more
    return select(_mm256_cmpeq_epi32(_mm256_srav_epi32(r, left), x), _mm256_srav_epi32(r, right), boundOf(x));
}

// norm(x) as in the scalar code: max(30 - floor(log2 |x|), 0); 31 for 0 and -1.
QUOR_TARGET_AVX2 inline V norm(V x) noexcept
{
    const V m = _mm256_abs_epi32(x); // |-2^31| reads as 2^31 unsigned
    // The top bit of |x| with the bit below it cleared: the conversion to float cannot round
    // that up to the next power of two, so its exponent is floor(log2 |x|).
    const V top = _mm256_andnot_si256(_mm256_srli_epi32(m, 1), m);
    const V exponent = _mm256_and_si256(_mm256_srli_epi32(_mm256_castps_si256(_mm256_cvtepi32_ps(top)), 23),
                                        splat(0xFF));
    const V n = _mm256_max_epi32(_mm256_sub_epi32(splat(30 + 127), exponent), _mm256_setzero_si256());
    const V special = _mm256_or_si256(_mm256_cmpeq_epi32(x, _mm256_setzero_si256()), _mm256_cmpeq_epi32(x, splat(-1)));
    return select(special, splat(31), n);
}

// divideSaturated(a, b), given normB = norm(b). Only lanes with b > 0 and |a| < b run the
// iteration; there the doubled b lies in [2^30, 2^31 - 1], so x0 and b are positive, a square
// is never the negative bound, and (for every such b) neither is x2: the products that can meet
// (-2^31)^2 are only the square of twoX1 (which is -2^31 for one b).
QUOR_TARGET_AVX2 inline V divideSaturated(V a, V b, V normB) noexcept
{
    const V zero = _mm256_setzero_si256();
    const V positive = _mm256_cmpgt_epi32(b, zero);
    const V fits = _mm256_cmpgt_epi32(b, absSat(a)); // |a| < b
    // Doubling both until b reaches 2^30 is a shift by norm(b) when b > 0.
    const V an = _mm256_sllv_epi32(a, normB);
    const V bn = _mm256_sllv_epi32(b, normB);
    const V x0 = _mm256_sub_epi32(splat(static_cast<int32_t>(0xBFFFFFFFu)), bn);
    const V x1 = _mm256_sub_epi32(x0, mulrC(mulrC(x0, x0), bn));
    const V twoX1 = _mm256_add_epi32(x1, x1);
    const V x2 = _mm256_sub_epi32(twoX1, mulrC(mulr(twoX1, twoX1), bn));
    const V r = shUpBy<2>(mulrC(x2, an));
    return _mm256_and_si256(select(fits, r, boundOf(a)), positive);
}

// x moved up by n lanes (1, 2 or 4) across the whole vector, zeros shifted in at lane 0.
template <int n>
QUOR_TARGET_AVX2 inline V shiftUp(V x) noexcept
{
    const V low = _mm256_permute2x128_si256(x, x, 0x08); // [0, low half of x]
    if constexpr (n == 4)
        return low;
    else
        return _mm256_alignr_epi8(x, low, 16 - 4 * n);
}

// Lane 0 from lane 0 of `first`, lanes 1..7 from lanes 0..6 of x.
QUOR_TARGET_AVX2 inline V shiftIn(V x, V first) noexcept
{
    return _mm256_blend_epi32(shiftUp<1>(x), first, 0x01);
}

QUOR_TARGET_AVX2 inline V lane7(V x) noexcept
{
    return _mm256_permutevar8x32_epi32(x, splat(7));
}

// Running sums of the lanes, wrapping.
QUOR_TARGET_AVX2 inline V prefixSum(V x) noexcept
{
    x = _mm256_add_epi32(x, shiftUp<1>(x));
    x = _mm256_add_epi32(x, shiftUp<2>(x));
    return _mm256_add_epi32(x, shiftUp<4>(x));
}

// True when a lane of `live` flags a step x = before - c (subtract) or x = before + c (add)
// that wrapped around instead of saturating.
template <bool subtract>
QUOR_TARGET_AVX2 inline bool anyWrapped(V before, V c, V x, V live) noexcept
{
    const V wrapped = subtract ? _mm256_and_si256(_mm256_xor_si256(before, c), _mm256_xor_si256(before, x))
                               : _mm256_andnot_si256(_mm256_xor_si256(before, c), _mm256_xor_si256(before, x));
    return _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_and_si256(wrapped, live))) != 0;
}

QUOR_TARGET_AVX2 inline V load(const int32_t* p) noexcept
{
    return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
}

QUOR_TARGET_AVX2 inline void store(int32_t* p, V v) noexcept
{
    _mm256_storeu_si256(reinterpret_cast<V*>(p), v);
}

} // namespace avx

// The lattice with its state held in vector registers over a run of samples: loaded from the
// context when a payload starts and written back when it ends. Stages 1..8 are in the first
// vector, 9..16 in the second; the three lanes past stage 13 are computed on whatever they hold
// (nothing in stages 1..13 reads them) and written back as zero.
class LatticeAvx2
{
public:
    using V = avx::V;

    QUOR_TARGET_AVX2 explicit LatticeAvx2(const CodebookDecoderContext& c) noexcept
    {
        for (int h = 0; h < 2; ++h)
        {
            const int j = 1 + 8 * h;
            k[h] = avx::load(c.reflection + j);
            e[h] = avx::load(c.energy + j);
            s[h] = avx::load(c.energyExponent + j);
            bd[h] = avx::load(c.delayedBackward + j);
            l1[h] = avx::load(c.leak1 + j - 1);
            l2[h] = avx::load(c.leak2 + j - 1);
            old[h] = avx::load(c.contribution + j);
        }
        oldSums[0] = avx::prefixSum(old[0]);
        oldSums[1] = _mm256_add_epi32(avx::prefixSum(old[1]), avx::lane7(oldSums[0]));
    }

    // One sample with input G; returns the next prediction P0, the contributions summed with
    // saturation in stage order.
    QUOR_TARGET_AVX2 int32_t run(int32_t G) noexcept
    {
        const V live[2] = { avx::splat(-1), _mm256_setr_epi32(-1, -1, -1, -1, -1, 0, 0, 0) };
        const V g = avx::splat(G);

        // Forward errors f_j = f_{j-1} - c_j from f_0 = G, with last sample's contributions: G
        // minus their running sums, unless a step on the way had to saturate.
        V fPrev[2];
        fCur[0] = _mm256_sub_epi32(g, oldSums[0]);
        fCur[1] = _mm256_sub_epi32(g, oldSums[1]);
        fPrev[0] = avx::shiftIn(fCur[0], g);
        fPrev[1] = avx::shiftIn(fCur[1], avx::lane7(fCur[0]));
        if (avx::anyWrapped<true>(fPrev[0], old[0], fCur[0], live[0])
            || avx::anyWrapped<true>(fPrev[1], old[1], fCur[1], live[1])) [[unlikely]]
        {
            alignas(32) int32_t c[kCodebookSlots];
            avx::store(c + 1, old[0]);
            avx::store(c + 9, old[1]);
            alignas(32) int32_t f[kCodebookSlots];
            f[0] = G;
            for (int j = 1; j < kCodebookSlots; ++j)
                f[j] = sub(f[j - 1], c[j]);
            fCur[0] = avx::load(f + 1);
            fCur[1] = avx::load(f + 9);
            fPrev[0] = avx::load(f);
            fPrev[1] = avx::load(f + 8);
        }

        // Backward errors b_j, and b_{j-1} beside them.
        V leakedBd[2];
        for (int h = 0; h < 2; ++h)
        {
            leakedBd[h] = avx::mulrC(bd[h], l1[h]);
            bCur[h] = avx::sub(leakedBd[h], avx::mulr(k[h], fPrev[h]));
        }
        const V bPrev[2] = { avx::shiftIn(bCur[0], g), avx::shiftIn(bCur[1], avx::lane7(bCur[0])) };

        const V energyDecay = avx::splat(0x7FD3C50E);
        const V gain = avx::splat(0x002C3AF1);
        for (int h = 0; h < 2; ++h)
        {
            const V F = avx::shUp(fPrev[h], s[h]);
            const V D = avx::shUp(bd[h], s[h]);
            V E = avx::add(avx::mulrC(e[h], energyDecay),
                           avx::mulrC(avx::add(avx::mulr(F, F), avx::mulr(D, D)), gain));
            const V P = avx::mulrC(avx::mulr(avx::shUp(fCur[h], s[h]), avx::shUp(leakedBd[h], s[h])), l2[h]);
            const V gradient = avx::add(avx::mulr(F, avx::shUp(bCur[h], s[h])), P);
            // One division per stage: its input and its output scaling depend on |gradient| < E.
            const V small = _mm256_cmpgt_epi32(E, avx::absSat(gradient));
            const V a = avx::norm(E);
            const V q = avx::divideSaturated(avx::select(small, gradient, avx::mulrC(gradient, gain)), E, a);
            const V d = avx::select(small, avx::mulrC(q, gain), q);
            k[h] = avx::add(k[h], d);
            V iNew = _mm256_sub_epi32(_mm256_add_epi32(s[h], _mm256_srai_epi32(a, 1)), avx::splat(5));
            iNew = _mm256_min_epi32(_mm256_max_epi32(iNew, _mm256_setzero_si256()), avx::splat(17));
            e[h] = avx::sh(E, _mm256_slli_epi32(_mm256_sub_epi32(iNew, s[h]), 1));
            s[h] = iNew;
            old[h] = avx::mulrC(avx::mulr(k[h], bPrev[h]), l1[h]);
            bd[h] = bPrev[h];
        }
        lastG = G;

        // The prediction: the last running sum, unless a step on the way had to saturate. The
        // running sums serve the next sample's forward errors as well.
        oldSums[0] = avx::prefixSum(old[0]);
        oldSums[1] = _mm256_add_epi32(avx::prefixSum(old[1]), avx::lane7(oldSums[0]));
        const V zero = _mm256_setzero_si256();
        if (avx::anyWrapped<false>(avx::shiftIn(oldSums[0], zero), old[0], oldSums[0], live[0])
            || avx::anyWrapped<false>(avx::shiftIn(oldSums[1], avx::lane7(oldSums[0])), old[1], oldSums[1], live[1]))
            [[unlikely]]
        {
            alignas(32) int32_t c[kCodebookSlots];
            avx::store(c + 1, old[0]);
            avx::store(c + 9, old[1]);
            int32_t prediction = 0;
            for (int j = 1; j <= kCodebookStages; ++j)
                prediction = add(prediction, c[j]);
            return prediction;
        }
        return _mm256_extract_epi32(oldSums[1], 4);
    }

    // The reflection coefficient of stage j (1..13), which a block header may replace.
    QUOR_TARGET_AVX2 int32_t reflection(int j) const noexcept
    {
        alignas(32) int32_t all[16];
        avx::store(all, k[0]);
        avx::store(all + 8, k[1]);
        return all[j - 1];
    }

    QUOR_TARGET_AVX2 void setReflection(int j, int32_t value) noexcept
    {
        alignas(32) int32_t all[16];
        avx::store(all, k[0]);
        avx::store(all + 8, k[1]);
        all[j - 1] = value;
        k[0] = avx::load(all);
        k[1] = avx::load(all + 8);
    }

    // Writes the state back after `run` was called at least once.
    QUOR_TARGET_AVX2 void store(CodebookDecoderContext& c) const noexcept
    {
        const V live[2] = { avx::splat(-1), _mm256_setr_epi32(-1, -1, -1, -1, -1, 0, 0, 0) };
        for (int h = 0; h < 2; ++h)
        {
            const int j = 1 + 8 * h;
            avx::store(c.reflection + j, _mm256_and_si256(k[h], live[h]));
            avx::store(c.energy + j, _mm256_and_si256(e[h], live[h]));
            avx::store(c.energyExponent + j, _mm256_and_si256(s[h], live[h]));
            avx::store(c.contribution + j, _mm256_and_si256(old[h], live[h]));
            avx::store(c.delayedBackward + j, _mm256_and_si256(bd[h], live[h]));
            avx::store(c.forward + j, _mm256_and_si256(fCur[h], live[h]));
            avx::store(c.backward + j, _mm256_and_si256(bCur[h], live[h]));
        }
        c.forward[0] = c.backward[0] = lastG;
    }

private:
    // Per stage: reflection coefficients, energies and their exponents, delayed backward errors,
    // leak factors, and the contributions with their running sums.
    V k[2], e[2], s[2], bd[2], l1[2], l2[2], old[2], oldSums[2];
    // The last sample's errors, kept for the context.
    V fCur[2], bCur[2];
    int32_t lastG = 0;
};
#endif

void initState(CodebookDecoderContext& c) noexcept
{
    std::memset(&c, 0, sizeof(c));
    c.step = 0x09D38A76;
    c.stepExponent = 16;
}

} // namespace

void resetCodebookDitherForTesting() noexcept
{
    ditherState.store(1);
}

uint32_t codebookDitherStateForTesting() noexcept
{
    return ditherState.load();
}

void setCodebookDitherStateForTesting(uint32_t state) noexcept
{
    ditherState.store(state);
}

int32_t q31DivideSaturated(int32_t a, int32_t b) noexcept
{
    return divideSaturated(a, b);
}

int codebookDecoderInit(int mode, int32_t sampleRate, int bits, CodebookDecoderContext* context) noexcept
{
    if (context == nullptr)
        return 1;
    initState(*context);
    const bool modeOk = mode == 1 || mode == 2;
    if (modeOk)
    {
        context->mode = static_cast<uint8_t>(mode);
        context->sampleRate = sampleRate;
    }
    if (bits == 8)
        context->bitsPerCode = 8;
    if (!modeOk)
        return 1;
    return bits == 8 ? 0 : 2;
}

namespace {

// The leak factors are set by the first decode after set-up.
void setLeaksOnce(CodebookDecoderContext& c) noexcept
{
    if (c.leak1[0] == 0)
    {
        std::memcpy(c.leak1, kLeak1, sizeof(kLeak1));
        for (int j = 0; j < kCodebookStages; ++j)
            c.leak2[j] = kLeak2;
    }
}

template <class Lattice>
inline int32_t decodeCode(int code, const CodebookBlockHeader* header, CodebookDecoderContext& c, uint32_t& dither,
                          Lattice& lattice) noexcept
{
    if (header != nullptr && (header->flags & 1))
        c.refreshCounter = 0;

    // Step size in the log domain.
    const int i = norm(c.step);
    const int32_t x = sh(c.step, i);
    const int32_t y = static_cast<int32_t>(static_cast<uint32_t>(x) - 0x40000000u);
    int index = y >> 25;
    index = index < 0 ? 0 : (index > 31 ? 31 : index);
    const int32_t fraction = static_cast<int32_t>((static_cast<uint32_t>(y) << 6) & 0x7FFFFFC0u);
    const int32_t L = static_cast<int32_t>(static_cast<int64_t>(kLog[index].base)
                                           + rnd(static_cast<int64_t>(fraction) * kLog[index].slope)
                                           - static_cast<int64_t>(i) * (1 << 24));
    int32_t A = sub(L, sat(static_cast<int64_t>(c.stepExponent) * (1 << 24)));
    int32_t q = A >> 21;
    if (q <= -128)
        q = -127;
    if (header != nullptr)
    {
        const int diff = static_cast<int>(header->step) - static_cast<int>(static_cast<uint8_t>(q & 0xFF));
        if (diff >= 2 || diff <= -2)
            A = static_cast<int32_t>(0xE0000000u | (static_cast<uint32_t>(header->step) << 21));
    }
    A = mulr(A, 0x7FBE76C8);
    int32_t w = -3 - (A >> 24);
    if (w < 0)
        w = 0;
    const int32_t B = add(A, sat(static_cast<int64_t>(w) * (1 << 24)));
    const Segment& e = kExp[(B >> 19) & 31];
    const int32_t mant = static_cast<int32_t>((static_cast<uint32_t>(B) << 12) & 0x7FFFF000u);
    c.step = sh(static_cast<int32_t>(e.base + static_cast<int64_t>(rnd(static_cast<int64_t>(mant) * e.slope))),
                (B >> 24) + 7);
    c.stepExponent = w;

    c.dither = nextDither(dither);

    if (header != nullptr)
    {
        if (header->reflection != 0x80 && c.refreshCounter != 0)
        {
            const int32_t k = lattice.reflection(c.refreshCounter);
            const auto top = static_cast<uint8_t>(static_cast<uint32_t>(k) >> 24);
            const int diff = static_cast<int8_t>(static_cast<uint8_t>(header->reflection - top));
            if ((diff >= 2 || diff <= -2) && diff != -128)
                lattice.setReflection(c.refreshCounter, static_cast<int32_t>(static_cast<uint32_t>(header->reflection) << 24));
        }
        else
        {
            c.refreshCounter = 0;
        }
        c.refreshCounter = (c.refreshCounter + 1) % 14;
    }

    int32_t m = kCodebook[code & 7];
    if (code & 8)
        m = -m;
    const int32_t h = sh(mulr(c.step, m), 2 - w);
    const int32_t G = add(h, c.prediction);

    // Step adaptation towards the new magnitude.
    const int32_t g = sh(absSat(h), w);
    if (c.step > g)
        c.step = add(rnd(static_cast<int64_t>(g) * 0x08FAF5D5), rnd(static_cast<int64_t>(c.step) * 0x77050A2A));
    else
        c.step = add(rnd(static_cast<int64_t>(g) * 0x74A11086), rnd(static_cast<int64_t>(c.step) * 0x0B5EEF79));
    const int32_t floor = sh(2515, w);
    if (c.step < floor)
        c.step = floor;

    c.prediction = lattice.run(G);

    const int32_t out = sub(G, c.dither);
    return add(out, mulr(out, 0x12492492));
}

} // namespace

namespace {

#if QUOR_HAVE_AVX2_PATH
__attribute__((flatten)) QUOR_TARGET_AVX2 int32_t decodeCodeAvx2(int code, const CodebookBlockHeader* header,
                                                                 CodebookDecoderContext& c, uint32_t& dither) noexcept
{
    LatticeAvx2 lattice(c);
    const int32_t out = decodeCode(code, header, c, dither, lattice);
    lattice.store(c);
    return out;
}
#endif

} // namespace

int32_t codebookDecodeCode(int code, const CodebookBlockHeader* header, CodebookDecoderContext* context) noexcept
{
    uint32_t dither = takeDither(1);
    setLeaksOnce(*context);
#if QUOR_HAVE_AVX2_PATH
    if (codecs::useAvx2())
        return decodeCodeAvx2(code, header, *context, dither);
#endif
    LatticePortable lattice(*context);
    return decodeCode(code, header, *context, dither, lattice);
}

namespace {

// The samples decodePayload makes of a payload: two per byte, one less where the last block
// header says its last code is padding.
int samplesOfPayload(const uint8_t* input, int byteCount) noexcept
{
    int count = 0;
    int position = 0;
    uint8_t flags = 0;
    for (int i = 0; i < byteCount;)
    {
        if (position == 0)
        {
            flags = input[i];
            count += byteCount - i == 4 && (flags & 2) ? 1 : 2;
            i += byteCount - i < 4 ? byteCount - i : 4;
        }
        else
        {
            count += i == byteCount - 1 && (flags & 2) ? 1 : 2;
            ++i;
        }
        position += 2;
        if (position >= kCodebookBlockSamples)
            position = 0;
    }
    return count;
}

template <class Lattice>
inline int decodePayload(int32_t* output, const uint8_t* input, int byteCount, CodebookDecoderContext& c,
                         Lattice& lattice) noexcept
{
    // The payload's dither values are taken from the shared sequence at once: one atomic step
    // per payload instead of one per sample.
    uint32_t dither = takeDither(samplesOfPayload(input, byteCount));
    int count = 0;
    int position = 0;
    int i = 0;
    while (i < byteCount)
    {
        if (position == 0)
        {
            uint8_t h[4] = { 0, 0, 0, 0 };
            const int available = byteCount - i < 4 ? byteCount - i : 4;
            for (int n = 0; n < available; ++n)
                h[n] = input[i + n];
            c.lastHeaderFlags = h[0];
            const CodebookBlockHeader header{ h[0], h[1], h[2] };
            output[count++] = decodeCode(h[3] & 0xF, &header, c, dither, lattice);
            if (!(byteCount - i == 4 && (h[0] & 2)))
                output[count++] = decodeCode(h[3] >> 4, nullptr, c, dither, lattice);
            i += available;
        }
        else
        {
            const uint8_t b = input[i];
            output[count++] = decodeCode(b & 0xF, nullptr, c, dither, lattice);
            if (!(i == byteCount - 1 && (c.lastHeaderFlags & 2)))
                output[count++] = decodeCode(b >> 4, nullptr, c, dither, lattice);
            ++i;
        }
        position += 2;
        if (position >= kCodebookBlockSamples)
            position = 0;
    }
    return count;
}

#if QUOR_HAVE_AVX2_PATH
// The payload's samples with the lattice state kept in vector registers throughout.
__attribute__((flatten)) QUOR_TARGET_AVX2 int decodePayloadAvx2(int32_t* output, const uint8_t* input, int byteCount,
                                                                CodebookDecoderContext& c) noexcept
{
    LatticeAvx2 lattice(c);
    const int count = decodePayload(output, input, byteCount, c, lattice);
    lattice.store(c);
    return count;
}
#endif

} // namespace

void codebookSkipPayload(const uint8_t* input, int byteCount) noexcept
{
    if (input != nullptr && byteCount > 0)
        takeDither(samplesOfPayload(input, byteCount));
}

int codebookDecoderDecode(int32_t* output, const uint8_t* input, int byteCount,
                          CodebookDecoderContext* context) noexcept
{
    if (context == nullptr || context->mode == 0 || context->sampleRate == 0 || context->bitsPerCode == 0)
        return -1;
    if (context->bitsPerCode != 8 || byteCount <= 0 || input == nullptr || output == nullptr)
        return 0;
    CodebookDecoderContext& c = *context;
    setLeaksOnce(c);
#if QUOR_HAVE_AVX2_PATH
    if (codecs::useAvx2())
        return decodePayloadAvx2(output, input, byteCount, c);
#endif
    LatticePortable lattice(c);
    return decodePayload(output, input, byteCount, c, lattice);
}

} // namespace quor
