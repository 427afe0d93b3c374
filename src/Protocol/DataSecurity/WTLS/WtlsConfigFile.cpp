// The WTLS client's configuration file: its line reader, the keyed lines of
// the key information and the configured key exchange list, and the single
// keys other applications read.
#include <openssl/crypto.h>

#include <cstdlib>
#include <cstring>

#include "FileMgr.h"
#include "MemMgr.h"
#include "WtlsConfig.h"
#include "WtlsSupport.h"

namespace {

// A word holds at most this many characters.
constexpr UINT32 WTLS_WORD_MAX = WTLS_PATH_SIZE - 1;

// The fixed set does not depend on the locale and takes negative char values, for which the
// library's isspace is undefined.
bool __WtlsSpace(char ch) {
  return ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r' || ch == ' ';
}

// Only the first character decides. A line indented with a space is skipped like a comment, while
// one indented with a tab is read.
bool __WtlsIgnoredLine(const char* line) {
  const char ch = line[0];
  return ch == '#' || ch == '/' || ch == '*' || ch == ' ' || ch == '\n' || ch == '\0';
}

// A word without leading digits gives 0, and only the low eight bits are kept: "300" becomes 44.
UINT8 __WtlsDecimal(const char* word) { return static_cast<UINT8>(strtoul(word, nullptr, 10)); }

void __WtlsCopyWord(char* to, const char* word) {
  // strncpy also fills the rest of the target with zeros, so it must have the full WTLS_PATH_SIZE
  // bytes even for a short word.
  strncpy(to, word, WTLS_PATH_SIZE - 1);
  to[WTLS_PATH_SIZE - 1] = '\0';
}

// Every line of the file at path through fn; FALSE when it cannot be opened.
bool __WtlsEachLine(const char* path, const std::function<void(const char*)>& fn) {
  HObj h = WtlsFileOpen(path, "r");
  if (h == INVALID_HOBJ) return false;
  char line[WTLS_CONFIG_LINE_SIZE];
  while (WtlsFileReadLineII(line, WTLS_CONFIG_LINE_SIZE, h)) fn(line);
  WtlsFileClose(h);
  return true;
}

// The last non-empty word after key in the file; false when the file cannot
// be opened. *pFound tells whether a word was there.
bool __WtlsLastWord(const char* path, const char* key, char* out, bool* pFound) {
  *pFound = false;
  // Each non-empty word overwrites the one before, within a line and across lines, so the last in
  // the file wins. If there is none, out is left unwritten and only *pFound tells.
  return __WtlsEachLine(path, [&](const char* line) {
    if (__WtlsIgnoredLine(line)) return;
    WtlsConfigWords(line, key, [&](const char* w) {
      if (w[0] == '\0') return;
      __WtlsCopyWord(out, w);
      *pFound = true;
    });
  });
}

// Returns null when the allocation fails; otherwise the caller owns the copy.
char* __WtlsHeapString(const char* s) {
  const size_t n = strlen(s) + 1;
  char* p = static_cast<char*>(MemAlloc(static_cast<UINT32>(n)));
  if (p != nullptr) memcpy(p, s, n);
  return p;
}

}  // namespace

BOOL WtlsSplitConfigLine(const UINT8* pChunk, UINT32 chunkSize, char* line, UINT32* pUsed) {
  line[0] = '\0';
  *pUsed = 0;
  if (chunkSize == 0) return FALSE;
  const UINT8* lf = static_cast<const UINT8*>(memchr(pChunk, '\n', chunkSize));
  // This test also protects the subtraction below, which would wrap for an LF at offset 0. A blank
  // line written as CR LF does not end the text: it gives an empty string, which the callers skip.
  if (lf == pChunk) return FALSE;  // an empty line ends the text
  // For "KEY 1" with CR LF the LF is at offset 6: len is 5, which drops the CR, and the next line
  // starts at 7.
  UINT32 len;
  if (lf != nullptr) {
    // Lines end with CR LF: the byte before the LF goes with it.
    len = static_cast<UINT32>(lf - pChunk) - 1;
    *pUsed = static_cast<UINT32>(lf - pChunk) + 1;
  } else if (chunkSize < WTLS_CONFIG_LINE_SIZE) {
    len = chunkSize;  // the last line of the file
    *pUsed = chunkSize;
  } else {
    // Too long: its first 99 characters; the rest after the 100 bytes read
    // and one more is skipped.
    len = WTLS_CONFIG_LINE_SIZE - 1;
    *pUsed = WTLS_CONFIG_LINE_SIZE + 1;
  }
  // Chunks of up to 100 bytes never reach this limit; it keeps a larger chunk from overrunning
  // line.
  if (len > WTLS_CONFIG_LINE_SIZE - 1) len = WTLS_CONFIG_LINE_SIZE - 1;
  memcpy(line, pChunk, len);
  line[len] = '\0';
  return TRUE;
}

