// The camera port (OemAvCamera.h): start and stop, the viewfinder with its
// waiting loop and frame callback, the frame-rate watch, the settings, the
// picture sizes, captures, and the EXIF segment insertion.
#include "OemAvCamera.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "GL_Still.h"
#include "Image_API.h"
#include "Image_JPEG.h"
#include "MemMgr.h"
#include "SysBase.h"
#include "SysConfig.h"
#include "TimeMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "chipkit/ChipKit.h"
#include "disp_software.h"
#include "exifwriter/ExifWriter.h"

// Drives the camera layer around one status that all paths share. A start stores sizes and
// settings, opens the layer and starts the viewfinder; the layer then hands its frames to
// __OemAvCameraDisplayFrame, which moves the status from waiting to running, converts the frame to
// RGB565 and draws it. A capture fills a heap buffer and remembers date, GPS flag and rotation,
// which the later encode turns into an EXIF block placed inside the JPEG. OemAvReleaseCamera
// brings the viewfinder back after a capture, and OemAvStopCamera closes the layer before it frees
// the shared buffers.
volatile uint8_t OemAvCameraStatus = OEM_CAM_CLOSED;
uint32_t OemCameraPreviewWidth = 0, OemCameraPreviewHeight = 0;
uint32_t OemCameraPictureWidth = 0, OemCameraPictureHeight = 0;
int OemCameraZoomLevel = 0;
double OemCameraPreviewRatio = 0;
uint8_t bTestPGM = 0;
// Borrowed from the camera layer: points at the last frame the callback kept and is cleared, not
// freed, at the stop.
uint8_t* volatile gpPreviewBuff = nullptr;
// Raw 4:2:0 picture of the last YUV capture. The caller's bitmap points at the same memory, so
// OemAvFreeCapturedScreen clears this pointer when it frees the picture.
uint8_t* gpCaptureBuff = nullptr;
uint8_t* gpThumbnailBuff = nullptr;
uint8_t* gpTestPGMDisplayBuff = nullptr;
volatile uint32_t OemCameraDropFramesNum = 0;
// Counts frames that got past the drop count; the timer tick compares it with its previous value
// to see whether frames still flow.
volatile uint32_t OemCameraFrameNum = 1;
uint32_t OemCameraFrameRate = 0;
// Byte count of the last JPEG capture. The bitmap header does not carry it and the encode reads it
// from here, so a JPEG capture has to be encoded before the next one is taken.
uint32_t gnCaptured_JPEG_size = 0;
uint32_t gExif_Thumb_ImageWidth = 640, gExif_Thumb_ImageHeight = 480;
char gExif_Maker[32] = "Corvane";
char gExif_Software[32] = "V1.0";
char gExif_ExifVersion[5] = "0220";
char gExif_UserComment[255] = "none";
uint16_t gExif_YCbCrPositioning = 1;
uint16_t gExif_ColorSpace = 1;
// The TIFF code for a JPEG-coded thumbnail.
uint16_t gExif_Thumb_Compression = 6;
uint8_t gExif_GPSVersionID[4] = {2, 2, 0, 0};
char gExif_GPSLatitudeRef[2] = "N";
char gExif_GPSLongitudeRef[2] = "E";
uint8_t gExif_GPSAltitudeRef = 1;  // below sea level
OemAvCamera_Rational_type gExif_GPSAltitude = {0, 1};
// Degrees, minutes and seconds as fractions; the denominator 100 gives seconds in hundredths, so
// {1234, 100} reads as 12.34 seconds.
OemAvCamera_Rational_type gExif_GPSLatitude[3] = {{0, 1}, {0, 1}, {0, 100}};
OemAvCamera_Rational_type gExif_GPSLongitude[3] = {{0, 1}, {0, 1}, {0, 100}};
// Owned here even after it is returned to the caller: a later encode or the stop frees it.
uint8_t* gpEncodedBuff = nullptr;
uint8_t* gpMultiShotPreviewBuff = nullptr;
// Handshake of the multishot grab: the grab sets 0 and waits, the next frame is copied and sets 1.
// At 1 the callback leaves the grab's buffer alone.
volatile uint8_t gFrameCheck = 1;
OemAvCameraJpegStatus gOemCamJpegStatus{};
uint8_t gGPSValid = 0;

