// The modem table: one record per modem type, the table of records by type
// number, and the keywords of SET MODEM TYPE. Data only.
//
// Each record names its fields. The AT command set's shared values are the
// groups below; a record that differs from them spells its own value out.
// Fields a record does not name are empty (null) or 0.
#include "connect/connect.h"

// ---- What the AT modems share ----
#define AT_PULSETONE .pulse = "ATP\r", .tone = "ATT\r"
// The groups expand to designated initializers, which C++ accepts only in the order MDMINF
// declares its members. This one has to come after the wake string and rate and before the
// dial-mode fields and dial_str.
#define AT_PROMPT .wake_prompt = "OK\r"
// The escape character is stored as an ASCII code: 43 is '+'. initmdm copies it to dialesc, while
// esc_time is read from the record.
#define AT_ESCAPE .esc_time = 1100, .esc_char = 43
// A record uses a group or spells out its fields, not both, since C++ rejects a field initialized
// twice. MICROLINK, with "ATQ0H\r", names hup_str itself for that reason.
#define AT_HANGUP .hup_str = "ATQ0H0\r"
// S0 is the number of rings before the modem answers: 1 answers at the first ring and 0 turns
// auto-answer off. SPIRIT answers after 2 and so spells out the pair.
#define AT_ANSWER .aa_on_str = "ATS0=1\r", .aa_off_str = "ATS0=0\r"
// Changing one string of the pair means writing both: SUPRA repeats "ATM1\r" only because its off
// string is the shorter "ATM\r".
#define AT_SPEAKER .sp_on_str = "ATM1\r", .sp_off_str = "ATM0\r"
// Three loudness levels, lowest first. COMPAQ starts at ATL0 and SUPRA at a bare ATL, so each
// spells out all three; KEEPINTOUCH leaves the group out and has null volume fields.
#define AT_VOLUME .vol1_str = "ATL1\r", .vol2_str = "ATL2\r", .vol3_str = "ATL3\r"
// Belongs after the volume fields and before max_speed. HAYES1200 leaves it out, so its ignoredt
// is null; CODEX gives a longer string of its own.
#define AT_NODIALTONE .ignoredt = "ATX3\r"
// Speed-buffering commands (held, never sent).
#define AT_SPEEDBUF .sb_on_str = "AT\\J0\r", .sb_off_str = "AT\\J1\r"
// Flow control, error correction and compression, in the table's column order.
#define FC_EC_DC(hw, sw, no, econ, ecoff, dcon, dcoff)                                     \
  .hwfc_str = hw, .swfc_str = sw, .nofc_str = no, .ec_on_str = econ, .ec_off_str = ecoff, \
  .dc_on_str = dcon, .dc_off_str = dcoff

// ---- Dialers without the AT command set ----

static const MDMINF ATTDTDM = {  // 1
    .name = "AT&T Digital Terminal Data Module", .dial_time = 20, .pause_chars = "",
    .pause_time = 0, .wake_str = "", .dial_str = "%s\r", .max_speed = 0, .capbits = 0};

// Four carriage returns wake the network, and "DIAL" is the prompt that goes with them. No dial
// command precedes the number: 123 becomes just "123" and a carriage return.
static const MDMINF ATTISN = {  // 2
    .name = "AT&T ISN Network", .dial_time = 30, .pause_chars = "", .pause_time = 0,
    .wake_str = "\r\r\r\r", .wake_rate = 900, .wake_prompt = "DIAL", .dial_str = "%s\r",
    .max_speed = 0, .capbits = 0};

// capbits has the same value as in HAYES, HAYES1200 and ROLMAT, but this record names no xx_ok, so
// code that calls through that pointer must allow for null.
static const MDMINF ATTMODEM = {  // 3
    .name = "AT&T switched-network modems", .dial_time = 20, .pause_chars = ",",
    .pause_time = 2, .wake_str = "+", .dial_str = "at%s\r", .max_speed = 0, .capbits = 1};

// The number follows CRN directly, so 123 gives "CRN123\r". No escape or hang-up field is named:
// initmdm sets dialesc to 0, and mdmcmd has only "" to offer for hanging up unless a setting
// overrides it.
static const MDMINF CCITT = {  // 4
    .name = "Any CCITT / ITU-T V.25bis conformant modem", .dial_time = 40,
    .pause_chars = ",:", .pause_time = 10, .wake_str = "", .wake_rate = 200,
    .wake_prompt = "VAL", .dial_str = "CRN%s\r", .dial_rate = 200, .aa_on_str = "CIC\r",
    .aa_off_str = "DIC\r", .max_speed = 0, .capbits = 2};

// The dial string is two literals because D is a hex digit: written together, "\x0eD" would be the
// single byte 0xED. In the wake string the next letter is R, which is no hex digit, so the escape
// ends there by itself. The number is sent between single quotes.
static const MDMINF CERMETEK = {  // 5
    .name = "Cermetek Info-Mate 212 A", .dial_time = 20, .pause_chars = "BbPpTt",
    .pause_time = 0, .wake_str = "  XY\x0eR\r", .wake_rate = 200, .dial_str = "\x0e" "D '%s'\r",
    .dial_rate = 200, .max_speed = 1200, .capbits = 0};

// The dial string is the number and nothing else, without a carriage return. The wake string is
// the two control bytes 1 and 2, and wake_prompt is null.
static const MDMINF DF03 = {  // 6
    .name = "Digital DF03-AC", .dial_time = 27, .pause_chars = "=", .pause_time = 15,
    .wake_str = "\x01\x02", .dial_str = "%s", .max_speed = 0, .capbits = 0};

// A '#' ends the number in place of a carriage return, so 123 gives "123#".
static const MDMINF DF100 = {  // 7
    .name = "Digital DF-100", .dial_time = 30, .pause_chars = "=", .pause_time = 15,
    .wake_str = "\x01", .dial_str = "%s#", .max_speed = 0, .capbits = 0};

// Wakes on the single byte 2, where DF100 uses 1. The three spaces before the d are part of the
// command and must stay: 123 gives "   d 123\r".
static const MDMINF DF200 = {  // 8
    .name = "Digital DF-200", .dial_time = 30, .pause_chars = "=W", .pause_time = 15,
    .wake_str = "\x02", .dial_str = "   d %s\r", .max_speed = 0, .capbits = 0};

// Dialing takes two stages: the wake string brings "$", "D\r" enters dial mode with the prompt
// ":", and only then does "T%s\r" carry the number. When this record is the base of a user-defined
// type, initmdm hands the middle stage over through dialmstr and dialmprmt.
static const MDMINF GDC = {  // 9
    .name = "GeneralDataComm 212A/ED", .dial_time = 32, .pause_chars = "%", .pause_time = 3,
    .wake_str = "\r\r", .wake_rate = 500, .wake_prompt = "$", .dmode_str = "D\r",
    .dmode_prompt = ":", .dial_str = "T%s\r", .max_speed = 1200, .capbits = 0};

