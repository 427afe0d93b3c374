// The framework's side of a screen drawn by a Flash movie: the handler
// that knows the movie's window and takes its requests. A screen installs
// its own Flash callback on the window (WsSetFlashEventCallback) and hands
// each event to DispatchFlashEvent: a set-data request (a tap on a row,
// type 0) goes to HandleSetDataCommand, a get-data request (a row list or
// a row's value, type 1) to HandleGetDataCommand, a get-file-data request
// (type 2) to HandleGetFileDataCommand; other types are not handled.
//
// Header only, over the widget library's Flash event record.
#pragma once

#include "CWsFlash.h"

class CMUiFlashCallbackHandler {
 public:
  CMUiFlashCallbackHandler() : m_hFlash(-1) {}
  virtual ~CMUiFlashCallbackHandler() = default;

  void SetFlashHandle(int hFlash) { m_hFlash = hFlash; }
  int GetFlashHandle() const { return m_hFlash; }

  BOOL DispatchFlashEvent(WsFlashEvent* pEvent) {
    if (pEvent == nullptr) return FALSE;
    switch (pEvent->type) {
      case FLASH_EVENT_SET_DATA:
        return HandleSetDataCommand(pEvent);
      case FLASH_EVENT_GET_DATA:
        return HandleGetDataCommand(pEvent);
      case FLASH_EVENT_GET_FILE_DATA:
        return HandleGetFileDataCommand(pEvent);
      default:
        return FALSE;
    }
  }

  virtual BOOL HandleGetDataCommand(WsFlashEvent* pEvent) = 0;
  virtual BOOL HandleGetFileDataCommand(WsFlashEvent* pEvent) = 0;
  virtual BOOL HandleSetDataCommand(WsFlashEvent* pEvent) = 0;

 private:
  int m_hFlash;
};
