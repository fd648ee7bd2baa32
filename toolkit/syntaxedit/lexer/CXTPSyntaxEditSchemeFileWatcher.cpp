/*
 * Polls a list of files on a lowest-priority background thread every three seconds and reports
 * each change, appearance or disappearance to the owning registry. AddFile records each file's
 * resolved path, last write time and size, and Start launches the thread that walks that list.
 * CheckFiles compares fresh readings with the stored ones, stores the new values and calls
 * OnFileChanged with 0 for a change, 1 for a file that appeared and 2 for one that vanished. Stop
 * wakes the thread through the condition variable, waits for it to end and then clears the list.
 */
#include "CXTPSyntaxEditSchemeFileWatcher.h"

#include "CXTPSyntaxEditLexSchemeRegistry.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

// Blocks until the thread has ended. On Windows it keeps dispatching messages sent to the calling
// thread while it waits, so a worker blocked sending to this thread can still finish instead of
// deadlocking the join.
void XTPSyntaxEditJoinThread(std::thread& thread, const std::atomic<bool>& bEnded)
{
#ifdef _WIN32
    while (!bEnded.load())
    {
        // Only sent messages are handled: the wait leaves posted ones queued.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_SENDMESSAGE);
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
#else
    (void)bEnded;
#endif
    thread.join();
}

CXTPSyntaxEditSchemeFileWatcher::CXTPSyntaxEditSchemeFileWatcher(CXTPSyntaxEditLexSchemeRegistry* pOwner)
    : m_pOwner(pOwner)
{
}

CXTPSyntaxEditSchemeFileWatcher::~CXTPSyntaxEditSchemeFileWatcher() { Stop(); }

BOOL CXTPSyntaxEditSchemeFileWatcher::ReadFileInfo(LPCTSTR lpszPath, uint64_t& nLastWrite, uint64_t& nSize)
{
    // Outputs are zeroed first, so every FALSE return leaves both at 0.
    nLastWrite = nSize = 0;
    if (!lpszPath || !*lpszPath)
        return FALSE;
#ifdef _WIN32
    // The file's own record, to the 100-nanosecond unit.
    HANDLE hFile = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info = {};
    BOOL bRead = ::GetFileInformationByHandle(hFile, &info);
    ::CloseHandle(hFile);
    if (!bRead || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    nLastWrite = (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    nSize = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return TRUE;
#else
    std::error_code ec;
    fs::path path(lpszPath);
    if (!fs::is_regular_file(path, ec) || ec)
        return FALSE;
    auto time = fs::last_write_time(path, ec);
    if (ec)
        return FALSE;
    uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return FALSE;
    // Converts to 100-nanosecond ticks, the same unit as the Windows branch, so CheckFiles'
    // half-second threshold means the same on both platforms.
    auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
        time.time_since_epoch());
    nLastWrite = static_cast<uint64_t>(ticks.count());
    nSize = static_cast<uint64_t>(size);
    return TRUE;
#endif
}

CString CXTPSyntaxEditSchemeFileWatcher::FullPath(LPCTSTR lpszPath)
{
#ifdef _WIN32
    char szFull[MAX_PATH] = "";
    DWORD nLength = ::GetFullPathNameA(lpszPath, MAX_PATH, szFull, nullptr);
    // A zero result is a failure, and a length of MAX_PATH or more means the buffer was too small;
    // both fall back to the path as given.
    return nLength > 0 && nLength < MAX_PATH ? CString(szFull) : CString(lpszPath);
#else
    std::error_code ec;
    fs::path full = fs::absolute(fs::path(lpszPath), ec);
    if (ec)
        return lpszPath;
    return CString(full.lexically_normal().string().c_str());
#endif
}

BOOL CXTPSyntaxEditSchemeFileWatcher::AddFile(CString& strPath, int nKind)
{
    CXTPSyntaxEditWatchedFile file;
    BOOL bFound = ReadFileInfo(strPath, file.m_nLastWrite, file.m_nSize);
    // A path not found as given is tried again relative to the base folder; on success strPath
    // becomes the joined path.
    if (!bFound && !m_strBaseFolder.IsEmpty())
    {
        CString strJoined = m_strBaseFolder + strPath;
        bFound = ReadFileInfo(strJoined, file.m_nLastWrite, file.m_nSize);
        if (bFound)
            strPath = strJoined;
    }
    if (bFound)
        strPath = FullPath(strPath);
    file.m_strPath = strPath;
    file.m_nFound = bFound ? 1 : 0;
    file.m_nKind = nKind;
    // Files that were not found are still added, with m_nFound 0, so CheckFiles reports them once
    // they appear.
    m_files.push_back(file);
    return bFound;
}

void CXTPSyntaxEditSchemeFileWatcher::Start()
{
    // Does nothing while a thread is already running or when threading is disabled.
    if (m_thread.joinable() || !m_bThreadEnabled)
        return;
    m_bStop = false;
    m_bThreadEnded = false;
    m_thread = std::thread([this] {
        ThreadProc();
        m_bThreadEnded = true;
    });
#ifdef _WIN32
    ::SetThreadPriority(reinterpret_cast<HANDLE>(m_thread.native_handle()), THREAD_PRIORITY_LOWEST);
#endif
}

void CXTPSyntaxEditSchemeFileWatcher::Stop()
{
    if (m_thread.joinable())
    {
        {
            // The flag is set under the wait's mutex so the thread cannot check it and then begin
            // waiting after the notification was sent.
            std::lock_guard<std::mutex> lock(m_stopLock);
            m_bStop = true;
        }
        m_stopSignal.notify_all();
        // The thread leaves at its next check of the stop: between looks, or
        // in its wait for the registry's lock. Nothing is terminated.
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            XTPSyntaxEditJoinThread(m_thread, m_bThreadEnded);
    }
    m_files.clear();
}

void CXTPSyntaxEditSchemeFileWatcher::ThreadProc()
{
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(m_stopLock);
            // The predicate ends the wait early on a stop, including one set before the wait
            // began, and rules out spurious wakeups. Otherwise the thread wakes after 3000 ms.
            if (m_stopSignal.wait_for(lock, std::chrono::milliseconds(3000), [this] { return m_bStop.load(); }))
                return;
        }
        try
        {
            CheckFiles();
        }
        catch (...)
        {
            // Any exception from a pass ends the thread quietly; m_bThreadEnded is still set by
            // the lambda in Start.
            return;
        }
    }
}

