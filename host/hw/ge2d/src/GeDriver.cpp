// Simulation of the chip's 2-D graphics engine driver (GeKit.h). The engine
// does plain copies between surfaces of one depth (without a colour key)
// and plain fills; every
// other operation, and every operation while the engine is switched off, is
// declined so that the caller's software path runs.
#include <cstring>

#include "ge2d/GeKit.h"

static bool gEnabled = true;
static GeHwStats gStats = {};

void GeHwSetEnabled(bool on) { gEnabled = on; }
GeHwStats GeHwGetStats() { return gStats; }
void GeHwResetStats() { gStats = {}; }

void GE_DRV_Init(uint32_t deviceBpp) {
  gStats.initCalls++;
  gStats.initBpp = deviceBpp;
}

void SetPaletteHw(uint32_t index, uint32_t physical) {
  if (index < 16) gStats.palette[index] = physical;
}

int BitBltHw(const GE_BLT_OP_t* op) {
  const uint32_t srcBpp = op->pSrc != nullptr ? (op->pSrc->Format & GE_SRC_BPP_MASK) : 0;
  const uint32_t dstBpp = op->pDst->Format & GE_SRC_BPP_MASK;
  if (!gEnabled || op->Rop2 != R2_S || srcBpp != dstBpp || (dstBpp != 16 && dstBpp != 32) ||
      (op->drawFlags & GE_EN_TRANSPARENCY)) {
    gStats.declined++;
    return 0;
  }
  const size_t bytes = dstBpp / 8;
  const bool upward = op->pSrc->StartAddress == op->pDst->StartAddress && op->dstY > op->srcY;
  for (int i = 0; i < op->height; ++i) {
    const int r = upward ? op->height - 1 - i : i;
    std::memmove(op->pDst->StartAddress + (size_t)(op->dstY + r) * op->pDst->StrideInBytes +
                     (size_t)op->dstX * bytes,
                 op->pSrc->StartAddress + (size_t)(op->srcY + r) * op->pSrc->StrideInBytes +
                     (size_t)op->srcX * bytes,
                 (size_t)op->width * bytes);
  }
  gStats.blits++;
  return 1;
}

int FillRectHw(const GE_FILL_OP_t* op) {
  if (!gEnabled || op->Rop2 != R2_S || (op->pDst->Format & GE_SRC_BPP_MASK) != 16) {
    gStats.declined++;
    return 0;
  }
  const uint16_t v = (uint16_t)op->colorPhy;
  for (int y = op->y; y < op->y + op->height; ++y) {
    uint8_t* row = op->pDst->StartAddress + (size_t)y * op->pDst->StrideInBytes;
    for (int x = op->x; x < op->x + op->width; ++x) std::memcpy(row + 2 * (size_t)x, &v, 2);
  }
  gStats.fills++;
  return 1;
}
