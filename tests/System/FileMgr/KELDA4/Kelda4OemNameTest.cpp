// Short names beyond ASCII against mtools. Volumes filled by mcopy under a
// UTF-8 locale, with short names in code page 437 (the library's OEM code
// page) and in mtools' default 850: every name the listing reports, long
// and short, opens and reads back what mcopy stored (mcopy keeps some names
// only as a short name, or changes them: each file holds the name it was
// given, and every file is found once), and the listing's names and short
// names equal what "mdir" shows through code page 437. Names made by the
// library itself: their short names equal mdir's, mcopy copies the files
// out by those short names, and fsck.fat finds the volume clean.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Kelda4TestSupport.h"

using namespace kelda4test;

namespace {

// Names beyond ASCII: in both code pages, only in 850 (Ï, Ø, Ú), in
// neither (the euro sign, CJK), 8.3 forms mtools writes without long
// entries, two names whose aliases share a basis of bytes above 0xEF, and
// a folder holding more of them.
const char* const kNames[] = {
    "ünïcødé ñame.txt", "Ülst ñ.txt",       "ÉTÉ.TXT",
    "café.txt",         "Straße.doc",       "ÅÄÖ",
    "€uro.txt",         "日本語.txt",       "naïve résumé",
    "ÑANDÚ.MP3",        "mañana/Niño.TXT",  "mañana/ß",
    "mañana/Øre.txt",   "±°≥≤÷≈√² one.txt", "±°≥≤÷≈√² two.txt",
};

// An MTOOLSRC naming the code page mtools uses for short names.
std::string MtoolsRc(TempDir& tmp, int codepage) {
  const std::string path = tmp.Path("mtoolsrc" + std::to_string(codepage));
  std::ofstream(path) << "default_codepage=" << codepage << "\n";
  return path;
}

// Runs a shell command with mtools set up for `codepage` under a UTF-8
// locale; fails the test when it does not succeed.
CmdResult MtoolsIn(TempDir& tmp, int codepage, const std::string& cmd) {
  CmdResult r = Run(
      "export LC_ALL=C.UTF-8 MTOOLS_SKIP_CHECK=1 MTOOLSRC=" + MtoolsRc(tmp, codepage) + "; " + cmd);
  EXPECT_EQ(0, r.status) << cmd << ": " << r.out;
  return r;
}

// The code points of UTF-8 text, as UTF-8 pieces one character each.
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    const UINT8 c = static_cast<UINT8>(s[i]);
    const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

std::string Trimmed(std::vector<std::string>::const_iterator a,
                    std::vector<std::string>::const_iterator b) {
  std::string t;
  for (auto i = a; i != b; ++i) t += *i;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// Short name by path below the root (named as the listing names the
// objects: the long name where there is one, folders with a trailing '/')
// from "mdir -a" of folder `dir` ("" the root, else ending in '/') through
// the given code page; the short-name columns are counted in characters.
std::map<std::string, std::string> MdirShortNames(TempDir& tmp, int codepage,
                                                  const std::string& img, const std::string& dir) {
  std::map<std::string, std::string> out;
  CmdResult r = MtoolsIn(tmp, codepage, "mdir -a -i " + img + " '::/" + dir + "'");
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> ch = Characters(line);
    if (ch.size() < 24 || ch[8] != " ") continue;
    // "BASE____ EXT  <size or <DIR>> yyyy-mm-dd  hh:mm  long name"
    const std::string rest = Trimmed(ch.begin() + 12, ch.end());
    const size_t colon = rest.find(':');
    if (colon == std::string::npos || colon < 2 || rest.find('-') == std::string::npos) continue;
    const std::string base = Trimmed(ch.begin(), ch.begin() + 8);
    const std::string ext = Trimmed(ch.begin() + 9, ch.begin() + 12);
    if (base == "." || base == "..") continue;
    const std::string shortName = base + (ext.empty() ? "" : "." + ext);
    std::string lfn = colon + 3 < rest.size() ? rest.substr(colon + 3) : "";
    while (!lfn.empty() && lfn.front() == ' ') lfn.erase(lfn.begin());
    const bool folder = rest.find("<DIR>") != std::string::npos;
    out[dir + (lfn.empty() ? shortName : lfn) + (folder ? "/" : "")] = shortName;
  }
  return out;
}

class Kelda4OemNames : public Kelda4Write, public ::testing::WithParamInterface<int> {
 protected:
  // Every object of the tree opens by its reported name and by its
  // reported short name (the folders on the way named the same way), a
  // file to the same bytes both ways; the bytes of each file by path.
  std::map<std::string, std::vector<UINT8>> EveryReportedNameOpens(
      const std::map<std::string, Listed>& tree) {
    std::map<std::string, std::vector<UINT8>> content;
    for (const auto& [path, l] : tree) {
      // The same path with every component in its short form.
      std::string shortPath, walked;
      size_t from = 0;
      while (from < path.size()) {
        size_t slash = path.find('/', from);
        const bool last = slash == std::string::npos || slash + 1 == path.size();
        const std::string part =
            path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        walked += part + (slash == std::string::npos ? "" : "/");
        auto it = tree.find(walked);
        EXPECT_NE(it, tree.end()) << walked;
        if (it == tree.end()) break;
        shortPath += it->second.shortName + (slash == std::string::npos ? "" : "/");
        if (last) break;
        from = slash + 1;
      }
      for (const std::string& name : {path, shortPath}) {
        if (l.dir) {
          t_DIR* d = kelda4_opendir(W("/a/" + name).data());
          EXPECT_NE(nullptr, d) << "opendir " << name << " error " << kelda4_get_errno();
          if (d != nullptr) {
            EXPECT_EQ(0, kelda4_closedir(d));
          }
          content[path] = {};
          continue;
        }
        std::vector<UINT8> bytes;
        EXPECT_TRUE(ReadAll("/a/" + name, &bytes)) << name << " (listed as " << path << ")";
        if (name == path) {
          content[path] = bytes;
        } else {
          EXPECT_EQ(content[path], bytes) << name << " (listed as " << path << ")";
        }
      }
    }
    return content;
  }

