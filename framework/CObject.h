#pragma once

#include "FrameworkTypes.h"

class CArchive;
class CObject;

// The schema word of a class that is not serialisable.
#define SCHEMA_NONE 0xFFFFu
// Or-ed into a schema: any stored schema loads and the object reads the
// stored one through CArchive::GetObjectSchema.
#define VERSIONABLE_SCHEMA 0x80000000u

// The run-time record of a class: its name, base, schema and create
// function. Every record is entered into one process-wide registry during
// static initialisation, so classes can be found by their exact name.
struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                       // SCHEMA_NONE unless serialisable
    CObject* (*m_pfnCreateObject)();      // null unless dynamically creatable
    CRuntimeClass* m_pBaseClass;          // null for CObject

    // A new object of the class, or null when the class has no create function.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    BOOL IsSerializable() const { return m_wSchema != SCHEMA_NONE; }

    // The registered class of exactly that name (case-sensitive), or null.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);
    static void Register(CRuntimeClass* pClass);
};

// Enters a record into the registry from a static initialiser.
struct CRuntimeClassRegistrar
{
    explicit CRuntimeClassRegistrar(CRuntimeClass* pClass) { CRuntimeClass::Register(pClass); }
};

// The root of the framework's classes: a run-time class, kind tests and
// serialisation. Objects are not copyable.
class CObject
{
public:
    static CRuntimeClass classCObject;

    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }

    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

protected:
    CObject() = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                 \
public:                                             \
    static CRuntimeClass class##class_name;         \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name)  \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define LANTROVE_IMPLEMENT_CLASS(class_name, base_class_name, wSchema, pfnNew)                    \
    CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                   (wSchema), (pfnNew), RUNTIME_CLASS(base_class_name)}; \
    static const CRuntimeClassRegistrar s_register##class_name(RUNTIME_CLASS(class_name));      \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    LANTROVE_IMPLEMENT_CLASS(class_name, base_class_name, SCHEMA_NONE, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                        \
    CObject* class_name::CreateObject() { return new class_name; }               \
    LANTROVE_IMPLEMENT_CLASS(class_name, base_class_name, SCHEMA_NONE, class_name::CreateObject)

// Reads an object of the class (or derived) with the archive's object numbering.
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                 \
    CObject* class_name::CreateObject() { return new class_name; }                              \
    LANTROVE_IMPLEMENT_CLASS(class_name, base_class_name, wSchema, class_name::CreateObject)    \
    CArchive& operator>>(CArchive& ar, class_name*& pOb)                                       \
    {                                                                                           \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));               \
        return ar;                                                                              \
    }
