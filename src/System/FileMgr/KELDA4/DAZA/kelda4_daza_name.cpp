// Name rules of the DAZA engine: which long names are accepted, how a long
// name is stored in long-name entries and read back, how its 8.3 basis and
// case flags are derived, how a numeric tail ("~N") makes an alias unique
// in its directory, and the time stamps of a directory entry.
//
// Short names are stored in the OEM code page, one byte a character: code
// page 437, the FAT format's own, since no other is configured. A name
// becomes its 11-byte form through that page, upper case, and an 11-byte
// form is shown through it again; a lookup also compares a name with the
// shown text of each short name (the directory scan), so every short name
// the listing reports opens, whoever wrote it and whatever letters it kept
// in lower case; a character the page lacks becomes '_' in an alias.
// Every 32-byte entry is converted field by field. The tail routines keep
// static buffers, so calls must be serialised (the library's callers do).
// Relies on the character helpers of the library and the directory scan.
#include <cstring>

#include "kelda4_daza.h"

namespace {
bool IsWhite(t_char c) { return c == '\t' || c == '\n' || c == 0x0B || c == '\r' || c == ' '; }

// The upper half of code page 437 (bytes 0x80 to 0xFF); the lower half is
// ASCII.
constexpr t_char kOemHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

t_char WideFromOem(UINT8 b) { return b < 0x80 ? b : kOemHigh[b - 0x80]; }

// The OEM byte of a character, or -1 when the code page lacks it.
INT32 OemFromWide(t_char c) {
  if (c < 0x80) return c;
  for (UINT32 i = 0; i < 128; i++)
    if (kOemHigh[i] == c) return static_cast<INT32>(0x80 + i);
  return -1;
}

UINT8 gsTailMap[KELDA4_SHORT_INDEX_DB_MAX / 8];
}  // namespace

UINT32 kelda4_fs_daza_remove_dot(t_char* psName, UINT32 dwLength) {
  while (dwLength > 0 && (IsWhite(psName[dwLength - 1]) || psName[dwLength - 1] == '.')) dwLength--;
  psName[dwLength] = 0;
  return dwLength;
}

INT32 kelda4_valid_long_name(const t_char* psName, UINT32 dwLength, INT32 bCreate) {
  if (dwLength == 0) return KELDA4_EINVALID;
  for (UINT32 i = 0; i < dwLength; i++) {
    t_char c = psName[i];
    if (c < 32 || c == '"' || c == '*' || c == '/' || c == ':' || c == '<' || c == '>' ||
        c == '\\' || c == '|')
      return KELDA4_EINVALID;
    if (c == '?' && bCreate) return KELDA4_EINVALID;
    // 0xFFFF fills the unused places of a long-name entry: a name holding
    // it would not read back as it was written.
    if (c == 0xFFFF && bCreate) return KELDA4_EINVALID;
  }
  if (dwLength >= 256) return KELDA4_ELONGNAME;
  return 0;
}

INT32 kelda4_fs_daza_check_preserved_name(const UINT8* pBase8) {
  static const char* const kReserved[] = {"CON", "PRN", "NUL", "AUX"};
  char base[9];
  std::memcpy(base, pBase8, 8);
  base[8] = 0;
  for (int i = 7; i >= 0 && base[i] == ' '; i--) base[i] = 0;
  for (const char* r : kReserved)
    if (kelda4_stricmp(base, r) == 0) return KELDA4_EINVAL;
  if (std::strlen(base) == 4 && base[3] >= '1' && base[3] <= '9') {
    char head[4] = {base[0], base[1], base[2], 0};
    if (kelda4_stricmp(head, "COM") == 0 || kelda4_stricmp(head, "LPT") == 0) return KELDA4_EINVAL;
  }
  return 0;
}

INT32 kelda4_fs_daza_lfn_is_replaced_char(t_char c) {
  return c == '[' || c == ']' || c == ';' || c == ',' || c == '+' || c == '=';
}