// Has the same two stages as GDC: ">" comes before the mode command and ":" after it. The number
// then goes out bare, since "k\r" has already put the modem in dial mode.
static const MDMINF PENRIL = {  // 11
    .name = "Penril modem", .dial_time = 50, .pause_chars = "", .pause_time = 0,
    .wake_str = "\r\r", .wake_rate = 300, .wake_prompt = ">", .dmode_str = "k\r",
    .dmode_prompt = ":", .dial_str = "%s\r", .max_speed = 0, .capbits = 0};

// The escape character is byte 5, which also opens the wake string, and hanging up takes bytes 3
// and 4 without a carriage return. capbits is 0, so dialmodstr returns "" for this type even
// though the escape and hang-up fields are filled.
static const MDMINF RACAL = {  // 12
    .name = "Racal Vadic VA4492E", .dial_time = 35, .pause_chars = "Kk", .pause_time = 5,
    .wake_str = "\x05\r", .wake_rate = 50, .wake_prompt = "*", .dmode_str = "D\r",
    .dmode_prompt = "?", .dial_str = "%s\r", .esc_time = 1100, .esc_char = 5,
    .hup_str = "\x03\x04", .max_speed = 0, .capbits = 0};

// This is a type to be chosen by keyword, not a fallback: mdmrecord returns null, not this record,
// for a type without one. With capbits 0, initmdm sets dialec and dialdc to 0 and mdmspd to 1.
static const MDMINF UNKNOWN = {  // 13
    .name = "Unknown", .dial_time = 30, .pause_chars = "", .pause_time = 0, .wake_str = "",
    .dial_str = "%s\r", .max_speed = 0, .capbits = 0};

// The dial-mode prompt ends in a space, which belongs to the text the modem prints. "K\r" brings
// up that prompt, and the number alone answers it.
static const MDMINF VENTEL = {  // 14
    .name = "Ven-Tel", .dial_time = 20, .pause_chars = "%", .pause_time = 5,
    .wake_str = "\r\r\r", .wake_rate = 300, .wake_prompt = "$", .dmode_str = "K\r",
    .dmode_prompt = "Number to call: ", .dial_str = "%s\r", .max_speed = 0, .capbits = 0};

// The '>' stands after the carriage return and closes the '<' at the start: 123 gives "<D M123", a
// carriage return and then ">".
static const MDMINF CONCORD = {  // 15
    .name = "Concord Condor CDS 220 2400b", .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "\r\r", .wake_rate = 20, .wake_prompt = "CDS >",
    .dial_str = "<D M%s\r>", .max_speed = 2400, .capbits = 0};

// 16, 38 and 41 (user-defined, until SET MODEM COMMAND fills it in).
static const MDMINF DUMMY = {
    .name = "(dummy)", .pulse = "", .tone = "", .dial_time = 30, .pause_chars = "",
    .pause_time = 0, .wake_str = "", .wake_rate = 0, .wake_prompt = "", .dmode_str = "",
    .dmode_prompt = "", .dial_str = "%s\r", .dial_rate = 0, .esc_time = 0, .esc_char = 0,
    .hup_str = "", FC_EC_DC("", "", "", "", "", "", ""), .aa_on_str = "", .aa_off_str = "",
    .sb_on_str = "", .sb_off_str = "", .sp_on_str = "", .sp_off_str = "", .vol1_str = "",
    .vol2_str = "", .vol3_str = "", .ignoredt = "", .ini2 = "", .max_speed = 0,
    .capbits = 0, .xx_ok = nullptr};

// Uses worded commands and prompts, "CALL" and "MODIFY?", in place of AT commands. ROLMAT, type
// 62, is the record for Rolm equipment that takes the AT set, so the two types cannot stand in for
// each other.
static const MDMINF ROLM = {  // 17
    .name = "IBM/Siemens/Rolm CBX Data Communications Module", .dial_time = 60,
    .pause_chars = "", .pause_time = 0, .wake_str = "\r\r", .wake_rate = 50,
    .wake_prompt = "MODIFY?", .dial_str = "CALL %s\r", .max_speed = 19200, .capbits = 0};

// The commands are not AT commands, yet the flow-control, correction and compression columns and
// xx_ok are filled as in the AT records. Even pulse and tone drop the AT prefix, so no shared
// group fits. MICROCOMAT, type 32, is for the same maker's AT mode.
static const MDMINF MICROCOM = {  // 18, in SX command mode
    .name = "Microcom MNP modems in SX command mode", .pulse = "DP\r", .tone = "DT\r",
    .dial_time = 35, .pause_chars = ",!@", .pause_time = 3, .wake_str = "SE0;S1P4;SBRK5\r",
    .wake_rate = 100, .wake_prompt = "!", .dial_str = "D%s\r", .esc_time = 0,
    .esc_char = 0,
    FC_EC_DC("SF13\r", "SF11\r", "SF10\r", "BAOFF;SMAUT\r", "BAON;SMDIR\r", "COMP1\r",
             "COMP0\r"),
    .aa_on_str = "AA", .sp_on_str = "SA2", .sp_off_str = "SA0", .max_speed = 0,
    .capbits = 252, .xx_ok = getok};

// Takes the same CRN, CIC and DIC commands as CCITT and adds an escape, a hang-up string and
// getok. "HUP\r" is both the wake and the hang-up string, so waking the dialer also drops a call
// that is still up.
static const MDMINF DIGITEL = {  // 21
    .name = "Digitel DT-22 CCITT dialer", .dial_time = 40, .pause_chars = ",:",
    .pause_time = 10, .wake_str = "HUP\r", .wake_rate = 200, .wake_prompt = "VAL",
    .dial_str = "CRN%s\r", .dial_rate = 200, .esc_time = 1100, .esc_char = 43,
    .hup_str = "HUP\r", .aa_on_str = "CIC\r", .aa_off_str = "DIC\r", .max_speed = 0,
    .capbits = 2, .xx_ok = getok};

// ---- AT modems ----

static const MDMINF HAYES = {  // 10
    .name = "Hayes Smartmodem 2400 and compatibles", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP, AT_ANSWER, AT_SPEAKER, AT_VOLUME,
    AT_NODIALTONE, .max_speed = 2400, .capbits = 1, .xx_ok = getok};

// dialmodstr singles out type 19 by number, not by a field here, so moving this record to another
// slot means changing that test too. capbits is a bit mask: 125 is 1 + 4 + 8 + 16 + 32 + 64.
static const MDMINF USR = {  // 19
    .name = "US Robotics Courier or Sportster", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0X4&A3&N0&Y3S14=0\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&H1&R2&I0\r", "AT&H2&R1&I2\r", "AT&H0&R1&I0\r", "AT&M4&B1\r", "AT&M0\r",
             "AT&K1\r", "AT&K0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 115200, .capbits = 125,
    .xx_ok = getok};

