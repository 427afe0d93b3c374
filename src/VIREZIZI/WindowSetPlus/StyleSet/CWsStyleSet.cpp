// Style sets (CWsStyleSet, CWsStyleSet.h): creation, deep copies and
// destruction, the checked setters and getters of names, paths, items and
// custom integers, and the static manager with the built-in prime set and
// the current set. Pictures are in CWsStyleSetImage.cpp, the file in
// CWsStyleSetFile.cpp.
//
// Relies on the memory manager (class allocator, traced heap), the system
// base (checks, debug print) and the window core (the theme picture).
#include "StyleSet/CWsStyleSet.h"

#include <cstring>

#include "wmpaged/WmPaged.h"

// Implements one style set as a flat record of strings, forty items and custom integers plus three
// owned pictures, and a static manager that points at two such sets. Create and Clone build on the
// same zeroing constructor, so a half-built set can be deleted at any point. Setters that replace
// the base picture obtain the new one before freeing the old, and string fields go through
// CopyStringField. GetCurrent builds the prime set on demand through InializePrime, SetAsCurrent
// swaps the current pointer, and the destructor clears whatever manager pointers refer to the
// dying set. Changing items or the base picture does not redraw the generated background;
// GenerateBackgroundImage must be called afterwards.
StyleSetManager CWsStyleSet::m_manager = {nullptr, nullptr};

namespace {

const char kPrimeName[] = "Prime style";
const char kPrimeBaseImage[] = "/SystemFS/Media/Images/Wallpaper/04 Snowboarding.bmp";

// The prime set's items: colour, brightness and opacity (text styles,
// outline colours and integers are 0).
struct PrimeItem {
  COLOR32 color;
  int brightness;
  int opacity;
};
// Rows are in WsStyleID order, four to a line: the last entry of the second line is index 7,
// WS_STYLE_LIST_LINE, at brightness -20 and opacity 50. InializePrime passes each row through the
// item's SetItem, so brightness must stay in -100..100 and opacity in 0..100. The reserved items
// 35 to 39 have opacity 0.
constexpr PrimeItem kPrimeItems[WS_STYLE_COUNT] = {
    {0x11BBFF, 0, 10},  {0xFF6A00, 0, 50},  {0x0000FF, 70, 70}, {0xFF0000, 50, 70},
    {0xCC99FF, 20, 20}, {0xFF5090, 20, 20}, {0x20FF70, 20, 20}, {0x0000FF, -20, 50},
    {0xA0A0A0, 0, 90},  {0x8080FF, 0, 75},  {0x3030FF, 0, 100}, {0xFFDDDD, 0, 90},
    {0x000080, 0, 90},  {0xFFFFFF, 0, 70},  {0xA8F8F8, 0, 100}, {0xFFFFFF, 0, 70},
    {0xCCFFFF, 0, 100}, {0xFF6387, 0, 100}, {0x7F0070, 0, 70},  {0xDDDDFF, 0, 70},
    {0x8080FF, 0, 75},  {0xA0A0A0, 0, 100}, {0x000000, 0, 100}, {0x3030FF, 60, 90},
    {0xFF8080, 0, 70},  {0xA8F8F8, 0, 70},  {0xFFFFFF, 0, 70},  {0xA8F8F8, 0, 70},
    {0x000000, 0, 100}, {0x000000, 0, 100}, {0x000000, 0, 100}, {0x000000, 0, 100},
    {0x000000, 0, 100}, {0x000000, 0, 100}, {0x000000, 0, 100}, {0x000000, 0, 0},
    {0x000000, 0, 0},   {0x000000, 0, 0},   {0x000000, 0, 0},   {0x000000, 0, 0},
};

const char kStyleIndexCheck[] = "((0 <= styleIndex) && (styleIndex < WS_STYLE_COUNT))";

// Accepts 0..39; WS_STYLE_COUNT itself, 40, is refused. The caller's message is saved before the
// report is raised, and goes through "%s" so that a percent sign in it is not read as a format.
BOOL StyleIndexOk(WsStyleID styleIndex, const char* message) {
  if (0 <= styleIndex && styleIndex < WS_STYLE_COUNT) return TRUE;
  _SysSaveAssertMsg("%s", message);
  REQUIRE_TEXT(FALSE, kStyleIndexCheck);
  return FALSE;
}

// The answer may point into buf, so buf must outlive its use, and two names in one print need two
// buffers. Taking the array by reference fixes its size at the 255 bytes GetName can write.
const char* NameOrMark(const CWsStyleSet* pSet, char (&buf)[WS_STYLE_SET_NAME_LEN]) {
  if (pSet == nullptr) return "?";
  pSet->GetName(buf);
  return buf;
}

}  // namespace

