/*
 * Loads a configuration file that lists theme files and scheme files, builds highlight schemas
 * from the scheme files, and resolves theme sections through chains of parent themes. After that,
 * single files are reloaded as the watcher reports changes. Every change runs under the registry's
 * recursive timed mutex through Lock. Events and load-error reports are queued while the lock is
 * held and sent only after the outermost holder releases it. A rebuilt schema replaces the old one
 * only when it builds and still accepts some of the old schema's files. A change to the
 * configuration file itself triggers a full reload on a background thread that Close can cancel.
 */
#include "CXTPSyntaxEditLexSchemeRegistry.h"

#include "CXTPSyntaxEditLexParseEngine.h"
#include "CXTPSyntaxEditLexRule.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace
{
// Set on a background reload's thread: only its load can be cancelled.
thread_local bool t_bReloadThread = false;

// A function-local static, so the mutex exists before any static constructor that might set a
// handler uses it.
std::mutex& LoadErrorHandlerLock()
{
    static std::mutex s_lock;
    return s_lock;
}

// The single handler shared by every registry. It is read and written only while
// LoadErrorHandlerLock is held.
CXTPSyntaxEditLexSchemeRegistry::CLoadErrorHandler& LoadErrorHandler()
{
    static CXTPSyntaxEditLexSchemeRegistry::CLoadErrorHandler s_handler;
    return s_handler;
}

// Every map key in this file goes through this, so names, keys and paths are matched without
// regard to case.
std::string Lower(LPCTSTR lpsz)
{
    CString str(lpsz);
    str.MakeLower();
    return std::string(str.GetString());
}

// Everything up to and including the last backslash (or slash); empty when
// there is none, or only one in first place.
CString FolderOf(const CString& strPath)
{
    // The larger of the two positions wins, so mixed separators work: "C:\a/b.ini" gives "C:\a/".
    // A separator at position 0 yields an empty folder because of the test nSlash > 0.
    int nSlash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    return nSlash > 0 ? strPath.Left(nSlash + 1) : CString();
}

// The lower-cased extensions the top-level classes of a schema accept.
std::set<std::string> AcceptedExtensions(CXTPSyntaxEditHighlightSchema* pSchema)
{
    std::set<std::string> result;
    if (!pSchema || !pSchema->GetClassTree())
        return result;
    CXTPSyntaxEditRuleRefArray* pList = pSchema->GetClassTree()->GetClassList(TRUE);
    for (INT_PTR i = 0; pList && i < pList->GetSize(); ++i)
    {
        auto* pFileRule = dynamic_cast<CXTPSyntaxEditLexFileRule*>(pList->GetAt(i));
        if (!pFileRule)
            continue;
        // Extensions are parsed lazily, so they are parsed here before they are read.
        if (!pFileRule->IsExtensionsParsed())
            pFileRule->ParseExtensions();
        for (INT_PTR k = 0; k < pFileRule->GetExtensions().GetSize(); ++k)
            result.insert(Lower(pFileRule->GetExtensions()[k]));
    }
    return result;
}
}  // namespace

// Replaces both process-wide factories: each later request for a registry or an engine creates a
// lexer registry or a lexer engine.
void XTPSyntaxEditInstallLexer()
{
    CXTPSyntaxEditSchemeRegistry::SetProcessRegistryFactory(
        []() -> CXTPSyntaxEditSchemeRegistry* { return new CXTPSyntaxEditLexSchemeRegistry; });
    CXTPSyntaxEditParseEngine::SetEngineFactory(
        []() -> CXTPSyntaxEditParseEngine* { return new CXTPSyntaxEditLexParseEngine; });
}

// Linked in, this registry is the one the buffers share, and they parse
// with the lexer's engine.
static struct CProcessRegistryFactory
{
    // Runs during static initialisation, before any code asks the factories for a registry.
    CProcessRegistryFactory() { XTPSyntaxEditInstallLexer(); }
} s_processRegistryFactory;

// Theme sections -----------------------------------------------------------------

void CXTPSyntaxEditThemeFileSection::SetValue(LPCTSTR lpszKey, LPCTSTR lpszValue)
{
    // Keys are stored lower-cased, and a later SetValue for the same key overwrites the earlier
    // value.
    m_entries[Lower(lpszKey)] = lpszValue;
}

CString CXTPSyntaxEditThemeFileSection::GetValue(LPCTSTR lpszKey, BOOL bInherit) const
{
    // Each lookup starts with an empty visited set, so themes seen by earlier lookups do not cut
    // this one short.
    std::set<const CXTPSyntaxEditThemeFile*> visited;
    return GetValueVisited(lpszKey, bInherit, visited);
}

