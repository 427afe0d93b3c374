// Bound statements, row images, transactions and index cursors of the
// database kit (see DbKitRecord.h), over the kit's cursor statements.
//
// The column kind of a value comes from the declared type of its table
// column (the engine keeps it); national text is kept as UTF-8 text and
// handed over as UCS-2, dates are kept as "YYYY-MM-DD" text.
//
// Relies on SQLite, the kit's connections (DbKitConn.cpp) and its dialect
// (DbKitDialect.cpp).
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DbKitInternal.h"
#include "dbkit/DbKitRecord.h"

namespace {

// ---- Column kinds ----

enum Kind { K_TINY, K_SHORT, K_INT, K_BIGINT, K_REAL, K_CHAR, K_VARCHAR, K_NCHAR, K_DATE, K_OTHER };

struct ColKind {
  Kind kind = K_OTHER;
  int n = 0;  // declared length of text kinds
};

std::string Lower(const char* s) {
  std::string r = s != nullptr ? s : "";
  for (char& c : r) c = (char)std::tolower((unsigned char)c);
  return r;
}

ColKind KindOf(const char* decl) {
  ColKind k;
  std::string d = Lower(decl);
  int n = 0;
  size_t p = d.find('(');
  if (p != std::string::npos) n = std::atoi(d.c_str() + p + 1);
  std::string base = d.substr(0, p);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  k.n = n;
  if (base == "tinyint")
    k.kind = K_TINY;
  else if (base == "smallint")
    k.kind = K_SHORT;
  else if (base == "int" || base == "integer")
    k.kind = K_INT;
  else if (base == "bigint")
    k.kind = K_BIGINT;
  else if (base == "real" || base == "double" || base == "float")
    k.kind = K_REAL;
  else if (base == "char")
    k.kind = K_CHAR;
  else if (base == "varchar")
    k.kind = K_VARCHAR;
  else if (base == "nchar" || base == "nvarchar")
    k.kind = K_NCHAR;
  else if (base == "datetime" || base == "date")
    k.kind = K_DATE;
  return k;
}

// Width and alignment of a column in a row image.
int Width(const ColKind& k) {
  switch (k.kind) {
    case K_TINY:
      return 1;
    case K_SHORT:
      return 2;
    case K_INT:
      return 4;
    case K_BIGINT:
    case K_REAL:
    case K_DATE:
      return 8;
    case K_CHAR:
      return k.n;
    case K_VARCHAR:
      return k.n + 1;
    case K_NCHAR:
      return 2 * k.n + 2;
    default:
      return 8;
  }
}
int Align(const ColKind& k) {
  switch (k.kind) {
    case K_SHORT:
    case K_NCHAR:
      return 2;
    case K_INT:
      return 4;
    case K_BIGINT:
    case K_REAL:
    case K_DATE:
    case K_OTHER:
      return 8;
    default:
      return 1;
  }
}

// ---- Text forms ----

std::string Ucs2ToUtf8(const uint16_t* u, size_t max) {
  std::string r;
  for (size_t i = 0; i < max && u[i] != 0; i++) {
    unsigned c = u[i];
    if (c < 0x80) {
      r += (char)c;
    } else if (c < 0x800) {
      r += (char)(0xC0 | (c >> 6));
      r += (char)(0x80 | (c & 0x3F));
    } else {
      r += (char)(0xE0 | (c >> 12));
      r += (char)(0x80 | ((c >> 6) & 0x3F));
      r += (char)(0x80 | (c & 0x3F));
    }
  }
  return r;
}

// UCS-2 units of a UTF-8 text (characters beyond the 16-bit range become
// U+FFFD, broken sequences are taken byte by byte).
std::vector<uint16_t> Utf8ToUcs2(const char* s, size_t n) {
  std::vector<uint16_t> r;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  size_t i = 0;
  while (i < n) {
    unsigned c = p[i];
    if (c < 0x80) {
      r.push_back((uint16_t)c);
      i++;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < n) {
      r.push_back((uint16_t)(((c & 0x1F) << 6) | (p[i + 1] & 0x3F)));
      i += 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < n) {
      r.push_back((uint16_t)(((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F)));
      i += 3;
    } else if ((c & 0xF8) == 0xF0 && i + 3 < n) {
      r.push_back(0xFFFD);
      i += 4;
    } else {
      r.push_back((uint16_t)c);
      i++;
    }
  }
  return r;
}

int Bcd(int v) { return ((v / 10) << 4) | (v % 10); }
int FromBcd(unsigned char b) { return (b >> 4) * 10 + (b & 0x0F); }

// "YYYY-MM-DD[ hh:mm:ss]" of a text; false when it is not a date.
bool ParseDate(const char* t, int v[6]) {
  for (int k = 0; k < 6; k++) v[k] = 0;
  if (t == nullptr || std::strlen(t) < 10 || t[4] != '-' || t[7] != '-') return false;
  v[0] = std::atoi(std::string(t, 4).c_str());
  v[1] = std::atoi(std::string(t + 5, 2).c_str());
  v[2] = std::atoi(std::string(t + 8, 2).c_str());
  if (std::strlen(t) >= 19) {
    v[3] = std::atoi(std::string(t + 11, 2).c_str());
    v[4] = std::atoi(std::string(t + 14, 2).c_str());
    v[5] = std::atoi(std::string(t + 17, 2).c_str());
  }
  return true;
}

std::string DateText(int y, int m, int d, int hh, int mm, int ss) {
  char b[80];  // room for six full-range ints
  if (hh == 0 && mm == 0 && ss == 0)
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, d);
  else
    std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, hh, mm, ss);
  return b;
}

