#pragma once

#include "CGdiObject.h"
#include "CMap.h"
#include "CProcessLocal.h"

class CDC;
class CWnd;
class CXTThemeManager;
class CXTThemeManagerClient;
class CXTThemeManagerStyle;

// The older XT controls take their look from a style object. Each kind of
// control names a style factory class; the controls of a kind share one
// factory, which makes one style for the theme in force. Switching the
// theme gives every shared factory a new style and tells its clients.

class CXTThemeManagerStyleFactory : public CObject
{
    DECLARE_DYNCREATE(CXTThemeManagerStyleFactory)

public:
    // Enters the theme manager's list of all factories.
    CXTThemeManagerStyleFactory();
    // Deletes the style, leaves the list and clears the pointers its
    // clients hold to it.
    ~CXTThemeManagerStyleFactory() override;

    // A new style for the theme; none in the base.
    virtual CXTThemeManagerStyle* CreateStyle(int nTheme);
    virtual void UpdateStyleMetrics();

    CXTThemeManagerStyle* GetStyle() const { return m_pStyle; }
    // Deletes the current style and takes the new one, linked back here
    // and refreshed.
    void ReplaceStyle(CXTThemeManagerStyle* pStyle);
    void AddClient(CXTThemeManagerClient* pClient);
    void RemoveClient(CXTThemeManagerClient* pClient);
    CXTThemeManagerClient* GetFirstClient() const { return m_pFirstClient; }

private:
    friend class CXTThemeManager;

    CXTThemeManager* m_pThemeManager = nullptr;
    CXTThemeManagerStyle* m_pStyle = nullptr;
    CXTThemeManagerClient* m_pFirstClient = nullptr;
    CXTThemeManagerStyleFactory* m_pNextFactory = nullptr;
};

// The look of one theme, with a snapshot of the parent's background for
// transparent controls.
class CXTThemeManagerStyle
{
public:
    CXTThemeManagerStyle() = default;
    virtual ~CXTThemeManagerStyle() = default;
    CXTThemeManagerStyle(const CXTThemeManagerStyle&) = delete;
    CXTThemeManagerStyle& operator=(const CXTThemeManagerStyle&) = delete;

    // Recomputes colours and sizes; nothing in the base.
    virtual void UpdateMetrics();
    // Copies the part of the parent's client area under the window; FALSE
    // when the window has no parent window.
    virtual BOOL CaptureParentBackground(CWnd* pWnd);
    // For a WS_EX_TRANSPARENT window: captures and paints the background at
    // the client origin. FALSE otherwise.
    virtual BOOL PaintCapturedBackground(CDC* pDC, CWnd* pWnd);

    CXTThemeManagerStyleFactory* m_pFactory = nullptr;
    CBitmap m_bmpBackground;
};

// The theme part of an XT control.
class CXTThemeManagerClient
{
public:
    CXTThemeManagerClient() = default;
    // Leaves its factory's client list; deletes a factory of its own.
    virtual ~CXTThemeManagerClient();
    CXTThemeManagerClient(const CXTThemeManagerClient&) = delete;
    CXTThemeManagerClient& operator=(const CXTThemeManagerClient&) = delete;

    // An object of the stored factory class.
    virtual CXTThemeManagerStyleFactory* CreateFactory();
    // After the theme changed; nothing in the base.
    virtual void OnThemeChanged();

    // Takes the shared factory of the class, made when it is the first.
    void SetFactoryClass(CRuntimeClass* pFactoryClass);
    // The factory's style, made for the theme in force on first request;
    // null without a factory.
    CXTThemeManagerStyle* GetStyle();
    CXTThemeManagerStyleFactory* GetFactory() const { return m_pOwnFactory ? m_pOwnFactory : m_pSharedFactory; }
    CXTThemeManagerClient* GetNextClient() const { return m_pNextClient; }

protected:
    BOOL m_bOwnFactory = FALSE;
    CRuntimeClass* m_pFactoryClass = nullptr;
    CXTThemeManagerStyleFactory* m_pOwnFactory = nullptr;
    CXTThemeManagerStyleFactory* m_pSharedFactory = nullptr;

private:
    friend class CXTThemeManagerStyleFactory;

    CXTThemeManagerClient* m_pNextClient = nullptr;
};

// The process-local theme manager: the shared factory of each factory
// class, the theme in force and the list of all live factories.
class CXTThemeManager : public CNoTrackObject
{
public:
    CXTThemeManager() = default;
    // Deletes every shared factory.
    ~CXTThemeManager() override;

    int GetTheme() const { return m_nTheme; }
    // Nothing for the theme in force. Otherwise refreshes the colour table
    // and gives every shared factory a new style, then calls each of its
    // clients once.
    void SwitchTheme(int nTheme);
    // The shared factory of the class, made and entered when absent.
    CXTThemeManagerStyleFactory* GetSharedFactory(CRuntimeClass* pFactoryClass);
    BOOL IsLiveFactory(const CXTThemeManagerStyleFactory* pFactory) const;

private:
    friend class CXTThemeManagerStyleFactory;

    CMap<CRuntimeClass*, CRuntimeClass*, CXTThemeManagerStyleFactory*, CXTThemeManagerStyleFactory*> m_mapFactories;
    int m_nTheme = 0;
    CXTThemeManagerStyleFactory* m_pFirstFactory = nullptr;
};

CXTThemeManager* GetThemeManager();
