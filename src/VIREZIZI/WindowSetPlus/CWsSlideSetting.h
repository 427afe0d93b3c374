// The setting sliders' models: CWsSlideSetting holds the value tables of
// the colour (60 hues), brightness (41 steps) and opacity (21 steps)
// pickers, turns the slider's position into a colour, brightness, opacity
// or font, and draws the picker in place of the ordinary track; one derived
// class per picker kind (CWsSettingColor, CWsSettingBrightness,
// CWsSettingOpacity, CWsSettingFont) supplies the drawing.
//
// Relies on the slider control, the style sets' brightness rule and the
// graphics engine.
#pragma once

#include "MemMgr.h"
#include "WsSlide.h"
#include "WsWidget.h"

class CWsSlideControl;

// The 60 hues in position order, 0xRRGGBB (also the default colour table).
extern const COLOR32 gWsSlideHueTable[SLIDE_RGB_COLOR_ITEM];

class CWsSlideSetting {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsSlideSetting(CWsSlideControl* pWindow);
  virtual ~CWsSlideSetting() {}

  virtual BOOL DrawProc(HGC hGC) = 0;

  COLOR32 GetRGB();
  int GetBrightness();
  int GetOpacity();
  COLOR32 GetRGBWithBrightness();
  int GetFont();
  BOOL SetRGB(COLOR32 colour);
  BOOL SetExtractedRGB(COLOR32 colour);

  COLOR32 GetSelectedRGB() const { return m_selectedRGB; }
  const WsSlideSettingRGB& RgbEntry(int i) const { return m_settingRGBTable[i]; }
  const WsSlideSettingOpacity& OpacityEntry(int i) const { return m_settingOpacityTable[i]; }
  const WsSlideSettingBrightness& BrightnessEntry(int i) const {
    return m_settingBrightnessTable[i];
  }

 protected:
  void InitSettingValueInfo(INT32 style);
  // Left edge of the marker: x0 plus the strip widths of the positions
  // from `from` up to the current one (not included).
  int MarkerX(int x0, int from, int (*width)(const CWsSlideSetting*, int)) const;
  // Top left of the centred strip of the brightness and opacity pickers,
  // its size the window's WS_SHAOE_SLIDE_SETTING_COLOR_BG_WIDTH / _HEIGHT.
  void StripOrigin(int* pX0, int* pY0) const;
  // The arrows and marker shared by the strip pickers; the focused
  // pictures while the slider is the focus window of its screen.
  BOOL DrawArrowsAndMarker(HGC hGC, int x0, int markerX, int leftArrow, int rightArrow, int marker);
  // Sets up the context for the picker: black at opacity 50 when focused,
  // else the window's background colour and opacity.
  BOOL SetUpBackground(HGC hGC);

  CWsSlideControl* m_pWindow;
  COLOR32 m_selectedRGB;
  COLOR32 m_extractedRGB;
  WsSlideSettingRGB m_settingRGBTable[SLIDE_RGB_COLOR_ITEM + 1];
  WsSlideSettingOpacity m_settingOpacityTable[SLIDE_OPACITY_COLOR_ITEM];
  WsSlideSettingBrightness m_settingBrightnessTable[SLIDE_BRIGHTNESS_COLOR_ITEM];
};

class CWsSettingColor : public CWsSlideSetting {
 public:
  using CWsSlideSetting::CWsSlideSetting;
  BOOL DrawProc(HGC hGC) override;
};

class CWsSettingBrightness : public CWsSlideSetting {
 public:
  using CWsSlideSetting::CWsSlideSetting;
  BOOL DrawProc(HGC hGC) override;
};

class CWsSettingOpacity : public CWsSlideSetting {
 public:
  using CWsSlideSetting::CWsSlideSetting;
  BOOL DrawProc(HGC hGC) override;
};

class CWsSettingFont : public CWsSlideSetting {
 public:
  using CWsSlideSetting::CWsSlideSetting;
  BOOL DrawProc(HGC hGC) override;
};
