// The editor coloured by the lexer end to end: a control over a buffer that
// parses with the lexer's engine, with the shipped settings file, theme and
// C scheme copied into a folder of the test's own, so that the test can
// change them and run the file monitor's check itself.

#include "CFile.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditCtrl.h"
#include "CXTPSyntaxEditDrawManager.h"
#include "CXTPSyntaxEditLexParseEngine.h"
#include "CXTPSyntaxEditLexSchemeRegistry.h"
#include "CXTPSyntaxEditTextStream.h"
#include "SyntaxEditDialogTestHelpers.h"
#include "SyntaxEditTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace
{
const char s_szOwnerClass[] = "LantroveColouringTestOwner";

// A C source as the generator writes one: a comment, preprocessor lines,
// keywords and a string, a function in braces.
const char s_szSource[] =
    "/* Chat: sending the login packet. */\r\n"
    "#include \"Chat_api.h\"\r\n"
    "#include <string.h>\r\n"
    "\r\n"
    "int chat_send_login(int sock, const char *name)\r\n"
    "{\r\n"
    "    char buffer[64] = \"login\";\r\n"
    "    /* the name follows */\r\n"
    "    return chat_write(sock, buffer, 5);\r\n"
    "}\r\n";

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

// Moves the file's last-write time by the seconds: the monitor reports a
// change only when the time moved by more than half a second.
bool ShiftFileTime(const std::string& path, int nSeconds)
{
    HANDLE hFile = ::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    FILETIME ft;
    bool bDone = ::GetFileTime(hFile, nullptr, nullptr, &ft) != FALSE;
    if (bDone)
    {
        ULARGE_INTEGER t;
        t.LowPart = ft.dwLowDateTime;
        t.HighPart = ft.dwHighDateTime;
        t.QuadPart += static_cast<ULONGLONG>(nSeconds) * 10000000ull;
        ft.dwLowDateTime = t.LowPart;
        ft.dwHighDateTime = t.HighPart;
        bDone = ::SetFileTime(hFile, nullptr, nullptr, &ft) != FALSE;
    }
    ::CloseHandle(hFile);
    return bDone;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    size_t nAt = text.find(from);
    if (nAt != std::string::npos)
        text.replace(nAt, from.size(), to);
    return text;
}

// Dispatches messages until the condition holds; false when it did not
// within the (generous) bound.
bool PumpUntil(const std::function<bool()>& condition, DWORD dwBound_ms = 60000)
{
    DWORD dwStart = ::GetTickCount();
    while (!condition())
    {
        if (::GetTickCount() - dwStart > dwBound_ms)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
            {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return false;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return true;
}

// Runs the call; when it has not returned within the limit, the test program
// ends with a message instead of hanging (a deadlock cannot be failed from
// the thread it holds).
void ReturnsWithin(DWORD dwLimit_ms, const char* pszWhat, const std::function<void()>& call)
{
    std::mutex lock;
    std::condition_variable returned;
    bool bReturned = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> wait(lock);
        if (returned.wait_for(wait, std::chrono::milliseconds(dwLimit_ms), [&] { return bReturned; }))
            return;
        std::fprintf(stderr, "%s did not return within %lu ms\n", pszWhat, static_cast<unsigned long>(dwLimit_ms));
        std::fflush(stderr);
        ::TerminateProcess(::GetCurrentProcess(), 3);
    });
    call();
    {
        std::lock_guard<std::mutex> done(lock);
        bReturned = true;
    }
    returned.notify_all();
    watchdog.join();
}

// Buffer changes that did not hold their engine's queue (the buffer's check).
int s_nUnheldEdits = 0;
void CountUnheldEdit(CXTPSyntaxEditBufferManager*) { ++s_nUnheldEdits; }

class COwnerWnd : public CWnd
{
public:
    BOOL CreateOwner()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = s_szOwnerClass;
        AfxRegisterClass(&wc);
        return CreateEx(0, s_szOwnerClass, "Colouring", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640, 400,
                        nullptr, nullptr);
    }
};

class ColouringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char szTemp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, szTemp);
        m_strDir = std::string(szTemp) + "lantrove-colouring-" + std::to_string(::GetCurrentProcessId()) + "\\";
        ::CreateDirectoryA(m_strDir.c_str(), nullptr);
        ::CreateDirectoryA((m_strDir + "Themes").c_str(), nullptr);
        ::CreateDirectoryA((m_strDir + "Schemes").c_str(), nullptr);
        for (const char* pszFile : {"SyntaxEdit.ini", "Themes\\Default.ini", "Schemes\\C.schclass"})
        {
            std::string strFrom = std::string(LANTROVE_CONFIG_DIR "/") + pszFile;
            for (char& ch : strFrom)
                ch = ch == '/' ? '\\' : ch;
            ASSERT_TRUE(::CopyFileA(strFrom.c_str(), (m_strDir + pszFile).c_str(), FALSE)) << strFrom;
        }
        if (m_nTypingPause_ms > 0)
        {
            std::string strScheme = m_strDir + "Schemes\\C.schclass";
            std::string strText = ReadFile(strScheme);
            std::string strChanged = Replaced(strText, "EditReparceTimeout_ms\t\t\t= 500",
                                              "EditReparceTimeout_ms\t\t\t= " + std::to_string(m_nTypingPause_ms));
            ASSERT_NE(strChanged, strText) << "the scheme names its typing pause";
            WriteFile(strScheme, strChanged);
        }
        WriteFile(m_strDir + "Chat_api.c", s_szSource);
        s_nUnheldEdits = 0;
        CXTPSyntaxEditBufferManager::SetEditCheck(&CountUnheldEdit);

        m_pBuffer = MakeBuffer();
        m_pEngine = dynamic_cast<CXTPSyntaxEditLexParseEngine*>(m_pBuffer->GetParseEngine());
        ASSERT_NE(m_pEngine, nullptr) << "a buffer parses with the lexer's engine";
        m_pRegistry = dynamic_cast<CXTPSyntaxEditLexSchemeRegistry*>(m_pBuffer->GetSchemeRegistry());
        ASSERT_NE(m_pRegistry, nullptr) << "buffers share the lexer's registry";
        // The test runs the monitor's check itself: no monitor thread.
        m_pRegistry->GetWatcher().SetThreadEnabled(FALSE);
        ASSERT_TRUE(m_pBuffer->SetConfigFile((m_strDir + "SyntaxEdit.ini").c_str()));
        ASSERT_EQ(m_pRegistry->GetLoadErrors().size(), 0u);

        for (XTP_NOTIFY_CODE code : {xtpEditOnParserStarted, xtpEditOnParserEnded})
        {
            m_parseSink.SetEventHandler(code, [this](XTP_NOTIFY_CODE c, WPARAM, LPARAM) {
                if (c == xtpEditOnParserEnded)
                    ++m_nParsesEnded;
            });
            m_parseSink.Advise(m_pEngine->GetConnection(), code);
        }

        CFile file;
        ASSERT_TRUE(file.Open((m_strDir + "Chat_api.c").c_str(), CFile::modeRead));
        m_pBuffer->Load(&file);
        file.Close();
        ASSERT_EQ(m_pBuffer->GetFileName(), ".c");
        ASSERT_NE(m_pEngine->GetHighlightSchema(), nullptr) << "the C scheme serves \".c\"";

        ASSERT_TRUE(m_owner.CreateOwner());
        ASSERT_TRUE(m_ctrl.Create(&m_owner, TRUE, TRUE, m_pBuffer.get(), 100));
        m_ctrl.MoveWindow(CRect(0, 0, 640, 400));
        // As the editor view does after opening a file.
        int nBefore = m_nParsesEnded;
        m_ctrl.RefreshColors();
        ASSERT_TRUE(PumpUntil([&] { return m_nParsesEnded > nBefore; })) << "event 3 after the first parse";
    }

    void TearDown() override
    {
        EXPECT_EQ(s_nUnheldEdits, 0) << "every change of the text held the parse queue";
        CXTPSyntaxEditBufferManager::SetEditCheck(nullptr);
        m_parseSink.UnadviseAll();
        if (m_ctrl.GetSafeHwnd())
            m_ctrl.DestroyWindow();
        if (m_owner.GetSafeHwnd())
            m_owner.DestroyWindow();
        PumpUntil([] { return true; });
        m_pBuffer.reset();
        for (const char* pszFile : {"SyntaxEdit.ini", "Themes\\Default.ini", "Schemes\\C.schclass", "Chat_api.c",
                                    "Chat_api.h", "Chat_api_demo.c", "Chat.diagram"})
            ::DeleteFileA((m_strDir + pszFile).c_str());
        ::RemoveDirectoryA((m_strDir + "Themes").c_str());
        ::RemoveDirectoryA((m_strDir + "Schemes").c_str());
        ::RemoveDirectoryA(m_strDir.c_str());
    }

    // The colour the theme in use gives a class's text, as it reads now.
    COLORREF ThemeColor(LPCTSTR lpszClass)
    {
        std::shared_ptr<CXTPSyntaxEditThemeFile> ptrTheme = m_pRegistry->FindTheme(m_pRegistry->GetThemeName());
        EXPECT_TRUE(ptrTheme);
        CXTPSyntaxEditThemeFileSection* pSection = ptrTheme ? ptrTheme->FindSection(lpszClass, nullptr, TRUE) : nullptr;
        EXPECT_NE(pSection, nullptr) << lpszClass;
        DWORD dwRGB = pSection ? pSection->GetHexValue("colorFG", TRUE) : 0;
        return RGB((dwRGB >> 16) & 0xFF, (dwRGB >> 8) & 0xFF, dwRGB & 0xFF);
    }

    CScreenPicture Picture()
    {
        CRect rc;
        m_ctrl.GetClientRect(rc);
        return CScreenPicture(rc.Width(), rc.Height(), [this](CDC* pDC) { m_ctrl.Draw(pDC); });
    }

    // TRUE when a pixel of the cells from the column on, nCells wide, has the colour.
    bool CellsHold(const CScreenPicture& picture, int nRow, int nColumn, int nCells, COLORREF clr)
    {
        int x0 = m_ctrl.GetTextLeft() + (nColumn - m_ctrl.GetFirstVisibleColumn()) * m_ctrl.GetCharWidth();
        int y0 = (nRow - m_ctrl.GetTopRow()) * m_ctrl.GetRowHeight();
        for (int y = y0; y < y0 + m_ctrl.GetRowHeight() && y < picture.Height(); ++y)
        {
            for (int x = x0; x < x0 + nCells * m_ctrl.GetCharWidth() && x < picture.Width(); ++x)
            {
                if (picture.Pixel(x, y) == clr)
                    return true;
            }
        }
        return false;
    }

    // Runs one change and waits for the parse it starts to end.
    bool ParsedAfter(const std::function<void()>& change)
    {
        int nBefore = m_nParsesEnded;
        change();
        return PumpUntil([&] { return m_nParsesEnded > nBefore; });
    }

    // The control has something to paint, after everything was painted.
    bool InvalidatedBy(const std::function<void()>& change)
    {
        m_ctrl.UpdateWindow();
        EXPECT_FALSE(::GetUpdateRect(m_ctrl.GetSafeHwnd(), nullptr, FALSE));
        change();
        return ::GetUpdateRect(m_ctrl.GetSafeHwnd(), nullptr, FALSE) != FALSE;
    }

    // "global:EditReparceTimeout_ms" of the test's scheme copy; 0: as shipped.
    int m_nTypingPause_ms = 0;
    std::string m_strDir;
    BufferPtr m_pBuffer;
    CXTPSyntaxEditLexParseEngine* m_pEngine = nullptr;
    CXTPSyntaxEditLexSchemeRegistry* m_pRegistry = nullptr;
    CXTPNotificationSinkImpl m_parseSink;
    int m_nParsesEnded = 0;
    COwnerWnd m_owner;
    CXTPSyntaxEditCtrl m_ctrl;
};

