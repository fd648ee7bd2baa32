#pragma once

#include "ProtocolRecords.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The generated source reaches a field in one of two forms: the header form,
// through the header structure, or the packet form, through the packet's own
// structure. A form gives the member path and the macro stem of each field:
// {P}_HEAD_{F} for a header field, {P}_{K}_{F} for a field of a packet.
// The macro prefix and the data types of the fields by name are built once,
// when the form is made, so that a packet of many fields costs each of its
// fields the same.
class FieldForm
{
public:
    // The header form (packet is null) or the form of that packet's fields;
    // access is the member path up to the field name ("pk->head.", "pk->").
    FieldForm(const ProjectRecord& project, const PacketRecord* packet, std::string access);

    bool IsHeader() const { return m_pPacket == nullptr; }
    // The member path of the field of that name ("pk->head.seq").
    std::string Member(std::string_view name) const { return m_access + std::string(name); }
    std::string Stem(const FieldRecord& field) const;
    // The data type of the first field of that name in the same list ("" when none).
    std::string_view DatatypeOf(std::string_view name) const;
    // What a decoder in this form returns when a check fails: -1, or the
    // framing error while the message is not yet wholly off the stream.
    const std::string& Failure() const { return m_failure; }
    void SetFailure(std::string failure) { m_failure = std::move(failure); }
    // Whether the bytes of the fields now decoded are known to be there (one
    // check has covered them): then their decoders check no room of their own.
    bool RoomKnown() const { return m_roomKnown; }
    void SetRoomKnown(bool known) { m_roomKnown = known; }

private:
    const PacketRecord* m_pPacket = nullptr;
    std::string m_access;
    std::string m_stemPrefix;  // "{P}_HEAD_" or "{P}_{K}_"
    std::unordered_map<std::string_view, std::string_view> m_datatypes;  // views into the records
    std::string m_failure = "-1";
    bool m_roomKnown = false;
};

// The sizes the generated code converts to and from network byte order.
bool IsWireIntegerSize(int n);
// A condition that holds when the value is above the maximum or negative:
// the generated code compares lengths and counts as unsigned 64-bit numbers,
// which covers signed and unsigned member types alike.
std::string AboveMaximum(std::string_view value, std::string_view maximum);
// Whether a value of the data type can be above the maximum or negative. An
// unsigned type all of whose values fit needs no check: compilers warn that
// such a check never fails.
bool CanExceed(std::string_view datatype, long long maximum);
// The element count of a string array as a loop bound against the int
// index: cast to int where its type is not promoted to int, so that the
// comparison is of one signedness (the count is checked against its maximum
// before any loop runs).
std::string LoopCount(const FieldForm& form, const FieldRecord& field);
// A "char *" field of unit "byte": the kind the generated code allocates for
// on receive.
bool IsAllocatedStringArray(const FieldRecord& field);
// 64-bit integer types print whole with these printf conversions; any other
// type prints with %d. The cast goes before the value.
struct PrintConversion
{
    std::string_view format;
    std::string_view cast;
};
PrintConversion PrintConversionOf(std::string_view datatype);
