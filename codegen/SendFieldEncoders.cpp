/*
 * Emits the C statements that pack one field into buf at the bit cursor cur_bits, with one writer
 * per field kind. Before any text is written, the caller asks NoteEncoderLocals and
 * EncoderReadsMember which dw staging variables and loop counters to declare, and whether pk is
 * read at all. Each writer appends its checks ahead of the copy they guard, then moves cur_bits
 * past the bytes it wrote. Failed checks go through WriteCheck, so a heap buffer is freed on every
 * early return.
 */
#include "SendFieldEncoders.h"

#include "ApiGenerator.h"
#include "ProtocolCodes.h"
#include "SizeAnalysis.h"

#include <string>

namespace {

// The check of a send function: on failure a buffer on the heap goes before
// the result.
void WriteCheck(TextBuffer& out, int depth, const std::string& condition, bool heapBuffer)
{
    // With a heap buffer the check needs braces, so that both free(buf) and return -1 sit under
    // the condition.
    if (!heapBuffer)
    {
        out.Line(depth, "if(" + condition + ")");
        out.Line(depth + 1, "return -1;");
        return;
    }
    out.Line(depth, "if(" + condition + "){");
    out.Line(depth + 1, "free(buf);");
    out.Line(depth + 1, "return -1;");
    out.Line(depth, "}");
}

// The 0 byte that variant 2 sends after its bytes, and the cursor past it.
void WriteClosingZero(TextBuffer& out)
{
    // The zero is written explicitly because the buffer may not have been cleared.
    out.Line(1, "buf[cur_bits/8] = 0;");
    out.Line(1, "cur_bits += 1*8;");
}

// The staging variable and conversion of an n-byte value; n is 1, 2, 4 or 8.
const char* StagingVariable(int n) { return n == 8 ? "dw8" : n == 4 ? "dw4" : n == 2 ? "dw2" : "dw1"; }
const char* HostToNetwork(int n) { return n == 8 ? "htonll(" : n == 4 ? "htonl(" : n == 2 ? "htons(" : ""; }

// "dwN = conversion(value);" and the copy of its n bytes to the cursor; the
// copy writes the count as given (the field's size, or the TLV width).
void WriteStagedValue(TextBuffer& out, int depth, int n, const std::string& value, const std::string& count)
{
    // For n = 2 and value pk->x this gives "dw2 = htons(pk->x);" and a 2-byte memcpy from dw2. For
    // n = 1 there is no conversion call, hence ";" without a parenthesis.
    const char* close = n == 1 ? ";" : ");";
    out.Line(depth, StagingVariable(n) + (" = " + (HostToNetwork(n) + value)) + close);
    out.Line(depth, "memcpy((void *)&buf[cur_bits/8], &" + (StagingVariable(n) + (", " + count)) + ");");
}

// A TLV tag or length of the project's width: written only for 1, 2, 4 and 8.
void WriteTlvElement(TextBuffer& out, int width, const std::string& value)
{
    // Any other width emits nothing and leaves the cursor alone, so that tag or length takes no
    // bytes in the message.
    if (!IsWireIntegerSize(width))
        return;
    WriteStagedValue(out, 2, width, value, std::to_string(width));
    out.Line(2, "cur_bits += " + std::to_string(width) + "*8;");
}

}  // namespace

void NoteEncoderLocals(const TlvSizes& tlv, const FieldRecord& field, SendLocals& locals)
{
    int n = FieldSize(field);
    // UseStaging ignores sizes other than 1, 2, 4 and 8, which matches the encoders, since they
    // stage only those sizes. A TLV needs staging variables for its tag width, its length width
    // and, unless the value is a character array, its value size.
    switch (ClassifyField(field))
    {
    case KIND_INTEGER:
        locals.UseStaging(n);
        return;
    case KIND_CHAR_ARRAY:
    case KIND_BITS:
        return;
    case KIND_STRING_ARRAY:
        if (IsVariableField(field) && field.variant == VARIANT_BINARY_ZERO)
            locals.loop = true;
        return;
    case KIND_TLV:
        locals.UseStaging(tlv.tag_size);
        locals.UseStaging(tlv.length_size);
        if (field.datatype != kCharArrayType)
            locals.UseStaging(n);
        return;
    }
}

// An integer of another size is zero-filled without touching its member. A false answer for every
// field lets the send function emit "(void)pk;".
bool EncoderReadsMember(const FieldRecord& field)
{
    int n = FieldSize(field);
    switch (ClassifyField(field))
    {
    case KIND_INTEGER:
        return IsWireIntegerSize(n);
    case KIND_BITS:
        return n >= 1 && n <= 32;
    default:
        return true;
    }
}

void WriteIntegerEncoder(TextBuffer& out, const FieldForm& form, const FieldRecord& field)
{
    int n = FieldSize(field);
    // Any other positive size is zero-filled: a size of 3 gives a memset of 3 bytes, and the
    // cursor still moves 24 bits. A size of 0 writes nothing and moves nothing.
    if (IsWireIntegerSize(n))
        WriteStagedValue(out, 1, n, form.Member(field.name), std::to_string(n));
    else if (n > 0)
        out.Line(1, "memset((void *)&buf[cur_bits/8], 0, " + std::to_string(n) + ");");
    out.Line(1, "cur_bits += " + std::to_string(n) + "*8;");
}

