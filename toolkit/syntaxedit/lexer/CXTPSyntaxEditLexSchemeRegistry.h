#pragma once

#include "CXTPSyntaxEditHighlightSchema.h"
#include "CXTPSyntaxEditIniReader.h"
#include "CXTPSyntaxEditObjectRef.h"
#include "CXTPSyntaxEditSchemeFileWatcher.h"
#include "CXTPSyntaxEditSchemeRegistry.h"

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class CXTPSyntaxEditThemeFile;
class CXTPSyntaxEditThemeCollection;

// One section of a theme file: lower-cased key -> value.
class CXTPSyntaxEditThemeFileSection
{
public:
    CXTPSyntaxEditThemeFileSection(CXTPSyntaxEditThemeFile* pTheme, LPCTSTR lpszName)
        : m_strName(lpszName), m_pTheme(pTheme)
    {
    }
    CString GetName() const { return m_strName; }
    // The value, with inherit also from the parent themes' sections of the
    // same name; empty when absent. A chain of parents that returns to a
    // theme already visited ends the walk.
    CString GetValue(LPCTSTR lpszKey, BOOL bInherit) const;
    DWORD GetHexValue(LPCTSTR lpszKey, BOOL bInherit) const;
    const std::map<std::string, CString>& GetEntries() const { return m_entries; }
    void SetValue(LPCTSTR lpszKey, LPCTSTR lpszValue);

    CString GetValueVisited(LPCTSTR lpszKey, BOOL bInherit, std::set<const CXTPSyntaxEditThemeFile*>& visited) const;

private:
    CString m_strName;
    std::map<std::string, CString> m_entries;
    CXTPSyntaxEditThemeFile* m_pTheme;
};

// A loaded theme: its sections by lower-cased name. As a theme for the
// schema, a section lists its own keys and those it inherits.
class CXTPSyntaxEditThemeFile : public CXTPSyntaxEditTheme
{
public:
    explicit CXTPSyntaxEditThemeFile(CXTPSyntaxEditThemeCollection* pCollection) : m_pCollection(pCollection) {}
    virtual BOOL Load(LPCTSTR lpszPath);
    CString GetPath() const { return m_strPath; }
    CXTPSyntaxEditThemeFileSection* FindSection(LPCTSTR lpszName, LPCTSTR lpszStartPath, BOOL bInherit) const;
    CXTPSyntaxEditThemeFileSection* FindSectionVisited(LPCTSTR lpszName, LPCTSTR lpszStartPath, BOOL bInherit,
                                                       std::set<const CXTPSyntaxEditThemeFile*>& visited) const;
    CXTPSyntaxEditThemeFile* GetParent() const;
    const CXTPSyntaxEditThemeSection* GetSection(LPCTSTR lpszClassName) const override;

private:
    CXTPSyntaxEditThemeCollection* m_pCollection;
    CString m_strPath;
    std::map<std::string, std::unique_ptr<CXTPSyntaxEditThemeFileSection>> m_sections;
    mutable std::map<std::string, CXTPSyntaxEditThemeSection> m_flattened;
};

// The loaded themes by exact name, the names in loading order, and the
// lower-cased path of every listed theme.
class CXTPSyntaxEditThemeCollection
{
public:
    void Add(LPCTSTR lpszName, LPCTSTR lpszPath);
    void AddMissing(LPCTSTR lpszName, LPCTSTR lpszPath);
    CString ReloadByPath(LPCTSTR lpszPath, int nChange);
    std::shared_ptr<CXTPSyntaxEditThemeFile> Find(LPCTSTR lpszName) const;
    const std::vector<CString>& GetNames() const { return m_names; }
    void RemoveAll();

private:
    std::map<CString, std::shared_ptr<CXTPSyntaxEditThemeFile>> m_themes;
    std::vector<CString> m_names;
    std::map<std::string, CString> m_paths;
};

// The schemas by lower-cased name and the entries of the listed schemes.
// Its lock guards the map and the entries; it is never held while events
// are sent.
class CXTPSyntaxEditSchemeCollection
{
public:
    ~CXTPSyntaxEditSchemeCollection() { RemoveAll(); }
    // Loads the entry's file into a new schema. A file that cannot be read
    // or gives no schema, or whose classes no longer accept the files the
    // old schema accepted, keeps the old schema; *pstrError says why.
    BOOL Load(const CXTPSyntaxEditIniEntry& entry, CString* pstrError);
    void AddEntry(const CXTPSyntaxEditIniEntry& entry);
    // -1: the path is no scheme's; 0: found, its schema kept (the new file
    // was refused, see *pstrError); 1: found and loaded again or dropped.
    int ReloadByPath(LPCTSTR lpszPath, int nChange, CString* pstrName, CString* pstrError);
    CXTPSyntaxEditHighlightSchema* GetSchema(LPCTSTR lpszName);
    CXTPSyntaxEditHighlightSchema* FindScheme(LPCTSTR lpszKey);
    CXTPSyntaxEditIniEntryList GetEntries();
    std::vector<CXTPSyntaxEditHighlightSchema*> GetSchemas();  // each with a reference
    void RemoveAll();

private:
    std::recursive_mutex m_lock;
    std::map<std::string, CXTPSyntaxEditRefT<CXTPSyntaxEditHighlightSchema>> m_schemas;
    CXTPSyntaxEditIniEntryList m_entries;
    std::vector<CString> m_names;
};