int64_t ReadLe(const unsigned char* p, int n) {
  uint64_t v = 0;
  for (int k = n - 1; k >= 0; k--) v = (v << 8) | p[k];
  if (n < 8 && (v >> (8 * n - 1)) & 1) v |= ~uint64_t(0) << (8 * n);  // sign
  return (int64_t)v;
}
void WriteLe(unsigned char* p, int n, int64_t v) {
  for (int k = 0; k < n; k++) p[k] = (unsigned char)((uint64_t)v >> (8 * k));
}

// ---- Prepared text with the dialect ----

iSQL_STMT* PrepareDialect(iSQL* db, const char* sql, int* err) {
  *err = DbKitEnsureDialect(db);
  if (*err != DBKIT_OK) return nullptr;
  char* text = nullptr;
  bool sequences = false;
  if (!DbKitTranslate(sql, true, &text, &sequences)) {
    *err = DBKIT_ERR_SQL;
    return nullptr;
  }
  if (sequences && (*err = DbKitEnsureSequences(db)) != DBKIT_OK) {
    DbKitFreeText(text);
    return nullptr;
  }
  iSQL_STMT* st = iSQL_Prepare(db, text, err);
  DbKitFreeText(text);
  if (st != nullptr) return st;
  // An index the engine cannot use for this statement: its own plan.
  if (!DbKitTranslate(sql, false, &text)) return nullptr;
  st = iSQL_Prepare(db, text, err);
  DbKitFreeText(text);
  return st;
}

// ---- Row image layout ----

struct Column {
  std::string name;
  ColKind kind;
  int offset = 0;
  int width = 0;
};

bool Layout(iSQL* db, const char* table, std::vector<Column>* cols, int* size, int* err) {
  cols->clear();
  *size = 0;
  if (db == nullptr || table == nullptr || !DbKitIsPlainName(table, 64)) {
    *err = DBKIT_ERR_ARG;
    return false;
  }
  std::string sql = std::string("PRAGMA table_info(") + table + ")";
  iSQL_STMT* st = iSQL_Prepare(db, sql.c_str(), err);
  if (st == nullptr) return false;
  int off = 0;
  while (iSQL_Step(st) == DBKIT_ROW) {
    Column c;
    c.name = iSQL_ColumnText(st, 1) != nullptr ? iSQL_ColumnText(st, 1) : "";
    c.kind = KindOf(iSQL_ColumnText(st, 2));
    int a = Align(c.kind);
    off = (off + a - 1) / a * a;
    c.offset = off;
    c.width = Width(c.kind);
    off += c.width;
    cols->push_back(c);
  }
  iSQL_Finalize(st);
  if (cols->empty()) {
    *err = DBKIT_ERR_NOTFOUND;
    return false;
  }
  *size = off;
  *err = DBKIT_OK;
  return true;
}

// Binds the column values of an image as parameters first .. first+n-1.
int BindImage(iSQL_STMT* st, const std::vector<Column>& cols, const unsigned char* img, int first) {
  for (size_t k = 0; k < cols.size(); k++) {
    const Column& c = cols[k];
    const unsigned char* p = img + c.offset;
    int param = first + (int)k;
    int rc = DBKIT_OK;
    switch (c.kind.kind) {
      case K_TINY:
        rc = iSQL_BindInt64(st, param, (int8_t)p[0]);
        break;
      case K_SHORT:
        rc = iSQL_BindInt64(st, param, ReadLe(p, 2));
        break;
      case K_INT:
        rc = iSQL_BindInt64(st, param, ReadLe(p, 4));
        break;
      case K_BIGINT:
        rc = iSQL_BindInt64(st, param, ReadLe(p, 8));
        break;
      case K_REAL: {
        double d;
        std::memcpy(&d, p, 8);
        rc = iSQL_BindDouble(st, param, d);
        break;
      }
      case K_CHAR:
      case K_VARCHAR: {
        size_t n = strnlen(reinterpret_cast<const char*>(p),
                           (size_t)(c.kind.kind == K_CHAR ? c.width : c.width - 1));
        rc = iSQL_BindText(st, param, reinterpret_cast<const char*>(p), (int)n);
        break;
      }
      case K_NCHAR: {
        std::vector<uint16_t> u((size_t)c.width / 2);
        for (size_t i = 0; i < u.size(); i++) u[i] = (uint16_t)(p[2 * i] | (p[2 * i + 1] << 8));
        std::string t = Ucs2ToUtf8(u.data(), u.size());
        rc = iSQL_BindText(st, param, t.c_str(), (int)t.size());
        break;
      }
      case K_DATE: {
        bool zero = true;
        for (int i = 0; i < 8; i++) zero = zero && p[i] == 0;
        if (zero) {
          rc = iSQL_BindNull(st, param);
        } else {
          std::string t = DateText(FromBcd(p[0]) * 100 + FromBcd(p[1]), FromBcd(p[2]),
                                   FromBcd(p[3]), FromBcd(p[4]), FromBcd(p[5]), FromBcd(p[6]));
          rc = iSQL_BindText(st, param, t.c_str(), (int)t.size());
        }
        break;
      }
      default:
        rc = iSQL_BindBlob(st, param, p, c.width);
        break;
    }
    if (rc != DBKIT_OK) return rc;
  }
  return DBKIT_OK;
}

