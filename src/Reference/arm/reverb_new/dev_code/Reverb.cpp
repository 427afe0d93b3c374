// The reverb engine (Reverb.h, ReverbInstance.h): the room tables, building
// the network of a room in an instance's buffers, the per-sample network and
// the reverb's own instance with its public configuration functions.
//
// Per stereo pair the network reads each line's damped output through its
// allpass (lines in the order 0, 2, 1), mixes the allpass outputs into the
// dry signal with opposite signs on left and right, feeds each delay line
// with its allpass output minus twice the other two (scaled by 2/3) plus the
// mono input, and damps the line's next output with a one-pole filter.
//
// Relies on: the peak compressor (PeakComp.h), EffectFixedPoint.h.
#include "Reverb.h"

#include <cstring>

#include "EffectFixedPoint.h"
#include "PeakComp.h"
#include "ReverbInstance.h"

constexpr int16_t DL[REVERB_RATES][REVERB_MODES][REVERB_LINES] = {
    {{1189, 2327, 3461}, {1189, 2327, 3461}, {2141, 3157, 4171}, {2623, 3533, 4451}},
    {{1093, 2137, 3179}, {1093, 2137, 3179}, {1967, 2903, 3833}, {2411, 3251, 4091}},
    {{793, 1553, 2303}, {793, 1553, 2303}, {1427, 2107, 2783}, {1751, 2357, 2971}},
    {{593, 1163, 1733}, {593, 1163, 1733}, {1073, 1577, 2087}, {1313, 1771, 2227}},
    {{547, 1067, 1591}, {547, 1067, 1591}, {983, 1451, 1913}, {1207, 1627, 2047}},
    {{396, 775, 1153}, {397, 773, 1153}, {713, 1057, 1391}, {877, 1181, 1487}},
};
constexpr int16_t RT60_A[REVERB_RATES][REVERB_MODES][REVERB_LINES] = {
    {{18517, 9733, 4780}, {17426, 8991, 4436}, {18053, 13434, 9926}, {22047, 19187, 16665}},
    {{18510, 9739, 4782}, {17789, 9258, 4566}, {15600, 10553, 7011}, {16632, 12849, 9827}},
    {{18512, 9718, 4800}, {17421, 8977, 4454}, {18056, 13420, 9916}, {22035, 19180, 16651}},
    {{18546, 9739, 4764}, {17455, 8996, 4422}, {18027, 13446, 9917}, {22036, 19160, 16658}},
    {{18500, 9758, 4772}, {17409, 9014, 4429}, {18059, 13428, 9946}, {22031, 19161, 16652}},
    {{18526, 9745, 4786}, {17407, 9034, 4442}, {18063, 13379, 9920}, {22020, 19158, 16640}},
};
constexpr int16_t RT60_B[REVERB_RATES][REVERB_MODES][REVERB_LINES] = {
    {{10796, 19164, 24903}, {8230, 15202, 20756}, {6233, 9062, 11747}, {2572, 3458, 4347}},
    {{10801, 19157, 24899}, {9104, 16594, 22296}, {10799, 15278, 19106}, {9985, 13127, 16005}},
    {{10800, 19179, 24877}, {8234, 15216, 20729}, {6232, 9072, 11756}, {2575, 3460, 4352}},
    {{10770, 19157, 24923}, {8211, 15197, 20777}, {6248, 9054, 11755}, {2575, 3467, 4350}},
    {{10810, 19137, 24912}, {8242, 15179, 20766}, {6230, 9067, 11730}, {2576, 3467, 4352}},
    {{10787, 19151, 24895}, {8244, 15158, 20748}, {6228, 9100, 11752}, {2579, 3468, 4357}},
};
constexpr int16_t ADL[REVERB_RATES][REVERB_LINES] = {
    {247, 361, 431}, {277, 331, 397}, {163, 241, 287},
    {127, 181, 217}, {113, 167, 197}, {83, 121, 143},
};
const int16_t Dw[REVERB_MODES] = {8192, 8192, 6554, 5734};
const int16_t Lw[REVERB_MODES] = {0, 5734, 7373, 8192};

