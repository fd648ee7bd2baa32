#pragma once

#include "CMap.h"
#include "CString.h"
#include "CXTPCriticalSection.h"

class CXTPOffice2007Image;

// The colours and images of the Office 2007 look, read from a resource
// module: a UTF-16 INI text (resource type "TEXTFILE") names the colours of
// every element and maps image names to bitmap or PNG resources of the same
// module. Without the INI text every query answers empty, -1 or null and
// users fall back to system colours.
//
// INI lines end with CR (a last line without one is not read), are trimmed,
// cut at ';' and compared in upper case; "[NAME]" starts a section and
// other lines are "KEY = VALUE".
class CXTPOffice2007Resources
{
public:
    // Loads from the application's own module.
    CXTPOffice2007Resources();
    virtual ~CXTPOffice2007Resources();
    CXTPOffice2007Resources(const CXTPOffice2007Resources&) = delete;
    CXTPOffice2007Resources& operator=(const CXTPOffice2007Resources&) = delete;

    // Takes the module (freed when owned), empties the image cache and
    // finds the INI text: lpszIniName with '.' as '_', else
    // "OFFICE2007BLUE_INI", else the module's first "TEXTFILE".
    BOOL SetHandle(HMODULE hModule, LPCTSTR lpszIniName = nullptr, BOOL bOwnsModule = FALSE);
    BOOL IsLoaded() const { return m_pszIniStart != nullptr; }

    // Upper-case value of the key in the section, empty when absent.
    CString GetValue(LPCTSTR lpszSection, LPCTSTR lpszKey) const;
    // "%i %i %i" red, green, blue; -1 (or the default) when absent.
    COLORREF GetColor(LPCTSTR lpszSection, LPCTSTR lpszKey) const;
    COLORREF GetColor(LPCTSTR lpszSection, LPCTSTR lpszKey, COLORREF clrDefault) const;
    // The "Images" entry of the name (or the name), '.' and '\' as '_'.
    CString GetImageResourceName(LPCTSTR lpszName) const;
    // A new image the caller releases; null when it cannot be loaded.
    CXTPOffice2007Image* LoadImage(LPCTSTR lpszName);
    // The cached image (loaded on first request); the cache keeps it.
    CXTPOffice2007Image* GetImage(LPCTSTR lpszName);

private:
    void RemoveImages();

    HMODULE m_hModule = nullptr;
    const WCHAR* m_pszIniStart = nullptr;
    const WCHAR* m_pszIniEnd = nullptr;
    BOOL m_bOwnsModule = FALSE;
    CXTPCriticalSection m_lock;
    CMap<CString, LPCTSTR, CXTPOffice2007Image*, CXTPOffice2007Image*> m_mapImages;
};

CXTPOffice2007Resources* GetOffice2007Resources();
