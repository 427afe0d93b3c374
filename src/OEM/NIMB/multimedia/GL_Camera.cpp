// The GL camera layer (GL_Camera.h): initialisation over the recorder
// layer, the viewfinder rectangle's checks and clipping, captures with
// their thumbnail and EXIF fields, multishot, the post-processor's
// resizing and the sensor settings.
#include "GL_Camera.h"

#include <cstring>

#include "GL_Display.h"
#include "MemMgr.h"
#include "OMX_OSAL.h"
#include "SysBase.h"
#include "chipkit/ChipKit.h"
#include "video_codec_module.h"

ViewfinderParams_t viewfinder;
PREVIEW_OPTION_STRUCT_t PreviewParam;
CameraCaptureParam_t camCaptureParam;
MR_CAPTURE_PARAMETERS_t multishot_cap_parm;
uint8_t multi_shot_on = 0;
uint8_t g_nPreviewStart = 0;
uint8_t* localCamImage = nullptr;
uint8_t* localCamMemory = nullptr;
uint32_t jpegsize_in_camera_api = 0;
uint8_t g_ThumbnailBuff[CAMERA_THUMBNAIL_BYTES];

namespace {

constexpr UINT32 CAM_CODE = MID_AVMEDIA;
#define CAM_TRACE(...) SysDebugPrintf(CAM_CODE, __VA_ARGS__)

CameraCaptureCB mmiCallback = nullptr;
uint32_t savedW = 0, savedH = 0;
const video_pp_func_table_t* video_pp = nullptr;
void* pp_id = nullptr;
UInt16 Multimedia_log_id = 0;
bool gLogTaken = false;

uint8_t Bool(bool b) { return b ? 1 : 0; }

// The post-processor instance, opened on first use.
bool PostProcessor() {
  if (pp_id != nullptr) return true;
  if (video_pp == nullptr) video_pp = get_video_pp_func_table();
  codec_status_t status = CODEC_FAILED;
  if (video_pp != nullptr) {
    video_pp->module_open();
    pp_id = video_pp->pp_open(nullptr, &status);
  }
  ASSERT_TEXT(status == CODEC_SUCCESS, "status == PP_SUCCESS");
  return pp_id != nullptr;
}

// One frame from src (srcW x srcH, `input` format) to dst (w x h, RGB565).
bool Resize(const uint8_t* src, uint32_t srcW, uint32_t srcH, uint8_t input, uint8_t* dst,
            uint32_t w, uint32_t h) {
  if (!PostProcessor()) return false;
  savedW = w;
  savedH = h;
  codec_status_t st = CODEC_SUCCESS;
  PP_ZOOM_T zoom{};
  zoom.src_buffer_width = zoom.src_frame_width = static_cast<OMX_S32>(srcW);
  zoom.src_buffer_height = zoom.src_frame_height = static_cast<OMX_S32>(srcH);
  zoom.dst_buffer_width = zoom.dst_frame_width = static_cast<OMX_S32>(w);
  zoom.dst_buffer_height = zoom.dst_frame_height = static_cast<OMX_S32>(h);
  if (video_pp->property(pp_id, PP_PROP_ZOOM, &zoom, &st) != 0)
    CAM_TRACE("\r\n [image_pp_convert_resize_ss] zoom property fail \r\n");
  const OMX_U32 deblock = 2;
  if (video_pp->property(pp_id, PP_PROP_ACCEPT, &deblock, &st) != 0)
    CAM_TRACE("\r\n [image_pp_convert_resize_ss] deblock property fail \r\n");
  PP_FORMAT_T fmt{1, input, 1, PP_ROT_KEEP};
  if (video_pp->property(pp_id, PP_PROP_FORMAT, &fmt, &st) != 0)
    CAM_TRACE("\r\n [image_pp_convert_resize_ss] format property fail \r\n");
  if (video_pp->pp_frame(pp_id, src, dst, &st) != 0) {
    CAM_TRACE("\r\n [image_pp_convert_resize_ss] PP_frame fail \r\n");
    return false;
  }
  return true;
}

void CameraNotify(uint8_t result) {
  if (!CAMERA_PreviewStop()) {
    Log_DebugOutputValue(
        Multimedia_log_id,
        " ------- Entering: Cameranotify, CAMERA_PreviewStop failed -------------");
    result = 0;
  }
  if (mmiCallback != nullptr) mmiCallback(result);
}

bool CaptureArgsOk(uint32_t width, uint32_t height, const uint8_t* buf, uint32_t quality,
                   const uint32_t* size, uint32_t thumbWidth, uint32_t thumbHeight,
                   const uint8_t* thumbBuf) {
  return buf != nullptr && thumbBuf != nullptr && size != nullptr && width >= 32 && width <= 2600 &&
         height >= 16 && height <= 2048 && thumbWidth >= 32 && thumbWidth <= 640 &&
         thumbHeight >= 16 && thumbHeight <= 480 && quality <= 100;
}

// A JPEG capture with a thumbnail of `thumbFormat` at quality 75.
MR_CAPTURE_PARAMETERS_t JpegWithThumbnail(uint32_t width, uint32_t height, uint8_t* buf,
                                          uint32_t quality, uint32_t thumbWidth,
                                          uint32_t thumbHeight, uint8_t* thumbBuf,
                                          const char* thumbFormat) {
  MR_CAPTURE_PARAMETERS_t p{};
  p.nWidth = width;
  p.nHeight = height;
  p.pBuf = buf;
  p.pFormat = "jpeg";
  p.nQuality = quality;
  p.nThumbnailWidth = thumbWidth;
  p.nThumbnailHeight = thumbHeight;
  p.pThumbnailBuf = thumbBuf;
  p.pThumbnailFormat = thumbFormat;
  p.nThumbnailQuality = 75;
  return p;
}

}  // namespace

