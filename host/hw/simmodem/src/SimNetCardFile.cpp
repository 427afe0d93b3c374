// The card file of the simulated SIM (SimNetInternal.h, SimNetBoard.h): what
// the card stores, kept in one file of the board directory so that the card
// in the slot is the same card at every power-on, and written through as
// the card is written.
//
// Format (little-endian): the magic "HSIMCARD", a format version (u32, 1),
// the payload's length (u32), the payload, and the CRC-32 (IEEE 802.3) of
// everything before it. The payload: the application type, PIN1 enabled,
// fixed dialling, the four attempt counters (u8 each); the IMSI, ICCID,
// language list, emergency codes, SST, UST, GID1, GID2, SPN, CPHS
// information and the two CPHS operator names (u16 length and bytes each);
// the four codes PIN1, PUK1, PIN2, PUK2 (salt and digest, u16 length and
// bytes each); the file count (u16), then per file its id (u16), kind,
// record length, read and update conditions (u8 each) and bytes (u32
// length and bytes). A file that is not whole, not of this format, fails
// its checksum or holds a value out of range is refused with the reason.
//
// A write goes whole to "<file>~" and is then renamed over the file: a
// process ended at any instant leaves the last card written, or the one
// before it, never a torn one; a "~" file left by such an end is an
// unfinished write, dropped at the next start.
//
// Relies on the card (SimNetSimCard.cpp).
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SimNetInternal.h"
#include "simmodem/SimNetBoard.h"