namespace {

constexpr int16_t kCompMakeup = 6;
constexpr int32_t kFeedbackScale = 21845;  // 2/3, Q15
constexpr int kAllpassOrder[REVERB_LINES] = {0, 2, 1};

ReverbInstance gReverb;
CorvaneCompStr REVERB_Compstr;

// Every room and rate fits the two static buffers.
constexpr bool RoomsFit() {
  for (int rate = 0; rate < REVERB_RATES; rate++) {
    int allpass = ADL[rate][0] + ADL[rate][1] + ADL[rate][2];
    if (allpass > REVERB_ALLPASS_BUFFER) return false;
    for (int mode = 0; mode < REVERB_MODES; mode++) {
      const int16_t* l = DL[rate][mode];
      if (l[0] + l[1] + l[2] > REVERB_DELAY_BUFFER || l[0] < 1 || l[1] < 1 || l[2] < 1) {
        return false;
      }
    }
  }
  return true;
}
static_assert(RoomsFit(), "a room does not fit the reverb's buffers");

}  // namespace

void LateReverb(int16_t* input, int16_t* output, int32_t pairs, sRevbPara* net) {
  const int32_t d = net->d, r = net->r;
  for (int32_t p = 0; p < pairs; p++) {
    int32_t l = input[2 * p], rr = input[2 * p + 1];
    int32_t m = (l >> 1) + (rr >> 1);
    int32_t y[REVERB_LINES];
    for (int i : kAllpassOrder) {
      ReverbLine& ln = net->line[i];
      int32_t x = net->lpf_out[i];
      int32_t v = *ln.pAllpos;
      y[i] = (-12288 * x + 14336 * v) >> 15;
      *ln.pAllpos = fx::Sat16((16384 * x + 24576 * v) >> 15);
      ln.pAllpos++;
    }
    int32_t wetL = fx::Sat16(y[0] + 2 * y[1]);
    int32_t wetR = fx::Sat16(y[0] + 2 * y[2]);
    output[2 * p] = fx::Sat16(fx::AddSat(d * l + r * wetL, 4096) >> 13);
    output[2 * p + 1] = fx::Sat16(fx::AddSat(d * rr - r * wetR, 4096) >> 13);

    int32_t y0 = fx::Up16(y[0]), y1 = fx::Up16(y[1]), y2 = fx::Up16(y[2]);
    int32_t f[REVERB_LINES] = {
        fx::SubSat(y0, fx::DblSat(fx::AddSat(y1, y2))),
        fx::SubSat(y1, fx::DblSat(fx::AddSat(y0, y2))),
        fx::SubSat(y2, fx::DblSat(fx::AddSat(y0, y1))),
    };
    for (int i = 0; i < REVERB_LINES; i++) {
      ReverbLine& ln = net->line[i];
      int32_t fb = (fx::Hi16(f[i]) * kFeedbackScale) >> 15;
      int32_t s = int32_t{*ln.pDLpos} + net->h_1[i];
      net->lpf_out[i] = fx::Sat16((ln.a * s) >> 11);
      net->h_1[i] = fx::Sat16((ln.b * s) >> 15);
      *ln.pDLpos = fx::Sat16((fb + m) >> 4);
      if (++ln.pDLpos > net->top_d[i]) ln.pDLpos = ln.pDLline;
    }
    for (int i = 0; i < REVERB_LINES; i++) {
      if (net->line[i].pAllpos > net->top_a[i]) net->line[i].pAllpos = net->line[i].pAlline;
    }
  }
}

// ---- engine instance

void ReverbInstanceInit(ReverbInstance* s) {
  s->cfg.input = nullptr;
  s->cfg.output = nullptr;
  s->cfg.frameLength = -1;
  s->cfg.rateIndex = -1;
  s->cfg.mode = -1;
  s->built = false;
  // Start from silence; a later rebuild of the Ext instance keeps these.
  memset(s->net.lpf_out, 0, sizeof s->net.lpf_out);
  memset(s->net.h_1, 0, sizeof s->net.h_1);
  if (s->comp != nullptr) {
    CorvaneCompInit(s->comp);
    CorvaneCompOutGainConfig(s->comp, kCompMakeup);
  }
}

int ReverbInstanceInOut(ReverbInstance* s, int16_t* input, int16_t* output) {
  s->cfg.input = input;
  s->cfg.output = output;
  if (s->comp != nullptr) CorvaneCompInoutConfig(s->comp, output);
  return 0;
}

int ReverbInstanceRate(ReverbInstance* s, int16_t index) {
  if (index < 0 || index >= REVERB_RATES) return -1;
  if (index != s->cfg.rateIndex) {
    s->cfg.rateIndex = index;
    s->reverb_init_flag = 1;
  }
  if (s->comp != nullptr) CorvaneCompSamplingRateConfig(s->comp, index);
  return 0;
}

int ReverbInstanceFrameLength(ReverbInstance* s, int16_t n) {
  s->cfg.frameLength = n;
  if (s->comp != nullptr) CorvaneCompFrameLengConfig(s->comp, n);
  return 0;
}