CString CXTPSyntaxEditThemeFileSection::GetValueVisited(LPCTSTR lpszKey, BOOL bInherit,
                                                        std::set<const CXTPSyntaxEditThemeFile*>& visited) const
{
    // The section's own value wins; inheritance is tried only when the key is absent here.
    auto it = m_entries.find(Lower(lpszKey));
    if (it != m_entries.end())
        return it->second;
    // The "main" section holds "parentschema" itself, so it never inherits. A section with no
    // owning theme has no parent to ask.
    if (!bInherit || m_strName.CompareNoCase("main") == 0 || !m_pTheme)
        return CString();
    // Marks this theme as seen, so a parent chain that leads back here ends the lookup with an
    // empty result.
    visited.insert(m_pTheme);
    CXTPSyntaxEditThemeFile* pParent = m_pTheme->GetParent();
    if (!pParent || visited.count(pParent))
        return CString();
    CXTPSyntaxEditThemeFileSection* pSection =
        pParent->FindSectionVisited(m_strName, m_pTheme->GetPath(), TRUE, visited);
    // The parent's section may inherit in turn. The shared visited set is what keeps that
    // recursion finite.
    return pSection ? pSection->GetValueVisited(lpszKey, TRUE, visited) : CString();
}

DWORD CXTPSyntaxEditThemeFileSection::GetHexValue(LPCTSTR lpszKey, BOOL bInherit) const
{
    CString str = GetValue(lpszKey, bInherit);
    unsigned int nValue = 0;
    // An empty, missing or non-hex value gives 0, so a stored "0" cannot be told apart from a
    // missing key. "ff8000" gives 0xFF8000.
    if (str.IsEmpty() || std::sscanf(str.GetString(), "%x", &nValue) != 1)
        return 0;
    return nValue;
}

// Theme files ---------------------------------------------------------------------

BOOL CXTPSyntaxEditThemeFile::Load(LPCTSTR lpszPath)
{
    // Clearing m_flattened releases every section that GetSection returned before, so those
    // pointers must not outlive a reload.
    m_sections.clear();
    m_flattened.clear();
    m_strPath = lpszPath;
    CXTPSyntaxEditIniReader reader;
    CArray<CString> arNames;
    reader.GetSectionNames(arNames, lpszPath);
    // A file that cannot be read yields no section names, so the theme is left empty; Load still
    // returns TRUE.
    for (INT_PTR i = 0; i < arNames.GetSize(); ++i)
    {
        auto pSection = std::make_unique<CXTPSyntaxEditThemeFileSection>(this, arNames[i]);
        CXTPSyntaxEditIniEntryList entries;
        reader.ReadSection(entries, lpszPath, arNames[i]);
        // The entries are at the front in reverse: applying them in list
        // order lets the first line of a repeated key win.
        for (const CXTPSyntaxEditIniEntry& entry : entries)
            pSection->SetValue(entry.m_strKey, entry.m_strValue);
        // A section name that appears twice in the list keeps only the last one, because this
        // assignment replaces the earlier one.
        m_sections[Lower(arNames[i])] = std::move(pSection);
    }
    return TRUE;
}

CXTPSyntaxEditThemeFileSection* CXTPSyntaxEditThemeFile::FindSection(LPCTSTR lpszName, LPCTSTR lpszStartPath,
                                                                     BOOL bInherit) const
{
    std::set<const CXTPSyntaxEditThemeFile*> visited;
    return FindSectionVisited(lpszName, lpszStartPath, bInherit, visited);
}

CXTPSyntaxEditThemeFileSection* CXTPSyntaxEditThemeFile::FindSectionVisited(
    LPCTSTR lpszName, LPCTSTR lpszStartPath, BOOL bInherit, std::set<const CXTPSyntaxEditThemeFile*>& visited) const
{
    // Every theme of the walk is remembered, so a parent chain that comes
    // back to one already seen ends it.
    for (const CXTPSyntaxEditThemeFile* pTheme = this; pTheme;)
    {
        // A theme already in the visited set means the walk has looped; nothing is found.
        if (!visited.insert(pTheme).second)
            return nullptr;
        auto it = pTheme->m_sections.find(Lower(lpszName));
        if (it != pTheme->m_sections.end())
            return it->second.get();
        if (!bInherit)
            return nullptr;
        const CXTPSyntaxEditThemeFile* pParent = pTheme->GetParent();
        if (!pParent)
            return nullptr;
        // Reaching a parent whose path equals the start path ends the walk, so a theme never
        // inherits from its own file.
        if (lpszStartPath && pParent->m_strPath.CompareNoCase(lpszStartPath) == 0)
            return nullptr;
        pTheme = pParent;
    }
    return nullptr;
}