  // mdir through code page 437 lists the objects of `ours`, by the same
  // names and with the same short names.
  void ShortNamesAsMdirShowsThem(const std::map<std::string, Listed>& ours) {
    std::map<std::string, std::string> mdir = MdirShortNames(tmp, 437, img, "");
    for (const auto& [p, l] : ours)
      if (l.dir) mdir.merge(MdirShortNames(tmp, 437, img, p));
    EXPECT_EQ(mdir.size(), ours.size());
    for (const auto& [p, l] : ours) {
      auto it = mdir.find(p);
      EXPECT_NE(it, mdir.end()) << p << " is not in mdir's listing";
      if (it != mdir.end()) {
        EXPECT_EQ(it->second, l.shortName) << p;
      }
    }
  }
};

TEST_P(Kelda4OemNames, EveryNameAVolumeWrittenByMtoolsReportsOpens) {
  const int codepage = GetParam();
  ASSERT_TRUE(RequireTool("mcopy"));
  img = tmp.Path("oem.img");
  ASSERT_TRUE(MakeFatImage(img, 8192, "-F 16 -s 1"));
  // Each file holds the name it was given.
  const std::string src = tmp.Path("src");
  std::filesystem::create_directories(src);
  std::string fill = "set -e; mmd -i " + img + " ::/mañana; cd " + src + ";";
  std::multiset<std::vector<UINT8>> written = {{}};  // the folder
  int k = 0;
  for (const char* name : kNames) {
    const std::string local = "f" + std::to_string(k++);
    std::ofstream(src + "/" + local) << name;
    written.insert(std::vector<UINT8>(name, name + std::strlen(name)));
    fill += " mcopy -i " + img + " " + local + " '::/" + name + "';";
  }
  MtoolsIn(tmp, codepage, fill);

  ASSERT_TRUE(MountImage(img));
  const std::map<std::string, Listed> ours = ListTree();
  const std::map<std::string, std::vector<UINT8>> content = EveryReportedNameOpens(ours);
  std::multiset<std::vector<UINT8>> found;
  for (const auto& [p, c] : content) found.insert(c);
  EXPECT_EQ(written, found) << "every file mcopy wrote is listed once";
  // A long name mcopy kept is listed as it was given.
  EXPECT_TRUE(ours.count("ünïcødé ñame.txt"));
  EXPECT_TRUE(ours.count("mañana/Øre.txt"));
  Unmount();
  // Through code page 437 mdir shows the short names as the listing does,
  // whichever code page wrote them.
  ShortNamesAsMdirShowsThem(ours);
}

INSTANTIATE_TEST_SUITE_P(CodePages, Kelda4OemNames, ::testing::Values(437, 850),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "CodePage" + std::to_string(i.param);
                         });

