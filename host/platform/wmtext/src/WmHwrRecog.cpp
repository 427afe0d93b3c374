// The input-method engine's handwriting recognisers (WmImeHwr.h).
//
// A character's ink is scaled into a 100 x 100 box (its own bounding box,
// centred, aspect kept), each stroke resampled to a fixed number of points
// spaced evenly along it, and compared point by point with every template
// that has as many strokes and belongs to a class the recogniser answers.
// The candidates are the templates by growing mean distance (a template's
// look-alikes follow it), cut at a rejection distance. Two shapes are
// judged by their size in the writing area instead: a dot (".") and a
// short upright stroke high in the area (an apostrophe).
//
// Continuous recognisers cut the ink into characters where a stroke starts
// right of everything written so far, and recognise each part alone.
//
// Relies on the C library only.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "WmHwrState.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmImeChn.h"

namespace {

// ---- Templates ----------------------------------------------------------------------------------

enum HwrClass : UINT32 {
  kDigit = 1u << 0,
  kLetter = 1u << 1,
  kSymbol = 1u << 2,
  kChinese = 1u << 3,
};

// A template: its character, class, look-alikes (Chinese candidate lists)
// and strokes as point lists in a 100 x 100 box, written as a list of
// numbers: each stroke is its point count followed by x, y pairs; a count
// of 0 ends the list.
struct HwrTemplate {
  WCHAR ch;
  UINT32 cls;
  const char16_t* alts;
  const char* strokes;
};

#define HWR_STROKES(...) #__VA_ARGS__ ", 0"

const HwrTemplate kTemplates[] = {
    // Digits.
    {u'0', kDigit, u"",
     HWR_STROKES(11, 50, 0, 20, 10, 3, 35, 3, 65, 20, 90, 50, 100, 80, 90, 97, 65, 97, 35, 80, 10,
                 50, 0)},
    {u'1', kDigit, u"", HWR_STROKES(2, 50, 0, 50, 100)},
    {u'2', kDigit, u"", HWR_STROKES(7, 10, 20, 30, 3, 65, 3, 88, 20, 85, 45, 10, 100, 95, 100)},
    {u'3', kDigit, u"",
     HWR_STROKES(9, 10, 10, 50, 0, 85, 15, 80, 40, 45, 50, 85, 60, 90, 85, 50, 100, 10, 90)},
    {u'4', kDigit, u"", HWR_STROKES(3, 60, 0, 5, 65, 95, 65, 2, 70, 30, 70, 100)},
    {u'5', kDigit, u"",
     HWR_STROKES(8, 85, 0, 20, 0, 15, 45, 60, 38, 90, 60, 85, 90, 50, 100, 10, 90)},
    {u'6', kDigit, u"",
     HWR_STROKES(9, 80, 5, 40, 10, 10, 50, 15, 90, 50, 100, 85, 85, 85, 60, 50, 45, 15, 60)},
    {u'7', kDigit, u"", HWR_STROKES(3, 5, 0, 95, 0, 35, 100)},
    {u'8', kDigit, u"",
     HWR_STROKES(13, 85, 10, 50, 0, 15, 10, 20, 35, 50, 50, 85, 70, 80, 95, 50, 100, 15, 95, 15, 70,
                 50, 50, 80, 35, 85, 10)},
    {u'9', kDigit, u"", HWR_STROKES(7, 85, 20, 50, 0, 15, 20, 20, 45, 55, 50, 85, 25, 85, 100)},
    // Latin letters (capital shapes; the caps state chooses the case).
    {u'O', kLetter, u"",
     HWR_STROKES(11, 50, 0, 20, 10, 3, 35, 3, 65, 20, 90, 50, 100, 80, 90, 97, 65, 97, 35, 80, 10,
                 50, 0)},
    {u'L', kLetter, u"", HWR_STROKES(3, 10, 0, 10, 100, 90, 100)},
    {u'I', kLetter, u"", HWR_STROKES(2, 50, 0, 50, 100)},
    {u'C', kLetter, u"", HWR_STROKES(6, 90, 15, 50, 0, 10, 25, 10, 75, 50, 100, 90, 85)},
    {u'V', kLetter, u"", HWR_STROKES(3, 0, 0, 50, 100, 100, 0)},
    {u'Z', kLetter, u"", HWR_STROKES(4, 5, 0, 95, 0, 5, 100, 95, 100)},
    {u'N', kLetter, u"", HWR_STROKES(4, 5, 100, 5, 0, 95, 100, 95, 0)},
    {u'M', kLetter, u"", HWR_STROKES(5, 0, 100, 10, 0, 50, 60, 90, 0, 100, 100)},
    {u'W', kLetter, u"", HWR_STROKES(5, 0, 0, 25, 100, 50, 30, 75, 100, 100, 0)},
    {u'U', kLetter, u"", HWR_STROKES(6, 5, 0, 5, 70, 30, 100, 70, 100, 95, 70, 95, 0)},
    {u'S', kLetter, u"",
     HWR_STROKES(8, 90, 10, 50, 0, 10, 15, 20, 45, 80, 55, 90, 85, 50, 100, 10, 90)},
    {u'P', kLetter, u"", HWR_STROKES(6, 10, 100, 10, 0, 75, 5, 90, 25, 75, 45, 10, 50)},
    {u'T', kLetter, u"", HWR_STROKES(2, 0, 0, 100, 0, 2, 50, 0, 50, 100)},
    {u'X', kLetter, u"", HWR_STROKES(2, 0, 0, 100, 100, 2, 100, 0, 0, 100)},
    {u'A', kLetter, u"", HWR_STROKES(3, 0, 100, 50, 0, 100, 100, 2, 25, 55, 75, 55)},
    {u'D', kLetter, u"", HWR_STROKES(2, 10, 0, 10, 100, 5, 10, 0, 70, 10, 95, 50, 70, 90, 10, 100)},
    {u'H', kLetter, u"", HWR_STROKES(2, 0, 0, 0, 100, 2, 100, 0, 100, 100, 2, 0, 50, 100, 50)},
    // Symbols.
    {u'-', kSymbol, u"", HWR_STROKES(2, 0, 50, 100, 50)},
    {u'|', kSymbol, u"", HWR_STROKES(2, 50, 0, 50, 100)},
    {u'/', kSymbol, u"", HWR_STROKES(2, 100, 0, 0, 100)},
    {u'\\', kSymbol, u"", HWR_STROKES(2, 0, 0, 100, 100)},
    {u'+', kSymbol, u"", HWR_STROKES(2, 0, 50, 100, 50, 2, 50, 0, 50, 100)},
    {u'=', kSymbol, u"", HWR_STROKES(2, 0, 30, 100, 30, 2, 0, 70, 100, 70)},
    {u'@', kSymbol, u"",
     HWR_STROKES(9, 65, 35, 40, 30, 30, 55, 50, 70, 65, 35, 75, 70, 95, 50, 60, 0, 5, 50)},
    // Chinese characters and their look-alikes.
    {0x4E00, kChinese, u"\u4E59\u4E03", HWR_STROKES(2, 0, 50, 100, 50)},                     // 一
    {0x4E28, kChinese, u"\u5341", HWR_STROKES(2, 50, 0, 50, 100)},                           // 丨
    {0x4E8C, kChinese, u"\u4E09\u4E8E", HWR_STROKES(2, 10, 20, 90, 20, 2, 0, 80, 100, 80)},  // 二
    {0x4E09, kChinese, u"\u4E8C\u738B",
     HWR_STROKES(2, 15, 0, 85, 0, 2, 20, 50, 80, 50, 2, 0, 100, 100, 100)},                   // 三
    {0x5341, kChinese, u"\u5343\u5E72", HWR_STROKES(2, 0, 45, 100, 45, 2, 50, 0, 50, 100)},   // 十
    {0x4EBA, kChinese, u"\u5165\u516B", HWR_STROKES(2, 50, 0, 0, 100, 2, 45, 40, 100, 100)},  // 人
    {0x53E3, kChinese, u"\u65E5\u4E2D",
     HWR_STROKES(2, 0, 0, 0, 100, 3, 0, 0, 100, 0, 100, 100, 2, 0, 100, 100, 100)},  // 口
    {0x5927, kChinese, u"\u592A\u72AC",
     HWR_STROKES(2, 0, 35, 100, 35, 3, 50, 0, 50, 35, 0, 100, 2, 55, 45, 100, 100)},  // 大
};

#undef HWR_STROKES

constexpr int kSamples = 16;                // points a stroke is resampled to
constexpr double kRejectDistance = 30.0;    // mean distance past which nothing matches
constexpr double kOtherClassPenalty = 2.0;  // ranks the recogniser's main class first
constexpr int kStrokeMax = 8;

struct Pt {
  double x, y;
};

// A character's shape: its strokes resampled in the 100 x 100 box.
struct Shape {
  int strokes;
  Pt pts[kStrokeMax][kSamples];
};

// Resamples a polyline to kSamples points spaced evenly along it.
void Resample(const Pt* in, int n, Pt* out) {
  double total = 0;
  for (int i = 1; i < n; i++) total += std::hypot(in[i].x - in[i - 1].x, in[i].y - in[i - 1].y);
  if (n < 2 || total <= 0) {
    for (int k = 0; k < kSamples; k++) out[k] = in[0];
    return;
  }
  const double step = total / (kSamples - 1);
  out[0] = in[0];
  int k = 1;
  double acc = 0;
  Pt prev = in[0];
  for (int i = 1; i < n && k < kSamples; i++) {
    Pt cur = in[i];
    double d = std::hypot(cur.x - prev.x, cur.y - prev.y);
    while (d > 0 && acc + d >= step && k < kSamples) {
      const double t = (step - acc) / d;
      const Pt q{prev.x + t * (cur.x - prev.x), prev.y + t * (cur.y - prev.y)};
      out[k++] = q;
      prev = q;
      d = std::hypot(cur.x - prev.x, cur.y - prev.y);
      acc = 0;
    }
    acc += d;
    prev = cur;
  }
  while (k < kSamples) out[k++] = in[n - 1];
}

// Builds a shape from raw strokes (points with stroke starts): scaled into
// the box by its larger side, centred.
BOOL MakeShape(const Pt* pts, const int* starts, int strokes, int count, Shape* pShape) {
  if (strokes <= 0 || strokes > kStrokeMax || count <= 0) return FALSE;
  double minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (int i = 1; i < count; i++) {
    minX = std::fmin(minX, pts[i].x);
    maxX = std::fmax(maxX, pts[i].x);
    minY = std::fmin(minY, pts[i].y);
    maxY = std::fmax(maxY, pts[i].y);
  }
  const double side = std::fmax(std::fmax(maxX - minX, maxY - minY), 1.0);
  const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  Pt scaled[WM_IME_HWR_INK_MAX];
  for (int i = 0; i < count && i < WM_IME_HWR_INK_MAX; i++)
    scaled[i] = Pt{(pts[i].x - cx) * 100.0 / side + 50.0, (pts[i].y - cy) * 100.0 / side + 50.0};
  pShape->strokes = strokes;
  for (int s = 0; s < strokes; s++) {
    const int from = starts[s];
    const int to = s + 1 < strokes ? starts[s + 1] : count;
    if (to <= from) return FALSE;
    Resample(scaled + from, to - from, pShape->pts[s]);
  }
  return TRUE;
}

BOOL TemplateShape(const HwrTemplate& t, Shape* pShape) {
  Pt pts[64];
  int starts[kStrokeMax];
  int strokes = 0, count = 0;
  const char* p = t.strokes;
  // The next number of the list (commas and blanks between numbers).
  auto next = [&p]() {
    char* end = nullptr;
    const long v = strtol(p, &end, 10);
    p = end;
    while (*p == ',' || *p == ' ') p++;
    return (int)v;
  };
  for (int n = next(); n != 0 && strokes < kStrokeMax; n = next()) {
    starts[strokes++] = count;
    for (int i = 0; i < n; i++) {
      const int x = next();
      const int y = next();
      if (count < 64) pts[count++] = Pt{(double)x, (double)y};
    }
  }
  return MakeShape(pts, starts, strokes, count, pShape);
}

double Distance(const Shape& a, const Shape& b) {
  double sum = 0;
  for (int s = 0; s < a.strokes; s++)
    for (int k = 0; k < kSamples; k++)
      sum += std::hypot(a.pts[s][k].x - b.pts[s][k].x, a.pts[s][k].y - b.pts[s][k].y);
  return sum / (a.strokes * kSamples);
}

// ---- Recognition of one character
// -----------------------------------------------------------------

// What a recogniser answers: the classes it may give, the one it ranks
// first, and how it writes letters.
struct HwrProfile {
  UINT32 classes;
  UINT32 mainClass;
  BOOL bSmallLetters;  // pinyin: always small letters
};

struct Cand {
  WCHAR ch;
  double score;
};

void AddCand(Cand* c, int* pn, WCHAR ch, double score) {
  for (int i = 0; i < *pn; i++) {
    if (c[i].ch != ch) continue;
    if (score < c[i].score) c[i].score = score;
    return;
  }
  if (*pn < 64) c[(*pn)++] = Cand{ch, score};
}

WCHAR CaseOf(WCHAR ch, INT32 caps, const HwrProfile& prof) {
  if (ch < 'A' || ch > 'Z') return ch;
  const BOOL bCapital = !prof.bSmallLetters && (caps & 0x03) != 0;
  if (bCapital) return ch;
  // A plain upright stroke is a capital I but a small l.
  return ch == 'I' ? (WCHAR)'l' : (WCHAR)(ch - 'A' + 'a');
}

// Recognises the strokes [firstStroke, lastStroke) of the ink into one
// result record; the number of candidates.
INT32 RecognizeChar(const ImeHwrState* h, int firstStroke, int lastStroke, INT32 caps,
                    const HwrProfile& prof, WmImeHwrResult* pOut) {
  memset(pOut, 0, sizeof(*pOut));
  const int strokes = lastStroke - firstStroke;
  if (strokes <= 0) return 0;
  const int from = h->strokeStart[firstStroke];
  const int to = lastStroke < h->strokeCount ? h->strokeStart[lastStroke] : h->inkCount;
  if (to <= from) return 0;
  Pt pts[WM_IME_HWR_INK_MAX];
  int starts[kStrokeMax + 1];
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (int i = from; i < to; i++) {
    pts[i - from] = Pt{(double)h->ink[i].x, (double)h->ink[i].y};
    minX = std::fmin(minX, pts[i - from].x);
    maxX = std::fmax(maxX, pts[i - from].x);
    minY = std::fmin(minY, pts[i - from].y);
    maxY = std::fmax(maxY, pts[i - from].y);
  }
  Cand cands[64];
  int n = 0;
  // Size rules, against the writing area (or 100 pixels without one).
  const double areaH = h->areaH > 0 ? h->areaH : 100.0;
  const double areaY = h->areaH > 0 ? h->areaY : minY;
  const double w = maxX - minX, ht = maxY - minY;
  if (std::fmax(w, ht) < areaH * 0.06) {
    if ((prof.classes & (kSymbol | kDigit)) != 0) AddCand(cands, &n, u'.', 0);
  } else if (strokes == 1 && ht > 3 * w && ht < areaH * 0.3 && maxY < areaY + areaH * 0.5 &&
             (prof.classes & kSymbol) != 0) {
    AddCand(cands, &n, u'\'', 0);
  }
  if (strokes <= kStrokeMax) {
    for (int s = 0; s < strokes; s++) starts[s] = h->strokeStart[firstStroke + s] - from;
    Shape ink{};
    if (MakeShape(pts, starts, strokes, to - from, &ink)) {
      for (const HwrTemplate& t : kTemplates) {
        if ((t.cls & prof.classes) == 0) continue;
        Shape ts{};
        if (!TemplateShape(t, &ts) || ts.strokes != strokes) continue;
        const double d = Distance(ink, ts);
        if (d > kRejectDistance) continue;
        const double score = d + ((t.cls & prof.mainClass) != 0 ? 0 : kOtherClassPenalty);
        AddCand(cands, &n, CaseOf(t.ch, caps, prof), score);
        // The look-alikes come right after the character.
        for (int a = 0; t.alts[a] != 0; a++) AddCand(cands, &n, (WCHAR)t.alts[a], score + 0.5 + a);
      }
    }
  }
  // Best first; equal scores keep the table order.
  for (int i = 1; i < n; i++)
    for (int j = i; j > 0 && cands[j].score < cands[j - 1].score; j--) {
      const Cand c = cands[j];
      cands[j] = cands[j - 1];
      cands[j - 1] = c;
    }
  const int kept = n < WM_IME_HWR_CAND_MAX ? n : WM_IME_HWR_CAND_MAX;
  for (int i = 0; i < kept; i++) pOut->cand[i] = cands[i].ch;
  pOut->nCand = kept;
  return kept;
}

INT32 RecognizeSingle(void* pState, void* pResult, INT32 caps, const HwrProfile& prof) {
  ImeHwrState* h = ImeHwrOf(pState);
  if (h == nullptr || pResult == nullptr) return 0;
  memset(pResult, 0, WM_IME_HWR_RESULT_BYTES);
  const INT32 n =
      RecognizeChar(h, 0, h->strokeCount, caps, prof, static_cast<WmImeHwrResult*>(pResult));
  ImeHwrClearInk(h);
  return n;
}

// Cuts the ink into characters (a stroke that starts right of all the
// strokes of the character being written begins the next one) and
// recognises each; the number of characters recognised.
INT32 RecognizeContinuous(void* pState, void* pResult, INT32 caps, const HwrProfile& prof) {
  ImeHwrState* h = ImeHwrOf(pState);
  if (h == nullptr || pResult == nullptr) return 0;
  memset(pResult, 0, WM_IME_HWR_RESULT_BYTES);
  WmImeHwrResult* out = static_cast<WmImeHwrResult*>(pResult);
  INT32 chars = 0;
  int first = 0;
  double groupMaxX = -1e9;
  for (int s = 0; s <= h->strokeCount && chars < WM_IME_HWR_RESULT_MAX; s++) {
    double minX = 1e9, maxX = -1e9;
    if (s < h->strokeCount) {
      const int to = s + 1 < h->strokeCount ? h->strokeStart[s + 1] : h->inkCount;
      for (int i = h->strokeStart[s]; i < to; i++) {
        minX = std::fmin(minX, (double)h->ink[i].x);
        maxX = std::fmax(maxX, (double)h->ink[i].x);
      }
    }
    const BOOL bEnd = s == h->strokeCount || (s > first && minX > groupMaxX + 2);
    if (bEnd && s > first) {
      if (RecognizeChar(h, first, s, caps, prof, &out[chars]) > 0) chars++;
      first = s;
      groupMaxX = -1e9;
    }
    groupMaxX = std::fmax(groupMaxX, maxX);
  }
  ImeHwrClearInk(h);
  return chars;
}

BOOL IsChineseLanguage(INT32 langID) { return langID == 31 || langID == 32; }

// What each kind of writing may be read as, the same for a single character
// and for continuous writing.
constexpr HwrProfile kLatinProfile{kLetter | kDigit | kSymbol, kLetter, FALSE};
constexpr HwrProfile kChineseProfile{kChinese | kLetter | kDigit | kSymbol, kChinese, FALSE};
constexpr HwrProfile kNumberProfile{kDigit, kDigit, FALSE};
constexpr HwrProfile kSymbolProfile{kSymbol, kSymbol, FALSE};
constexpr HwrProfile kNumSymProfile{kDigit | kSymbol, kDigit, FALSE};
constexpr HwrProfile kPinyinProfile{kLetter, kLetter, TRUE};
constexpr HwrProfile kSimpChnProfile{kChinese | kDigit | kSymbol, kChinese, FALSE};
// The templates hold no Thai letters: Thai writing gives its digits and
// symbols only.
constexpr HwrProfile kThaiProfile = kNumSymProfile;
// Vietnamese is written in Latin letters (the tone marks are not
// recognised).
constexpr HwrProfile kVietnameseProfile = kLatinProfile;

// The text's language: Chinese characters first for a Chinese language,
// else Latin letters.
const HwrProfile& LanguageProfile(INT32 langID) {
  return IsChineseLanguage(langID) ? kChineseProfile : kLatinProfile;
}

}  // namespace

