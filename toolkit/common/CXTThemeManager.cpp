/*
 * Keeps the shared style factories of the older XT controls and moves them between themes. The
 * process-local CXTThemeManager maps each factory class to one shared factory, and it chains every
 * constructed factory into a list through m_pNextFactory. Each factory owns one style and chains
 * its clients through m_pNextClient. Clients pick a factory with SetFactoryClass and get a style
 * lazily from GetStyle, while SwitchTheme replaces each shared factory's style and notifies its
 * clients. The destructors unlink in both directions, so neither list keeps a pointer to a deleted
 * object.
 */
#include "CXTThemeManager.h"

#include "CDC.h"
#include "CWnd.h"
#include "CXTPColorTable.h"

#include <vector>

IMPLEMENT_DYNCREATE(CXTThemeManagerStyleFactory, CObject)

namespace {

// The single manager of the process, reached only through GetThemeManager.
CProcessLocal<CXTThemeManager> s_themeManager;

} // namespace

CXTThemeManager* GetThemeManager()
{
    return s_themeManager.GetData();
}

// Every factory, shared or not, goes on the front of the current manager's list when it is built,
// so IsLiveFactory sees it until its destructor runs.
CXTThemeManagerStyleFactory::CXTThemeManagerStyleFactory() : m_pThemeManager(GetThemeManager())
{
    m_pNextFactory = m_pThemeManager->m_pFirstFactory;
    m_pThemeManager->m_pFirstFactory = this;
}

CXTThemeManagerStyleFactory::~CXTThemeManagerStyleFactory()
{
    // The factory owns its style.
    delete m_pStyle;
    // The manager this factory entered, which may be the one being destroyed.
    for (CXTThemeManagerStyleFactory** ppFactory = &m_pThemeManager->m_pFirstFactory; *ppFactory;
         ppFactory = &(*ppFactory)->m_pNextFactory)
    {
        if (*ppFactory == this)
        {
            *ppFactory = m_pNextFactory;
            break;
        }
    }
    // Clients outlive a shared factory at exit: they must not keep
    // pointing at it.
    for (CXTThemeManagerClient* pClient = m_pFirstClient; pClient;)
    {
        // The next client is read first, because m_pNextClient is cleared below and the walk would
        // otherwise stop.
        CXTThemeManagerClient* pNext = pClient->m_pNextClient;
        if (pClient->m_pSharedFactory == this)
            pClient->m_pSharedFactory = nullptr;
        if (pClient->m_pOwnFactory == this)
            pClient->m_pOwnFactory = nullptr;
        // Each link is cleared, so the detached chain leaves no client pointing at another through
        // this factory.
        pClient->m_pNextClient = nullptr;
        pClient = pNext;
    }
}

CXTThemeManagerStyle* CXTThemeManagerStyleFactory::CreateStyle(int)
{
    // The base factory makes no style, so GetStyle on a client that uses it yields null.
    return nullptr;
}

void CXTThemeManagerStyleFactory::UpdateStyleMetrics()
{
    if (m_pStyle)
        m_pStyle->UpdateMetrics();
}

void CXTThemeManagerStyleFactory::ReplaceStyle(CXTThemeManagerStyle* pStyle)
{
    // Passing null deletes the current style and leaves none, so the next GetStyle makes a new
    // one.
    delete m_pStyle;
    m_pStyle = pStyle;
    if (m_pStyle)
    {
        m_pStyle->m_pFactory = this;
        m_pStyle->UpdateMetrics();
    }
}

void CXTThemeManagerStyleFactory::AddClient(CXTThemeManagerClient* pClient)
{
    // New clients go on the front, so SwitchTheme calls the clients of a factory newest first.
    pClient->m_pNextClient = m_pFirstClient;
    m_pFirstClient = pClient;
}

void CXTThemeManagerStyleFactory::RemoveClient(CXTThemeManagerClient* pClient)
{
    // Walking the link pointers lets the head and a middle entry be removed by the same step; a
    // client not in the list is left as it is.
    for (CXTThemeManagerClient** ppClient = &m_pFirstClient; *ppClient; ppClient = &(*ppClient)->m_pNextClient)
    {
        if (*ppClient == pClient)
        {
            *ppClient = pClient->m_pNextClient;
            pClient->m_pNextClient = nullptr;
            return;
        }
    }
}

void CXTThemeManagerStyle::UpdateMetrics()
{
}

BOOL CXTThemeManagerStyle::CaptureParentBackground(CWnd* pWnd)
{
    HWND hParent = ::GetParent(pWnd->m_hWnd);
    if (!::IsWindow(hParent))
        return FALSE;
    // The previous snapshot is released before a new one is made.
    m_bmpBackground.DeleteObject();

    CRect rc;
    pWnd->GetWindowRect(&rc);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&rc), 2);
    HDC hParentDC = ::GetDC(hParent);
    CDC dcMem;
    // The copy is made only when both the memory DC and the bitmap are created; TRUE is returned
    // either way.
    if (dcMem.CreateCompatibleDC(CDC::FromHandle(hParentDC)) &&
        m_bmpBackground.Attach(::CreateCompatibleBitmap(hParentDC, rc.Width(), rc.Height())))
    {
        HGDIOBJ hOld = ::SelectObject(dcMem.m_hDC, m_bmpBackground.m_hObject);
        ::BitBlt(dcMem.m_hDC, 0, 0, rc.Width(), rc.Height(), hParentDC, rc.left, rc.top, SRCCOPY);
        ::SelectObject(dcMem.m_hDC, hOld);
    }
    ::ReleaseDC(hParent, hParentDC);
    return TRUE;
}

