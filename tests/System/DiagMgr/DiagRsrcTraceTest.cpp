// Tests of the trace-record decoders, one row per module and operation: the
// exact debug lines a record prints, the description stored for a creation
// and the record a deletion returns to the pool. Every operation a module
// does not list, and every record of the window core and the resource
// manager with bit 8 or 9 of its code set, must leave no line and no record.
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BmTestSupport.h"
#include "DiagMgr.h"
#include "EventMgr.h"

using namespace bmtest;

namespace {

// One zero row with no callback is enough here: the handler built on this map is needed as the
// owner of traced records, not to react to events.
WmEventMapEntry kTraceIdleMap[] = {{0, 0, nullptr}};

// Runs inside the RunOrvel body of both tests and returns the handler that goes into their trace
// context. The manager is created before anything else, because its creation clears the records,
// lists and handlers left in diagMgr.
HEventHandler TraceStartTracker() {
  EXPECT_TRUE(DiagDispatch(DLL_CREATE, 0, 0, nullptr));
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  // The decoders' lines are read back under MID_DIAGMGR, not under the module whose record is
  // decoded, so the debug cases are opened for that one module.
  gSysDebugConfig.diagnoseInfo[MID_DIAGMGR].debugCases = 0xFFFF;
  // At the middle trace level __DiagTraceCallback lists nothing and prints nothing, so the decode
  // rows need the high level.
  _SysSetTraceLevel(SYS_TRACE_LEVEL_HIGH);
  return WmCreateEventHandler("Holder", nullptr, kTraceIdleMap, INVALID_HOBJ, EM_EH_CREATE_START);
}

// Returns the message texts alone, in the order of capture. Callers run capture::Reset() just
// before the record under test, so that setup output does not end up in the result.
std::vector<std::string> TraceDiagLines() {
  std::vector<std::string> out;
  for (const auto& l : capture::DebugLinesOf(MID_DIAGMGR)) out.push_back(l.message);
  return out;
}

// Counts used slots over the whole pool instead of following the lists, so a record that was
// unlinked but not released would still be counted.
int TraceLiveCount() {
  int n = 0;
  for (const DiagRsrcInfo& info : diagMgr.rsrcInfo) n += info.bUsed ? 1 : 0;
  return n;
}

// One record: a creation (the resource is listed with `key` and `desc`) or
// a deletion (a resource `preKey` of the kind is listed first and must be
// gone afterwards). A reallocation lists `preKey` first when it is not -1
// and must leave `key` listed.
enum class TraceAct { Add, Remove, Move };

// Which fields matter depends on act. For Add and Move the test compares kind, key and desc with
// the record at the head of the list; for Remove it leaves key and desc alone and checks that
// nothing is live.
struct TraceCase {
  std::string name;
  UINT32 mid;
  int op;
  // Comma-separated fields with the key first, except for the telephony rows, where the key is the
  // second field: "99,2" lists key 2.
  std::string record;
  TraceAct act;
  DiagRsrcType kind;
  int key;
  // -1 means that nothing is listed beforehand. Zero could not serve as this mark, because
  // directory 0, LED 0 and the like are real keys.
  int preKey;
  std::string desc;  // stored description of a creation
  std::string line;  // the one debug line printed
};

// googletest finds this by argument-dependent lookup and shows the row's name in its messages;
// without it the parameter would be printed as raw bytes.
void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.name; }

// Fixes preKey at -1, so the pool, which has room for a single record, is empty when the creation
// arrives.
TraceCase AddCase(std::string name, UINT32 mid, int op, std::string record, DiagRsrcType kind,
                  int key, std::string desc, std::string line) {
  return {
      std::move(name), mid, op, std::move(record), TraceAct::Add, kind, key, -1, std::move(desc),
      std::move(line)};
}

