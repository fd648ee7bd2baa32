/*
 * Core of a property exchange that saves and loads object state through one call path. Each PX_
 * helper hands a typed value and an optional default to ExchangeProp, and the direction decides
 * whether the value is written or filled in. On top of that path, binary data travels as
 * letter-encoded text, runtime classes travel by name, and whole objects travel through a
 * temporary CArchive over a memory file. Lists become numbered child sections walked by
 * CXTPPropExchangeEnumerator. GetArchive and ReleaseArchive must be called as a pair with the same
 * property name, because ReleaseArchive writes a stored archive's bytes and frees a loaded
 * archive's buffer.
 */
#include "CXTPPropExchange.h"

#include "CArchive.h"
#include "CException.h"
#include "CMemFile.h"

#include <cstdlib>
#include <memory>

IMPLEMENT_DYNAMIC(CXTPPropExchange, CCmdTarget)

namespace {

// Named storages keep a blob as text, two capital letters per byte: 'A' plus
// the low four bits, then 'A' plus the high four bits.
CString BlobToText(const BYTE* pData, DWORD cbData)
{
    CString strText;
    LPTSTR lpText = strText.GetBufferSetLength(static_cast<int>(cbData * 2));
    for (DWORD i = 0; i < cbData; ++i)
    {
        // For example, byte 0x3C gives 'M' (low nibble 12) and then 'D' (high nibble 3);
        // ExchangeBlob reverses this as 3*16+12.
        lpText[2 * i] = static_cast<char>('A' + (pData[i] & 0x0F));
        lpText[2 * i + 1] = static_cast<char>('A' + (pData[i] >> 4));
    }
    return strText;
}

bool IsBlobLetter(char ch)
{
    // Accepts only 'A' to 'P', the 16 letters a nibble can produce.
    return ch >= 'A' && ch <= 'P';
}

} // namespace

void CXTPPropExchange::InitChildSection(const CXTPPropExchange* pParent)
{
    m_bLoading = pParent->m_bLoading;
    m_pParam = pParent->m_pParam;
    m_nSchema = pParent->m_nSchema;
    m_bEmptySection = pParent->m_bEmptySection;
    // Marks this section as a child; everything else, including the clear-on-save flag, is
    // inherited from the parent.
    m_bChildSection = TRUE;
    m_pfnClassFilter = pParent->m_pfnClassFilter;
}

BOOL CXTPPropExchange::ExchangeBlob(LPCTSTR pszPropName, BYTE** ppData, DWORD* pcbData)
{
    if (!OnBeforeExchange())
        return FALSE;
    if (IsStoring())
    {
        // Stored with an empty default, so an empty blob may be left out when defaults can be
        // omitted.
        CString strText = BlobToText(*ppData, *pcbData);
        return PX_String(this, pszPropName, strText, "");
    }
    CString strText;
    if (!PX_String(this, pszPropName, strText))
        return FALSE;
    // Empty text succeeds without touching the buffer or its size.
    if (strText.IsEmpty())
        return TRUE;
    DWORD cbData = static_cast<DWORD>(strText.GetLength() / 2);
    // An odd length cannot form whole bytes, and a caller-supplied buffer must hold the decoded
    // size.
    if (strText.GetLength() % 2 != 0 || (*ppData && *pcbData < cbData))
        return FALSE;
    // Every character is checked before any byte is written, so a bad string leaves the buffer
    // unchanged.
    for (int i = 0; i < strText.GetLength(); ++i)
    {
        if (!IsBlobLetter(strText[i]))
            return FALSE;
    }
    // With no buffer given, one of exactly the decoded size is allocated with malloc for the
    // caller to free. Allocation failure throws.
    if (!*ppData)
    {
        *ppData = static_cast<BYTE*>(std::malloc(cbData));
        if (!*ppData)
            AfxThrowMemoryException();
    }
    for (DWORD i = 0; i < cbData; ++i)
        (*ppData)[i] = static_cast<BYTE>((strText[2 * i + 1] - 'A') * 16 + (strText[2 * i] - 'A'));
    *pcbData = cbData;
    return TRUE;
}

