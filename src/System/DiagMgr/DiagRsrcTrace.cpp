// The resource tracker's decoders: the system trace callback routes each
// trace record by its module id to the decoder of the manager that wrote
// it, and the decoder turns creation and deletion records into added and
// removed live resources of the calling event handler. A trace record is a
// comma-separated text; its code carries the module id (bits 0-9) and the
// operation number (bits 10-13). Creation records of the kinds that can run
// out are checked for exhaustion (the kind's invalid key) at any trace
// level; everything else is decoded only at the high trace level (512).
//
// Text fields are read into fixed scratch buffers and cut to their size; the
// last field of a record is the rest of the text, so a path may hold
// commas. Relies on the tracker's store (DiagRsrcTracker.cpp) and the system
// base's debug print and trace level.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DiagMgr.h"

const DiagCallbackInfo diagCallbackInfo[DIAG_TRACE_CALLBACK_COUNT] = {
    {MID_MEMMGR, __DiagTraceMemMgr},     {MID_FILEMGR, __DiagTraceFileMgr},
    {MID_DBMGR, __DiagTraceDbMgr},       {MID_REGMGR, __DiagTraceRegMgr},
    {MID_TIMEMGR, __DiagTraceTimeMgr},   {MID_EVENTMGR, __DiagTraceEventMgr},
    {MID_WINCORE, __DiagTraceWinCore},   {MID_TAPI, __DiagTraceTAPI},
    {MID_PROTOMGR, __DiagTraceProtoMgr}, {MID_SOCKET, __DiagTraceSocket},
    {MID_AVMEDIA, __DiagTraceAvMedia},   {MID_H32X, __DiagTraceH32X},
    {MID_IMGCODEC, __DiagTraceImgCODEC}, {MID_RSRCMGR, __DiagTraceRsrcMgr},
    {MID_APPMGR, __DiagTraceAppMgr},
};

namespace {
constexpr UINT32 TRACE_CODE = SYS_DEBUG_CODE(DBG_DIAGMGR_TRACE, MID_DIAGMGR);
constexpr size_t PATH_FIELD_MAX = 255;  // longest path a record may carry

int Op(UINT32 code) { return (int)((code >> DIAG_TRACE_OP_SHIFT) & DIAG_TRACE_OP_MASK); }
bool Decoding() { return _SysGetTraceLevel() == SYS_TRACE_LEVEL_HIGH; }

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

// Scratch of one decoder call: path, file name and description.
struct Scratch {
  char path[DIAG_RSRC_PATH_SIZE_MAX];
  char name[DIAG_RSRC_FILE_NAME_SIZE_MAX];
  char desc[DIAG_RSRC_DATA_SIZE_MAX];
};

// Reads the record's last field as a path and its file-name part.
void ReadPath(FieldReader& r, Scratch& s) {
  r.Rest(s.path, sizeof(s.path), PATH_FIELD_MAX);
  __DiagGetFileName(s.path, s.name);
}

char kEmpty[] = "";

// Deletion records that carry only the key: remove it and print the line.
void RemoveKeyed(SysTraceContext* pContext, DiagRsrcType kind, int key, const char* szLine) {
  if (__DiagRemoveRsrcInfo(pContext, kind, key)) SysDebugPrintf(TRACE_CODE, szLine, key);
}
}  // namespace

void __DiagTraceCallback(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  if (szTrace == nullptr) return;
  for (const DiagCallbackInfo& row : diagCallbackInfo)
    if (row.mid == (code & DIAG_TRACE_MID_MASK)) row.callback(pContext, code, szTrace);
}

