// The settings of file transfer, the selections SEND and GET leave for the
// next transfer, and the switches' twins (xfersets.h).
#include "protocol/xfersets.h"

// Plain definitions with their start-up values, which hold until some command stores another; no
// code runs here.
int binary = 0;
int fncnv = 1;
int fnspath = 0;
int fnrpath = 4;
int xfermode = 0;
int patterns = 1;
int filemask = 0xff;
int filereclen = 0;
int fwarn = 0;
int senddelay = 0;
int xferpipes = 0;
int reliablerestore = -1;
int localxfer = 0;
int byeclose = 0;
char *sndfilter = nullptr, *rcvfilter = nullptr;
char *dfsndmoveto = nullptr, *dfrcvmoveto = nullptr;
char *dfsndrenameto = nullptr, *dfrcvrenameto = nullptr;
int sndnobackup = 0;

char *filefile = nullptr;
int addlist = 0;
sendlistent *addlistp = nullptr;
char *send_moveto = nullptr, *sndrenameto = nullptr;
static char dispoptbuf[128];
// Starts on the static buffer above, so it can be written through without allocation and must not
// be freed while it points there.
char *dispopts = dispoptbuf;
int sndmail = 0, sndprint = 0;
int epktsent = 0;
char *sendafter = nullptr, *sendbefore = nullptr;
char *sendnotafter = nullptr, *sendnotbefore = nullptr;
// Zero is a possible size limit, so -1 marks that none was given.
long sndsmaller = -1, sndlarger = -1;
// Static storage starts zeroed: all eight entries are null.
char *sndexcept[8];

int remfile = 0;
int rempipe = 0;
int remappd = 0;
char *remdest = nullptr;

int savdotfiles = -1;
// 0 is itself a setting, as in binary, where it means text; a kept 0 must differ from nothing
// kept, hence -1.
int g_binary = -1, g_xfermode = -1, g_patterns = -1, g_protocol = -1;
int g_urpsiz = -1, g_spsizf = -1, g_spsiz = -1, g_spsizr = -1, g_spmax = -1;
int g_wslotr = -1, g_prefixlevel = -1, g_fncnv = -1, g_fnspath = -1, g_fnrpath = -1;
int g_sndnobackup = -1, g_fxdstyle = -1;
int g_fnspath2 = -1, g_fnrpath2 = -1;
char *g_sndfilter = nullptr, *g_rcvfilter = nullptr;
