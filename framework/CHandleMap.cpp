/*
 * Keeps one CHandleMapState per thread and lets a thread delete its temporary wrappers in every
 * map at once.
 */
#include "CHandleMap.h"

#include "CDC.h"
#include "CGdiObject.h"
#include "CImageList.h"
#include "CMenu.h"
#include "CWnd.h"

namespace {

CThreadLocal<CHandleMapState> s_handleMaps;

} // namespace

CHandleMapState::CHandleMapState() = default;
CHandleMapState::~CHandleMapState() = default;

CHandleMapState* AfxGetHandleMapState()
{
    return s_handleMaps.GetData();
}

void AfxDeleteTempMaps()
{
    // This can return null, and a thread with no state has no wrappers to delete.
    CHandleMapState* pState = s_handleMaps.GetDataNA();
    if (!pState)
        return;
    pState->m_dcs.DeleteTemp();
    pState->m_windows.DeleteTemp();
    pState->m_gdiObjects.DeleteTemp();
    pState->m_imageLists.DeleteTemp();
    pState->m_menus.DeleteTemp();
}
