// A seeded run of damaged style-set files: a good file with a preview is
// damaged at random (bytes of the header and the picture headers changed,
// random 32-bit values written into the size and offset fields, the file
// cut or grown) and loaded, many times. Under the address and undefined
// behaviour sanitizers every load must end cleanly: TRUE or FALSE, no
// report, no read or write outside a buffer, and a set that can still
// generate its background and save itself. The seed is fixed, so a
// failure repeats.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "StyleSetTestUtil.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace sstest;

constexpr uint32_t kSeed = 0x5E7F11E5u;
constexpr int kRounds = 400;

// Offsets of the fields that state sizes or offsets, and of the picture
// headers, where damage matters most.
const size_t kHotFields[] = {0,
                             1800,
                             2848,
                             2852,
                             2856,
                             2860,
                             2864,
                             2868,
                             2872,
                             2876,
                             2896,
                             2900 + 153600,
                             2900 + 153600 + 4,
                             2900 + 153600 + 8,
                             2900 + 153600 + 12,
                             2900 + 153600 + 16,
                             2900 + 153600 + 36};

TEST(WsStyleSetFuzz, DamagedFilesLoadCleanly) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* source = CWsStyleSet::Create("Fuzz", WS_STYLE_BACKGROUND_NONE, nullptr,
                                                        __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(source, nullptr));
              for (int i = 0; i < WS_STYLE_COUNT; ++i) {
                const CWsStyleSetItem item((COLOR32)i * 0x030507u, i % 50, i * 2, 0, 0, i);
                source->SetItem((WsStyleID)i, &item);
              }
              TASK_ASSERT(ASSERT_TRUE(source->GenerateBackgroundImage()));
              TASK_ASSERT(ASSERT_TRUE(source->Save("/Fuzz.sst")));
              Bytes good = ReadFileBytes("/Fuzz.sst");
              // Append a 16 x 12 preview.
              const uint32_t at = (uint32_t)good.size();
              PutLe32(good, 2852, at);
              Bytes header(40, 0);
              PutLe32(header, 8, 16);
              PutLe32(header, 12, 12);
              header[16] = 16;
              PutLe32(header, 36, at + 40);
              good.insert(good.end(), header.begin(), header.end());
              good.resize(good.size() + 16 * 12 * 2, 0x5A);
              TASK_ASSERT(ASSERT_TRUE(WriteFileBytes("/Fuzz.sst", good)));
              TASK_ASSERT(ASSERT_TRUE(source->Load("/Fuzz.sst", __FILE__, __LINE__)));

              std::mt19937 rng(kSeed);
              auto pick = [&rng](size_t n) { return (size_t)(rng() % n); };
              CWsStyleSet* target = CWsStyleSet::Create("Target", WS_STYLE_BACKGROUND_NONE, nullptr,
                                                        __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(target, nullptr));
              int loaded = 0, refused = 0;
              for (int round = 0; round < kRounds; ++round) {
                Bytes f = good;
                const int damages = 1 + (int)pick(4);
                for (int d = 0; d < damages; ++d) {
                  switch (pick(6)) {
                    case 0:  // a byte of the record or the background header
                      if (!f.empty()) f[pick(std::min<size_t>(f.size(), 2900))] = (uint8_t)rng();
                      break;
                    case 1:    // a random value in a size or offset field
                    case 2: {  // a small one
                      const size_t field = kHotFields[pick(std::size(kHotFields))];
                      const uint32_t v = pick(2) == 0 ? rng() : (uint32_t)pick(400) - 40;
                      if (field + 4 <= f.size()) PutLe32(f, field, v);
                      break;
                    }
                    case 3:  // cut
                      f.resize(pick(f.size() + 1));
                      break;
                    case 4:  // grow
                      f.resize(f.size() + 1 + pick(64), (uint8_t)rng());
                      break;
                    default:  // a bit anywhere
                      if (!f.empty()) f[pick(f.size())] ^= (uint8_t)(1u << pick(8));
                      break;
                  }
                  if (f.size() < 4 && pick(2) == 0) break;
                }
                TASK_ASSERT(ASSERT_TRUE(WriteFileBytes("/Damaged.sst", f)));
                if (target->Load("/Damaged.sst", __FILE__, __LINE__)) {
                  ++loaded;
                  // What was accepted is usable.
                  target->GenerateBackgroundImage();
                  TASK_ASSERT(ASSERT_TRUE(target->Save("/Out.sst")));
                } else {
                  ++refused;
                }
              }
              EXPECT_EQ(loaded + refused, kRounds);
              EXPECT_GT(loaded, 0);
              EXPECT_GT(refused, kRounds / 2);
              EXPECT_TRUE(capture::Reports().empty());
              delete target;
              delete source;
            }));
}

}  // namespace
