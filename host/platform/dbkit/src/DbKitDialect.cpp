// The kit's SQL dialect over the engine's (see DbKitRecord.h): the
// statement words that the engine does not know are rewritten outside
// quoted text, and the dialect's functions (its sequences among them) are
// registered on a connection.
//
// Relies on SQLite.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DbKitInternal.h"
#include "dbkit/DbKitRecord.h"

namespace {

bool IsWordChar(char c) { return std::isalnum((unsigned char)c) || c == '_'; }

bool WordIs(const std::string& w, const char* lower) {
  if (w.size() != std::strlen(lower)) return false;
  for (size_t i = 0; i < w.size(); i++)
    if (std::tolower((unsigned char)w[i]) != lower[i]) return false;
  return true;
}

// Copies a quoted part (quote char q) from sql[i] on; false when it is open.
bool CopyQuoted(const char* sql, size_t* i, std::string* out) {
  const char q = sql[*i];
  *out += q;
  (*i)++;
  while (sql[*i] != '\0') {
    char c = sql[*i];
    *out += c;
    (*i)++;
    if (c == q) {
      if (sql[*i] == q) {  // a doubled quote stays inside
        *out += q;
        (*i)++;
        continue;
      }
      return true;
    }
  }
  return false;
}

void SkipBlanks(const char* sql, size_t* i) {
  while (sql[*i] != '\0' && std::isspace((unsigned char)sql[*i])) (*i)++;
}

std::string ReadWord(const char* sql, size_t* i) {
  std::string w;
  while (sql[*i] != '\0' && IsWordChar(sql[*i])) w += sql[(*i)++];
  return w;
}

// ---- Functions of the dialect ----

int Utf8Len(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 1;
}

void FnSubstring(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc < 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const char* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  int n = sqlite3_value_bytes(argv[0]);
  long start = sqlite3_value_int64(argv[1]);
  long len = argc > 2 ? sqlite3_value_int64(argv[2]) : (long)n;
  if (start < 0) start = 0;
  int pos = 0;
  for (long k = 0; k < start && pos < n; k++) pos += Utf8Len((unsigned char)t[pos]);
  int end = pos;
  for (long k = 0; k < len && end < n; k++) end += Utf8Len((unsigned char)t[end]);
  if (end > n) end = n;
  sqlite3_result_text(ctx, t + pos, end - pos, SQLITE_TRANSIENT);
}

void FnUppercase(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  std::string s(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                (size_t)sqlite3_value_bytes(argv[0]));
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
  sqlite3_result_text(ctx, s.data(), (int)s.size(), SQLITE_TRANSIENT);
}

// Reads "YYYY-MM-DD[ hh:mm:ss]"; false for anything else.
bool ParseDate(const char* t, int* y, int* m, int* d) {
  if (t == nullptr || std::strlen(t) < 10 || t[4] != '-' || t[7] != '-') return false;
  for (int k : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit((unsigned char)t[k])) return false;
  *y = std::atoi(std::string(t, 4).c_str());
  *m = std::atoi(std::string(t + 5, 2).c_str());
  *d = std::atoi(std::string(t + 8, 2).c_str());
  return true;
}

void FnDateFormat(sqlite3_context* ctx, int, sqlite3_value** argv) {
  int y = 0, m = 0, d = 0;
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL ||
      !ParseDate(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), &y, &m, &d) ||
      sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const char* f = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
  std::string out;
  char num[16];
  for (size_t i = 0; f[i] != '\0'; i++) {
    if (f[i] != '%' || f[i + 1] == '\0') {
      out += f[i];
      continue;
    }
    char k = f[++i];
    if (k == 'Y') {
      std::snprintf(num, sizeof num, "%04d", y);
      out += num;
    } else if (k == 'M') {
      std::snprintf(num, sizeof num, "%02d", m);
      out += num;
    } else if (k == 'D') {
      std::snprintf(num, sizeof num, "%02d", d);
      out += num;
    } else {
      out += k;
    }
  }
  sqlite3_result_text(ctx, out.data(), (int)out.size(), SQLITE_TRANSIENT);
}