CXTPSyntaxEditThemeFile* CXTPSyntaxEditThemeFile::GetParent() const
{
    // The parent is named by "parentschema" in the "main" section and is resolved by name in the
    // owning collection. Without a collection there is no parent.
    auto it = m_sections.find("main");
    if (it == m_sections.end() || !m_pCollection)
        return nullptr;
    // The "main" section inherits nothing, so this reads its own value.
    CString strParent = it->second->GetValue("parentschema", FALSE);
    if (strParent.IsEmpty())
        return nullptr;
    // The collection owns the parent; the raw pointer stays valid only while the collection keeps
    // that theme.
    return m_pCollection->Find(strParent).get();
}

const CXTPSyntaxEditThemeSection* CXTPSyntaxEditThemeFile::GetSection(LPCTSTR lpszClassName) const
{
    // Returns null unless the class's section exists in this theme or one of its ancestors.
    CXTPSyntaxEditThemeFileSection* pSection = FindSection(lpszClassName, m_strPath, TRUE);
    if (!pSection)
        return nullptr;
    // Own keys, then the keys each parent adds.
    std::map<std::string, CString> merged;
    std::set<const CXTPSyntaxEditThemeFile*> visited;
    // Each step adds only keys not yet merged, because emplace never overwrites. A child's value
    // therefore wins over every ancestor's: if the child sets "fore" and its parent sets "fore"
    // and "back", the parent adds only "back".
    for (const CXTPSyntaxEditThemeFile* pTheme = this; pTheme && visited.insert(pTheme).second;
         pTheme = pTheme->GetParent())
    {
        // A later theme loaded from this theme's own file ends the merge, which matches the
        // start-path rule in FindSectionVisited.
        if (pTheme != this && pTheme->m_strPath.CompareNoCase(m_strPath) == 0)
            break;
        auto it = pTheme->m_sections.find(Lower(lpszClassName));
        if (it != pTheme->m_sections.end())
            for (const auto& entry : it->second->GetEntries())
                merged.emplace(entry.first, entry.second);
    }
    // The flattened section is cached per lower-cased class name and refilled on every call. The
    // returned pointer keeps pointing at the same object, but its contents change on the next call
    // for that class.
    CXTPSyntaxEditThemeSection& flat = m_flattened[Lower(lpszClassName)];
    flat.RemoveAll();
    // The entries come out in the std::map's order, sorted by lower-cased key.
    for (const auto& entry : merged)
        flat.Add(std::make_pair(CString(entry.first.c_str()), entry.second));
    return &flat;
}

// Theme collection ----------------------------------------------------------------

void CXTPSyntaxEditThemeCollection::Add(LPCTSTR lpszName, LPCTSTR lpszPath)
{
    CString strName(lpszName);
    // A name already loaded is replaced. Its entry in m_names is removed case-insensitively, so
    // the re-added name moves to the end of the list.
    if (m_themes.erase(strName))
    {
        auto it = std::find_if(m_names.begin(), m_names.end(),
                               [&](const CString& s) { return s.CompareNoCase(strName) == 0; });
        if (it != m_names.end())
            m_names.erase(it);
    }
    auto pTheme = std::make_shared<CXTPSyntaxEditThemeFile>(this);
    pTheme->Load(lpszPath);
    m_themes[strName] = pTheme;
    m_names.push_back(strName);
    // The path-to-name map lets ReloadByPath re-add a file whose theme is not currently loaded.
    m_paths[Lower(lpszPath)] = strName;
}

void CXTPSyntaxEditThemeCollection::AddMissing(LPCTSTR lpszName, LPCTSTR lpszPath)
{
    // Only records which name the path belongs to. ReloadByPath loads the theme once a change with
    // bit 1 is reported for that path.
    m_paths[Lower(lpszPath)] = lpszName;
}

CString CXTPSyntaxEditThemeCollection::ReloadByPath(LPCTSTR lpszPath, int nChange)
{
    // Bit 2 of nChange removes the theme; any other change reloads the same object in place, so
    // holders of its shared_ptr see the new contents. Either way the theme's name is returned.
    for (auto it = m_themes.begin(); it != m_themes.end(); ++it)
    {
        if (it->second->GetPath().CompareNoCase(lpszPath) != 0)
            continue;
        CString strName = it->first;
        if (nChange & 2)
            m_themes.erase(it);
        else
            it->second->Load(lpszPath);
        return strName;
    }
    // Bit 1 with no loaded theme for the path adds it under the name recorded by Add or
    // AddMissing. An unknown path returns an empty name.
    if (nChange & 1)
    {
        auto it = m_paths.find(Lower(lpszPath));
        if (it != m_paths.end())
        {
            CString strName = it->second;
            Add(strName, lpszPath);
            return strName;
        }
    }
    return CString();
}

std::shared_ptr<CXTPSyntaxEditThemeFile> CXTPSyntaxEditThemeCollection::Find(LPCTSTR lpszName) const
{
    auto it = m_themes.find(CString(lpszName));
    return it == m_themes.end() ? nullptr : it->second;
}