// Where the sample's pieces stand: row, column, cells.
struct Piece
{
    const char* pszClass;
    int nRow, nColumn, nCells;
};
const Piece s_comment = {"CommentML", 1, 1, 8};
const Piece s_preprocessor = {"Preprocessor", 2, 1, 8};
const Piece s_keyword = {"Keywords", 5, 1, 3};
const Piece s_string = {"String", 7, 23, 7};
const Piece s_identifier = {"c", 9, 12, 10};  // chat_write, inside the braces

TEST_F(ColouringTest, TheShippedSchemeColoursCTextAndTypingACommentRecolours)
{
    CScreenPicture picture = Picture();
    EXPECT_TRUE(picture.WritePng(LANTROVE_PICTURE_DIR "/syntaxedit-coloured-c.png"));
    for (const Piece& piece : {s_comment, s_preprocessor, s_keyword, s_string})
    {
        EXPECT_TRUE(CellsHold(picture, piece.nRow, piece.nColumn, piece.nCells, ThemeColor(piece.pszClass)))
            << piece.pszClass;
    }
    EXPECT_FALSE(CellsHold(picture, s_identifier.nRow, s_identifier.nColumn, s_identifier.nCells,
                           ThemeColor("Keywords")));

    // "/*" typed before the keyword comments out everything up to the next
    // "*/" (row 8): the keyword and the string turn comment-coloured.
    ASSERT_TRUE(ParsedAfter([&] { m_ctrl.InsertString("/*", 5, 1, FALSE, TRUE); }));
    picture = Picture();
    EXPECT_TRUE(picture.WritePng(LANTROVE_PICTURE_DIR "/syntaxedit-coloured-c-comment-typed.png"));
    COLORREF clrComment = ThemeColor("CommentML");
    EXPECT_TRUE(CellsHold(picture, s_keyword.nRow, s_keyword.nColumn + 2, s_keyword.nCells, clrComment));
    EXPECT_FALSE(CellsHold(picture, s_keyword.nRow, s_keyword.nColumn + 2, s_keyword.nCells, ThemeColor("Keywords")));
    EXPECT_TRUE(CellsHold(picture, s_string.nRow, s_string.nColumn, s_string.nCells, clrComment));
    EXPECT_FALSE(CellsHold(picture, s_string.nRow, s_string.nColumn, s_string.nCells, ThemeColor("String")));

    // Undone, the keyword is a keyword again.
    ASSERT_TRUE(ParsedAfter([&] { EXPECT_TRUE(m_ctrl.Undo(1)); }));
    picture = Picture();
    EXPECT_TRUE(CellsHold(picture, s_keyword.nRow, s_keyword.nColumn, s_keyword.nCells, ThemeColor("Keywords")));
    EXPECT_TRUE(CellsHold(picture, s_string.nRow, s_string.nColumn, s_string.nCells, ThemeColor("String")));
}

