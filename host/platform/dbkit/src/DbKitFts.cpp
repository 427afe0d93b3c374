// The kit's full-text engine over FTS5: settings, dictionaries and the
// configuration file, the tokenizer "dbkit", the index script, column lists
// and range values, searches with their options, and index runs.
//
// - Tokenizer: FTS5's "unicode61" (case and diacritics folded) cuts the
//   text into words, or the registered word-segmentation hook (CWS) does;
//   each word then passes the character-normalisation hook (CSN), loses a
//   particle ending of the particle dictionary (when something is left) and
//   is dropped when the noise dictionary holds it. Indexing and queries use
//   the same path, so a noise word neither is indexed nor has to match.
// - Index script: "CREATE INDEX name ON table (columns) [GROUP group]"
//   makes the external-content FTS5 table "fts_<name>" over the table (its
//   rowid is the record id) with three triggers that keep it in step with
//   every insert, update and delete; "DROP INDEX name" takes them away.
//   The catalogue "sysirs_indexes" lists each index with its table,
//   columns, group and the log position it was indexed up to (file 1,
//   offset 0: never indexed). An index made over a table that already
//   holds rows is never indexed until a full index run.
// - Query: terms (words, "phrases" with a doubled quote for a quote,
//   prefixes "word*"), AND, OR, NOT and parentheses. Every term is handed to
//   FTS5 as a quoted string, so no character of a term is an FTS5 operator;
//   noise terms are left out, thesaurus terms become an OR of their
//   synonyms.
// - Index runs: a full run empties an index and fills it again from its
//   table in batches of the full-index limit, sleeping the kit's sleep time
//   between batches (other tasks run meanwhile) and stopping at
//   iFTS_ImmediatelySTOP; an incremental run confirms built indexes up to a
//   position and asks for recovery when an index was never built.
//
// Relies on SQLite's FTS5, the kit's connections (DbKitConn.cpp) and the
// storage port for dictionary and configuration files.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DbKitInternal.h"

namespace {

// One process-wide set shared by all connections: a dictionary, hook or setting changed through
// one connection changes how text is cut and indexed on the others too. The iFTS_ functions write
// it, and the tokenizer, BuildMatch and the index runs read it.
struct Settings {
  bool loaded = false;
  bool charUtf8 = true;
  int delayLevel = 0;
  // Rows per batch of FillIndex. The setter and the configuration file both turn 0 into 500, so
  // the value stays positive.
  int fullLimit = 500;
  int sleepMs = 0;
  // A request, not a state: the run that honours it sets it back to false, so one request ends one
  // run.
  bool stop = false;
  // The words are stored lower-cased, because EmitWord and IsNoiseTerm look them up in lower case.
  std::set<std::string> noise, basic;
  std::vector<std::string> josa;  // longest first
  // The key is the lower-cased word; the synonyms keep the spelling of the file, since the
  // tokenizer folds them when the query runs.
  std::map<std::string, std::vector<std::string>> thesaurus;
  IFTS_CSN_FUNC csn = nullptr;
  IFTS_CWS_INIT cwsInit = nullptr;
  IFTS_CWS_CONVERT cwsConvert = nullptr;
  IFTS_CWS_QUIT cwsQuit = nullptr;
};
Settings gS;

// ---- Tokenizer ---------------------------------------------------------------------------------
struct KitTokenizer {
  // A copy of the method table, kept so that tokenizing and deleting reach unicode61 without
  // looking it up again.
  fts5_tokenizer base;  // unicode61's methods
  Fts5Tokenizer* inner;
};

// Packs FTS5's callback together with its context, because the inner tokenizer and the
// segmentation hook pass on just one pointer. It lives on the stack of TokTokenize and is valid
// for that one call.
struct TokenCtx {
  void* ctx;
  int (*xToken)(void*, int, const char*, int, int, int);
};

// Normalises one word and hands it on unless it is noise.
int EmitWord(TokenCtx* t, int flags, const char* tok, int n, int start, int end) {
  std::string w(tok, (size_t)n);
  if (gS.csn != nullptr) {
    char out[256];
    int m = gS.csn(w.data(), (int)w.size(), out, (int)sizeof out);
    // The hook's result is used only for a length of 1 to 255; with 0, a negative length or 256
    // and more, the word stays as it was.
    if (m > 0 && m < (int)sizeof out) w.assign(out, (size_t)m);
  }
  // At most one ending is removed, and the list order makes it the longest that fits: with "ing"
  // and "g" loaded, "running" becomes "runn" and not "runnin". The strict size test keeps a word
  // that consists of nothing but the ending.
  for (const std::string& j : gS.josa)
    if (w.size() > j.size() && w.compare(w.size() - j.size(), j.size(), j) == 0) {
      w.resize(w.size() - j.size());
      break;
    }
  // Returning SQLITE_OK lets the tokenizer go on with the next word. FTS5 counts one position for
  // each word handed on, so a dropped word leaves no gap: with "of" as noise, "king of spain" is
  // indexed as king 0, spain 1, and the phrase "king spain" matches it.
  if (w.empty() || gS.noise.count(w)) return SQLITE_OK;
  return t->xToken(t->ctx, flags, w.data(), (int)w.size(), start, end);
}

int InnerToken(void* ctx, int flags, const char* tok, int n, int start, int end) {
  return EmitWord(static_cast<TokenCtx*>(ctx), flags, tok, n, start, end);
}

// Words of the segmentation hook are lower-cased (ASCII) like unicode61's.
int CwsToken(void* ctx, const char* word, int n, int start, int end) {
  std::string w = DbKitLower(std::string(word, (size_t)n));
  return EmitWord(static_cast<TokenCtx*>(ctx), 0, w.data(), (int)w.size(), start, end);
}

// FTS5 hands out its API through SQL: the function fts5() writes the pointer into the variable
// bound to its argument. Returns null when the connection has no FTS5, because the statement then
// does not compile.
fts5_api* Fts5Api(sqlite3* db) {
  fts5_api* api = nullptr;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &st, nullptr) != SQLITE_OK) return nullptr;
  // The type name has to be exactly this string, or FTS5 ignores the pointer and api stays null.
  sqlite3_bind_pointer(st, 1, &api, "fts5_api_ptr", nullptr);
  sqlite3_step(st);
  sqlite3_finalize(st);
  return api;
}

// FTS5 calls this for each table that uses "dbkit". pCtx is the API pointer that DbKitFtsRegister
// gave at registration, and the arguments go on to unicode61 unchanged.
int TokCreate(void* pCtx, const char** azArg, int nArg, Fts5Tokenizer** ppOut) {
  auto* api = static_cast<fts5_api*>(pCtx);
  void* ud = nullptr;
  fts5_tokenizer base;
  int rc = api->xFindTokenizer(api, "unicode61", &ud, &base);
  if (rc != SQLITE_OK) return rc;
  auto* t = new KitTokenizer;
  t->base = base;
  rc = base.xCreate(ud, azArg, nArg, &t->inner);
  // FTS5 does not call the delete method after a failed create, so the wrapper has to be freed
  // here.
  if (rc != SQLITE_OK) {
    delete t;
    return rc;
  }
  *ppOut = reinterpret_cast<Fts5Tokenizer*>(t);
  return SQLITE_OK;
}

// The inner tokenizer goes first, because the method that deletes it is stored in the wrapper.
void TokDelete(Fts5Tokenizer* p) {
  auto* t = reinterpret_cast<KitTokenizer*>(p);
  t->base.xDelete(t->inner);
  delete t;
}

