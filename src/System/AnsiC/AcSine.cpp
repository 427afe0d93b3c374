// Fixed-point sine and cosine of the standard-library layer.
//
// Two 91-entry tables give sin(d) for every whole degree d in 0..90 as a
// fraction of small integers, so that multiplier x sin(d) needs one multiply
// and one truncating divide and no floating point. The product is formed in
// 64 bits: a multiplier whose product with a dividend leaves 32 bits would
// otherwise overflow, and the quotient always fits because it is at most the
// multiplier in magnitude. Relies only on AcSine.h.
#include "AcSine.h"

namespace {

constexpr int kSineDegrees = 91;

const INT32 kSineDividend[kSineDegrees] = {
    0,    3050, 5582, 6159, 1627, 5440, 7578, 3703, 3659, 9461, 2993, 4887, 226,  7813, 8902, 7469,
    6260, 1054, 5473, 6862, 3701, 5349, 4523, 978,  9455, 9604, 1604, 2008, 6059, 6048, 1,    3990,
    6695, 1275, 6679, 8431, 4456, 4841, 6329, 3241, 3302, 5690, 1901, 860,  2796, 5741, 9414, 4187,
    3469, 1923, 4309, 2870, 6152, 3863, 5473, 5603, 6047, 3457, 1412, 5011, 2521, 5462, 3319, 1496,
    3801, 4411, 3244, 4157, 7398, 6297, 5625, 538,  5266, 8623, 8015, 652,  7317, 9010, 5819, 374,
    7325, 5375, 5393, 5859, 1997, 6283, 819,  2186, 3281, 6565, 1};

const INT32 kSineDivider[kSineDegrees] = {
    1,     174761, 159945, 117682, 23324, 62417, 72497, 30385, 26291, 60479, 17236, 25612, 1087,
    34732, 36797,  28858,  22711,  3605,  17711, 21077, 10821, 14926, 12074, 2503,  23246, 22725,
    3659,  4423,   12906,  12475,  2,     7747,  12634, 2341,  11944, 14699, 7581,  8044,  10280,
    5150,  5137,   8673,   2841,   1261,  4025,  8119,  13087, 5725,  4668,  2548,  5625,  3693,
    7807,  4837,   6765,   6840,   7294,  4122,  1665,  5846,  2911,  6245,  3759,  1679,  4229,
    4867,  3551,   4516,   7979,   6745,  5986,  569,   5537,  9017,  8338,  675,   7541,  9247,
    5949,  381,    7438,   5442,   5446,  5903,  2008,  6307,  821,   2189,  3283,  6566,  1};

// Degrees brought into 0..359.
int NormaliseDegrees(int degrees) {
  int d = degrees % 360;
  return d < 0 ? d + 360 : d;
}

}  // namespace

int AcMultiSin(int multiplier, int degrees) {
  int d = NormaliseDegrees(degrees);
  bool negative = false;
  if (d > 270) {
    d = 360 - d;
    negative = true;
  } else if (d > 180) {
    d -= 180;
    negative = true;
  } else if (d > 90) {
    d = 180 - d;
  }
  // Signed division truncates toward zero, as the target's does.
  INT64 value = (INT64)multiplier * kSineDividend[d] / kSineDivider[d];
  return (int)(negative ? -value : value);
}

int AcMultiCos(int multiplier, int degrees) {
  // Reduce first so that degrees + 90 cannot overflow.
  return AcMultiSin(multiplier, NormaliseDegrees(degrees) + 90);
}
