// The resource compilers (see RsrcCompile.h).
#include "RsrcCompile.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace rsrcc {

namespace {

void Put32(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4, 0);
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
void Put16(Bytes& b, size_t at, uint16_t v) {
  if (b.size() < at + 2) b.resize(at + 2, 0);
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void Align4(Bytes& b) {
  while (b.size() % 4) b.push_back(0);
}

// Lines of a source without comments, with their numbers. With
// `inlineComments` a "#" after a blank also ends the line (not in strings,
// whose text may hold one).
std::vector<std::pair<int, std::string>> Lines(const std::string& text,
                                               bool inlineComments = true) {
  std::vector<std::pair<int, std::string>> out;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    size_t s = line.find_first_not_of(" \t\r");
    if (s == std::string::npos || line[s] == '#') continue;
    if (inlineComments) {
      const size_t c = line.find(" #");
      const size_t t = line.find("\t#");
      const size_t cut = std::min(c, t);
      if (cut != std::string::npos) line.erase(cut);
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    out.emplace_back(n, line.substr(s));
  }
  return out;
}

bool Fail(std::string* why, int line, const std::string& reason) {
  *why = "line " + std::to_string(line) + ": " + reason;
  return false;
}

bool Num(const std::string& s, int64_t* v) {
  if (s.empty()) return false;
  char* end = nullptr;
  long long x = std::strtoll(s.c_str(), &end, 0);
  if (end == nullptr || *end != 0) return false;
  *v = x;
  return true;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  std::string s;
  while (in >> s) w.push_back(s);
  return w;
}

bool Nums(const std::vector<std::string>& w, size_t from, std::vector<int64_t>* out) {
  out->clear();
  for (size_t i = from; i < w.size(); ++i) {
    int64_t v;
    if (!Num(w[i], &v)) return false;
    out->push_back(v);
  }
  return true;
}

bool ReadText(const std::string& path, std::string* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

bool WriteBytes(const std::string& path, const Bytes& b) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  return bool(f);
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// ---- Encoders ---------------------------------------------------------------------------

Bytes EncodeStrings(const std::vector<StringLanguage>& langs) {
  Bytes b(16 + 16 * langs.size(), 0);
  Put32(b, 8, uint32_t(langs.size()));
  for (size_t i = 0; i < langs.size(); ++i) {
    const StringLanguage& l = langs[i];
    Align4(b);
    const uint32_t block = uint32_t(b.size());
    Put32(b, 16 + 16 * i + 4, block);
    Put32(b, 16 + 16 * i + 8, uint32_t(l.lang));
    // Block header: string count, block size (filled below), reserved.
    Put32(b, block, uint32_t(l.strings.size()));
    b.resize(block + 12 + 4 * l.strings.size(), 0);
    for (size_t k = 0; k < l.strings.size(); ++k) {
      Put32(b, block + 12 + 4 * k, uint32_t(b.size()));
      b.insert(b.end(), l.strings[k].begin(), l.strings[k].end());
      b.push_back(0);
    }
    Put32(b, block + 4, uint32_t(b.size() - block));
  }
  return b;
}

Bytes EncodeBitmaps(const std::vector<BitmapRecord>& bitmaps) {
  Bytes b(16 + 16 * bitmaps.size(), 0);
  std::memcpy(b.data(), "RSRCBMP1", 8);
  Put32(b, 8, uint32_t(bitmaps.size()));
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    const BitmapRecord& r = bitmaps[i];
    Align4(b);
    const uint32_t at = uint32_t(b.size());
    Put32(b, 16 + 16 * i, uint32_t(r.id));
    Put32(b, 16 + 16 * i + 4, at);
    Put32(b, 16 + 16 * i + 8, uint32_t(r.pixels.size()));
    b.resize(at + 40, 0);
    Put32(b, at + 12, uint32_t(r.compress));
    Put32(b, at + 16, uint32_t(r.w));
    Put32(b, at + 20, uint32_t(r.h));
    b[at + 24] = r.bpp;
    Put32(b, at + 28, r.keyFlag);
    Put32(b, at + 32, r.keyColor);
    b.insert(b.end(), r.pixels.begin(), r.pixels.end());
  }
  Align4(b);
  return b;
}

Bytes EncodeResourceFile(const std::vector<MenuRecord>& menus,
                         const std::vector<DialogRecord>& dialogs) {
  size_t entries = menus.size() + dialogs.size();
  for (const DialogRecord& d : dialogs) entries += d.controls.size();
  Bytes b(12 + 16 * entries, 0);
  Put32(b, 4, (menus.empty() ? 0u : 0x4u) | (dialogs.empty() ? 0u : 0x400u));
  Put32(b, 8, uint32_t(entries));
  size_t e = 0;
  auto entry = [&](uint32_t kind, int32_t id, uint32_t offset, uint32_t last) {
    Put32(b, 12 + 16 * e, kind);
    Put32(b, 12 + 16 * e + 4, uint32_t(id));
    Put32(b, 12 + 16 * e + 8, offset);
    Put32(b, 12 + 16 * e + 12, last);
    ++e;
  };
  for (const MenuRecord& m : menus) {
    const uint32_t at = uint32_t(b.size());
    entry(4, m.id, at, uint32_t(m.items.size()));
    for (const MenuRecord::Item& it : m.items) {
      const size_t r = b.size();
      b.resize(r + 20, 0);
      Put32(b, r, it.flags);
      Put32(b, r + 4, uint32_t(it.stringID));
      Put32(b, r + 16, uint32_t(it.itemID));
    }
  }
  for (const DialogRecord& d : dialogs) {
    const uint32_t at = uint32_t(b.size());
    entry(0x400, d.id, at, uint32_t(d.controls.size()));
    b.resize(at + 40 + 8 * d.controls.size(), 0);
    const int32_t rect[4] = {d.x, d.y, d.w, d.h};
    for (int i = 0; i < 4; ++i) {
      Put32(b, at + 4 * i, uint32_t(rect[i]));
      Put32(b, at + 20 + 4 * i, uint32_t(rect[i]));  // largest rectangle: the same
    }
    Put32(b, at + 16, uint32_t(d.style));
    Put32(b, at + 36, uint32_t(d.controls.size()));
    for (size_t i = 0; i < d.controls.size(); ++i) {
      Put32(b, at + 40 + 8 * i, uint32_t(d.controls[i].kind));
      Put32(b, at + 40 + 8 * i + 4, uint32_t(d.controls[i].id));
    }
    for (const ControlRecord& c : d.controls) {
      const uint32_t r = uint32_t(b.size());
      entry(uint32_t(c.kind), c.id, r, 0);
      b.resize(r + 44 + 4 * c.tail.size(), 0);
      const int32_t w[] = {c.kind, c.border, c.x, c.y, c.w, c.h};
      for (int i = 0; i < 6; ++i) Put32(b, r + 4 * i, uint32_t(w[i]));
      Put16(b, r + 24, c.bg);
      Put16(b, r + 26, c.fg);
      Put32(b, r + 28, uint32_t(c.font));
      Put32(b, r + 32, uint32_t(c.style));
      Put32(b, r + 36, uint32_t(c.screen));
      Put32(b, r + 40, uint32_t(c.parent));
      for (size_t i = 0; i < c.tail.size(); ++i) Put32(b, r + 44 + 4 * i, uint32_t(c.tail[i]));
    }
  }
  return b;
}

Bytes EncodeColorTable(const ColorTable& table) {
  constexpr size_t kBlock = 12 + 2 * kColorsPerScheme;
  Bytes b(12 + kBlock * kColorSchemes, 0);
  std::memcpy(b.data(), "RSRCCOLORTBL", 12);
  for (int s = 0; s < kColorSchemes; ++s) {
    const size_t at = 12 + kBlock * size_t(s);
    Put32(b, at, uint32_t(s));
    Put32(b, at + 4, uint32_t(kColorsPerScheme));
    for (int i = 0; i < kColorsPerScheme; ++i) Put16(b, at + 12 + 2 * size_t(i), table[s][i]);
  }
  return b;
}

// ---- Parsers ------------------------------------------------------------------------------

bool ParseStrings(const std::string& text, std::vector<StringLanguage>* out, std::string* why) {
  out->clear();
  for (auto& [n, line] : Lines(text, false)) {
    const std::vector<std::string> w = Words(line);
    int64_t v;
    if (w[0] == "language") {
      if (w.size() != 2 || !Num(w[1], &v) || v < 0) return Fail(why, n, "language <id>");
      for (const StringLanguage& l : *out)
        if (l.lang == v) return Fail(why, n, "language given twice");
      out->push_back(StringLanguage{int32_t(v), {}});
      continue;
    }
    if (out->empty()) return Fail(why, n, "a string before the first language");
    if (!Num(w[0], &v) || v < 0 || v > 0xFFFF) return Fail(why, n, "string index 0..65535");
    const size_t sp = line.find_first_of(" \t");
    std::string raw = sp == std::string::npos ? "" : line.substr(line.find_first_not_of(" \t", sp));
    std::string s;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 1 < raw.size()) {
        ++i;
        s += raw[i] == 'n' ? '\n' : raw[i];
      } else {
        s += raw[i];
      }
    }
    std::vector<std::string>& strings = out->back().strings;
    if (strings.size() <= size_t(v)) strings.resize(size_t(v) + 1);
    strings[size_t(v)] = s;
  }
  if (out->empty()) return Fail(why, 0, "no language");
  return true;
}