// ---- Creation and destruction --------------------------------------------------------------

CWsStyleSet::CWsStyleSet()
    : m_bPredefined(FALSE),
      m_strName(),
      m_strBaseImagePath(),
      m_strAdditionalImagePath(),
      m_iBackgroundKind(WS_STYLE_BACKGROUND_NONE),
      m_iFontType(0),
      m_iCustomData(),
      m_pGeneratedBackgroundImage(nullptr),
      m_pPreviewImage(nullptr),
      m_pBaseImage(nullptr) {
  // The item's own constructor gives white at opacity 100, so a new set has to clear its items
  // explicitly.
  for (CWsStyleSetItem& item : m_itemTable) {
    item.m_uColor = 0;
    item.m_iBrightness = 0;
    item.m_iOpacity = 0;
    item.m_iTextStyle = 0;
    item.m_uOutlineRGB = 0;
    item.m_iIntData = 0;
  }
}

CWsStyleSet* CWsStyleSet::Create(const char* name, WsStyleBackgroundKind backgroundKind,
                                 const char* baseImagePath, const char* file, int line) {
  CWsStyleSet* pSet = new (file, line) CWsStyleSet();
  if (pSet == nullptr) {
    SysSetLastError(WS_ERR_NO_MEMORY);
    SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::CWsStyleSet : MemAllocTraceEx failed!\n");
    return nullptr;
  }
  pSet->m_iBackgroundKind = backgroundKind;
  if (name != nullptr && name[0] != '\0') pSet->SetName(name);
  if (baseImagePath != nullptr && baseImagePath[0] != '\0') {
    // A picture that cannot be decoded does not fail Create: the set is still returned, with
    // neither base picture nor path.
    WmBitmap* pBase = GetBitmapFromImageFile(baseImagePath, file, line);
    if (pBase != nullptr) {
      pSet->m_pBaseImage = pBase;
      CopyStringField(pSet->m_strBaseImagePath, sizeof(pSet->m_strBaseImagePath), baseImagePath);
    }
  }
  // Allocates the blank picture only; GenerateBackgroundImage, with the similar name, draws into
  // it. The result is ignored, so a set can come back without a background picture.
  pSet->GeneratedBackgroundImage(file, line);
  SysDebugPrintf(WS_CODE_INFO, "CWsStyleSet::CWsStyleSet : Create OK\n");
  return pSet;
}