// The generated files open coloured by the shipped C scheme, the diagram plain.
TEST_F(ColouringTest, GeneratedFilesOpenColouredAndTheDiagramPlain)
{
    struct Case
    {
        const char* pszFile;
        bool bColoured;
    };
    for (const Case& c : {Case{"Chat_api.h", true}, Case{"Chat_api_demo.c", true}, Case{"Chat.diagram", false},
                          Case{"Chat_api.c", true}})
    {
        WriteFile(m_strDir + c.pszFile, s_szSource);
        CFile file;
        ASSERT_TRUE(file.Open((m_strDir + c.pszFile).c_str(), CFile::modeRead));
        m_pBuffer->Load(&file);
        file.Close();
        // As the editor view does after opening a file; only a coloured text is parsed.
        if (c.bColoured)
            ASSERT_TRUE(ParsedAfter([&] { m_ctrl.RefreshColors(); })) << c.pszFile;
        else
            m_ctrl.RefreshColors();
        CScreenPicture picture = Picture();
        EXPECT_EQ(m_pEngine->GetHighlightSchema() != nullptr, c.bColoured) << c.pszFile;
        EXPECT_EQ(CellsHold(picture, s_keyword.nRow, s_keyword.nColumn, s_keyword.nCells, ThemeColor("Keywords")),
                  c.bColoured)
            << c.pszFile;
    }
}

TEST_F(ColouringTest, TheSchemeFileRemovedLeavesThePlainTextAndItsReturnColoursAgain)
{
    std::string strScheme = m_strDir + "Schemes\\C.schclass";
    std::string strText = ReadFile(strScheme);
    COLORREF clrKeyword = ThemeColor("Keywords");

    ASSERT_TRUE(::DeleteFileA(strScheme.c_str()));
    EXPECT_TRUE(InvalidatedBy([&] { m_pRegistry->GetWatcher().CheckFiles(); }));
    EXPECT_EQ(m_pEngine->GetHighlightSchema(), nullptr);
    CScreenPicture picture = Picture();
    EXPECT_FALSE(CellsHold(picture, s_keyword.nRow, s_keyword.nColumn, s_keyword.nCells, clrKeyword));
    EXPECT_TRUE(CellsHold(picture, s_keyword.nRow, s_keyword.nColumn, s_keyword.nCells,
                          GetSyntaxEditDrawManager()->GetColorText()))
        << "plain text in the editor's text colour";

    WriteFile(strScheme, strText);
    ASSERT_TRUE(ParsedAfter([&] { m_pRegistry->GetWatcher().CheckFiles(); }));
    picture = Picture();
    EXPECT_TRUE(CellsHold(picture, s_keyword.nRow, s_keyword.nColumn, s_keyword.nCells, clrKeyword));
    EXPECT_TRUE(CellsHold(picture, s_comment.nRow, s_comment.nColumn, s_comment.nCells, ThemeColor("CommentML")));
}

// The monitor's check, run directly, reloads a changed theme or scheme file
// and the control repaints in the new colour.
TEST_F(ColouringTest, TheMonitorsCheckReloadsAChangedThemeOrSchemeAndTheControlRecolours)
{
    std::string strTheme = m_strDir + "Themes\\Default.ini";
    COLORREF clrOld = ThemeColor("Keywords");
    WriteFile(strTheme, Replaced(ReadFile(strTheme), "[Keywords]\r\ncolorFG=0000FF", "[Keywords]\r\ncolorFG=C04000"));
    if (ReadFile(strTheme).find("colorFG=C04000") == std::string::npos)
        WriteFile(strTheme, Replaced(ReadFile(strTheme), "[Keywords]\ncolorFG=0000FF", "[Keywords]\ncolorFG=C04000"));
    ASSERT_NE(ReadFile(strTheme).find("colorFG=C04000"), std::string::npos);
    ASSERT_TRUE(ShiftFileTime(strTheme, 10));
    EXPECT_TRUE(InvalidatedBy([&] { m_pRegistry->GetWatcher().CheckFiles(); }));
    COLORREF clrNew = ThemeColor("Keywords");
    EXPECT_EQ(clrNew, RGB(0xC0, 0x40, 0x00)) << "the registry read the changed theme";
    CScreenPicture picture = Picture();
    EXPECT_TRUE(CellsHold(picture, s_keyword.nRow, s_keyword.nColumn, s_keyword.nCells, clrNew));
    EXPECT_FALSE(CellsHold(picture, s_keyword.nRow, s_keyword.nColumn, s_keyword.nCells, clrOld));

    // The scheme gives the braces' text a colour of its own (the theme has
    // none for them): the identifier inside the function turns that colour.
    std::string strScheme = m_strDir + "Schemes\\C.schclass";
    std::string strText = ReadFile(strScheme);
    std::string strChanged = Replaced(strText, "\tRecurrenceDepth\t\t= 1\r\n",
                                      "\tRecurrenceDepth\t\t= 1\r\n\ttxt:colorFG\t\t= 0x806000\r\n");
    if (strChanged == strText)
        strChanged = Replaced(strText, "\tRecurrenceDepth\t\t= 1\n", "\tRecurrenceDepth\t\t= 1\n\ttxt:colorFG\t\t= 0x806000\n");
    ASSERT_NE(strChanged, strText);
    WriteFile(strScheme, strChanged);
    ASSERT_TRUE(ShiftFileTime(strScheme, 10));
    ASSERT_TRUE(ParsedAfter([&] { EXPECT_TRUE(InvalidatedBy([&] { m_pRegistry->GetWatcher().CheckFiles(); })); }));
    picture = Picture();
    EXPECT_TRUE(picture.WritePng(LANTROVE_PICTURE_DIR "/syntaxedit-coloured-c-reloaded.png"));
    EXPECT_TRUE(CellsHold(picture, s_identifier.nRow, s_identifier.nColumn, s_identifier.nCells, RGB(0x80, 0x60, 0x00)));
    EXPECT_TRUE(CellsHold(picture, s_keyword.nRow, s_keyword.nColumn, s_keyword.nCells, clrNew))
        << "the theme in use colours the reloaded scheme";
}
// The C scheme's keywords.
const char* const s_apszKeywords[] = {"auto",   "break",  "case",     "char",   "const",    "continue", "default",
                                      "do",     "double", "else",     "enum",   "extern",   "float",    "for",
                                      "goto",   "if",     "inline",   "int",    "long",     "register", "restrict",
                                      "return", "short",  "signed",   "sizeof", "static",   "struct",   "switch",
                                      "typedef", "union", "unsigned", "void",   "volatile", "while"};

