// The AMR-NB decoder on the DSP (dsp_codec.h): device 0xD004 fed from a
// safe input queue, PCM collected into a plain output queue primed with
// 80 ms of silence, the event group "EV_DSP_DEC" for the DSP's reports.
//
// Relies on the buffer queues, the chip kit, the kernel port's event groups
// and the audio voice driver.
#include <cstring>

#include "OemKernel.h"
#include "bufqueue.h"
#include "chipkit/KitSerial.h"
#include "dsp_codec.h"

namespace {

// Shared with the driver's callbacks, hence volatile. It goes from closed to open, to running with
// the first coded block and to PCM with the first samples read back. The states are compared by
// order, so the values below AMR_DEC_STATE_RUNNING must remain those in which the callbacks do no
// work.
volatile int siDecoderState = AMR_DEC_STATE_CLOSED;
int gHandle = -1;
BufQueue gInQ;   // coded blocks, safe: the callback and the frame call take from it
BufQueue gOutQ;  // PCM blocks, plain: the PCM callback adds, the frame call takes
UInt32 gSerial = 0;
int gLastSamples = 0;
OemEventGroup gEvent = nullptr;
Mutex_t gMutex = nullptr;
int gPath = AMR_NB_AUDIO_PATH;

// Empties a queue and frees its elements. `safe` must match how the queue was set up, as it picks
// the matching dequeue call.
void FreeAll(BufQueue* q, bool safe) {
  for (void* e = safe ? safedequeue(q) : dequeue(q); e != nullptr;
       e = safe ? safedequeue(q) : dequeue(q))
    DspFreeElem(e);
}

}  // namespace

int AMR_NB_Dsp_Dec_Open(int /*param*/) {
  siDecoderState = AMR_DEC_STATE_CLOSED;
  gHandle = App_audvoc.Open(AUDVOC_DEV_AMRNB_DEC);
  if (gHandle < 0) return -1;
  AudvocCodecConfig ex{2, 1};
  App_audvoc.IOControl(gHandle, AUDVOC_CFG_CODEC_EX, &ex, sizeof ex, nullptr, 0);
  HAL_AUDIO_Ctrl(HAL_AUDIO_ACTION_ENABLE_PATH, &gPath, nullptr);
  // Both callbacks are registered before the start. Until the state reaches running they touch
  // neither queue.
  App_audvoc.IOControl(gHandle, AUDVOC_REG_INPUT_CB, reinterpret_cast<void*>(CB_FillBitStream), 0,
                       nullptr, 0);
  AudvocCodecConfig cfg{0, 0};
  App_audvoc.IOControl(gHandle, AUDVOC_CFG_CODEC, &cfg, sizeof cfg, nullptr, 0);
  App_audvoc.IOControl(gHandle, AUDVOC_REG_PCM_CB, reinterpret_cast<void*>(CB_PCM_Readback), 0,
                       nullptr, 0);
  siDecoderState = AMR_DEC_STATE_OPEN;
  gEvent = OemKernelCreateEventGroup("EV_DSP_DEC");
  gMutex = OSMUTEX_CreateDebug(OSSUSPEND_PRIORITY, __FILE__, __LINE__);
  if (gEvent == nullptr || gMutex == nullptr) {
    SERIAL_TraceOutput("AMR_NB_Dsp_Dec_Open: event group or mutex not created\r\n");
    AMR_NB_Dsp_Dec_Close();
    return -1;
  }
  safequeue_init(&gInQ);
  queue_init(&gOutQ);
  gSerial = 0;
  gLastSamples = 0;
  // The silent blocks lie ahead of all decoded PCM and are the first that AMR_NB_Dsp_Dec_Frame
  // hands out. If an allocation fails there is less silence, and the open still succeeds.
  for (int i = 0; i < AMR_NB_SILENT_BLOCKS; ++i) {
    DspQueueElem* e = DspNewElem(AMR_NB_FRAME_SAMPLES * 2);
    if (e == nullptr) break;
    e->header = AMR_NB_FRAME_SAMPLES * 2;
    std::memset(e->data, 0, AMR_NB_FRAME_SAMPLES * 2);
    QueueBuf(&gOutQ, e);
  }
  return 0;
}