CWsStyleSet* CWsStyleSet::Clone(const char* file, int line) const {
  CWsStyleSet* pCopy = new (file, line) CWsStyleSet();
  if (pCopy == nullptr) {
    SysSetLastError(WS_ERR_NO_MEMORY);
    SysDebugPrintf(WS_CODE_ERR, "CWsStyleSet::clone : MemAllocTraceEx failed!\n");
    return nullptr;
  }
  // The predefined flag is copied too, but the copy is not entered in the manager, even when the
  // source is the prime or current set.
  pCopy->m_bPredefined = m_bPredefined;
  std::memcpy(pCopy->m_strName, m_strName, sizeof(m_strName));
  std::memcpy(pCopy->m_strBaseImagePath, m_strBaseImagePath, sizeof(m_strBaseImagePath));
  std::memcpy(pCopy->m_strAdditionalImagePath, m_strAdditionalImagePath,
              sizeof(m_strAdditionalImagePath));
  pCopy->m_iBackgroundKind = m_iBackgroundKind;
  pCopy->m_iFontType = m_iFontType;
  for (int i = 0; i < WS_STYLE_COUNT; ++i) pCopy->m_itemTable[i] = m_itemTable[i];
  for (int i = 0; i < WS_STYLE_CUSTOM_DATA_MAX_COUNT; ++i)
    pCopy->m_iCustomData[i] = m_iCustomData[i];

  // Pairs each source picture with the address of the copy's matching pointer, so one loop handles
  // all three. Those pointers are null from the constructor until their turn comes.
  struct PictureCopy {
    const WmBitmap* src;
    WmBitmap** dst;
  };
  const PictureCopy pictures[] = {
      {m_pGeneratedBackgroundImage, &pCopy->m_pGeneratedBackgroundImage},
      {m_pPreviewImage, &pCopy->m_pPreviewImage},
      {m_pBaseImage, &pCopy->m_pBaseImage},
  };
  for (const PictureCopy& p : pictures) {
    if (p.src == nullptr) continue;
    *p.dst = CopyBitmap(p.src, file, line);
    // Deleting the copy also frees the pictures already duplicated, since the destructor frees all
    // three pointers and those not reached are still null.
    if (*p.dst == nullptr) {
      // A copy without one of the source's pictures would not be a copy.
      delete pCopy;
      return nullptr;
    }
  }
  return pCopy;
}

CWsStyleSet::~CWsStyleSet() {
  if (m_manager.pCurrentStyleSet == this) {
    SysDebugPrintf(
        WS_CODE_ERR,
        "CWsStyleSet::~CWsStyleSet : IT MAY BE WRONG OPERATION! - Destroying current styleset.\n");
    NEVER_GET_HERE();
    // The manager must never hand out this set again: widgets fall back to
    // the prime set (made afresh by the next GetCurrent when the prime set
    // itself goes).
    m_manager.pCurrentStyleSet =
        m_manager.pPrimeStyleSet != this ? m_manager.pPrimeStyleSet : nullptr;
  }
  // Also covers a prime set destroyed while another set is current: the current pointer stays, and
  // a new prime is made only when GetCurrent next finds no current set.
  if (m_manager.pPrimeStyleSet == this) m_manager.pPrimeStyleSet = nullptr;
  FreeBitmap(m_pGeneratedBackgroundImage);
  FreeBitmap(m_pPreviewImage);
  FreeBitmap(m_pBaseImage);
  m_pGeneratedBackgroundImage = m_pPreviewImage = m_pBaseImage = nullptr;
  SysDebugPrintf(WS_CODE_INFO, "CWsStyleSet::~CWsStyleSet : Finished\n");
}

// ---- Names and paths ----------------------------------------------------------------------

// Copies at most dstSize - 1 bytes and terminates; FALSE when src is longer.
BOOL CWsStyleSet::CopyStringField(char* dst, size_t dstSize, const char* src) {
  // The length scan stops at dstSize, so an overlong source is not read further. With dstSize 255,
  // a 300-character source gives len 255, copies 254 bytes, adds one zero and answers FALSE; "abc"
  // copies 3 bytes, zeroes 252 and answers TRUE. dstSize must be at least 1, or dstSize - 1 wraps
  // round.
  const size_t len = strnlen(src, dstSize);
  const size_t n = len < dstSize ? len : dstSize - 1;
  std::memcpy(dst, src, n);
  std::memset(dst + n, 0, dstSize - n);
  return len < dstSize;
}

