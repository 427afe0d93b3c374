// Mode 0 of every effect (the engine with all types off, the equaliser, the
// 3D sound, the reverb, the bass enhancement's off mode, the
// externalization off or on the loudspeaker, the booster's bypass) gives the
// input back bit for bit, in place and into a separate buffer, over frames
// of loud noise with full-scale extremes. The music clarity has no off mode;
// its off state is the front end's plain copy.
#include <gtest/gtest.h>

#include <functional>

#include "BassEnhancement.h"
#include "EffectTestSupport.h"
#include "Eq8.h"
#include "Externalization.h"
#include "R2vsMultiApi.h"
#include "Reverb.h"
#include "Sound3D.h"
#include "SoundBooster.h"

namespace {

using fxtest::Frame;
using RunFn = std::function<int(int16_t* in, int16_t* out, int16_t n)>;

struct Effect {
  const char* name;
  std::function<void()> init;
  RunFn run;
};

CorvaneMp3EQStr gEq;

const Effect kEffects[] = {
    {"engine, every type at mode 0", [] { R2VS_Init(); },
     [](int16_t* in, int16_t* out, int16_t n) {
       R2VS_Config_IO(in, out);
       R2VS_Config_FrameLength(n);
       R2VS_Config_SamplingRate(1);
       R2VS_Config_OutPath(1);
       R2VS_Config_Selection(R2VS_TYPE_EQ, 0, nullptr);
       return R2VS_Exe();
     }},
    {"equaliser", [] { CorvaneMp3EQInit(&gEq); },
     [](int16_t* in, int16_t* out, int16_t n) {
       CorvaneMp3EQConfigAll(&gEq, in, out, n, 1, 0, 1, 0, nullptr);
       return CorvaneMp3EQExe(&gEq);
     }},
    {"3D sound", [] { Corvane3DInit(); },
     [](int16_t* in, int16_t* out, int16_t n) {
       Corvane3DConfigAll(1, n, in, out, 0, 0, 0x7FFF);
       return Corvane3DExe();
     }},
    {"reverb", [] { CorvaneREVERBInit(); },
     [](int16_t* in, int16_t* out, int16_t n) {
       CorvaneREVERBConfigAll(in, out, 1, n, 0);
       return CorvaneREVERB_Exe();
     }},
    {"bass enhancement", [] { CorvaneBEInit(); },
     [](int16_t* in, int16_t* out, int16_t n) {
       CorvaneBEConfigALL(in, out, 1, n, 0);
       return CorvaneBEExe();
     }},
    {"externalization off", [] { CorvaneExtInit(); },
     [](int16_t* in, int16_t* out, int16_t n) {
       CorvaneExtConfigAll(in, out, 1, n, 0, 1);
       return CorvaneExtExe();
     }},
    {"externalization on the loudspeaker", [] { CorvaneExtInit(); },
     [](int16_t* in, int16_t* out, int16_t n) {
       CorvaneExtConfigAll(in, out, 1, n, 1, 0);
       return CorvaneExtExe();
     }},
    {"sound booster", [] { CorvaneSBInit(); },
     [](int16_t* in, int16_t* out, int16_t n) {
       CorvaneSBConfigAll(in, out, 1, n, SB_MODE_BYPASS, 1, 6, 3);
       return CorvaneSBExe();
     }},
};

TEST(ModeZero, EveryEffectGivesTheInputBackBitForBit) {
  Frame sig = fxtest::StereoNoise(4000, 32767, 99);
  sig[0] = -32768;
  sig[1] = 32767;
  for (const Effect& e : kEffects) {
    e.init();
    for (int k = 0; k < 3; k++) {
      Frame in(sig.begin() + 2000 * k, sig.begin() + 2000 * (k + 1));
      Frame copy = in, out(in.size(), 0x5555);
      ASSERT_EQ(e.run(in.data(), out.data(), 2000), 0) << e.name;
      EXPECT_EQ(out, copy) << e.name << ", separate buffer, frame " << k;
      EXPECT_EQ(in, copy) << e.name;
      ASSERT_EQ(e.run(in.data(), in.data(), 2000), 0) << e.name;
      EXPECT_EQ(in, copy) << e.name << ", in place, frame " << k;
    }
  }
}

}  // namespace
