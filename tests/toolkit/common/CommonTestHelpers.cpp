#include "CommonTestHelpers.h"

#include <zlib.h>

#include <cstdlib>

CTestNamedExchange::CTestNamedExchange(CValueTable* pValues, BOOL bLoading, LPCTSTR lpszPath)
    : m_pValues(pValues), m_strPath(lpszPath)
{
    m_bLoading = bLoading;
}

BOOL CTestNamedExchange::ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault)
{
    CString strKey = m_strPath + pszPropName;
    if (IsStoring())
    {
        CString strValue;
        if (vtProp == VT_LPSTR)
            strValue = *static_cast<CString*>(pvProp);
        else if (vtProp == VT_I4)
            strValue.Format("%ld", static_cast<long>(*static_cast<LONG*>(pvProp)));
        else if (vtProp == VT_I2)
            strValue.Format("%d", *static_cast<short*>(pvProp));
        else if (vtProp == VT_UI1)
            strValue.Format("%u", *static_cast<BYTE*>(pvProp));
        else
            return FALSE;
        m_pValues->SetAt(strKey, strValue);
        return TRUE;
    }
    CString strValue;
    if (!m_pValues->Lookup(strKey, strValue))
    {
        if (!pvDefault)
            return FALSE;
        if (vtProp == VT_LPSTR)
            *static_cast<CString*>(pvProp) = *static_cast<const CString*>(pvDefault);
        else if (vtProp == VT_I4)
            *static_cast<LONG*>(pvProp) = *static_cast<const LONG*>(pvDefault);
        else if (vtProp == VT_I2)
            *static_cast<short*>(pvProp) = *static_cast<const short*>(pvDefault);
        else if (vtProp == VT_UI1)
            *static_cast<BYTE*>(pvProp) = *static_cast<const BYTE*>(pvDefault);
        return TRUE;
    }
    long nValue = std::strtol(strValue, nullptr, 10);
    if (vtProp == VT_LPSTR)
        *static_cast<CString*>(pvProp) = strValue;
    else if (vtProp == VT_I4)
        *static_cast<LONG*>(pvProp) = static_cast<LONG>(nValue);
    else if (vtProp == VT_I2)
        *static_cast<short*>(pvProp) = static_cast<short>(nValue);
    else if (vtProp == VT_UI1)
        *static_cast<BYTE*>(pvProp) = static_cast<BYTE>(nValue);
    else
        return FALSE;
    return TRUE;
}

CXTPPropExchange* CTestNamedExchange::GetSection(LPCTSTR pszSection)
{
    CTestNamedExchange* pSection = new CTestNamedExchange(m_pValues, IsLoading(), m_strPath + pszSection + "\\");
    pSection->InitChildSection(this);
    return pSection;
}

namespace {

void AppendBigEndian(std::vector<BYTE>& bytes, DWORD value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<BYTE>(value >> shift));
}

void AppendChunk(std::vector<BYTE>& png, const std::string& type, const std::vector<BYTE>& data)
{
    AppendBigEndian(png, static_cast<DWORD>(data.size()));
    std::vector<BYTE> body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    AppendBigEndian(png, static_cast<DWORD>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

} // namespace

std::vector<BYTE> MakePng(int width, int height, int nBitDepth, int nColorType,
                          const std::vector<std::vector<BYTE>>& rows, const std::vector<PngChunk>& chunks)
{
    std::vector<BYTE> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<BYTE> header;
    AppendBigEndian(header, static_cast<DWORD>(width));
    AppendBigEndian(header, static_cast<DWORD>(height));
    header.insert(header.end(), {static_cast<BYTE>(nBitDepth), static_cast<BYTE>(nColorType), 0, 0, 0});
    AppendChunk(png, "IHDR", header);
    for (const PngChunk& chunk : chunks)
        AppendChunk(png, chunk.type, chunk.data);

    std::vector<BYTE> raw;
    for (const std::vector<BYTE>& row : rows)
    {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), row.begin(), row.end());
    }
    uLongf nPacked = compressBound(static_cast<uLong>(raw.size()));
    std::vector<BYTE> packed(nPacked);
    compress(packed.data(), &nPacked, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(nPacked);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", {});
    return png;
}