// ---- Sequences ----
// "S.nextval" takes the next number of the sequence S (1 first), "S.CURRVAL"
// the number the connection took from S last (NULL before it took one).
// The numbers are rows of DBKIT_SEQUENCE_TABLE: they go on after a restart
// and a rolled-back statement gives its number back.

void FnNextval(sqlite3_context* ctx, int, sqlite3_value** argv) {
  iSQL* c = static_cast<iSQL*>(sqlite3_user_data(ctx));
  const char* name = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  sqlite3_stmt* st = nullptr;
  const std::string sql = std::string("INSERT INTO ") + DBKIT_SEQUENCE_TABLE +
                          " (name, value) VALUES (?1, 1) ON CONFLICT(name) DO UPDATE SET "
                          "value = value + 1 RETURNING value";
  int rc =
      name != nullptr ? sqlite3_prepare_v2(c->db, sql.c_str(), -1, &st, nullptr) : SQLITE_MISUSE;
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(st, 1, name, -1, SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) {
    sqlite3_finalize(st);
    sqlite3_result_error(ctx, "sequence not available", -1);
    return;
  }
  const int64_t v = sqlite3_column_int64(st, 0);
  while (sqlite3_step(st) == SQLITE_ROW) {
  }
  sqlite3_finalize(st);
  c->sequences[name] = v;
  sqlite3_result_int64(ctx, v);
}

void FnCurrval(sqlite3_context* ctx, int, sqlite3_value** argv) {
  iSQL* c = static_cast<iSQL*>(sqlite3_user_data(ctx));
  const char* name = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  auto it = name != nullptr ? c->sequences.find(name) : c->sequences.end();
  if (it == c->sequences.end())
    sqlite3_result_null(ctx);
  else
    sqlite3_result_int64(ctx, it->second);
}

// The call of "name.nextval" or "name.CURRVAL" that starts at sql[*i] (just
// behind the name), "" for anything else.
std::string SequenceCall(const std::string& name, const char* sql, size_t* i) {
  if (sql[*i] != '.') return "";
  size_t j = *i + 1;
  const std::string w = ReadWord(sql, &j);
  const char* fn = WordIs(w, "nextval")   ? "dbkit_nextval"
                   : WordIs(w, "currval") ? "dbkit_currval"
                                          : nullptr;
  if (fn == nullptr) return "";
  *i = j;
  return std::string(fn) + "('" + name + "')";
}

// ---- Derived tables with column names, and ROWNUM ----
//
// "( SELECT e1, e2 FROM ... ) AS t(a, b)": the engine takes no column list
// after the name of a derived table, so the names move into its select
// list ("e1 AS a, e2 AS b"), where the derived table's own ORDER BY may use
// them too. "ROWNUM", the position of a row in its select's output from 1,
// becomes the engine's ROW_NUMBER() over that select's ORDER BY.

// Positions of the words of g outside quotes and brackets.
struct TopWord {
  size_t at;
  std::string w;
};
std::vector<TopWord> TopLevelWords(const std::string& g) {
  std::vector<TopWord> out;
  int depth = 0;
  size_t i = 0;
  while (i < g.size()) {
    char c = g[i];
    if (c == '\'' || c == '"') {
      std::string skip;
      if (!CopyQuoted(g.c_str(), &i, &skip)) break;
      continue;
    }
    if (c == '(') depth++;
    if (c == ')') depth--;
    if (IsWordChar(c) && (i == 0 || !IsWordChar(g[i - 1]))) {
      size_t at = i;
      std::string w = ReadWord(g.c_str(), &i);
      if (depth == 0) out.push_back({at, w});
      continue;
    }
    i++;
  }
  return out;
}