// What a row of a generated header must show: the first keyword outside a
// comment or a preprocessor line (display column and length, tabs of four),
// or for a comment or a preprocessor line no keyword colour at all.
struct RowExpectation
{
    bool bNoKeyword = false;
    int nColumn = 0;  // 0: nothing to check
    int nLength = 0;
};

RowExpectation ExpectedKeyword(const CString& strRow)
{
    RowExpectation result;
    std::string row(strRow);
    size_t nFirst = row.find_first_not_of(" \t");
    if (nFirst == std::string::npos)
        return result;
    if (row[nFirst] == '#' || row.compare(nFirst, 2, "//") == 0)
    {
        result.bNoKeyword = true;
        return result;
    }
    auto isWordChar = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
    for (size_t i = 0; i < row.size();)
    {
        if (!isWordChar(row[i]))
        {
            ++i;
            continue;
        }
        size_t nEnd = i;
        while (nEnd < row.size() && isWordChar(row[nEnd]))
            ++nEnd;
        std::string word = row.substr(i, nEnd - i);
        for (const char* pszKeyword : s_apszKeywords)
        {
            if (word != pszKeyword)
                continue;
            int nColumn = 1;
            for (size_t k = 0; k < i; ++k)
                nColumn = row[k] == '\t' ? nColumn + 4 - (nColumn - 1) % 4 : nColumn + 1;
            result.nColumn = nColumn;
            result.nLength = static_cast<int>(word.size());
            return result;
        }
        i = nEnd;
    }
    return result;
}

// Loads the generated header of the code generator's tests into the buffer
// and lets the first parse end.
class GeneratedHeaderTest : public ColouringTest
{
protected:
    void SetUp() override
    {
        ColouringTest::SetUp();
        if (HasFatalFailure())
            return;
        WriteFile(m_strDir + "Chat_api.h", ReadFile(LANTROVE_GENERATED_SAMPLE));
        CFile file;
        ASSERT_TRUE(file.Open((m_strDir + "Chat_api.h").c_str(), CFile::modeRead));
        m_pBuffer->Load(&file);
        file.Close();
        ASSERT_GT(m_pBuffer->GetRowCount(), 100);
        ASSERT_TRUE(ParsedAfter([&] { m_ctrl.RefreshColors(); }));
        ::SetForegroundWindow(m_owner.GetSafeHwnd());
        m_ctrl.SetFocus();
        PumpMessages();
        ASSERT_EQ(::GetFocus(), m_ctrl.GetSafeHwnd());
    }

    // The window as it shows on the screen: every row of a generated header's
    // screen has its keyword coloured, comments and preprocessor lines none.
    void ExpectScreenColoured(const std::string& strLabel)
    {
        SCOPED_TRACE(strLabel + ", top row " + std::to_string(m_ctrl.GetTopRow()));
        CScreenPicture picture(WindowScreenRect(m_ctrl.GetSafeHwnd()));
        EXPECT_TRUE(picture.WritePng(LANTROVE_PICTURE_DIR "/syntaxedit-paged-" + strLabel + ".png"));
        COLORREF clrKeyword = ThemeColor("Keywords");
        int nChecked = 0;
        for (int nLine = 0; nLine < m_ctrl.GetRowsPerPage(); ++nLine)
        {
            int nRow = m_ctrl.GetTopRow() + nLine;
            if (nRow > m_pBuffer->GetRowCount())
                break;
            RowExpectation expected = ExpectedKeyword(m_pBuffer->GetLineText(nRow));
            if (expected.bNoKeyword)
            {
                EXPECT_FALSE(CellsHold(picture, nRow, 1, 200, clrKeyword)) << "row " << nRow;
            }
            if (expected.nColumn == 0)
                continue;
            EXPECT_TRUE(CellsHold(picture, nRow, expected.nColumn, expected.nLength, clrKeyword)) << "row " << nRow;
            ++nChecked;
        }
        EXPECT_GT(nChecked, 0) << "a screen with keywords";
    }

