/*
 * Lays out and paints rich text without a window by hosting the text services of RICHED20.dll. The
 * constructor builds default character and paragraph formats from the system message font and
 * creates the services with the nested TextHost as their host. The services call back into
 * TextHost for those formats and for notifications. SetText streams text in, Draw paints it into a
 * device context, and MeasureText draws trial layouts and reads the size the services request,
 * which TxNotify stores in m_szRequested.
 */
#include "CXTPRichTextRenderer.h"

#include "CDC.h"

#include <algorithm>
#include <cstring>

namespace {

const IID kIIDTextServices = {0x8D33F740, 0xCF58, 0x11CE, {0xA8, 0x9D, 0x00, 0xAA, 0x00, 0x6C, 0xAD, 0xC5}};
const IID kIIDTextHost = {0x13E670F4, 0x1A5A, 0x11CF, {0xAB, 0xEB, 0x00, 0xAA, 0x00, 0xB6, 0x5E, 0xA1}};

// Reads the text being streamed in, as many bytes as asked at a time.
struct StreamSource
{
    LPCSTR lpszText;
    LONG nLength;
    LONG nPosition;
};

// Copies at most what is left and advances; returning 0 reports success, and a read of 0 bytes
// ends the stream, so a 10-byte text read 4 at a time gives 4, 4, 2 and 0.
DWORD CALLBACK ReadStream(DWORD_PTR dwCookie, LPBYTE pBuffer, LONG nCount, LONG* pnRead)
{
    auto* pSource = reinterpret_cast<StreamSource*>(dwCookie);
    LONG nRead = std::min(nCount, pSource->nLength - pSource->nPosition);
    std::memcpy(pBuffer, pSource->lpszText + pSource->nPosition, static_cast<size_t>(nRead));
    pSource->nPosition += nRead;
    *pnRead = nRead;
    return 0;
}

LONG PointsToTwips(const LOGFONTA& lf)
{
    HDC hDC = ::GetDC(nullptr);
    // lfHeight is a negative pixel height; scaling by 1440 per logical inch gives twips and the
    // minus makes them positive: -12 at 96 dots per inch gives 180.
    LONG nTwips = -::MulDiv(lf.lfHeight, 1440, ::GetDeviceCaps(hDC, LOGPIXELSY));
    ::ReleaseDC(nullptr, hDC);
    return nTwips;
}

} // namespace

BEGIN_INTERFACE_MAP(CXTPRichTextRenderer, CCmdTarget)
    INTERFACE_PART(CXTPRichTextRenderer, kIIDTextHost, m_xTextHost)
END_INTERFACE_MAP()

CXTPRichTextRenderer::CXTPRichTextRenderer()
{
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    m_charFormat.cbSize = sizeof(m_charFormat);
    m_charFormat.dwMask = 0xE800000F;  // bold, italic, underline, strike-out, charset, face, colour, size
    m_charFormat.yHeight = PointsToTwips(ncm.lfMessageFont);
    m_charFormat.crTextColor = ::GetSysColor(COLOR_BTNTEXT);
    ::MultiByteToWideChar(CP_ACP, 0, ncm.lfMessageFont.lfFaceName, -1, m_charFormat.szFaceName, LF_FACESIZE);
    // The conversion can fill the whole array, so the last character is forced to end the name.
    m_charFormat.szFaceName[LF_FACESIZE - 1] = 0;
    m_paraFormat.cbSize = sizeof(m_paraFormat);
    m_paraFormat.dwMask = 0x8001003F;
    m_paraFormat.wAlignment = PFA_LEFT;

    m_hModule = ::LoadLibraryA("RICHED20.dll");
    auto pfnCreate = reinterpret_cast<PCreateTextServices>(
        reinterpret_cast<void (*)()>(m_hModule ? ::GetProcAddress(m_hModule, "CreateTextServices") : nullptr));
    IUnknown* pUnknown = nullptr;
    // Only the text services interface is kept; the reference held through the IUnknown is
    // released right after.
    if (pfnCreate && SUCCEEDED(pfnCreate(nullptr, &m_xTextHost, &pUnknown)) && pUnknown)
    {
        pUnknown->QueryInterface(kIIDTextServices, reinterpret_cast<void**>(&m_pTextServices));
        pUnknown->Release();
    }
}

CXTPRichTextRenderer::~CXTPRichTextRenderer()
{
    // The interface is released before the library that implements it is freed.
    if (m_pTextServices)
        m_pTextServices->Release();
    if (m_hModule)
        ::FreeLibrary(m_hModule);
}

LRESULT CXTPRichTextRenderer::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (m_pTextServices)
        m_pTextServices->TxSendMessage(message, wParam, lParam, &lResult);
    return lResult;
}

void CXTPRichTextRenderer::SetCharFormat(const CHARFORMATW* pCharFormat)
{
    // The copy is what TxGetCharFormat hands back, so host and message agree; wParam 0 makes it
    // the default format.
    m_charFormat = *pCharFormat;
    Send(EM_SETCHARFORMAT, 0, reinterpret_cast<LPARAM>(&m_charFormat));
}

int CXTPRichTextRenderer::SetText(LPCSTR lpszText)
{
    if (!m_pTextServices)
        return 0;
    if (!lpszText || !*lpszText)
    {
        m_pTextServices->TxSetText(L"");
        return 0;
    }
    StreamSource source = {lpszText, static_cast<LONG>(std::strlen(lpszText)), 0};
    EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(&source), 0, &ReadStream};
    int nRead = static_cast<int>(Send(EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream)));
    // A read of nothing means the text was not taken as RTF; the source is rewound and the same
    // bytes go in as plain text.
    if (nRead <= 0)
    {
        source.nPosition = 0;
        nRead = static_cast<int>(Send(EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&stream)));
    }
    return nRead;
}

