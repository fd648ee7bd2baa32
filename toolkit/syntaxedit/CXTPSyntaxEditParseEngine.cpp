/*
 * Chooses and builds the parse engine a new buffer gets. A factory pointer set process-wide
 * through SetEngineFactory wins when present; otherwise the base engine is built, which parses
 * nothing and answers fixed option values. Each engine creates its notification connection when it
 * is constructed and releases it when it is destroyed.
 */
#include "CXTPSyntaxEditParseEngine.h"

#include <atomic>

namespace
{
// Atomic because the factory may be set on one thread and read on another. Null means no factory
// is set.
std::atomic<CXTPSyntaxEditParseEngine::PFN_CREATE_ENGINE> s_pfnCreateEngine{nullptr};
}  // namespace

CXTPSyntaxEditParseEngine* CXTPSyntaxEditParseEngine::CreateEngine()
{
    PFN_CREATE_ENGINE pfnCreate = s_pfnCreateEngine.load();
    return pfnCreate ? pfnCreate() : new CXTPSyntaxEditParseEngine;
}

// Passing null makes later CreateEngine calls build the base engine again; engines already made
// keep their type.
void CXTPSyntaxEditParseEngine::SetEngineFactory(PFN_CREATE_ENGINE pfnCreate) { s_pfnCreateEngine = pfnCreate; }

CXTPSyntaxEditParseEngine::CXTPSyntaxEditParseEngine() : m_pConnection(new CXTPNotificationSource) {}

// Releases the connection created in the constructor, once for each engine.
CXTPSyntaxEditParseEngine::~CXTPSyntaxEditParseEngine() { m_pConnection->InternalRelease(); }

void CXTPSyntaxEditParseEngine::Close() { m_pSchema = nullptr; }

void CXTPSyntaxEditParseEngine::OnTextEdited(const CXTPSyntaxEditRowCol&, const CXTPSyntaxEditRowCol&, int,
                                             CXTPSyntaxEditBufferManager*)
{
}

void CXTPSyntaxEditParseEngine::RequestParse(CXTPSyntaxEditBufferManager*, const CXTPSyntaxEditRowCol*,
                                             const CXTPSyntaxEditRowCol*, int, BOOL)
{
}

// "global:MaxBackParseOffset" defaults to 100 bytes.
int CXTPSyntaxEditParseEngine::GetMaxBackParseOffset(LPCTSTR) const { return 100; }

BOOL CXTPSyntaxEditParseEngine::IsConfigChangedReparseInSeparateThread(LPCTSTR) const { return TRUE; }

int CXTPSyntaxEditParseEngine::GetOnScreenCacheLifeTime(LPCTSTR) const { return 180; }

BOOL CXTPSyntaxEditParseEngine::IsFirstParseInSeparateThread(LPCTSTR) const { return TRUE; }

void CXTPSyntaxEditParseEngine::GetTokenDefinitions(std::vector<XTP_EDIT_TOKEN_DEFINITION>&) const {}
