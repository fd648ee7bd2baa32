#pragma once

#include "CMap.h"
#include "CXTPPropExchange.h"

#include <string>
#include <vector>

// A property exchange that keeps values by name, as text, for testing the
// defaults of named-value storages. Sections share the parent's table under
// "section\name" keys.
class CTestNamedExchange : public CXTPPropExchange
{
public:
    typedef CMap<CString, LPCTSTR, CString, LPCTSTR> CValueTable;

    CTestNamedExchange(CValueTable* pValues, BOOL bLoading, LPCTSTR lpszPath = "");

    BOOL ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) override;
    CXTPPropExchange* GetSection(LPCTSTR pszSection) override;

private:
    CValueTable* m_pValues;
    CString m_strPath;
};

// A PNG file built from its parts: the header values, the unfiltered rows
// (each row's bytes as the colour type and depth lay them out) and optional
// chunks (type and data) placed before the image data.
struct PngChunk
{
    std::string type;
    std::vector<BYTE> data;
};
std::vector<BYTE> MakePng(int width, int height, int nBitDepth, int nColorType,
                          const std::vector<std::vector<BYTE>>& rows, const std::vector<PngChunk>& chunks = {});