// The wake string is split after \x11 because the A that follows is a hex digit and would be drawn
// into the escape. capbits 509 is the 125 of most AT records here plus 128 and 256. wake_rate and
// dial_rate are also given, each placed where the member order requires it.
static const MDMINF OLDTB = {  // 20
    .name = "Telebit TrailBlazer, T1000, T1500, T2000, T2500", AT_PULSETONE,
    .dial_time = 60, .pause_chars = ",", .pause_time = 2,
    .wake_str = "\x11" "AAAAATQ0X1&S1S12=50S50=0S54=3\r", .wake_rate = 100, AT_PROMPT,
    .dial_str = "ATD%s\r", .dial_rate = 80, AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("ATS58=2S68=2\r", "ATS58=3S68=3S69=0\r", "ATS58=0S68=0\r", "ATS66=1S95=2\r",
             "ATS95=0\r", "ATS110=1S96=1\r", "ATS110=0S96=0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 19200, .capbits = 509,
    .xx_ok = getok};

// Apart from the name, this differs from HAYES in max_speed, 1200 against 2400, and in having no
// ignoredt string.
static const MDMINF HAYES1200 = {  // 22
    .name = "Hayes Smartmodem 1200 and compatibles", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP, AT_ANSWER, AT_SPEAKER, AT_VOLUME,
    .max_speed = 1200, .capbits = 1, .xx_ok = getok};

// Apart from the name, only S82=128 in the wake string sets this record apart from HAYESACCURA; a
// change to the other commands usually concerns both.
static const MDMINF HAYESULTRA = {  // 23
    .name = "Hayes Ultra/Optima/Accura 96/144/288", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0X4N1Y0S37=0S82=128\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4\r", "AT&K0\r", "AT&Q5S36=7S48=7\r", "AT&Q0\r", "ATS46=2\r",
             "ATS46=0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 115200, .capbits = 125,
    .xx_ok = getok};

// The visible keyword "hayes-high-speed" leads here, so that is what mdmtypname reports.
// "hayes-accura" selects the same type but is passed over there because its flags are not 0.
static const MDMINF HAYESACCURA = {  // 24
    .name = "Hayes Accura", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0X4N1Y0S37=0\r", AT_PROMPT, .dial_str = "ATD%s\r",
    AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4\r", "AT&K0\r", "AT&Q5S36=7S48=7\r", "AT&Q0\r", "ATS46=2\r",
             "ATS46=0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 115200, .capbits = 125,
    .xx_ok = getok};

// Same commands as HAYESACCURA except for turning error correction off. The on string sets
// registers S36 and S48 to 7, and this off string changes both again, to 0 and 128, where
// HAYESACCURA leaves them alone.
static const MDMINF PPI = {  // 25
    .name = "Practical Peripherals V.22bis or higher with V.42 and V.42bis", AT_PULSETONE,
    .dial_time = 35, .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0X4N1Y0S37=0\r",
    AT_PROMPT, .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4\r", "AT&K0\r", "AT&Q5S36=7S48=7\r", "AT&Q0S36=0S48=128\r",
             "ATS46=2\r", "ATS46=0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 115200, .capbits = 125,
    .xx_ok = getok};

// A backslash in a command is doubled in the source, so "AT\\Q1\\X0\r" reaches the modem as
// AT\Q1\X0. The % in "AT%C1\r" is an ordinary character of the command, so these strings must not
// be used as printf formats; the dial string is the one with a %s to fill.
static const MDMINF DATAPORT = {  // 26
    .name = "AT&T / Paradyne DataPort V.32 or higher", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0E1X6&Q0S78=0\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT\\Q3\r", "AT\\Q1\\X0\r", "AT\\Q0\r", "AT\\N7\r", "AT\\N0\r", "AT%C1\r",
             "AT%C0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600, .capbits = 125,
    .xx_ok = getok};

// Compression is switched through register S46 alone, 138 for on and 136 for off. Error correction
// uses \N, and its on string also sets S36 and S48, which the off string does not touch.
static const MDMINF BOCA = {  // 27
    .name = "BOCA 14.4 Faxmodem", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0E1F1N1W1\\K5S37=11S82=128S95=47X4\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4\r", "AT&K0\r", "AT\\N3S36=7S48=7\r", "AT\\N1\r",
             "ATS46=138\r", "ATS46=136\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600, .capbits = 125,
    .xx_ok = getok};

// Both "motorola-fastalk" and "motorola-lifestyle" select this type, and mdmtypname reports the
// first. AT_SPEEDBUF has to stand between the answer and speaker groups to follow the member
// order.
static const MDMINF MOTOROLA = {  // 28
    .name = "Motorola FasTalk II or Lifestyle", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0E1X4\\K5\\V1\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT\\Q3\r", "AT\\Q1\r", "AT\\Q0\r", "AT\\N6\r", "AT\\N1\r", "AT%C1\r",
             "AT%C0\r"),
    AT_ANSWER, AT_SPEEDBUF, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600,
    .capbits = 125, .xx_ok = getok};

// The one AT record with a dial-mode stage: "ATB1+FCLASS=0\r" and its "OK\r" come between waking
// and dialing. In the correction string, \" is a quote character that belongs to the command.
static const MDMINF INTEL = {  // 31
    .name = "Intel High-Speed Faxmodem", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0E1Y0X4\\K1\\V2S25=50\r", AT_PROMPT,
    .dmode_str = "ATB1+FCLASS=0\r", .dmode_prompt = "OK\r", .dial_str = "ATD%s\r",
    AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT\\G1\\Q3\r", "AT\\G1\\Q1\\X0\r", "AT\\G0\r", "AT\\J0\\N3\"H3\r",
             "AT\\N1\r", "AT%C1\r", "AT%C0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600, .capbits = 125,
    .xx_ok = getok};

// This is the AT-mode counterpart of MICROCOM. The abbreviations from "mi" to "microcom" resolve
// to type 18, so this type needs the longer "microcom-at-mode".
static const MDMINF MICROCOMAT = {  // 32
    .name = "Microcom DeskPorte FAST 28.8", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0X4F0\\K5\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT\\Q3\r", "AT\\Q1\r", "AT\\H0\\Q0\r", "AT\\N3\r", "AT\\N0\r", "AT%C3\r",
             "AT%C0\r"),
    AT_ANSWER, AT_SPEEDBUF, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 115200,
    .capbits = 125, .xx_ok = getok};

// Each flow-control string sets a whole group of &E options, not a single one: hardware has &E4
// and &E7, software &E5 and &E6, and none &E3 and &E7. Shortening one of them could leave an
// option from the previous mode in force.
static const MDMINF MULTITECH = {  // 33
    .name = "Multitech MT1432 or MT2834 Series", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0E1X4&E8&Q0%E1\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&E4&E7&E8&E11&E13\r", "AT&E5&E6&E8&E11&E13\r", "AT&E3&E7&E8&E10&E12\r",
             "AT&E1\r", "AT#L0&E0\r", "AT&E15\r", "AT&E14\r"),
    AT_ANSWER, AT_SPEEDBUF, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600,
    .capbits = 125, .xx_ok = getok};

