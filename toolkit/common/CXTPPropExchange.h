#pragma once

#include "CCmdTarget.h"
#include "CList.h"
#include "CRect.h"
#include "CString.h"

class CArchive;
class CXTPPropExchangeEnumerator;

// Code of a CRect value (left, top, right, bottom) and of a CSize value
// (cx, cy) in ExchangeProp, beside the variant type codes.
#define VT_XTP_RECT 100
#define VT_XTP_SIZE 101

// The toolkit's way of persisting state. An owner's DoPropExchange names its
// values in a fixed order, each with a type and a default, and the exchange
// either stores them or loads them back into the same variables. Values can
// be grouped into child sections, lists go through an enumerator of numbered
// sections, objects are stored with their class, and a schema number lets
// newer code read a value only from streams that have it.
//
// This base class holds the defaults for storages that keep values by name.
// Exchanges are reference counted: a new one (and every section) has a count
// of 1 and goes with its last InternalRelease.
class CXTPPropExchange : public CCmdTarget
{
    DECLARE_DYNAMIC(CXTPPropExchange)

public:
    // The schema of data written now.
    static const UINT kCurrentSchema = 23;

    BOOL IsLoading() const { return m_bLoading; }
    BOOL IsStoring() const { return !m_bLoading; }
    UINT GetSchema() const { return m_nSchema; }
    // An owner's parameter, copied into every child section.
    void* GetParam() const { return m_pParam; }
    void SetParam(void* pParam) { m_pParam = pParam; }

    // Exchanges *pvProp of the type code vtProp; loading without the value
    // takes *pvDefault when given. FALSE when nothing could be exchanged.
    virtual BOOL ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) = 0;
    // A block of bytes. Loading into a null *ppData allocates it with malloc
    // (the caller frees it); a given buffer must hold the stored count.
    virtual BOOL ExchangeBlob(LPCTSTR pszPropName, BYTE** ppData, DWORD* pcbData);
    // Loading requires the class to be pDefaultClass or derived from it.
    virtual BOOL ExchangeRuntimeClass(LPCTSTR pszPropName, CRuntimeClass** ppClass, CRuntimeClass* pDefaultClass);
    // The object's class under "Class"; loading creates the object (null and
    // FALSE when its class is unknown or not derived from pExpectedClass).
    // The caller then exchanges the object's own values in this section.
    virtual BOOL ExchangeObjectInstance(CObject** ppObject, CRuntimeClass* pExpectedClass);
    // An archive for the framework serialisation of one value; every archive
    // handed out goes back through ReleaseArchive.
    virtual CArchive* GetArchive(LPCTSTR pszPropName);
    virtual void ReleaseArchive(LPCTSTR pszPropName, CArchive* pArchive);
    // A child exchange the caller releases (see CXTPPropExchangeSection).
    virtual CXTPPropExchange* GetSection(LPCTSTR pszSection) = 0;
    virtual void ClearSectionOnSave();
    virtual void WriteCount(DWORD dwCount);
    virtual DWORD ReadCount();
    virtual void Write(LPCTSTR pszPropName, const void* lpBuf, UINT nCount);
    virtual UINT Read(LPCTSTR pszPropName, void* lpBuf, UINT nCount);
    // Whether an unchanged collection may be left out when storing.
    virtual BOOL CanOmitDefaults() const;
    // Whether raw records may be written as one block.
    virtual BOOL IsSequential() const;
    virtual BOOL OnBeforeExchange();
    // Loading creates objects only of classes the filter accepts (when one
    // is set); child sections take their parent's filter.
    typedef BOOL (*PFNCLASSFILTER)(const CRuntimeClass* pClass);
    void SetClassFilter(PFNCLASSFILTER pfnFilter) { m_pfnClassFilter = pfnFilter; }
    // The caller deletes the enumerator.
    virtual CXTPPropExchangeEnumerator* GetEnumerator(LPCTSTR lpszSection);
    virtual void ExchangeSchema();

protected:
    CXTPPropExchange() = default;
    // A child takes the parent's parameter, schema and clearing request.
    void InitChildSection(const CXTPPropExchange* pParent);

    void* m_pParam = nullptr;
    BOOL m_bLoading = FALSE;
    UINT m_nSchema = kCurrentSchema;
    BOOL m_bChildSection = FALSE;
    BOOL m_bEmptySection = FALSE;
    BOOL m_bInitialized = FALSE;
    PFNCLASSFILTER m_pfnClassFilter = nullptr;
};

// Walks a list of numbered child sections named prefix0, prefix1, ...
// Saving: GetPosition(count, compact) and one GetNext per item. Loading:
// GetPosition() reads the count; loop while the position is not null. Each
// section GetNext returns is the caller's to release.
class CXTPPropExchangeEnumerator
{
public:
    CXTPPropExchangeEnumerator(CXTPPropExchange* pContainer, LPCTSTR lpszSection);
    virtual ~CXTPPropExchangeEnumerator() = default;

    // Exchanges the count: as a 4-byte "Count" value, or in compact mode in
    // the storage's count form. Null when there is no item.
    virtual POSITION GetPosition(DWORD dwCount = 0, BOOL bCompactMode = TRUE);
    virtual CXTPPropExchange* GetNext(POSITION& pos);

protected:
    CXTPPropExchange* m_pContainer;  // not owned
    CString m_strSectionName;
    DWORD m_nCount = 0;
};

// Holds a child section for a scope and releases it at the end; null is
// allowed.
class CXTPPropExchangeSection
{
public:
    explicit CXTPPropExchangeSection(CXTPPropExchange* pSection) : m_pSection(pSection) {}
    ~CXTPPropExchangeSection();
    CXTPPropExchangeSection(const CXTPPropExchangeSection&) = delete;
    CXTPPropExchangeSection& operator=(const CXTPPropExchangeSection&) = delete;

    CXTPPropExchange* operator->() const { return m_pSection; }
    operator CXTPPropExchange*() const { return m_pSection; }  // NOLINT: implicit by design

private:
    CXTPPropExchange* m_pSection;
};

// One value each, forwarded to ExchangeProp with its type code.
BOOL PX_Byte(CXTPPropExchange* pPX, LPCTSTR pszPropName, BYTE& nValue, BYTE nDefault);
BOOL PX_Short(CXTPPropExchange* pPX, LPCTSTR pszPropName, short& sValue, short sDefault);
BOOL PX_Long(CXTPPropExchange* pPX, LPCTSTR pszPropName, LONG& lValue, LONG lDefault);
BOOL PX_Long(CXTPPropExchange* pPX, LPCTSTR pszPropName, LONG& lValue);
BOOL PX_Bool(CXTPPropExchange* pPX, LPCTSTR pszPropName, BOOL& bValue, BOOL bDefault);
BOOL PX_String(CXTPPropExchange* pPX, LPCTSTR pszPropName, CString& strValue);
BOOL PX_String(CXTPPropExchange* pPX, LPCTSTR pszPropName, CString& strValue, LPCTSTR lpszDefault);
BOOL PX_Size(CXTPPropExchange* pPX, LPCTSTR pszPropName, CSize& szValue, CSize szDefault);
BOOL PX_Rect(CXTPPropExchange* pPX, LPCTSTR pszPropName, CRect& rcValue, CRect rcDefault);
// Runs the object's Serialize on GetArchive(name); FALSE when there is no
// archive or Serialize throws a framework exception (deleted here).
BOOL PX_Serialize(CXTPPropExchange* pPX, LPCTSTR pszPropName, CObject* pObject);