BOOL CWsStyleSet::SetName(const char* name) {
  if (name == nullptr || name[0] == '\0') {
    std::memset(m_strName, 0, sizeof(m_strName));
    return FALSE;
  }
  // The copy's result is dropped, so a shortened name still answers TRUE.
  CopyStringField(m_strName, sizeof(m_strName), name);
  return TRUE;
}

BOOL CWsStyleSet::GetName(char* pszName) const {
  if (!ASSERT(pszName)) return FALSE;
  // The size passed is the name's length plus one, not the caller's buffer size: "Prime style"
  // writes 12 bytes and leaves the rest of the buffer alone. The buffer must hold up to 255 bytes.
  CopyStringField(pszName, strnlen(m_strName, sizeof(m_strName) - 1) + 1, m_strName);
  return TRUE;
}

BOOL CWsStyleSet::GetBaseImagePath(char* pszBaseImagePath) const {
  if (!ASSERT(pszBaseImagePath)) return FALSE;
  // At most 254 characters, as the name.
  const size_t len = strnlen(m_strBaseImagePath, WS_STYLE_SET_NAME_LEN - 1);
  CopyStringField(pszBaseImagePath, len + 1, m_strBaseImagePath);
  return TRUE;
}

BOOL CWsStyleSet::SetBaseImagePath(const char* path, const char* file, int line) {
  // Decoding comes before anything is released, which is what lets the old picture survive a
  // failure.
  WmBitmap* pBase = GetBitmapFromImageFile(path, file, line);
  if (pBase == nullptr) {
    std::memset(m_strBaseImagePath, 0, sizeof(m_strBaseImagePath));
    return FALSE;
  }
  if (m_pBaseImage != nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsStyleSet::generatedBackgroundImage : Previous baseImage clean up\n");
    FreeBitmap(m_pBaseImage);
  }
  m_pBaseImage = pBase;
  CopyStringField(m_strBaseImagePath, sizeof(m_strBaseImagePath), path);
  return TRUE;
}

BOOL CWsStyleSet::SetBackgroundKindAndBaseImagePath(WsStyleBackgroundKind kind, const char* path,
                                                    const char* file, int line) {
  if (!SetBaseImagePath(path, file, line)) return FALSE;
  m_iBackgroundKind = kind;
  return TRUE;
}

BOOL CWsStyleSet::GetBackgroundKindAndBaseImagePath(WsStyleBackgroundKind* backgroundKind,
                                                    char* pszBaseImagePath) const {
  // Both pointers are checked before either output is written, so a refused call leaves the
  // caller's kind untouched.
  if (!ASSERT(backgroundKind)) return FALSE;
  if (!ASSERT(pszBaseImagePath)) return FALSE;
  *backgroundKind = (WsStyleBackgroundKind)m_iBackgroundKind;
  return GetBaseImagePath(pszBaseImagePath);
}

BOOL CWsStyleSet::SetBaseImage(const WmBitmap* pBitmap, const char* file, int line) {
  WmBitmap* pCopy = nullptr;
  if (pBitmap != nullptr) {
    // Copying before the free below also makes it valid to pass the set's own base picture. The
    // stored base image path is not changed here, so it may no longer match the picture.
    pCopy = CopyBitmap(pBitmap, file, line);
    if (pCopy == nullptr) return FALSE;
  }
  FreeBitmap(m_pBaseImage);
  m_pBaseImage = pCopy;
  return TRUE;
}

BOOL CWsStyleSet::SetBackgroundKindAndBaseImage(WsStyleBackgroundKind kind,
                                                const WmBitmap* pBitmap) {
  // The heap trace records this line for the copy, as the method takes no caller position.
  if (!SetBaseImage(pBitmap, __FILE__, __LINE__)) return FALSE;
  m_iBackgroundKind = kind;
  return TRUE;
}

