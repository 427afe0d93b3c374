// String utilities of the standard-library layer: in-place editing of 8-bit
// strings (trimming, squeezing, removing characters and substrings),
// substring copies, splitting into fields (plain and comma-separated),
// unquoting and a phonetic code.
//
// All of them work in place or into the caller's buffer and allocate
// nothing. A NULL string argument is an "ASSERTION_REQUIRE" report after
// which the function returns NULL (0 for counts and characters). White space
// is AcIsspace of AcCtype.h.
#pragma once

#include "SysTypes.h"

// Removes the last character and returns it; an empty string gives 0.
char AcStrchop(char* pszstring);
// dest = the first place characters of src (place below 0 counts as 0),
// insert, then the rest of src; a place beyond the end of src appends.
// dest may be src itself (insertion in place); any other overlap of dest
// and src is refused (NULL). Returns dest.
char* AcStrinsert(char* dest, const char* src, const char* insert, int place);
// At most n characters of src and a NUL (dest holds n + 1 bytes); n of 0 or
// less gives "". Returns dest.
char* AcStrlcpy(char* dest, const char* src, int n);
// Characters of src from index pos (below 1 counts as 0), at most length of
// them, and a NUL; length 0 or less gives "". pos beyond the end of src
// returns a constant empty string and leaves dest untouched.
char* AcStrmcpy(char* dest, const char* src, int pos, int length);
// The last n characters of src (all when n is at least its length); n of 0
// or less gives "". Returns dest.
char* AcStrrcpy(char* dest, const char* src, int n);
char* AcStrrev(char* pszstring);
char* AcStrltrim(char* in_str);
char* AcStrrtrim(char* in_str);
char* AcStrtrim(char* in_str);
// Each run of white space before a non-space (at the start too) becomes one
// blank; trailing white space is dropped.
char* AcStrsqz(char* pszstring);
char* AcStrtolower(char* pszstring);
// Removes every character that occurs in rm.
char* AcStrrmchar(char* pszstring, const char* rm);
// Removes every character c with lo <= c <= hi, compared as signed bytes.
char* AcStrrmrange(char* pszstring, char lo, char hi);
// Removes every occurrence of substr_to_rm, left to right.
char* AcStrrmstr(char* pszstring, const char* substr_to_rm);
// Trims; a text then starting with ' or " becomes the text up to the next
// unescaped same quote (or the end), a backslash before that quote dropped.
char* AcStrunquote(char* in_str);
// Phonetic code of the letters of str into soundexbuf (digits 1-6, NUL
// ended, no length limit: the buffer must hold one byte per letter + 1).
char* AcStrsoundex(char* soundexbuf, const char* str);
// Splits str in place at the characters of tok; field starts go to strv (at
// most size), the last element keeping the rest of the text. With squeeze,
// runs of delimiters are one separator. Returns the number of fields.
int AcStrsplit(char** strv, int size, char* str, const char* tok, BOOL squeeze);
// Splits comma-separated fields in place (double-quoted fields may hold
// commas; "" inside them is one quote). Returns the number of fields, or -1
// when the text has more fields than size.
int AcStrsplit_csv(char** strv, int size, char* str);
