// The stored command-bar layout under mutation, through every reader the
// application has: the archive (LoadLayout, which reads the bars with
// LoadCommandBars), a file (LoadBarStateFromFile) and the profile
// (LoadBarState). A bounded number of inputs from a fixed seed, under Wine:
// every input ends in a refusal with a reason or a loaded layout that lays
// out and paints, never in a crash or a hang. Before each load the input is
// written beside the program (layout-fuzz-input.bin) to be replayed.
#include "ByteMutator.h"
#include "CommandBarsFrameFixture.h"
#include "CommandBarsTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include "CArchive.h"
#include "CMemFile.h"
#include "CWinThread.h"
#include "CXTPCommandBars.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPPopupBar.h"
#include "CXTPToolBar.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

typedef std::vector<std::uint8_t> CBytes;

void WriteBytes(const std::string& strPath, const CBytes& bytes)
{
    std::ofstream(strPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
}

class CommandBarsLayoutFuzz : public CommandBarsFrameTest
{
protected:
    // A toolbar customised with a popup chain and a shared popup bar, and a
    // floating toolbar of its own.
    void Customise()
    {
        CXTPControls* pControls = m_pToolBar->GetControls();
        pControls->Remove(pControls->FindControl(kCut));
        pControls->FindControl(kSave)->SetCaption("Store");
        CXTPControlPopup* pTools = new CXTPControlPopup;
        pTools->SetType(xtpControlPopup);
        pTools->SetID(40100);
        pTools->SetCaption("Tools");
        CXTPPopupBar* pBar = CXTPPopupBar::CreatePopupBar(m_pBars);
        pBar->GetControls()->Append(NewButton(40101, "Check"));
        pTools->SetCommandBar(pBar);
        pBar->InternalRelease();
        pControls->Append(pTools);
        if (CXTPToolBar* pCustom = m_pBars->AddCustomToolBar("Custom", 300, TRUE))
            pCustom->GetControls()->Append(NewButton(kNew, "New"));
    }

    // Loads the bytes through reader nReader; TRUE when they were taken.
    BOOL Load(int nReader, const CBytes& bytes, const std::string& strFile)
    {
        CString strError;
        BOOL bLoaded = FALSE;
        if (nReader == 0)
            LoadBytes(bytes, [&](CArchive& ar) { bLoaded = m_pBars->LoadLayout(ar, TRUE, &strError); });
        else if (nReader == 1)
        {
            WriteBytes(strFile, bytes);
            bLoaded = m_pBars->LoadBarStateFromFile(strFile.c_str(), TRUE, &strError);
        }
        else
        {
            AfxGetApp()->WriteProfileBinary("Fuzz", "CommandBars", bytes.data(), static_cast<UINT>(bytes.size()));
            bLoaded = m_pBars->LoadBarState("Fuzz", TRUE, &strError);
        }
        EXPECT_TRUE(bLoaded || !strError.IsEmpty()) << "a refusal says why";
        return bLoaded;
    }
};

}  // namespace

TEST_F(CommandBarsLayoutFuzz, MutatedLayoutsThroughEveryReaderAreRefusedOrLoadWithoutHarm)
{
    char szKey[64];
    std::snprintf(szKey, sizeof(szKey), "LantroveLayoutFuzz%lu", ::GetCurrentProcessId());
    std::unique_ptr<CWinApp> pApp(new CWinApp("LayoutFuzz"));
    pApp->SetRegistryKey(szKey);

    auto layout = [this](BOOL bOnlyCustomized) {
        return StoreBytes([&](CArchive& ar) { EXPECT_TRUE(m_pBars->SaveLayout(ar, bOnlyCustomized)); });
    };
    std::vector<CBytes> seeds = {layout(FALSE)};
    Customise();
    Settle();
    seeds.push_back(layout(TRUE));
    seeds.push_back(layout(FALSE));
    char szDir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szDir);
    const std::string strFile = std::string(szDir) + "lantrove-layout-fuzz-" + std::to_string(::GetCurrentProcessId());

    CByteMutator::Run(
        seeds, 1500, "mutated layout", "layout-fuzz-input.bin",
        [&](const CBytes& input, unsigned nRun) {
            const BOOL bLoaded = Load(static_cast<int>(nRun % 3), input, strFile);
            if (bLoaded)
                Settle();
            return bLoaded;
        },
        [&](const CBytes& seed) { Load(0, seed, strFile); });
    ::DeleteFileA(strFile.c_str());
    pApp.reset();
    ::RegDeleteTreeA(HKEY_CURRENT_USER, (std::string("Software\\") + szKey).c_str());
}