// Fills an image from the current row of a select of every column (after
// `skip` leading result columns).
void RowToImage(iSQL_STMT* st, const std::vector<Column>& cols, unsigned char* img, int skip) {
  for (size_t k = 0; k < cols.size(); k++) {
    const Column& c = cols[k];
    unsigned char* p = img + c.offset;
    std::memset(p, 0, (size_t)c.width);
    int col = skip + (int)k;
    if (iSQL_ColumnType(st, col) == DBKIT_TYPE_NULL) continue;
    switch (c.kind.kind) {
      case K_TINY:
        p[0] = (unsigned char)(int8_t)iSQL_ColumnInt64(st, col);
        break;
      case K_SHORT:
        WriteLe(p, 2, iSQL_ColumnInt64(st, col));
        break;
      case K_INT:
        WriteLe(p, 4, iSQL_ColumnInt64(st, col));
        break;
      case K_BIGINT:
        WriteLe(p, 8, iSQL_ColumnInt64(st, col));
        break;
      case K_REAL: {
        double d = iSQL_ColumnDouble(st, col);
        std::memcpy(p, &d, 8);
        break;
      }
      case K_CHAR:
      case K_VARCHAR: {
        const char* t = iSQL_ColumnText(st, col);
        size_t cap = (size_t)(c.kind.kind == K_CHAR ? c.width : c.width - 1);
        size_t n = std::min(std::strlen(t), cap);
        std::memcpy(p, t, n);
        break;
      }
      case K_NCHAR: {
        const char* t = iSQL_ColumnText(st, col);
        std::vector<uint16_t> u = Utf8ToUcs2(t, std::strlen(t));
        size_t cap = (size_t)c.width / 2 - 1;
        for (size_t i = 0; i < u.size() && i < cap; i++) WriteLe(p + 2 * i, 2, u[i]);
        break;
      }
      case K_DATE: {
        int v[6];
        if (ParseDate(iSQL_ColumnText(st, col), v)) {
          p[0] = (unsigned char)Bcd(v[0] / 100);
          p[1] = (unsigned char)Bcd(v[0] % 100);
          for (int i = 1; i < 6; i++) p[i + 1] = (unsigned char)Bcd(v[i] % 100);
        }
        break;
      }
      default: {
        int n = std::min(iSQL_ColumnBytes(st, col), c.width);
        const char* t = iSQL_ColumnText(st, col);
        if (t != nullptr) std::memcpy(p, t, (size_t)n);
        break;
      }
    }
  }
}

int InsertImage(iSQL* db, const char* table, const std::vector<Column>& cols, const void* img) {
  std::string sql = std::string("INSERT INTO ") + table + " (";
  std::string vals;
  for (size_t k = 0; k < cols.size(); k++) {
    sql += (k ? ", \"" : "\"") + cols[k].name + "\"";
    vals += k ? ", ?" : "?";
  }
  sql += ") VALUES (" + vals + ")";
  int err = 0;
  iSQL_STMT* st = iSQL_Prepare(db, sql.c_str(), &err);
  if (st == nullptr) return err;
  int rc = BindImage(st, cols, static_cast<const unsigned char*>(img), 1);
  if (rc == DBKIT_OK) rc = iSQL_Step(st) == DBKIT_DONE ? DBKIT_OK : DbKitCode(db, SQLITE_ERROR);
  iSQL_Finalize(st);
  return rc;
}

}  // namespace

// ---- Bound statements ----

struct iSQL_RES {
  iSQL_BSTMT* owner = nullptr;
  struct Cell {
    int type = DBKIT_TYPE_NULL;
    int64_t i = 0;
    double d = 0;
    std::string bytes;
  };
  std::vector<std::vector<Cell>> rows;
  size_t cursor = 0;
};