void CXTPSyntaxEditThemeCollection::RemoveAll()
{
    m_themes.clear();
    m_names.clear();
    m_paths.clear();
}

// Scheme collection ---------------------------------------------------------------

BOOL CXTPSyntaxEditSchemeCollection::Load(const CXTPSyntaxEditIniEntry& entry, CString* pstrError)
{
    CXTPSyntaxEditSchemeClassList blocks;
    // Reading and building happen before m_lock is taken, so readers keep using the old schema
    // while the new one is built.
    if (!GetSchemeFileStore()->LoadFile(entry.m_strValue, TRUE, &blocks))
    {
        if (pstrError)
            *pstrError = "the file cannot be read";
        return FALSE;
    }
    CXTPSyntaxEditRefT<CXTPSyntaxEditHighlightSchema> ptrNew;
    ptrNew.Attach(new CXTPSyntaxEditHighlightSchema(entry.m_strKey));
    std::set<std::string> newExtensions;
    if (!ptrNew->BuildRules(blocks))
    {
        if (pstrError)
            *pstrError = ptrNew->GetBuildError().IsEmpty() ? CString("its classes cannot be built")
                                                           : ptrNew->GetBuildError();
        return FALSE;
    }
    // A schema that accepts no extension is refused outright.
    if ((newExtensions = AcceptedExtensions(ptrNew.GetInterface())).empty())
    {
        if (pstrError)
            *pstrError = "no class of the file accepts any files";
        return FALSE;
    }
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = m_schemas.find(Lower(entry.m_strKey));
    if (it != m_schemas.end() && it->second)
    {
        // A new file that no longer accepts the files the old schema
        // served (a typo in its file class) would turn their editors plain.
        std::set<std::string> oldExtensions = AcceptedExtensions(it->second.GetInterface());
        BOOL bShared = FALSE;
        // The new schema is accepted if it shares at least one extension with the old. With old
        // {cpp, h}, a new {cxx} is refused and a new {cpp} replaces it. An old schema with no
        // extensions never blocks a replacement.
        for (const std::string& ext : oldExtensions)
            bShared = bShared || newExtensions.count(ext);
        if (!oldExtensions.empty() && !bShared)
        {
            if (pstrError)
                *pstrError = "its classes no longer accept the files of the scheme";
            return FALSE;
        }
    }
    m_schemas[Lower(entry.m_strKey)] = ptrNew;
    // The entry is recorded even if the key was already known, so a file listed in the
    // configuration stays findable by ReloadByPath.
    AddEntry(entry);
    return TRUE;
}

void CXTPSyntaxEditSchemeCollection::AddEntry(const CXTPSyntaxEditIniEntry& entry)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    BOOL bKnown = FALSE;
    // A key already held with a non-empty file value is not added again. Otherwise the entry goes
    // to the front of the list.
    for (const CXTPSyntaxEditIniEntry& e : m_entries)
        bKnown = bKnown || (e.m_strKey.CompareNoCase(entry.m_strKey) == 0 && !e.m_strValue.IsEmpty());
    if (!bKnown)
        m_entries.push_front(entry);
    // Names are kept once each, compared without regard to case, in the order they were first
    // added.
    if (std::none_of(m_names.begin(), m_names.end(),
                     [&](const CString& s) { return s.CompareNoCase(entry.m_strKey) == 0; }))
        m_names.push_back(entry.m_strKey);
}

// Returns -1 when the path belongs to no scheme entry, 1 when the schema was removed or rebuilt,
// and 0 when the new file was refused, with the reason in pstrError.
int CXTPSyntaxEditSchemeCollection::ReloadByPath(LPCTSTR lpszPath, int nChange, CString* pstrName,
                                                 CString* pstrError)
{
    CXTPSyntaxEditIniEntry entry;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        const CXTPSyntaxEditIniEntry* pEntry = CXTPSyntaxEditIniReader::FindIniEntryByValue(m_entries, lpszPath);
        if (!pEntry)
            return -1;
        // The entry is copied under the lock because Load takes m_lock itself only after the slow
        // build, so the lock is not held across reading and building.
        entry = *pEntry;
        if (pstrName)
            *pstrName = entry.m_strKey;
        if (nChange & 2)
        {
            // Removal drops the schema but keeps the entry, so a file recreated at the same path
            // is found again.
            m_schemas.erase(Lower(entry.m_strKey));
            return 1;
        }
    }
    // The old schema serves until a new one is built, and stays when the
    // new file is refused.
    return Load(entry, pstrError) ? 1 : 0;
}