bool ReadPng(const std::string& path, int* w, int* h, std::vector<uint8_t>* rgba,
             std::string* why) {
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) {
    *why = "cannot read picture " + path;
    return false;
  }
  img.format = PNG_FORMAT_RGBA;
  rgba->assign(PNG_IMAGE_SIZE(img), 0);
  if (!png_image_finish_read(&img, nullptr, rgba->data(), 0, nullptr)) {
    *why = "cannot decode picture " + path;
    png_image_free(&img);
    return false;
  }
  *w = int(img.width);
  *h = int(img.height);
  return true;
}

bool ParseBitmaps(const std::string& text, const std::string& baseDir,
                  std::vector<BitmapRecord>* out, std::string* why) {
  out->clear();
  for (auto& [n, line] : Lines(text)) {
    const std::vector<std::string> w = Words(line);
    int64_t id;
    if (w.size() < 2 || !Num(w[0], &id) || id < 0) return Fail(why, n, "<id> <picture.png> ...");
    BitmapRecord r;
    r.id = int32_t(id);
    for (size_t i = 2; i < w.size(); ++i) {
      int64_t v;
      if (w[i] == "16" || w[i] == "32") {
        r.bpp = uint8_t(std::stoi(w[i]));
      } else if (w[i] == "ninepatch") {
        r.compress = 5;
      } else if (w[i] == "key" && i + 1 < w.size() && Num("0x" + w[i + 1], &v)) {
        r.keyFlag = 1;
        r.keyColor = uint32_t(v);
        ++i;
      } else {
        return Fail(why, n, "unknown option " + w[i]);
      }
    }
    std::vector<uint8_t> rgba;
    std::string err;
    if (!ReadPng(baseDir + "/" + w[1], &r.w, &r.h, &rgba, &err)) return Fail(why, n, err);
    for (size_t p = 0; p < rgba.size(); p += 4) {
      const uint8_t R = rgba[p], G = rgba[p + 1], B = rgba[p + 2], A = rgba[p + 3];
      if (r.bpp == 16) {
        const uint16_t c = uint16_t(((R >> 3) << 11) | ((G >> 2) << 5) | (B >> 3));
        r.pixels.push_back(uint8_t(c));
        r.pixels.push_back(uint8_t(c >> 8));
      } else {
        const uint32_t c = (uint32_t(A) << 24) | (uint32_t(R) << 16) | (uint32_t(G) << 8) | B;
        for (int k = 0; k < 4; ++k) r.pixels.push_back(uint8_t(c >> (8 * k)));
      }
    }
    if (r.bpp == 16 && r.keyFlag) {
      // The key is given as RGB; the bitmap compares RGB565.
      const uint32_t k = r.keyColor;
      r.keyColor = (((k >> 19) & 0x1F) << 11) | (((k >> 10) & 0x3F) << 5) | ((k >> 3) & 0x1F);
    }
    out->push_back(std::move(r));
  }
  return true;
}

