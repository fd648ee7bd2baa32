#pragma once

#include "CArchive.h"
#include "CException.h"
#include "CMemFile.h"

#include <functional>
#include <string>
#include <initializer_list>
#include <set>
#include <vector>

typedef std::vector<BYTE> Bytes;

Bytes Concat(std::initializer_list<Bytes> parts);
// The stored form of a class not written before in the stream.
Bytes NewClassTag(const char* lpszName, WORD wSchema = 23);

// What a storing archive over a memory file wrote.
Bytes StoreBytes(const std::function<void(CArchive&)>& store);

// Runs load over a loading archive on the bytes; returns the cause of the
// CArchiveException it threw, or CArchiveException::none.
int LoadBytes(const Bytes& bytes, const std::function<void(CArchive&)>& load);

// The cause of the CArchiveException (or CFileException) that fn throws,
// or none; the exception is deleted.
int ArchiveCause(const std::function<void()>& fn);
int FileCause(const std::function<void()>& fn);

// Serialisable sample classes: a versionable shape (schema 23) with a
// derived circle, a class with a fixed schema 2, and a class that is only
// dynamic. Shapes keep track of their live objects.
class CSampleShape : public CObject
{
    DECLARE_SERIAL(CSampleShape)

public:
    CSampleShape();
    ~CSampleShape() override;
    void Serialize(CArchive& ar) override;

    // Deletes every shape still alive (what a failed load left behind).
    static void DeleteAll();

    static int s_nLive;
    LONG m_nValue = 0;
    UINT m_nLoadedSchema = 0;
    CSampleShape* m_pPeer = nullptr;  // not owned; serialised as a reference

private:
    static std::set<CSampleShape*>& Live();
};

class CSampleCircle : public CSampleShape
{
    DECLARE_SERIAL(CSampleCircle)
};

class CSampleFixed : public CObject
{
    DECLARE_SERIAL(CSampleFixed)
};

class CSampleDynamic : public CObject
{
    DECLARE_DYNAMIC(CSampleDynamic)
};

#ifdef _WIN32
#include "CRect.h"
#include "CWinThread.h"
#include "CWnd.h"

// A rectangle as "(left, top, right, bottom)", to compare with readable failures.
std::string RectText(const RECT& rect);

// A window class whose procedure is DefWindowProc, registered once.
LPCSTR TestWindowClass();

// The message loop of the test thread: counts idle passes and the
// exceptions caught at window and hook procedures.
class CTestThread : public CWinThread
{
public:
    BOOL OnIdle(LONG lCount) override;
    LRESULT ProcessWndProcException(CException* pException, const MSG* pMsg) override;
    void ResetCounts();

    int m_nIdlePasses = 0;
    int m_nExceptions = 0;
    int m_nFrameworkExceptions = 0;  // of CException classes
    UINT m_nLastExceptionMessage = 0;
};

// The thread object of the test program's main thread, made on first use.
CTestThread* GetTestThread();
// Dispatches what is waiting and runs the idle pass it earned.
void PumpUntilIdle();

// Writes what the window shows on the screen to a PNG file beside the test
// program; FALSE when it cannot.
BOOL WriteWindowPng(HWND hWnd, LPCSTR lpszFileName);
// Writes top-down 32-bit pixels (blue, green, red, unused) the same way.
BOOL WritePixelsPng(const void* pBits, int nWidth, int nHeight, LPCSTR lpszFileName);

// Presses and releases the keys with SendInput: modifiers first, then the
// key, released in reverse order.
void TypeKeys(std::initializer_list<WORD> keys);

// Whether the command target's update handler leaves the command enabled, as
// a menu asks before it shows the command.
bool IsCommandEnabled(CCmdTarget* pTarget, UINT nId);
#endif
