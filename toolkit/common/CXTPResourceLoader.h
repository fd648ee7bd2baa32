#pragma once

#include "CProcessLocal.h"
#include "CString.h"

class CBitmap;
class CMenu;

// Every toolkit string, menu, bitmap, cursor, icon, dialog template and HTML
// resource is loaded here. A load first tries the resource module (meant
// for translated toolkit resources) when one is set and holds the resource,
// and otherwise the application's resources (the module state's resource
// handle). Missing resources give FALSE or null; nothing is reported.
class CXTPResourceLoader : public CNoTrackObject
{
public:
    CXTPResourceLoader() = default;
    ~CXTPResourceLoader() override;

    // The process-wide resource module; null (the default) uses only the
    // application's resources.
    static void SetResourceModule(HMODULE hModule);
    static HMODULE GetResourceModule();

    // The text is left empty when neither module has the string.
    virtual BOOL LoadString(CString& strText, UINT nID);
    virtual BOOL LoadMenu(CMenu* pMenu, UINT nID);
    virtual BOOL LoadBitmap(CBitmap* pBitmap, UINT nID);
    virtual HCURSOR LoadCursor(UINT nID);
    // The locked template, or null.
    virtual const void* LoadDialogTemplate(UINT nID);
    virtual HGLOBAL LoadDialogResource(LPCTSTR lpszName);
    // The resource's bytes as text; FALSE (and an empty text) for a missing
    // or empty resource.
    virtual BOOL LoadHTML(CString* pText, UINT nID);
    virtual HICON LoadIcon(UINT nID, int cx, int cy);
    virtual HICON LoadIcon(LPCTSTR lpszName, int cx, int cy);
    // The image of the named icon group in hModule that best fits cx by cy.
    virtual HICON CreateIconFromResource(HINSTANCE hModule, LPCTSTR lpszName, int cx, int cy);
    // Frees a module the loader loaded itself.
    virtual void Close();
    virtual LANGID GetLanguage() const;
    // The first language other than US English found in the resource
    // module (the program's own when none is set); US English otherwise.
    virtual LANGID UpdateLanguage();

private:
    HMODULE m_hOwnModule = nullptr;
    LANGID m_wLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
};

// While alive, makes the resource module (when set) the module state's
// resource handle; puts the previous one back on every way out.
class CXTPResourceHandleSwitch
{
public:
    CXTPResourceHandleSwitch();
    ~CXTPResourceHandleSwitch() { Restore(); }
    CXTPResourceHandleSwitch(const CXTPResourceHandleSwitch&) = delete;
    CXTPResourceHandleSwitch& operator=(const CXTPResourceHandleSwitch&) = delete;

    void Restore();

private:
    BOOL m_bSwitched = FALSE;
    HINSTANCE m_hPrevious = nullptr;
};

// The process-local loader, made on first use and deleted at exit.
CXTPResourceLoader* GetResourceLoader();
