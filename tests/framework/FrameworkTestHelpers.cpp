#include "FrameworkTestHelpers.h"

#include <cstring>

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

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
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

int LoadBytes(const Bytes& bytes, const std::function<void(CArchive&)>& load)
{
    Bytes copy(bytes);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    return ArchiveCause([&] { load(ar); });
}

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

IMPLEMENT_SERIAL(CSampleShape, CObject, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CSampleCircle, CSampleShape, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CSampleFixed, CObject, 2)
IMPLEMENT_DYNAMIC(CSampleDynamic, CObject)

CSampleShape::CSampleShape()
{
    ++s_nLive;
    Live().insert(this);
}

CSampleShape::~CSampleShape()
{
    --s_nLive;
    Live().erase(this);
}

std::set<CSampleShape*>& CSampleShape::Live()
{
    static std::set<CSampleShape*> s_live;
    return s_live;
}

void CSampleShape::DeleteAll()
{
    while (!Live().empty())
        delete *Live().begin();
}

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

BOOL CTestThread::OnIdle(LONG lCount)
{
    if (lCount == 0)
        ++m_nIdlePasses;
    return CWinThread::OnIdle(lCount);
}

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

CTestThread* GetTestThread()
{
    static CTestThread s_thread;
    return &s_thread;
}

void PumpUntilIdle()
{
    GetTestThread()->PumpUntilIdle();
}
#endif