namespace {

constexpr UINT32 CAM_CODE = MID_AVMEDIA;
#define CAMP_TRACE(...) SysDebugPrintf(CAM_CODE, __VA_ARGS__)

// Settings.
AvCameraInUse OemCameraInUse = AV_CAMERA_IN_USE_PRIMARY;
uint8_t OemCameraDisplayInUse = 0;
AvCameraCaptureMode OemCameraCaptureMode = AV_CAM_CAP_MODE_COLOR;
AvPictureFormat OemCameraPictureFormat = AV_PICTURE_FORMAT_QVGA;
uint8_t OemCameraWBType = 1, OemCameraSpotType = 1, OemCameraSceneModeType = 0;
uint8_t OemCameraLcdState = 0, OemCameraISOLevel = 0, OemCameraFocusMode = 0;
int OemCameraBrightnessLevel = 0;
int OemCameraFPSType = 0;
uint8_t OemCameraFlashType = 0, OemCameraAntiShkeType = 0, OemCameraWDRype = 0;
uint8_t OemCameraEVLevel = 0, OemCameraSaturationType = 0, OemCameraSharpnessType = 0;
uint8_t OemCameraContrastType = 0, OemCameraFaceDetection = 0, OemCameraMacroMode = 0;
uint8_t OemCameraRecorderInProgress = 0;
AvRecorderFPS OemCameraRecorderFPS = AV_REC_FPS_NORMAL;
uint8_t OemCameraVTWorking = 0;
int OemCameraPreviewPosX = 0, OemCameraPreviewPosY = 0;
HGC ghOemCameraDisplayHandle = -1;
volatile uint8_t OemCameraEnableFrameDisplay = 1;
volatile uint32_t OemCameraOldFrameNum = 0;
volatile uint32_t OemAvCameraLastFrameTime = 0;
Timer_t FrameRateCheckTimer = nullptr;
GL_EXIF_PROPERTY_t gSensorProperty{};
// The camera layer was initialised: a recorder error sets the status to 0
// while the camera is still open, and the stop must close it all the same.
bool gCameraOpen = false;
// The viewfinder frame as the graphics context receives it (RGB565, grown
// to the largest frame shown, freed at the stop). The window system's display layer reads a YCbCr
// surface as three planes while the viewfinder delivers line-packed frames, so the frame is
// converted here and drawn into the context instead of being handed to it as its surface input: the
// picture keeps its true colours.
uint16_t* gpPreviewShowBuff = nullptr;
uint32_t gPreviewShowPixels = 0;

void OpenCamera() {
  CAMERA_CameraInit();
  gCameraOpen = true;
  OemAvCameraStatus = OEM_CAM_OPENED;
}

// In ticks. With 401 polls a normal start waits up to 20050 ticks for the first counted frame, a
// test start with 101 polls up to 5050.
constexpr Ticks_t kPoll = 50;
constexpr int kStartPolls = 401, kTestPolls = 101;
constexpr uint32_t kThumbW = 640, kThumbH = 480;
constexpr uint32_t kStillYuv = 10;
constexpr Ticks_t kMultishotPoll = 20;
uint32_t gLastMultishot =
    0;  // ms of the last multishot grab  // the image library's line-packed 4:2:0

// Takes the pointer by reference and nulls it, so a second call, or one before the first
// allocation, does nothing.
void FreeBuffer(uint8_t*& p) {
  if (p != nullptr) MemFree(p);
  p = nullptr;
}

void FreeShowBuffer() {
  if (gpPreviewShowBuff != nullptr) MemFree(gpPreviewShowBuff);
  gpPreviewShowBuff = nullptr;
  gPreviewShowPixels = 0;
}

// The show buffer for frames of `pixels`; false without memory.
bool PrepareShowBuffer(uint32_t pixels) {
  // A buffer that is large enough is kept: after a 400 x 240 frame (96000 pixels, 192000 bytes) a
  // 320 x 240 frame reuses it, while 640 x 480 needs a new one. Old content is not carried over,
  // since each frame is converted whole.
  if (gpPreviewShowBuff != nullptr && gPreviewShowPixels >= pixels) return true;
  FreeShowBuffer();
  gpPreviewShowBuff = static_cast<uint16_t*>(MemAlloc(pixels * 2));
  if (gpPreviewShowBuff == nullptr) return false;
  gPreviewShowPixels = pixels;
  return true;
}

// Shows a viewfinder frame of width x height in the display's graphics
// context, from its top-left corner; false when it cannot be shown.
bool ShowInDisplayContext(const uint8_t* frame, uint32_t width, uint32_t height) {
  if (width == 0 || height == 0 || !PrepareShowBuffer(width * height)) return false;
  __OemAvCameraYuvToRgb(frame, width, height, gpPreviewShowBuff);
  WmBitmap picture{};
  picture.type = WM_BITMAP_ALLOC_BY_USER;
  picture.compressType = COMPRESS_NONE;
  picture.rectW = INT32(width);
  picture.rectH = INT32(height);
  picture.bitsPerPixel = 16;
  picture.pBits = gpPreviewShowBuff;
  return WmDrawBitmap(ghOemCameraDisplayHandle, 0, 0, &picture) &&
         WmShowGC(ghOemCameraDisplayHandle);
}

void FrameRateEntry(UInt32) { __OemAvCameraFrameRateTick(); }

// An uncompressed 16-bit bitmap of w x h pixels without a chroma key.
void Uncompressed16(WmBitmap* b, uint32_t w, uint32_t h, void* pixels) {
  b->compressType = COMPRESS_NONE;
  b->rectW = INT32(w);
  b->rectH = INT32(h);
  b->bitsPerPixel = 16;
  b->bUseChromakey = FALSE;
  b->pBits = pixels;
}

void EnsureFrameRateTimer() {
  if (FrameRateCheckTimer == nullptr)
    FrameRateCheckTimer =
        OSTIMER_CreateDebug("CamFrameRate", FrameRateEntry, 0, 1024, 1024, __FILE__, __LINE__);
}

void DestroyFrameRateTimer() {
  if (FrameRateCheckTimer == nullptr) return;
  // Stopped before it is destroyed, then nulled so that the next start creates a new one.
  OSTIMER_Stop(FrameRateCheckTimer);
  OSTIMER_DestroyDebug(FrameRateCheckTimer, __FILE__, __LINE__);
  FrameRateCheckTimer = nullptr;
}

void OemAvCameraCallBack(RecordHandle, MR_CBMSG_t msg) {
  if (msg == MR_CBMSG_ERROR) {
    CAMP_TRACE("OemAvCameraCallBack: MR_CBMSG_ERROR\n");
    // WaitForFrames polls the status and gives up once it reads closed. The layer itself stays
    // open, which gCameraOpen still records.
    OemAvCameraStatus = OEM_CAM_CLOSED;
  }
}

// Polls the status every 50 ticks until frames arrive (3), the recorder
// fails (0) or `polls` polls pass.
bool WaitForFrames(int polls, const char* who) {
  for (int i = 0; i < polls; ++i) {
    // __OemAvCameraDisplayFrame turns waiting into running, so the status has to be set to waiting
    // before the wait begins; one left at running would end it at once.
    if (OemAvCameraStatus == OEM_CAM_VF_RUNNING) return true;
    if (OemAvCameraStatus == OEM_CAM_CLOSED) {
      CAMP_TRACE("%s: camera state changed invalid\n", who);
      return false;
    }
    OSTASK_Sleep(kPoll);
  }
  CAMP_TRACE("%s: frame not comming\n", who);
  return false;
}

bool SensorParams() {
  GL_SENSOR_PARAM_t p{};
  // The layer takes brightness in steps of ten: level 30 becomes 3, and 35 also becomes 3.
  p.Brightness = uint32_t(OemCameraBrightnessLevel / 10);
  p.WhiteBalance = OemCameraWBType;
  p.Effect = OemCameraCaptureMode;
  p.ISO = OemCameraISOLevel;
  if (OemCameraRecorderInProgress) {
    CAMP_TRACE("__OemAvSetSensorParam: Camcorder mode\n");
    p.FPS = CAM_FPS_15;
  } else {
    CAMP_TRACE("__OemAvSetSensorParam: Camera mode\n");
    p.FPS = CAM_FPS_AUTO;
  }
  p.Metering = OemCameraSpotType;
  p.SceneMode = OemCameraSceneModeType;
  p.WDR = OemCameraWDRype;
  return CAMERA_SetSensorParam(p) != 0;
}

// Builds the options, sends the sensor settings, registers the error callback, starts the layer
// and waits for a frame. Each stage runs only while the ones before it succeeded. A failure is not
// undone here: the camera starts do that through StartFailed.
bool StartViewfinder(bool test) {
  const char* who = test ? "__OemAvCameraStartTestPreview" : "__OemAvCameraStartPreview";
  PREVIEW_OPTION_STRUCT_t opt{};
  opt.size = PREVIEW_RECT_STRUCT_t{0, 0, OemCameraPreviewWidth, OemCameraPreviewHeight};
  opt.zoomLevel = uint16_t(OemCameraZoomLevel);
  opt.mainLcd = 1;
  opt.osd.on = 1;
  opt.screenMgrcallback = __OemAvCameraDisplayFrame;  // the frames come to the port
  // The first five frames are swallowed, so the status turns to running on the sixth frame at the
  // earliest.
  OemCameraDropFramesNum = 5;
  bool ok = true;
  // A test start may run without a valid graphics context, because its frames also go straight to
  // the main display.
  if (!test && !WmIsGCValid(ghOemCameraDisplayHandle)) {
    CAMP_TRACE("__OemAvCameraDisplayFrame: ghOemCameraDisplayHandle FAILED[%d]\n",
               int(ghOemCameraDisplayHandle));
    ok = false;
  }
  if (ok)
    CAMERA_SetColorFormat(MR_COMP_PATH_TYPE_VIEWFINDER, MR_COLOR_FORMAT_TYPE_YUV420_SEMIPLANAR);
  if (ok) ok = SensorParams();
  if (ok) {
    Record_RecordVideoStopCallback(OemAvCameraCallBack);
    ok = CAMERA_PreviewStart(&opt) != 0;
    if (!ok) CAMP_TRACE("%s: ISP start failed\n", who);
  }
  if (ok) {
    // Moves the status to waiting, which the callback needs: it turns only waiting into running.
    OemAvCameraEnableFrameDisplay();
    ok = WaitForFrames(test ? kTestPolls : kStartPolls, who);
  }
  if (ok && !test) {
    // Only a normal viewfinder is watched. The timer starts after the wait, when frames already
    // flow, so the first tick does not see a false stall.
    EnsureFrameRateTimer();
    if (FrameRateCheckTimer != nullptr) OSTIMER_Start(FrameRateCheckTimer);
  }
  if (ok)
    CAMP_TRACE("%s: preview started\n", who);
  else
    CAMP_TRACE("%s: failed\n", who);
  return ok;
}

// Preview rectangle and picture size; restarts a running viewfinder whose
// side ratio changes.
bool SetDimensions(int posX, int posY, uint32_t w, uint32_t h, AvPictureFormat format, int zoom) {
  uint32_t pw = 0, ph = 0;
  // Looked up before anything is stored, so an unknown format leaves the previous sizes whole.
  if (!__OemAvPictureSize(format, &pw, &ph)) {
    CAMP_TRACE("__OemAvSetCameraDimensions: invalid picformat param\n");
    return false;
  }
  OemCameraPreviewPosX = posX;
  OemCameraPreviewPosY = posY;
  // The new values are stored ahead of a restart because StartViewfinder reads the preview size
  // and zoom from these variables.
  OemCameraPreviewWidth = w;
  OemCameraPreviewHeight = h;
  OemCameraPictureFormat = format;
  OemCameraPictureWidth = pw;
  OemCameraPictureHeight = ph;
  OemCameraZoomLevel = zoom;
  const double ratio = double(pw / ph);
  if (OemAvCameraStatus == OEM_CAM_VF_RUNNING && ratio != OemCameraPreviewRatio) {
    CAMP_TRACE("__OemAvSetCameraDimensions: restart preview due to ratio change(%f, %f)\n",
               OemCameraPreviewRatio, ratio);
    // The layer stays open across the restart: only the viewfinder stops and starts, and bTestPGM
    // keeps a test start in its mode. The new sizes remain stored when the restart fails.
    if (!__OemAvCameraStopPreview() || !StartViewfinder(bTestPGM != 0)) {
      CAMP_TRACE("__OemAvSetCameraDimensions: Failed\n");
      return false;
    }
  }
  OemCameraPreviewRatio = ratio;
  return true;
}

// Traces the driver error before OemAvStopCamera closes the layer and frees what the start had
// allocated. The sleep comes to 700 * 1024 / 1000 = 716 ticks before the caller gets its answer.
BOOL StartFailed() {
  CAMP_TRACE("OemAvStartCameraEx: Failed \n");
  CAMP_TRACE("OemAvStartCameraEx: driver error %d\n", CAMERA_GetDrvErrorCode());
  OemAvStopCamera();
  OSTASK_Sleep(700 * 1024 / 1000);
  return FALSE;
}

// Each setting: stored only when the layer takes it.
template <typename T>
BOOL Setting(const char* name, bool ok, T value, T& store) {
  // The layer call has already run when this is entered, as the callers make it inside the
  // argument list. A refused value leaves the store at the last accepted one.
  if (ok) {
    store = value;
    CAMP_TRACE("%s: Succed (%d)\n", name, int(value));
    return TRUE;
  }
  CAMP_TRACE("%s: Failed (%d)\n", name, int(value));
  return FALSE;
}

BOOL Stub(const char* name) {
  CAMP_TRACE("STUB code f:%s l:%d\n", name, __LINE__);
  return TRUE;
}

}  // namespace

