/*
 * Maps the design's integer codes to display texts through fixed tables indexed by the code.
 * Data-type names map to positions, integer-ness and byte sizes through kDataTypeNames. Every
 * lookup is bounds-checked, so an unknown code yields nullptr and an unknown name yields -1 or 0.
 */
#include "ProtocolCodes.h"

#include <iterator>

namespace {

template <std::size_t N>
const char* TextOf(const char* const (&texts)[N], int code)
{
    // The negative test comes first because casting -1 to size_t would wrap to a huge value; code
    // 3 against the three unit texts gives nullptr.
    return code >= 0 && static_cast<std::size_t>(code) < N ? texts[code] : nullptr;
}

// Each table follows its enum's values, which run from 0 with no gaps, so the code is the index.
const char* const kUnitTexts[] = {"byte", "bit", "TLV"};
const char* const kTypeTexts[] = {"normal data", "header length", "body length", "total length",
                                  "packet type"};
const char* const kAttributeTexts[] = {"fix length", "variant length"};
const char* const kVariantTexts[] = {"separated by binary 0", "select a related field",
                                     "select a related field,additional binary 0 at end"};
const char* const kPlatformTexts[] = {"Windows", "Unix(Linux)"};
const char* const kProtocolTexts[] = {"TCP", "UDP"};
const char* const kLibraryTexts[] = {"dll library", "static library"};

// Sizes follow the first eight kDataTypeNames: the two int types are 4, the two chars 1, the two
// shorts 2 and the two int64s 8.
const int kIntegerSizes[kIntegerTypeCount] = {4, 4, 1, 1, 2, 2, 8, 8};

} // namespace

const char* const kDataTypeNames[kDataTypeCount] = {
    "unsigned int",       "signed int",         "signed char", "unsigned char",
    "signed short int",   "unsigned short int", "signed int64", "unsigned int64",
    "char []",            "char *",
};

const char* FieldUnitText(int code) { return TextOf(kUnitTexts, code); }
const char* FieldTypeText(int code) { return TextOf(kTypeTexts, code); }
const char* FieldAttributeText(int code) { return TextOf(kAttributeTexts, code); }
const char* FieldVariantText(int code) { return TextOf(kVariantTexts, code); }
const char* TargetPlatformText(int code) { return TextOf(kPlatformTexts, code); }
const char* ProtocolBasedText(int code) { return TextOf(kProtocolTexts, code); }
const char* LibraryTypeText(int code) { return TextOf(kLibraryTexts, code); }

int DataTypeIndex(std::string_view name)
{
    for (int i = 0; i < kDataTypeCount; ++i)
        if (name == kDataTypeNames[i])
            return i;
    return -1;
}

bool IsIntegerType(std::string_view name)
{
    int index = DataTypeIndex(name);
    // "char []" has index 8, past the integer range, so it counts as no integer type.
    return index >= 0 && index < kIntegerTypeCount;
}

bool IsStringType(std::string_view name)
{
    return name == kCharArrayType || name == kCharPointerType;
}

int IntegerTypeSize(std::string_view name)
{
    int index = DataTypeIndex(name);
    return index >= 0 && index < kIntegerTypeCount ? kIntegerSizes[index] : 0;
}
