#ifndef CHAT_API_H
#define CHAT_API_H

#ifdef _WIN32
#include <winsock2.h>
#endif

#ifndef WINAPI
#define WINAPI 
#endif
#ifndef _declspec
#define _declspec(dllexport) 
#endif

#include <assert.h>
#include <errno.h>

#include "wendrel_type.h"

#ifdef __cplusplus
extern "C"{
#endif


#define CHAT_MAX_TLV_BUFF_LEN 20

#define CHAT_LOGIN_USER_MAX_LEN 16
#define CHAT_LOGIN_PASS_MAX_LEN 8
#define CHAT_LOGIN_NAMES_MAX_UNIT_LEN 10
#define CHAT_LOGIN_NAMES_MAX_COUNT 4
#define CHAT_LOGIN_MOTTO_MAX_LEN 20



#define CHAT_MAX_PK_SIZE 134

enum{
	CHAT_LOGIN = 0x00000001,
	CHAT_LOGOUT = 0x00000002,
};

//TLV type tag
enum{
	CHAT_LOGIN_MOTTO_TAG = 0x0001,
	CHAT_LOGIN_AGE_TAG = 0x0002,
};

typedef struct Chat_tlv_t{
	unsigned short int tag;
	unsigned char length;
	union{
		unsigned char dw1;
		unsigned short int dw2;
		unsigned int dw4;
		wendrel_int64_t dw8;
		char buff[CHAT_MAX_TLV_BUFF_LEN+1];
	}value;
}Chat_tlv_t;

typedef struct Chat_head{
	unsigned short int kind;
	unsigned int total;
	unsigned int ver;
	unsigned int flags;
}Chat_head;

typedef struct Chat_packet{
	Chat_head pk_head;
	char pk_body[CHAT_MAX_PK_SIZE+1];
}Chat_packet;

typedef struct Chat_Login{
	Chat_head head;
	char user[CHAT_LOGIN_USER_MAX_LEN+1];
	char pass[CHAT_LOGIN_PASS_MAX_LEN+1];
	unsigned char n;
	char * names;
	Chat_tlv_t motto;
	Chat_tlv_t age;
}Chat_Login;

typedef struct Chat_Logout{
	Chat_head head;
	wendrel_int64_t reason;
	wendrel_uint64_t stamp;
}Chat_Logout;

typedef struct Chat_trans{
	wendrel_socket_t socket;
}Chat_trans;

typedef struct Chat_upacket{
	unsigned short int kind;
	union{
		Chat_Login Login;
		Chat_Logout Logout;
	};
}Chat_upacket;


//timeout:waitting seconds when sending or reading message
//message type field and message length field will be set auto by the interface,others fields should be set by api user
_declspec(dllexport) int WINAPI Chat_Login_send(Chat_trans *trans, Chat_Login *pk, int timeout);
_declspec(dllexport) int WINAPI Chat_Logout_send(Chat_trans *trans, Chat_Logout *pk, int timeout);

//Chat_read_packet returns 0, a transport failure, ENOMEM, or -1 for a message refused
//whole (a failed check, an unknown TLV tag): the next message can be read. Over TCP it returns
//CHAT_FRAMING_ERROR when a message cannot be framed (a length beyond CHAT_MAX_PK_SIZE or below
//the header, a check failing before the message's end is known): the stream is out of step and
//the connection must be closed.
#define CHAT_FRAMING_ERROR (-2)
_declspec(dllexport) int WINAPI Chat_read_packet(Chat_trans *trans, Chat_upacket *pk, int timeout);

_declspec(dllexport) void WINAPI Chat_print_head(Chat_head *head);

_declspec(dllexport) void WINAPI Chat_print_Login(Chat_Login *pk);
_declspec(dllexport) void WINAPI Chat_print_Logout(Chat_Logout *pk);


#ifdef __cplusplus
}
#endif

#endif