CXTPSyntaxEditHighlightSchema* CXTPSyntaxEditSchemeCollection::GetSchema(LPCTSTR lpszName)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = m_schemas.find(Lower(lpszName));
    // GetInterface(TRUE) hands out an added reference. The callers in this file release it or
    // attach it to a smart pointer.
    return it == m_schemas.end() ? nullptr : it->second.GetInterface(TRUE);
}

CXTPSyntaxEditHighlightSchema* CXTPSyntaxEditSchemeCollection::FindScheme(LPCTSTR lpszKey)
{
    if (!lpszKey || !*lpszKey)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The first schema in lower-cased name order whose ContainsRefItem accepts the key is
    // returned, with a reference for the caller.
    for (auto& item : m_schemas)
    {
        if (item.second && item.second->ContainsRefItem(lpszKey))
            return item.second.GetInterface(TRUE);
    }
    return nullptr;
}

CXTPSyntaxEditIniEntryList CXTPSyntaxEditSchemeCollection::GetEntries()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_entries;
}

std::vector<CXTPSyntaxEditHighlightSchema*> CXTPSyntaxEditSchemeCollection::GetSchemas()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    std::vector<CXTPSyntaxEditHighlightSchema*> result;
    for (auto& item : m_schemas)
        if (item.second)
            result.push_back(item.second.GetInterface(TRUE));
    return result;
}

void CXTPSyntaxEditSchemeCollection::RemoveAll()
{
    std::map<std::string, CXTPSyntaxEditRefT<CXTPSyntaxEditHighlightSchema>> old;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // The schemas are moved out under the lock. Their references are dropped only when old
        // goes out of scope, after the lock has been released.
        old.swap(m_schemas);
        m_entries.clear();
        m_names.clear();
    }
}

// The registry ---------------------------------------------------------------------

// Holds the registry's lock; the outermost holder on a thread sends the
// events queued meanwhile after it has let the lock go.
class CXTPSyntaxEditLexSchemeRegistry::Lock
{
public:
    // With a waiter the wait ends (without the lock) once the waiter stops;
    // with bCancellable once a background reload is cancelled.
    Lock(CXTPSyntaxEditLexSchemeRegistry* pRegistry, CXTPSyntaxEditSchemeFileWatcher* pWaiter = nullptr,
         BOOL bCancellable = FALSE)
        : m_pRegistry(pRegistry)
    {
        // Without a waiter or cancellation this blocks until the lock is free.
        if (!pWaiter && !bCancellable)
        {
            pRegistry->m_lock.lock();
            m_bOwned = TRUE;
        }
        else
        {
            if (pWaiter)
                ++pRegistry->m_nWatcherWaits;
            // Tries in 20 ms slices so that a stopping watcher or a cancelled reload gives up
            // instead of waiting for a long holder. Giving up leaves m_bOwned FALSE.
            while (!(m_bOwned = pRegistry->m_lock.try_lock_for(std::chrono::milliseconds(20))))
            {
                if ((pWaiter && pWaiter->IsStopping()) || (bCancellable && pRegistry->m_bCancel))
                    break;
            }
            if (pWaiter)
                --pRegistry->m_nWatcherWaits;
        }
        // The depth counts nested Locks on the thread that holds the recursive mutex, so only the
        // outermost Lock sends what was queued.
        if (m_bOwned)
            ++pRegistry->m_nLockDepth;
    }
    ~Lock()
    {
        if (!m_bOwned)
            return;
        std::vector<PendingEvent> events;
        std::vector<std::pair<CString, CString>> reports;
        // Inner Locks leave the queues in place; the outermost takes them while it still holds the
        // mutex.
        if (--m_pRegistry->m_nLockDepth == 0)
        {
            events.swap(m_pRegistry->m_pending);
            reports.swap(m_pRegistry->m_pendingReports);
        }
        m_pRegistry->m_lock.unlock();
        // Sending after the unlock lets receivers call back into the registry, and lets other
        // threads take the lock, without waiting on this one.
        m_pRegistry->SendPending(events, reports);
    }
    BOOL IsOwned() const { return m_bOwned; }

private:
    CXTPSyntaxEditLexSchemeRegistry* m_pRegistry;
    // FALSE when a waiting Lock gave up, in which case the destructor neither unlocks nor sends.
    BOOL m_bOwned = FALSE;
};

// The watcher is given the registry so that its change reports reach ReloadChangedFile.
CXTPSyntaxEditLexSchemeRegistry::CXTPSyntaxEditLexSchemeRegistry() : m_watcher(this) {}

CXTPSyntaxEditLexSchemeRegistry::~CXTPSyntaxEditLexSchemeRegistry() { Close(); }