// The select list items of g (a SELECT at its top level) split at the
// commas outside brackets; false when g is no such select.
bool SelectItems(const std::string& g, size_t* listStart, size_t* listEnd,
                 std::vector<std::string>* items) {
  std::vector<TopWord> words = TopLevelWords(g);
  if (words.empty() || !WordIs(words[0].w, "select")) return false;
  size_t k = 1;
  *listStart = words[0].at + words[0].w.size();
  if (k < words.size() && (WordIs(words[k].w, "distinct") || WordIs(words[k].w, "all"))) {
    *listStart = words[k].at + words[k].w.size();
    k++;
  }
  *listEnd = std::string::npos;
  for (; k < words.size(); k++)
    if (WordIs(words[k].w, "from")) {
      *listEnd = words[k].at;
      break;
    }
  if (*listEnd == std::string::npos) return false;
  int depth = 0;
  std::string cur;
  for (size_t i = *listStart; i < *listEnd; i++) {
    char c = g[i];
    if (c == '\'' || c == '"') {
      std::string q;
      if (!CopyQuoted(g.c_str(), &i, &q)) return false;
      cur += q;
      i--;
      continue;
    }
    if (c == '(') depth++;
    if (c == ')') depth--;
    if (c == ',' && depth == 0) {
      items->push_back(cur);
      cur.clear();
      continue;
    }
    cur += c;
  }
  items->push_back(cur);
  return true;
}

