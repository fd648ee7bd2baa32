/*
 * Generates the C source of a demonstration program that talks to itself over the loopback address
 * on port 4321. A server thread receives each packet, prints it and frees what was allocated for
 * it. Main starts that thread, sets up a client socket and then loops forever, filling in a sample
 * of every packet and sending it. Windows targets get Winsock startup, _beginthreadex and
 * closesocket. Other targets get pthreads, but the emitted preprocessor text keeps a _WIN32
 * branch. project.protocol_based chooses between TCP and UDP.
 */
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

// Writes the C library, thread, socket, API and support library includes. On a non-Windows target
// the socket headers are still wrapped in a _WIN32 branch, so the emitted file keeps the Windows
// socket header as one choice. INVALID_SOCKET is defined only when the headers have not defined
// it, because the result of accept is compared with it.
void WriteIncludes(TextBuffer& out, const ProjectRecord& project)
{
    out.Line(0, "#include <stdio.h>");
    out.Line(0, "#include <stdlib.h>");
    out.Line(0, "#include <string.h>");
    out.Line(0, IsWindows(project) ? "#include <process.h>" : "#include <pthread.h>");
    // The system's socket names (accept, sockaddr_in, close) come from the
    // system's headers: the support library need give only its own names.
    if (!IsWindows(project))
    {
        out.Line(0, "#ifdef _WIN32");
        out.Line(0, "#include <ws2tcpip.h>");
        out.Line(0, "#else");
        out.Line(0, "#include <unistd.h>");
        out.Line(0, "#include <sys/socket.h>");
        out.Line(0, "#include <netinet/in.h>");
        out.Line(0, "#endif");
    }
    out.Line();
    out.Line(0, "#include \"" + project.name.str() + "_api.h\"");
    out.Line();
    out.Line(0, "#include \"wendrel_socket.h\"");
    out.Line(0, "#include \"wendrel_util.h\"");
    out.Line();
    if (!IsWindows(project))
    {
        out.Line(0, "#ifndef INVALID_SOCKET");
        out.Line(0, "#define INVALID_SOCKET (-1)");
        out.Line(0, "#endif");
        out.Line();
    }
}

// Releases the string arrays that a received packet owns.
void WriteReceivedRelease(TextBuffer& out, const ProjectRecord& project, const PacketRecord& packet, int depth)
{
    const std::string received = "upk." + packet.name.str() + ".";
    for (const FieldRecord& field : project.head)
        if (IsAllocatedStringArray(field))
            out.Line(depth, "free(" + received + "head." + field.name.str() + ");");
    for (const FieldRecord& field : packet.fields)
        if (IsAllocatedStringArray(field))
            out.Line(depth, "free(" + received + field.name.str() + ");");
}

// Closes the connection, with the call of the system the demo is built on.
void WriteCloseConnection(TextBuffer& out, const ProjectRecord& project, int depth)
{
    // The preprocessor lines go at column 0 whatever the depth. On a non-Windows target both calls
    // are emitted, so the choice is made when the demo is compiled.
    if (IsWindows(project))
    {
        out.Line(depth, "closesocket(conn.socket);");
        return;
    }
    out.Line(0, "#ifdef _WIN32");
    out.Line(depth, "closesocket(conn.socket);");
    out.Line(0, "#else");
    out.Line(depth, "close(conn.socket);");
    out.Line(0, "#endif");
}

