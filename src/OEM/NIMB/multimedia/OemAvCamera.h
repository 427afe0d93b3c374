// The camera port (OemAvCamera.cpp) and its picture processing
// (OemAvCameraProcess.cpp): the porting-layer camera that the platform's
// camera manager calls. The port opens the camera through the GL camera
// layer, runs the viewfinder, keeps the user's settings, captures pictures
// (JPEG, or raw YUV decoded from one) and turns a picture into a JPEG file
// image with an EXIF block and thumbnail. The processing functions convert,
// scale and rotate viewfinder and captured pictures through the image
// post-processor or in software.
//
// Entry points answer TRUE or FALSE; outcomes reach the manager only
// through indications.
//
// Concurrency: entry points run on the manager's task; the frame callback
// runs on the media framework's thread and the frame-rate check on the
// kernel timer. They share the status, the frame counters and the latest
// frame as single words without a lock; the waiting loops poll them.
//
// Relies on the GL camera and still layers, the image post-processor, the
// image library, the memory manager and the display software.
#pragma once

#include <cstdint>

#include "GL_Camera.h"
#include "SysCalendar.h"
#include "avmgr/AvRecorder.h"
#include "graphics/WmGrpCore.h"

// ---- The camera manager's records ---------------------------------------------------------------
typedef uint16_t AvCameraPreviewSize;
enum AvCameraInUse : uint8_t { AV_CAMERA_IN_USE_PRIMARY = 0, AV_CAMERA_IN_USE_SECONDARY = 1 };
enum AvCameraImageQuality : uint8_t {
  AV_CAMERA_IMAGE_QUALITY_SUPERFINE = 0,
  AV_CAMERA_IMAGE_QUALITY_FINE = 1,
  AV_CAMERA_IMAGE_QUALITY_NORMAL = 2,
  AV_CAMERA_IMAGE_QUALITY_LOW = 3,
  AV_CAMERA_IMAGE_QUALITY_MEMORYSAVE = 4,
};
enum AvCaptureType : uint8_t {
  AV_CAPTURE_RGB = 0,
  AV_CAPTURE_YUV = 1,
  AV_CAPTURE_I420 = 2,
  AV_CAPTURE_JPEG = 3,
};
enum AvCameraRotateType : uint16_t {
  AV_CAMERA_ROTATE_0 = 0,
  AV_CAMERA_ROTATE_90 = 90,
  AV_CAMERA_ROTATE_180 = 180,
  AV_CAMERA_ROTATE_270 = 270,
};
typedef uint8_t AvCameraCaptureMode;  // the effect
constexpr AvCameraCaptureMode AV_CAM_CAP_MODE_COLOR = 0;
typedef uint8_t AvCameraISOType;
constexpr AvCameraISOType AV_CAMERA_ISO_AUTO = 1;
typedef uint8_t AvCameraWhiteBalanceType;
constexpr AvCameraWhiteBalanceType AV_CAMERA_WHITE_BALANCE_AUTO = 1;
typedef uint8_t AvCameraSpotType;
constexpr AvCameraSpotType AV_CAMERA_SPOT_OFF = 1;
typedef uint8_t AvSceneModeValue;
constexpr AvSceneModeValue AV_CAMERA_SCENE_AUTO = 0;
constexpr uint8_t AV_CAMERA_FLASH_OFF = 0;
constexpr uint8_t AV_CAM_WDR_OFF = CAM_WDR_OFF;
constexpr uint8_t AV_CAMERA_EV_DEFAULT = 4;
constexpr uint8_t AV_CAMERA_DEFAULT_LEVEL = 2;  // saturation, sharpness, contrast
constexpr uint8_t AV_CAM_FACE_DETECTION_OFF = 0;
constexpr uint8_t AV_CAMERA_FOCUS_MODE_AUTO_FOCUS = 1;
constexpr uint8_t AV_CAMERA_DISPLAY_IN_USE_MAIN = 0;
constexpr uint8_t AV_CAMERA_DISPLAY_IN_USE_SUB = 1;