    int Top() const { return m_ctrl.GetTopRow(); }

    // Runs the change and waits until the parses it asked for have all run.
    bool ParsedWholly(const std::function<void()>& change)
    {
        int nBefore = m_nParsesEnded;
        change();
        return PumpUntil([&] {
            CSingleLock lock(m_pEngine->GetParseLock()->GetLock(), TRUE);
            return m_nParsesEnded > nBefore && m_pEngine->GetParseLock()->GetRanges().empty();
        });
    }

    // Waits until the parses asked for so far have all run, asking for them
    // at once instead of after the typing pause.
    bool ParsedNow()
    {
        int nBefore = m_nParsesEnded;
        m_pEngine->RequestParse(m_pBuffer.get(), nullptr, nullptr, 0, TRUE);
        return PumpUntil([&] {
            CSingleLock lock(m_pEngine->GetParseLock()->GetLock(), TRUE);
            return m_nParsesEnded > nBefore && m_pEngine->GetParseLock()->GetRanges().empty();
        });
    }

    // Each row's coloured runs as the buffer's schema gives them from its
    // block chain: "start-end:RRGGBB ...".
    static std::vector<std::string> RowColours(CXTPSyntaxEditBufferManager& buffer)
    {
        std::vector<std::string> rows;
        CXTPSyntaxEditScreenSchema* pSchema = buffer.GetParseEngine()->GetScreenSchema();
        if (!pSchema)
            return rows;
        CXTPSyntaxEditTextStream stream(&buffer);
        CXTPSyntaxEditColorSet defaults;
        std::vector<CXTPSyntaxEditTextStyle> runs;
        for (int nRow = 1; nRow <= buffer.GetRowCount(); ++nRow)
        {
            pSchema->GetRowColors(&stream, nRow, 0, -1, defaults, runs, nullptr);
            std::string strRow;
            for (const CXTPSyntaxEditTextStyle& run : runs)
            {
                char szRun[48];
                std::snprintf(szRun, sizeof(szRun), "%d-%d:%06lX ", run.nStart, run.nEnd,
                              static_cast<unsigned long>(run.colors.clrText.GetColor() & 0xFFFFFF));
                strRow += szRun;
            }
            rows.push_back(strRow);
        }
        return rows;
    }

    // The colours of a whole parse of the text as it is now, in a buffer of
    // its own.
    std::vector<std::string> FreshColours()
    {
        WriteFile(m_strDir + "Chat_api_demo.c", TextOf(*m_pBuffer));
        BufferPtr pFresh = MakeBuffer();
        CFile file;
        EXPECT_TRUE(file.Open((m_strDir + "Chat_api_demo.c").c_str(), CFile::modeRead));
        pFresh->Load(&file);
        file.Close();
        CXTPSyntaxEditScreenSchema* pSchema = pFresh->GetParseEngine()->GetScreenSchema();
        EXPECT_NE(pSchema, nullptr);
        if (!pSchema)
            return {};
        CXTPSyntaxEditTextStream stream(pFresh.get());
        pSchema->RunParse(&stream);
        return RowColours(*pFresh);
    }
};

// Page Down, Page Up, the wheel, CTRL+END and a jump to a row: each screen
// shows its new rows at once, coloured, whichever screen parse first
// coloured the rows before them.
TEST_F(GeneratedHeaderTest, PagingShowsEveryScreenColouredAtOnce)
{
    PressKey(VK_HOME, {VK_CONTROL});
    ASSERT_EQ(Top(), 1);
    ExpectScreenColoured("1");
    int nPage = m_ctrl.GetRowsPerPage();
    int nLastTop = m_pBuffer->GetRowCount() - nPage + 1;
    for (int nExpectedTop = 1 + nPage; Top() < nLastTop; nExpectedTop += nPage)
    {
        PressKey(VK_NEXT);
        ASSERT_EQ(Top(), std::min(nExpectedTop, nLastTop));
        ExpectScreenColoured("down-" + std::to_string(Top()));
    }
    for (int nExpectedTop = nLastTop - nPage; Top() > 1; nExpectedTop -= nPage)
    {
        PressKey(VK_PRIOR);
        ASSERT_EQ(Top(), std::max(nExpectedTop, 1));
        ExpectScreenColoured("up-" + std::to_string(Top()));
    }
    // One notch down: four rows.
    CRect rc = WindowScreenRect(m_ctrl.GetSafeHwnd());
    ::SetCursorPos(rc.CenterPoint().x, rc.CenterPoint().y);
    SendWheelDown();
    PumpMessages();
    ASSERT_EQ(Top(), 5);
    ExpectScreenColoured("wheel-5");
    // A jump to the end, and one back to the middle of the text.
    PressKey(VK_END, {VK_CONTROL});
    ASSERT_EQ(Top(), nLastTop);
    ExpectScreenColoured("end");
    int nMiddle = m_pBuffer->GetRowCount() / 2;
    m_ctrl.GoToLine(nMiddle);
    PumpMessages();
    ASSERT_LE(Top(), nMiddle);
    ASSERT_GT(Top() + nPage, nMiddle);
    ExpectScreenColoured("goto-" + std::to_string(nMiddle));
}