// The speaker and volume groups are spelled out because the off string is a bare ATM and the
// lowest volume a bare ATL. An AT command without its digit counts as 0, so these mean M0 and L0.
// Compression is switched in two places at once, %C and S46.
static const MDMINF SUPRA = {  // 34
    .name = "SupraFAXModem 144 or 288", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0E1N1W0X4Y0\\K5S82=128\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4\r", "AT&K0\r", "AT&Q5\\N3S48=7\r", "AT&Q0\\N1\r",
             "AT%C1S46=138\r", "AT%C0S46=136\r"),
    AT_ANSWER, .sp_on_str = "ATM1\r", .sp_off_str = "ATM\r", .vol1_str = "ATL\r",
    .vol2_str = "ATL2\r", .vol3_str = "ATL3\r", AT_NODIALTONE, .max_speed = 57600,
    .capbits = 125, .xx_ok = getok};

// Software flow control also loads S32 with 17 and S33 with 19, the ASCII codes of XON and XOFF.
// Compression sets S46 and %C in the same string, so both change together.
static const MDMINF ZOLTRIX = {  // 35
    .name = "Zoltrix V.32bis and V.34 modems with Rockwell ACI chipset", AT_PULSETONE,
    .dial_time = 35, .pause_chars = ",", .pause_time = 2,
    .wake_str = "ATQ0E1F0W1X4Y0\\K5S82=128S95=41\r", AT_PROMPT, .dial_str = "ATD%s\r",
    AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4S32=17S33=19\r", "AT&K0\r", "AT\\N3\r", "AT\\N1\r",
             "ATS46=138%C3\r", "ATS46=136%C0\r"),
    AT_ANSWER, AT_SPEEDBUF, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600,
    .capbits = 125, .xx_ok = getok};

// The string that turns error correction off sends only &Q0, so S36 and S48 keep the 7 that the on
// string gave them. Compression is separate and goes through S46.
static const MDMINF ZOOM = {  // 36
    .name = "Zoom Telephonics V.32bis", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0E1N1W1X4S82=128S95=47\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4\r", "AT&K0\r", "AT&Q5S36=7S48=7\r", "AT&Q0\r",
             "ATS46=138\r", "ATS46=136\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600, .capbits = 125,
    .xx_ok = getok};

// One setting, &K, covers both error correction and compression, which is why &K3 appears twice:
// as correction on and as compression off. &K4 adds compression and &K0 ends correction. The last
// of these strings to be sent decides the state of both.
static const MDMINF ZYXEL = {  // 37
    .name = "ZyXEL U-Series V.32bis or higher", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0E1&N0X5&Y1\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&H3\r", "AT&H4\r", "AT&H0\r", "AT&K3\r", "AT&K0\r", "AT&K4\r", "AT&K3\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600, .capbits = 125,
    .xx_ok = getok};