// Passes key twice, the second time as preKey, so the resource to be deleted is listed first under
// the same key. The description stays empty because the Remove branch never compares it.
TraceCase RemoveCase(std::string name, UINT32 mid, int op, std::string record, DiagRsrcType kind,
                     int key, std::string line) {
  return {std::move(name), mid, op, std::move(record), TraceAct::Remove, kind, key, key, "",
          std::move(line)};
}

// Feeds two tests: the decode suite runs each row, and the silent test takes from the mid and op
// columns which operations are listed. A decoder that learns a new operation therefore needs a row
// here, or the silent test reports its line. Names become test names, so they must be unique and
// made of letters and digits.
std::vector<TraceCase> TraceCases() {
  // "Browser" and "Web,App" have 7 characters each, and 93 + 7 gives the 100 columns of a padded
  // name.
  const std::string pad93(93, ' ');
  std::vector<TraceCase> v;
  // Memory manager.
  v.push_back(AddCase("MemAlloc", MID_MEMMGR, 0, "0x1A2B3C4D,7,64,120,/a/src/App/Main.cpp",
                      DIAG_RSRC_MEM, 0x1A2B3C4D, "sz 64, file Main.cpp, line 120",
                      "__DiagTraceMemMgr: MemA/Calloc 0x1A2B3C4D(size 64, file Main.cpp, line "
                      "120)\n"));
  // The address is above the largest int, so as a key it is negative (-65536), yet it must print
  // as 0xFFFF0000 and still match on removal. The backslash path shows that both separators end a
  // directory part.
  v.push_back(RemoveCase("MemFree", MID_MEMMGR, 1, "0xFFFF0000,7,130,C:\\src\\Main.cpp",
                         DIAG_RSRC_MEM, (int)0xFFFF0000u,
                         "__DiagTraceMemMgr: MemFree 0xFFFF0000(file Main.cpp, line 130)\n"));
  // The fields are new address, one that is not printed, old address, size, line and file. An old
  // address of 0x0 means there is no earlier block, so the record is handled like a creation.
  v.push_back({"MemReAllocFromNothing", MID_MEMMGR, 2, "0x2000,0,0x0,32,5,/m.c", TraceAct::Move,
               DIAG_RSRC_MEM, 0x2000, -1, "sz 32, file m.c, line 5",
               "__DiagTraceMemMgr: MemReAlloc 0x2000(size 32, file m.c, line 5)\n"});
  // The record under 0x1000 must give way to one under 0x2000, with one live record at the end.
  // The size is read and printed as signed, hence -8 in both texts.
  v.push_back({"MemReAllocMoves", MID_MEMMGR, 2, "0x2000,0,0x1000,-8,5,/d/m.c", TraceAct::Move,
               DIAG_RSRC_MEM, 0x2000, 0x1000, "sz -8, file m.c, line 5",
               "__DiagTraceMemMgr: MemReAlloc 0x2000(size -8, file m.c, line 5)\n"});
  // With equal old and new addresses the stored record is left alone: desc is still the "x" that
  // the test put in beforehand, while the printed line already shows the new size 48.
  v.push_back({"MemReAllocInPlace", MID_MEMMGR, 2, "0x1000,0,0x1000,48,6,/d/m.c", TraceAct::Move,
               DIAG_RSRC_MEM, 0x1000, 0x1000, "x",
               "__DiagTraceMemMgr: MemReAlloc 0x1000(size 48, file m.c, line 6)\n"});
  v.push_back(AddCase("MemCalloc", MID_MEMMGR, 3, "0x10,0,8,9,C:\\src\\x.c", DIAG_RSRC_MEM, 0x10,
                      "sz 8, file x.c, line 9",
                      "__DiagTraceMemMgr: MemA/Calloc 0x10(size 8, file x.c, line 9)\n"));
  // File manager.
  v.push_back(AddCase("FmCreate", MID_FILEMGR, 0, "4,/User/a,b.txt", DIAG_RSRC_FILE, 4,
                      "file a,b.txt",
                      "__DiagTraceFileMgr: FmCreate/OpenFile 4(path /User/a,b.txt)\n"));
  // A path without a separator is its own file name. The stored text holds just the name, whereas
  // the printed line repeats the path as it came in the record.
  v.push_back(AddCase("FmOpen", MID_FILEMGR, 1, "5,notes.txt", DIAG_RSRC_FILE, 5, "file notes.txt",
                      "__DiagTraceFileMgr: FmCreate/OpenFile 5(path notes.txt)\n"));
  v.push_back(RemoveCase("FmClose", MID_FILEMGR, 2, "5", DIAG_RSRC_FILE, 5,
                         "__DiagTraceFileMgr: FmCloseFile 5\n"));
  // Key 0 is valid for a directory. Unlike a file, a directory keeps its full path in the stored
  // description.
  v.push_back(AddCase("FmOpenDir", MID_FILEMGR, 8, "0,/Media/Photos", DIAG_RSRC_DIR, 0,
                      "dir /Media/Photos",
                      "__DiagTraceFileMgr: FmOpenDir 0(path /Media/Photos)\n"));
  // The path has 101 characters, a slash and 100 letters. 80 of them survive, the slash and 79
  // letters, and the stored text and the printed line are cut at the same place.
  v.push_back(AddCase("FmOpenDirLong", MID_FILEMGR, 8, "1,/" + std::string(100, 'd'), DIAG_RSRC_DIR,
                      1, "dir /" + std::string(79, 'd'),
                      "__DiagTraceFileMgr: FmOpenDir 1(path /" + std::string(79, 'd') + ")\n"));
  v.push_back(RemoveCase("FmCloseDir", MID_FILEMGR, 9, "0", DIAG_RSRC_DIR, 0,
                         "__DiagTraceFileMgr: FmCloseDir 0\n"));
  // Database and registry.
  v.push_back(AddCase("DbmCreateTable", MID_DBMGR, 2, "3,contact", DIAG_RSRC_DB, 3, "table contact",
                      "__DiagTraceDbMgr: DbmCreateTable 3(table contact)\n"));
  v.push_back(RemoveCase("DbmDeleteTable", MID_DBMGR, 3, "3", DIAG_RSRC_DB, 3,
                         "__DiagTraceDbMgr: DbmDeleteTable 3\n"));
  // The middle field, 1 here, appears in neither text, and the path is reduced to the name after
  // its last separator.
  v.push_back(AddCase("RegLoad", MID_REGMGR, 0, "2,1,/Registry/ProtoAccount.ini", DIAG_RSRC_REG, 2,
                      "reg ProtoAccount.ini",
                      "__DiagTraceRegMgr: RegLoad 2(reg ProtoAccount.ini)\n"));
  v.push_back(RemoveCase("RegUnload", MID_REGMGR, 1, "2", DIAG_RSRC_REG, 2,
                         "__DiagTraceRegMgr: RegUnload 2\n"));
  // Time and event managers.
  v.push_back(AddCase("TmCreateAlarm", MID_TIMEMGR, 0, "11,4294967295,60,7200", DIAG_RSRC_ALARM, 11,
                      "due 4294967295l, period 60l, end 7200l",
                      "__DiagTraceTimeMgr: TmCreateAlarm 11(due -1, period 60, end 7200)\n"));
  v.push_back(RemoveCase("TmDeleteAlarm", MID_TIMEMGR, 1, "11", DIAG_RSRC_ALARM, 11,
                         "__DiagTraceTimeMgr: TmDeleteAlarm 11\n"));
  // For timers the deletion is operation 0 and the creation operation 13, so the order of the
  // numbers does not tell which is which.
  v.push_back(RemoveCase("WmDeleteTimer", MID_EVENTMGR, 0, "4", DIAG_RSRC_TIMER, 4,
                         "__DiagTraceEventMgr: WmDeleteTimer 4\n"));
  // The name is the last field and takes the rest of the record, so the comma in "Blink,Timer"
  // belongs to it.
  v.push_back(AddCase("WmCreateTimer", MID_EVENTMGR, 13, "4,Blink,Timer", DIAG_RSRC_TIMER, 4,
                      "name Blink,Timer",
                      "__DiagTraceEventMgr: WmCreateTimer 4(name Blink,Timer)\n"));
  // Window core.
  v.push_back(AddCase("WmCreateWindow", MID_WINCORE, 0, "21,2,-1,0,20,240,300", DIAG_RSRC_WINDOW,
                      21, "type 2, parent -1, rect 0,20,240,300",
                      "__DiagTraceWinCore: WmCreateWindow 21(type 2, parent -1, rect "
                      "0,20,240,300)\n"));
  v.push_back(RemoveCase("WmDestroyWindow", MID_WINCORE, 1, "21", DIAG_RSRC_WINDOW, 21,
                         "__DiagTraceWinCore: WmDestroyWindow 21\n"));
  // Nine operations, 2 to 10, share one decoding. The number is appended to keep the test names
  // unique, and the -3 checks that coordinates are signed.
  for (int op = 2; op <= 10; ++op)
    v.push_back(AddCase("WmCreateGC" + std::to_string(op), MID_WINCORE, op, "6,1,2,-3,4",
                        DIAG_RSRC_GC, 6, "rect 1,2,-3,4",
                        "__DiagTraceWinCore: WmCreateGC 6(rect 1,2,-3,4)\n"));
  for (int op = 11; op <= 12; ++op)
    v.push_back(RemoveCase("WmDeleteGC" + std::to_string(op), MID_WINCORE, op, "6", DIAG_RSRC_GC, 6,
                           "__DiagTraceWinCore: WmDeleteGC 6\n"));
  // Telephony, protocols, sockets.
  for (int op = 0; op <= 1; ++op)
    v.push_back(AddCase("TapiSetupCall" + std::to_string(op), MID_TAPI, op, "99,2", DIAG_RSRC_CALL,
                        2, "", "__DiagTraceTAPI: TapiSetupCall/TapiMakeCallIncom 2\n"));
  // The first field, 98, is skipped and the call is found by the second, 2. The creation rows have
  // 99 in that place, so it cannot be part of the match.
  v.push_back(RemoveCase("TapiDestroyCall", MID_TAPI, 5, "98,2", DIAG_RSRC_CALL, 2,
                         "__DiagTraceTAPI: TapiDestroyCall 2\n"));
  // The handler name ends at the first comma and the application name takes the rest, giving
  // "Browser" and "Web,App". The padding to 100 columns belongs to the stored text alone; the
  // printed line has none.
  for (int op = 0; op <= 1; ++op)
    v.push_back(AddCase("ProtoRegisterClient" + std::to_string(op), MID_PROTOMGR, op,
                        "8,3,Browser,Web,App", DIAG_RSRC_PROTOCOL, 8,
                        "class 3, EH " + pad93 + "Browser, app " + std::string(93, ' ') + "Web,App",
                        "__DiagTraceProtoMgr: ProtoRegisterClient/ByEventHandler 8(eventClass 3, "
                        "EHName Browser, appName Web,App)\n"));
  // Both names have 120 characters and are cut to 100, which leaves no padding. The 20 surplus
  // letters of the first name must be skipped, or they would turn up at the start of the second.
  v.push_back(AddCase("ProtoRegisterClientLong", MID_PROTOMGR, 1,
                      "9,4," + std::string(120, 'e') + "," + std::string(120, 'a'),
                      DIAG_RSRC_PROTOCOL, 9,
                      "class 4, EH " + std::string(100, 'e') + ", app " + std::string(100, 'a'),
                      "__DiagTraceProtoMgr: ProtoRegisterClient/ByEventHandler 9(eventClass 4, "
                      "EHName " +
                          std::string(100, 'e') + ", appName " + std::string(100, 'a') + ")\n"));
  v.push_back(RemoveCase("ProtoUnregisterClient", MID_PROTOMGR, 2, "8", DIAG_RSRC_PROTOCOL, 8,
                         "__DiagTraceProtoMgr: ProtoUnregisterClient 8\n"));
  // Kinds whose record carries nothing but the key are stored with an empty description.
  v.push_back(AddCase("ProtoCreateAccount", MID_PROTOMGR, 3, "1", DIAG_RSRC_PROTOACCOUNT, 1, "",
                      "__DiagTraceProtoMgr: ProtoCreateAccount 1\n"));
  v.push_back(RemoveCase("ProtoDeleteAccount", MID_PROTOMGR, 4, "1", DIAG_RSRC_PROTOACCOUNT, 1,
                         "__DiagTraceProtoMgr: ProtoDeleteAccount 1\n"));
  v.push_back(AddCase("SocketCreate", MID_SOCKET, 0, "12", DIAG_RSRC_SOCKET, 12, "",
                      "__DiagTraceSocket: SocketCreate 12\n"));
  v.push_back(RemoveCase("SocketClose", MID_SOCKET, 5, "12", DIAG_RSRC_SOCKET, 12,
                         "__DiagTraceSocket: SocketClose 12\n"));
  // Media and H.32x.
  v.push_back(AddCase("AvCreateCaller", MID_AVMEDIA, 0, "3", DIAG_RSRC_AVCALLER, 3, "",
                      "__DiagTraceAvMedia: AvCreateCaller 3\n"));
  v.push_back(RemoveCase("AvDeleteCaller", MID_AVMEDIA, 3, "3", DIAG_RSRC_AVCALLER, 3,
                         "__DiagTraceAvMedia: AvDeleteCaller 3\n"));
  v.push_back(RemoveCase("AvDeleteRecorder", MID_AVMEDIA, 4, "5", DIAG_RSRC_AVRECORDER, 5,
                         "__DiagTraceAvMedia: AvDeleteRecorder 5\n"));
  // Here the printed line also has the bare file name, unlike the file manager's line, which shows
  // the whole path.
  v.push_back(AddCase("AvCreatePlayer", MID_AVMEDIA, 7, "4,/Media/Music/song.mp3",
                      DIAG_RSRC_AVPLAYER, 4, "file song.mp3",
                      "__DiagTraceAvMedia: AvCreatePlayer 4(file song.mp3)\n"));
  v.push_back(RemoveCase("AvDeletePlayer", MID_AVMEDIA, 12, "4", DIAG_RSRC_AVPLAYER, 4,
                         "__DiagTraceAvMedia: AvDeletePlayer 4\n"));
  v.push_back(AddCase("AvCreateRecorder", MID_AVMEDIA, 15, "5,/Media/rec.amr", DIAG_RSRC_AVRECORDER,
                      5, "file rec.amr", "__DiagTraceAvMedia: AvCreateRecorder 5(file rec.amr)\n"));
  v.push_back(AddCase("H32xRegisterClient", MID_H32X, 0, "2", DIAG_RSRC_H32XAPP, 2, "",
                      "__DiagTraceH32X: H32xRegisterClient 2\n"));
  v.push_back(RemoveCase("H32xUnregisterClient", MID_H32X, 1, "2", DIAG_RSRC_H32XAPP, 2,
                         "__DiagTraceH32X: H32xUnregisterClient 2\n"));
  v.push_back(AddCase("H32xCreateSession", MID_H32X, 2, "7,2", DIAG_RSRC_H32XSESSION, 7, "app 2",
                      "__DiagTraceH32X: H32xCreateSession 7(app 2)\n"));
  v.push_back(RemoveCase("H32xDeleteSession", MID_H32X, 8, "7", DIAG_RSRC_H32XSESSION, 7,
                         "__DiagTraceH32X: H32xDeleteSession 7\n"));
  // Image codec and resource manager.
  for (int op = 0; op <= 3; ++op)
    v.push_back(AddCase("ImgDecodeImage" + std::to_string(op), MID_IMGCODEC, op, "0xabc0,3",
                        DIAG_RSRC_IMAGE, 0xABC0, "",
                        "__DiagTraceImgCODEC: ImgDecodeImage/File/Ex 0xABC0(type 3)\n"));
  // Without a prefix "64" is read as decimal and matches key 0x40; the line prints it in
  // hexadecimal.
  v.push_back(RemoveCase("ImgFreeImage", MID_IMGCODEC, 4, "64", DIAG_RSRC_IMAGE, 0x40,
                         "__DiagTraceImgCODEC: ImgFreeImage 0x40\n"));
  v.push_back(AddCase("RsrcLoadSound", MID_RSRCMGR, 0, "0xBEEF,/SystemQVX/Sound/ring.mid",
                      DIAG_RSRC_SOUND, 0xBEEF, "file ring.mid",
                      "__DiagTraceRsrcMgr: RsrcLoadSound 0xBEEF(file ring.mid)\n"));
  // Here a key without a prefix is read as hexadecimal, unlike the image record above: "BEEF"
  // matches 0xBEEF.
  v.push_back(RemoveCase("RsrcFreeSound", MID_RSRCMGR, 1, "BEEF", DIAG_RSRC_SOUND, 0xBEEF,
                         "__DiagTraceRsrcMgr: RsrcFreeSound 0xBEEF\n"));
  // Operations 2 and 4 are both loads, with the release, 3, between them. The record gives the id
  // before the path, but both texts name the file first.
  for (int op : {2, 4})
    v.push_back(AddCase("RsrcLoadBitmap" + std::to_string(op), MID_RSRCMGR, op,
                        "0x100,17,/SystemQVX/System.rbm", DIAG_RSRC_BITMAP, 0x100,
                        "file System.rbm, id 17",
                        "__DiagTraceRsrcMgr: RsrcLoadBitmap* 0x100(file System.rbm, id 17)\n"));
  v.push_back(RemoveCase("RsrcFreeBitmap", MID_RSRCMGR, 3, "0x100", DIAG_RSRC_BITMAP, 0x100,
                         "__DiagTraceRsrcMgr: RsrcFreeBitmap* 0x100\n"));
  v.push_back(AddCase("RsrcLoadDialog", MID_RSRCMGR, 5, "0x200,3,/x/Dlg.rsc", DIAG_RSRC_DIALOG,
                      0x200, "file Dlg.rsc, id 3",
                      "__DiagTraceRsrcMgr: RsrcLoadDialog 0x200(file Dlg.rsc, id 3)\n"));
  v.push_back(RemoveCase("RsrcFreeDialog", MID_RSRCMGR, 6, "0x200", DIAG_RSRC_DIALOG, 0x200,
                         "__DiagTraceRsrcMgr: RsrcFreeDialog 0x200\n"));
  v.push_back(AddCase("RsrcLoadMenu", MID_RSRCMGR, 7, "0x300,4,/x/Menu.rsc", DIAG_RSRC_MENU, 0x300,
                      "file Menu.rsc, id 4",
                      "__DiagTraceRsrcMgr: RsrcLoadMenu 0x300(file Menu.rsc, id 4)\n"));
  v.push_back(RemoveCase("RsrcFreeMenu", MID_RSRCMGR, 8, "0x300", DIAG_RSRC_MENU, 0x300,
                         "__DiagTraceRsrcMgr: RsrcFreeMenu 0x300\n"));
  // Application manager.
  v.push_back(AddCase("AmRegisterSoundCallback", MID_APPMGR, 0, "77,2", DIAG_RSRC_SOUNDCB, 77,
                      "type 2", "__DiagTraceAppMgr: AmRegisterSoundCallback 77(type 2)\n"));
  v.push_back(RemoveCase("AmUnregisterSoundCallback", MID_APPMGR, 1, "77", DIAG_RSRC_SOUNDCB, 77,
                         "__DiagTraceAppMgr: AmUnregisterSoundCallback 77\n"));
  v.push_back(AddCase("AmRegisterNotifyCallback", MID_APPMGR, 2, "78", DIAG_RSRC_NOTIFYCB, 78, "",
                      "__DiagTraceAppMgr: AmRegisterNotifyCallback 78\n"));
  v.push_back(RemoveCase("AmUnregisterNotifyCallback", MID_APPMGR, 3, "78", DIAG_RSRC_NOTIFYCB, 78,
                         "__DiagTraceAppMgr: AmUnregisterNotifyCallback 78\n"));
  // 4294967196 is 2^32 - 100. The printed line shows it as the signed value -100, while the stored
  // text keeps it unsigned with a trailing l, so the two are expected to differ.
  v.push_back(AddCase("AmLedBlink", MID_APPMGR, 6, "0,1,3,500,4294967196,4", DIAG_RSRC_LED, 0,
                      "iLED 1, color 3, period 500l,4294967196l, count 4",
                      "__DiagTraceAppMgr: AmLedBlink 0(iLED 1, color 3, period 500,-100, count "
                      "4)\n"));
  v.push_back(RemoveCase("AmLedClear", MID_APPMGR, 7, "0", DIAG_RSRC_LED, 0,
                         "__DiagTraceFileMgr: AmLedClear 0\n"));
  return v;
}