// Short names as DOS-era writers leave them, with a code-page-437 letter
// that has no upper case in the page: lead byte 0x05 standing for 0xE5
// (sigma), and 0x81 (u with diaeresis) and 0xE0 (alpha) left as they were
// typed, with no long name. mcopy writes plain 8.3 names, the test patches
// their entries' bytes on the image; mdir through code page 437 lists
// them, mcopy reads each by that name, and so must the library: every
// short name it lists opens to its file, in any case.
TEST_F(Kelda4OemNames, ShortNamesWithLettersThePageHasNoUpperCaseOfOpen) {
  ASSERT_TRUE(RequireTool("mcopy"));
  img = tmp.Path("dos.img");
  ASSERT_TRUE(MakeFatImage(img, 8192, "-F 16 -s 1"));
  const struct {
    const char* written;  // the 8.3 name mcopy writes
    UINT32 at;            // the byte of the entry's name patched
    UINT8 byte;
    const char* listed;  // the name as code page 437 shows it
  } kNames[] = {
      {"QIGMA.TXT", 0, 0x05, "σIGMA.TXT"},
      {"AQB.TXT", 1, 0xE5, "AσB.TXT"},
      {"MQLLER.DOC", 1, 0x81, "MüLLER.DOC"},
      {"QLPHA", 0, 0xE0, "αLPHA"},
  };
  const std::string src = tmp.Path("src");
  std::filesystem::create_directories(src);
  std::string fill = "set -e; cd " + src + ";";
  int k = 0;
  for (const auto& n : kNames) {
    const std::string local = "f" + std::to_string(k++);
    std::ofstream(src + "/" + local) << n.listed;
    fill += " mcopy -i " + img + " " + local + " '::/" + n.written + "';";
  }
  MtoolsIn(tmp, 437, fill);
  std::vector<UINT8> image = ReadFile(img);
  for (const auto& n : kNames) {
    std::string dos(11, ' ');
    const std::string w = n.written;
    const size_t dot = w.find('.');
    dos.replace(0, std::min<size_t>(dot, 8), w.substr(0, dot));
    if (dot != std::string::npos) dos.replace(8, w.size() - dot - 1, w.substr(dot + 1));
    auto at = std::search(image.begin(), image.end(), dos.begin(), dos.end());
    ASSERT_NE(at, image.end()) << n.written;
    at[n.at] = n.byte;
  }
  ASSERT_TRUE(hosttools::WriteHostFile(img, image));

  // The judge: mdir shows the names so, and mcopy reads each by that name.
  std::map<std::string, std::string> mdir = MdirShortNames(tmp, 437, img, "");
  for (const auto& n : kNames) {
    EXPECT_EQ(mdir[n.listed], n.listed);
    const std::string out = tmp.Path("out");
    std::filesystem::remove(out);
    MtoolsIn(tmp, 437, "mcopy -n -i " + img + " '::/" + n.listed + "' " + out);
    const std::vector<UINT8> bytes = ReadFile(out);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), n.listed);
  }

  ASSERT_TRUE(MountImage(img));
  const std::map<std::string, Listed> ours = ListTree();
  const std::map<std::string, std::vector<UINT8>> content = EveryReportedNameOpens(ours);
  for (const auto& n : kNames) {
    ASSERT_TRUE(ours.count(n.listed)) << n.listed;
    EXPECT_EQ(ours.at(n.listed).shortName, n.listed);
    const std::vector<UINT8>& bytes = content.at(n.listed);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), n.listed);
  }
  // The name in other cases opens the same file.
  std::vector<UINT8> bytes;
  EXPECT_TRUE(ReadAll("/a/σigma.txt", &bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "σIGMA.TXT");
  EXPECT_TRUE(ReadAll("/a/ΣIGMA.TXT", &bytes));
  EXPECT_TRUE(ReadAll("/a/MÜLLER.doc", &bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "MüLLER.DOC");
  EXPECT_TRUE(ReadAll("/a/αlpha", &bytes));
  Unmount();
  ShortNamesAsMdirShowsThem(ours);
}

TEST_F(Kelda4OemNames, ShortNamesTheLibraryMakesRoundTripThroughMtools) {
  ASSERT_TRUE(RequireTool("mdir"));
  ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1", KELDA4_MOUNT_NO_LOG));
  std::map<std::string, std::vector<UINT8>> content;
  ASSERT_EQ(0, kelda4_mkdir(W("/a/mañana").data(), 0));
  content["mañana/"] = {};
  for (const char* name : kNames) {
    std::vector<UINT8> bytes(name, name + std::strlen(name));
    ASSERT_TRUE(WriteFile(std::string("/a/") + name, bytes)) << name;
    content[name] = bytes;
  }
  const std::map<std::string, Listed> ours = ListTree();
  std::set<std::string> paths, written;
  for (const auto& [p, l] : ours) paths.insert(p);
  for (const auto& [p, c] : content) written.insert(p);
  EXPECT_EQ(written, paths);
  // A character code page 437 lacks becomes '_' in the alias.
  EXPECT_EQ("_URO~1.txt", ours.at("€uro.txt").shortName);
  EXPECT_EQ("ÜN_C_D~1.txt", ours.at("ünïcødé ñame.txt").shortName);
  EXPECT_EQ("STRAßE~1.doc", ours.at("Straße.doc").shortName);
  EXPECT_EQ("±°≥≤÷≈~1.txt", ours.at("±°≥≤÷≈√² one.txt").shortName);
  EXPECT_EQ("±°≥≤÷≈~2.txt", ours.at("±°≥≤÷≈√² two.txt").shortName);
  EXPECT_EQ(content, EveryReportedNameOpens(ours));
  UnmountKeep();

  const CmdResult fsck = Fsck(img);
  EXPECT_EQ(0, fsck.status) << fsck.out;
  ShortNamesAsMdirShowsThem(ours);
  for (const auto& [p, l] : ours) {
    if (l.dir) continue;
    // mtools finds the file by the short name the library reported.
    const std::string shortPath =
        (p.rfind("mañana/", 0) == 0 ? ours.at("mañana/").shortName + "/" : std::string()) +
        l.shortName;
    const std::string out = tmp.Path("out");
    std::filesystem::remove(out);
    MtoolsIn(tmp, 437, "mcopy -n -i " + img + " '::/" + shortPath + "' " + out);
    EXPECT_EQ(content.at(p), ReadFile(out)) << shortPath;
  }
}

}  // namespace