// The one path for both indexed text and query terms. The hook is read on each call, so a text
// indexed with one hook and searched with another can be cut into different words.
int TokTokenize(Fts5Tokenizer* p, void* ctx, int flags, const char* text, int n,
                int (*xToken)(void*, int, const char*, int, int, int)) {
  auto* t = reinterpret_cast<KitTokenizer*>(p);
  TokenCtx tc{ctx, xToken};
  if (gS.cwsConvert != nullptr) return gS.cwsConvert(text, n, &tc, CwsToken);
  return t->base.xTokenize(t->inner, &tc, flags, text, n, InnerToken);
}

// ---- Catalogue ----------------------------------------------------------------------------------
struct IndexRow {
  // The columns are one comma-separated string, as CreateIndex writes it and SplitColumns reads it
  // back.
  std::string name, table, columns, group;
  // The defaults are the position that NeverIndexed recognises, so a fresh row counts as not
  // indexed.
  int32_t fno = 1, off = 0;
};

// Can run again on a database that already has the table. The NOCASE key makes "Docs" and "docs"
// the same index name.
int EnsureIndexCatalogue(iSQL* c) {
  return iSQL_Exec(c,
                   "CREATE TABLE IF NOT EXISTS sysirs_indexes(name TEXT PRIMARY KEY COLLATE "
                   "NOCASE, tablename TEXT NOT NULL, columns TEXT NOT NULL, groupname TEXT NOT "
                   "NULL, lsn_fno INTEGER NOT NULL, lsn_offset INTEGER NOT NULL)");
}

// Lets LoadIndexes answer "no indexes" for a database that has no catalogue yet, without creating
// the table just to read it.
bool HasIndexCatalogue(iSQL* c) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(c->db,
                     "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                     "'sysirs_indexes'",
                     -1, &st, nullptr);
  bool has = st != nullptr && sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  return has;
}

// Returns the indexes in the order they were created, which is also the order in which searches
// and runs visit them. The transaction opened here stays open, so the caller's later work belongs
// to it and Finish ends it.
int LoadIndexes(iSQL* c, std::vector<IndexRow>* out) {
  out->clear();
  int r = DbKitEnsureTransaction(c);
  if (r != DBKIT_OK) return r;
  if (!HasIndexCatalogue(c)) return DBKIT_OK;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(c->db,
                              "SELECT name, tablename, columns, groupname, lsn_fno, lsn_offset "
                              "FROM sysirs_indexes ORDER BY rowid",
                              -1, &st, nullptr);
  if (rc != SQLITE_OK) return DbKitCode(c, rc);
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    IndexRow ix;
    ix.name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    ix.table = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    ix.columns = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    ix.group = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
    ix.fno = sqlite3_column_int(st, 4);
    ix.off = sqlite3_column_int(st, 5);
    out->push_back(ix);
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? DBKIT_OK : DbKitCode(c, rc);
}

