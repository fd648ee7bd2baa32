#pragma once

#include "CCmdTarget.h"
#include "CString.h"
#include "CXTPNotificationSource.h"

#include "CXTPSyntaxEditParseEngine.h"

// Events of the scheme registry.
enum XTPSyntaxEditRegistryEvent
{
    xtpEditOnSchemeReloaded = 10,   // wParam: the scheme's name; lParam: its schema, or null
    xtpEditOnThemeReloaded = 11,    // wParam: the theme's name; lParam: the theme, or null
    xtpEditOnConfigReloaded = 12
};

// The process-wide scheme registry, as the buffers call it. This one knows
// no schemes: it keeps its configuration path and publishes what it is told
// to, until the registry that reads the settings file takes its place
// behind the same operations.
class CXTPSyntaxEditSchemeRegistry : public CCmdTarget
{
public:
    CXTPSyntaxEditSchemeRegistry();
    ~CXTPSyntaxEditSchemeRegistry() override;

    // The schema that serves the file name (its extension), with a
    // reference for the caller (another thread may replace it meanwhile);
    // null when none.
    virtual CXTPSyntaxEditTextSchema* FindScheme(LPCTSTR lpszFileName);
    virtual CString GetConfigFile() const { return m_strConfigFile; }
    virtual BOOL SetConfigFile(LPCTSTR lpszPath);
    // TRUE when the theme of that name colours the schemes.
    virtual BOOL IsThemeInUse(LPCTSTR) const { return TRUE; }
    virtual void Close() {}
    CXTPNotificationSourceMT* GetConnection() const { return m_pConnection; }

    // The process-wide registry: created by the first buffer, closed and let
    // go by the last.
    static CXTPSyntaxEditSchemeRegistry* AttachProcessRegistry();
    static void DetachProcessRegistry();
    // What AttachProcessRegistry creates; the lexer's registry sets itself.
    typedef CXTPSyntaxEditSchemeRegistry* (*PFN_CREATE_REGISTRY)();
    static void SetProcessRegistryFactory(PFN_CREATE_REGISTRY pfnCreate);

private:
    CXTPNotificationSourceMT* m_pConnection;
    CString m_strConfigFile;
};
