// Name rules of the engine: the alias and case examples as one table, the
// long-entry layout at the 13-character boundaries, the checksum, tails
// that do not fit the base, short names through code page 437 (every
// 11-byte form shown as text turns back into the same bytes), and path
// splitting at its limits.
#include <cstring>

#include "DAZA/kelda4_daza.h"
#include "Kelda4TestSupport.h"
#include "kelda4_path.h"

using namespace kelda4test;

namespace {
std::string ShortOf(const t_char* w) { return Narrow(w); }
}  // namespace

TEST(Kelda4Names, AliasAndCaseExamples) {
  struct Case {
    const char* name;
    INT32 type;
    UINT8 caseFlags;    // meaningful for type 2
    const char* alias;  // the ~1 alias of a type-1 name, "" for type 2
    const char* dos;    // 11-byte form of the basis
  };
  const Case cases[] = {
      {"Read Me.txt", 1, 0, "README~1.TXT", "README  TXT"},
      {"readme.txt", 2, 0x18, "", "README  TXT"},
      {"README.txt", 2, 0x10, "", "README  TXT"},
      {"readme.TXT", 2, 0x08, "", "README  TXT"},
      {"README.TXT", 2, 0x00, "", "README  TXT"},
      {"ReadMe.txt", 1, 0, "README~1.TXT", "README  TXT"},
      {"a+b.c", 1, 0, "A_B~1.C", "A+B     C  "},
      {".profile", 1, 0, "PROFIL~1", "PROFILE    "},
      {"verylongname.txt", 1, 0, "VERYLO~1.TXT", "VERYLONGTXT"},
      {"noext", 2, 0x18, "", "NOEXT      "},
      {"a.b.c", 1, 0, "AB~1.C", "AB      C  "},
      // Beyond ASCII: code page 437 bytes; long entries kept.
      {"café.txt", 1, 0, "CAFÉ~1.TXT", "CAF\x90    TXT"},
      {"Straße.doc", 1, 0, "STRAßE~1.DOC",
       "STRA\xE1"
       "E  DOC"},
      {"±°≥≤÷≈√²x.txt", 1, 0, "±°≥≤÷≈~1.TXT", "\xF1\xF8\xF2\xF3\xF6\xF7\xFB\xFDTXT"},
      // Characters code page 437 lacks (upper-case Ï and Ø, the euro sign)
      // become '_'.
      {"ïø€.txt", 1, 0, "___~1.TXT", "___     TXT"},
  };
  for (const Case& c : cases) {
    std::vector<t_char> n = W(c.name);
    t_daza_short_form f;
    ASSERT_EQ(c.type, kelda4_fs_daza_gen_shortname(n.data(), static_cast<UINT32>(n.size() - 1), &f))
        << c.name;
    EXPECT_EQ(std::string(c.dos), std::string(reinterpret_cast<char*>(f.sDos), 11)) << c.name;
    if (c.type == 2) {
      EXPECT_EQ(c.caseFlags, f.bCase) << c.name;
      // Shown with its flags, the short name is the name itself.
      t_char shown[16];
      kelda4_fs_daza_2oem_name(f.sDos, shown);
      kelda4_fs_daza_adjust_case(shown, f.bCase);
      EXPECT_EQ(std::string(c.name), ShortOf(shown));
    } else {
      // The stored alias: replaced characters become '_', then the tail.
      t_char basis[16];
      kelda4_wcscpy(basis, f.sBasis);
      for (t_char* p = basis; *p; p++)
        if (kelda4_fs_daza_lfn_is_replaced_char(*p)) *p = '_';
      t_char alias[16];
      kelda4_fs_daza_insert_n(basis, 1, alias);
      EXPECT_EQ(std::string(c.alias), ShortOf(alias)) << c.name;
    }
  }
}