namespace {

constexpr char kMagic[8] = {'H', 'S', 'I', 'M', 'C', 'A', 'R', 'D'};
constexpr UInt32 kVersion = 1;
constexpr size_t kHeader = sizeof kMagic + 4 + 4;
constexpr size_t kMaxFileBytes = 1u << 20;
constexpr size_t kMaxCardFiles = 256;

std::string gPath;           // the board's card file; "" for none
bool gHaveLoaded = false;    // a card was read from it
simnet::CardStore* gLoaded;  // that card

UInt32 Crc32(const UInt8* p, size_t n) {
  UInt32 c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

struct Writer {
  std::vector<UInt8> b;
  void U8(UInt8 v) { b.push_back(v); }
  void U16(UInt16 v) {
    U8(static_cast<UInt8>(v));
    U8(static_cast<UInt8>(v >> 8));
  }
  void U32(UInt32 v) {
    U16(static_cast<UInt16>(v));
    U16(static_cast<UInt16>(v >> 16));
  }
  void Bytes16(const std::vector<UInt8>& v) {
    U16(static_cast<UInt16>(v.size()));
    b.insert(b.end(), v.begin(), v.end());
  }
  void Text(const std::string& s) { Bytes16(std::vector<UInt8>(s.begin(), s.end())); }
};

// Reads the payload; a read past its end, or a value out of its range,
// ends the reading with the reason.
struct Reader {
  Reader(const UInt8* bytes, size_t count) : p(bytes), n(count) {}
  const UInt8* p;
  size_t n;
  size_t at = 0;
  std::string why;
  bool Ok() const { return why.empty(); }
  bool Need(size_t k) {
    if (Ok() && n - at < k) why = "it ends inside its contents";
    return Ok();
  }
  UInt8 U8() { return Need(1) ? p[at++] : 0; }
  UInt16 U16() {
    if (!Need(2)) return 0;
    const UInt16 v = static_cast<UInt16>(p[at] | p[at + 1] << 8);
    at += 2;
    return v;
  }
  UInt32 U32() {
    const UInt32 lo = U16();
    return lo | static_cast<UInt32>(U16()) << 16;
  }
  std::vector<UInt8> Bytes(size_t k) {
    if (!Need(k)) return {};
    std::vector<UInt8> v(p + at, p + at + k);
    at += k;
    return v;
  }
  std::vector<UInt8> Bytes16(size_t max, const char* what) {
    const UInt16 k = U16();
    if (Ok() && k > max) why = std::string("its ") + what + " is too long";
    return Ok() ? Bytes(k) : std::vector<UInt8>();
  }
  std::string Text(size_t max, const char* what) {
    const std::vector<UInt8> v = Bytes16(max, what);
    return std::string(v.begin(), v.end());
  }
  UInt8 Counter(UInt8 max, const char* what) {
    const UInt8 v = U8();
    if (Ok() && v > max) why = std::string("its ") + what + " counter is out of range";
    return v;
  }
};

void PutCode(Writer& w, const simnet::CardCode& c) {
  w.Bytes16(c.salt);
  w.Bytes16(c.digest);
}

simnet::CardCode GetCode(Reader& r, const char* what) {
  simnet::CardCode c;
  c.salt = r.Bytes16(64, what);
  c.digest = r.Bytes16(64, what);
  if (r.Ok() && (c.salt.empty() || c.digest.empty()))
    r.why = std::string("its ") + what + " has no code";
  return c;
}

bool ReadWhole(const std::string& path, std::vector<UInt8>* out, std::string* why) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    *why = std::string("it cannot be read: ") + std::strerror(errno);
    return false;
  }
  UInt8 buf[4096];
  for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;) {
    out->insert(out->end(), buf, buf + got);
    if (out->size() > kMaxFileBytes) break;
  }
  const bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) {
    *why = "it cannot be read";
    return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

namespace simnet {

std::vector<UInt8> EncodeCardFile(const CardStore& s) {
  Writer w;
  const SimNetCard& c = s.cfg;
  w.U8(c.type);
  w.U8(c.pin1Enabled ? 1 : 0);
  w.U8(c.fdn ? 1 : 0);
  w.U8(c.pin1Attempts);
  w.U8(c.puk1Attempts);
  w.U8(c.pin2Attempts);
  w.U8(c.puk2Attempts);
  w.Text(c.imsi);
  for (const std::vector<UInt8>* v :
       {&c.iccid, &c.lp, &c.ecc, &c.sst, &c.ust, &c.gid1, &c.gid2, &c.spn, &c.cphsInfo})
    w.Bytes16(*v);
  w.Text(c.ons);
  w.Text(c.onss);
  for (const CardCode* code : {&s.pin1, &s.puk1, &s.pin2, &s.puk2}) PutCode(w, *code);
  w.U16(static_cast<UInt16>(s.files.size()));
  for (const auto& [id, f] : s.files) {
    w.U16(id);
    w.U8(f.type);
    w.U8(f.recLen);
    w.U8(f.readAcl);
    w.U8(f.updateAcl);
    w.U32(static_cast<UInt32>(f.bytes.size()));
    w.b.insert(w.b.end(), f.bytes.begin(), f.bytes.end());
  }
  Writer out;
  out.b.assign(kMagic, kMagic + sizeof kMagic);
  out.U32(kVersion);
  out.U32(static_cast<UInt32>(w.b.size()));
  out.b.insert(out.b.end(), w.b.begin(), w.b.end());
  out.U32(Crc32(out.b.data(), out.b.size()));
  return out.b;
}

bool DecodeCardFile(const std::vector<UInt8>& bytes, CardStore* store, std::string* why) {
  if (bytes.size() < kHeader + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    *why = "it is not a SIM card file";
    return false;
  }
  Reader head{bytes.data() + sizeof kMagic, 8};
  const UInt32 version = head.U32();
  const UInt32 length = head.U32();
  if (version != kVersion) {
    *why = "it is a SIM card file of format " + std::to_string(version) + ", not " +
           std::to_string(kVersion);
    return false;
  }
  if (bytes.size() != kHeader + size_t(length) + 4) {
    *why = "it is cut short or has grown (" + std::to_string(bytes.size()) + " bytes, " +
           std::to_string(kHeader + size_t(length) + 4) + " expected)";
    return false;
  }
  Reader sum{bytes.data() + kHeader + length, 4};
  if (sum.U32() != Crc32(bytes.data(), kHeader + length)) {
    *why = "its checksum does not match its contents (it is damaged)";
    return false;
  }
  Reader r{bytes.data() + kHeader, length};
  CardStore s;
  SimNetCard& c = s.cfg;
  const UInt8 type = r.U8();
  if (r.Ok() && type != SIM_APPL_2G && type != SIM_APPL_3G) r.why = "its card type is unknown";
  c.type = static_cast<SIM_APPL_TYPE_t>(type);
  c.pin1Enabled = r.U8() != 0;
  c.fdn = r.U8() != 0;
  c.pin1Attempts = r.Counter(3, "PIN1");
  c.puk1Attempts = r.Counter(10, "PUK1");
  c.pin2Attempts = r.Counter(3, "PIN2");
  c.puk2Attempts = r.Counter(10, "PUK2");
  c.imsi = r.Text(15, "IMSI");
  c.pin1.clear();
  c.puk1.clear();
  c.pin2.clear();
  c.puk2.clear();
  c.iccid = r.Bytes16(10, "ICCID");
  c.lp = r.Bytes16(255, "language list");
  c.ecc = r.Bytes16(255, "emergency codes");
  c.sst = r.Bytes16(255, "service table");
  c.ust = r.Bytes16(255, "service table");
  c.gid1 = r.Bytes16(255, "group identifier");
  c.gid2 = r.Bytes16(255, "group identifier");
  c.spn = r.Bytes16(255, "service provider name");
  c.cphsInfo = r.Bytes16(255, "CPHS information");
  c.ons = r.Text(255, "operator name");
  c.onss = r.Text(255, "operator name");
  s.pin1 = GetCode(r, "PIN1");
  s.puk1 = GetCode(r, "PUK1");
  s.pin2 = GetCode(r, "PIN2");
  s.puk2 = GetCode(r, "PUK2");
  const UInt16 count = r.U16();
  if (r.Ok() && count > kMaxCardFiles) r.why = "it holds too many files";
  for (UInt16 i = 0; r.Ok() && i < count; ++i) {
    const UInt16 id = r.U16();
    CardFile f;
    f.type = r.U8();
    f.recLen = r.U8();
    f.readAcl = r.U8();
    f.updateAcl = r.U8();
    const UInt32 n = r.U32();
    if (r.Ok() && n > SIM_EFILE_DATA_MAX * 64u) r.why = "one of its files is too long";
    f.bytes = r.Bytes(n);
    if (!r.Ok()) break;
    const bool records = f.type == SIM_KIT_FTYPE_LINEAR_FIXED || f.type == SIM_KIT_FTYPE_CYCLIC;
    if ((!records && f.type != SIM_KIT_FTYPE_TRANSPARENT) || f.readAcl > 15 || f.updateAcl > 15 ||
        (records && (f.recLen == 0 || f.bytes.size() % f.recLen != 0)) ||
        (id == CARD_EF_SMS && f.recLen != CARD_SMS_RECORD) || s.files.count(id) != 0) {
      char text[64];
      std::snprintf(text, sizeof text, "its file %04X is not a sound file", id);
      r.why = text;
      break;
    }
    s.files[id] = std::move(f);
  }
  if (r.Ok() && r.at != r.n) r.why = "it holds more than its contents";
  if (!r.Ok()) {
    *why = r.why;
    return false;
  }
  *store = std::move(s);
  return true;
}

void CardChanged() {
  if (gPath.empty()) return;
  const std::vector<UInt8> bytes = EncodeCardFile(Store());
  const std::string partial = gPath + "~";
  FILE* f = std::fopen(partial.c_str(), "wb");
  bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f != nullptr && std::fclose(f) != 0) ok = false;
  if (ok) ok = std::rename(partial.c_str(), gPath.c_str()) == 0;
  if (!ok) {
    std::fprintf(stderr, "handset: the SIM card file %s cannot be written: %s\n", gPath.c_str(),
                 std::strerror(errno));
    std::abort();
  }
}

}  // namespace simnet

bool SimNetBoardOpenCard(const std::string& path, std::string* why) {
  gPath.clear();
  gHaveLoaded = false;
  // An unfinished write of the last run: the file it would have replaced
  // is the card.
  const std::string partial = path + "~";
  if (Exists(partial)) std::remove(partial.c_str());
  if (!Exists(path)) {
    gPath = path;
    return true;
  }
  std::vector<UInt8> bytes;
  if (!ReadWhole(path, &bytes, why)) return false;
  if (gLoaded == nullptr) gLoaded = new simnet::CardStore();
  if (!simnet::DecodeCardFile(bytes, gLoaded, why)) return false;
  gPath = path;
  gHaveLoaded = true;
  return true;
}

namespace simnet {

bool TakeOpenedCard() {
  if (!gHaveLoaded) return false;
  SetCardStore(*gLoaded);
  return true;
}

}  // namespace simnet