struct AvCameraStartParamType {
  int posX, posY;
  AvCameraPreviewSize previewW, previewH;
  AvCameraInUse camInUse;
  HGC hCamDisplay;
  AvPictureFormat picFormat;
  AvCodecType codecType;
  AvRecorderFPS recMode;
  uint8_t appType;
  uint8_t shotType;
  AvCameraCaptureMode captureMode;
  int brightness;
  BOOL bFlipUpDown, bFlipLeftRight;
  int zoomLevel;
  uint8_t displayInUse, isoType, wbType, spotType, lcdState, focusMode, flashType, antiShakeType,
      wdrType, sceneModeType, evType, saturationType, sharpnessType, contrastType, bFaceDetection,
      bTrackingAF, macroMode, bEffectshotType;
};

typedef void (*AvCameraAppCallback)(void* param, BOOL result);
struct AvCameraCaptureInfo {
  AvCameraImageQuality imgQuality;
  uint8_t bIsGPSValid;
  void* pGPSInfo;
  AvCaptureType captureType;
  AvCameraRotateType RotateDegree;
  TmDateTime dateTime;
  AvCameraAppCallback avCameraAppCallback;
  void* pCallbackParam;
};

struct AvCameraEncodeType {
  uint8_t encodeType;
  AvCameraImageQuality imageQuality;
  uint8_t memType;
  const char* fileName;
  AvCameraRotateType RotateDegree;
  void* hDestEventHandler;
};

struct AvCameraInfo {
  AvPictureFormat MaxResolution;
};

// ---- Port state ---------------------------------------------------------------------------------
enum : uint8_t {
  OEM_CAM_CLOSED = 0,         // closed, or the recorder reported an error
  OEM_CAM_OPENED = 1,         // no viewfinder
  OEM_CAM_VF_WAITING = 2,     // viewfinder started or resumed, waiting for a frame
  OEM_CAM_VF_RUNNING = 3,     // frames arriving
  OEM_CAM_VF_FROZEN = 4,      // viewfinder running, frames not shown
  OEM_CAM_CAPTURED = 5,       // picture captured
  OEM_CAM_CAPTURING = 6,      // capture in progress
  OEM_CAM_JPEG_ENCODING = 7,  // JPEG encoding in progress
};

struct OemAvCamera_Rational_type {
  int32_t numerator;
  int32_t denominator;
};

struct OemAvCameraJpegStatus {
  uint32_t jpegWidth, jpegHeight, jpegQuality, jpegSize, thumbSize, thumbStartPos;
  TmDateTime dateTime;
  void* pGPSInfo;
  AvCameraRotateType rotateDegree;
};

extern volatile uint8_t OemAvCameraStatus;
extern uint32_t OemCameraPreviewWidth, OemCameraPreviewHeight;
extern uint32_t OemCameraPictureWidth, OemCameraPictureHeight;
extern int OemCameraZoomLevel;
extern double OemCameraPreviewRatio;
extern uint8_t bTestPGM;
extern uint8_t* volatile gpPreviewBuff;
extern uint8_t* gpCaptureBuff;
extern uint8_t* gpThumbnailBuff;
extern uint8_t* gpTestPGMDisplayBuff;
extern volatile uint32_t OemCameraDropFramesNum;
extern volatile uint32_t OemCameraFrameNum;
extern uint32_t OemCameraFrameRate;
extern uint32_t gnCaptured_JPEG_size;
extern uint32_t gExif_Thumb_ImageWidth, gExif_Thumb_ImageHeight;

