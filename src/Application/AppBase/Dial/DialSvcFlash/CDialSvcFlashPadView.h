// The Flash pad: the dialled number shown by a vector-animation movie that
// the dialling-font setting chooses. The pad sends the movie every edit as
// a key event or a key string, and answers the movie's data requests (the
// digits, the orientation, the current network's country code).
//
// One pointer to the live Flash pad serves the movie's callback.
//
// Relies on the dialled-number model, the widgets' vector-animation
// window, the text converter, the telephony service's network queries,
// the phone status and the NV items.
#pragma once

#include "CDialSvcDialView.h"
#include "CWsFlash.h"

constexpr int DIAL_FLASH_PATH_SIZE = 256;
constexpr WsFlashStyle DIAL_FLASH_PAD_STYLE = (WsFlashStyle)98;

class CDialSvcFlashPadView : public CDialSvcDialView {
 public:
  CDialSvcFlashPadView();
  ~CDialSvcFlashPadView() override;

  // The movie of a dialling-font value (2 to 7); null for another value.
  static const char* MovieOf(int fontType);
  static CDialSvcFlashPadView* GetLive() { return s_pLive; }

  void SetFlashSwfFile(const char* pszPath);
  const char* GetFlashSwfFile() const { return m_szSwfPath; }
  BOOL CreatePad(int hWinParent, int app, int form, int item, WmEventMapEntry* pEventMap) override;
  void DestroyPad() override;
  void UpdateDialKey(UINT16 type, UINT16 key) override;

  // Plays the movie; with digits held, sends it "str_frame".
  void ShowFlashFirst();
  void PauseFlashView();
  void ResumeFlashView();
  int GetFlashWindow() const { return m_hWinFlash; }

  // The movie's requests (FLASH_EVENT_GET_DATA answered, others ignored).
  static BOOL __OnFlashMMICallback(WmState* pState, WsFlashEvent* pEvent);
  // The current network's country code; 1 when it cannot be read.
  static int __GetCountryCode();

 private:
  static CDialSvcFlashPadView* s_pLive;
  BOOL Answer(HWIN hWin, const char* pszCommand, const char* pszVariable, ULONG count);
  char m_szSwfPath[DIAL_FLASH_PATH_SIZE];
  int m_hWinFlash;
};
