// The resource tracker's decoders: the system trace callback routes each
// trace record by its module id to the decoder of the manager that wrote
// it, and the decoder turns creation and deletion records into added and
// removed live resources of the calling event handler. A trace record is a
// comma-separated text; its code carries the module id (bits 0-9) and the
// operation number (bits 10-13). Creation records of the kinds that can run
// out are checked for exhaustion (the kind's invalid key) at any trace
// level; everything else is decoded only at the high trace level (512).
//
// Every manager's records are described by one table, keyed by module and
// operation: what the record does to its kind, the fields it carries in
// order, the description stored for a creation and the debug line printed
// on success. Numbers fill slots in the order they are read; the formats
// name the slots they print. Text fields are read into fixed scratch
// buffers and cut to their size; the last field of a record is the rest of
// the text, so a path may hold commas. Relies on the tracker's store
// (DiagRsrcTracker.cpp) and the system base's debug print and trace level.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DiagMgr.h"

// The decoding managers in routing order, and whether records with bit 8
// or 9 of their code set are ignored.
#define DIAG_TRACE_MODULES(X)                 \
  X(MID_MEMMGR, __DiagTraceMemMgr, false)     \
  X(MID_FILEMGR, __DiagTraceFileMgr, false)   \
  X(MID_DBMGR, __DiagTraceDbMgr, false)       \
  X(MID_REGMGR, __DiagTraceRegMgr, false)     \
  X(MID_TIMEMGR, __DiagTraceTimeMgr, false)   \
  X(MID_EVENTMGR, __DiagTraceEventMgr, false) \
  X(MID_WINCORE, __DiagTraceWinCore, true)    \
  X(MID_TAPI, __DiagTraceTAPI, false)         \
  X(MID_PROTOMGR, __DiagTraceProtoMgr, false) \
  X(MID_SOCKET, __DiagTraceSocket, false)     \
  X(MID_AVMEDIA, __DiagTraceAvMedia, false)   \
  X(MID_H32X, __DiagTraceH32X, false)         \
  X(MID_IMGCODEC, __DiagTraceImgCODEC, false) \
  X(MID_RSRCMGR, __DiagTraceRsrcMgr, true)    \
  X(MID_APPMGR, __DiagTraceAppMgr, false)

#define DIAG_TRACE_ROUTE(mid, decoder, highBitsIgnored) {mid, decoder},
const DiagCallbackInfo diagCallbackInfo[DIAG_TRACE_CALLBACK_COUNT] = {
    DIAG_TRACE_MODULES(DIAG_TRACE_ROUTE)};
#undef DIAG_TRACE_ROUTE