// The EXIF tag numbers (EXIF 2.2) of the block the port writes.
enum class eOemAvCameraExifTagId : uint16_t {
  GPS_VERSION_ID = 0,
  GPS_LATITUDE_REF = 1,
  GPS_LATITUDE = 2,
  GPS_LONGITUDE_REF = 3,
  GPS_LONGITUDE = 4,
  GPS_ALTITUDE_REF = 5,
  GPS_ALTITUDE = 6,
  IMAGE_WIDTH = 256,
  IMAGE_HEIGHT = 257,
  COMPRESSION = 259,
  MAKE = 271,
  MODEL = 272,
  ORIENTATION = 274,
  SOFTWARE = 305,
  DATE_TIME = 306,
  YCBCR_POSITIONING = 531,
  EXPOSURE_TIME = 33434,
  F_NUMBER = 33437,
  EXPOSURE_PROGRAM = 34850,
  EXIF_VERSION = 36864,
  DATE_TIME_ORIGINAL = 36867,
  DATE_TIME_DIGITIZED = 36868,
  SHUTTER_SPEED = 37377,
  APERTURE = 37378,
  BRIGHTNESS = 37379,
  EXPOSURE_BIAS = 37380,
  MAX_APERTURE = 37381,
  METERING_MODE = 37383,
  FLASH = 37385,
  FOCAL_LENGTH = 37386,
  EXIF_USER_COMMENT = 37510,
  EXIF_COLOR_SPACE = 40961,
  EXIF_PIXEL_X_DIMENSION = 40962,
  EXIF_PIXEL_Y_DIMENSION = 40963,
  EXPOSURE_MODE = 41986,
  WHITE_BALANCE = 41987,
  SCENE_CAPTURE_TYPE = 41990,
};

// The EXIF values the port keeps and writes into every block: the maker,
// the software text given to the sensor's properties, the version, the
// comment (255 bytes), the positioning, colour space and thumbnail
// compression words, and the GPS tags' values.
extern char gExif_Maker[32];
extern char gExif_Software[32];
extern char gExif_ExifVersion[5];
extern char gExif_UserComment[255];
extern uint16_t gExif_YCbCrPositioning;
extern uint16_t gExif_ColorSpace;
extern uint16_t gExif_Thumb_Compression;
extern uint8_t gExif_GPSVersionID[4];
extern char gExif_GPSLatitudeRef[2];
extern char gExif_GPSLongitudeRef[2];
extern uint8_t gExif_GPSAltitudeRef;
extern OemAvCamera_Rational_type gExif_GPSAltitude;
extern OemAvCamera_Rational_type gExif_GPSLatitude[3];
extern OemAvCamera_Rational_type gExif_GPSLongitude[3];
extern uint8_t* gpEncodedBuff;
extern uint8_t* gpMultiShotPreviewBuff;
extern volatile uint8_t gFrameCheck;
extern OemAvCameraJpegStatus gOemCamJpegStatus;
// The capture had a GPS fix: the EXIF block carries the GPS tags (their
// stored values).
extern uint8_t gGPSValid;

// ---- Entry points of the camera manager ---------------------------------------------------------
BOOL OemAvStartCameraEx(AvCameraStartParamType* p);
BOOL OemAvStartCameraExForTestPGM(AvCameraStartParamType* p);
BOOL OemAvStopCamera();
BOOL OemAvReleaseCamera();
BOOL OemAvCheckCameraStatus();
BOOL OemAvCameraSetDisplayHandle(HGC hGC);
BOOL OemAvCameraEnableFrameDisplay();
BOOL OemAvCameraDisableFrameDisplay();
BOOL OemAvSetDropFrameCount(uint32_t count);
BOOL OemAvSetCaptureSize(int posX, int posY, AvCameraPreviewSize previewW,
                         AvCameraPreviewSize previewH, AvPictureFormat picFormat, int zoomLevel);
BOOL OemAvSetCameraCaptureMode(int iCamera, AvCameraCaptureMode mode);
AvCameraCaptureMode OemAvGetCameraCaptureMode(int iCamera);
BOOL OemAvSetCameraZoom(int level);
BOOL OemAvSetCameraBrightness(int level);
BOOL OemAvSetCameraISO(AvCameraISOType iso);
BOOL OemAvSetCameraWhiteBalance(AvCameraWhiteBalanceType wb);
BOOL OemAvSetCameraSpot(AvCameraSpotType spot);
BOOL OemAvSetCameraFPS(int fps);
BOOL OemAvSetCameraSceneMode(AvSceneModeValue scene);
BOOL OemAvCaptureScreen(WmBitmap* bitmap, AvCameraCaptureInfo info);
uint32_t OemAvGetCapturedJpegSize();
// A preview-sized RGB565 picture of the capture's thumbnail, or else of the
// latest viewfinder frame; freezeDisplay stops showing frames.
BOOL OemAvPreviewCaptureScreen(WmBitmap* bitmap, BOOL freezeDisplay);
// The JPEG file image of a captured picture (RGB565 or line-packed YUV
// pixels coded here, or the capture's JPEG) with its EXIF block and
// thumbnail after the start marker; null on failure. The image stays the
// port's until the next one or the stop.
uint8_t* OemAvCaptureEncodeScreen(WmBitmap** encodedBuf, BOOL isPreviewCapture,
                                  AvCaptureType captureType, AvCameraEncodeType* encodeType,
                                  uint32_t* encodedSize);