CSize CXTPRichTextRenderer::Trial(CDC* pDC, int nWidth)
{
    // Cleared first, so a width that brings no notification reports 0 by 0.
    m_szRequested = CSize(0, 0);
    Draw(pDC, CRect(0, 0, nWidth, 1));
    Send(EM_REQUESTRESIZE);  // the size needed at this width, through TxNotify
    return m_szRequested;
}

CSize CXTPRichTextRenderer::MeasureText(CDC* pDC, int nMaxWidth)
{
    if (!m_pTextServices)
        return CSize(0, 0);
    // Resize requests reach TxNotify only with this event mask set.
    Send(EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE);
    // The height at the full width is the target; the search looks for a narrower width whose
    // layout is no taller.
    LONG nHeight = Trial(pDC, nMaxWidth).cy;
    int nLow = 0;
    int nHigh = 2 * nMaxWidth;
    BOOL bLastTooHigh = FALSE;
    while (nLow < nHigh)
    {
        int nTrial = (nLow + nHigh) / 2;
        // A taller layout means the width is too narrow, so the search moves above it, otherwise
        // below; for nMaxWidth 100 the first trial is 100, which matches the target and sets nHigh
        // to 99.
        bLastTooHigh = Trial(pDC, nTrial).cy > nHeight;
        if (bLastTooHigh)
            nLow = nTrial + 1;
        else
            nHigh = nTrial - 1;
    }
    // After a trial that was too tall, m_szRequested holds that trial's size, so the width just
    // above the final range is measured again.
    if (bLastTooHigh)
        Trial(pDC, nHigh + 1);
    return m_szRequested;
}

void CXTPRichTextRenderer::Draw(CDC* pDC, const RECT& rc)
{
    if (!m_pTextServices || !pDC)
        return;
    RECTL rcBounds = {rc.left, rc.top, rc.right, rc.bottom};
    m_pTextServices->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, pDC->GetSafeHdc(), nullptr, &rcBounds, nullptr,
                            nullptr, nullptr, 0, TXTVIEW_INACTIVE);
}

STDMETHODIMP CXTPRichTextRenderer::TextHost::QueryInterface(REFIID riid, void** ppvObject)
{
    // Answers through the owner's interface map, which exposes this host under the text host IID.
    HRESULT hr = m_pOwner->ExternalQueryInterface(riid, ppvObject);
    return hr;
}

HRESULT CXTPRichTextRenderer::TextHost::TxGetViewInset(LPRECT prc)
{
    ::SetRectEmpty(prc);
    return S_OK;
}

HRESULT CXTPRichTextRenderer::TextHost::TxGetCharFormat(const CHARFORMATW** ppCF)
{
    *ppCF = &m_pOwner->m_charFormat;
    return S_OK;
}

HRESULT CXTPRichTextRenderer::TextHost::TxGetParaFormat(const PARAFORMAT** ppPF)
{
    *ppPF = &m_pOwner->m_paraFormat;
    return S_OK;
}

HRESULT CXTPRichTextRenderer::TextHost::TxGetBackStyle(TXTBACKSTYLE* pStyle)
{
    *pStyle = TXTBACK_TRANSPARENT;
    return S_OK;
}

HRESULT CXTPRichTextRenderer::TextHost::TxGetMaxLength(DWORD* pLength)
{
    *pLength = 0x1000000;
    return S_OK;
}

HRESULT CXTPRichTextRenderer::TextHost::TxGetScrollBars(DWORD* pdwScrollBar)
{
    *pdwScrollBar = 0;
    return S_OK;
}

HRESULT CXTPRichTextRenderer::TextHost::TxGetAcceleratorPos(LONG* pcp)
{
    *pcp = -1;
    return S_OK;
}

HRESULT CXTPRichTextRenderer::TextHost::TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits)
{
    *pdwBits = dwMask & (TXTBIT_RICHTEXT | TXTBIT_MULTILINE | TXTBIT_WORDWRAP);
    return S_OK;
}

HRESULT CXTPRichTextRenderer::TextHost::TxNotify(DWORD iNotify, void* pv)
{
    if (iNotify == EN_REQUESTRESIZE && pv)
    {
        const RECT& rc = static_cast<REQRESIZE*>(pv)->rc;
        // Only resize requests are kept, as the width and height of the requested rectangle, for
        // Trial to return.
        m_pOwner->m_szRequested = CSize(rc.right - rc.left, rc.bottom - rc.top);
    }
    return S_OK;
}

HRESULT CXTPRichTextRenderer::TextHost::TxGetSelectionBarWidth(LONG* pWidth)
{
    *pWidth = 0;
    return S_OK;
}

CXTPRichEditLibrary::CXTPRichEditLibrary()
{
    m_hModule = ::LoadLibraryA("RICHED20.DLL");
    if (m_hModule)
    {
        // The class name matches the library loaded: RichEdit20A for RICHED20, RICHEDIT for
        // RICHED32, set even when that second load fails.
        m_strClassName = "RichEdit20A";
        m_bVersion2 = TRUE;
        return;
    }
    m_hModule = ::LoadLibraryA("RICHED32.DLL");
    m_strClassName = "RICHEDIT";
}

CXTPRichEditLibrary* GetRichEditLibrary()
{
    // Only the class name goes at exit; the library stays loaded.
    static CXTPRichEditLibrary s_library;
    return &s_library;
}
