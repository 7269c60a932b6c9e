// The modem table against its description: every field of the 69 records
// and the 113 modem-type keywords in order. The expectations are written out
// here from the description of the table, column by column and rule by rule,
// not taken from the table's own data.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "connect/connect.h"

namespace {

// The main columns: type, name, visible keywords, dial_time, pause_chars,
// pause_time, wake_str, dial_str, max_speed, capbits, getok.
struct MainRow {
  int type = 0;
  const char *name = nullptr;
  std::vector<const char *> visible = {};
  int dial_time = 0;
  const char *pause_chars = nullptr;
  int pause_time = 0;
  const char *wake_str = nullptr, *dial_str = nullptr;
  long max_speed = 0;
  int capbits = 0;
  bool getok = false;
};
const std::vector<MainRow> mainrows = {
  {1, "AT&T Digital Terminal Data Module", {"att-dtdm"}, 20, "", 0, "", "%s\r", 0, 0, false},
  {2, "AT&T ISN Network", {"att-isn"}, 30, "", 0, "\r\r\r\r", "%s\r", 0, 0, false},
  {3, "AT&T switched-network modems", {"att-switched-net"}, 20, ",", 2, "+", "at%s\r", 0, 1, false},
  {4, "Any CCITT / ITU-T V.25bis conformant modem", {"itu-t-v25bis"}, 40, ",:", 10, "", "CRN%s\r", 0, 2, false},
  {5, "Cermetek Info-Mate 212 A", {"cermetek"}, 20, "BbPpTt", 0, "  XY\x0eR\r", "\x0e" "D '%s'\r", 1200, 0, false},
  {6, "Digital DF03-AC", {"df03-ac"}, 27, "=", 15, "\x01\x02", "%s", 0, 0, false},
  {7, "Digital DF-100", {"df100-series"}, 30, "=", 15, "\x01", "%s#", 0, 0, false},
  {8, "Digital DF-200", {"df200-series"}, 30, "=W", 15, "\x02", "   d %s\r", 0, 0, false},
  {9, "GeneralDataComm 212A/ED", {"gdc-212a/ed"}, 32, "%", 3, "\r\r", "T%s\r", 1200, 0, false},
  {10, "Hayes Smartmodem 2400 and compatibles", {"hayes-2400"}, 35, ",", 2, "ATQ0\r", "ATD%s\r", 2400, 1, true},
  {11, "Penril modem", {"penril"}, 50, "", 0, "\r\r", "%s\r", 0, 0, false},
  {12, "Racal Vadic VA4492E", {"racalvadic"}, 35, "Kk", 5, "\x05\r", "%s\r", 0, 0, false},
  {13, "Unknown", {"unknown"}, 30, "", 0, "", "%s\r", 0, 0, false},
  {14, "Ven-Tel", {"ventel"}, 20, "%", 5, "\r\r\r", "%s\r", 0, 0, false},
  {15, "Concord Condor CDS 220 2400b", {"concord"}, 35, ",", 2, "\r\r", "<D M%s\r>", 2400, 0, false},
  {16, "(dummy)", {"att-7300"}, 30, "", 0, "", "%s\r", 0, 0, false},
  {17, "IBM/Siemens/Rolm CBX Data Communications Module", {"rolm-dcm"}, 60, "", 0, "\r\r", "CALL %s\r", 19200, 0, false},
  {18, "Microcom MNP modems in SX command mode", {"microcom-sx-mode"}, 35, ",!@", 3, "SE0;S1P4;SBRK5\r", "D%s\r", 0, 252, true},
  {19, "US Robotics Courier or Sportster", {"usrobotics"}, 35, ",", 2, "ATQ0X4&A3&N0&Y3S14=0\r", "ATD%s\r", 115200, 125, true},
  {20, "Telebit TrailBlazer, T1000, T1500, T2000, T2500", {"old-telebit"}, 60, ",", 2, "\x11" "AAAAATQ0X1&S1S12=50S50=0S54=3\r", "ATD%s\r", 19200, 509, true},
  {21, "Digitel DT-22 CCITT dialer", {"digitel-dt22"}, 40, ",:", 10, "HUP\r", "CRN%s\r", 0, 2, true},
  {22, "Hayes Smartmodem 1200 and compatibles", {"hayes-1200"}, 35, ",", 2, "ATQ0\r", "ATD%s\r", 1200, 1, true},
  {23, "Hayes Ultra/Optima/Accura 96/144/288", {}, 35, ",", 2, "ATQ0X4N1Y0S37=0S82=128\r", "ATD%s\r", 115200, 125, true},
  {24, "Hayes Accura", {"hayes-high-speed"}, 35, ",", 2, "ATQ0X4N1Y0S37=0\r", "ATD%s\r", 115200, 125, true},
  {25, "Practical Peripherals V.22bis or higher with V.42 and V.42bis", {"ppi"}, 35, ",", 2, "ATQ0X4N1Y0S37=0\r", "ATD%s\r", 115200, 125, true},
  {26, "AT&T / Paradyne DataPort V.32 or higher", {"att-dataport"}, 35, ",", 2, "ATQ0E1X6&Q0S78=0\r", "ATD%s\r", 57600, 125, true},
  {27, "BOCA 14.4 Faxmodem", {"boca"}, 35, ",", 2, "ATQ0E1F1N1W1\\K5S37=11S82=128S95=47X4\r", "ATD%s\r", 57600, 125, true},
  {28, "Motorola FasTalk II or Lifestyle", {"motorola-fastalk", "motorola-lifestyle"}, 35, ",", 2, "ATQ0E1X4\\K5\\V1\r", "ATD%s\r", 57600, 125, true},
  {29, nullptr},
  {30, nullptr},
  {31, "Intel High-Speed Faxmodem", {"intel"}, 35, ",", 2, "ATQ0E1Y0X4\\K1\\V2S25=50\r", "ATD%s\r", 57600, 125, true},
  {32, "Microcom DeskPorte FAST 28.8", {"microcom-at-mode"}, 35, ",", 2, "ATQ0X4F0\\K5\r", "ATD%s\r", 115200, 125, true},
  {33, "Multitech MT1432 or MT2834 Series", {"multitech"}, 35, ",", 2, "ATQ0E1X4&E8&Q0%E1\r", "ATD%s\r", 57600, 125, true},
  {34, "SupraFAXModem 144 or 288", {"suprafaxmodem"}, 35, ",", 2, "ATQ0E1N1W0X4Y0\\K5S82=128\r", "ATD%s\r", 57600, 125, true},
  {35, "Zoltrix V.32bis and V.34 modems with Rockwell ACI chipset", {"zoltrix"}, 35, ",", 2, "ATQ0E1F0W1X4Y0\\K5S82=128S95=41\r", "ATD%s\r", 57600, 125, true},
  {36, "Zoom Telephonics V.32bis", {"zoom"}, 35, ",", 2, "ATQ0E1N1W1X4S82=128S95=47\r", "ATD%s\r", 57600, 125, true},
  {37, "ZyXEL U-Series V.32bis or higher", {"zyxel"}, 35, ",", 2, "ATQ0E1&N0X5&Y1\r", "ATD%s\r", 57600, 125, true},
  {38, "(dummy)", {}, 30, "", 0, "", "%s\r", 0, 0, false},
  {39, "Telebit T1600, T3000, QBlazer, WorldBlazer, etc.", {"telebit"}, 60, ",", 2, "\x11" "AAAAATQ0X2S12=50S50=0S61=0S63=0\r", "ATD%s\r", 38400, 509, true},
  {40, "MaxTech XM288EA or GVC FAXModem", {"maxtech"}, 35, ",", 2, "ATQ0E1X4Y0&L0&M0\\K5\r", "ATD%s\r", 115200, 125, true},
  {41, "(dummy)", {"user-defined"}, 30, "", 0, "", "%s\r", 0, 0, false},
  {42, "Generic Rockwell V.32 modem", {"rockwell-v32"}, 35, ",", 2, "ATQ0X4W1Y0%E2\\K5+FCLASS=0N1S37=0\r", "ATD%s\r", 57600, 125, true},
  {43, "Generic Rockwell V.32bis modem", {"rockwell-v32bis"}, 35, ",", 2, "ATQ0X4W1Y0%E2\\K5+FCLASS=0N1S37=0\r", "ATD%s\r", 57600, 125, true},
  {44, "Generic Rockwell V.34 modem", {"rockwell-v34"}, 35, ",", 2, "ATQ0X4W1Y0%E2\\K5+FCLASS=0+MS=11,1\r", "ATD%s\r", 115200, 125, true},
  {45, "IBM Mwave Adapter", {"mwave"}, 35, ",", 2, "ATQ0X4Y0&M0&Q0&N1&S0\\K3\\T0%E2S28=0\r", "ATD%s\r", 57600, 61, true},
  {46, "Gateway 2000 Telepath II 28.8", {"gateway-telepath"}, 35, ",", 2, "ATQ0X4&N0&Y1#CLS=0S13=0S15=0S19=0\r", "ATD%s\r", 57600, 125, true},
  {47, "ELSA MicroLink 14.4, 28.8, 33.6 or 56K", {"microlink"}, 35, ",", 2, "ATQ0X4\\K5\r", "ATD%s\r", 57600, 125, true},
  {48, "Cardinal MVP288X Series", {"cardinal"}, 35, ",", 2, "ATQ0X4W1Y0%E2\\K5+FCLASS=0+MS=11,1\r", "ATD%s\r", 115200, 125, true},
  {49, "Generic high-speed AT command set", {"generic-high-speed"}, 35, ",", 2, "AT&F\r", "ATD%s\r", 57600, 61, true},
  {50, "Megahertz X-Jack XJ3144 / CC6144", {"megahertz-xjack-33.6"}, 35, ",", 2, "ATQ0X4N1\\K5\r", "ATD%s\r", 57600, 125, true},
  {51, "QuickComm Spirit II", {"spirit-ii"}, 35, ",", 2, "AT&F\r", "ATD%s\r", 57600, 125, true},
  {52, "Motorola Montana", {"motorola-montana"}, 35, ",", 2, "ATQ0E1X4\\K5\\V1\r", "ATD%s\r", 57600, 125, true},
  {53, "Compaq Data+Fax Modem", {"compaq"}, 35, ",", 2, "ATQ0E1X4\r", "ATD%s\r", 115200, 125, true},
  {54, "Fujitsu Fax/Modem Adapter", {"fujitsu"}, 35, ",", 2, "ATQ0E1X4\\K5\\N3\r", "ATD%s\r", 115200, 125, true},
  {55, "Megahertz AT&T V.34", {"megahertz-att-v34"}, 35, ",", 2, "ATQ0X4N1\\K5\r", "ATD%s\r", 115200, 125, true},
  {56, "Diamond SupraSonic 288V+", {"suprasonic"}, 35, ",", 2, "ATQ0E1N1W0X4Y0\r", "ATD%s\r", 115200, 125, true},
  {57, "Best Data Fax Modem", {"bestdata"}, 35, ",", 2, "ATQ0E1N1W0X4Y0\r", "ATD%s\r", 57600, 125, true},
  {58, "AT&T Secure Data STU III Model 1900", {"att-1900-stu-iii"}, 35, ",", 2, "ATQ0E1X4\r", "ATD%s\r", 9600, 37, true},
  {59, "AT&T Secure Data STU III Model 1910", {"att-1910-stu-iii"}, 35, ",", 2, "ATQ0E1X4\r", "ATD%s\r", 9600, 61, true},
  {60, "AT&T KeepinTouch V.32bis Card Modem", {"att-keepintouch"}, 35, ",", 2, "ATQ0E1X4\\K5\r", "ATD%s\r", 57600, 125, true},
  {61, "US Robotics / Megahertz CC/XJ-CC1560 X2", {"3com-usr-megahertz-56k", "megahertz-xjack-56k", "usr-megahertz-56k"}, 35, ",", 2, "ATQ0X4&A3&B2&N0\r", "ATD%s\r", 115200, 125, true},
  {62, "Rolm 244PC or 600 Series with AT Command Set", {"rolm-244pc", "rolm-600-series"}, 35, ",", 2, "ATQ0\r", "ATDT%s\r", 19200, 1, true},
  {63, "Atlas / Newcom 33600ixfC Data/Fax Modem", {"atlas-newcom-33600ifxC"}, 35, ",", 2, "ATZ0&FQ0V1\r", "ATD%s\r", 115200, 125, true},
  {64, "Motorola Codex 326X Series", {"motorola-codex"}, 35, ",", 2, "ATZQ0E1V1X4Y0*DE22*MM0&C1&M0\r", "ATD%s\r", 115200, 125, true},
  {65, "Multitech MT5634ZPX", {"mt5634zpx"}, 35, ",", 2, "ATQ0E1X4&Q0\r", "ATD%s\r", 115200, 125, true},
  {66, "ELSA MicroLink 56K V.250", {"microlink-v250"}, 35, ",", 2, "ATQ0X4\r", "ATD%s\r", 57600, 125, true},
  {67, "Any ITU-T V.25ter/V.250 conformant modem", {"itu-t-v25ter/v250"}, 35, ",", 2, "ATQ0X4\r", "ATD%s\r", 57600, 125, true},
  {68, "Generic Rockwell V.90 56K modem", {"rockwell-v90"}, 35, ",", 2, "AT&F0Q0W1%E2\\K5+FCLASS=0N1S0=0S37=0\\V1\r", "ATD%s\r", 115200, 125, true},
  {69, "Diamond Supra Express V.90", {"supra-express-v90"}, 35, ",", 2, "ATQ0E1W0X4\\K5\r", "ATD%s\r", 230400, 125, true},
};

// Flow control, error correction and compression, by type.
struct FlowRow {
  int type;
  const char *hw, *sw, *no, *econ, *ecoff, *dcon, *dcoff;
};
const FlowRow flowrows[] = {
  {18, "SF13\r", "SF11\r", "SF10\r", "BAOFF;SMAUT\r", "BAON;SMDIR\r", "COMP1\r", "COMP0\r"},
  {19, "AT&H1&R2&I0\r", "AT&H2&R1&I2\r", "AT&H0&R1&I0\r", "AT&M4&B1\r", "AT&M0\r", "AT&K1\r", "AT&K0\r"},
  {20, "ATS58=2S68=2\r", "ATS58=3S68=3S69=0\r", "ATS58=0S68=0\r", "ATS66=1S95=2\r", "ATS95=0\r", "ATS110=1S96=1\r", "ATS110=0S96=0\r"},
  {23, "AT&K3\r", "AT&K4\r", "AT&K0\r", "AT&Q5S36=7S48=7\r", "AT&Q0\r", "ATS46=2\r", "ATS46=0\r"},
  {24, "AT&K3\r", "AT&K4\r", "AT&K0\r", "AT&Q5S36=7S48=7\r", "AT&Q0\r", "ATS46=2\r", "ATS46=0\r"},
  {25, "AT&K3\r", "AT&K4\r", "AT&K0\r", "AT&Q5S36=7S48=7\r", "AT&Q0S36=0S48=128\r", "ATS46=2\r", "ATS46=0\r"},
  {26, "AT\\Q3\r", "AT\\Q1\\X0\r", "AT\\Q0\r", "AT\\N7\r", "AT\\N0\r", "AT%C1\r", "AT%C0\r"},
  {27, "AT&K3\r", "AT&K4\r", "AT&K0\r", "AT\\N3S36=7S48=7\r", "AT\\N1\r", "ATS46=138\r", "ATS46=136\r"},
  {28, "AT\\Q3\r", "AT\\Q1\r", "AT\\Q0\r", "AT\\N6\r", "AT\\N1\r", "AT%C1\r", "AT%C0\r"},
  {31, "AT\\G1\\Q3\r", "AT\\G1\\Q1\\X0\r", "AT\\G0\r", "AT\\J0\\N3\"H3\r", "AT\\N1\r", "AT%C1\r", "AT%C0\r"},
  {32, "AT\\Q3\r", "AT\\Q1\r", "AT\\H0\\Q0\r", "AT\\N3\r", "AT\\N0\r", "AT%C3\r", "AT%C0\r"},
  {33, "AT&E4&E7&E8&E11&E13\r", "AT&E5&E6&E8&E11&E13\r", "AT&E3&E7&E8&E10&E12\r", "AT&E1\r", "AT#L0&E0\r", "AT&E15\r", "AT&E14\r"},
  {34, "AT&K3\r", "AT&K4\r", "AT&K0\r", "AT&Q5\\N3S48=7\r", "AT&Q0\\N1\r", "AT%C1S46=138\r", "AT%C0S46=136\r"},
  {35, "AT&K3\r", "AT&K4S32=17S33=19\r", "AT&K0\r", "AT\\N3\r", "AT\\N1\r", "ATS46=138%C3\r", "ATS46=136%C0\r"},
  {36, "AT&K3\r", "AT&K4\r", "AT&K0\r", "AT&Q5S36=7S48=7\r", "AT&Q0\r", "ATS46=138\r", "ATS46=136\r"},
  {37, "AT&H3\r", "AT&H4\r", "AT&H0\r", "AT&K3\r", "AT&K0\r", "AT&K4\r", "AT&K3\r"},
  {39, "ATS58=2S68=2\r", "ATS58=3S68=3\r", "ATS58=0S68=0\r", "ATS180=3\r", "ATS180=0\r", "ATS190=1\r", "ATS190=0\r"},
  {40, "AT\\Q3\r", "AT\\Q1\\X0\r", "AT\\Q0\r", "AT\\N6\r", "AT\\N0\r", "AT\\N6%C1\r", "AT\\N6%C0\r"},
  {42, "AT&K3\r", "AT&K4S32=17S33=19\r", "AT&K0\r", "AT&Q5\\N0\r", "AT&Q0\\N1\r", "AT%C1\r", "AT%C0\r"},
  {43, "AT&K3\r", "AT&K4S32=17S33=19\r", "AT&K0\r", "AT&Q5S36=7S48=7\\N3\r", "AT&Q0S48=128\\N1\r", "ATS46=138%C1\r", "ATS46=136%C0\r"},
  {44, "AT&K3\r", "AT&K4S32=17S33=19\r", "AT&K0\r", "AT&Q5S36=7S48=7\\N3\r", "AT&Q0S48=128\\N1\r", "ATS46=138%C1\r", "ATS46=136%C0\r"},
  {45, "AT\\Q3\r", "", "AT\\Q0\r", "AT\\N7\r", "AT\\N0\r", "AT%C1\"H3\r", "AT%C0\"H0\r"},
  {46, "AT&H1&R2\r", "AT&H2&I2S22=17S23=19\r", "AT&H0&I0&R1\r", "AT&M4&B1\r", "AT&M0\r", "AT&K1\r", "AT&K0\r"},
  {47, "AT\\Q3\r", "AT\\Q1\\X0\r", "AT\\Q0\r", "AT\\N3\r", "AT\\N0\r", "AT%C3\r", "AT%C0\r"},
  {48, "AT&K3\r", "AT&K4S32=17S33=19\r", "AT&K0\r", "AT&Q5S36=7S48=7\\N3\r", "AT&Q0S48=128\\N1\r", "ATS46=138%C1\r", "ATS46=136%C0\r"},
  {50, "AT&K3\r", "AT&K4\r", "AT&K0\r", "AT\\N3&Q5\r", "AT\\N1&Q0\r", "AT%C3\r", "AT%C0\r"},
  {51, "AT*F3\r", "AT*F2\r", "AT*F0\r", "AT*E6\r", "AT*E0\r", "AT*E9\r", "AT*E0\r"},
  {52, "AT\\Q3\r", "AT\\Q1\r", "AT\\Q0\r", "AT\\N4\r", "AT\\N1\r", "AT%C1\r", "AT%C0\r"},
  {53, "AT\\Q3\r", "AT\\Q1\r", "AT\\Q0\r", "AT\\N3\r", "AT\\N0\r", "AT%C1\r", "AT%C0\r"},
  {54, "AT&K3\\Q3\r", "AT&K4\\Q1\r", "AT&K0\\Q0\r", "AT\\N3\r", "AT\\N0\r", "AT%C1", "AT%C0"},
  {55, "AT&K3\r", "AT&K4\r", "AT&K0\r", "AT\\N3\r", "AT\\N0\r", "AT%C1\"H3\r", "AT%C0\"H0\r"},
  {56, "AT&K3\r", "AT&K4\r", "AT&K\r", "AT&Q5\\N3S48=7\r", "AT&Q0\\N1\r", "AT%C3S46=138\r", "AT%C0S46=136\r"},
  {57, "AT&K3\r", "AT&K4\r", "AT&K\r", "AT&Q6\\N3\r", "AT&Q0\\N1\r", "AT%C3\r", "AT%C0\r"},
  {60, "AT\\Q3\r", "AT\\Q1\\X0\r", "AT\\Q0\r", "AT\\N3-J1\r", "AT\\N1\r", "AT%C3\"H3\r", "AT%C0\"H0\r"},
  {61, "AT&H1&I0\r", "AT&H2&I2\r", "AT&H0&I0\r", "AT&M4\r", "AT&M0\r", "AT&K1\r", "AT&K0\r"},
  {63, "AT&K3\r", "AT&K4\r", "AT&K0\r", "AT\"H3\r", "AT\"H0\r", "AT%C1\r", "AT%C0\r"},
  {64, "AT*MF1*FL3\r", "AT*MF1*FL1\r", "AT*MF0*FL0\r", "AT*EC0*SM3*SC0\r", "AT*SM0\r", "AT*DC1\r", "AT*DC0\r"},
  {65, "AT&K3\r", "AT&K4\r", "AT&K0\r", "AT\\N3\r", "AT\\N1\r", "AT%C1\r", "AT%C0\r"},
  {66, "AT+IFC=2,2\r", "AT+IFC=1,1\r", "AT+IFC=0,0\r", "AT+ES=3,0\r", "AT+ES=1,0\r", "AT+DS=3,0,2048,32\r", "AT+DS=0,0\r"},
  {67, "AT+IFC=2,2\r", "AT+IFC=1,1\r", "AT+IFC=0,0\r", "AT+ES=3,0,2;+EB=1,0,30\r", "AT+ES=0\r", "AT+DS=3,0\r", "AT+DS=0,0\r"},
  {68, "AT&K3\r", "AT&K4S32=17S33=19\r", "AT&K0\r", "AT&Q5S36=7S48=7\\N3\r", "AT&Q0S48=128\\N1\r", "AT%C3\r", "ATS46=136%C0\r"},
  {69, "AT&K3\r", "AT&K4\r", "AT&K0\r", "AT\\N3\r", "AT\\N1\r", "AT%C2\r", "AT%C0\r"},
};

// The keywords in their order: name, type, flags.
const kwentry keywords[] = {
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
  {"att7300", 16, 1},
  {"attdtdm", 1, 1},
  {"attisn", 2, 1},
  {"attmodem", 3, 1},
  {"bestdata", 57, 0},
  {"boca", 27, 0},
  {"ccitt-v25bis", 4, 1},
  {"cardinal", 48, 0},
  {"cermetek", 5, 0},
  {"compaq", 53, 0},
  {"concord", 15, 0},
  {"courier", 19, 1},
  {"dataport", 26, 1},
  {"df03-ac", 6, 0},
  {"df100-series", 7, 0},
  {"df200-series", 8, 0},
  {"digitel-dt22", 21, 0},
  {"direct", 0, 1},
  {"fujitsu", 54, 0},
  {"gateway-telepath", 46, 0},
  {"gdc-212a/ed", 9, 0},
  {"ge", 49, 3},
  {"gen", 49, 3},
  {"gendatacomm", 9, 1},
  {"generic-high-speed", 49, 0},
  {"h", 10, 3},
  {"ha", 10, 3},
  {"hay", 10, 3},
  {"haye", 10, 3},
  {"hayes", 10, 3},
  {"hayes-1200", 22, 0},
  {"hayes-2400", 10, 0},
  {"hayes-high-speed", 24, 0},
  {"hayes-accura", 24, 1},
  {"hayes-optima", 24, 1},
  {"hayes-ultra", 23, 1},
  {"hst-courier", 19, 1},
  {"intel", 31, 0},
  {"itu-t-v250", 67, 1},
  {"itu-t-v25ter/v250", 67, 0},
  {"itu-t-v25bis", 4, 0},
  {"maxtech", 40, 0},
  {"megahertz-att-v34", 55, 0},
  {"megahertz-xjack", 50, 3},
  {"megahertz-xjack-33.6", 50, 0},
  {"megahertz-xjack-56k", 61, 0},
  {"mi", 18, 3},
  {"mic", 18, 3},
  {"micr", 18, 3},
  {"micro", 18, 3},
  {"microc", 18, 3},
  {"microco", 18, 3},
  {"microcom", 18, 3},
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
  {"rolm", 17, 3},
  {"rolm-244pc", 62, 0},
  {"rolm-600-series", 62, 0},
  {"rolm-dcm", 17, 0},
  {"spirit-ii", 51, 0},
  {"sportster", 19, 1},
  {"sup", 34, 3},
  {"supr", 34, 3},
  {"supra", 34, 3},
  {"supra-express-v90", 69, 0},
  {"suprafaxmodem", 34, 0},
  {"suprasonic", 56, 0},
  {"te", 39, 3},
  {"tel", 39, 3},
  {"telebit", 39, 0},
  {"telepath", 46, 1},
  {"unknown", 13, 0},
  {"user-defined", 41, 0},
  {"usr", 19, 3},
  {"usr-212a", 10, 1},
  {"usr-courier", 19, 1},
  {"usr-megahertz-56k", 61, 0},
  {"usr-sportster", 19, 1},
  {"usr-xj1560-x2", 61, 1},
  {"usrobotics", 19, 0},
  {"v25bis", 4, 1},
  {"ventel", 14, 0},
  {"zoltrix", 35, 0},
  {"zoom", 36, 0},
  {"zyxel", 37, 0},
};

// One record as the description builds it, every string as text ("" for
// nothing to send).
struct Want {
  std::string s[33];
  int n[8] = {};
};

// Field indices: the strings, then the numbers.
enum {
  S_NAME, S_PULSE, S_TONE, S_PAUSECH, S_WAKE, S_WPROMPT, S_DMODE, S_DPROMPT, S_DIAL, S_HUP, S_HWFC, S_SWFC, S_NOFC, S_ECON,
  S_ECOFF, S_DCON, S_DCOFF, S_AAON, S_AAOFF, S_SBON, S_SBOFF, S_SPON, S_SPOFF, S_VOL1, S_VOL2, S_VOL3, S_IGNDT, S_INI2
};
enum { N_DTIME, N_PTIME, N_WRATE, N_DRATE, N_ETIME, N_ECHAR, N_CAPS, N_GETOK };

bool in(int t, std::initializer_list<int> l) {
  for (int x : l)
    if (x == t) return true;
  return false;
}

Want expected(const MainRow &r) {
  Want w;
  const int t = r.type;
  w.s[S_NAME] = r.name;
  w.s[S_PAUSECH] = r.pause_chars;
  w.s[S_WAKE] = r.wake_str;
  w.s[S_DIAL] = r.dial_str;
  w.n[N_DTIME] = r.dial_time;
  w.n[N_PTIME] = r.pause_time;
  w.n[N_CAPS] = r.capbits;
  w.n[N_GETOK] = r.getok;
  // What the AT records share, then where they differ.
  bool at = t == 10 || t == 19 || t == 20 || (t >= 22 && t <= 28) || (t >= 31 && t <= 37) ||
            t == 39 || t == 40 || (t >= 42 && t <= 69);
  if (at) {
    w.s[S_PULSE] = "ATP\r";
    w.s[S_TONE] = "ATT\r";
    w.s[S_WPROMPT] = "OK\r";
    w.n[N_ETIME] = 1100;
    w.n[N_ECHAR] = 43;
    w.s[S_HUP] = "ATQ0H0\r";
    w.s[S_AAON] = "ATS0=1\r";
    w.s[S_AAOFF] = "ATS0=0\r";
    w.s[S_SPON] = "ATM1\r";
    w.s[S_SPOFF] = "ATM0\r";
    w.s[S_VOL1] = "ATL1\r";
    w.s[S_VOL2] = "ATL2\r";
    w.s[S_VOL3] = "ATL3\r";
    w.s[S_IGNDT] = "ATX3\r";
    if (t == 20 || t == 39) {
      w.n[N_WRATE] = 100;
      w.n[N_DRATE] = 80;
    }
    if (t == 22) w.s[S_IGNDT] = "";
    if (t == 31) {
      w.s[S_DMODE] = "ATB1+FCLASS=0\r";
      w.s[S_DPROMPT] = "OK\r";
    }
    if (in(t, {34, 56, 69})) {
      w.s[S_SPOFF] = "ATM\r";
      w.s[S_VOL1] = "ATL\r";
    }
    if (in(t, {47, 49, 50, 51, 55})) w.s[S_HUP] = "ATQ0H\r";
    if (t == 51) w.s[S_AAON] = "ATS0=2\r";
    if (t == 53) w.s[S_VOL1] = "ATL0\r";
    if (in(t, {58, 59, 62})) {
      for (int f : {S_PULSE, S_TONE, S_SPON, S_SPOFF, S_VOL1, S_VOL2, S_VOL3, S_IGNDT}) w.s[f] = "";
    }
    if (t == 60) w.s[S_VOL1] = w.s[S_VOL2] = w.s[S_VOL3] = "";
    if (t == 64) {
      w.s[S_AAON] = "AT*AA5S0=1\r";
      w.s[S_AAOFF] = "AT*AA5S0=0\r";
      w.s[S_IGNDT] = "ATX3*BD2\r";
    }
  }
  if (in(t, {28, 32, 33, 35, 47, 52, 53, 54, 55, 57, 60, 61, 63, 64, 65})) {
    w.s[S_SBON] = "AT\\J0\r";
    w.s[S_SBOFF] = "AT\\J1\r";
  }
  for (const FlowRow &f : flowrows)
    if (f.type == t) {
      w.s[S_HWFC] = f.hw;
      w.s[S_SWFC] = f.sw;
      w.s[S_NOFC] = f.no;
      w.s[S_ECON] = f.econ;
      w.s[S_ECOFF] = f.ecoff;
      w.s[S_DCON] = f.dcon;
      w.s[S_DCOFF] = f.dcoff;
    }
  switch (t) {
    case 18:
      w.s[S_PULSE] = "DP\r";
      w.s[S_TONE] = "DT\r";
      w.n[N_WRATE] = 100;
      w.s[S_WPROMPT] = "!";
      w.s[S_AAON] = "AA";
      w.s[S_SPON] = "SA2";
      w.s[S_SPOFF] = "SA0";
      break;
    case 4:
    case 21:
      w.n[N_WRATE] = 200;
      w.s[S_WPROMPT] = "VAL";
      w.n[N_DRATE] = 200;
      w.s[S_AAON] = "CIC\r";
      w.s[S_AAOFF] = "DIC\r";
      if (t == 21) {
        w.s[S_WAKE] = w.s[S_HUP] = "HUP\r";
        w.n[N_ETIME] = 1100;
        w.n[N_ECHAR] = 43;
      }
      break;
    case 9: w.n[N_WRATE] = 500; w.s[S_WPROMPT] = "$"; w.s[S_DMODE] = "D\r"; w.s[S_DPROMPT] = ":"; break;
    case 11: w.n[N_WRATE] = 300; w.s[S_WPROMPT] = ">"; w.s[S_DMODE] = "k\r"; w.s[S_DPROMPT] = ":"; break;
    case 12:
      w.n[N_WRATE] = 50;
      w.s[S_WPROMPT] = "*";
      w.s[S_DMODE] = "D\r";
      w.s[S_DPROMPT] = "?";
      w.n[N_ETIME] = 1100;
      w.n[N_ECHAR] = 5;
      w.s[S_HUP] = "\x03\x04";
      break;
    case 14:
      w.n[N_WRATE] = 300;
      w.s[S_WPROMPT] = "$";
      w.s[S_DMODE] = "K\r";
      w.s[S_DPROMPT] = "Number to call: ";
      break;
    case 15: w.n[N_WRATE] = 20; w.s[S_WPROMPT] = "CDS >"; break;
    case 17: w.n[N_WRATE] = 50; w.s[S_WPROMPT] = "MODIFY?"; break;
    case 2: w.n[N_WRATE] = 900; w.s[S_WPROMPT] = "DIAL"; break;
    case 5: w.n[N_WRATE] = 200; w.n[N_DRATE] = 200; break;
  }
  return w;
}

std::string str(const char *s) { return s ? s : ""; }

Want actual(const MDMINF *p) {
  Want w;
  const char *const f[] = {p->name,      p->pulse,      p->tone,       p->pause_chars, p->wake_str,
                           p->wake_prompt, p->dmode_str, p->dmode_prompt, p->dial_str,  p->hup_str,
                           p->hwfc_str,  p->swfc_str,   p->nofc_str,   p->ec_on_str,   p->ec_off_str,
                           p->dc_on_str, p->dc_off_str, p->aa_on_str,  p->aa_off_str,  p->sb_on_str,
                           p->sb_off_str, p->sp_on_str, p->sp_off_str, p->vol1_str,    p->vol2_str,
                           p->vol3_str,  p->ignoredt,   p->ini2};
  for (int i = 0; i <= S_INI2; i++) w.s[i] = str(f[i]);
  w.n[N_DTIME] = p->dial_time;
  w.n[N_PTIME] = p->pause_time;
  w.n[N_WRATE] = p->wake_rate;
  w.n[N_DRATE] = p->dial_rate;
  w.n[N_ETIME] = p->esc_time;
  w.n[N_ECHAR] = p->esc_char;
  w.n[N_CAPS] = p->capbits;
  w.n[N_GETOK] = p->xx_ok == getok;
  return w;
}

const char *const fieldnames[] = {
    "name", "pulse", "tone", "pause_chars", "wake_str", "wake_prompt", "dmode_str", "dmode_prompt",
    "dial_str", "hup_str", "hwfc_str", "swfc_str", "nofc_str", "ec_on_str", "ec_off_str",
    "dc_on_str", "dc_off_str", "aa_on_str", "aa_off_str", "sb_on_str", "sb_off_str", "sp_on_str",
    "sp_off_str", "vol1_str", "vol2_str", "vol3_str", "ignoredt", "ini2"};
const char *const numnames[] = {"dial_time", "pause_time", "wake_rate", "dial_rate",
                                "esc_time",  "esc_char",   "capbits",   "xx_ok"};

}  // namespace

