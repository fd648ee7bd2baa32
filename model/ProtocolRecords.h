#pragma once

#include "BoundedText.h"

#include <string>
#include <vector>

// The in-memory model of a protocol design: plain values of bounded texts
// (each holds at most its width minus one characters) and 32-bit integer
// codes (see ProtocolCodes.h), copied by value.

struct FieldRecord
{
    BoundedText<256> name;
    BoundedText<50> size;        // decimal: byte size, maximum length or bit count
    BoundedText<30> max_number;  // decimal: maximum element count of a "char *"
    int unit = 0;                // FieldUnit
    BoundedText<50> datatype;    // one of kDataTypeNames, exactly
    BoundedText<256> tag;        // TLV tag as C text, "0x..."
    int type = 0;                // FieldType: the field's role
    BoundedText<256> reinterpret_name;
    BoundedText<256> related_count;  // earlier field holding the element count
    int attribute = 0;               // FieldAttribute
    int variant = 0;                 // FieldVariant
    BoundedText<256> related_len;    // earlier field holding the length

    friend bool operator==(const FieldRecord& a, const FieldRecord& b);
    friend bool operator!=(const FieldRecord& a, const FieldRecord& b) { return !(a == b); }
};

struct PacketRecord
{
    BoundedText<256> name;
    BoundedText<256> ptype;  // packet-type value as C text, "0x" and 8 hex digits, or empty
    int hasbody = 0;         // stored and read back; nothing else reads it
    std::vector<FieldRecord> fields;

    friend bool operator==(const PacketRecord& a, const PacketRecord& b);
    friend bool operator!=(const PacketRecord& a, const PacketRecord& b) { return !(a == b); }
};

// Everything of a project that copies: all but its folder.
struct ProjectDesign
{
    BoundedText<256> name;
    int target_platform = 0;  // TargetPlatform
    int protocol_based = 0;   // ProtocolBased
    int library_type = 0;     // LibraryType
    int tlv_support = 0;  // the TLV setting has been made
    BoundedText<50> tag_datatype;
    BoundedText<50> length_datatype;
    std::vector<FieldRecord> head;
    std::vector<PacketRecord> packets;

    // Every value above; a project's folder takes no part.
    friend bool operator==(const ProjectDesign& a, const ProjectDesign& b);
    friend bool operator!=(const ProjectDesign& a, const ProjectDesign& b) { return !(a == b); }
};

struct ProjectRecord : ProjectDesign
{
    std::string location;  // the project folder; never copied between records

    ProjectRecord() = default;
    // A copy takes every value but the folder, which stays the destination's
    // own (empty for a new record).
    ProjectRecord(const ProjectRecord& other) : ProjectDesign(other) {}
    ProjectRecord& operator=(const ProjectRecord& other)
    {
        ProjectDesign::operator=(other);
        return *this;
    }
};

// What a solution-tree item stands for; owned by the tree.
struct TreeItemData
{
    int kind = 0;                      // TreeItemKind
    ProjectRecord* project = nullptr;  // not owning; none for the root item
    std::string location;              // the project folder when the item was made
};