void __DiagTraceMemMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  int op = Op(code);
  if (op == 0 || op == 2 || op == 3) __DiagCallExceptionHandler(pContext, DIAG_RSRC_MEM, szTrace);
  if (!Decoding()) return;
  FieldReader r(szTrace);
  Scratch s;
  switch (op) {
    case 0:
    case 3: {
      int addr = r.Hex();
      r.Skip();
      int size = r.Int();
      int line = r.Int();
      ReadPath(r, s);
      std::snprintf(s.desc, sizeof(s.desc), "sz %d, file %s, line %d", size, s.name, line);
      if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_MEM, addr, s.desc))
        SysDebugPrintf(TRACE_CODE,
                       "__DiagTraceMemMgr: MemA/Calloc 0x%X(size %d, file %s, line %d)\n",
                       (UINT32)addr, size, s.name, line);
      break;
    }
    case 1: {
      int addr = r.Hex();
      r.Skip();
      int line = r.Int();
      ReadPath(r, s);
      if (__DiagRemoveRsrcInfo(pContext, DIAG_RSRC_MEM, addr))
        SysDebugPrintf(TRACE_CODE, "__DiagTraceMemMgr: MemFree 0x%X(file %s, line %d)\n",
                       (UINT32)addr, s.name, line);
      break;
    }
    case 2: {
      int newAddr = r.Hex();
      r.Skip();
      int oldAddr = r.Hex();
      int size = r.Int();
      int line = r.Int();
      ReadPath(r, s);
      std::snprintf(s.desc, sizeof(s.desc), "sz %d, file %s, line %d", size, s.name, line);
      BOOL bDone = TRUE;
      if (newAddr != oldAddr) {
        // A failed reallocation leaves the old block allocated: its record
        // stays, and only the exhaustion check above reports the failure.
        if (newAddr == rsrcType[DIAG_RSRC_MEM].keyInvalid) break;
        if (oldAddr != rsrcType[DIAG_RSRC_MEM].keyInvalid)
          __DiagRemoveRsrcInfo(pContext, DIAG_RSRC_MEM, oldAddr);
        bDone = __DiagAddRsrcInfo(pContext, DIAG_RSRC_MEM, newAddr, s.desc);
      }
      if (bDone)
        SysDebugPrintf(TRACE_CODE,
                       "__DiagTraceMemMgr: MemReAlloc 0x%X(size %d, file %s, line %d)\n",
                       (UINT32)newAddr, size, s.name, line);
      break;
    }
    default:
      break;
  }
}

void __DiagTraceFileMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  int op = Op(code);
  if (op == 0 || op == 1) __DiagCallExceptionHandler(pContext, DIAG_RSRC_FILE, szTrace);
  if (op == 8) __DiagCallExceptionHandler(pContext, DIAG_RSRC_DIR, szTrace);
  if (!Decoding()) return;
  FieldReader r(szTrace);
  Scratch s;
  switch (op) {
    case 0:
    case 1: {
      int h = r.Int();
      ReadPath(r, s);
      std::snprintf(s.desc, sizeof(s.desc), "file %s", s.name);
      if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_FILE, h, s.desc))
        SysDebugPrintf(TRACE_CODE, "__DiagTraceFileMgr: FmCreate/OpenFile %d(path %s)\n", h,
                       s.path);
      break;
    }
    case 2:
      RemoveKeyed(pContext, DIAG_RSRC_FILE, r.Int(), "__DiagTraceFileMgr: FmCloseFile %d\n");
      break;
    case 8: {
      int h = r.Int();
      r.Rest(s.path, sizeof(s.path), DIAG_RSRC_NAME_FIELD_MAX);
      std::snprintf(s.desc, sizeof(s.desc), "dir %s", s.path);
      if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_DIR, h, s.desc))
        SysDebugPrintf(TRACE_CODE, "__DiagTraceFileMgr: FmOpenDir %d(path %s)\n", h, s.path);
      break;
    }
    case 9:
      RemoveKeyed(pContext, DIAG_RSRC_DIR, r.Int(), "__DiagTraceFileMgr: FmCloseDir %d\n");
      break;
    default:
      break;
  }
}

void __DiagTraceDbMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  int op = Op(code);
  if (op == 2) __DiagCallExceptionHandler(pContext, DIAG_RSRC_DB, szTrace);
  if (!Decoding()) return;
  FieldReader r(szTrace);
  Scratch s;
  if (op == 2) {
    int h = r.Int();
    r.Rest(s.path, sizeof(s.path), DIAG_RSRC_NAME_FIELD_MAX);
    std::snprintf(s.desc, sizeof(s.desc), "table %s", s.path);
    if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_DB, h, s.desc))
      SysDebugPrintf(TRACE_CODE, "__DiagTraceDbMgr: DbmCreateTable %d(table %s)\n", h, s.path);
  } else if (op == 3) {
    RemoveKeyed(pContext, DIAG_RSRC_DB, r.Int(), "__DiagTraceDbMgr: DbmDeleteTable %d\n");
  }
}

