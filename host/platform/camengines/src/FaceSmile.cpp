// The face-tracking and smile-detection engine models (FaceSmile.h).
#include "camengines/FaceSmile.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Finds bright rectangles in a frame's luma and judges faces by the red chroma in their lower
// third. A manager only keeps an account of bytes: starting an engine books its fixed need and
// ending it gives that back, while the engine objects themselves come from the heap. Face
// detection fills rectangles that a caller can hand to smile detection, which keeps its answers
// inside its engine. Engines hold a pointer to their manager, so they must be ended before it is
// destroyed.
struct Manager {
  void* memory;
  int32_t size;
  int32_t used = 0;
};

struct FaceEngine {
  Manager* manager;
  ENGINE_IMAGEINFO image;
  int32_t maxFaces;
};

struct SmileEngine {
  Manager* manager;
  MRECT smiles[FACE_MAX];
  int32_t flags[FACE_MAX];
};

bool Take(Manager* m, int32_t bytes) {
  // Comparing with what is left, rather than adding first, keeps the sum from overflowing. A
  // manager of 1572864 bytes holds one face engine (1048576) and one smile engine (524288)
  // exactly; with one byte less the second is refused.
  if (m == nullptr || m->size - m->used < bytes) return false;
  m->used += bytes;
  return true;
}

constexpr int kBlock = 8;

// An engine's memory goes back to its manager.
template <typename Engine>
int32_t Release(Engine* e, int32_t bytes) {
  if (e == nullptr) return -3;
  e->manager->used -= bytes;
  delete e;
  return 0;
}

}  // namespace

MHandle MMemMgrCreate(void* memory, int32_t size) {
  if (memory == nullptr || size <= 0) return nullptr;
  return new (std::nothrow) Manager{memory, size};
}

// Frees the account only; the memory given at creation stays the caller's.
void MMemMgrDestroy(MHandle manager) { delete static_cast<Manager*>(manager); }

int32_t AMFPAF_InitialFaceEngine(MHandle manager, const ENGINE_IMAGEINFO* image,
                                 AMFPAF_FACERES* result, AMFPAF_ENGINE* engine, int32_t, int32_t,
                                 int32_t maxFaces) {
  auto* m = static_cast<Manager*>(manager);
  if (m == nullptr || image == nullptr || result == nullptr || engine == nullptr ||
      image->width <= 0 || image->height <= 0 || image->format != ENGINE_PIXEL_LINEPACK ||
      maxFaces <= 0)
    return -1;
  if (!Take(m, FACE_ENGINE_MEMORY)) return -2;
  *result = AMFPAF_FACERES{};
  *engine = new (std::nothrow) FaceEngine{m, *image, std::min(maxFaces, FACE_MAX)};
  return *engine != nullptr ? 0 : -2;
}

int32_t AMFPAF_SetFaceOutPriority(AMFPAF_ENGINE engine, int32_t) { return engine ? 0 : -3; }
int32_t AMFPAF_SetTrackingFrameNumber(AMFPAF_ENGINE engine, int32_t) { return engine ? 0 : -3; }

