// The generic decoder on the DSP, used for AMR-WB (dsp_codec.h): input
// staged in a 12200-byte buffer for device 0xD002, PCM gathered by the PCM
// callback into a 6400-sample buffer.
//
// Relies on the chip kit and the audio voice driver.
#include <cstring>

#include "chipkit/KitSerial.h"
#include "dsp_codec.h"

namespace {

int gHandle = -1;
UInt8* gStaging = nullptr;
int gStagingIndex = 0;
Int16* gPcm = nullptr;
volatile int gPcmReady = 0;
// DecPcmReadback appends at this index, while Dsp_Dec_Frame takes from the front and moves the
// rest down.
volatile int gPcmSamples = 0;
int gBitRate = 0;
UInt32 gSerial = 0;

// Input lives in the one staging buffer, not in a block per call, so a returned buffer leaves
// nothing to free.
void DecInputDone(UInt32 /*kind*/, AudvocBuffer* /*pBuffer*/) {}

// Gathers what the DSP produced; PCM not yet taken by a frame call stays
// (what does not fit waits in the driver's ring).
UInt32 DecPcmReadback(AudvocPcmRing* r) {
  // Dsp_Dec_Open registers this callback before it allocates gPcm; until then, returning 0 takes
  // nothing.
  if (r == nullptr || gPcm == nullptr) return 0;
  UInt32 n = r->count;
  // With 6300 samples held and 320 offered, room is 100, so 100 are copied and 100 is returned as
  // the amount taken.
  const UInt32 room = (UInt32)(DSP_DEC_PCM_SAMPLES - gPcmSamples);
  if (n > room) n = room;
  const Int16* p = r->read;
  for (UInt32 i = 0; i < n; ++i) {
    // The wrap is tested before each read because end lies one past the last sample.
    if (p >= r->end) p = r->start;
    gPcm[gPcmSamples + (int)i] = *p++;
  }
  gPcmSamples = gPcmSamples + (int)n;
  if (gPcmSamples > 0) gPcmReady = 1;
  return n;
}

}  // namespace

int SetDecProperty(int property, int value) {
  if (property != DSP_DEC_PROPERTY_BITRATE) return -1;
  gBitRate = value;
  return 0;
}

int Dsp_Dec_Open(int codec) {
  gHandle = App_audvoc.Open(AUDVOC_DEV_GENERIC_DEC);
  if (gHandle < 0) return -1;
  App_audvoc.IOControl(gHandle, AUDVOC_CFG_PATH, nullptr, 0, nullptr, 0);
  AudvocCodecConfig ex{(UInt32)codec, 1};
  App_audvoc.IOControl(gHandle, AUDVOC_CFG_CODEC_EX, &ex, sizeof ex, nullptr, 0);
  // The bit rate is read only here, so SetDecProperty has to run before the open to affect the
  // device.
  AudvocCodecConfig cfg{(UInt32)codec, (UInt32)gBitRate};
  App_audvoc.IOControl(gHandle, AUDVOC_CFG_CODEC, &cfg, sizeof cfg, nullptr, 0);
  App_audvoc.IOControl(gHandle, AUDVOC_REG_INPUT_CB, reinterpret_cast<void*>(DecInputDone), 0,
                       nullptr, 0);
  App_audvoc.IOControl(gHandle, AUDVOC_REG_PCM_CB, reinterpret_cast<void*>(DecPcmReadback), 0,
                       nullptr, 0);
  gStaging = static_cast<UInt8*>(OSHEAP_Alloc(DSP_DEC_STAGING_BYTES));
  gPcm = static_cast<Int16*>(OSHEAP_Alloc(DSP_DEC_PCM_SAMPLES * 2));
  gStagingIndex = 0;
  gPcmReady = 0;
  gPcmSamples = 0;
  gSerial = 0;
  if (gStaging == nullptr || gPcm == nullptr) {
    SERIAL_TraceOutput("malloc error\r\n");
    // Close checks each resource by itself, so it also cleans up when just one of the two
    // allocations succeeded.
    Dsp_Dec_Close();
    return -1;
  }
  return 0;
}

int Dsp_Dec_Frame(const UInt8* in, int length, Int16* out, int capacity) {
  int result = -1;
  // PCM is collected before the new input is queued, so a block's own samples come out of a later
  // call. The result stays -1 when nothing was ready.
  if (gPcmReady && out != nullptr) {
    const int n = gPcmSamples < capacity ? gPcmSamples : capacity;
    std::memcpy(out, gPcm, (size_t)n * 2);
    // With 500 samples held and a capacity of 320, the remaining 180 move to the front and
    // gPcmReady stays set for the next call. The ranges may overlap, hence memmove.
    std::memmove(gPcm, gPcm + n, (size_t)(gPcmSamples - n) * 2);
    gPcmSamples = gPcmSamples - n;
    gPcmReady = gPcmSamples > 0;
    result = n;
  }
  if (in != nullptr && length > 0 && length <= DSP_DEC_STAGING_BYTES && gStaging != nullptr) {
    // Each block must be contiguous: at index 12000 a 300-byte block would end at 12300, beyond
    // 12200, so it goes to offset 0 instead.
    if (gStagingIndex + length > DSP_DEC_STAGING_BYTES) gStagingIndex = 0;
    std::memcpy(gStaging + gStagingIndex, in, (size_t)length);
    AudvocBuffer b{gStaging + gStagingIndex, (UInt32)length, 16, 1, 0, gSerial++};
    App_audvoc.IOControl(gHandle, AUDVOC_QUEUE_BUFFER, &b, sizeof b, nullptr, 0);
    App_audvoc.IOControl(gHandle, AUDVOC_START, nullptr, 0, nullptr, 0);
    gStagingIndex += length;
    OSTASK_Sleep(2);
  }
  return result;
}

void Dsp_Dec_GetInfo(int* pRate, int* pChannels, int* pBitRate) {
  if (pRate != nullptr) *pRate = AMR_WB_RATE;
  if (pChannels != nullptr) *pChannels = 1;
  if (pBitRate != nullptr) *pBitRate = gBitRate;
}

int Dsp_Dec_GetFrameSizeInSamples() { return 0; }

void Dsp_Dec_Close() {
  if (gHandle >= 0) App_audvoc.Close(gHandle);
  gHandle = -1;
  if (gStaging != nullptr) OSHEAP_Delete(gStaging);
  if (gPcm != nullptr) OSHEAP_Delete(gPcm);
  gStaging = nullptr;
  gPcm = nullptr;
  gPcmReady = 0;
  gPcmSamples = 0;
}
