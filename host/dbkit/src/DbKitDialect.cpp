// The kit's SQL dialect over the engine's (see DbKitRecord.h): the
// statement words that the engine does not know are rewritten outside
// quoted text, and the dialect's functions are registered on a connection.
//
// Relies on SQLite.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DbKitInternal.h"
#include "dbkit/DbKitRecord.h"

namespace {

// Rewrites SQL text word by word into what SQLite accepts, and supplies the functions that the
// text may call. DbKitTranslate walks the statement once: quoted parts pass through CopyQuoted
// untouched, while words read by ReadWord are compared without regard to case and replaced or
// copied. Its result is a separate allocation that DbKitFreeText releases. DbKitEnsureDialect
// registers the three Fn callbacks on a connection and marks it, so later calls on that connection
// return at once.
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
      // In 'it''s' the quote after "it" is followed by another, so both are copied and the scan
      // goes on; the last quote has no twin and ends the part.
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

// Returns an empty string and leaves *i alone when no word starts there; callers use that to
// detect a missing name.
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
  // A stray continuation byte or an invalid lead byte counts as one character, so the loops that
  // add this length always advance.
  return 1;
}

// The start is zero-based and, like the length, counts characters, not bytes. For "héllo" (6
// bytes) with start 1 and length 2, pos becomes 1 and end moves over the two-byte é and one l to
// 4, giving "él".
void FnSubstring(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc < 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const char* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  int n = sqlite3_value_bytes(argv[0]);
  long start = sqlite3_value_int64(argv[1]);
  // Without a length the byte count serves, since a string never has more characters than bytes.
  long len = argc > 2 ? sqlite3_value_int64(argv[2]) : (long)n;
  // A negative start is moved to the beginning without shortening the length.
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
  // Only ASCII letters change; the bytes of multi-byte UTF-8 characters are outside a to z, so the
  // byte length stays the same.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
  sqlite3_result_text(ctx, s.data(), (int)s.size(), SQLITE_TRANSIENT);
}

// Reads "YYYY-MM-DD[ hh:mm:ss]"; false for anything else.
bool ParseDate(const char* t, int* y, int* m, int* d) {
  // The length test comes first, so that the fixed positions read below exist. Text after the
  // tenth character is not looked at, which lets a time part follow.
  if (t == nullptr || std::strlen(t) < 10 || t[4] != '-' || t[7] != '-') return false;
  for (int k : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit((unsigned char)t[k])) return false;
  *y = std::atoi(std::string(t, 4).c_str());
  *m = std::atoi(std::string(t + 5, 2).c_str());
  *d = std::atoi(std::string(t + 8, 2).c_str());
  return true;
}

// Expands %Y, %M and %D: "2024-03-05 10:00:00" with "%D.%M.%Y" gives "05.03.2024". A null argument
// or an unreadable date gives NULL.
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
    // A lone % at the end of the format is copied as it is, which also keeps the ++i below from
    // stepping past the terminator.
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
      // Any other letter stands for itself, so "%%" gives "%".
      out += k;
    }
  }
  sqlite3_result_text(ctx, out.data(), (int)out.size(), SQLITE_TRANSIENT);
}

}  // namespace

// On success *out holds a malloc'ed string for the caller to release; on null input, an open quote
// or failed allocation it stays null and the result is false.
bool DbKitTranslate(const char* sql, bool hints, char** out) {
  *out = nullptr;
  if (sql == nullptr) return false;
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
    // Blanks and punctuation leave `first` as it is, so a statement word is still recognised after
    // leading spaces.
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
      // The look-ahead uses its own index; i moves only once a table name is found, otherwise the
      // word is copied unchanged. Both "truncate t" and "TRUNCATE TABLE t" become "DELETE FROM t".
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
    if (WordIs(w, "iscan")) {
      size_t j = i;
      SkipBlanks(sql, &j);
      std::string idx = ReadWord(sql, &j);
      if (!idx.empty()) {
        // Without hints the word and its index name are both dropped, leaving the query without an
        // index hint.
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
    if (WordIs(w, "systables")) {
      // The subquery renames the column, so queries can select tablename from it.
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
  // The argument count -1 accepts any number, which lets one callback serve both the two- and
  // three-argument forms.
  int rc = sqlite3_create_function(c->db, "substring", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, FnSubstring, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(c->db, "uppercase", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                 FnUppercase, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(c->db, "DATE_FORMAT", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                 nullptr, FnDateFormat, nullptr, nullptr);
  if (rc != SQLITE_OK) return DbKitCode(c, rc);
  // Set only after all three registrations succeed, so a failed attempt is repeated in full by the
  // next call.
  c->dialectReady = true;
  return DBKIT_OK;
}
