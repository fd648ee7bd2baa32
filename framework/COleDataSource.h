#pragma once

#include "CCmdTarget.h"

#include <ole2.h>

#include <vector>

// A drop effect: DROPEFFECT_NONE, _COPY, _MOVE, _LINK.
typedef DWORD DROPEFFECT;

// The data of a drag (or a clipboard copy) offered to OLE: global memory
// blocks by clipboard format. The source owns the blocks it caches until it
// is destroyed; a consumer of GetData gets a copy of its own. DoDragDrop
// runs the system's drag loop with the source's data object.
class COleDataSource : public CCmdTarget
{
public:
    COleDataSource();
    ~COleDataSource() override;
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Takes ownership of hGlobal (a block of the format replaces an older one).
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal);
    BOOL IsEmpty() const { return m_entries.empty(); }
    // The data object OLE sees; it lives as long as the source.
    IDataObject* GetDataObject() { return &m_xDataObject; }
    // The effect the drop target chose, DROPEFFECT_NONE when the drag was
    // cancelled or nothing was dropped.
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE);

private:
    struct Entry
    {
        CLIPFORMAT cfFormat;
        HGLOBAL hGlobal;
    };
    const Entry* Find(CLIPFORMAT cfFormat) const;

    // The interfaces the system calls; reference counts are the system's,
    // the objects live as long as the source.
    class CDataObjectPart : public IDataObject
    {
    public:
        explicit CDataObjectPart(COleDataSource* pOwner) : m_pOwner(pOwner) {}
        virtual ~CDataObjectPart() = default;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        HRESULT STDMETHODCALLTYPE GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) override;
        HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* pFormat) override;
        HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pOut) override;
        HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppEnum) override;
        HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
        {
            return OLE_E_ADVISENOTSUPPORTED;
        }
        HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
        HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    private:
        COleDataSource* m_pOwner;
    };

    class CDropSourcePart : public IDropSource
    {
    public:
        virtual ~CDropSourcePart() = default;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override;
        HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
    };

    std::vector<Entry> m_entries;
    CDataObjectPart m_xDataObject{this};
    CDropSourcePart m_xDropSource;
};

// A thin holder of a data object offered by a drag or the clipboard.
class COleDataObject
{
public:
    COleDataObject() = default;
    ~COleDataObject() { Release(); }
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // With bAutoRelease the holder releases the object's reference.
    void Attach(IDataObject* pDataObject, BOOL bAutoRelease = TRUE);
    IDataObject* Detach();
    void Release();
    IDataObject* GetIDataObject() const { return m_pDataObject; }

    BOOL IsDataAvailable(CLIPFORMAT cfFormat) const;
    // A global block of the format that the caller owns (GlobalFree), or
    // null when the data does not offer it in global memory.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat) const;

private:
    IDataObject* m_pDataObject = nullptr;
    BOOL m_bAutoRelease = FALSE;
};