int32_t AMFPAF_FaceFeatureDetect(MHandle, AMFPAF_ENGINE engine, const uint8_t* frame,
                                 AMFPAF_FACERES* result) {
  auto* e = static_cast<FaceEngine*>(engine);
  if (e == nullptr) return -3;
  if (frame == nullptr || result == nullptr) return -1;
  // Whole blocks only: an image 100 pixels wide gives 12 blocks, and its last 4 columns are not
  // looked at.
  const int bw = e->image.width / kBlock, bh = e->image.height / kBlock;
  std::vector<uint8_t> bright(size_t(bw) * bh, 0);
  for (int by = 0; by < bh; ++by)
    for (int bx = 0; bx < bw; ++bx) {
      uint32_t sum = 0;
      for (int y = 0; y < kBlock; ++y)
        for (int x = 0; x < kBlock; ++x)
          sum += frame[size_t(by * kBlock + y) * e->image.pitch + bx * kBlock + x];
      bright[size_t(by) * bw + bx] = sum / (kBlock * kBlock) >= 200 ? 1 : 0;
    }
  // Connected groups (four neighbours) of bright blocks.
  std::vector<MRECT> faces;
  std::vector<int> stack;
  for (int start = 0; start < bw * bh; ++start) {
    if (bright[start] != 1) continue;
    MRECT r{bw, bh, -1, -1};
    stack.push_back(start);
    // The marks are 0 for dark, 1 for bright and not yet visited, 2 for visited. A block is marked
    // when pushed, not when popped, so it enters the stack once even if two neighbours reach it.
    bright[start] = 2;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      const int x = at % bw, y = at / bw;
      r.left = std::min(r.left, x);
      r.top = std::min(r.top, y);
      r.right = std::max(r.right, x);
      r.bottom = std::max(r.bottom, y);
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& n : next)
        if (n[0] >= 0 && n[0] < bw && n[1] >= 0 && n[1] < bh && bright[n[1] * bw + n[0]] == 1) {
          bright[n[1] * bw + n[0]] = 2;
          stack.push_back(n[1] * bw + n[0]);
        }
    }
    // Block indices become pixels, with right and bottom just past the last block: columns 2 to 4
    // give left 16 and right 40.
    faces.push_back(
        MRECT{r.left * kBlock, r.top * kBlock, (r.right + 1) * kBlock, (r.bottom + 1) * kBlock});
  }
  auto area = [](const MRECT& r) { return (r.right - r.left) * (r.bottom - r.top); };
  // Equal areas keep scan order, so the cut to maxFaces picks the same faces for the same frame.
  std::stable_sort(faces.begin(), faces.end(),
                   [&](const MRECT& a, const MRECT& b) { return area(a) > area(b); });
  *result = AMFPAF_FACERES{};
  result->nFace = std::min<int32_t>(int32_t(faces.size()), e->maxFaces);
  for (int32_t i = 0; i < result->nFace; ++i) {
    result->rcFace[i] = faces[size_t(i)];
    result->lfaceOrient[i] = 1;
  }
  return 0;
}

int32_t AMFPAF_UninitialFaceEngine(MHandle, AMFPAF_ENGINE engine) {
  return Release(static_cast<FaceEngine*>(engine), FACE_ENGINE_MEMORY);
}

int32_t ASSD_InitSmileEngine(MHandle manager, ASSD_ENGINE* engine, int32_t) {
  auto* m = static_cast<Manager*>(manager);
  if (m == nullptr || engine == nullptr) return -1;
  if (!Take(m, SMILE_ENGINE_MEMORY)) return -2;
  *engine = new (std::nothrow) SmileEngine{m, {}, {}};
  return *engine != nullptr ? 0 : -2;
}

int32_t ASSD_SmileDetect(MHandle, ASSD_ENGINE engine, const ASSD_OFFSCREEN* image,
                         const ASSD_FACEINPUT* faces, ASSD_SMILERES* result) {
  auto* e = static_cast<SmileEngine*>(engine);
  if (e == nullptr) return -3;
  if (image == nullptr || faces == nullptr || result == nullptr || image->plane[1] == nullptr ||
      faces->nFace < 0 || faces->nFace > FACE_MAX)
    return -1;
  int32_t smiles = 0;
  for (int32_t i = 0; i < faces->nFace; ++i) {
    const MRECT& f = faces->rcFace[i];
    // The lower third of the face, in chroma rows and pairs.
    const int top = f.top + (f.bottom - f.top) * 2 / 3;
    uint32_t sum = 0, n = 0;
    // One chroma row covers two luma rows: a face from row 0 to 48 has top 32, so chroma rows 16
    // to 23 are read.
    for (int y = top / 2; y < f.bottom / 2 && y < image->height / 2; ++y)
      for (int x = f.left / 2; x < f.right / 2 && x < image->width / 2; ++x) {
        // Cb and Cr alternate, so pair x has its Cr at byte 2 * x + 1.
        sum += image->plane[1][size_t(y) * image->pitch[1] + 2 * x + 1];
        ++n;
      }
    // A region without samples, such as a face wholly to the right of the image, counts as not
    // smiling; testing n first also prevents a division by zero.
    e->flags[i] = n != 0 && sum / n >= 170 ? 1 : 0;
    e->smiles[i] = e->flags[i] ? MRECT{f.left, top, f.right, f.bottom} : MRECT{};
    smiles += e->flags[i];
  }
  result->lSmileNumber = smiles;
  result->lFaceNumber = faces->nFace;
  result->pSmileRectArray = e->smiles;
  result->pFlagArrary = e->flags;
  return 0;
}

int32_t ASSD_UninitSmileEngine(MHandle, ASSD_ENGINE engine) {
  return Release(static_cast<SmileEngine*>(engine), SMILE_ENGINE_MEMORY);
}
