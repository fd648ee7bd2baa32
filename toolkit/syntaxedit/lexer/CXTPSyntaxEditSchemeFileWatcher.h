#pragma once

#include "CString.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class CXTPSyntaxEditLexSchemeRegistry;

// What the watcher last saw of one file.
struct CXTPSyntaxEditWatchedFile
{
    CString m_strPath;
    uint64_t m_nLastWrite = 0;  // 100-nanosecond units
    uint64_t m_nSize = 0;
    int m_nFound = 0;
    int m_nKind = 0;  // 1 scheme file, 2 theme file, 4 settings file
};

// Watches the registry's files: a thread at the lowest priority looks at
// every listed file every 3 seconds and reports files created (change 1),
// changed (0) or removed (2) to the owner. The list changes only while the
// thread is stopped.
// Waits until the flag says the thread has ended, then joins it. On the
// thread of windows (Windows), messages sent to this thread meanwhile are
// handled: the monitor and reload threads send the registry's events to
// the buffers, and a GUI thread that only waited would never see them.
void XTPSyntaxEditJoinThread(std::thread& thread, const std::atomic<bool>& bEnded);

class CXTPSyntaxEditSchemeFileWatcher
{
public:
    explicit CXTPSyntaxEditSchemeFileWatcher(CXTPSyntaxEditLexSchemeRegistry* pOwner = nullptr);
    virtual ~CXTPSyntaxEditSchemeFileWatcher();
    CXTPSyntaxEditSchemeFileWatcher(const CXTPSyntaxEditSchemeFileWatcher&) = delete;
    CXTPSyntaxEditSchemeFileWatcher& operator=(const CXTPSyntaxEditSchemeFileWatcher&) = delete;

    void SetBaseFolder(LPCTSTR lpszFolder) { m_strBaseFolder = lpszFolder; }
    CString GetBaseFolder() const { return m_strBaseFolder; }
    // Appends the file whether or not it exists; the path becomes the full
    // path of the file found, tried as given and then in the base folder.
    BOOL AddFile(CString& strPath, int nKind);
    void Start();
    // Ends the thread (it leaves at its next look or lock wait) and empties
    // the list.
    void Stop();
    // One look at every listed file.
    void CheckFiles();

    BOOL IsRunning() const { return m_thread.joinable(); }
    // Tests: without the thread, Start does nothing and CheckFiles is
    // called directly.
    void SetThreadEnabled(BOOL bEnabled) { m_bThreadEnabled = bEnabled; }
    // TRUE once Stop has asked the thread to end; the registry's lock wait
    // on the watcher's thread gives up then.
    BOOL IsStopping() const { return m_bStop.load(); }
    const std::vector<CXTPSyntaxEditWatchedFile>& GetFiles() const { return m_files; }

    // The look at a file: FALSE when it cannot be read.
    static BOOL ReadFileInfo(LPCTSTR lpszPath, uint64_t& nLastWrite, uint64_t& nSize);
    static CString FullPath(LPCTSTR lpszPath);

protected:
    // Reports a change; by default to the owner's ReloadChangedFile.
    virtual void OnFileChanged(const CString& strPath, int nKind, int nChange);

private:
    void ThreadProc();

    CString m_strBaseFolder;
    CXTPSyntaxEditLexSchemeRegistry* m_pOwner;
    std::vector<CXTPSyntaxEditWatchedFile> m_files;
    std::thread m_thread;
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bThreadEnded{false};
    BOOL m_bThreadEnabled = TRUE;
};
