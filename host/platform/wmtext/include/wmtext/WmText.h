// The window system's text engine (a demand-paged service on the target)
// as far as the resident services call it: conversions between the
// record's text form (UTF-8, the "L code"), UCS-2 (the "P code"), KS C 5601
// and ISO-8859-1, UCS-2 string functions, character classes and case of
// UCS-2 characters, the input method's spelling of a name, and the Thai
// SARA AM setting of the editors.
//
// Sizes are in bytes of the destination, terminator included; every
// conversion terminates its destination when the size allows one unit,
// and never splits a character. Characters beyond U+FFFF have no UCS-2
// unit here and become U+FFFD; broken UTF-8 bytes are taken one by one as
// Latin-1 characters. The spelling covers the Chinese characters of the
// engine's reading table (its syllable in lower-case ASCII letters);
// other characters are spelt as themselves.
//
// Relies on the C library (iconv for KS C 5601) only.
#pragma once

#include "SysTypes.h"

// UTF-8 to UCS-2 into `size` bytes; the number of units written.
INT32 WmConvert2PCode(WCHAR* pDest, INT32 size, const char* szSrc);
// The same under its UTF-8 name (the L code is UTF-8 here).
INT32 WmConvertUTF2PCode(WCHAR* pDest, INT32 size, const char* szUtf8);
// UCS-2 to UTF-8 into `size` bytes; the number of bytes written.
INT32 WmConvert2LCode(char* pDest, INT32 size, const WCHAR* pSrc);
// The same into resource text (UTF-8, as the resource files hold it).
INT32 WmConvertPCode2RsrcCode(char* pDest, INT32 size, const WCHAR* pSrc);
// Units of a UCS-2 text (-1 for NULL).
INT32 WmStrlen(const WCHAR* pText);
// Copies at most n units and terminates after them (the destination holds
// n + 1 units).
WCHAR* WmStrncpy(WCHAR* pDest, const WCHAR* pSrc, INT32 n);
// The C library's copy, append and comparison for UCS-2 texts; the
// destination must hold the result. A NULL source copies or appends
// nothing; a NULL destination does nothing and gives NULL. Comparisons give
// 0 when equal, else the sign of the first differing unit; a NULL text
// comes before every other (two NULLs are equal).
WCHAR* WmStrcpy(WCHAR* pDest, const WCHAR* pSrc);
WCHAR* WmStrcat(WCHAR* pDest, const WCHAR* pSrc);
// Appends at most n units and terminates after them.
WCHAR* WmStrncat(WCHAR* pDest, const WCHAR* pSrc, INT32 n);
INT32 WmStrcmp(const WCHAR* pA, const WCHAR* pB);
INT32 WmStrncmp(const WCHAR* pA, const WCHAR* pB, INT32 n);
// The decimal number at the start of a UCS-2 text (leading spaces, an
// optional sign); 0 when there is none or for NULL.
INT32 WmAtoi(const WCHAR* pText);
// Characters of a UTF-8 text; bytes of its first n characters.
INT32 WmLCodeStrlen(const char* szText);
INT32 WmLCodeNSize(const char* szText, INT32 n);
// Bytes a UTF-8 text takes as UCS-2, terminator included.
INT32 WmGetPCodeSize(const char* szText);
// Bytes a KS C 5601 text takes as UCS-2, terminator included; its first n
// characters as UCS-2 (the destination holds n + 1 units).
INT32 WmGetPCodeSizefromKSC5601(const char* szKsc);
INT32 WmConvertKSC56012PcodeN(WCHAR* pDest, const char* szKsc, INT32 n);
// The first n ISO-8859-1 characters as UCS-2 into `size` bytes.
INT32 WmConvertLatinCode2PCodeN(WCHAR* pDest, INT32 size, const char* szLatin, INT32 n);
// TRUE when the fonts of the input languages can show the character:
// printable characters and tab, line feed and carriage return; not the
// other control characters, the surrogate halves, U+FFFD (a character the
// conversions could not take) and the non-characters U+FFFE and U+FFFF.
BOOL _WmLngIsCodeRange(WCHAR c);
// Character classes and case of UCS-2 characters (Latin, Greek, Cyrillic).
BOOL WmIsalpha(WCHAR c);
BOOL WmIsupper(WCHAR c);
WCHAR WmTolower(WCHAR c);
// The input method's spelling of a UCS-2 text into `size` bytes of UTF-8:
// Chinese characters as their syllables, the rest as it is.
INT32 WmImeConvert2SpellChar(char* pDest, INT32 size, const WCHAR* pSrc);
// Syllable of a Chinese character (lower-case), or NULL when the table has
// none.
const char* WmImeGetSpelling(WCHAR c);
// Thai SARA AM (U+0E33) while a letter is being composed: an editor says
// where the character stands so that the fonts draw it with the letter
// before it; flag 0 sets that column, flag 1 (column 0) ends the exception.
// The engine keeps one setting for every text it draws.
BOOL WmThaiExceptionThaiFontSaraAm(INT32 flag, INT32 column);
// The setting now: the flag (1 when none was given) and the column.
INT32 WmThaiGetExceptionThaiFontSaraAm(INT32* pColumn);
