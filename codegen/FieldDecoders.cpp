#include "FieldDecoders.h"

#include "ApiGenerator.h"
#include "PackedBits.h"
#include "ProtocolCodes.h"
#include "SizeAnalysis.h"

#include <string>

namespace {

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
    if (form.RoomKnown())
        return;
    out << Tabs(depth) << "if(cur_bits/8+" << count << " > " << Limit(form) << ")\r\n"
                   << Tabs(depth + 1) << "return " << form.Failure() << ";\r\n";
}

void WriteFailWhen(TextBuffer& out, const FieldForm& form, int depth, const std::string& condition)
{
    out << Tabs(depth) << "if(" << condition << ")\r\n" << Tabs(depth + 1) << "return " << form.Failure()
                   << ";\r\n";
}

// Finds the terminating zero within the next at-most bytes and within the
// bytes left, into the local text_end, and fails when there is none; the
// string copy after it stays in bounds and needs no measuring of its own.
void WriteTerminatorSearch(TextBuffer& out, const FieldForm& form, int depth, const std::string& atMost)
{
    std::string left = std::string(Limit(form)) + "-cur_bits/8";
    out << Tabs(depth) << "text_end = (const char *)memchr(" << Bytes(form, false) << ", 0, " << left
                   << " < " << atMost << " ? " << left << " : " << atMost << ");\r\n";
    WriteFailWhen(out, form, depth, "text_end == NULL");
}

// The length of the string just found, terminator excluded.
std::string FoundLength(const FieldForm& form)
{
    return "(int)(text_end-" + CharBytes(form) + ")";
}

const char* NetworkToHost(int n) { return n == 8 ? "ntohll(" : n == 4 ? "ntohl(" : n == 2 ? "ntohs(" : "("; }
const char* Staging(int n) { return n == 8 ? "dw8" : n == 4 ? "dw4" : n == 2 ? "dw2" : "dw1"; }
const char* StagingType(int n)
{
    return n == 8 ? "wendrel_uint64_t" : n == 4 ? "unsigned int" : n == 2 ? "unsigned short int" : "unsigned char";
}

void WriteIntegerDecoder(TextBuffer& out, const FieldForm& form, const FieldRecord& field)
{
    std::string member = form.Member(field.name);
    int n = FieldSize(field);
    int memberSize = IntegerTypeSize(field.datatype);
    WriteRoomCheck(out, form, 1, std::to_string(n));
    if (IsWireIntegerSize(n) && n <= memberSize)
    {
        out << "\tmemcpy(&" << member << ", " << Bytes(form, false) << ", " << n << ");\r\n";
        out << "\t" << member << " = " << NetworkToHost(n) << member << ");\r\n";
    }
    else if (IsWireIntegerSize(n))
    {
        // Wider on the wire than its member: converted through a variable of its width.
        out << "\t{\r\n" << "\t\t" << StagingType(n) << " " << Staging(n) << " = 0;\r\n";
        out << "\t\tmemcpy(&" << Staging(n) << ", " << Bytes(form, false) << ", " << n << ");\r\n";
        out << "\t\t" << member << " = " << NetworkToHost(n) << Staging(n) << ");\r\n" << "\t}\r\n";
    }
    else if (IsOddIntegerWidth(n))
        WriteOddIntegerLoad(out, 1, n, Source(form), member);
    // Any other size was sent as that many zero bytes: they are skipped.
    out << "\tcur_bits += " << n << "*8;\r\n";
}