bool ParseMenus(const std::string& text, std::vector<MenuRecord>* out, std::string* why) {
  out->clear();
  bool open = false;
  for (auto& [n, line] : Lines(text)) {
    const std::vector<std::string> w = Words(line);
    std::vector<int64_t> v;
    if (w[0] == "menu") {
      if (open || w.size() != 2 || !Nums(w, 1, &v) || v[0] < 0) return Fail(why, n, "menu <id>");
      out->push_back(MenuRecord{int32_t(v[0]), {}});
      open = true;
    } else if (w[0] == "item") {
      if (!open || w.size() != 4 || !Nums(w, 1, &v))
        return Fail(why, n, "item <flags> <string id> <item id> inside a menu");
      out->back().items.push_back({uint32_t(v[0]), int32_t(v[1]), int32_t(v[2])});
    } else if (w[0] == "end") {
      if (!open || out->back().items.empty()) return Fail(why, n, "end of an empty or no menu");
      open = false;
    } else {
      return Fail(why, n, "unknown line");
    }
  }
  if (open) return Fail(why, 0, "menu without end");
  return true;
}

bool ParseDialogs(const std::string& text, std::vector<DialogRecord>* out, std::string* why) {
  static const std::map<std::string, std::pair<int32_t, size_t>> kKinds = {
      {"button", {0x20002, 0}},    {"check", {0x20004, 0}}, {"editarea", {0x20007, 3}},
      {"editfield", {0x20008, 3}}, {"label", {0x20009, 0}}, {"radio", {0x20012, 1}},
      {"scroll", {0x20013, 3}},    {"spin", {0x20016, 0}}};
  out->clear();
  bool open = false;
  for (auto& [n, line] : Lines(text)) {
    const std::vector<std::string> w = Words(line);
    std::vector<int64_t> v;
    if (w[0] == "dialog") {
      if (open || w.size() != 7 || !Nums(w, 1, &v) || v[0] < 0)
        return Fail(why, n, "dialog <id> <x> <y> <w> <h> <style>");
      DialogRecord d;
      d.id = int32_t(v[0]);
      d.x = int32_t(v[1]), d.y = int32_t(v[2]), d.w = int32_t(v[3]), d.h = int32_t(v[4]);
      d.style = int32_t(v[5]);
      out->push_back(d);
      open = true;
    } else if (w[0] == "control") {
      auto k = w.size() > 1 ? kKinds.find(w[1]) : kKinds.end();
      if (!open || k == kKinds.end() || !Nums(w, 2, &v) || v.size() != 12 + k->second.second)
        return Fail(why, n,
                    "control <kind> <id> <border> <x> <y> <w> <h> <bg> <fg> <font> "
                    "<style> <screen> <parent> [tail] inside a dialog");
      ControlRecord c;
      c.kind = k->second.first;
      c.id = int32_t(v[0]);
      c.border = int32_t(v[1]);
      c.x = int32_t(v[2]), c.y = int32_t(v[3]), c.w = int32_t(v[4]), c.h = int32_t(v[5]);
      c.bg = uint16_t(v[6]), c.fg = uint16_t(v[7]);
      c.font = int32_t(v[8]), c.style = int32_t(v[9]), c.screen = int32_t(v[10]);
      c.parent = int32_t(v[11]);
      for (size_t i = 12; i < v.size(); ++i) c.tail.push_back(int32_t(v[i]));
      if (out->back().controls.size() == 80) return Fail(why, n, "more than 80 controls");
      out->back().controls.push_back(c);
    } else if (w[0] == "end") {
      if (!open) return Fail(why, n, "end without a dialog");
      open = false;
    } else {
      return Fail(why, n, "unknown line");
    }
  }
  if (open) return Fail(why, 0, "dialog without end");
  return true;
}