struct iSQL_BSTMT {
  iSQL* db = nullptr;
  iSQL_STMT* st = nullptr;
  struct Slot {
    unsigned long length = 0;
    int isNull = 1;
    std::vector<unsigned char> buf;
    ColKind kind;
    bool declared = false;
  };
  std::vector<Slot> pslots, rslots;
  std::vector<iSQL_BIND> pbind, rbind;
  iSQL_RES* res = nullptr;
  std::vector<std::vector<iSQL_RES::Cell>> pending;
  int affected = 0;
  int lastErr = 0;
};

namespace {

// The kind a bound buffer is read and written as: the fixed-length and
// decimal kinds as their varying twins.
int VaryingKind(int type) {
  switch (type) {
    case DBKIT_BUF_CHAR:
    case DBKIT_BUF_DECIMAL:
      return DBKIT_BUF_STRING;
    case DBKIT_BUF_NCHAR:
      return DBKIT_BUF_NSTRING;
    case DBKIT_BUF_TIMESTAMP:
      return DBKIT_BUF_DATE;
    default:
      return type;
  }
}

void MakeBind(iSQL_BSTMT::Slot& s, iSQL_BIND* b, int type, unsigned long size) {
  s.buf.assign(size, 0);
  b->pLength = &s.length;
  b->pIsNull = &s.isNull;
  b->bufferType = type;
  b->bufferLength = size;
  b->pBuffer = s.buf.data();
}

int BindParam(iSQL_BSTMT* s, int k) {
  const iSQL_BIND& b = s->pbind[(size_t)k];
  int p = k + 1;
  if (*b.pIsNull) return iSQL_BindNull(s->st, p);
  const unsigned char* buf = static_cast<const unsigned char*>(b.pBuffer);
  switch (VaryingKind(b.bufferType)) {
    case DBKIT_BUF_NULL:
      return iSQL_BindNull(s->st, p);
    case DBKIT_BUF_TINY:
      return iSQL_BindInt64(s->st, p, (int8_t)buf[0]);
    case DBKIT_BUF_SHORT:
      return iSQL_BindInt64(s->st, p, ReadLe(buf, 2));
    case DBKIT_BUF_LONG:
      return iSQL_BindInt64(s->st, p, ReadLe(buf, 4));
    case DBKIT_BUF_LONGLONG:
      return iSQL_BindInt64(s->st, p, ReadLe(buf, 8));
    case DBKIT_BUF_FLOAT: {
      float f;
      std::memcpy(&f, buf, 4);
      return iSQL_BindDouble(s->st, p, f);
    }
    case DBKIT_BUF_DOUBLE: {
      double d;
      std::memcpy(&d, buf, 8);
      return iSQL_BindDouble(s->st, p, d);
    }
    case DBKIT_BUF_STRING: {
      size_t n = *b.pLength > 0 ? std::min<size_t>(*b.pLength, b.bufferLength)
                                : strnlen(reinterpret_cast<const char*>(buf), b.bufferLength);
      return iSQL_BindText(s->st, p, reinterpret_cast<const char*>(buf), (int)n);
    }
    case DBKIT_BUF_NSTRING: {
      size_t units =
          (*b.pLength > 0 ? std::min<size_t>(*b.pLength, b.bufferLength) : b.bufferLength) / 2;
      std::vector<uint16_t> u(units);
      for (size_t i = 0; i < units; i++) u[i] = (uint16_t)(buf[2 * i] | (buf[2 * i + 1] << 8));
      std::string t = Ucs2ToUtf8(u.data(), units);
      return iSQL_BindText(s->st, p, t.c_str(), (int)t.size());
    }
    case DBKIT_BUF_DATE: {
      DbKitDate d;
      std::memcpy(&d, buf, sizeof d);
      std::string t = DateText(d.year, d.month, d.day, d.hour, d.minute, d.second);
      return iSQL_BindText(s->st, p, t.c_str(), (int)t.size());
    }
    default:
      return iSQL_BindBlob(s->st, p, buf, (int)std::min<size_t>(*b.pLength, b.bufferLength));
  }
}

// Fills result slot k from a stored cell.
void FillResult(iSQL_BSTMT* s, size_t k, const iSQL_RES::Cell& c) {
  iSQL_BSTMT::Slot& slot = s->rslots[k];
  iSQL_BIND& b = s->rbind[k];
  std::fill(slot.buf.begin(), slot.buf.end(), 0);
  slot.length = 0;
  slot.isNull = c.type == DBKIT_TYPE_NULL;
  if (!slot.declared)
    b.bufferType = c.type == DBKIT_TYPE_INT    ? DBKIT_BUF_LONGLONG
                   : c.type == DBKIT_TYPE_REAL ? DBKIT_BUF_DOUBLE
                   : c.type == DBKIT_TYPE_BLOB ? DBKIT_BUF_BLOB
                                               : DBKIT_BUF_STRING;
  if (slot.isNull) return;
  unsigned char* p = slot.buf.data();
  size_t cap = slot.buf.size();
  switch (VaryingKind(b.bufferType)) {
    case DBKIT_BUF_TINY:
      p[0] = (unsigned char)(int8_t)c.i;
      slot.length = 1;
      break;
    case DBKIT_BUF_SHORT:
      WriteLe(p, 2, c.i);
      slot.length = 2;
      break;
    case DBKIT_BUF_LONG:
      WriteLe(p, 4, c.i);
      slot.length = 4;
      break;
    case DBKIT_BUF_LONGLONG:
      WriteLe(p, 8, c.type == DBKIT_TYPE_INT ? c.i : std::atoll(c.bytes.c_str()));
      slot.length = 8;
      break;
    case DBKIT_BUF_FLOAT: {
      const float f = (float)(c.type == DBKIT_TYPE_REAL ? c.d : (double)c.i);
      std::memcpy(p, &f, 4);
      slot.length = 4;
      break;
    }
    case DBKIT_BUF_DOUBLE:
      std::memcpy(p, &c.d, 8);
      slot.length = 8;
      break;
    case DBKIT_BUF_NSTRING: {
      std::vector<uint16_t> u = Utf8ToUcs2(c.bytes.data(), c.bytes.size());
      size_t n = std::min(u.size(), cap / 2 - 1);
      for (size_t i = 0; i < n; i++) WriteLe(p + 2 * i, 2, u[i]);
      slot.length = (unsigned long)(2 * n);
      break;
    }
    case DBKIT_BUF_DATE: {
      int v[6];
      DbKitDate d{};
      if (ParseDate(c.bytes.c_str(), v)) {
        d.year = (int16_t)v[0];
        d.month = (int16_t)v[1];
        d.day = (int16_t)v[2];
        d.hour = (int16_t)v[3];
        d.minute = (int16_t)v[4];
        d.second = (int16_t)v[5];
      }
      std::memcpy(p, &d, sizeof d);
      slot.length = sizeof d;
      break;
    }
    case DBKIT_BUF_STRING: {
      size_t n = std::min(c.bytes.size(), cap - 1);
      std::memcpy(p, c.bytes.data(), n);
      slot.length = (unsigned long)n;
      break;
    }
    default: {
      size_t n = std::min(c.bytes.size(), cap);
      std::memcpy(p, c.bytes.data(), n);
      slot.length = (unsigned long)n;
      break;
    }
  }
}

}  // namespace

