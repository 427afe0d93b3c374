// The GSM 7-bit default alphabet and its extension table (3GPP TS 23.038)
// as the simulated network writes short messages with it: UTF-8 text to
// septets and back. A character of the extension table takes two septets,
// the escape (0x1B) and its code.
//
// Relies on nothing but the standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t GSM_ESCAPE = 0x1B;

// The septets of a UTF-8 text. False for text that is not UTF-8 or holds a
// character the alphabet lacks (the escape character itself included), with
// the byte offset of that character in *pBadAt.
bool GsmTextToSeptets(const std::string& utf8, std::vector<uint8_t>* septets, size_t* pBadAt);
// The characters of unpacked septets, and their UTF-8 text; an escape
// followed by a code the extension table lacks reads as a space, as
// TS 23.038 asks of a receiver. Every character is of the BMP.
std::u32string GsmSeptetsToChars(const uint8_t* septets, size_t count);
std::string GsmSeptetsToText(const uint8_t* septets, size_t count);
