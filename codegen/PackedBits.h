#pragma once

#include "FieldForm.h"
#include "ProtocolRecords.h"
#include "TextBuffer.h"

#include <cstddef>
#include <string>
#include <vector>

// Text that packs and unpacks whole bytes at once, shared by the send
// functions and the decoders: a run of neighbouring bit fields is assembled
// with shifts and masks and stored (or read) a byte at a time, and an integer
// of 3, 5, 6 or 7 bytes is written and read most significant byte first.
// Bit positions count from the most significant bit of a byte, as the
// support library's bit setter counts them.

// The fields from first on up to the first field of another unit.
std::size_t BitRunEnd(const std::vector<FieldRecord>& fields, std::size_t first);
// The bits of fields [first, end), each counted by its size.
long long BitRunBits(const std::vector<FieldRecord>& fields, std::size_t first, std::size_t end);

// Where the cursor stands inside its byte as fields are packed: byte fields
// and TLV elements move it by whole bytes, bit fields by their size, so its
// remainder is known when the text is written. Aligned means every field
// that is not a bit field, and every run of bit fields, starts on a byte
// boundary: then every byte is written whole, in order, and nothing relies
// on bytes cleared beforehand.
struct BitAlignment
{
    int remainder = 0;    // cur_bits % 8 after the fields
    bool aligned = true;  // no element started inside a byte
};
BitAlignment FollowAlignment(const std::vector<FieldRecord>& fields, BitAlignment start = {});

// Statements that store the run [first, end) at the byte cur_bits/8, whose
// cursor stands remainder bits into that byte (the bits before it are kept),
// each line at the depth in tabs; then the cursor moves past the run. Bits of
// a field wider than 32 stay 0, as the support library's setter leaves them.
void WriteBitRunStore(TextBuffer& out, const FieldForm& form, const std::vector<FieldRecord>& fields, std::size_t first,
                      std::size_t end, int remainder, int depth);

// Statements that read the run [first, end) from the bytes at source (a
// "char" array expression) at cur_bits/8 into the members. The bytes of the
// run must have arrived up to the last whole byte it reaches; its last byte,
// when the run ends inside it, is read only when it is below limit (the count
// of bytes there) and counts as 0 otherwise, as an incomplete last byte is
// never sent.
void WriteBitRunLoad(TextBuffer& out, const FieldForm& form, const std::vector<FieldRecord>& fields, std::size_t first,
                     std::size_t end, int remainder, const std::string& source, const std::string& limit, int depth);

// An integer field of n = 3, 5, 6 or 7 bytes: store the value (C text) at the
// byte expression, most significant byte first; load it from the bytes at
// source into the target member.
bool IsOddIntegerWidth(int n);
void WriteOddIntegerStore(TextBuffer& out, int depth, int n, const std::string& at, const std::string& value);
void WriteOddIntegerLoad(TextBuffer& out, int depth, int n, const std::string& source, const std::string& target);
