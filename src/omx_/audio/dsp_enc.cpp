// The AAC-LC encoder on the DSP (dsp_codec.h): PCM into device 0xD009 from
// a safe input queue, coded frames out of device 0xD00A into an 8192-byte
// buffer, handed over by the semaphore "GotEncodedData".
//
// Relies on the buffer queues, the chip kit and the audio voice driver.
#include <cstring>

#include "bufqueue.h"
#include "chipkit/KitSerial.h"
#include "dsp_codec.h"

namespace {

int gPcmHandle = -1;
int gCodedHandle = -1;
BufQueue gInQ;
BufQueue gOutQ;
UInt32 gInputIndex = 0;
int gFrameBytesNeeded = 0;  // FramebytesNeeded: channels x 2048
int gAccumulated = 0;
bool gFirstFrame = true;
Semaphore_t GotEncodedData = nullptr;
volatile UInt32 gCodedSize = 0;
UInt16 TempOutBuffer[DSP_ENC_OUT_BYTES / 2];
UInt32 gWaitMs = 0;

// Returns out of order. The feeding callback takes the head element for
// every buffer the DSP hands back; when the two differ, the element taken
// (its buffer still with the DSP) waits in gParked for its own index, and
// the index handed back waits in gEarly for its element to reach the head.
// A pair that meets is freed. Both hold at most one entry per buffer out
// of order; one beyond that is taken as lost with the DSP and freed.
DspQueueElem* gParked[BUFQUEUE_NODES];
int gParkedCount = 0;
UInt32 gEarly[BUFQUEUE_NODES];
int gEarlyCount = 0;

void FreeAll(BufQueue* q) {
  for (void* e = safedequeue(q); e != nullptr; e = safedequeue(q)) DspFreeElem(e);
}

// An element taken from the head while the DSP gave back `index`.
void SettleOutOfOrder(DspQueueElem* taken, UInt32 index) {
  bool indexSettled = false;
  for (int i = 0; i < gParkedCount && !indexSettled; ++i) {
    if (gParked[i]->header != index) continue;
    DspFreeElem(gParked[i]);
    gParked[i] = gParked[--gParkedCount];
    indexSettled = true;
  }
  if (!indexSettled && gEarlyCount < BUFQUEUE_NODES) gEarly[gEarlyCount++] = index;
  for (int i = 0; i < gEarlyCount; ++i) {
    if (gEarly[i] != taken->header) continue;
    gEarly[i] = gEarly[--gEarlyCount];
    DspFreeElem(taken);
    return;
  }
  if (gParkedCount < BUFQUEUE_NODES) {
    gParked[gParkedCount++] = taken;
    return;
  }
  DspFreeElem(taken);
}

void FreeParked() {
  for (int i = 0; i < gParkedCount; ++i) DspFreeElem(gParked[i]);
  gParkedCount = 0;
  gEarlyCount = 0;
}

}  // namespace

int Dsp_Enc_Open(int /*codec*/, const DspEncSettings* s) {
  GotEncodedData = OSSEMAPHORE_CreateDebug(1, OSSUSPEND_FIFO, __FILE__, __LINE__);
  if (GotEncodedData == nullptr || s == nullptr) return -1;
  OSSEMAPHORE_ObtainDebug(GotEncodedData, TICKS_NO_WAIT, __FILE__, __LINE__);
  if (s->input == DSP_ENC_INPUT_FM) {
    Dsp_Enc_Close();
    return -1;
  }
  gPcmHandle = App_audvoc.Open(AUDVOC_DEV_ENC_PCM_IN);
  if (s->sampleRate == 8000) {
    gWaitMs = 128;
  } else if (s->sampleRate == 48000) {
    gWaitMs = 22;
  } else {
    SERIAL_TraceOutput("Dsp_Enc_Open: Unsupported Sampling frequency \r\n");
    Dsp_Enc_Close();
    return -1;
  }
  gCodedHandle = App_audvoc.Open(AUDVOC_DEV_ENC_CODED_OUT);
  if (gPcmHandle < 0 || gCodedHandle < 0) {
    Dsp_Enc_Close();
    return -1;
  }
  App_audvoc.IOControl(gCodedHandle, AUDVOC_CFG_PATH, nullptr, 0, nullptr, 0);
  AudvocCodecConfig cfg{(UInt32)DSP_ENC_CODEC_AACLC, s->bitRate};
  App_audvoc.IOControl(gPcmHandle, AUDVOC_CFG_CODEC, &cfg, sizeof cfg, nullptr, 0);
  App_audvoc.IOControl(gPcmHandle, AUDVOC_REG_INPUT_CB,
                       reinterpret_cast<void*>(AUDVOC_FM_AACENC_FEEDING_CB), 0, nullptr, 0);
  AudvocCodecConfig mode{2, 1};
  App_audvoc.IOControl(gCodedHandle, AUDVOC_SET_INPUT_MODE, &mode, sizeof mode, nullptr, 0);
  AudvocEncoderConfig enc{s->bitRate, s->sampleRate, s->channels, 1, 2048, DSP_ENC_OUT_BYTES, 1};
  // The DSP refuses settings it cannot code.
  if (App_audvoc.IOControl(gCodedHandle, AUDVOC_CFG_ENCODER, &enc, sizeof enc, nullptr, 0) != 0) {
    Dsp_Enc_Close();
    return -1;
  }
  gFrameBytesNeeded = (int)s->channels * 2048;
  App_audvoc.IOControl(gCodedHandle, AUDVOC_REG_CODED_CB,
                       reinterpret_cast<void*>(AUDVOC_FM_AACENC_RECORDING_CB), 0, nullptr, 0);
  safequeue_init(&gInQ);
  safequeue_init(&gOutQ);
  gInputIndex = 0;
  gAccumulated = 0;
  gFirstFrame = true;
  gCodedSize = 0;
  return 0;
}

