/*
 * Loads the look's INI text and images from a resource module and answers lookups on them.
 * SetHandle picks the module, locates the UTF-16 INI resource and keeps pointers into its locked
 * memory. GetValue scans that text afresh on each call, line by line, and GetColor and
 * GetImageResourceName build on it. GetImage loads images through LoadImage on first request,
 * gives them the shared lock and keeps them in a name-keyed cache, which SetHandle and the
 * destructor empty. The lock guards module changes and the cache.
 */
#include "CXTPOffice2007Resources.h"

#include "CModuleState.h"
#include "CXTPOffice2007Image.h"
#include "XTPBitmapFunctions.h"

#include <cstdio>

namespace {

// One line of the INI text: converted to 8-bit text, trimmed, cut at ';'
// and upper-cased.
CString IniLine(const WCHAR* pszStart, const WCHAR* pszEnd)
{
    CString strLine;
    int nLength = static_cast<int>(pszEnd - pszStart);
    if (nLength > 0)
    {
        // The first call measures the bytes the text needs in the ANSI code page, and the second
        // converts into a buffer of that size. A line of zero length skips both calls.
        int nBytes = ::WideCharToMultiByte(CP_ACP, 0, pszStart, nLength, nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<size_t>(nBytes), '\0');
        ::WideCharToMultiByte(CP_ACP, 0, pszStart, nLength, &text[0], nBytes, nullptr, nullptr);
        strLine = text.c_str();
    }
    // Trimming happens both before and after cutting at the comment, so '  KEY = 1 ; note' ends as
    // 'KEY = 1'.
    strLine.Trim();
    int nComment = strLine.Find(';');
    if (nComment >= 0)
        strLine = strLine.Left(nComment);
    strLine.Trim();
    strLine.MakeUpper();
    return strLine;
}

// A name given as text is valid only during the enumeration, so the
// resource is found inside it.
BOOL CALLBACK FirstTextFileProc(HMODULE hModule, LPCSTR lpszType, LPSTR lpszName, LONG_PTR lParam)
{
    *reinterpret_cast<HRSRC*>(lParam) = ::FindResourceA(hModule, lpszName, lpszType);
    // Returning FALSE stops the enumeration after the first name, so the first TEXTFILE in the
    // module is the one taken.
    return FALSE;
}

} // namespace

CXTPOffice2007Resources::CXTPOffice2007Resources()
{
    // Sizes the image cache's hash table while the map is still empty.
    m_mapImages.InitHashTable(199);
    // Starts on the application's own module, not owned, with the default INI name.
    SetHandle(AfxGetInstanceHandle(), nullptr, FALSE);
}

CXTPOffice2007Resources::~CXTPOffice2007Resources()
{
    // Images are released before the module is freed.
    RemoveImages();
    if (m_bOwnsModule && m_hModule)
        ::FreeLibrary(m_hModule);
}

BOOL CXTPOffice2007Resources::SetHandle(HMODULE hModule, LPCTSTR lpszIniName, BOOL bOwnsModule)
{
    CXTPLockGuard lock(m_lock);
    // The previous module is freed only when it was owned and differs from the new one, so passing
    // the same handle again keeps it loaded.
    if (m_bOwnsModule && m_hModule && m_hModule != hModule)
        ::FreeLibrary(m_hModule);
    m_hModule = hModule;
    m_bOwnsModule = bOwnsModule;
    m_pszIniStart = m_pszIniEnd = nullptr;
    // Cached images came from the old module, so the cache is emptied even when the new handle is
    // null.
    RemoveImages();
    if (!hModule)
        return FALSE;

    // '.' is replaced in both the given and the default name; for example, 'blue.ini' is looked up
    // as 'blue_ini'.
    CString strName = lpszIniName ? lpszIniName : "OFFICE2007BLUE_INI";
    strName.Replace('.', '_');
    HRSRC hResource = ::FindResourceA(hModule, strName, "TEXTFILE");
    // The first TEXTFILE is a fallback for the default name only; an explicit name that is not
    // found fails.
    if (!hResource && !lpszIniName)
        ::EnumResourceNamesA(hModule, "TEXTFILE", FirstTextFileProc, reinterpret_cast<LONG_PTR>(&hResource));
    if (!hResource)
        return FALSE;
    auto pText = static_cast<const WCHAR*>(::LockResource(::LoadResource(hModule, hResource)));
    if (!pText)
        return FALSE;
    m_pszIniStart = pText;
    // The resource size is in bytes, so dividing by the WCHAR size gives the end pointer, and an
    // odd last byte is dropped.
    m_pszIniEnd = pText + ::SizeofResource(hModule, hResource) / sizeof(WCHAR);
    return TRUE;
}