void WriteTlvEncoder(TextBuffer& out, const ProjectRecord& project, const TlvSizes& tlv, const FieldForm& form,
                     const FieldRecord& field, bool heapBuffer)
{
    std::string member = form.Member(field.name);
    std::string stem = form.Stem(field);
    // For any other tag the field emits no bytes and the cursor stays where it was.
    out.Line(1, "if(" + member + ".tag == " + stem + "_TAG){");
    WriteTlvElement(out, tlv.tag_size, member + ".tag");
    out.Line();
    WriteTlvElement(out, tlv.length_size, member + ".length");
    out.Line();
    if (field.datatype == kCharArrayType)
    {
        WriteCheck(out, 2, "strlen(" + member + ".value.buff) > " + stem + "_MAX_LEN", heapBuffer);
        // The caller's length is what gets copied: it must fit the value.
        if (CanExceed(project.length_datatype, FieldSize(field)))
            WriteCheck(out, 2, AboveMaximum(member + ".length", stem + "_MAX_LEN"), heapBuffer);
        out.Line(2, "memcpy((void *)&buf[cur_bits/8], " + member + ".value.buff, " + member + ".length);");
        out.Line(2, "cur_bits += " + member + ".length*8;");
    }
    else
    {
        int n = FieldSize(field);
        if (IsWireIntegerSize(n))
        {
            WriteStagedValue(out, 2, n, member + ".value." + StagingVariable(n), std::to_string(n));
            out.Line(2, "cur_bits += " + std::to_string(n) + "*8;");
        }
    }
    out.Line(1, "}");
    out.Line();
}

void WriteCharArrayEncoder(TextBuffer& out, const FieldForm& form, const FieldRecord& field, bool heapBuffer)
{
    std::string member = form.Member(field.name);
    std::string maxLen = form.Stem(field) + "_MAX_LEN";
    // A fixed array always takes _MAX_LEN bytes, whatever its strlen is.
    if (!IsVariableField(field))
    {
        WriteCheck(out, 1, "strlen(" + member + ") > " + maxLen, heapBuffer);
        out.Line(1, "memcpy((void *)&buf[cur_bits/8], " + member + ", " + maxLen + ");");
        out.Line(1, "cur_bits += " + maxLen + "*8;");
        return;
    }
    if (field.variant == VARIANT_BINARY_ZERO)
    {
        // Measured once: the length serves the check, the copy and the cursor.
        out.Line(1, "{");
        out.Line(2, "size_t text_len = strlen(" + member + ");");
        WriteCheck(out, 2, "text_len > " + maxLen, heapBuffer);
        // For "abc", text_len is 3, so 4 bytes are copied, the terminator included, and cur_bits
        // moves 32.
        out.Line(2, "memcpy((void *)&buf[cur_bits/8], " + member + ", text_len+1);");
        out.Line(2, "cur_bits += (int)text_len*8+1*8;");
        out.Line(1, "}");
        return;
    }
    std::string length = form.Member(field.related_len);
    if (CanExceed(form.DatatypeOf(field.related_len), FieldSize(field)))
        WriteCheck(out, 1, AboveMaximum(length, maxLen), heapBuffer);
    out.Line(1, "memcpy((void *)&buf[cur_bits/8], " + member + ", " + length + ");");
    out.Line(1, "cur_bits += " + length + "*8;");
    if (field.variant == VARIANT_RELATED_FIELD_AND_ZERO)
        WriteClosingZero(out);
}

void WriteStringArrayEncoder(TextBuffer& out, const FieldForm& form, const FieldRecord& field, bool heapBuffer)
{
    std::string member = form.Member(field.name);
    std::string count = form.Member(field.related_count);
    std::string stem = form.Stem(field);
    std::string unitLen = stem + "_MAX_UNIT_LEN";
    // The bound is emitted only when the count's datatype can exceed the field's maximum number.
    if (CanExceed(form.DatatypeOf(field.related_count), FieldMaxNumber(field)))
        WriteCheck(out, 1, AboveMaximum(count, stem + "_MAX_COUNT"), heapBuffer);
    if (!IsVariableField(field))
    {
        out.Line(1, "memcpy((void *)&buf[cur_bits/8], " + member + ", " + count + "*" + unitLen + ");");
        out.Line(1, "cur_bits += " + unitLen + "*" + count + "*8;");
        return;
    }
    if (field.variant == VARIANT_BINARY_ZERO)
    {
        // The strings lie back to back in the member, each ended by its zero, and len is the
        // offset of the current one. For "ab", both the cursor and len move 3 bytes.
        out.Line(1, "for(len = 0, i = 0; i < " + LoopCount(form, field) + "; i++){");
        WriteCheck(out, 2, "strlen(" + member + "+len) > " + unitLen, heapBuffer);
        out.Line(2, "strcpy((char *)&buf[cur_bits/8], " + member + "+len);");
        out.Line(2, "cur_bits += strlen(" + member + "+len)*8+1*8;");
        out.Line(2, "len += strlen(" + member + "+len)+1;");
        out.Line(1, "}");
        return;
    }
    std::string length = form.Member(field.related_len);
    if (CanExceed(form.DatatypeOf(field.related_len), FieldSize(field)))
        WriteCheck(out, 1, AboveMaximum(length, unitLen), heapBuffer);
    out.Line(1, "memcpy((void *)&buf[cur_bits/8], " + member + ", " + count + "*" + length + ");");
    out.Line(1, "cur_bits += " + count + "*" + length + "*8;");
    if (field.variant == VARIANT_RELATED_FIELD_AND_ZERO)
        WriteClosingZero(out);
}
