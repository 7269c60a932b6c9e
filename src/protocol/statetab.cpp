// The protocol state table: for each of the 17 states, the action for each
// input character (column = character - 32). The rows are written below as
// rules, one per state: the start letters shared by every row, then per
// state the actions for 'E', 'q' and every other character from 33 to 127,
// and the further letters with their own actions. The 17 x 96 byte table of
// action numbers is built from these rules at compile time.
#include "protocol/engine.h"
#include <array>

namespace {

// One input letter and the action it takes.
struct psmove {
  char input;
  unsigned char act;
};

// Start letters: the same action in every state.
constexpr psmove startletters[] = {
  {'a', PA_START_ABORT}, {'c', PA_START_HOSTREQ}, {'g', PA_START_GENERICREQ},
  {'h', PA_START_RETRIEVE}, {'j', PA_START_REGET}, {'k', PA_START_PROTOREQ}, {'o', PA_START_OGET},
  {'r', PA_START_GET}, {'s', PA_START_SEND}, {'v', PA_START_RECEIVE}, {'x', PA_START_SERVER},
};

enum { PS_MAXMOVES = 17 };  // the most further letters a state has (generic)

struct psrule {
  int state;
  unsigned char on_E, on_q;
  unsigned char other;          // every other character 33..127
  psmove further[PS_MAXMOVES];  // up to the first empty one
};

constexpr psrule psrules[ST_COUNT] = {
  {ST_NONE, PA_ANY_ERRORPKT, PA_ANY_QUIT, PA_ANY_UNEXPECTED, {}},
  {ST_IPKT, PA_RCV_IPKTERROR, PA_ANY_QUIT, PA_ANY_UNEXPECTED,
   {{'Y', PA_RCV_IPKTACK}}},
  {ST_RFILE, PA_ANY_ERRORPKT, PA_ANY_QUIT, PA_ANY_UNEXPECTED,
   {{'B', PA_RCV_EOTPKT}, {'F', PA_RCV_FILEHDR}, {'X', PA_RCV_TEXTHDR}}},
  {ST_RATTR, PA_ANY_ERRORPKT, PA_ANY_QUIT, PA_ANY_UNEXPECTED,
   {{'A', PA_RCV_ATTRPKT}, {'D', PA_RCV_FIRSTDATA}, {'Z', PA_RCV_EMPTYFILE}}},
  {ST_RDATA, PA_ANY_ERRORPKT, PA_RCV_QUIT, PA_ANY_UNEXPECTED,
   {{'D', PA_RCV_DATAPKT}, {'Z', PA_RCV_EOFPKT}}},
  {ST_SSINIT, PA_ANY_ERRORPKT, PA_ANY_QUIT, PA_ANY_UNEXPECTED,
   {{'C', PA_SND_CROSSED_C}, {'G', PA_SND_CROSSED_G}, {'R', PA_SND_CROSSED_R},
    {'Y', PA_SND_SINITACK}}},
  {ST_SSFILE, PA_ANY_ERRORPKT, PA_ANY_QUIT, PA_ANY_UNEXPECTED,
   {{'Y', PA_SND_FILEACK}}},
  {ST_SSATTR, PA_ANY_ERRORPKT, PA_ANY_QUIT, PA_ANY_UNEXPECTED,
   {{'Y', PA_SND_ATTRACK}}},
  {ST_SSDATA, PA_ANY_ERRORPKT, PA_SND_QUIT, PA_ANY_UNEXPECTED,
   {{'Y', PA_SND_DATAACK}}},
  {ST_SSEOF, PA_ANY_ERRORPKT, PA_ANY_QUIT, PA_ANY_UNEXPECTED,
   {{'Y', PA_SND_EOFACK}}},
  {ST_SSEOT, PA_ANY_ERRORPKT, PA_ANY_QUIT, PA_ANY_UNEXPECTED,
   {{'Y', PA_SND_EOTACK}}},
  {ST_SERVE, PA_SRV_UNKNOWN, PA_SRV_QUIT, PA_SRV_UNKNOWN,
   {{'C', PA_SRV_HOST}, {'G', PA_SRV_GENERIC}, {'H', PA_SRV_GETDELETE}, {'I', PA_RCV_IPKT},
    {'J', PA_SRV_GETRECOVER}, {'N', PA_SRV_NAK}, {'O', PA_SRV_OPKT}, {'R', PA_SRV_GET},
    {'S', PA_RCV_SINITPKT}, {'V', PA_SRV_GETRECURSIVE}, {'W', PA_SRV_GETRECDELETE}}},
  {ST_GENERIC, PA_GEN_DELETE, PA_GEN_QUIT, PA_GEN_UNKNOWN,
   {{'A', PA_GEN_PWD}, {'C', PA_GEN_CD}, {'D', PA_GEN_DIRECTORY}, {'F', PA_GEN_FINISH},
    {'H', PA_GEN_HELP}, {'I', PA_GEN_LOGIN}, {'K', PA_GEN_COPY}, {'L', PA_GEN_BYE},
    {'R', PA_GEN_RENAME}, {'S', PA_GEN_SET}, {'T', PA_GEN_TYPE}, {'U', PA_GEN_SPACE},
    {'V', PA_GEN_QUERY}, {'W', PA_GEN_WHO}, {'X', PA_GEN_EXIT}, {'d', PA_GEN_RMDIR},
    {'m', PA_GEN_MKDIR}}},
  {ST_GET, PA_ANY_ERRORPKT, PA_ANY_QUIT, PA_ANY_UNEXPECTED,
   {{'I', PA_RCV_IPKT}, {'S', PA_RCV_SINITPKT}, {'Y', PA_RCV_GETACK}}},
  {ST_RGEN, PA_ANY_ERRORPKT, PA_REQ_QUIT, PA_ANY_UNEXPECTED,
   {{'F', PA_RCV_FILEHDR}, {'S', PA_RCV_SINITPKT}, {'X', PA_RCV_TEXTHDR}, {'Y', PA_REQ_SHORTREPLY}}},
  {ST_SSOPKT, PA_ANY_ERRORPKT, PA_ANY_QUIT, PA_ANY_UNEXPECTED,
   {{'Y', PA_RCV_OPKTACK}}},
  {ST_ROPKT, PA_ANY_ERRORPKT, PA_ANY_QUIT, PA_ANY_UNEXPECTED,
   {{'O', PA_SRV_OPKTMORE}, {'S', PA_RCV_SINITPKT}}},
};

// Applies the moves to one row, up to the first empty one.
constexpr void applymoves(std::array<unsigned char, PS_NCOLS> &row, const psmove *m, int n) {
  for (int i = 0; i < n && m[i].input; i++) row[(unsigned char)m[i].input - 32] = m[i].act;
}

constexpr std::array<std::array<unsigned char, PS_NCOLS>, ST_COUNT> buildtab() {
  std::array<std::array<unsigned char, PS_NCOLS>, ST_COUNT> t{};
  for (int s = 0; s < ST_COUNT; s++) {
    const psrule &r = psrules[s];
    auto &row = t[r.state];
    // Column 0 (blank and out-of-range inputs): no action.
    row[0] = r.state == ST_ROPKT ? 0 : 255;
    for (int col = 1; col < PS_NCOLS; col++) row[col] = r.other;
    row['E' - 32] = r.on_E;
    row['q' - 32] = r.on_q;
    applymoves(row, r.further, PS_MAXMOVES);
    applymoves(row, startletters, (int)(sizeof startletters / sizeof startletters[0]));
  }
  return t;
}

}  // namespace

const std::array<std::array<unsigned char, PS_NCOLS>, ST_COUNT> pstatetab = buildtab();