void WriteCharArrayDecoder(TextBuffer& out, const FieldForm& form, const FieldRecord& field)
{
    std::string member = form.Member(field.name);
    std::string maxLen = form.Stem(field) + "_MAX_LEN";
    if (!IsVariableField(field))
    {
        WriteRoomCheck(out, form, 1, maxLen);
        out << "\tmemcpy(" << member << ", " << Bytes(form, true) << ", " << maxLen << ");\r\n";
        // A string of the whole length arrives without its terminator.
        out << "\t" << member << "[" << maxLen << "] = 0;\r\n";
        WriteFailWhen(out, form, 1, "strlen(" + member + ") > " + maxLen);
        out << "\tcur_bits += " << maxLen << "*8;\r\n";
        return;
    }
    if (field.variant == VARIANT_BINARY_ZERO)
    {
        // The search bounds the length by the maximum: no check follows it.
        WriteTerminatorSearch(out, form, 1, maxLen + "+1");
        out << "\ttext_len = " << FoundLength(form) << ";\r\n";
        out << "\tmemcpy(" << member << ", " << CharBytes(form) << ", text_len+1);\r\n";
        out << "\tcur_bits += text_len*8+1*8;\r\n";
        return;
    }
    std::string length = form.Member(field.related_len);
    bool zero = field.variant == VARIANT_RELATED_FIELD_AND_ZERO;
    if (CanExceed(form.DatatypeOf(field.related_len), FieldSize(field)))
        WriteFailWhen(out, form, 1, AboveMaximum(length, maxLen));
    WriteRoomCheck(out, form, 1, "(int)" + length + (zero ? "+1" : ""));
    out << "\tmemcpy(" << member << ", " << Bytes(form, true) << ", " << length << ");\r\n";
    out << "\t" << member << "[" << length << "] = 0;\r\n";
    out << "\tcur_bits += " << length << "*8;\r\n";
    if (zero)
        out << "\tcur_bits += 1*8;\r\n";
}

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
    out << "\t" << member << " = (char *)malloc(" << count << "*"
        << (terminated ? "(" + unitLen + "+1)" : unitLen) << ");\r\n";
    out << "\tif(" << member << " == NULL)\r\n\t\treturn ENOMEM;\r\n\r\n";

    if (!variable)
    {
        WriteRoomCheck(out, form, 1, "(int)" + count + "*" + unitLen);
        out << "\tfor(i = 0; i < " << LoopCount(form, field) << "; i++){\r\n";
        out << "\t\tmemcpy(" << member << "+i*(" << unitLen << ")" << ", " << Bytes(form, true) << ", " << unitLen
            << ");\r\n";
        out << "\t\tcur_bits += " << unitLen << "*8;\r\n" << "\t}\r\n";
        return;
    }
    if (terminated)
    {
        out << "\tfor(len = 0, i = 0; i < " << LoopCount(form, field) << "; i++){\r\n";
        WriteTerminatorSearch(out, form, 2, unitLen + "+1");
        out << "\t\ttext_len = " << FoundLength(form) << ";\r\n";
        out << "\t\tmemcpy(" << member << "+len, " << CharBytes(form) << ", text_len+1);\r\n";
        out << "\t\tlen += text_len +1;\r\n";
        out << "\t\tcur_bits += text_len*8+1*8;\r\n" << "\t}\r\n";
        return;
    }
    std::string length = form.Member(field.related_len);
    bool zero = field.variant == VARIANT_RELATED_FIELD_AND_ZERO;
    if (CanExceed(form.DatatypeOf(field.related_len), FieldSize(field)))
        WriteFailWhen(out, form, 1, AboveMaximum(length, unitLen));
    WriteRoomCheck(out, form, 1, "(int)" + count + "*(int)" + length + (zero ? "+1" : ""));
    out << "\tfor(i = 0; i < " << LoopCount(form, field) << "; i++){\r\n";
    out << "\t\tmemcpy(" << member << "+i*" << length << ", " << Bytes(form, form.IsHeader()) << ", " << length
        << ");\r\n";
    out << "\t\tcur_bits += " << length << "*8;\r\n" << "\t}\r\n";
    if (zero)
        out << "\t\tcur_bits += 1*8;\r\n";
}