TEST(ModemTable, EveryFieldOfEveryRecord) {
  ASSERT_EQ(mainrows.size(), 69u);
  for (const MainRow &r : mainrows) {
    const MDMINF *p = mdmrecord(r.type);
    if (!r.name) {
      EXPECT_EQ(p, nullptr) << "type " << r.type;
      continue;
    }
    ASSERT_NE(p, nullptr) << "type " << r.type;
    Want want = expected(r), got = actual(p);
    for (int i = 0; i <= S_INI2; i++)
      EXPECT_EQ(got.s[i], want.s[i]) << "type " << r.type << " " << fieldnames[i];
    for (int i = 0; i <= N_GETOK; i++)
      EXPECT_EQ(got.n[i], want.n[i]) << "type " << r.type << " " << numnames[i];
    EXPECT_EQ(p->max_speed, r.max_speed) << "type " << r.type;
  }
  // One "(dummy)" record for 16, 38 and 41; nothing for 0 or past 69.
  EXPECT_EQ(mdmrecord(16), mdmrecord(38));
  EXPECT_EQ(mdmrecord(16), mdmrecord(41));
  EXPECT_EQ(mdmrecord(0), nullptr);
  EXPECT_EQ(mdmrecord(70), nullptr);
  EXPECT_EQ(userdefmdm, 41);
}