// One keystroke through the keyboard, from a caret place and mode.
struct KeystrokeCase
{
    const char* pszLabel;
    BOOL bOverwrite;
    int nRow, nColumn;
    WORD vk;
    std::string strTextBefore;  // typed at (nRow, 1) first, as an edit
    BOOL bColumnSelection;      // a column selection of the caret's column
    bool bChanges;              // the keystroke changes the text
};

// Every keystroke ends its hold on the parse queue, whether it changed the
// text or not, and holds it for each of its changes: afterwards the parser
// thread gets the queue for the next edit, and colouring can be switched
// off (which stops that thread) without waiting for a hold that nobody will
// give back.
TEST_F(ColouringTest, EveryKeystrokeHoldsTheParseQueueForItsChangesAndGivesItBack)
{
    const KeystrokeCase cases[] = {
        {"Enter in overwrite mode on a middle row", TRUE, 1, 1, VK_RETURN, "", FALSE, false},
        {"Enter in overwrite mode inside the last row", TRUE, 11, 1, VK_RETURN, "x", FALSE, false},
        {"Enter in overwrite mode at the end of the last row", TRUE, 11, 2, VK_RETURN, "x", FALSE, true},
        {"Enter", FALSE, 5, 4, VK_RETURN, "", FALSE, true},
        {"Enter after the leading blanks", FALSE, 7, 5, VK_RETURN, "", FALSE, true},
        {"Tab after spaces", FALSE, 7, 5, VK_TAB, "", FALSE, true},
        {"Delete", FALSE, 5, 1, VK_DELETE, "", FALSE, true},
        {"Backspace", FALSE, 5, 2, VK_BACK, "", FALSE, true},
        {"Delete of a one-row column selection past the row's end", FALSE, 10, 5, VK_DELETE, "", TRUE, false},
    };
    for (const KeystrokeCase& c : cases)
    {
        SCOPED_TRACE(c.pszLabel);
        CFile file;
        ASSERT_TRUE(file.Open((m_strDir + "Chat_api.c").c_str(), CFile::modeRead));
        m_pBuffer->Load(&file);
        file.Close();
        ASSERT_TRUE(ParsedAfter([&] { m_ctrl.RefreshColors(); }));
        if (!c.strTextBefore.empty())
        {
            ASSERT_NE(m_ctrl.InsertString(c.strTextBefore.c_str(), c.nRow, 1, FALSE, TRUE), 0);
        }
        std::string strBefore = TextOf(*m_pBuffer);
        m_pBuffer->SetOverwriteFlag(c.bOverwrite);
        m_ctrl.SetCurPos(c.nRow, c.nColumn, FALSE, TRUE);
        if (c.bColumnSelection)
        {
            m_ctrl.SetColumnSelection(TRUE);
            ASSERT_TRUE(m_ctrl.SetSelection(c.nRow, c.nColumn, c.nRow, c.nColumn + 3, FALSE));
        }
        ::SetForegroundWindow(m_owner.GetSafeHwnd());
        m_ctrl.SetFocus();
        int nUnheldBefore = s_nUnheldEdits;
        PressKey(c.vk);
        EXPECT_EQ(TextOf(*m_pBuffer) != strBefore, c.bChanges);
        EXPECT_FALSE(m_pEngine->IsEditHoldingQueue());
        EXPECT_EQ(s_nUnheldEdits, nUnheldBefore) << "a change made outside the hold";
        // A letter typed afterwards is parsed after the typing pause: the
        // parser thread takes the queue for it.
        int nParsesBefore = m_nParsesEnded;
        PressKey('A');
        EXPECT_TRUE(PumpUntil([&] { return m_nParsesEnded > nParsesBefore; }, 10000)) << "the letter was parsed";
        // As Tools > Options does with the colour box cleared.
        ReturnsWithin(20000, c.pszLabel, [&] { m_ctrl.SetSyntaxColor(FALSE, FALSE); });
        EXPECT_EQ(m_pEngine->GetHighlightSchema(), nullptr);
        m_pBuffer->SetOverwriteFlag(FALSE);
        m_ctrl.ClearSelection();
        m_ctrl.SetColumnSelection(FALSE);
        ASSERT_TRUE(ParsedAfter([&] { m_ctrl.SetSyntaxColor(TRUE, FALSE); }));
    }
}

// The window text replaced through WM_SETTEXT is the new text for the
// engine as a load is: held while it changes, parsed whole.
TEST_F(GeneratedHeaderTest, WindowTextIsParsedAsALoadedText)
{
    ASSERT_TRUE(ParsedWholly([&] { EXPECT_TRUE(::SendMessageA(m_ctrl, WM_SETTEXT, 0, LPARAM(s_szSource))); }));
    EXPECT_EQ(TextOf(*m_pBuffer), s_szSource);
    EXPECT_EQ(RowColours(*m_pBuffer), FreshColours());
    CScreenPicture picture = Picture();
    EXPECT_TRUE(CellsHold(picture, s_keyword.nRow, s_keyword.nColumn, s_keyword.nCells, ThemeColor("Keywords")));
}