namespace {
constexpr UINT32 TRACE_CODE = SYS_DEBUG_CODE(DBG_DIAGMGR_TRACE, MID_DIAGMGR);
constexpr size_t PATH_FIELD_MAX = 255;  // longest path a record may carry
// Protocol handler and application names are cut to the 100 columns the
// description gives them, so the description always fits.
constexpr size_t PROTO_NAME_SIZE = 101;
constexpr UINT32 HIGH_CODE_BITS = 0x300;

int Op(UINT32 code) { return (int)((code >> DIAG_TRACE_OP_SHIFT) & DIAG_TRACE_OP_MASK); }
bool Decoding() { return _SysGetTraceLevel() == SYS_TRACE_LEVEL_HIGH; }

// How one field of a record is read.
enum TraceField : UINT8 {
  F_END,       // no more fields
  F_INT,       // decimal number, into the next number slot
  F_UINT,      // unsigned decimal number, into the next number slot
  F_HEX,       // hexadecimal number (with or without "0x"), into the next slot
  F_SKIP,      // a field the tracker does not use
  F_PATH,      // the rest, at most 255 characters: the path and its file name
  F_NAME80,    // the rest, at most 80 characters, as the path
  F_NAME,      // the rest, at most 255 characters, as the file name
  F_EH_NAME,   // the next field, cut to 100 columns
  F_APP_NAME,  // the rest, at most 255 characters, cut to 100 columns
};

// What one conversion of a description or line prints: a number slot or
// one of the texts read.
enum TraceArg : UINT8 { N0, N1, N2, N3, N4, N5, N6, PATH, NAME, EH_NAME, APP_NAME };

// What a record does to its kind's live list.
enum class TraceAct : UINT8 {
  Add,     // list the key (slot 0) with the description
  Remove,  // unlist the key (slot 0)
  Move,    // a reallocation: the new address (slot 0) replaces the old (slot 1)
};

constexpr int FIELD_MAX = 8;
constexpr int ARG_MAX = 7;

struct TraceDecodeRow {
  UINT32 mid;
  UINT16 ops;  // the operations the row decodes, one bit each
  TraceAct act;
  DiagRsrcType kind;
  bool check;  // a creation checked for exhaustion at any trace level
  TraceField fields[FIELD_MAX];
  const char* desc;  // stored description of a creation; nullptr: empty
  TraceArg descArgs[ARG_MAX];
  const char* line;  // printed when the list changed
  TraceArg lineArgs[ARG_MAX];
};

constexpr UINT16 Ops(int op) { return (UINT16)(1u << op); }
constexpr UINT16 Ops(int first, int last) {
  UINT16 mask = 0;
  for (int op = first; op <= last; ++op) mask = (UINT16)(mask | Ops(op));
  return mask;
}

constexpr TraceAct ADD = TraceAct::Add;
constexpr TraceAct REMOVE = TraceAct::Remove;

// clang-format off
const TraceDecodeRow kTraceDecoders[] = {
  // Memory manager.
  {MID_MEMMGR, Ops(0) | Ops(3), ADD, DIAG_RSRC_MEM, true, {F_HEX, F_SKIP, F_INT, F_INT, F_PATH},
   "sz %d, file %s, line %d", {N1, NAME, N2},
   "__DiagTraceMemMgr: MemA/Calloc 0x%X(size %d, file %s, line %d)\n", {N0, N1, NAME, N2}},
  {MID_MEMMGR, Ops(1), REMOVE, DIAG_RSRC_MEM, false, {F_HEX, F_SKIP, F_INT, F_PATH},
   nullptr, {},
   "__DiagTraceMemMgr: MemFree 0x%X(file %s, line %d)\n", {N0, NAME, N1}},
  {MID_MEMMGR, Ops(2), TraceAct::Move, DIAG_RSRC_MEM, true,
   {F_HEX, F_SKIP, F_HEX, F_INT, F_INT, F_PATH},
   "sz %d, file %s, line %d", {N2, NAME, N3},
   "__DiagTraceMemMgr: MemReAlloc 0x%X(size %d, file %s, line %d)\n", {N0, N2, NAME, N3}},
  // File manager.
  {MID_FILEMGR, Ops(0, 1), ADD, DIAG_RSRC_FILE, true, {F_INT, F_PATH},
   "file %s", {NAME},
   "__DiagTraceFileMgr: FmCreate/OpenFile %d(path %s)\n", {N0, PATH}},
  {MID_FILEMGR, Ops(2), REMOVE, DIAG_RSRC_FILE, false, {F_INT}, nullptr, {},
   "__DiagTraceFileMgr: FmCloseFile %d\n", {N0}},
  {MID_FILEMGR, Ops(8), ADD, DIAG_RSRC_DIR, true, {F_INT, F_NAME80},
   "dir %s", {PATH},
   "__DiagTraceFileMgr: FmOpenDir %d(path %s)\n", {N0, PATH}},
  {MID_FILEMGR, Ops(9), REMOVE, DIAG_RSRC_DIR, false, {F_INT}, nullptr, {},
   "__DiagTraceFileMgr: FmCloseDir %d\n", {N0}},
  // Database and registry managers.
  {MID_DBMGR, Ops(2), ADD, DIAG_RSRC_DB, true, {F_INT, F_NAME80},
   "table %s", {PATH},
   "__DiagTraceDbMgr: DbmCreateTable %d(table %s)\n", {N0, PATH}},
  {MID_DBMGR, Ops(3), REMOVE, DIAG_RSRC_DB, false, {F_INT}, nullptr, {},
   "__DiagTraceDbMgr: DbmDeleteTable %d\n", {N0}},
  {MID_REGMGR, Ops(0), ADD, DIAG_RSRC_REG, true, {F_INT, F_SKIP, F_PATH},
   "reg %s", {NAME},
   "__DiagTraceRegMgr: RegLoad %d(reg %s)\n", {N0, NAME}},
  {MID_REGMGR, Ops(1), REMOVE, DIAG_RSRC_REG, false, {F_INT}, nullptr, {},
   "__DiagTraceRegMgr: RegUnload %d\n", {N0}},
  // Time and event managers.
  {MID_TIMEMGR, Ops(0), ADD, DIAG_RSRC_ALARM, true, {F_INT, F_UINT, F_UINT, F_UINT},
   "due %ul, period %ul, end %ul", {N1, N2, N3},
   "__DiagTraceTimeMgr: TmCreateAlarm %d(due %d, period %d, end %d)\n", {N0, N1, N2, N3}},
  {MID_TIMEMGR, Ops(1), REMOVE, DIAG_RSRC_ALARM, false, {F_INT}, nullptr, {},
   "__DiagTraceTimeMgr: TmDeleteAlarm %d\n", {N0}},
  {MID_EVENTMGR, Ops(13), ADD, DIAG_RSRC_TIMER, true, {F_INT, F_NAME},
   "name %s", {NAME},
   "__DiagTraceEventMgr: WmCreateTimer %d(name %s)\n", {N0, NAME}},
  {MID_EVENTMGR, Ops(0), REMOVE, DIAG_RSRC_TIMER, false, {F_INT}, nullptr, {},
   "__DiagTraceEventMgr: WmDeleteTimer %d\n", {N0}},
  // Window core.
  {MID_WINCORE, Ops(0), ADD, DIAG_RSRC_WINDOW, true,
   {F_INT, F_INT, F_INT, F_INT, F_INT, F_INT, F_INT},
   "type %d, parent %d, rect %d,%d,%d,%d", {N1, N2, N3, N4, N5, N6},
   "__DiagTraceWinCore: WmCreateWindow %d(type %d, parent %d, rect %d,%d,%d,%d)\n",
   {N0, N1, N2, N3, N4, N5, N6}},
  {MID_WINCORE, Ops(1), REMOVE, DIAG_RSRC_WINDOW, false, {F_INT}, nullptr, {},
   "__DiagTraceWinCore: WmDestroyWindow %d\n", {N0}},
  {MID_WINCORE, Ops(2, 10), ADD, DIAG_RSRC_GC, false, {F_INT, F_INT, F_INT, F_INT, F_INT},
   "rect %d,%d,%d,%d", {N1, N2, N3, N4},
   "__DiagTraceWinCore: WmCreateGC %d(rect %d,%d,%d,%d)\n", {N0, N1, N2, N3, N4}},
  {MID_WINCORE, Ops(11, 12), REMOVE, DIAG_RSRC_GC, false, {F_INT}, nullptr, {},
   "__DiagTraceWinCore: WmDeleteGC %d\n", {N0}},
  // Telephony, protocols and sockets.
  {MID_TAPI, Ops(0, 1), ADD, DIAG_RSRC_CALL, false, {F_SKIP, F_INT}, nullptr, {},
   "__DiagTraceTAPI: TapiSetupCall/TapiMakeCallIncom %d\n", {N0}},
  {MID_TAPI, Ops(5), REMOVE, DIAG_RSRC_CALL, false, {F_SKIP, F_INT}, nullptr, {},
   "__DiagTraceTAPI: TapiDestroyCall %d\n", {N0}},
  {MID_PROTOMGR, Ops(0, 1), ADD, DIAG_RSRC_PROTOCOL, false,
   {F_INT, F_INT, F_EH_NAME, F_APP_NAME},
   "class %d, EH %100s, app %100s", {N1, EH_NAME, APP_NAME},
   "__DiagTraceProtoMgr: ProtoRegisterClient/ByEventHandler %d(eventClass %d, EHName %s, "
   "appName %s)\n", {N0, N1, EH_NAME, APP_NAME}},
  {MID_PROTOMGR, Ops(2), REMOVE, DIAG_RSRC_PROTOCOL, false, {F_INT}, nullptr, {},
   "__DiagTraceProtoMgr: ProtoUnregisterClient %d\n", {N0}},
  {MID_PROTOMGR, Ops(3), ADD, DIAG_RSRC_PROTOACCOUNT, false, {F_INT}, nullptr, {},
   "__DiagTraceProtoMgr: ProtoCreateAccount %d\n", {N0}},
  {MID_PROTOMGR, Ops(4), REMOVE, DIAG_RSRC_PROTOACCOUNT, false, {F_INT}, nullptr, {},
   "__DiagTraceProtoMgr: ProtoDeleteAccount %d\n", {N0}},
  {MID_SOCKET, Ops(0), ADD, DIAG_RSRC_SOCKET, false, {F_INT}, nullptr, {},
   "__DiagTraceSocket: SocketCreate %d\n", {N0}},
  {MID_SOCKET, Ops(5), REMOVE, DIAG_RSRC_SOCKET, false, {F_INT}, nullptr, {},
   "__DiagTraceSocket: SocketClose %d\n", {N0}},
  // Media and H.32x.
  {MID_AVMEDIA, Ops(0), ADD, DIAG_RSRC_AVCALLER, false, {F_INT}, nullptr, {},
   "__DiagTraceAvMedia: AvCreateCaller %d\n", {N0}},
  {MID_AVMEDIA, Ops(3), REMOVE, DIAG_RSRC_AVCALLER, false, {F_INT}, nullptr, {},
   "__DiagTraceAvMedia: AvDeleteCaller %d\n", {N0}},
  {MID_AVMEDIA, Ops(7), ADD, DIAG_RSRC_AVPLAYER, false, {F_INT, F_PATH},
   "file %s", {NAME},
   "__DiagTraceAvMedia: AvCreatePlayer %d(file %s)\n", {N0, NAME}},
  {MID_AVMEDIA, Ops(12), REMOVE, DIAG_RSRC_AVPLAYER, false, {F_INT}, nullptr, {},
   "__DiagTraceAvMedia: AvDeletePlayer %d\n", {N0}},
  {MID_AVMEDIA, Ops(15), ADD, DIAG_RSRC_AVRECORDER, false, {F_INT, F_PATH},
   "file %s", {NAME},
   "__DiagTraceAvMedia: AvCreateRecorder %d(file %s)\n", {N0, NAME}},
  {MID_AVMEDIA, Ops(4), REMOVE, DIAG_RSRC_AVRECORDER, false, {F_INT}, nullptr, {},
   "__DiagTraceAvMedia: AvDeleteRecorder %d\n", {N0}},
  {MID_H32X, Ops(0), ADD, DIAG_RSRC_H32XAPP, false, {F_INT}, nullptr, {},
   "__DiagTraceH32X: H32xRegisterClient %d\n", {N0}},
  {MID_H32X, Ops(1), REMOVE, DIAG_RSRC_H32XAPP, false, {F_INT}, nullptr, {},
   "__DiagTraceH32X: H32xUnregisterClient %d\n", {N0}},
  {MID_H32X, Ops(2), ADD, DIAG_RSRC_H32XSESSION, false, {F_INT, F_INT},
   "app %d", {N1},
   "__DiagTraceH32X: H32xCreateSession %d(app %d)\n", {N0, N1}},
  {MID_H32X, Ops(8), REMOVE, DIAG_RSRC_H32XSESSION, false, {F_INT}, nullptr, {},
   "__DiagTraceH32X: H32xDeleteSession %d\n", {N0}},
  // Image codec; the free record carries the image in decimal.
  {MID_IMGCODEC, Ops(0, 3), ADD, DIAG_RSRC_IMAGE, false, {F_HEX, F_INT}, nullptr, {},
   "__DiagTraceImgCODEC: ImgDecodeImage/File/Ex 0x%X(type %d)\n", {N0, N1}},
  {MID_IMGCODEC, Ops(4), REMOVE, DIAG_RSRC_IMAGE, false, {F_INT}, nullptr, {},
   "__DiagTraceImgCODEC: ImgFreeImage 0x%X\n", {N0}},
  // Resource manager.
  {MID_RSRCMGR, Ops(0), ADD, DIAG_RSRC_SOUND, false, {F_HEX, F_PATH},
   "file %s", {NAME},
   "__DiagTraceRsrcMgr: RsrcLoadSound 0x%X(file %s)\n", {N0, NAME}},
  {MID_RSRCMGR, Ops(1), REMOVE, DIAG_RSRC_SOUND, false, {F_HEX}, nullptr, {},
   "__DiagTraceRsrcMgr: RsrcFreeSound 0x%X\n", {N0}},
  {MID_RSRCMGR, Ops(2) | Ops(4), ADD, DIAG_RSRC_BITMAP, false, {F_HEX, F_INT, F_PATH},
   "file %s, id %d", {NAME, N1},
   "__DiagTraceRsrcMgr: RsrcLoadBitmap* 0x%X(file %s, id %d)\n", {N0, NAME, N1}},
  {MID_RSRCMGR, Ops(3), REMOVE, DIAG_RSRC_BITMAP, false, {F_HEX}, nullptr, {},
   "__DiagTraceRsrcMgr: RsrcFreeBitmap* 0x%X\n", {N0}},
  {MID_RSRCMGR, Ops(5), ADD, DIAG_RSRC_DIALOG, false, {F_HEX, F_INT, F_PATH},
   "file %s, id %d", {NAME, N1},
   "__DiagTraceRsrcMgr: RsrcLoadDialog 0x%X(file %s, id %d)\n", {N0, NAME, N1}},
  {MID_RSRCMGR, Ops(6), REMOVE, DIAG_RSRC_DIALOG, false, {F_HEX}, nullptr, {},
   "__DiagTraceRsrcMgr: RsrcFreeDialog 0x%X\n", {N0}},
  {MID_RSRCMGR, Ops(7), ADD, DIAG_RSRC_MENU, false, {F_HEX, F_INT, F_PATH},
   "file %s, id %d", {NAME, N1},
   "__DiagTraceRsrcMgr: RsrcLoadMenu 0x%X(file %s, id %d)\n", {N0, NAME, N1}},
  {MID_RSRCMGR, Ops(8), REMOVE, DIAG_RSRC_MENU, false, {F_HEX}, nullptr, {},
   "__DiagTraceRsrcMgr: RsrcFreeMenu 0x%X\n", {N0}},
  // Application manager; the LED clearing line carries the file manager's name.
  {MID_APPMGR, Ops(0), ADD, DIAG_RSRC_SOUNDCB, false, {F_INT, F_INT},
   "type %d", {N1},
   "__DiagTraceAppMgr: AmRegisterSoundCallback %d(type %d)\n", {N0, N1}},
  {MID_APPMGR, Ops(1), REMOVE, DIAG_RSRC_SOUNDCB, false, {F_INT}, nullptr, {},
   "__DiagTraceAppMgr: AmUnregisterSoundCallback %d\n", {N0}},
  {MID_APPMGR, Ops(2), ADD, DIAG_RSRC_NOTIFYCB, false, {F_INT}, nullptr, {},
   "__DiagTraceAppMgr: AmRegisterNotifyCallback %d\n", {N0}},
  {MID_APPMGR, Ops(3), REMOVE, DIAG_RSRC_NOTIFYCB, false, {F_INT}, nullptr, {},
   "__DiagTraceAppMgr: AmUnregisterNotifyCallback %d\n", {N0}},
  {MID_APPMGR, Ops(6), ADD, DIAG_RSRC_LED, false, {F_INT, F_INT, F_INT, F_UINT, F_UINT, F_INT},
   "iLED %d, color %d, period %ul,%ul, count %d", {N1, N2, N3, N4, N5},
   "__DiagTraceAppMgr: AmLedBlink %d(iLED %d, color %d, period %d,%d, count %d)\n",
   {N0, N1, N2, N3, N4, N5}},
  {MID_APPMGR, Ops(7), REMOVE, DIAG_RSRC_LED, false, {F_INT}, nullptr, {},
   "__DiagTraceFileMgr: AmLedClear %d\n", {N0}},
};
// clang-format on

// Reads the fields of one record in order.
class FieldReader {
 public:
  explicit FieldReader(const char* szTrace) : p_(szTrace) {}

