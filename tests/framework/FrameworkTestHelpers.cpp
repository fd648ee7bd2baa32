/*
 * Support shared by the framework tests. Concat and NewClassTag build expected archive bytes,
 * StoreBytes and LoadBytes run a callback through a CArchive over a memory file, and ArchiveCause
 * and FileCause turn thrown exceptions into cause codes. CSampleShape and its relatives are
 * serializable samples that track live instances in a static set. The Windows-only part provides a
 * window class registered once, a single CTestThread with counters and an idle pump, screen
 * capture to PNG, synthetic keystrokes and a command-UI query.
 */
#include "FrameworkTestHelpers.h"

#ifdef _WIN32
#include "CCmdUI.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#endif

#include <cstring>

// Appends the parts in order. An empty list gives an empty result.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Six header bytes follow the two 0xFF bytes: schema and name length as little-endian words, then
// the name with no terminator. Schema 1 and name "AB" give FF FF 01 00 02 00 'A' 'B'. The length
// keeps only its low 16 bits.
Bytes NewClassTag(const char* lpszName, WORD wSchema)
{
    size_t nLength = std::strlen(lpszName);
    Bytes tag = {0xFF, 0xFF, BYTE(wSchema), BYTE(wSchema >> 8), BYTE(nLength), BYTE(nLength >> 8)};
    return Concat({tag, Bytes(lpszName, lpszName + nLength)});
}

Bytes StoreBytes(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        // Scoped, so the archive is closed and flushed into the file before the file's length is
        // read.
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    // Skips Read for empty output, where data() may be null.
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

int LoadBytes(const Bytes& bytes, const std::function<void(CArchive&)>& load)
{
    // A mutable copy for CMemFile. It is declared first, so it outlives both the file and the
    // archive.
    Bytes copy(bytes);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    // Returns CArchiveException::none if loading finishes. Other exception types propagate.
    return ArchiveCause([&] { load(ar); });
}

// The framework throws exceptions as pointers. The cause is copied before Delete frees the object.
int ArchiveCause(const std::function<void()>& fn)
{
    try
    {
        fn();
    }
    catch (CArchiveException* e)
    {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return CArchiveException::none;
}

// Same pattern as ArchiveCause, for file exceptions.
int FileCause(const std::function<void()>& fn)
{
    try
    {
        fn();
    }
    catch (CFileException* e)
    {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return CFileException::none;
}

int CSampleShape::s_nLive = 0;

// VERSIONABLE_SCHEMA lets a load accept other schema numbers and report them through
// GetObjectSchema. CSampleFixed's schema has no such flag.
IMPLEMENT_SERIAL(CSampleShape, CObject, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CSampleCircle, CSampleShape, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CSampleFixed, CObject, 2)
IMPLEMENT_DYNAMIC(CSampleDynamic, CObject)

CSampleShape::CSampleShape()
{
    // Every construction is counted and recorded, so DeleteAll can free whatever a test leaks.
    ++s_nLive;
    Live().insert(this);
}

CSampleShape::~CSampleShape()
{
    --s_nLive;
    Live().erase(this);
}

// A function-local static, built on first use.
std::set<CSampleShape*>& CSampleShape::Live()
{
    static std::set<CSampleShape*> s_live;
    return s_live;
}

// Each destructor erases its own pointer, so taking begin() again each time empties the set and
// ends the loop.
void CSampleShape::DeleteAll()
{
    while (!Live().empty())
        delete *Live().begin();
}

// Loading reads fields in the same order they were stored. The schema is captured before the
// fields are read.
void CSampleShape::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_nValue << m_pPeer;
        return;
    }
    m_nLoadedSchema = ar.GetObjectSchema();
    ar >> m_nValue >> m_pPeer;
}

#ifdef _WIN32
// Registers the class once, on first use, through a thread-safe static initialiser. The
// registration result is not checked.
LPCSTR TestWindowClass()
{
    static const char* const s_lpszName = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "LantroveTestWindow";
        AfxRegisterClass(&wc);
        return wc.lpszClassName;
    }();
    return s_lpszName;
}

// Counts only the first pass (lCount 0) of each idle period.
BOOL CTestThread::OnIdle(LONG lCount)
{
    if (lCount == 0)
        ++m_nIdlePasses;
    return CWinThread::OnIdle(lCount);
}

// Every exception is counted; non-null ones are also counted as framework exceptions. pMsg must
// not be null.
LRESULT CTestThread::ProcessWndProcException(CException* pException, const MSG* pMsg)
{
    ++m_nExceptions;
    if (pException)
        ++m_nFrameworkExceptions;
    m_nLastExceptionMessage = pMsg->message;
    return CWinThread::ProcessWndProcException(pException, pMsg);
}

