// Picture types shared by the OpenMAX IL video and image domains: colour
// formats, and the common configuration records of a camera (picture
// adjustments, mirror and rotation, white balance, exposure, digital zoom,
// focus region and status, the sensor mode and frame sizes).
#pragma once

#include "OMX_Types.h"

// Supplies the numeric vocabulary for describing pictures and camera settings that travel through
// the parameter and config calls. Format codes state how a frame's bytes are arranged, so buffer
// sizes and plane offsets follow from them. The records carry one setting each or a small group,
// usually addressed to a port, and pair with an enum where the setting is a choice. Fractions are
// held as fixed-point integers, so values need scaling before use.
typedef enum OMX_COLOR_FORMATTYPE {
  OMX_COLOR_FormatUnused = 0,
  OMX_COLOR_FormatMonochrome = 1,
  OMX_COLOR_Format8bitRGB332 = 2,
  OMX_COLOR_Format12bitRGB444 = 3,
  OMX_COLOR_Format16bitARGB4444 = 4,
  OMX_COLOR_Format16bitARGB1555 = 5,
  OMX_COLOR_Format16bitRGB565 = 6,
  OMX_COLOR_Format16bitBGR565 = 7,
  OMX_COLOR_Format18bitRGB666 = 8,
  OMX_COLOR_Format18bitARGB1665 = 9,
  OMX_COLOR_Format19bitARGB1666 = 10,
  OMX_COLOR_Format24bitRGB888 = 11,
  OMX_COLOR_Format24bitBGR888 = 12,
  OMX_COLOR_Format24bitARGB1887 = 13,
  OMX_COLOR_Format25bitARGB1888 = 14,
  OMX_COLOR_Format32bitBGRA8888 = 15,
  OMX_COLOR_Format32bitARGB8888 = 16,
  OMX_COLOR_FormatYUV411Planar = 17,
  OMX_COLOR_FormatYUV411PackedPlanar = 18,
  // Three separate planes, with both chroma planes halved in width and height: 640x480 takes
  // 307200 bytes of luma and two planes of 76800, 460800 in all without padding.
  OMX_COLOR_FormatYUV420Planar = 19,
  OMX_COLOR_FormatYUV420PackedPlanar = 20,
  // Same amount of data as the planar form, but the two chroma components alternate in a single
  // second plane, so code that expects three planes would misread it.
  OMX_COLOR_FormatYUV420SemiPlanar = 21,
  OMX_COLOR_FormatYUV422Planar = 22,
  OMX_COLOR_FormatYUV422PackedPlanar = 23,
  OMX_COLOR_FormatYUV422SemiPlanar = 24,
  // Packed 4:2:2 in one plane: two pixels share four bytes, so 640x480 takes 614400 bytes. The
  // next three formats differ only in byte order.
  OMX_COLOR_FormatYCbYCr = 25,
  OMX_COLOR_FormatYCrYCb = 26,
  OMX_COLOR_FormatCbYCrY = 27,
  OMX_COLOR_FormatCrYCbY = 28,
  OMX_COLOR_FormatYUV444Interleaved = 29,
  OMX_COLOR_FormatRawBayer8bit = 30,
  OMX_COLOR_FormatRawBayer10bit = 31,
  OMX_COLOR_FormatRawBayer8bitcompressed = 32,
  OMX_COLOR_FormatL2 = 33,
  OMX_COLOR_FormatL4 = 34,
  OMX_COLOR_FormatL8 = 35,
  OMX_COLOR_FormatL16 = 36,
  OMX_COLOR_FormatL24 = 37,
  OMX_COLOR_FormatL32 = 38,
  OMX_COLOR_FormatYUV420PackedSemiPlanar = 39,
  OMX_COLOR_FormatYUV422PackedSemiPlanar = 40,
  OMX_COLOR_Format18BitBGR666 = 41,
  OMX_COLOR_Format24BitARGB6666 = 42,
  OMX_COLOR_Format24BitABGR6666 = 43,
  OMX_COLOR_FormatMax = 0x7FFFFFFF
} OMX_COLOR_FORMATTYPE;