int Dsp_Enc_Frame(const Int16* pcm, UInt8* out, int length) {
  if (IsQueueFull(&gInQ)) {
    SERIAL_TraceOutput("Dsp_Enc_Frame Queue is Full \r\n");
    return 0;
  }
  if (pcm == nullptr || length <= 0) return 0;
  DspQueueElem* e = DspNewElem((UInt32)length);
  if (e == nullptr) {
    SERIAL_TracePrintf("Error memory allocation pBufElem=%x", 0u);
    return 0;
  }
  e->header = gInputIndex;
  std::memcpy(e->data, pcm, (size_t)length);
  if (!safequeue(&gInQ, e)) {
    DspFreeElem(e);
    return 0;
  }
  AudvocBuffer b{e->data, (UInt32)length, 16, 1, 0, gInputIndex};
  App_audvoc.IOControl(gPcmHandle, AUDVOC_QUEUE_BUFFER, &b, sizeof b, nullptr, 0);
  gInputIndex++;
  gAccumulated += length;
  if (gAccumulated < gFrameBytesNeeded) return 0;
  gAccumulated -= gFrameBytesNeeded;
  if (gFirstFrame) {
    gFirstFrame = false;
    App_audvoc.IOControl(gCodedHandle, AUDVOC_TRIGGER, nullptr, 0, nullptr, 0);
    SERIAL_TraceOutput("*** Test AAC Encoder send start succeed  *** \r\n");
    return 0;
  }
  AudvocBuffer o{TempOutBuffer, DSP_ENC_OUT_BYTES, 16, 1, 0, 0};
  App_audvoc.IOControl(gCodedHandle, AUDVOC_OUTPUT_BUFFER, &o, sizeof o, nullptr, 0);
  App_audvoc.IOControl(gCodedHandle, AUDVOC_TRIGGER, nullptr, 0, nullptr, 0);
  const Ticks_t wait = gWaitMs * 1024 / 1000;
  if (OSSEMAPHORE_ObtainDebug(GotEncodedData, wait, __FILE__, __LINE__) != OSSTATUS_SUCCESS) {
    SERIAL_TraceOutput("********* Encoding Timed out \r\n");
    return 0;
  }
  // One coded byte in the low byte of each 16-bit word.
  UInt32 size = gCodedSize / 2;
  if (size > DSP_ENC_OUT_BYTES / 2) size = DSP_ENC_OUT_BYTES / 2;
  if (out != nullptr)
    for (UInt32 i = 0; i < size; ++i) out[i] = (UInt8)(TempOutBuffer[i] & 0xFF);
  return (int)size;
}

int Dsp_Enc_GetInfo() { return 0; }
int GetFrameSizeInSamples() { return 0; }

void Dsp_Enc_Close() {
  if (gCodedHandle >= 0) App_audvoc.IOControl(gCodedHandle, AUDVOC_STOP, nullptr, 0, nullptr, 0);
  if (gPcmHandle >= 0) App_audvoc.Close(gPcmHandle);
  if (gCodedHandle >= 0) App_audvoc.Close(gCodedHandle);
  gPcmHandle = gCodedHandle = -1;
  FreeAll(&gInQ);
  FreeAll(&gOutQ);
  FreeParked();
  safequeue_deinit(&gInQ);
  safequeue_deinit(&gOutQ);
  if (GotEncodedData != nullptr) OSSEMAPHORE_DestroyDebug(GotEncodedData, __FILE__, __LINE__);
  GotEncodedData = nullptr;
}

void AUDVOC_FM_AACENC_FEEDING_CB(UInt32 kind, AudvocBuffer* pBuffer) {
  if (kind != 1 || pBuffer == nullptr) return;
  auto* e = static_cast<DspQueueElem*>(safedequeue(&gInQ));
  if (e == nullptr) return;
  if (e->header == pBuffer->index) {
    DspFreeElem(e);
    return;
  }
  SERIAL_TracePrintf("info->buffer=%x pBufElem->buf=%x XXXXX items in Q=%d\r\n",
                     (unsigned)(uintptr_t)pBuffer->buffer, (unsigned)(uintptr_t)e->data,
                     getquenelem(&gInQ));
  SettleOutOfOrder(e, pBuffer->index);
}

void AUDVOC_FM_AACENC_RECORDING_CB(UInt32 kind, UInt32 size) {
  if (kind != 2 || size == 0) return;
  gCodedSize = size;
  if (GotEncodedData != nullptr) OSSEMAPHORE_ReleaseDebug(GotEncodedData, __FILE__, __LINE__);
}
