#include "CFormView.h"

#include "AfxWindowMessages.h"
#include "CDocument.h"
#include "CFrameWnd.h"
#include "CModuleState.h"

#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CFormView, CView)

BEGIN_MESSAGE_MAP(CFormView, CView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// The offset of the style in a dialog template: an extended template
// (DLGTEMPLATEEX, signature 0xFFFF) keeps it after the help id and the
// extended style; a plain one first.
DWORD* TemplateStyle(std::vector<BYTE>& data)
{
    if (data.size() < 16)
        return nullptr;
    const WORD* pWords = reinterpret_cast<const WORD*>(data.data());
    if (pWords[0] == 1 && pWords[1] == 0xFFFF)
        return reinterpret_cast<DWORD*>(data.data() + 12);
    return reinterpret_cast<DWORD*>(data.data());
}

} // namespace

BOOL CFormView::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       LPVOID lpParam)
{
    // The parameter of a view's creation is its context.
    CCreateContext* pContext = static_cast<CCreateContext*>(lpParam);
    LPCSTR lpszName = MAKEINTRESOURCEA(m_nIDTemplate);
    HINSTANCE hInst = AfxFindResourceHandle(lpszName, MAKEINTRESOURCEA(5));  // RT_DIALOG
    HRSRC hResource = hInst ? ::FindResourceA(hInst, lpszName, MAKEINTRESOURCEA(5)) : nullptr;
    HGLOBAL hTemplate = hResource ? ::LoadResource(hInst, hResource) : nullptr;
    const DWORD nSize = hResource ? ::SizeofResource(hInst, hResource) : 0;
    if (!hTemplate || nSize == 0)
        return FALSE;
    // A copy whose style is the caller's child style: no frame, no caption.
    std::vector<BYTE> data(nSize);
    std::memcpy(data.data(), ::LockResource(hTemplate), nSize);
    DWORD* pStyle = TemplateStyle(data);
    if (!pStyle)
        return FALSE;
    const DWORD dwKeep = DS_SETFONT | DS_FIXEDSYS | DS_CONTROL;
    *pStyle = (*pStyle & dwKeep) | DS_CONTROL | ((dwStyle | WS_CHILD) & ~(WS_VISIBLE | WS_POPUP | WS_CAPTION));
    if (!CreateDlgIndirect(reinterpret_cast<LPCDLGTEMPLATEA>(data.data()), pParentWnd, hInst))
        return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(nID));
    ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(this);
    if (dwStyle & WS_VISIBLE)
        ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCTA)
{
    return static_cast<int>(Default());
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hWnd &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
        return ::IsDialogMessageA(m_hWnd, pMsg);
    return CView::PreTranslateMessage(pMsg);
}