BOOL CXTPPropExchange::ExchangeRuntimeClass(LPCTSTR pszPropName, CRuntimeClass** ppClass,
                                            CRuntimeClass* pDefaultClass)
{
    if (!OnBeforeExchange())
        return FALSE;
    // The default class's name serves as the default text, so storing the default class may write
    // nothing.
    LPCTSTR lpszDefault = pDefaultClass ? pDefaultClass->m_lpszClassName : "";
    if (IsStoring())
    {
        if (!*ppClass)
            return FALSE;
        CString strName = (*ppClass)->m_lpszClassName;
        return PX_String(this, pszPropName, strName, lpszDefault);
    }
    CString strName;
    // When the name cannot be read, the default class is used and the call still succeeds.
    if (!PX_String(this, pszPropName, strName))
    {
        *ppClass = pDefaultClass;
        return TRUE;
    }
    CRuntimeClass* pClass = CRuntimeClass::FromName(strName);
    // An unknown class name fails and leaves *ppClass unchanged.
    if (!pClass)
        return FALSE;
    *ppClass = pClass;
    return TRUE;
}

BOOL CXTPPropExchange::ExchangeObjectInstance(CObject** ppObject, CRuntimeClass* pExpectedClass)
{
    if (IsStoring())
    {
        if (!*ppObject)
            return FALSE;
        CRuntimeClass* pClass = (*ppObject)->GetRuntimeClass();
        // Storing writes only the object's class, under 'Class'; the object's own data is
        // exchanged separately.
        return ExchangeRuntimeClass("Class", &pClass, pExpectedClass);
    }
    *ppObject = nullptr;
    // The object pointer was cleared above, so every failure below leaves it null. A missing name
    // with no default class also fails here.
    CRuntimeClass* pClass = nullptr;
    if (!ExchangeRuntimeClass("Class", &pClass, pExpectedClass) || !pClass)
        return FALSE;
    // The optional filter can refuse a class before any instance is made.
    if (m_pfnClassFilter && !m_pfnClassFilter(pClass))
        return FALSE;
    CObject* pObject = pClass->CreateObject();
    if (!pObject)
        return FALSE;
    // An instance that is not of the expected kind is deleted and the load fails.
    if (pExpectedClass && !pObject->IsKindOf(pExpectedClass))
    {
        delete pObject;
        return FALSE;
    }
    *ppObject = pObject;
    return TRUE;
}

CArchive* CXTPPropExchange::GetArchive(LPCTSTR pszPropName)
{
    if (IsStoring())
        return new CArchive(new CMemFile(1024), CArchive::store, 4096);
    BYTE* pData = nullptr;
    DWORD cbData = 0;
    // A failed or empty blob gives no archive, and any buffer already allocated is freed here.
    if (!ExchangeBlob(pszPropName, &pData, &cbData) || cbData == 0)
    {
        std::free(pData);
        return nullptr;
    }
    // The decoded buffer backs the load archive and is freed by ReleaseArchive.
    return new CArchive(new CMemFile(pData, cbData), CArchive::load, 4096);
}

void CXTPPropExchange::ReleaseArchive(LPCTSTR pszPropName, CArchive* pArchive)
{
    if (!pArchive)
        return;
    // The memory file is deleted on every return path.
    std::unique_ptr<CMemFile> pFile(static_cast<CMemFile*>(pArchive->GetFile()));
    if (IsStoring())
    {
        // Flush moves the archive's buffered bytes into the file before its length is taken. Abort
        // then discards the archive without writing again, and the detached buffer is stored as a
        // blob and freed.
        pArchive->Flush();
        DWORD cbData = static_cast<DWORD>(pFile->GetLength());
        BYTE* pData = pFile->Detach();
        pArchive->Abort();
        delete pArchive;
        ExchangeBlob(pszPropName, &pData, &cbData);
        std::free(pData);
        return;
    }
    pArchive->Abort();
    delete pArchive;
    // Loading frees the buffer that GetArchive decoded.
    std::free(pFile->Detach());
}