void __DiagTraceRegMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  int op = Op(code);
  if (op == 0) __DiagCallExceptionHandler(pContext, DIAG_RSRC_REG, szTrace);
  if (!Decoding()) return;
  FieldReader r(szTrace);
  Scratch s;
  if (op == 0) {
    int h = r.Int();
    r.Skip();
    ReadPath(r, s);
    std::snprintf(s.desc, sizeof(s.desc), "reg %s", s.name);
    if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_REG, h, s.desc))
      SysDebugPrintf(TRACE_CODE, "__DiagTraceRegMgr: RegLoad %d(reg %s)\n", h, s.name);
  } else if (op == 1) {
    RemoveKeyed(pContext, DIAG_RSRC_REG, r.Int(), "__DiagTraceRegMgr: RegUnload %d\n");
  }
}

void __DiagTraceTimeMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  int op = Op(code);
  if (op == 0) __DiagCallExceptionHandler(pContext, DIAG_RSRC_ALARM, szTrace);
  if (!Decoding()) return;
  FieldReader r(szTrace);
  Scratch s;
  if (op == 0) {
    int h = r.Int();
    UINT32 due = r.Uint();
    UINT32 period = r.Uint();
    UINT32 end = r.Uint();
    std::snprintf(s.desc, sizeof(s.desc), "due %ul, period %ul, end %ul", due, period, end);
    if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_ALARM, h, s.desc))
      SysDebugPrintf(TRACE_CODE,
                     "__DiagTraceTimeMgr: TmCreateAlarm %d(due %d, period %d, end %d)\n", h,
                     (int)due, (int)period, (int)end);
  } else if (op == 1) {
    RemoveKeyed(pContext, DIAG_RSRC_ALARM, r.Int(), "__DiagTraceTimeMgr: TmDeleteAlarm %d\n");
  }
}

void __DiagTraceEventMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  int op = Op(code);
  if (op == 13) __DiagCallExceptionHandler(pContext, DIAG_RSRC_TIMER, szTrace);
  if (!Decoding()) return;
  FieldReader r(szTrace);
  Scratch s;
  if (op == 13) {
    int h = r.Int();
    r.Rest(s.name, sizeof(s.name), PATH_FIELD_MAX);
    std::snprintf(s.desc, sizeof(s.desc), "name %s", s.name);
    if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_TIMER, h, s.desc))
      SysDebugPrintf(TRACE_CODE, "__DiagTraceEventMgr: WmCreateTimer %d(name %s)\n", h, s.name);
  } else if (op == 0) {
    RemoveKeyed(pContext, DIAG_RSRC_TIMER, r.Int(), "__DiagTraceEventMgr: WmDeleteTimer %d\n");
  }
}

void __DiagTraceWinCore(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  if ((code & 0x300) != 0) return;
  int op = Op(code);
  if (op == 0) __DiagCallExceptionHandler(pContext, DIAG_RSRC_WINDOW, szTrace);
  if (!Decoding()) return;
  FieldReader r(szTrace);
  Scratch s;
  if (op == 0) {
    int h = r.Int();
    int type = r.Int();
    int parent = r.Int();
    int x = r.Int();
    int y = r.Int();
    int w = r.Int();
    int hh = r.Int();
    std::snprintf(s.desc, sizeof(s.desc), "type %d, parent %d, rect %d,%d,%d,%d", type, parent, x,
                  y, w, hh);
    if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_WINDOW, h, s.desc))
      SysDebugPrintf(TRACE_CODE,
                     "__DiagTraceWinCore: WmCreateWindow %d(type %d, parent %d, rect "
                     "%d,%d,%d,%d)\n",
                     h, type, parent, x, y, w, hh);
  } else if (op == 1) {
    RemoveKeyed(pContext, DIAG_RSRC_WINDOW, r.Int(), "__DiagTraceWinCore: WmDestroyWindow %d\n");
  } else if (op >= 2 && op <= 10) {
    int h = r.Int();
    int x = r.Int();
    int y = r.Int();
    int w = r.Int();
    int hh = r.Int();
    std::snprintf(s.desc, sizeof(s.desc), "rect %d,%d,%d,%d", x, y, w, hh);
    if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_GC, h, s.desc))
      SysDebugPrintf(TRACE_CODE, "__DiagTraceWinCore: WmCreateGC %d(rect %d,%d,%d,%d)\n", h, x, y,
                     w, hh);
  } else if (op == 11 || op == 12) {
    RemoveKeyed(pContext, DIAG_RSRC_GC, r.Int(), "__DiagTraceWinCore: WmDeleteGC %d\n");
  }
}

