/*
 * Tests the syntax-edit scheme registry from start to finish: the settings-file reader, themes
 * that inherit through parent themes, schemes loaded relative to the settings file, reloads driven
 * by changed files, the events sent around those reloads, and how the watcher, background-reload
 * and parser threads shut down. Each test writes real files into a folder of its own from
 * CRegistryFolder. It gets a registry from NewRegistry or from the process-wide factory, and
 * listens to it through CRegistryEventSink, whose Codes string packs the events into text such as
 * "12 10:C+ ". CObservedRegistry hands out the registry's lock, so a test can hold it and count
 * the watcher threads blocked on it. Steps that depend on timing poll with WaitFor instead of
 * sleeping a fixed time.
 */
#include "CXTPSyntaxEditIniReader.h"
#include "CXTPSyntaxEditLexParseEngine.h"
#include "CXTPSyntaxEditLexSchemeRegistry.h"
#include "CXTPSyntaxEditSchemeFileWatcher.h"
#include "CXTPSyntaxEditTextStream.h"
#include "LexerTestHelpers.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "CXTPNotificationSinkMT.h"

#include <windows.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A scheme whose file class takes the extensions and colours comments.
std::string SchemeText(const char* extensions = "*.c|*.h", const char* fileKey = "parent:file")
{
    return std::string("lexClass:\n\tname = c\n\t") + fileKey + " = <" + extensions +
           ">\n\ttxt:colorFG = 0x000000\n//:lexClass\n"
           "lexClass:\n\tname = Comment\n\tparent = c\n\tstart:tag = '/*'\n\tend:tag = '*/'\n"
           "\ttxt:colorFG = 0x008000\n//:lexClass\n";
}

// A folder of its own per test: tests run in parallel processes.
class CRegistryFolder
{
public:
    // The folder is named after the suite and the test under the working directory. Anything left
    // from an earlier run is removed before the folder is created, so stale files cannot change a
    // test's result.
    CRegistryFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = (fs::current_path() / (std::string("registry-") + info->test_suite_name() + "-" + info->name())).string();
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    // The error_code overload of remove_all keeps a failed removal from throwing out of the
    // destructor.
    ~CRegistryFolder()
    {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    // PathOf("") gives the folder itself with a trailing separator, which the base-folder test
    // uses.
    std::string PathOf(const std::string& name) const { return (fs::path(m_path) / name).string(); }
    // Each call replaces the file's content. The tests rely on rewrites to change a watched file's
    // size.
    void Write(const std::string& name, const std::string& text) const { WriteBytes(PathOf(name), text); }

private:
    std::string m_path;
};

// One notification as it was received: the code, the name passed in wParam (empty when wParam is
// zero), and lParam, which Codes checks only for being non-zero.
struct CRecordedEvent
{
    XTP_NOTIFY_CODE code;
    std::string name;
    LPARAM lParam;
};

// Records the registry's events; a hook may look at the registry meanwhile.
class CRegistryEventSink : public CXTPNotificationSink
{
public:
    // The event is recorded before the hook runs, so a hook that reads m_events sees the current
    // event. The hook runs inside OnEvent, on whichever thread delivered the event.
    void OnEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam, DWORD) override
    {
        m_events.push_back({code, wParam ? reinterpret_cast<LPCTSTR>(wParam) : "", lParam});
        if (m_hook)
            m_hook(code, lParam);
    }
    void Listen(CXTPSyntaxEditLexSchemeRegistry& registry)
    {
        // Only codes 10, 11 and 12 are subscribed, so any other event the registry sends never
        // reaches m_events.
        for (XTP_NOTIFY_CODE code : {10u, 11u, 12u})
            Advise(registry.GetEventSource(), code);
    }
    // Each event becomes its code, then ":name" if a name came, then "+" if lParam is non-zero,
    // then a space. A scheme reload named C with a non-zero lParam gives "10:C+ ", and an event
    // with neither gives "12 ".
    std::string Codes() const
    {
        std::string out;
        for (const auto& e : m_events)
            out += std::to_string(e.code) + (e.name.empty() ? "" : ":" + e.name) + (e.lParam ? "+" : "") + " ";
        return out;
    }
    std::vector<CRecordedEvent> m_events;
    // Empty unless a test sets it. Tests use it to look at the registry or its lock at the moment
    // an event arrives.
    std::function<void(XTP_NOTIFY_CODE, LPARAM)> m_hook;
};

// A reference-holding handle. It converts to the registry pointer that LockOf and WatcherWaitsOf
// take.
typedef CXTPSyntaxEditRefT<CXTPSyntaxEditLexSchemeRegistry> CRegistryRef;

// A registry whose lock a test can hold, and which counts the threads
// waiting for it on behalf of a watcher.
class CObservedRegistry : public CXTPSyntaxEditLexSchemeRegistry
{
public:
    // Returns the registry's own recursive timed mutex, so a test can hold it and play a busy GUI
    // thread.
    static std::recursive_timed_mutex& LockOf(CXTPSyntaxEditLexSchemeRegistry* pRegistry)
    {
        return Observed(pRegistry)->m_lock;
    }
    // Tests poll this count until a watcher thread is blocked on the lock (value 1), and expect 0
    // once everything has shut down.
    static int WatcherWaitsOf(CXTPSyntaxEditLexSchemeRegistry* pRegistry)
    {
        return Observed(pRegistry)->m_nWatcherWaits.load();
    }

private:
    // Throws instead of returning null, so using these helpers on a plain registry fails the test
    // loudly.
    static CObservedRegistry* Observed(CXTPSyntaxEditLexSchemeRegistry* pRegistry)
    {
        auto* pObserved = dynamic_cast<CObservedRegistry*>(pRegistry);
        if (!pObserved)
            throw std::logic_error("not an observed registry");
        return pObserved;
    }
};

// While it lives, the registry the buffers share is an observed one.
struct CObservedProcessRegistry
{
    // The factory has to be installed before any buffer asks for its registry. Otherwise the
    // shared registry is a plain one and LockOf throws.
    CObservedProcessRegistry()
    {
        CXTPSyntaxEditSchemeRegistry::SetProcessRegistryFactory(
            []() -> CXTPSyntaxEditSchemeRegistry* { return new CObservedRegistry; });
    }
    // Calls XTPSyntaxEditInstallLexer on the way out, which ends the period in which new process
    // registries are observed ones.
    ~CObservedProcessRegistry() { XTPSyntaxEditInstallLexer(); }
};

