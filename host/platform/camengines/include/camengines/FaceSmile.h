// Host layer of the platform's demand-paged face-tracking (AMFPAF_) and
// smile-detection (ASSD_) engines and their memory manager (MMemMgr), as
// the camera port's smile shot uses them on line-packed 4:2:0 viewfinder
// frames (pixel format 11: the luma plane, then interleaved Cb Cr).
//
// The engines here are models with a rule a test can draw for: a face is
// a connected group of 8 x 8 blocks whose mean luma is 200 or more (its
// rectangle the group's bounding box; at most the engine's face count, the
// largest first), and a face smiles when the mean Cr of the lower third of
// its rectangle is 170 or more. Orientation 1 (upright) for every face.
//
// Results: 0 success; negative codes: -1 a bad argument, -2 no memory
// (the manager's block is smaller than the engine's need), -3 an engine
// that is not initialised.
#pragma once

#include <cstdint>

typedef void* MHandle;
typedef void* AMFPAF_ENGINE;
typedef void* ASSD_ENGINE;

constexpr int32_t FACE_MAX = 3;
constexpr uint32_t ENGINE_PIXEL_LINEPACK = 11;

struct MRECT {
  int32_t left, top, right, bottom;
};

struct ENGINE_IMAGEINFO {
  int32_t width, height;
  uint32_t format;
  int32_t pitch;
};

struct AMFPAF_FACERES {
  MRECT rcFace[FACE_MAX];
  int32_t nFace;
  int32_t lfaceOrient[FACE_MAX];
};

struct ASSD_OFFSCREEN {
  uint32_t format;
  int32_t width, height;
  int32_t pitch[2];
  const uint8_t* plane[2];
};

struct ASSD_FACEINPUT {
  const MRECT* rcFace;
  const int32_t* lfaceOrient;
  int32_t nFace;
};

struct ASSD_SMILERES {
  int32_t lSmileNumber;
  int32_t lFaceNumber;
  MRECT* pSmileRectArray;  // by face (the engine's, valid until the next detection)
  int32_t* pFlagArrary;    // 1 for a smiling face, by face
};

// Bytes of memory the engines take from their manager.
constexpr int32_t FACE_ENGINE_MEMORY = 1 << 20;
constexpr int32_t SMILE_ENGINE_MEMORY = 512 * 1024;

MHandle MMemMgrCreate(void* memory, int32_t size);
void MMemMgrDestroy(MHandle manager);

int32_t AMFPAF_InitialFaceEngine(MHandle manager, const ENGINE_IMAGEINFO* image,
                                 AMFPAF_FACERES* result, AMFPAF_ENGINE* engine,
                                 int32_t orientPriority, int32_t scale, int32_t maxFaces);
int32_t AMFPAF_SetFaceOutPriority(AMFPAF_ENGINE engine, int32_t priority);
int32_t AMFPAF_SetTrackingFrameNumber(AMFPAF_ENGINE engine, int32_t frames);
int32_t AMFPAF_FaceFeatureDetect(MHandle manager, AMFPAF_ENGINE engine, const uint8_t* frame,
                                 AMFPAF_FACERES* result);
int32_t AMFPAF_UninitialFaceEngine(MHandle manager, AMFPAF_ENGINE engine);

int32_t ASSD_InitSmileEngine(MHandle manager, ASSD_ENGINE* engine, int32_t mode);
int32_t ASSD_SmileDetect(MHandle manager, ASSD_ENGINE engine, const ASSD_OFFSCREEN* image,
                         const ASSD_FACEINPUT* faces, ASSD_SMILERES* result);
int32_t ASSD_UninitSmileEngine(MHandle manager, ASSD_ENGINE engine);