// ---- Single characters --------------------------------------------------------------------------

INT32 WmImeHwrRecognizeSingleChar(void* pState, void* pResult, INT32 caps, INT32 langID) {
  return RecognizeSingle(pState, pResult, caps, LanguageProfile(langID));
}
INT32 WmImeHwrRecognizeSingleNumber(void* pState, void* pResult, INT32 caps) {
  return RecognizeSingle(pState, pResult, caps, kNumberProfile);
}
INT32 WmImeHwrRecognizeSingleSymbol(void* pState, void* pResult, INT32 caps) {
  return RecognizeSingle(pState, pResult, caps, kSymbolProfile);
}
INT32 WmImeHwrRecognizeSingleNumSym(void* pState, void* pResult, INT32 caps) {
  return RecognizeSingle(pState, pResult, caps, kNumSymProfile);
}
INT32 WmImeHwrRecognizeSinglePinyin(void* pState, void* pResult, INT32 caps) {
  return RecognizeSingle(pState, pResult, caps, kPinyinProfile);
}
INT32 WmImeHwrRecognizeSingleSimpChn(void* pState, void* pResult, INT32 caps) {
  return RecognizeSingle(pState, pResult, caps, kSimpChnProfile);
}
INT32 WmImeHwrRecognizeSingleThai(void* pState, void* pResult, INT32 caps) {
  return RecognizeSingle(pState, pResult, caps, kThaiProfile);
}
INT32 WmImeHwrRecognizeSingleVietnamese(void* pState, void* pResult, INT32 caps) {
  return RecognizeSingle(pState, pResult, caps, kVietnameseProfile);
}

