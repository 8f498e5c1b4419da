#pragma once

#include "RowPainting.h"
#include "Settings.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill {

// Finding the pixels of a 24-bit row that equal the transparent colour, 16
// pixels (48 bytes, one period of the three-byte pattern) at a time.
class KeyScan {
public:
    static constexpr int Block = PatternPixels;
    // Bit 3p set for every pixel p of a block: the bits that keyBits reports.
    static constexpr uint64_t AllPixels = 0x249249249249ull;

    explicit KeyScan(const ColorValue& key) : b_(key.blue()), g_(key.green()), r_(key.red())
    {
#if defined(__SSE2__)
        const PixelPattern pattern = pixelPattern(key.asColorRef());
        for (int i = 0; i < 3; ++i)
            pattern_[i] =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern.data() + 16 * i));
#endif
    }

    bool isKey(const uint8_t* pixel) const
    {
        return pixel[0] == b_ && pixel[1] == g_ && pixel[2] == r_;
    }

    // Copies the 16 pixels from `source` to `target` when none of them
    // equals the key and returns 0; otherwise copies nothing and returns
    // keyBits(source).
    uint64_t copyBlockUnlessKeyed(const uint8_t* source, uint8_t* target) const
    {
#if defined(__SSE2__)
        __m128i v[3];
        uint64_t m = 0;
        for (int i = 0; i < 3; ++i) {
            v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 16 * i));
            m |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v[i], pattern_[i]))))
                 << (16 * i);
        }
        m &= (m >> 1) & (m >> 2) & AllPixels;
        if (m == 0)
            for (int i = 0; i < 3; ++i)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 16 * i), v[i]);
        return m;
#else
        const uint64_t m = keyBits(source);
        if (m == 0)
            std::memcpy(target, source, 3 * Block);
        return m;
#endif
    }

    // For the 16 pixels from `pixels` on: bit 3p is set when pixel p equals
    // the key; no other bit is set.
    uint64_t keyBits(const uint8_t* pixels) const
    {
#if defined(__SSE2__)
        uint64_t m = 0;
        for (int i = 0; i < 3; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 16 * i));
            m |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, pattern_[i])))) << (16 * i);
        }
        return m & (m >> 1) & (m >> 2) & AllPixels;
#else
        uint64_t m = 0;
        for (int p = 0; p < Block; ++p)
            if (isKey(pixels + 3 * p))
                m |= uint64_t(1) << (3 * p);
        return m;
#endif
    }

    // Walks the pixels first..end-1 of a row whose pixel j lies at
    // source + 3 * j and hands on those that are not the key, 16 at a time
    // where it can: `block(j)` takes the 16 pixels from j on and returns
    // keyBits for them (copyBlockUnlessKeyed or keyBits), having handled them
    // all when that is 0; otherwise `pixel(j)` takes each of them that is not
    // the key, as it takes each unkeyed pixel of the last partial block.
    template <typename BlockVisit, typename PixelVisit>
    void forEachUnkeyedPixel(const uint8_t* source, int64_t first, int64_t end,
                             const BlockVisit& block, const PixelVisit& pixel) const
    {
        int64_t j = first;
        for (; j + Block <= end; j += Block) {
            const uint64_t keys = block(j);
            if (keys == 0 || keys == AllPixels)
                continue;
            for (int p = 0; p < Block; ++p)
                if (!(keys >> (3 * p) & 1))
                    pixel(j + p);
        }
        for (; j < end; ++j)
            if (!isKey(source + 3 * j))
                pixel(j);
    }

private:
    uint8_t b_, g_, r_;
#if defined(__SSE2__)
    __m128i pattern_[3];
#endif
};

} // namespace quill
