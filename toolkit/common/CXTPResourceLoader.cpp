/*
 * Loads toolkit resources from an optional process-wide resource module before the application's
 * resources. Most loads go through LoadModuleFirst, which makes the resource module the module
 * state's resource handle for one attempt and then tries again with the handle restored. Dialogs
 * and HTML pick a single module with FindModuleFirst and load the raw resource from it.
 * UpdateLanguage walks every type, name and language of a module through three enumeration
 * callbacks that share one LANGID through lParam.
 */
#include "CXTPResourceLoader.h"

#include "CGdiObject.h"
#include "CMenu.h"
#include "CModuleState.h"

#include <cstring>

namespace {

// One value for the whole process, unlike the process-local loader below.
HMODULE g_hResourceModule = nullptr;
CProcessLocal<CXTPResourceLoader> g_resourceLoader;

const LANGID kLanguageUsEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
LPCTSTR const kTypeHtml = MAKEINTRESOURCEA(23);

// The resource module, when it is set and holds the resource.
HMODULE ModuleHolding(LPCTSTR lpszName, LPCTSTR lpszType)
{
    // FindResourceA serves only as a test of presence; the caller loads the resource itself.
    if (g_hResourceModule && ::FindResourceA(g_hResourceModule, lpszName, lpszType))
        return g_hResourceModule;
    return nullptr;
}

// Runs load with the resource module current when it holds the resource;
// when that fails, or it does not hold it, runs load against the
// application's resources.
template <class LOAD>
auto LoadModuleFirst(LPCTSTR lpszName, LPCTSTR lpszType, LOAD load) -> decltype(load())
{
    if (ModuleHolding(lpszName, lpszType))
    {
        // The switch lives only inside this block, so the fallback below runs with the previous
        // handle back; a module that holds the resource but fails to load it costs a second
        // attempt.
        CXTPResourceHandleSwitch resourceSwitch;
        if (auto result = load())
            return result;
    }
    return load();
}

// The module to load a raw resource from, and the resource.
HRSRC FindModuleFirst(LPCTSTR lpszName, LPCTSTR lpszType, HMODULE* phModule)
{
    *phModule = ModuleHolding(lpszName, lpszType);
    // When the resource module lacks the resource, the application's resource handle is searched
    // instead; once a module is chosen there is no fallback.
    if (!*phModule)
        *phModule = AfxGetResourceHandle();
    return *phModule ? ::FindResourceA(*phModule, lpszName, lpszType) : nullptr;
}

// The enumerations carry the language found so far (0: none) in lParam and
// stop at the first language other than US English.
bool KeepSearching(LONG_PTR lParam)
{
    LANGID wLanguage = *reinterpret_cast<LANGID*>(lParam);
    return wLanguage == 0 || wLanguage == kLanguageUsEnglish;
}

BOOL CALLBACK EnumLanguage(HMODULE, LPCSTR, LPCSTR, WORD wLanguage, LONG_PTR lParam)
{
    // Language-neutral entries are skipped; otherwise the language is recorded and the walk goes
    // on only for US English, so neutral, US English, then German ends with German held.
    if (wLanguage == 0)
        return TRUE;
    *reinterpret_cast<LANGID*>(lParam) = wLanguage;
    return wLanguage == kLanguageUsEnglish;
}

BOOL CALLBACK EnumName(HMODULE hModule, LPCSTR lpszType, LPSTR lpszName, LONG_PTR lParam)
{
    ::EnumResourceLanguagesA(hModule, lpszType, lpszName, EnumLanguage, lParam);
    // Stops this walk, and through EnumType the walk over types, once a language other than US
    // English is held.
    return KeepSearching(lParam);
}

BOOL CALLBACK EnumType(HMODULE hModule, LPSTR lpszType, LONG_PTR lParam)
{
    ::EnumResourceNamesA(hModule, lpszType, EnumName, lParam);
    return KeepSearching(lParam);
}

} // namespace

CXTPResourceLoader::~CXTPResourceLoader()
{
    Close();
}

void CXTPResourceLoader::SetResourceModule(HMODULE hModule)
{
    g_hResourceModule = hModule;
}

HMODULE CXTPResourceLoader::GetResourceModule()
{
    return g_hResourceModule;
}

BOOL CXTPResourceLoader::LoadString(CString& strText, UINT nID)
{
    // Strings are stored in blocks of 16 named nID / 16 + 1, so ID 100 is looked for in block 7.
    return LoadModuleFirst(MAKEINTRESOURCEA((nID >> 4) + 1), RT_STRING, [&] { return strText.LoadString(nID); });
}

BOOL CXTPResourceLoader::LoadMenu(CMenu* pMenu, UINT nID)
{
    return LoadModuleFirst(MAKEINTRESOURCEA(nID), RT_MENU, [&] {
        // The lambda reads the resource handle when it runs, so it sees the one the switch set.
        return pMenu->Attach(::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nID)));
    });
}

BOOL CXTPResourceLoader::LoadBitmap(CBitmap* pBitmap, UINT nID)
{
    return LoadModuleFirst(MAKEINTRESOURCEA(nID), RT_BITMAP, [&] {
        return pBitmap->Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nID)));
    });
}

