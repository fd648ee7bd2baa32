/*
 * Buffers binary serialisation in one direction. Storing gathers bytes in m_buffer until it would
 * overflow or Flush runs. Loading refills the buffer through FillBuffer, and large transfers
 * bypass it. Classes and objects are numbered in first-appearance order: m_storedNumbers maps
 * pointers to numbers when storing, and m_loaded holds the entries by index when loading. Both
 * sides number an object before its Serialize runs, so references to it from inside that Serialize
 * resolve to the same index.
 */
#include "CArchive.h"

#include "CException.h"
#include "CFile.h"

#include <algorithm>
#include <cstring>
#include <memory>

// Values are copied byte for byte from memory, so the host order is the stored order.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "archive values are stored in host order");

namespace {

const WORD kNullTag = 0;
const WORD kNewClassTag = 0xFFFF;
// In the 2-byte form the high bit marks a class reference: class 5 is written as 0x8005. 0xFFFF is
// already taken by the new-class tag, so it is tested first when reading.
const WORD kClassTag = 0x8000;
// Indices from 0x7FFF up need this escape: object 0x7FFF is written as 7FFF followed by the 4-byte
// index.
const WORD kBigObjectTag = 0x7FFF;
const DWORD kBigClassTag = 0x80000000;

// Text length prefixes.
const BYTE kLongLength = 0xFF;
// The 2-byte length field never carries a real length of 0xFFFE or more, because those lengths go
// to the 4-byte form. This keeps both marker values free.
const WORD kWideText = 0xFFFE;
const WORD kHugeLength = 0xFFFF;

const DWORD kBigCount = 0xFFFF;

} // namespace

// A requested size below 16, including a negative one, is raised to 16.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_pFile(pFile), m_nMode(nMode), m_buffer(static_cast<size_t>(std::max(nBufSize, 16)))
{
    ASSERT(pFile);
}

CArchive::~CArchive()
{
    if (!m_pFile || (m_nMode & bNoFlushOnDelete))
        return;
    // Errors are swallowed here because a destructor that throws during unwinding would end the
    // process.
    try
    {
        Close();
    }
    catch (CException* e)
    {
        e->Delete();
    }
}

void CArchive::Close()
{
    if (m_pFile && IsStoring())
        Flush();
    // The file is not closed. A second Close or a later Flush finds m_pFile null and does nothing.
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_pFile = nullptr;
}

void CArchive::Flush()
{
    if (!m_pFile || IsLoading())
        return;
    if (m_nCur)
        m_pFile->Write(m_buffer.data(), static_cast<UINT>(m_nCur));
    m_nCur = 0;
}

// Example with a 4096-byte buffer holding 100 bytes and a request for 10000: the 100 bytes are
// copied, then the remaining 9900 are read straight from the file. A short file gives a short
// count instead of throwing.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    BYTE* lpOut = static_cast<BYTE*>(lpBuf);
    UINT nRead = 0;
    while (nRead < nMax)
    {
        if (m_nCur == m_nMax)
        {
            // Large reads bypass the buffer.
            if (nMax - nRead >= m_buffer.size())
                return nRead + m_pFile->Read(lpOut + nRead, nMax - nRead);
            FillBuffer(1);
            if (m_nCur == m_nMax)
                break;
        }
        size_t nCopy = std::min<size_t>(nMax - nRead, m_nMax - m_nCur);
        std::memcpy(lpOut + nRead, m_buffer.data() + m_nCur, nCopy);
        m_nCur += nCopy;
        nRead += static_cast<UINT>(nCopy);
    }
    return nRead;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    // A write at least as big as the buffer flushes the pending bytes first, so the file keeps
    // their order, then goes direct. With 4000 bytes pending, a 200-byte write flushes and then
    // buffers.
    if (nMax >= m_buffer.size())
    {
        Flush();
        m_pFile->Write(lpBuf, nMax);
        return;
    }
    if (m_nCur + nMax > m_buffer.size())
        Flush();
    std::memcpy(m_buffer.data() + m_nCur, lpBuf, nMax);
    m_nCur += nMax;
}