void __DiagTraceTAPI(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  if (!Decoding()) return;
  int op = Op(code);
  FieldReader r(szTrace);
  if (op == 0 || op == 1) {
    r.Skip();
    int call = r.Int();
    if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_CALL, call, kEmpty))
      SysDebugPrintf(TRACE_CODE, "__DiagTraceTAPI: TapiSetupCall/TapiMakeCallIncom %d\n", call);
  } else if (op == 5) {
    r.Skip();
    RemoveKeyed(pContext, DIAG_RSRC_CALL, r.Int(), "__DiagTraceTAPI: TapiDestroyCall %d\n");
  }
}

void __DiagTraceProtoMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  if (!Decoding()) return;
  int op = Op(code);
  FieldReader r(szTrace);
  Scratch s;
  switch (op) {
    case 0:
    case 1: {
      int client = r.Int();
      int eventClass = r.Int();
      // Names longer than the 100 columns the description gives them are
      // cut, so the description always fits.
      char szEhName[101];
      char szAppName[101];
      r.Text(szEhName, sizeof(szEhName));
      r.Rest(szAppName, sizeof(szAppName), PATH_FIELD_MAX);
      std::snprintf(s.desc, sizeof(s.desc), "class %d, EH %100s, app %100s", eventClass, szEhName,
                    szAppName);
      if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_PROTOCOL, client, s.desc))
        SysDebugPrintf(TRACE_CODE,
                       "__DiagTraceProtoMgr: ProtoRegisterClient/ByEventHandler %d(eventClass %d, "
                       "EHName %s, appName %s)\n",
                       client, eventClass, szEhName, szAppName);
      break;
    }
    case 2:
      RemoveKeyed(pContext, DIAG_RSRC_PROTOCOL, r.Int(),
                  "__DiagTraceProtoMgr: ProtoUnregisterClient %d\n");
      break;
    case 3: {
      int account = r.Int();
      if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_PROTOACCOUNT, account, kEmpty))
        SysDebugPrintf(TRACE_CODE, "__DiagTraceProtoMgr: ProtoCreateAccount %d\n", account);
      break;
    }
    case 4:
      RemoveKeyed(pContext, DIAG_RSRC_PROTOACCOUNT, r.Int(),
                  "__DiagTraceProtoMgr: ProtoDeleteAccount %d\n");
      break;
    default:
      break;
  }
}

void __DiagTraceSocket(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  if (!Decoding()) return;
  int op = Op(code);
  FieldReader r(szTrace);
  if (op == 0) {
    int socket = r.Int();
    if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_SOCKET, socket, kEmpty))
      SysDebugPrintf(TRACE_CODE, "__DiagTraceSocket: SocketCreate %d\n", socket);
  } else if (op == 5) {
    RemoveKeyed(pContext, DIAG_RSRC_SOCKET, r.Int(), "__DiagTraceSocket: SocketClose %d\n");
  }
}

