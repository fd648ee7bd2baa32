// Loads arbitrary bytes as the stored bitmap records of an icon: every
// record either loads with a header a section can be made from, or the
// load stops with an archive exception, never with a crash or an
// allocation the bytes do not hold.

#include "CArchive.h"
#include "CException.h"
#include "CMemFile.h"
#include "XTPDibRecord.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try
    {
        CArchive ar(&file, CArchive::load);
        for (int i = 0; i < 16; ++i)
        {
            XTPDibRecord record = XTPReadDibRecord(ar);
            XTPDibHeader header;
            if (!record.IsEmpty() && (!XTPParseDibHeader(record.info, &header) || XTPDibSectionSize(header) == 0))
                std::abort();
        }
    }
    catch (CException* e)
    {
        e->Delete();
    }
    return 0;
}
