/*
 * Binds the system accessibility entry points at run time and bridges COM accessibility calls to
 * C++ virtuals. NotifyWinEvent is looked up in user32 when the object is constructed. The oleacc
 * entry points are bound on first use through BindOleAcc, and each call answers E_FAIL while its
 * entry point cannot be found. The nested AccessibleBridge is the IAccessible face of the object:
 * a macro forwards each IAccessible method to the owner's protected virtual, and IUnknown calls go
 * to the CCmdTarget that GetAccessibleCmdTarget returns. Two free helpers read a child id out of a
 * VARIANT and build a BSTR from a CString.
 */
#include "CXTPAccessibilityBase.h"

#include "CCmdTarget.h"

namespace {

// Turns a FARPROC from GetProcAddress into a typed function pointer by passing through the plain
// function type void (*)(). The call is only correct when FN matches the exported signature
// exactly, including WINAPI.
template <class FN>
FN FunctionCast(FARPROC pfn)
{
    return reinterpret_cast<FN>(reinterpret_cast<void (*)()>(pfn));
}

} // namespace

// Only user32 is bound here. The library named by m_strOleAcc is not touched until BindOleAcc
// first needs it. When NotifyWinEvent cannot be found, m_pfnNotifyWinEvent stays null and
// NotifyWinEvent does nothing.
CXTPAccessibilityBase::CXTPAccessibilityBase(LPCSTR lpszOleAcc) : m_strOleAcc(lpszOleAcc)
{
    // Load is tried only when Attach fails.
    if (!m_dllUser32.Attach("user32.dll"))
        m_dllUser32.Load("user32.dll");
    m_pfnNotifyWinEvent = m_dllUser32.GetProcAddress<PFNNOTIFYWINEVENT>("NotifyWinEvent");
}

CXTPAccessibilityBase::~CXTPAccessibilityBase()
{
    m_dllOleAcc.Release();
    m_dllUser32.Release();
}

void CXTPAccessibilityBase::NotifyWinEvent(DWORD event, HWND hWnd, LONG idObject, LONG idChild)
{
    if (m_pfnNotifyWinEvent)
        m_pfnNotifyWinEvent(event, hWnd, idObject, idChild);
}

// While the library has no module, every call tries to load it again, so a failed load is retried
// next time. An entry point already cached in *ppfn is returned without a lookup. A lookup that
// fails leaves the cache null and is repeated on the next call. The caller's field is the only
// per-entry state, so each entry point needs a field of its own.
FARPROC CXTPAccessibilityBase::BindOleAcc(FARPROC* ppfn, LPCSTR lpszName)
{
    if (!m_dllOleAcc.GetModule())
        m_dllOleAcc.Load(m_strOleAcc);
    if (!*ppfn && m_dllOleAcc.GetModule())
        *ppfn = ::GetProcAddress(m_dllOleAcc.GetModule(), lpszName);
    return *ppfn;
}

HRESULT CXTPAccessibilityBase::AccessibleObjectFromWindow(HWND hWnd, DWORD dwObjectId, REFIID riid, void** ppvObject)
{
    typedef HRESULT(WINAPI * PFN)(HWND, DWORD, REFIID, void**);
    FARPROC pfn = BindOleAcc(&m_pfnAccessibleObjectFromWindow, "AccessibleObjectFromWindow");
    // On the missing path nothing is called, so ppvObject is left as the caller passed it.
    return pfn ? FunctionCast<PFN>(pfn)(hWnd, dwObjectId, riid, ppvObject) : E_FAIL;
}

LRESULT CXTPAccessibilityBase::LresultFromObject(REFIID riid, WPARAM wParam, IUnknown* pUnknown)
{
    typedef LRESULT(WINAPI * PFN)(REFIID, WPARAM, LPUNKNOWN);
    FARPROC pfn = BindOleAcc(&m_pfnLresultFromObject, "LresultFromObject");
    return pfn ? FunctionCast<PFN>(pfn)(riid, wParam, pUnknown) : E_FAIL;
}