TEST(Kelda4Names, TailReplacesTheEndOfAFullBase) {
  t_char out[16];
  kelda4_fs_daza_insert_n(W("ABCDEFGH.TXT").data(), 10, out);
  EXPECT_EQ("ABCDE~10.TXT", ShortOf(out));
  kelda4_fs_daza_insert_n(W("AB").data(), 123, out);
  EXPECT_EQ("AB~123", ShortOf(out));
  UINT8 map[4] = {0xFF, 0xFB, 0, 0};
  EXPECT_EQ(10, kelda4_get_lowest_zero_bit(map, 32));
  UINT8 full[2] = {0xFF, 0xFF};
  EXPECT_EQ(-1, kelda4_get_lowest_zero_bit(full, 16));
  // Tail numbers of entries against a basis.
  UINT8 basis[11];
  std::memcpy(basis, "README  TXT", 11);
  EXPECT_EQ(4,
            kelda4_fs_daza_get_short_index(reinterpret_cast<const UINT8*>("README~4TXT"), basis));
  EXPECT_EQ(0,
            kelda4_fs_daza_get_short_index(reinterpret_cast<const UINT8*>("READMX~4TXT"), basis));
  EXPECT_EQ(0,
            kelda4_fs_daza_get_short_index(reinterpret_cast<const UINT8*>("README~ TXT"), basis));
}

TEST(Kelda4Names, EveryShortNameShownAsTextTurnsBackIntoItsBytes) {
  // Each byte but the padding space, the dot and the free-entry marker, at
  // the head of the base, inside it and in the extension.
  for (UINT32 b = 0x21; b <= 0xFF; b++) {
    if (b == '.' || b == 0xE5) continue;
    UINT8 dos[11];
    std::memcpy(dos, "AXB     CYD", 11);
    for (UINT32 at : {0u, 1u, 9u}) {
      UINT8 in[11];
      std::memcpy(in, dos, 11);
      in[at] = static_cast<UINT8>(b);
      t_char text[16];
      kelda4_fs_daza_2oem_name(in, text);
      UINT8 back[11];
      kelda4_fs_daza_2dos_name(text, back);
      EXPECT_EQ(0, std::memcmp(in, back, 11)) << "byte 0x" << std::hex << b << " at " << at;
    }
  }
  // A stored first byte 0x05 stands for 0xE5 (sigma) and is stored so again.
  const UINT8 sigma[11] = {0x05, 'A', ' ', ' ', ' ', ' ', ' ', ' ', 'T', 'X', 'T'};
  t_char text[16];
  kelda4_fs_daza_2oem_name(sigma, text);
  EXPECT_EQ(0x03C3, text[0]);
  UINT8 back[11];
  kelda4_fs_daza_2dos_name(text, back);
  EXPECT_EQ(0, std::memcmp(sigma, back, 11));
  // Tails beside bytes at and above 0xC0 count like any other.
  UINT8 basis[11];
  std::memcpy(basis, "\xF1\xF8\xC2\xE0\xB3\x80\xFF\xFFTXT", 11);
  EXPECT_EQ(12, kelda4_fs_daza_get_short_index(
                    reinterpret_cast<const UINT8*>("\xF1\xF8\xC2\xE0\xB3~12TXT"), basis));
  // A tail ending before the base is full counts only where the basis ends.
  EXPECT_EQ(0, kelda4_fs_daza_get_short_index(
                   reinterpret_cast<const UINT8*>("\xF1\xF8\xC2~1   TXT"), basis));
  std::memcpy(basis, "\xF1\xF8\xC2     TXT", 11);
  EXPECT_EQ(1, kelda4_fs_daza_get_short_index(
                   reinterpret_cast<const UINT8*>("\xF1\xF8\xC2~1   TXT"), basis));
}