// ---- Common configuration records ------------------------------------------------------------
// A flag of a configuration (OMX_IndexConfigCapturing, OMX_IndexAutoPauseAfterCapture).
typedef struct OMX_CONFIG_BOOLEANTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  // The record has no port index, so the flag addresses the component as a whole.
  OMX_BOOL bEnabled;
} OMX_CONFIG_BOOLEANTYPE;

typedef struct OMX_CONFIG_BRIGHTNESSTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  // Unsigned, unlike contrast and saturation: OpenMAX IL runs brightness from 0 to 100, while
  // those two run from -100 to 100 with 0 as neutral.
  OMX_U32 nBrightness;
} OMX_CONFIG_BRIGHTNESSTYPE;

typedef struct OMX_CONFIG_CONTRASTTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_S32 nContrast;
} OMX_CONFIG_CONTRASTTYPE;

typedef struct OMX_CONFIG_SATURATIONTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_S32 nSaturation;
} OMX_CONFIG_SATURATIONTYPE;

typedef struct OMX_CONFIG_GAMMATYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_S32 nGamma;
} OMX_CONFIG_GAMMATYPE;

typedef struct OMX_CONFIG_ROTATIONTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  // Signed degrees, so -90 and 270 name the same orientation with different values; normalise
  // before comparing.
  OMX_S32 nRotation;
} OMX_CONFIG_ROTATIONTYPE;

typedef enum OMX_MIRRORTYPE {
  OMX_MirrorNone = 0,
  OMX_MirrorVertical = 1,
  OMX_MirrorHorizontal = 2,
  // Equals vertical and horizontal combined as bits (1 | 2 = 3).
  OMX_MirrorBoth = 3,
  OMX_MirrorMax = 0x7FFFFFFF
} OMX_MIRRORTYPE;

typedef struct OMX_CONFIG_MIRRORTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_MIRRORTYPE eMirror;
} OMX_CONFIG_MIRRORTYPE;

typedef struct OMX_CONFIG_RECTTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  // The origin is signed and the size unsigned. Comparing them directly converts the signed side,
  // so -8 < 16u is false; cast the size first. The right edge is exclusive: left 16 with width 320
  // ends at 336.
  OMX_S32 nLeft;
  OMX_S32 nTop;
  OMX_U32 nWidth;
  OMX_U32 nHeight;
} OMX_CONFIG_RECTTYPE;

typedef struct OMX_CONFIG_POINTTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_S32 nX;
  OMX_S32 nY;
} OMX_CONFIG_POINTTYPE;

typedef struct OMX_CONFIG_SCALEFACTORTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  // 65536 stands for a factor of 1.0, so 1.5 is 98304 and 2.0 is 131072. Width and height scale
  // separately, and equal values preserve the aspect ratio.
  OMX_S32 xWidth;  // Q16
  OMX_S32 xHeight;
} OMX_CONFIG_SCALEFACTORTYPE;

typedef enum OMX_WHITEBALCONTROLTYPE {
  // Off is different from Auto: it disables the automatic control instead of handing the choice to
  // the camera.
  OMX_WhiteBalControlOff = 0,
  OMX_WhiteBalControlAuto = 1,
  OMX_WhiteBalControlSunLight = 2,
  OMX_WhiteBalControlCloudy = 3,
  OMX_WhiteBalControlShade = 4,
  OMX_WhiteBalControlTungsten = 5,
  OMX_WhiteBalControlFluorescent = 6,
  OMX_WhiteBalControlIncandescent = 7,
  OMX_WhiteBalControlFlash = 8,
  OMX_WhiteBalControlHorizon = 9,
  OMX_WhiteBalControlMax = 0x7FFFFFFF
} OMX_WHITEBALCONTROLTYPE;

typedef struct OMX_CONFIG_WHITEBALCONTROLTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_WHITEBALCONTROLTYPE eWhiteBalControl;
} OMX_CONFIG_WHITEBALCONTROLTYPE;