TEST(ModemTable, KeywordsInTheirOrder) {
  const int n = (int)(sizeof keywords / sizeof keywords[0]);
  ASSERT_EQ(n, 113);
  ASSERT_EQ(nmdmkw, 113);
  for (int i = 0; i < n; i++) {
    EXPECT_STREQ(mdmkwtab[i].kwname, keywords[i].kwname) << i;
    EXPECT_EQ(mdmkwtab[i].kwvalue, keywords[i].kwvalue) << keywords[i].kwname;
    EXPECT_EQ(mdmkwtab[i].flgs, keywords[i].flgs) << keywords[i].kwname;
  }
  // The visible keywords of each type are those of the main table.
  for (const MainRow &r : mainrows) {
    std::set<std::string> want(r.visible.begin(), r.visible.end()), got;
    for (int i = 0; i < n; i++)
      if (mdmkwtab[i].kwvalue == r.type && mdmkwtab[i].flgs == 0) got.insert(mdmkwtab[i].kwname);
    if (r.type == 13) want = {"unknown"};
    EXPECT_EQ(got, want) << "type " << r.type;
  }
  // The abbreviations resolve in spite of the longer keywords after them.
  int idx;
  EXPECT_EQ(kwlookup(mdmkwtab, "hayes", nmdmkw, &idx), 10);
  EXPECT_EQ(kwlookup(mdmkwtab, "h", nmdmkw, &idx), 10);
  EXPECT_EQ(kwlookup(mdmkwtab, "microcom", nmdmkw, &idx), 18);
  EXPECT_EQ(kwlookup(mdmkwtab, "megahertz-xjack", nmdmkw, &idx), 50);
  EXPECT_EQ(kwlookup(mdmkwtab, "supra", nmdmkw, &idx), 34);
  EXPECT_EQ(kwlookup(mdmkwtab, "te", nmdmkw, &idx), 39);
}