void CXTPSyntaxEditSchemeFileWatcher::CheckFiles()
{
    size_t nCount = m_files.size();
    for (size_t i = 0; i < nCount && !m_bStop; ++i)
    {
        CXTPSyntaxEditWatchedFile& file = m_files[i];
        uint64_t nLastWrite = 0;
        uint64_t nSize = 0;
        if (ReadFileInfo(file.m_strPath, nLastWrite, nSize))
        {
            // Distance in 100 ns units; a rewrite 0.3 s later with the same size gives 3000000,
            // which is not over 5000000, so nothing is reported.
            uint64_t nDistance = nLastWrite >= file.m_nLastWrite ? nLastWrite - file.m_nLastWrite
                                                                 : file.m_nLastWrite - nLastWrite;
            BOOL bChanged = nDistance > 5000000 || nSize != file.m_nSize || !file.m_nFound;
            if (!bChanged)
                continue;
            int nWasFound = file.m_nFound;
            file.m_nLastWrite = nLastWrite;
            file.m_nSize = nSize;
            file.m_nFound = 1;
            // OnFileChanged receives its own copy of the path rather than a reference into the
            // vector element.
            CString strPath = file.m_strPath;
            OnFileChanged(strPath, file.m_nKind, nWasFound ? 0 : 1);
            continue;
        }
        if (file.m_nFound)
        {
            file.m_nFound = 0;
            file.m_nLastWrite = file.m_nSize = 0;
            CString strPath = file.m_strPath;
            OnFileChanged(strPath, file.m_nKind, 2);
        }
        // A file now present beside the settings file is reported in this
        // same pass under that path.
        if (!m_strBaseFolder.IsEmpty())
        {
            CString strJoined = m_strBaseFolder + m_files[i].m_strPath;
            uint64_t nW = 0;
            uint64_t nS = 0;
            if (ReadFileInfo(strJoined, nW, nS))
            {
                m_files[i].m_strPath = strJoined;
                // With the path rewritten, the same entry is checked again; at i == 0 the unsigned
                // decrement wraps and the loop's ++i brings it back to 0. On that check m_nFound
                // is 0, so the file is reported as appeared (1).
                --i;
            }
        }
    }
}

void CXTPSyntaxEditSchemeFileWatcher::OnFileChanged(const CString& strPath, int nKind, int nChange)
{
    // The owner is also given this watcher, and nothing is reported when there is no owner.
    if (m_pOwner)
        m_pOwner->ReloadChangedFile(strPath, nKind, nChange, this);
}