bool ParseColors(const std::string& text, ColorTable* out, std::string* why) {
  for (auto& s : *out) s.fill(0);
  int scheme = -1;
  bool seen[kColorSchemes] = {};
  for (auto& [n, line] : Lines(text)) {
    const std::vector<std::string> w = Words(line);
    std::vector<int64_t> v;
    if (w[0] == "scheme") {
      if (w.size() != 3 || !Nums(w, 1, &v) || v[0] < 0 || v[0] >= kColorSchemes || v[1] < 0 ||
          v[1] > 0xFFFF || seen[v[0]])
        return Fail(why, n, "scheme <0..10, once each> <fill colour>");
      scheme = int(v[0]);
      seen[scheme] = true;
      (*out)[scheme].fill(uint16_t(v[1]));
    } else {
      if (scheme < 0 || w.size() != 2 || !Nums(w, 0, &v) || v[0] < 0 || v[0] >= kColorsPerScheme ||
          v[1] < 0 || v[1] > 0xFFFF)
        return Fail(why, n, "<index 0..570> <colour> inside a scheme");
      (*out)[scheme][size_t(v[0])] = uint16_t(v[1]);
    }
  }
  for (int s = 0; s < kColorSchemes; ++s)
    if (!seen[s]) return Fail(why, 0, "scheme " + std::to_string(s) + " missing");
  return true;
}