void WriteTlvCase(TextBuffer& out, const ProjectRecord& project, const TlvSizes& tlv, const FieldForm& form,
                  const FieldRecord& field)
{
    std::string member = form.Member(field.name);
    std::string stem = form.Stem(field);
    out << "\t\tcase " << stem << "_TAG:\r\n" << "\t\t\t" << member << ".tag = tag;\r\n" << "\r\n";

    // A width that is none of 1, 2, 4 and 8 was not sent: nothing to read.
    int lengthSize = tlv.length_size;
    if (IsWireIntegerSize(lengthSize))
    {
        WriteRoomCheck(out, form, 3, std::to_string(lengthSize));
        out << "\t\t\tmemcpy(&" << member << ".length, " << Bytes(form, !form.IsHeader()) << ", " << lengthSize
            << ");\r\n";
        out << "\t\t\t" << member << ".length = " << NetworkToHost(lengthSize) << member << ".length);\r\n";
        out << "\t\t\tcur_bits += " << lengthSize << "*8;\r\n" << "\r\n";
    }

    if (field.datatype == kCharArrayType)
    {
        if (CanExceed(project.length_datatype, FieldSize(field)))
            WriteFailWhen(out, form, 3, AboveMaximum(member + ".length", stem + "_MAX_LEN"));
        WriteRoomCheck(out, form, 3, "(int)" + member + ".length");
        out << "\t\t\tmemcpy(" << member << ".value.buff, " << Bytes(form, true) << ", " << member
            << ".length);\r\n";
        out << "\t\t\t" << member << ".value.buff[" << member << ".length] = 0;\r\n";
        out << "\t\t\tcur_bits += " << member << ".length*8;\r\n";
    }
    else
    {
        int n = FieldSize(field);
        if (IsWireIntegerSize(n))
        {
            std::string value = member + ".value." + Staging(n);
            WriteRoomCheck(out, form, 3, std::to_string(n));
            out << "\t\t\tmemcpy(&" << value << ", " << Bytes(form, !form.IsHeader()) << ", " << n << ");\r\n";
            if (n != 1)
                out << "\t\t\t" << value << " = " << NetworkToHost(n) << value << ");\r\n";
            out << "\t\t\tcur_bits += " << n << "*8;\r\n";
        }
    }
    out << "\t\t\tbreak;\r\n";
}

}  // namespace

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

void WriteTlvLoopBody(TextBuffer& out, const ProjectRecord& project, const TlvSizes& tlv, const FieldForm& form,
                      const std::vector<FieldRecord>& fields,
                      std::size_t first)
{
    int tagSize = tlv.tag_size;
    if (!IsWireIntegerSize(tagSize))
    {
        // No tag is sent in this width: no element can be read.
        out << "\t\treturn " << form.Failure() << ";\r\n" << "\t}\r\n" << "\r\n";
        return;
    }
    WriteRoomCheck(out, form, 2, std::to_string(tagSize));
    out << "\t\tmemcpy(&tag, " << Bytes(form, !form.IsHeader()) << ", " << tagSize << ");\r\n";
    // A one-byte tag is in host order as it stands.
    switch (tagSize)
    {
    case 8: out << "\t\ttag = ntohll(tag);\r\n"; break;
    case 4: out << "\t\ttag = ntohl(tag);\r\n"; break;
    case 2: out << "\t\ttag = ntohs(tag);\r\n"; break;
    default: break;
    }
    out << "\t\tcur_bits += " << tagSize << "*8;\r\n" << "\r\n" << "\t\tswitch(tag){\r\n";
    for (std::size_t i = first; i < fields.size(); ++i)
        if (fields[i].unit == UNIT_TLV)
            WriteTlvCase(out, project, tlv, form, fields[i]);
    out << "\t\tdefault:\r\n" << "\t\t\treturn " << form.Failure() << (form.IsHeader() ? ";;\r\n" : ";\r\n") << "\t\t}\r\n"
        << "\t}\r\n" << "\r\n";
}
