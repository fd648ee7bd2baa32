/*
 * Generates C statements that move runs of bit fields, and integers of 3, 5, 6 or 7 bytes, between
 * members and a byte buffer. Place gives each field of a run its start bit, with the cursor's
 * remainder included. For each byte k, Overlaps picks the fields that reach into that byte and
 * ShiftInto says how far to move each one. Store and load use these same positions, shifting in
 * opposite directions. FollowAlignment repeats the remainder arithmetic over a whole list to find
 * where the cursor ends.
 */
#include "PackedBits.h"

#include "ApiGenerator.h"
#include "ProtocolCodes.h"
#include "SizeAnalysis.h"

#include <cstdio>

namespace {

// Fields of 1 to 32 bits carry a value; wider ones, as the support library's
// bit helpers treat them, carry none.
bool CarriesBits(int bits) { return bits >= 1 && bits <= 32; }

std::string Mask(int bits)
{
    char text[16];
    // Shifting 1u by 32 is undefined, so the full-width mask is written out. The text is hex with
    // a u suffix: Mask(3) gives 0x7u.
    std::snprintf(text, sizeof(text), "0x%xu", bits == 32 ? 0xffffffffu : (1u << bits) - 1);
    return text;
}

std::string ByteAt(int k) { return k == 0 ? "cur_bits/8" : "cur_bits/8+" + std::to_string(k); }

// A field's place in its run: start bit counted from the run's first byte.
struct Placed
{
    const FieldRecord* field;
    long long start;
    int bits;
};

std::vector<Placed> Place(const std::vector<FieldRecord>& fields, std::size_t first, std::size_t end, int remainder)
{
    std::vector<Placed> placed;
    // Starting at remainder keeps the bits already used in the first byte out of the run's
    // positions.
    long long at = remainder;
    for (std::size_t i = first; i < end; ++i)
    {
        int bits = FieldSize(fields[i]);
        placed.push_back({&fields[i], at, bits});
        at += bits;
    }
    return placed;
}

// The shift that brings the part of a field that lies in byte k to its place:
// positive to the left (towards the byte), negative to the right.
long long ShiftInto(const Placed& p, long long k) { return 8 * k + 8 - (p.start + p.bits); }
// True when the field has a bit among bits 8k to 8k+7. Example: a 4-bit field at start 6 overlaps
// bytes 0 and 1, and ShiftInto gives -2 for byte 0 and 6 for byte 1.
bool Overlaps(const Placed& p, long long k) { return p.start < 8 * k + 8 && p.start + p.bits > 8 * k; }

}  // namespace

std::size_t BitRunEnd(const std::vector<FieldRecord>& fields, std::size_t first)
{
    std::size_t end = first;
    // end equals first when the field at first is not a bit field.
    while (end < fields.size() && fields[end].unit == UNIT_BIT)
        ++end;
    return end;
}

long long BitRunBits(const std::vector<FieldRecord>& fields, std::size_t first, std::size_t end)
{
    long long bits = 0;
    for (std::size_t i = first; i < end; ++i)
        bits += FieldSize(fields[i]);
    return bits;
}

BitAlignment FollowAlignment(const std::vector<FieldRecord>& fields, BitAlignment start)
{
    BitAlignment state = start;
    for (std::size_t i = 0; i < fields.size();)
    {
        // This is tested before every element, so any field or run that starts inside a byte
        // clears aligned; a remainder left after the last run clears nothing.
        if (state.remainder != 0)
            state.aligned = false;
        if (fields[i].unit != UNIT_BIT)
        {
            ++i;
            continue;
        }
        std::size_t end = BitRunEnd(fields, i);
        // Only bit runs move the remainder: from 0, a run of a 3-bit and a 7-bit field leaves 10 %
        // 8 = 2.
        state.remainder = static_cast<int>((state.remainder + BitRunBits(fields, i, end)) % 8);
        i = end;
    }
    return state;
}

void WriteBitRunStore(TextBuffer& out, const FieldForm& form, const std::vector<FieldRecord>& fields, std::size_t first,
                      std::size_t end, int remainder, int depth)
{
    std::vector<Placed> placed = Place(fields, first, end, remainder);
    long long total = BitRunBits(fields, first, end);
    // The number of bytes the run touches: a remainder of 3 and 10 bits give (3+10+7)/8 = 2.
    long long bytes = (remainder + total + 7) / 8;
    for (long long k = 0; k < bytes; ++k)
    {
        std::string expression;
        auto add = [&expression](const std::string& term) { expression += (expression.empty() ? "" : " | ") + term; };
        if (k == 0 && remainder != 0)
            add("((unsigned int)(unsigned char)buf[cur_bits/8] & " + Mask(8) + " & ~" + Mask(8 - remainder) + ")");
        for (const Placed& p : placed)
        {
            if (!CarriesBits(p.bits) || !Overlaps(p, k))
                continue;
            std::string value = "((unsigned int)" + form.Member(p.field->name.str()) + " & " + Mask(p.bits) + ")";
            long long shift = ShiftInto(p, k);
            add(shift > 0 ? value + " << " + std::to_string(shift)
                          : shift < 0 ? value + " >> " + std::to_string(-shift) : value);
        }
        // A byte that no field reaches is still written, as 0.
        out.Line(depth,
                 "buf[" + ByteAt(static_cast<int>(k)) + "] = (char)(" + (expression.empty() ? "0" : expression) + ");");
    }
    out.Line(depth, "cur_bits += " + std::to_string(total) + ";");
}

