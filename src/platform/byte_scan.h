#pragma once

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorkal {

/// The first byte in [begin, end) that is `a`, `b`, `c` or `d`; `end` when there is none. The
/// readers of table and work files find their separators with it, sixteen bytes a step.
inline const char* findAnyOf(const char* begin, const char* end, char a, char b, char c, char d) {
  const char* p = begin;
#if defined(__SSE2__)
  const __m128i wantA = _mm_set1_epi8(a);
  const __m128i wantB = _mm_set1_epi8(b);
  const __m128i wantC = _mm_set1_epi8(c);
  const __m128i wantD = _mm_set1_epi8(d);
  for (; end - p >= 16; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, wantA), _mm_cmpeq_epi8(bytes, wantB)),
                     _mm_or_si128(_mm_cmpeq_epi8(bytes, wantC), _mm_cmpeq_epi8(bytes, wantD)));
    const int mask = _mm_movemask_epi8(hits);
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  while (p != end && *p != a && *p != b && *p != c && *p != d) ++p;
  return p;
}

/// The first byte in [begin, end) that is `a`, `b` or `c`; `end` when there is none.
inline const char* findAnyOf(const char* begin, const char* end, char a, char b, char c) {
  return findAnyOf(begin, end, a, b, c, c);
}

/// The first byte in [begin, end) with its high bit set (no ASCII character); `end` when
/// there is none.
inline const char* findNonAscii(const char* begin, const char* end) {
  const char* p = begin;
#if defined(__SSE2__)
  for (; end - p >= 16; p += 16) {
    const int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  while (p != end && static_cast<unsigned char>(*p) < 0x80) ++p;
  return p;
}

/// The first `wanted` byte in [begin, end); `end` when there is none.
inline const char* findByte(const char* begin, const char* end, char wanted) {
  const void* hit = std::memchr(begin, wanted, static_cast<std::size_t>(end - begin));
  return hit ? static_cast<const char*>(hit) : end;
}

}  // namespace vorkal
