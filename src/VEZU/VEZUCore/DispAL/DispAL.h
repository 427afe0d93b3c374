// The display routing table and the software display layer of the screen
// manager (VEZU/VEZUCore/DispAL): for each screen device a table of 25
// display functions (DispALRouting.cpp), the software implementation of
// those roles for a screen without display hardware (DispALSw.cpp) and the
// pixel utilities it is built from (DispALUtils.cpp): planar YUV 4:2:0 to
// RGB565, nearest-neighbour scaling, rotation and mirroring, and surface
// merging with chroma key, alpha and dimming.
//
// A surface is a rectangle of pixels owned by the screen manager (a window's
// frame buffer, an overlay, a video frame). Its record (ScnMgrSurfaceTableInfo
// with its ScnMgrSurfaceProperties) belongs to the screen manager, which
// hands this layer a way to reach the records (DispALSurfaceAccess) when it
// starts; the final buffer of a record is this layer's. Showing an area
// prepares the shown surface's final image, merges every surface of the
// screen that overlaps the area into the screen's merged buffer, bottom
// first, and writes the area to the LCD through the LCD port
// (disp_Main_Update) for the main screen device.
//
// Every buffer here is 16-bit RGB565 unless a colour format says otherwise;
// every pixel loop is integer arithmetic, so pictures repeat exactly.
//
// Called from the screen manager in the window-system task; no lock of its
// own (the LCD port serialises the glass). Relies on the system base
// (checks, debug print, LCD configuration), the memory manager, the file
// manager (debug dumps), the LCD port's block copies and display glue, and
// the graphics system's shared types (graphics/WmGrpCore.h: HSurface and the
// screen manager's result codes).
#pragma once

#include "SysBase.h"
#include "graphics/WmGrpCore.h"

// ---- Limits -------------------------------------------------------------------------
constexpr int DISPAL_SCREEN_MAX = SCN_MGR_SCREEN_MAX;    // screen devices (4)
constexpr int DISPAL_SURFACE_MAX = SCN_MGR_SURFACE_MAX;  // surface handles (90)

typedef INT32 ScnMgrError;  // SCN_MGR_SUCCESS 13 or SCN_MGR_FAILURE 8

enum ScnMgrColorFormat : INT32 {
  SCN_MGR_COLOR_FORMAT_BILEVEL = 0,
  SCN_MGR_COLOR_FORMAT_ARGB8888 = 1,
  SCN_MGR_COLOR_FORMAT_RGB888 = 2,
  SCN_MGR_COLOR_FORMAT_RGB565 = 3,
  SCN_MGR_COLOR_FORMAT_YCBCR_420_FP = 4,
  SCN_MGR_COLOR_FORMAT_YCBCR_422_STREAM = 5,
  SCN_MGR_COLOR_FORMAT_YCBCR_420_PLANAR = 6,
  SCN_MGR_COLOR_FORMAT_YCBCR_420_LP_UV = 7,
  SCN_MGR_COLOR_FORMAT_YCBCR_420_LP_VU = 8,
  SCN_MGR_COLOR_FORMAT_YCBCR_420_NV12 = 9,
  SCN_MGR_COLOR_FORMAT_BAYER = 10,
  SCN_MGR_COLOR_FORMAT_RGB565_VT = 11,
};

enum ScnMgrMergeType : INT32 {
  SCN_MGR_MERGE_NONE = 0,
  SCN_MGR_MERGE_OVERWRITE = 1,
  SCN_MGR_MERGE_CHROMAKEY = 2,
  SCN_MGR_MERGE_ALPHA_BLEND_VALUE = 3,   // one level 0..100 (UINT8) at the merge value
  SCN_MGR_MERGE_ALPHA_BLEND_MATRIX = 4,  // one level (UINT8) per merged pixel, in order
  SCN_MGR_MERGE_CHROMAKEY_ALPHABLEND = 5,
};

enum ScnMgrRotation : INT32 {
  SCN_MGR_ROTATION_NONE = 0,
  SCN_MGR_ROTATION_90 = 1,
  SCN_MGR_ROTATION_180 = 2,
  SCN_MGR_ROTATION_270 = 3,
  SCN_MGR_ROTATION_NONE_LR = 4,  // mirror left-right
  SCN_MGR_ROTATION_NONE_UD = 5,  // mirror top-bottom
};

struct ScnMgrRect {
  INT32 x;
  INT32 y;
  INT32 width;
  INT32 height;
};