// ---- Life cycle ---------------------------------------------------------------------------------

uint8_t CAMERA_CameraInit() {
  if (Record_Init(CAMERA_AREA_WIDTH, CAMERA_AREA_HEIGHT) == RECORD_RC_SUCCESS) {
    viewfinder = ViewfinderParams_t{CAMDISP_MAIN, 0, CAMERA_AREA_WIDTH, 0, CAMERA_AREA_HEIGHT};
    camCaptureParam.format = 8;
    camCaptureParam.allocated = 0;
  }
  if (!gLogTaken) {
    Multimedia_log_id = Log_GetLoggingID("Multimedia");
    gLogTaken = true;
  }
  Log_EnableRange(Multimedia_log_id, Multimedia_log_id, true);
  Log_DebugOutputValue(Multimedia_log_id, "CAMERA_CameraInit ");
  return 1;
}

uint8_t CAMERA_CameraDeInit() {
  if (Record_Deinit() == RECORD_RC_SUCCESS) return 1;
  CAM_TRACE("\r\n CAMERA_CameraDeInit() error Return \r\n");
  return 0;
}

uint8_t CAMERA_CameraClose() {
  Record_Deinit();
  if (camCaptureParam.allocated && localCamImage != nullptr) {
    MemFree(localCamImage);
    localCamImage = nullptr;
    camCaptureParam.allocated = 0;
  }
  if (localCamMemory != nullptr) {
    MemFree(localCamMemory);
    localCamMemory = nullptr;
  }
  if (pp_id != nullptr) {
    codec_status_t st = CODEC_SUCCESS;
    video_pp->pp_close(pp_id, &st);
    video_pp->module_close();
    pp_id = nullptr;
  }
  return 1;
}

void CAM_Debug_Enable(uint8_t flag) { Log_EnableRange(Multimedia_log_id, Multimedia_log_id, flag); }

// ---- Viewfinder ---------------------------------------------------------------------------------