// As in OLDTB, \x11 has a literal to itself so that the A after it is not read as a hex digit, and
// capbits is 509. The registers are not the same, though: correction and compression use S180 and
// S190 here, against S66, S95, S96 and S110 there.
static const MDMINF TELEBIT = {  // 39
    .name = "Telebit T1600, T3000, QBlazer, WorldBlazer, etc.", AT_PULSETONE,
    .dial_time = 60, .pause_chars = ",", .pause_time = 2,
    .wake_str = "\x11" "AAAAATQ0X2S12=50S50=0S61=0S63=0\r", .wake_rate = 100, AT_PROMPT,
    .dial_str = "ATD%s\r", .dial_rate = 80, AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("ATS58=2S68=2\r", "ATS58=3S68=3\r", "ATS58=0S68=0\r", "ATS180=3\r",
             "ATS180=0\r", "ATS190=1\r", "ATS190=0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 38400, .capbits = 509,
    .xx_ok = getok};

// Both compression strings include \N6, the mode that turns error correction on. Sending either
// one after "AT\\N0\r" therefore brings correction back, so the order in which they go out
// matters.
static const MDMINF MAXTECH = {  // 40
    .name = "MaxTech XM288EA or GVC FAXModem", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0E1X4Y0&L0&M0\\K5\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT\\Q3\r", "AT\\Q1\\X0\r", "AT\\Q0\r", "AT\\N6\r", "AT\\N0\r", "AT\\N6%C1\r",
             "AT\\N6%C0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 115200, .capbits = 125,
    .xx_ok = getok};

// Its three flow-control strings are the same in the other Rockwell records, types 43, 44 and 68,
// and in CARDINAL. The software one loads S32 and S33 with 17 and 19, the codes of XON and XOFF.
static const MDMINF RWV32 = {  // 42
    .name = "Generic Rockwell V.32 modem", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0X4W1Y0%E2\\K5+FCLASS=0N1S37=0\r",
    AT_PROMPT, .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4S32=17S33=19\r", "AT&K0\r", "AT&Q5\\N0\r", "AT&Q0\\N1\r",
             "AT%C1\r", "AT%C0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600, .capbits = 125,
    .xx_ok = getok};

// Keeps the wake string of RWV32 but does more per switch: correction on also sets S36 and S48 to
// 7, correction off sets S48 to 128, and compression pairs S46 with %C, 138 with C1 and 136 with
// C0.
static const MDMINF RWV32B = {  // 43
    .name = "Generic Rockwell V.32bis modem", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0X4W1Y0%E2\\K5+FCLASS=0N1S37=0\r",
    AT_PROMPT, .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4S32=17S33=19\r", "AT&K0\r", "AT&Q5S36=7S48=7\\N3\r",
             "AT&Q0S48=128\\N1\r", "ATS46=138%C1\r", "ATS46=136%C0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600, .capbits = 125,
    .xx_ok = getok};

// Differs from RWV32B in two values besides the name: the wake string ends in +MS=11,1 in place of
// N1S37=0, and max_speed is 115200, not 57600.
static const MDMINF RWV34 = {  // 44
    .name = "Generic Rockwell V.34 modem", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2,
    .wake_str = "ATQ0X4W1Y0%E2\\K5+FCLASS=0+MS=11,1\r", AT_PROMPT, .dial_str = "ATD%s\r",
    AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4S32=17S33=19\r", "AT&K0\r", "AT&Q5S36=7S48=7\\N3\r",
             "AT&Q0S48=128\\N1\r", "ATS46=138%C1\r", "ATS46=136%C0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 115200, .capbits = 125,
    .xx_ok = getok};

// FC_EC_DC takes seven arguments, so the missing software flow-control command is passed as "";
// mdmcmd returns "" for it just as it would for a null field. capbits is 61, the usual 125 without
// the 64 bit.
static const MDMINF MWAVE = {  // 45
    .name = "IBM Mwave Adapter", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0X4Y0&M0&Q0&N1&S0\\K3\\T0%E2S28=0\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT\\Q3\r", "", "AT\\Q0\r", "AT\\N7\r", "AT\\N0\r", "AT%C1\"H3\r",
             "AT%C0\"H0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600, .capbits = 61,
    .xx_ok = getok};

// Correction and compression use the same &M, &B and &K commands as USR. Software flow control
// also stores the XON and XOFF codes, 17 and 19, but in S22 and S23, where the Rockwell records
// use S32 and S33.
static const MDMINF TELEPATH = {  // 46
    .name = "Gateway 2000 Telepath II 28.8", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0X4&N0&Y1#CLS=0S13=0S15=0S19=0\r",
    AT_PROMPT, .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&H1&R2\r", "AT&H2&I2S22=17S23=19\r", "AT&H0&I0&R1\r", "AT&M4&B1\r",
             "AT&M0\r", "AT&K1\r", "AT&K0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600, .capbits = 125,
    .xx_ok = getok};

// The hang-up string has no digit after H. That means H0, so it asks for the same thing as
// AT_HANGUP, but the text differs and the field is written out. ULINKV250 is the record for this
// maker's V.250 command set.
static const MDMINF MICROLINK = {  // 47
    .name = "ELSA MicroLink 14.4, 28.8, 33.6 or 56K", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0X4\\K5\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, .hup_str = "ATQ0H\r",
    FC_EC_DC("AT\\Q3\r", "AT\\Q1\\X0\r", "AT\\Q0\r", "AT\\N3\r", "AT\\N0\r", "AT%C3\r",
             "AT%C0\r"),
    AT_ANSWER, AT_SPEEDBUF, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600,
    .capbits = 125, .xx_ok = getok};

// Holds the same values as RWV34 under another name and type number. They are separate records, so
// a change made to one does not reach the other.
static const MDMINF CARDINAL = {  // 48
    .name = "Cardinal MVP288X Series", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0X4W1Y0%E2\\K5+FCLASS=0+MS=11,1\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4S32=17S33=19\r", "AT&K0\r", "AT&Q5S36=7S48=7\\N3\r",
             "AT&Q0S48=128\\N1\r", "ATS46=138%C1\r", "ATS46=136%C0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 115200, .capbits = 125,
    .xx_ok = getok};

// No flow-control, correction or compression strings are named, so mdmcmd returns "" for them
// until the settings supply some. Waking sends AT&F, which recalls the factory profile and so
// discards what was set in the modem before. capbits is 61, as in MWAVE.
static const MDMINF GENERIC = {  // 49
    .name = "Generic high-speed AT command set", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "AT&F\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, .hup_str = "ATQ0H\r", AT_ANSWER, AT_SPEAKER,
    AT_VOLUME, AT_NODIALTONE, .max_speed = 57600, .capbits = 61, .xx_ok = getok};

// Correction is switched by two commands in one string, \N3&Q5 for on and \N1&Q0 for off. MHATTV34
// has the same wake string but switches with \N alone.
static const MDMINF XJACK336 = {  // 50
    .name = "Megahertz X-Jack XJ3144 / CC6144", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0X4N1\\K5\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, .hup_str = "ATQ0H\r",
    FC_EC_DC("AT&K3\r", "AT&K4\r", "AT&K0\r", "AT\\N3&Q5\r", "AT\\N1&Q0\r", "AT%C3\r",
             "AT%C0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600, .capbits = 125,
    .xx_ok = getok};

// Flow control uses *F, while correction and compression share *E. "AT*E0\r" is the off string for
// both, so turning compression off ends error correction as well. Auto-answer waits for two rings,
// S0=2, which is why AT_ANSWER is not used and its unchanged off string is repeated.
static const MDMINF SPIRIT = {  // 51
    .name = "QuickComm Spirit II", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "AT&F\r", AT_PROMPT, .dial_str = "ATD%s\r", AT_ESCAPE,
    .hup_str = "ATQ0H\r",
    FC_EC_DC("AT*F3\r", "AT*F2\r", "AT*F0\r", "AT*E6\r", "AT*E0\r", "AT*E9\r", "AT*E0\r"),
    .aa_on_str = "ATS0=2\r", .aa_off_str = "ATS0=0\r", AT_SPEAKER, AT_VOLUME,
    AT_NODIALTONE, .max_speed = 57600, .capbits = 125, .xx_ok = getok};

// Apart from the name, this differs from MOTOROLA in one command: error correction is turned on
// with \N4, not \N6.
static const MDMINF MONTANA = {  // 52
    .name = "Motorola Montana", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0E1X4\\K5\\V1\r", AT_PROMPT, .dial_str = "ATD%s\r",
    AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT\\Q3\r", "AT\\Q1\r", "AT\\Q0\r", "AT\\N4\r", "AT\\N1\r", "AT%C1\r",
             "AT%C0\r"),
    AT_ANSWER, AT_SPEEDBUF, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600,
    .capbits = 125, .xx_ok = getok};

// Only the lowest volume departs from AT_VOLUME, ATL0 in place of ATL1, but all three strings are
// written out because the group cannot be used in part.
static const MDMINF COMPAQ = {  // 53
    .name = "Compaq Data+Fax Modem", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0E1X4\r", AT_PROMPT, .dial_str = "ATD%s\r",
    AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT\\Q3\r", "AT\\Q1\r", "AT\\Q0\r", "AT\\N3\r", "AT\\N0\r", "AT%C1\r",
             "AT%C0\r"),
    AT_ANSWER, AT_SPEEDBUF, AT_SPEAKER, .vol1_str = "ATL0\r", .vol2_str = "ATL2\r",
    .vol3_str = "ATL3\r", AT_NODIALTONE, .max_speed = 115200, .capbits = 125,
    .xx_ok = getok};

// Flow control is set through two commands at once, &K and \Q. The wake string already selects
// \N3, the same mode as the correction-on string, so a request for no correction has to be sent
// after waking or it would be undone.
static const MDMINF FUJITSU = {  // 54
    .name = "Fujitsu Fax/Modem Adapter", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0E1X4\\K5\\N3\r", AT_PROMPT, .dial_str = "ATD%s\r",
    AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\\Q3\r", "AT&K4\\Q1\r", "AT&K0\\Q0\r", "AT\\N3\r", "AT\\N0\r", "AT%C1",
             "AT%C0"),
    AT_ANSWER, AT_SPEEDBUF, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 115200,
    .capbits = 125, .xx_ok = getok};