TEST(Kelda4Names, LongEntriesAtTheThirteenCharacterBoundary) {
  for (UINT32 len : {26u, 27u}) {
    std::string s;
    for (UINT32 i = 0; i < len; i++) s += static_cast<char>('a' + i % 26);
    std::vector<t_char> n = W(s);
    UINT8 e[3 * 32];
    std::memset(e, 0xAA, sizeof e);
    UINT32 count = kelda4_fs_daza_make_dir_entries(n.data(), len, 0x5C, e);
    ASSERT_EQ(len == 26 ? 2u : 3u, count);
    EXPECT_EQ(0x40 | count, e[0]);       // physically first, farthest from the short entry
    EXPECT_EQ(1u, e[(count - 1) * 32]);  // the one next to the short entry
    for (UINT32 k = 0; k < count; k++) {
      EXPECT_EQ(0x0F, e[k * 32 + 11]);
      EXPECT_EQ(0x5C, e[k * 32 + 13]);
      EXPECT_EQ(0, kelda4_le16(e + k * 32 + 26));
    }
    if (len == 27) {
      // The last entry: one character, the terminator, 11 times 0xFFFF.
      EXPECT_EQ('a', kelda4_le16(e + 1));
      EXPECT_EQ(0, kelda4_le16(e + 3));
      EXPECT_EQ(0xFFFF, kelda4_le16(e + 30));
    } else {
      EXPECT_EQ('z', kelda4_le16(e + 30));  // no terminator
    }
    UINT8 shortEntry[11];
    std::memcpy(shortEntry, "ABCDEF~1TXT", 11);
    UINT8 sum = kelda4_fs_daza_lfn_checksum(shortEntry);
    kelda4_fs_daza_set_dir_entries_checksum(e, count, sum);
    t_char back[KELDA4_MAX_NAME];
    ASSERT_EQ(static_cast<INT32>(len), kelda4_fs_daza_get_long_name(e, count, shortEntry, back));
    EXPECT_EQ(s, Narrow(back));
    // One entry at a time: its 13 characters, the farthest entry last.
    t_char part[13];
    ASSERT_EQ(13, kelda4_fs_daza_get_long_name_entry(e + (count - 1) * 32, sum, part));
    EXPECT_EQ('a', part[0]);
    e[13] ^= 1;
    EXPECT_EQ(KELDA4_EINVAL, kelda4_fs_daza_get_long_name(e, count, shortEntry, back));
    EXPECT_EQ(KELDA4_EINVAL, kelda4_fs_daza_get_long_name_entry(e, sum, part));
  }
  // The standard checksum of an 11-byte name.
  UINT8 name[11];
  std::memcpy(name, "README  TXT", 11);
  UINT8 sum = 0;
  for (UINT8 b : name) sum = static_cast<UINT8>(((sum & 1) << 7) + (sum >> 1) + b);
  EXPECT_EQ(sum, kelda4_fs_daza_lfn_checksum(name));
}

TEST(Kelda4Names, LongNameValidity) {
  std::vector<t_char> n = W("a. .");
  EXPECT_EQ(1u, kelda4_fs_daza_remove_dot(n.data(), 4));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_valid_long_name(W("a:b").data(), 3, 0));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_valid_long_name(W("a?b").data(), 3, 1));
  EXPECT_EQ(0, kelda4_valid_long_name(W("a?b").data(), 3, 0));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_valid_long_name(W("ab\xef\xbf\xbf").data(), 3, 1));
  EXPECT_EQ(0, kelda4_valid_long_name(W("ab\xef\xbf\xbf").data(), 3, 0));
  std::vector<t_char> longName = W(std::string(256, 'x'));
  EXPECT_EQ(KELDA4_ELONGNAME, kelda4_valid_long_name(longName.data(), 256, 0));
  EXPECT_EQ(KELDA4_EINVAL,
            kelda4_fs_daza_check_preserved_name(reinterpret_cast<const UINT8*>("CON     ")));
  EXPECT_EQ(KELDA4_EINVAL,
            kelda4_fs_daza_check_preserved_name(reinterpret_cast<const UINT8*>("LPT9    ")));
  EXPECT_EQ(0, kelda4_fs_daza_check_preserved_name(reinterpret_cast<const UINT8*>("CONX    ")));
}

