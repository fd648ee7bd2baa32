/*
 * Emits C statements that decode fields one at a time from received bytes, advancing the bit
 * cursor cur_bits; the byte at the cursor is at cur_bits/8. A FieldForm decides four things:
 * whether the text addresses the header bytes in buf, bounded by buf_len, or the body in
 * hpk->pk_body, bounded by body_len; how members are named; whether bounds checks are emitted; and
 * which failure value is returned. Integer, char array, string array, bit run and TLV fields each
 * have their own writer. The predicates tell the caller which locals the emitted code needs, and
 * FixedWireBytes measures fields whose size does not depend on received data.
 */
#include "FieldDecoders.h"

#include "ApiGenerator.h"
#include "PackedBits.h"
#include "ProtocolCodes.h"
#include "SizeAnalysis.h"

#include <string>

namespace {

// Header decoding reads from buf up to buf_len and body decoding reads from hpk->pk_body up to
// body_len. The helpers below choose their text by form.IsHeader().
const char* Limit(const FieldForm& form) { return form.IsHeader() ? "buf_len" : "body_len"; }

// The bytes at the cursor, with or without a cast to void *, in each form's text.
std::string Bytes(const FieldForm& form, bool voidCast)
{
    std::string bytes = form.IsHeader() ? "&buf[cur_bits/8]" : "&hpk->pk_body[cur_bits/8]";
    return voidCast ? "(void *)" + bytes : bytes;
}
std::string CharBytes(const FieldForm& form)
{
    return form.IsHeader() ? "(char *)&buf[cur_bits/8]" : "(char *)&(hpk->pk_body[cur_bits/8])";
}

const char* Source(const FieldForm& form) { return form.IsHeader() ? "buf" : "hpk->pk_body"; }

// Fails when fewer than count bytes are left at the cursor.
void WriteRoomCheck(TextBuffer& out, const FieldForm& form, int depth, const std::string& count)
{
    // When the form already knows the room is there, no check is emitted. Otherwise, with cur_bits
    // 24 and a count of 4, the emitted test fails the decode when 3+4 exceeds the limit.
    if (form.RoomKnown())
        return;
    out.Line(depth, "if(cur_bits/8+" + count + " > " + Limit(form) + ")");
    out.Line(depth + 1, "return " + form.Failure() + ";");
}

void WriteFailWhen(TextBuffer& out, const FieldForm& form, int depth, const std::string& condition)
{
    out.Line(depth, "if(" + condition + ")");
    out.Line(depth + 1, "return " + form.Failure() + ";");
}

// Finds the terminating zero within the next at-most bytes and within the
// bytes left, into the local text_end, and fails when there is none; the
// string copy after it stays in bounds and needs no measuring of its own.
void WriteTerminatorSearch(TextBuffer& out, const FieldForm& form, int depth, const std::string& atMost)
{
    // The search covers the smaller of the bytes left and atMost. With 10 bytes left and atMost 6,
    // only 6 bytes are searched, so a zero must appear within the first 6.
    std::string left = std::string(Limit(form)) + "-cur_bits/8";
    out.Line(depth, "text_end = (const char *)memchr(" + Bytes(form, false) + ", 0, " + left + " < " + atMost + " ? " +
                        left + " : " + atMost + ");");
    WriteFailWhen(out, form, depth, "text_end == NULL");
}

// The length of the string just found, terminator excluded.
std::string FoundLength(const FieldForm& form)
{
    return "(int)(text_end-" + CharBytes(form) + ")";
}

// Each of these returns text up to the opening parenthesis, and the caller appends the operand and
// ")". A one-byte value gets a plain parenthesis, since it has no byte order. Staging names are
// also used as the value.dwN members in TLV cases.
const char* NetworkToHost(int n) { return n == 8 ? "ntohll(" : n == 4 ? "ntohl(" : n == 2 ? "ntohs(" : "("; }
const char* Staging(int n) { return n == 8 ? "dw8" : n == 4 ? "dw4" : n == 2 ? "dw2" : "dw1"; }
const char* StagingType(int n)
{
    return n == 8 ? "wendrel_uint64_t" : n == 4 ? "unsigned int" : n == 2 ? "unsigned short int" : "unsigned char";
}

// Reads an integer of FieldSize bytes into its member. The cursor always advances by that many
// bytes, whichever branch decoded it. For example, a 2-byte field in a 4-byte member is copied as
// 2 bytes and then passed through ntohs; an 8-byte field in a 4-byte member goes through the
// staging branch.
void WriteIntegerDecoder(TextBuffer& out, const FieldForm& form, const FieldRecord& field)
{
    std::string member = form.Member(field.name);
    int n = FieldSize(field);
    int memberSize = IntegerTypeSize(field.datatype);
    WriteRoomCheck(out, form, 1, std::to_string(n));
    if (IsWireIntegerSize(n) && n <= memberSize)
    {
        out.Line(1, "memcpy(&" + member + ", " + Bytes(form, false) + ", " + std::to_string(n) + ");");
        out.Line(1, member + " = " + NetworkToHost(n) + member + ");");
    }
    else if (IsWireIntegerSize(n))
    {
        // Wider on the wire than its member: converted through a variable of its width.
        out.Line(1, "{");
        out.Line(2, StagingType(n) + (" " + std::string(Staging(n))) + " = 0;");
        out.Line(2, "memcpy(&" + (Staging(n) + (", " + Bytes(form, false))) + ", " + std::to_string(n) + ");");
        out.Line(2, member + " = " + NetworkToHost(n) + Staging(n) + ");");
        out.Line(1, "}");
    }
    else if (IsOddIntegerWidth(n))
        WriteOddIntegerLoad(out, 1, n, Source(form), member);
    // Any other size was sent as that many zero bytes: they are skipped.
    out.Line(1, "cur_bits += " + std::to_string(n) + "*8;");
}

// A fixed array copies MAX_LEN bytes and writes a terminator at index MAX_LEN, so its member must
// hold MAX_LEN+1 chars.
void WriteCharArrayDecoder(TextBuffer& out, const FieldForm& form, const FieldRecord& field)
{
    std::string member = form.Member(field.name);
    std::string maxLen = form.Stem(field) + "_MAX_LEN";
    if (!IsVariableField(field))
    {
        WriteRoomCheck(out, form, 1, maxLen);
        out.Line(1, "memcpy(" + member + ", " + Bytes(form, true) + ", " + maxLen + ");");
        // A string of the whole length arrives without its terminator.
        out.Line(1, member + "[" + maxLen + "] = 0;");
        WriteFailWhen(out, form, 1, "strlen(" + member + ") > " + maxLen);
        out.Line(1, "cur_bits += " + maxLen + "*8;");
        return;
    }
    if (field.variant == VARIANT_BINARY_ZERO)
    {
        // The search bounds the length by the maximum: no check follows it.
        WriteTerminatorSearch(out, form, 1, maxLen + "+1");
        // For example, "abc" followed by a zero gives text_len 3. Four bytes, zero included, are
        // copied and the cursor moves 32 bits.
        out.Line(1, "text_len = " + FoundLength(form) + ";");
        out.Line(1, "memcpy(" + member + ", " + CharBytes(form) + ", text_len+1);");
        out.Line(1, "cur_bits += text_len*8+1*8;");
        return;
    }
    // The length comes from a member decoded earlier. It is checked against MAX_LEN only when its
    // datatype could hold a value above the field's size. The related-and-zero variant also
    // carries a terminator on the wire, which is counted in the room check and skipped after the
    // copy.
    std::string length = form.Member(field.related_len);
    bool zero = field.variant == VARIANT_RELATED_FIELD_AND_ZERO;
    if (CanExceed(form.DatatypeOf(field.related_len), FieldSize(field)))
        WriteFailWhen(out, form, 1, AboveMaximum(length, maxLen));
    WriteRoomCheck(out, form, 1, "(int)" + length + (zero ? "+1" : ""));
    out.Line(1, "memcpy(" + member + ", " + Bytes(form, true) + ", " + length + ");");
    out.Line(1, member + "[" + length + "] = 0;");
    out.Line(1, "cur_bits += " + length + "*8;");
    if (zero)
        out.Line(1, "cur_bits += 1*8;");
}

// Decodes a string array into a buffer allocated with malloc, its size taken from a count decoded
// earlier. That count is checked against MAX_COUNT only when its type could exceed the field's
// maximum number. An allocation failure returns ENOMEM rather than the form's failure value.
void WriteStringArrayDecoder(TextBuffer& out, const FieldForm& form, const FieldRecord& field)
{
    std::string member = form.Member(field.name);
    std::string count = form.Member(field.related_count);
    std::string stem = form.Stem(field);
    std::string unitLen = stem + "_MAX_UNIT_LEN";
    bool variable = IsVariableField(field);
    bool terminated = variable && field.variant == VARIANT_BINARY_ZERO;

    if (CanExceed(form.DatatypeOf(field.related_count), FieldMaxNumber(field)))
        WriteFailWhen(out, form, 1, AboveMaximum(count, stem + "_MAX_COUNT"));
    // Variant-0 elements are stored end to end with their terminators.
    out.Line(1, member + " = (char *)malloc(" + count + "*" + (terminated ? "(" + unitLen + "+1)" : unitLen) + ");");
    out.Line(1, "if(" + member + " == NULL)");
    out.Line(2, "return ENOMEM;");
    out.Line();

    // Fixed elements are copied MAX_UNIT_LEN apart, with a single room check for the whole array.
    if (!variable)
    {
        WriteRoomCheck(out, form, 1, "(int)" + count + "*" + unitLen);
        out.Line(1, "for(i = 0; i < " + LoopCount(form, field) + "; i++){");
        out.Line(2, "memcpy(" + member + "+i*(" + unitLen + "), " + Bytes(form, true) + ", " + unitLen + ");");
        out.Line(2, "cur_bits += " + unitLen + "*8;");
        out.Line(1, "}");
        return;
    }
    // Each terminated element gets its own bounded search. For example, "ab" then "c": the first
    // copy is 3 bytes at offset 0, making len 3; the second is 2 bytes at offset 3, making len 5.
    if (terminated)
    {
        out.Line(1, "for(len = 0, i = 0; i < " + LoopCount(form, field) + "; i++){");
        WriteTerminatorSearch(out, form, 2, unitLen + "+1");
        out.Line(2, "text_len = " + FoundLength(form) + ";");
        out.Line(2, "memcpy(" + member + "+len, " + CharBytes(form) + ", text_len+1);");
        out.Line(2, "len += text_len +1;");
        out.Line(2, "cur_bits += text_len*8+1*8;");
        out.Line(1, "}");
        return;
    }
    // Each related-length element is length bytes long and is stored length bytes after the
    // previous one. The length is checked against MAX_UNIT_LEN when its type could exceed the
    // field's size.
    std::string length = form.Member(field.related_len);
    bool zero = field.variant == VARIANT_RELATED_FIELD_AND_ZERO;
    if (CanExceed(form.DatatypeOf(field.related_len), FieldSize(field)))
        WriteFailWhen(out, form, 1, AboveMaximum(length, unitLen));
    WriteRoomCheck(out, form, 1, "(int)" + count + "*(int)" + length + (zero ? "+1" : ""));
    out.Line(1, "for(i = 0; i < " + LoopCount(form, field) + "; i++){");
    out.Line(2, "memcpy(" + member + "+i*" + length + ", " + Bytes(form, form.IsHeader()) + ", " + length + ");");
    out.Line(2, "cur_bits += " + length + "*8;");
    out.Line(1, "}");
    if (zero)
        out.Line(2, "cur_bits += 1*8;");
}

// Writes one case of the tag switch: it stores the tag, reads the element's length in
// tlv.length_size bytes, then reads the value. A char value is copied for that length and
// terminated. An integer value is read as FieldSize bytes whatever length arrived, and only the
// wire sizes 1, 2, 4 and 8 are read.
void WriteTlvCase(TextBuffer& out, const ProjectRecord& project, const TlvSizes& tlv, const FieldForm& form,
                  const FieldRecord& field)
{
    std::string member = form.Member(field.name);
    std::string stem = form.Stem(field);
    out.Line(2, "case " + stem + "_TAG:");
    out.Line(3, member + ".tag = tag;");
    out.Line();

    // A width that is none of 1, 2, 4 and 8 was not sent: nothing to read.
    int lengthSize = tlv.length_size;
    if (IsWireIntegerSize(lengthSize))
    {
        WriteRoomCheck(out, form, 3, std::to_string(lengthSize));
        out.Line(3, "memcpy(&" + member + ".length, " + Bytes(form, !form.IsHeader()) + ", " +
                        std::to_string(lengthSize) + ");");
        out.Line(3, member + ".length = " + NetworkToHost(lengthSize) + member + ".length);");
        out.Line(3, "cur_bits += " + std::to_string(lengthSize) + "*8;");
        out.Line();
    }

    if (field.datatype == kCharArrayType)
    {
        if (CanExceed(project.length_datatype, FieldSize(field)))
            WriteFailWhen(out, form, 3, AboveMaximum(member + ".length", stem + "_MAX_LEN"));
        WriteRoomCheck(out, form, 3, "(int)" + member + ".length");
        out.Line(3, "memcpy(" + member + ".value.buff, " + Bytes(form, true) + ", " + member + ".length);");
        out.Line(3, member + ".value.buff[" + member + ".length] = 0;");
        out.Line(3, "cur_bits += " + member + ".length*8;");
    }
    else
    {
        int n = FieldSize(field);
        if (IsWireIntegerSize(n))
        {
            std::string value = member + ".value." + Staging(n);
            WriteRoomCheck(out, form, 3, std::to_string(n));
            out.Line(3, "memcpy(&" + value + ", " + Bytes(form, !form.IsHeader()) + ", " + std::to_string(n) + ");");
            if (n != 1)
                out.Line(3, value + " = " + NetworkToHost(n) + value + ");");
            out.Line(3, "cur_bits += " + std::to_string(n) + "*8;");
        }
    }
    out.Line(3, "break;");
}

}  // namespace

