#include "CObject.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// Function-local, so it exists before the first static initialiser that
// registers a class, whatever the order of translation units.
std::unordered_map<std::string, CRuntimeClass*>& Registry()
{
    static std::unordered_map<std::string, CRuntimeClass*> s_classes;
    return s_classes;
}

} // namespace

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), SCHEMA_NONE, nullptr, nullptr};
static const CRuntimeClassRegistrar s_registerCObject(RUNTIME_CLASS(CObject));

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* pClass = this; pClass; pClass = pClass->m_pBaseClass)
    {
        if (pClass == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    auto& classes = Registry();
    auto it = classes.find(lpszClassName);
    return it == classes.end() ? nullptr : it->second;
}

void CRuntimeClass::Register(CRuntimeClass* pClass)
{
    // The first record of a name stays: a name stands for one class.
    Registry().emplace(pClass->m_lpszClassName, pClass);
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

void CObject::Serialize(CArchive&)
{
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}