// Builds a private observed registry, not the process-wide one. The watcher thread is off by
// default, so tests drive checks through CheckFiles or ReloadChangedFile and get a fixed event
// order.
CRegistryRef NewRegistry(BOOL bWatchThread = FALSE)
{
    CRegistryRef registry;
    registry.Attach(new CObservedRegistry);
    // Set before SetConfigFile. With TRUE, the tests expect the watcher to be running as soon as
    // the settings are loaded.
    registry->GetWatcher().SetThreadEnabled(bWatchThread);
    return registry;
}

// The colour of a comment's run in "/* a */" under the schema.
std::string CommentColour(CXTPSyntaxEditHighlightSchema* pSchema)
{
    // A null schema yields "none", so a comparison shows the missing schema instead of crashing.
    if (!pSchema)
        return "none";
    // A clone is parsed over a one-line buffer, so the schema passed in is never parsed here.
    CSchemaRef clone;
    clone.Attach(pSchema->Clone());
    BufferPtr buffer = MakeTextBuffer("/* a */");
    ParseAll(*clone, *buffer);
    CStreamRef stream = MakeStream(*buffer);
    CXTPSyntaxEditTextStyle defaultStyle;
    CArray<CXTPSyntaxEditTextStyle> runs;
    // Row 1 holds the only line. DescribeRuns turns the runs into text such as "0-7:FF0000", which
    // the tests compare.
    clone->GetRowColors(stream, 1, 0, 0, defaultStyle, runs, nullptr, nullptr);
    return DescribeRuns(runs);
}