uint8_t CAMERA_PreviewStart(PREVIEW_OPTION_STRUCT_t* opt) {
  g_nPreviewStart = 1;
  GL_Display_OsdToggle(1);
  if (opt == nullptr) {
    CAM_TRACE("CAMERA_PreviewStart(): null preview param\r\n");
    return 0;
  }
  PREVIEW_RECT_STRUCT_t& r = opt->size;
  if (r.sx >= CAMERA_AREA_WIDTH || r.sy >= CAMERA_AREA_HEIGHT || r.dx > CAMERA_AREA_WIDTH ||
      r.dy > CAMERA_AREA_HEIGHT) {
    CAM_TRACE("CAMERA_PreviewStart(): bad preview param\r\n");
    return 0;
  }
  if (r.dx < CAMERA_MIN_SIDE) r.dx = CAMERA_MIN_SIDE;
  if (r.dy < CAMERA_MIN_SIDE) r.dy = CAMERA_MIN_SIDE;
  viewfinder.dispLCD = opt->mainLcd == 1 ? CAMDISP_MAIN : CAMDISP_SUB;
  viewfinder.dispStartX = static_cast<uint16_t>(r.sx);
  viewfinder.dispStartY = static_cast<uint16_t>(r.sy);
  viewfinder.dispWIDTH =
      static_cast<uint16_t>(r.dx < CAMERA_AREA_WIDTH - r.sx ? r.dx : CAMERA_AREA_WIDTH - r.sx);
  viewfinder.dispHEIGHT =
      static_cast<uint16_t>(r.dy < CAMERA_AREA_HEIGHT - r.sy ? r.dy : CAMERA_AREA_HEIGHT - r.sy);
  PreviewParam = *opt;
  if (Record_Set_Screen_Manager_Callback(opt->screenMgrcallback) != RECORD_RC_SUCCESS)
    CAM_TRACE("CAMERA_PreviewStart(): screen manager callback not set\r\n");
  if (Record_PreviewStart(CAMERA_IMAGESIZE_SVGA, opt->mainLcd, viewfinder.dispStartX,
                          viewfinder.dispStartY, viewfinder.dispWIDTH, viewfinder.dispHEIGHT,
                          opt->rotation) != RECORD_RC_SUCCESS)
    return 0;
  if (SVX_CP_ZoomSetStepNumber(CAMERA_ZOOM_STEPS) != VC_ERR_NONE)
    CAM_TRACE("CAMERA_PreviewStart(): zoom steps not set\r\n");
  if (Record_Set_CAM_Zoom(opt->zoomLevel, CAMERA_ZOOM_STEPS) != RECORD_RC_SUCCESS)
    CAM_TRACE("CAMERA_PreviewStart(): zoom not set\r\n");
  if (Record_Set_Last_Preview_Data(opt->last.size, opt->last.bufPtr, opt->last.callback) !=
      RECORD_RC_SUCCESS)
    CAM_TRACE("CAMERA_PreviewStart(): last preview buffer not set\r\n");
  return 1;
}

uint8_t CAMERA_PreviewStop() {
  g_nPreviewStart = 0;
  GL_Display_OsdToggle(0);
  if (Record_PreviewStop() == RECORD_RC_SUCCESS) return 1;
  CAM_TRACE("CAMERA_PreviewStop:  Error  \r\n");
  return 0;
}

uint8_t CAMERA_PreviewPause() { return Bool(Record_PreviewPause() == RECORD_RC_SUCCESS); }
uint8_t CAMERA_PreviewResume() { return Bool(Record_PreviewResume() == RECORD_RC_SUCCESS); }
uint8_t Get_sCamState_state() { return g_nPreviewStart; }

uint8_t CAMERA_SetColorFormat(MR_COMP_PATH_TYPE_T path, MR_COLOR_FORMAT_TYPE_T format) {
  return Bool(SVX_MR_SetColorFormat(path, format) == VC_ERR_NONE);
}

// ---- Settings -----------------------------------------------------------------------------------

