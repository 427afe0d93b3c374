// Tests of the resource tracker: every manager's creation and deletion
// records decoded into the live list of their kind (one table), the pool of
// one record, the exhaustion check at any trace level with its default
// fatal report, reallocation records, the dump of what a handler holds
// (plain and marking), the dump the event manager asks for when it destroys
// a handler, bounded text fields, and the printer and handler slots.
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "BmTestSupport.h"
#include "DiagMgr.h"
#include "DiagTestSupport.h"
#include "EventMgr.h"

using namespace bmtest;

namespace {

WmEventMapEntry kIdleMap[] = {{0, 0, nullptr}};

// Creates the diagnostic manager, lets its trace lines through and sets
// the trace level; returns a handler "Holder" the records are made for.
HEventHandler StartTracker(int traceLevel = SYS_TRACE_LEVEL_HIGH) {
  // The port is installed before the manager is created, so it is already in place when DLL_CREATE
  // runs.
  diagtest::InstallPort();
  EXPECT_TRUE(DiagDispatch(DLL_CREATE, 0, 0, nullptr));
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  gSysDebugConfig.diagnoseInfo[MID_DIAGMGR].debugCases = 0xFFFF;
  // The level decides what a record can do: at high it is decoded and listed, below that it lists
  // nothing, though the exhaustion check still runs. The exhaustion tests pass the low level for
  // this reason.
  _SysSetTraceLevel(traceLevel);
  return WmCreateEventHandler("Holder", nullptr, kIdleMap, INVALID_HOBJ, EM_EH_CREATE_START);
}

// Takes the current task at the moment of the call, so it is called inside the run body, once the
// handler exists.
SysTraceContext ContextOf(HEventHandler h) { return SysTraceContext{OsGetCurrentTask(), -1, h}; }

// Enters through the same callback for every module, so the module lookup and the trace level
// apply as well. It returns nothing; tests read the outcome from diagMgr or from the captured
// lines.
void Trace(SysTraceContext* ctx, UINT32 mid, int op, const char* record) {
  __DiagTraceCallback(ctx, DIAG_TRACE_CODE(mid, op), record);
}

std::vector<std::string> DiagLines() {
  std::vector<std::string> out;
  for (const auto& l : capture::DebugLinesOf(MID_DIAGMGR)) out.push_back(l.message);
  return out;
}

// Compares whole messages, the final newline included, but tolerates other lines around the match.
// Tests that must exclude extra output compare DiagLines() instead.
bool HasLine(const std::string& line) {
  for (const auto& l : DiagLines())
    if (l == line) return true;
  return false;
}

// Scans the pool and not the lists, so a slot that was unlinked but is still marked used shows up.
int LiveCount() {
  int n = 0;
  for (const DiagRsrcInfo& info : diagMgr.rsrcInfo) n += info.bUsed ? 1 : 0;
  return n;
}

// ---- Every decoder: one creation and one deletion record --------------------------------

struct DecodeCase {
  const char* name;
  UINT32 mid;
  int addOp;
  const char* addRecord;
  DiagRsrcType kind;
  int key;
  // nullptr skips the comparison. The protocol client uses this, since its padded text is checked
  // in a test of its own.
  const char* desc;
  const char* addLine;
  int removeOp;
  // The key may be written differently from the creation record: the image is created as "0x40"
  // and deleted as "64", which is the same number.
  const char* removeRecord;
  const char* removeLine;
};

// Each row is a complete life of one resource, so the operation numbers of a creation and its
// deletion stand side by side. A new resource kind needs a row here to have its pair checked.
const DecodeCase kDecodeCases[] = {
    {"HeapAlloc", MID_MEMMGR, 0, "0x1A2B3C4D,7,64,120,/a/src/App/Main.cpp", DIAG_RSRC_MEM,
     0x1A2B3C4D, "sz 64, file Main.cpp, line 120",
     "__DiagTraceMemMgr: MemA/Calloc 0x1A2B3C4D(size 64, file Main.cpp, line 120)\n", 1,
     "0x1A2B3C4D,7,130,/a/src/App/Main.cpp",
     "__DiagTraceMemMgr: MemFree 0x1A2B3C4D(file Main.cpp, line 130)\n"},
    {"HeapCalloc", MID_MEMMGR, 3, "0x10,0,8,9,C:\\src\\x.c", DIAG_RSRC_MEM, 0x10,
     "sz 8, file x.c, line 9", "__DiagTraceMemMgr: MemA/Calloc 0x10(size 8, file x.c, line 9)\n", 1,
     "0x10,0,1,x.c", "__DiagTraceMemMgr: MemFree 0x10(file x.c, line 1)\n"},
    {"FileOpen", MID_FILEMGR, 1, "5,/User/My, notes.txt", DIAG_RSRC_FILE, 5, "file My, notes.txt",
     "__DiagTraceFileMgr: FmCreate/OpenFile 5(path /User/My, notes.txt)\n", 2, "5",
     "__DiagTraceFileMgr: FmCloseFile 5\n"},
    {"DirOpen", MID_FILEMGR, 8, "0,/Media/Photos", DIAG_RSRC_DIR, 0, "dir /Media/Photos",
     "__DiagTraceFileMgr: FmOpenDir 0(path /Media/Photos)\n", 9, "0",
     "__DiagTraceFileMgr: FmCloseDir 0\n"},
    {"DbTable", MID_DBMGR, 2, "3,contact", DIAG_RSRC_DB, 3, "table contact",
     "__DiagTraceDbMgr: DbmCreateTable 3(table contact)\n", 3, "3",
     "__DiagTraceDbMgr: DbmDeleteTable 3\n"},
    {"Registry", MID_REGMGR, 0, "2,1,/Registry/ProtoAccount.ini", DIAG_RSRC_REG, 2,
     "reg ProtoAccount.ini", "__DiagTraceRegMgr: RegLoad 2(reg ProtoAccount.ini)\n", 1, "2",
     "__DiagTraceRegMgr: RegUnload 2\n"},
    {"Alarm", MID_TIMEMGR, 0, "11,3600,60,7200", DIAG_RSRC_ALARM, 11,
     "due 3600l, period 60l, end 7200l",
     "__DiagTraceTimeMgr: TmCreateAlarm 11(due 3600, period 60, end 7200)\n", 1, "11",
     "__DiagTraceTimeMgr: TmDeleteAlarm 11\n"},
    {"Timer", MID_EVENTMGR, 13, "4,BlinkTimer", DIAG_RSRC_TIMER, 4, "name BlinkTimer",
     "__DiagTraceEventMgr: WmCreateTimer 4(name BlinkTimer)\n", 0, "4",
     "__DiagTraceEventMgr: WmDeleteTimer 4\n"},
    {"Window", MID_WINCORE, 0, "21,2,-1,0,20,240,300", DIAG_RSRC_WINDOW, 21,
     "type 2, parent -1, rect 0,20,240,300",
     "__DiagTraceWinCore: WmCreateWindow 21(type 2, parent -1, rect 0,20,240,300)\n", 1, "21",
     "__DiagTraceWinCore: WmDestroyWindow 21\n"},
    {"GC", MID_WINCORE, 10, "6,1,2,3,4", DIAG_RSRC_GC, 6, "rect 1,2,3,4",
     "__DiagTraceWinCore: WmCreateGC 6(rect 1,2,3,4)\n", 12, "6",
     "__DiagTraceWinCore: WmDeleteGC 6\n"},
    {"Call", MID_TAPI, 1, "99,2", DIAG_RSRC_CALL, 2, "",
     "__DiagTraceTAPI: TapiSetupCall/TapiMakeCallIncom 2\n", 5, "98,2",
     "__DiagTraceTAPI: TapiDestroyCall 2\n"},
    {"ProtoClient", MID_PROTOMGR, 0, "8,3,Browser,WebApp", DIAG_RSRC_PROTOCOL, 8, nullptr,
     "__DiagTraceProtoMgr: ProtoRegisterClient/ByEventHandler 8(eventClass 3, EHName Browser, "
     "appName WebApp)\n",
     2, "8", "__DiagTraceProtoMgr: ProtoUnregisterClient 8\n"},
    {"ProtoAccount", MID_PROTOMGR, 3, "1", DIAG_RSRC_PROTOACCOUNT, 1, "",
     "__DiagTraceProtoMgr: ProtoCreateAccount 1\n", 4, "1",
     "__DiagTraceProtoMgr: ProtoDeleteAccount 1\n"},
    {"Socket", MID_SOCKET, 0, "12", DIAG_RSRC_SOCKET, 12, "",
     "__DiagTraceSocket: SocketCreate 12\n", 5, "12", "__DiagTraceSocket: SocketClose 12\n"},
    {"AvCaller", MID_AVMEDIA, 0, "3", DIAG_RSRC_AVCALLER, 3, "",
     "__DiagTraceAvMedia: AvCreateCaller 3\n", 3, "3", "__DiagTraceAvMedia: AvDeleteCaller 3\n"},
    {"AvPlayer", MID_AVMEDIA, 7, "4,/Media/Music/song.mp3", DIAG_RSRC_AVPLAYER, 4, "file song.mp3",
     "__DiagTraceAvMedia: AvCreatePlayer 4(file song.mp3)\n", 12, "4",
     "__DiagTraceAvMedia: AvDeletePlayer 4\n"},
    {"AvRecorder", MID_AVMEDIA, 15, "5,/Media/rec.amr", DIAG_RSRC_AVRECORDER, 5, "file rec.amr",
     "__DiagTraceAvMedia: AvCreateRecorder 5(file rec.amr)\n", 4, "5",
     "__DiagTraceAvMedia: AvDeleteRecorder 5\n"},
    {"H32xApp", MID_H32X, 0, "2", DIAG_RSRC_H32XAPP, 2, "",
     "__DiagTraceH32X: H32xRegisterClient 2\n", 1, "2",
     "__DiagTraceH32X: H32xUnregisterClient 2\n"},
    {"H32xSession", MID_H32X, 2, "7,2", DIAG_RSRC_H32XSESSION, 7, "app 2",
     "__DiagTraceH32X: H32xCreateSession 7(app 2)\n", 8, "7",
     "__DiagTraceH32X: H32xDeleteSession 7\n"},
    {"Image", MID_IMGCODEC, 2, "0x40,3", DIAG_RSRC_IMAGE, 0x40, "",
     "__DiagTraceImgCODEC: ImgDecodeImage/File/Ex 0x40(type 3)\n", 4, "64",
     "__DiagTraceImgCODEC: ImgFreeImage 0x40\n"},
    {"Sound", MID_RSRCMGR, 0, "0xBEEF,/SystemQVX/Sound/ring.mid", DIAG_RSRC_SOUND, 0xBEEF,
     "file ring.mid", "__DiagTraceRsrcMgr: RsrcLoadSound 0xBEEF(file ring.mid)\n", 1, "0xBEEF",
     "__DiagTraceRsrcMgr: RsrcFreeSound 0xBEEF\n"},
    {"Bitmap", MID_RSRCMGR, 4, "0x100,17,/SystemQVX/System.rbm", DIAG_RSRC_BITMAP, 0x100,
     "file System.rbm, id 17",
     "__DiagTraceRsrcMgr: RsrcLoadBitmap* 0x100(file System.rbm, id 17)\n", 3, "0x100",
     "__DiagTraceRsrcMgr: RsrcFreeBitmap* 0x100\n"},
    {"Dialog", MID_RSRCMGR, 5, "0x200,3,/x/Dlg.rsc", DIAG_RSRC_DIALOG, 0x200, "file Dlg.rsc, id 3",
     "__DiagTraceRsrcMgr: RsrcLoadDialog 0x200(file Dlg.rsc, id 3)\n", 6, "0x200",
     "__DiagTraceRsrcMgr: RsrcFreeDialog 0x200\n"},
    {"Menu", MID_RSRCMGR, 7, "0x300,4,/x/Menu.rsc", DIAG_RSRC_MENU, 0x300, "file Menu.rsc, id 4",
     "__DiagTraceRsrcMgr: RsrcLoadMenu 0x300(file Menu.rsc, id 4)\n", 8, "0x300",
     "__DiagTraceRsrcMgr: RsrcFreeMenu 0x300\n"},
    {"SoundCB", MID_APPMGR, 0, "77,2", DIAG_RSRC_SOUNDCB, 77, "type 2",
     "__DiagTraceAppMgr: AmRegisterSoundCallback 77(type 2)\n", 1, "77",
     "__DiagTraceAppMgr: AmUnregisterSoundCallback 77\n"},
    {"NotifyCB", MID_APPMGR, 2, "78", DIAG_RSRC_NOTIFYCB, 78, "",
     "__DiagTraceAppMgr: AmRegisterNotifyCallback 78\n", 3, "78",
     "__DiagTraceAppMgr: AmUnregisterNotifyCallback 78\n"},
    {"LED", MID_APPMGR, 6, "0,1,3,500,250,4", DIAG_RSRC_LED, 0,
     "iLED 1, color 3, period 500l,250l, count 4",
     "__DiagTraceAppMgr: AmLedBlink 0(iLED 1, color 3, period 500,250, count 4)\n", 7, "0",
     "__DiagTraceFileMgr: AmLedClear 0\n"},
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DiagRsrcDecode : public ::testing::TestWithParam<DecodeCase> {};

// Sends the creation record, takes a snapshot, sends the deletion record and looks again. Each
// deletion thus has to find a record that the creation decoder stored, which checks that both read
// the key alike.
TEST_P(DiagRsrcDecode, CreationIsListedForItsHandlerAndDeletionReturnsTheRecord) {
  const DecodeCase& c = GetParam();
  HEventHandler holder = INVALID_HOBJ;
  DiagRsrcInfo added{};
  bool listedAlone = false;
  // A non-null mark that is compared but never dereferenced. If the body stopped before reading
  // the list, the nullptr check below would fail instead of passing by accident.
  DiagRsrcInfo* headAfterRemove = reinterpret_cast<DiagRsrcInfo*>(1);
  KnStopReason r = RunOrvel([&] {
    holder = StartTracker();
    SysTraceContext ctx = ContextOf(holder);
    Trace(&ctx, c.mid, c.addOp, c.addRecord);
    DiagRsrcInfo* head = diagMgr.pRsrcInfoHead[c.kind];
    // Copied by value, because the deletion that follows returns this very slot to the pool.
    if (head != nullptr) added = *head;
    // One used slot in the whole pool shows that the creation listed its resource once and nothing
    // else with it.
    listedAlone = LiveCount() == 1;
    Trace(&ctx, c.mid, c.removeOp, c.removeRecord);
    headAfterRemove = diagMgr.pRsrcInfoHead[c.kind];
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  EXPECT_TRUE(listedAlone);
  EXPECT_TRUE(added.bUsed);
  EXPECT_EQ(added.type, c.kind);
  EXPECT_EQ(added.key, c.key);
  EXPECT_EQ(added.hEventHandler, holder);
  if (c.desc != nullptr) {
    EXPECT_STREQ(added.szData, c.desc);
  }
  EXPECT_TRUE(HasLine(c.addLine)) << c.addLine;
  EXPECT_EQ(headAfterRemove, nullptr);
  // Read after the run has ended, so these tests rely on diagMgr keeping its contents when
  // RunOrvel returns. The list head and the slot are checked separately, since unlinking and
  // releasing are two effects.
  EXPECT_EQ(LiveCount(), 0);
  EXPECT_TRUE(HasLine(c.removeLine)) << c.removeLine;
  EXPECT_TRUE(capture::Reports().empty());
}

INSTANTIATE_TEST_SUITE_P(AllManagers, DiagRsrcDecode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The protocol description pads both names to 100 columns.
TEST(DiagRsrcTracker, ProtocolDescriptionPadsTheNames) {
  std::string data;
  RunOrvel([&] {
    HEventHandler h = StartTracker();
    SysTraceContext ctx = ContextOf(h);
    Trace(&ctx, MID_PROTOMGR, 1, "8,3,Browser,WebApp");
    // The pool has a single slot, so the record must be in element 0.
    data = diagMgr.rsrcInfo[0].szData;
    Finish();
  });
  // The names are right-aligned: 93 spaces and the 7 letters of "Browser", then 94 spaces and the
  // 6 letters of "WebApp".
  EXPECT_EQ(data, "class 3, EH " + std::string(93, ' ') + "Browser, app " + std::string(94, ' ') +
                      "WebApp");
}

// ---- Pool, lists, failures ------------------------------------------------------------------

TEST(DiagRsrcTracker, PoolOfOneRejectsASecondResourceUntilTheFirstIsGone) {
  // Each flag starts as the opposite of what is expected, so a body that does not get that far
  // fails the test.
  BOOL first = FALSE, second = TRUE, afterFree = FALSE;
  RunOrvel([&] {
    HEventHandler h = StartTracker();
    SysTraceContext ctx = ContextOf(h);
    char data[] = "file a.txt";
    first = __DiagAddRsrcInfo(&ctx, DIAG_RSRC_FILE, 3, data);
    // The second resource is of another kind and is still refused: the limit applies to the pool
    // as a whole, not to each kind.
    second = __DiagAddRsrcInfo(&ctx, DIAG_RSRC_SOCKET, 4, data);
    EXPECT_EQ(diagMgr.pRsrcInfoHead[DIAG_RSRC_SOCKET], nullptr);
    // Once the file is removed, the same slot must serve a socket, so nothing of the old kind may
    // stay attached to it.
    EXPECT_TRUE(__DiagRemoveRsrcInfo(&ctx, DIAG_RSRC_FILE, 3));
    afterFree = __DiagAddRsrcInfo(&ctx, DIAG_RSRC_SOCKET, 4, data);
    Finish();
  });
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(afterFree);
  EXPECT_TRUE(HasLine("__DiagAddRsrcInfo: No available resource information slot.\n"));
}

TEST(DiagRsrcTracker, InvalidKeysAndUnmatchedDeletionsChangeNothing) {
  // All four start as TRUE and must be turned to FALSE by the calls.
  BOOL addInvalid = TRUE, removeInvalid = TRUE, removeUnknown = TRUE, wrongKind = TRUE;
  HEventHandler h = INVALID_HOBJ;
  RunOrvel([&] {
    h = StartTracker();
    SysTraceContext ctx = ContextOf(h);
    char data[] = "x";
    addInvalid = __DiagAddRsrcInfo(&ctx, DIAG_RSRC_FILE, -1, data);
    // For an image the invalid key is 0, while for a file it is -1. Zero is a usable key for kinds
    // such as directories and LEDs, so validity depends on the kind.
    removeInvalid = __DiagRemoveRsrcInfo(&ctx, DIAG_RSRC_IMAGE, 0);
    EXPECT_TRUE(__DiagAddRsrcInfo(&ctx, DIAG_RSRC_FILE, 7, data));
    // The pool holds file 7 at this point, so the search has a record of the right kind to compare
    // and must still reject it by its key.
    removeUnknown = __DiagRemoveRsrcInfo(&ctx, DIAG_RSRC_FILE, 255);
    wrongKind = __DiagRemoveRsrcInfo(&ctx, DIAG_RSRC_DIR, 7);  // same key, other kind
    Finish();
  });
  EXPECT_FALSE(addInvalid);
  EXPECT_FALSE(removeInvalid);
  EXPECT_FALSE(removeUnknown);
  EXPECT_FALSE(wrongKind);
  // File 7 is still listed: neither the unknown key nor the wrong kind removed it.
  EXPECT_EQ(LiveCount(), 1);
  std::string hs = std::to_string(h);
  EXPECT_TRUE(HasLine("__DiagAddRsrcInfo: EH Holder(" + hs +
                      ") tries to add invalid resource key -1(type File)\n"));
  EXPECT_TRUE(HasLine("__DiagAddRsrcInfo: EH Holder(" + hs +
                      ") tries to remove invalid resource (type Image)\n"));
  // The key is printed in decimal and in hexadecimal, since some kinds use small numbers and
  // others addresses: 255 is also 0xFF.
  EXPECT_TRUE(HasLine(
      "__DiagRemoveRsrcInfo: No matched resource information of type File, key 255(=0xFF).\n"));
}

TEST(DiagRsrcTracker, BelowTheHighTraceLevelNothingIsRecorded) {
  RunOrvel([&] {
    // One step below the level that records; both records sent here would be listed at the high
    // level.
    HEventHandler h = StartTracker(SYS_TRACE_LEVEL_MIDDLE);
    SysTraceContext ctx = ContextOf(h);
    Trace(&ctx, MID_FILEMGR, 0, "5,/a.txt");
    Trace(&ctx, MID_SOCKET, 0, "12");
    Finish();
  });
  EXPECT_EQ(LiveCount(), 0);
  // Not even the decoder's own line may appear, so the records are dropped before anything is
  // printed for them.
  EXPECT_TRUE(DiagLines().empty());
}

TEST(DiagRsrcTracker, RecordsOfOtherModulesAndOperationsAreIgnored) {
  RunOrvel([&] {
    HEventHandler h = StartTracker();
    SysTraceContext ctx = ContextOf(h);
    Trace(&ctx, MID_KEYPAD, 0, "5,/a.txt");   // no decoder for the module
    Trace(&ctx, MID_FILEMGR, 5, "5,/a.txt");  // operation not listed
    // Window-core records with bit 8 or 9 of the code set are dropped.
    __DiagTraceWinCore(&ctx, DIAG_TRACE_CODE(MID_WINCORE, 0) | 0x100, "21,2,-1,0,0,1,1");
    // The code is a listed file creation, so the null text is the one thing that can stop it: no
    // crash and no record.
    __DiagTraceCallback(&ctx, DIAG_TRACE_CODE(MID_FILEMGR, 0), nullptr);
    Finish();
  });
  EXPECT_EQ(LiveCount(), 0);
}

// Paths are cut to the decoders' scratch and descriptions stay terminated.
TEST(DiagRsrcTracker, OverlongFieldsAreCutToTheirBuffers) {
  // Two separate limits are tested: the path buffer of the decoder first, then the description
  // buffer of the record itself.
  std::string desc, name;
  RunOrvel([&] {
    HEventHandler h = StartTracker();
    SysTraceContext ctx = ContextOf(h);
    std::string record = "5,/" + std::string(400, 'n');
    Trace(&ctx, MID_FILEMGR, 0, record.c_str());
    desc = diagMgr.rsrcInfo[0].szData;
    // Frees the pool's one slot; without this the second creation would be refused for lack of
    // room.
    EXPECT_TRUE(__DiagRemoveRsrcInfo(&ctx, DIAG_RSRC_FILE, 5));
    std::string data(500, 'd');
    // Bypasses the decoder, whose own path limit would shorten the text before it could fill the
    // description.
    EXPECT_TRUE(__DiagAddRsrcInfo(&ctx, DIAG_RSRC_FILE, 5, data.data()));
    name = diagMgr.rsrcInfo[0].szData;
    Finish();
  });
  // The path buffer holds DIAG_RSRC_PATH_SIZE_MAX - 1 characters and the terminator. One of them
  // is the leading slash, which the file name drops, so two fewer than the size remain.
  EXPECT_EQ(desc, "file " + std::string(DIAG_RSRC_PATH_SIZE_MAX - 2, 'n'));
  EXPECT_EQ(name, std::string(DIAG_RSRC_DATA_SIZE_MAX - 1, 'd'));
}

// Both separators count and the last one of either sort decides: "a/b\mixed.c" gives "mixed.c". A
// path that ends in a separator gives an empty name.
TEST(DiagRsrcTracker, FileNameIsThePartAfterTheLastSeparator) {
  struct Row {
    const char* path;
    const char* name;
  } rows[] = {{"/a/b/c.txt", "c.txt"},    {"C:\\dir\\x.c", "x.c"}, {"a/b\\mixed.c", "mixed.c"},
              {"plain.txt", "plain.txt"}, {"/trailing/", ""},      {"", ""}};
  for (const Row& row : rows) {
    // Left uninitialised on purpose of the check: the function has to write the terminator even
    // for an empty path.
    char name[DIAG_RSRC_FILE_NAME_SIZE_MAX];
    __DiagGetFileName(row.path, name);
    EXPECT_STREQ(name, row.name) << row.path;
  }
  EXPECT_STREQ(__DiagGetRsrcType(DIAG_RSRC_MEM), "Heap");
  EXPECT_STREQ(__DiagGetRsrcType(DIAG_RSRC_LED), "LED");
  // The first value past the table and a negative one both give "Unknown", so the lookup is
  // bounded at both ends.
  EXPECT_STREQ(__DiagGetRsrcType(DIAG_RSRC_TYPE_MAX), "Unknown");
  EXPECT_STREQ(__DiagGetRsrcType(-1), "Unknown");
}

// ---- Reallocation ---------------------------------------------------------------------------

struct MoveCase {
  const char* name;
  const char* before;  // heap creation record, or nullptr
  // Fields are new address, one not used here, old address, size, line and file. The creation
  // record in before has no old address, so its size comes one place earlier.
  const char* move;
  int keyAfter;  // key of the live record afterwards, 0 none
};

// The four rows cover the combinations of old and new address: no old block, a different one, the
// same one, and a new address of zero.
const MoveCase kMoveCases[] = {
    {"FromNothingAdds", nullptr, "0x2000,0,0x0,32,5,/m.c", 0x2000},
    {"ToANewAddressMoves", "0x1000,0,16,4,/m.c", "0x2000,0,0x1000,32,5,/m.c", 0x2000},
    {"InPlaceKeepsTheRecord", "0x1000,0,16,4,/m.c", "0x1000,0,0x1000,32,5,/m.c", 0x1000},
    // A failed reallocation keeps the old block, so its record stays.
    {"FailureKeepsTheOldBlock", "0x1000,0,16,4,/m.c", "0x0,0,0x1000,32,5,/m.c", 0x1000},
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class DiagRsrcMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(DiagRsrcMove, RecordFollowsTheBlock) {
  const MoveCase& c = GetParam();
  std::vector<DiagRsrcType> exhausted;
  // The exception handler is a plain function pointer, so the lambda passed for it may not capture
  // anything. This static pointer is how it reaches the local vector.
  static std::vector<DiagRsrcType>* s_exhausted;
  // Set again for every row, because the vector is a new local each time while the static pointer
  // outlives the test body.
  s_exhausted = &exhausted;
  int key = 0;
  RunOrvel([&] {
    HEventHandler h = StartTracker();
    // Comes after StartTracker, because creating the manager installs the default handler for
    // every kind. That default raises a fatal report, which the failing row would otherwise
    // trigger.
    DiagSetRsrcExceptionHandler(DIAG_RSRC_MEM,
                                [](DiagRsrcType k, const char*) { s_exhausted->push_back(k); });
    SysTraceContext ctx = ContextOf(h);
    if (c.before != nullptr) Trace(&ctx, MID_MEMMGR, 0, c.before);
    // Operation 2 is the reallocation; the block it refers to was listed by operation 0 just
    // above, unless the row starts from nothing.
    Trace(&ctx, MID_MEMMGR, 2, c.move);
    if (diagMgr.pRsrcInfoHead[DIAG_RSRC_MEM] != nullptr)
      key = diagMgr.pRsrcInfoHead[DIAG_RSRC_MEM]->key;
    Finish();
  });
  EXPECT_EQ(key, c.keyAfter);
  // One record in each row: a move replaces the old record, and a failure neither removes it nor
  // adds one for address 0.
  EXPECT_EQ(LiveCount(), 1);
  // Tests whether the record begins with "0x0,", that is, whether the new address is zero. The
  // zero old address in the first row stands further along and does not count.
  bool failure = std::string(c.move).rfind("0x0,", 0) == 0;
  EXPECT_EQ(exhausted.size(), failure ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Heap, DiagRsrcMove, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Exhaustion ------------------------------------------------------------------------------

struct ExhaustCase {
  const char* name;
  UINT32 mid;
  int op;
  const char* record;
  // The negative value marks the rows that must not call a handler: a valid key, a deletion, or a
  // kind that is not checked.
  int kind;  // kind whose handler is called, -1 none
};

// Heap records are exhausted at address 0, written as "0x0" or "0", and the other checked kinds at
// -1. The last three rows give invalid keys for kinds that the check leaves out.
const ExhaustCase kExhaustCases[] = {
    {"HeapZeroHex", MID_MEMMGR, 0, "0x0,0,16,4,/m.c", DIAG_RSRC_MEM},
    {"HeapZeroDecimal", MID_MEMMGR, 3, "0,0,16,4,/m.c", DIAG_RSRC_MEM},
    {"HeapMove", MID_MEMMGR, 2, "0x0,0,0x10,16,4,/m.c", DIAG_RSRC_MEM},
    {"File", MID_FILEMGR, 1, "-1,/a.txt", DIAG_RSRC_FILE},
    {"Directory", MID_FILEMGR, 8, "-1,/Media", DIAG_RSRC_DIR},
    {"Database", MID_DBMGR, 2, "-1,contact", DIAG_RSRC_DB},
    {"Registry", MID_REGMGR, 0, "-1,0,/r.ini", DIAG_RSRC_REG},
    {"Alarm", MID_TIMEMGR, 0, "-1,1,2,3", DIAG_RSRC_ALARM},
    {"Timer", MID_EVENTMGR, 13, "-1,T", DIAG_RSRC_TIMER},
    {"Window", MID_WINCORE, 0, "-1,0,0,0,0,1,1", DIAG_RSRC_WINDOW},
    {"ValidHeapIsNoExhaustion", MID_MEMMGR, 0, "0x10,0,16,4,/m.c", -1},
    {"HeapFreeIsNoCreation", MID_MEMMGR, 1, "0x0,0,4,/m.c", -1},
    {"GCIsNotChecked", MID_WINCORE, 2, "-1,0,0,1,1", -1},
    {"SocketIsNotChecked", MID_SOCKET, 0, "-1", -1},
    {"ImageIsNotChecked", MID_IMGCODEC, 0, "0x0,1", -1},
};

void PrintTo(const ExhaustCase& c, std::ostream* os) { *os << c.name; }

class DiagRsrcExhaust : public ::testing::TestWithParam<ExhaustCase> {};

// Global because the handler is a plain function without a context argument; it keeps the kind and
// the text of each call.
std::vector<std::pair<int, std::string>> g_exhausted;
void RecordExhaustion(DiagRsrcType kind, const char* message) {
  g_exhausted.emplace_back(kind, message);
}

// The check runs whatever the trace level: here at the low level.
TEST_P(DiagRsrcExhaust, InvalidCreationCallsTheKindsHandler) {
  const ExhaustCase& c = GetParam();
  RunOrvel([&] {
    // At this level nothing is listed, so a call of the handler can come only from the exhaustion
    // check and not from a refused creation.
    HEventHandler h = StartTracker(SYS_TRACE_LEVEL_LOW);
    // Every kind gets the recorder, not just the one expected, so a call made for the wrong kind
    // is seen too. It also keeps the default fatal handler out of the way.
    for (int k = 0; k < DIAG_RSRC_TYPE_MAX; ++k)
      DiagSetRsrcExceptionHandler((DiagRsrcType)k, RecordExhaustion);
    SysTraceContext ctx = ContextOf(h);
    Trace(&ctx, c.mid, c.op, c.record);
    Finish();
  });
  EXPECT_EQ(LiveCount(), 0);
  if (c.kind < 0) {
    EXPECT_TRUE(g_exhausted.empty());
    return;
  }
  // ASSERT and not EXPECT, because the next lines index the first element.
  ASSERT_EQ(g_exhausted.size(), 1u);
  EXPECT_EQ(g_exhausted[0].first, c.kind);
  // The handler receives the bare sentence, with one full stop and neither a function name nor a
  // newline.
  EXPECT_EQ(g_exhausted[0].second,
            std::string("Resource (") + __DiagGetRsrcType(c.kind) + ") is exhausted.");
}

INSTANTIATE_TEST_SUITE_P(CheckedKinds, DiagRsrcExhaust, ::testing::ValuesIn(kExhaustCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The fatal line also reaches the debug-information file.
TEST(DiagRsrcTracker, DefaultExhaustionHandlerRaisesAnAssertReport) {
  // Both expectations are set before the run that produces the reports: one for the assertion
  // itself and one for the fatal text printed with it.
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  // The two full stops are intended: the message handed to the handler already ends in one, and
  // the handler's own output adds another.
  capture::ExpectReports(capture::kFatalPrint,
                         "__DiagHandleRsrcException: Resource (Heap) is exhausted..");
  HEventHandler h = INVALID_HOBJ;
  std::string file;
  diagtest::RunWithFiles([&] {
    gSysDebugConfig.diagnoseInfo[MID_DIAGMGR].debugCases = 0xFFFF;
    h = WmCreateEventHandler("Holder", nullptr, kIdleMap, INVALID_HOBJ, EM_EH_CREATE_START);
    SysTraceContext ctx = ContextOf(h);
    // Address 0 in an allocation record is what marks the heap as exhausted; the size, line and
    // file play no part in the decision.
    Trace(&ctx, MID_MEMMGR, 0, "0x0,0,4096,77,/a/Big.cpp");
    // Read while the run is still active, then searched after it.
    file = diagtest::FileText(DIAG_DEBUG_INFO_FILE_PATH);
  });
  auto reports = capture::Reports();
  // Stops here if the count is wrong, because everything below reads element 0.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, ASSERTION_ASSERT);
  EXPECT_EQ(reports[0].kindName, "ASSERTION_ASSERT");
  EXPECT_EQ(reports[0].expression, "FALSE");
  EXPECT_EQ(reports[0].message, "__DiagHandleRsrcException: Resource (Heap) is exhausted..\n");
  EXPECT_TRUE(reports[0].fatal);
  EXPECT_NE(file.find("__DiagHandleRsrcException: Resource (Heap) is exhausted..\n"),
            std::string::npos);
  // This line comes before the handler's own text and names the owner of the record and the
  // refused key, so it tells who ran out, which the fatal message does not.
  EXPECT_TRUE(HasLine("__DiagCallExceptionHandler: EH Holder(" + std::to_string(h) +
                      ") tries to add invalid resource key 0(type Heap)\n"));
}

// A kind without a handler only prints the line.
TEST(DiagRsrcTracker, KindWithoutHandlerOnlyPrints) {
  RunOrvel([&] {
    HEventHandler h = StartTracker(SYS_TRACE_LEVEL_LOW);
    // Creation gave every kind the default handler, so this kind has to be emptied explicitly, and
    // after StartTracker.
    DiagSetRsrcExceptionHandler(DIAG_RSRC_FILE, nullptr);
    SysTraceContext ctx = ContextOf(h);
    Trace(&ctx, MID_FILEMGR, 0, "-1,/a.txt");
    Finish();
  });
  // With the default handler in place the same record would have raised an assertion report.
  EXPECT_TRUE(capture::Reports().empty());
}

// ---- Dump --------------------------------------------------------------------------------------

TEST(DiagRsrcTracker, DumpPrintsTheHandlersRecordsAndMarkingPrintsThemOnce) {
  HEventHandler h = INVALID_HOBJ, other = INVALID_HOBJ;
  // otherDump starts as TRUE because the dump of a handler without resources must return FALSE;
  // the others start the other way round.
  BOOL plain = FALSE, mark1 = FALSE, mark2 = FALSE, otherDump = TRUE;
  std::vector<std::string> plainLines, markLines, secondMarkLines;
  RunOrvel([&] {
    h = StartTracker();
    other = WmCreateEventHandler("Other", nullptr, kIdleMap, INVALID_HOBJ, EM_EH_CREATE_START);
    SysTraceContext ctx = ContextOf(h);
    Trace(&ctx, MID_FILEMGR, 0, "31,/User/notes.txt");
    // Reset before each of the three dumps of Holder, so that each vector holds the lines of one
    // dump.
    capture::Reset();
    // The plain dump comes first to show that it does not mark: the marking dump after it still
    // prints the record.
    plain = DiagDumpRsrcAllocByEventHandler(h, FALSE);
    plainLines = DiagLines();
    capture::Reset();
    mark1 = DiagDumpRsrcAllocByEventHandler(h, TRUE);
    markLines = DiagLines();
    capture::Reset();
    // The record is marked by now, so only the opening and closing lines come out. The result is
    // still TRUE, because the handler does hold a resource.
    mark2 = DiagDumpRsrcAllocByEventHandler(h, TRUE);
    secondMarkLines = DiagLines();
    // The pool is not empty here, so the FALSE result shows that records are selected by their
    // owner.
    otherDump = DiagDumpRsrcAllocByEventHandler(other, FALSE);
    Finish();
  });
  std::string who = "EH Holder(" + std::to_string(h) + ")";
  // The type name, the key in both bases (31 is 0x1F) and the stored description make up one
  // printed line.
  std::string record = "File** key 31(=0x1F), file notes.txt\n";
  EXPECT_TRUE(plain);
  EXPECT_EQ(plainLines,
            (std::vector<std::string>{
                "_DiagDumpRsrcAllocByEventHandler: " + who + "'s resources...\n", record,
                "_DiagDumpRsrcAllocByEventHandler: End of " + who + "'s resources.\n"}));
  EXPECT_TRUE(mark1);
  EXPECT_EQ(markLines,
            (std::vector<std::string>{
                "_DiagDumpRsrcAllocByEventHandler: " + who + "'s resources...\n", record,
                "_DiagDumpRsrcAllocByEventHandler: End of " + who + "'s unmarked resources.\n"}));
  EXPECT_TRUE(mark2);
  EXPECT_EQ(secondMarkLines,
            (std::vector<std::string>{
                "_DiagDumpRsrcAllocByEventHandler: " + who + "'s resources...\n",
                "_DiagDumpRsrcAllocByEventHandler: End of " + who + "'s unmarked resources.\n"}));
  EXPECT_FALSE(otherDump);
  EXPECT_TRUE(HasLine("_DiagDumpRsrcAllocByEventHandler: No resources are allocated.\n"));
  EXPECT_EQ(LiveCount(), 1);  // marking leaves the record in place
}

TEST(DiagRsrcTracker, DumpOfTheInvalidHandleIsAnAssertReport) {
  // The expected expression has to be the exact text of the asserted condition.
  capture::ExpectReports(ASSERTION_ASSERT, "hEventHandler != INVALID_HOBJ");
  RunOrvel([&] {
    StartTracker();
    // Under the test the assertion is recorded and the call goes on to return FALSE, so execution
    // reaches Finish().
    EXPECT_FALSE(DiagDumpRsrcAllocByEventHandler(INVALID_HOBJ, FALSE));
    Finish();
  });
  auto reports = capture::ReportsOfKind(ASSERTION_ASSERT);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].expression, "hEventHandler != INVALID_HOBJ");
}

// The event manager asks for the dump of every handler it destroys.
TEST(DiagRsrcTracker, DestroyedHandlerHasItsLeftoversPrinted) {
  HEventHandler h = INVALID_HOBJ;
  RunOrvel([&] {
    h = StartTracker();
    SysTraceContext ctx = ContextOf(h);
    Trace(&ctx, MID_SOCKET, 0, "12");
    // Nothing here calls the dump: the deletion of the handler alone has to print the socket that
    // is still listed.
    EXPECT_TRUE(WmDeleteEventHandler(h));
    Finish();
  });
  std::string who = "EH Holder(" + std::to_string(h) + ")";
  EXPECT_TRUE(HasLine("_DiagDumpRsrcAllocByEventHandler: " + who + "'s resources...\n"));
  // A socket has no description, so the line ends in a comma and a space. Key 12 prints as 0xC.
  EXPECT_TRUE(HasLine("Socket** key 12(=0xC), \n"));
  EXPECT_TRUE(HasLine("_DiagDumpRsrcAllocByEventHandler: End of " + who + "'s resources.\n"));
}

// ---- Creation, printers, handlers, function table ----------------------------------------------

void PrinterA(UINT32, int) {}

TEST(DiagRsrcTracker, CreationClearsTheTrackerAndFillsTheFunctionTable) {
  capture::ExpectReports(ASSERTION_REQUIRE, "kind < DIAG_RSRC_TYPE_MAX");
  RunOrvel([&] {
    // Leftovers from before the creation are cleared by it.
    diagMgr.rsrcInfo[0].bUsed = TRUE;
    // A used slot, a list head, a printer and a handler are planted, one for each part of the
    // tracker that creation has to clear.
    diagMgr.pRsrcInfoHead[DIAG_RSRC_FILE] = &diagMgr.rsrcInfo[0];
    diagMgr.rsrcPrinter[DIAG_RSRC_MEM] = PrinterA;
    diagMgr.rsrcExceptionHandler[DIAG_RSRC_MEM] = RecordExhaustion;
    StartTracker();
    EXPECT_EQ(LiveCount(), 0);
    // The printers of the managers created before this one (the memory
    // manager's blocks, the event manager's hard timers) are registered
    // through their diagnostics seams; every other kind has none yet.
    for (int k = 0; k < DIAG_RSRC_TYPE_MAX; ++k) {
      EXPECT_EQ(diagMgr.pRsrcInfoHead[k], nullptr);
      if (k == DIAG_RSRC_MEM || k == DIAG_RSRC_TIMER)
        EXPECT_NE(diagMgr.rsrcPrinter[k], nullptr) << k;
      else
        EXPECT_EQ(diagMgr.rsrcPrinter[k], nullptr) << k;
      EXPECT_EQ(diagMgr.rsrcExceptionHandler[k], __DiagHandleRsrcException);
    }
    // Being non-null is not enough for the heap kind: the printer planted above would satisfy that
    // check too.
    EXPECT_NE(diagMgr.rsrcPrinter[DIAG_RSRC_MEM], PrinterA);
    capture::Reset();
    // The first argument is the module under which the printer writes its lines, which is why they
    // are read back under MID_EXCEPTION. The address is above the largest int and so passes as a
    // negative key, yet it must print as 0x83904000.
    diagMgr.rsrcPrinter[DIAG_RSRC_MEM](MID_EXCEPTION, (int)0x83904000u);
    // 99 is outside the range of timer handles, so the printer answers with its range message and
    // needs no live timer.
    diagMgr.rsrcPrinter[DIAG_RSRC_TIMER](MID_EXCEPTION, 99);
    std::string printed;
    // Joined into one string, so the comparison below also fixes the order of the two messages and
    // excludes others.
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_EXCEPTION)) printed += l.message;
    EXPECT_EQ(printed,
              "_MemPrintBlockByAddress: There is no allocated memory block that include input "
              "address(0x83904000)\n"
              "_WmPrintTimerInfo: Out of handle range 99\n");
    auto* vtbl = static_cast<EDiagMgr*>(SysGetInterface(CID_DIAGMGR));
    TASK_ASSERT(ASSERT_NE(vtbl, nullptr));
    EXPECT_EQ(vtbl->DumpRsrcAllocByEventHandler, DiagDumpRsrcAllocByEventHandler);
    // Set through the function table and read back from the tracker itself, which shows that the
    // table's entries reach the same storage as the direct calls.
    vtbl->SetRsrcPrinter(DIAG_RSRC_FILE, PrinterA);
    EXPECT_EQ(_DiagGetRsrcPrinter(DIAG_RSRC_FILE), PrinterA);
    vtbl->SetRsrcExceptionHandler(DIAG_RSRC_FILE, RecordExhaustion);
    EXPECT_EQ(diagMgr.rsrcExceptionHandler[DIAG_RSRC_FILE], RecordExhaustion);
    // A kind outside the table is refused and stores nothing.
    DiagSetRsrcPrinter(DIAG_RSRC_TYPE_MAX, PrinterA);
    // DIAG_RSRC_TYPE_MAX is the first index past the arrays, so storing anything under it would
    // write beyond them.
    DiagSetRsrcExceptionHandler(DIAG_RSRC_TYPE_MAX, RecordExhaustion);
    EXPECT_EQ(_DiagGetRsrcPrinter(DIAG_RSRC_TYPE_MAX), nullptr);
    char data[] = "x";
    // The context is null as well, so the kind has to be refused without relying on an owner.
    EXPECT_FALSE(__DiagAddRsrcInfo(nullptr, DIAG_RSRC_TYPE_MAX, 1, data));
    Finish();
  });
  // Four calls above pass a kind outside the table, and exactly three reports are expected from
  // them. Adding or dropping a kind check in one of these functions changes this number.
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 3u);
}

}  // namespace