// The escaped quote in the compression strings is part of the command: %C1 goes with "H3 for on
// and %C0 with "H0 for off. MWAVE uses the same two strings.
static const MDMINF MHATTV34 = {  // 55
    .name = "Megahertz AT&T V.34", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0X4N1\\K5\r", AT_PROMPT, .dial_str = "ATD%s\r",
    AT_ESCAPE, .hup_str = "ATQ0H\r",
    FC_EC_DC("AT&K3\r", "AT&K4\r", "AT&K0\r", "AT\\N3\r", "AT\\N0\r", "AT%C1\"H3\r",
             "AT%C0\"H0\r"),
    AT_ANSWER, AT_SPEEDBUF, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 115200,
    .capbits = 125, .xx_ok = getok};

// "AT&K\r" has no digit and so means &K0, no flow control. Compression sets %C and S46 together,
// C3 with 138 and C0 with 136. Speaker and volume are written out with the same values as in
// SUPRA.
static const MDMINF SUPRASONIC = {  // 56
    .name = "Diamond SupraSonic 288V+", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0E1N1W0X4Y0\r", AT_PROMPT, .dial_str = "ATD%s\r",
    AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4\r", "AT&K\r", "AT&Q5\\N3S48=7\r", "AT&Q0\\N1\r",
             "AT%C3S46=138\r", "AT%C0S46=136\r"),
    AT_ANSWER, .sp_on_str = "ATM1\r", .sp_off_str = "ATM\r", .vol1_str = "ATL\r",
    .vol2_str = "ATL2\r", .vol3_str = "ATL3\r", AT_NODIALTONE, .max_speed = 115200,
    .capbits = 125, .xx_ok = getok};

// Has the wake and flow-control strings of SUPRASONIC, but turns correction on with &Q6\N3 and no
// S48, and compression with %C alone. The shared speaker and volume groups fit here.
static const MDMINF BESTDATA = {  // 57
    .name = "Best Data Fax Modem", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0E1N1W0X4Y0\r", AT_PROMPT, .dial_str = "ATD%s\r",
    AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4\r", "AT&K\r", "AT&Q6\\N3\r", "AT&Q0\\N1\r", "AT%C3\r",
             "AT%C0\r"),
    AT_ANSWER, AT_SPEEDBUF, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600,
    .capbits = 125, .xx_ok = getok};

// An AT record without the pulse, tone, speaker and volume groups, and without FC_EC_DC, so all
// those fields are null and mdmcmd returns "" for the ones it covers unless a setting exists.
// capbits 37 is 1 + 4 + 32.
static const MDMINF ATT1900 = {  // 58
    .name = "AT&T Secure Data STU III Model 1900", .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0E1X4\r", AT_PROMPT, .dial_str = "ATD%s\r",
    AT_ESCAPE, AT_HANGUP, AT_ANSWER, .max_speed = 9600, .capbits = 37, .xx_ok = getok};

// Has the same strings as ATT1900. Besides the name only capbits differs: 61 is 37 plus 8 and 16,
// and initmdm derives dialec, dialdc and mdmspd from those bits.
static const MDMINF ATT1910 = {  // 59
    .name = "AT&T Secure Data STU III Model 1910", .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0E1X4\r", AT_PROMPT, .dial_str = "ATD%s\r",
    AT_ESCAPE, AT_HANGUP, AT_ANSWER, .max_speed = 9600, .capbits = 61, .xx_ok = getok};

// AT_VOLUME is left out, so the volume fields are null and ignoredt follows the speaker strings
// directly. Initializers may skip members in this way, but they may not go back to an earlier one.
static const MDMINF KEEPINTOUCH = {  // 60
    .name = "AT&T KeepinTouch V.32bis Card Modem", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0E1X4\\K5\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT\\Q3\r", "AT\\Q1\\X0\r", "AT\\Q0\r", "AT\\N3-J1\r", "AT\\N1\r",
             "AT%C3\"H3\r", "AT%C0\"H0\r"),
    AT_ANSWER, AT_SPEEDBUF, AT_SPEAKER, AT_NODIALTONE, .max_speed = 57600, .capbits = 125,
    .xx_ok = getok};

// Three visible keywords select this type: "3com-usr-megahertz-56k", "megahertz-xjack-56k" and
// "usr-megahertz-56k". dialmodstr gives "/" for dm_sp to type 19 alone, so this related modem gets
// "" there.
static const MDMINF USR56K = {  // 61
    .name = "US Robotics / Megahertz CC/XJ-CC1560 X2", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0X4&A3&B2&N0\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&H1&I0\r", "AT&H2&I2\r", "AT&H0&I0\r", "AT&M4\r", "AT&M0\r", "AT&K1\r",
             "AT&K0\r"),
    AT_ANSWER, AT_SPEEDBUF, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 115200,
    .capbits = 125, .xx_ok = getok};

// The T is fixed in the dial string, so 123 gives "ATDT123\r" and the call is tone-dialed. The
// pulse and tone fields are null to match. ROLM, type 17, is the record for the CALL command.
static const MDMINF ROLMAT = {  // 62
    .name = "Rolm 244PC or 600 Series with AT Command Set", .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0\r", AT_PROMPT,
    .dial_str = "ATDT%s\r", AT_ESCAPE, AT_HANGUP, AT_ANSWER, .max_speed = 19200,
    .capbits = 1, .xx_ok = getok};

// Z0 and &F reset the modem, so Q0V1 has to come after them in the wake string; placed before, it
// would be wiped out. Error correction is switched with "H, which MHATTV34 sends together with
// compression instead.
static const MDMINF ATLAS = {  // 63
    .name = "Atlas / Newcom 33600ixfC Data/Fax Modem", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATZ0&FQ0V1\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4\r", "AT&K0\r", "AT\"H3\r", "AT\"H0\r", "AT%C1\r",
             "AT%C0\r"),
    AT_ANSWER, AT_SPEEDBUF, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 115200,
    .capbits = 125, .xx_ok = getok};

// Most commands here are of the * kind: *MF and *FL for flow, *EC and *SM for correction, *DC for
// compression. Both answer strings repeat *AA5 and differ only in S0, 1 or 0. ignoredt adds *BD2
// to the shared ATX3, so AT_NODIALTONE is not used.
static const MDMINF CODEX = {  // 64
    .name = "Motorola Codex 326X Series", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATZQ0E1V1X4Y0*DE22*MM0&C1&M0\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT*MF1*FL3\r", "AT*MF1*FL1\r", "AT*MF0*FL0\r", "AT*EC0*SM3*SC0\r",
             "AT*SM0\r", "AT*DC1\r", "AT*DC0\r"),
    .aa_on_str = "AT*AA5S0=1\r", .aa_off_str = "AT*AA5S0=0\r", AT_SPEEDBUF, AT_SPEAKER,
    AT_VOLUME, .ignoredt = "ATX3*BD2\r", .max_speed = 115200, .capbits = 125,
    .xx_ok = getok};

