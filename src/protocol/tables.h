// The transfer engine's tables, set up at start-up: the transfer-protocol
// table with its command templates, the two-character system identifiers
// peers report, the text and binary file-name patterns, and the table of
// bytes that must be control-prefixed in packets.
#pragma once

// One transfer protocol. An int field of -1 keeps the live setting; a NULL
// command means none.
struct protorec {
  const char *name;
  int rcvsize;      // -> urpsiz
  int sndsize;      // -> spsiz
  int sndforced;    // -> spsizf
  int window;       // -> wslotr
  int prefixing;    // -> prefixlevel
  int collision;    // -> fncact
  int nameconv;     // -> fncnv
  int sendpaths;    // -> fnspath
  int rcvpaths;     // -> fnrpath
  char *hostbincmd = nullptr;   // starts the host's receiver for a binary upload
  char *hosttextcmd = nullptr;  // the same for a text upload
  char *hostsrvcmd = nullptr;   // starts a server on the host
  char *sendbincmd = nullptr;   // external sender, binary ("%s" = file name)
  char *sendtextcmd = nullptr;  // external sender, text
  char *rcvbincmd = nullptr;    // external receiver, binary
  char *rcvtextcmd = nullptr;   // external receiver, text
};

enum { PROTO_XAMBER = 0, PROTO_XMODEM, PROTO_XMODEMCRC, PROTO_YMODEM,
       PROTO_YMODEMG, PROTO_ZMODEM, PROTO_OTHER, NPROTOS };

extern protorec prototab[NPROTOS];
extern int protocol;   // the protocol in force, an index into prototab

// Makes proto current and loads its row into the live settings; the seven
// command templates replace the row's (an empty text counts as NULL).
void initproto(int proto, const char *hostbin, const char *hosttext,
               const char *hostsrv, const char *sendbin, const char *sendtext,
               const char *rcvbin, const char *rcvtext);

// One system identifier.
struct sysidrec {
  const char *code;  // what the peer sends, e.g. "U1"
  const char *name;
  short hasdirs;     // 1: the system has directories
  short dirsep;      // its path separator, 0 none
};

extern const sysidrec sysidtab[];
extern const int nsysids;      // 21
extern const char *mysysid;    // "U1"
extern int myindex;            // row of mysysid, -1 until start-up finds it

// The row's name for an exact code match, code itself when none, "" for NULL.
const char *sysidname(const char *code);
// The row of an exact match, -1 when none or NULL.
int sysidindex(const char *code);

// File-name patterns (NULL-terminated) that mark a file as text or binary.
enum { FTPSIZ = 256 };
extern char *textpat[FTPSIZ];
extern char *binpat[FTPSIZ];
// Clears both lists and loads the default patterns.
void initpatterns(void);

// Control prefixing: 1 = the byte is prefixed in packet data.
extern short prefixtab[256];
extern int prefixlevel;   // 0 all, 1 cautious, 2 minimal, 3 none
// Sets the level (also in the current protocol's row) and rebuilds prefixtab.
void setprefix(int level);
