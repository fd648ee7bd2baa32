#pragma once

#include "CString.h"
#include "CXTPDllHandle.h"

#include <oleacc.h>

class CCmdTarget;

// The accessibility base mixed into toolkit windows and controls. Its
// IAccessible part (m_xAccessible) forwards each method to the matching
// virtual operation, and AddRef, Release and QueryInterface to the command
// target that owns the object's COM identity, so a derived class maps
// IID_IAccessible and its base IID_IDispatch to m_xAccessible in its
// interface map (another process reaches the object only when both answer):
//
//     BEGIN_INTERFACE_MAP(CMyBar, CWnd)
//         INTERFACE_PART(CMyBar, IID_IAccessible, m_xAccessible)
//         INTERFACE_PART(CMyBar, IID_IDispatch, m_xAccessible)
//     END_INTERFACE_MAP()
//
// The system's accessibility entry points are bound at run time, so the
// program runs where the accessibility library is missing.
class CXTPAccessibilityBase
{
public:
    // The library name is there for tests; the toolkit binds "oleacc.dll".
    explicit CXTPAccessibilityBase(LPCSTR lpszOleAcc = "oleacc.dll");
    virtual ~CXTPAccessibilityBase();
    CXTPAccessibilityBase(const CXTPAccessibilityBase&) = delete;
    CXTPAccessibilityBase& operator=(const CXTPAccessibilityBase&) = delete;

    // Nothing when User32 has no NotifyWinEvent.
    void NotifyWinEvent(DWORD event, HWND hWnd, LONG idObject, LONG idChild);
    // E_FAIL when the library or the entry point is missing.
    HRESULT AccessibleObjectFromWindow(HWND hWnd, DWORD dwObjectId, REFIID riid, void** ppvObject);
    // The answer to WM_GETOBJECT for the client object; E_FAIL when missing.
    LRESULT LresultFromObject(REFIID riid, WPARAM wParam, IUnknown* pUnknown);

    // The IAccessible part.
    class AccessibleBridge : public IAccessible
    {
    public:
        explicit AccessibleBridge(CXTPAccessibilityBase* pOwner) : m_pOwner(pOwner) {}

        STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
        STDMETHOD_(ULONG, AddRef)() override;
        STDMETHOD_(ULONG, Release)() override;
        STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) override;
        STDMETHOD(GetTypeInfo)(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
        STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
        STDMETHOD(Invoke)(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                          VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
        STDMETHOD(get_accParent)(IDispatch** ppdispParent) override;
        STDMETHOD(get_accChildCount)(long* pcountChildren) override;
        STDMETHOD(get_accChild)(VARIANT varChild, IDispatch** ppdispChild) override;
        STDMETHOD(get_accName)(VARIANT varChild, BSTR* pszName) override;
        STDMETHOD(get_accValue)(VARIANT varChild, BSTR* pszValue) override;
        STDMETHOD(get_accDescription)(VARIANT varChild, BSTR* pszDescription) override;
        STDMETHOD(get_accRole)(VARIANT varChild, VARIANT* pvarRole) override;
        STDMETHOD(get_accState)(VARIANT varChild, VARIANT* pvarState) override;
        STDMETHOD(get_accHelp)(VARIANT varChild, BSTR* pszHelp) override;
        STDMETHOD(get_accHelpTopic)(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic) override;
        STDMETHOD(get_accKeyboardShortcut)(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
        STDMETHOD(get_accFocus)(VARIANT* pvarChild) override;
        STDMETHOD(get_accSelection)(VARIANT* pvarChildren) override;
        STDMETHOD(get_accDefaultAction)(VARIANT varChild, BSTR* pszDefaultAction) override;
        STDMETHOD(accSelect)(long flagsSelect, VARIANT varChild) override;
        STDMETHOD(accLocation)(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
        STDMETHOD(accNavigate)(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
        STDMETHOD(accHitTest)(long xLeft, long yTop, VARIANT* pvarChild) override;
        STDMETHOD(accDoDefaultAction)(VARIANT varChild) override;
        STDMETHOD(put_accName)(VARIANT varChild, BSTR szName) override;
        STDMETHOD(put_accValue)(VARIANT varChild, BSTR szValue) override;

    private:
        CXTPAccessibilityBase* m_pOwner;
    };

    AccessibleBridge m_xAccessible{this};

protected:
    // The IAccessible methods; the defaults answer E_NOTIMPL, and S_FALSE
    // without writing the variant for focus and selection.
    virtual HRESULT GetAccessibleParent(IDispatch** ppdispParent);
    virtual HRESULT GetAccessibleChildCount(long* pcountChildren);
    virtual HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild);
    virtual HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName);
    virtual HRESULT GetAccessibleValue(VARIANT varChild, BSTR* pszValue);
    virtual HRESULT GetAccessibleDescription(VARIANT varChild, BSTR* pszDescription);
    virtual HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole);
    virtual HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState);
    virtual HRESULT GetAccessibleHelp(VARIANT varChild, BSTR* pszHelp);
    virtual HRESULT GetAccessibleHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic);
    virtual HRESULT GetAccessibleKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut);
    virtual HRESULT GetAccessibleFocus(VARIANT* pvarChild);
    virtual HRESULT GetAccessibleSelection(VARIANT* pvarChildren);
    virtual HRESULT GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction);
    virtual HRESULT AccessibleSelect(long flagsSelect, VARIANT varChild);
    virtual HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild);
    virtual HRESULT AccessibleNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt);
    virtual HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild);
    virtual HRESULT AccessibleDoDefaultAction(VARIANT varChild);
    virtual HRESULT PutAccessibleName(VARIANT varChild, BSTR szName);
    virtual HRESULT PutAccessibleValue(VARIANT varChild, BSTR szValue);
    // The command target that owns the COM identity; every exposed class returns itself.
    virtual CCmdTarget* GetAccessibleCmdTarget();

private:
    // Loads the accessibility library on first use and binds the entry point.
    FARPROC BindOleAcc(FARPROC* ppfn, LPCSTR lpszName);

    typedef void(WINAPI* PFNNOTIFYWINEVENT)(DWORD, HWND, LONG, LONG);

    PFNNOTIFYWINEVENT m_pfnNotifyWinEvent = nullptr;
    FARPROC m_pfnLresultFromObject = nullptr;
    FARPROC m_pfnAccessibleObjectFromWindow = nullptr;
    CXTPDllHandle m_dllUser32;
    CXTPDllHandle m_dllOleAcc;
    CString m_strOleAcc;
};

// The child id a variant names: VT_EMPTY gives 0 (the object itself), VT_I2
// and VT_I4 their value, also by reference; a variant by reference is
// followed; anything else, a null reference included, gives -1.
long GetAccessibleChildId(const VARIANT* pVariant);

// A new BSTR holding the text converted from the ANSI code page; the caller
// frees it.
BSTR XTPAllocAccessibleString(const CString& strText);