// What the screen manager keeps of a surface (the fields this layer reads,
// and the surface's priority, 0 on top).
struct ScnMgrSurfaceProperties {
  ScnMgrColorFormat colorFormat;
  ScnMgrMergeType mergeType;
  const void* pMergingValue;  // key colour (UINT16), level (UINT8) or level table
  ScnMgrRect renderRect;      // where the surface lies on the screen
  ScnMgrRect inputBuffRect;   // size of the input image
  BOOL bIsResize;
  ScnMgrRect resizeRect;
  BOOL bIsCropAfterResize;
  ScnMgrRect cropRectAfterResize;
  ScnMgrRotation rotateValue;
  INT32 dimLevel;
  INT32 priority;
};

struct ScnMgrSurfaceTableInfo {
  INT32 screenId;
  ScnMgrSurfaceProperties* pSurfaceProperties;
  UINT16* pSurfaceFinalBuffer;  // this layer's, from add to remove
  void* pSurfaceInputBuffer;
  void* pSurfaceInputBufferEx;
  HSurface hSurface;
  HSurface hSurfacePrev;  // the next lower surface of the screen, -1 at the bottom
  HSurface hSurfaceNext;  // the next higher one, -1 at the top
};

// How this layer reaches the screen manager's surfaces. Installed by the
// screen manager when it starts; NULL slots answer "no surface".
struct DispALSurfaceAccess {
  ScnMgrSurfaceTableInfo* (*getSurface)(HSurface hSurface);  // NULL for a free handle
  HSurface (*getTopMostSurface)(INT32 screenId);
  INT32 (*getSurfaceCount)(INT32 screenId);  // surfaces in the screen's list
};
void _DispALSetSurfaceAccess(const DispALSurfaceAccess* pAccess);

// ---- The routing table ---------------------------------------------------------------
// One row of display functions per screen device, in this order.
struct DispALScnFunctions {
  ScnMgrError (*_dispALInitScreen)(INT32 screenId);
  ScnMgrError (*_dispALAddSurface)(HSurface hSurface);
  ScnMgrError (*_dispALInsertSurface)(HSurface hSurface);
  ScnMgrError (*_dispALModifySurfaceSize)(HSurface hSurface);
  ScnMgrError (*_dispALModifyColorFormat)(HSurface hSurface);
  ScnMgrError (*_dispALReArrangeSurfaceSeq)(INT32 screenId);
  ScnMgrError (*_dispALDisplaySurface)(HSurface hSurface, const ScnMgrRect* pSourceRect,
                                       const ScnMgrRect* pDispRect);
  ScnMgrError (*_dispALDrawSurface)(HSurface hSurface, const ScnMgrRect* pSourceRect,
                                    const ScnMgrRect* pDispRect);
  ScnMgrError (*_dispALRemoveSurface)(HSurface hSurface);
  ScnMgrError (*_dispALDestroyScreen)(INT32 screenId);
  ScnMgrError (*_DispALGetMergedPreviousBuffer)(INT32 screenId, UINT16* pOut);
  ScnMgrError (*_DispALGetMergedCurrentBuffer)(INT32 screenId, UINT16* pOut);
  ScnMgrError (*_DispALGetMergedCurrentBufferFromSurfaceList)(INT32 screenId, INT32 n,
                                                              const HSurface* pSurfaceList,
                                                              UINT16* pOutBuffer);
  ScnMgrError (*_DispALGetSurfaceBuffer)(HSurface hSurface, void** ppBuffer);
  ScnMgrError (*_dispALGetSufaceInfoOnDevice)(HSurface hSurface, INT32* pLayer,
                                              void** ppDeviceHandle);
  ScnMgrError (*_dispALSetSurfaceMergeAndDim)(HSurface hSurface);
  ScnMgrError (*_dispALSetSurfaceRotation)(HSurface hSurface);
  ScnMgrError (*_dispALSetTVOutStatus)(INT32 screenId, BOOL bOn);
  ScnMgrError (*_dispALRotateScreen)(INT32 screenId);
  ScnMgrError (*_dispALSetTvOutResolution)(INT32 screenId, INT32 resolution);
  ScnMgrError (*_dispALDisplayDirectUpdate)(HSurface hSurface, const ScnMgrRect* pRect);
  ScnMgrError (*_dispALSetSurfaceColorBlend)(HSurface hSurface, BOOL bBlend, UINT32 color,
                                             INT32 level);
  ScnMgrError (*_dispALLockLCDDisplay)(INT32 screenId, BOOL bLock);
  BOOL (*_dispALIsHardwareAwake)(INT32 screenId);
  void (*_dispALPrintDisplayInfo)(INT32 screenId);
};
static_assert(sizeof(DispALScnFunctions) == 25 * sizeof(void*), "25 display roles");