// Searches the table front to back; AV_PICTURE_FORMAT_QVGA gives 320 and 240. Width and height are
// written on a match only, so callers must look at the result before they use them.
BOOL __OemAvPictureSize(AvPictureFormat format, uint32_t* width, uint32_t* height) {
  static const struct {
    AvPictureFormat format;
    uint32_t w, h;
  } kSizes[] = {
      {AV_PICTURE_FORMAT_SQCIF, 128, 96},        {AV_PICTURE_FORMAT_QCIF, 176, 144},
      {AV_PICTURE_FORMAT_QQVGA, 160, 120},       {AV_PICTURE_FORMAT_SSIF, 240, 180},
      {AV_PICTURE_FORMAT_QVGA, 320, 240},        {AV_PICTURE_FORMAT_WQVGA, 400, 240},
      {AV_PICTURE_FORMAT_VGA, 640, 480},         {AV_PICTURE_FORMAT_D1, 720, 480},
      {AV_PICTURE_FORMAT_SVGA, 800, 600},        {AV_PICTURE_FORMAT_XGA, 1024, 768},
      {AV_PICTURE_FORMAT_MEGA, 1152, 864},       {AV_PICTURE_FORMAT_QuadVGA, 1280, 960},
      {AV_PICTURE_FORMAT_SXGA, 1280, 1024},      {AV_PICTURE_FORMAT_UXGA, 1600, 1200},
      {AV_PICTURE_FORMAT_2048x1232, 2048, 1232}, {AV_PICTURE_FORMAT_2000x1200, 2000, 1200},
      {AV_PICTURE_FORMAT_QXGA, 2048, 1536},
  };
  for (const auto& s : kSizes)
    if (s.format == format) {
      *width = s.w;
      *height = s.h;
      return TRUE;
    }
  return FALSE;
}

// ---- Life cycle ---------------------------------------------------------------------------------

BOOL OemAvCameraSetDisplayHandle(HGC hGC) {
  ghOemCameraDisplayHandle = hGC;
  return TRUE;
}

BOOL OemAvStartCameraEx(AvCameraStartParamType* p) {
  if (p == nullptr) return FALSE;
  bTestPGM = 0;
  // Undone by disp_recover_freq in OemAvStopCamera, which a failed start also reaches through
  // StartFailed.
  disp_change_freq(CHANGE_FREQ_OFF);
  OemCameraFrameNum = 1;
  EnsureFrameRateTimer();
  if (!SetDimensions(p->posX, p->posY, p->previewW, p->previewH, p->picFormat, p->zoomLevel)) {
    CAMP_TRACE("OemAvStartCameraEx: preview & picture setting Failed\n");
    return StartFailed();
  }
  OemCameraInUse = p->camInUse;
  OemAvCameraSetDisplayHandle(p->hCamDisplay);
  // A codec other than 0 means a recording; SensorParams then asks for 15 frames per second
  // instead of the automatic rate.
  OemCameraRecorderInProgress = p->codecType != 0;
  OemCameraRecorderFPS = p->recMode;
  OemCameraCaptureMode = p->captureMode;
  OemCameraBrightnessLevel = p->brightness;
  OemCameraZoomLevel = p->zoomLevel;
  OemCameraDisplayInUse = p->displayInUse;
  OemCameraISOLevel = p->isoType;
  OemCameraWBType = p->wbType;
  OemCameraSpotType = p->spotType;
  OemCameraLcdState = p->lcdState;
  OemCameraFocusMode = p->focusMode;
  OemCameraFlashType = p->flashType;
  OemCameraAntiShkeType = p->antiShakeType;
  OemCameraWDRype = p->wdrType;
  OemCameraSceneModeType = p->sceneModeType;
  OemCameraEVLevel = p->evType;
  OemCameraSaturationType = p->saturationType;
  OemCameraSharpnessType = p->sharpnessType;
  OemCameraContrastType = p->contrastType;
  OemCameraFaceDetection = p->bFaceDetection;
  OemCameraMacroMode = p->macroMode;
  // By now the settings are stored. StartViewfinder sends them to the sensor, so one stored after
  // it would miss this start.
  OpenCamera();
  if (!StartViewfinder(false)) return StartFailed();
  CAMP_TRACE("OemAvStartCameraEx: start preview success\n");
  CAMERA_GetEXIFProperty(&gSensorProperty);
  return TRUE;
}

BOOL OemAvStartCameraExForTestPGM(AvCameraStartParamType* p) {
  if (p == nullptr) return FALSE;
  bTestPGM = 1;
  // The caller's parameter block is changed: size and format become 400 x 240 and QVGA whatever it
  // held.
  p->previewW = 400;
  p->previewH = 240;
  p->picFormat = AV_PICTURE_FORMAT_QVGA;
  if (!SetDimensions(p->posX, p->posY, p->previewW, p->previewH, p->picFormat, p->zoomLevel))
    return StartFailed();
  OemCameraInUse = p->camInUse;
  OemAvCameraSetDisplayHandle(p->hCamDisplay);
  OemCameraCaptureMode = AV_CAM_CAP_MODE_COLOR;
  OemCameraBrightnessLevel = 30;
  OemCameraZoomLevel = 0;
  OemCameraDisplayInUse = 0;
  OemCameraISOLevel = AV_CAMERA_ISO_AUTO;
  OemCameraWBType = AV_CAMERA_WHITE_BALANCE_AUTO;
  OemCameraSpotType = AV_CAMERA_SPOT_OFF;
  OemCameraLcdState = 0;
  OemCameraFocusMode = 0;
  OemCameraFlashType = AV_CAMERA_FLASH_OFF;
  OemCameraAntiShkeType = 0;
  OemCameraWDRype = AV_CAM_WDR_OFF;
  OemCameraSceneModeType = AV_CAMERA_SCENE_AUTO;
  OemCameraEVLevel = AV_CAMERA_EV_DEFAULT;
  OemCameraSaturationType = OemCameraSharpnessType = OemCameraContrastType =
      AV_CAMERA_DEFAULT_LEVEL;
  OemCameraFaceDetection = AV_CAM_FACE_DETECTION_OFF;
  OemCameraMacroMode = 0;
  OpenCamera();
  FreeBuffer(gpTestPGMDisplayBuff);
  // Room for one turned RGB565 frame, 400 * 240 * 2 = 192000 bytes. It is allocated before the
  // viewfinder starts because the callback writes to it from the first counted frame on.
  gpTestPGMDisplayBuff =
      static_cast<uint8_t*>(MemAlloc(OemCameraPreviewWidth * OemCameraPreviewHeight * 2));
  if (gpTestPGMDisplayBuff == nullptr || !StartViewfinder(true)) return StartFailed();
  return TRUE;
}

// Takes down the frame-rate timer first, then the viewfinder, then the layer, and frees the
// buffers after these, since the frame callback reads and writes them while the viewfinder runs.
// It can follow a start that failed at any point, as the steps test what is there to undo, and it
// answers TRUE even when the layer reports a failure.
BOOL OemAvStopCamera() {
  DestroyFrameRateTimer();
  // The lock taken by a panorama capture is lifted while the layer is still open.
  if (gbIsPanoramaMode && gCameraOpen) CAMERA_SetAEAWBLock(CAM_AA_UNKNOWN, CAM_AA_UNLOCK);
  __OemAvCameraStopPreview();
  if (OemAvCameraStatus != OEM_CAM_CLOSED || gCameraOpen) CAMERA_CameraClose();
  gCameraOpen = false;
  OemAvCameraStatus = OEM_CAM_CLOSED;
  FreeBuffer(gpThumbnailBuff);
  FreeBuffer(gpTestPGMDisplayBuff);
  FreeBuffer(gpCaptureBuff);
  FreeBuffer(gpEncodedBuff);
  FreeBuffer(gpMultiShotPreviewBuff);
  FreeShowBuffer();
  gpPreviewBuff = nullptr;
  OemAvCameraStopSmileShot();
  disp_recover_freq(RECOVER_FREQ_OFF);
  return TRUE;
}

// Returns from a captured or frozen picture to a live viewfinder by the shortest way the status
// allows. Frozen only needs the display enabled, captured resumes the layer's preview and waits
// for frames, and a status outside the list, such as opened after a failed capture, starts the
// viewfinder from its options.
BOOL OemAvReleaseCamera() {
  OemAvCameraStopSmileShot();
  switch (OemAvCameraStatus) {
    case OEM_CAM_VF_RUNNING:
    case OEM_CAM_VF_FROZEN:
      OemAvCameraEnableFrameDisplay();
      break;
    case OEM_CAM_VF_WAITING:
      break;
    case OEM_CAM_CAPTURED:
      if (!CAMERA_PreviewResume()) {
        CAMP_TRACE("OemAvReleaseCamera: failed\n");
        return FALSE;
      }
      // Sets the status to waiting; left at captured, it would not turn to running and
      // WaitForFrames would time out.
      OemAvCameraEnableFrameDisplay();
      if (!WaitForFrames(kStartPolls, "OemAvReleaseCamera")) {
        CAMP_TRACE("OemAvReleaseCamera: failed\n");
        return FALSE;
      }
      break;
    default:
      if (!StartViewfinder(bTestPGM != 0)) {
        CAMP_TRACE("OemAvReleaseCamera: failed\n");
        return FALSE;
      }
      break;
  }
  // The status falls back to waiting even when frames already run; the next counted frame lifts it
  // to running again.
  OemAvCameraStatus = OEM_CAM_VF_WAITING;
  return TRUE;
}