// Must be called with the registry's lock held: Lock's destructor drains m_pending under that
// lock.
void CXTPSyntaxEditLexSchemeRegistry::Queue(XTP_NOTIFY_CODE code, LPCTSTR lpszName,
                                            CXTPSyntaxEditHighlightSchema* pSchema,
                                            std::shared_ptr<CXTPSyntaxEditThemeFile> ptrTheme)
{
    PendingEvent event;
    event.code = code;
    event.strName = lpszName;
    event.ptrSchema.SetPtr(pSchema);
    event.ptrTheme = std::move(ptrTheme);
    m_pending.push_back(std::move(event));
}

void CXTPSyntaxEditLexSchemeRegistry::SetLoadErrorHandler(CLoadErrorHandler handler)
{
    std::lock_guard<std::mutex> guard(LoadErrorHandlerLock());
    LoadErrorHandler() = std::move(handler);
}

void CXTPSyntaxEditLexSchemeRegistry::SendPending(std::vector<PendingEvent>& events,
                                                  std::vector<std::pair<CString, CString>>& reports)
{
    {
        // Reports are delivered to the handler set at the time of sending; with no handler they
        // are dropped.
        std::lock_guard<std::mutex> guard(LoadErrorHandlerLock());
        for (const auto& report : reports)
            if (LoadErrorHandler())
                LoadErrorHandler()(report.first, report.second);
        reports.clear();
    }
    for (PendingEvent& event : events)
    {
        // wParam points into the event's own string, which lives until events.clear(), after each
        // synchronous SendEvent has returned. Config-reload events carry 0.
        WPARAM wParam = event.code == xtpEditOnConfigReloaded ? 0 : reinterpret_cast<WPARAM>(event.strName.GetString());
        // The schema as the text core's schema, the theme as the schema's theme.
        LPARAM lParam = event.ptrSchema
                            ? reinterpret_cast<LPARAM>(static_cast<CXTPSyntaxEditTextSchema*>(event.ptrSchema.GetInterface()))
                            : reinterpret_cast<LPARAM>(static_cast<CXTPSyntaxEditTheme*>(event.ptrTheme.get()));
        GetConnection()->SendEvent(event.code, wParam, lParam, 0);
    }
    events.clear();
}

BOOL CXTPSyntaxEditLexSchemeRegistry::SetConfigFile(LPCTSTR lpszPath)
{
    Lock lock(this);
    CString strPath(lpszPath ? lpszPath : "");
    // Every new editor sets the same file: a path already loaded (as given
    // or as the watcher resolved it) loads nothing again.
    if (m_bLoaded && (strPath.CompareNoCase(m_strConfig) == 0 ||
                      CXTPSyntaxEditSchemeFileWatcher::FullPath(strPath).CompareNoCase(m_strConfig) == 0))
        return TRUE;
    m_strConfig = strPath;
    ReloadLocked();
    return TRUE;
}

CString CXTPSyntaxEditLexSchemeRegistry::GetConfigFile() const
{
    std::lock_guard<std::recursive_timed_mutex> lock(m_lock);
    return m_strConfig;
}

void CXTPSyntaxEditLexSchemeRegistry::Reload()
{
    Lock lock(this);
    ReloadLocked();
}

BOOL CXTPSyntaxEditLexSchemeRegistry::IsCancelled() const
{
    // Only the background reload thread sees cancellation, so a Reload or SetConfigFile on another
    // thread always runs to the end.
    return t_bReloadThread && m_bCancel;
}

void CXTPSyntaxEditLexSchemeRegistry::ReloadLocked()
{
    // The watcher is stopped first, and everything loaded is dropped before the configuration is
    // read again.
    m_watcher.Stop();
    m_themes.RemoveAll();
    m_schemes.RemoveAll();
    m_errors.clear();
    m_bLoaded = TRUE;

    CString strConfig = m_strConfig;
    // AddFile may rewrite strConfig to the resolved path. When it fails, the registry stays empty,
    // but the reload event is still queued and the watcher still started.
    if (!m_watcher.AddFile(strConfig, 4))
    {
        Queue(xtpEditOnConfigReloaded, nullptr, nullptr, nullptr);
        m_watcher.Start();
        return;
    }
    m_strConfig = strConfig;
    m_watcher.SetBaseFolder(FolderOf(strConfig));

    CXTPSyntaxEditIniReader reader;
    CXTPSyntaxEditIniEntryList themes;
    reader.ReadSection(themes, strConfig, "themes");
    // Themes are loaded before schemes, so the theme can be applied once the schemes are built.
    // Bit 2 marks theme files, bit 1 scheme files and bit 4 the configuration file.
    for (CXTPSyntaxEditIniEntry& entry : themes)
    {
        // A cancelled reload returns without queuing an event or restarting the watcher.
        if (IsCancelled())
            return;
        if (m_watcher.AddFile(entry.m_strValue, 2))
            m_themes.Add(entry.m_strKey, entry.m_strValue);
        else
            m_themes.AddMissing(entry.m_strKey, entry.m_strValue);
    }
    CXTPSyntaxEditIniEntryList schemes;
    reader.ReadSection(schemes, strConfig, "schemes");
    for (CXTPSyntaxEditIniEntry& entry : schemes)
    {
        if (IsCancelled())
            return;
        if (m_watcher.AddFile(entry.m_strValue, 1))
        {
            CString strError;
            if (!m_schemes.Load(entry, &strError))
            {
                // A scheme that fails to load is reported. Its entry is still added, so a
                // corrected file is reloaded through ReloadByPath.
                NoteError(entry.m_strValue, strError);
                m_schemes.AddEntry(entry);
            }
        }
        else
            m_schemes.AddEntry(entry);
    }
    // Reapplies the current theme name to every new schema. If the name no longer exists, a null
    // theme is applied.
    SetThemeLocked(m_strTheme, nullptr);
    if (IsCancelled())
        return;
    Queue(xtpEditOnConfigReloaded, nullptr, nullptr, nullptr);
    m_watcher.Start();
}