// Uses &K for flow control and \N for correction, where MULTITECH uses &E options for both. The
// two types come from one maker but their command strings cannot be exchanged.
static const MDMINF MT5634ZPX = {  // 65
    .name = "Multitech MT5634ZPX", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0E1X4&Q0\r", AT_PROMPT, .dial_str = "ATD%s\r",
    AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4\r", "AT&K0\r", "AT\\N3\r", "AT\\N1\r", "AT%C1\r",
             "AT%C0\r"),
    AT_ANSWER, AT_SPEEDBUF, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 115200,
    .capbits = 125, .xx_ok = getok};

// The commands after + are V.250's extended ones. +IFC takes one value for each direction, so 2,2
// is hardware flow control both ways, 1,1 is XON/XOFF and 0,0 is none.
static const MDMINF ULINKV250 = {  // 66
    .name = "ELSA MicroLink 56K V.250", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0X4\r", AT_PROMPT, .dial_str = "ATD%s\r", AT_ESCAPE,
    AT_HANGUP,
    FC_EC_DC("AT+IFC=2,2\r", "AT+IFC=1,1\r", "AT+IFC=0,0\r", "AT+ES=3,0\r", "AT+ES=1,0\r",
             "AT+DS=3,0,2048,32\r", "AT+DS=0,0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600, .capbits = 125,
    .xx_ok = getok};

// Correction on sends two extended commands in one line, +ES and +EB, and V.250 wants a semicolon
// between them; dropping it would run them together. "itu-t-v25ter/v250" is the visible keyword,
// so mdmtypname reports that and not "itu-t-v250".
static const MDMINF ITUV250 = {  // 67
    .name = "Any ITU-T V.25ter/V.250 conformant modem", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2, .wake_str = "ATQ0X4\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT+IFC=2,2\r", "AT+IFC=1,1\r", "AT+IFC=0,0\r", "AT+ES=3,0,2;+EB=1,0,30\r",
             "AT+ES=0\r", "AT+DS=3,0\r", "AT+DS=0,0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 57600, .capbits = 125,
    .xx_ok = getok};

// &F0 opens the wake string, and the settings after it are applied on top of the factory profile,
// so it must stay first. S0=0 turns auto-answer off, which means aa_on_str takes effect only if it
// is sent after waking.
static const MDMINF RWV90 = {  // 68
    .name = "Generic Rockwell V.90 56K modem", AT_PULSETONE, .dial_time = 35,
    .pause_chars = ",", .pause_time = 2,
    .wake_str = "AT&F0Q0W1%E2\\K5+FCLASS=0N1S0=0S37=0\\V1\r", AT_PROMPT,
    .dial_str = "ATD%s\r", AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4S32=17S33=19\r", "AT&K0\r", "AT&Q5S36=7S48=7\\N3\r",
             "AT&Q0S48=128\\N1\r", "AT%C3\r", "ATS46=136%C0\r"),
    AT_ANSWER, AT_SPEAKER, AT_VOLUME, AT_NODIALTONE, .max_speed = 115200, .capbits = 125,
    .xx_ok = getok};

// 230400 is the highest max_speed in the table; it reaches dialmax, a long, through initmdm.
// "sup", "supr" and "supra" resolve to type 34, so this type is reached by "supra-express-v90".
// Speaker and volume are written out as in SUPRA.
static const MDMINF SUPRAX = {  // 69
    .name = "Diamond Supra Express V.90", AT_PULSETONE, .dial_time = 35, .pause_chars = ",",
    .pause_time = 2, .wake_str = "ATQ0E1W0X4\\K5\r", AT_PROMPT, .dial_str = "ATD%s\r",
    AT_ESCAPE, AT_HANGUP,
    FC_EC_DC("AT&K3\r", "AT&K4\r", "AT&K0\r", "AT\\N3\r", "AT\\N1\r", "AT%C2\r",
             "AT%C0\r"),
    AT_ANSWER, .sp_on_str = "ATM1\r", .sp_off_str = "ATM\r", .vol1_str = "ATL\r",
    .vol2_str = "ATL2\r", .vol3_str = "ATL3\r", AT_NODIALTONE, .max_speed = 230400,
    .capbits = 125, .xx_ok = getok};

// ---- The records by type number (type t at t - 1) ----
const MDMINF *const modemtab[NMODEMTYPES] = {
    &ATTDTDM,     &ATTISN,     &ATTMODEM,  &CCITT,     &CERMETEK,   //  1 -  5
    &DF03,        &DF100,      &DF200,     &GDC,       &HAYES,      //  6 - 10
    &PENRIL,      &RACAL,      &UNKNOWN,   &VENTEL,    &CONCORD,    // 11 - 15
    &DUMMY,       &ROLM,       &MICROCOM,  &USR,       &OLDTB,      // 16 - 20
    &DIGITEL,     &HAYES1200,  &HAYESULTRA, &HAYESACCURA, &PPI,     // 21 - 25
    &DATAPORT,    &BOCA,       &MOTOROLA,  nullptr,    nullptr,     // 26 - 30
    &INTEL,       &MICROCOMAT, &MULTITECH, &SUPRA,     &ZOLTRIX,    // 31 - 35
    &ZOOM,        &ZYXEL,      &DUMMY,     &TELEBIT,   &MAXTECH,    // 36 - 40
    &DUMMY,       &RWV32,      &RWV32B,    &RWV34,     &MWAVE,      // 41 - 45
    &TELEPATH,    &MICROLINK,  &CARDINAL,  &GENERIC,   &XJACK336,   // 46 - 50
    &SPIRIT,      &MONTANA,    &COMPAQ,    &FUJITSU,   &MHATTV34,   // 51 - 55
    &SUPRASONIC,  &BESTDATA,   &ATT1900,   &ATT1910,   &KEEPINTOUCH, // 56 - 60
    &USR56K,      &ROLMAT,     &ATLAS,     &CODEX,     &MT5634ZPX,  // 61 - 65
    &ULINKV250,   &ITUV250,    &RWV90,     &SUPRAX,                 // 66 - 69
};

