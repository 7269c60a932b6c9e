// Modems and dialing: the modem table, the current-modem and dialing
// settings, SET MODEM, SET DIAL and SHOW MODEM, phone-number conversion, the
// dialing directory, the DIAL family, the dialing sequence, the modem's
// answers and hang-up.
//
//   modemtab.cpp  the modem records and the modem-type keywords (data)
//   modem.cpp     initmdm, mdmtypname, the current-modem settings, \v values
//   setmodem.cpp  SET MODEM, SET DIAL, SHOW MODEM
//   dialcvt.cpp   dialing defaults (dialenv) and phone-number conversion
//   dialdir.cpp   the dialing directory (ludial, dialdirconv)
//   dial.cpp      DIAL, PDIAL, REDIAL, LOOKUP, ANSWER and HANGUP
//   dialseq.cpp   xbdial and the dialing sequence
//   mdmresp.cpp   getok and the readers of the modem's answers; hang-up
//
// Included by connect/connect.h; modules outside connect/ include that.
#pragma once
#include <cstdio>
#include "cmdparse/cmdparse.h"

// ---- The modem table ----
// A response function: waits secs seconds for the answer to a command;
// 1 OK, 0 no answer, -1 an error answer (strict: only exact endings count).
typedef int (*mdmokfn)(int secs, int strict);

// One modem record. An empty string and a null pointer both mean that there
// is nothing to send.
struct MDMINF {
  const char *name = nullptr;               // descriptive name
  const char *pulse = nullptr;              // command for pulse dialing
  const char *tone = nullptr;               // command for tone dialing
  int dial_time = 0;                        // seconds to wait for a call to complete (base)
  const char *pause_chars = nullptr;        // characters of a number that make the modem pause
  int pause_time = 0;                       // seconds added for each of them
  const char *wake_str = nullptr;           // initialisation string
  int wake_rate = 0;                        // ms between characters of set-up commands
  const char *wake_prompt = nullptr;        // the answer to the wake string
  const char *dmode_str = nullptr;          // enters dialing mode (non-AT dialers)
  const char *dmode_prompt = nullptr;       // awaited after dmode_str
  const char *dial_str = nullptr;           // dial command, one "%s" for the number
  int dial_rate = 0;                        // ms between characters of the dial command
  int esc_time = 0;                         // guard time around the escape sequence, ms
  int esc_char = 0;                         // escape character (43 for AT modems)
  const char *hup_str = nullptr;            // hang-up command
  const char *hwfc_str = nullptr;           // hardware flow control
  const char *swfc_str = nullptr;           // software flow control
  const char *nofc_str = nullptr;           // no flow control
  const char *ec_on_str = nullptr, *ec_off_str = nullptr;  // error correction on, off
  const char *dc_on_str = nullptr, *dc_off_str = nullptr;  // data compression on, off
  const char *aa_on_str = nullptr, *aa_off_str = nullptr;  // autoanswer on, off
  const char *sb_on_str = nullptr, *sb_off_str = nullptr;  // speed buffering on, off (held, never sent)
  const char *sp_on_str = nullptr, *sp_off_str = nullptr;  // speaker on, off
  const char *vol1_str = nullptr, *vol2_str = nullptr, *vol3_str = nullptr;  // speaker volume low, medium, high
  const char *ignoredt = nullptr;           // dial without waiting for a dial tone
  const char *ini2 = nullptr;               // second (pre-dial) initialisation string
  long max_speed = 0;                       // highest interface speed, bps, 0 unknown
  int capbits = 0;                          // capability bits (CKD_*)
  mdmokfn xx_ok = nullptr;                  // response function, or null
};

// Capability bits.
enum {
  CKD_AT = 1, CKD_V25 = 2, CKD_SB = 4, CKD_EC = 8, CKD_DC = 16, CKD_HW = 32,
  CKD_SW = 64, CKD_KS = 128, CKD_TB = 256
};

enum { NMODEMTYPES = 69, NMDMKW = 113, USERDEFMDM = 41, MDM_UNKNOWN = 13 };
// The record of type t (1 to 69) is modemtab[t - 1]; 29 and 30 have none.
extern const MDMINF *const modemtab[NMODEMTYPES];
extern kwentry mdmkwtab[];      // SET MODEM TYPE keywords, NMDMKW
extern int nmdmkw;
extern int userdefmdm;          // 41
// The record of a type, null for 0 or less, a type without one, or out of range.
const MDMINF *mdmrecord(int type);
// The record of the current type (oldmdmtyp while a network connection is
// in force), or null.
const MDMINF *curmdmrec(void);
// The capability-bit keywords of SET MODEM CAPABILITIES.
extern const kwentry mdmcaptab[];
extern const int nmdmcaptab;

// ---- The current-modem settings (initmdm writes them) ----
extern int &oldmdmtyp;          // modem type before a network connection, -1 none
extern int usermdm;             // the user-defined type's base type, else 0
extern int mdmcapas;            // capability bits in force (0: the record's)
extern int dialec, dialdc;      // ask for error correction, compression
extern int mdmspd;              // speed matching
extern int mdmflow;             // 0 none, 1 xon/xoff, 2 rts/cts, 10 auto
extern long dialmax;            // SET MODEM MAXIMUM-SPEED, 0 unknown
extern int dialesc;             // SET MODEM ESCAPE-CHARACTER, 0 the record's
extern char *modemdescr;        // SET MODEM NAME
// SET MODEM COMMAND strings; NULL: the record's string applies.
extern char *dialini, *dialmstr, *dialmprmt, *dialcmdfmt, *dialdcon, *mcmd_compoff,
    *mcmd_econ, *mcmd_ecoff, *mcmd_hangup, *mcmd_hwfc, *mcmd_swfc, *mcmd_nofc, *mcmd_tone,
    *mcmd_pulse;
