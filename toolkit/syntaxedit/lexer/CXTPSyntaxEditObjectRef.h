#pragma once

#include "CCmdTarget.h"

// Owning references to the lexer's reference-counted objects (command
// targets whose count starts at 1 when they are made). Copying adds a
// reference, destruction releases one, and assignment adds the new reference
// before it releases the old one, so self-assignment is safe. The held type
// need only be complete where a reference is copied or destroyed.
template <class TYPE>
class CXTPSyntaxEditRefT
{
public:
    CXTPSyntaxEditRefT() = default;
    // Adds a reference to p unless bAddRef is FALSE (p already carries one).
    explicit CXTPSyntaxEditRefT(TYPE* p, BOOL bAddRef = TRUE) : m_p(p)
    {
        if (m_p && bAddRef)
            AsTarget(m_p)->InternalAddRef();
    }
    CXTPSyntaxEditRefT(const CXTPSyntaxEditRefT& other) : CXTPSyntaxEditRefT(other.m_p) {}
    CXTPSyntaxEditRefT(CXTPSyntaxEditRefT&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    ~CXTPSyntaxEditRefT() { Release(); }

    CXTPSyntaxEditRefT& operator=(const CXTPSyntaxEditRefT& other)
    {
        SetPtr(other.m_p, TRUE);
        return *this;
    }
    CXTPSyntaxEditRefT& operator=(CXTPSyntaxEditRefT&& other) noexcept
    {
        if (this != &other)
        {
            Release();
            m_p = other.m_p;
            other.m_p = nullptr;
        }
        return *this;
    }

    // Holds p, adding a reference unless bAddRef is FALSE; the old object is
    // released after the new one was taken.
    void SetPtr(TYPE* p, BOOL bAddRef = TRUE)
    {
        if (p && bAddRef)
            AsTarget(p)->InternalAddRef();
        TYPE* pOld = m_p;
        m_p = p;
        if (pOld)
            AsTarget(pOld)->InternalRelease();
    }
    // Takes over a pointer that already carries a reference.
    void Attach(TYPE* p) { SetPtr(p, FALSE); }
    // Gives up the pointer with its reference.
    TYPE* Detach()
    {
        TYPE* p = m_p;
        m_p = nullptr;
        return p;
    }
    void Release()
    {
        TYPE* p = m_p;
        m_p = nullptr;
        if (p)
            AsTarget(p)->InternalRelease();
    }

    // The held pointer; with bAddRef the caller receives a reference of its own.
    TYPE* GetInterface(BOOL bAddRef = FALSE) const
    {
        if (m_p && bAddRef)
            AsTarget(m_p)->InternalAddRef();
        return m_p;
    }
    TYPE* operator->() const { return m_p; }
    operator TYPE*() const { return m_p; }  // NOLINT: implicit by design
    BOOL IsNull() const { return m_p == nullptr; }

private:
    static CCmdTarget* AsTarget(TYPE* p) { return p; }

    TYPE* m_p = nullptr;
};

class CXTPSyntaxEditLexRule;
class CXTPSyntaxEditLexValue;
class CXTPSyntaxEditParseEngine;

typedef CXTPSyntaxEditRefT<CCmdTarget> CXTPSyntaxEditObjectRef;
typedef CXTPSyntaxEditRefT<CXTPSyntaxEditLexRule> CXTPSyntaxEditRuleRef;
typedef CXTPSyntaxEditRefT<CXTPSyntaxEditLexValue> CXTPSyntaxEditValueRef;
typedef CXTPSyntaxEditRefT<CXTPSyntaxEditParseEngine> CXTPSyntaxEditEngineRef;