void WriteServerThread(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design)
{
    const std::string name = project.name.str();
    out.Line(0, IsWindows(project) ? "unsigned int __stdcall server_thread_func( void * param )"
                                   : "void* server_thread_func( void * param )");
    out.Line(0, "{");
    out.Line(1, "int result = 0;");
    out.Line();
    // accept() takes an int on Windows and a socklen_t elsewhere.
    if (IsTcp(project))
    {
        out.Line(1, "wendrel_socket_t tcp_socket;");
        out.Line(1, "wendrel_socket_t coming_socket;");
        out.Line();
        out.Line(1, "struct sockaddr_in\taddr;");
        out.Line(1, IsWindows(project) ? "int\t\tsize = sizeof(addr);" : "socklen_t\tsize = sizeof(addr);");
        out.Line();
    }
    out.Line(1, name + "_trans conn;");
    out.Line(1, name + "_upacket upk;");
    out.Line();
    out.Line(1, "(void)param;");
    out.Line();

    if (IsTcp(project))
    {
        out.Line(1, "result = wendrel_socket_create_tcp_listen(&tcp_socket, 4321, 100);");
        out.Line(1, "if(result != 0){");
        out.Line(2, "printf(\"create tcp listen error\\n\");");
        out.Line(2, "return 0;");
        out.Line(1, "}");
        out.Line();
        out.Line(1, IsWindows(project)
                        ? "if ((coming_socket = accept(tcp_socket, (LPSOCKADDR)&addr, &size)) == INVALID_SOCKET){"
                        : "if ((coming_socket = accept(tcp_socket, (struct sockaddr *)&addr, &size)) == "
                          "INVALID_SOCKET){");
        out.Line(2, "printf(\"accept socket error\\n\");");
        out.Line(2, "return 0;");
        out.Line(1, "}");
        out.Line();
        out.Line(1, "conn.socket = coming_socket;");
    }
    else
    {
        out.Line(1, "result = wendrel_socket_create_and_bind_udp_socket(&conn.socket, \"127.0.0.1\", 4321);");
        out.Line(1, "if(result != 0){");
        out.Line(2, "printf(\"bind udp error\\n\");");
        out.Line(2, "return 0;");
        out.Line(1, "}");
    }

    out.Line();
    out.Line(1, "while(1){");
    // upk is cleared before each read, so no member of the previous packet is carried into the
    // next one.
    out.Line(2, "memset(&upk, 0, sizeof(" + name + "_upacket));");
    out.Line();
    out.Line(2, "result = " + name + "_read_packet(&conn, &upk, 30);");
    out.Line(2, "if(result != 0){");
    out.Line(3, "printf(\"read_packet stat is %d!\\n\", result);");
    // After a message that cannot be framed the stream is out of step: every
    // later read would fail the same way, so the connection is closed.
    out.Line(3, "if(result == " + FramingErrorName(project) + "){");
    WriteCloseConnection(out, project, 4);
    out.Line(4, "return 0;");
    out.Line(3, "}");
    // Any read error other than a framing error is printed, and the loop reads again on the same
    // connection.
    out.Line(3, "continue;");
    out.Line(2, "}");
    out.Line();

    // With a packet-type field, each packet that has a type value gets a case that prints and
    // releases it. A packet with an empty ptype gets no case. Any message whose type matches no
    // case reaches default, which neither prints nor frees anything.
    const FieldRecord* typeField = design.RoleField(project, FIELD_PACKET_TYPE);
    if (typeField)
    {
        out.Line(2, "switch(upk." + typeField->name.str() + "){");
        for (const PacketRecord& packet : project.packets)
        {
            if (packet.ptype.empty())
                continue;
            const std::string received = "upk." + packet.name.str();
            out.Line(2, "case " + PacketTypeConstant(project, packet) + ":");
            out.Line(3, "printf(\"---------------------------------------------->\\n\");");
            out.Line(3, name + "_print_head(&" + received + ".head);");
            out.Line(3, name + "_print_" + packet.name.str() + "(&" + received + ");");
            out.Line(3, "printf(\"---------------------------------------------->\\n\");");
            WriteReceivedRelease(out, project, packet, 3);
            out.Line(3, "break;");
        }
        out.Line(2, "default:");
        out.Line(3, "break;");
        out.Line(2, "}");
    }
    else
    {
        // Without a type field, the printers of every packet are called in turn on the same
        // received union, each through its own member of upk.
        for (const PacketRecord& packet : project.packets)
        {
            const std::string received = "upk." + packet.name.str();
            out.Line(2, name + "_print_head(&" + received + ".head);");
            out.Line(2, name + "_print_" + packet.name.str() + "(&" + received + ");");
        }
        // Without a packet type every message is decoded as the first packet.
        if (!project.packets.empty())
            WriteReceivedRelease(out, project, project.packets.front(), 2);
    }
    out.Line();
    out.Line(1, "}");
    out.Line();
    out.Line(1, "return 0;");
    out.Line();
    out.Line(0, "}");
}

// The client waits a moment for the server thread to listen.
void WritePause(TextBuffer& out, const ProjectRecord& project, int depth)
{
    out.Line(depth, IsWindows(project) ? "wendrel_sleep(1000);" : "wendrel_sleep(1);");
    out.Line();
}

