// Loads arbitrary bytes as stored toolkit state: an archive of sections,
// values, blobs and objects, a shortcut table, or a PNG image. Whatever the
// bytes, a load ends in a result or an archive exception, never in a crash,
// a leak or an allocation the bytes do not hold.

#include "CArchive.h"
#include "CMemFile.h"
#include "CXTPPropExchangeArchive.h"
#include "DecodePng.h"
#include "FrameworkTestHelpers.h"
#include "XTPAcceleratorText.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void LoadSections(CXTPPropExchange* pPX)
{
    pPX->ExchangeSchema();
    std::unique_ptr<CXTPPropExchangeEnumerator> pEnumerator(pPX->GetEnumerator("Item"));
    POSITION pos = pEnumerator->GetPosition(0, pPX->GetSchema() > 20);
    while (pos)
    {
        CXTPPropExchangeSection section(pEnumerator->GetNext(pos));
        LONG nValue = 0;
        CString strText;
        PX_Long(section, "Value", nValue);
        PX_String(section, "Text", strText);
        BYTE* pData = nullptr;
        DWORD cbData = 0;
        section->ExchangeBlob("Data", &pData, &cbData);
        std::free(pData);
        CObject* pObject = nullptr;
        section->ExchangeObjectInstance(&pObject, RUNTIME_CLASS(CSampleShape));
        section->GetArchive("Peer")->ReadObject(RUNTIME_CLASS(CSampleShape));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    Bytes bytes(data + 1, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    if (data[0] % 3 == 2)
    {
        BYTE* pPixels = nullptr;
        int nWidth = 0, nHeight = 0, nChannels = 0;
        DecodePng(&file, &pPixels, &nWidth, &nHeight, &nChannels, nullptr);
        std::free(pPixels);
        return 0;
    }
    try
    {
        CArchive ar(&file, CArchive::load);
        CXTPPropExchangeArchive px(ar);
        if (data[0] % 3 == 0)
        {
            LoadSections(&px);
        }
        else
        {
            CXTPAccelArray entries;
            ExchangeAccelerators(&px, entries);
        }
    }
    catch (CArchiveException* e)
    {
        e->Delete();
    }
    // Loaded shapes belong to nobody here.
    CSampleShape::DeleteAll();
    return 0;
}