// The four rows. The host board has no display engine: screen devices 0, 1
// and 2 run the software layer, device 3 has no functions (a NULL row).
extern const DispALScnFunctions* const dispALScnFunctions[DISPAL_SCREEN_MAX];
// The row of a screen device, NULL outside 0..3 or for a device without one.
const DispALScnFunctions* _DispALGetScnFunctions(INT32 screenDevice);
// The screen device a screen-manager screen is shown on (the same number
// here); -1 outside 0..3.
INT32 _DispALGetScnDeviceId(INT32 screenId);

// ---- The software display layer ------------------------------------------------------
struct DispALSwScreenInfo {
  INT32 width;
  INT32 height;
  INT32 bytesPerPixel;
  BOOL bMergeHwList;
  UINT8* pMergedBuffer;  // width x height x bytes per pixel
  UINT8* pRotateBuffer;
  UINT8* pFlagBuffer;
};
extern DispALSwScreenInfo swScnInfo[DISPAL_SCREEN_MAX];

// Surfaces of a screen as the screen manager lists them for merges, bottom first.
struct DispALRoutingMergeList {
  INT32 countSurface;
  HSurface hSurfaces[DISPAL_SURFACE_MAX];
};
extern DispALRoutingMergeList gSurfaceSwMergeList[DISPAL_SCREEN_MAX];
extern BOOL bIsFirstTimeUpdate[DISPAL_SURFACE_MAX];

ScnMgrError _DispALSwInitScreen(INT32 screenId);
ScnMgrError _DispALSwAddSurface(HSurface hSurface);
ScnMgrError _DispALSwInsertSurface(HSurface hSurface);
ScnMgrError _DispALSwModifySurfaceSize(HSurface hSurface);
ScnMgrError _DispALSwModifyColorFormat(HSurface hSurface);
ScnMgrError _DispALSwReArrangeSurfaceSeq(INT32 screenId);
ScnMgrError _DispALSwDisplaySurface(HSurface hSurface, const ScnMgrRect* pSourceRect,
                                    const ScnMgrRect* pDispRect);
ScnMgrError _DispALSwDrawSurface(HSurface hSurface, const ScnMgrRect* pSourceRect,
                                 const ScnMgrRect* pDispRect);
ScnMgrError _DispALSwRemoveSurface(HSurface hSurface);
ScnMgrError _DispALSwDestroyScreen(INT32 screenId);
ScnMgrError _DispALSwGetMergedPreviousBuffer(INT32 screenId, UINT16* pOut);
ScnMgrError _DispALSwGetMergedCurrentBuffer(INT32 screenId, UINT16* pOut);
ScnMgrError _DispALSwGetMergedCurrentBufferFromSurfaceList(INT32 screenId, INT32 n,
                                                           const HSurface* pSurfaceList,
                                                           UINT16* pOutBuffer);
ScnMgrError _DispALSwGetSurfaceBuffer(HSurface hSurface, void** ppBuffer);
ScnMgrError _DispALSwGetSufaceInfoOnDevice(HSurface hSurface, INT32* pLayer, void** ppDeviceHandle);
ScnMgrError _DispALSwSetSurfaceMergeAndDim(HSurface hSurface);
ScnMgrError _DispALSwSetSurfaceRotation(HSurface hSurface);
ScnMgrError _DispALSwSetTVOutStatus(INT32 screenId, BOOL bOn);
ScnMgrError _DispALSwRotateScreen(INT32 screenId);
ScnMgrError _DispALSwSetTvOutResolution(INT32 screenId, INT32 resolution);
ScnMgrError _DispALSwDisplayDirectUpdate(HSurface hSurface, const ScnMgrRect* pRect);
ScnMgrError _DispALSwSetSurfaceColorBlend(HSurface hSurface, BOOL bBlend, UINT32 color,
                                          INT32 level);