// Opens main and emits everything that comes before the send loop: the locals, Winsock startup on
// Windows, the server thread, the client socket and its destination. The closing brace of main is
// left for WriteSendLoop.
void WriteMainStart(TextBuffer& out, const ProjectRecord& project)
{
    const std::string name = project.name.str();
    // i and len serve the sample string arrays only.
    bool index = false, offset = false;
    // These tests repeat the ones in WriteSampleValue. i is declared when any non-TLV char-pointer
    // field exists; len is declared when such a field is also variable with the binary-zero
    // variant. The emitted main therefore declares the counters its sample loops use. With no
    // packets, no sample is written and neither counter is needed.
    for (const PacketRecord& packet : project.packets)
        for (const std::vector<FieldRecord>* fields : {&project.head, &packet.fields})
            for (const FieldRecord& field : *fields)
                if (field.unit != UNIT_TLV && field.datatype == kCharPointerType)
                {
                    index = true;
                    offset = offset || (IsVariableField(field) && field.variant == VARIANT_BINARY_ZERO);
                }
    out.Line(0, "int main(int argc, char ** argv)");
    out.Line(0, "{");
    out.Line(1, "int\t\tresult = 0;");
    if (index)
        out.Line(1, "int\t\ti = 0;");
    if (offset)
        out.Line(1, "int\t\tlen = 0;");
    if (IsWindows(project))
    {
        out.Line(1, "unsigned int tid;");
        out.Line(1, "WORD wVersionRequested;");
        out.Line(1, "WSADATA wsaData;");
        out.Line(1, "int err;");
    }
    else
        out.Line(1, "pthread_t tid;");
    out.Line();
    out.Line(1, name + "_trans conn;");
    out.Line();
    for (const PacketRecord& packet : project.packets)
        out.Line(1, name + "_" + packet.name.str() + " " + packet.name.str() + ";");
    out.Line();
    out.Line(1, "(void)argc;");
    out.Line(1, "(void)argv;");
    out.Line();

    if (IsWindows(project))
    {
        out.Line(1, "wVersionRequested = MAKEWORD (2, 2);");
        out.Line(1, "err = WSAStartup (wVersionRequested, &wsaData);");
        out.Line(1, "if(err != 0){");
        out.Line(2, "printf(\"WSAStartup error is %d\\n\", err);");
        out.Line(2, "return 1;");
        out.Line(1, "}");
    }
    out.Line();
    out.Line(1, "memset(&conn,0,sizeof(conn));");
    out.Line();
    // The server thread starts before the client socket is made. For TCP the pause comes before
    // the connect; for UDP it comes after the destination is set, before the first send.
    out.Line(1, IsWindows(project) ? "_beginthreadex(NULL, 0, server_thread_func, NULL, 0, &tid);"
                                   : "pthread_create(&tid, NULL, server_thread_func, NULL);");
    out.Line();

    if (IsTcp(project))
    {
        out.Line(1, "result = wendrel_create_tcp_socket(&(conn.socket));");
        out.Line(2, "if(result != 0){");
        out.Line(2, "printf(\"wendrel_create_tcp_socket error is %d\\n\", result);");
        out.Line(2, "return 0;");
        out.Line(1, "}");
        out.Line();
        WritePause(out, project, 1);
        out.Line(1, "result = wendrel_connect(conn.socket, \"127.0.0.1\",4321);");
        out.Line(1, "if(result != 0){");
        out.Line(2, "printf(\"wendrel_connect result is %d\\n\", result);");
        out.Line(2, "return 0;");
        out.Line(1, "}");
    }
    else
    {
        out.Line(1, "result = wendrel_create_udp_socket(&(conn.socket));");
        out.Line(2, "if(result != 0){");
        out.Line(2, "printf(\"wendrel_create_udp_socket error is %d\\n\", result);");
        out.Line(2, "return 0;");
        out.Line(1, "}");
        // The UDP client has no connect step; its destination address and port are set in conn
        // instead.
        out.Line(1, "strcpy(conn.dest_ip, \"127.0.0.1\");");
        out.Line(1, "conn.dest_port = 4321;");
        out.Line();
        WritePause(out, project, 1);
    }
}

