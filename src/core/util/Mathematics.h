#pragma once
// Integer helpers: a modulo that never goes negative and bit-mask edits.
#include <cstdint>

namespace Pellucor::Math {

class Mathematics {
public:
    // ((x rem m) + m) rem m: for m > 0 the result lies in 0..m-1. Computed in 64 bits so no step
    // overflows; a modulus of 0 gives 0.
    static int PositiveModulo(int x, int m) {
        if (m == 0) return 0;
        std::int64_t mm = m;
        return static_cast<int>(((x % mm) + mm) % mm);
    }

    // mask with bit `position` (taken modulo 32) cleared, OR value shifted left by position.
    // value is not limited to one bit; bits shifted past bit 31 are lost.
    static int SetBitMaskValue(int mask, int position, int value) {
        unsigned shift = static_cast<unsigned>(position) & 31u;
        std::uint32_t cleared = static_cast<std::uint32_t>(mask) & ~(std::uint32_t{1} << shift);
        return static_cast<int>(cleared | (static_cast<std::uint32_t>(value) << shift));
    }
    static int SetBitMaskValue(int mask, int position, bool value) {
        return SetBitMaskValue(mask, position, value ? 1 : 0);
    }
};

}  // namespace Pellucor::Math