void CXTPPropExchange::ClearSectionOnSave()
{
    // Inherited by child sections made afterwards through InitChildSection.
    m_bEmptySection = TRUE;
}

void CXTPPropExchange::WriteCount(DWORD dwCount)
{
    // The count is kept as a LONG under 'Count' with default 0. The casts keep every bit, so
    // ReadCount gives back what WriteCount wrote.
    LONG nCount = static_cast<LONG>(dwCount);
    PX_Long(this, "Count", nCount, 0);
}

DWORD CXTPPropExchange::ReadCount()
{
    LONG nCount = 0;
    PX_Long(this, "Count", nCount, 0);
    return static_cast<DWORD>(nCount);
}

void CXTPPropExchange::Write(LPCTSTR pszPropName, const void* lpBuf, UINT nCount)
{
    // ExchangeBlob's storing path only reads through this pointer.
    BYTE* pData = static_cast<BYTE*>(const_cast<void*>(lpBuf));
    DWORD cbData = nCount;
    ExchangeBlob(pszPropName, &pData, &cbData);
}

UINT CXTPPropExchange::Read(LPCTSTR pszPropName, void* lpBuf, UINT nCount)
{
    BYTE* pData = static_cast<BYTE*>(lpBuf);
    DWORD cbData = nCount;
    // The buffer holds nCount bytes. A longer blob fails and gives 0; otherwise the decoded size
    // is returned.
    return ExchangeBlob(pszPropName, &pData, &cbData) ? cbData : 0;
}

BOOL CXTPPropExchange::CanOmitDefaults() const
{
    // Values equal to their default may be left out of the store.
    return TRUE;
}

BOOL CXTPPropExchange::IsSequential() const
{
    return FALSE;
}

BOOL CXTPPropExchange::OnBeforeExchange()
{
    // Records that an exchange has started and lets every exchange proceed.
    m_bInitialized = TRUE;
    return TRUE;
}

CXTPPropExchangeEnumerator* CXTPPropExchange::GetEnumerator(LPCTSTR lpszSection)
{
    // Creates, with new, an enumerator over numbered child sections whose names start with
    // lpszSection.
    return new CXTPPropExchangeEnumerator(this, lpszSection);
}

void CXTPPropExchange::ExchangeSchema()
{
    LONG nSchema = static_cast<LONG>(m_nSchema);
    // When loading finds no stored schema, the schema becomes kCurrentSchema.
    PX_Long(this, "Schema", nSchema, static_cast<LONG>(kCurrentSchema));
    m_nSchema = static_cast<UINT>(nSchema);
}

CXTPPropExchangeEnumerator::CXTPPropExchangeEnumerator(CXTPPropExchange* pContainer, LPCTSTR lpszSection)
    : m_pContainer(pContainer), m_strSectionName(lpszSection)
{
}

POSITION CXTPPropExchangeEnumerator::GetPosition(DWORD dwCount, BOOL bCompactMode)
{
    // When storing, dwCount is the number written; when loading, it is replaced by the stored
    // count. Compact mode goes through ReadCount and WriteCount, while the other mode exchanges
    // 'Count' directly.
    m_nCount = dwCount;
    if (!bCompactMode)
    {
        LONG nCount = static_cast<LONG>(m_nCount);
        PX_Long(m_pContainer, "Count", nCount, 0);
        m_nCount = static_cast<DWORD>(nCount);
    }
    else if (m_pContainer->IsLoading())
    {
        m_nCount = m_pContainer->ReadCount();
    }
    else
    {
        m_pContainer->WriteCount(m_nCount);
    }
    // Positions count items from 1; null is the end.
    return m_nCount ? reinterpret_cast<POSITION>(static_cast<UINT_PTR>(1)) : nullptr;
}