// These three tell the caller which locals the emitted decoder needs. text_end and text_len serve
// terminator searches, i serves string-array loops, and len serves the end-to-end offset of
// terminated string arrays.
bool SearchesTerminator(const FieldRecord& field)
{
    FieldKind kind = ClassifyField(field);
    return (kind == KIND_CHAR_ARRAY || kind == KIND_STRING_ARRAY) && IsVariableField(field) &&
           field.variant == VARIANT_BINARY_ZERO;
}

bool UsesLoopIndex(const FieldRecord& field) { return ClassifyField(field) == KIND_STRING_ARRAY; }

bool UsesStringOffset(const FieldRecord& field)
{
    return UsesLoopIndex(field) && IsVariableField(field) && field.variant == VARIANT_BINARY_ZERO;
}

// Returns the number of bytes fields[first] always takes on the wire, or -1 when that depends on
// received data, and sets next to the index after what was measured. A bit run is measured as a
// whole and next skips past it. The run counts only when remainder is 0 and its bits fill whole
// bytes: runs of 3+5 bits give 1, while 3+4 give -1.
long long FixedWireBytes(const std::vector<FieldRecord>& fields, std::size_t first, int remainder, std::size_t& next)
{
    const FieldRecord& field = fields[first];
    next = first + 1;
    switch (ClassifyField(field))
    {
    case KIND_INTEGER:
        return FieldSize(field);
    case KIND_CHAR_ARRAY:
        return IsVariableField(field) ? -1 : FieldSize(field);
    case KIND_BITS:
    {
        next = BitRunEnd(fields, first);
        long long bits = BitRunBits(fields, first, next);
        return remainder == 0 && bits % 8 == 0 ? bits / 8 : -1;
    }
    default:
        return -1;
    }
}