bool ParseForms(const std::string& text, FormModule* out, std::string* why) {
  static const std::map<std::string, int32_t> kCommands = {
      {"client_w", 2},  {"client_h", 3}, {"screen_w", 4}, {"screen_h", 5},
      {"left", 6},      {"center_x", 7}, {"right", 8},    {"top", 9},
      {"center_y", 10}, {"bottom", 11},  {"nv", 12},      {"shape", 13}};
  auto value = [&](const std::string& w, int32_t* v) {
    int64_t n;
    if (Num(w, &n)) {
      if (n < -32768 || n > 0x7FFFFFFF) return false;
      *v = int32_t(n);
      return true;
    }
    const size_t open = w.find('(');
    if (open == std::string::npos || w.back() != ')') return false;
    auto c = kCommands.find(w.substr(0, open));
    const std::string arg = w.substr(open + 1, w.size() - open - 2);
    if (c == kCommands.end() || !Num(arg.empty() ? "0" : arg, &n) || n < -32768 || n > 32767)
      return false;
    *v = int32_t((uint32_t(c->second) << 16) | (uint32_t(n) & 0xFFFF));
    return true;
  };
  *out = FormModule();
  int table = -1;
  FormRecord* form = nullptr;
  for (auto& [n, line] : Lines(text)) {
    const std::vector<std::string> w = Words(line);
    int64_t v;
    if (w[0] == "module") {
      if (w.size() != 3 || !Num(w[1], &v) || v < 0) return Fail(why, n, "module <id> <name>");
      out->mid = int32_t(v);
      out->name = w[2];
    } else if (w[0] == "portrait" || w[0] == "landscape") {
      if (form != nullptr) return Fail(why, n, "a table inside a form");
      if (w.size() > 3) return Fail(why, n, w[0] + " [<form table> [<integer table>]]");
      table = w[0] == "portrait" ? 0 : 1;
      out->hasTable[table] = true;
      if (w.size() > 1) out->formTableName[table] = w[1];
      if (w.size() > 2) out->intTableName[table] = w[2];
    } else if (w[0] == "int") {
      int64_t value;
      if (table < 0 || form != nullptr || w.size() != 4 || !Num(w[1], &v) || v < 1 ||
          v > 0x7FFFFFFF || !Num(w[3], &value) || value < INT32_MIN || value > INT32_MAX)
        return Fail(why, n, "int <id above 0> <name> <value> inside a table, outside a form");
      out->ints[table].push_back(IntRecord{int32_t(v), w[2], int32_t(value)});
    } else if (w[0] == "form") {
      if (table < 0 || form != nullptr || w.size() != 3 || !Num(w[1], &v) || v < 1)
        return Fail(why, n, "form <id above 0> <name> inside a table");
      out->tables[table].push_back(FormRecord{int32_t(v), w[2], {}});
      form = &out->tables[table].back();
    } else if (w[0] == "end") {
      if (form == nullptr) return Fail(why, n, "end without a form");
      form->words.push_back(0xFFFF);
      form = nullptr;
    } else {
      struct Kind {
        int32_t base, count, values, maxIndex;
      };
      static const std::map<std::string, Kind> kKinds = {{"layout", {0, 1, 4, 0}},
                                                         {"item", {1, 6, 4, 44}},
                                                         {"data8", {46, 10, 8, 10}},
                                                         {"data16", {57, 18, 16, 10}}};
      auto k = kKinds.find(w[0]);
      if (form == nullptr || k == kKinds.end()) return Fail(why, n, "unknown line");
      const size_t first = w[0] == "layout" ? 1 : 2;
      int64_t index = 0;
      if (first == 2 &&
          (w.size() < 2 || !Num(w[1], &index) || index < 0 || index > k->second.maxIndex))
        return Fail(why, n, w[0] + " index out of range");
      if (w.size() != first + size_t(k->second.values))
        return Fail(why, n, w[0] + " takes " + std::to_string(k->second.values) + " values");
      form->words.push_back(k->second.base + int32_t(index));
      form->words.push_back(k->second.values + 2);
      for (size_t i = first; i < w.size(); ++i) {
        int32_t x;
        if (!value(w[i], &x)) return Fail(why, n, "bad value " + w[i]);
        form->words.push_back(x);
      }
    }
  }
  if (form != nullptr) return Fail(why, 0, "form without end");
  if (out->name.empty()) return Fail(why, 0, "no module line");
  if (!out->hasTable[0] && !out->hasTable[1]) return Fail(why, 0, "no table");
  return true;
}