iSQL_BSTMT* iSQL_prepare(iSQL* db, const char* sql, int* err) {
  int dummy = 0;
  if (err == nullptr) err = &dummy;
  if (db == nullptr || sql == nullptr) {
    *err = DBKIT_ERR_ARG;
    return nullptr;
  }
  iSQL_STMT* st = PrepareDialect(db, sql, err);
  if (st == nullptr) return nullptr;
  auto* s = new iSQL_BSTMT;
  s->db = db;
  s->st = st;
  int np = iSQL_ParamCount(st);
  int nr = iSQL_ColumnCount(st);
  s->pslots.resize((size_t)np);
  s->pbind.resize((size_t)np);
  for (int k = 0; k < np; k++)
    MakeBind(s->pslots[(size_t)k], &s->pbind[(size_t)k], DBKIT_BUF_STRING,
             DBKIT_BIND_BUFFER_DEFAULT);
  s->rslots.resize((size_t)nr);
  s->rbind.resize((size_t)nr);
  for (int k = 0; k < nr; k++) {
    iSQL_BSTMT::Slot& slot = s->rslots[(size_t)k];
    const char* decl = sqlite3_column_decltype(st->st, k);
    slot.kind = KindOf(decl);
    slot.declared = decl != nullptr && slot.kind.kind != K_OTHER;
    int type = DBKIT_BUF_STRING;
    unsigned long size = DBKIT_BIND_BUFFER_DEFAULT;
    switch (slot.kind.kind) {
      case K_TINY:
        type = DBKIT_BUF_TINY;
        size = 1;
        break;
      case K_SHORT:
        type = DBKIT_BUF_SHORT;
        size = 2;
        break;
      case K_INT:
        type = DBKIT_BUF_LONG;
        size = 4;
        break;
      case K_BIGINT:
        type = DBKIT_BUF_LONGLONG;
        size = 8;
        break;
      case K_REAL:
        type = DBKIT_BUF_DOUBLE;
        size = 8;
        break;
      case K_CHAR:
      case K_VARCHAR:
        size = (unsigned long)slot.kind.n + 1;
        break;
      case K_NCHAR:
        type = DBKIT_BUF_NSTRING;
        size = (unsigned long)(2 * slot.kind.n + 2);
        break;
      case K_DATE:
        type = DBKIT_BUF_DATE;
        size = sizeof(DbKitDate);
        break;
      default:
        break;
    }
    if (size < 8) size = 8;  // room for any integer of an undeclared column
    MakeBind(slot, &s->rbind[(size_t)k], type, size);
    if (slot.kind.kind == K_TINY || slot.kind.kind == K_SHORT || slot.kind.kind == K_INT)
      s->rbind[(size_t)k].bufferLength = (unsigned long)Width(slot.kind);
  }
  *err = DBKIT_OK;
  return s;
}

