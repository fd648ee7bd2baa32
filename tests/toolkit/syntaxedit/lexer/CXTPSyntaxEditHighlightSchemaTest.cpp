#include "CXTPSyntaxEditHighlightSchema.h"
#include "CXTPSyntaxEditTextStream.h"
#include "LexerTestHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(HighlightSchemaSmoke, ParsesC)
{
    CSchemaRef schema = MakeSchema(ShippedCScheme());
    BufferPtr buffer = MakeTextBuffer("#include <a.h>\r\nint main() { /* x */ return 0; }\r\n");
    int nResult = ParseAll(*schema, *buffer);
    EXPECT_TRUE(nResult & 0x200) << std::hex << nResult;
    std::cout << DescribeChain(*schema);
}

}  // namespace