class DiagTraceDecode : public ::testing::TestWithParam<TraceCase> {};

// The tracker's state is copied into locals while the body runs and compared after RunOrvel has
// returned.
TEST_P(DiagTraceDecode, RecordPrintsItsLineAndListsItsResource) {
  const TraceCase& c = GetParam();
  std::vector<std::string> lines;
  // Zeroed so that an empty list leaves bUsed false, which is what the Remove branch looks for.
  DiagRsrcInfo head{};
  bool listed = false;
  // No count can be -1, so a body that stops early fails the comparison with 0 as well as the one
  // with 1.
  int live = -1;
  KnStopReason r = RunOrvel([&] {
    HEventHandler holder = TraceStartTracker();
    SysTraceContext ctx{OsGetCurrentTask(), -1, holder};
    // The earlier resource is listed by a direct call, not by a creation record, so a deletion row
    // does not depend on the creation decoder being right.
    if (c.preKey != -1) {
      char pre[] = "x";
      // A failed ASSERT returns from the lambda alone; the checks after the run still execute and
      // find live at -1.
      ASSERT_TRUE(__DiagAddRsrcInfo(&ctx, c.kind, c.preKey, pre));
    }
    // Drops what the setup printed, since the lines are compared as a whole below.
    capture::Reset();
    __DiagTraceCallback(&ctx, DIAG_TRACE_CODE(c.mid, c.op), c.record.c_str());
    lines = TraceDiagLines();
    if (diagMgr.pRsrcInfoHead[c.kind] != nullptr) {
      head = *diagMgr.pRsrcInfoHead[c.kind];
      listed = head.hEventHandler == holder;
    }
    live = TraceLiveCount();
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  // Comparing the whole vector also catches a second line or a missing one, not just a wrong text.
  EXPECT_EQ(lines, std::vector<std::string>{c.line});
  if (c.act == TraceAct::Remove) {
    EXPECT_FALSE(head.bUsed);
    // An empty list is not enough: the slot must also be free again for the next resource.
    EXPECT_EQ(live, 0);
  } else {
    EXPECT_TRUE(listed);
    // For a move this also proves that the old record did not stay beside the new one.
    EXPECT_EQ(live, 1);
    EXPECT_EQ(head.type, c.kind);
    EXPECT_EQ(head.key, c.key);
    EXPECT_EQ(std::string(head.szData), c.desc);
  }
  EXPECT_TRUE(capture::Reports().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, DiagTraceDecode, ::testing::ValuesIn(TraceCases()),
                         [](const auto& info) { return info.param.name; });

// Operations a module does not list, and window-core and resource-manager
// records with bit 8 or 9 set, print nothing and list nothing, whatever
// resource of the module is live.
struct SilentModule {
  const char* name;
  UINT32 mid;
  // True where the decoder must drop codes with bit 8 or 9 set; the test then tries both bits on
  // all sixteen operations, the listed ones included.
  bool highBitsIgnored;
};

const SilentModule kSilentModules[] = {
    {"MemMgr", MID_MEMMGR, false},     {"FileMgr", MID_FILEMGR, false},
    {"DbMgr", MID_DBMGR, false},       {"RegMgr", MID_REGMGR, false},
    {"TimeMgr", MID_TIMEMGR, false},   {"EventMgr", MID_EVENTMGR, false},
    {"WinCore", MID_WINCORE, true},    {"TAPI", MID_TAPI, false},
    {"ProtoMgr", MID_PROTOMGR, false}, {"Socket", MID_SOCKET, false},
    {"AvMedia", MID_AVMEDIA, false},   {"H32X", MID_H32X, false},
    {"ImgCODEC", MID_IMGCODEC, false}, {"RsrcMgr", MID_RSRCMGR, true},
    {"AppMgr", MID_APPMGR, false},
};

void PrintTo(const SilentModule& m, std::ostream* os) { *os << m.name; }

class DiagTraceSilent : public ::testing::TestWithParam<SilentModule> {};

// Collects each offending code during the run and reports them together afterwards, so one failure
// does not hide the others.
TEST_P(DiagTraceSilent, UnlistedOperationsAndHighBitsDoNothing) {
  const SilentModule& m = GetParam();
  std::set<int> listed;
  for (const TraceCase& c : TraceCases())
    if (c.mid == m.mid) listed.insert(c.op);
  std::vector<std::pair<UINT32, std::vector<std::string>>> printed;
  int live = -1;
  KnStopReason r = RunOrvel([&] {
    HEventHandler holder = TraceStartTracker();
    SysTraceContext ctx{OsGetCurrentTask(), -1, holder};
    // Seven numbers and a path give as many fields as the longest record in the table, so silence
    // cannot come from a record that is too short.
    const char* record = "0x5,5,5,5,5,5,5,/p/q.c";
    for (int op = 0; op <= 15; ++op) {
      std::vector<UINT32> codes;
      // For the memory manager, which lists 0 to 3, this leaves the twelve operations 4 to 15.
      if (listed.count(op) == 0) codes.push_back(DIAG_TRACE_CODE(m.mid, op));
      // The window core lists 0 to 12, so it is tried with 3 plain codes and 32 codes with a high
      // bit, 35 in all.
      if (m.highBitsIgnored) {
        codes.push_back(DIAG_TRACE_CODE(m.mid, op) | 0x100);
        codes.push_back(DIAG_TRACE_CODE(m.mid, op) | 0x200);
      }
      for (UINT32 code : codes) {
        capture::Reset();
        // Calls the decoder straight from the table, without __DiagTraceCallback in between, so
        // the decoder itself has to turn these codes away.
        for (const DiagCallbackInfo& row : diagCallbackInfo)
          if (row.mid == m.mid) row.callback(&ctx, code, record);
        std::vector<std::string> lines = TraceDiagLines();
        if (!lines.empty()) printed.emplace_back(code, lines);
      }
    }
    live = TraceLiveCount();
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
  EXPECT_EQ(live, 0);
  // Prints the code in hexadecimal with the first line it produced, which is enough to find the
  // decoder concerned.
  for (const auto& p : printed)
    ADD_FAILURE() << "code 0x" << std::hex << p.first << " printed " << p.second.front();
  EXPECT_TRUE(capture::Reports().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryModule, DiagTraceSilent, ::testing::ValuesIn(kSilentModules),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