BOOL __OemAvCameraStopPreview() {
  // Freezing first makes the callback return early for frames that still arrive during the stop.
  // It leaves closed and opened as they are, so the test below can still tell that no viewfinder
  // runs.
  OemAvCameraDisableFrameDisplay();
  if (OemAvCameraStatus == OEM_CAM_CLOSED || OemAvCameraStatus == OEM_CAM_OPENED) return TRUE;
  const bool ok = CAMERA_PreviewStop() != 0;
  OemAvCameraStatus = OEM_CAM_OPENED;
  return ok ? TRUE : FALSE;
}

// ---- Frames -------------------------------------------------------------------------------------

void __OemAvCameraFrameRateTick() {
  const uint32_t now = OemCameraFrameNum;
  // Frames since the last tick: a count that went from 120 to 150 gives 30.
  OemCameraFrameRate = now - OemCameraOldFrameNum;
  OemCameraOldFrameNum = now;
  // No frames are expected while the viewfinder is not running, so 0 is lifted to 1. A tick leaves
  // 0 only for a running viewfinder that delivered nothing, which OemAvCheckCameraStatus reports
  // as FALSE.
  if (OemCameraFrameRate == 0 && OemAvCameraStatus != OEM_CAM_VF_RUNNING) OemCameraFrameRate = 1;
}

BOOL OemAvCheckCameraStatus() {
  if (OemCameraFrameRate != 0) return TRUE;
  CAMP_TRACE("OemAvCheckCameraStatus return False\n");
  return FALSE;
}

BOOL OemAvCameraEnableFrameDisplay() {
  OemCameraEnableFrameDisplay = 1;
  // Waiting, not running: the next frame has to prove that the viewfinder is alive.
  OemAvCameraStatus = OEM_CAM_VF_WAITING;
  return TRUE;
}

BOOL OemAvCameraDisableFrameDisplay() {
  OemCameraEnableFrameDisplay = 0;
  // Closed and opened have no viewfinder to freeze; turning them into frozen would make
  // __OemAvCameraStopPreview stop a preview that is not running.
  if (OemAvCameraStatus != OEM_CAM_CLOSED && OemAvCameraStatus != OEM_CAM_OPENED)
    OemAvCameraStatus = OEM_CAM_VF_FROZEN;
  return TRUE;
}

BOOL OemAvSetDropFrameCount(uint32_t count) {
  // Only raises the count: with 5 frames pending a request for 1 changes nothing, with none
  // pending it makes 1.
  if (OemCameraDropFramesNum < count) OemCameraDropFramesNum = count;
  CAMP_TRACE("OemAvSetDropFrameCount: Drop count (%d)\n", int(OemCameraDropFramesNum));
  return TRUE;
}

// The order of the steps matters. The multishot copy is served first, so a grab works on a frozen
// viewfinder too; then frozen ends the call, then pending drops are counted off. Only a frame past
// all three is counted, may turn waiting into running and is drawn.
void __OemAvCameraDisplayFrame(uint8_t* buffer, uint32_t, uint32_t, uint32_t, uint32_t width,
                               uint32_t height) {
  if (buffer == nullptr) return;
  if (!gFrameCheck && gpMultiShotPreviewBuff != nullptr) {
    // The multishot grab's copy (line-packed 4:2:0 of the picture's size).
    const uint32_t bytes = width * height * 3 / 2;
    // A frame larger than the preview-sized buffer is not copied. 4:2:0 takes 1.5 bytes per pixel,
    // so 400 x 240 copies 144000 of the 192000 bytes allocated.
    if (width * height * 2 <= OemCameraPreviewWidth * OemCameraPreviewHeight * 2)
      std::memcpy(gpMultiShotPreviewBuff, buffer, bytes);
  }
  gFrameCheck = 1;
  if (OemAvCameraStatus == OEM_CAM_VF_FROZEN) return;
  gpPreviewBuff = buffer;
  if (OemCameraDropFramesNum > 0) {
    OemCameraDropFramesNum = OemCameraDropFramesNum - 1;
    CAMP_TRACE("__OemAvCameraDisplayFrame: drop frame\n");
    return;
  }
  OemCameraFrameNum = OemCameraFrameNum + 1;
  OemAvCameraLastFrameTime = TIMER_GetMilliSeconds();
  if (OemAvCameraStatus == OEM_CAM_VF_WAITING) OemAvCameraStatus = OEM_CAM_VF_RUNNING;
  if (bTestPGM) {
    // The frame in the graphics context when the factory start gave one,
    // then turned a quarter clockwise onto the main display.
    if (WmIsGCValid(ghOemCameraDisplayHandle) && !ShowInDisplayContext(buffer, width, height))
      CAMP_TRACE("__OemAvCameraDisplayFrame: Display Error\n");
    // The turned picture goes into a buffer sized for the preview, so a frame with more pixels is
    // not sent to the main display.
    if (gpTestPGMDisplayBuff == nullptr ||
        width * height > OemCameraPreviewWidth * OemCameraPreviewHeight)
      return;
    __OemAvCameraYuvToRgbRotate(buffer, width, height,
                                reinterpret_cast<uint16_t*>(gpTestPGMDisplayBuff));
    if (!disp_Main_Update(reinterpret_cast<const UINT16*>(gpTestPGMDisplayBuff), UINT16(height), 0,
                          0, UINT16(width), UINT16(height), 0, 0))
      CAMP_TRACE("__OemAvCameraDisplayFrame: Display Error\n");
    return;
  }
  if (!WmIsGCValid(ghOemCameraDisplayHandle)) {
    CAMP_TRACE("__OemAvCameraDisplayFrame: Display Error\n");
    return;
  }
  if (gbIsPanoramaMode) __OemAvPanorama_MotionEstimate(buffer, width, height);
  if (!OemCameraEnableFrameDisplay) {
    CAMP_TRACE("__OemAvCameraDisplayFrame: Dropping frame from display\n");
  } else {
    if (gbIsSmileShot) __OemAvCameraDetectSmile(buffer);
    if (!ShowInDisplayContext(buffer, width, height)) {
      CAMP_TRACE("__OemAvCameraDisplayFrame: Display Error\n");
      return;
    }
  }
  // A smile found on a shown frame is taken even while the display rests.
  if (gbIsSmileShot) __OemAvSmileShotCapture();
}

// ---- Sizes and settings -------------------------------------------------------------------------

BOOL OemAvSetCaptureSize(int posX, int posY, AvCameraPreviewSize previewW,
                         AvCameraPreviewSize previewH, AvPictureFormat picFormat, int zoomLevel) {
  if (SetDimensions(posX, posY, previewW, previewH, picFormat, zoomLevel)) return TRUE;
  CAMP_TRACE("OemAvSetCaptureSize: picture setting Failed(x=%d,y=%d)(w=%d,h=%d)(pf=%d,z=%d)", posX,
             posY, int(previewW), int(previewH), int(picFormat), zoomLevel);
  return FALSE;
}

BOOL OemAvSetCameraCaptureMode(int, AvCameraCaptureMode mode) {
  return Setting("OemAvSetCameraCaptureMode", CAMERA_PreviewSetEffects(mode) != 0, mode,
                 OemCameraCaptureMode);
}
AvCameraCaptureMode OemAvGetCameraCaptureMode(int) { return OemCameraCaptureMode; }
BOOL OemAvSetCameraZoom(int level) {
  // A negative level is sent as 0. This setter succeeds on RECORD_RC_SUCCESS, where its neighbours
  // take a non-zero answer.
  return Setting("OemAvSetCameraZoom",
                 CAMERA_PreviewSetZoom(uint32_t(level < 0 ? 0 : level)) == RECORD_RC_SUCCESS, level,
                 OemCameraZoomLevel);
}
BOOL OemAvSetCameraBrightness(int level) {
  // The layer gets a tenth, as in SensorParams, while the full level is stored: 47 is sent as 4
  // and kept as 47.
  return Setting("OemAvSetCameraBrightness", CAMERA_PreviewSetBrightness(uint32_t(level / 10)) != 0,
                 level, OemCameraBrightnessLevel);
}
BOOL OemAvSetCameraISO(AvCameraISOType iso) {
  return Setting("OemAvSetCameraISO", CAMERA_PreviewSetISO(iso) != 0, iso, OemCameraISOLevel);
}
BOOL OemAvSetCameraWhiteBalance(AvCameraWhiteBalanceType wb) {
  return Setting("OemAvSetCameraWhiteBalance", CAMERA_PreviewSetWB(wb) != 0, wb, OemCameraWBType);
}
BOOL OemAvSetCameraSpot(AvCameraSpotType spot) {
  return Setting("OemAvSetCameraSpot", CAMERA_PreviewSetEXPOSURE(spot) != 0, spot,
                 OemCameraSpotType);
}
BOOL OemAvSetCameraFPS(int fps) {
  // Only 5, 7 and 15 have a code of their own; 30, like other values, asks for the automatic rate.
  const uint8_t code = fps == 5    ? CAM_FPS_5
                       : fps == 7  ? CAM_FPS_7
                       : fps == 15 ? CAM_FPS_15
                                   : CAM_FPS_AUTO;
  return Setting("OemAvSetCameraFPS", CAMERA_PreviewSetFPS(code) != 0, fps, OemCameraFPSType);
}
BOOL OemAvSetCameraSceneMode(AvSceneModeValue scene) {
  // One drop is asked for on each side of the change: if a frame uses up the first while the layer
  // still switches, the second hides the next one as well.
  OemAvSetDropFrameCount(1);
  const bool ok = CAMERA_PreviewSetSCENE(scene) != 0;
  OemAvSetDropFrameCount(1);
  return Setting("OemAvSetCameraSceneMode", ok, scene, OemCameraSceneModeType);
}