void CXTPSyntaxEditLexSchemeRegistry::NoteError(LPCTSTR lpszPath, const CString& strError)
{
    // Every error is queued for the handler, but m_errors keeps one entry per path, compared
    // without regard to case, holding the latest message.
    m_pendingReports.emplace_back(lpszPath, strError);
    for (auto& error : m_errors)
        if (error.first.CompareNoCase(lpszPath) == 0)
        {
            error.second = strError;
            return;
        }
    m_errors.emplace_back(lpszPath, strError);
}

std::vector<std::pair<CString, CString>> CXTPSyntaxEditLexSchemeRegistry::GetLoadErrors() const
{
    std::lock_guard<std::recursive_timed_mutex> lock(m_lock);
    return m_errors;
}

CXTPSyntaxEditHighlightSchema* CXTPSyntaxEditLexSchemeRegistry::FindHighlightSchema(LPCTSTR lpszKey)
{
    return m_schemes.FindScheme(lpszKey);
}

CXTPSyntaxEditHighlightSchema* CXTPSyntaxEditLexSchemeRegistry::GetSchema(LPCTSTR lpszName)
{
    return m_schemes.GetSchema(lpszName);
}

std::shared_ptr<CXTPSyntaxEditThemeFile> CXTPSyntaxEditLexSchemeRegistry::FindTheme(LPCTSTR lpszName) const
{
    std::lock_guard<std::recursive_timed_mutex> lock(m_lock);
    return m_themes.Find(lpszName);
}

// Asked by buffers during an event: it waits for no reload that holds the
// registry.
BOOL CXTPSyntaxEditLexSchemeRegistry::IsThemeInUse(LPCTSTR lpszName) const
{
    // Guarded by its own mutex rather than the registry's lock. A null name matches only when the
    // theme name is empty.
    std::lock_guard<std::mutex> lock(m_themeNameLock);
    return m_strTheme.CompareNoCase(lpszName ? lpszName : "") == 0;
}

CString CXTPSyntaxEditLexSchemeRegistry::GetThemeName() const
{
    std::lock_guard<std::mutex> lock(m_themeNameLock);
    return m_strTheme;
}

void CXTPSyntaxEditLexSchemeRegistry::SetTheme(LPCTSTR lpszName, CXTPSyntaxEditHighlightSchema* pSchema)
{
    Lock lock(this);
    SetThemeLocked(lpszName, pSchema);
}

void CXTPSyntaxEditLexSchemeRegistry::SetThemeLocked(LPCTSTR lpszName, CXTPSyntaxEditHighlightSchema* pSchema)
{
    // A copy: the name may be m_strTheme's own text.
    CString strName(lpszName);
    {
        std::lock_guard<std::mutex> nameLock(m_themeNameLock);
        m_strTheme = strName;
    }
    std::shared_ptr<CXTPSyntaxEditThemeFile> ptrTheme = m_themes.Find(strName);
    // GetSchemas hands out one reference per schema; each is released right after its theme is
    // applied.
    for (CXTPSyntaxEditHighlightSchema* pEach : m_schemes.GetSchemas())
    {
        pEach->ApplyTheme(ptrTheme.get());
        pEach->InternalRelease();
    }
    // pSchema also receives the theme, whether or not it belongs to the collection.
    if (pSchema)
        pSchema->ApplyTheme(ptrTheme.get());
}