int iSQL_describe(iSQL_BSTMT* s, iSQL_BIND** params, iSQL_BIND** results) {
  if (s == nullptr) return DBKIT_ERR_ARG;
  if (params != nullptr) *params = s->pbind.empty() ? nullptr : s->pbind.data();
  if (results != nullptr) *results = s->rbind.empty() ? nullptr : s->rbind.data();
  return DBKIT_OK;
}

int iSQL_param_count(iSQL_BSTMT* s) { return s ? (int)s->pbind.size() : 0; }
int iSQL_field_count(iSQL_BSTMT* s) { return s ? (int)s->rbind.size() : 0; }

iSQL_RES* iSQL_prepare_result(iSQL_BSTMT* s) {
  if (s == nullptr) return nullptr;
  if (s->res == nullptr) {
    s->res = new iSQL_RES;
    s->res->owner = s;
  }
  return s->res;
}

int iSQL_execute(iSQL_BSTMT* s) {
  if (s == nullptr) return DBKIT_ERR_ARG;
  iSQL_Reset(s->st);
  s->pending.clear();
  for (size_t k = 0; k < s->pbind.size(); k++) {
    int rc = BindParam(s, (int)k);
    if (rc != DBKIT_OK) return s->lastErr = rc;
  }
  int rc;
  const int cols = iSQL_ColumnCount(s->st);
  while ((rc = iSQL_Step(s->st)) == DBKIT_ROW) {
    std::vector<iSQL_RES::Cell> row((size_t)cols);
    for (int c = 0; c < cols; c++) {
      iSQL_RES::Cell& cell = row[(size_t)c];
      cell.type = iSQL_ColumnType(s->st, c);
      if (cell.type == DBKIT_TYPE_INT) cell.i = iSQL_ColumnInt64(s->st, c);
      if (cell.type == DBKIT_TYPE_REAL) cell.d = iSQL_ColumnDouble(s->st, c);
      const char* t = iSQL_ColumnText(s->st, c);
      if (t != nullptr) cell.bytes.assign(t, (size_t)iSQL_ColumnBytes(s->st, c));
    }
    s->pending.push_back(std::move(row));
  }
  sqlite3_reset(s->st->st);
  if (rc != DBKIT_DONE) {
    s->pending.clear();
    return s->lastErr = rc;
  }
  s->affected = cols > 0 ? (int)s->pending.size() : iSQL_Changes(s->db);
  s->lastErr = 0;
  return DBKIT_OK;
}

int iSQL_stmt_store_result(iSQL_BSTMT* s) {
  if (s == nullptr) return DBKIT_ERR_ARG;
  iSQL_RES* r = iSQL_prepare_result(s);
  r->rows = std::move(s->pending);
  s->pending.clear();
  r->cursor = 0;
  return DBKIT_OK;
}

int iSQL_stmt_affected_rows(iSQL_BSTMT* s) { return s ? s->affected : DBKIT_ERR_ARG; }

int iSQL_data_seek(iSQL_RES* r, int row) {
  if (r == nullptr || row < 0 || (size_t)row > r->rows.size()) return DBKIT_ERR_RANGE;
  r->cursor = (size_t)row;
  return DBKIT_OK;
}

int iSQL_fetch(iSQL_BSTMT* s) {
  if (s == nullptr || s->res == nullptr) return DBKIT_ERR_STATE;
  iSQL_RES* r = s->res;
  if (r->cursor >= r->rows.size()) return ISQL_NO_DATA;
  const std::vector<iSQL_RES::Cell>& row = r->rows[r->cursor++];
  for (size_t k = 0; k < row.size() && k < s->rslots.size(); k++) FillResult(s, k, row[k]);
  return 0;
}

int iSQL_free_result(iSQL_RES* r) {
  if (r == nullptr) return DBKIT_ERR_ARG;
  if (r->owner != nullptr && r->owner->res == r) r->owner->res = nullptr;
  delete r;
  return DBKIT_OK;
}

int iSQL_close(iSQL_BSTMT* s) {
  if (s == nullptr) return DBKIT_ERR_ARG;
  if (s->res != nullptr) iSQL_free_result(s->res);
  iSQL_Finalize(s->st);
  delete s;
  return DBKIT_OK;
}

int iSQL_stmt_errno(iSQL_BSTMT* s) { return s ? s->lastErr : DBKIT_ERR_ARG; }
int iSQL_commit(iSQL* db) { return DB_Commit(db); }
int iSQL_rollback(iSQL* db) { return DB_Rollback(db); }

// ---- Row images ----

int DB_RecordImageSize(iSQL* db, const char* table) {
  std::vector<Column> cols;
  int size = 0, err = 0;
  return Layout(db, table, &cols, &size, &err) ? size : err;
}

int DB_InsertImages(iSQL* db, const char* table, const void* images, int count, int imageSize) {
  return DB_InsertImagesAs(db, table, table, images, count, imageSize);
}

