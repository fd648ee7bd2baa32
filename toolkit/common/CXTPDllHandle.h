#pragma once

#include "CString.h"

// Holds one DLL: attached to a module already loaded (never freed here), or
// loaded by the holder (freed on Release, on destruction and before any new
// Attach or Load).
class CXTPDllHandle
{
public:
    enum Mode
    {
        modeNone = 0,
        modeAttached = 1,
        modeLoaded = 2
    };

    CXTPDllHandle() = default;
    // Attaches, else loads.
    explicit CXTPDllHandle(LPCSTR lpszName);
    virtual ~CXTPDllHandle();
    CXTPDllHandle(const CXTPDllHandle&) = delete;
    CXTPDllHandle& operator=(const CXTPDllHandle&) = delete;

    BOOL Attach(LPCSTR lpszName);
    BOOL Load(LPCSTR lpszName);
    void Release();

    HMODULE GetModule() const { return m_hModule; }
    Mode GetMode() const { return m_nMode; }
    CString GetName() const { return m_strName; }

    // The named entry point as a function of type FN, or null.
    template <class FN>
    FN GetProcAddress(LPCSTR lpszProcName) const
    {
        FARPROC pfn = m_hModule ? ::GetProcAddress(m_hModule, lpszProcName) : nullptr;
        return reinterpret_cast<FN>(reinterpret_cast<void (*)()>(pfn));
    }

private:
    BOOL Hold(LPCSTR lpszName, Mode nMode);

    CString m_strName;
    HMODULE m_hModule = nullptr;
    Mode m_nMode = modeNone;
};