void __DiagTraceAvMedia(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  if (!Decoding()) return;
  int op = Op(code);
  FieldReader r(szTrace);
  Scratch s;
  switch (op) {
    case 0: {
      int h = r.Int();
      if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_AVCALLER, h, kEmpty))
        SysDebugPrintf(TRACE_CODE, "__DiagTraceAvMedia: AvCreateCaller %d\n", h);
      break;
    }
    case 3:
      RemoveKeyed(pContext, DIAG_RSRC_AVCALLER, r.Int(), "__DiagTraceAvMedia: AvDeleteCaller %d\n");
      break;
    case 7:
    case 15: {
      DiagRsrcType kind = op == 7 ? DIAG_RSRC_AVPLAYER : DIAG_RSRC_AVRECORDER;
      int h = r.Int();
      ReadPath(r, s);
      std::snprintf(s.desc, sizeof(s.desc), "file %s", s.name);
      if (!__DiagAddRsrcInfo(pContext, kind, h, s.desc)) break;
      if (op == 7) {
        SysDebugPrintf(TRACE_CODE, "__DiagTraceAvMedia: AvCreatePlayer %d(file %s)\n", h, s.name);
      } else {
        SysDebugPrintf(TRACE_CODE, "__DiagTraceAvMedia: AvCreateRecorder %d(file %s)\n", h, s.name);
      }
      break;
    }
    case 12:
      RemoveKeyed(pContext, DIAG_RSRC_AVPLAYER, r.Int(), "__DiagTraceAvMedia: AvDeletePlayer %d\n");
      break;
    case 4:
      RemoveKeyed(pContext, DIAG_RSRC_AVRECORDER, r.Int(),
                  "__DiagTraceAvMedia: AvDeleteRecorder %d\n");
      break;
    default:
      break;
  }
}

void __DiagTraceH32X(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  if (!Decoding()) return;
  int op = Op(code);
  FieldReader r(szTrace);
  Scratch s;
  switch (op) {
    case 0: {
      int client = r.Int();
      if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_H32XAPP, client, kEmpty))
        SysDebugPrintf(TRACE_CODE, "__DiagTraceH32X: H32xRegisterClient %d\n", client);
      break;
    }
    case 1:
      RemoveKeyed(pContext, DIAG_RSRC_H32XAPP, r.Int(),
                  "__DiagTraceH32X: H32xUnregisterClient %d\n");
      break;
    case 2: {
      int session = r.Int();
      int app = r.Int();
      std::snprintf(s.desc, sizeof(s.desc), "app %d", app);
      if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_H32XSESSION, session, s.desc))
        SysDebugPrintf(TRACE_CODE, "__DiagTraceH32X: H32xCreateSession %d(app %d)\n", session, app);
      break;
    }
    case 8:
      RemoveKeyed(pContext, DIAG_RSRC_H32XSESSION, r.Int(),
                  "__DiagTraceH32X: H32xDeleteSession %d\n");
      break;
    default:
      break;
  }
}

void __DiagTraceImgCODEC(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  if (!Decoding()) return;
  int op = Op(code);
  FieldReader r(szTrace);
  if (op >= 0 && op <= 3) {
    int image = r.Hex();
    int type = r.Int();
    if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_IMAGE, image, kEmpty))
      SysDebugPrintf(TRACE_CODE, "__DiagTraceImgCODEC: ImgDecodeImage/File/Ex 0x%X(type %d)\n",
                     (UINT32)image, type);
  } else if (op == 4) {
    int image = r.Int();  // the free record carries the image in decimal
    if (__DiagRemoveRsrcInfo(pContext, DIAG_RSRC_IMAGE, image))
      SysDebugPrintf(TRACE_CODE, "__DiagTraceImgCODEC: ImgFreeImage 0x%X\n", (UINT32)image);
  }
}

