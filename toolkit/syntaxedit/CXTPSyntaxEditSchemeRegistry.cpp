/*
 * Keeps one registry object for the whole process. Callers of AttachProcessRegistry and
 * DetachProcessRegistry count it under one mutex. The first attach creates it through the factory
 * given to SetProcessRegistryFactory, or makes a plain registry when no factory is set. The last
 * detach closes and releases it.
 */
#include "CXTPSyntaxEditSchemeRegistry.h"

#include <mutex>

namespace
{
// Every access to the pointer, the count and the factory below is made under this lock.
std::mutex s_processLock;
CXTPSyntaxEditSchemeRegistry* s_pProcessRegistry = nullptr;
int s_nProcessUsers = 0;
CXTPSyntaxEditSchemeRegistry::PFN_CREATE_REGISTRY s_pfnCreate = nullptr;
}  // namespace

CXTPSyntaxEditSchemeRegistry::CXTPSyntaxEditSchemeRegistry() : m_pConnection(new CXTPNotificationSourceMT) {}

CXTPSyntaxEditSchemeRegistry::~CXTPSyntaxEditSchemeRegistry() { m_pConnection->InternalRelease(); }

CXTPSyntaxEditTextSchema* CXTPSyntaxEditSchemeRegistry::FindScheme(LPCTSTR) { return nullptr; }

BOOL CXTPSyntaxEditSchemeRegistry::SetConfigFile(LPCTSTR lpszPath)
{
    // Kept, but nothing is loaded from it here.
    m_strConfigFile = lpszPath;
    return FALSE;
}

CXTPSyntaxEditSchemeRegistry* CXTPSyntaxEditSchemeRegistry::AttachProcessRegistry()
{
    std::lock_guard<std::mutex> lock(s_processLock);
    if (!s_pProcessRegistry)
        s_pProcessRegistry = s_pfnCreate ? s_pfnCreate() : new CXTPSyntaxEditSchemeRegistry;
    ++s_nProcessUsers;
    return s_pProcessRegistry;
}

void CXTPSyntaxEditSchemeRegistry::DetachProcessRegistry()
{
    std::lock_guard<std::mutex> lock(s_processLock);
    // A detach without a matching attach does nothing, and any detach but the last only lowers the
    // count. Example: after two attaches, the second detach closes the registry.
    if (s_nProcessUsers == 0 || --s_nProcessUsers > 0)
        return;
    // Close runs before the release, while the object still exists.
    s_pProcessRegistry->Close();
    s_pProcessRegistry->InternalRelease();
    s_pProcessRegistry = nullptr;
}

void CXTPSyntaxEditSchemeRegistry::SetProcessRegistryFactory(PFN_CREATE_REGISTRY pfnCreate)
{
    std::lock_guard<std::mutex> lock(s_processLock);
    s_pfnCreate = pfnCreate;
}