BOOL WtlsFileReadLineII(char* line, UINT32 nBytes, HObj h) {
  if (line == nullptr || nBytes < WTLS_CONFIG_LINE_SIZE || h == INVALID_HOBJ) return FALSE;
  // Each call reads a whole chunk, usually past the end of the line, so the start is kept to seek
  // back from. A 7-byte line read at 200 leaves the file at 207.
  const INT32 start = FmTellFile(h);
  if (start < 0) return FALSE;
  UINT8 chunk[WTLS_CONFIG_LINE_SIZE];
  UINT32 read = 0;
  if (!FmReadFile(h, chunk, WTLS_CONFIG_LINE_SIZE, &read)) return FALSE;
  UINT32 used = 0;
  const BOOL more = WtlsSplitConfigLine(chunk, read, line, &used);
  OPENSSL_cleanse(chunk, sizeof chunk);  // the file may hold a PIN
  // At the end of the text the position is not moved back.
  if (more) FmSeekFile(h, SEEK_SET, start + static_cast<INT32>(used));
  return more;
}

BOOL WtlsConfigWords(const char* line, const char* key,
                     const std::function<void(const char*)>& fn) {
  // The key matches anywhere in the line, also inside a longer word, so no key should be part of
  // another. TRUE means the key was there, even if no word followed and fn never ran.
  const char* p = strstr(line, key);
  if (p == nullptr) return FALSE;
  p += strlen(key);
  char word[WTLS_WORD_MAX + 1];
  for (;;) {
    while (*p != '\0' && __WtlsSpace(*p)) p++;
    if (*p == '\0') break;
    UINT32 n = 0;
    // Quotes keep blanks inside one word: "a b" c gives two words, and an empty pair gives an
    // empty one. A missing closing quote takes the rest of the line. Characters beyond the limit
    // are skipped, not made into a new word.
    if (*p == '"') {
      p++;
      while (*p != '\0' && *p != '"') {
        if (n < WTLS_WORD_MAX) word[n++] = *p;
        p++;
      }
      if (*p == '"') p++;
    } else {
      while (*p != '\0' && !__WtlsSpace(*p)) {
        if (n < WTLS_WORD_MAX) word[n++] = *p;
        p++;
      }
    }
    word[n] = '\0';
    fn(word);
  }
  // The word may have been a PIN; OPENSSL_cleanse is used because the compiler may drop a plain
  // memset of a dying buffer.
  OPENSSL_cleanse(word, sizeof word);
  return TRUE;
}

void WtlsParseConfig(const std::function<BOOL(char* line)>& nextLine, const tagWTLSConfigOut& out,
                     UINT8 storeToUse) {
  // closed counts the finished list entries, and pending says that slot closed has a suite but no
  // index yet. Suite 5 followed by the index line "1 2" gives the entries (5,1) and (5,2), with
  // closed at 2.
  int closed = 0;
  bool pending = false;
  char line[WTLS_CONFIG_LINE_SIZE];
  while (nextLine(line)) {
    if (__WtlsIgnoredLine(line)) continue;
    // Keeps every write to slot closed inside the lists. A full list also ends the reading, so
    // keys further down are not seen.
    if (closed >= WTLS_KEYX_LIST_SIZE) break;
    // An index line counts only after a suite line; without one it matches no key below and has no
    // effect. Inside the callback pending is false only after an entry was closed, so closed - 1
    // is a valid slot.
    if (pending && WtlsConfigWords(line, "PARAMETER_INDEX", [&](const char* w) {
          if (closed >= WTLS_KEYX_LIST_SIZE) return;
          // A further index on the line is one more entry of the same
          // suite (a slot never written would offer a stale suite).
          if (!pending) gaKeyXSuite[closed] = gaKeyXSuite[closed - 1];
          const UINT8 idx = __WtlsDecimal(w);
          gaParamIdx[closed] = idx;
          gaKexXIdentifier[closed] = 0;
          *out.pParamIdx = idx;
          closed++;
          pending = false;
        }))
      continue;
    if (WtlsConfigWords(line, "SELF_CERTIFICATE_PATH",
                        [&](const char* w) { __WtlsCopyWord(out.aSelfCertPath, w); })) {
      // The mark belongs to the entry closed last, so the position of this line in the file
      // matters. Before the first entry only the path is stored.
      if (closed > 0) gaKexXIdentifier[closed - 1] = 1;
      continue;
    }
    if (WtlsConfigWords(line, "KEY_EXCHNAGE_SUITE", [&](const char* w) {
          const UINT8 suite = __WtlsDecimal(w);
          // The slot is filled but not counted until an index follows. A second suite line before
          // that overwrites the first.
          gaKeyXSuite[closed] = suite;
          *out.pKeyXSuite = suite;
          pending = true;
        }))
      continue;
    // Each row has either a byte to parse into or a path to copy into, and the null member tells
    // which.
    const struct {
      const char* key;
      UINT8* pByte;
      char* path;
    } kKeys[] = {
        {"BULK_CIPHER_ALGORITHM", out.pBulkCipherAlgo, nullptr},
        {"MAC_ALGORITHM", out.pMacAlgo, nullptr},
        {"PUBLICKEY_PATH", nullptr, out.aPuKeyPath},
        {"PRIVATEKEY_PATH", nullptr, out.aPrKeyPath},
        {"TRUST_CERTIFICATE_PATH", nullptr, out.aTrustCertPath},
        {"ROOT_CERTIFICATE_PATH", nullptr, out.aRootCertPath},
    };
    for (const auto& k : kKeys) {
      // With StoreToUse 1 or 2 the root path in the file is ignored and the caller's buffer keeps
      // its content; the line still counts as matched.
      const bool root = k.path == out.aRootCertPath;
      if (WtlsConfigWords(line, k.key, [&](const char* w) {
            if (k.pByte != nullptr)
              *k.pByte = __WtlsDecimal(w);
            else if (!root || (storeToUse != 1 && storeToUse != 2))
              __WtlsCopyWord(k.path, w);
          }))
        break;
    }
  }
  OPENSSL_cleanse(line, sizeof line);
  // The end mark also overwrites a suite that never got an index. A full list has no end mark, so
  // readers must stop at WTLS_KEYX_LIST_SIZE as well.
  if (closed < WTLS_KEYX_LIST_SIZE) {
    gaKeyXSuite[closed] = WTLS_KEYX_LIST_END;
    gaParamIdx[closed] = WTLS_KEYX_LIST_END;
  }
}