// ---- Capture ------------------------------------------------------------------------------------

BOOL OemAvCaptureScreen(WmBitmap* bitmap, AvCameraCaptureInfo info) {
  // Takes one picture through CAMERA_MultiShotFirstFrame. JPEG keeps the coded bytes; YUV decodes
  // them or, in panorama mode, takes the raw picture written beside them. On success the caller
  // gives the pixels back with OemAvFreeCapturedScreen. On failure the bitmap holds null and the
  // status is opened, so OemAvReleaseCamera starts the viewfinder anew.
  if (bitmap == nullptr) return FALSE;
  gExif_Thumb_ImageWidth = kThumbW;
  gExif_Thumb_ImageHeight = kThumbH;
  OemAvCameraStatus = OEM_CAM_CAPTURING;
  OemCameraFrameNum = 1;
  bitmap->pBits = nullptr;
  // Exposure and white balance are held so that the parts of a panorama match; OemAvStopCamera
  // lifts the lock.
  if (gbIsPanoramaMode && !CAMERA_SetAEAWBLock(CAM_AA_UNKNOWN, CAM_AA_LOCK)) {
    CAMP_TRACE("OemAvCaptureScreen: AWB Lock failed\n");
    OemAvCameraStatus = OEM_CAM_OPENED;
    return FALSE;
  }
  const uint32_t w = OemCameraPictureWidth, h = OemCameraPictureHeight;
  const bool jpeg = info.captureType == AV_CAPTURE_JPEG;
  // From 1920000 pixels on, a JPEG gets one byte per pixel, otherwise two: 1600 x 1200 reserves
  // 1920000 bytes, 1280 x 1024 reserves 2621440. YUV pictures take two at each size.
  const uint32_t capBytes = jpeg && w * h > 1919999 ? w * h : w * h * 2;
  // The camera layer's quality scale, here 5 to 11; a grade outside the list keeps 8.
  // OemAvCaptureEncodeScreen uses another scale, so the values cannot be shared.
  uint32_t quality = 8;
  switch (info.imgQuality) {
    case AV_CAMERA_IMAGE_QUALITY_SUPERFINE:
      quality = 11;
      break;
    case AV_CAMERA_IMAGE_QUALITY_FINE:
      quality = 10;
      break;
    case AV_CAMERA_IMAGE_QUALITY_NORMAL:
      quality = 8;
      break;
    case AV_CAMERA_IMAGE_QUALITY_LOW:
      quality = 6;
      break;
    case AV_CAMERA_IMAGE_QUALITY_MEMORYSAVE:
      quality = 5;
      break;
    default:
      break;
  }
  uint8_t* capture = static_cast<uint8_t*>(MemAlloc(capBytes));
  uint8_t* result = nullptr;
  bool ok = capture != nullptr;
  if (ok && jpeg) {
    FreeBuffer(gpThumbnailBuff);
    gpThumbnailBuff = static_cast<uint8_t*>(MemAlloc(kThumbW * kThumbH * 2));
    uint32_t size = 0;
    ok = gpThumbnailBuff != nullptr &&
         CAMERA_MultiShotFirstFrame(w, h, capture, quality, &size, kThumbW, kThumbH,
                                    gpThumbnailBuff) == 0 &&
         multi_shot_on;
    if (ok && size > capBytes) {
      CAMP_TRACE("OemAvCaptureScreen: [Fatal error] JPEG size is big\n");
      ASSERT_TEXT(size <= capBytes, "JPEG size is big");
      ok = false;
    } else if (ok && size == 0) {
      CAMP_TRACE("OemAvCaptureScreen: MM_Capture failed\n");
      ok = false;
    }
    if (ok) {
      gnCaptured_JPEG_size = size;
      result = capture;
    }
  } else if (ok && info.captureType == AV_CAPTURE_YUV) {
    // Two bytes per pixel although 4:2:0 fills 1.5: the encode copies w * h * 2 bytes out of this
    // buffer, so a tighter one would be read past its end.
    uint8_t* raw = static_cast<uint8_t*>(MemAlloc(w * h * 2));
    uint32_t size = 0;
    if (gbIsPanoramaMode) {
      // The panorama engine takes the camera's own picture: the picture-sized
      // semi-planar thumbnail goes into the raw buffer, and the JPEG beside it
      // into a preview-sized buffer (never smaller than the camera's room for
      // the coded picture, half a byte per pixel).
      FreeBuffer(capture);
      capture = static_cast<uint8_t*>(
          MemAlloc(std::max(OemCameraPreviewWidth * OemCameraPreviewHeight * 2, w * h / 2)));
      ok = raw != nullptr && capture != nullptr &&
           CAMERA_MultiShotFirstFrame(w, h, capture, quality, &size, w, h, raw) == 0 &&
           multi_shot_on && size != 0;
    } else {
      uint8_t* thumb = static_cast<uint8_t*>(MemAlloc(kThumbW * kThumbH * 2));
      ok =
          raw != nullptr && thumb != nullptr &&
          CAMERA_MultiShotFirstFrame(w, h, capture, quality, &size, kThumbW, kThumbH, thumb) == 0 &&
          multi_shot_on && size != 0 && size <= capBytes &&
          Still_Jpeg_Decode(capture, size, raw, kStillYuv, w, h) == 0;
      if (thumb != nullptr) MemFree(thumb);
    }
    // The coded bytes are no longer needed. FreeBuffer nulls capture, so the failure path below
    // does not free it again.
    FreeBuffer(capture);
    if (ok) {
      // The picture of the previous YUV capture goes only now, after the new one succeeded; a
      // bitmap that still points at it must be done with by then.
      FreeBuffer(gpCaptureBuff);
      gpCaptureBuff = raw;
      result = raw;
    } else if (raw != nullptr) {
      MemFree(raw);
    }
  } else {
    ok = false;  // no capture is made for RGB and I420 pictures
  }
  // Reached on success and failure alike, so the layer is not left in multishot mode.
  CAMERA_MultiShotStop();
  if (!ok) {
    if (capture != nullptr && result != capture) MemFree(capture);
    CAMP_TRACE("OemAvCaptureScreen: failed \n");
    CAMP_TRACE("OemAvCaptureScreen: Drv Error State (%d)\n", CAMERA_GetDrvErrorCode());
    OemAvCameraStatus = OEM_CAM_OPENED;
    return FALSE;
  }
  // The header says 16-bit pixels for each capture type; for a JPEG the memory holds coded bytes,
  // whose length is in gnCaptured_JPEG_size.
  Uncompressed16(bitmap, w, h, result);
  CAMERA_GetEXIFProperty(&gSensorProperty);
  gSensorProperty.FWVersion = gExif_Software;
  gOemCamJpegStatus.dateTime = info.dateTime;
  // A value other than 1 counts as no position, and the EXIF block then omits its GPS tags.
  gGPSValid = info.bIsGPSValid == 1 ? 1 : 0;
  gOemCamJpegStatus.pGPSInfo = gGPSValid ? info.pGPSInfo : nullptr;
  gOemCamJpegStatus.rotateDegree = info.RotateDegree;
  OemAvCameraStatus = OEM_CAM_CAPTURED;
  return TRUE;
}

uint32_t OemAvGetCapturedJpegSize() { return gnCaptured_JPEG_size; }

// ---- Preview grabs ------------------------------------------------------------------------------

BOOL OemAvPreviewCaptureScreen(WmBitmap* bitmap, BOOL freezeDisplay) {
  if (bitmap == nullptr) return FALSE;
  // Freezing first also stops the callback from moving gpPreviewBuff to a newer frame. The
  // viewfinder stays frozen until the display is enabled again, even when the grab fails.
  if (freezeDisplay) OemAvCameraDisableFrameDisplay();
  const uint32_t w = OemCameraPreviewWidth, h = OemCameraPreviewHeight;
  auto* out = static_cast<uint8_t*>(MemAlloc(w * h * 2));
  if (out == nullptr) return FALSE;
  // From the capture's thumbnail when there is one, else the latest frame.
  const bool ok = gpThumbnailBuff != nullptr
                      ? __OemAvCameraPostProcessing(gpThumbnailBuff, CAMERA_YCBCR420_LINEPACK,
                                                    kThumbW, kThumbH, out, CAMERA_RGB565, w, h, 0)
                      : gpPreviewBuff != nullptr &&
                            __OemAvCameraPostProcessing(gpPreviewBuff, CAMERA_YCBCR420_LINEPACK, w,
                                                        h, out, CAMERA_RGB565, w, h, 0);
  if (!ok) {
    MemFree(out);
    return FALSE;
  }
  Uncompressed16(bitmap, w, h, out);
  return TRUE;
}