// Queues at most one coded block, then collects whatever PCM is ready, without waiting for the
// block just given. Null input only collects. Returns the number of samples copied, which may be
// 0.
int AMR_NB_Dsp_Dec_Frame(const UInt8* in, int length, Int16* out, int outCapacitySamples,
                         int maxBlocks) {
  if (in != nullptr && length > 0 && !IsQueueFull(&gInQ)) {
    DspQueueElem* e = DspNewElem((UInt32)length);
    if (e != nullptr) {
      e->header = (UInt32)length;
      std::memcpy(e->data, in, (size_t)length);
      if (safequeue(&gInQ, e)) {
        // The driver is given a pointer into the element, not a copy made here, so the element
        // must live until CB_FillBitStream releases it. It is queued first so that the callback
        // can find it.
        AudvocBuffer b{e->data, (UInt32)length, 16, 1, 0, gSerial++};
        App_audvoc.IOControl(gHandle, AUDVOC_QUEUE_BUFFER, &b, sizeof b, nullptr, 0);
        // The DSP is started only once it has a first block to work on.
        if (siDecoderState < AMR_DEC_STATE_RUNNING) {
          App_audvoc.IOControl(gHandle, AUDVOC_START, nullptr, 0, nullptr, 0);
          siDecoderState = AMR_DEC_STATE_RUNNING;
        }
      } else {
        // The queue did not take the element, so it is still this call's to free.
        DspFreeElem(e);
      }
    }
  }
  int copied = 0;
  int blocks = 0;
  while (siDecoderState == AMR_DEC_STATE_PCM && blocks < maxBlocks && out != nullptr) {
    // The element is looked at before it is removed, so one that does not fit stays for the next
    // call. With 160-sample elements and room for 400, two are copied (320) and the third, which
    // would make 480, waits.
    auto* e = static_cast<DspQueueElem*>(FirstQueueData(&gOutQ));
    if (e == nullptr) break;
    const int samples = (int)(e->header / 2);
    if (copied + samples > outCapacitySamples) break;
    dequeue(&gOutQ);
    std::memcpy(out + copied, e->data, e->header);
    copied += samples;
    DspFreeElem(e);
    ++blocks;
  }
  gLastSamples = copied;
  return copied;
}

int AMR_NB_GetFrameSizeInSamples() { return gLastSamples; }

// Returns 1 when the DSP reports done, which CB_FillBitStream signals for kind 2, and 0 on a
// timeout or when there is no event group.
int Dsp_Dec_WaitTillDone(Ticks_t timeout) {
  if (gEvent == nullptr) return 0;
  return OemKernelWaitEvents(gEvent, EV_DSP_DEC_DONE, timeout) ? 1 : 0;
}

void AMR_NB_Dsp_Dec_Close() {
  // Set first, so that callbacks arriving during the close turn back before they use the queues.
  siDecoderState = AMR_DEC_STATE_CLOSED;
  HAL_AUDIO_Ctrl(HAL_AUDIO_ACTION_DISABLE_PATH, &gPath, nullptr);
  // The device is closed before the queues are emptied, since it was given pointers into the input
  // elements.
  if (gHandle >= 0) App_audvoc.Close(gHandle);
  gHandle = -1;
  OemKernelDeleteEventGroup(gEvent);
  gEvent = nullptr;
  if (gMutex != nullptr) OSMUTEX_DestroyDebug(gMutex, __FILE__, __LINE__);
  gMutex = nullptr;
  FreeAll(&gInQ, true);
  FreeAll(&gOutQ, false);
  safequeue_deinit(&gInQ);
  queue_deinit(&gOutQ);
}

int AMR_NB_Dsp_Dec_State() { return siDecoderState; }
int AMR_NB_Dsp_Dec_QueuedOutput() { return getquenelem(&gOutQ); }

void CB_FillBitStream(UInt32 kind, AudvocBuffer* pBuffer) {
  if (siDecoderState < AMR_DEC_STATE_RUNNING || pBuffer == nullptr) return;
  if (gEvent != nullptr) {
    if (kind == 2) OemKernelSetEvents(gEvent, EV_DSP_DEC_DONE);
    if (kind == 1) OemKernelSetEvents(gEvent, EV_DSP_DEC_TAKEN);
  }
  auto* e = static_cast<DspQueueElem*>(FirstQueueData(&gInQ));
  // The block is freed only if it is the one at the head of the queue; a report about any other
  // buffer frees nothing.
  if (e != nullptr && e->data == pBuffer->buffer) DspFreeElem(safedequeue(&gInQ));
}

// Returns how many samples it took from the ring. Before the decoder runs it claims them all, so
// they are dropped; with a full queue or no memory it claims none.
UInt32 CB_PCM_Readback(AudvocPcmRing* r) {
  if (r == nullptr) return 0;
  if (siDecoderState < AMR_DEC_STATE_RUNNING) return r->count;
  if (r->discard) return 0;
  if (r->count == 0 || IsQueueFull(&gOutQ)) return 0;
  // One frame's samples an element, so that every element fits a frame
  // call's output however much the DSP has piled up.
  const UInt32 n = r->count < (UInt32)AMR_NB_FRAME_SAMPLES ? r->count : AMR_NB_FRAME_SAMPLES;
  DspQueueElem* e = DspNewElem(n * 2);
  if (e == nullptr) return 0;
  e->header = n * 2;
  auto* dst = reinterpret_cast<Int16*>(e->data);
  const Int16* p = r->read;
  for (UInt32 i = 0; i < n; ++i) {
    // `end` lies one past the last sample, so the wrap is checked before each read. With 3 samples
    // left before `end` and 160 to copy, 3 come from the tail and 157 from `start`. The ring's own
    // read pointer is not moved here.
    if (p >= r->end) p = r->start;
    dst[i] = *p++;
  }
  QueueBuf(&gOutQ, e);
  // Opens the collecting loop in AMR_NB_Dsp_Dec_Frame, after the first real samples have been
  // queued behind the silence.
  siDecoderState = AMR_DEC_STATE_PCM;
  return n;
}
