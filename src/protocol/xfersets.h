// The settings of file transfer: what SET FILE, SET SEND and RECEIVE, SET
// TRANSFER and the transfer commands' switches store and the engine reads,
// the one-command selections of SEND and GET (cleared by ftreset), and the
// twins the switches keep of a setting they override for one command (put
// back by ftreset; -1 or NULL: nothing kept).
#pragma once

// ---- Settings ----
extern int binary;         // SET FILE TYPE: 0 text, 1 binary
extern int fncnv;          // SET FILE NAMES: converted (1) or literal (0)
extern int fnspath;        // path names in sent names: 0 off, 1 relative, 2 absolute
extern int fnrpath;        // path names in received names, 4 automatic
extern int xfermode;       // SET TRANSFER MODE: 0 automatic, 1 manual
extern int patterns;       // SET FILE PATTERNS: 0 off, 1 on, 2 automatic
extern int filemask;       // SET FILE BYTESIZE: 0xff or 0x7f
extern int filereclen;     // SET FILE RECORD-LENGTH, 0
extern int fwarn;          // SET FILE WARNING, 0
extern int senddelay;      // SET DELAY, seconds
extern int xferpipes;      // SET TRANSFER PIPES, 0
extern int reliablerestore;  // reliable to put back after a transfer, -1 none
extern int byeclose;       // BYE: close the line once the server answered
extern int localxfer;      // transfers are run from this end's terminal (local and not quiet)
// SET SEND and RECEIVE FILTER, MOVE-TO and RENAME-TO (the defaults that
// each command starts from); NULL none.
extern char *sndfilter, *rcvfilter;
extern char *dfsndmoveto, *dfrcvmoveto, *dfsndrenameto, *dfrcvrenameto;
extern int sndnobackup;    // SET SEND BACKUP OFF: backup files are not sent

// ---- What SEND and GET leave for the next transfer ----
// The send list of ADD SEND-LIST: nodes appended at the tail, freed whole
// by CLEAR SEND-LIST.
struct sendlistent {
  char *name;        // full path name (owned)
  int mode;          // 0 text, 1 binary
  char *asname;      // owned, NULL = none
  sendlistent *next;
};
extern char *filefile;     // SEND /LISTFILE: the list file, NULL none
extern int addlist;        // the send list is being sent
extern sendlistent *addlistp;  // the next node of it to send
extern char *send_moveto, *sndrenameto;  // in force for the next SEND
extern char *dispopts;     // mail address or print options (96 bytes)
extern int sndmail, sndprint;   // the file goes as mail or to the printer
extern int epktsent;       // E-PACKET
// Date selections ("yyyymmdd hh:mm:ss", NULL none), sizes (-1 none) and
// exception patterns of SEND.
extern char *sendafter, *sendbefore, *sendnotafter, *sendnotbefore;
extern long sndsmaller, sndlarger;
extern char *sndexcept[8];

// ---- Where a REMOTE command's reply goes ----
extern int remfile;        // to remdest rather than the screen
extern int rempipe;        // remdest is a command the reply is piped into
extern int remappd;        // appended to the file (">>")
extern char *remdest;

// ---- The twins that one command's switches keep ----
extern int savdotfiles, g_binary, g_xfermode, g_patterns, g_protocol, g_urpsiz,
    g_spsizf, g_spsiz, g_spsizr, g_spmax, g_wslotr, g_prefixlevel, g_fncnv,
    g_fnspath, g_fnrpath, g_sndnobackup, g_fxdstyle;
extern int g_fnspath2, g_fnrpath2;
extern char *g_sndfilter, *g_rcvfilter;