// Every kind other than the two string kinds is written as an integer.
void WriteByteDecoder(TextBuffer& out, const FieldForm& form, const FieldRecord& field)
{
    switch (ClassifyField(field))
    {
    case KIND_CHAR_ARRAY:
        WriteCharArrayDecoder(out, form, field);
        return;
    case KIND_STRING_ARRAY:
        WriteStringArrayDecoder(out, form, field);
        return;
    default:
        WriteIntegerDecoder(out, form, field);
        return;
    }
}

// For example, with cur_bits 4 and a 12-bit run, the test compares (4+12)/8 = 2 bytes against the
// limit.
void WriteBitRunDecoder(TextBuffer& out, const FieldForm& form, const std::vector<FieldRecord>& fields,
                        std::size_t first,
                        std::size_t end, int remainder)
{
    // The bytes the run reaches must have arrived, up to its last whole one:
    // an incomplete last byte is not sent, and counts as 0 when it is not there.
    if (!form.RoomKnown())
        WriteFailWhen(out, form, 1, "(cur_bits+" + std::to_string(BitRunBits(fields, first, end)) + ")/8 > " + Limit(form));
    WriteBitRunLoad(out, form, fields, first, end, remainder, Source(form), Limit(form), 1);
}

// Writes the body of a loop that the caller opens at depth 1, together with its closing brace, so
// the caller writes no brace of its own. Each pass reads and converts a tag, then switches over
// the TLV fields from first to the end of the list. A tag that none of those fields has fails the
// decode.
void WriteTlvLoopBody(TextBuffer& out, const ProjectRecord& project, const TlvSizes& tlv, const FieldForm& form,
                      const std::vector<FieldRecord>& fields,
                      std::size_t first)
{
    int tagSize = tlv.tag_size;
    if (!IsWireIntegerSize(tagSize))
    {
        // No tag is sent in this width: no element can be read.
        out.Line(2, "return " + form.Failure() + ";");
        out.Line(1, "}");
        out.Line();
        return;
    }
    WriteRoomCheck(out, form, 2, std::to_string(tagSize));
    out.Line(2, "memcpy(&tag, " + Bytes(form, !form.IsHeader()) + ", " + std::to_string(tagSize) + ");");
    // A one-byte tag is in host order as it stands.
    switch (tagSize)
    {
    case 8: out.Line(2, "tag = ntohll(tag);"); break;
    case 4: out.Line(2, "tag = ntohl(tag);"); break;
    case 2: out.Line(2, "tag = ntohs(tag);"); break;
    default: break;
    }
    out.Line(2, "cur_bits += " + std::to_string(tagSize) + "*8;");
    out.Line();
    out.Line(2, "switch(tag){");
    for (std::size_t i = first; i < fields.size(); ++i)
        if (fields[i].unit == UNIT_TLV)
            WriteTlvCase(out, project, tlv, form, fields[i]);
    out.Line(2, "default:");
    out.Line(3, "return " + form.Failure() + (form.IsHeader() ? ";;" : ";"));
    out.Line(2, "}");
    out.Line(1, "}");
    out.Line();
}