// Writes inside the caller's transaction and does not commit. A name that is not in the catalogue
// changes no row and still returns success.
int SetIndexLsn(iSQL* c, const std::string& name, const LSN& l) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(
      c->db, "UPDATE sysirs_indexes SET lsn_fno = ?1, lsn_offset = ?2 WHERE name = ?3", -1, &st,
      nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_int(st, 1, l.File_No_);
    sqlite3_bind_int(st, 2, l.Offset_);
    sqlite3_bind_text(st, 3, name.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    // A finished UPDATE reports SQLITE_DONE, which is turned into SQLITE_OK before the code is
    // translated.
    rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
  sqlite3_finalize(st);
  return DbKitCode(c, rc);
}

// True for (1, 0) and for a file number below 1; false for (1, 1) and also for (2, 0), where the
// offset is 0 but an earlier file has been passed.
bool NeverIndexed(const IndexRow& ix) { return ix.fno < 1 || (ix.fno == 1 && ix.off <= 0); }

// Quotes an SQL identifier by doubling the quotes inside it: a"b becomes "a""b".
std::string Q(const std::string& name) {
  std::string o = "\"";
  for (char ch : name) o += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return o + "\"";
}

std::vector<std::string> SplitColumns(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  // The added comma ends the last name, so it needs no code after the loop. Empty pieces are
  // skipped: "a, b,,c" gives a, b and c.
  for (char ch : s + ",") {
    if (ch == ',' || ch == ' ' || ch == '\t') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  return out;
}

// The prefix stays outside the quotes: title and body with the prefix "new." give new."title",
// new."body".
std::string ColumnListSql(const std::vector<std::string>& cols, const std::string& prefix) {
  std::string o;
  for (size_t i = 0; i < cols.size(); i++) o += (i ? ", " : "") + prefix + Q(cols[i]);
  return o;
}

int64_t RowCount(iSQL* c, const std::string& table, int* err) {
  sqlite3_stmt* st = nullptr;
  std::string sql = "SELECT count(*) FROM " + Q(table);
  int rc = sqlite3_prepare_v2(c->db, sql.c_str(), -1, &st, nullptr);
  int64_t n = 0;
  if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  *err = rc == SQLITE_OK ? DBKIT_OK : DbKitCode(c, rc);
  return n;
}

// Declared type of a column as a kit type; 0 when the table has no such column.
int ColumnType(iSQL* c, const std::string& table, const std::string& column) {
  sqlite3_stmt* st = nullptr;
  std::string sql = "SELECT type FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE";
  if (sqlite3_prepare_v2(c->db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return 0;
  sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, column.c_str(), -1, SQLITE_TRANSIENT);
  int type = 0;
  if (sqlite3_step(st) == SQLITE_ROW) {
    std::string t = DbKitLower(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // The order of the tests matters and follows SQLite's own affinity rules: "int" wins over the
    // others, so BIGINT and even FLOATING POINT count as INT. A column without a declared type
    // ends up as TEXT.
    if (t.find("int") != std::string::npos)
      type = DBKIT_TYPE_INT;
    else if (t.find("real") != std::string::npos || t.find("floa") != std::string::npos ||
             t.find("doub") != std::string::npos)
      type = DBKIT_TYPE_REAL;
    else
      type = DBKIT_TYPE_TEXT;
  }
  sqlite3_finalize(st);
  return type;
}

// Called between batches with the run's transaction still open; nothing is committed before
// Finish. With a sleep time of 0 or no port it returns at once.
void Pause() {
  if (gS.sleepMs > 0 && DbKitGetPort() != nullptr) DbKitGetPort()->sleep(gS.sleepMs);
}

// Empties an index and fills it again from its table, batch by batch.
int FillIndex(iSQL* c, const IndexRow& ix) {
  std::vector<std::string> cols = SplitColumns(ix.columns);
  std::string fts = "fts_" + ix.name;
  // FTS5 takes commands as an insert into the column named like the table. 'delete-all' empties
  // the index alone and is allowed here because the text lives in the content table, which stays
  // untouched.
  int rc = sqlite3_exec(c->db,
                        ("INSERT INTO " + Q(fts) + "(" + Q(fts) + ") VALUES('delete-all')").c_str(),
                        nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return DbKitCode(c, rc);
  std::string sql = "INSERT INTO " + Q(fts) + "(rowid, " + ColumnListSql(cols, "") +
                    ") SELECT rowid, " + ColumnListSql(cols, "") + " FROM " + Q(ix.table) +
                    " WHERE rowid > ?1 ORDER BY rowid LIMIT ?2";
  // An INSERT from a SELECT does not tell which rows it took, so this finds the batch's last
  // rowid. It must keep the same condition, order and limit as the insert, or the next batch would
  // skip or repeat rows.
  std::string last = "SELECT max(rowid) FROM (SELECT rowid FROM " + Q(ix.table) +
                     " WHERE rowid > ?1 ORDER BY rowid LIMIT ?2)";
  sqlite3_stmt* ins = nullptr;
  sqlite3_stmt* lst = nullptr;
  rc = sqlite3_prepare_v2(c->db, sql.c_str(), -1, &ins, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(c->db, last.c_str(), -1, &lst, nullptr);
  // Starts at the bottom of the range and not at 0, because SQLite rowids may be negative.
  int64_t from = INT64_MIN;
  int code = DBKIT_OK;
  const int batch = gS.fullLimit > 0 ? gS.fullLimit : 500;
  // With a limit of 500 and rowids 1 to 1200, the batches end at 500, 1000 and 1200; the fourth
  // lookup finds nothing and ends the loop.
  while (rc == SQLITE_OK) {
    sqlite3_bind_int64(lst, 1, from);
    sqlite3_bind_int(lst, 2, batch);
    // max() over no rows still returns one row, holding NULL, so the type of the value tells that
    // the table is used up.
    bool more = sqlite3_step(lst) == SQLITE_ROW && sqlite3_column_type(lst, 0) != SQLITE_NULL;
    int64_t to = more ? sqlite3_column_int64(lst, 0) : 0;
    // The value has to be read before this reset, which also ends the read before the insert
    // starts.
    sqlite3_reset(lst);
    if (!more) break;
    sqlite3_bind_int64(ins, 1, from);
    sqlite3_bind_int(ins, 2, batch);
    rc = sqlite3_step(ins);
    sqlite3_reset(ins);
    if (rc != SQLITE_DONE) break;
    // The loop runs only while rc is SQLITE_OK, and a finished insert reports SQLITE_DONE.
    rc = SQLITE_OK;
    from = to;
    Pause();
    // Looked at after a whole batch, so a stop request waits for the batch in progress and its
    // pause. The code returned makes Finish roll back, and the batches already written go with it.
    if (gS.stop) {
      gS.stop = false;
      code = IFTS_ERR_STOPPED;
      break;
    }
  }
  if (rc != SQLITE_OK && code == DBKIT_OK) code = DbKitCode(c, rc);
  // Finalizing a null statement does nothing, so this also serves the case where one of the two
  // failed to compile.
  sqlite3_finalize(ins);
  sqlite3_finalize(lst);
  return code;
}

// The position of the last counted commit (an index run's own transaction
// takes none).
int CurrentLsn(iSQL* c, LSN* l) {
  int r = DB_GetCurrentLSN(c, l);
  // Inside a writing transaction the current position counts that transaction too, so one commit
  // is taken off. The sum is done on commit counts because a position is a pair of file number and
  // offset that cannot be subtracted directly.
  if (r == DBKIT_OK && !DB_IsReadOnlyTransaction(c)) *l = DB_CommitsToLSN(DB_LSNToCommits(*l) - 1);
  return r;
}

// Commits an index run's work, or rolls it back on failure.
int Finish(iSQL* c, int code) {
  if (code == DBKIT_OK) return DbKitCommit(c, false);
  DB_Rollback(c);
  return code;
}

// ---- Query text --------------------------------------------------------------------------------
struct QItem {
  enum Kind { Term, And, Or, Not, Open, Close } kind;
  std::string text;
  // Has a meaning for Term only; the other kinds set it to false.
  bool prefix = false;
};

// Splits only and does not check the grammar; BuildMatch does that. Example: cat AND ("big dog" OR
// do*) gives Term cat, And, Open, Term big dog, Or, Term do with prefix, Close.
int ParseQuery(const std::string& q, std::vector<QItem>* out) {
  size_t i = 0;
  while (i < q.size()) {
    char ch = q[i];
    if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
      i++;
    } else if (ch == '(') {
      out->push_back({QItem::Open, "", false});
      i++;
    } else if (ch == ')') {
      out->push_back({QItem::Close, "", false});
      i++;
    } else if (ch == '"') {
      std::string t;
      i++;
      bool closed = false;
      while (i < q.size()) {
        if (q[i] == '"') {
          // Two quotes in a row stand for one and do not end the phrase: "a""b" gives the term
          // a"b.
          if (i + 1 < q.size() && q[i + 1] == '"') {
            t += '"';
            i += 2;
            continue;
          }
          closed = true;
          i++;
          break;
        }
        t += q[i++];
      }
      if (!closed) return IFTS_ERR_QUERY;
      // The star counts as a prefix mark only directly after the closing quote.
      bool prefix = i < q.size() && q[i] == '*';
      if (prefix) i++;
      out->push_back({QItem::Term, t, prefix});
    } else {
      std::string t;
      while (i < q.size() && q[i] != ' ' && q[i] != '\t' && q[i] != '(' && q[i] != ')' &&
             q[i] != '"' && q[i] != '\r' && q[i] != '\n')
        t += q[i++];
      // Only the last star is taken off. A star standing alone leaves an empty word and adds no
      // item.
      bool prefix = !t.empty() && t.back() == '*';
      if (prefix) t.pop_back();
      // Operators count in capitals and unquoted only: and, "AND" and AND* are all ordinary terms.
      if (!prefix && t == "AND")
        out->push_back({QItem::And, "", false});
      else if (!prefix && t == "OR")
        out->push_back({QItem::Or, "", false});
      else if (!prefix && t == "NOT")
        out->push_back({QItem::Not, "", false});
      else if (!t.empty())
        out->push_back({QItem::Term, t, prefix});
    }
  }
  return DBKIT_OK;
}

// Quotes a string in FTS5's query language. The finished expression reaches SQL as a bound value,
// so no second quoting is needed.
std::string Fts5String(const std::string& t) {
  std::string o = "\"";
  for (char ch : t) o += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return o + "\"";
}

// Compares the term as a whole, so a phrase with one noise word among others is kept and the
// tokenizer drops that word. An empty term is not noise.
bool IsNoiseTerm(const std::string& t) {
  std::string w = DbKitLower(DbKitTrim(t));
  return !w.empty() && gS.noise.count(w) != 0;
}

// The FTS5 expression of a kit query; "" when nothing is left to match.
int BuildMatch(const std::string& query, std::string* out) {
  std::vector<QItem> items;
  int r = ParseQuery(query, &items);
  if (r != DBKIT_OK) return r;
  std::vector<QItem> kept;
  for (const QItem& it : items)
    if (!(it.kind == QItem::Term && IsNoiseTerm(it.text))) kept.push_back(it);
  // Binary operators need an operand on both sides; NOT also needs one before it.
  auto operand = [](const QItem& it) { return it.kind == QItem::Term || it.kind == QItem::Close; };
  auto starts = [](const QItem& it) { return it.kind == QItem::Term || it.kind == QItem::Open; };
  std::vector<QItem> clean;
  for (size_t i = 0; i < kept.size(); i++) {
    const QItem& it = kept[i];
    bool binary = it.kind == QItem::And || it.kind == QItem::Or || it.kind == QItem::Not;
    // The left neighbour is taken from what has already survived, the right one from the terms
    // still to come. With "the" as noise, cat AND the OR dog loses the AND, whose right neighbour
    // is now OR, and becomes "cat" OR "dog".
    if (binary &&
        (clean.empty() || !operand(clean.back()) || i + 1 >= kept.size() || !starts(kept[i + 1])))
      continue;
    // Removes a pair of parentheses that has nothing left inside. Nested pairs vanish from the
    // inside out: ((the)) loses both when "the" is noise.
    if (it.kind == QItem::Close && !clean.empty() && clean.back().kind == QItem::Open) {
      clean.pop_back();
      continue;
    }
    clean.push_back(it);
  }
  std::string m;
  int depth = 0;
  for (const QItem& it : clean) {
    // No space after an opening or before a closing parenthesis. Two quoted strings side by side
    // are an AND to FTS5.
    if (!m.empty() && m.back() != '(' && it.kind != QItem::Close) m += ' ';
    switch (it.kind) {
      case QItem::Term: {
        // The lowered text serves the lookup only; the term goes out as typed and the tokenizer
        // folds it.
        std::string w = DbKitLower(DbKitTrim(it.text));
        auto th = gS.thesaurus.find(w);
        std::string term = Fts5String(it.text) + (it.prefix ? "*" : "");
        // With the line car = auto, vehicle the term Car becomes ("Car" OR "auto" OR "vehicle"),
        // while car* stays a plain prefix. The expansion works one way: a search for auto does not
        // reach car unless auto has a line of its own.
        if (th != gS.thesaurus.end() && !it.prefix) {
          // The parentheses hold the synonyms together: AND binds tighter than OR, so red AND car
          // would otherwise match any text with "auto" in it.
          m += "(" + term;
          for (const std::string& s : th->second) m += " OR " + Fts5String(s);
          m += ")";
        } else {
          m += term;
        }
        break;
      }
      case QItem::And:
        m += "AND";
        break;
      case QItem::Or:
        m += "OR";
        break;
      case QItem::Not:
        m += "NOT";
        break;
      case QItem::Open:
        m += "(";
        depth++;
        break;
      case QItem::Close:
        // Catches a closing parenthesis that comes before its opening one, which a comparison of
        // the totals at the end would miss.
        if (depth == 0) return IFTS_ERR_QUERY;
        m += ")";
        depth--;
        break;
    }
  }
  if (depth != 0) return IFTS_ERR_QUERY;
  *out = m;
  return DBKIT_OK;
}

// Bytes below 0x80 stay as they are and the others become two bytes: 0xE9 gives 0xC3 0xA9.
std::string Latin1ToUtf8(const std::string& s) {
  std::string o;
  for (unsigned char ch : s) {
    if (ch < 0x80) {
      o += (char)ch;
    } else {
      o += (char)(0xC0 | (ch >> 6));
      o += (char)(0x80 | (ch & 0x3F));
    }
  }
  return o;
}

// A null name matches nothing, so a group option without a group never fits a named one.
bool SameName(const char* a, const std::string& b) {
  return a != nullptr && DbKitLower(a) == DbKitLower(b);
}

}  // namespace

// ---- Set-up and settings
// --------------------------------------------------------------------------
int DbKitFtsRegister(iSQL* c) {
  if (c->ftsRegistered) return DBKIT_OK;
  fts5_api* api = Fts5Api(c->db);
  if (api == nullptr) return DBKIT_ERR_SQL;
  static fts5_tokenizer tok = {TokCreate, TokDelete, TokTokenize};
  // The API pointer is also given as the context, which is how TokCreate gets to unicode61.
  int rc = api->xCreateTokenizer(api, "dbkit", api, &tok, nullptr);
  if (rc != SQLITE_OK) return DbKitCode(c, rc);
  c->ftsRegistered = true;
  return DBKIT_OK;
}

void SetCSN_ExtFunc(IFTS_CSN_FUNC fn) { gS.csn = fn; }
void SetCWS_ExtFunc(IFTS_CWS_INIT init, IFTS_CWS_CONVERT convert, IFTS_CWS_QUIT quit) {
  gS.cwsInit = init;
  gS.cwsConvert = convert;
  gS.cwsQuit = quit;
  // When the engine is already loaded, iFTS_SystemLoad will not call init again, so it has to
  // happen here.
  if (gS.loaded && init != nullptr) init();
}

// May be called once for each connection: registration and catalogue are done for each, but the
// segmentation hook starts only when the engine was not loaded yet. The loaded flag is set last,
// so a failed first load leaves the engine unloaded.
int iFTS_SystemLoad(iSQL* c) {
  if (c == nullptr) return DBKIT_ERR_ARG;
  int r = DbKitFtsRegister(c);
  if (r == DBKIT_OK) r = EnsureIndexCatalogue(c);
  if (r == DBKIT_OK) r = DbKitCommit(c, false);
  if (r != DBKIT_OK) {
    DB_Rollback(c);
    return r;
  }
  if (!gS.loaded && gS.cwsInit != nullptr) gS.cwsInit();
  gS.loaded = true;
  return DBKIT_OK;
}

// Dictionaries, hooks and the other settings stay for the next load. A pending stop request is
// dropped, so it cannot end a run after that load.
int iFTS_SystemUnLoad() {
  if (!gS.loaded) return IFTS_ERR_NOT_LOADED;
  if (gS.cwsQuit != nullptr) gS.cwsQuit();
  gS.loaded = false;
  gS.stop = false;
  return DBKIT_OK;
}

bool iFTS_IsLoaded() { return gS.loaded; }
void iFTS_CharField_IsUtf8(bool utf8) { gS.charUtf8 = utf8; }
void iFTS_SetDelayIndexing(int level) { gS.delayLevel = level; }
void iFTS_SetFullIndexLimitRidCount(int n) { gS.fullLimit = n > 0 ? n : 500; }
void iFTS_SetSleepTime(int ms) { gS.sleepMs = ms > 0 ? ms : 0; }
// Only sets the flag and returns; FillIndex and the incremental run are the ones that look at it.
void iFTS_ImmediatelySTOP() { gS.stop = true; }
int iFTS_GetSleepTime() { return gS.sleepMs; }

// The particle list keeps duplicates and counts them, while the other three count a word once. For
// the thesaurus the number is that of the words, not of their synonyms.
int iFTS_DicWordCount(int category) {
  switch (category) {
    case IRS_DIC_CATEGORY_BASIC:
      return (int)gS.basic.size();
    case IRS_DIC_CATEGORY_NOISE:
      return (int)gS.noise.size();
    case IRS_DIC_CATEGORY_JOSA:
      return (int)gS.josa.size();
    case IRS_DIC_CATEGORY_THESAURUS:
      return (int)gS.thesaurus.size();
    default:
      return -1;
  }
}

int iFTS_AgentSystemChecking(iSQL* c, const char* file) {
  if (c == nullptr || file == nullptr) return DBKIT_ERR_ARG;
  std::string text;
  if (!DbKitReadPortFile(file, &text)) return DBKIT_OK;  // no file: the settings stay
  // The lines are read into a copy, so a bad line in the middle of the file leaves the settings in
  // use untouched.
  Settings next = gS;
  size_t at = 0;
  while (at <= text.size()) {
    size_t nl = text.find('\n', at);
    std::string line =
        DbKitTrim(text.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
    // Moving one past the end is what stops the loop, whose condition still admits the end itself.
    at = nl == std::string::npos ? text.size() + 1 : nl + 1;
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) return IFTS_ERR_DICFILE;
    std::string key = DbKitLower(DbKitTrim(line.substr(0, eq)));
    std::string val = DbKitTrim(line.substr(eq + 1));
    char* end = nullptr;
    long v = std::strtol(val.c_str(), &end, 10);
    // The whole value has to be a number of 0 or more: "20" passes, "20ms" and "-1" do not. The
    // empty value needs its own test, because strtol stops at the terminating zero there as well.
    if (val.empty() || *end != 0 || v < 0) return IFTS_ERR_DICFILE;
    if (key == "sleep_time")
      next.sleepMs = (int)v;
    else if (key == "delay_indexing")
      next.delayLevel = (int)v;
    else if (key == "full_index_limit")
      next.fullLimit = v > 0 ? (int)v : 500;
    else
      return IFTS_ERR_DICFILE;
  }
  gS.sleepMs = next.sleepMs;
  gS.delayLevel = next.delayLevel;
  gS.fullLimit = next.fullLimit;
  return DBKIT_OK;
}

// Adds to what is loaded; nothing here removes words. Text already indexed keeps the words it was
// cut into, and the delete trigger cuts the old text again to remove them, so dictionaries should
// be in place before indexing and a full run should follow a later change.
int iFTS_AddDicFile(iSQL* c, int category, const char* file) {
  if (c == nullptr || file == nullptr) return DBKIT_ERR_ARG;
  std::string text;
  if (!DbKitReadPortFile(file, &text)) return IFTS_ERR_DICFILE;
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    std::string line =
        DbKitTrim(text.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
    at = nl == std::string::npos ? text.size() : nl + 1;
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  switch (category) {
    case IRS_DIC_CATEGORY_BASIC:
      for (const std::string& l : lines) gS.basic.insert(DbKitLower(l));
      return DBKIT_OK;
    case IRS_DIC_CATEGORY_NOISE:
      for (const std::string& l : lines) gS.noise.insert(DbKitLower(l));
      return DBKIT_OK;
    case IRS_DIC_CATEGORY_JOSA:
      for (const std::string& l : lines) gS.josa.push_back(DbKitLower(l));
      // Sorted again after each file, because EmitWord takes the first ending that fits. Two
      // different endings of equal length cannot both fit one word, so their order does not
      // matter.
      std::sort(gS.josa.begin(), gS.josa.end(),
                [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
      return DBKIT_OK;
    case IRS_DIC_CATEGORY_THESAURUS:
      for (const std::string& l : lines) {
        size_t eq = l.find('=');
        // A line without "=" ends the load with an error, and the words of the lines before it
        // stay.
        if (eq == std::string::npos) return IFTS_ERR_DICFILE;
        std::string word = DbKitLower(DbKitTrim(l.substr(0, eq)));
        // Creates the entry or finds an existing one, so a second line for the same word adds its
        // synonyms to the first.
        std::vector<std::string>& syn = gS.thesaurus[word];
        std::string rest = l.substr(eq + 1);
        size_t p = 0;
        while (p <= rest.size()) {
          size_t comma = rest.find(',', p);
          std::string s =
              DbKitTrim(rest.substr(p, comma == std::string::npos ? std::string::npos : comma - p));
          if (!s.empty()) syn.push_back(s);
          p = comma == std::string::npos ? rest.size() + 1 : comma + 1;
        }
      }
      return DBKIT_OK;
    default:
      return DBKIT_ERR_ARG;
  }
}

// ---- Index script -----------------------------------------------------------------------------
namespace {

// Punctuation becomes a token of its own even without spaces: "ON docs(title,body)" gives ON,
// docs, (, title, a comma, body and ).
std::vector<std::string> ScriptTokens(const std::string& s) {
  std::vector<std::string> t;
  size_t i = 0;
  while (i < s.size()) {
    char ch = s[i];
    if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
      i++;
    } else if (ch == '(' || ch == ')' || ch == ',' || ch == ';') {
      t.push_back(std::string(1, ch));
      i++;
    } else {
      std::string w;
      while (i < s.size() && std::strchr(" \t\r\n(),;", s[i]) == nullptr) w += s[i++];
      t.push_back(w);
    }
  }
  return t;
}

bool Kw(const std::string& tok, const char* kw) { return DbKitLower(tok) == DbKitLower(kw); }

// Runs inside the transaction of iFTS_DoScript, which takes back the table and triggers when a
// later step fails.
int CreateIndex(iSQL* c, const std::string& name, const std::string& table,
                const std::vector<std::string>& cols, const std::string& group) {
  // The name may be four characters shorter than other names, to leave room for "fts_" in front of
  // it.
  if (!DbKitIsPlainName(name, DBKIT_NAME_MAX - 4) || !DbKitIsPlainName(table, DBKIT_NAME_MAX) ||
      !DbKitIsPlainName(group, DBKIT_NAME_MAX) || cols.empty())
    return IFTS_ERR_SCRIPT;
  for (const std::string& col : cols)
    if (!DbKitIsPlainName(col, DBKIT_COLUMN_MAX) || ColumnType(c, table, col) == 0)
      return IFTS_ERR_SCRIPT;
  std::string fts = "fts_" + name;
  std::string list = ColumnListSql(cols, "");
  std::string news = ColumnListSql(cols, "new."), olds = ColumnListSql(cols, "old.");
  // The FTS5 table keeps no copy of the text, and FTS5 does not follow changes of a content table,
  // hence the triggers. A 'delete' entry needs the old column values, because FTS5 cuts them again
  // to find the words to remove. An update is therefore a delete of the old values followed by an
  // insert of the new ones.
  std::string sql =
      "CREATE VIRTUAL TABLE " + Q(fts) + " USING fts5(" + list + ", content=" + Q(table) +
      ", content_rowid='rowid', tokenize='dbkit');"
      "CREATE TRIGGER " +
      Q(fts + "_ai") + " AFTER INSERT ON " + Q(table) + " BEGIN INSERT INTO " + Q(fts) +
      "(rowid, " + list + ") VALUES (new.rowid, " + news +
      "); END;"
      "CREATE TRIGGER " +
      Q(fts + "_ad") + " AFTER DELETE ON " + Q(table) + " BEGIN INSERT INTO " + Q(fts) + "(" +
      Q(fts) + ", rowid, " + list + ") VALUES ('delete', old.rowid, " + olds +
      "); END;"
      "CREATE TRIGGER " +
      Q(fts + "_au") + " AFTER UPDATE ON " + Q(table) + " BEGIN INSERT INTO " + Q(fts) + "(" +
      Q(fts) + ", rowid, " + list + ") VALUES ('delete', old.rowid, " + olds + "); INSERT INTO " +
      Q(fts) + "(rowid, " + list + ") VALUES (new.rowid, " + news + "); END;";
  int rc = sqlite3_exec(c->db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return DbKitCode(c, rc);
  int err = 0;
  int64_t rows = RowCount(c, table, &err);
  if (err != DBKIT_OK) return err;
  // A table with rows keeps (1, 0), so an incremental run asks for recovery. An empty table has
  // nothing to catch up on, and the triggers cover what comes later, so its index starts at the
  // current position.
  LSN at{1, 0};
  if (rows == 0) {
    err = CurrentLsn(c, &at);
    if (err != DBKIT_OK) return err;
  }
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(c->db,
                          "INSERT INTO sysirs_indexes(name, tablename, columns, groupname, "
                          "lsn_fno, lsn_offset) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                          -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    std::string colText;
    for (size_t i = 0; i < cols.size(); i++) colText += (i ? "," : "") + cols[i];
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, table.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, colText.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 4, group.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 5, at.File_No_);
    sqlite3_bind_int(st, 6, at.Offset_);
    rc = sqlite3_step(st);
    rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
  sqlite3_finalize(st);
  return DbKitCode(c, rc);
}

// The lookup ignores case, and the statements then use the spelling stored in the catalogue.
int DropIndex(iSQL* c, const std::string& name) {
  if (!DbKitIsPlainName(name, DBKIT_NAME_MAX - 4)) return IFTS_ERR_SCRIPT;
  std::vector<IndexRow> all;
  int r = LoadIndexes(c, &all);
  if (r != DBKIT_OK) return r;
  auto it = std::find_if(all.begin(), all.end(),
                         [&](const IndexRow& ix) { return SameName(name.c_str(), ix.name); });
  if (it == all.end()) return IFTS_ERR_NO_INDEX;
  std::string fts = "fts_" + it->name;
  // The triggers belong to the content table and would outlive the FTS5 table, making later writes
  // to the content table fail, so they are dropped by name.
  std::string sql = "DROP TRIGGER " + Q(fts + "_ai") + "; DROP TRIGGER " + Q(fts + "_ad") +
                    "; DROP TRIGGER " + Q(fts + "_au") + "; DROP TABLE " + Q(fts) +
                    "; DELETE FROM sysirs_indexes WHERE name = '" + it->name + "';";
  return DbKitCode(c, sqlite3_exec(c->db, sql.c_str(), nullptr, nullptr, nullptr));
}

}  // namespace

// All statements share one transaction: an error in the third undoes the first two as well.
int iFTS_DoScript(iSQL* c, const char* script, bool utf8) {
  if (c == nullptr || script == nullptr) return DBKIT_ERR_ARG;
  if (!gS.loaded) return IFTS_ERR_NOT_LOADED;
  std::string text = utf8 ? std::string(script) : Latin1ToUtf8(script);
  std::vector<std::string> t = ScriptTokens(text);
  int r = DbKitEnsureTransaction(c);
  if (r == DBKIT_OK) r = EnsureIndexCatalogue(c);
  size_t i = 0;
  while (r == DBKIT_OK && i < t.size()) {
    if (t[i] == ";") {
      i++;
      continue;
    }
    if (i + 2 < t.size() && Kw(t[i], "CREATE") && Kw(t[i + 1], "INDEX")) {
      // CREATE INDEX name ON table ( col , col ) [GROUP g] ;
      if (i + 5 >= t.size() || !Kw(t[i + 3], "ON") || t[i + 5] != "(") {
        r = IFTS_ERR_SCRIPT;
        break;
      }
      std::string name = t[i + 2], table = t[i + 4];
      std::vector<std::string> cols;
      size_t j = i + 6;
      for (;;) {
        if (j >= t.size()) break;
        // Takes whatever token comes next as a column. For "()" that is the closing parenthesis
        // itself; the test after the loop then finds none and reports a script error.
        cols.push_back(t[j++]);
        if (j < t.size() && t[j] == ",") {
          j++;
          continue;
        }
        break;
      }
      if (j >= t.size() || t[j] != ")") {
        r = IFTS_ERR_SCRIPT;
        break;
      }
      j++;
      // Without a GROUP clause the index forms a group under its own name.
      std::string group = name;
      if (j + 1 < t.size() && Kw(t[j], "GROUP")) {
        group = t[j + 1];
        j += 2;
      }
      if (j < t.size() && t[j] != ";") {
        r = IFTS_ERR_SCRIPT;
        break;
      }
      r = CreateIndex(c, name, table, cols, group);
      // Leaves i on the semicolon or at the end; the top of the loop skips the semicolon.
      i = j;
    } else if (i + 2 < t.size() && Kw(t[i], "DROP") && Kw(t[i + 1], "INDEX")) {
      if (i + 3 < t.size() && t[i + 3] != ";") {
        r = IFTS_ERR_SCRIPT;
        break;
      }
      r = DropIndex(c, t[i + 2]);
      i += 3;
    } else {
      r = IFTS_ERR_SCRIPT;
    }
  }
  return Finish(c, r);
}

// ---- Column lists and values ------------------------------------------------------------------
int iFTS_MakeColumnList(iSQL* c, const char* text, int* type, int* count, SDB_Col** cols) {
  if (c == nullptr || text == nullptr || type == nullptr || count == nullptr || cols == nullptr)
    return DBKIT_ERR_ARG;
  std::string s = DbKitTrim(text);
  size_t dot = s.find('.');
  if (dot == std::string::npos) return DBKIT_ERR_ARG;
  std::string table = DbKitTrim(s.substr(0, dot));
  std::vector<std::string> names = SplitColumns(s.substr(dot + 1));
  if (names.empty()) return DBKIT_ERR_ARG;
  if (table.size() > DBKIT_NAME_MAX) return DBKIT_ERR_TOOLONG;
  int r = DbKitEnsureTransaction(c);
  if (r != DBKIT_OK) return r;
  auto* out = static_cast<SDB_Col*>(std::calloc(names.size(), sizeof(SDB_Col)));
  if (out == nullptr) return DBKIT_ERR_NOMEM;
  int first = 0;
  for (size_t i = 0; i < names.size(); i++) {
    // Checked before copying, since the name and its ending zero go into a fixed array.
    if (names[i].size() > DBKIT_COLUMN_MAX) {
      std::free(out);
      return DBKIT_ERR_TOOLONG;
    }
    int t = ColumnType(c, table, names[i]);
    if (t == 0) {
      std::free(out);
      return DBKIT_ERR_NOTFOUND;
    }
    if (i == 0) first = t;
    std::memcpy(out[i].table, table.c_str(), table.size() + 1);
    std::memcpy(out[i].name, names[i].c_str(), names[i].size() + 1);
  }
  *type = first;
  *count = (int)names.size();
  *cols = out;
  return DBKIT_OK;
}

void iFTS_FreeColumnList(SDB_Col* cols) { std::free(cols); }

// Numbers are read from the trimmed text and must use all of it, so "12abc" is refused; text is
// copied as given, spaces included. The type is set last, so a failed call leaves a zeroed value.
int iFTS_MakeValue(int type, const char* text, DB_VALUE16* out) {
  if (text == nullptr || out == nullptr) return DBKIT_ERR_ARG;
  std::memset(out, 0, sizeof(*out));
  std::string s = DbKitTrim(text);
  char* end = nullptr;
  switch (type) {
    case DBKIT_TYPE_INT:
      out->u.i = std::strtoll(s.c_str(), &end, 10);
      if (s.empty() || *end != 0) return DBKIT_ERR_ARG;
      break;
    case DBKIT_TYPE_REAL:
      out->u.d = std::strtod(s.c_str(), &end);
      if (s.empty() || *end != 0) return DBKIT_ERR_ARG;
      break;
    case DBKIT_TYPE_TEXT:
      out->u.text = static_cast<char*>(std::malloc(std::strlen(text) + 1));
      if (out->u.text == nullptr) return DBKIT_ERR_NOMEM;
      std::memcpy(out->u.text, text, std::strlen(text) + 1);
      out->length = (int32_t)std::strlen(text);
      break;
    default:
      return DBKIT_ERR_ARG;
  }
  out->type = type;
  return DBKIT_OK;
}

void iFTS_FreeValue(DB_VALUE16* v) {
  if (v == nullptr) return;
  if (v->type == DBKIT_TYPE_TEXT) std::free(v->u.text);
  // Clearing the type and pointer makes a second call on the same value free nothing.
  std::memset(v, 0, sizeof(*v));
}

// ---- Searching
// -------------------------------------------------------------------------------------
struct IFTS_SEARCH {
  // Borrowed, not owned: releasing the handle leaves the connection open, and the connection has
  // to outlive the handle's searches.
  iSQL* db = nullptr;
  struct Hit {
    std::string table;
    int64_t rid;
  };
  std::map<std::string, std::vector<Hit>> hits;  // by lower-cased group ("" single)
  // Tells "no search yet", which is an error when results are read, from a search that found
  // nothing.
  bool ran = false;
  // Set by iFTS_GetResultRid and read by iFTS_GetTableOfHit, so the two belong together in that
  // order.
  std::string lastTable;
};

namespace {

int BindValue(sqlite3_stmt* st, int at, const DB_VALUE16* v) {
  switch (v->type) {
    case DBKIT_TYPE_INT:
      return sqlite3_bind_int64(st, at, v->u.i);
    case DBKIT_TYPE_REAL:
      return sqlite3_bind_double(st, at, v->u.d);
    case DBKIT_TYPE_TEXT:
      return sqlite3_bind_text(st, at, v->u.text, -1, SQLITE_TRANSIENT);
    default:
      // A value without a known type is bound as NULL, and a BETWEEN with a NULL limit is never
      // true, so such a range finds nothing.
      return sqlite3_bind_null(st, at);
  }
}

// An empty table name in an option column means that it applies to any table.
bool ForTable(const SDB_Col& col, const std::string& table) {
  return col.table[0] == 0 || SameName(col.table, table);
}

// Builds and runs one SELECT for one index and appends its hits. Option columns of another table
// are skipped, so one option can serve a group whose indexes lie over different tables.
int SearchIndex(IFTS_SEARCH* s, const IndexRow& ix, const std::string& match,
                const IFTS_GROUP_OPTION* opt, std::vector<IFTS_SEARCH::Hit>* out) {
  std::string fts = Q("fts_" + ix.name);
  // With the table's own name on the left of MATCH, all indexed columns are searched.
  std::string where = fts + " MATCH ?1";
  bool range = false;
  if (opt && opt->range && opt->range->nCols > 0 && opt->range->from && opt->range->to &&
      ForTable(opt->range->cols[0], ix.table)) {
    where += " AND t." + Q(opt->range->cols[0].name) + " BETWEEN ?2 AND ?3";
    range = true;
  }
  std::string group;
  // The chosen columns become a GROUP BY, which returns one record for each distinct combination
  // of their values.
  if (opt && opt->distinct)
    for (int i = 0; i < opt->distinct->nCols; i++)
      if (ForTable(opt->distinct->cols[i], ix.table))
        group += (group.empty() ? "" : ", ") + std::string("t.") + Q(opt->distinct->cols[i].name);
  std::string order;
  if (opt && opt->sort && opt->sort->byColumns) {
    for (int i = 0; i < opt->sort->nCols; i++)
      if (ForTable(opt->sort->cols[i], ix.table))
        order += (order.empty() ? "" : ", ") + std::string("t.") + Q(opt->sort->cols[i].name) +
                 (opt->sort->ascending ? " ASC" : " DESC");
  }
  // FTS5 gives better matches a lower rank, so ascending order puts the best first; with grouping,
  // the best rank in a group decides its place.
  if (order.empty()) order = group.empty() ? fts + ".rank" : "min(" + fts + ".rank)";
  // Record ids break ties and follow the direction of the column sort. When none of the sort
  // columns belongs to this table, the order has fallen back to rank and ties stay ascending. A
  // column called rank is written t."rank", so the search for .rank does not mistake it.
  if (opt && opt->sort && opt->sort->byColumns && !opt->sort->ascending &&
      order.find(".rank") == std::string::npos)
    order += ", t.rowid DESC";
  else
    order += ", t.rowid";
  // The join to the content table lets range, distinct and sort use columns that are not in the
  // index. Without options it reads, for index ix over docs: SELECT t.rowid FROM "fts_ix" JOIN
  // "docs" AS t ON t.rowid = "fts_ix".rowid WHERE "fts_ix" MATCH ?1 ORDER BY "fts_ix".rank,
  // t.rowid.
  std::string sql = "SELECT t.rowid FROM " + fts + " JOIN " + Q(ix.table) +
                    " AS t ON t.rowid = " + fts + ".rowid WHERE " + where +
                    (group.empty() ? "" : " GROUP BY " + group) + " ORDER BY " + order;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(s->db->db, sql.c_str(), -1, &st, nullptr);
  if (rc != SQLITE_OK) return DbKitCode(s->db, rc);
  sqlite3_bind_text(st, 1, match.c_str(), -1, SQLITE_TRANSIENT);
  // Parameters 2 and 3 exist in the statement only when the range was added.
  if (range) {
    BindValue(st, 2, opt->range->from);
    BindValue(st, 3, opt->range->to);
  }
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    out->push_back({ix.table, sqlite3_column_int64(st, 0)});
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? DBKIT_OK : DbKitCode(s->db, rc);
}

}  // namespace

int iFTS_Initiate(iSQL* c) {
  if (c == nullptr) return DBKIT_ERR_ARG;
  if (!gS.loaded) return IFTS_ERR_NOT_LOADED;
  return DbKitFtsRegister(c);
}

int iFTS_Terminate(iSQL* c) { return c == nullptr ? DBKIT_ERR_ARG : DBKIT_OK; }

IFTS_SEARCH* iFTS_GetSearchHandle(iSQL* c, int* err) {
  int dummy = 0;
  // A caller that wants no error code may pass null; the code then goes to a local variable.
  if (err == nullptr) err = &dummy;
  if (c == nullptr) {
    *err = DBKIT_ERR_ARG;
    return nullptr;
  }
  auto* s = new IFTS_SEARCH;
  s->db = c;
  *err = DBKIT_OK;
  return s;
}

void iFTS_ReleaseSearchHandle(IFTS_SEARCH* s) { delete s; }

// Returns the total number of hits or an error code. The query is checked before the old hits are
// cleared, so a malformed query leaves the previous results readable.
int iFTS_Search(IFTS_SEARCH* s, const char* query, bool utf8, int mode,
                const IFTS_GROUP_OPTION* options, int nOptions) {
  if (s == nullptr || query == nullptr) return DBKIT_ERR_ARG;
  if (!gS.loaded) return IFTS_ERR_NOT_LOADED;
  std::string q = utf8 ? std::string(query) : Latin1ToUtf8(query);
  std::string match;
  int r = BuildMatch(q, &match);
  if (r != DBKIT_OK) return r;
  std::vector<IndexRow> all;
  r = LoadIndexes(s->db, &all);
  if (r != DBKIT_OK) return r;
  s->hits.clear();
  s->ran = true;
  int total = 0;
  for (const IndexRow& ix : all) {
    // In group mode indexes of the same group share one list, otherwise all share the list under
    // "". Hits are sorted within each index and appended in catalogue order, not merged by rank
    // across indexes.
    std::string key = mode == IFTS_RESULT_GROUP ? DbKitLower(ix.group) : std::string();
    const IFTS_GROUP_OPTION* opt = nullptr;
    for (int i = 0; i < nOptions; i++) {
      bool match = mode == IFTS_RESULT_GROUP ? SameName(options[i].group, ix.group)
                                             : options[i].group == nullptr;
      // The first fitting option wins; later ones for the same group are ignored.
      if (match && opt == nullptr) opt = &options[i];
    }
    // Creates the list even when nothing is found.
    std::vector<IFTS_SEARCH::Hit>& into = s->hits[key];
    if (match.empty()) continue;  // only noise words: nothing matches
    r = SearchIndex(s, ix, match, opt, &into);
    if (r != DBKIT_OK) return r;
  }
  for (auto& [g, v] : s->hits) total += (int)v.size();
  return total;
}

int iFTS_GetResultCount(IFTS_SEARCH* s, const char* group) {
  if (s == nullptr) return DBKIT_ERR_ARG;
  if (!s->ran) return DBKIT_ERR_STATE;
  // A null group reads the single list. A group that is not in the results counts as 0 hits and
  // not as an error.
  auto it = s->hits.find(group ? DbKitLower(group) : std::string());
  return it == s->hits.end() ? 0 : (int)it->second.size();
}

int iFTS_GetResultRid(IFTS_SEARCH* s, const char* group, int offset, int64_t* rid) {
  if (s == nullptr || rid == nullptr) return DBKIT_ERR_ARG;
  if (!s->ran) return DBKIT_ERR_STATE;
  auto it = s->hits.find(group ? DbKitLower(group) : std::string());
  // Offsets start at 0: with 3 hits, 0 to 2 are valid.
  if (it == s->hits.end() || offset < 0 || offset >= (int)it->second.size()) return IFTS_ERR_NO_HIT;
  *rid = it->second[(size_t)offset].rid;
  s->lastTable = it->second[(size_t)offset].table;
  return DBKIT_OK;
}

int iFTS_GetTableOfHit(IFTS_SEARCH* s, char* table, size_t size) {
  if (s == nullptr || table == nullptr || size == 0) return DBKIT_ERR_ARG;
  if (s->lastTable.empty()) return DBKIT_ERR_NOTFOUND;
  // The ending zero needs room too: "docs" takes a buffer of 5 bytes.
  if (s->lastTable.size() + 1 > size) return DBKIT_ERR_TOOLONG;
  std::memcpy(table, s->lastTable.c_str(), s->lastTable.size() + 1);
  return DBKIT_OK;
}

// ---- Index runs
// -------------------------------------------------------------------------------------
int DB_GetFirstUnindexedLSN(iSQL* c, LSN* out) {
  if (c == nullptr || out == nullptr) return DBKIT_ERR_ARG;
  std::vector<IndexRow> all;
  int r = LoadIndexes(c, &all);
  if (r != DBKIT_OK) return r;
  LSN cur;
  r = DB_GetCurrentLSN(c, &cur);
  if (r != DBKIT_OK) return r;
  int64_t low = DB_LSNToCommits(cur);
  for (const IndexRow& ix : all) low = std::min(low, DB_LSNToCommits(LSN{ix.fno, ix.off}));
  *out = DB_CommitsToLSN(low);
  return DBKIT_OK;
}

// All indexes are filled in one transaction, so a failure or stop in a later index also undoes the
// earlier ones.
int iFTS_FullIndexing(iSQL* c) {
  if (c == nullptr) return DBKIT_ERR_ARG;
  std::vector<IndexRow> all;
  int r = LoadIndexes(c, &all);
  for (size_t i = 0; r == DBKIT_OK && i < all.size(); i++) {
    r = FillIndex(c, all[i]);
    LSN at;
    if (r == DBKIT_OK) r = CurrentLsn(c, &at);
    // The position is written only after the fill has succeeded, so a failed fill is not recorded
    // as indexed.
    if (r == DBKIT_OK) r = SetIndexLsn(c, all[i].name, at);
  }
  return Finish(c, r);
}

int iFTS_IncrementalIndexing(iSQL* c, const LSN* upTo) {
  if (c == nullptr) return DBKIT_ERR_ARG;
  std::vector<IndexRow> all;
  int r = LoadIndexes(c, &all);
  LSN cur{1, 0};
  if (r == DBKIT_OK) r = CurrentLsn(c, &cur);
  int64_t target = DB_LSNToCommits(cur);
  // The target is capped by the current position, so a caller cannot mark an index as ahead of the
  // log.
  if (upTo != nullptr) target = std::min(target, DB_LSNToCommits(*upTo));
  for (size_t i = 0; r == DBKIT_OK && i < all.size(); i++) {
    const IndexRow& ix = all[i];
    if (NeverIndexed(ix)) {
      int err = 0;
      int64_t rows = RowCount(c, ix.table, &err);
      if (err != DBKIT_OK)
        r = err;
      else if (rows > 0)
        r = IFTS_ERR_NEED_RECOVERY;
      else
        r = SetIndexLsn(c, ix.name, DB_CommitsToLSN(target));
      continue;
    }
    // Triggers keep a built index in step with every committed change: the
    // run confirms it up to the target.
    if (DB_LSNToCommits(LSN{ix.fno, ix.off}) < target)
      r = SetIndexLsn(c, ix.name, DB_CommitsToLSN(target));
    if (gS.stop) {
      gS.stop = false;
      r = IFTS_ERR_STOPPED;
    }
  }
  return Finish(c, r);
}

// Empties the indexes but leaves the content tables and the catalogue entries. The position (1, 0)
// makes them count as never indexed again.
int iFTS_ClearIndexing(iSQL* c) {
  if (c == nullptr) return DBKIT_ERR_ARG;
  std::vector<IndexRow> all;
  int r = LoadIndexes(c, &all);
  for (size_t i = 0; r == DBKIT_OK && i < all.size(); i++) {
    std::string fts = Q("fts_" + all[i].name);
    int rc =
        sqlite3_exec(c->db, ("INSERT INTO " + fts + "(" + fts + ") VALUES('delete-all')").c_str(),
                     nullptr, nullptr, nullptr);
    r = rc == SQLITE_OK ? SetIndexLsn(c, all[i].name, LSN{1, 0}) : DbKitCode(c, rc);
  }
  return Finish(c, r);
}

int iFTS_RebuildIndex(iSQL* c, const char* group, const char* index) {
  if (c == nullptr || group == nullptr || index == nullptr) return DBKIT_ERR_ARG;
  std::vector<IndexRow> all;
  int r = LoadIndexes(c, &all);
  if (r != DBKIT_OK) return Finish(c, r);
  for (const IndexRow& ix : all) {
    // Index and group both have to fit. Index names are unique regardless of case, so the first
    // fit is the only one and the function returns from inside the loop.
    if (!SameName(index, ix.name) || !SameName(group, ix.group)) continue;
    r = FillIndex(c, ix);
    LSN at;
    if (r == DBKIT_OK) r = CurrentLsn(c, &at);
    if (r == DBKIT_OK) r = SetIndexLsn(c, ix.name, at);
    return Finish(c, r);
  }
  // Ends the transaction that LoadIndexes opened, even though nothing was changed.
  return Finish(c, IFTS_ERR_NO_INDEX);
}

// 'optimize' changes how the index is stored, not what it finds, so the recorded positions stay as
// they are.
int iFTS_TruncateTemporaryIndex(iSQL* c) {
  if (c == nullptr) return DBKIT_ERR_ARG;
  std::vector<IndexRow> all;
  int r = LoadIndexes(c, &all);
  if (r == DBKIT_OK && all.empty()) r = IFTS_ERR_NO_TEMP_INDEX;
  // The segments FTS5 wrote since the last merge are the temporary index:
  // merging them into one leaves nothing temporary.
  for (size_t i = 0; r == DBKIT_OK && i < all.size(); i++) {
    std::string fts = Q("fts_" + all[i].name);
    r = DbKitCode(
        c, sqlite3_exec(c->db, ("INSERT INTO " + fts + "(" + fts + ") VALUES('optimize')").c_str(),
                        nullptr, nullptr, nullptr));
  }
  if (r == IFTS_ERR_NO_TEMP_INDEX) {
    DB_Rollback(c);
    return r;
  }
  return Finish(c, r);
}