uint8_t CAMERA_PreviewSetBrightness(uint32_t level) {
  return Bool(CAM_SetSensorBrightness(level) == 0);
}
uint8_t CAMERA_PreviewSetEffects(uint8_t effect) { return Bool(CAM_SetSensorEffect(effect) == 0); }
uint8_t CAMERA_PreviewSetEXPOSURE(uint8_t metering) {
  return Bool(CAM_SetSensorMetering(metering) == 0);
}
uint8_t CAMERA_PreviewSetWB(uint8_t wb) { return Bool(CAM_SetSensorWhiteBalance(wb) == 0); }
uint8_t CAMERA_PreviewSetISO(uint8_t iso) { return Bool(CAM_SetSensorISO(iso) == 0); }
uint8_t CAMERA_PreviewSetFPS(uint8_t fps) { return Bool(CAM_SetSensorFPS(fps) == 0); }
uint8_t CAMERA_PreviewSetSCENE(uint8_t scene) { return Bool(CAM_SetSensorSceneMode(scene) == 0); }
RECORD_RCODE_t CAMERA_PreviewSetZoom(uint32_t step) {
  return Record_Set_CAM_Zoom(step, CAMERA_ZOOM_STEPS);
}
RECORD_RCODE_t CAMERA_PreviewSetHMirror() { return Record_Set_CAM_Mirror(0); }
RECORD_RCODE_t CAMERA_PreviewSetVMirror() { return Record_Set_CAM_Mirror(1); }
RECORD_RCODE_t CAMERA_PreviewRotate(CAMERA_ROTATE_TYPE_t rotate) {
  return Record_Set_CAM_Rotate(rotate);
}

uint8_t CAMERA_SetSensorParam(GL_SENSOR_PARAM_t p) {
  return Bool(CAM_SetSensorParam(p.Brightness, p.WhiteBalance, p.Effect, p.ISO, p.FPS, p.Metering,
                                 p.SceneMode, p.WDR) == 0);
}
uint32_t CAMERA_GetMultishotTimeout(uint8_t speed, uint8_t previewType, uint8_t imageSize,
                                    uint8_t lcdType) {
  return CAM_GetMultishotTimeout(speed, previewType, imageSize, lcdType);
}
uint8_t CAMERA_SetAEAWBLock(uint8_t ae, uint8_t awb) {
  return Bool(CAM_SetAEAWBLock(ae, awb) == 0);
}
int CAMERA_GetDrvErrorCode() { return CAM_GetDrvErrorCode(); }
uint8_t CAMERA_GetEXIFProperty(GL_EXIF_PROPERTY_t* property) {
  return Bool(CAM_GetEXIFProperty(property) == 0);
}

// ---- Capture ------------------------------------------------------------------------------------

CameraCaptureParam_t* CAMERA_SetResolution(uint32_t format) {
  camCaptureParam.format = format;
  camCaptureParam.width = viewfinder.dispWIDTH;
  camCaptureParam.height = viewfinder.dispHEIGHT;
  return &camCaptureParam;
}

uint8_t CAMERA_CameraCapture(CameraCaptureCB callback) {
  if (callback == nullptr) return 0;
  mmiCallback = callback;
  uint32_t size = 0;
  return Bool(Record_CaptureImage(camCaptureParam.width, camCaptureParam.height, localCamImage,
                                  CameraNotify, &size) == RECORD_RC_SUCCESS);
}

uint8_t CAMERA_CaptureWithThumbnail(uint32_t width, uint32_t height, uint8_t* buf, uint32_t quality,
                                    uint32_t* size, uint32_t thumbWidth, uint32_t thumbHeight,
                                    uint8_t* thumbBuf, CameraExifInfo_t* exif) {
  if (!CaptureArgsOk(width, height, buf, quality, size, thumbWidth, thumbHeight, thumbBuf))
    return 0;
  MR_CAPTURE_PARAMETERS_t p =
      JpegWithThumbnail(width, height, buf, quality, thumbWidth, thumbHeight, thumbBuf, "rgb565");
  *size = 0;
  for (CameraExifInfo_t* e = exif; e != nullptr; e = e->next)
    SVX_MR_SetCaptureImageFileProperty(e->filePropertyCatagory, e->filePropertydata);
  const UInt32 start = TIMER_GetMilliSeconds();
  if (Record_CaptureImageWithThumbnail(&p, nullptr, size) != RECORD_RC_SUCCESS) return 0;
  CAM_TRACE("\r\n Image captured, end time = %d, size = \r\n",
            static_cast<int>(TIMER_GetMilliSeconds() - start));
  return 1;
}

uint8_t CAMERA_CaptureResize(uint32_t width, uint32_t height, uint8_t* buf, uint32_t) {
  return CAMERA_CaptureWithThumbnail(width, height, buf, 75, &jpegsize_in_camera_api, 240, 180,
                                     g_ThumbnailBuff, nullptr);
}

