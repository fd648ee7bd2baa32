#pragma once

#include "ProtocolRecords.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The values of one message of a packet, as a test fills them into the
// generated structure: one FieldValue per header field and per packet field,
// in the fields' order. Values need not be valid: the reference encoder lays
// out whatever it is given, which is how malformed messages are made.
struct FieldValue
{
    std::uint64_t number = 0;            // integers and bit fields; a TLV integer's value
    std::string text;                    // "char []" content; a TLV "char []" value's bytes
    std::vector<std::string> elements;   // "char *" elements
    bool present = false;                // TLV: the element is sent
    std::uint64_t tag = 0;               // TLV: the tag sent
    std::uint64_t length = 0;            // TLV: the length sent
};

struct MessageValues
{
    std::string label;
    std::vector<FieldValue> head;
    std::vector<FieldValue> body;
    // Values of role fields (FieldType) that replace what the encoder
    // computes; without one the encoder writes the computed value.
    std::map<int, std::uint64_t> role_values;
    std::string trailing;                // bytes after the body's fields, counted in the lengths
};

enum class Fill {
    Minimum,  // counts and lengths 0, strings empty, TLV elements absent
    Maximum,  // counts and lengths at their maximum, strings full, TLV elements present
    Mixed     // in between; every other TLV element present
};

// Deterministic values for the packet (the index into the project's packets).
// Role fields hold 0: the send function computes them. Count and length fields
// hold what the string fields that name them need.
MessageValues MakeMessageValues(const ProjectRecord& project, std::size_t packet, Fill fill);

// Helpers of the tests' own reading of a design, apart from the generator's:
// the leading decimal digits of a size text (0 without any), the low bits
// of a number, and text cut or zero-padded to a length (none when negative).
long long LeadingNumber(std::string_view text);
std::uint64_t LowBits(std::uint64_t value, long long bits);
std::string Padded(const std::string& text, long long length);

// An integer or bit field's value as its member holds it: the number cut to
// the member's width and sign-extended from a signed type.
std::uint64_t MemberValue(std::string_view datatype, std::uint64_t number);
// The packet-type constant of a packet (its ptype read as a C number).
std::uint64_t PacketTypeValue(const PacketRecord& packet);
// The TLV tag constant of a field (its tag read as a C number).
std::uint64_t TagValue(const FieldRecord& field);
