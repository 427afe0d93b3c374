// The log's test fill (CUlogSvcTest): fills the log to its limits with
// generated entries for capacity and performance tests, every log type 30
// condensed entries with 30 history entries each, either at once
// (UlogMakeLogFull) or one log type per tick of timer 300 every second
// while the phone stays usable (UlogMakeLogFullRemainUserData), telling
// its listeners when a timed fill is done.
//
// Relies on the two log managers, the log timer, the notifier, the time
// manager, the watchdog and the boot manager's power-save votes.
#pragma once

#include "UlogSvcTimer.h"

class IUlogSvcTestListener {
 public:
  virtual ~IUlogSvcTestListener() = default;
  virtual void Done(unsigned long param) = 0;
};

typedef void (*UlogSvcTestCallback)(unsigned long param);

// The listener of the flat function: calls its callback with its own
// parameter.
class __DefaultListener : public IUlogSvcTestListener, public CUlogObject {
 public:
  static __DefaultListener* Instance();
  ~__DefaultListener() override;
  void SetCallback(UlogSvcTestCallback cb) { m_callback = cb; }
  void SetParam(unsigned long p) { m_param = p; }
  void Done(unsigned long) override {
    if (m_callback != nullptr) m_callback(m_param);
  }

 private:
  UlogSvcTestCallback m_callback = nullptr;
  unsigned long m_param = 0;
};

class CUlogSvcTest : public CUlogSvcTimer {
 public:
  static CUlogSvcTest* Instance();
  static constexpr const char* kNumberPrefix = "010333900";
  static constexpr UINT32 kTimerId = 300;
  static constexpr UINT32 kTimerPeriod = 1000;       // ms
  static constexpr UINT32 kMissedTime = 1095100204;  // every missed-call copy's time

  BOOL MakeUlogFull(UlogLogType type);
  void MakeUlogFull();
  void MakeUlogFullRemainUserData();
  BOOL AddListener(IUlogSvcTestListener* pListener);
  BOOL RemoveListener(IUlogSvcTestListener* pListener);
  void Fire(unsigned long param);

 protected:
  void OnTick(unsigned long timerId) override;

 private:
  ContentList<IUlogSvcTestListener*> m_listeners;
  UINT8 m_nTick = 0;  // the log type to fill next
  BOOL m_bWatchdogPaused = FALSE;
};

void UlogMakeLogFull();
void UlogMakeLogFullRemainUserData(UlogSvcTestCallback callback, unsigned long param);