std::string FormsSource(const FormModule& m, const std::string& from) {
  std::string s = "// Generated by rsrcc from " + from + "; do not edit.\n";
  s += "#include \"RsrcMgr.h\"\n\n";
  const char* kSide[2] = {"Portrait", "Landscape"};
  for (int t = 0; t < 2; ++t) {
    if (!m.hasTable[t]) continue;
    for (const FormRecord& f : m.tables[t]) {
      s += "static const RsrcFormSeq_t k" + m.name + kSide[t] + "_" + f.name + "[] = {";
      for (size_t i = 0; i < f.words.size(); ++i) s += (i ? ", " : "") + std::to_string(f.words[i]);
      s += "};\n";
    }
    const std::string table =
        m.formTableName[t].empty() ? "g" + m.name + "Forms" + kSide[t] : m.formTableName[t];
    s += "extern const RsrcForm_t " + table + "[];\n";
    s += "const RsrcForm_t " + table + "[] = {\n    FORM_FIRST,\n";
    for (const FormRecord& f : m.tables[t])
      s += "    {" + std::to_string(f.id) + ", \"" + f.name + "\", k" + m.name + kSide[t] + "_" +
           f.name + "},\n";
    s += "    FORM_LAST};\n";
  }
  std::string formTable[2], intTable[2];
  for (int t = 0; t < 2; ++t) {
    formTable[t] = !m.hasTable[t]               ? "NULL"
                   : m.formTableName[t].empty() ? "g" + m.name + "Forms" + kSide[t]
                                                : m.formTableName[t];
    intTable[t] = m.ints[t].empty()           ? "NULL"
                  : m.intTableName[t].empty() ? "g" + m.name + "RInt" + kSide[t]
                                              : m.intTableName[t];
    if (m.ints[t].empty()) continue;
    s += "extern const RsrcInt32_t " + intTable[t] + "[];\n";
    s += "const RsrcInt32_t " + intTable[t] + "[] = {\n    RINT_FIRST,\n";
    for (const IntRecord& r : m.ints[t])
      s += "    {" + std::to_string(r.id) + ", \"" + r.name + "\", " + std::to_string(r.value) +
           "},\n";
    s += "    RINT_LAST};\n";
  }
  s += "\nvoid " + m.name + "FormInit();\nvoid " + m.name + "FormInit() {\n  RsrcFormInit(" +
       std::to_string(m.mid) + ", \"" + m.name + "\", " + formTable[0] + ", " + formTable[1] +
       ", SCREEN_MAIN);\n";
  if (!m.ints[0].empty() || !m.ints[1].empty())
    s += "  RsrcInt32Init(" + std::to_string(m.mid) + ", \"" + m.name + "\", " + intTable[0] +
         ", " + intTable[1] + ", SCREEN_MAIN);\n";
  s += "}\n";
  return s;
}