void CXTPSyntaxEditLexSchemeRegistry::ReloadChangedFile(LPCTSTR lpszPath, int nKind, int nChange,
                                                        CXTPSyntaxEditSchemeFileWatcher* pWaiter)
{
    // Waits as the watcher's caller: if the watcher stops first, the change is dropped.
    Lock lock(this, pWaiter);
    if (!lock.IsOwned())
        return;
    // nKind 0 means the kind of file is unknown, so themes, schemes and the configuration are each
    // tried in turn.
    if ((nKind & 2) || nKind == 0)
    {
        CString strName = m_themes.ReloadByPath(lpszPath, nChange);
        // A non-empty name means the theme was reloaded, removed or added. Only the current theme
        // is reapplied to the schemas. After a removal the event carries a null theme.
        if (!strName.IsEmpty())
        {
            if (strName.CompareNoCase(m_strTheme) == 0)
                SetThemeLocked(m_strTheme, nullptr);
            Queue(xtpEditOnThemeReloaded, strName, nullptr, m_themes.Find(strName));
            return;
        }
    }
    if ((nKind & 1) || nKind == 0)
    {
        CString strName;
        CString strError;
        int nFound = m_schemes.ReloadByPath(lpszPath, nChange, &strName, &strError);
        if (nFound == 0)
        {
            // The schema that served stays; the file is reported.
            NoteError(lpszPath, strError);
            return;
        }
        // -1 falls through to the configuration check.
        if (nFound > 0)
        {
            CXTPSyntaxEditRefT<CXTPSyntaxEditHighlightSchema> ptrSchema;
            // Attach takes over the reference GetSchema added. The pointer is null after a
            // removal, and then the event carries no schema.
            ptrSchema.Attach(m_schemes.GetSchema(strName));
            std::shared_ptr<CXTPSyntaxEditThemeFile> ptrTheme = m_themes.Find(m_strTheme);
            if (ptrSchema && ptrTheme)
                ptrSchema->ApplyTheme(ptrTheme.get());
            // A successful reload clears any earlier error recorded for this path.
            m_errors.erase(std::remove_if(m_errors.begin(), m_errors.end(),
                                          [&](const auto& e) { return e.first.CompareNoCase(lpszPath) == 0; }),
                           m_errors.end());
            Queue(xtpEditOnSchemeReloaded, strName, ptrSchema.GetInterface(), nullptr);
            return;
        }
    }
    if ((nKind & 4) || nKind == 0)
        StartBackgroundReload();
}

void CXTPSyntaxEditLexSchemeRegistry::StartBackgroundReload()
{
    std::lock_guard<std::mutex> guard(m_reloadLock);
    // Requests made while a reload runs are merged into one more pass.
    if (m_bReloadRunning)
    {
        // The running reload loads everything once more when it ends.
        m_bReloadAgain = true;
        return;
    }
    // The previous thread has finished by now, since m_bReloadRunning is false, so this join
    // returns without a long wait.
    if (m_reloadThread.joinable())
        m_reloadThread.join();
    m_bCancel = false;
    m_bReloadRunning = true;
    m_bReloadEnded = false;
    // The added reference keeps the registry alive while the thread runs; the thread releases it
    // as its last step.
    InternalAddRef();
    m_reloadThread = std::thread([this] {
        t_bReloadThread = true;
        do
        {
            m_bReloadAgain = false;
            // A cancellable Lock gives up once Close sets m_bCancel, so the thread ends without
            // taking the lock.
            Lock lock(this, nullptr, TRUE);
            if (lock.IsOwned() && !m_bCancel)
                ReloadLocked();
        } while (m_bReloadAgain && !m_bCancel);
        m_bReloadRunning = false;
        // Sends nothing after this: a Close waiting for it may stop pumping
        // (and holds a reference, so this release is not the last then).
        m_bReloadEnded = true;
        InternalRelease();
    });
}

void CXTPSyntaxEditLexSchemeRegistry::Close()
{
    // Not under the registry's lock: the reload thread and the watcher's
    // thread may be waiting for it; both leave at their next check.
    {
        std::lock_guard<std::mutex> guard(m_reloadLock);
        // Setting the flag under m_reloadLock means a reload started after this point starts with
        // m_bCancel cleared again by StartBackgroundReload.
        m_bCancel = true;
    }
    if (m_reloadThread.joinable())
    {
        // When the last release happens on the reload thread itself, this Close runs on that
        // thread. A thread cannot join itself, so it is detached.
        if (m_reloadThread.get_id() == std::this_thread::get_id())
            m_reloadThread.detach();
        else
            XTPSyntaxEditJoinThread(m_reloadThread, m_bReloadEnded);
    }
    // The lock is taken only after the reload thread is gone, so nothing reloads while the state
    // is cleared.
    Lock lock(this);
    m_watcher.Stop();
    m_themes.RemoveAll();
    m_schemes.RemoveAll();
    m_bLoaded = FALSE;
    // Dropping the queued events means this Lock's destructor sends nothing from a closed
    // registry. m_bLoaded is FALSE, so the next SetConfigFile loads again.
    m_pending.clear();
}
