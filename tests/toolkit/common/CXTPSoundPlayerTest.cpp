/*
 * Tests CXTPSoundPlayer by passing FakePlaySound in place of the system call, so no sound is heard
 * and each request can be watched. The fake records each sound name and its flags under a mutex,
 * signals hPlayed, then blocks on hRelease, which lets a test hold the player's thread inside a
 * sound. The fixture points the global g_pPlayer at its own FakePlayer for the test's lifetime, so
 * the fake may only run while a fixture exists. A call with a null name only records whether
 * SND_PURGE came with it, which is how a test sees that Stop purged.
 */
#include "CXTPSoundPlayer.h"

#include <gtest/gtest.h>

#include <mmsystem.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// A player that records what it is asked to play, signals each sound and
// can be held inside a sound until released.
struct FakePlayer
{
    std::mutex mutex;
    std::vector<std::string> played;
    // Auto-reset: each SetEvent satisfies exactly one WaitPlayed, so every wait matches one sound
    // that was played.
    HANDLE hPlayed = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // Manual-reset and created signalled, so sounds pass straight through until a test resets it;
    // after that every sound blocks until the test sets it again.
    HANDLE hRelease = ::CreateEventA(nullptr, TRUE, TRUE, nullptr);
    bool bPurged = false;
    DWORD dwFlags = 0;

    ~FakePlayer()
    {
        ::CloseHandle(hPlayed);
        ::CloseHandle(hRelease);
    }
    // The five-second bound turns a sound that never plays into a failed test instead of a hang.
    bool WaitPlayed() { return ::WaitForSingleObject(hPlayed, 5000) == WAIT_OBJECT_0; }
};

FakePlayer* g_pPlayer = nullptr;

BOOL WINAPI FakePlaySound(LPCSTR pszSound, HMODULE, DWORD fdwSound)
{
    if (!pszSound)
    {
        // A null name is the purge request: it neither adds to played nor signals hPlayed.
        g_pPlayer->bPurged = (fdwSound & SND_PURGE) != 0;
        return TRUE;
    }
    {
        // The fake runs on the player's thread while the test reads played through Played, so both
        // sides take this mutex.
        std::lock_guard<std::mutex> lock(g_pPlayer->mutex);
        g_pPlayer->played.push_back(pszSound);
        g_pPlayer->dwFlags = fdwSound;
    }
    ::SetEvent(g_pPlayer->hPlayed);
    ::WaitForSingleObject(g_pPlayer->hRelease, INFINITE);
    return TRUE;
}

class SoundPlayerTest : public testing::Test
{
protected:
    SoundPlayerTest() { g_pPlayer = &m_fake; }
    ~SoundPlayerTest() override { g_pPlayer = nullptr; }

    // Returns a copy taken under the lock, so the comparison works on a snapshot the player's
    // thread cannot change.
    std::vector<std::string> Played()
    {
        std::lock_guard<std::mutex> lock(m_fake.mutex);
        return m_fake.played;
    }

    FakePlayer m_fake;
};

} // namespace

TEST_F(SoundPlayerTest, FirstRequestStartsTheThreadAndPlays)
{
    CXTPSoundPlayer player(FakePlaySound);
    EXPECT_FALSE(player.IsThreadRunning());
    player.PlaySystemSound(CXTPSoundPlayer::soundMenuPopup);
    EXPECT_TRUE(player.IsThreadRunning());
    ASSERT_TRUE(m_fake.WaitPlayed());
    EXPECT_EQ(Played(), std::vector<std::string>{"MenuPopup"});
    // The alias is played without a default sound and without waiting if another is already
    // playing.
    EXPECT_EQ(m_fake.dwFlags, static_cast<DWORD>(SND_ALIAS | SND_NODEFAULT | SND_NOWAIT));
    player.PlaySystemSound(CXTPSoundPlayer::soundMenuCommand);
    ASSERT_TRUE(m_fake.WaitPlayed());
    // Stop ends the thread and issues the purge call seen in bPurged.
    player.Stop();
    EXPECT_FALSE(player.IsThreadRunning());
    EXPECT_EQ(Played(), (std::vector<std::string>{"MenuPopup", "MenuCommand"}));
    EXPECT_TRUE(m_fake.bPurged);
}

TEST_F(SoundPlayerTest, RequestsDuringASoundKeepOnlyTheLatest)
{
    CXTPSoundPlayer player(FakePlaySound);
    ::ResetEvent(m_fake.hRelease);
    player.PlaySystemSound(CXTPSoundPlayer::soundMenuCommand);
    // hRelease was reset, so this wait proves the thread is now blocked inside MenuCommand.
    ASSERT_TRUE(m_fake.WaitPlayed());  // held inside the first sound
    player.PlaySystemSound(CXTPSoundPlayer::soundMenuCommand);
    // Both requests arrive while the thread is blocked; after release only the later one,
    // MenuPopup, plays, so two names are recorded, not three.
    player.PlaySystemSound(CXTPSoundPlayer::soundMenuPopup);
    ::SetEvent(m_fake.hRelease);
    ASSERT_TRUE(m_fake.WaitPlayed());
    player.Stop();
    EXPECT_EQ(Played(), (std::vector<std::string>{"MenuCommand", "MenuPopup"}));
}

TEST_F(SoundPlayerTest, DisabledPlayerStartsNothing)
{
    CXTPSoundPlayer player(FakePlaySound);
    player.EnableSounds(FALSE);
    player.PlaySystemSound(CXTPSoundPlayer::soundMenuPopup);
    EXPECT_FALSE(player.IsThreadRunning());
    player.Stop();
    EXPECT_TRUE(Played().empty());
}

TEST_F(SoundPlayerTest, AThreadThatDoesNotEndIsTerminated)
{
    CXTPSoundPlayer player(FakePlaySound);
    ::ResetEvent(m_fake.hRelease);
    player.PlaySystemSound(CXTPSoundPlayer::soundMenuPopup);
    ASSERT_TRUE(m_fake.WaitPlayed());
    player.Stop();  // the sound never ends: about one second, then terminated
    EXPECT_FALSE(player.IsThreadRunning());
    // When the thread has to be terminated, no purge call is recorded.
    EXPECT_FALSE(m_fake.bPurged);
    ::SetEvent(m_fake.hRelease);
}
