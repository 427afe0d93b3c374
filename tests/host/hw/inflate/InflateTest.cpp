// The kit's inflate component: a zlib stream handed over in pieces of any
// size inflates into windows of any size; corrupt and short streams fail.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "inflate/Inflate.h"

namespace {

std::vector<uint8_t> Compress(const std::vector<uint8_t>& in) {
  uLongf n = compressBound(in.size());
  std::vector<uint8_t> out(n);
  EXPECT_EQ(compress(out.data(), &n, in.data(), in.size()), Z_OK);
  // compress() has replaced the worst-case bound in n with the real length, so the unused tail is
  // cut off.
  out.resize(n);
  return out;
}

struct Pieces {
  const std::vector<uint8_t>* data;
  size_t pos, piece;
};
// Lends at most piece bytes straight from the vector and moves pos past them; 0 means the data is
// used up, and then p and n are left untouched.
int NextPiece(void* parm, const uint8_t** p, uint32_t* n) {
  Pieces* s = static_cast<Pieces*>(parm);
  if (s->pos >= s->data->size()) return 0;
  *p = s->data->data() + s->pos;
  *n = (uint32_t)std::min(s->piece, s->data->size() - s->pos);
  s->pos += *n;
  return 1;
}

TEST(Inflate, PiecesAndWindowsOfAnySize) {
  std::vector<uint8_t> plain(5000);
  std::mt19937 rng(1);
  for (auto& b : plain) b = (uint8_t)(rng() % 7);
  const auto z = Compress(plain);
  for (size_t piece : {1u, 3u, 97u, 100000u})
    for (uint32_t window : {1u, 13u, 1000u}) {
      Pieces s{&z, 0, piece};
      IFLT_HANDLE h = IFLT_New();
      ASSERT_NE(h, nullptr);
      IFLT_SetCB(h, NextPiece, &s);
      std::vector<uint8_t> got;
      std::vector<uint8_t> buf(window);
      for (;;) {
        IFLT_SetOutput(h, buf.data(), window);
        const int r = IFLT_Inflate(h);
        // The output is taken before the result is looked at, since the call that ends the stream
        // can also have produced bytes: 5000 bytes are 384 windows of 13 and a rest of 8.
        got.insert(got.end(), buf.begin(), buf.begin() + IFLT_OutputCount(h));
        if (r == IFLT_STREAM_END) break;
        ASSERT_EQ(r, IFLT_OK);
      }
      EXPECT_EQ(got, plain) << piece << " " << window;
      IFLT_Delete(h);
    }
}

TEST(Inflate, CorruptAndShortStreamsFail) {
  std::vector<uint8_t> plain(3000, 'a');
  auto z = Compress(plain);
  std::vector<uint8_t> buf(plain.size());
  // The first half keeps a valid header, so the failure comes from input running out; no callback
  // is set to supply more.
  auto short_ = std::vector<uint8_t>(z.begin(), z.begin() + (long)z.size() / 2);
  IFLT_HANDLE h = IFLT_New();
  IFLT_SetInput(h, short_.data(), (uint32_t)short_.size());
  IFLT_SetOutput(h, buf.data(), (uint32_t)buf.size());
  EXPECT_EQ(IFLT_Inflate(h), IFLT_ERR_INPUT);
  IFLT_Delete(h);
  // The low four bits of a zlib stream's first byte must name compression method 8, so zero is
  // refused as bad data.
  z[0] = 0x00;  // not a zlib header
  h = IFLT_New();
  IFLT_SetInput(h, z.data(), (uint32_t)z.size());
  IFLT_SetOutput(h, buf.data(), (uint32_t)buf.size());
  EXPECT_EQ(IFLT_Inflate(h), IFLT_ERR_DATA);
  IFLT_Delete(h);
  EXPECT_EQ(IFLT_Inflate(nullptr), IFLT_ERR_PARAM);
}

}  // namespace