HCURSOR CXTPResourceLoader::LoadCursor(UINT nID)
{
    return LoadModuleFirst(MAKEINTRESOURCEA(nID), RT_GROUP_CURSOR,
                           [&] { return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nID)); });
}

HGLOBAL CXTPResourceLoader::LoadDialogResource(LPCTSTR lpszName)
{
    HMODULE hModule = nullptr;
    HRSRC hResource = FindModuleFirst(lpszName, RT_DIALOG, &hModule);
    return hResource ? ::LoadResource(hModule, hResource) : nullptr;
}

const void* CXTPResourceLoader::LoadDialogTemplate(UINT nID)
{
    HGLOBAL hTemplate = LoadDialogResource(MAKEINTRESOURCEA(nID));
    return hTemplate ? ::LockResource(hTemplate) : nullptr;
}

BOOL CXTPResourceLoader::LoadHTML(CString* pText, UINT nID)
{
    if (!pText)
        return FALSE;
    pText->Empty();
    HMODULE hModule = nullptr;
    HRSRC hResource = FindModuleFirst(MAKEINTRESOURCEA(nID), kTypeHtml, &hModule);
    DWORD dwSize = hResource ? ::SizeofResource(hModule, hResource) : 0;
    // A zero-size resource is not loaded and gives FALSE like a missing one; the text is then
    // built from exactly dwSize bytes, with no terminator needed in the resource.
    HGLOBAL hData = dwSize ? ::LoadResource(hModule, hResource) : nullptr;
    const void* pData = hData ? ::LockResource(hData) : nullptr;
    if (!pData)
        return FALSE;
    *pText = CString(static_cast<LPCTSTR>(pData), static_cast<int>(dwSize));
    return TRUE;
}

HICON CXTPResourceLoader::LoadIcon(UINT nID, int cx, int cy)
{
    return LoadIcon(MAKEINTRESOURCEA(nID), cx, cy);
}

HICON CXTPResourceLoader::LoadIcon(LPCTSTR lpszName, int cx, int cy)
{
    // Icons are found by their group: the group's name is the one callers know.
    return LoadModuleFirst(lpszName, RT_GROUP_ICON, [&] {
        return static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), lpszName, IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR));
    });
}

HICON CXTPResourceLoader::CreateIconFromResource(HINSTANCE hModule, LPCTSTR lpszName, int cx, int cy)
{
    HRSRC hGroup = ::FindResourceA(hModule, lpszName, RT_GROUP_ICON);
    HGLOBAL hGroupData = hGroup ? ::LoadResource(hModule, hGroup) : nullptr;
    BYTE* pDirectory = hGroupData ? static_cast<BYTE*>(::LockResource(hGroupData)) : nullptr;
    if (!pDirectory)
        return nullptr;
    // TRUE asks for an icon rather than a cursor; the result is the ID of the group's image
    // closest to cx by cy, or 0 when there is none.
    int nIconId = ::LookupIconIdFromDirectoryEx(pDirectory, TRUE, cx, cy, 0);
    HRSRC hIcon = nIconId ? ::FindResourceA(hModule, MAKEINTRESOURCEA(nIconId), RT_ICON) : nullptr;
    HGLOBAL hIconData = hIcon ? ::LoadResource(hModule, hIcon) : nullptr;
    BYTE* pBits = hIconData ? static_cast<BYTE*>(::LockResource(hIconData)) : nullptr;
    if (!pBits)
        return nullptr;
    return ::CreateIconFromResourceEx(pBits, ::SizeofResource(hModule, hIcon), TRUE, 0x30000, cx, cy, 0);
}

void CXTPResourceLoader::Close()
{
    // Clearing the handle makes a second call, such as the destructor's, do nothing.
    if (m_hOwnModule)
        ::FreeLibrary(m_hOwnModule);
    m_hOwnModule = nullptr;
}

LANGID CXTPResourceLoader::GetLanguage() const
{
    return m_wLanguage;
}

LANGID CXTPResourceLoader::UpdateLanguage()
{
    LANGID wLanguage = 0;
    HMODULE hModule = g_hResourceModule ? g_hResourceModule : ::GetModuleHandleA(nullptr);
    ::EnumResourceTypesA(hModule, EnumType, reinterpret_cast<LONG_PTR>(&wLanguage));
    // Finding nothing, or only language-neutral resources, gives US English.
    m_wLanguage = wLanguage ? wLanguage : kLanguageUsEnglish;
    return m_wLanguage;
}

CXTPResourceHandleSwitch::CXTPResourceHandleSwitch()
{
    // Makes sure the process-local loader exists before the handle is switched.
    GetResourceLoader();
    if (!g_hResourceModule)
        return;
    m_hPrevious = AfxGetResourceHandle();
    AfxSetResourceHandle(g_hResourceModule);
    m_bSwitched = TRUE;
}

void CXTPResourceHandleSwitch::Restore()
{
    if (m_bSwitched)
        AfxSetResourceHandle(m_hPrevious);
    // With the flag cleared, a later call, such as the destructor's after an explicit Restore,
    // leaves the handle alone.
    m_bSwitched = FALSE;
    m_hPrevious = nullptr;
}

CXTPResourceLoader* GetResourceLoader()
{
    return g_resourceLoader.GetData();
}