// Makes the lexer's registry the one buffers share and its parse engine
// the one every new buffer gets. Linking the registry does it already; a
// program may call it to say so.
void XTPSyntaxEditInstallLexer();

// The process's colouring configuration: reads the settings file, loads
// its themes and schemes, keeps them under watch and publishes events 10
// to 12 on its connection. Events are sent after the registry's lock is
// let go, so a subscriber may call back in.
class CXTPSyntaxEditLexSchemeRegistry : public CXTPSyntaxEditSchemeRegistry
{
public:
    CXTPSyntaxEditLexSchemeRegistry();
    ~CXTPSyntaxEditLexSchemeRegistry() override;

    // Loads the settings file, unless it is the one already loaded.
    BOOL SetConfigFile(LPCTSTR lpszPath) override;
    CString GetConfigFile() const override;
    // FindHighlightSchema for the text core.
    CXTPSyntaxEditTextSchema* FindScheme(LPCTSTR lpszFileName) override { return FindHighlightSchema(lpszFileName); }
    BOOL IsThemeInUse(LPCTSTR lpszName) const override;
    void Reload();
    // The schema whose top-level class accepts the key (a file extension),
    // with a reference; null when none.
    CXTPSyntaxEditHighlightSchema* FindHighlightSchema(LPCTSTR lpszKey);
    CXTPSyntaxEditHighlightSchema* GetSchema(LPCTSTR lpszName);
    void SetTheme(LPCTSTR lpszName, CXTPSyntaxEditHighlightSchema* pSchema);
    CString GetThemeName() const;
    // Kind 1 scheme, 2 theme, 4 settings file, 0 any; change 0 changed,
    // 1 created, 2 removed. From the watcher's thread pass the watcher: the
    // wait for the lock then ends when the watcher is stopped.
    void ReloadChangedFile(LPCTSTR lpszPath, int nKind, int nChange, CXTPSyntaxEditSchemeFileWatcher* pWaiter = nullptr);
    void Close() override;
    CXTPNotificationSourceMT* GetEventSource() const { return GetConnection(); }
    CXTPSyntaxEditIniEntryList GetSchemeEntries() { return m_schemes.GetEntries(); }
    std::shared_ptr<CXTPSyntaxEditThemeFile> FindTheme(LPCTSTR lpszName) const;
    // The scheme files whose last load was refused, with the reason; the
    // schema that served before stays.
    std::vector<std::pair<CString, CString>> GetLoadErrors() const;
    // The process's handler of refused scheme files: told the path and the
    // reason of each refusal, on the thread that loaded the file, once the
    // registry's lock is let go. The application shows them.
    typedef std::function<void(const CString& strPath, const CString& strError)> CLoadErrorHandler;
    static void SetLoadErrorHandler(CLoadErrorHandler handler);
    CXTPSyntaxEditSchemeFileWatcher& GetWatcher() { return m_watcher; }

    void StartBackgroundReload();
    BOOL IsBackgroundReloadRunning() const { return m_bReloadRunning.load(); }

protected:
    mutable std::recursive_timed_mutex m_lock;
    std::atomic<int> m_nWatcherWaits{0};  // threads waiting for m_lock on behalf of a watcher

private:
    struct PendingEvent
    {
        XTP_NOTIFY_CODE code;
        CString strName;
        CXTPSyntaxEditRefT<CXTPSyntaxEditHighlightSchema> ptrSchema;
        std::shared_ptr<CXTPSyntaxEditThemeFile> ptrTheme;
    };
    class Lock;
    friend class Lock;

    void ReloadLocked();
    void SetThemeLocked(LPCTSTR lpszName, CXTPSyntaxEditHighlightSchema* pSchema);
    BOOL IsCancelled() const;
    void Queue(XTP_NOTIFY_CODE code, LPCTSTR lpszName, CXTPSyntaxEditHighlightSchema* pSchema,
               std::shared_ptr<CXTPSyntaxEditThemeFile> ptrTheme);
    void SendPending(std::vector<PendingEvent>& events, std::vector<std::pair<CString, CString>>& reports);
    void NoteError(LPCTSTR lpszPath, const CString& strError);

    int m_nLockDepth = 0;
    std::vector<PendingEvent> m_pending;
    std::vector<std::pair<CString, CString>> m_pendingReports;  // refusals to hand to the handler
    CString m_strConfig;
    BOOL m_bLoaded = FALSE;
    CXTPSyntaxEditSchemeFileWatcher m_watcher;
    CXTPSyntaxEditThemeCollection m_themes;
    CXTPSyntaxEditSchemeCollection m_schemes;
    CString m_strTheme = "Default";  // written under both locks
    mutable std::mutex m_themeNameLock;
    std::vector<std::pair<CString, CString>> m_errors;

    std::mutex m_reloadLock;
    std::thread m_reloadThread;
    std::atomic<bool> m_bCancel{false};
    std::atomic<bool> m_bReloadRunning{false};
    std::atomic<bool> m_bReloadEnded{true};
    std::atomic<bool> m_bReloadAgain{false};
};