BOOL OemAvFreeCapturedScreen(WmBitmap* bitmap);
int OemAvGetCameraDevice();
BOOL OemAvGetCameraInfo(int inUse, AvCameraInfo* info);
uint32_t OemAvGetTimeoutForMultishot(uint8_t speed, uint8_t previewType, uint8_t imageSize,
                                     uint8_t lcdType);
BOOL OemAvCameraFlipFrameHorizontal();
BOOL OemAvCameraSetBlinkDetection(BOOL b);
BOOL OemAvCameraBlinkDetection();
BOOL OemAvCameraGetBlinkDetection();
// A new frame copied for the multishot: at least 370 ms after the last
// shot, within 1000 ms; the bitmap RGB565 of the preview's size.
BOOL OemAvMultishotPreviewCaptureScreen(WmBitmap* bitmap, BOOL freezeDisplay,
                                        AvCaptureType* frameCaptureType);
// The input reduced by area weighting (RGB to RGB, YUV to YUV) or through
// the post-processor (YUV to RGB) into a new bitmap of the size asked.
BOOL OemAvGetDownsizedBitmap(WmBitmap* in, AvCaptureType inputType, AvCaptureType outputType,
                             WmBitmap* out, uint32_t outWidth, uint32_t outHeight);
// The preview's size (0 keeps a side) and zoom at the current picture format.
BOOL OemAvSetPreviewParam(AvCameraPreviewSize previewW, AvCameraPreviewSize previewH, int zoomLevel,
                          WmGrpColorFormat format);
BOOL OemAvCameraPressHalfShutter();
BOOL OemAvCameraReleaseHalfShutter();
// Accepted without effect (traced, TRUE).
BOOL OemAvSetCameraFlip();
BOOL OemAvChangeDisplayPosition();
BOOL OemAvScaler();
BOOL OemAvSetCameraFaceDetection();
BOOL OemAvSetCameraWDR();
BOOL OemCameraGetState();
BOOL OemAvSetCameraSaturation();
BOOL OemAvSetCameraAntiShake();
BOOL OemAvSetCameraMacro();
BOOL OemAvSetCameraFocusMode();
BOOL OemAvSetCameraCaptureType();
BOOL OemAvSetAutoFocus();
BOOL OemAvStartCamera();
BOOL OemAvSetCameraDisplayMode();
BOOL OemAvGetCroppedBitmap();
BOOL OemAvCameraSetGPSInfo();
BOOL OemAvSetCameraRotation();
BOOL OemAvSetCameraSharpness();
BOOL OemAvSetCameraContrast();
BOOL OemAvSetCameraFlash();
BOOL OemAvSetCameraEV();

// The viewfinder's frame callback (the media framework's thread).
void __OemAvCameraDisplayFrame(uint8_t* buffer, uint32_t type, uint32_t width, uint32_t height,
                               uint32_t srcRectWidth, uint32_t srcRectHeight);
// The frame-rate watch's one-second tick.
// Stops a running viewfinder: frame display off, the camera layer's
// viewfinder stopped, status 1.
BOOL __OemAvCameraStopPreview();
void __OemAvCameraFrameRateTick();
// The picture size of a manager picture format; FALSE for another format.
BOOL __OemAvPictureSize(AvPictureFormat format, uint32_t* width, uint32_t* height);
// Inserts the EXIF block after the JPEG's start marker (and its APP0 segment
// when there is one) as an APP1 segment; *size grows by the block + 4.
BOOL __OemAvCameraEncriptExif(uint8_t* out, const uint8_t* jpeg, uint32_t* size,
                              const uint8_t* block, uint32_t blockSize);