INT32 kelda4_fs_daza_gen_shortname(const t_char* psName, UINT32 dwLength, t_daza_short_form* f) {
  std::memset(f, 0, sizeof *f);
  INT32 b83 = dwLength <= 12;
  INT32 lossy = 0;
  bool oemOnly = false;  // characters beyond ASCII that the OEM code page holds
  INT32 lastDot = -1;
  for (UINT32 i = 0; i < dwLength; i++)
    if (psName[i] == '.') lastDot = static_cast<INT32>(i);
  t_char work[KELDA4_MAX_NAME];
  UINT32 n = 0;
  bool leading = true;
  for (UINT32 i = 0; i < dwLength; i++) {
    t_char c = psName[i];
    if (IsWhite(c)) {
      b83 = 0;
      lossy = 1;
      continue;
    }
    if (c == '.') {
      if (leading) {
        b83 = 0;
        if (static_cast<INT32>(i) == lastDot) lastDot = -1;  // no extension
        continue;
      }
      if (static_cast<INT32>(i) != lastDot) {
        b83 = 0;
        continue;
      }
    } else {
      leading = false;
      // The basis is upper case: a character whose upper case the OEM code
      // page lacks cannot be stored and becomes '_'.
      if (OemFromWide(kelda4_towupper(c)) < 0) {
        c = '_';
        lossy = 1;
      } else if (c >= 0x80) {
        oemOnly = true;
      } else if (kelda4_fs_daza_lfn_is_replaced_char(c)) {
        lossy = 1;
      }
    }
    work[n++] = c;
  }
  if (n == 0) return KELDA4_EINVALID;
  // Base: up to the dot, at most 8 characters (one OEM byte each).
  UINT32 i = 0, o = 0;
  for (; i < n && work[i] != '.' && o < 8; i++) f->sBasis[o++] = work[i];
  if (i < n && work[i] != '.') {
    b83 = 0;
    while (i < n && work[i] != '.') i++;
  }
  if (i < n && work[i] == '.' && i + 1 < n) {
    f->sBasis[o++] = '.';
    i++;
    for (UINT32 e = 0; i < n; i++, e++) {
      if (e == 3) {
        b83 = 0;
        break;
      }
      f->sBasis[o++] = work[i];
    }
  }
  f->sBasis[o] = 0;
  kelda4_towupper_str(f->sBasis, o);
  f->bLossy = lossy;
  f->b83 = b83;
  // Type 2 only when the basis is the name itself, ignoring case. A name
  // with characters beyond ASCII keeps long entries too: its short form
  // reads the same only where the same OEM code page is used.
  bool same = o == dwLength;
  for (UINT32 k = 0; same && k < o; k++) same = kelda4_towupper(psName[k]) == f->sBasis[k];
  f->dwNameType = (lossy || oemOnly || !b83 || dwLength > 12 || !same) ? 1 : 2;
  if (f->dwNameType == 2) {
    // The 11-byte form comes from the name itself; a part in mixed case
    // cannot be told by the case flags and needs long entries.
    UINT8 raw[11];
    kelda4_fs_daza_2dos_name(psName, raw);
    INT32 c = kelda4_fs_daza_same_case(raw);
    if (c < 0) {
      f->dwNameType = 1;
    } else {
      f->bCase = static_cast<UINT8>(c);
    }
  }
  kelda4_fs_daza_2dos_name(f->sBasis, f->sDos);
  return f->dwNameType;
}

void kelda4_fs_daza_2dos_name(const t_char* psText, UINT8* pDos11) {
  UINT8 mb[16];
  UINT32 len = 0;
  for (; psText[len] && len < 15; len++) {
    const INT32 b = OemFromWide(psText[len]);
    mb[len] = static_cast<UINT8>(b < 0 ? '_' : b);
  }
  std::memset(pDos11, ' ', 11);
  UINT32 i = 0, o = 0;
  for (; i < len && mb[i] != '.'; i++)
    if (o < 8) pDos11[o++] = mb[i];
  if (i < len && mb[i] == '.') {
    i++;
    for (o = 8; i < len && o < 11 && mb[i] != '.'; i++) pDos11[o++] = mb[i];
  }
  if (pDos11[0] == 0xE5) pDos11[0] = 0x05;
}

