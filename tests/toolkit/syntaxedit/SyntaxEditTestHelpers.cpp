#include "SyntaxEditTestHelpers.h"

#include "CArchive.h"
#include "CMemFile.h"

BufferPtr MakeBuffer(const std::vector<std::string>& rows)
{
    BufferPtr pBuffer(new CXTPSyntaxEditBufferManager);
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        if (i > 0)
            text += "\r\n";
        text += rows[i];
    }
    if (!rows.empty())
        LoadBytes(*pBuffer, text);
    return pBuffer;
}

std::vector<std::string> RowsOf(const CXTPSyntaxEditBufferManager& buffer)
{
    std::vector<std::string> rows;
    for (int nRow = 1; nRow <= buffer.GetRowCount(); ++nRow)
        rows.emplace_back(buffer.GetLineText(nRow).GetString());
    return rows;
}

void LoadBytes(CXTPSyntaxEditBufferManager& buffer, const std::string& bytes)
{
    std::string copy = bytes;
    CMemFile file(reinterpret_cast<BYTE*>(copy.empty() ? nullptr : &copy[0]), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    buffer.Serialize(ar);
}

std::string SaveBytes(CXTPSyntaxEditBufferManager& buffer)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        buffer.Serialize(ar);
        ar.Close();
    }
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

std::string TextOf(const CXTPSyntaxEditBufferManager& buffer)
{
    std::string text;
    for (int nRow = 1; nRow <= buffer.GetRowCount(); ++nRow)
        text += buffer.GetLineText(nRow, nRow < buffer.GetRowCount()).GetString();
    return text;
}

std::string Utf16(const std::string& text, bool bBom)
{
    std::string bytes = bBom ? std::string("\xFF\xFE", 2) : std::string();
    for (char ch : text)
    {
        bytes.push_back(ch);
        bytes.push_back('\0');
    }
    return bytes;
}
