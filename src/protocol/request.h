// Packets that are not file data: error packets, command packets (generic
// G, host C, protocol K) and the client side of GET and its variants,
// including the extended GET carried by O packets.
#pragma once

void errpkt(const char *msg);
// In the background nothing is drawn: the reason a local transfer from the
// keyboard level failed is written to standard error, once per transfer.
void bgreason(const char *msg);
extern int reasontold;     // bgreason wrote this transfer's reason
// The line went: the transfer's reason is "Connection lost" unless it has
// one already, and bgreason says it.
void lostreason(void);
// One file of the transfer did not go (or arrive) whole: "?name: reason" on
// the display, or in the background on standard error, and in the verbose
// transaction log.
void filereason(const char *name, const char *reason);
int scmd(int type, const char *s);
int srinit(int reget, int retrieve, int opkt);
int sopkt(void);
void opktfree(void);                 // empties the O-packet item list

extern int oopts;          // O-packet option bits: 1 delete, 2 recursive, 4 recover
extern int omode;          // O-packet transfer mode, -1 none
extern int opktcnt;        // O packets sent for this request
extern char reqerrmsg[256];// why the last request failed
extern char epktmsg[1024]; // the transfer's error text

// One item of the O-packet list: letter, length field and value.
struct opktitem {
  char *text;
  opktitem *next;
};
extern opktitem *opktlist;

// The items of one O packet of an extended GET, as the server reads them:
// each a letter, a length (one character, or for a value longer than 94 a
// control character followed by two length characters) and the value. F
// names the files, M the transfer mode, O the option bits, @ ends the items.
struct oitems {
  char fspec[1024];  // the last F item's value ("" when none)
  int havef;         // an F item was there
  int nopatterns;    // an M item above 0: file-name patterns off
  int mode;          // the last M item of 1 or 3 (binary, image), -1 none
  int opts;          // the O items' bits ORed: 1 delete, 2 recursive, 4 recover
  int done;          // the '@' item ended them
};
// 0, or -1 for an unknown item or a length past the end of the data.
int oparse(const char *data, oitems *r);
