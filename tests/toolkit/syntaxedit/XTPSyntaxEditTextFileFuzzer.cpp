// Loads arbitrary bytes as an editor text file, saves it and loads the saved
// bytes again: the text must come back row for row whenever the saved file
// is read in the same encoding (the encoding test of a file without a
// byte-order mark may read saved ANSI bytes as UTF-16; that is the format's
// own ambiguity); a NUL is kept like any other byte. Then an insert of part
// of the bytes, undone, must leave the rows as they were. Never a crash, a leak or an allocation the bytes
// do not hold.

#include "CArchive.h"
#include "CException.h"
#include "CMemFile.h"
#include "CXTPSyntaxEditBufferManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> Rows(const CXTPSyntaxEditBufferManager& buffer)
{
    std::vector<std::string> rows;
    for (int nRow = 1; nRow <= buffer.GetRowCount(); ++nRow)
    {
        CString strRow = buffer.GetLineText(nRow);
        rows.emplace_back(strRow.GetString(), static_cast<size_t>(strRow.GetLength()));
    }
    return rows;
}

// One empty row and no rows are the same text (both save as nothing).
std::vector<std::string> Text(const CXTPSyntaxEditBufferManager& buffer)
{
    std::vector<std::string> rows = Rows(buffer);
    if (rows.size() == 1 && rows[0].empty())
        rows.clear();
    return rows;
}

void Load(CXTPSyntaxEditBufferManager& buffer, std::vector<BYTE>& bytes)
{
    CMemFile file(bytes.empty() ? nullptr : bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    buffer.Serialize(ar);
}

std::vector<BYTE> Save(CXTPSyntaxEditBufferManager& buffer)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        buffer.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

void Release(CXTPSyntaxEditBufferManager* pBuffer) { pBuffer->InternalRelease(); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    std::unique_ptr<CXTPSyntaxEditBufferManager, void (*)(CXTPSyntaxEditBufferManager*)> pFirst(
        new CXTPSyntaxEditBufferManager, Release);
    std::unique_ptr<CXTPSyntaxEditBufferManager, void (*)(CXTPSyntaxEditBufferManager*)> pSecond(
        new CXTPSyntaxEditBufferManager, Release);
    Load(*pFirst, bytes);
    std::vector<std::string> rows = Rows(*pFirst);

    try
    {
        std::vector<BYTE> saved = Save(*pFirst);
        Load(*pSecond, saved);
        if (pSecond->IsUnicode() == pFirst->IsUnicode() && Text(*pSecond) != Text(*pFirst))
            std::abort();
    }
    catch (CXTPSyntaxEditEncodingException* e)
    {
        // Refused: the text lost characters when it was read.
        if (!pFirst->HasLostCharacters())
            std::abort();
        e->Delete();
    }

    // An insert of the bytes after the first two (zeros included) at a
    // place the first two choose, undone again.
    if (size >= 2)
    {
        CString strText(reinterpret_cast<const char*>(data + 2), static_cast<int>(size - 2));
        int nRow = data[0] % 8 + 1;
        int nPos = data[1] % 16 + 1;
        int nRowsBefore = pFirst->GetRowCount();
        if (pFirst->InsertText(strText, nRow, nPos))
        {
            CXTPSyntaxEditRowCol first, last;
            pFirst->GetUndoHistory()->Undo(first, last);
            // Padding and rows created past the end stay; the rows that
            // were there come back.
            std::vector<std::string> after = Rows(*pFirst);
            for (int i = 0; i < nRowsBefore; ++i)
            {
                std::string before = rows[static_cast<size_t>(i)];
                std::string now = after[static_cast<size_t>(i)];
                if (now.compare(0, before.size(), before) != 0 || now.find_first_not_of(' ', before.size()) != std::string::npos)
                    std::abort();
            }
        }
    }
    return 0;
}