ScnMgrError _DispALSwLockLCDDisplay(INT32 screenId, BOOL bLock);
BOOL _DispALSwIsHardwareAwake(INT32 screenId);
void _DIspALSwPrintDisplayInfo(INT32 screenId);
// The surface-list merge of the demand-paged display code: the screen's
// merge list (gSurfaceSwMergeList) composed into its merged buffer.
ScnMgrError _DispALSwMergeSwSurfaceList(HSurface hSurface, const ScnMgrRect* pSourceRect,
                                        const ScnMgrRect* pDispRect);
// Brings every surface's final buffer up to date. A show that leaves a
// surface's final image in the merged buffer (DispALSw.cpp) copies it
// there only when something may tell; a reader of the surface records
// calls this first.
void _DispALSwSettleFinalBuffers();
// A copy of a screen's record (all zero before its initialisation).
BOOL _DispALSwGetScreenInfo(INT32 screenId, DispALSwScreenInfo* pInfo);
// Debug dumps of every conversion and merge as raw files under
// "/Media/Images/" (off at start); the running file index restarts at 0.
void _DispALSwSetDebugWrite(BOOL bWrite);
// Releases every screen and surface buffer of the layer (the screen
// manager's end); the routing state starts afresh.
void _DispALSwReset();

// ---- Pixel utilities ---------------------------------------------------------------------
struct DispALUtilsImageProp {
  INT32 x;
  INT32 y;
  INT32 width;   // row length in pixels
  INT32 height;  // rows
  void* pImage;
  ScnMgrColorFormat colorFormat;
};

struct DispALUtilsYUVTable {
  const INT32* pCrrTab;      // Cr to red
  const INT32* pCbgTab;      // Cb to green, 16-bit fixed point
  const INT32* pCbbTab;      // Cb to blue
  const INT32* pCrgTab;      // Cr to green, 16-bit fixed point
  const UINT8* pRangeLimit;  // clamp to 0..255; index -256..511 valid
};

// Merges the crop rectangle of pSource into pDest at (dx, dy). The area is
// clipped to every edge of the destination (a part left of or above it is
// dropped) and to the source. Types: none / overwrite copy, chroma key
// skips source pixels equal to the UINT16 key at pMergeValue, alpha value
// and alpha matrix blend with levels 0..100 (dimming applies to these),
// chroma-key alpha blend changes nothing; types above 5 count as 5. FALSE
// for missing images.
BOOL DispALUtilsMerge(DispALUtilsImageProp* pDest, const DispALUtilsImageProp* pSource,
                      const ScnMgrRect* pCropRect, INT32 dx, INT32 dy, INT32 mergeType,
                      const void* pMergeValue, UINT8* pFlagBuffer, INT32 dimLevel,
                      const UINT16* pSkipDimColorVal);
// One blended pixel of the alpha merges (level 0..100, RGB565 both).
UINT16 DispALUtilsAlphaPixel(UINT16 dst, UINT16 src, INT32 level);
// The alpha of a level: level x 256 / 100, at most 255.
INT32 DispALUtilsAlphaOfLevel(INT32 level);

DispALUtilsYUVTable DispALUtilsCreateYUVTable();
// Planar 4:2:0 (Y plane, then Cb and Cr planes of ((w + 1) / 2) x ((h + 1) / 2)) to
// RGB565, w x h pixels.
BOOL DispALUtilsConvertYUV420ToRGB565Video(const UINT8* pInput, UINT16* pOutput, INT32 width,
                                           INT32 height);
// A Y plane followed by one interleaved (Cr, Cb) plane, same packing.
BOOL DispALUtilsYUV420LNPKToRGB565(const DispALUtilsImageProp* pInData,
                                   DispALUtilsImageProp* pOutData);
BOOL DispALUtilsYUV420PlanarToInterleaved(const DispALUtilsImageProp* pInData,
                                          DispALUtilsImageProp* pOutData);
BOOL DispALUtilsConvertFramePacktoLinePack(const UINT8* pInBuffer, UINT8* pOutBuffer, INT32 width,
                                           INT32 height);
BOOL DispALUtilsResizeAndColorConvert();
// Nearest-neighbour scaling of pIn (width x height) to pOut's size.
BOOL DispALUtilsRGBResize(const DispALUtilsImageProp* pIn, DispALUtilsImageProp* pOut);
// Rotation or mirror of (width - x) x (height - y) pixels; pOut NULL mirrors
// left-right in place.
BOOL DispALUtilsRotate(DispALUtilsImageProp* pIn, DispALUtilsImageProp* pOut, INT32 rotation);