namespace {
const char kAdditionalIndexCheck[] =
    "((0 <= itemIndex) && (itemIndex < WS_STYLE_ADDITIONAL_IMAGE_MAX_COUNT))";
const char kCustomIdCheck[] = "((0 <= id) && (id < WS_STYLE_CUSTOM_DATA_MAX_COUNT))";
}  // namespace

BOOL CWsStyleSet::SetAdditionalImagePath(const char* path, int itemIndex) {
  // The index is checked before it is used to form the slot's address. A path over 255 characters
  // is cut and still answers TRUE.
  if (itemIndex < 0 || itemIndex >= WS_STYLE_ADDITIONAL_IMAGE_MAX_COUNT) {
    _SysSaveAssertMsg("CWsStyleSet::setAdditionalImagePath : itemIndex out of rage.\n");
    REQUIRE_TEXT(FALSE, kAdditionalIndexCheck);
    return FALSE;
  }
  char* slot = m_strAdditionalImagePath[itemIndex];
  if (path == nullptr) {
    std::memset(slot, 0, WS_STYLE_SET_PATH_LEN);
    return TRUE;
  }
  CopyStringField(slot, WS_STYLE_SET_PATH_LEN, path);
  return TRUE;
}

BOOL CWsStyleSet::GetAdditionalImagePath(char* buffer, int itemIndex) const {
  if (itemIndex < 0 || itemIndex >= WS_STYLE_ADDITIONAL_IMAGE_MAX_COUNT) {
    _SysSaveAssertMsg("CWsStyleSet::getAdditionalImagePath : itemIndex out of rage.\n");
    REQUIRE_TEXT(FALSE, kAdditionalIndexCheck);
    return FALSE;
  }
  if (!ASSERT(buffer)) return FALSE;
  const char* slot = m_strAdditionalImagePath[itemIndex];
  // Writes up to 256 bytes, one more than GetName can.
  CopyStringField(buffer, strnlen(slot, WS_STYLE_SET_PATH_LEN - 1) + 1, slot);
  return TRUE;
}

// ---- Custom integers and items ----------------------------------------------------------------

BOOL CWsStyleSet::SetCustomData(int id, int value) {
  if (id < 0 || id >= WS_STYLE_CUSTOM_DATA_MAX_COUNT) {
    _SysSaveAssertMsg("CWsStyleSet::setCustomData : id out of rage.\n");
    REQUIRE_TEXT(FALSE, kCustomIdCheck);
    return FALSE;
  }
  m_iCustomData[id] = value;
  return TRUE;
}

int CWsStyleSet::GetCustomData(int id) const {
  // A refused id reads as 0, which a caller cannot tell from a stored 0.
  if (id < 0 || id >= WS_STYLE_CUSTOM_DATA_MAX_COUNT) {
    _SysSaveAssertMsg("CWsStyleSet::getCustomData: id out of rage.\n");
    REQUIRE_TEXT(FALSE, kCustomIdCheck);
    return 0;
  }
  return m_iCustomData[id];
}

BOOL CWsStyleSet::SetItem(WsStyleID styleIndex, const CWsStyleSetItem* pStyleSetItem) {
  if (!StyleIndexOk(styleIndex, "CWsStyleSet::SetItem : styleIndex out of rage.\n")) return FALSE;
  if (!ASSERT(pStyleSetItem)) return FALSE;
  // The item is copied by value, so later changes to the caller's item do not reach the set.
  m_itemTable[styleIndex] = *pStyleSetItem;
  return TRUE;
}

BOOL CWsStyleSet::GetItemData(WsStyleID styleIndex, CWsStyleSetItem* pStyleSetItem) const {
  if (!StyleIndexOk(styleIndex, "CWsStyleSet::getItemData : styleIndex out of rage.\n"))
    return FALSE;
  if (!ASSERT(pStyleSetItem)) return FALSE;
  *pStyleSetItem = m_itemTable[styleIndex];
  return TRUE;
}