TEST(Kelda4Paths, SplittingAtItsLimits) {
  struct Case {
    std::string path;
    INT32 result;
    std::vector<std::string> comps;
  };
  const std::string deep17 = [] {
    std::string p = "/a/";
    for (int i = 0; i < 17; i++) p += "d/";
    return p;
  }();
  const Case cases[] = {
      {"/a/x/../y", 1, {"y"}},
      {"/a/../y", 1, {"y"}},
      {"/a/./x//y/", 2, {"x", "y"}},
      {"/a/x  /   /y\t", 2, {"x", "y"}},
      {"/a/ lead", 1, {" lead"}},
      {"/a/", 0, {}},
      {"/a", KELDA4_EFAULT, {}},
      {deep17, KELDA4_EINVALIDPATH, {}},
      {"/a/" + std::string(256, 'c'), KELDA4_ELONGNAME, {}},
      {"/a/" + std::string(1022, 'c'), KELDA4_ENAMETOOLONG, {}},
  };
  for (const Case& c : cases) {
    t_char buf[KELDA4_PATH_BUFFER];
    t_char* comps[KELDA4_PATH_COMPONENTS_MAX + 2];
    INT32 r = kelda4_vm_resolve_name(nullptr, W(c.path).data(), buf, comps);
    ASSERT_EQ(c.result, r) << c.path.substr(0, 40);
    for (INT32 i = 0; i < r; i++) EXPECT_EQ(c.comps[i], Narrow(comps[i])) << c.path;
  }
}

TEST(Kelda4Paths, HashedComponentsAndCaseFoldedBuckets) {
  t_char buf[KELDA4_PATH_BUFFER];
  t_char* comps[KELDA4_PATH_COMPONENTS_MAX + 2];
  INT32 n = kelda4_vm_resolve_name(nullptr, W("/a/$Photos$16$/IMG.jpg").data(), buf, comps);
  ASSERT_EQ(2, n);
  INT32 hashed = 0;
  EXPECT_EQ(-1, kelda4_vm_trans_hashpath(comps, &n, &hashed, 1));  // last is not hashed
  ASSERT_EQ(0, kelda4_vm_trans_hashpath(comps, &n, &hashed, 0));
  ASSERT_EQ(3, n);
  UINT32 bucket = static_cast<UINT32>(kelda4_vm_get_chksum(W("img.JPG").data())) & 15;
  EXPECT_EQ("Photos", Narrow(comps[0]));
  EXPECT_EQ(std::to_string(bucket), Narrow(comps[1]));
  EXPECT_EQ("IMG.jpg", Narrow(comps[2]));
  // Names that differ only in case land in the same bucket.
  EXPECT_EQ(kelda4_vm_get_chksum(W("IMG.JPG").data()), kelda4_vm_get_chksum(W("img.jpg").data()));
  for (const char* ordinary : {"$Photos$12$", "$Photos$128$", "$Photos$0$", "$$16$", "$P$16"}) {
    n = kelda4_vm_resolve_name(nullptr, W(std::string("/a/") + ordinary).data(), buf, comps);
    ASSERT_EQ(1, n);
    EXPECT_EQ(-1, kelda4_vm_trans_hashpath(comps, &n, &hashed, 1)) << ordinary;
    EXPECT_EQ(0, hashed);
    EXPECT_EQ(ordinary, Narrow(comps[0]));
  }
  n = kelda4_vm_resolve_name(nullptr, W("/a/$Photos$16$").data(), buf, comps);
  ASSERT_EQ(0, kelda4_vm_trans_hashpath(comps, &n, &hashed, 1));
  ASSERT_EQ(2, n);
  EXPECT_EQ("Photos", Narrow(comps[0]));
  EXPECT_EQ(16, kelda4_wtoi(comps[1]));
}
