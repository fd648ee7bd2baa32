#pragma once

#include "CCmdTarget.h"
#include "CRect.h"

#include <ole2.h>

class CWnd;

// A window's OLE drop target: Register hands the system an IDropTarget whose
// calls reach the virtual handlers below with the point in the window's
// client coordinates. The object must outlive its registration; Revoke (or
// the destructor) ends it. OLE must be initialised on the thread.
class COleDropTarget : public CCmdTarget
{
public:
    COleDropTarget();
    ~COleDropTarget() override;
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    BOOL Register(CWnd* pWnd);
    void Revoke();
    HWND GetRegisteredWindow() const { return m_hWnd; }
    // The interface the system calls while the target is registered.
    IDropTarget* GetDropTarget() { return &m_xDropTarget; }

    // Each returns the drop effect (DROPEFFECT_NONE refuses the drop). By
    // default a view registered here answers through its own handlers.
    virtual DWORD OnDragEnter(CWnd* pWnd, IDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DWORD OnDragOver(CWnd* pWnd, IDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual BOOL OnDrop(CWnd* pWnd, IDataObject* pDataObject, DWORD dwEffect, CPoint point);

private:
    // The interface the system calls; it forwards to the owner and lives
    // as long as it (reference counts are the system's, not the object's).
    class CDropTargetPart : public IDropTarget
    {
    public:
        explicit CDropTargetPart(COleDropTarget* pOwner) : m_pOwner(pOwner) {}
        virtual ~CDropTargetPart() = default;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pData, DWORD dwKeyState, POINTL pt, DWORD* pdwEffect) override;
        HRESULT STDMETHODCALLTYPE DragOver(DWORD dwKeyState, POINTL pt, DWORD* pdwEffect) override;
        HRESULT STDMETHODCALLTYPE DragLeave() override;
        HRESULT STDMETHODCALLTYPE Drop(IDataObject* pData, DWORD dwKeyState, POINTL pt, DWORD* pdwEffect) override;

    private:
        COleDropTarget* m_pOwner;
    };

    CPoint ToClient(POINTL pt) const;
    // The handler's effect, if the source allows it (dwAllowed: the
    // effects the source offered); else none.
    static DWORD Allowed(DWORD dwEffect, DWORD dwAllowed);

    CDropTargetPart m_xDropTarget{this};
    HWND m_hWnd = nullptr;
    IDataObject* m_pDataObject = nullptr;  // during a drag over the window
    DWORD m_dwLastEffect = DROPEFFECT_NONE;  // what the last enter or over chose
};