WTLSResult WtlsReadConfig(char* aPrKeyPath, char* aPuKeyPath, char* aSelfCertPath,
                          char* aTrustCertPath, char* aRootCertPath, UINT8* pKeyXSuite,
                          UINT8* pParamIdx, UINT8* pBulkCipherAlgo, UINT8* pMacAlgo) {
  HObj h = WtlsFileOpen(WTLS_CONFIG_PATH, "r");
  if (h == INVALID_HOBJ) return WTLS_RESULT_INTERNAL_ERROR;
  const tagWTLSConfigOut out = {aPrKeyPath,     aPuKeyPath,      aSelfCertPath,
                                aTrustCertPath, aRootCertPath,   pKeyXSuite,
                                pParamIdx,      pBulkCipherAlgo, pMacAlgo};
  // Without key information the store counts as 0, and the root path is taken from the file.
  const UINT8 store = gpKeyInfo != nullptr ? gpKeyInfo->StoreToUse : 0;
  WtlsParseConfig([&](char* line) { return WtlsFileReadLineII(line, WTLS_CONFIG_LINE_SIZE, h); },
                  out, store);
  WtlsFileClose(h);
  return WTLS_RESULT_NO_ERROR;
}

char* WtlsGetValueUsingStr(const char* key, const char* path) {
  if (key == nullptr || path == nullptr) return nullptr;
  char word[WTLS_PATH_SIZE];
  bool found = false;
  char* result = nullptr;
  // Null stands for a file that cannot be opened, a missing word and a failed allocation alike.
  if (__WtlsLastWord(path, key, word, &found) && found) result = __WtlsHeapString(word);
  OPENSSL_cleanse(word, sizeof word);
  return result;
}

WTLSResult WtlsGetCertManagerCertLabel(char* label) {
  char word[WTLS_PATH_SIZE];
  bool found = false;
  if (!__WtlsLastWord(WTLS_CONFIG_PATH, "USER_CERTIFICATE_LABEL", word, &found))
    return WTLS_RESULT_INTERNAL_ERROR;
  // When the key has no word, label keeps what the caller put there and the result is still 0.
  if (found) strcpy(label, word);
  return WTLS_RESULT_NO_ERROR;
}

WTLSResult WtlsGetWimCertType(UINT32* pCertType) {
  char word[WTLS_PATH_SIZE];
  bool found = false;
  if (!__WtlsLastWord(WTLS_CONFIG_PATH, "WIM_CERTIFICATE", word, &found))
    return WTLS_RESULT_INTERNAL_ERROR;
  // Without a word the caller's value stays, so it should be set beforehand.
  if (found) *pCertType = static_cast<UINT32>(strtoul(word, nullptr, 10));
  return WTLS_RESULT_NO_ERROR;
}

INT32 WtlsGetAuthOrder(int num) {
  INT32 value = 0;
  const bool opened = __WtlsEachLine(WTLS_CONFIG_PATH, [&](const char* line) {
    if (__WtlsIgnoredLine(line)) return;
    int i = 0;
    WtlsConfigWords(line, "AUTHENTICATION_ORDER", [&](const char* w) {
      // num counts from 0, and each word up to that place overwrites value. For "3 1 2", num 1
      // gives 1 and num 5 gives 2. The count restarts on each line, so a later line with the key
      // wins.
      if (w[0] == '\0' || i++ > num) return;
      value = static_cast<INT32>(strtol(w, nullptr, 10));
    });
  });
  return opened ? value : WTLS_RESULT_INTERNAL_ERROR;
}

char* WimGetLoginPin(int choice) {
  if (choice == 0) return WtlsGetValueUsingStr("WIM_LOGIN_PIN", WMLS_CONFIG_PATH);
  if (choice == 1) return WtlsGetValueUsingStr("WIM_LOGIN_PIN", WTLS_CONFIG_PATH);
  return nullptr;
}