CString CXTPOffice2007Resources::GetValue(LPCTSTR lpszSection, LPCTSTR lpszKey) const
{
    CString strSection = lpszSection, strKey = lpszKey;
    strSection.MakeUpper();
    strKey.MakeUpper();
    bool bInSection = false;
    // Scanning from a null start does nothing, so without INI text every value comes back empty.
    const WCHAR* pszLine = m_pszIniStart;
    for (const WCHAR* p = m_pszIniStart; p && p < m_pszIniEnd; ++p)
    {
        // Only CR ends a line. An LF right after it is skipped, and text after the last CR is
        // never read.
        if (*p != L'\r')
            continue;
        CString strLine = IniLine(pszLine, p);
        pszLine = p + 1;
        if (pszLine < m_pszIniEnd && *pszLine == L'\n')
            ++pszLine;
        if (strLine.IsEmpty())
            continue;
        if (strLine[0] == '[')
        {
            // Reaching the next header after the wanted section ends the search, so only the first
            // section of that name is searched.
            if (bInSection)
                break;
            // The first and last characters are dropped, so '[COLORS]' compares as 'COLORS'.
            bInSection = strLine.Mid(1, strLine.GetLength() - 2) == strSection;
            continue;
        }
        int nEquals = strLine.Find('=');
        if (!bInSection || nEquals < 0)
            continue;
        CString strLineKey = strLine.Left(nEquals);
        strLineKey.Trim();
        // The first matching key wins. Its value comes back trimmed and, like the whole line, in
        // upper case.
        if (!strLineKey.IsEmpty() && strLineKey == strKey)
        {
            CString strValue = strLine.Mid(nEquals + 1);
            return strValue.Trim();
        }
    }
    return CString();
}

COLORREF CXTPOffice2007Resources::GetColor(LPCTSTR lpszSection, LPCTSTR lpszKey) const
{
    CString strValue = GetValue(lpszSection, lpszKey);
    if (strValue.IsEmpty())
        return static_cast<COLORREF>(-1);
    int r = 0, g = 0, b = 0;
    // %i accepts decimal, 0x hex and leading-0 octal. Missing numbers stay 0 and each is cut to
    // its low 8 bits, so '255 128' gives red 255, green 128 and blue 0. The result is always below
    // 0x1000000, so it never equals -1.
    std::sscanf(strValue, "%i %i %i", &r, &g, &b);
    return RGB(r & 0xFF, g & 0xFF, b & 0xFF);
}

COLORREF CXTPOffice2007Resources::GetColor(LPCTSTR lpszSection, LPCTSTR lpszKey, COLORREF clrDefault) const
{
    COLORREF clr = GetColor(lpszSection, lpszKey);
    return clr == static_cast<COLORREF>(-1) ? clrDefault : clr;
}

CString CXTPOffice2007Resources::GetImageResourceName(LPCTSTR lpszName) const
{
    CString strName = GetValue("Images", lpszName);
    // Without an Images entry, the name itself is used; for example, 'Button.png' becomes
    // 'Button_png'.
    if (strName.IsEmpty())
        strName = lpszName;
    strName.Replace('.', '_');
    strName.Replace('\\', '_');
    return strName;
}

CXTPOffice2007Image* CXTPOffice2007Resources::LoadImage(LPCTSTR lpszName)
{
    BOOL bAlpha = FALSE;
    // The image is not cached and gets no lock, so it draws nothing until SetLock is called on it.
    HBITMAP hBitmap = LoadBitmapOrPngFromModule(m_hModule, GetImageResourceName(lpszName), &bAlpha);
    if (!hBitmap)
        return nullptr;
    auto pImage = new CXTPOffice2007Image;
    pImage->SetBitmap(hBitmap, bAlpha);
    return pImage;
}

CXTPOffice2007Image* CXTPOffice2007Resources::GetImage(LPCTSTR lpszName)
{
    CXTPLockGuard lock(m_lock);
    // A missing module or an empty name gives null before the cache is consulted.
    if (!m_hModule || !lpszName || !*lpszName)
        return nullptr;
    CXTPOffice2007Image* pImage = nullptr;
    if (m_mapImages.Lookup(lpszName, pImage))
        return pImage;
    pImage = LoadImage(lpszName);
    // Failed loads are not cached, so each later request tries again. A cached image shares this
    // object's lock, so its drawing and changes to the cache exclude each other.
    if (pImage)
    {
        pImage->SetLock(m_lock);
        m_mapImages.SetAt(lpszName, pImage);
    }
    return pImage;
}

void CXTPOffice2007Resources::RemoveImages()
{
    POSITION pos = m_mapImages.GetStartPosition();
    while (pos)
    {
        CString strName;
        CXTPOffice2007Image* pImage;
        m_mapImages.GetNextAssoc(pos, strName, pImage);
        // Drops the cache's reference to each image before the map is emptied.
        pImage->InternalRelease();
    }
    m_mapImages.RemoveAll();
}

CXTPOffice2007Resources* GetOffice2007Resources()
{
    // Created on the first call and destroyed at process exit.
    static CXTPOffice2007Resources s_resources;
    return &s_resources;
}