// Asks the frame callback for a copy of the next frame and converts that, rather than reading the
// layer's own buffer. The copy buffer stays allocated until the next grab or the stop; the RGB565
// result goes to the caller, who frees it.
BOOL OemAvMultishotPreviewCaptureScreen(WmBitmap* bitmap, BOOL freezeDisplay,
                                        AvCaptureType* frameCaptureType) {
  if (bitmap == nullptr || frameCaptureType == nullptr) return FALSE;
  const uint32_t w = OemCameraPreviewWidth, h = OemCameraPreviewHeight;
  // gFrameCheck is 1 between grabs, so the callback does not write into the buffer while it is
  // replaced.
  FreeBuffer(gpMultiShotPreviewBuff);
  gpMultiShotPreviewBuff = static_cast<uint8_t*>(MemAlloc(w * h * 2));
  auto* out = static_cast<uint8_t*>(MemAlloc(w * h * 2));
  if (gpMultiShotPreviewBuff == nullptr || out == nullptr) {
    if (out != nullptr) MemFree(out);
    return FALSE;
  }
  // At least 370 ms between two shots.
  for (int i = 0; i < 20 && TIMER_GetMilliSeconds() - gLastMultishot <= 370; ++i)
    OSTASK_Sleep(kMultishotPoll);
  gFrameCheck = 0;
  int polls = 0;
  while (!gFrameCheck && polls++ < 50) OSTASK_Sleep(kMultishotPoll);
  if (!gFrameCheck) {
    CAMP_TRACE("OemAvMultishotPreviewCaptureScreen: preview frame didn't come for 1000ms.\n");
    // 50 waits of 20 ticks passed without a frame; 1 is put back so that a late frame is not
    // copied.
    gFrameCheck = 1;
    MemFree(out);
    return FALSE;
  }
  if (freezeDisplay) OemAvCameraDisableFrameDisplay();
  gLastMultishot = TIMER_GetMilliSeconds();
  if (!__OemAvCameraPostProcessing(gpMultiShotPreviewBuff, CAMERA_YCBCR420_LINEPACK, w, h, out,
                                   CAMERA_RGB565, w, h, 0)) {
    MemFree(out);
    return FALSE;
  }
  Uncompressed16(bitmap, w, h, out);
  *frameCaptureType = AV_CAPTURE_RGB;
  return TRUE;
}

// Scales within RGB565 or within 4:2:0, or converts 4:2:0 to RGB565 while scaling. Another pair of
// types, such as RGB to YUV, leaves ok false and fails. The input pixels are only read, and the
// caller owns the new ones.
BOOL OemAvGetDownsizedBitmap(WmBitmap* in, AvCaptureType inputType, AvCaptureType outputType,
                             WmBitmap* out, uint32_t outWidth, uint32_t outHeight) {
  if (in == nullptr || out == nullptr || in->pBits == nullptr || outWidth == 0 || outHeight == 0)
    return FALSE;
  const uint32_t w = uint32_t(in->rectW), h = uint32_t(in->rectH);
  auto* pixels = static_cast<uint8_t*>(MemAlloc(outWidth * outHeight * 2));
  if (pixels == nullptr) return FALSE;
  const auto* src = static_cast<const uint8_t*>(in->pBits);
  bool ok = false;
  if (inputType == AV_CAPTURE_RGB && outputType == AV_CAPTURE_RGB) {
    ok = OemAvGetRGBInterpolation(w, h, reinterpret_cast<const uint16_t*>(src), outWidth, outHeight,
                                  reinterpret_cast<uint16_t*>(pixels));
  } else if (inputType == AV_CAPTURE_YUV && outputType == AV_CAPTURE_YUV) {
    // Luma and chroma are scaled apart: the chroma starts after w * h luma bytes and has half the
    // width and height. For 320 x 240 it starts at byte 76800 and measures 160 x 120.
    ok = OemAvGetLumaInterpolation(w, h, src, outWidth, outHeight, pixels) &&
         OemAvGetChromaInterpolation(w / 2, h / 2, src + size_t(w) * h, outWidth / 2, outHeight / 2,
                                     pixels + size_t(outWidth) * outHeight);
  } else if (inputType == AV_CAPTURE_YUV && outputType == AV_CAPTURE_RGB) {
    ok = __OemAvCameraPostProcessing(src, CAMERA_YCBCR420_LINEPACK, w, h, pixels, CAMERA_RGB565,
                                     outWidth, outHeight, 0);
  }
  if (!ok) {
    MemFree(pixels);
    return FALSE;
  }
  Uncompressed16(out, outWidth, outHeight, pixels);
  return TRUE;
}

BOOL OemAvSetPreviewParam(AvCameraPreviewSize previewW, AvCameraPreviewSize previewH, int zoomLevel,
                          WmGrpColorFormat) {
  // A side of 0 keeps the current one, so a caller can change the zoom alone.
  const uint32_t w = previewW != 0 ? previewW : OemCameraPreviewWidth;
  const uint32_t h = previewH != 0 ? previewH : OemCameraPreviewHeight;
  // The frames are drawn into the graphics context as RGB565 (see
  // ShowInDisplayContext): its surface keeps the format it has.
  return SetDimensions(0, 0, w, h, OemCameraPictureFormat, zoomLevel) ? TRUE : FALSE;
}

BOOL OemAvCameraPressHalfShutter() {
  CAMP_TRACE("OemAvSetAutoFocus: wait until executing AF\n");
  CAMP_TRACE("OemAvCameraPressHalfShutter: AE and AWB locked\n");
  return TRUE;
}
BOOL OemAvCameraReleaseHalfShutter() {
  CAMP_TRACE("OemAvCameraReleaseHalfShutter: AE and AWB unlocked\n");
  return TRUE;
}

// ---- The JPEG file image ------------------------------------------------------------------------

