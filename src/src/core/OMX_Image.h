// The OpenMAX IL image domain: codings, the image port definition and the
// image port format, the quality records of an encoder, flash and focus
// control.
#pragma once

#include "OMX_IVCommon.h"
#include "OMX_Types.h"

// Declares plain records and the enumerations that fill their fields; nothing here executes. The
// records that travel alone begin with nSize, nVersion and nPortIndex, so a receiver can check the
// layout and pick the port before it reads further. Each enumeration ends in a 0x7FFFFFFF member,
// which keeps it 32 bits wide and so keeps the record layouts stable.
typedef enum OMX_IMAGE_CODINGTYPE {
  OMX_IMAGE_CodingUnused = 0,
  OMX_IMAGE_CodingAutoDetect = 1,
  OMX_IMAGE_CodingJPEG = 2,
  OMX_IMAGE_CodingJPEG2K = 3,
  OMX_IMAGE_CodingEXIF = 4,
  OMX_IMAGE_CodingTIFF = 5,
  OMX_IMAGE_CodingGIF = 6,
  OMX_IMAGE_CodingPNG = 7,
  OMX_IMAGE_CodingLZW = 8,
  OMX_IMAGE_CodingBMP = 9,
  OMX_IMAGE_CodingMax = 0x7FFFFFFF
} OMX_IMAGE_CODINGTYPE;

// Has no size, version or port header because OpenMAX IL embeds it in the general port definition,
// which carries them. When eCompressionFormat is Unused the data is raw and eColorFormat describes
// it.
typedef struct OMX_IMAGE_PORTDEFINITIONTYPE {
  OMX_STRING cMIMEType;
  OMX_NATIVE_DEVICETYPE pNativeRender;
  OMX_U32 nFrameWidth;
  OMX_U32 nFrameHeight;
  OMX_S32 nStride;
  OMX_U32 nSliceHeight;
  OMX_BOOL bFlagErrorConcealment;
  OMX_IMAGE_CODINGTYPE eCompressionFormat;
  OMX_COLOR_FORMATTYPE eColorFormat;
  OMX_NATIVE_WINDOWTYPE pNativeWindow;
} OMX_IMAGE_PORTDEFINITIONTYPE;

typedef struct OMX_IMAGE_PARAM_PORTFORMATTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  // Position in the port's list of formats: a client asks with 0, 1, 2 and so on until the
  // component answers that there are no more.
  OMX_U32 nIndex;
  OMX_IMAGE_CODINGTYPE eCompressionFormat;
  OMX_COLOR_FORMATTYPE eColorFormat;
} OMX_IMAGE_PARAM_PORTFORMATTYPE;

typedef struct OMX_IMAGE_PARAM_QFACTORTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nQFactor;  // 1 to 100
} OMX_IMAGE_PARAM_QFACTORTYPE;

typedef enum OMX_IMAGE_QUANTIZATIONTABLETYPE {
  OMX_IMAGE_QuantizationTableLuma = 0,
  OMX_IMAGE_QuantizationTableChroma = 1,
  OMX_IMAGE_QuantizationTableChromaCb = 2,
  OMX_IMAGE_QuantizationTableChromaCr = 3,
  OMX_IMAGE_QuantizationTableMax = 0x7FFFFFFF
} OMX_IMAGE_QUANTIZATIONTABLETYPE;

typedef struct OMX_IMAGE_PARAM_QUANTIZATIONTABLETYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_IMAGE_QUANTIZATIONTABLETYPE eQuantizationTable;
  // One 8x8 block of byte-wide steps, so no entry can exceed 255. A record holds a single table;
  // luma and chroma take one record each.
  OMX_U8 nQuantizationMatrix[64];
} OMX_IMAGE_PARAM_QUANTIZATIONTABLETYPE;

typedef enum OMX_IMAGE_HUFFMANTABLETYPE {
  OMX_IMAGE_HuffmanTableAC = 0,
  OMX_IMAGE_HuffmanTableDC = 1,
  OMX_IMAGE_HuffmanTableACLuma = 2,
  OMX_IMAGE_HuffmanTableACChroma = 3,
  OMX_IMAGE_HuffmanTableDCLuma = 4,
  OMX_IMAGE_HuffmanTableDCChroma = 5,
  OMX_IMAGE_HuffmanTableMax = 0x7FFFFFFF
} OMX_IMAGE_HUFFMANTABLETYPE;

typedef struct OMX_IMAGE_PARAM_HUFFMANTTABLETYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_IMAGE_HUFFMANTABLETYPE eHuffmanTable;
  // Entry i counts the codes of i + 1 bits, and the sum tells how many bytes of nHuffmanTable are
  // in use. Counts 0, 1, 5, 1, 1, 1, 1, 1, 1 and then zeros give 12 codes, so 12 table bytes.
  OMX_U8 nNumberOfHuffmanCodeOfLength[16];
  OMX_U8 nHuffmanTable[256];
} OMX_IMAGE_PARAM_HUFFMANTTABLETYPE;

typedef enum OMX_IMAGE_FLASHCONTROLTYPE {
  OMX_IMAGE_FlashControlOn = 0,
  OMX_IMAGE_FlashControlOff = 1,
  OMX_IMAGE_FlashControlAuto = 2,
  OMX_IMAGE_FlashControlRedEyeReduction = 3,
  OMX_IMAGE_FlashControlFillin = 4,
  OMX_IMAGE_FlashControlTorch = 5,
  OMX_IMAGE_FlashControlMax = 0x7FFFFFFF
} OMX_IMAGE_FLASHCONTROLTYPE;

typedef struct OMX_IMAGE_PARAM_FLASHCONTROLTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_IMAGE_FLASHCONTROLTYPE eFlashControl;
} OMX_IMAGE_PARAM_FLASHCONTROLTYPE;

typedef enum OMX_IMAGE_FOCUSCONTROLTYPE {
  OMX_IMAGE_FocusControlOn = 0,
  OMX_IMAGE_FocusControlOff = 1,
  OMX_IMAGE_FocusControlAuto = 2,
  OMX_IMAGE_FocusControlAutoLock = 3,
  OMX_IMAGE_FocusControlMax = 0x7FFFFFFF
} OMX_IMAGE_FOCUSCONTROLTYPE;

typedef struct OMX_IMAGE_CONFIG_FOCUSCONTROLTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_IMAGE_FOCUSCONTROLTYPE eFocusControl;
  OMX_U32 nFocusSteps;
  // A position among nFocusSteps steps, not a distance.
  OMX_U32 nFocusStepIndex;
} OMX_IMAGE_CONFIG_FOCUSCONTROLTYPE;
