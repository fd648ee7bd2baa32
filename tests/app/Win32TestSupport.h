#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Helpers of the application's tests under Wine.

// A host path as Wine reaches it: drive Z: is the host's root.
inline std::string WindowsPathOf(std::string hostPath)
{
    for (char& c : hostPath)
        if (c == '/')
            c = '\\';
    return "Z:" + hostPath;
}

// Runs the thread's messages until the condition holds; false after the time-out.
inline bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!condition())
    {
        if (GetTickCount() - start > timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return true;
}

// A new folder of its own in the temporary folder, its name holding a blank;
// removed with everything in it when the object goes. Path() ends in a
// backslash, as a project's location does.
class TempProjectFolder
{
public:
    TempProjectFolder()
    {
        char temp[MAX_PATH + 1] = {};
        GetTempPathA(sizeof(temp), temp);
        for (unsigned attempt = 0; m_path.empty() && attempt < 100; ++attempt)
        {
            std::string path = std::string(temp) + "lantrove project " + std::to_string(GetCurrentProcessId()) + "-" +
                               std::to_string(attempt);
            if (CreateDirectoryA(path.c_str(), nullptr))
                m_path = path + "\\";
        }
    }
    ~TempProjectFolder()
    {
        if (!m_path.empty())
            RemoveTree(m_path.substr(0, m_path.size() - 1));
    }
    TempProjectFolder(const TempProjectFolder&) = delete;
    TempProjectFolder& operator=(const TempProjectFolder&) = delete;

    const std::string& Path() const { return m_path; }

    static void RemoveTree(const std::string& folder)
    {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE)
        {
            do
            {
                std::string name = found.cFileName;
                if (name == "." || name == "..")
                    continue;
                std::string path = folder + "\\" + name;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(path);
                else
                {
                    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileA(path.c_str());
                }
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(folder.c_str());
    }

private:
    std::string m_path;
};

inline std::string ReadFileText(const std::string& path)
{
    std::string text;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read)
        text.append(buffer, read);
    CloseHandle(file);
    return text;
}

inline bool PathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