void WriteBitRunLoad(TextBuffer& out, const FieldForm& form, const std::vector<FieldRecord>& fields, std::size_t first,
                     std::size_t end, int remainder, const std::string& source, const std::string& limit, int depth)
{
    std::vector<Placed> placed = Place(fields, first, end, remainder);
    long long total = BitRunBits(fields, first, end);
    long long bytes = (remainder + total + 7) / 8;
    // With a remainder of 3 and 10 bits, 13 % 8 is 5, so byte 1 is read through last, which stays
    // 0 unless cur_bits/8+1 is below limit.
    bool partial = (remainder + total) % 8 != 0;
    bool anyBits = false;
    for (const Placed& p : placed)
        anyBits = anyBits || CarriesBits(p.bits);

    if (anyBits)
    {
        out.Line(depth, "{");
        out.Line(depth + 1, "const unsigned char *bits = (const unsigned char *)&" + source + "[cur_bits/8];");
        // The run's last byte is not sent when the run ends inside it.
        if (partial)
            out.Line(depth + 1, "unsigned int last = " + ByteAt(static_cast<int>(bytes - 1)) + " < " + limit +
                                    " ? bits[" + std::to_string(bytes - 1) + "] : 0;");
    }
    for (const Placed& p : placed)
    {
        std::string member = form.Member(p.field->name.str());
        if (!CarriesBits(p.bits))
        {
            out.Line(depth + (anyBits ? 1 : 0), member + " = 0;");
            continue;
        }
        std::string expression;
        int terms = 0;
        for (long long k = 0; k < bytes; ++k)
        {
            if (!Overlaps(p, k))
                continue;
            ++terms;
            std::string byte = partial && k == bytes - 1 ? "last" : "(unsigned int)bits[" + std::to_string(k) + "]";
            long long shift = ShiftInto(p, k);
            // For a 4-bit field at start 6 of a 10-bit run, this yields ((bits[0] << 2) | (last >>
            // 6)), which is then masked with 0xfu.
            std::string term = shift > 0 ? "(" + byte + " >> " + std::to_string(shift) + ")"
                               : shift < 0 ? "(" + byte + " << " + std::to_string(-shift) + ")"
                                           : byte;
            expression += (expression.empty() ? "" : " | ") + term;
        }
        if (terms > 1)
            expression = "(" + expression + ")";
        out.Line(depth + 1, member + " = " + expression + " & " + Mask(p.bits) + ";");
    }
    if (anyBits)
        out.Line(depth, "}");
    out.Line(depth, "cur_bits += " + std::to_string(total) + ";");
}

bool IsOddIntegerWidth(int n) { return n == 3 || n == 5 || n == 6 || n == 7; }

void WriteOddIntegerStore(TextBuffer& out, int depth, int n, const std::string& at, const std::string& value)
{
    for (int i = 0; i < n; ++i)
    {
        // Byte i takes a shift of 8*(n-1-i): for n = 3 the shifts are 16, 8 and 0. The 64-bit cast
        // keeps a 48-bit shift defined.
        int shift = 8 * (n - 1 - i);
        out.Line(depth, "buf[" + at + (i ? "+" + std::to_string(i) : "") + "] = (char)((wendrel_uint64_t)(" + value +
                            ")" + (shift ? " >> " + std::to_string(shift) : "") + ");");
    }
}

void WriteOddIntegerLoad(TextBuffer& out, int depth, int n, const std::string& source, const std::string& target)
{
    out.Line(depth, "{");
    out.Line(depth + 1, "const unsigned char *bytes = (const unsigned char *)&" + source + "[cur_bits/8];");
    std::string assignment = target + " = ";
    for (int i = 0; i < n; ++i)
    {
        int shift = 8 * (n - 1 - i);
        // Each byte is widened to 64 bits before its shift, so n = 7 can shift by 48.
        assignment += (i ? " | " : "") + ("((wendrel_uint64_t)bytes[" + std::to_string(i) + "]") +
                      (shift ? " << " + std::to_string(shift) : "") + ")";
    }
    out.Line(depth + 1, assignment + ";");
    out.Line(depth, "}");
}
