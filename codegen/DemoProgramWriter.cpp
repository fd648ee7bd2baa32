#include "SourceWriters.h"

#include "ApiGenerator.h"
#include "FieldForm.h"
#include "GeneratedNames.h"
#include "ProtocolCodes.h"
#include "SizeAnalysis.h"

#include <string>
#include <vector>

namespace {

bool IsWindows(const ProjectRecord& project) { return project.target_platform == PLATFORM_WINDOWS; }
bool IsTcp(const ProjectRecord& project) { return project.protocol_based == PROTOCOL_TCP; }

void WriteIncludes(TextBuffer& out, const ProjectRecord& project)
{
    out << "#include <stdio.h>\r\n" << "#include <stdlib.h>\r\n" << "#include <string.h>\r\n";
    out << (IsWindows(project) ? "#include <process.h>\r\n" : "#include <pthread.h>\r\n");
    // The system's socket names (accept, sockaddr_in, close) come from the
    // system's headers: the support library need give only its own names.
    if (!IsWindows(project))
        out << "#ifdef _WIN32\r\n" << "#include <ws2tcpip.h>\r\n" << "#else\r\n" << "#include <unistd.h>\r\n"
            << "#include <sys/socket.h>\r\n" << "#include <netinet/in.h>\r\n" << "#endif\r\n";
    out << "\r\n" << "#include \"" << project.name << "_api.h\"\r\n" << "\r\n";
    out << "#include \"wendrel_socket.h\"\r\n" << "#include \"wendrel_util.h\"\r\n" << "\r\n";
    if (!IsWindows(project))
        out << "#ifndef INVALID_SOCKET\r\n" << "#define INVALID_SOCKET (-1)\r\n" << "#endif\r\n" << "\r\n";
}

// Releases the string arrays that a received packet owns.
void WriteReceivedRelease(TextBuffer& out, const ProjectRecord& project, const PacketRecord& packet, int depth)
{
    for (const FieldRecord& field : project.head)
        if (IsAllocatedStringArray(field))
            out << Tabs(depth) << "free(upk." << packet.name << ".head." << field.name << ");\r\n";
    for (const FieldRecord& field : packet.fields)
        if (IsAllocatedStringArray(field))
            out << Tabs(depth) << "free(upk." << packet.name << "." << field.name << ");\r\n";
}

void WriteServerThread(TextBuffer& out, const ProjectRecord& project)
{
    const auto& name = project.name;
    out << (IsWindows(project) ? "unsigned int __stdcall server_thread_func( void * param )\r\n"
                               : "void* server_thread_func( void * param )\r\n");
    out << "{\r\n" << "\tint result = 0;\r\n" << "\r\n";
    // accept() takes an int on Windows and a socklen_t elsewhere.
    if (IsTcp(project))
        out << "\twendrel_socket_t tcp_socket;\r\n" << "\twendrel_socket_t coming_socket;\r\n" << "\r\n"
            << "\tstruct sockaddr_in\taddr;\r\n"
            << (IsWindows(project) ? "\tint\t\tsize = sizeof(addr);\r\n" : "\tsocklen_t\tsize = sizeof(addr);\r\n")
            << "\r\n";
    out << "\t" << name << "_trans conn;\r\n" << "\t" << name << "_upacket upk;\r\n" << "\r\n";
    out << "\t(void)param;\r\n" << "\r\n";

    if (IsTcp(project))
    {
        out << "\tresult = wendrel_socket_create_tcp_listen(&tcp_socket, 4321, 100);\r\n" << "\tif(result != 0){\r\n"
            << "\t\tprintf(\"create tcp listen error\\n\");\r\n" << "\t\treturn 0;\r\n" << "\t}\r\n" << "\r\n";
        out << (IsWindows(project)
                    ? "\tif ((coming_socket = accept(tcp_socket, (LPSOCKADDR)&addr, &size)) == INVALID_SOCKET){\r\n"
                    : "\tif ((coming_socket = accept(tcp_socket, (struct sockaddr *)&addr, &size)) == "
                      "INVALID_SOCKET){\r\n");
        out << "\t\tprintf(\"accept socket error\\n\");\r\n" << "\t\treturn 0;\r\n" << "\t}\r\n" << "\r\n"
            << "\tconn.socket = coming_socket;\r\n";
    }
    else
    {
        out << "\tresult = wendrel_socket_create_and_bind_udp_socket(&conn.socket, \"127.0.0.1\", 4321);\r\n"
            << "\tif(result != 0){\r\n" << "\t\tprintf(\"bind udp error\\n\");\r\n" << "\t\treturn 0;\r\n"
            << "\t}\r\n";
    }

    out << "\r\n" << "\twhile(1){\r\n" << "\t\tmemset(&upk, 0, sizeof(" << name << "_upacket));\r\n" << "\r\n"
        << "\t\tresult = " << name << "_read_packet(&conn, &upk, 30);\r\n" << "\t\tif(result != 0){\r\n"
        << "\t\t\tprintf(\"read_packet stat is %d!\\n\", result);\r\n";
    // After a message that cannot be framed the stream is out of step: every
    // later read would fail the same way, so the connection is closed.
    out << "\t\t\tif(result == " << FramingErrorName(project) << "){\r\n"
        << (IsWindows(project) ? "\t\t\t\tclosesocket(conn.socket);\r\n"
                               : "#ifdef _WIN32\r\n\t\t\t\tclosesocket(conn.socket);\r\n#else\r\n"
                                 "\t\t\t\tclose(conn.socket);\r\n#endif\r\n")
        << "\t\t\t\treturn 0;\r\n" << "\t\t\t}\r\n";
    out << "\t\t\tcontinue;\r\n" << "\t\t}\r\n" << "\r\n";

    const FieldRecord* typeField = FindRoleField(project.head, FIELD_PACKET_TYPE);
    if (project.has_packet_type && typeField)
    {
        out << "\t\tswitch(upk." << typeField->name << "){\r\n";
        for (const PacketRecord& packet : project.packets)
        {
            if (packet.ptype.empty())
                continue;
            out << "\t\tcase " << PacketTypeConstant(project, packet) << ":\r\n"
                << "\t\t\tprintf(\"---------------------------------------------->\\n\");\r\n"
                << "\t\t\t" << name << "_print_head(&upk." << packet.name << ".head);\r\n"
                << "\t\t\t" << name << "_print_" << packet.name << "(&upk." << packet.name << ");\r\n"
                << "\t\t\tprintf(\"---------------------------------------------->\\n\");\r\n";
            WriteReceivedRelease(out, project, packet, 3);
            out << "\t\t\tbreak;\r\n";
        }
        out << "\t\tdefault:\r\n" << "\t\t\tbreak;\r\n" << "\t\t}\r\n";
    }
    else
    {
        for (const PacketRecord& packet : project.packets)
            out << "\t\t" << name << "_print_head(&upk." << packet.name << ".head);\r\n"
                << "\t\t" << name << "_print_" << packet.name << "(&upk." << packet.name << ");\r\n";
        // Without a packet type every message is decoded as the first packet.
        if (!project.packets.empty())
            WriteReceivedRelease(out, project, project.packets.front(), 2);
    }
    out << "\r\n" << "\t}\r\n" << "\r\n" << "\treturn 0;\r\n" << "\r\n" << "}\r\n";
}

void WriteMainStart(TextBuffer& out, const ProjectRecord& project)
{
    const auto& name = project.name;
    // i and len serve the sample string arrays only.
    bool index = false, offset = false;
    for (const PacketRecord& packet : project.packets)
        for (const std::vector<FieldRecord>* fields : {&project.head, &packet.fields})
            for (const FieldRecord& field : *fields)
                if (field.unit != UNIT_TLV && field.datatype == kCharPointerType)
                {
                    index = true;
                    offset = offset || (IsVariableField(field) && field.variant == VARIANT_BINARY_ZERO);
                }
    out << "int main(int argc, char ** argv)\r\n" << "{\r\n" << "\tint\t\tresult = 0;\r\n";
    if (index)
        out << "\tint\t\ti = 0;\r\n";
    if (offset)
        out << "\tint\t\tlen = 0;\r\n";
    if (IsWindows(project))
        out << "\tunsigned int tid;\r\n" << "\tWORD wVersionRequested;\r\n" << "\tWSADATA wsaData;\r\n"
            << "\tint err;\r\n";
    else
        out << "\tpthread_t tid;\r\n";
    out << "\r\n" << "\t" << name << "_trans conn;\r\n" << "\r\n";
    for (const PacketRecord& packet : project.packets)
        out << "\t" << name << "_" << packet.name << " " << packet.name << ";\r\n";
    out << "\r\n" << "\t(void)argc;\r\n" << "\t(void)argv;\r\n" << "\r\n";

    if (IsWindows(project))
        out << "\twVersionRequested = MAKEWORD (2, 2);\r\n" << "\terr = WSAStartup (wVersionRequested, &wsaData);\r\n"
            << "\tif(err != 0){\r\n" << "\t\tprintf(\"WSAStartup error is %d\\n\", err);\r\n" << "\t\treturn 1;\r\n"
            << "\t}\r\n";
    out << "\r\n" << "\tmemset(&conn,0,sizeof(conn));\r\n" << "\r\n";
    out << (IsWindows(project) ? "\t_beginthreadex(NULL, 0, server_thread_func, NULL, 0, &tid);\r\n"
                               : "\tpthread_create(&tid, NULL, server_thread_func, NULL);\r\n");
    out << "\r\n";

    const char* pause = IsWindows(project) ? "\twendrel_sleep(1000);\r\n\r\n" : "\twendrel_sleep(1);\r\n\r\n";
    if (IsTcp(project))
        out << "\tresult = wendrel_create_tcp_socket(&(conn.socket));\r\n" << "\t\tif(result != 0){\r\n"
            << "\t\tprintf(\"wendrel_create_tcp_socket error is %d\\n\", result);\r\n" << "\t\treturn 0;\r\n"
            << "\t}\r\n" << "\r\n" << pause << "\tresult = wendrel_connect(conn.socket, \"127.0.0.1\",4321);\r\n"
            << "\tif(result != 0){\r\n" << "\t\tprintf(\"wendrel_connect result is %d\\n\", result);\r\n"
            << "\t\treturn 0;\r\n" << "\t}\r\n";
    else
        out << "\tresult = wendrel_create_udp_socket(&(conn.socket));\r\n" << "\t\tif(result != 0){\r\n"
            << "\t\tprintf(\"wendrel_create_udp_socket error is %d\\n\", result);\r\n" << "\t\treturn 0;\r\n"
            << "\t}\r\n" << "\tstrcpy(conn.dest_ip, \"127.0.0.1\");\r\n" << "\tconn.dest_port = 4321;\r\n"
            << "\r\n" << pause;
}

// The sample value of one field, reached through the form's member path.
void WriteSampleValue(TextBuffer& out, const FieldForm& form, const std::string& owner, const FieldRecord& field)
{
    std::string m = form.Member(field.name);
    std::string stem = form.Stem(field);
    int n = FieldSize(field);
    if (field.unit == UNIT_TLV)
    {
        out << "\t\t" << m << ".tag = " << stem << "_TAG;\r\n";
        if (field.datatype == kCharArrayType)
            out << "\t\t" << m << ".length = 1;\r\n" << "\t\tstrcpy(" << m << ".value.buff, \"a\");\r\n";
        else if (IsWireIntegerSize(n))
            out << "\t\t" << m << ".length = " << n << ";\r\n"
                << "\t\t" << m << ".value.dw" << n << " = 1;\r\n";
        return;
    }
    if (field.datatype == kCharArrayType)
    {
        out << "\t\tstrcpy(" << m << ", \"a\");\r\n";
        return;
    }
    if (field.datatype != kCharPointerType)
    {
        out << "\t\t" << m << " = 1;\r\n";
        return;
    }
    // Room for every element's "a" and terminator, whatever the layout.
    std::string count = owner + field.related_count.str();
    out << "\t\t" << m << " = (char *)malloc(" << count << "*(" << stem << "_MAX_UNIT_LEN+1)+1);\r\n";
    if (!IsVariableField(field))
        out << "\t\tfor(i = 0; i < " << LoopCount(form, field) << "; i++){\r\n"
            << "\t\t\tstrcpy(" << m << "+i*" << stem << "_MAX_UNIT_LEN" << ", \"a\");\r\n";
    else if (field.variant == VARIANT_BINARY_ZERO)
        out << "\t\tfor(len = 0, i = 0; i < " << LoopCount(form, field) << "; i++){\r\n"
            << "\t\t\tstrcpy(" << m << "+len" << ", \"a\");\r\n" << "\t\t\tlen += strlen(\"a\")+1;\r\n";
    else
        out << "\t\tfor(i = 0; i < " << LoopCount(form, field) << "; i++){\r\n"
            << "\t\t\tstrcpy(" << m << "+i*" << owner << field.related_len << ", \"a\");\r\n";
    out << "\t\t}\r\n";
}

void WriteSampleRelease(TextBuffer& out, const FieldForm& form, const std::vector<FieldRecord>& fields)
{
    for (const FieldRecord& field : fields)
        if (field.unit != UNIT_TLV && field.datatype == kCharPointerType)
            out << "\t\tfree(" << form.Member(field.name) << ");\r\n";
}

void WriteSendLoop(TextBuffer& out, const ProjectRecord& project)
{
    const auto& name = project.name;
    out << "\r\n" << "\twhile(1){\r\n";
    for (const PacketRecord& packet : project.packets)
    {
        std::string headOwner = packet.name.str() + ".head.";
        std::string packetOwner = packet.name.str() + ".";
        FieldForm headForm(project, nullptr, headOwner);
        FieldForm packetForm(project, &packet, packetOwner);
        out << "\t\tmemset(&" << packet.name << ", 0, " << "sizeof(" << name << "_" << packet.name << "));\r\n";
        for (const FieldRecord& field : project.head)
            WriteSampleValue(out, headForm, headOwner, field);
        for (const FieldRecord& field : packet.fields)
            WriteSampleValue(out, packetForm, packetOwner, field);
        out << "\r\n" << "\t\tresult = " << name << "_" << packet.name << "_send(&conn,&" << packet.name
            << ", 30);\r\n";
        // The sample arrays are the demonstration's own: released after each send.
        WriteSampleRelease(out, headForm, project.head);
        WriteSampleRelease(out, packetForm, packet.fields);
        out << "\t\tif(result != 0){\r\n" << "\t\t\tprintf(\"smpp_submit_send result is %d\\n\", result);\r\n"
            << "\t\t\treturn result;\r\n" << "\t\t}\r\n";
        out << (IsWindows(project) ? "\t\twendrel_sleep(1000);\r\n\r\n" : "\t\twendrel_sleep(1);\r\n\r\n");
        out << "//=================================================================\r\n" << "\r\n";
    }
    out << "\t}\r\n" << "}\r\n";
}

}  // namespace

void WriteDemoProgram(TextBuffer& out, const ProjectRecord& project)
{
    WriteIncludes(out, project);
    WriteServerThread(out, project);
    WriteMainStart(out, project);
    WriteSendLoop(out, project);
}