CWsStyleSetItem* CWsStyleSet::GetItem(WsStyleID styleIndex) {
  if (!StyleIndexOk(styleIndex, "CWsStyleSet::getItem :  styleIndex out of rage.\n"))
    return nullptr;
  // Points into the set itself: writes through it change the set at once, and it is valid only
  // while the set lives.
  return &m_itemTable[styleIndex];
}

// ---- Manager ----------------------------------------------------------------------------------

StyleSetManager* CWsStyleSet::GetManager() { return &m_manager; }

BOOL CWsStyleSet::InializePrime() {
  if (m_manager.pPrimeStyleSet != nullptr) {
    SysDebugPrintf(WS_CODE_INFO, "CWsStyleSet::inializePrime : pPrimeStyleSet already created\n");
    return TRUE;
  }
  // Created without an image, so a missing wallpaper cannot affect this step; failing to allocate
  // the set is the one case that answers FALSE.
  CWsStyleSet* pPrime = Create(kPrimeName, WS_STYLE_BACKGROUND_NONE, nullptr, __FILE__, __LINE__);
  if (pPrime == nullptr) return FALSE;
  // The items must be in place before the background is generated, because the plain kind takes
  // its colour from item 0.
  for (int i = 0; i < WS_STYLE_COUNT; ++i)
    pPrime->m_itemTable[i].SetItem(kPrimeItems[i].color, kPrimeItems[i].brightness,
                                   kPrimeItems[i].opacity, 0, 0, 0);
  m_manager.pPrimeStyleSet = pPrime;
  // Without the wallpaper the prime set keeps its plain background.
  pPrime->SetBackgroundKindAndBaseImagePath(WS_STYLE_BACKGROUND_IMAGE, kPrimeBaseImage, __FILE__,
                                            __LINE__);
  // If the wallpaper failed, the kind is still WS_STYLE_BACKGROUND_NONE and this draws the plain
  // colour.
  pPrime->GenerateBackgroundImage();
  // The window core draws its theme from the prime set's background; the
  // prime set is never freed, so the picture outlives every use.
  if (pPrime->m_pGeneratedBackgroundImage != nullptr)
    WmSetThemeBitmap(pPrime->m_pGeneratedBackgroundImage);
  SysDebugPrintf(
      WS_CODE_INFO,
      "CWsStyleSet::inializePrime : Created prime style set for initial operation or safety\n");
  return TRUE;
}

CWsStyleSet* CWsStyleSet::GetCurrent() {
  if (m_manager.pCurrentStyleSet == nullptr) {
    if (m_manager.pPrimeStyleSet == nullptr) {
      SysDebugPrintf(WS_CODE_INFO, "getCurrent: Create pPrimeStyleSet\n");
      InializePrime();
    }
    // If the prime set could not be made this stores null again, so the next call makes another
    // attempt.
    m_manager.pCurrentStyleSet = m_manager.pPrimeStyleSet;
  }
  return m_manager.pCurrentStyleSet;
}

// Ownership does not move: the previous set is neither freed nor changed, and the caller can
// restore it by calling SetAsCurrent on the returned pointer when that is not null. The theme
// picture given to the window core is not replaced here.
CWsStyleSet* CWsStyleSet::SetAsCurrent() {
  CWsStyleSet* pPrevious = m_manager.pCurrentStyleSet;
  char before[WS_STYLE_SET_NAME_LEN] = {};
  char after[WS_STYLE_SET_NAME_LEN] = {};
  SysDebugPrintf(WS_CODE_INFO, "setAsCurrent: Changed: [%s] --> [%s]\n",
                 NameOrMark(pPrevious, before), NameOrMark(this, after));
  m_manager.pCurrentStyleSet = this;
  return pPrevious;
}

CWsStyleSet* CWsStyleSet::GetLocal(HWIN) { return nullptr; }

// Nothing is stored, so the set given here does not take effect for the window.
CWsStyleSet* CWsStyleSet::SetLocal(HWIN) { return nullptr; }
