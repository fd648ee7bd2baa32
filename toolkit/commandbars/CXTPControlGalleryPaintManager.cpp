#include "CXTPControlGalleryPaintManager.h"

CXTPControlGalleryPaintManager::CXTPControlGalleryPaintManager(CXTPPaintManager* pPaintManager)
    : paintManager(pPaintManager)
{
}

CXTPControlGalleryPaintManager::~CXTPControlGalleryPaintManager()
{
    scrollBarStyle.CloseThemeData();
}

void CXTPControlGalleryPaintManager::RefreshMetrics()
{
    hScrollArrowWidth = ::GetSystemMetrics(SM_CXHSCROLL);
    hScrollHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    vScrollArrowHeight = ::GetSystemMetrics(SM_CYVSCROLL);
    vScrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    scrollBarStyle.CloseThemeData();
    scrollBarStyle.OpenThemeData(nullptr, L"SCROLLBAR");
}
