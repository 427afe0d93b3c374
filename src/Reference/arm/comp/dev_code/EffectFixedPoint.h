// Fixed-point arithmetic shared by every effect of the sound-effects library:
// 16-bit samples and Q15/Q14 gains, 32-bit products and sums, saturating
// doubling and addition on 32 bits, and the narrowing of a 32-bit result to
// 16 bits. The effects are written in terms of these few operations, the
// ones a DSP-extended ARM core executes in one instruction each.
//
// Narrowing stores saturate: where an effect keeps an intermediate value in a
// 16-bit field (a filter state, a sum and difference pair, an output sample)
// a value outside the 16-bit range is clamped rather than wrapped, so a loud
// passage gives a clipped sample and never a sign flip. Values inside the
// range are stored unchanged.
//
// Relies on: nothing beyond the standard library.
#pragma once

#include <cstdint>

namespace fx {

constexpr int32_t kMax32 = INT32_MAX;
constexpr int32_t kMin32 = INT32_MIN;

// Saturates a wide value to the signed 32-bit range.
inline int32_t Sat32(int64_t v) {
  return v > kMax32 ? kMax32 : (v < kMin32 ? kMin32 : static_cast<int32_t>(v));
}

// Saturates to the signed 16-bit range.
inline int16_t Sat16(int64_t v) {
  return v > INT16_MAX ? INT16_MAX : (v < INT16_MIN ? INT16_MIN : static_cast<int16_t>(v));
}

// 32-bit wrap-around, as a multiply-accumulate without saturation gives it.
inline int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// Saturating addition, subtraction and doubling on 32 bits.
inline int32_t AddSat(int32_t a, int32_t b) { return Sat32(int64_t{a} + b); }
inline int32_t SubSat(int32_t a, int32_t b) { return Sat32(int64_t{a} - b); }
inline int32_t DblSat(int32_t a) { return Sat32(int64_t{a} * 2); }

// The upper 16 bits of a 32-bit value (an arithmetic shift).
inline int16_t Hi16(int32_t v) { return static_cast<int16_t>(v >> 16); }

// A 32-bit value shifted up 16 bits with saturation (a 16-bit value never
// saturates; it takes 32 bits so that sums can be passed).
inline int32_t Up16(int32_t v) { return Sat32(int64_t{v} * 65536); }

// The 32-bit result stored as its upper 16 bits after adding 0x8000, the
// addition saturating: the library's default rounding of a Q31 value.
inline int16_t Round16(int32_t v) { return Hi16(AddSat(v, 0x8000)); }

}  // namespace fx
