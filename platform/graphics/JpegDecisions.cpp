#include "graphics/JpegDecisions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The natural position of the k-th coefficient in zigzag order.
constexpr int Zigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                            41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                            30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The zigzag position of each coefficient in natural order.
constexpr std::array<int, 64> ZigzagOf = [] {
    std::array<int, 64> of{};
    for (int k = 0; k < 64; ++k)
        of[size_t(Zigzag[k])] = k;
    return of;
}();

// Before[k]: the natural positions of zigzag positions 0..k-1, as bits.
constexpr std::array<quint64, 65> Before = [] {
    std::array<quint64, 65> before{};
    for (int k = 0; k < 64; ++k)
        before[size_t(k) + 1] = before[size_t(k)] | quint64(1) << Zigzag[k];
    return before;
}();

quint64 BandBits(const qint16* block, int ss, int se)
{
    return JpegNonzeroCoefficients(block) & Before[size_t(se) + 1] & ~Before[size_t(ss)];
}

// The decisions of a nonzero magnitude: whether it is above 1, its bit
// length, then its bits below the top one. |v| is at most 32768, which a
// 16-bit coefficient holds as -32768.
int MagnitudeDecisions(int value)
{
    const unsigned rest = unsigned(std::abs(value)) - 1;
    return rest == 0 ? 1 : 2 * int(std::bit_width(rest));
}

} // namespace

int JpegFirstScanDecisions(const qint16* block, int ss, int se)
{
    ss = std::clamp(ss, 1, 63);
    se = std::clamp(se, ss, 63);
    // Every position up to the last nonzero one a decision; every nonzero
    // one besides the end-of-block decision before it, its sign and its
    // magnitude; a block ending early its end-of-block decision.
    int last = ss - 1;
    int decisions = 0;
    for (quint64 rest = BandBits(block, ss, se); rest != 0; rest &= rest - 1) {
        const int at = std::countr_zero(rest);
        last = std::max(last, ZigzagOf[size_t(at)]);
        decisions += 2 + MagnitudeDecisions(block[at]);
    }
    return decisions + last - ss + 1 + (last < se ? 1 : 0);
}

int JpegRefinementDecisions(const qint16* block, int ss, int se)
{
    ss = std::clamp(ss, 1, 63);
    se = std::clamp(se, ss, 63);
    int last = ss - 1;
    int nonzero = 0;
    for (quint64 rest = BandBits(block, ss, se); rest != 0; rest &= rest - 1) {
        last = std::max(last, ZigzagOf[size_t(std::countr_zero(rest))]);
        ++nonzero;
    }
    return last - ss + 1 + 2 * nonzero + (last < se ? 1 : 0);
}

quint64 JpegNonzeroCoefficients(const qint16* block)
{
    quint64 bits = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 16) {
        const __m128i low = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i)), zero);
        const __m128i high = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i + 8)), zero);
        bits |= quint64(quint16(~_mm_movemask_epi8(_mm_packs_epi16(low, high)))) << i;
    }
#else
    for (int i = 0; i < 64; ++i)
        bits |= quint64(block[i] != 0) << i;
#endif
    return bits;
}
