#include "FrameworkTestHelpers.h"

#include <cstring>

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
}

CSampleShape::~CSampleShape()
{
    --s_nLive;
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