uint32_t CAMERA_MultiShotFirstFrame(uint32_t width, uint32_t height, uint8_t* buf, uint32_t quality,
                                    uint32_t* size, uint32_t thumbWidth, uint32_t thumbHeight,
                                    uint8_t* thumbBuf) {
  if (!CaptureArgsOk(width, height, buf, quality, size, thumbWidth, thumbHeight, thumbBuf))
    return 1;
  multishot_cap_parm = JpegWithThumbnail(width, height, buf, quality, thumbWidth, thumbHeight,
                                         thumbBuf, "yuv420semiplanar");
  if (Record_CaptureImageWithThumbnail(&multishot_cap_parm, nullptr, size) == RECORD_RC_SUCCESS)
    multi_shot_on = 1;
  return 0;
}

uint32_t CAMERA_MultiShotNextFrame(uint8_t* buf, uint32_t* size, uint8_t* thumbBuf) {
  if (!multi_shot_on) return 0;
  if (buf == nullptr || size == nullptr || thumbBuf == nullptr) return 1;
  multishot_cap_parm.pBuf = buf;
  multishot_cap_parm.pThumbnailBuf = thumbBuf;
  if (Record_CaptureImageWithThumbnail(&multishot_cap_parm, nullptr, size) != RECORD_RC_SUCCESS)
    CAM_TRACE("CAMERA_MultiShotNextFrame: capture failed\r\n");
  return 0;
}

uint8_t CAMERA_MultiShotStop() {
  multishot_cap_parm = MR_CAPTURE_PARAMETERS_t{};
  multi_shot_on = 0;
  return 1;
}

// ---- Resizing -----------------------------------------------------------------------------------

uint32_t CAMERA_RawDataResize_Internal(uint32_t width, uint32_t height, const uint8_t* src,
                                       uint8_t* dst) {
  Resize(src, 640, 480, 8, dst, width, height);
  return 0;
}

uint8_t CAMERA_RawImageColorResize(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                   uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight) {
  Resize(src, srcWidth, srcHeight, 7, dst, dstWidth, dstHeight);
  return 1;
}

uint8_t CAMERA_RawDataResize(uint32_t, uint32_t, uint8_t* dst) {
  if (dst == nullptr) return 0;
  std::memcpy(dst, g_ThumbnailBuff, CAMERA_THUMBNAIL_BYTES);
  return 1;
}

// ---- Factory test -------------------------------------------------------------------------------

uint8_t CAMERA_TestModeCameraPreview(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  CAMERA_CameraInit();
  PreviewParam = PREVIEW_OPTION_STRUCT_t{};
  PreviewParam.size = PREVIEW_RECT_STRUCT_t{x, y, width, height};
  PreviewParam.brightnessLevel = 4;
  PreviewParam.mainLcd = 1;
  PreviewParam.osd.on = 1;
  return CAMERA_PreviewStart(&PreviewParam);
}

uint8_t CAMERA_TestModeCameraPreviewStop() {
  const uint8_t ok = CAMERA_PreviewStop();
  OSTASK_Sleep(100);
  return ok;
}

uint8_t CAMERA_TestModeCameraSnapShot() { return Bool(Record_PreviewPause() == RECORD_RC_SUCCESS); }

// ---- Placeholders -------------------------------------------------------------------------------

uint8_t CAMERA_CaptureResize1() { return 1; }
uint8_t CAMERA_SCENE_AfterEffect() { return 0; }
uint8_t Get_camdrv_state() { return 0; }
uint8_t Get_cam_state() { return 0; }
uint8_t Cam_Get_SelfShotMode() { return 0; }
uint8_t CAMERA_ImageResize() { return 0; }
uint32_t CAMERA_SetSubCameraParm(uint32_t p) { return p; }
uint32_t CAMERA_SetMosaicShotParm(uint32_t p) { return p; }
uint32_t Cam_Set_SelfShotMode(uint32_t p) { return p; }
void CAMERA_YUV2RGB() { CAM_TRACE("CAMERA_YUV2RGB\r\n"); }
void CAMERA_SetMultiShotParm() { CAM_TRACE("CAMERA_SetMultiShotParm\r\n"); }
void CAMERA_SetPreviewFilter() { CAM_TRACE("CAMERA_SetPreviewFilter\r\n"); }