UINT32 kelda4_fs_daza_2oem_name(const UINT8* pDos11, t_char* psText) {
  UINT32 o = 0;
  for (UINT32 i = 0; i < 8 && pDos11[i] != ' '; i++)
    psText[o++] = WideFromOem(i == 0 && pDos11[0] == 0x05 ? 0xE5 : pDos11[i]);
  if (pDos11[8] != ' ' || pDos11[9] != ' ' || pDos11[10] != ' ') {
    psText[o++] = '.';
    for (UINT32 i = 8; i < 11 && pDos11[i] != ' '; i++) psText[o++] = WideFromOem(pDos11[i]);
  }
  psText[o] = 0;
  return o;
}

INT32 kelda4_fs_daza_same_case(const UINT8* pDos11) {
  // 0 none, 1 upper, 2 lower, 3 mixed, per part.
  auto classify = [](const UINT8* p, UINT32 n) {
    int k = 0;
    for (UINT32 i = 0; i < n; i++) {
      if (p[i] >= 'A' && p[i] <= 'Z') k |= 1;
      if (p[i] >= 'a' && p[i] <= 'z') k |= 2;
    }
    return k;
  };
  int b = classify(pDos11, 8), e = classify(pDos11 + 8, 3);
  if (b == 3 || e == 3) return -1;
  if (b && e) {
    if (b == 1 && e == 2) return DAZA_CASE_LOWER_EXT;
    if (b == 2 && e == 1) return DAZA_CASE_LOWER_BASE;
    if (b == 2 && e == 2) return DAZA_CASE_LOWER_BASE | DAZA_CASE_LOWER_EXT;
    return 0;
  }
  if ((b | e) == 2) return DAZA_CASE_LOWER_BASE | DAZA_CASE_LOWER_EXT;
  return 0;
}

void kelda4_fs_daza_adjust_case(t_char* psText, UINT8 bCase) {
  UINT32 dot = 0;
  while (psText[dot] && psText[dot] != '.') dot++;
  if (bCase & DAZA_CASE_LOWER_BASE) kelda4_towlower_str(psText, dot);
  if ((bCase & DAZA_CASE_LOWER_EXT) && psText[dot] == '.')
    kelda4_towlower_str(psText + dot + 1, kelda4_wcslen(psText + dot + 1));
}

UINT8 kelda4_fs_daza_lfn_checksum(const UINT8* pDos11) {
  UINT8 sum = 0;
  for (UINT32 i = 0; i < 11; i++) sum = static_cast<UINT8>(((sum >> 1) | (sum << 7)) + pDos11[i]);
  return sum;
}