// ---- Smile shot ---------------------------------------------------------------------------------
// A face or smile rectangle for the manager: the engines' left, top,
// right, bottom.
struct AvSmilePosInfo {
  long startX, startY, endX, endY;
};
extern uint8_t gbIsSmileShot;      // the mode is active
extern uint8_t gbIsSmileCaptured;  // every face found smiles
BOOL OemAvCameraStartSmileShot();
BOOL OemAvCameraStopSmileShot();
// FALSE while no detection ran (smile count -1).
BOOL OemAvGetCameraSmileInfo(AvSmilePosInfo* pFacePos, long* nFaceNum, AvSmilePosInfo* pSmilePos,
                             long* nSmileNum, BOOL* bIsSmileCaptured);
// Per viewfinder frame while active: detection before the frame is shown,
// the capture check after it.
int __OemAvCameraDetectSmile(const uint8_t* frame);
void __OemAvSmileShotCapture();

// ---- Panorama -----------------------------------------------------------------------------------
enum ePanoramaState : uint8_t {
  PANORAMA_IDLE = 0,
  PANORAMA_READY = 1,
  PANORAMA_ESTIMATE = 2,
  PANORAMA_ADDFRAME = 3,
  PANORAMA_STICH = 4,
};
enum AvPanoramaDirectionType : uint8_t {
  PANORAMA_DEFAULT = 0,
  PANORAMA_RIGHT = 1,
  PANORAMA_LEFT = 2,
  PANORAMA_AUTO_DIRECTION_HORIZONTAL = 3,
  PANORAMA_UP = 4,
  PANORAMA_DOWN = 8,
  PANORAMA_AUTO_DIRECTION_VERTICAL = 12,
  PANORAMA_AUTO_DIRECTION = 15,
};
struct AvPanoramaParamType {
  int FrameCount;
  AvPictureFormat FrameSize;
  AvPanoramaDirectionType PanoDirection;  // not used: the engine finds the direction
};
struct AvPanoramaStatus {
  int destX, destY;
  int nPanoLeftFrameCount;
  BOOL bCaptureFrame;
  BOOL bFramePositioned;
  AvPanoramaDirectionType direction;
};
struct AvPanoramaProgress {
  int nPanoProgress;
  BOOL bPanoDone;
};
extern uint8_t gbIsPanoramaMode;
extern volatile uint8_t gnPanoramaState;
extern uint32_t gnPanoramaCaptureWidth, gnPanoramaCaptureHeight;
BOOL OemAvPanorama_Initialize(AvPanoramaParamType param);
BOOL OemAvPanorama_Release();
BOOL OemAvPanorama_SetMode(BOOL on);
BOOL OemAvPanorama_GetMode();
BOOL OemAvPanorama_AddFrame();
BOOL OemAvPanorama_StitchFrames();
BOOL OemAvPanorama_GetStitchProgress(AvPanoramaProgress* progress);
BOOL OemAvPanorama_GetImage(WmBitmap* bitmap);
BOOL OemAvPanorama_GetStatus(AvPanoramaStatus* status);
BOOL OemAvPanorama_CancelStitch();
BOOL OemAvPanorama_GetSaveProgress();
BOOL OemAvPanorama_CancelSave();
BOOL OemAvPanorama_ReleaseImage();
BOOL OemAvPanorama_SetZoom();
BOOL OemAvPanorama_SetPan();
// For every viewfinder frame in panorama mode.
void __OemAvPanorama_MotionEstimate(const uint8_t* frame, uint32_t width, uint32_t height);
void* PanoraMaxMemAlloc(uint32_t size);
void PanoraMaxMemFree(void* p);

// ---- Picture processing -------------------------------------------------------------------------
enum camera_format_type : uint8_t {
  CAMERA_YCBCR = 0,  // 4:2:2 interleaved, 2 bytes a pixel
  CAMERA_YCBCR420_PLANAR = 1,
  CAMERA_YCBCR420_LINEPACK = 2,  // luma plane, then interleaved chroma: the viewfinder's
  CAMERA_RGB565 = 3,
  CAMERA_RGB666 = 4,
  CAMERA_RGB444 = 5,
  CAMERA_BAYER_BGGR = 6,
  CAMERA_BAYER_GBRG = 7,
  CAMERA_BAYER_GRBG = 8,
};

