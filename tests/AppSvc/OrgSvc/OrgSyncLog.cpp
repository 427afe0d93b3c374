// The recorders of the organizer's outside engines (see OrgSyncLog.h).
#include "OrgSyncLog.h"

#include "OrgStore.h"

namespace synclog {
namespace {

// Collects the organizer's calls to its outside engines as text lines in one shared list, so calls
// to different engines stay in the order they happened. The install functions hand the recorders
// over and empty the list; tests then make changes and compare Log with the lines they expect.
std::vector<std::string> gLog;

void Put(const std::string& s) { gLog.push_back(s); }
std::string N(int v) { return std::to_string(v); }

void Cb(OrgType kind, int index, const void* rec, int op) {
  Put("cb " + N(kind) + " " + N(index) + " " + (rec ? "rec" : "null") + " " + N(op));
}
// Leaves no line; 0 is the answer for a usable map table.
int Load() { return 0; }
void Add(int k, int i, int, int) { Put("add " + N(k) + " " + N(i)); }
void Rep(int k, int i, int, int) { Put("rep " + N(k) + " " + N(i)); }
void Del(int k, int i, int, int) { Put("del " + N(k) + " " + N(i)); }
void DelAll(int k, int) { Put("delall " + N(k)); }
void Save() { Put("save"); }
void Send(int m, int, int) { Put("sml " + N(m)); }

// Put returns nothing, so the comma operator supplies the 1 that reports success; the other
// ActiveSync hooks do the same.
int CalAdd(int i) { return Put("as add " + N(i)), 1; }
int CalUpdate(int i) { return Put("as update " + N(i)), 1; }
int CalDelete(int i, int) { return Put("as delete " + N(i)), 1; }
int CalCleanup() { return Put("as cleanup"), 1; }
int TaskAdd(int i) { return Put("as task add " + N(i)), 1; }
int TaskUpdate(int i) { return Put("as task update " + N(i)), 1; }
int TaskDelete(int i, int) { return Put("as task delete " + N(i)), 1; }
int TaskCleanup() { return Put("as task cleanup"), 1; }

}  // namespace

void InstallEnginesOnly() {
  OrgSyncMLOps sml{Load, Add, Rep, Del, DelAll, Save, Send};
  OrgSvcSetSyncMLOps(&sml);
  OrgActiveSyncOps as{CalAdd,  CalUpdate,  CalDelete,  CalCleanup,
                      TaskAdd, TaskUpdate, TaskDelete, TaskCleanup};
  OrgSvcSetActiveSyncOps(&as);
  gLog.clear();
}

void Install() {
  InstallEnginesOnly();
  // InstallEnginesOnly does not touch the callback, so one set earlier stays in place there.
  gOrgSyncResultCallback = Cb;
}

const std::vector<std::string>& Log() { return gLog; }
void Clear() { gLog.clear(); }

}  // namespace synclog
