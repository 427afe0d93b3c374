// Shared utilities of the style-set tests (StyleSetTestUtil.h).
#include "StyleSetTestUtil.h"

#include "FileMgr.h"

namespace sstest {

bool WriteFileBytes(const char* path, const Bytes& bytes) {
  const HFile h = FmCreateFile(path, FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return false;
  const bool ok = bytes.empty() || FmWriteFile(h, bytes.data(), (UINT32)bytes.size());
  FmCloseFile(h);
  return ok;
}

Bytes ReadFileBytes(const char* path) {
  Bytes out;
  const HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return out;
  uint8_t buf[8192];
  UINT32 got = 0;
  while (FmReadFile(h, buf, sizeof(buf), &got) && got > 0) out.insert(out.end(), buf, buf + got);
  FmCloseFile(h);
  return out;
}

Bytes MakeBmp24(int w, int h, const std::function<uint32_t(int, int)>& rgb) {
  const int stride = (w * 3 + 3) & ~3;
  const uint32_t dataSize = (uint32_t)(stride * h);
  Bytes b(54 + dataSize, 0);
  b[0] = 'B';
  b[1] = 'M';
  PutLe32(b, 2, 54 + dataSize);
  PutLe32(b, 10, 54);
  PutLe32(b, 14, 40);
  PutLe32(b, 18, (uint32_t)w);
  PutLe32(b, 22, (uint32_t)h);
  b[26] = 1;   // planes
  b[28] = 24;  // bits a pixel
  PutLe32(b, 34, dataSize);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = b.data() + 54 + (size_t)(h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      const uint32_t c = rgb(x, y);
      row[x * 3 + 0] = (uint8_t)c;
      row[x * 3 + 1] = (uint8_t)(c >> 8);
      row[x * 3 + 2] = (uint8_t)(c >> 16);
    }
  }
  return b;
}

uint32_t Le32(const Bytes& b, size_t at) {
  return (uint32_t)b.at(at) | (uint32_t)b.at(at + 1) << 8 | (uint32_t)b.at(at + 2) << 16 |
         (uint32_t)b.at(at + 3) << 24;
}
uint16_t Le16(const Bytes& b, size_t at) { return (uint16_t)(b.at(at) | b.at(at + 1) << 8); }
void PutLe32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = (uint8_t)(v >> (8 * i));
}

TestBitmap::TestBitmap(int w, int h, int bpp, const std::function<uint32_t(int, int)>& px) {
  bm.type = WM_BITMAP_ALLOC_BY_USER;
  bm.compressType = COMPRESS_NONE;
  bm.rectW = w;
  bm.rectH = h;
  bm.bitsPerPixel = (UINT8)bpp;
  bm.colorChromakey = 0xF81F;
  if (bpp == 16) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p16.push_back((uint16_t)px(x, y));
    bm.pBits = p16.data();
  } else {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p32.push_back(px(x, y));
    bm.pBits = p32.data();
  }
}

void DropPrime() {
  StyleSetManager* m = CWsStyleSet::GetManager();
  CWsStyleSet* prime = m->pPrimeStyleSet;
  if (m->pCurrentStyleSet == prime) m->pCurrentStyleSet = nullptr;
  delete prime;
}

std::vector<uint16_t> Pixels16(const WmBitmap* bm) {
  const uint16_t* p = static_cast<const uint16_t*>(bm->pBits);
  return std::vector<uint16_t>(p, p + (size_t)bm->rectW * bm->rectH);
}

}  // namespace sstest
