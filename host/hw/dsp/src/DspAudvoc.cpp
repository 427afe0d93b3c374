// The audio voice driver's codec devices (DspKit.h): AMR-NB and AMR-WB
// decoding over opencore-amr, the PCM ring each decoder hands to its PCM
// callback, and the encoder pair with its AAC-LC coder (DspAacCoder.cpp).
//
// Control calls run in the caller's task, the work in the DSP task; on the
// kernel's single processor they interleave only at kernel calls, and the
// work takes a buffer off its queue before calling anyone back.
#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrwb/dec_if.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "DspInternal.h"

namespace dspkit {
namespace {

constexpr uint32_t kDevices[] = {AUDVOC_DEV_GENERIC_DEC, AUDVOC_DEV_AMRNB_DEC,
                                 AUDVOC_DEV_ENC_PCM_IN, AUDVOC_DEV_ENC_CODED_OUT};
constexpr int kDeviceCount = 4;
constexpr size_t kPcmRingSamples = 8192;
constexpr uint32_t kCodecAmrWb = 3;

// Storage-format frame sizes with their header byte, by frame type.
constexpr int kAmrNbFrameBytes[16] = {13, 14, 16, 18, 20, 21, 27, 32, 6, 0, 0, 0, 0, 0, 0, 1};
constexpr int kAmrWbFrameBytes[16] = {18, 24, 33, 37, 41, 47, 51, 59, 61, 6, 1, 1, 1, 1, 1, 1};

struct Device {
  bool open = false;
  bool running = false;
  uint32_t codec = 0;
  AudvocBufferCallback inputCb = nullptr;
  AudvocPcmCallback pcmCb = nullptr;
  AudvocCodedCallback codedCb = nullptr;
  std::deque<AudvocBuffer> queued;
  // kPcmRingSamples while open (Open makes it), empty while closed: the
  // program's start builds the four closed devices and touches no ring.
  std::vector<int16_t> ring;
  size_t rd = 0, wr = 0, count = 0;
  void* amrNb = nullptr;
  void* amrWb = nullptr;
};

struct Encoder {
  AudvocEncoderConfig cfg{};
  AacCoder* coder = nullptr;
  std::vector<int16_t> pcm;                // PCM taken, not coded yet
  std::deque<std::vector<uint8_t>> ready;  // coded frames not handed out yet
  bool started = false;
  bool trigger = false;
  bool hasOut = false;
  AudvocBuffer out{};
  // DspKitSwapNextReturns: the next buffer taken is handed back only after
  // the one that follows it.
  bool swapNext = false;
  bool holding = false;
  AudvocBuffer held{};
};

Device gDev[kDeviceCount];
Encoder gEnc;

// Forgets the encoder's work and its coder; the configuration stays when
// `keepConfig` is set.
void ResetEncoder(bool keepConfig) {
  const AudvocEncoderConfig cfg = gEnc.cfg;
  AacCoderClose(gEnc.coder);
  gEnc = Encoder{};
  if (keepConfig) gEnc.cfg = cfg;
}

// Codes the oldest full frame of PCM taken, when there is one.
void CodeOldestFrame(size_t frame) {
  if (gEnc.pcm.size() < frame) return;
  if (gEnc.coder != nullptr) AacCoderFrame(gEnc.coder, gEnc.pcm.data(), &gEnc.ready);
  gEnc.pcm.erase(gEnc.pcm.begin(), gEnc.pcm.begin() + (long)frame);
}

int IndexOf(uint32_t device) {
  for (int i = 0; i < kDeviceCount; ++i)
    if (kDevices[i] == device) return i;
  return -1;
}

Device* FromHandle(int handle) {
  if (handle < 1 || handle > kDeviceCount || !gDev[handle - 1].open) return nullptr;
  return &gDev[handle - 1];
}

void RecordCall(const char* what, uint32_t device, uint32_t code) {
  char line[48];
  std::snprintf(line, sizeof line, "%s 0x%X 0x%X", what, device, code);
  Record(line);
}

void PutPcm(Device& d, const int16_t* pcm, size_t n) {
  for (size_t i = 0; i < n && d.count < d.ring.size(); ++i) {
    d.ring[d.wr] = pcm[i];
    d.wr = (d.wr + 1) % d.ring.size();
    d.count++;
  }
}

void Decode(int index, Device& d, const AudvocBuffer& b) {
  const auto* p = static_cast<const uint8_t*>(b.buffer);
  if (p == nullptr) return;
  if (kDevices[index] == AUDVOC_DEV_AMRNB_DEC) {
    if (d.amrNb == nullptr) d.amrNb = Decoder_Interface_init();
    size_t at = 0;
    while (at < b.length) {
      const int len = kAmrNbFrameBytes[(p[at] >> 3) & 0x0F];
      if (len == 0 || at + (size_t)len > b.length) break;
      int16_t out[160];
      Decoder_Interface_Decode(d.amrNb, p + at, out, 0);
      PutPcm(d, out, 160);
      at += (size_t)len;
    }
    return;
  }
  if (d.codec != kCodecAmrWb) return;  // the generic decoder runs AMR-WB here
  // One byte in the low byte of each 16-bit word.
  std::vector<uint8_t> bytes(b.length / 2);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = p[2 * i];
  if (d.amrWb == nullptr) d.amrWb = D_IF_init();
  size_t at = 0;
  while (at < bytes.size()) {
    const int len = kAmrWbFrameBytes[(bytes[at] >> 3) & 0x0F];
    if (at + (size_t)len > bytes.size()) break;
    int16_t out[320];
    D_IF_decode(d.amrWb, bytes.data() + at, out, 0);
    PutPcm(d, out, 320);
    at += (size_t)len;
  }
}

void DeliverPcm(Device& d) {
  while (d.count > 0 && d.pcmCb != nullptr) {
    AudvocPcmRing view{d.ring.data(),        d.ring.data() + d.ring.size(),
                       d.ring.data() + d.rd, d.ring.data() + d.wr,
                       (uint32_t)d.count,    0};
    uint32_t taken = d.pcmCb(&view);
    if (taken == 0) return;
    if (taken > d.count) taken = (uint32_t)d.count;
    d.rd = (d.rd + taken) % d.ring.size();
    d.count -= taken;
  }
}

void RunEncoder() {
  Device& in = gDev[IndexOf(AUDVOC_DEV_ENC_PCM_IN)];
  Device& out = gDev[IndexOf(AUDVOC_DEV_ENC_CODED_OUT)];
  while (!in.queued.empty()) {
    AudvocBuffer b = in.queued.front();
    in.queued.pop_front();
    const auto* s = static_cast<const int16_t*>(b.buffer);
    if (s != nullptr) gEnc.pcm.insert(gEnc.pcm.end(), s, s + b.length / 2);
    if (gEnc.swapNext) {
      gEnc.swapNext = false;
      gEnc.holding = true;
      gEnc.held = b;
      continue;
    }
    if (in.inputCb != nullptr) in.inputCb(1, &b);
    if (gEnc.holding) {
      gEnc.holding = false;
      if (in.inputCb != nullptr) in.inputCb(1, &gEnc.held);
    }
  }
  if (!gEnc.trigger) return;
  gEnc.trigger = false;
  if (gEnc.coder == nullptr)
    gEnc.coder = AacCoderOpen(gEnc.cfg.sampleRate, gEnc.cfg.channels, gEnc.cfg.bitRate);
  const size_t frame = (size_t)(gEnc.cfg.channels ? gEnc.cfg.channels : 1) * 1024;
  // The start takes the first frame in: the encoder gives its first coded
  // frame only with the second.
  if (!gEnc.started) {
    gEnc.started = true;
    CodeOldestFrame(frame);
    return;
  }
  if (!gEnc.hasOut) return;
  CodeOldestFrame(frame);
  if (gEnc.ready.empty()) return;
  const std::vector<uint8_t> coded = std::move(gEnc.ready.front());
  gEnc.ready.pop_front();
  auto* words = static_cast<uint16_t*>(gEnc.out.buffer);
  const size_t room = gEnc.out.length / 2;
  const size_t n = coded.size() < room ? coded.size() : room;
  for (size_t i = 0; i < n; ++i) words[i] = coded[i];
  gEnc.hasOut = false;
  if (out.codedCb != nullptr) out.codedCb(2, (uint32_t)(n * 2));
}

int Open(uint32_t device) {
  RecordCall("open", device, 0);
  const int i = IndexOf(device);
  if (i < 0) return -1;
  gDev[i] = Device{};
  gDev[i].open = true;
  gDev[i].ring.assign(kPcmRingSamples, 0);
  if (device == AUDVOC_DEV_ENC_PCM_IN) ResetEncoder(false);
  return i + 1;
}

int IOControl(int handle, uint32_t code, void* data, uint32_t /*size*/, void* /*out*/,
              uint32_t /*outSize*/) {
  Device* d = FromHandle(handle);
  if (d == nullptr) return -1;
  const uint32_t device = kDevices[handle - 1];
  RecordCall("ioctl", device, code);
  switch (code) {
    case AUDVOC_CFG_CODEC:
    case AUDVOC_CFG_CODEC_EX:
      if (data != nullptr && code == AUDVOC_CFG_CODEC)
        d->codec = static_cast<const AudvocCodecConfig*>(data)->codec;
      return 0;
    case AUDVOC_CFG_PATH:
    case AUDVOC_SET_INPUT_MODE:
      return 0;
    case AUDVOC_QUEUE_BUFFER:
      if (data == nullptr) return -1;
      d->queued.push_back(*static_cast<const AudvocBuffer*>(data));
      Wake();
      return 0;
    case AUDVOC_START:
      d->running = true;
      Wake();
      return 0;
    case AUDVOC_REG_INPUT_CB:
      d->inputCb = reinterpret_cast<AudvocBufferCallback>(data);
      return 0;
    case AUDVOC_REG_PCM_CB:
      d->pcmCb = reinterpret_cast<AudvocPcmCallback>(data);
      return 0;
    case AUDVOC_CFG_ENCODER:
      if (data == nullptr) return -1;
      ResetEncoder(false);
      gEnc.cfg = *static_cast<const AudvocEncoderConfig*>(data);
      gEnc.coder = AacCoderOpen(gEnc.cfg.sampleRate, gEnc.cfg.channels, gEnc.cfg.bitRate);
      return gEnc.coder != nullptr ? 0 : -1;
    case AUDVOC_OUTPUT_BUFFER:
      if (data == nullptr) return -1;
      gEnc.out = *static_cast<const AudvocBuffer*>(data);
      gEnc.hasOut = true;
      return 0;
    case AUDVOC_REG_CODED_CB:
      d->codedCb = reinterpret_cast<AudvocCodedCallback>(data);
      return 0;
    case AUDVOC_TRIGGER:
      gEnc.trigger = true;
      Wake();
      return 0;
    case AUDVOC_STOP:
      ResetEncoder(true);
      return 0;
    default:
      return -1;
  }
}

int Close(int handle) {
  Device* d = FromHandle(handle);
  if (d == nullptr) return -1;
  RecordCall("close", kDevices[handle - 1], 0);
  if (d->amrNb != nullptr) Decoder_Interface_exit(d->amrNb);
  if (d->amrWb != nullptr) D_IF_exit(d->amrWb);
  *d = Device{};
  const uint32_t device = kDevices[handle - 1];
  if (device == AUDVOC_DEV_ENC_PCM_IN || device == AUDVOC_DEV_ENC_CODED_OUT) ResetEncoder(true);
  return 0;
}

}  // namespace

void AudvocRun() {
  for (int i = 0; i < kDeviceCount; ++i) {
    Device& d = gDev[i];
    if (!d.open || kDevices[i] == AUDVOC_DEV_ENC_PCM_IN || kDevices[i] == AUDVOC_DEV_ENC_CODED_OUT)
      continue;
    while (d.running && !d.queued.empty()) {
      AudvocBuffer b = d.queued.front();
      d.queued.pop_front();
      Decode(i, d, b);
      if (d.inputCb != nullptr) d.inputCb(1, &b);
      if (d.inputCb != nullptr) d.inputCb(2, &b);
    }
    if (d.running) DeliverPcm(d);
  }
  if (gDev[IndexOf(AUDVOC_DEV_ENC_PCM_IN)].open) RunEncoder();
}

void AudvocReset() {
  for (Device& d : gDev) {
    if (d.amrNb != nullptr) Decoder_Interface_exit(d.amrNb);
    if (d.amrWb != nullptr) D_IF_exit(d.amrWb);
    d = Device{};
  }
  ResetEncoder(false);
}

}  // namespace dspkit

void DspKitSwapNextReturns() { dspkit::gEnc.swapNext = true; }

const AudvocDriver dspkit::App_audvoc = {dspkit::Open, dspkit::IOControl, dspkit::Close};
