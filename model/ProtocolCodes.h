#pragma once

#include <string_view>

// The integer codes of a protocol design and the texts the dialogs and the
// property pane show for them; solution files store the numbers.

enum FieldUnit { UNIT_BYTE = 0, UNIT_BIT = 1, UNIT_TLV = 2 };

enum FieldType {
    FIELD_NORMAL_DATA = 0,
    FIELD_HEADER_LENGTH = 1,
    FIELD_BODY_LENGTH = 2,
    FIELD_TOTAL_LENGTH = 3,
    FIELD_PACKET_TYPE = 4
};

enum FieldAttribute { ATTRIBUTE_FIX_LENGTH = 0, ATTRIBUTE_VARIANT_LENGTH = 1 };

enum FieldVariant {
    VARIANT_BINARY_ZERO = 0,
    VARIANT_RELATED_FIELD = 1,
    VARIANT_RELATED_FIELD_AND_ZERO = 2
};

enum TargetPlatform { PLATFORM_WINDOWS = 0, PLATFORM_UNIX = 1 };
enum ProtocolBased { PROTOCOL_TCP = 0, PROTOCOL_UDP = 1 };
enum LibraryType { LIBRARY_DLL = 0, LIBRARY_STATIC = 1 };

enum TreeItemKind {
    TREE_PROJECT = 0,
    TREE_HEAD_FOLDER = 1,
    TREE_HEAD_FIELD = 2,
    TREE_PACKET_FOLDER = 3,
    TREE_PACKET = 4,
    TREE_PACKET_FIELD = 5,
    TREE_ROOT = 10
};

// Display texts; nullptr for a code outside the enumeration.
const char* FieldUnitText(int code);
const char* FieldTypeText(int code);
const char* FieldAttributeText(int code);
const char* FieldVariantText(int code);
const char* TargetPlatformText(int code);
const char* ProtocolBasedText(int code);
const char* LibraryTypeText(int code);

// The ten data-type names, in the order every list offers them. The first
// eight are the integer types.
constexpr int kDataTypeCount = 10;
constexpr int kIntegerTypeCount = 8;
extern const char* const kDataTypeNames[kDataTypeCount];

constexpr std::string_view kCharArrayType = "char []";
constexpr std::string_view kCharPointerType = "char *";

// Position of a data-type name in the list, by exact, case-sensitive
// comparison of the whole text; -1 when it names none.
int DataTypeIndex(std::string_view name);
bool IsIntegerType(std::string_view name);
bool IsStringType(std::string_view name);
// Byte size of an integer type (4, 4, 1, 1, 2, 2, 8, 8); 0 for any other name.
int IntegerTypeSize(std::string_view name);
