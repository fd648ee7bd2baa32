#pragma once

#include "CObject.h"
#include "CString.h"

#include <type_traits>
#include <unordered_map>
#include <vector>

class CFile;

// Binary serialisation over a file, in one direction. Values are written
// little-endian at their own size. Texts, counts, classes and objects have
// fixed forms:
//
//   text    length < 255: 1-byte length; <= 0xFFFD: 0xFF + 2-byte length;
//           else 0xFF, 0xFFFF + 4-byte length; then the bytes, no terminator
//   count   < 0xFFFF: 2 bytes; else 0xFFFF + 4 bytes
//   class   new: 0xFFFF, 2-byte schema, 2-byte name length, name;
//           seen: 0x8000 | index, or 0x7FFF + 4-byte (0x80000000 | index)
//   object  null: 0; seen: index, or 0x7FFF + 4-byte index;
//           new: its class, then the object's Serialize
//
// Classes and objects share one numbering from 1 in the order they first
// appear in the stream. Reading past the end, bad tags and unknown classes
// throw CArchiveException.
class CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2
    };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096);
    // A storing archive still open is flushed (errors are dropped) unless
    // made with bNoFlushOnDelete; Close first to see them.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return !IsLoading(); }
    CFile* GetFile() const { return m_pFile; }

    // Close flushes a storing archive and lets go of the file; Abort lets go
    // without flushing and never throws. The file stays open in both.
    void Close();
    void Abort();
    void Flush();

    // Returns the bytes read, fewer than asked at the end of the stream.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Copies the next nBytes without consuming them (endOfFile when fewer
    // remain); nBytes must fit the buffer.
    void Peek(void* lpBuf, UINT nBytes);
    // Throws endOfFile unless the stream still holds nBytes: a loader checks a
    // count it read against this before allocating or copying by it.
    void EnsureReadable(ULONGLONG nBytes);

    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
    CArchive& operator<<(T value)
    {
        CheckPortable<T>();
        Write(&value, sizeof(T));
        return *this;
    }
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
    CArchive& operator>>(T& value)
    {
        CheckPortable<T>();
        ReadExact(&value, sizeof(T));
        return *this;
    }
    CArchive& operator<<(const CObject* pOb)
    {
        WriteObject(pOb);
        return *this;
    }
    CArchive& operator>>(CObject*& pOb)
    {
        pOb = ReadObject(nullptr);
        return *this;
    }
    friend CArchive& operator<<(CArchive& ar, const CString& str);
    friend CArchive& operator>>(CArchive& ar, CString& str);

    void WriteCount(DWORD dwCount);
    DWORD ReadCount();

    // Classes must be serialisable. ReadClass throws badClass for an unknown
    // name or one not derived from pClassRefRequested (when given), and
    // hands out the stored schema.
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr);
    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    // Gives the object the next number, as writing or reading it would.
    void MapObject(const CObject* pOb);

    // The stored schema of the object being read, once; then (UINT)-1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

private:
    struct Tag
    {
        bool bClass = false;
        bool bNew = false;
        DWORD nIndex = 0;
    };
    struct LoadedEntry
    {
        CObject* pObject = nullptr;
        const CRuntimeClass* pClass = nullptr;  // set for classes
        UINT nSchema = 0;
    };

    template <class T>
    static constexpr void CheckPortable()
    {
        static_assert(sizeof(T) == 4 || !(std::is_same_v<T, long> || std::is_same_v<T, unsigned long>),
                      "long differs in size between builds: use LONG or DWORD");
    }
    void ReadExact(void* lpBuf, UINT nBytes);
    void FillBuffer(UINT nBytesNeeded);
    void CheckLoading() const;
    void CheckStoring() const;
    void WriteReference(DWORD nIndex, DWORD nClassBits);
    Tag ReadTag();
    CRuntimeClass* ReadClassTag(const Tag& tag, const CRuntimeClass* pClassRefRequested, UINT* pSchema);
    CRuntimeClass* LoadNewClass(UINT* pSchema);

    CFile* m_pFile = nullptr;
    UINT m_nMode = store;
    std::vector<BYTE> m_buffer;
    size_t m_nCur = 0;  // loading: next byte; storing: bytes waiting
    size_t m_nMax = 0;  // loading: end of the buffered bytes
    UINT m_nObjectSchema = static_cast<UINT>(-1);

    DWORD m_nMapCount = 1;                                       // storing: next number
    std::unordered_map<const void*, DWORD> m_storedNumbers;      // storing
    std::vector<LoadedEntry> m_loaded = std::vector<LoadedEntry>(1);  // loading; [0] is null
};
