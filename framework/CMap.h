#pragma once

#include "CList.h"
#include "CString.h"

#include <type_traits>

// Hash values of map keys. Integers and pointers drop their low four bits;
// texts use a multiplicative hash over their bytes.
template <class T>
inline std::enable_if_t<std::is_integral_v<T>, UINT> HashKey(T key)
{
    return static_cast<UINT>(static_cast<std::make_unsigned_t<T>>(key) >> 4);
}

template <class T>
inline UINT HashKey(T* key)
{
    return static_cast<UINT>(reinterpret_cast<UINT_PTR>(key) >> 4);
}

inline UINT HashKey(LPCTSTR key)
{
    UINT nHash = 0;
    for (; key && *key; ++key)
        nHash = (nHash << 5) + nHash + static_cast<unsigned char>(*key);
    return nHash;
}

inline UINT HashKey(const CString& key)
{
    return HashKey(static_cast<LPCTSTR>(key));
}

// A hash table of key-value pairs with a fixed number of buckets (17 unless
// InitHashTable sets another before the first insertion). Its order is
// defined, so that what is stored "in map order" is reproducible: buckets
// from 0 up, and within a bucket the most recently added key first.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap
{
public:
    CMap() = default;
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() { RemoveAll(); }

    // Only while the map is empty.
    void InitHashTable(UINT nHashSize)
    {
        ASSERT(m_nCount == 0 && nHashSize > 0);
        delete[] m_pHashTable;
        m_pHashTable = nullptr;
        m_nHashTableSize = nHashSize;
    }
    UINT GetHashTableSize() const { return m_nHashTableSize; }
    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        CAssoc* pAssoc = Find(key);
        if (!pAssoc)
            return FALSE;
        rValue = pAssoc->value;
        return TRUE;
    }
    // The value of the key, added value-initialised when absent.
    VALUE& operator[](ARG_KEY key)
    {
        if (CAssoc* pAssoc = Find(key))
            return pAssoc->value;
        if (!m_pHashTable)
            m_pHashTable = new CAssoc*[m_nHashTableSize]();
        UINT nBucket = Bucket(key);
        m_pHashTable[nBucket] = new CAssoc(key, nBucket, m_pHashTable[nBucket]);
        ++m_nCount;
        return m_pHashTable[nBucket]->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

    BOOL RemoveKey(ARG_KEY key)
    {
        if (!m_pHashTable)
            return FALSE;
        for (CAssoc** ppAssoc = &m_pHashTable[Bucket(key)]; *ppAssoc; ppAssoc = &(*ppAssoc)->pNext)
        {
            if ((*ppAssoc)->key == key)
            {
                CAssoc* pAssoc = *ppAssoc;
                *ppAssoc = pAssoc->pNext;
                delete pAssoc;
                --m_nCount;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        for (UINT nBucket = 0; m_pHashTable && nBucket < m_nHashTableSize; ++nBucket)
        {
            for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc;)
            {
                CAssoc* pNext = pAssoc->pNext;
                delete pAssoc;
                pAssoc = pNext;
            }
        }
        delete[] m_pHashTable;
        m_pHashTable = nullptr;
        m_nCount = 0;
    }

    // Iteration in map order; null when the map is empty.
    POSITION GetStartPosition() const { return First(0); }
    // Hands out the pair at rNextPosition and moves it on (null at the end).
    // The map must not change during an iteration.
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        ASSERT(rNextPosition);
        CAssoc* pAssoc = static_cast<CAssoc*>(rNextPosition);
        rKey = pAssoc->key;
        rValue = pAssoc->value;
        rNextPosition = pAssoc->pNext ? pAssoc->pNext : First(pAssoc->nBucket + 1);
    }

private:
    struct CAssoc : CPositionTag
    {
        CAssoc(ARG_KEY k, UINT bucket, CAssoc* next) : key(k), nBucket(bucket), pNext(next) {}
        KEY key;
        VALUE value{};
        UINT nBucket;
        CAssoc* pNext;
    };

    UINT Bucket(ARG_KEY key) const { return HashKey(key) % m_nHashTableSize; }
    CAssoc* Find(ARG_KEY key) const
    {
        if (!m_pHashTable)
            return nullptr;
        for (CAssoc* pAssoc = m_pHashTable[Bucket(key)]; pAssoc; pAssoc = pAssoc->pNext)
        {
            if (pAssoc->key == key)
                return pAssoc;
        }
        return nullptr;
    }
    POSITION First(UINT nBucket) const
    {
        for (; m_pHashTable && nBucket < m_nHashTableSize; ++nBucket)
        {
            if (m_pHashTable[nBucket])
                return m_pHashTable[nBucket];
        }
        return nullptr;
    }

    CAssoc** m_pHashTable = nullptr;  // allocated with the first key
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
};

typedef CMap<void*, void*, void*, void*> CMapPtrToPtr;
typedef CMap<CString, LPCTSTR, void*, void*> CMapStringToPtr;
typedef CMap<CString, LPCTSTR, CString, LPCTSTR> CMapStringToString;
