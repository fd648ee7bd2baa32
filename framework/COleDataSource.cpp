/*
 * Offers global-memory blocks, keyed by clipboard format, to OLE through two embedded COM parts
 * that never count references and live inside the source. CacheGlobalData fills m_entries. The
 * data-object part answers queries, lists formats and hands out copies found through Find, while
 * the drop-source part decides when the system drag loop started by DoDragDrop ends.
 * COleDataObject is the receiving side: it wraps an offered data object and pulls global blocks
 * out of it.
 */
#include "COleDataSource.h"

#include <shlobj.h>

#include <cstring>

namespace
{
// A copy of a global block, or null.
HGLOBAL CopyGlobal(HGLOBAL hSource)
{
    SIZE_T nSize = hSource ? ::GlobalSize(hSource) : 0;
    if (nSize == 0)
        return nullptr;
    HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE, nSize);
    if (!hCopy)
        return nullptr;
    // Both blocks are locked before either check, so each successful lock gets its unlock and a
    // failed one leaves the new block freed.
    const void* pSource = ::GlobalLock(hSource);
    void* pCopy = ::GlobalLock(hCopy);
    if (pSource && pCopy)
        std::memcpy(pCopy, pSource, nSize);
    if (pCopy)
        ::GlobalUnlock(hCopy);
    if (pSource)
        ::GlobalUnlock(hSource);
    if (!pSource || !pCopy)
    {
        ::GlobalFree(hCopy);
        return nullptr;
    }
    return hCopy;
}

FORMATETC GlobalFormat(CLIPFORMAT cfFormat)
{
    return FORMATETC{cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}
}  // namespace

COleDataSource::COleDataSource() = default;

COleDataSource::~COleDataSource()
{
    for (Entry& entry : m_entries)
        ::GlobalFree(entry.hGlobal);
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal)
{
    // A null block is ignored; a format already cached has its old block freed and replaced, so
    // each format appears once.
    if (!hGlobal)
        return;
    for (Entry& entry : m_entries)
        if (entry.cfFormat == cfFormat)
        {
            ::GlobalFree(entry.hGlobal);
            entry.hGlobal = hGlobal;
            return;
        }
    m_entries.push_back({cfFormat, hGlobal});
}

const COleDataSource::Entry* COleDataSource::Find(CLIPFORMAT cfFormat) const
{
    for (const Entry& entry : m_entries)
        if (entry.cfFormat == cfFormat)
            return &entry;
    return nullptr;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects)
{
    DWORD dwEffect = DROPEFFECT_NONE;
    HRESULT hr = ::DoDragDrop(&m_xDataObject, &m_xDropSource, dwEffects, &dwEffect);
    // Any other result, such as a cancel, reports no effect even if dwEffect was written.
    return hr == DRAGDROP_S_DROP ? dwEffect : DROPEFFECT_NONE;
}

HRESULT STDMETHODCALLTYPE COleDataSource::CDataObjectPart::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // Only IUnknown and IDataObject are answered, both by this same object.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject))
    {
        *ppv = static_cast<IDataObject*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE COleDataSource::CDataObjectPart::QueryGetData(FORMATETC* pFormat)
{
    if (!pFormat)
        return E_INVALIDARG;
    // Only global memory is offered, so a request that cannot take TYMED_HGLOBAL fails before the
    // format is looked at.
    if (!(pFormat->tymed & TYMED_HGLOBAL))
        return DV_E_TYMED;
    return m_pOwner->Find(pFormat->cfFormat) ? S_OK : DV_E_FORMATETC;
}

HRESULT STDMETHODCALLTYPE COleDataSource::CDataObjectPart::GetData(FORMATETC* pFormat, STGMEDIUM* pMedium)
{
    if (!pFormat || !pMedium)
        return E_INVALIDARG;
    HRESULT hr = QueryGetData(pFormat);
    if (FAILED(hr))
        return hr;
    // The consumer frees what it gets: a copy of the cached block.
    HGLOBAL hCopy = CopyGlobal(m_pOwner->Find(pFormat->cfFormat)->hGlobal);
    if (!hCopy)
        return E_OUTOFMEMORY;
    pMedium->tymed = TYMED_HGLOBAL;
    pMedium->hGlobal = hCopy;
    // With no release object, the consumer's ReleaseStgMedium frees the copy with GlobalFree.
    pMedium->pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleDataSource::CDataObjectPart::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pOut)
{
    if (pOut)
        pOut->ptd = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleDataSource::CDataObjectPart::EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = nullptr;
    if (dwDirection != DATADIR_GET)
        return E_NOTIMPL;
    std::vector<FORMATETC> formats;
    // Formats are listed in caching order, each as HGLOBAL content with no target device, matching
    // what QueryGetData accepts.
    for (const Entry& entry : m_pOwner->m_entries)
        formats.push_back(GlobalFormat(entry.cfFormat));
    return ::SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), ppEnum);
}

HRESULT STDMETHODCALLTYPE COleDataSource::CDropSourcePart::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource))
    {
        *ppv = static_cast<IDropSource*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE COleDataSource::CDropSourcePart::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    // Escape ends the drag with no drop; DoDragDrop then reports DROPEFFECT_NONE.
    if (bEscapePressed)
        return DRAGDROP_S_CANCEL;
    // Either mouse button drags; the drop comes when both are up.
    if (!(dwKeyState & (MK_LBUTTON | MK_RBUTTON)))
        return DRAGDROP_S_DROP;
    return S_OK;
}

void COleDataObject::Attach(IDataObject* pDataObject, BOOL bAutoRelease)
{
    // Releasing first drops a reference held from an earlier Attach with auto-release.
    Release();
    m_pDataObject = pDataObject;
    m_bAutoRelease = bAutoRelease;
}

IDataObject* COleDataObject::Detach()
{
    // Any reference passes to the caller, which must release it itself.
    IDataObject* pDataObject = m_pDataObject;
    m_pDataObject = nullptr;
    m_bAutoRelease = FALSE;
    return pDataObject;
}

void COleDataObject::Release()
{
    if (m_pDataObject && m_bAutoRelease)
        m_pDataObject->Release();
    m_pDataObject = nullptr;
    m_bAutoRelease = FALSE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat) const
{
    if (!m_pDataObject)
        return FALSE;
    FORMATETC format = GlobalFormat(cfFormat);
    // Only S_OK counts; S_FALSE or any error means the format is not offered.
    return m_pDataObject->QueryGetData(&format) == S_OK;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat) const
{
    if (!m_pDataObject)
        return nullptr;
    FORMATETC format = GlobalFormat(cfFormat);
    STGMEDIUM medium = {};
    if (FAILED(m_pDataObject->GetData(&format, &medium)))
        return nullptr;
    if (medium.tymed != TYMED_HGLOBAL || !medium.hGlobal)
    {
        ::ReleaseStgMedium(&medium);
        return nullptr;
    }
    // A block still owned by the data object is copied.
    if (!medium.pUnkForRelease)
        return medium.hGlobal;
    HGLOBAL hCopy = CopyGlobal(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    return hCopy;
}