// Base answers for the protected virtuals. None of them writes its out parameters, and a derived
// class overrides only those it supports.
HRESULT CXTPAccessibilityBase::GetAccessibleParent(IDispatch**) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::GetAccessibleChildCount(long*) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::GetAccessibleChild(VARIANT, IDispatch**) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::GetAccessibleName(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::GetAccessibleValue(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::GetAccessibleDescription(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::GetAccessibleRole(VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::GetAccessibleState(VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::GetAccessibleHelp(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::GetAccessibleHelpTopic(BSTR*, VARIANT, long*) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::GetAccessibleKeyboardShortcut(VARIANT, BSTR*) { return E_NOTIMPL; }
// Focus and selection answer S_FALSE, a success code, rather than an error.
HRESULT CXTPAccessibilityBase::GetAccessibleFocus(VARIANT*) { return S_FALSE; }
HRESULT CXTPAccessibilityBase::GetAccessibleSelection(VARIANT*) { return S_FALSE; }
HRESULT CXTPAccessibilityBase::GetAccessibleDefaultAction(VARIANT, BSTR*) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::AccessibleSelect(long, VARIANT) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::AccessibleLocation(long*, long*, long*, long*, VARIANT) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::AccessibleNavigate(long, VARIANT, VARIANT*) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::AccessibleHitTest(long, long, VARIANT*) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::AccessibleDoDefaultAction(VARIANT) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::PutAccessibleName(VARIANT, BSTR) { return E_NOTIMPL; }
HRESULT CXTPAccessibilityBase::PutAccessibleValue(VARIANT, BSTR) { return E_NOTIMPL; }

// Null by default. A class that keeps this default has a bridge that answers no interface and
// counts no references.
CCmdTarget* CXTPAccessibilityBase::GetAccessibleCmdTarget()
{
    return nullptr;
}

// The bridge: identity and lifetime are the command target's; an object
// without one has no COM side.
STDMETHODIMP CXTPAccessibilityBase::AccessibleBridge::QueryInterface(REFIID riid, void** ppvObject)
{
    // The target is asked for on every call and never cached.
    CCmdTarget* pTarget = m_pOwner->GetAccessibleCmdTarget();
    if (!pTarget)
    {
        // The out pointer, when one is given, is cleared on failure as QueryInterface callers
        // expect.
        if (ppvObject)
            *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    return pTarget->ExternalQueryInterface(riid, ppvObject);
}

STDMETHODIMP_(ULONG) CXTPAccessibilityBase::AccessibleBridge::AddRef()
{
    CCmdTarget* pTarget = m_pOwner->GetAccessibleCmdTarget();
    // Without a target the count is a constant 1. The bridge is a member of its owner and is never
    // freed through Release.
    return pTarget ? pTarget->ExternalAddRef() : 1;
}

STDMETHODIMP_(ULONG) CXTPAccessibilityBase::AccessibleBridge::Release()
{
    CCmdTarget* pTarget = m_pOwner->GetAccessibleCmdTarget();
    return pTarget ? pTarget->ExternalRelease() : 1;
}

// IDispatch is present only as the base of IAccessible. Late-bound calls get E_NOTIMPL, so clients
// must call through the IAccessible vtable.
STDMETHODIMP CXTPAccessibilityBase::AccessibleBridge::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
STDMETHODIMP CXTPAccessibilityBase::AccessibleBridge::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
STDMETHODIMP CXTPAccessibilityBase::AccessibleBridge::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}
STDMETHODIMP CXTPAccessibilityBase::AccessibleBridge::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                                             EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

// Defines one bridge method that hands its arguments to the owner's virtual of the same meaning.
// Both params and args are parenthesised lists pasted as written, so they must match each other
// and the IAccessible signature.
#define XTP_ACCESSIBLE_FORWARD(method, operation, params, args) \
    STDMETHODIMP CXTPAccessibilityBase::AccessibleBridge::method params { return m_pOwner->operation args; }

// Each argument list follows the IAccessible order: get_accHelpTopic takes its BSTR pointer first,
// and accLocation takes its VARIANT last.
XTP_ACCESSIBLE_FORWARD(get_accParent, GetAccessibleParent, (IDispatch** p), (p))
XTP_ACCESSIBLE_FORWARD(get_accChildCount, GetAccessibleChildCount, (long* p), (p))
XTP_ACCESSIBLE_FORWARD(get_accChild, GetAccessibleChild, (VARIANT v, IDispatch** p), (v, p))
XTP_ACCESSIBLE_FORWARD(get_accName, GetAccessibleName, (VARIANT v, BSTR* p), (v, p))
XTP_ACCESSIBLE_FORWARD(get_accValue, GetAccessibleValue, (VARIANT v, BSTR* p), (v, p))
XTP_ACCESSIBLE_FORWARD(get_accDescription, GetAccessibleDescription, (VARIANT v, BSTR* p), (v, p))
XTP_ACCESSIBLE_FORWARD(get_accRole, GetAccessibleRole, (VARIANT v, VARIANT* p), (v, p))
XTP_ACCESSIBLE_FORWARD(get_accState, GetAccessibleState, (VARIANT v, VARIANT* p), (v, p))
XTP_ACCESSIBLE_FORWARD(get_accHelp, GetAccessibleHelp, (VARIANT v, BSTR* p), (v, p))
XTP_ACCESSIBLE_FORWARD(get_accHelpTopic, GetAccessibleHelpTopic, (BSTR* p, VARIANT v, long* n), (p, v, n))
XTP_ACCESSIBLE_FORWARD(get_accKeyboardShortcut, GetAccessibleKeyboardShortcut, (VARIANT v, BSTR* p), (v, p))
XTP_ACCESSIBLE_FORWARD(get_accFocus, GetAccessibleFocus, (VARIANT* p), (p))
XTP_ACCESSIBLE_FORWARD(get_accSelection, GetAccessibleSelection, (VARIANT* p), (p))
XTP_ACCESSIBLE_FORWARD(get_accDefaultAction, GetAccessibleDefaultAction, (VARIANT v, BSTR* p), (v, p))
XTP_ACCESSIBLE_FORWARD(accSelect, AccessibleSelect, (long n, VARIANT v), (n, v))
XTP_ACCESSIBLE_FORWARD(accLocation, AccessibleLocation, (long* x, long* y, long* cx, long* cy, VARIANT v),
                       (x, y, cx, cy, v))
XTP_ACCESSIBLE_FORWARD(accNavigate, AccessibleNavigate, (long n, VARIANT v, VARIANT* p), (n, v, p))
XTP_ACCESSIBLE_FORWARD(accHitTest, AccessibleHitTest, (long x, long y, VARIANT* p), (x, y, p))
XTP_ACCESSIBLE_FORWARD(accDoDefaultAction, AccessibleDoDefaultAction, (VARIANT v), (v))
XTP_ACCESSIBLE_FORWARD(put_accName, PutAccessibleName, (VARIANT v, BSTR s), (v, s))
XTP_ACCESSIBLE_FORWARD(put_accValue, PutAccessibleValue, (VARIANT v, BSTR s), (v, s))

long GetAccessibleChildId(const VARIANT* pVariant)
{
    // Walks chains of by-reference variants until one holds a child id. Example: VT_BYREF |
    // VT_VARIANT pointing at a VT_I4 of 3 gives 3. A null pvarVal ends the loop with -1.
    while (pVariant)
    {
        switch (pVariant->vt)
        {
        case VT_EMPTY:
            return 0;
        case VT_I2:
            return pVariant->iVal;
        case VT_I4:
            return pVariant->lVal;
        case VT_BYREF | VT_I2:
            // A by-reference id behind a null pointer gives -1 and is not read.
            return pVariant->piVal ? *pVariant->piVal : -1;
        case VT_BYREF | VT_I4:
            return pVariant->plVal ? *pVariant->plVal : -1;
        case VT_BYREF | VT_VARIANT:
            pVariant = pVariant->pvarVal;
            break;
        default:
            return -1;
        }
    }
    return -1;
}

BSTR XTPAllocAccessibleString(const CString& strText)
{
    // This first pass only measures: with no output buffer, MultiByteToWideChar returns the number
    // of wide characters needed.
    const int nChars = ::MultiByteToWideChar(CP_ACP, 0, strText, strText.GetLength(), nullptr, 0);
    // With a null source, SysAllocStringLen allocates nChars characters plus a terminator. Empty
    // text gives nChars 0 and therefore an empty BSTR, not null.
    BSTR bstr = ::SysAllocStringLen(nullptr, static_cast<UINT>(nChars));
    // The conversion is skipped for zero length and when allocation failed. In the failed case the
    // null bstr is returned to the caller.
    if (bstr && nChars > 0)
        ::MultiByteToWideChar(CP_ACP, 0, strText, strText.GetLength(), bstr, nChars);
    return bstr;
}
