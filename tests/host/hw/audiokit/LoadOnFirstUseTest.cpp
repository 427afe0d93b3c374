// The MP3 and AAC decoder kits map their libraries (libmpg123, libavcodec)
// when the first decoder is started, not when the program starts: a
// program that links the kits but plays nothing never maps them. Each case
// runs in a process of its own, so "before" is the program's start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "audiokit/AacKit.h"
#include "audiokit/Mp3Kit.h"

namespace {

bool Mapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(name) != std::string::npos) return true;
  return false;
}

TEST(LoadOnFirstUse, Mp3DecoderMapsLibmpg123AtItsStart) {
  EXPECT_FALSE(Mapped("libmpg123.so"));
  std::vector<unsigned char> persist(Mp3KitGetConfig(MP3KIT_ITEM_PERSIST_SIZE));
  ASSERT_EQ(MP3KIT_OK, Mp3KitSetConfig(persist.data(), MP3KIT_ITEM_PERSIST, 0, nullptr));
  EXPECT_TRUE(Mapped("libmpg123.so"));
  // A second decoder beside the first starts on the same library.
  std::vector<unsigned char> second(persist.size());
  ASSERT_EQ(MP3KIT_OK, Mp3KitSetConfig(second.data(), MP3KIT_ITEM_PERSIST, 0, nullptr));
  Mp3KitRelease(second.data());
  Mp3KitRelease(persist.data());
}

TEST(LoadOnFirstUse, AacDecoderMapsLibavcodecAtTheStreamsSetUp) {
  EXPECT_FALSE(Mapped("libavcodec.so"));
  uint32_t size = 0;
  ASSERT_EQ(AACKIT_OK, ia_enhaacplus_dec_api(nullptr, AACKIT_CMD_GET_API_SIZE, 0, &size));
  std::vector<unsigned char> api(size);
  ASSERT_EQ(AACKIT_OK,
            ia_enhaacplus_dec_api(api.data(), AACKIT_CMD_INIT, AACKIT_INIT_DEFAULTS, nullptr));
  std::vector<std::vector<unsigned char>> mem(AACKIT_MEMTABS);
  for (uint32_t i = 0; i < AACKIT_MEMTABS; ++i) {
    uint32_t bytes = 0;
    ASSERT_EQ(AACKIT_OK,
              ia_enhaacplus_dec_api(api.data(), AACKIT_CMD_GET_MEM_SIZE, (int32_t)i, &bytes));
    mem[i].assign(bytes, 0);
    ia_enhaacplus_dec_api(api.data(), AACKIT_CMD_SET_MEM_PTR, (int32_t)i, mem[i].data());
  }
  EXPECT_FALSE(Mapped("libavcodec.so"));
  // An ADTS header: AAC LC, 44100 Hz, two channels.
  const unsigned char adts[7] = {0xFF, 0xF1, 0x50, 0x80, 0x02, 0x1F, 0xFC};
  std::copy(adts, adts + sizeof adts, mem[AACKIT_MEM_INPUT].begin());
  int32_t n = sizeof adts;
  ia_enhaacplus_dec_api(api.data(), AACKIT_CMD_SET_INPUT_BYTES, 0, &n);
  ASSERT_EQ(AACKIT_OK,
            ia_enhaacplus_dec_api(api.data(), AACKIT_CMD_INIT, AACKIT_INIT_PROCESS, nullptr));
  EXPECT_TRUE(Mapped("libavcodec.so"));
  int32_t rate = 0, channels = 0;
  ia_enhaacplus_dec_api(api.data(), AACKIT_CMD_GET_CONFIG, AACKIT_PARAM_SAMPLE_RATE, &rate);
  ia_enhaacplus_dec_api(api.data(), AACKIT_CMD_GET_CONFIG, AACKIT_PARAM_CHANNELS, &channels);
  EXPECT_EQ(44100, rate);
  EXPECT_EQ(2, channels);
  AacKitRelease(api.data());
}

}  // namespace
