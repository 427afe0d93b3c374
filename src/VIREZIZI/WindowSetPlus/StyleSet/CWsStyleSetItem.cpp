// The items of a style set (CWsStyleSetItem, CWsStyleSet.h): their checked
// setters, the brightness applied to a 0xRRGGBB colour and the derived
// colours widgets draw focused, disabled and overlaid parts with.
//
// Brightness works per channel in integers by the graphics engine's rule
// (WmGrpGetRGB32ByBrightness), so every derived colour repeats exactly.
//
// Relies on the graphics engine (the brightness rule) and the system base
// (checks, debug print).
#include <cstdlib>

#include "StyleSet/CWsStyleSet.h"
#include "graphics/WmGrpCore.h"

namespace {
const char kBrightnessCheck[] =
    "((STYLE_BRIGHTNESS_LOWER_LIMIT <= brightness) && (brightness <= "
    "STYLE_BRIGHTNESS_UPPER_LIMIT))";
const char kOpacityCheck[] =
    "((STYLE_OPACITY_LOWER_LIMIT <= opacity) && (opacity <= STYLE_OPACITY_UPPER_LIMIT))";
}  // namespace

CWsStyleSetItem::CWsStyleSetItem()
    : m_uColor(0xFFFFFF),
      m_iBrightness(0),
      m_iOpacity(100),
      m_iTextStyle(0),
      m_uOutlineRGB(0),
      m_iIntData(0) {}

CWsStyleSetItem::CWsStyleSetItem(COLOR32 color, int brightness, int opacity, int textStyle,
                                 COLOR32 outlineRGB, int intData)
    : CWsStyleSetItem() {
  SetItem(color, brightness, opacity, textStyle, outlineRGB, intData);
}

BOOL CWsStyleSetItem::SetItem(COLOR32 color, int brightness, int opacity, int textStyle,
                              COLOR32 outlineRGB, int intData) {
  if (!REQUIRE_TEXT(CWsStyleSetItem::IsBrightnessValid(brightness), kBrightnessCheck)) return FALSE;
  if (!REQUIRE_TEXT(CWsStyleSetItem::IsOpacityValid(opacity), kOpacityCheck)) return FALSE;
  m_uColor = color;
  m_iBrightness = brightness;
  m_iOpacity = opacity;
  m_iTextStyle = textStyle;
  m_uOutlineRGB = outlineRGB;
  m_iIntData = intData;
  return TRUE;
}

BOOL CWsStyleSetItem::SetBrightness(int brightness) {
  if (!REQUIRE_TEXT(CWsStyleSetItem::IsBrightnessValid(brightness), kBrightnessCheck)) return FALSE;
  m_iBrightness = brightness;
  return TRUE;
}

BOOL CWsStyleSetItem::SetOpacity(int opacity) {
  if (!REQUIRE_TEXT(CWsStyleSetItem::IsOpacityValid(opacity), kOpacityCheck)) return FALSE;
  m_iOpacity = opacity;
  return TRUE;
}

COLOR32 CWsStyleSetItem::GetColorWithBrightness() const {
  return GetRGB32ByBrightness(m_uColor, m_iBrightness);
}

COLOR32 CWsStyleSetItem::GetDerivativeColor(WsColorDerivationMethod method, int val) const {
  return GetDerivativeColor(m_uColor, m_iBrightness, method, val);
}

int CWsStyleSetItem::GetPercentOpacity(int percentage) const {
  const int product = percentage * m_iOpacity;
  // Halves round away from zero.
  return product >= 0 ? (product + 50) / 100 : -((-product + 50) / 100);
}

COLOR32 CWsStyleSetItem::GetRGB32ByBrightness(COLOR32 color, int brightness) {
  if (!REQUIRE_TEXT(CWsStyleSetItem::IsBrightnessValid(brightness), kBrightnessCheck)) return 0;
  return WmGrpGetRGB32ByBrightness(color, brightness);
}

COLOR32 CWsStyleSetItem::GetDerivativeColor(COLOR32 color, int brightness,
                                            WsColorDerivationMethod method, int val) {
  const int d = std::abs(brightness);
  const int m = std::abs(val);
  int resulting = brightness;
  switch (method) {
    case WS_COLOR_DERIVATION_NONE:
      break;
    case WS_COLOR_DERIVATION_BRIGHTNESS: {
      // Further from 0: a dark item gets darker, a light one lighter.
      const int v = m * (100 - d) / 100;
      resulting = brightness < 0 ? brightness - v : brightness + v;
      break;
    }
    case WS_COLOR_DERIVATION_BRIGHTNESS_REVERSE: {
      // Towards and past 0.
      const int v = m * (d + 100) / 100;
      resulting = brightness <= 0 ? brightness + v : brightness - v;
      break;
    }
    case WS_COLOR_DERIVATION_OVERLAY:
      if (val != 0) return GetRGB32ByBrightness(GetRGB32ByBrightness(color, brightness), val);
      break;
    default:
      SysDebugPrintf(WS_CODE_ERR, "GetDerivativeColor: method unknown\n");
      NEVER_GET_HERE();
      return 0;
  }
  return GetRGB32ByBrightness(color, resulting);
}