// ---- SET MODEM TYPE keywords, in this order ----
// Flags: 1 an invisible synonym, 3 an invisible abbreviation that resolves in
// spite of longer keywords sharing its beginning.
kwentry mdmkwtab[NMDMKW] = {
    {"3com-usr-megahertz-56k", 61, 0},
    {"atlas-newcom-33600ifxC", 63, 0},
    {"att-1900-stu-iii", 58, 0},
    {"att-1910-stu-iii", 59, 0},
    {"att-7300", 16, 0},
    {"att-dataport", 26, 0},
    {"att-dtdm", 1, 0},
    {"att-isn", 2, 0},
    {"att-keepintouch", 60, 0},
    {"att-switched-net", 3, 0},
    {"att7300", 16, KW_INVISIBLE},
    {"attdtdm", 1, KW_INVISIBLE},
    {"attisn", 2, KW_INVISIBLE},
    {"attmodem", 3, KW_INVISIBLE},
    {"bestdata", 57, 0},
    {"boca", 27, 0},
    {"ccitt-v25bis", 4, KW_INVISIBLE},
    {"cardinal", 48, 0},
    {"cermetek", 5, 0},
    {"compaq", 53, 0},
    {"concord", 15, 0},
    {"courier", 19, KW_INVISIBLE},
    {"dataport", 26, KW_INVISIBLE},
    {"df03-ac", 6, 0},
    {"df100-series", 7, 0},
    {"df200-series", 8, 0},
    {"digitel-dt22", 21, 0},
    {"direct", 0, KW_INVISIBLE},
    {"fujitsu", 54, 0},
    {"gateway-telepath", 46, 0},
    {"gdc-212a/ed", 9, 0},
    {"ge", 49, KW_INVISIBLE | KW_ABBREV},
    {"gen", 49, KW_INVISIBLE | KW_ABBREV},
    {"gendatacomm", 9, KW_INVISIBLE},
    {"generic-high-speed", 49, 0},
    {"h", 10, KW_INVISIBLE | KW_ABBREV},
    {"ha", 10, KW_INVISIBLE | KW_ABBREV},
    {"hay", 10, KW_INVISIBLE | KW_ABBREV},
    {"haye", 10, KW_INVISIBLE | KW_ABBREV},
    {"hayes", 10, KW_INVISIBLE | KW_ABBREV},
    {"hayes-1200", 22, 0},
    {"hayes-2400", 10, 0},
    {"hayes-high-speed", 24, 0},
    {"hayes-accura", 24, KW_INVISIBLE},
    {"hayes-optima", 24, KW_INVISIBLE},
    {"hayes-ultra", 23, KW_INVISIBLE},
    {"hst-courier", 19, KW_INVISIBLE},
    {"intel", 31, 0},
    {"itu-t-v250", 67, KW_INVISIBLE},
    {"itu-t-v25ter/v250", 67, 0},
    {"itu-t-v25bis", 4, 0},
    {"maxtech", 40, 0},
    {"megahertz-att-v34", 55, 0},
    {"megahertz-xjack", 50, KW_INVISIBLE | KW_ABBREV},
    {"megahertz-xjack-33.6", 50, 0},
    {"megahertz-xjack-56k", 61, 0},
    {"mi", 18, KW_INVISIBLE | KW_ABBREV},
    {"mic", 18, KW_INVISIBLE | KW_ABBREV},
    {"micr", 18, KW_INVISIBLE | KW_ABBREV},
    {"micro", 18, KW_INVISIBLE | KW_ABBREV},
    {"microc", 18, KW_INVISIBLE | KW_ABBREV},
    {"microco", 18, KW_INVISIBLE | KW_ABBREV},
    {"microcom", 18, KW_INVISIBLE | KW_ABBREV},
    {"microcom-at-mode", 32, 0},
    {"microcom-sx-mode", 18, 0},
    {"microlink", 47, 0},
    {"microlink-v250", 66, 0},
    {"motorola-codex", 64, 0},
    {"motorola-fastalk", 28, 0},
    {"motorola-lifestyle", 28, 0},
    {"motorola-montana", 52, 0},
    {"mt5634zpx", 65, 0},
    {"multitech", 33, 0},
    {"mwave", 45, 0},
    {"none", 0, 0},
    {"old-telebit", 20, 0},
    {"penril", 11, 0},
    {"ppi", 25, 0},
    {"racalvadic", 12, 0},
    {"rockwell-v32", 42, 0},
    {"rockwell-v32bis", 43, 0},
    {"rockwell-v34", 44, 0},
    {"rockwell-v90", 68, 0},
    {"rolm", 17, KW_INVISIBLE | KW_ABBREV},
    {"rolm-244pc", 62, 0},
    {"rolm-600-series", 62, 0},
    {"rolm-dcm", 17, 0},
    {"spirit-ii", 51, 0},
    {"sportster", 19, KW_INVISIBLE},
    {"sup", 34, KW_INVISIBLE | KW_ABBREV},
    {"supr", 34, KW_INVISIBLE | KW_ABBREV},
    {"supra", 34, KW_INVISIBLE | KW_ABBREV},
    {"supra-express-v90", 69, 0},
    {"suprafaxmodem", 34, 0},
    {"suprasonic", 56, 0},
    {"te", 39, KW_INVISIBLE | KW_ABBREV},
    {"tel", 39, KW_INVISIBLE | KW_ABBREV},
    {"telebit", 39, 0},
    {"telepath", 46, KW_INVISIBLE},
    {"unknown", 13, 0},
    {"user-defined", 41, 0},
    {"usr", 19, KW_INVISIBLE | KW_ABBREV},
    {"usr-212a", 10, KW_INVISIBLE},
    {"usr-courier", 19, KW_INVISIBLE},
    {"usr-megahertz-56k", 61, 0},
    {"usr-sportster", 19, KW_INVISIBLE},
    {"usr-xj1560-x2", 61, KW_INVISIBLE},
    {"usrobotics", 19, 0},
    {"v25bis", 4, KW_INVISIBLE},
    {"ventel", 14, 0},
    {"zoltrix", 35, 0},
    {"zoom", 36, 0},
    {"zyxel", 37, 0},
};
// The array bound is NMDMKW, not the number of entries written, so the constant must change with
// the list. One entry too many does not compile; one too few leaves a last entry with a null name
// and value 0, which a search by name would have to survive.
int nmdmkw = NMDMKW;
int userdefmdm = USERDEFMDM;

// ---- SET MODEM CAPABILITIES keywords ----
const kwentry mdmcaptab[] = {
    {"at-commands", CKD_AT, 0},
    {"compression", CKD_DC, 0},
    {"dc", CKD_DC, KW_INVISIBLE},
    {"ec", CKD_EC, KW_INVISIBLE},
    {"error-correction", CKD_EC, 0},
    {"hardware-flow", CKD_HW, 0},
    {"hwfc", CKD_HW, KW_INVISIBLE},
    {"itu", CKD_V25, KW_INVISIBLE},
    {"xamber-spoof", CKD_KS, 0},
    {"xs", CKD_KS, KW_INVISIBLE},
    {"sb", CKD_SB, KW_INVISIBLE},
    {"software-flow", CKD_SW, 0},
    {"speed-buffering", CKD_SB, 0},
    {"swfc", CKD_SW, KW_INVISIBLE},
    {"tb", CKD_TB, KW_INVISIBLE},
    {"telebit", CKD_TB, 0},
    {"v25bis-commands", CKD_V25, 0},
};
// The array takes its length from its entries, so the count is worked out here and a new keyword
// needs no second change. It counts keywords, not capabilities: "compression" and "dc" are two
// entries for the one bit CKD_DC.
const int nmdmcaptab = (int)(sizeof mdmcaptab / sizeof mdmcaptab[0]);