extern char *mcmd_aaon, *mcmd_aaoff, *mcmd_spon, *mcmd_spoff, *mcmd_vol1, *mcmd_vol2,
    *mcmd_vol3, *mcmd_ignoredt, *mcmd_predial;

// ---- SET MODEM and SET DIAL settings ----
extern int dialhangup;          // hang up before dialing, 1
extern int dialdisplay;         // show the dialogue with the modem, 0
extern int dialtimeout;         // seconds, 0 computed
extern int mdmwaitd;            // timeout differential, 10
extern int dialpacing;          // ms, -1 the record's
extern int dialmhu;             // hang-up method: 1 modem command, 0 RS-232 signal
extern int mdmspk, mdmvol;      // speaker 1, volume 2
extern int mdmspoof;            // protocol spoofing, 0
extern int dialignoredt;        // 0
extern int dialconfirm, dialsort, dialforceld, dialtest;  // 0, 1, 0, 0
extern int dialconnect, dialcon_quiet;  // CONNECT after dialing: 2 auto, its QUIET
extern int dialcvtdir;          // CONVERT-DIRECTORY: 2 ask, 0 off, 1 on
extern int dialrestrict;        // call type at or above which numbers are skipped, 6
extern int dialretries, dialinterval;  // -1 automatic, 10 seconds
extern char *dialmacro;         // SET DIAL MACRO, NULL

// ---- Dialing location and conversion ----
enum { MAXTFAC = 8, MAXLCAC = 32, MAXPBXX = 8, MAXDCC = 160, MAXDNUMS = 4096 };
extern char *diallcc, *dialareacode, *dialprefix, *dialsuffix, *diallocprefix,
    *diallocsuffix, *dialldprefix, *dialldsuffix, *dialintlprefix, *dialintlsuffix,
    *dialtfprefix, *dialpxo, *dialpxi;
extern char *dialtfac[MAXTFAC];
extern int ndialtfac;
extern char *diallcac[MAXLCAC];
extern int ndiallcac;
extern char *dialpxx[MAXPBXX];
extern int ndialpxx;
extern char *dialtonecc[MAXDCC];
extern int ndialtonecc;
extern char *dialpulsecc[MAXDCC];
extern int ndialpulsecc;
extern int dialmeth, dialmauto; // method 0 default, 2 tone, 3 pulse; chosen by country
enum { MAXDDIR = 32 };
extern char *dialdir[MAXDDIR];  // the dialing directories
extern int ndialdir;
// The dial list: each number as found, its converted form and call type
// (0 PBX, 1 toll-free, 2 local, 3 not portable, 4 long distance, 5
// international, -1 not converted).
extern char *dialnums[MAXDNUMS];
extern char *dialcvts[MAXDNUMS];
extern int dialtypes[MAXDNUMS];
extern int ndialnums;
extern int dialtype;            // type of the last conversion, -1
extern char *dialsfxstr;        // the suffixes appended by it
extern char *matchpxx;          // the PBX exchange it matched
extern char *dialentry;         // the directory entry name found

// ---- The DIAL family ----
extern char *dialnum;           // the last number dialed (REDIAL)
extern int dialcount;           // the current or last attempt
extern int pdialflag;           // a PDIAL runs
extern int dialatmo;            // the ANSWER timeout, seconds
extern int dialstatus;          // outcome of the last DIAL, ANSWER, HANGUP; -1
extern char modemresp[200];     // the last response line

// ---- Interfaces ----
void initmdm(int type);
const char *mdmtypname(void);
int setmodem(void);
int setdialprm(int x);
int dialstr(char **p, const char *prompt);
int modemshow(void);
void dialenv(void);
// Converts entry i of the dial list for command cx; 0, -1 (message printed
// unless cx is LOOKUP).
int dncvt(int i, int cx, int pfx, int sfx);
char *dialcvtnum(const char *number);
const char *dropzero(int cc, const char *areacode);
int dialclass(const char *mine, const char *theirs);
const char *dialentryname(void);
// Looks name up in the dialing directories; count, 0 none, -1 error, -2
// ambiguous.
int ludial(const char *name, int cx);
int dialdirconv(const char *name, FILE *fp);
void dialfreelist(void);
int dodial(int cx);
// DIAL, PDIAL, REDIAL, LOOKUP, ANSWER with CONNECT afterwards as SET DIAL
// CONNECT says.
int dodialcmd(int cx);
int dohangup(void);
int xbdial(const char *number, int attempt, int index, int kind, int followon);
int dialfail(int reason);
int ddinc(int timo);
void ttslow(const char *s, int ms);
void waitfor(const char *s);
const char *dialmodstr(int code);
void dologdial(const char *number);
int getok(int secs, int strict);
int mdmhup(void);
int dialhup(void);
// The modem command of a purpose: the SET MODEM COMMAND string, else the
// current modem type's, else "".
enum { MC_INIT, MC_DIAL, MC_DCON, MC_DCOFF, MC_ECON, MC_ECOFF, MC_AAON, MC_AAOFF,
       MC_HUP, MC_HWFC, MC_SWFC, MC_NOFC, MC_PULSE, MC_TONE };
const char *mdmcmd(int which);
// SET MODEM NAME, else the modem type's description, else "".
const char *mdmname(void);