// ---- Files and trees ------------------------------------------------------------------------

bool CompileFile(const std::string& src, const std::string& out, std::string* why) {
  std::string text;
  if (!ReadText(src, &text)) {
    *why = "cannot read " + src;
    return false;
  }
  Bytes b;
  std::string err;
  bool ok = false;
  if (EndsWith(src, ".rsr.txt")) {
    std::vector<StringLanguage> l;
    ok = ParseStrings(text, &l, &err);
    if (ok) b = EncodeStrings(l);
  } else if (EndsWith(src, ".rbm.txt")) {
    std::vector<BitmapRecord> r;
    ok = ParseBitmaps(text, std::filesystem::path(src).parent_path().string(), &r, &err);
    if (ok) b = EncodeBitmaps(r);
  } else if (EndsWith(src, ".mnu.txt")) {
    std::vector<MenuRecord> m;
    ok = ParseMenus(text, &m, &err);
    if (ok) b = EncodeResourceFile(m, {});
  } else if (EndsWith(src, ".dlg.txt")) {
    std::vector<DialogRecord> d;
    ok = ParseDialogs(text, &d, &err);
    if (ok) b = EncodeResourceFile({}, d);
  } else if (EndsWith(src, ".frm.txt")) {
    FormModule m;
    ok = ParseForms(text, &m, &err);
    if (ok) {
      const std::string code = FormsSource(m, std::filesystem::path(src).filename().string());
      b.assign(code.begin(), code.end());
    }
  } else if (EndsWith(src, ".rsb.txt")) {
    ColorTable t;
    ok = ParseColors(text, &t, &err);
    if (ok) b = EncodeColorTable(t);
  } else {
    *why = src + ": not a resource source";
    return false;
  }
  if (!ok) {
    *why = src + ": " + err;
    return false;
  }
  if (!WriteBytes(out, b)) {
    *why = "cannot write " + out;
    return false;
  }
  return true;
}

bool CompileTree(const std::string& srcDir, const std::string& outDir, std::string* why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::remove_all(outDir, ec);
  fs::create_directories(outDir, ec);
  if (ec) {
    *why = "cannot make " + outDir;
    return false;
  }
  for (fs::recursive_directory_iterator it(srcDir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path rel = fs::relative(it->path(), srcDir);
    const fs::path dst = fs::path(outDir) / rel;
    const std::string name = it->path().filename().string();
    if (it->is_directory()) {
      fs::create_directories(dst);
      continue;
    }
    if (EndsWith(name, ".png")) continue;
    if (EndsWith(name, ".frm.txt")) {
      *why = it->path().string() + ": forms are compiled into programs, not into images";
      return false;
    }
    if (EndsWith(name, ".txt") && name.find('.') != name.rfind('.')) {
      if (!CompileFile(it->path().string(), dst.string().substr(0, dst.string().size() - 4), why))
        return false;
      continue;
    }
    fs::copy_file(it->path(), dst, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      *why = "cannot copy " + it->path().string();
      return false;
    }
  }
  if (ec) {
    *why = "cannot walk " + srcDir;
    return false;
  }
  return true;
}

}  // namespace rsrcc