std::string Trim(const std::string& t) {
  size_t a = t.find_first_not_of(" \t\r\n");
  size_t b = t.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

// Replaces the top-level ROWNUM words of the select g.
std::string ReplaceRownum(const std::string& g) {
  std::vector<TopWord> words = TopLevelWords(g);
  std::string order;
  for (size_t k = 0; k + 1 < words.size(); k++) {
    if (!WordIs(words[k].w, "order") || !WordIs(words[k + 1].w, "by")) continue;
    size_t from = words[k + 1].at + 2, to = g.size();
    for (size_t j = k + 2; j < words.size(); j++)
      if (WordIs(words[j].w, "limit")) {
        to = words[j].at;
        break;
      }
    order = Trim(g.substr(from, to - from));
  }
  std::string out;
  size_t last = 0;
  for (const TopWord& t : words) {
    if (!WordIs(t.w, "rownum")) continue;
    out += g.substr(last, t.at - last);
    out += order.empty() ? "ROW_NUMBER() OVER ()" : "ROW_NUMBER() OVER (ORDER BY " + order + ")";
    last = t.at + t.w.size();
  }
  return last == 0 ? g : out + g.substr(last);
}

// Rewrites sql from *i up to the bracket that closes the group (or the
// end); *i is left after that bracket, *closed tells whether there was one.
std::string RewriteGroup(const std::string& sql, size_t* i, bool* closed) {
  std::string g;
  *closed = false;
  while (*i < sql.size()) {
    char c = sql[*i];
    if (c == '\'' || c == '"') {
      if (!CopyQuoted(sql.c_str(), i, &g)) {
        g += sql.substr(*i);
        *i = sql.size();
      }
      continue;
    }
    if (c == ')') {
      (*i)++;
      *closed = true;
      break;
    }
    if (c != '(') {
      g += c;
      (*i)++;
      continue;
    }
    (*i)++;
    bool innerClosed = false;
    std::string inner = RewriteGroup(sql, i, &innerClosed);
    // "AS name (a, b, ...)" after the group?
    size_t j = *i;
    SkipBlanks(sql.c_str(), &j);
    std::string as = ReadWord(sql.c_str(), &j);
    bool named = false;
    if (WordIs(as, "as")) {
      SkipBlanks(sql.c_str(), &j);
      std::string name = ReadWord(sql.c_str(), &j);
      SkipBlanks(sql.c_str(), &j);
      size_t close = sql.find(')', j);
      std::vector<std::string> items;
      size_t ls = 0, le = 0;
      if (!name.empty() && j < sql.size() && sql[j] == '(' && close != std::string::npos &&
          SelectItems(inner, &ls, &le, &items)) {
        std::vector<std::string> cols;
        std::string list = sql.substr(j + 1, close - j - 1), cur;
        for (char ch : list + ",") {
          if (ch != ',') {
            cur += ch;
            continue;
          }
          cols.push_back(Trim(cur));
          cur.clear();
        }
        bool plain = cols.size() == items.size();
        for (const std::string& col : cols) {
          size_t k = 0;
          plain = plain && !col.empty() && ReadWord(col.c_str(), &k) == col;
        }
        if (plain) {
          std::string listText;
          for (size_t k = 0; k < items.size(); k++)
            listText += (k ? ", " : " ") + Trim(items[k]) + " AS " + cols[k];
          g += "(" + inner.substr(0, ls) + listText + " " + inner.substr(le) + ") AS " + name;
          *i = close + 1;
          named = true;
        }
      }
    }
    if (!named) g += "(" + inner + (innerClosed ? ")" : "");
  }
  return ReplaceRownum(g);
}

// The whole statement through RewriteGroup; a stray ")" at the top ends
// a group early and is kept as it was.
std::string RewriteDerived(const char* sql) {
  std::string in(sql), out;
  size_t i = 0;
  while (i < in.size()) {
    bool closed = false;
    out += RewriteGroup(in, &i, &closed);
    if (closed) out += ')';
  }
  return out;
}

// Whether the statement holds anything the rewriting below would change
// (or refuse): one pass over its words outside quotes, without copying. A
// statement with none of them - the usual insert, update or select of the
// services - goes to the engine as it stands, without being taken apart.
bool MayNeedRewrite(const char* sql) {
  static const char* const kWords[] = {"rownum", "as",      "truncate", "volume",
                                       "iscan",  "nextval", "currval",  "systables"};
  size_t i = 0;
  while (sql[i] != '\0') {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      const char* close = std::strchr(sql + i + 1, c);
      if (close == nullptr) return true;  // an open quote: the rewriting refuses it
      i = (size_t)(close - sql) + 1;      // a doubled quote is two quoted parts here
      continue;
    }
    if (!IsWordChar(c)) {
      i++;
      continue;
    }
    const size_t at = i;
    while (sql[i] != '\0' && IsWordChar(sql[i])) i++;
    const size_t len = i - at;
    if (len == 1 && (c == 'n' || c == 'N') && sql[i] == '\'') return true;  // national literal
    if (len > 2 && std::tolower((unsigned char)sql[i - 2]) == 'o' &&
        std::tolower((unsigned char)sql[i - 1]) == 'r') {
      size_t k = at;
      while (k < i - 2 && std::isdigit((unsigned char)sql[k])) k++;
      if (k == i - 2) return true;  // digits run into "or"
    }
    for (const char* w : kWords) {
      if (std::strlen(w) != len) continue;
      size_t k = 0;
      while (k < len && std::tolower((unsigned char)sql[at + k]) == w[k]) k++;
      if (k == len) return true;
    }
  }
  return false;
}

}  // namespace