namespace {

uint16_t Orientation(uint32_t rotate) {
  // EXIF orientation codes; an angle other than these three quarter turns counts as upright, 1.
  return rotate == 90 ? 6 : rotate == 180 ? 3 : rotate == 270 ? 8 : 1;
}

// The EXIF block of a picture with its thumbnail; the tags in the order of
// setting, each failure traced with its tag.
CTBuffer* __OemAvCameraMakeExif(uint32_t width, uint32_t height, const CTBuffer* thumb) {
  // Runs one EXIF session from open to close: sets the tags, asks for the size they need and
  // renders into a buffer of that size. The caller destroys the returned buffer; null means a
  // failure that has been traced.
  ExifSession* x = exif_open();
  if (x == nullptr) {
    CAMP_TRACE("__OemAvCameraMakeExif : Open session Failed. %d\n", -1);
    return nullptr;
  }
  TmDateTime dt = gOemCamJpegStatus.dateTime;
  // Without a capture date the local time is used. The year counts from 1900, hence the addition
  // below: 124 prints as 2024.
  if (dt.year == 0) TmSecondsToDateTime(TmGetLocalTime(), &dt);
  char when[64];  // 19 characters and the terminator go into the tags
  std::snprintf(when, sizeof when, "%04d:%02d:%02d %02d:%02d:%02d", int(dt.year + 1900),
                int(dt.month), int(dt.day), int(dt.hour), int(dt.minute), int(dt.second));
  const GL_EXIF_PROPERTY_t& d = gSensorProperty;
  const uint16_t orient = Orientation(gOemCamJpegStatus.rotateDegree);
  const bool isp = d.bSensorTypeISP != 0;
  using Tag = eOemAvCameraExifTagId;
  int rc = 0;
  const char* failed = nullptr;
  // Keeps the first failure only. Later tags are still sent to the session, but rc is not reset,
  // so no block is rendered once a tag has failed.
  auto step = [&](const char* what, int r) {
    if (rc == 0 && r != 0) {
      rc = r;
      failed = what;
    }
  };
  auto shortTag = [&](const char* what, ExifIfd ifd, Tag t, uint16_t v) {
    step(what, exif_set_short(x, ifd, uint16_t(t), v));
  };
  auto ascii = [&](const char* what, ExifIfd ifd, Tag t, const char* text, uint32_t count) {
    step(what, exif_set_ascii(x, ifd, uint16_t(t), text, count));
  };
  auto rational = [&](const char* what, Tag t, const CAM_Rational_st& v) {
    step(what, exif_set_rational(x, EXIF_IFD_EXIF, uint16_t(t), v.numerator, v.denominator));
  };
  auto srational = [&](const char* what, Tag t, const CAM_Rational_st& v) {
    step(what, exif_set_srational(x, EXIF_IFD_EXIF, uint16_t(t), int32_t(v.numerator),
                                  int32_t(v.denominator)));
  };
  // Flattens three fractions into numerator and denominator pairs, the layout handed to
  // exif_set_rationals: element 1 lands in out[2] and out[3].
  auto gpsRationals = [](const OemAvCamera_Rational_type(&v)[3], uint32_t out[6]) {
    for (int i = 0; i < 3; ++i) {
      out[2 * i] = uint32_t(v[i].numerator);
      out[2 * i + 1] = uint32_t(v[i].denominator);
    }
  };
  const uint32_t comment = uint32_t(sizeof gExif_UserComment);
  shortTag("Width", EXIF_IFD_0, Tag::IMAGE_WIDTH, uint16_t(width));
  shortTag("Height", EXIF_IFD_0, Tag::IMAGE_HEIGHT, uint16_t(height));
  ascii("Make", EXIF_IFD_0, Tag::MAKE, gExif_Maker, uint32_t(std::strlen(gExif_Maker) + 1));
  ascii("Model", EXIF_IFD_0, Tag::MODEL, SysGetModelName(),
        uint32_t(std::strlen(SysGetModelName()) + 1));
  shortTag("Orientation", EXIF_IFD_0, Tag::ORIENTATION, orient);
  // 32 is the size of gExif_Software, to which a capture points FWVersion; the count covers the
  // whole array, not just its text.
  if (isp) ascii("Software", EXIF_IFD_0, Tag::SOFTWARE, d.FWVersion, 32);
  ascii("DateTime", EXIF_IFD_0, Tag::DATE_TIME, when, 20);
  shortTag("YCbCrPositioning", EXIF_IFD_0, Tag::YCBCR_POSITIONING, gExif_YCbCrPositioning);
  rational("ExposureTime", Tag::EXPOSURE_TIME, d.ExposureTime);
  rational("FNumber", Tag::F_NUMBER, d.Fnumber);
  shortTag("ExposureProgram", EXIF_IFD_EXIF, Tag::EXPOSURE_PROGRAM, uint16_t(d.ExposureProgram));
  // Four characters without the terminator, as EXIF defines this tag.
  step("ExifVersion", exif_set_undefined(x, EXIF_IFD_EXIF, uint16_t(Tag::EXIF_VERSION),
                                         reinterpret_cast<const uint8_t*>(gExif_ExifVersion), 4));
  ascii("DateTimeOriginal", EXIF_IFD_EXIF, Tag::DATE_TIME_ORIGINAL, when, 20);
  ascii("DateTimeDigitized", EXIF_IFD_EXIF, Tag::DATE_TIME_DIGITIZED, when, 20);
  if (isp) {
    srational("ShutterSpeedValue", Tag::SHUTTER_SPEED, d.ShutterSpeedValue);
    rational("ApertureValue", Tag::APERTURE, d.ApertureValue);
    srational("BrightnessValue", Tag::BRIGHTNESS, d.BrightnessValue);
    srational("ExposureBiasValue", Tag::EXPOSURE_BIAS, d.ExposureBiasValue);
  }
  rational("MaxApertureValue", Tag::MAX_APERTURE, d.MaxApertureValue);
  shortTag("MeteringMode", EXIF_IFD_EXIF, Tag::METERING_MODE, uint16_t(d.MeteringMode));
  shortTag("Flash", EXIF_IFD_EXIF, Tag::FLASH, uint16_t(d.Flash));
  rational("FocalLength", Tag::FOCAL_LENGTH, d.FocalLength);
  ascii("UserComment", EXIF_IFD_EXIF, Tag::EXIF_USER_COMMENT, gExif_UserComment, comment);
  shortTag("ColorSpace", EXIF_IFD_EXIF, Tag::EXIF_COLOR_SPACE, gExif_ColorSpace);
  step("PixelXDimension",
       exif_set_long(x, EXIF_IFD_EXIF, uint16_t(Tag::EXIF_PIXEL_X_DIMENSION), width));
  step("PixelYDimension",
       exif_set_long(x, EXIF_IFD_EXIF, uint16_t(Tag::EXIF_PIXEL_Y_DIMENSION), height));
  shortTag("ExposureMode", EXIF_IFD_EXIF, Tag::EXPOSURE_MODE, uint16_t(d.ExposureMode));
  shortTag("WhiteBalance", EXIF_IFD_EXIF, Tag::WHITE_BALANCE, uint16_t(d.WhiteBalance));
  shortTag("SceneCaptureType", EXIF_IFD_EXIF, Tag::SCENE_CAPTURE_TYPE,
           uint16_t(d.SceneCaputreType));
  if (thumb != nullptr && thumb->size != 0) {
    step("Thumbnail", exif_set_thumbnail(x, thumb->data, thumb->size));
    shortTag("Thumbnail Width", EXIF_IFD_1, Tag::IMAGE_WIDTH, uint16_t(gExif_Thumb_ImageWidth));
    shortTag("Thumbnail Height", EXIF_IFD_1, Tag::IMAGE_HEIGHT, uint16_t(gExif_Thumb_ImageHeight));
    shortTag("Thumbnail Compression", EXIF_IFD_1, Tag::COMPRESSION, gExif_Thumb_Compression);
    shortTag("Thumbnail Orientation", EXIF_IFD_1, Tag::ORIENTATION, orient);
  }
  if (gGPSValid) {
    uint32_t latitude[6], longitude[6];
    gpsRationals(gExif_GPSLatitude, latitude);
    gpsRationals(gExif_GPSLongitude, longitude);
    step("GPSVersionID",
         exif_set_bytes(x, EXIF_IFD_GPS, uint16_t(Tag::GPS_VERSION_ID), gExif_GPSVersionID, 4));
    ascii("GPSLatitudeRef", EXIF_IFD_GPS, Tag::GPS_LATITUDE_REF, gExif_GPSLatitudeRef, 2);
    step("GPSLatitude",
         exif_set_rationals(x, EXIF_IFD_GPS, uint16_t(Tag::GPS_LATITUDE), latitude, 3));
    ascii("GPSLongitudeRef", EXIF_IFD_GPS, Tag::GPS_LONGITUDE_REF, gExif_GPSLongitudeRef, 2);
    step("GPSLongitude",
         exif_set_rationals(x, EXIF_IFD_GPS, uint16_t(Tag::GPS_LONGITUDE), longitude, 3));
    step("GPSAltitudeRef", exif_set_bytes(x, EXIF_IFD_GPS, uint16_t(Tag::GPS_ALTITUDE_REF),
                                          &gExif_GPSAltitudeRef, 1));
    step("GPSAltitude", exif_set_rational(x, EXIF_IFD_GPS, uint16_t(Tag::GPS_ALTITUDE),
                                          uint32_t(gExif_GPSAltitude.numerator),
                                          uint32_t(gExif_GPSAltitude.denominator)));
  }
  CTBuffer* block = nullptr;
  if (rc == 0) {
    block = caps_createBuffer(exif_get_size(x));
    if (block == nullptr) {
      failed = "Create buffer";
      rc = -1;
    } else if (exif_render(x, block->data, block->capacity) != 0) {
      failed = "Render";
      rc = -1;
      caps_destroyBuffer(block);
      block = nullptr;
    } else {
      block->size = block->capacity;
    }
  }
  if (rc != 0) CAMP_TRACE("__OemAvCameraMakeExif : Set %s tag Failed. %d\n", failed, rc);
  // Reached with or without a failure, so the session is closed in either case.
  exif_close(x);
  return block;
}

}  // namespace

