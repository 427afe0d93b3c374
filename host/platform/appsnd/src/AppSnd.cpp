// Stand-in of the demand-paged application sound service (see AppSnd.h):
// each call is recorded with its arguments and the virtual time; nothing is
// played. The key-sound classes are kept per key type so that a test can
// read what the following key presses would sound like.
//
// Relies on the system base (tick counter).
#include "appsnd/AppSnd.h"

#include "SysBase.h"

namespace {

constexpr INT32 kKeyTypes = 32;
// Key types of the two key-type classes: the digits, then '*' and '#'.
constexpr INT32 kNumKeyFirst = 0, kNumKeyLast = 9;
constexpr INT32 kSymbolKeyFirst = 10, kSymbolKeyLast = 11;

AppSndRecord gRecords[APP_SND_RECORD_MAX];
size_t gCount = 0;
size_t gDropped = 0;
INT32 gKeyClass[kKeyTypes];

void Append(const AppSndRecord& r) {
  if (gCount == APP_SND_RECORD_MAX) {
    ++gDropped;
    return;
  }
  gRecords[gCount] = r;
  gRecords[gCount].timeMs = SysGetTick();
  ++gCount;
}

AppSndRecord Make(AppSndCall call, INT32 arg0, INT32 arg1) {
  AppSndRecord r{};
  r.call = call;
  r.arg0 = arg0;
  r.arg1 = arg1;
  return r;
}

void SetClassRange(INT32 first, INT32 last, INT32 soundClass) {
  for (INT32 k = first; k <= last; ++k) gKeyClass[k] = soundClass;
}

}  // namespace

BOOL __AppSndPlayEffectSound(INT32 effect, AppSndCallback callback, void* param, BOOL bVibration) {
  AppSndRecord r = Make(APP_SND_CALL_PLAY_EFFECT_SOUND, effect, 0);
  r.callback = callback;
  r.param = param;
  r.bVibration = bVibration;
  Append(r);
  return TRUE;
}

BOOL AppSndPlayVib(INT32 type) {
  Append(Make(APP_SND_CALL_PLAY_VIB, type, 0));
  return TRUE;
}

BOOL __AppSndPlayKeySound(INT32 keyType, BOOL bVibration) {
  AppSndRecord r = Make(APP_SND_CALL_PLAY_KEY_SOUND, keyType, 0);
  r.bVibration = bVibration;
  Append(r);
  return TRUE;
}

BOOL AppSndPlayKeySoundEx(UINT16 keyCode, BOOL bVibration) {
  AppSndRecord r = Make(APP_SND_CALL_PLAY_KEY_SOUND_EX, keyCode, 0);
  r.bVibration = bVibration;
  Append(r);
  return TRUE;
}

BOOL __AppSndSetKeySoundClass(INT32 classType, INT32 soundClass, const char* /*file*/, INT32 line) {
  AppSndRecord r = Make(APP_SND_CALL_SET_KEY_SOUND_CLASS, classType, soundClass);
  r.line = line;
  Append(r);
  if (classType & APP_SND_KEY_TYPE_CLASS_NUM) SetClassRange(kNumKeyFirst, kNumKeyLast, soundClass);
  if (classType & APP_SND_KEY_TYPE_CLASS_SYMBOL)
    SetClassRange(kSymbolKeyFirst, kSymbolKeyLast, soundClass);
  return TRUE;
}

BOOL __AppSndSetKeySoundClassByKeyType(INT32 keyType, INT32 soundClass, const char* /*file*/,
                                       INT32 line) {
  AppSndRecord r = Make(APP_SND_CALL_SET_KEY_SOUND_CLASS_BY_KEY_TYPE, keyType, soundClass);
  r.line = line;
  Append(r);
  if (keyType < 0 || keyType >= kKeyTypes) return FALSE;
  gKeyClass[keyType] = soundClass;
  return TRUE;
}

size_t AppSndRecordCount() { return gCount; }

const AppSndRecord* AppSndRecordAt(size_t i) { return i < gCount ? &gRecords[i] : nullptr; }

size_t AppSndRecordDropped() { return gDropped; }

void AppSndRecordClear() {
  gCount = 0;
  gDropped = 0;
  for (INT32& c : gKeyClass) c = APP_SND_KEY_SOUND_CLASS_NORMAL;
}

INT32 AppSndGetKeySoundClass(INT32 keyType) {
  return keyType >= 0 && keyType < kKeyTypes ? gKeyClass[keyType] : -1;
}