bool DbKitTranslate(const char* sqlIn, bool hints, char** out, bool* sequences) {
  *out = nullptr;
  if (sequences != nullptr) *sequences = false;
  if (sqlIn == nullptr) return false;
  if (!MayNeedRewrite(sqlIn)) {
    const size_t n = std::strlen(sqlIn) + 1;
    *out = static_cast<char*>(std::malloc(n));
    if (*out == nullptr) return false;
    std::memcpy(*out, sqlIn, n);
    return true;
  }
  const std::string shaped = RewriteDerived(sqlIn);
  const char* sql = shaped.c_str();
  std::string r;
  size_t i = 0;
  bool first = true;  // the next word is the first of a statement
  while (sql[i] != '\0') {
    char c = sql[i];
    if (c == '\'' || c == '"') {
      if (!CopyQuoted(sql, &i, &r)) return false;
      first = false;
      continue;
    }
    if (c == ';') {
      r += c;
      i++;
      first = true;
      continue;
    }
    if (!IsWordChar(c)) {
      r += c;
      i++;
      continue;
    }
    // A word starts here (a number too).
    bool after = i > 0 && IsWordChar(sql[i - 1]);
    std::string w = ReadWord(sql, &i);
    if (!after && (w == "n" || w == "N") && sql[i] == '\'') {
      first = false;
      continue;  // national literal: the quote follows as a plain literal
    }
    if (first && WordIs(w, "truncate")) {
      size_t j = i;
      SkipBlanks(sql, &j);
      std::string t = ReadWord(sql, &j);
      if (!t.empty() && WordIs(t, "table")) {
        SkipBlanks(sql, &j);
        t = ReadWord(sql, &j);
      }
      if (!t.empty()) {
        r += "DELETE FROM " + t;
        i = j;
        first = false;
        continue;
      }
    }
    // "volume V" behind a create statement names the target's storage
    // volume; the engine keeps every table in its one file.
    if (WordIs(w, "volume")) {
      size_t j = i;
      SkipBlanks(sql, &j);
      std::string v = ReadWord(sql, &j);
      size_t k = j;
      SkipBlanks(sql, &k);
      if (!v.empty() && (sql[k] == 0 || sql[k] == ';')) {
        i = j;
        continue;
      }
    }
    if (WordIs(w, "iscan")) {
      size_t j = i;
      SkipBlanks(sql, &j);
      std::string idx = ReadWord(sql, &j);
      if (!idx.empty()) {
        if (hints) r += "INDEXED BY " + idx;
        i = j;
        first = false;
        continue;
      }
    }
    // "3or": the engine would read the digits and the word as one bad token.
    if (!after && w.size() > 2 && WordIs(w.substr(w.size() - 2), "or") &&
        w.find_first_not_of("0123456789") == w.size() - 2) {
      r += w.substr(0, w.size() - 2) + " " + w.substr(w.size() - 2);
      first = false;
      continue;
    }
    if (!after) {
      const std::string call = SequenceCall(w, sql, &i);
      if (!call.empty()) {
        r += call;
        if (sequences != nullptr) *sequences = true;
        first = false;
        continue;
      }
    }
    if (WordIs(w, "systables")) {
      r += "(SELECT name AS tablename FROM sqlite_master WHERE type = 'table')";
      first = false;
      continue;
    }
    r += w;
    first = false;
  }
  *out = static_cast<char*>(std::malloc(r.size() + 1));
  if (*out == nullptr) return false;
  std::memcpy(*out, r.c_str(), r.size() + 1);
  return true;
}

void DbKitFreeText(char* text) { std::free(text); }

int DbKitEnsureDialect(iSQL* c) {
  if (c == nullptr) return DBKIT_ERR_ARG;
  if (c->dialectReady) return DBKIT_OK;
  int rc = sqlite3_create_function(c->db, "substring", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, FnSubstring, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(c->db, "uppercase", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                 FnUppercase, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(c->db, "DATE_FORMAT", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                 nullptr, FnDateFormat, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(c->db, "dbkit_nextval", 1, SQLITE_UTF8, c, FnNextval, nullptr,
                                 nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(c->db, "dbkit_currval", 1, SQLITE_UTF8, c, FnCurrval, nullptr,
                                 nullptr);
  if (rc != SQLITE_OK) return DbKitCode(c, rc);
  c->dialectReady = true;
  return DBKIT_OK;
}

int DbKitEnsureSequences(iSQL* c) {
  if (c == nullptr) return DBKIT_ERR_ARG;
  return iSQL_Exec(c, (std::string("CREATE TABLE IF NOT EXISTS ") + DBKIT_SEQUENCE_TABLE +
                       " (name TEXT PRIMARY KEY, value INTEGER NOT NULL)")
                          .c_str());
}