// The sample value of one field, reached through the form's member path.
void WriteSampleValue(TextBuffer& out, const FieldForm& form, const std::string& owner, const FieldRecord& field)
{
    std::string m = form.Member(field.name);
    std::string stem = form.Stem(field);
    int n = FieldSize(field);
    // A TLV element fills in its tag, length and value. A char array gets length 1 and "a". An
    // integer of a wire size n gets length n and value.dwN set to 1; for example n = 4 gives
    // length 4 and dw4 = 1. Any other size sets only the tag.
    if (field.unit == UNIT_TLV)
    {
        out.Line(2, m + ".tag = " + stem + "_TAG;");
        if (field.datatype == kCharArrayType)
        {
            out.Line(2, m + ".length = 1;");
            out.Line(2, "strcpy(" + m + ".value.buff, \"a\");");
        }
        else if (IsWireIntegerSize(n))
        {
            out.Line(2, m + ".length = " + std::to_string(n) + ";");
            out.Line(2, m + ".value.dw" + std::to_string(n) + " = 1;");
        }
        return;
    }
    if (field.datatype == kCharArrayType)
    {
        out.Line(2, "strcpy(" + m + ", \"a\");");
        return;
    }
    // Every other non-pointer field is set to 1.
    if (field.datatype != kCharPointerType)
    {
        out.Line(2, m + " = 1;");
        return;
    }
    // Room for every element's "a" and terminator, whatever the layout.
    std::string count = owner + field.related_count.str();
    // With a count of 3 and MAX_UNIT_LEN 5, this allocates 3*(5+1)+1 = 19 bytes. The count is read
    // from the sample itself: it is 1 when its field was filled earlier in the list, and 0 from
    // the memset otherwise.
    out.Line(2, m + " = (char *)malloc(" + count + "*(" + stem + "_MAX_UNIT_LEN+1)+1);");
    // Fixed elements start MAX_UNIT_LEN apart. Binary-zero elements are packed end to end, with
    // len advancing by 2 for each "a" and its zero. Related-length elements start related_len
    // apart.
    if (!IsVariableField(field))
    {
        out.Line(2, "for(i = 0; i < " + LoopCount(form, field) + "; i++){");
        out.Line(3, "strcpy(" + m + "+i*" + stem + "_MAX_UNIT_LEN, \"a\");");
    }
    else if (field.variant == VARIANT_BINARY_ZERO)
    {
        out.Line(2, "for(len = 0, i = 0; i < " + LoopCount(form, field) + "; i++){");
        out.Line(3, "strcpy(" + m + "+len, \"a\");");
        out.Line(3, "len += strlen(\"a\")+1;");
    }
    else
    {
        out.Line(2, "for(i = 0; i < " + LoopCount(form, field) + "; i++){");
        out.Line(3, "strcpy(" + m + "+i*" + owner + field.related_len.str() + ", \"a\");");
    }
    out.Line(2, "}");
}

// Frees exactly the fields WriteSampleValue allocated, which are the non-TLV char pointers.
void WriteSampleRelease(TextBuffer& out, const FieldForm& form, const std::vector<FieldRecord>& fields)
{
    for (const FieldRecord& field : fields)
        if (field.unit != UNIT_TLV && field.datatype == kCharPointerType)
            out.Line(2, "free(" + form.Member(field.name) + ");");
}

// Writes the endless send loop and closes main. For each packet it clears the variable declared in
// main, fills in the header and then the body, sends with the argument 30, frees the samples and
// pauses. A failed send returns its result from main, and the samples are already freed by then.
void WriteSendLoop(TextBuffer& out, const ProjectRecord& project)
{
    const std::string name = project.name.str();
    out.Line();
    out.Line(1, "while(1){");
    for (const PacketRecord& packet : project.packets)
    {
        const std::string packetName = packet.name.str();
        std::string headOwner = packetName + ".head.";
        std::string packetOwner = packetName + ".";
        // The header form addresses <packet>.head. members and the packet form addresses <packet>.
        // members. The same paths serve as the owners through which counts and lengths are named.
        FieldForm headForm(project, nullptr, headOwner);
        FieldForm packetForm(project, &packet, packetOwner);
        out.Line(2, "memset(&" + packetName + ", 0, sizeof(" + name + "_" + packetName + "));");
        for (const FieldRecord& field : project.head)
            WriteSampleValue(out, headForm, headOwner, field);
        for (const FieldRecord& field : packet.fields)
            WriteSampleValue(out, packetForm, packetOwner, field);
        out.Line();
        out.Line(2, "result = " + name + "_" + packetName + "_send(&conn,&" + packetName + ", 30);");
        // The sample arrays are the demonstration's own: released after each send.
        WriteSampleRelease(out, headForm, project.head);
        WriteSampleRelease(out, packetForm, packet.fields);
        out.Line(2, "if(result != 0){");
        out.Line(3, "printf(\"smpp_submit_send result is %d\\n\", result);");
        out.Line(3, "return result;");
        out.Line(2, "}");
        WritePause(out, project, 2);
        out.Line(0, "//=================================================================");
        out.Line();
    }
    out.Line(1, "}");
    out.Line(0, "}");
}

}  // namespace

// The writers must run in this order, because each continues the text the previous one left. Main
// is opened by WriteMainStart and closed by WriteSendLoop.
void WriteDemoProgram(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design)
{
    WriteIncludes(out, project);
    WriteServerThread(out, project, design);
    WriteMainStart(out, project);
    WriteSendLoop(out, project);
}
