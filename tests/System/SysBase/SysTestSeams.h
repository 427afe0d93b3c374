// Stand-in OS and event seams for the system base's tests: kernel tasks are
// mapped to platform task handles in the order the test registers them.
#pragma once

#include <map>

#include "SysBase.h"
#include "kernel/Kernel.h"

namespace systest {

inline std::map<KnTask*, HTask>& TaskMap() {
  static std::map<KnTask*, HTask> m;
  return m;
}
inline int& Group() {
  static int g = -1;
  return g;
}
inline int& Handler() {
  static int h = -1;
  return h;
}
inline UINT32& EventId() {
  static UINT32 e = 0;
  return e;
}

inline HTask CurrentTask() {
  auto it = TaskMap().find(KnCurrentTask());
  return it == TaskMap().end() ? INVALID_HOBJ : it->second;
}
inline DID CurrentDll() { return DID_ORVEL_BUILT_IN; }

inline void InstallOsSeam() {
  static const SysOsSeam seam{CurrentTask, CurrentDll, nullptr, nullptr, nullptr};
  _SysSetOsSeam(&seam);
}
inline void InstallEventSeam() {
  static const SysEventSeam seam{[] { return Group(); }, [] { return Handler(); },
                                 [] { return EventId(); }};
  _SysSetEventSeam(&seam);
}
// Makes the calling kernel task platform task `h`.
inline void AdoptCurrentTask(HTask h) { TaskMap()[KnCurrentTask()] = h; }

}  // namespace systest