BOOL CXTThemeManagerStyle::PaintCapturedBackground(CDC* pDC, CWnd* pWnd)
{
    // Only transparent windows capture, and the short-circuit skips the capture for the others.
    if (!(pWnd->GetExStyle() & WS_EX_TRANSPARENT) || !CaptureParentBackground(pWnd))
        return FALSE;
    CRect rcClient;
    pWnd->GetClientRect(&rcClient);
    CDC dcMem;
    // The bitmap may be empty when the capture could not create it, and then nothing is drawn.
    if (dcMem.CreateCompatibleDC(pDC) && m_bmpBackground.m_hObject)
    {
        HGDIOBJ hOld = ::SelectObject(dcMem.m_hDC, m_bmpBackground.m_hObject);
        // The snapshot has the window's size and is drawn from the client origin, clipped to the
        // client's width and height.
        pDC->BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dcMem, 0, 0, SRCCOPY);
        ::SelectObject(dcMem.m_hDC, hOld);
    }
    return TRUE;
}

CXTThemeManagerClient::~CXTThemeManagerClient()
{
    // GetFactory prefers the client's own factory, so the client leaves whichever list that
    // factory holds.
    if (CXTThemeManagerStyleFactory* pFactory = GetFactory())
        pFactory->RemoveClient(this);
    // The own factory is deleted only when the client was marked as owning it.
    if (m_bOwnFactory)
        delete m_pOwnFactory;
}

CXTThemeManagerStyleFactory* CXTThemeManagerClient::CreateFactory()
{
    // Creates an object of the stored runtime class, or returns null when no class has been set.
    return m_pFactoryClass ? static_cast<CXTThemeManagerStyleFactory*>(m_pFactoryClass->CreateObject()) : nullptr;
}

void CXTThemeManagerClient::OnThemeChanged()
{
}

void CXTThemeManagerClient::SetFactoryClass(CRuntimeClass* pFactoryClass)
{
    // The client leaves the old shared factory's list before it joins the new one.
    if (m_pSharedFactory)
        m_pSharedFactory->RemoveClient(this);
    m_pFactoryClass = pFactoryClass;
    // A null class gives a null factory, so the client then has no shared factory.
    m_pSharedFactory = GetThemeManager()->GetSharedFactory(pFactoryClass);
    if (m_pSharedFactory)
        m_pSharedFactory->AddClient(this);
}

CXTThemeManagerStyle* CXTThemeManagerClient::GetStyle()
{
    CXTThemeManagerStyleFactory* pFactory = GetFactory();
    if (!pFactory)
        return nullptr;
    // The style is made for the current theme on first request; if CreateStyle returns null, every
    // later call tries again.
    if (!pFactory->GetStyle())
        pFactory->ReplaceStyle(pFactory->CreateStyle(GetThemeManager()->GetTheme()));
    return pFactory->GetStyle();
}

CXTThemeManager::~CXTThemeManager()
{
    // The factories are collected and the map is emptied before any deletion, so the map never
    // holds a deleted factory.
    std::vector<CXTThemeManagerStyleFactory*> factories;
    POSITION pos = m_mapFactories.GetStartPosition();
    while (pos)
    {
        CRuntimeClass* pClass;
        CXTThemeManagerStyleFactory* pFactory;
        m_mapFactories.GetNextAssoc(pos, pClass, pFactory);
        factories.push_back(pFactory);
    }
    m_mapFactories.RemoveAll();
    for (CXTThemeManagerStyleFactory* pFactory : factories)
        delete pFactory;
}

void CXTThemeManager::SwitchTheme(int nTheme)
{
    // Asking for the theme in force does nothing, which includes 0 on a fresh manager.
    if (nTheme == m_nTheme)
        return;
    m_nTheme = nTheme;
    // The colour table is refreshed before any style is rebuilt.
    RefreshColorTable();
    POSITION pos = m_mapFactories.GetStartPosition();
    while (pos)
    {
        CRuntimeClass* pClass;
        CXTThemeManagerStyleFactory* pFactory;
        m_mapFactories.GetNextAssoc(pos, pClass, pFactory);
        // Only the shared factories in the map switch; a client's own factory keeps its style.
        pFactory->ReplaceStyle(pFactory->CreateStyle(nTheme));
        for (CXTThemeManagerClient* pClient = pFactory->GetFirstClient(); pClient; pClient = pClient->GetNextClient())
            pClient->OnThemeChanged();
    }
}

CXTThemeManagerStyleFactory* CXTThemeManager::GetSharedFactory(CRuntimeClass* pFactoryClass)
{
    CXTThemeManagerStyleFactory* pFactory = nullptr;
    // A null class returns null, and a known class returns its existing factory.
    if (!pFactoryClass || m_mapFactories.Lookup(pFactoryClass, pFactory))
        return pFactory;
    pFactory = static_cast<CXTThemeManagerStyleFactory*>(pFactoryClass->CreateObject());
    // Only a factory that was created is entered, so a failed creation is tried again on the next
    // call.
    if (pFactory)
        m_mapFactories.SetAt(pFactoryClass, pFactory);
    return pFactory;
}

BOOL CXTThemeManager::IsLiveFactory(const CXTThemeManagerStyleFactory* pFactory) const
{
    // A linear walk of every constructed factory that has not yet been destroyed.
    for (const CXTThemeManagerStyleFactory* p = m_pFirstFactory; p; p = p->m_pNextFactory)
    {
        if (p == pFactory)
            return TRUE;
    }
    return FALSE;
}
