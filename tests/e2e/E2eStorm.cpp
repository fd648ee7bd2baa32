// The random-input storm: clicks, drags, wheel turns, keys and typing at the
// program's windows for a long while, with a fixed seed, watching that the
// program keeps answering. Run by scripts/storm.sh, never by the suite.
#include "E2eApp.h"
#include "E2eSupport.h"

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace e2e {

namespace {

// The seconds of input and the seed, from LANTROVE_STORM_SECONDS and
// LANTROVE_STORM_SEED.
unsigned long EnvironmentNumber(const char* name, unsigned long fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

// Keys the storm presses, alone or with a modifier: everything but Alt+F4,
// which would only end the program sooner.
const WORD kKeys[] = {VK_ESCAPE, VK_RETURN, VK_TAB,  VK_SPACE, VK_LEFT, VK_RIGHT, VK_UP,   VK_DOWN,
                      VK_HOME,   VK_END,    VK_PRIOR, VK_NEXT, VK_DELETE, VK_BACK, VK_INSERT, VK_F2,
                      VK_F6,     VK_F10,    VK_APPS, 'A',      'C',     'F',      'G',      'H',
                      'N',       'O',       'S',     'U',      'V',     'X',      'Z',      VK_MENU};
const WORD kModifiers[] = {0, 0, 0, VK_SHIFT, VK_CONTROL, VK_MENU};

class Storm
{
public:
    Storm(const Settings& settings, unsigned long seed) : m_settings(settings), m_random(seed) {}

    // False when the program stopped answering.
    bool Run(unsigned long seconds)
    {
        const DWORD start = GetTickCount();
        DWORD lastCheck = start;
        while (GetTickCount() - start < seconds * 1000)
        {
            if (!m_app || !m_app->IsRunning())
            {
                // Exit ends the program with 0; anything else is a crash.
                if (m_app && m_app->WaitForExit(0) != 0)
                {
                    Fail(__FILE__, __LINE__, "the program ended with code " + std::to_string(m_app->WaitForExit(0)) +
                                                 " after " + std::to_string(m_steps) + " steps");
                    return false;
                }
                if (m_app)
                    Log("  the program ended (exit code 0) after " + std::to_string(m_steps) + " steps; started again");
                if (!StartProgram())
                    return false;
            }
            Step();
            ++m_steps;
            if (GetTickCount() - lastCheck > 2000)
            {
                lastCheck = GetTickCount();
                if (!Answers())
                    return false;
            }
        }
        Log("  " + std::to_string(m_steps) + " steps, " + std::to_string(m_starts) + " starts");
        return Answers();
    }

    void Stop()
    {
        if (m_app)
            m_app->Kill();
    }

private:
    bool StartProgram()
    {
        // A copy of an example project, so that saves have somewhere to go.
        const std::string example = FolderOf(m_settings.program) + "\\example\\Chat\\Chat.apb";
        const std::string folder = m_settings.work + "\\Chat";
        CreateDirectoryA(folder.c_str(), nullptr);
        CopyFileA(example.c_str(), (folder + "\\Chat.apb").c_str(), FALSE);
        m_app = std::make_unique<App>(m_settings);
        ++m_starts;
        if (m_app->Start(folder + "\\Chat.apb"))
            return true;
        Fail(__FILE__, __LINE__, "the program did not start");
        return false;
    }

    // The frame answers a message that does nothing within 10 s, and again
    // within 30 s when the first try ran out (a long save may be running).
    bool Answers()
    {
        for (DWORD timeout : {10000u, 30000u})
        {
            DWORD_PTR result = 0;
            if (!IsWindow(m_app->Frame()) ||
                SendMessageTimeoutA(m_app->Frame(), WM_NULL, 0, 0, SMTO_NORMAL, timeout, &result))
                return true;
        }
        Fail(__FILE__, __LINE__, "the program stopped answering after " + std::to_string(m_steps) + " steps");
        m_app->Picture("storm-hung");
        return false;
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    POINT PointIn(HWND hWnd)
    {
        RECT rc = {};
        GetWindowRect(hWnd, &rc);
        POINT point = {rc.left + Pick(std::max<LONG>(1, rc.right - rc.left)),
                       rc.top + Pick(std::max<LONG>(1, rc.bottom - rc.top))};
        return point;
    }

    static void Mouse(POINT screen, DWORD flags, DWORD data = 0)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dx = screen.x * 65535 / std::max(1, GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = screen.y * 65535 / std::max(1, GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
        input.mi.mouseData = data;
        SendInput(1, &input, sizeof(INPUT));
    }

    void Step()
    {
        const std::vector<HWND> windows = TopWindows(m_app->ProcessId());
        if (windows.empty())
        {
            Sleep(50);
            return;
        }
        // The newest window (a dialog, a menu) more often than the others.
        const HWND target = Pick(3) ? windows.front() : windows[static_cast<std::size_t>(Pick(static_cast<int>(windows.size())))];
        const int action = Pick(100);
        if (action < 35)
            ClickAt(PointIn(target), false, Pick(8) == 0);
        else if (action < 40)
            ClickAt(PointIn(target), true);
        else if (action < 55)
            Drag(PointIn(target), PointIn(Pick(2) ? target : windows.back()));
        else if (action < 65)
            Mouse(PointIn(target), MOUSEEVENTF_WHEEL, static_cast<DWORD>((Pick(2) ? 1 : -1) * WHEEL_DELTA * (1 + Pick(3))));
        else if (action < 90)
            PressKey();
        else
            TypeSome();
        Sleep(static_cast<DWORD>(20 + Pick(80)));
    }

    void Drag(POINT from, POINT to)
    {
        Mouse(from, 0);
        Mouse(from, MOUSEEVENTF_LEFTDOWN);
        for (int i = 1; i <= 5; ++i)
        {
            Sleep(15);
            Mouse({from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5}, 0);
        }
        Mouse(to, MOUSEEVENTF_LEFTUP);
    }

    void PressKey()
    {
        const WORD modifier = kModifiers[Pick(static_cast<int>(sizeof(kModifiers) / sizeof(kModifiers[0])))];
        const WORD key = kKeys[Pick(static_cast<int>(sizeof(kKeys) / sizeof(kKeys[0])))];
        if (modifier)
            Keys({modifier, key});
        else
            Keys({key});
    }

    void TypeSome()
    {
        static const char kCharacters[] = "abcXYZ019_ -.,;\\/()<>&\"'*";
        std::string text;
        for (int i = 0, count = 1 + Pick(8); i < count; ++i)
            text += kCharacters[Pick(static_cast<int>(sizeof(kCharacters) - 1))];
        Type(text);
    }

    const Settings& m_settings;
    std::mt19937 m_random;
    std::unique_ptr<App> m_app;
    unsigned long m_steps = 0;
    int m_starts = 0;
};

} // namespace

// Random input at the program for LANTROVE_STORM_SECONDS (600 by default)
// with the seed LANTROVE_STORM_SEED (1 by default): the program must keep
// answering all along. A program that ends with code 0 (the input found
// Exit) is started again; any other end is a failure.
void RandomInputStorm(const Settings& settings)
{
    const unsigned long seconds = EnvironmentNumber("LANTROVE_STORM_SECONDS", 600);
    const unsigned long seed = EnvironmentNumber("LANTROVE_STORM_SEED", 1);
    Log("  seed " + std::to_string(seed) + ", " + std::to_string(seconds) + " s");
    Storm storm(settings, seed);
    storm.Run(seconds);
    storm.Stop();
}

} // namespace e2e
