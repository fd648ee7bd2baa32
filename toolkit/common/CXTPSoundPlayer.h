#pragma once

#include "FrameworkTypes.h"

#include <atomic>

// Plays the menu sounds of the user's sound scheme on a thread of its own,
// so that the GUI thread never waits for a sound: a request is one store,
// and a newer request replaces one not yet played.
class CXTPSoundPlayer
{
public:
    enum Sound
    {
        soundNone = 0,
        soundMenuCommand = 1,  // "MenuCommand"
        soundMenuPopup = 2     // "MenuPopup"
    };
    typedef BOOL(WINAPI* PLAYSOUNDPROC)(LPCSTR pszSound, HMODULE hModule, DWORD fdwSound);

    // The player function is there for tests; the toolkit plays with PlaySoundA.
    explicit CXTPSoundPlayer(PLAYSOUNDPROC pfnPlaySound = nullptr);
    ~CXTPSoundPlayer();
    CXTPSoundPlayer(const CXTPSoundPlayer&) = delete;
    CXTPSoundPlayer& operator=(const CXTPSoundPlayer&) = delete;

    // Starts the thread on the first request; nothing while disabled.
    void PlaySystemSound(int nRequest);
    void EnableSounds(BOOL bEnabled) { m_bEnabled = bEnabled; }
    // Asks the thread to end and waits up to 10 x 100 ms, then terminates it.
    void Stop();
    BOOL IsThreadRunning() const { return m_hThread != nullptr; }

private:
    void StartThread();
    static DWORD WINAPI ThreadProc(LPVOID lpParameter);
    void Run();

    std::atomic<LONG> m_nRequest{soundNone};
    BOOL m_bEnabled = TRUE;
    HANDLE m_hThread = nullptr;
    std::atomic<BOOL> m_bStop{FALSE};
    PLAYSOUNDPROC m_pfnPlaySound;
};

// The process-wide player; stopped at exit.
CXTPSoundPlayer* GetSoundPlayer();
