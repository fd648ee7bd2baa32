/*
 * Plays menu sounds on a background thread that polls an atomic request slot every few
 * milliseconds. PlaySystemSound stores the request and starts the thread on first use. Run claims
 * a request with compare-exchange and hands it to the player function. Stop raises a flag, waits
 * in rounds, and terminates the thread only as a last resort.
 */
#include "CXTPSoundPlayer.h"

#include <mmsystem.h>

namespace {

const DWORD kPollMilliseconds = 5;
const DWORD kStopWaitMilliseconds = 100;
const int kStopWaits = 10;

} // namespace

// A null function falls back to PlaySoundA, so m_pfnPlaySound is never null.
CXTPSoundPlayer::CXTPSoundPlayer(PLAYSOUNDPROC pfnPlaySound)
    : m_pfnPlaySound(pfnPlaySound ? pfnPlaySound : ::PlaySoundA)
{
}

CXTPSoundPlayer::~CXTPSoundPlayer()
{
    Stop();
}

void CXTPSoundPlayer::PlaySystemSound(int nRequest)
{
    if (!m_bEnabled)
        return;
    if (!m_hThread)
        StartThread();
    // A newer store overwrites any request not yet claimed, so only the latest one plays.
    m_nRequest = nRequest;
}

void CXTPSoundPlayer::StartThread()
{
    // Reset before the thread exists, so a leftover request or stop flag from an earlier run
    // cannot act at once.
    m_nRequest = soundNone;
    m_bStop = FALSE;
    // Created suspended so its priority is lowered before its first poll.
    m_hThread = ::CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, nullptr);
    if (!m_hThread)
        return;
    ::SetThreadPriority(m_hThread, THREAD_PRIORITY_BELOW_NORMAL);
    ::ResumeThread(m_hThread);
}

void CXTPSoundPlayer::Stop()
{
    if (!m_hThread)
        return;
    m_bStop = TRUE;
    int nWaits = 0;
    // At most kStopWaits rounds of 100 ms, about one second, before TerminateThread.
    while (::WaitForSingleObject(m_hThread, kStopWaitMilliseconds) == WAIT_TIMEOUT)
    {
        if (++nWaits == kStopWaits)
        {
            ::TerminateThread(m_hThread, 0);
            break;
        }
    }
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
}

DWORD WINAPI CXTPSoundPlayer::ThreadProc(LPVOID lpParameter)
{
    static_cast<CXTPSoundPlayer*>(lpParameter)->Run();
    return 0;
}

void CXTPSoundPlayer::Run()
{
    while (!m_bStop)
    {
        // Taken before playing, so a request made while a sound plays waits
        // for the next turn instead of being cleared with it.
        LONG nRequest = m_nRequest;
        // Only the two menu values play, and any other value is left in the slot. The exchange
        // fails if PlaySystemSound replaced the value after it was read; the loop then tries again
        // on the next poll.
        if ((nRequest == soundMenuCommand || nRequest == soundMenuPopup) &&
            m_nRequest.compare_exchange_strong(nRequest, soundNone))
        {
            m_pfnPlaySound(nRequest == soundMenuCommand ? "MenuCommand" : "MenuPopup", nullptr,
                           SND_ALIAS | SND_NODEFAULT | SND_NOWAIT);
        }
        ::Sleep(kPollMilliseconds);
    }
    // SND_PURGE with a null name stops sounds this player started before the thread ends.
    m_pfnPlaySound(nullptr, nullptr, SND_PURGE);
}

CXTPSoundPlayer* GetSoundPlayer()
{
    // A function-local static is created on the first call and destroyed at process exit, and its
    // destructor's Stop ends the thread.
    static CXTPSoundPlayer s_player;
    return &s_player;
}