CXTPPropExchange* CXTPPropExchangeEnumerator::GetNext(POSITION& pos)
{
    DWORD nItem = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(pos));
    CString strSection;
    strSection.Format("%s%u", m_strSectionName.GetString(), static_cast<unsigned>(nItem - 1));
    CXTPPropExchange* pSection = m_pContainer->GetSection(strSection);
    // Positions run from 1 to the count: with section 'Item' and count 3, the sections are
    // 'Item0', 'Item1' and 'Item2', and the position becomes null after the third.
    pos = nItem + 1 > m_nCount ? nullptr : reinterpret_cast<POSITION>(static_cast<UINT_PTR>(nItem + 1));
    return pSection;
}

CXTPPropExchangeSection::~CXTPPropExchangeSection()
{
    // Drops this holder's reference to the section.
    if (m_pSection)
        m_pSection->InternalRelease();
}

BOOL PX_Byte(CXTPPropExchange* pPX, LPCTSTR pszPropName, BYTE& nValue, BYTE nDefault)
{
    return pPX->ExchangeProp(pszPropName, VT_UI1, &nValue, &nDefault);
}

BOOL PX_Short(CXTPPropExchange* pPX, LPCTSTR pszPropName, short& sValue, short sDefault)
{
    return pPX->ExchangeProp(pszPropName, VT_I2, &sValue, &sDefault);
}

BOOL PX_Long(CXTPPropExchange* pPX, LPCTSTR pszPropName, LONG& lValue, LONG lDefault)
{
    return pPX->ExchangeProp(pszPropName, VT_I4, &lValue, &lDefault);
}

BOOL PX_Long(CXTPPropExchange* pPX, LPCTSTR pszPropName, LONG& lValue)
{
    return pPX->ExchangeProp(pszPropName, VT_I4, &lValue, nullptr);
}

BOOL PX_Bool(CXTPPropExchange* pPX, LPCTSTR pszPropName, BOOL& bValue, BOOL bDefault)
{
    return pPX->ExchangeProp(pszPropName, VT_BOOL, &bValue, &bDefault);
}

BOOL PX_String(CXTPPropExchange* pPX, LPCTSTR pszPropName, CString& strValue)
{
    return pPX->ExchangeProp(pszPropName, VT_LPSTR, &strValue, nullptr);
}

BOOL PX_String(CXTPPropExchange* pPX, LPCTSTR pszPropName, CString& strValue, LPCTSTR lpszDefault)
{
    // The default is turned into a CString because VT_LPSTR values are exchanged as CString
    // objects.
    CString strDefault(lpszDefault);
    return pPX->ExchangeProp(pszPropName, VT_LPSTR, &strValue, &strDefault);
}

BOOL PX_Size(CXTPPropExchange* pPX, LPCTSTR pszPropName, CSize& szValue, CSize szDefault)
{
    return pPX->ExchangeProp(pszPropName, VT_XTP_SIZE, &szValue, &szDefault);
}

BOOL PX_Rect(CXTPPropExchange* pPX, LPCTSTR pszPropName, CRect& rcValue, CRect rcDefault)
{
    return pPX->ExchangeProp(pszPropName, VT_XTP_RECT, &rcValue, &rcDefault);
}

BOOL PX_Serialize(CXTPPropExchange* pPX, LPCTSTR pszPropName, CObject* pObject)
{
    CArchive* pArchive = pPX->GetArchive(pszPropName);
    if (!pArchive)
        return FALSE;
    BOOL bResult = TRUE;
    try
    {
        pObject->Serialize(*pArchive);
    }
    catch (CException* e)
    {
        e->Delete();
        bResult = FALSE;
    }
    // ReleaseArchive runs even after an exception, so a failed store still writes whatever was
    // serialised before it, and a failed load still frees its buffer.
    pPX->ReleaseArchive(pszPropName, pArchive);
    return bResult;
}