int DB_InsertImagesAs(iSQL* db, const char* table, const char* layoutTable, const void* images,
                      int count, int imageSize) {
  std::vector<Column> cols;
  int size = 0, err = 0;
  if (images == nullptr || count < 0) return DBKIT_ERR_ARG;
  if (table == nullptr || !DbKitIsPlainName(table, 64)) return DBKIT_ERR_ARG;
  if (!Layout(db, layoutTable, &cols, &size, &err)) return err;
  if (imageSize < size) return DBKIT_ERR_ARG;
  const unsigned char* p = static_cast<const unsigned char*>(images);
  for (int k = 0; k < count; k++) {
    int rc = InsertImage(db, table, cols, p + (size_t)k * (size_t)imageSize);
    if (rc != DBKIT_OK) return rc;
  }
  return DBKIT_OK;
}

// ---- Transactions and cursors ----

int DB_Trans_Begin(iSQL* db) { return DB_BeginTransaction(db); }
int DB_Trans_Commit(iSQL* db) { return DB_Commit(db); }
int DB_Trans_Abort(iSQL* db) { return DB_Rollback(db); }

int DB_FieldValue(DB_FIELDVALUE* out, int type, int64_t i, const char* text, int len) {
  if (out == nullptr) return DBKIT_ERR_ARG;
  std::memset(out, 0, sizeof *out);
  out->type = type;
  if (type == DBKIT_TYPE_INT) {
    out->i = i;
    return DBKIT_OK;
  }
  if (type != DBKIT_TYPE_TEXT || text == nullptr) return DBKIT_ERR_ARG;
  size_t n = len < 0 ? std::strlen(text) : (size_t)len;
  if (n >= sizeof out->text) return DBKIT_ERR_TOOLONG;
  std::memcpy(out->text, text, n);
  return DBKIT_OK;
}

int DB_KeyValue_m(DB_KEYVALUE* out, int nFields, const DB_FIELDVALUE* fields) {
  if (out == nullptr || nFields < 0 || nFields > DB_KEY_FIELDS_MAX || (nFields > 0 && !fields))
    return DBKIT_ERR_ARG;
  out->nFields = nFields;
  for (int k = 0; k < nFields; k++) out->fields[k] = fields[k];
  return DBKIT_OK;
}

struct DB_CURSOR {
  iSQL* db = nullptr;
  std::string table;
  std::vector<Column> cols;
  int imageSize = 0;
  std::vector<int64_t> rowids;
  size_t next = 0;
  int64_t current = -1;  // rowid of the row read last
};

namespace {

int BindField(iSQL_STMT* st, int p, const DB_FIELDVALUE& f) {
  if (f.type == DBKIT_TYPE_INT) return iSQL_BindInt64(st, p, f.i);
  return iSQL_BindText(st, p, f.text, -1);
}

std::string Tuple(const std::vector<std::string>& cols, int n) {
  std::string t = "(";
  for (int k = 0; k < n; k++) t += (k ? ", \"" : "\"") + cols[(size_t)k] + "\"";
  return t + ")";
}

}  // namespace

DB_CURSOR* DB_Cursor_Open(iSQL* db, const char* table, const char* index, const DB_KEYVALUE* lower,
                          const DB_KEYVALUE* upper, const DB_FILTER* filter, int* err) {
  int dummy = 0;
  if (err == nullptr) err = &dummy;
  auto* c = new DB_CURSOR;
  c->db = db;
  if (!Layout(db, table, &c->cols, &c->imageSize, err)) {
    delete c;
    return nullptr;
  }
  c->table = table;
  std::vector<std::string> icols;
  if (index != nullptr && index[0] != '\0') {
    if (!DbKitIsPlainName(index, 64)) {
      *err = DBKIT_ERR_ARG;
      delete c;
      return nullptr;
    }
    iSQL_STMT* st =
        iSQL_Prepare(db, (std::string("PRAGMA index_info(") + index + ")").c_str(), err);
    if (st == nullptr) {
      delete c;
      return nullptr;
    }
    while (iSQL_Step(st) == DBKIT_ROW)
      icols.push_back(iSQL_ColumnText(st, 2) ? iSQL_ColumnText(st, 2) : "");
    iSQL_Finalize(st);
    if (icols.empty()) {
      *err = DBKIT_ERR_NOTFOUND;
      delete c;
      return nullptr;
    }
  }
  if ((lower && lower->nFields > (int)icols.size()) ||
      (upper && upper->nFields > (int)icols.size()) ||
      (filter && (filter->nFields < 0 || filter->nFields > DB_KEY_FIELDS_MAX))) {
    *err = DBKIT_ERR_ARG;
    delete c;
    return nullptr;
  }
  std::string sql = "SELECT rowid FROM \"" + c->table + "\"";
  std::string where;
  auto add = [&where](const std::string& cond) {
    where += (where.empty() ? " WHERE " : " AND ") + cond;
  };
  auto qmarks = [](int n) {
    std::string q = "(";
    for (int k = 0; k < n; k++) q += k ? ", ?" : "?";
    return q + ")";
  };
  if (lower && lower->nFields > 0)
    add(Tuple(icols, lower->nFields) + " >= " + qmarks(lower->nFields));
  if (upper && upper->nFields > 0)
    add(Tuple(icols, upper->nFields) + " <= " + qmarks(upper->nFields));
  if (filter)
    for (int k = 0; k < filter->nFields; k++) {
      if (filter->columns[k] == nullptr || !DbKitIsPlainName(filter->columns[k], 64)) {
        *err = DBKIT_ERR_ARG;
        delete c;
        return nullptr;
      }
      add(std::string("\"") + filter->columns[k] + "\" = ?");
    }
  sql += where;
  sql += " ORDER BY ";
  for (const std::string& col : icols) sql += "\"" + col + "\", ";
  sql += "rowid";
  iSQL_STMT* st = iSQL_Prepare(db, sql.c_str(), err);
  if (st == nullptr) {
    delete c;
    return nullptr;
  }
  int p = 1;
  if (lower)
    for (int k = 0; k < lower->nFields; k++) BindField(st, p++, lower->fields[k]);
  if (upper)
    for (int k = 0; k < upper->nFields; k++) BindField(st, p++, upper->fields[k]);
  if (filter)
    for (int k = 0; k < filter->nFields; k++) BindField(st, p++, filter->values[k]);
  int rc;
  while ((rc = iSQL_Step(st)) == DBKIT_ROW) c->rowids.push_back(iSQL_ColumnInt64(st, 0));
  iSQL_Finalize(st);
  if (rc != DBKIT_DONE) {
    *err = rc;
    delete c;
    return nullptr;
  }
  *err = DBKIT_OK;
  return c;
}

