#pragma once

#include "ProtocolRecords.h"

#include <string_view>
#include <vector>

// Sizes of a protocol design, part of its one analysis (DesignAnalysis.h),
// which the design checks (whose size cap they are) and every writer read;
// the project stores none of them. Two measures are kept apart:
//  - capacity: the bytes the generated structures and buffers reserve for a
//    field (every bit field a whole 1, 2 or 4 bytes of its own, every string at
//    its maximum with the terminators it is sent with, every TLV field at the
//    largest TLV value the project can carry);
//  - wire size: the bits the generated encoder actually puts on the wire (bit
//    fields packed), the measure a receiver frames messages by.

// The largest size the generated code can handle: its cursors count bits in an
// int. A design beyond it is refused.
constexpr long long kMaxGeneratedSize = 0x7fffffff / 8;

// How the generated code lays a field out, tested in the encoder's order: the
// unit first (any unit but byte and bit is TLV), then the data type.
enum FieldKind { KIND_INTEGER, KIND_CHAR_ARRAY, KIND_STRING_ARRAY, KIND_BITS, KIND_TLV };
FieldKind ClassifyField(const FieldRecord& field);
// The one meaning of "variable" for the design checks and the generators: a
// string ("char []" or "char *") whose attribute is not "fix length".
bool IsVariableField(const FieldRecord& field);
// A list has a fixed layout when it holds no TLV field and no variable field:
// every message then puts the same bytes there. A fixed header, and the
// single fixed packet, are lists of that kind.
bool HasFixedLayout(const std::vector<FieldRecord>& fields);
// The project's one packet has a fixed layout; a project without packets
// counts as one fixed packet, one of two or more packets never does.
bool HasSingleFixedPacket(const ProjectDesign& project);

// A size or count text read as a number: the value of its leading decimal
// digits, 0 when it begins with none, at most 2147483647. Every number the
// generated code carries comes from here, written in decimal, so that "010"
// means 10 and "5x" means 5 in every generated file alike.
int ReadDecimalNumber(std::string_view text);
inline int FieldSize(const FieldRecord& field) { return ReadDecimalNumber(field.size); }
inline int FieldMaxNumber(const FieldRecord& field) { return ReadDecimalNumber(field.max_number); }

struct TlvSizes
{
    int tag_size = 0;              // bytes of a tag: 1, 2, 4, 8, or 0 when unknown
    int length_size = 0;           // bytes of a length, same rule
    long long buffer_length = 0;   // _MAX_TLV_BUFF_LEN: the largest TLV "char []" size
    long long unit_size = 0;       // capacity of one TLV field; 0 without the TLV setting
};

struct WireSize
{
    long long max_bits = 0;  // the most bits a valid message puts here
    bool constant = true;    // every valid message puts exactly max_bits here

    // Bytes the encoder sends for max_bits: an incomplete last byte is not sent.
    long long SentBytes() const { return max_bits / 8; }
};

struct SizeAnalysis
{
    TlvSizes tlv;
    long long header_capacity = 0;       // the header's size (exact when the header is fixed)
    long long max_body_capacity = 0;     // the greatest packet body
    long long max_message_capacity = 0;  // _MAX_PK_SIZE: header + greatest body + 10
    WireSize header_wire;
    std::vector<WireSize> body_wire;     // one per packet, in order
    bool too_large = false;              // a size passed kMaxGeneratedSize
};

TlvSizes ComputeTlvSizes(const ProjectRecord& project);
long long FieldCapacity(const FieldRecord& field, const TlvSizes& tlv);
long long FieldsCapacity(const std::vector<FieldRecord>& fields, const TlvSizes& tlv);
WireSize FieldWireSize(const FieldRecord& field, const TlvSizes& tlv);
WireSize FieldsWireSize(const std::vector<FieldRecord>& fields, const TlvSizes& tlv);
// The whole analysis; pure, it changes nothing in the project.
SizeAnalysis AnalyseSizes(const ProjectRecord& project);