typedef enum OMX_EXPOSURECONTROLTYPE {
  OMX_ExposureControlOff = 0,
  OMX_ExposureControlAuto = 1,
  OMX_ExposureControlNight = 2,
  OMX_ExposureControlBackLight = 3,
  OMX_ExposureControlSpotLight = 4,
  OMX_ExposureControlSports = 5,
  OMX_ExposureControlSnow = 6,
  OMX_ExposureControlBeach = 7,
  OMX_ExposureControlLargeAperture = 8,
  OMX_ExposureControlSmallApperture = 9,
  OMX_ExposureControlMax = 0x7FFFFFFF
} OMX_EXPOSURECONTROLTYPE;

typedef struct OMX_CONFIG_EXPOSURECONTROLTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_EXPOSURECONTROLTYPE eExposureControl;
} OMX_CONFIG_EXPOSURECONTROLTYPE;

typedef enum OMX_METERINGTYPE {
  OMX_MeteringModeAverage = 0,
  OMX_MeteringModeSpot = 1,
  OMX_MeteringModeMatrix = 2,
  OMX_MeteringModeMax = 0x7FFFFFFF
} OMX_METERINGTYPE;

typedef struct OMX_CONFIG_EXPOSUREVALUETYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_METERINGTYPE eMetering;
  // Signed, so a half-step reduction is -32768 and one full step up is 65536.
  OMX_S32 xEVCompensation;  // Q16
  OMX_U32 nApertureFNumber;
  // Each automatic flag governs the manual value just before it; when the flag is set, that value
  // isn't the one to rely on.
  OMX_BOOL bAutoAperture;
  // Whole milliseconds, so 1/125 s is 8, and exposures shorter than 1 ms can't be expressed.
  OMX_U32 nShutterSpeedMsec;
  OMX_BOOL bAutoShutterSpeed;
  OMX_U32 nSensitivity;  // ISO
  OMX_BOOL bAutoSensitivity;
} OMX_CONFIG_EXPOSUREVALUETYPE;

typedef struct OMX_CONFIG_FOCUSREGIONTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  // The nine regions are independent flags rather than an enum, so several can be selected
  // together.
  OMX_BOOL bCenter;
  OMX_BOOL bLeft;
  OMX_BOOL bRight;
  OMX_BOOL bTop;
  OMX_BOOL bBottom;
  OMX_BOOL bTopLeft;
  OMX_BOOL bTopRight;
  OMX_BOOL bBottomLeft;
  OMX_BOOL bBottomRight;
} OMX_CONFIG_FOCUSREGIONTYPE;

typedef enum OMX_FOCUSSTATUSTYPE {
  OMX_FocusStatusOff = 0,
  OMX_FocusStatusRequest = 1,
  OMX_FocusStatusReached = 2,
  OMX_FocusStatusUnableToReach = 3,
  OMX_FocusStatusLost = 4,
  OMX_FocusStatusMax = 0x7FFFFFFF
} OMX_FOCUSSTATUSTYPE;

typedef struct OMX_PARAM_FOCUSSTATUSTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  // There is no nPortIndex ahead of this field, so the record can't be handled through code that
  // assumes the usual three-field header.
  OMX_FOCUSSTATUSTYPE eFocusStatus;
  // These follow the order of the flags in OMX_CONFIG_FOCUSREGIONTYPE, giving a result per region
  // beside the overall eFocusStatus.
  OMX_BOOL bCenterStatus;
  OMX_BOOL bLeftStatus;
  OMX_BOOL bRightStatus;
  OMX_BOOL bTopStatus;
  OMX_BOOL bBottomStatus;
  OMX_BOOL bTopLeftStatus;
  OMX_BOOL bTopRightStatus;
  OMX_BOOL bBottomLeftStatus;
  OMX_BOOL bBottomRightStatus;
} OMX_PARAM_FOCUSSTATUSTYPE;

typedef struct OMX_FRAMESIZETYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nWidth;
  OMX_U32 nHeight;
} OMX_FRAMESIZETYPE;

typedef struct OMX_PARAM_SENSORMODETYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nFrameRate;
  OMX_BOOL bOneShot;
  // A complete record nested in another: it has its own nSize, nVersion and nPortIndex, which have
  // to be filled in as well as the outer ones.
  OMX_FRAMESIZETYPE sFrameSize;
} OMX_PARAM_SENSORMODETYPE;