void CArchive::Peek(void* lpBuf, UINT nBytes)
{
    CheckLoading();
    ASSERT(nBytes <= m_buffer.size());
    // FillBuffer moves the unread bytes to the front, so up to a full buffer can be gathered.
    // m_nCur is left unchanged.
    if (m_nMax - m_nCur < nBytes)
        FillBuffer(nBytes);
    if (m_nMax - m_nCur < nBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    std::memcpy(lpBuf, m_buffer.data() + m_nCur, nBytes);
}

void CArchive::EnsureReadable(ULONGLONG nBytes)
{
    CheckLoading();
    // Buffered bytes plus whatever the file holds past its position. A position beyond the end
    // adds nothing. Example: 10 buffered, length 100, position 90 gives 20, so asking for 25
    // throws.
    ULONGLONG nAvailable = m_nMax - m_nCur;
    ULONGLONG nLength = m_pFile->GetLength();
    ULONGLONG nPosition = m_pFile->GetPosition();
    if (nLength > nPosition)
        nAvailable += nLength - nPosition;
    if (nBytes > nAvailable)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

void CArchive::ReadExact(void* lpBuf, UINT nBytes)
{
    if (Read(lpBuf, nBytes) != nBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

void CArchive::FillBuffer(UINT nBytesNeeded)
{
    size_t nLeft = m_nMax - m_nCur;
    std::memmove(m_buffer.data(), m_buffer.data() + m_nCur, nLeft);
    m_nCur = 0;
    m_nMax = nLeft;
    // Stops as soon as enough bytes are held or the file returns nothing at its end.
    while (m_nMax < nBytesNeeded)
    {
        UINT nRead = m_pFile->Read(m_buffer.data() + m_nMax, static_cast<UINT>(m_buffer.size() - m_nMax));
        if (nRead == 0)
            break;
        m_nMax += nRead;
    }
}

void CArchive::CheckLoading() const
{
    ASSERT(m_pFile);
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const
{
    ASSERT(m_pFile);
    if (!IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly);
}

// Examples: length 10 gives 0A; length 300 gives FF 2C 01; length 70000 gives FF FF FF 70 11 01
// 00. The bytes follow.
CArchive& operator<<(CArchive& ar, const CString& str)
{
    DWORD nLength = static_cast<DWORD>(str.GetLength());
    if (nLength < kLongLength)
    {
        ar << static_cast<BYTE>(nLength);
    }
    else if (nLength < kWideText)
    {
        ar << kLongLength << static_cast<WORD>(nLength);
    }
    else
    {
        ar << kLongLength << kHugeLength << nLength;
    }
    ar.Write(str.GetString(), nLength);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& str)
{
    DWORD nLength = 0;
    BYTE bLength = 0;
    ar >> bLength;
    nLength = bLength;
    if (bLength == kLongLength)
    {
        WORD wLength = 0;
        ar >> wLength;
        nLength = wLength;
        // UTF-16 text is never written by this system: refuse it.
        if (wLength == kWideText)
            AfxThrowArchiveException(CArchiveException::genericException);
        if (wLength == kHugeLength)
            ar >> nLength;
    }
    // Checked before allocating, so a corrupt large length throws endOfFile instead of reserving
    // memory.
    ar.EnsureReadable(nLength);
    CString text;
    ar.ReadExact(text.GetBufferSetLength(static_cast<int>(nLength)), nLength);
    // Filled in a local string, so a failed read leaves str unchanged.
    str = text;
    return ar;
}

void CArchive::WriteCount(DWORD dwCount)
{
    // A count of 0xFFFF itself takes the long form: FF FF, then FF FF 00 00.
    if (dwCount < kBigCount)
    {
        *this << static_cast<WORD>(dwCount);
    }
    else
    {
        *this << static_cast<WORD>(kBigCount) << dwCount;
    }
}

DWORD CArchive::ReadCount()
{
    WORD wCount = 0;
    *this >> wCount;
    if (wCount != kBigCount)
        return wCount;
    DWORD dwCount = 0;
    *this >> dwCount;
    return dwCount;
}

void CArchive::WriteReference(DWORD nIndex, DWORD nClassBits)
{
    // Both class bits collapse to the single high bit in the short form and are kept whole in the
    // long form.
    if (nIndex < kBigObjectTag)
    {
        *this << static_cast<WORD>(nIndex | (nClassBits ? kClassTag : 0));
    }
    else
    {
        *this << kBigObjectTag << (nIndex | nClassBits);
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckStoring();
    if (!pClassRef || !pClassRef->IsSerializable())
        AfxThrowArchiveException(CArchiveException::badClass);
    auto it = m_storedNumbers.find(pClassRef);
    if (it != m_storedNumbers.end())
    {
        WriteReference(it->second, kBigClassTag);
        return;
    }
    WORD nNameLength = static_cast<WORD>(std::strlen(pClassRef->m_lpszClassName));
    *this << kNewClassTag << static_cast<WORD>(pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) << nNameLength;
    Write(pClassRef->m_lpszClassName, nNameLength);
    // Classes take numbers from the same counter as objects.
    m_storedNumbers.emplace(pClassRef, m_nMapCount++);
}

void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (!pOb)
    {
        *this << kNullTag;
        return;
    }
    auto it = m_storedNumbers.find(pOb);
    if (it != m_storedNumbers.end())
    {
        WriteReference(it->second, 0);
        return;
    }
    // The class is written, and possibly numbered, first. For the first object of a new class, the
    // class gets 1 and the object 2. The next object of that class writes 0x8001 and gets 3.
    WriteClass(pOb->GetRuntimeClass());
    // Numbered before Serialize, so a pointer back to this object met during its own Serialize is
    // written as a reference, not serialised again.
    m_storedNumbers.emplace(pOb, m_nMapCount++);
    const_cast<CObject*>(pOb)->Serialize(*this);
}

void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring())
    {
        // On storing, a null pointer or one already numbered does not move the counter.
        if (pOb && m_storedNumbers.emplace(pOb, m_nMapCount).second)
            ++m_nMapCount;
        return;
    }
    LoadedEntry entry;
    entry.pObject = const_cast<CObject*>(pOb);
    // An entry with no class, so ReadObject treats its index as an object.
    m_loaded.push_back(entry);
}

CArchive::Tag CArchive::ReadTag()
{
    WORD wTag = 0;
    *this >> wTag;
    Tag tag;
    if (wTag == kNewClassTag)
    {
        // The new-class tag carries no index. LoadNewClass appends the entry that takes the next
        // number.
        tag.bClass = tag.bNew = true;
    }
    else if (wTag == kBigObjectTag)
    {
        DWORD dwTag = 0;
        *this >> dwTag;
        tag.bClass = (dwTag & kBigClassTag) != 0;
        tag.nIndex = dwTag & ~kBigClassTag;
    }
    else
    {
        tag.bClass = (wTag & kClassTag) != 0;
        tag.nIndex = wTag & ~kClassTag;
    }
    return tag;
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema)
{
    CheckLoading();
    Tag tag = ReadTag();
    if (!tag.bClass)
        AfxThrowArchiveException(CArchiveException::badClass);
    return ReadClassTag(tag, pClassRefRequested, pSchema);
}

CRuntimeClass* CArchive::ReadClassTag(const Tag& tag, const CRuntimeClass* pClassRefRequested, UINT* pSchema)
{
    UINT nSchema = 0;
    CRuntimeClass* pClass = nullptr;
    if (tag.bNew)
    {
        pClass = LoadNewClass(&nSchema);
    }
    else
    {
        // Index 0 and object entries have no pClass, so an object number used as a class is
        // refused with badIndex.
        if (tag.nIndex >= m_loaded.size() || !m_loaded[tag.nIndex].pClass)
            AfxThrowArchiveException(CArchiveException::badIndex);
        pClass = const_cast<CRuntimeClass*>(m_loaded[tag.nIndex].pClass);
        nSchema = m_loaded[tag.nIndex].nSchema;
    }
    if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass);
    if (pSchema)
        *pSchema = nSchema;
    return pClass;
}

CRuntimeClass* CArchive::LoadNewClass(UINT* pSchema)
{
    WORD wSchema = 0;
    WORD nNameLength = 0;
    *this >> wSchema >> nNameLength;
    EnsureReadable(nNameLength);
    CString strName;
    ReadExact(strName.GetBufferSetLength(nNameLength), nNameLength);
    CRuntimeClass* pClass = CRuntimeClass::FromName(strName);
    if (!pClass || !pClass->IsSerializable())
        AfxThrowArchiveException(CArchiveException::badClass);
    // A non-versionable class must match the stored schema exactly. A versionable one accepts any
    // stored schema and reads it through GetObjectSchema.
    if (!(pClass->m_wSchema & VERSIONABLE_SCHEMA) && pClass->m_wSchema != wSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    LoadedEntry entry;
    entry.pClass = pClass;
    entry.nSchema = wSchema;
    // Appended in stream order, matching the number WriteClass gave the class.
    m_loaded.push_back(entry);
    *pSchema = wSchema;
    return pClass;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    CheckLoading();
    Tag tag = ReadTag();
    if (!tag.bClass)
    {
        if (tag.nIndex == kNullTag)
            return nullptr;
        // A reference must name an object entry. Class entries, and numbers not yet reached, are
        // refused.
        if (tag.nIndex >= m_loaded.size() || m_loaded[tag.nIndex].pClass)
            AfxThrowArchiveException(CArchiveException::badIndex);
        CObject* pOb = m_loaded[tag.nIndex].pObject;
        if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass);
        return pOb;
    }
    UINT nSchema = 0;
    CRuntimeClass* pClass = ReadClassTag(tag, pClassRefRequested, &nSchema);
    // Owned here until it has read itself: a failure deletes it.
    std::unique_ptr<CObject> pOb(pClass->CreateObject());
    // ReadClassTag checked the class, but the created object's own kind is checked as well.
    if (!pOb || (pClassRefRequested && !pOb->IsKindOf(pClassRefRequested)))
        AfxThrowArchiveException(CArchiveException::badClass);
    // Numbered before Serialize, mirroring WriteObject, so references to this object inside its
    // data resolve.
    MapObject(pOb.get());
    // Serialize can read this schema once through GetObjectSchema. It is cleared once Serialize
    // returns.
    m_nObjectSchema = nSchema;
    pOb->Serialize(*this);
    m_nObjectSchema = static_cast<UINT>(-1);
    return pOb.release();
}

UINT CArchive::GetObjectSchema()
{
    UINT nSchema = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return nSchema;
}