int ReverbInstanceMode(ReverbInstance* s, int16_t mode) {
  if (mode < 0 || mode >= REVERB_MODES) return -1;
  if (mode != s->cfg.mode) {
    s->cfg.mode = mode;
    s->reverb_init_flag = 1;
  }
  return 0;
}

int ReverbInstanceBuild(ReverbInstance* s, int16_t mode, int16_t index) {
  if (mode < 0 || mode >= REVERB_MODES || index < 0 || index >= REVERB_RATES) return -1;
  sRevbPara* n = &s->net;
  int16_t* dl = s->Delay_Buffer;
  int16_t* al = s->ADelay_Buffer;
  for (int i = 0; i < REVERB_LINES; i++) {
    int len = DL[index][mode][i], alen = ADL[index][i];
    ReverbLine& ln = n->line[i];
    memset(dl, 0, len * sizeof(int16_t));
    memset(al, 0, alen * sizeof(int16_t));
    ln.pDLline = ln.pDLpos = dl;
    ln.pAlline = ln.pAllpos = al;
    n->top_d[i] = dl + len - 1;
    n->top_a[i] = al + alen - 1;
    ln.a = RT60_A[index][mode][i];
    ln.b = RT60_B[index][mode][i];
    dl += len;
    al += alen;
  }
  n->d = s->dw[mode];
  n->r = s->lw[mode];
  if (!s->keepFilterStates) {
    memset(n->lpf_out, 0, sizeof n->lpf_out);
    memset(n->h_1, 0, sizeof n->h_1);
    n->d_1_0 = n->d_1_1 = n->t_1_0 = n->t_1_1 = 0;
  }
  s->built = true;
  return 0;
}

int ReverbInstanceExe(ReverbInstance* s) {
  if (s->cfg.frameLength <= 0) return -1;
  if (s->reverb_init_flag && ReverbInstanceBuild(s, s->cfg.mode, s->cfg.rateIndex) == 0) {
    s->reverb_init_flag = 0;
  }
  int32_t n = s->cfg.frameLength;
  int16_t* in = s->cfg.input;
  int16_t* out = s->cfg.output;
  if (in == nullptr || out == nullptr || s->cfg.mode < 0) return -1;
  if (s->cfg.mode == 0) {
    if (in != out) memmove(out, in, n * sizeof(int16_t));
    return 0;
  }
  if (!s->built || s->reverb_init_flag) return -1;  // no rate configured yet
  for (int32_t i = 0; i < n; i++) {
    out[i] = static_cast<int16_t>(s->halveTowardZero ? in[i] / 2 : in[i] >> 1);
  }
  LateReverb(out, out, n / 2, &s->net);
  if (s->comp != nullptr) return CorvaneCompExe(s->comp);
  return 0;
}

// ---- the reverb's own instance

int CorvaneREVERBInit() {
  gReverb.dw = Dw;
  gReverb.lw = Lw;
  gReverb.halveTowardZero = false;
  gReverb.keepFilterStates = false;
  gReverb.comp = &REVERB_Compstr;
  ReverbInstanceInit(&gReverb);
  return 0;
}

int CorvaneREVERBInOutConfig(int16_t* input, int16_t* output) {
  return ReverbInstanceInOut(&gReverb, input, output);
}
int CorvaneREVERBSamplingRateConfig(int16_t index) { return ReverbInstanceRate(&gReverb, index); }
int CorvaneREVERBFrameLengthConfig(int16_t n) { return ReverbInstanceFrameLength(&gReverb, n); }
int CorvaneREVERBModeConfig(int16_t mode) { return ReverbInstanceMode(&gReverb, mode); }

int CorvaneREVERBConfigAll(int16_t* input, int16_t* output, int16_t index, int16_t n,
                           int16_t mode) {
  int result = 0;
  CorvaneREVERBInOutConfig(input, output);
  if (CorvaneREVERBSamplingRateConfig(index) != 0) result = -1;
  CorvaneREVERBFrameLengthConfig(n);
  if (CorvaneREVERBModeConfig(mode) != 0) result = -1;
  if (result == 0) CorvaneCompConfigALL(&REVERB_Compstr, output, n, index, kCompMakeup);
  return result;
}

int CorvaneREVERB_Exe() { return ReverbInstanceExe(&gReverb); }

int Set_Late_Channel(sRevbPara* network, int16_t mode, int16_t index) {
  if (network != &gReverb.net) return -1;  // the network lives in the reverb's own buffers
  return ReverbInstanceBuild(&gReverb, mode, index);
}

const sRevbPara* ReverbNetwork() { return &gReverb.net; }