void __DiagTraceRsrcMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  if ((code & 0x300) != 0) return;
  if (!Decoding()) return;
  int op = Op(code);
  FieldReader r(szTrace);
  Scratch s;
  switch (op) {
    case 0: {
      int sound = r.Hex();
      ReadPath(r, s);
      std::snprintf(s.desc, sizeof(s.desc), "file %s", s.name);
      if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_SOUND, sound, s.desc))
        SysDebugPrintf(TRACE_CODE, "__DiagTraceRsrcMgr: RsrcLoadSound 0x%X(file %s)\n",
                       (UINT32)sound, s.name);
      break;
    }
    case 1: {
      int sound = r.Hex();
      if (__DiagRemoveRsrcInfo(pContext, DIAG_RSRC_SOUND, sound))
        SysDebugPrintf(TRACE_CODE, "__DiagTraceRsrcMgr: RsrcFreeSound 0x%X\n", (UINT32)sound);
      break;
    }
    case 2:
    case 4:
    case 5:
    case 7: {
      DiagRsrcType kind = op == 5 ? DIAG_RSRC_DIALOG : op == 7 ? DIAG_RSRC_MENU : DIAG_RSRC_BITMAP;
      int obj = r.Hex();
      int id = r.Int();
      ReadPath(r, s);
      std::snprintf(s.desc, sizeof(s.desc), "file %s, id %d", s.name, id);
      if (!__DiagAddRsrcInfo(pContext, kind, obj, s.desc)) break;
      if (kind == DIAG_RSRC_BITMAP) {
        SysDebugPrintf(TRACE_CODE, "__DiagTraceRsrcMgr: RsrcLoadBitmap* 0x%X(file %s, id %d)\n",
                       (UINT32)obj, s.name, id);
      } else if (kind == DIAG_RSRC_DIALOG) {
        SysDebugPrintf(TRACE_CODE, "__DiagTraceRsrcMgr: RsrcLoadDialog 0x%X(file %s, id %d)\n",
                       (UINT32)obj, s.name, id);
      } else {
        SysDebugPrintf(TRACE_CODE, "__DiagTraceRsrcMgr: RsrcLoadMenu 0x%X(file %s, id %d)\n",
                       (UINT32)obj, s.name, id);
      }
      break;
    }
    case 3:
    case 6:
    case 8: {
      DiagRsrcType kind = op == 6 ? DIAG_RSRC_DIALOG : op == 8 ? DIAG_RSRC_MENU : DIAG_RSRC_BITMAP;
      int obj = r.Hex();
      if (!__DiagRemoveRsrcInfo(pContext, kind, obj)) break;
      if (kind == DIAG_RSRC_BITMAP) {
        SysDebugPrintf(TRACE_CODE, "__DiagTraceRsrcMgr: RsrcFreeBitmap* 0x%X\n", (UINT32)obj);
      } else if (kind == DIAG_RSRC_DIALOG) {
        SysDebugPrintf(TRACE_CODE, "__DiagTraceRsrcMgr: RsrcFreeDialog 0x%X\n", (UINT32)obj);
      } else {
        SysDebugPrintf(TRACE_CODE, "__DiagTraceRsrcMgr: RsrcFreeMenu 0x%X\n", (UINT32)obj);
      }
      break;
    }
    default:
      break;
  }
}

void __DiagTraceAppMgr(SysTraceContext* pContext, UINT32 code, const char* szTrace) {
  if (!Decoding()) return;
  int op = Op(code);
  FieldReader r(szTrace);
  Scratch s;
  switch (op) {
    case 0: {
      int callback = r.Int();
      int type = r.Int();
      std::snprintf(s.desc, sizeof(s.desc), "type %d", type);
      if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_SOUNDCB, callback, s.desc))
        SysDebugPrintf(TRACE_CODE, "__DiagTraceAppMgr: AmRegisterSoundCallback %d(type %d)\n",
                       callback, type);
      break;
    }
    case 1:
      RemoveKeyed(pContext, DIAG_RSRC_SOUNDCB, r.Int(),
                  "__DiagTraceAppMgr: AmUnregisterSoundCallback %d\n");
      break;
    case 2: {
      int callback = r.Int();
      if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_NOTIFYCB, callback, kEmpty))
        SysDebugPrintf(TRACE_CODE, "__DiagTraceAppMgr: AmRegisterNotifyCallback %d\n", callback);
      break;
    }
    case 3:
      RemoveKeyed(pContext, DIAG_RSRC_NOTIFYCB, r.Int(),
                  "__DiagTraceAppMgr: AmUnregisterNotifyCallback %d\n");
      break;
    case 6: {
      int blink = r.Int();
      int iLED = r.Int();
      int color = r.Int();
      UINT32 period1 = r.Uint();
      UINT32 period2 = r.Uint();
      int count = r.Int();
      std::snprintf(s.desc, sizeof(s.desc), "iLED %d, color %d, period %ul,%ul, count %d", iLED,
                    color, period1, period2, count);
      if (__DiagAddRsrcInfo(pContext, DIAG_RSRC_LED, blink, s.desc))
        SysDebugPrintf(TRACE_CODE,
                       "__DiagTraceAppMgr: AmLedBlink %d(iLED %d, color %d, period %d,%d, count "
                       "%d)\n",
                       blink, iLED, color, (int)period1, (int)period2, count);
      break;
    }
    case 7:
      RemoveKeyed(pContext, DIAG_RSRC_LED, r.Int(), "__DiagTraceFileMgr: AmLedClear %d\n");
      break;
    default:
      break;
  }
}