namespace {
constexpr UINT32 kLfnOffsets[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
}

UINT32 kelda4_fs_daza_make_dir_entries(const t_char* psName, UINT32 dwLength, UINT8 bChecksum,
                                       UINT8* pEntries) {
  UINT32 n = (dwLength + 12) / 13;
  for (UINT32 k = 1; k <= n; k++) {
    UINT8* e = pEntries + (n - k) * 32;  // entry k places before the short entry
    std::memset(e, 0, 32);
    e[0] = static_cast<UINT8>(k | (k == n ? 0x40 : 0));
    e[11] = DAZA_ATTR_LONG_NAME;
    e[13] = bChecksum;
    for (UINT32 j = 0; j < 13; j++) {
      UINT32 at = 13 * (k - 1) + j;
      UINT16 c = at < dwLength ? psName[at] : (at == dwLength ? 0x0000 : 0xFFFF);
      kelda4_put_le16(e + kLfnOffsets[j], c);
    }
  }
  return n;
}

void kelda4_fs_daza_set_dir_entries_checksum(UINT8* pEntries, UINT32 dwCount, UINT8 bChecksum) {
  for (UINT32 i = 0; i < dwCount; i++) {
    pEntries[i * 32 + 13] = bChecksum;
    kelda4_put_le16(pEntries + i * 32 + 26, 0);
  }
}

INT32 kelda4_fs_daza_get_long_name_entry(const UINT8* pEntry, UINT8 bChecksum, t_char* psOut) {
  if (pEntry[13] != bChecksum) return KELDA4_EINVAL;
  for (UINT32 j = 0; j < 13; j++) psOut[j] = kelda4_le16(pEntry + kLfnOffsets[j]);
  return 13;
}

INT32 kelda4_fs_daza_get_long_name(const UINT8* pEntries, UINT32 dwLongCount, const UINT8* pShort,
                                   t_char* psOut) {
  UINT8 sum = kelda4_fs_daza_lfn_checksum(pShort);
  UINT32 o = 0;
  for (UINT32 i = dwLongCount; i-- > 0;) {
    t_char part[13];
    if (kelda4_fs_daza_get_long_name_entry(pEntries + i * 32, sum, part) < 0) return KELDA4_EINVAL;
    for (UINT32 j = 0; j < 13 && o < 255; j++) psOut[o++] = part[j];
  }
  while (o > 0 && (psOut[o - 1] == 0xFFFF || psOut[o - 1] == 0)) o--;
  // A terminator inside the run ends the name.
  for (UINT32 k = 0; k < o; k++)
    if (psOut[k] == 0) o = k;
  psOut[o] = 0;
  return static_cast<INT32>(o);
}

INT32 kelda4_fs_daza_get_short_index(const UINT8* pEntryName, const UINT8* pBasisDos) {
  INT32 tilde = -1;
  for (INT32 i = 0; i < 8; i++)
    if (pEntryName[i] == '~') tilde = i;
  if (tilde < 1) return 0;
  INT32 compare = tilde < 7 ? tilde : 7;
  if (std::memcmp(pEntryName, pBasisDos, static_cast<size_t>(compare)) != 0) return 0;
  UINT32 n = 0;
  INT32 end = tilde + 1;
  for (; end < 8 && pEntryName[end] != ' '; end++) {
    if (pEntryName[end] < '0' || pEntryName[end] > '9') return 0;
    n = n * 10 + (pEntryName[end] - '0');
  }
  if (end == tilde + 1) return 0;
  // A tail that ends before the base is full counts only when the basis
  // ends at the tilde (the OEM code page has one byte a character, so no
  // character was cut there).
  if (end < 8 && pBasisDos[tilde] != ' ') return 0;
  return static_cast<INT32>(n);
}

INT32 kelda4_fs_daza_insert_n(const t_char* psBasis, UINT32 n, t_char* psOut) {
  char tail[16];
  tail[0] = '~';
  kelda4_itoa(static_cast<INT32>(n), tail + 1);
  const UINT32 tl = static_cast<UINT32>(std::strlen(tail));
  // The basis holds at most 8 + 1 + 3 characters, one OEM byte each, so the
  // tail replaces the end of a base that it would push past 8.
  UINT32 len = 0;
  while (len < 12 && psBasis[len]) len++;
  UINT32 dot = 0;
  while (dot < len && psBasis[dot] != '.') dot++;
  const UINT32 cut = dot + tl > 8 ? (tl < 8 ? 8 - tl : 0) : dot;
  UINT32 o = 0;
  for (UINT32 i = 0; i < cut; i++) psOut[o++] = psBasis[i];
  for (UINT32 i = 0; i < tl && o < 12; i++) psOut[o++] = static_cast<t_char>(tail[i]);
  for (UINT32 i = dot; i < len && o < 12; i++) psOut[o++] = psBasis[i];
  psOut[o] = 0;
  return 0;
}

INT32 kelda4_get_lowest_zero_bit(const UINT8* pMap, UINT32 dwBits) {
  for (UINT32 i = 0; i < dwBits; i++)
    if (!(pMap[i / 8] & (1u << (i % 8)))) return static_cast<INT32>(i);
  return -1;
}

INT32 kelda4_fs_daza_find_short(t_file_table_entry* pParent, t_file_table_entry* pChild,
                                const t_daza_short_form* pForm, t_char* psAlias, UINT8* pAliasDos) {
  t_volume_table_entry* vol = &stVolumeTable[pParent->wVolId];
  UINT32 base = 1;
  for (;;) {
    std::memset(gsTailMap, 0, sizeof gsTailMap);
    UINT32 largest = 0;
    pParent->u.dwCurrentOffset = pParent->u.dwCurrentEntryOffset = 0;
    t_daza_scan* scan = static_cast<t_daza_scan*>(_ess_pstack_get(sizeof(t_daza_scan), 0));
    if (scan == nullptr) return KELDA4_ENOMEM;
    INT32 r;
    while ((r = kelda4_fs_daza_get_directory_entry(vol, pParent, &pChild->u, scan)) >= 0) {
      const UINT8* s = scan->sEntries[scan->dwCount - 1];
      if ((s[11] & 0x08) || std::memcmp(s + 8, pForm->sDos + 8, 3) != 0 || s[0] != pForm->sDos[0])
        continue;
      UINT32 n = static_cast<UINT32>(kelda4_fs_daza_get_short_index(s, pForm->sDos));
      if (n < base) continue;
      if (n - base < KELDA4_SHORT_INDEX_DB_MAX)
        gsTailMap[(n - base) / 8] =
            static_cast<UINT8>(gsTailMap[(n - base) / 8] | (1u << ((n - base) % 8)));
      else if (n > largest)
        largest = n;
    }
    _ess_pstack_put(scan, sizeof(t_daza_scan));
    if (r != KELDA4_EEOC) return r;
    INT32 k = kelda4_get_lowest_zero_bit(gsTailMap, KELDA4_SHORT_INDEX_DB_MAX);
    if (k >= 0) {
      kelda4_fs_daza_insert_n(pForm->sBasis, base + static_cast<UINT32>(k), psAlias);
      kelda4_fs_daza_2dos_name(psAlias, pAliasDos);
      return 0;
    }
    UINT32 span = largest >= base ? largest - base + 1 : 0;
    if (span < KELDA4_SHORT_INDEX_DB_MAX) span = KELDA4_SHORT_INDEX_DB_MAX;
    if (base + span >= 999999) return -1;
    base += KELDA4_SHORT_INDEX_DB_MAX;
  }
}

INT32 kelda4_set_dir_time(t_dir_entry* pDir, UINT32 dwFlags) {
  UINT16 date = 0, time = 0;
  kelda4_get_time(&date, &time, nullptr);
  if (dwFlags & enuTIME_ACCESS) pDir->wDir_LstAccDate = date;
  if (dwFlags & enuTIME_CREATE) {
    pDir->wDir_CrtDate = date;
    pDir->wDir_CrtTime = time;
  }
  if (dwFlags & enuTIME_WRITE) {
    pDir->wDir_WrtDate = date;
    pDir->wDir_WrtTime = time;
  }
  return 0;
}

void kelda4_fs_daza_decode_dentry(const UINT8* p, t_dir_entry* d) {
  std::memcpy(d->sDir_Name, p, 11);
  d->cDir_Attr = p[11];
  d->cDir_NTRes = p[12];
  d->cDir_CrtTimeTenth = p[13];
  d->wDir_CrtTime = kelda4_le16(p + 14);
  d->wDir_CrtDate = kelda4_le16(p + 16);
  d->wDir_LstAccDate = kelda4_le16(p + 18);
  d->wDir_FstClusHi = kelda4_le16(p + 20);
  d->wDir_WrtTime = kelda4_le16(p + 22);
  d->wDir_WrtDate = kelda4_le16(p + 24);
  d->wDir_FstClusLo = kelda4_le16(p + 26);
  d->dwDir_FileSize = kelda4_le32(p + 28);
}

void kelda4_fs_daza_encode_dentry(const t_dir_entry* d, UINT8* p) {
  std::memcpy(p, d->sDir_Name, 11);
  p[11] = d->cDir_Attr;
  p[12] = d->cDir_NTRes;
  p[13] = d->cDir_CrtTimeTenth;
  kelda4_put_le16(p + 14, d->wDir_CrtTime);
  kelda4_put_le16(p + 16, d->wDir_CrtDate);
  kelda4_put_le16(p + 18, d->wDir_LstAccDate);
  kelda4_put_le16(p + 20, d->wDir_FstClusHi);
  kelda4_put_le16(p + 22, d->wDir_WrtTime);
  kelda4_put_le16(p + 24, d->wDir_WrtDate);
  kelda4_put_le16(p + 26, d->wDir_FstClusLo);
  kelda4_put_le32(p + 28, d->dwDir_FileSize);
}