// A generated header whose edits are parsed only when asked: the typing
// pause is longer than any test.
class UnhurriedHeaderTest : public GeneratedHeaderTest
{
protected:
    UnhurriedHeaderTest() { m_nTypingPause_ms = 600000; }
};

// A text opened and refreshed is parsed at once, not after the typing pause
// (here ten minutes).
TEST_F(UnhurriedHeaderTest, RefreshColorsParsesAtOnce)
{
    WriteFile(m_strDir + "Chat_api_demo.c", s_szSource);
    CFile file;
    ASSERT_TRUE(file.Open((m_strDir + "Chat_api_demo.c").c_str(), CFile::modeRead));
    m_pBuffer->Load(&file);
    file.Close();
    EXPECT_TRUE(ParsedAfter([&] { m_ctrl.RefreshColors(); }));
    CScreenPicture picture = Picture();
    EXPECT_TRUE(CellsHold(picture, s_keyword.nRow, s_keyword.nColumn, s_keyword.nCells, ThemeColor("Keywords")));
}

// An edit that rewrites or moves text, and the rows away from it whose
// colours do not wait for a parse.
struct RecolourCase
{
    const char* pszLabel;
    std::function<void(CXTPSyntaxEditCtrl&)> edit;
    std::vector<std::pair<int, int>> settledRows;  // first and last row after the edit
};

// Edits that change text in place or move it tell the engine what changed
// and no more: the rows elsewhere keep their colours at once, moved with
// their text, and once parsed the colours are those of a whole parse of the
// new text, and again after Undo.
TEST_F(UnhurriedHeaderTest, EditsThatRewriteOrMoveTextColourAsAWholeParse)
{
    auto select = [](CXTPSyntaxEditCtrl& ctrl, int nFirstRow, int nAfterRow) {
        ctrl.SetColumnSelection(FALSE);
        ctrl.SetSelection(nFirstRow, 1, nAfterRow, 1, FALSE);
    };
    auto drop = [select](int nFirstRow, int nAfterRow, int nDropRow, BOOL bCopy) {
        return [=](CXTPSyntaxEditCtrl& ctrl) {
            select(ctrl, nFirstRow, nAfterRow);
            ctrl.SetDropPosition(nDropRow, 1);
            EXPECT_TRUE(ctrl.DropSelection(bCopy));
        };
    };
    int nLast = m_pBuffer->GetRowCount();
    const RecolourCase cases[] = {
        // The struct of rows 48 to 58: its keywords become plain words.
        {"upper case of rows 48 to 52",
         [select](CXTPSyntaxEditCtrl& ctrl) {
             select(ctrl, 48, 53);
             EXPECT_TRUE(ctrl.UppercaseSelection());
         },
         {{1, 45}, {60, nLast}}},
        // The struct lands at rows 10 to 15; rows 10 to 59 move to 16 to 65.
        {"a move of rows 60 to 65 up to row 10", drop(60, 66, 10, FALSE), {{1, 8}, {18, 58}, {68, nLast}}},
        // The rows land at 97 to 99; rows 13 to 99 move to 10 to 96.
        {"a move of rows 10 to 12 down to row 100", drop(10, 13, 100, FALSE), {{1, 8}, {12, 95}, {101, nLast}}},
        {"a copy of rows 48 to 58 to row 30", drop(48, 59, 30, TRUE), {{1, 28}, {42, nLast + 11}}},
        {"a column block of rows 49 to 53 deleted",
         [](CXTPSyntaxEditCtrl& ctrl) { EXPECT_TRUE(ctrl.DeleteRange(49, 1, 53, 9, 4 | 8)); },
         {{1, 47}, {60, nLast}}},
        {"a column block pasted at row 20",
         [](CXTPSyntaxEditCtrl& ctrl) { EXPECT_TRUE(ctrl.InsertBlock("/*\r\nint\r\n*/", 20, 1, FALSE, TRUE)); },
         {{1, 18}, {24, nLast}}},
    };
    const std::vector<std::string> original = RowColours(*m_pBuffer);
    ASSERT_EQ(original, FreshColours());
    for (const RecolourCase& c : cases)
    {
        SCOPED_TRACE(c.pszLabel);
        c.edit(m_ctrl);
        std::vector<std::string> before = RowColours(*m_pBuffer);
        std::vector<std::string> fresh = FreshColours();
        ASSERT_EQ(before.size(), fresh.size());
        for (const std::pair<int, int>& rows : c.settledRows)
        {
            for (int nRow = rows.first; nRow <= rows.second; ++nRow)
                EXPECT_EQ(before[nRow - 1], fresh[nRow - 1]) << "row " << nRow << " before the parse";
        }
        ASSERT_TRUE(ParsedNow());
        EXPECT_EQ(RowColours(*m_pBuffer), fresh);
        EXPECT_NE(RowColours(*m_pBuffer), original) << "the edit changed colours";
        EXPECT_TRUE(m_ctrl.Undo(1));
        ASSERT_TRUE(ParsedNow());
        EXPECT_EQ(RowColours(*m_pBuffer), original);
    }
}
}  // namespace
