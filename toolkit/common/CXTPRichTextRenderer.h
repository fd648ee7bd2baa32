#pragma once

#include "CCmdTarget.h"
#include "CRect.h"
#include "CString.h"

#include <richedit.h>
#include <textserv.h>

class CDC;

// Measures and draws a piece of rich (RTF) or plain text without a window,
// hosting the windowless text services of "RICHED20.dll". Without the
// library it stays inert: sizes 0 by 0, nothing drawn.
class CXTPRichTextRenderer : public CCmdTarget
{
public:
    CXTPRichTextRenderer();
    ~CXTPRichTextRenderer() override;

    BOOL IsAvailable() const { return m_pTextServices != nullptr; }
    void SetCharFormat(const CHARFORMATW* pCharFormat);
    const CHARFORMATW& GetCharFormat() const { return m_charFormat; }
    // Streams the text in as RTF, or as plain text when that reads nothing.
    // Returns the count the last read reported; 0 for a null or empty text.
    int SetText(LPCSTR lpszText);
    // The narrowest size that keeps the height the text needs at nMaxWidth.
    CSize MeasureText(CDC* pDC, int nMaxWidth);
    void Draw(CDC* pDC, const RECT& rc);

    // The host side the text services call.
    class TextHost : public ITextHost
    {
    public:
        explicit TextHost(CXTPRichTextRenderer* pOwner) : m_pOwner(pOwner) {}

        STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
        STDMETHOD_(ULONG, AddRef)() override { return 1; }
        STDMETHOD_(ULONG, Release)() override { return 1; }
        // The screen's DC, not none: without a device the text services lay
        // out a new text against nothing, and a later drawing of the same
        // size repeats the previous text's layout.
        HDC TxGetDC() override { return ::GetDC(nullptr); }
        INT TxReleaseDC(HDC hDC) override { return ::ReleaseDC(nullptr, hDC); }
        WINBOOL TxShowScrollBar(INT, WINBOOL) override { return FALSE; }
        WINBOOL TxEnableScrollBar(INT, INT) override { return FALSE; }
        WINBOOL TxSetScrollRange(INT, LONG, INT, WINBOOL) override { return FALSE; }
        WINBOOL TxSetScrollPos(INT, INT, WINBOOL) override { return FALSE; }
        void TxInvalidateRect(LPCRECT, WINBOOL) override {}
        void TxViewChange(WINBOOL) override {}
        WINBOOL TxCreateCaret(HBITMAP, INT, INT) override { return FALSE; }
        WINBOOL TxShowCaret(WINBOOL) override { return FALSE; }
        WINBOOL TxSetCaretPos(INT, INT) override { return FALSE; }
        WINBOOL TxSetTimer(UINT, UINT) override { return FALSE; }
        void TxKillTimer(UINT) override {}
        void TxScrollWindowEx(INT, INT, LPCRECT, LPCRECT, HRGN, LPRECT, UINT) override {}
        void TxSetCapture(WINBOOL) override {}
        void TxSetFocus() override {}
        void TxSetCursor(HCURSOR, WINBOOL) override {}
        WINBOOL TxScreenToClient(LPPOINT) override { return FALSE; }
        WINBOOL TxClientToScreen(LPPOINT) override { return FALSE; }
        HRESULT TxActivate(LONG*) override { return E_FAIL; }
        HRESULT TxDeactivate(LONG) override { return E_FAIL; }
        HRESULT TxGetClientRect(LPRECT) override { return E_FAIL; }
        HRESULT TxGetViewInset(LPRECT prc) override;
        HRESULT TxGetCharFormat(const CHARFORMATW** ppCF) override;
        HRESULT TxGetParaFormat(const PARAFORMAT** ppPF) override;
        COLORREF TxGetSysColor(int nIndex) override { return ::GetSysColor(nIndex); }
        HRESULT TxGetBackStyle(TXTBACKSTYLE* pStyle) override;
        HRESULT TxGetMaxLength(DWORD* pLength) override;
        HRESULT TxGetScrollBars(DWORD* pdwScrollBar) override;
        HRESULT TxGetPasswordChar(TCHAR*) override { return S_FALSE; }
        HRESULT TxGetAcceleratorPos(LONG* pcp) override;
        HRESULT TxGetExtent(LPSIZEL) override { return E_NOTIMPL; }
        HRESULT OnTxCharFormatChange(const CHARFORMATW*) override { return E_FAIL; }
        HRESULT OnTxParaFormatChange(const PARAFORMAT*) override { return E_FAIL; }
        HRESULT TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) override;
        HRESULT TxNotify(DWORD iNotify, void* pv) override;
        HIMC TxImmGetContext() override { return nullptr; }
        void TxImmReleaseContext(HIMC) override {}
        HRESULT TxGetSelectionBarWidth(LONG* pWidth) override;

    private:
        CXTPRichTextRenderer* m_pOwner;
    };

    TextHost m_xTextHost{this};

protected:
    DECLARE_INTERFACE_MAP()

private:
    // Draws at the trial width (height 1) and returns the size the text
    // services asked for.
    CSize Trial(CDC* pDC, int nWidth);
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    ITextServices* m_pTextServices = nullptr;
    CHARFORMATW m_charFormat = {};
    PARAFORMAT m_paraFormat = {};
    HMODULE m_hModule = nullptr;
    CSize m_szRequested;
};

// The rich-edit library for edit windows, loaded once per process:
// "RICHED20.DLL" with class "RichEdit20A", else "RICHED32.DLL" with "RICHEDIT".
class CXTPRichEditLibrary
{
public:
    CXTPRichEditLibrary();
    CXTPRichEditLibrary(const CXTPRichEditLibrary&) = delete;
    CXTPRichEditLibrary& operator=(const CXTPRichEditLibrary&) = delete;

    HMODULE m_hModule = nullptr;
    CString m_strClassName;
    BOOL m_bVersion2 = FALSE;
};

CXTPRichEditLibrary* GetRichEditLibrary();