void CTestThread::ResetCounts()
{
    m_nIdlePasses = 0;
    m_nExceptions = 0;
    m_nFrameworkExceptions = 0;
    m_nLastExceptionMessage = 0;
}

// One instance for the whole process.
CTestThread* GetTestThread()
{
    static CTestThread s_thread;
    return &s_thread;
}

namespace {

// The test thread object exists before any test makes an application
// object, so that it stays the thread's loop (an application made first
// would take that place and leave it empty when it goes).
CTestThread* const s_pTestThread = GetTestThread();

} // namespace

void PumpUntilIdle()
{
    GetTestThread()->PumpUntilIdle();
}

// Formats as "(left, top, right, bottom)", for example "(0, 0, 300, 200)".
std::string RectText(const RECT& rect)
{
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) +
           ", " + std::to_string(rect.bottom) + ")";
}

// Writes the file next to the executable. Errors inside libpng longjmp back, skipping the write
// and leaving bWritten FALSE, while cleanup still runs.
BOOL WritePixelsPng(const void* pBits, int nWidth, int nHeight, LPCSTR lpszFileName)
{
    char szPath[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, szPath, sizeof(szPath));
    char* pSlash = std::strrchr(szPath, '\\');
    if (pSlash)
        pSlash[1] = '\0';
    std::string strPath = std::string(szPath) + lpszFileName;
    FILE* pFile = std::fopen(strPath.c_str(), "wb");
    BOOL bWritten = FALSE;
    png_structp pPng = pFile ? png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr) : nullptr;
    png_infop pInfo = pPng ? png_create_info_struct(pPng) : nullptr;
    if (pInfo && !setjmp(png_jmpbuf(pPng)))
    {
        png_init_io(pPng, pFile);
        png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(nWidth), static_cast<png_uint_32>(nHeight), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(pPng, pInfo);
        std::vector<BYTE> row(static_cast<size_t>(nWidth) * 3);
        const BYTE* pPixels = static_cast<const BYTE*>(pBits);
        for (int y = 0; y < nHeight; ++y)
        {
            for (int x = 0; x < nWidth; ++x)
            {
                const BYTE* pPixel = pPixels + (static_cast<size_t>(y) * nWidth + x) * 4;  // B, G, R, unused
                // Reorders each pixel to RGB: bytes 10, 20, 30, 0 become 30, 20, 10.
                row[3 * x] = pPixel[2];
                row[3 * x + 1] = pPixel[1];
                row[3 * x + 2] = pPixel[0];
            }
            png_write_row(pPng, row.data());
        }
        png_write_end(pPng, nullptr);
        bWritten = TRUE;
    }
    if (pPng)
        png_destroy_write_struct(&pPng, pInfo ? &pInfo : nullptr);
    if (pFile)
        std::fclose(pFile);
    return bWritten;
}

// Copies the screen area under the window, so anything covering it is captured too.
BOOL WriteWindowPng(HWND hWnd, LPCSTR lpszFileName)
{
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    int nWidth = rect.right - rect.left;
    int nHeight = rect.bottom - rect.top;
    if (nWidth <= 0 || nHeight <= 0)
        return FALSE;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = nWidth;
    // A negative height gives top-down rows, matching the order in which PNG rows are written.
    bmi.bmiHeader.biHeight = -nHeight;  // top-down rows
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hBitmap = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HDC hMemory = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hMemory, hBitmap);
    ::BitBlt(hMemory, 0, 0, nWidth, nHeight, hScreen, rect.left, rect.top, SRCCOPY);
    ::SelectObject(hMemory, hOld);
    ::DeleteDC(hMemory);
    ::ReleaseDC(nullptr, hScreen);

    // Called after the memory DC has been deleted. The DIB bits stay valid until DeleteObject.
    const BOOL bWritten = WritePixelsPng(pBits, nWidth, nHeight, lpszFileName);
    ::DeleteObject(hBitmap);
    return bWritten;
}

// Presses the keys in order and releases them in reverse, so {VK_CONTROL, 'A'} becomes Ctrl down,
// A down, A up, Ctrl up, all in a single SendInput call.
void TypeKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (WORD nKey : keys)
    {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = nKey;
        inputs.push_back(input);
    }
    for (auto it = keys.end(); it != keys.begin();)
    {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *--it;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}
// Starts enabled, so a target with no update handler reports the command as enabled.
bool IsCommandEnabled(CCmdTarget* pTarget, UINT nId)
{
    CTestCmdUI cmdUI;
    cmdUI.m_nID = nId;
    cmdUI.m_bEnabled = TRUE;
    pTarget->OnCmdMsg(nId, CN_UPDATE_COMMAND_UI, &cmdUI, nullptr);
    return cmdUI.m_bEnabled != FALSE;
}
#endif