// Makes a finished JPEG from a captured bitmap in four stages: coded bytes in an aligned work
// buffer, a thumbnail from the bitmap, the EXIF block, and all joined in gpEncodedBuff.
// encodedSize is written on success only. The returned pointer stays owned by gpEncodedBuff, so
// the caller does not free it and copies what it needs before the next encode or the stop.
uint8_t* OemAvCaptureEncodeScreen(WmBitmap** encodedBuf, BOOL, AvCaptureType captureType,
                                  AvCameraEncodeType* encodeType, uint32_t* encodedSize) {
  if (encodedBuf == nullptr || *encodedBuf == nullptr || encodedSize == nullptr) return nullptr;
  WmBitmap* bmp = *encodedBuf;
  // Put back at the end on success and failure alike, so an encode does not change the status that
  // a later release acts on.
  const uint8_t saved = OemAvCameraStatus;
  OemAvCameraStatus = OEM_CAM_JPEG_ENCODING;
  INT32 level = 6;
  switch (encodeType != nullptr ? encodeType->imageQuality : AV_CAMERA_IMAGE_QUALITY_NORMAL) {
    case AV_CAMERA_IMAGE_QUALITY_SUPERFINE:
      level = 8;
      break;
    case AV_CAMERA_IMAGE_QUALITY_FINE:
      level = 7;
      break;
    case AV_CAMERA_IMAGE_QUALITY_NORMAL:
      level = 6;
      break;
    case AV_CAMERA_IMAGE_QUALITY_LOW:
      level = 5;
      break;
    case AV_CAMERA_IMAGE_QUALITY_MEMORYSAVE:
      level = 4;
      break;
    default:
      break;
  }
  // Replaces the rotation noted at the capture; without encodeType that one stays.
  if (encodeType != nullptr) gOemCamJpegStatus.rotateDegree = encodeType->RotateDegree;
  const uint32_t w = uint32_t(bmp->rectW), h = uint32_t(bmp->rectH);
  uint32_t workBytes = 0;
  if (captureType == AV_CAPTURE_RGB || captureType == AV_CAPTURE_YUV)
    workBytes = w * h * 2 + 16;
  else if (captureType == AV_CAPTURE_JPEG)
    workBytes = gnCaptured_JPEG_size + 16;
  else
    CAMP_TRACE("OemAvCaptureEncodeScreen : captureType Invalide(%d) \n", int(captureType));
  uint8_t* work = workBytes != 0 ? static_cast<uint8_t*>(MemAlloc(workBytes)) : nullptr;
  // Moves the start up to the next multiple of 16, for which the 16 spare bytes are reserved: an
  // address whose last hex digit is 4 moves by 12, one ending in 0 stays.
  uint8_t* jpeg =
      work != nullptr ? work + ((16 - (reinterpret_cast<uintptr_t>(work) & 15)) & 15) : nullptr;
  uint32_t size = 0;
  bool ok = jpeg != nullptr && bmp->pBits != nullptr;
  if (ok && captureType == AV_CAPTURE_JPEG) {
    size = gnCaptured_JPEG_size;
    if (size == 0) {
      CAMP_TRACE("OemAvCaptureEncodeScreen : captured JPG size is zero\n");
      ok = false;
    } else {
      std::memcpy(jpeg, bmp->pBits, size);
    }
  } else if (ok) {
    // The encoder replaces the pixels by the JPEG in the same buffer. Working on a copy keeps
    // bmp->pBits whole for the thumbnail, which is made from it afterwards.
    std::memcpy(jpeg, bmp->pBits, w * h * 2);
    Image_JPEG_Encode_Quality_Setting(level);
    const bool rgb = captureType == AV_CAPTURE_RGB;
    UINT32 out = 0;
    if (Image_Encode(jpeg, rgb ? 2 : 10, INT32(w), INT32(h), MEDIA_IMAGE_FIRST, &out) !=
        IMAGE_NO_ERROR) {
      CAMP_TRACE(rgb ? "OemAvCaptureEncodeScreen : RGB to JPG encoding failed (%d, %d)\n"
                     : "OemAvCaptureEncodeScreen : YUV to JPG encoding failed (%d, %d)\n",
                 int(w), int(h));
      ok = false;
    }
    size = out;
  }
  CTBuffer* thumb =
      ok ? caps_createBuffer(gExif_Thumb_ImageWidth * gExif_Thumb_ImageHeight * 2) : nullptr;
  CTBuffer* block = nullptr;
  ok = ok && thumb != nullptr &&
       __OemAvCameraMakeExifThumbnail(thumb, static_cast<const uint8_t*>(bmp->pBits), w, h,
                                      captureType) &&
       (block = __OemAvCameraMakeExif(w, h, thumb)) != nullptr;
  uint8_t* result = nullptr;
  if (ok) {
    FreeBuffer(gpEncodedBuff);
    // The 4 extra bytes are the EXIF segment's marker and length. A JPEG of 50000 bytes with a
    // block of 1000 takes 51004.
    gpEncodedBuff = static_cast<uint8_t*>(MemAlloc(size + block->size + 4));
    uint32_t total = size;
    if (gpEncodedBuff != nullptr &&
        __OemAvCameraEncriptExif(gpEncodedBuff, jpeg, &total, block->data, block->size)) {
      result = gpEncodedBuff;
      *encodedSize = total;
    }
  }
  if (result == nullptr)
    CAMP_TRACE("OemAvCaptureEncodeScreen : failed, driver error %d\n", CAMERA_GetDrvErrorCode());
  caps_destroyBuffer(block);
  caps_destroyBuffer(thumb);
  if (work != nullptr) MemFree(work);
  // Cleared so that the next encode does not inherit this picture's date or rotation.
  gOemCamJpegStatus.dateTime = TmDateTime{};
  gOemCamJpegStatus.rotateDegree = AV_CAMERA_ROTATE_0;
  OemAvCameraStatus = saved;
  return result;
}

BOOL OemAvFreeCapturedScreen(WmBitmap* bitmap) {
  if (bitmap == nullptr) return FALSE;
  if (bitmap->pBits != nullptr) {
    // The stop would otherwise free the same memory again through gpCaptureBuff.
    if (bitmap->pBits == gpCaptureBuff) gpCaptureBuff = nullptr;
    MemFree(bitmap->pBits);
  }
  // The bitmap structure is freed too, so it has to come from the same heap, not from the stack.
  MemFree(bitmap);
  return TRUE;
}

// Inserts the EXIF block as an APP1 segment behind the start marker and, if there is one, the APP0
// segment. out needs room for *size + blockSize + 4 bytes and must not overlap jpeg; *size is the
// JPEG's length on entry and the joined length on success.
BOOL __OemAvCameraEncriptExif(uint8_t* out, const uint8_t* jpeg, uint32_t* size,
                              const uint8_t* block, uint32_t blockSize) {
  // The segment length is a 16-bit field that counts its own two bytes, so the largest block has
  // 65533 bytes.
  if (out == nullptr || jpeg == nullptr || size == nullptr || *size < 2 || block == nullptr ||
      blockSize + 2 > 0xFFFF)
    return FALSE;
  uint32_t in = 2, at = 2;
  std::memcpy(out, jpeg, 2);  // SOI
  if (*size >= 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) {
    // The length field leaves out the two marker bytes: a field of 16 means 18 bytes to copy,
    // after which in and at are both 20.
    const uint32_t len = (uint32_t(jpeg[4]) << 8 | jpeg[5]) + 2;
    if (2 + len > *size) return FALSE;
    std::memcpy(out + at, jpeg + in, len);
    in += len;
    at += len;
  }
  out[at++] = 0xFF;
  out[at++] = 0xE1;
  // High byte first, as in JPEG segments generally: a block of 1000 gives 1002, written as 0x03
  // and 0xEA.
  out[at++] = uint8_t((blockSize + 2) >> 8);
  out[at++] = uint8_t(blockSize + 2);
  std::memcpy(out + at, block, blockSize);
  at += blockSize;
  std::memcpy(out + at, jpeg + in, *size - in);
  *size += blockSize + 4;
  return TRUE;
}

// ---- Information and accepted calls -------------------------------------------------------------

int OemAvGetCameraDevice() { return 2; }
BOOL OemAvGetCameraInfo(int, AvCameraInfo* info) {
  if (info == nullptr) return FALSE;
  // Only this field is written; the others keep what the caller had in them.
  info->MaxResolution = AV_PICTURE_FORMAT_VGA;
  return TRUE;
}
uint32_t OemAvGetTimeoutForMultishot(uint8_t speed, uint8_t previewType, uint8_t imageSize,
                                     uint8_t lcdType) {
  return CAMERA_GetMultishotTimeout(speed, previewType, imageSize, lcdType);
}
BOOL OemAvCameraFlipFrameHorizontal() {
  return OemCameraVTWorking == 1 && OemCameraInUse == AV_CAMERA_IN_USE_SECONDARY;
}
BOOL OemAvCameraSetBlinkDetection(BOOL b) { return b; }
BOOL OemAvCameraBlinkDetection() { return FALSE; }
BOOL OemAvCameraGetBlinkDetection() { return FALSE; }
BOOL OemAvSetCameraRotation() { return Stub("OemAvSetCameraRotation"); }
BOOL OemAvSetCameraSharpness() { return Stub("OemAvSetCameraSharpness"); }
BOOL OemAvSetCameraContrast() { return Stub("OemAvSetCameraContrast"); }
BOOL OemAvSetCameraFlash() { return Stub("OemAvSetCameraFlash"); }
BOOL OemAvSetCameraEV() { return Stub("OemAvSetCameraEV"); }
BOOL OemAvSetCameraFlip() { return Stub("OemAvSetCameraFlip"); }
BOOL OemAvChangeDisplayPosition() { return Stub("OemAvChangeDisplayPosition"); }
BOOL OemAvScaler() { return Stub("OemAvScaler"); }
BOOL OemAvSetCameraFaceDetection() { return Stub("OemAvSetCameraFaceDetection"); }
BOOL OemAvSetCameraWDR() { return Stub("OemAvSetCameraWDR"); }
BOOL OemCameraGetState() { return Stub("OemCameraGetState"); }
BOOL OemAvSetCameraSaturation() { return Stub("OemAvSetCameraSaturation"); }
BOOL OemAvSetCameraAntiShake() { return Stub("OemAvSetCameraAntiShake"); }
BOOL OemAvSetCameraMacro() { return Stub("OemAvSetCameraMacro"); }
BOOL OemAvSetCameraFocusMode() { return Stub("OemAvSetCameraFocusMode"); }
BOOL OemAvSetCameraCaptureType() {
  CAMP_TRACE("OemAvSetCameraCaptureType\n");
  return TRUE;
}
BOOL OemAvSetAutoFocus() {
  CAMP_TRACE("OemAvSetAutoFocus: wait until executing AF\n");
  return TRUE;
}
BOOL OemAvStartCamera() {
  CAMP_TRACE("OemAvStartCamera: This routine is not used.\n");
  return TRUE;
}
BOOL OemAvSetCameraDisplayMode() {
  CAMP_TRACE("OemAvSetCameraDisplayMode: This routine is not used.\n");
  return TRUE;
}
BOOL OemAvGetCroppedBitmap() {
  CAMP_TRACE("OemAvGetCroppedBitmap\n");
  return TRUE;
}
BOOL OemAvCameraSetGPSInfo() { return TRUE; }