  // The next field, up to the next comma, cut to outSize - 1 characters.
  void Text(char* out, size_t outSize) {
    size_t n = std::strcspn(p_, ",");
    Copy(out, outSize, n);
    p_ += n;
    if (*p_ == ',') ++p_;
  }
  // The rest of the record, at most maxChars characters, cut to outSize - 1.
  void Rest(char* out, size_t outSize, size_t maxChars) {
    size_t n = std::strlen(p_);
    if (n > maxChars) n = maxChars;
    Copy(out, outSize, n);
    p_ += std::strlen(p_);
  }
  int Int() {
    char field[32];
    Text(field, sizeof(field));
    return (int)std::strtol(field, nullptr, 10);
  }
  UINT32 Uint() {
    char field[32];
    Text(field, sizeof(field));
    return (UINT32)std::strtoul(field, nullptr, 10);
  }
  // A hexadecimal field, with or without "0x"; an address keeps its low
  // 32 bits (the target's pointer width).
  int Hex() {
    char field[32];
    Text(field, sizeof(field));
    return (int)(UINT32)std::strtoul(field, nullptr, 16);
  }
  void Skip() {
    char field[2];
    Text(field, sizeof(field));
  }

 private:
  void Copy(char* out, size_t outSize, size_t n) {
    if (n >= outSize) n = outSize - 1;
    std::memcpy(out, p_, n);
    out[n] = '\0';
  }
  const char* p_;
};

// What one record holds once read: the number slots and the texts.
struct TraceValues {
  int n[ARG_MAX] = {};
  char path[DIAG_RSRC_PATH_SIZE_MAX] = "";
  char name[DIAG_RSRC_FILE_NAME_SIZE_MAX] = "";
  char ehName[PROTO_NAME_SIZE] = "";
  char appName[PROTO_NAME_SIZE] = "";
};

void ReadFields(const TraceDecodeRow& row, const char* szTrace, TraceValues& v) {
  FieldReader r(szTrace);
  int slot = 0;
  for (TraceField field : row.fields) {
    switch (field) {
      case F_END:
        return;
      case F_INT:
        v.n[slot++] = r.Int();
        break;
      case F_UINT:
        v.n[slot++] = (int)r.Uint();
        break;
      case F_HEX:
        v.n[slot++] = r.Hex();
        break;
      case F_SKIP:
        r.Skip();
        break;
      case F_PATH:
        r.Rest(v.path, sizeof(v.path), PATH_FIELD_MAX);
        __DiagGetFileName(v.path, v.name);
        break;
      case F_NAME80:
        r.Rest(v.path, sizeof(v.path), DIAG_RSRC_NAME_FIELD_MAX);
        break;
      case F_NAME:
        r.Rest(v.name, sizeof(v.name), PATH_FIELD_MAX);
        break;
      case F_EH_NAME:
        r.Text(v.ehName, sizeof(v.ehName));
        break;
      case F_APP_NAME:
        r.Rest(v.appName, sizeof(v.appName), PATH_FIELD_MAX);
        break;
    }
  }
}

const char* TextOf(TraceArg arg, const TraceValues& v) {
  switch (arg) {
    case PATH:
      return v.path;
    case NAME:
      return v.name;
    case EH_NAME:
      return v.ehName;
    case APP_NAME:
      return v.appName;
    default:
      return "";
  }
}

// Formats `format` with the values `args` names into out, conversion by
// conversion, cut to outSize - 1 characters as one snprintf would cut it.
// A conversion ("%", flags, width, then d, u, x, X or s) takes the next
// argument: a number slot as int (d) or unsigned (u, x, X), a text for s.
void FormatRecord(char* out, size_t outSize, const char* format, const TraceArg* args,
                  const TraceValues& v) {
  size_t len = 0;
  int next = 0;
  out[0] = '\0';
  for (const char* p = format; *p != '\0';) {
    if (*p != '%' || p[1] == '%') {
      if (len + 1 < outSize) out[len++] = *p;
      p += *p == '%' ? 2 : 1;
      out[len] = '\0';
      continue;
    }
    char spec[16];
    size_t n = std::strspn(p + 1, "-+ #0123456789") + 2;
    if (p[n - 1] == '\0' || n >= sizeof(spec)) break;  // not a conversion this table uses
    std::memcpy(spec, p, n);
    spec[n] = '\0';
    p += n;
    TraceArg arg = next < ARG_MAX ? args[next] : N0;
    ++next;
    int number = arg < ARG_MAX ? v.n[arg] : 0;
    int wrote = 0;
    switch (spec[n - 1]) {
      case 's':
        wrote = std::snprintf(out + len, outSize - len, spec, TextOf(arg, v));
        break;
      case 'u':
      case 'x':
      case 'X':
        wrote = std::snprintf(out + len, outSize - len, spec, (unsigned)number);
        break;
      default:
        wrote = std::snprintf(out + len, outSize - len, spec, number);
        break;
    }
    if (wrote > 0) len = len + (size_t)wrote < outSize ? len + (size_t)wrote : outSize - 1;
  }
}

void PrintLine(const TraceDecodeRow& row, const TraceValues& v) {
  if (!_SysIsDebugEnabled(TRACE_CODE)) return;
  char line[DEBUG_LINE_SIZE_MAX];
  FormatRecord(line, sizeof(line), row.line, row.lineArgs, v);
  SysDebugPrintf(TRACE_CODE, "%s", line);
}

const TraceDecodeRow* FindDecoder(UINT32 mid, int op) {
  for (const TraceDecodeRow& row : kTraceDecoders)
    if (row.mid == mid && (row.ops & Ops(op)) != 0) return &row;
  return nullptr;
}

// Decodes one record of module `mid`: operations the module does not list
// do nothing.
void DecodeRecord(UINT32 mid, bool highBitsIgnored, SysTraceContext* pContext, UINT32 code,
                  const char* szTrace) {
  if (highBitsIgnored && (code & HIGH_CODE_BITS) != 0) return;
  const TraceDecodeRow* row = FindDecoder(mid, Op(code));
  if (row == nullptr) return;
  if (row->check) __DiagCallExceptionHandler(pContext, row->kind, szTrace);
  if (!Decoding()) return;
  TraceValues v;
  ReadFields(*row, szTrace, v);
  char desc[DIAG_RSRC_DATA_SIZE_MAX] = "";
  if (row->desc != nullptr) FormatRecord(desc, sizeof(desc), row->desc, row->descArgs, v);
  int key = v.n[0];
  switch (row->act) {
    case TraceAct::Add:
      if (__DiagAddRsrcInfo(pContext, row->kind, key, desc)) PrintLine(*row, v);
      break;
    case TraceAct::Remove:
      if (__DiagRemoveRsrcInfo(pContext, row->kind, key)) PrintLine(*row, v);
      break;
    case TraceAct::Move: {
      int oldKey = v.n[1];
      int invalid = rsrcType[row->kind].keyInvalid;
      BOOL bDone = TRUE;
      if (key != oldKey) {
        // A failed reallocation leaves the old block allocated: its record
        // stays, and only the exhaustion check above reports the failure.
        if (key == invalid) break;
        if (oldKey != invalid) __DiagRemoveRsrcInfo(pContext, row->kind, oldKey);
        bDone = __DiagAddRsrcInfo(pContext, row->kind, key, desc);
      }
      if (bDone) PrintLine(*row, v);
      break;
    }
  }
}
}  // namespace

void __DiagTraceCallback(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  if (szTrace == nullptr) return;
  for (const DiagCallbackInfo& row : diagCallbackInfo)
    if (row.mid == (code & DIAG_TRACE_MID_MASK)) row.callback(pContext, code, szTrace);
}

// Each manager's decoder: its rows of the table.
#define DIAG_TRACE_DECODER(mid, decoder, highBitsIgnored)                     \
  void decoder(SysTraceContext* pContext, UINT32 code, const char* szTrace) { \
    DecodeRecord(mid, highBitsIgnored, pContext, code, szTrace);              \
  }
DIAG_TRACE_MODULES(DIAG_TRACE_DECODER)
#undef DIAG_TRACE_DECODER
