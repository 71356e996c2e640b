#pragma once
#include <cmath>
#if defined(__SSE__) || defined(__x86_64__)
#include <immintrin.h>
#endif

// Nearest integer with halves going to the even neighbour (2.5 -> 2, 3.5 -> 4), the
// rounding every filter formula uses. The SSE conversion is the same rounding in one
// instruction; lrint is the portable fallback (default rounding mode).
inline int roundHalfEven(float value)
{
#if defined(__SSE__) || defined(__x86_64__)
    return _mm_cvtss_si32(_mm_set_ss(value));
#else
    return int(std::lrintf(value));
#endif
}

inline int roundHalfEven(double value)
{
#if defined(__SSE2__) || defined(__x86_64__)
    return _mm_cvtsd_si32(_mm_set_sd(value));
#else
    return int(std::lrint(value));
#endif
}
