#pragma once

#include "FrameworkTypes.h"

#include <string>

// Conversions between the editor's multi-byte text and UTF-16. Code page 0
// is the system ANSI code page. In the portable build the system code page
// is stood in for by a single-byte one whose bytes are the first 256 code
// points, so the same paths (and the loss of characters it cannot hold)
// can be tested without Windows.

// Bytes of the character at p (2 for a lead byte with a byte after it
// before pEnd, else 1).
int XTPCharByteLength(const char* p, const char* pEnd);

// Appends the UTF-16 form of n bytes of text.
void XTPMultiByteToWide(UINT nCodePage, const char* pText, int n, std::u16string& strOut);

// Appends the multi-byte form of n UTF-16 units. Characters that the code
// page cannot hold become its default character; then *pbLost is set.
void XTPWideToMultiByte(UINT nCodePage, const char16_t* pText, int n, std::string& strOut, BOOL* pbLost);

// The upper- or lower-case form of the bytes, in place, length unchanged.
void XTPChangeCase(char* pText, int n, BOOL bUpper);