// Waits for a condition with a generous bound.
bool WaitFor(const std::function<bool()>& condition)
{
    // 6000 rounds of 10 ms bound the wait at about 60 seconds. The condition is checked once more
    // after the loop, so one that became true during the last sleep still counts.
    for (int i = 0; i < 6000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

}  // namespace

// Settings lines --------------------------------------------------------------------

TEST(IniReader, SettingsLinesSplitIntoKeyValueAndExtra)
{
    struct Case
    {
        const char* line;
        const char* key;
        const char* value;
        const char* extra;
    } cases[] = {
        {"C=Schemes\\C.schclass;C files", "C", "Schemes\\C.schclass", "C files"},
        {"  C  =  a.sch  ;  Title  ;  more ", "C", "a.sch", "Title"},
        {"k = v = w", "k", "v", ""},              // a second '=' ends the value
        {"k = v ; t = u", "k", "v", "t"},         // ... also inside the extra text
        {"justakey", "justakey", "", ""},
        {"k=", "k", "", ""},
        {"k=;only extra", "k", "", "only extra"},
        {"=v", "", "v", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        CXTPSyntaxEditIniEntry entry;
        // Key, value and extra are trimmed. A line without '=' is all key, and a line starting
        // with '=' has an empty key.
        CXTPSyntaxEditIniReader::SplitEntry(entry, c.line);
        EXPECT_STREQ(entry.m_strKey, c.key);
        EXPECT_STREQ(entry.m_strValue, c.value);
        EXPECT_STREQ(entry.m_strExtra, c.extra);
    }
}

TEST(IniReader, SectionsAreReadWithTitlesCommentsAndDuplicatesAsTheSystemReadsThem)
{
    // The file mixes a comment before any section, a blank line, a commented-out key, a duplicate
    // key A, a padded section name and an empty section.
    CRegistryFolder folder;
    folder.Write("s.ini", "; a comment line\r\n[Themes]\r\nA = a.ini\r\n\r\n;B=skipped\r\nA = second.ini\r\n"
                          "[ schemes ]\r\nC = c.sch ; C files\r\n[Empty]\r\n");
    CXTPSyntaxEditIniReader reader;
    CArray<CString> names;
    // Three sections: Themes, the padded schemes and the empty Empty. The comment line before the
    // first section is not a section.
    EXPECT_EQ(3, reader.GetSectionNames(names, folder.PathOf("s.ini").c_str()));
    ASSERT_EQ(3, names.GetSize());
    EXPECT_STREQ(names[0], "Themes");

    // Each line goes to the front: the list runs from the last line up.
    CXTPSyntaxEditIniEntryList themes;
    // "themes" finds [Themes] despite the case. The blank line and ";B=skipped" are not entries,
    // but both A lines are, giving 2.
    EXPECT_EQ(2, reader.ReadSection(themes, folder.PathOf("s.ini").c_str(), "themes"));
    ASSERT_EQ(2u, themes.size());
    EXPECT_STREQ(themes.front().m_strValue, "second.ini");
    EXPECT_STREQ(themes.back().m_strValue, "a.ini");

    CXTPSyntaxEditIniEntryList schemes;
    // "Schemes" finds "[ schemes ]", so section names are compared trimmed and without regard to
    // case.
    reader.ReadSection(schemes, folder.PathOf("s.ini").c_str(), "Schemes");
    ASSERT_EQ(1u, schemes.size());
    EXPECT_STREQ(schemes.front().m_strValue, "c.sch");
    EXPECT_STREQ(schemes.front().m_strExtra, "C files");
    // Both finders return pointers into the list itself, hence the comparison with the front
    // element's address. Key and value lookups ignore case, and a value not present gives null.
    EXPECT_EQ(&schemes.front(), CXTPSyntaxEditIniReader::FindIniEntryByKey(schemes, "c"));
    EXPECT_EQ(&schemes.front(), CXTPSyntaxEditIniReader::FindIniEntryByValue(schemes, "C.SCH"));
    EXPECT_EQ(nullptr, CXTPSyntaxEditIniReader::FindIniEntryByValue(schemes, "d.sch"));

    CXTPSyntaxEditIniEntryList none;
    // A missing file reads as zero entries instead of failing.
    EXPECT_EQ(0, reader.ReadSection(none, folder.PathOf("missing.ini").c_str(), "themes"));
}

// Themes --------------------------------------------------------------------------

TEST(SchemeRegistryThemes, SectionsInheritFromParentsAndCyclesEndTheWalk)
{
    // Theme T is always the child and P its possible parent. The expected value is the Comment
    // section's foreground colour as T finally sees it, with "" where neither theme supplies one.
    CRegistryFolder folder;
    struct Case
    {
        const char* name;
        const char* child;   // theme "T"
        const char* parent;  // theme "P"
        const char* expected;
    } cases[] = {
        {"inherits a missing key", "[main]\nparentschema=P\n[Comment]\ncolorBK=111111\n",
         "[Comment]\ncolorFG=00FF00\n", "00FF00"},
        {"own key wins", "[main]\nparentschema=P\n[Comment]\ncolorFG=0000FF\n", "[Comment]\ncolorFG=00FF00\n",
         "0000FF"},
        {"section only in the parent", "[main]\nparentschema=P\n", "[Comment]\ncolorFG=00FF00\n", "00FF00"},
        {"names itself", "[main]\nparentschema=T\n[Comment]\ncolorBK=1\n", "", ""},
        {"two name each other", "[main]\nparentschema=P\n[Comment]\ncolorBK=1\n",
         "[main]\nparentschema=T\n[Other]\nx=1\n", ""},
        {"no parent", "[Comment]\ncolorBK=1\n", "[Comment]\ncolorFG=00FF00\n", ""},
    };
    // Every case rewrites all four files and builds a fresh registry, so nothing carries over from
    // one case to the next.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        folder.Write("t.ini", c.child);
        folder.Write("p.ini", c.parent);
        folder.Write("c.sch", SchemeText());
        // Default and T both name t.ini. The test looks T up by name.
        folder.Write("s.ini", "[Themes]\nDefault=t.ini\nT=t.ini\nP=p.ini\n[Schemes]\nC=c.sch\n");
        CRegistryRef registry = NewRegistry();
        registry->SetConfigFile(folder.PathOf("s.ini").c_str());
        std::shared_ptr<CXTPSyntaxEditThemeFile> theme = registry->FindTheme("T");
        ASSERT_TRUE(theme);
        // Passing the theme's own path and TRUE makes the lookup walk to parent themes. Section
        // and key names match without regard to case. In "names itself", the only key is colorBK,
        // so the walk ends with "".
        CXTPSyntaxEditThemeFileSection* pSection = theme->FindSection("comment", theme->GetPath(), TRUE);
        CString value = pSection ? pSection->GetValue("COLORFG", TRUE) : CString();
        EXPECT_STREQ(value, c.expected);
        // A section missing everywhere ends with none, also on a cycle.
        EXPECT_EQ(nullptr, theme->FindSection("Nowhere", theme->GetPath(), TRUE));
        // GetSection returns the flattened key/value pairs after inheritance. The loop keeps the
        // last colorfg match, and that value must agree with the walked lookup above.
        const CXTPSyntaxEditThemeSection* pFlat = theme->GetSection("Comment");
        CString flatValue;
        for (INT_PTR i = 0; pFlat && i < pFlat->GetSize(); ++i)
            if ((*pFlat)[i].first.CompareNoCase("colorfg") == 0)
                flatValue = (*pFlat)[i].second;
        EXPECT_STREQ(flatValue, c.expected);
        // Each registry is closed before the next case writes over its files.
        registry->Close();
    }
}

// Loading ---------------------------------------------------------------------------

TEST(SchemeRegistry, LoadsListedFilesRelativeToTheSettingsAndAppliesTheTheme)
{
    CRegistryFolder folder;
    folder.Write("c.sch", SchemeText());
    folder.Write("py.sch", SchemeText("*.py"));
    // The theme named twice: the line nearer the top is loaded last.
    folder.Write("top.ini", "[Comment]\ncolorFG=0000FF\n");
    folder.Write("bottom.ini", "[Comment]\ncolorFG=00FF00\n");
    // Default appears twice. Gone names a file that does not exist and carries the extra text
    // "Missing".
    folder.Write("s.ini", "[Themes]\nDefault=top.ini\nDefault=bottom.ini\n[Schemes]\nC=c.sch;C sources\n"
                          "Py=py.sch\nGone=missing.sch;Missing\n");
    CRegistryRef registry = NewRegistry();
    CRegistryEventSink sink;
    sink.Listen(*registry);
    registry->SetConfigFile(folder.PathOf("s.ini").c_str());
    // A whole settings load sends exactly one event, 12, with no name and a zero lParam. The
    // schemes loaded along the way send no 10 events.
    EXPECT_EQ(sink.Codes(), "12 ");

    CSchemaRef c;
    // The lookup returns a referenced schema, which Attach takes over.
    c.Attach(registry->FindHighlightSchema(".c"));
    ASSERT_TRUE(c);
    // The name comes from the settings key "C", not from the scheme's lexClass name "c".
    EXPECT_STREQ(c->GetName(), "C");
    CSchemaRef py;
    // ".PY" matches "*.py", so extensions are compared without regard to case.
    py.Attach(registry->FindHighlightSchema(".PY"));
    EXPECT_TRUE(py && py != c);
    // An unknown extension and an empty string both find nothing.
    EXPECT_EQ(nullptr, registry->FindHighlightSchema(".txt"));
    EXPECT_EQ(nullptr, registry->FindHighlightSchema(""));
    CSchemaRef byName;
    // Lookup by settings key also ignores case and returns the same object as the lookup by
    // extension.
    byName.Attach(registry->GetSchema("c"));
    EXPECT_EQ(byName, c);

    // The top line's theme colours the comments (0x0000FF as red-green-blue).
    EXPECT_EQ(CommentColour(c.GetInterface()), "0-7:FF0000");

    // The entries, in the order of the section, the missing one included.
    std::vector<std::string> entries;
    // Entries keep the order of the section and include Gone, although its file is missing.
    for (const CXTPSyntaxEditIniEntry& e : registry->GetSchemeEntries())
        entries.push_back(std::string(e.m_strKey) + "|" + std::string(e.m_strExtra));
    EXPECT_EQ(entries, (std::vector<std::string>{"C|C sources", "Py|", "Gone|Missing"}));

    // Watched: the settings file first, full paths for the files found.
    const auto& files = registry->GetWatcher().GetFiles();
    // Six files: the settings file, the two theme files and the three scheme files. The missing
    // missing.sch is watched too, so its later creation can be noticed.
    ASSERT_EQ(files.size(), 6u);
    EXPECT_EQ(files[0].m_nKind, 4);
    EXPECT_TRUE(fs::path(std::string(files[0].m_strPath)).is_absolute());
    registry->Close();
    // After Close, lookups find nothing.
    EXPECT_EQ(nullptr, registry->FindHighlightSchema(".c"));
}

TEST(SchemeRegistry, WithoutASettingsFileItIsEmptyAndWatchesForTheFile)
{
    CRegistryFolder folder;
    CRegistryRef registry = NewRegistry();
    CRegistryEventSink sink;
    sink.Listen(*registry);
    registry->SetConfigFile(folder.PathOf("none.ini").c_str());
    // Even without a settings file, the load sends its 12 event.
    EXPECT_EQ(sink.Codes(), "12 ");
    // Only the settings file is watched, as kind 4, so creating it later can start a load.
    ASSERT_EQ(registry->GetWatcher().GetFiles().size(), 1u);
    EXPECT_EQ(registry->GetWatcher().GetFiles()[0].m_nKind, 4);
    EXPECT_TRUE(registry->GetSchemeEntries().empty());
}

TEST(SchemeRegistry, SettingThePathAlreadyLoadedLoadsNothingAgain)
{
    CRegistryFolder folder;
    folder.Write("c.sch", SchemeText());
    folder.Write("s.ini", "[Schemes]\nC=c.sch\n");
    folder.Write("s2.ini", "[Schemes]\nC=c.sch\n");
    CRegistryRef registry = NewRegistry();
    CRegistryEventSink sink;
    sink.Listen(*registry);
    registry->SetConfigFile(folder.PathOf("s.ini").c_str());
    CSchemaRef first;
    first.Attach(registry->GetSchema("C"));
    // As given, and as the full path the load resolved it to.
    registry->SetConfigFile(folder.PathOf("s.ini").c_str());
    registry->SetConfigFile(registry->GetConfigFile());
    CSchemaRef same;
    same.Attach(registry->GetSchema("C"));
    // Nothing was reloaded, so the same schema object is still served and only the first 12 was
    // sent.
    EXPECT_EQ(first, same);
    EXPECT_EQ(sink.Codes(), "12 ");
    // Another file loads.
    registry->SetConfigFile(folder.PathOf("s2.ini").c_str());
    // A different file loads, with its own 12 event and a new schema object, even though its
    // content is identical.
    EXPECT_EQ(sink.Codes(), "12 12 ");
    CSchemaRef other;
    other.Attach(registry->GetSchema("C"));
    EXPECT_NE(first, other);
}

// Events and locks ----------------------------------------------------------------

TEST(SchemeRegistry, EventsAreSentWithTheRegistryLockLetGo)
{
    CRegistryFolder folder;
    folder.Write("c.sch", SchemeText());
    folder.Write("d.ini", "[Comment]\ncolorFG=0000FF\n");
    folder.Write("s.ini", "[Themes]\nDefault=d.ini\n[Schemes]\nC=c.sch\n");
    CRegistryRef registry = NewRegistry();
    CRegistryEventSink sink;
    sink.Listen(*registry);
    std::vector<std::string> lockedAt;
    // Another thread (a new editor's GUI thread) takes the lock meanwhile.
    sink.m_hook = [&](XTP_NOTIFY_CODE code, LPARAM) {
        bool bTaken = false;
        // The lock is recursive, so a try_lock on the sending thread would succeed even while that
        // thread holds it. Only another thread can tell whether the lock is held.
        std::thread other([&] {
            bTaken = CObservedRegistry::LockOf(registry).try_lock();
            if (bTaken)
                CObservedRegistry::LockOf(registry).unlock();
        });
        other.join();
        if (!bTaken)
            lockedAt.push_back(std::to_string(code));
    };
    registry->SetConfigFile(folder.PathOf("s.ini").c_str());
    // The extra newline changes the size, so the file counts as changed. files[2] is c.sch (kind
    // 1) and files[1] is d.ini (kind 2), after the settings file at index 0.
    folder.Write("c.sch", SchemeText() + "\n");
    registry->ReloadChangedFile(registry->GetWatcher().GetFiles()[2].m_strPath, 1, 0);
    folder.Write("d.ini", "[Comment]\ncolorFG=00FF00\n");
    registry->ReloadChangedFile(registry->GetWatcher().GetFiles()[1].m_strPath, 2, 0);
    // Scheme C and theme Default each send one event with a non-zero lParam. lockedAt stays empty
    // if no event was sent while the lock was held.
    EXPECT_EQ(sink.Codes(), "12 10:C+ 11:Default+ ");
    EXPECT_TRUE(lockedAt.empty()) << lockedAt.size();
}

TEST(SchemeRegistry, TheCurrentThemeIsAppliedAgainBeforeItsEventAndAnotherOnlyAnnounced)
{
    CRegistryFolder folder;
    folder.Write("c.sch", SchemeText());
    folder.Write("d.ini", "[Comment]\ncolorFG=0000FF\n");
    folder.Write("o.ini", "[Comment]\ncolorFG=FFFFFF\n");
    folder.Write("s.ini", "[Themes]\nDefault=d.ini\nOther=o.ini\n[Schemes]\nC=c.sch\n");
    CRegistryRef registry = NewRegistry();
    CRegistryEventSink sink;
    sink.Listen(*registry);
    registry->SetConfigFile(folder.PathOf("s.ini").c_str());
    CSchemaRef c;
    c.Attach(registry->GetSchema("C"));
    std::string seen;
    // The colour is captured at the moment event 11 arrives, so the checks show what a subscriber
    // sees, not the state after the reload finished.
    sink.m_hook = [&](XTP_NOTIFY_CODE code, LPARAM) {
        if (code == 11)
            seen = CommentColour(c.GetInterface());
    };
    folder.Write("o.ini", "[Comment]\ncolorFG=00FFFF\n");
    // A non-current theme changed: event 11 is sent, but the comment keeps the current theme's
    // colour, 0x0000FF seen as FF0000. The path is passed as a full path, the form the watcher
    // lists its files in.
    registry->ReloadChangedFile(CXTPSyntaxEditSchemeFileWatcher::FullPath(folder.PathOf("o.ini").c_str()), 2, 0);
    EXPECT_EQ(seen, "0-7:FF0000");
    folder.Write("d.ini", "[Comment]\ncolorFG=00FF00\n");
    registry->ReloadChangedFile(CXTPSyntaxEditSchemeFileWatcher::FullPath(folder.PathOf("d.ini").c_str()), 2, 0);
    // A change to the current theme is applied to the schema before its event 11 goes out.
    EXPECT_EQ(seen, "0-7:00FF00");
    // A removed theme is announced with none, and the schemas go back to
    // their own colours when it was the current one.
    fs::remove(folder.PathOf("d.ini"));
    // Change code 2 reports a removal, as in the watcher test below.
    registry->ReloadChangedFile(CXTPSyntaxEditSchemeFileWatcher::FullPath(folder.PathOf("d.ini").c_str()), 2, 2);
    EXPECT_EQ(sink.m_events.back().code, 11u);
    EXPECT_EQ(sink.m_events.back().lParam, 0);
    EXPECT_EQ(seen, "0-7:008000");
}

TEST(SchemeRegistry, ABrokenSchemeFileKeepsTheSchemaThatServedAndIsReported)
{
    CRegistryFolder folder;
    folder.Write("c.sch", SchemeText());
    folder.Write("s.ini", "[Schemes]\nC=c.sch\n");
    CRegistryRef registry = NewRegistry();
    CRegistryEventSink sink;
    sink.Listen(*registry);
    registry->SetConfigFile(folder.PathOf("s.ini").c_str());
    // With no themes, files[1] is c.sch, right after the settings file.
    CString path = registry->GetWatcher().GetFiles()[1].m_strPath;
    CSchemaRef served;
    served.Attach(registry->GetSchema("C"));
    ASSERT_TRUE(served);
    // The application's handler hears of each refusal once.
    std::vector<std::pair<CString, CString>> reports;
    // The handler is set through the class, not through this registry. It is cleared again at the
    // end of the test, so no later test calls this lambda after reports is gone.
    CXTPSyntaxEditLexSchemeRegistry::SetLoadErrorHandler(
        [&](const CString& strPath, const CString& strError) { reports.emplace_back(strPath, strError); });

    // Each case damages c.sch in a way the registry must refuse, while it keeps serving the schema
    // that worked before.
    struct Case
    {
        const char* name;
        std::function<void()> damage;
        const char* error;  // null: any reason
    } cases[] = {
        {"a typo in its file class", [&] { folder.Write("c.sch", SchemeText("*.c|*.h", "parent:flie")); }, nullptr},
        {"other files only", [&] { folder.Write("c.sch", SchemeText("*.cpp")); }, nullptr},
        {"unreadable (a folder now)",
         [&] {
             fs::remove(folder.PathOf("c.sch"));
             fs::create_directory(folder.PathOf("c.sch"));
         },
         nullptr},
        {"a tag longer than a search reads",
         [&] {
             std::string text = SchemeText();
             text.replace(text.find("'/*'"), 4, "'" + std::string(5000, '/') + "'");
             folder.Write("c.sch", text);
         },
         "line 9, class Comment: a tag of 5000 characters; a tag may have at most 1024"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sink.m_events.clear();
        c.damage();
        registry->ReloadChangedFile(path, 1, 0);
        CSchemaRef now;
        now.Attach(registry->FindHighlightSchema(".c"));
        // The same object is still served, and no event goes out for a refused file.
        EXPECT_EQ(now, served);
        EXPECT_EQ(sink.Codes(), "");
        auto errors = registry->GetLoadErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_STREQ(errors[0].first, path);
        EXPECT_FALSE(errors[0].second.IsEmpty());
        if (c.error)
        {
            EXPECT_STREQ(c.error, errors[0].second);
        }
        // The handler is called once per refusal, with the same path and text that GetLoadErrors
        // keeps.
        ASSERT_EQ(1u, reports.size());
        EXPECT_STREQ(path, reports[0].first);
        EXPECT_STREQ(errors[0].second, reports[0].second);
        reports.clear();
        // remove_all, because the third case leaves a folder that a later Write could not replace.
        fs::remove_all(folder.PathOf("c.sch"));
    }
    CXTPSyntaxEditLexSchemeRegistry::SetLoadErrorHandler(nullptr);
    // Mended, it loads again and the report goes.
    folder.Write("c.sch", SchemeText());
    registry->ReloadChangedFile(path, 1, 0);
    // Once repaired, the file loads with a 10:C+ event and its load error is cleared.
    EXPECT_EQ(sink.Codes(), "10:C+ ");
    EXPECT_TRUE(registry->GetLoadErrors().empty());
}

TEST(SchemeRegistry, ARemovedSchemeFileDropsItsSchemaAndItsReturnLoadsItAgain)
{
    CRegistryFolder folder;
    folder.Write("c.sch", SchemeText());
    folder.Write("s.ini", "[Schemes]\nC=c.sch\n");
    CRegistryRef registry = NewRegistry();
    CRegistryEventSink sink;
    sink.Listen(*registry);
    registry->SetConfigFile(folder.PathOf("s.ini").c_str());
    CString path = registry->GetWatcher().GetFiles()[1].m_strPath;
    fs::remove(folder.PathOf("c.sch"));
    // Change code 2: the schema is dropped, but its settings entry stays.
    registry->ReloadChangedFile(path, 1, 2);
    EXPECT_EQ(nullptr, registry->FindHighlightSchema(".c"));
    EXPECT_EQ(registry->GetSchemeEntries().size(), 1u);
    folder.Write("c.sch", SchemeText());
    registry->ReloadChangedFile(path, 1, 1);
    CSchemaRef back;
    back.Attach(registry->FindHighlightSchema(".c"));
    EXPECT_TRUE(back);
    // The drop sends "10:C" with a zero lParam, and the return sends "10:C+".
    EXPECT_EQ(sink.Codes(), "12 10:C 10:C+ ");
}

// Lookups from another thread while the scheme is dropped and loaded again
// and again take a referenced schema or none, never one being replaced.
TEST(SchemeRegistry, LookupsRacingReloadsTakeAWholeSchemaOrNone)
{
    CRegistryFolder folder;
    folder.Write("c.sch", SchemeText());
    folder.Write("s.ini", "[Schemes]\nC=c.sch\n");
    CRegistryRef registry = NewRegistry();
    registry->SetConfigFile(folder.PathOf("s.ini").c_str());
    const CString path = registry->GetWatcher().GetFiles()[1].m_strPath;

    std::atomic<bool> bDone{false};
    std::atomic<int> nFound{0};
    std::atomic<int> nRounds{0};
    std::thread reader([&] {
        while (!bDone)
        {
            ++nRounds;
            // Both lookups run before either result is attached. A non-empty name shows that the
            // object reached is a whole schema.
            for (CXTPSyntaxEditHighlightSchema* pFound : {registry->FindHighlightSchema(".c"), registry->GetSchema("C")})
            {
                CSchemaRef found;
                found.Attach(pFound);
                if (found && !found->GetName().IsEmpty())
                    ++nFound;
            }
        }
    });
    // Reloads go on until the reader has looked up across many of them and
    // found the schema once: on a loaded machine the reader thread may start
    // late, or meet only the moments the file is away.
    for (int i = 0; i < 40 || ((nRounds < 40 || nFound == 0) && i < 200000); ++i)
    {
        registry->ReloadChangedFile(path, 1, 2);
        registry->ReloadChangedFile(path, 1, 1);
        std::this_thread::yield();
    }
    // bDone must be set before the join, or the reader would loop for ever.
    bDone = true;
    reader.join();
    EXPECT_GT(nFound.load(), 0);
    CSchemaRef back;
    // The last pair ends with the file created again, so the schema is present.
    back.Attach(registry->FindHighlightSchema(".c"));
    EXPECT_TRUE(back);
}

// The watcher -------------------------------------------------------------------------

namespace {
class CRecordingWatcher : public CXTPSyntaxEditSchemeFileWatcher
{
public:
    std::string m_reports;

protected:
    // Each report is "file:kind:change " with the file name only, so the expected strings do not
    // depend on the folder.
    void OnFileChanged(const CString& strPath, int nKind, int nChange) override
    {
        m_reports += fs::path(std::string(strPath)).filename().string() + ":" + std::to_string(nKind) + ":" +
                     std::to_string(nChange) + " ";
    }
};

// Sets the file's last-write time in 100-nanosecond units as the watcher
// reads them (under Windows with SetFileTime).
void SetWriteTime(const std::string& path, uint64_t nTime)
{
#ifdef _WIN32
    // FILE_WRITE_ATTRIBUTES is the access SetFileTime needs to set the time.
    HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_READ | FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // On failure, ASSERT_NE returns from this void function before the handle is used.
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    // FILETIME takes the low 32 bits first, then the high 32 bits.
    FILETIME written = {static_cast<DWORD>(nTime), static_cast<DWORD>(nTime >> 32)};
    EXPECT_TRUE(::SetFileTime(hFile, nullptr, nullptr, &written));
    ::CloseHandle(hFile);
#else
    // nTime counts 100 ns ticks from the file clock's epoch and is converted to that clock's
    // duration.
    fs::last_write_time(path, fs::file_time_type(std::chrono::duration_cast<fs::file_time_type::duration>(
                                  std::chrono::duration<int64_t, std::ratio<1, 10000000>>(static_cast<int64_t>(nTime)))));
#endif
}

uint64_t WriteTime(const std::string& path)
{
    uint64_t nTime = 0;
    uint64_t nSize = 0;
    // Reads through the watcher's own ReadFileInfo, so times are in the units and epoch the
    // watcher compares.
    EXPECT_TRUE(CXTPSyntaxEditSchemeFileWatcher::ReadFileInfo(path.c_str(), nTime, nSize));
    return nTime;
}

void ShiftWriteTime(const std::string& path, std::chrono::milliseconds shift)
{
    // Milliseconds times 10000 gives 100 ns ticks: 600 ms is 6000000. A shift of -2000 ms becomes
    // -20000000, and unsigned addition wraps to the earlier time.
    SetWriteTime(path, WriteTime(path) + static_cast<uint64_t>(static_cast<int64_t>(shift.count()) * 10000));
}
}  // namespace

TEST(SchemeFileWatcher, ChecksReportChangesOfTimeAboveHalfASecondSizeCreationAndRemovalOnce)
{
    CRegistryFolder folder;
    folder.Write("a.sch", "abc");
    CRecordingWatcher watcher;
    CString path(folder.PathOf("a.sch").c_str());
    CString missing(folder.PathOf("later.ini").c_str());
    // AddFile returns whether the file exists. The missing later.ini is still watched, as the
    // creation step shows.
    EXPECT_TRUE(watcher.AddFile(path, 1));
    EXPECT_FALSE(watcher.AddFile(missing, 2));
    struct Step
    {
        const char* name;
        std::function<void()> act;
        const char* reports;
    } steps[] = {
        {"nothing changed", [] {}, ""},
        {"half a second later, same size", [&] { ShiftWriteTime(folder.PathOf("a.sch"), std::chrono::milliseconds(500)); }, ""},
        {"more than half a second", [&] { ShiftWriteTime(folder.PathOf("a.sch"), std::chrono::milliseconds(600)); }, "a.sch:1:0 "},
        {"earlier by more than half a second", [&] { ShiftWriteTime(folder.PathOf("a.sch"), std::chrono::milliseconds(-2000)); }, "a.sch:1:0 "},
        {"same time, other size",
         [&] {
             uint64_t nTime = WriteTime(folder.PathOf("a.sch"));
             folder.Write("a.sch", "abcd");
             // The old time is put back after the write, so only the size differs.
             SetWriteTime(folder.PathOf("a.sch"), nTime);
         },
         "a.sch:1:0 "},
        {"created", [&] { folder.Write("later.ini", "[x]"); }, "later.ini:2:1 "},
        {"removed", [&] { fs::remove(folder.PathOf("later.ini")); }, "later.ini:2:2 "},
        {"still removed", [] {}, ""},
        {"back", [&] { folder.Write("later.ini", "[y]"); }, "later.ini:2:1 "},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        watcher.m_reports.clear();
        step.act();
        // CheckFiles also stores what it saw. That is why "still removed" reports nothing and each
        // step reports only its own change.
        watcher.CheckFiles();
        EXPECT_EQ(watcher.m_reports, step.reports);
    }
    // Stop on a stopped watcher empties the list.
    watcher.Stop();
    EXPECT_TRUE(watcher.GetFiles().empty());
}

TEST(SchemeFileWatcher, AFileMissingAsListedIsFoundInTheBaseFolder)
{
    CRegistryFolder folder;
    CRecordingWatcher watcher;
    std::string base = folder.PathOf("");
    // The base folder is where a listed name is looked for when it is not found as given.
    watcher.SetBaseFolder(base.c_str());
    CString listed("beside.sch");
    // A missing name returns false and leaves the passed string unchanged.
    EXPECT_FALSE(watcher.AddFile(listed, 1));
    EXPECT_STREQ(listed, "beside.sch");
    // Created beside the settings file: reported in the same pass, under
    // the joined path.
    folder.Write("beside.sch", "x");
    watcher.CheckFiles();
    EXPECT_EQ(watcher.m_reports, "beside.sch:1:1 ");
    EXPECT_TRUE(fs::equivalent(std::string(watcher.GetFiles()[0].m_strPath), folder.PathOf("beside.sch")));
    // Found at once when added.
    CString again("beside.sch");
    // Found in the base folder at once, AddFile rewrites the string it was passed into an absolute
    // path.
    EXPECT_TRUE(watcher.AddFile(again, 1));
    EXPECT_TRUE(fs::path(std::string(again)).is_absolute());
}

TEST(SchemeRegistry, TheMonitorsCheckCalledDirectlyReloadsAChangedSchemeFile)
{
    CRegistryFolder folder;
    folder.Write("c.sch", SchemeText());
    folder.Write("s.ini", "[Schemes]\nC=c.sch\n");
    CRegistryRef registry = NewRegistry();
    CRegistryEventSink sink;
    sink.Listen(*registry);
    registry->SetConfigFile(folder.PathOf("s.ini").c_str());
    folder.Write("c.sch", SchemeText() + "\n\n");
    // No watcher thread runs here, so calling CheckFiles directly is what finds the size change
    // and reloads C.
    registry->GetWatcher().CheckFiles();
    EXPECT_EQ(sink.Codes(), "12 10:C+ ");
}

// Threads ---------------------------------------------------------------------------

TEST(SchemeRegistry, AReloadHoldingTheLockStopsAWatcherThatWaitsForIt)
{
    CRegistryFolder folder;
    folder.Write("c.sch", SchemeText());
    folder.Write("s.ini", "[Schemes]\nC=c.sch\n");
    CRegistryRef registry = NewRegistry(TRUE);
    registry->SetConfigFile(folder.PathOf("s.ini").c_str());
    ASSERT_TRUE(registry->GetWatcher().IsRunning());
    // The GUI thread holds the lock while the watcher's thread finds a
    // change and waits for it.
    CObservedRegistry::LockOf(registry).lock();
    folder.Write("c.sch", SchemeText() + "\n\n");
    // Waits until exactly one watcher thread is blocked on the held lock.
    EXPECT_TRUE(WaitFor([&] { return CObservedRegistry::WatcherWaitsOf(registry) == 1; }));
    // The reload stops the watcher with the lock still held.
    registry->Reload();
    // Reload returned without deadlocking against the blocked watcher, and a watcher is running
    // afterwards.
    EXPECT_TRUE(registry->GetWatcher().IsRunning());
    CObservedRegistry::LockOf(registry).unlock();
    registry->Close();
    // Close stops the watcher thread once the lock is free.
    EXPECT_FALSE(registry->GetWatcher().IsRunning());
}

#ifdef _WIN32
// The monitor's thread sends event 10 to a subscriber of this (GUI)
// thread while a Close here waits for the monitor to stop: the wait
// handles the sent event instead of waiting for ever.
TEST(SchemeRegistry, ACloseWaitingForTheMonitorHandlesTheEventTheMonitorSends)
{
    CRegistryFolder folder;
    folder.Write("c.sch", SchemeText());
    folder.Write("s.ini", "[Schemes]\nC=c.sch\n");
    CRegistryRef registry = NewRegistry(TRUE);
    registry->SetConfigFile(folder.PathOf("s.ini").c_str());
    ASSERT_TRUE(registry->GetWatcher().IsRunning());
    // Called first, on the monitor's thread: the event is on its way.
    std::atomic<bool> bSending{false};
    CXTPNotificationSinkImpl raising;
    // A plain sink's handler runs on the sending thread, so bSending marks that the event is being
    // delivered.
    raising.SetEventHandler(10, [&](XTP_NOTIFY_CODE, WPARAM, LPARAM) { bSending = true; });
    raising.Advise(registry->GetConnection(), 10);
    // Called second, on this thread, which does not pump until the Close.
    int nHandled = 0;
    // The MT sink's handler runs on this thread. It can only run while Close waits, which is what
    // nHandled checks.
    CXTPNotificationSinkMT owner;
    owner.SetEventHandler(10, [&](XTP_NOTIFY_CODE, WPARAM, LPARAM) { ++nHandled; });
    owner.Advise(registry->GetConnection(), 10);

    folder.Write("c.sch", SchemeText() + "\n\n");
    ASSERT_TRUE(WaitFor([&] { return bSending.load(); }));
    registry->Close();
    EXPECT_FALSE(registry->GetWatcher().IsRunning());
    // Close handled the waiting event exactly once and still stopped the watcher.
    EXPECT_EQ(nHandled, 1);
}
#endif

TEST(SchemeRegistry, AChangedSettingsFileReloadsInTheBackgroundAndCloseEndsAWaitingReload)
{
    CRegistryFolder folder;
    folder.Write("c.sch", SchemeText());
    folder.Write("s.ini", "[Schemes]\nC=c.sch\n");
    CRegistryRef registry = NewRegistry();
    CRegistryEventSink sink;
    sink.Listen(*registry);
    registry->SetConfigFile(folder.PathOf("s.ini").c_str());
    std::atomic<int> reloads{0};
    sink.m_hook = [&](XTP_NOTIFY_CODE code, LPARAM) {
        if (code == 12)
            ++reloads;
    };
    folder.Write("s.ini", "[Schemes]\nC=c.sch\nPy=py.sch\n");
    // Kind 4 is the settings file. Its change starts a reload in the background instead of on this
    // thread.
    registry->ReloadChangedFile(registry->GetConfigFile(), 4, 0);
    EXPECT_TRUE(WaitFor([&] { return reloads.load() == 1 && !registry->IsBackgroundReloadRunning(); }));
    // Both entries are listed, Py included, although py.sch does not exist.
    EXPECT_EQ(registry->GetSchemeEntries().size(), 2u);

    // A background reload waiting for the lock leaves when Close cancels it.
    CObservedRegistry::LockOf(registry).lock();
    // With the lock held here, the new background reload cannot finish and stays running.
    registry->ReloadChangedFile(registry->GetConfigFile(), 4, 0);
    EXPECT_TRUE(registry->IsBackgroundReloadRunning());
    // Reset after the start, so a 12 from the cancelled reload would show up here.
    reloads = 0;
    registry->Close();
    EXPECT_FALSE(registry->IsBackgroundReloadRunning());
    CObservedRegistry::LockOf(registry).unlock();
    // The cancelled reload sent no 12 event.
    EXPECT_EQ(reloads.load(), 0);
}

TEST(SchemeRegistry, BuffersShareItAndTheLastToGoClosesItWithItsWatcher)
{
    CRegistryFolder folder;
    folder.Write("c.sch", SchemeText());
    folder.Write("s.ini", "[Schemes]\nC=c.sch\n");
    BufferPtr first = MakeTextBuffer("a");
    BufferPtr second = MakeTextBuffer("b");
    auto* pRegistry = dynamic_cast<CXTPSyntaxEditLexSchemeRegistry*>(first->GetSchemeRegistry());
    ASSERT_NE(pRegistry, nullptr);
    EXPECT_EQ(second->GetSchemeRegistry(), first->GetSchemeRegistry());
    // The test keeps a handle so the registry can still be checked after both buffers are gone.
    CRegistryRef registry(pRegistry);
    // Setting the settings file through one buffer sets it on the registry both buffers share.
    ASSERT_TRUE(first->SetConfigFile(folder.PathOf("s.ini").c_str()));
    EXPECT_TRUE(registry->GetWatcher().IsRunning());
    first.reset();
    // One buffer remains, so the watcher keeps running.
    EXPECT_TRUE(registry->GetWatcher().IsRunning());
    second.reset();
    // Dropping the last buffer closes the registry: the watcher stops and the entries are emptied.
    EXPECT_FALSE(registry->GetWatcher().IsRunning());
    EXPECT_TRUE(registry->GetSchemeEntries().empty());
}

namespace
{
// A schema whose clones, on their first block, say so and go on only when
// the parse is asked to break: the parser thread is busy until a stop.
class CBusySchema : public CXTPSyntaxEditHighlightSchema
{
public:
    // The flag is shared with every clone, so the test sees whichever instance the parser ends up
    // using.
    explicit CBusySchema(std::atomic<bool>* pbBusy) : m_pbBusy(pbBusy) {}
    CXTPSyntaxEditParsedBlock* CreateBlock() override
    {
        // Only the first block waits. It blocks for up to WaitFor's bound unless the parse's break
        // event is signalled, and later blocks go through at once.
        if (m_bFirst)
        {
            m_bFirst = false;
            *m_pbBusy = true;
            WaitFor([this] { return GetBreakEvent()->IsSignalled() == TRUE; });
        }
        return CXTPSyntaxEditHighlightSchema::CreateBlock();
    }
    CXTPSyntaxEditHighlightSchema* Clone() override
    {
        // Each clone gets its own m_bFirst and the C rules from ShippedCScheme, but shares the
        // busy flag.
        CBusySchema* pClone = new CBusySchema(m_pbBusy);
        pClone->BuildRules(ParseScheme(ShippedCScheme()));
        return pClone;
    }

private:
    std::atomic<bool>* m_pbBusy;
    bool m_bFirst = true;
};

// An engine that tells on which thread it was destroyed.
class CWatchedEngine : public CXTPSyntaxEditLexParseEngine
{
public:
    explicit CWatchedEngine(std::thread::id* pDestroyedOn) : m_pDestroyedOn(pDestroyedOn) {}
    // Records the thread the destructor runs on, so the test can check where the engine went.
    ~CWatchedEngine() override { *m_pDestroyedOn = std::this_thread::get_id(); }

private:
    std::thread::id* m_pDestroyedOn;
};
}  // namespace

// The last buffer goes while its parser thread is in a pass, the monitor's
// thread waits for the registry's lock over a changed scheme and a background
// reload waits for it too: each thread leaves through its own exit, and the
// engine is destroyed on this thread.
TEST(SchemeRegistry, TheLastBufferClosedWithItsThreeThreadsBusyEndsThemAll)
{
    // Must exist before the buffer is made, so the buffer's shared registry is a CObservedRegistry
    // that LockOf accepts.
    CObservedProcessRegistry observed;
    CRegistryFolder folder;
    folder.Write("c.sch", SchemeText());
    folder.Write("s.ini", "[Schemes]\nC=c.sch\n");
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "/* comment */ int a;\r\n";
    BufferPtr buffer = MakeTextBuffer(text);
    auto* pRegistry = dynamic_cast<CXTPSyntaxEditLexSchemeRegistry*>(buffer->GetSchemeRegistry());
    ASSERT_NE(pRegistry, nullptr);
    CRegistryRef registry(pRegistry);
    ASSERT_TRUE(buffer->SetConfigFile(folder.PathOf("s.ini").c_str()));
    ASSERT_TRUE(registry->GetWatcher().IsRunning());

    std::thread::id destroyedOn;
    std::atomic<bool> bParsing{false};
    auto* pEngine = new CWatchedEngine(&destroyedOn);  // the buffer takes this reference
    buffer->SetParseEngine(pEngine);
    CXTPSyntaxEditRefT<CBusySchema> schema;
    schema.Attach(new CBusySchema(&bParsing));
    ASSERT_TRUE(schema->BuildRules(ParseScheme(ShippedCScheme())));
    pEngine->SetHighlightSchema(schema);
    CXTPSyntaxEditRowCol start(1, 0);
    // Starts the parse. The wait below confirms the parser thread is inside
    // CBusySchema::CreateBlock and blocked there.
    pEngine->RequestParse(buffer.get(), &start, nullptr, 0, TRUE);
    ASSERT_TRUE(WaitFor([&] { return bParsing.load(); }));

    // Holding the lock makes the watcher's reload of the changed scheme block, and then the
    // background reload block too.
    CObservedRegistry::LockOf(registry).lock();
    folder.Write("c.sch", SchemeText() + "\n\n");
    ASSERT_TRUE(WaitFor([&] { return CObservedRegistry::WatcherWaitsOf(registry) == 1; }));
    registry->StartBackgroundReload();
    EXPECT_TRUE(registry->IsBackgroundReloadRunning());

    // Dropping the last buffer must end all three threads while this thread still holds the lock:
    // the parser through its break event, the watcher, and the background reload.
    buffer.reset();
    EXPECT_EQ(destroyedOn, std::this_thread::get_id());
    EXPECT_FALSE(registry->GetWatcher().IsRunning());
    EXPECT_FALSE(registry->IsBackgroundReloadRunning());
    // No watcher thread is still waiting for the lock.
    EXPECT_EQ(CObservedRegistry::WatcherWaitsOf(registry), 0);
    CObservedRegistry::LockOf(registry).unlock();
    // The registry was closed with its last buffer, so its entries are gone.
    EXPECT_TRUE(registry->GetSchemeEntries().empty());
}
