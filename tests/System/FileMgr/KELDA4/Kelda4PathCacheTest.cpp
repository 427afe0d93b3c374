// Path cache: hits and misses by (volume, parent cluster, name), eviction
// of the four least recently used rows when full, removal and status
// update by identity, and flushing one volume's rows.
#include <cstdio>
#include <cstring>

#include "Kelda4TestSupport.h"

using namespace kelda4test;

namespace {
std::string DirName(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "D%d", i);
  return text;
}

class Kelda4PathCache : public Kelda4Test {
 protected:
  // Zeroing first gives the fields not set here, dwMtime among them, a known 0 that later checks
  // rely on. The name is widened byte by byte, so it must be ASCII and fit sName.str; its length
  // counts no terminator.
  t_file_table_entry Dir(UINT16 vol, UINT32 parent, UINT32 me, const std::string& name) {
    t_file_table_entry e;
    std::memset(&e, 0, sizeof e);
    e.wVolId = vol;
    e.dwParent = parent;
    e.dwMe = me;
    e.dwAttribute = 0x10;
    for (size_t i = 0; i < name.size(); i++) e.sName.str[i] = static_cast<t_char>(name[i]);
    e.sName.length = static_cast<UINT32>(name.size());
    // Nonzero, so that reading back 0 after a store shows the field was cleared.
    e.u.dwCacheCluster = 99;
    return e;
  }
  // A hit counts as a use and makes the row the most recently used, so the order of Hit calls
  // decides what the next eviction takes. Only the name of the key row is passed on.
  bool Hit(UINT16 vol, UINT32 parent, const std::string& name, t_file_table_entry* out = nullptr) {
    t_file_table_entry tmp;
    t_file_table_entry key = Dir(vol, parent, 0, name);
    return kelda4_pcm_get_path(vol, parent, &key.sName, out ? out : &tmp) == 0;
  }
};
}  // namespace

TEST_F(Kelda4PathCache, StoredDirectoryIsFoundOnlyUnderItsExactKey) {
  t_file_table_entry e = Dir(0, 2, 7, "Music");
  ASSERT_EQ(0, kelda4_pcm_save_path(&e));
  t_file_table_entry out;
  ASSERT_TRUE(Hit(0, 2, "Music", &out));
  EXPECT_EQ(7u, out.dwMe);
  EXPECT_EQ(0u, out.u.dwCacheCluster);  // the cursor cache is not kept
  EXPECT_FALSE(Hit(0, 2, "music"));     // names differing in case are different keys
  EXPECT_FALSE(Hit(1, 2, "Music"));
  EXPECT_FALSE(Hit(0, 3, "Music"));
}

TEST_F(Kelda4PathCache, SeventeenthDirectoryFreesTheFourLeastRecentlyUsed) {
  for (UINT32 i = 0; i < 16; i++) {
    t_file_table_entry e = Dir(0, 2, 100 + i, DirName(i));
    ASSERT_EQ(0, kelda4_pcm_save_path(&e));
  }
  ASSERT_TRUE(Hit(0, 2, "D0"));  // D0 becomes the most recently used
  EXPECT_EQ(16, kelda4_pcm_valid_count());
  t_file_table_entry e = Dir(0, 2, 200, "NEW");
  ASSERT_EQ(0, kelda4_pcm_save_path(&e));
  // After the hit on D0 the rows from oldest to newest are D1 to D15, then D0. The store drops D1
  // to D4 and adds one row: 16 - 4 + 1 = 13.
  EXPECT_EQ(13, kelda4_pcm_valid_count());
  for (int i : {1, 2, 3, 4}) EXPECT_FALSE(Hit(0, 2, DirName(i))) << i;
  for (int i : {0, 5, 15}) EXPECT_TRUE(Hit(0, 2, DirName(i))) << i;
  EXPECT_TRUE(Hit(0, 2, "NEW"));
}

TEST_F(Kelda4PathCache, RemovalUpdateAndFlushActOnTheirRowsOnly) {
  // The first two rows differ only in volume, so an operation that ignored the volume would touch
  // both.
  t_file_table_entry a = Dir(0, 2, 7, "A"), b = Dir(1, 2, 7, "A"), file = Dir(0, 2, 9, "F");
  file.dwAttribute = 0x20;
  ASSERT_EQ(0, kelda4_pcm_save_path(&a));
  ASSERT_EQ(0, kelda4_pcm_save_path(&b));
  ASSERT_EQ(0, kelda4_pcm_save_path(&file));
  a.dwMtime = 0x12345678;
  ASSERT_EQ(0, kelda4_pcm_update_stat(&a));
  file.dwMtime = 0x55;
  // The call still returns 0; only the unchanged time read back below shows that it did nothing.
  ASSERT_EQ(0, kelda4_pcm_update_stat(&file));  // files are ignored
  t_file_table_entry out;
  ASSERT_TRUE(Hit(0, 2, "A", &out));
  EXPECT_EQ(0x12345678u, out.dwMtime);
  ASSERT_TRUE(Hit(0, 2, "F", &out));
  EXPECT_EQ(0u, out.dwMtime);
  ASSERT_EQ(0, kelda4_pcm_remove_path(&a));
  EXPECT_FALSE(Hit(0, 2, "A"));
  EXPECT_TRUE(Hit(1, 2, "A"));
  ASSERT_EQ(0, kelda4_pcm_flush_dev(1));
  EXPECT_FALSE(Hit(1, 2, "A"));
  EXPECT_TRUE(Hit(0, 2, "F"));
  // Only F on volume 0 is left here, and passing the volume count instead of a volume number
  // removes it too.
  ASSERT_EQ(0, kelda4_pcm_flush_dev(KELDA4_VOLUME_COUNT));
  EXPECT_EQ(0, kelda4_pcm_valid_count());
  EXPECT_EQ(KELDA4_EPROG, kelda4_pcm_init());
}