// A buffer of the EXIF writer.
struct CTBuffer {
  uint8_t* data;
  uint32_t size;      // bytes used
  uint32_t capacity;  // bytes allocated
};
CTBuffer* caps_createBuffer(uint32_t capacity);
void caps_destroyBuffer(CTBuffer* buffer);

uint32_t __OemAvCameraGetGCD(uint32_t a, uint32_t b);
uint32_t __OemAvCameraGetLCM(uint32_t a, uint32_t b);
void* __OemAvCameraMemoryAlloc(int line, uint32_t size);
// Reduction only (with rotation 90 or 270 the sides swap).
BOOL __OemAvCameraPostProcessing(const uint8_t* in, camera_format_type intype, uint32_t inwidth,
                                 uint32_t inheight, uint8_t* out, camera_format_type outtype,
                                 uint32_t outwidth, uint32_t outheight, uint32_t rotation);
BOOL __OemAvCameraDownsizer(const uint8_t* in, camera_format_type intype, uint32_t inwidth,
                            uint32_t inheight, uint8_t* out, camera_format_type outtype,
                            uint32_t outwidth, uint32_t outheight);
// Box reductions by powers of two (see OemAvCameraProcess.cpp).
BOOL __OemAvCameraByteDownInterpolation(uint32_t src_dx, uint32_t src_dy, const uint8_t* src,
                                        uint32_t dst_dx, uint32_t dst_dy, uint8_t* dst);
BOOL __OemAvCameraLinePackChromaDownInterpolation(uint32_t src_dx, uint32_t src_dy,
                                                  const uint8_t* src, uint32_t dst_dx,
                                                  uint32_t dst_dy, uint8_t* dst);
BOOL __OemAvCameraYCBCRDownInterpolation(uint32_t src_dx, uint32_t src_dy, const uint8_t* src,
                                         uint32_t dst_dx, uint32_t dst_dy, uint8_t* dst);
BOOL __OemAvCameraRGBDownInterpolation(uint32_t src_dx, uint32_t src_dy, const uint8_t* src,
                                       uint32_t dst_dx, uint32_t dst_dy, uint8_t* dst);
// Exact area weighting.
BOOL OemAvGetLumaInterpolation(uint32_t src_dx, uint32_t src_dy, const uint8_t* src,
                               uint32_t dst_dx, uint32_t dst_dy, uint8_t* dst);
BOOL OemAvGetChromaInterpolation(uint32_t src_dx, uint32_t src_dy, const uint8_t* src,
                                 uint32_t dst_dx, uint32_t dst_dy, uint8_t* dst);
BOOL OemAvGetRGBInterpolation(uint32_t src_dx, uint32_t src_dy, const uint16_t* src,
                              uint32_t dst_dx, uint32_t dst_dy, uint16_t* dst);
// A quarter turn of a line-packed 4:2:0 picture: orient 1 clockwise, 2
// anticlockwise (width and height exchanged); other values do nothing.
void __OemAvPanorama_YUVRotate(const uint8_t* in, uint8_t* out, uint32_t* width, uint32_t* height,
                               int orient);
// The EXIF thumbnail of a picture (its size fitted to the preview's
// shape), JPEG under 63000 bytes; no thumbnail (size 0) for a small picture.
BOOL __OemAvCameraMakeExifThumbnail(CTBuffer* thumb, const uint8_t* raw, uint32_t width,
                                    uint32_t height, AvCaptureType type);
// Line-packed 4:2:0 to RGB565, turned a quarter clockwise: the factory
// test's display conversion (out is height x width).
void __OemAvCameraYuvToRgbRotate(const uint8_t* in, uint32_t width, uint32_t height, uint16_t* out);
// Line-packed 4:2:0 to RGB565 at the same size: a viewfinder frame as the
// graphics context shows it.
void __OemAvCameraYuvToRgb(const uint8_t* in, uint32_t width, uint32_t height, uint16_t* out);