// ---- Continuous writing -------------------------------------------------------------------------

INT32 WmImeHwrRecognizeSentence(void* pState, void* pResult, INT32 caps, INT32 langID) {
  return RecognizeContinuous(pState, pResult, caps, LanguageProfile(langID));
}
INT32 WmImeHwrRecognizeNumbers(void* pState, void* pResult, INT32 caps) {
  return RecognizeContinuous(pState, pResult, caps, kNumberProfile);
}
INT32 WmImeHwrRecognizeSymbols(void* pState, void* pResult, INT32 caps) {
  return RecognizeContinuous(pState, pResult, caps, kSymbolProfile);
}
INT32 WmImeHwrRecognizePinyin(void* pState, void* pResult, INT32 caps) {
  return RecognizeContinuous(pState, pResult, caps, kPinyinProfile);
}
INT32 WmImeHwrRecognizeSimpChn(void* pState, void* pResult, INT32 caps) {
  return RecognizeContinuous(pState, pResult, caps, kSimpChnProfile);
}
INT32 WmImeHwrRecognizeThai(void* pState, void* pResult, INT32 caps) {
  return RecognizeContinuous(pState, pResult, caps, kThaiProfile);
}
INT32 WmImeHwrRecognizeVietnamese(void* pState, void* pResult, INT32 caps) {
  return RecognizeContinuous(pState, pResult, caps, kVietnameseProfile);
}

INT32 WmImeHwrChnGetPhrase(void* pState, INT32 i, WCHAR* pBuf, INT32 size) {
  if (pState == nullptr || pBuf == nullptr || size < 1) return 0;
  pBuf[0] = 0;
  if (i < 0 || i >= _WmImeCHNGetnPerPage(pState)) return 0;
  return _WmImeCHNGetPhraseofPage(pState, i, pBuf, size);
}
