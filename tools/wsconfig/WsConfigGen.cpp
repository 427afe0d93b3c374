// wsconfig's parser, checks and writers (see WsConfigGen.h).
#include "WsConfigGen.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace wsconfig {
namespace {

bool Fail(std::string* why, const std::string& file, int line, const std::string& reason) {
  *why = file + ":" + std::to_string(line) + ": " + reason;
  return false;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> w;
  std::istringstream in(line);
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// A decimal or 0x-hex integer, the whole word.
bool Num(const std::string& w, int64_t* v) {
  if (w.empty()) return false;
  const char* s = w.c_str();
  char* end = nullptr;
  errno = 0;
  const bool hex = w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X');
  const long long n = hex ? std::strtoll(s + 2, &end, 16) : std::strtoll(s, &end, 10);
  if (errno != 0 || end == s || *end != '\0' || (hex && w.size() == 2)) return false;
  if (hex && !std::isxdigit(static_cast<unsigned char>(s[2]))) return false;
  *v = n;
  return true;
}

bool IsIdent(const std::string& w) {
  if (w.empty() || !(std::isalpha(static_cast<unsigned char>(w[0])) || w[0] == '_')) return false;
  for (char c : w)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

std::string Hex4(int64_t v) {
  static const char* d = "0123456789ABCDEF";
  std::string s = "0x";
  for (int sh = 12; sh >= 0; sh -= 4) s += d[(v >> sh) & 0xF];
  return s;
}

std::string BaseName(const std::string& p) { return std::filesystem::path(p).filename().string(); }

}  // namespace

bool ParseTable(const std::string& text, const std::string& file, Table* out, std::string* why) {
  *out = Table();
  out->source = file;
  std::istringstream in(text);
  std::string raw;
  int n = 0;
  bool haveEnum = false, haveShape = false;
  while (std::getline(in, raw)) {
    ++n;
    const size_t hash = raw.find('#');
    const std::vector<std::string> w = Words(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (w.empty()) continue;
    int64_t v = 0;
    if (w[0] == "enum") {
      if (haveEnum) return Fail(why, file, n, "a second enum line");
      if (w.size() != 4 || !IsIdent(w[1]) || !IsIdent(w[2]) || !Num(w[3], &v) || v < 1 ||
          v > 100000)
        return Fail(why, file, n, "enum <EnumType> <EndName> <count 1..100000>");
      out->enumType = w[1];
      out->endName = w[2];
      out->count = int32_t(v);
      haveEnum = true;
    } else if (w[0] == "array" || w[0] == "colors") {
      if (!haveEnum || haveShape) return Fail(why, file, n, "array or colors once, after enum");
      if (w[0] == "array" && (w.size() < 3 || !IsIdent(w[1])))
        return Fail(why, file, n, "array <ArrayName> <row name>...");
      if (w[0] == "colors" && (w.size() != 2 || !IsIdent(w[1])))
        return Fail(why, file, n, "colors <ArrayName>");
      out->arrayName = w[1];
      out->bColors = w[0] == "colors";
      for (size_t i = 2; i < w.size(); ++i) out->rowNames.push_back(w[i]);
      haveShape = true;
    } else {
      if (!haveShape) return Fail(why, file, n, "an id line before the enum and array lines");
      if (!Num(w[0], &v))
        return Fail(why, file, n, "unknown line (expected <id> <NAME> <value>...)");
      const int64_t expect = int64_t(out->rows.size());
      if (v != expect)
        return Fail(why, file, n,
                    "id " + w[0] + " out of order (expected " + std::to_string(expect) + ")");
      if (v >= out->count)
        return Fail(why, file, n, "id " + w[0] + " not below " + std::to_string(out->count));
      const size_t want = out->bColors ? 1 : out->rowNames.size();
      if (w.size() != 2 + want)
        return Fail(why, file, n,
                    "id " + w[0] + " needs a name and " + std::to_string(want) +
                        (want == 1 ? " value" : " values"));
      if (!IsIdent(w[1])) return Fail(why, file, n, "bad name " + w[1]);
      Row r;
      r.id = int32_t(v);
      r.name = w[1];
      for (size_t i = 2; i < w.size(); ++i) {
        int64_t x = 0;
        if (out->bColors) {
          const std::string& s = w[i];
          if (s.rfind("entry(", 0) == 0 && s.back() == ')') {
            if (!Num(s.substr(6, s.size() - 7), &x) || x < 0 || x >= kColorTableEntries)
              return Fail(
                  why, file, n,
                  "bad colour entry " + s + " (0.." + std::to_string(kColorTableEntries - 1) + ")");
            r.bEntry = true;
          } else if (!Num(s, &x) || s.rfind("0x", 0) != 0 || x < 0 || x > 0xFFFF) {
            return Fail(why, file, n, "bad colour " + s + " (entry(N) or 0x0000..0xFFFF)");
          }
        } else if (!Num(w[i], &x) || x < INT32_MIN || x > INT32_MAX) {
          return Fail(why, file, n, "bad value " + w[i]);
        }
        r.values.push_back(x);
      }
      out->rows.push_back(r);
    }
  }
  if (!haveEnum) return Fail(why, file, n, "no enum line");
  if (!haveShape) return Fail(why, file, n, "no array or colors line");
  if (int32_t(out->rows.size()) != out->count)
    return Fail(why, file, n,
                "ids end at " + std::to_string(out->rows.size()) + ", expected " +
                    std::to_string(out->count));
  return true;
}

bool CheckTables(const std::vector<Table>& tables, std::string* why) {
  std::map<std::string, std::string> seen;  // name -> where
  for (const Table& t : tables) {
    std::vector<std::string> all{t.enumType, t.endName, t.arrayName};
    for (const Row& r : t.rows) all.push_back(r.name);
    for (const std::string& nm : all) {
      auto [it, fresh] = seen.emplace(nm, t.source);
      if (!fresh) {
        *why = t.source + ": name " + nm + " already used in " + it->second;
        return false;
      }
    }
  }
  return true;
}

std::string IdsHeader(const std::vector<Table>& tables) {
  std::string s = "// Generated by wsconfig from";
  for (const Table& t : tables) {
    s += ' ';  // appended apart: GCC 12 misreads " " + string as an overlapping copy
    s += BaseName(t.source);
  }
  s += "; do not edit.\n// Ids of the widget library's configuration tables.\n#pragma once\n\n";
  s += "#include \"SysTypes.h\"\n";
  for (const Table& t : tables) {
    s += "\nenum " + t.enumType + " : INT32 {\n";
    for (const Row& r : t.rows) s += "  " + r.name + " = " + std::to_string(r.id) + ",\n";
    s += "  " + t.endName + " = " + std::to_string(t.count) + ",\n};\n";
  }
  return s;
}

std::string TablesSource(const std::vector<Table>& tables, const std::string& headerName) {
  std::string s = "// Generated by wsconfig from";
  for (const Table& t : tables) {
    s += ' ';  // appended apart: GCC 12 misreads " " + string as an overlapping copy
    s += BaseName(t.source);
  }
  s += "; do not edit.\n// Rows of the widget library's configuration tables.\n";
  s += "#include \"WsConfigData.h\"\n#include \"" + headerName + "\"\n";
  for (const Table& t : tables) {
    if (t.bColors) {
      s += "\nconst WsColorSource " + t.arrayName + "[" + t.endName + "] = {\n";
      for (const Row& r : t.rows)
        s += std::string("    {") + (r.bEntry ? "WS_COLOR_FROM_TABLE, " : "WS_COLOR_FIXED, ") +
             (r.bEntry ? std::to_string(r.values[0]) : Hex4(r.values[0])) + "},  // " + r.name +
             "\n";
      s += "};\n";
      continue;
    }
    s += "\nconst INT32 " + t.arrayName + "[" + std::to_string(t.rowNames.size()) + "][" +
         t.endName + "] = {\n";
    for (size_t k = 0; k < t.rowNames.size(); ++k) {
      s += "    {  // " + t.rowNames[k] + "\n";
      for (const Row& r : t.rows)
        s += "        " + std::to_string(r.values[k]) + ",  // " + r.name + "\n";
      s += "    },\n";
    }
    s += "};\n";
  }
  return s;
}

bool Generate(const std::string& headerPath, const std::string& sourcePath,
              const std::vector<std::string>& sources, std::string* why) {
  std::vector<Table> tables;
  for (const std::string& src : sources) {
    std::ifstream f(src, std::ios::binary);
    if (!f) {
      *why = src + ": cannot read";
      return false;
    }
    std::ostringstream buf;
    buf << f.rdbuf();
    Table t;
    if (!ParseTable(buf.str(), src, &t, why)) return false;
    tables.push_back(std::move(t));
  }
  if (!CheckTables(tables, why)) return false;
  const std::pair<std::string, std::string> outs[2] = {
      {headerPath, IdsHeader(tables)}, {sourcePath, TablesSource(tables, BaseName(headerPath))}};
  for (const auto& [path, text] : outs) {
    std::ofstream o(path, std::ios::binary | std::ios::trunc);
    o << text;
    if (!o.flush()) {
      *why = path + ": cannot write";
      return false;
    }
  }
  return true;
}

}  // namespace wsconfig
