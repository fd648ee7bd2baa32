#pragma once

#include "CXTPPropExchange.h"

// The property exchange over a framework archive. Names and defaults are not
// stored: the stream holds the values one after another in the order they
// are exchanged, little-endian, and a child section continues the same
// stream. Value forms (by type code):
//
//   VT_UI1 1 byte, VT_I2 2, VT_I4 4, VT_BOOL 4, VT_R4 4, VT_R8 8,
//   VT_CY 8 (LONGLONG), VT_DATE 4-byte status then 8-byte double
//   (COleDateTime), VT_LPSTR the archive's text form, VT_XTP_RECT 16,
//   VT_XTP_SIZE 8; VT_VARIANT is refused (FALSE); other codes exchange
//   nothing (TRUE).
//
// A damaged stream throws CArchiveException from the exchange calls.
class CXTPPropExchangeArchive : public CXTPPropExchange
{
    DECLARE_DYNAMIC(CXTPPropExchangeArchive)

public:
    // Loads when the archive loads; the archive is not owned.
    explicit CXTPPropExchangeArchive(CArchive& ar);

    BOOL ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) override;
    // The count form, then the bytes; a count beyond what the stream holds
    // throws endOfFile before anything is allocated.
    BOOL ExchangeBlob(LPCTSTR pszPropName, BYTE** ppData, DWORD* pcbData) override;
    // The archive's class tag; loading sets this section's schema to the
    // schema stored with the class.
    BOOL ExchangeRuntimeClass(LPCTSTR pszPropName, CRuntimeClass** ppClass, CRuntimeClass* pDefaultClass) override;
    // Also gives the object the archive's next object number.
    BOOL ExchangeObjectInstance(CObject** ppObject, CRuntimeClass* pExpectedClass) override;
    CArchive* GetArchive(LPCTSTR pszPropName) override;
    void ReleaseArchive(LPCTSTR pszPropName, CArchive* pArchive) override;
    CXTPPropExchange* GetSection(LPCTSTR pszSection) override;
    void WriteCount(DWORD dwCount) override;
    DWORD ReadCount() override;
    void Write(LPCTSTR pszPropName, const void* lpBuf, UINT nCount) override;
    UINT Read(LPCTSTR pszPropName, void* lpBuf, UINT nCount) override;
    BOOL CanOmitDefaults() const override;
    BOOL IsSequential() const override;
    // The marker 0x0FF0ADBF and the schema; a stream without the marker
    // loads as schema 17 and keeps its first 4 bytes for the next value.
    void ExchangeSchema() override;

private:
    CArchive* m_pArchive;
};
