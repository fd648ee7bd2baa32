/*
 * Stores or loads property values straight through a framework archive, in call order and without
 * names. Each value goes as raw bytes, a count form or the archive's own text or class form. A
 * section is a new exchange on the same archive, so a child's values continue the parent's stream.
 * ExchangeSchema puts a marker and the schema ahead of the data, and a stream without the marker
 * still loads as an older schema. A load must make the same calls in the same order as the save.
 */
#include "CXTPPropExchangeArchive.h"

#include "CArchive.h"
#include "CException.h"
#include "COleDateTime.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CXTPPropExchangeArchive, CXTPPropExchange)

namespace {

// Written ahead of the schema number so a loader can tell a stream that carries one from a stream
// that starts with data.
const DWORD kSchemaMarker = 0x0FF0ADBF;
// The schema of streams written before the marker existed.
const UINT kSchemaWithoutMarker = 17;

// Stores or loads the nBytes of a plain value as they lie in memory; a value
// cut short by the end of the stream throws and leaves the variable as it was.
void ExchangeRaw(CArchive& ar, void* pvProp, UINT nBytes)
{
    if (ar.IsStoring())
    {
        ar.Write(pvProp, nBytes);
        return;
    }
    // Loading reads into a scratch buffer first, so the variable changes only once all nBytes have
    // arrived; 16 bytes fits the largest form, a RECT.
    BYTE value[16];
    ASSERT(nBytes <= sizeof(value));
    if (ar.Read(value, nBytes) != nBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    std::memcpy(pvProp, value, nBytes);
}

} // namespace

CXTPPropExchangeArchive::CXTPPropExchangeArchive(CArchive& ar) : m_pArchive(&ar)
{
    m_bLoading = ar.IsLoading();
}

// The name and the default are ignored: a loaded value comes only from the next bytes of the
// stream.
BOOL CXTPPropExchangeArchive::ExchangeProp(LPCTSTR, VARTYPE vtProp, void* pvProp, const void*)
{
    if (!OnBeforeExchange())
        return FALSE;
    CArchive& ar = *m_pArchive;
    switch (vtProp)
    {
    case VT_UI1:
        ExchangeRaw(ar, pvProp, sizeof(BYTE));
        break;
    case VT_I2:
        ExchangeRaw(ar, pvProp, sizeof(short));
        break;
    case VT_I4:
    case VT_BOOL:
        static_assert(sizeof(LONG) == 4 && sizeof(BOOL) == 4, "4-byte values");
        ExchangeRaw(ar, pvProp, 4);
        break;
    case VT_R4:
        ExchangeRaw(ar, pvProp, sizeof(float));
        break;
    case VT_R8:
        ExchangeRaw(ar, pvProp, sizeof(double));
        break;
    case VT_CY:
        ExchangeRaw(ar, pvProp, sizeof(LONGLONG));
        break;
    case VT_DATE:
    {
        COleDateTime* pDate = static_cast<COleDateTime*>(pvProp);
        // The status goes through a LONG so exactly 4 bytes are exchanged whatever the enum's
        // size, and it is written back only after both reads succeed, so a cut stream leaves the
        // whole date unchanged.
        LONG nStatus = pDate->m_status;
        ExchangeRaw(ar, &nStatus, sizeof(nStatus));
        ExchangeRaw(ar, &pDate->m_dt, sizeof(pDate->m_dt));
        pDate->m_status = static_cast<COleDateTime::DateTimeStatus>(nStatus);
        break;
    }
    case VT_LPSTR:
        if (ar.IsStoring())
            ar << *static_cast<CString*>(pvProp);
        else
            ar >> *static_cast<CString*>(pvProp);
        break;
    case VT_XTP_RECT:
        static_assert(sizeof(RECT) == 16, "four 4-byte edges");
        ExchangeRaw(ar, pvProp, sizeof(RECT));
        break;
    case VT_XTP_SIZE:
        static_assert(sizeof(SIZE) == 8, "two 4-byte extents");
        ExchangeRaw(ar, pvProp, sizeof(SIZE));
        break;
    case VT_VARIANT:
        return FALSE;
    // Unknown codes consume no bytes, so later values keep their positions.
    default:
        break;
    }
    return TRUE;
}

BOOL CXTPPropExchangeArchive::ExchangeBlob(LPCTSTR, BYTE** ppData, DWORD* pcbData)
{
    if (!OnBeforeExchange())
        return FALSE;
    CArchive& ar = *m_pArchive;
    if (ar.IsStoring())
    {
        ar.WriteCount(*pcbData);
        ar.Write(*ppData, *pcbData);
        return TRUE;
    }
    // A caller's buffer smaller than the stored count gives FALSE; a null *ppData gets a new
    // buffer of at least 1 byte, and only then is *pcbData set to the count.
    DWORD cbData = ar.ReadCount();
    if (*ppData && *pcbData < cbData)
        return FALSE;
    ar.EnsureReadable(cbData);
    if (!*ppData)
    {
        *ppData = static_cast<BYTE*>(std::malloc(cbData ? cbData : 1));
        if (!*ppData)
            AfxThrowMemoryException();
        *pcbData = cbData;
    }
    return ar.Read(*ppData, cbData) == cbData;
}

BOOL CXTPPropExchangeArchive::ExchangeRuntimeClass(LPCTSTR, CRuntimeClass** ppClass, CRuntimeClass* pDefaultClass)
{
    if (!OnBeforeExchange())
        return FALSE;
    if (m_pArchive->IsStoring())
    {
        m_pArchive->WriteClass(*ppClass);
        return TRUE;
    }
    UINT nSchema = 0;
    *ppClass = m_pArchive->ReadClass(pDefaultClass, &nSchema);
    // Values exchanged after the class tag are judged by the schema stored with that class.
    m_nSchema = nSchema;
    return TRUE;
}

BOOL CXTPPropExchangeArchive::ExchangeObjectInstance(CObject** ppObject, CRuntimeClass* pExpectedClass)
{
    if (!CXTPPropExchange::ExchangeObjectInstance(ppObject, pExpectedClass))
        return FALSE;
    m_pArchive->MapObject(*ppObject);
    return TRUE;
}

CArchive* CXTPPropExchangeArchive::GetArchive(LPCTSTR)
{
    return m_pArchive;
}

void CXTPPropExchangeArchive::ReleaseArchive(LPCTSTR, CArchive*)
{
}

CXTPPropExchange* CXTPPropExchangeArchive::GetSection(LPCTSTR)
{
    // The child shares the parent's archive, so its values follow right after what the parent has
    // exchanged so far.
    CXTPPropExchangeArchive* pSection = new CXTPPropExchangeArchive(*m_pArchive);
    pSection->InitChildSection(this);
    return pSection;
}

void CXTPPropExchangeArchive::WriteCount(DWORD dwCount)
{
    m_pArchive->WriteCount(dwCount);
}

DWORD CXTPPropExchangeArchive::ReadCount()
{
    return m_pArchive->ReadCount();
}

void CXTPPropExchangeArchive::Write(LPCTSTR, const void* lpBuf, UINT nCount)
{
    m_pArchive->Write(lpBuf, nCount);
}

UINT CXTPPropExchangeArchive::Read(LPCTSTR, void* lpBuf, UINT nCount)
{
    return m_pArchive->Read(lpBuf, nCount);
}

BOOL CXTPPropExchangeArchive::CanOmitDefaults() const
{
    // Values are found only by position, so leaving one out would shift every value after it.
    return FALSE;
}

BOOL CXTPPropExchangeArchive::IsSequential() const
{
    return TRUE;
}

void CXTPPropExchangeArchive::ExchangeSchema()
{
    CArchive& ar = *m_pArchive;
    if (ar.IsStoring())
    {
        ar << kSchemaMarker << static_cast<DWORD>(m_nSchema);
        return;
    }
    DWORD dwMarker = 0;
    // Peek does not consume the 4 bytes; only when they match the marker are they read again
    // below, with the schema behind them.
    ar.Peek(&dwMarker, sizeof(dwMarker));
    if (dwMarker != kSchemaMarker)
    {
        m_nSchema = kSchemaWithoutMarker;
        return;
    }
    DWORD dwSchema = 0;
    ar >> dwMarker >> dwSchema;
    m_nSchema = dwSchema;
}