int DB_Cursor_Read(DB_CURSOR* c, void* image, int imageSize) {
  if (c == nullptr || image == nullptr || imageSize < c->imageSize) return DBKIT_ERR_ARG;
  while (c->next < c->rowids.size()) {
    int64_t id = c->rowids[c->next++];
    int err = 0;
    iSQL_STMT* st =
        iSQL_Prepare(c->db, ("SELECT * FROM \"" + c->table + "\" WHERE rowid = ?").c_str(), &err);
    if (st == nullptr) return err;
    iSQL_BindInt64(st, 1, id);
    int rc = iSQL_Step(st);
    if (rc == DBKIT_ROW) {
      std::memset(image, 0, (size_t)imageSize);
      RowToImage(st, c->cols, static_cast<unsigned char*>(image), 0);
      c->current = id;
    }
    iSQL_Finalize(st);
    if (rc == DBKIT_ROW) return DBKIT_ROW;
    if (rc != DBKIT_DONE) return rc;
    // The row went away since the cursor opened: the next one.
  }
  c->current = -1;
  return DBKIT_DONE;
}

int DB_Cursor_Remove(DB_CURSOR* c) {
  if (c == nullptr || c->current < 0) return DBKIT_ERR_STATE;
  int err = 0;
  iSQL_STMT* st =
      iSQL_Prepare(c->db, ("DELETE FROM \"" + c->table + "\" WHERE rowid = ?").c_str(), &err);
  if (st == nullptr) return err;
  iSQL_BindInt64(st, 1, c->current);
  int rc = iSQL_Step(st);
  iSQL_Finalize(st);
  c->current = -1;
  return rc == DBKIT_DONE ? DBKIT_OK : rc;
}

int DB_Cursor_Update(DB_CURSOR* c, const void* image, int imageSize) {
  if (c == nullptr || c->current < 0) return DBKIT_ERR_STATE;
  if (image == nullptr || imageSize < c->imageSize) return DBKIT_ERR_ARG;
  std::string sql = "UPDATE \"" + c->table + "\" SET ";
  for (size_t k = 0; k < c->cols.size(); k++)
    sql += (k ? ", \"" : "\"") + c->cols[k].name + "\" = ?";
  sql += " WHERE rowid = ?";
  int err = 0;
  iSQL_STMT* st = iSQL_Prepare(c->db, sql.c_str(), &err);
  if (st == nullptr) return err;
  int rc = BindImage(st, c->cols, static_cast<const unsigned char*>(image), 1);
  if (rc == DBKIT_OK) rc = iSQL_BindInt64(st, (int)c->cols.size() + 1, c->current);
  if (rc == DBKIT_OK) rc = iSQL_Step(st) == DBKIT_DONE ? DBKIT_OK : DBKIT_ERR_CONSTRAINT;
  iSQL_Finalize(st);
  return rc;
}

int DB_Cursor_Insert(DB_CURSOR* c, const void* image, int imageSize) {
  if (c == nullptr) return DBKIT_ERR_STATE;
  if (image == nullptr || imageSize < c->imageSize) return DBKIT_ERR_ARG;
  return InsertImage(c->db, c->table.c_str(), c->cols, image);
}

int DB_Cursor_Close(DB_CURSOR* c) {
  if (c == nullptr) return DBKIT_ERR_ARG;
  delete c;
  return DBKIT_OK;
}
