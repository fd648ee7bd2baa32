#pragma once

#include "CXTPSyntaxEditBufferManager.h"

#include <memory>
#include <string>
#include <vector>

// Owns one reference to a buffer and gives it back at the end of the scope.
struct BufferRelease
{
    void operator()(CXTPSyntaxEditBufferManager* pBuffer) const { pBuffer->InternalRelease(); }
};
typedef std::unique_ptr<CXTPSyntaxEditBufferManager, BufferRelease> BufferPtr;

// A buffer holding the rows (none: a buffer that never held a row).
BufferPtr MakeBuffer(const std::vector<std::string>& rows = {});
std::vector<std::string> RowsOf(const CXTPSyntaxEditBufferManager& buffer);

// Loads the bytes as a file (through the archive, as a document opens it),
// and saves the buffer into bytes (as a document saves it).
void LoadBytes(CXTPSyntaxEditBufferManager& buffer, const std::string& bytes);
std::string SaveBytes(CXTPSyntaxEditBufferManager& buffer);

// The text of the whole buffer with its line breaks.
std::string TextOf(const CXTPSyntaxEditBufferManager& buffer);

// UTF-16 little-endian bytes of ASCII or Latin-1 text, with FF FE when asked.
std::string Utf16(const std::string& text, bool bBom);
