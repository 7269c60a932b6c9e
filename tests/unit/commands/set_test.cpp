// SET commands whose effects no \v variable shows: the settings each one
// writes, and that a refused command writes none of them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "charset/charset.h"
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "protocol/attributes.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/xfer.h"
#include "startup/options.h"
#include "startup/startup.h"
#include "protocol/tables.h"
#include "sys/filechan.h"
#include "sys/files.h"
#include "sys/console.h"
#include "sys/sysinit.h"
#include "protocol/window.h"
#include "lib/match.h"
#include "sys/line.h"

namespace {

// Feeds the text of SET commands to the parser and checks two things: the code setcmd returns and
// the globals it leaves behind. Each test hands its text to set, which calls setup and then passes
// the line to setcmd; 1 means the command was taken, -9 or in a few cases 0 that it was refused.
// The preparation runs once per process: standard input becomes /dev/null, so a read meets end of
// file, and the key tables point at static arrays. The settings are shared by the whole process,
// so several tests put values back by hand before they end.
void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  int fd = open("/dev/null", O_RDONLY);
  dup2(fd, 0);
  close(fd);
  cmdini();
  static unsigned char map[256];
  static char *macros[256];
  for (int i = 0; i < 256; i++) map[i] = (unsigned char)i;
  keymap = map;
  macrotab = macros;
  ASSERT_EQ(inibufs(290000, 290000), 0);
}

// Runs "SET text" as a command file would: the parameter word, then the
// rest through setcmd. Its result.
int set(const std::string &text) {
  setup();
  size_t sp = text.find(' ');
  // "bell on visual" splits into "bell" and "on visual"; a lone word such as "language" gives an
  // empty rest, which is how the tests type a command without arguments.
  std::string word = text.substr(0, sp), rest = sp == std::string::npos ? "" : text.substr(sp + 1);
  int kw = kwlookup(settab, word.c_str(), nsettab, nullptr);
  // The lookup's own failure codes are replaced by -100, so a misspelt parameter in a test cannot
  // pass for the -9 of a refused command.
  if (kw < 0) return -100;
  cmini(0);
  // The newline ends the command, so the parser finds a complete line in cmdbuf and need not read
  // standard input for more.
  std::string s = rest + "\n";
  strncpy(cmdbuf, s.c_str(), CMDBUFL);
  cmreset();
  return setcmd(kw, 0);
}

}  // namespace

// With 7 data bits the letter sets parity and the mask drops to 0x7f; with 8 it goes to
// hardparity, parity becomes 0 and the mask is 0xff. Either case of the letter is taken.
TEST(SetLine, SerialParityFlowHandshake) {
  EXPECT_EQ(set("serial 7E1"), 1);
  EXPECT_EQ(parity, 'e');
  EXPECT_EQ(hardparity, 0);
  EXPECT_EQ(cmask, 0x7f);
  EXPECT_EQ(stopbits, 1);
  EXPECT_EQ(set("serial 8e2"), 1);
  EXPECT_EQ(parity, 0);
  EXPECT_EQ(hardparity, 'e');
  EXPECT_EQ(cmask, 0xff);
  EXPECT_EQ(stopbits, 2);
  // Parity other than hardware parity raises ebqflg. The hardware form must clear both parity and
  // ebqflg, which the mark setting has just turned on.
  EXPECT_EQ(set("parity mark"), 1);
  EXPECT_EQ(parity, 'm');
  EXPECT_EQ(ebqflg, 1);
  EXPECT_EQ(set("parity hardware odd"), 1);
  EXPECT_EQ(parity, 0);
  EXPECT_EQ(ebqflg, 0);
  EXPECT_EQ(hardparity, 'o');

  // Given a switch, the command changes only the default of that connection type. The copy gets
  // the one expected change, and comparing the whole array then shows that no other slot moved.
  int f = flow, fd[NCXTYPES];
  memcpy(fd, flowdefs, sizeof fd);
  EXPECT_EQ(set("flow /modem rts/cts"), 1);
  EXPECT_EQ(flow, f);
  fd[CXT_MODEM] = FLO_RTSC;
  EXPECT_EQ(memcmp(fd, flowdefs, sizeof fd), 0);
  EXPECT_EQ(set("flow-control xon/xoff"), 1);
  EXPECT_EQ(flow, FLO_XONX);
  EXPECT_EQ(autoflow, 0);
  // XON is 17 and XOFF 19; 145 and 147 are the same codes with the high bit set. The AND comes to
  // 1 only if the low bit is set in all four entries, so flow control by these characters forces
  // their prefixing.
  EXPECT_EQ(prefixtab[17] & prefixtab[19] & prefixtab[145] & prefixtab[147], 1);
  EXPECT_EQ(set("flow automatic"), 1);
  EXPECT_EQ(autoflow, 1);

  EXPECT_EQ(set("handshake code 127"), 1);
  EXPECT_EQ(hshake, 1);
  EXPECT_EQ(hshakech, 127);
  // 32 is the space, a printable character, and is refused; 127 is a control character and was
  // taken. The old code must survive the refusal.
  EXPECT_EQ(set("handshake code 32"), -9);
  EXPECT_EQ(hshakech, 127);
  EXPECT_EQ(set("handshake none"), 1);
  EXPECT_EQ(hshake, 0);
  // 999 lies outside the range of a byte, so no character can equal it once handshaking is off.
  EXPECT_EQ(hshakech, 999);
}

TEST(SetLine, ControlPrefixing) {
  // Flow control is turned off first because XON/XOFF would keep four of the table's entries
  // prefixed.
  flow = FLO_NONE;
  EXPECT_EQ(set("control prefixed all"), 1);
  EXPECT_EQ(prefixlevel, 0);
  short before[256];
  memcpy(before, prefixtab, sizeof before);
  // 200 is not a control character, and it comes after two valid codes. The unchanged table shows
  // that the whole list is checked before any of it is stored.
  EXPECT_EQ(set("control unprefixed 1 2 200"), -9);
  EXPECT_EQ(memcmp(before, prefixtab, sizeof before), 0);
  EXPECT_EQ(set("control unprefixed 1 2 130"), 1);
  // An OR of 0 means that each of the three entries is 0, that is, unprefixed.
  EXPECT_EQ(prefixtab[1] | prefixtab[2] | prefixtab[130], 0);
  EXPECT_EQ(prefixtab[3], 1);
  // Under XON/XOFF, asking for 17 by name is an error, while "all" succeeds and quietly leaves 17,
  // 19, 145 and 147 prefixed.
  flow = FLO_XONX;
  EXPECT_EQ(set("control unprefixed 17"), -9);
  EXPECT_EQ(prefixtab[17], 1);
  EXPECT_EQ(set("control unprefixed all"), 1);
  EXPECT_EQ(prefixtab[0] | prefixtab[31] | prefixtab[255], 0);
  EXPECT_EQ(prefixtab[17] & prefixtab[19] & prefixtab[145] & prefixtab[147], 1);
  flow = FLO_NONE;
}

TEST(SetLine, WindowAndBuffers) {
  // The window size is also written to the current protocol's row of prototab, so the protocol
  // must be known before that row is checked.
  protocol = PROTO_XAMBER;
  // A window of 0 is taken as 1 slot, with swcapr off; 33 is refused and the 1 stays.
  EXPECT_EQ(set("window 0"), 1);
  EXPECT_EQ(wslotr, 1);
  EXPECT_EQ(swcapr, 0);
  EXPECT_EQ(set("window 33"), -9);
  EXPECT_EQ(wslotr, 1);
  // These are the sizes in force before the command shrinks the buffers. Later the single number
  // 290000 must bring both back, and up to 10 bytes less is accepted in the comparison.
  int ss = bigsbsiz, rs = bigrbsiz;
  EXPECT_EQ(set("buffers 79"), -9);
  EXPECT_EQ(set("buffers 5000 6000"), 1);
  EXPECT_EQ(bigrbsiz > bigsbsiz, true);
  EXPECT_EQ(set("buffers 290000"), 1);
  EXPECT_GE(bigsbsiz, ss - 10);
  EXPECT_GE(bigrbsiz, rs - 10);
  // Ten slots of 4000 bytes come to 40000, well within the 290000 just asked for.
  urpsiz = 4000;
  EXPECT_EQ(set("window 10"), 1);
  EXPECT_EQ(swcapr, 1);
  EXPECT_EQ(prototab[PROTO_XAMBER].window, 10);
}

TEST(SetSendReceive, PacketsAndTables) {
  protocol = PROTO_XAMBER;
  // The length asked for is kept in urpsiz, while rpsiz stays at 94 although 200 was requested.
  EXPECT_EQ(set("receive packet-length 200"), 1);
  EXPECT_EQ(urpsiz, 200);
  EXPECT_EQ(rpsiz, 94);
  EXPECT_EQ(set("send packet-length 9"), -9);
  // An accepted send length goes to spsiz and spmax and raises spsizf; the 9 before it was
  // refused.
  EXPECT_EQ(set("send packet-length 1000"), 1);
  EXPECT_EQ(spsiz, 1000);
  EXPECT_EQ(spmax, 1000);
  EXPECT_EQ(spsizf, 1);
  // A lower bound of 0 is refused. In the next command 10 is the timeout itself, and 2 and 20 are
  // the bounds it may move between.
  EXPECT_EQ(set("send timeout 10 dynamic 0"), -9);
  EXPECT_EQ(set("send timeout 10 dynamic 2 20"), 1);
  EXPECT_EQ(timint, 10);
  EXPECT_EQ(mintimo, 2);
  EXPECT_EQ(maxtimo, 20);
  EXPECT_EQ(dyntimo, 1);
  EXPECT_EQ(stimoset, 1);
  EXPECT_EQ(set("send end-of-packet 127"), -9);
  // Element 1 of pktstart belongs to the receiving side. The value goes back to 1 at once, so
  // later tests do not inherit 2.
  EXPECT_EQ(set("receive start-of-packet 2"), 1);
  EXPECT_EQ(pktstart[1], 2);
  EXPECT_EQ(set("receive start-of-packet 1"), 1);

  // One table serves two settings: bit 2 marks a doubled character and bit 1 an ignored one. The
  // masks pick out the doubling bit whatever the other holds.
  EXPECT_EQ(set("send double-character 3 200"), 1);
  EXPECT_EQ(dblignmap[3] & 2, 2);
  EXPECT_EQ(dblignmap[200] & 2, 2);
  EXPECT_EQ(dblflag, 1);
  short before[256];
  memcpy(before, dblignmap, sizeof before);
  // 255 is the last index of the table and 256 is past it. The valid code comes first, so an
  // unchanged table proves that nothing is stored before the list is complete.
  EXPECT_EQ(set("send double-character 255 256"), -9);
  EXPECT_EQ(memcmp(before, dblignmap, sizeof before), 0);
  EXPECT_EQ(set("receive ignore-character 10"), 1);
  EXPECT_EQ(dblignmap[10], 1);
  // Clearing the doubled characters must leave the ignore bit of 10 in place, and a plain "n" then
  // clears the ignored ones.
  EXPECT_EQ(set("send double-character none"), 1);
  EXPECT_EQ(dblflag, 0);
  EXPECT_EQ(dblignmap[3] | dblignmap[200], 0);
  EXPECT_EQ(dblignmap[10], 1);
  EXPECT_EQ(set("receive ignore-character n"), 1);
  EXPECT_EQ(ignoreflag, 0);
  EXPECT_EQ(dblignmap[10], 0);

  EXPECT_EQ(set("send move-to /tmp"), 1);
  EXPECT_STREQ(send_moveto, "/tmp");
  EXPECT_STREQ(dfsndmoveto, "/tmp");
  EXPECT_EQ(set("send move-to"), 1);
  EXPECT_EQ(dfsndmoveto, nullptr);
  // The C++ literal holds a single backslash. The variable is stored as typed, not evaluated when
  // the command is given.
  EXPECT_EQ(set("receive rename-to \\v(filename).bak"), 1);
  EXPECT_STREQ(dfrcvrenameto, "\\v(filename).bak");
  EXPECT_EQ(set("receive filter"), 1);
  EXPECT_EQ(rcvfilter, nullptr);
  // The choice is written twice, to fnspath and to the row of the current protocol.
  EXPECT_EQ(set("send pathnames relative"), 1);
  EXPECT_EQ(fnspath, 1);
  EXPECT_EQ(prototab[protocol].sendpaths, 1);
  EXPECT_EQ(set("send pathnames off"), 1);
}

TEST(SetFile, NamesCollisionOutputPatterns) {
  // COLLISION and WARNING are two views of one choice: overwrite clears fwarn, WARNING ON brings
  // fncact to 0, the rename action, and COLLISION RENAME sets fwarn again.
  EXPECT_EQ(set("file collision overwrite"), 1);
  EXPECT_EQ(fncact, 1);
  EXPECT_EQ(fwarn, 0);
  EXPECT_EQ(set("file warning on"), 1);
  EXPECT_EQ(fncact, 0);
  EXPECT_EQ(set("file collision rename"), 1);
  EXPECT_EQ(fwarn, 1);
  EXPECT_EQ(set("file collision backup"), 1);

  // A size of 0 is refused, and a command that names no size keeps the current one.
  int size = zobufsize;
  EXPECT_EQ(set("file output buffered 0"), -9);
  EXPECT_EQ(zobufsize, size);
  EXPECT_EQ(set("file output nonblocking"), 1);
  EXPECT_EQ(outblocking, 0);
  EXPECT_EQ(zobufsize, size);
  // Even unbuffered output takes a size and must have an allocated zoutbuffer; 32768 and blocking
  // are set afterwards.
  EXPECT_EQ(set("file output unbuffered 1000"), 1);
  EXPECT_EQ(outbuffered, 0);
  EXPECT_EQ(zobufsize, 1000);
  EXPECT_NE(zoutbuffer, nullptr);
  EXPECT_EQ(set("file output buffered 32768"), 1);
  EXPECT_EQ(set("file output blocking"), 1);

  // Braces make one pattern of words with a space between them and are not stored themselves. A
  // null pointer ends the list.
  EXPECT_EQ(set("file text-patterns *.a {*.b c}"), 1);
  EXPECT_STREQ(textpat[0], "*.a");
  EXPECT_STREQ(textpat[1], "*.b c");
  EXPECT_EQ(textpat[2], nullptr);
  EXPECT_EQ(set("file text-patterns"), 1);
  EXPECT_EQ(textpat[0], nullptr);
  initpatterns();

  int mask = filemask;
  // This bad value returns 0 instead of -9, yet like the other refusals it leaves the mask alone.
  EXPECT_EQ(set("file bytesize 9"), 0);
  EXPECT_EQ(filemask, mask);
  EXPECT_EQ(set("file bytesize 7"), 1);
  EXPECT_EQ(filemask, 0x7f);
  EXPECT_EQ(set("file bytesize 8"), 1);

  // With tcs_fixed at 0, the file character set also picks the transfer set through autotcs.
  // Choosing a file set by command raises fcs_fixed, which is cleared here so that it does not
  // bind later commands.
  tcs_fixed = 0;
  EXPECT_EQ(set("file character-set latin1-iso"), 1);
  EXPECT_EQ(fcharset, FC_1LATIN);
  EXPECT_EQ(fcs_fixed, 1);
  EXPECT_EQ(tcharset, autotcs[FC_1LATIN]);
  fcs_fixed = 0;
  EXPECT_EQ(set("file character-set ascii"), 1);
  fcs_fixed = 0;
}

TEST(SetTransfer, CharacterSetsModeCancel) {
  // The same coupling in the other direction: a transfer set picks the file set through autofcs,
  // except for transparent, which leaves the file set as it was.
  tcs_fixed = 0;
  fcharset = FC_USASCII;
  EXPECT_EQ(set("transfer character-set latin1-iso"), 1);
  EXPECT_EQ(tcharset, TC_1LATIN);
  EXPECT_EQ(fcharset, autofcs[TC_1LATIN]);
  int fcs = fcharset;
  EXPECT_EQ(set("transfer character-set transparent"), 1);
  EXPECT_EQ(tcharset, TC_TRANSP);
  EXPECT_EQ(fcharset, fcs);
  fcharset = FC_USASCII;
  // The assignment above bypasses the SET command, so the translation is set again from the
  // current pair.
  setxlatype(tcharset, fcharset);

  EXPECT_EQ(set("transfer mode manual"), 1);
  EXPECT_EQ(xfermode, 1);
  EXPECT_EQ(g_xfermode, 1);
  EXPECT_EQ(set("transfer mode automatic"), 1);
  g_xfermode = -1;
  // The cancel character must be a control character, so 65, the letter A, is refused; so is a
  // count of 1.
  EXPECT_EQ(set("transfer cancellation on 65"), -9);
  EXPECT_EQ(set("transfer cancellation on 3 1"), -9);
  EXPECT_EQ(set("transfer cancellation on 27 4"), 1);
  EXPECT_EQ(cancelchar, 27);
  EXPECT_EQ(cancelcount, 4);
  EXPECT_EQ(set("transfer cancellation off"), 1);
  EXPECT_EQ(cancelon, 0);
  // Two variables hold the choice: forced gives lscapr 0 and lscapu 2, on gives 1 and 0.
  EXPECT_EQ(set("transfer locking-shift forced"), 1);
  EXPECT_EQ(lscapr, 0);
  EXPECT_EQ(lscapu, 2);
  EXPECT_EQ(set("transfer locking-shift on"), 1);
  EXPECT_EQ(lscapr, 1);
  EXPECT_EQ(lscapu, 0);

  int therm = thermometer;
  // Only the style is expected to change; the thermometer setting is compared with its value
  // before the command. FILE DISPLAY below writes the same fxdstyle.
  EXPECT_EQ(set("transfer display crt no-thermometer"), 1);
  EXPECT_EQ(fxdstyle, 3);
  EXPECT_EQ(thermometer, therm);
  EXPECT_EQ(set("file display brief"), 1);
  EXPECT_EQ(fxdstyle, 4);
}

TEST(SetServer, TimeoutsCdMessagesLogin) {
  // The two timeouts exclude each other: setting one zeroes the other. A negative timeout is
  // refused with 0 and keeps the 5, but a negative idle timeout is accepted as 0 and still clears
  // srvtimeout.
  EXPECT_EQ(set("server idle-timeout 60"), 1);
  EXPECT_EQ(srvidle, 60);
  EXPECT_EQ(set("server timeout 5"), 1);
  EXPECT_EQ(srvidle, 0);
  EXPECT_EQ(srvtimeout, 5);
  EXPECT_EQ(set("server timeout -1"), 0);
  EXPECT_EQ(srvtimeout, 5);
  EXPECT_EQ(set("server idle-timeout -3"), 1);
  EXPECT_EQ(srvidle, 0);
  EXPECT_EQ(srvtimeout, 0);

  // The flag has a bit for each side, 1 for the server and 2 for the local CD command, so both on
  // make 3 and turning the server's off leaves 2.
  cdmsgflg = 0;
  EXPECT_EQ(set("server cd-message on"), 1);
  EXPECT_EQ(set("cd message on"), 1);
  EXPECT_EQ(cdmsgflg, 3);
  EXPECT_EQ(set("server cd-message off"), 1);
  EXPECT_EQ(cdmsgflg, 2);
  // The outer braces hold the list and each inner pair one file name. Without a list the command
  // also turns off both message bits.
  EXPECT_EQ(set("cd message file {{READ.ME}{.message}}"), 1);
  EXPECT_STREQ(cdmsgfiles[0], "READ.ME");
  EXPECT_STREQ(cdmsgfiles[1], ".message");
  EXPECT_EQ(set("cd message file"), 1);
  EXPECT_EQ(cdmsgflg, 0);

  EXPECT_EQ(set("server login joe secret acct"), 1);
  EXPECT_STREQ(srvuser, "joe");
  EXPECT_STREQ(srvpasswd, "secret");
  EXPECT_STREQ(srvacct, "acct");
  // Storing a login makes one required and marks nobody as logged in yet.
  EXPECT_EQ(x_login, 1);
  EXPECT_EQ(x_logged, 0);
  // A user without a password opens to any password: refused, the old one
  // stays.
  EXPECT_EQ(set("server login mallory"), -9);
  EXPECT_STREQ(srvuser, "joe");
  // A name of 257 characters is too long; the old user must remain, whole, after the refusal.
  EXPECT_EQ(set("server login " + std::string(257, 'u') + " pw"), -9);
  EXPECT_STREQ(srvuser, "joe");

  EXPECT_EQ(set("server get-path /tmp /"), 1);
  ASSERT_EQ(ngetpath, 2);
  // A directory is stored with a closing slash, which is not doubled for the root.
  EXPECT_STREQ(getpath[0], "/tmp/");
  EXPECT_STREQ(getpath[1], "/");
  std::string many = "server get-path";
  // 129 directories are one too many or more, and /etc/passwd is a file, not a directory. Either
  // way the two entries stored before are kept.
  for (int i = 0; i < 129; i++) many += " /tmp";
  EXPECT_EQ(set(many), -9);
  EXPECT_EQ(ngetpath, 2);
  EXPECT_EQ(set("server get-path /etc/passwd"), -9);
  EXPECT_EQ(ngetpath, 2);
  EXPECT_EQ(set("server get-path"), 1);
  EXPECT_EQ(ngetpath, 0);
  EXPECT_EQ(getpath[0], nullptr);

  EXPECT_EQ(set("carrier-watch on 30"), 1);
  EXPECT_EQ(cwatch, 1);
  EXPECT_EQ(cwtimeout, 30);
  EXPECT_EQ(set("carrier-watch auto"), 1);
  EXPECT_EQ(cwatch, 2);
  // The timeout belongs to ON; choosing auto resets the 30 to 0.
  EXPECT_EQ(cwtimeout, 0);
}

TEST(SetTelnet, PoliciesAndSettings) {
  sstelnet = 0;
  tn_defaults();
  // The reference follows what the commands do to the table, while saved is a copy taken before
  // them. Option 31 is NAWS; further down, 1 is ECHO and 0 is binary.
  tnoptrec &naws = tnopttab[tnoptindex(31)];
  tnoptrec saved = naws;
  EXPECT_EQ(set("telopt /server naws required"), 1);
  EXPECT_EQ(naws.srv_u_pol, TN_REQUIRE);
  EXPECT_EQ(naws.u_pol, TN_REQUIRE);
  EXPECT_EQ(naws.cli_me_pol, saved.cli_me_pol);
  EXPECT_EQ(naws.cli_u_pol, saved.cli_u_pol);
  EXPECT_EQ(naws.srv_me_pol, saved.srv_me_pol);
  tnoptrec &echo = tnopttab[tnoptindex(1)];
  EXPECT_EQ(set("telopt /client /server echo refused"), 1);
  EXPECT_EQ(echo.srv_me_pol, TN_REFUSE);
  EXPECT_EQ(set("telopt /server:x echo refused"), -9);
  tnoptrec &bin = tnopttab[tnoptindex(0)];
  int peer = bin.cli_u_pol;
  // Without a switch, and with sstelnet at 0, the client's policy is written; the single word sets
  // the me side and leaves the u side. "req" is resolved to request, although required starts with
  // the same letters.
  EXPECT_EQ(set("telopt binary-mode req"), 1);
  EXPECT_EQ(bin.cli_me_pol, TN_REQUEST);
  EXPECT_EQ(bin.cli_u_pol, peer);
  EXPECT_EQ(set("telnet binary-mode required"), 1);
  // TELNET BINARY-MODE with one word fills all four policies, unlike the TELOPT form above. With
  // two words, as in the next command, the first goes to the u side and the second to the me side.
  EXPECT_EQ(bin.srv_me_pol + bin.srv_u_pol + bin.cli_me_pol + bin.cli_u_pol, 4 * TN_REQUIRE);
  tnoptrec &xo = tnopttab[tnoptindex(TELOPT_XAMBER)];
  EXPECT_EQ(set("telnet xamber refused required"), 1);
  EXPECT_EQ(xo.srv_u_pol, TN_REFUSE);
  EXPECT_EQ(xo.cli_u_pol, TN_REFUSE);
  EXPECT_EQ(xo.srv_me_pol, TN_REQUIRE);
  tn_defaults();

  // With no mode named, the setting goes to the NVT variable. Off is stored as 1, on as 2 and lf
  // as 3.
  EXPECT_EQ(set("telnet newline-mode off"), 1);
  EXPECT_EQ(tnnvtnewline, 1);
  EXPECT_EQ(set("telnet newline-mode binary-mode on"), 1);
  EXPECT_EQ(tnbinnewline, 2);
  EXPECT_EQ(set("telnet newline-mode nvt lf"), 1);
  EXPECT_EQ(tnnvtnewline, 3);
  EXPECT_EQ(set("telnet bug sb-implies-will-do off"), 1);
  EXPECT_EQ(tnbugsbwill, 0);
  EXPECT_EQ(set("telnet environment job batch\\42"), 1);
  // \42 stays as typed; evaluated, it would have become the character with code 42, an asterisk. A
  // name of 64 characters is refused without touching this one.
  EXPECT_STREQ(tn_env_jobname, "batch\\42");
  EXPECT_EQ(set("telnet environment job " + std::string(64, 'j')), -9);
  EXPECT_STREQ(tn_env_jobname, "batch\\42");
  EXPECT_EQ(set("telnet environment off"), 1);
  EXPECT_EQ(tn_env_on, 0);
  EXPECT_EQ(set("telnet environment on"), 1);
  EXPECT_EQ(set("telnet prompt-for-userid {Name %%: }"), 1);
  EXPECT_STREQ(tnuidprompt, "Name %%: ");
  EXPECT_EQ(set("telnet prompt-for-userid {}"), 1);
  EXPECT_EQ(tnuidprompt, nullptr);
  EXPECT_EQ(set("telnet terminal-type vt100"), 1);
  EXPECT_STREQ(ttypetext, "vt100");
  EXPECT_EQ(set("telnet terminal-type"), 1);
  EXPECT_EQ(ttypetext, nullptr);
}

TEST(SetTerminal, BytesizeCharsetsService) {
  // Parity is set beforehand so that the command has something to clear: 8-bit characters leave no
  // room for a parity bit.
  parity = 'e';
  EXPECT_EQ(set("terminal bytesize 8"), 1);
  EXPECT_EQ(parity, 0);
  EXPECT_EQ(cmask, 0xff);
  // With only the remote set named, the local one is taken from fcharset. UTF-8 as the local set
  // is refused, and the remote set given in that same command is not stored.
  fcharset = FC_1LATIN;
  EXPECT_EQ(set("terminal character-set latin2-iso"), 1);
  EXPECT_EQ(termrcs, FC_2LATIN);
  EXPECT_EQ(termlcs, FC_1LATIN);
  EXPECT_EQ(tcsterm, 0);
  EXPECT_EQ(set("terminal character-set latin1-iso utf8"), -9);
  EXPECT_EQ(termrcs, FC_2LATIN);
  EXPECT_EQ(set("terminal character-set transparent"), 1);
  EXPECT_EQ(termrcs + termlcs, 0);
  EXPECT_EQ(tcsterm, 1);
  fcharset = FC_USASCII;
  EXPECT_EQ(set("terminal height"), 1);
  EXPECT_EQ(tt_rows, 24);
  EXPECT_EQ(set("terminal trigger {{NO CARRIER}{logout}}"), 1);
  EXPECT_STREQ(trigger[0], "NO CARRIER");
  EXPECT_STREQ(trigger[1], "logout");
  EXPECT_EQ(set("terminal trigger"), 1);
  EXPECT_EQ(trigger[0], nullptr);
  // As the Internet service, even well-formed commands are refused: the bare width and the login
  // user return 0, a width with a number -9, and the columns stay as they were.
  inserver = 1;
  int cols = tt_cols;
  EXPECT_EQ(set("terminal width 100"), -9);
  EXPECT_EQ(set("terminal width"), 0);
  EXPECT_EQ(tt_cols, cols);
  EXPECT_EQ(set("login userid joe"), 0);
  inserver = 0;
  strcpy(uidbuf, "me");
  EXPECT_EQ(set("login userid " + std::string(64, 'x')), -9);
  EXPECT_STREQ(uidbuf, "me");
  EXPECT_EQ(set("login userid you"), 1);
  EXPECT_STREQ(uidbuf, "you");
  EXPECT_EQ(set("login password {a b}"), 1);
  EXPECT_STREQ(loginpass, "a b");
  EXPECT_EQ(loginpassset, 1);
  EXPECT_EQ(set("bell on visual"), 1);
  EXPECT_EQ(bellon, 1);
  EXPECT_EQ(set("bell off"), 1);
  EXPECT_EQ(bellon, 0);
  EXPECT_EQ(set("bell on"), 1);
}

TEST(SetKeyProtocolPrinter, Definitions) {
  // The escape character cannot be redefined as a key, so escape is set to the very code the first
  // command tries.
  escape = 28;
  EXPECT_EQ(set("key 28 x"), -9);
  // A single character goes into keymap; with no definition, the key gets its own code back.
  EXPECT_EQ(set("key 65 B"), 1);
  EXPECT_EQ(keymap[65], 'B');
  EXPECT_EQ(set("key 65"), 1);
  EXPECT_EQ(keymap[65], 65);
  // A longer text goes to macrotab with \13 evaluated to a carriage return, and the key keeps its
  // own code in keymap. A \K verb stays as text.
  EXPECT_EQ(set("key 66 {hello\\13}"), 1);
  EXPECT_STREQ(macrotab[66], "hello\r");
  EXPECT_EQ(keymap[66], 66);
  EXPECT_EQ(set("key 67 \\Kexit"), 1);
  EXPECT_STREQ(macrotab[67], "\\Kexit");
  EXPECT_EQ(set("key clear"), 1);
  EXPECT_EQ(macrotab[66], nullptr);
  EXPECT_EQ(macrotab[67], nullptr);

  int rs = urpsiz;
  EXPECT_EQ(set("protocol zmodem"), 1);
  EXPECT_EQ(protocol, PROTO_ZMODEM);
  EXPECT_EQ(urpsiz, rs);
  // The strings are matched by position: the first is hostbincmd, the third sendbincmd and the
  // sixth rcvtextcmd. Empty braces hold their place and store a null pointer.
  EXPECT_EQ(set("protocol zmodem {} {} {sz -b %s} {sz %s} {rz -b} {rz}"), 1);
  EXPECT_EQ(prototab[PROTO_ZMODEM].hostbincmd, nullptr);
  EXPECT_STREQ(prototab[PROTO_ZMODEM].sendbincmd, "sz -b %s");
  EXPECT_EQ(set("protocol zmodem {rz} {rz} {sz -b %s} {sz %s} {rz -b} {rz}"), 1);
  EXPECT_STREQ(prototab[PROTO_ZMODEM].hostbincmd, "rz");
  EXPECT_STREQ(prototab[PROTO_ZMODEM].sendbincmd, "sz -b %s");
  EXPECT_STREQ(prototab[PROTO_ZMODEM].rcvtextcmd, "rz");
  EXPECT_EQ(set("protocol zmodem {" + std::string(72, 'z') + "}"), -9);
  EXPECT_EQ(set("protocol xamber"), 1);

  // A leading bar selects a pipe and stays part of the stored name. A directory such as /tmp is
  // refused and the previous printer kept.
  EXPECT_EQ(set("printer |lpr -P2"), 1);
  EXPECT_EQ(printpipe, 1);
  EXPECT_STREQ(printername, "|lpr -P2");
  EXPECT_EQ(set("printer /dev/null"), 1);
  EXPECT_EQ(printpipe, 0);
  EXPECT_STREQ(printername, "/dev/null");
  EXPECT_EQ(set("printer /tmp"), -9);
  EXPECT_STREQ(printername, "/dev/null");
  EXPECT_EQ(set("destination calibrate"), 1);
  EXPECT_EQ(dest, 3);
  EXPECT_EQ(set("destination"), 1);
  EXPECT_EQ(dest, 0);
}

TEST(SetMisc, InputAttributesWildcardsModes) {
  EXPECT_EQ(set("input buffer-length 10"), 1);
  EXPECT_EQ(inbufsize, 10);
  // A new buffer size puts the write position back at the start of the buffer.
  EXPECT_EQ(inputptr, inputbuf);
  EXPECT_EQ(set("input buffer-length 0"), -9);
  EXPECT_EQ(inbufsize, 10);
  EXPECT_EQ(set("input buffer-length 4096"), 1);
  EXPECT_EQ(set("input case observe"), 1);
  // The setting is kept for each command level, so it is read at the current one.
  EXPECT_EQ(inpcas[cmdlvl], 1);
  EXPECT_EQ(set("input case ignore"), 1);

  EXPECT_EQ(set("attributes protection off"), 1);
  EXPECT_EQ(atprotin | atprotout | atgprotin | atgprotout, 0);
  EXPECT_EQ(set("attributes all off"), 1);
  EXPECT_EQ(atlenin | atdateout | atsysin | atblkout, 0);
  EXPECT_EQ(set("attributes all on"), 1);
  EXPECT_EQ(atlenin & atdateout & atsysin & atblkout & atprotin, 1);
  EXPECT_EQ(set("attributes off"), 1);
  EXPECT_EQ(atcapr, 0);
  EXPECT_EQ(set("attributes on"), 1);

  // With nopush set, commands that would lead to another program are refused. The switch on the
  // same line must not take effect either.
  nopush = 1;
  int ws = wildshell, md = matchdot;
  EXPECT_EQ(set("wildcard-expansion shell /match-dot-files"), -9);
  EXPECT_EQ(wildshell, ws);
  EXPECT_EQ(matchdot, md);
  EXPECT_EQ(set("network pipe"), -9);
  EXPECT_EQ(set("transfer pipes on"), -9);
  nopush = 0;
  EXPECT_EQ(set("wildcard-expansion xamber /match-dot-files"), 1);
  EXPECT_EQ(matchdot, 1);
  EXPECT_EQ(set("wildcard-expansion"), 1);
  EXPECT_EQ(matchdot, 0);
  EXPECT_EQ(set("network type pseudoterminal"), 1);
  EXPECT_EQ(netkind, NET_PTY);
  EXPECT_EQ(set("network tcp/ip"), 1);
  EXPECT_EQ(netkind, NET_TCPB);

  EXPECT_EQ(set("quiet on extra"), -9);
  EXPECT_EQ(quiet, 0);
  set("tcp linger on 20");
  set("tcp linger off");
  // Turning linger off also drops the 20 seconds given with on.
  EXPECT_EQ(solinger_time, 0);
  EXPECT_EQ(set("command quoting off"), 1);
  EXPECT_EQ(cmdquote, 0);
  EXPECT_EQ(set("command quoting on"), 1);
  EXPECT_EQ(set("command width 1025"), -9);
  EXPECT_EQ(set("command bytesize 8"), 1);
  EXPECT_EQ(cmdmsk, 0xff);
  EXPECT_EQ(set("command bytesize 7"), 1);
  EXPECT_EQ(set("reliable on"), 1);
  // An explicit value raises reliablefixed; the bare command goes back to 2 and lowers it.
  EXPECT_EQ(reliablefixed, 1);
  EXPECT_EQ(set("reliable"), 1);
  EXPECT_EQ(reliable, 2);
  EXPECT_EQ(reliablefixed, 0);
  EXPECT_EQ(set("language german"), 1);
  EXPECT_STREQ(languages[language].description, "German");
  EXPECT_EQ(set("language"), 1);
  EXPECT_EQ(language, 0);
  EXPECT_EQ(set("take error on"), 1);
  EXPECT_EQ(takerr[cmdlvl], 1);
  EXPECT_EQ(set("take error off"), 1);
}

// 1000 is refused and the 7 kept, while -5 is accepted and stored as 0.
TEST(SetDelay, NegativeIsZero) {
  EXPECT_EQ(set("delay 7"), 1);
  EXPECT_EQ(senddelay, 7);
  EXPECT_EQ(set("delay 1000"), -9);
  EXPECT_EQ(senddelay, 7);
  EXPECT_EQ(set("delay -5"), 1);
  EXPECT_EQ(senddelay, 0);
}

TEST(SetAlarm, Clears) {
  EXPECT_EQ(setalarm(-1), -9);
  EXPECT_EQ(set("alarm 3600"), 1);
  EXPECT_EQ(xb_alarm, 1);
  EXPECT_EQ(set("alarm 0"), 1);
  EXPECT_EQ(xb_alarm, 0);
  EXPECT_STREQ(alrm_date, "");
}

// A password becomes four asterisks whatever its length, and a braced one is masked whole. The
// line ending is kept, abbreviations and capitals are recognised, and the server form hides the
// account too.
TEST(SetSecrets, EchoMasks) {
  EXPECT_STREQ(setsecretecho("set login password hunter2\n"), "set login password ****\n");
  EXPECT_STREQ(setsecretecho("SET LOG PASS {a b c}"), "SET LOG PASS ****");
  EXPECT_STREQ(setsecretecho("set server login joe pw acct\r\n"), "set server login joe ****\r\n");
  EXPECT_STREQ(setsecretecho("set login userid joe\n"), "set login userid joe\n");
  EXPECT_STREQ(setsecretecho("set server login joe\n"), "set server login joe\n");
  EXPECT_STREQ(setsecretecho("echo set login password x\n"), "echo set login password x\n");
}

// SET OPTIONS DELETE and PURGE read their switches alike: the later of two
// for one default wins, a switch the command's defaults do not take is
// refused in the same words, and a refused command stores nothing.
TEST(SetOptions, DeleteAndPurgeDefaults) {
  // These defaults are shared with the rest of the program, so all ten are saved here and put back
  // at the end.
  int dl = dellist, dh = delheading, dd = deldotf, da = delask;
  int pk = purgekeep, pl = purgelist, pp = purgepage, pa = purgeask, pd = purgedotf,
      ph = purgeheading;
  EXPECT_EQ(set("options delete /list /heading /nolist /dotfiles /ask /noask"), 1);
  EXPECT_EQ(dellist, 0);
  EXPECT_EQ(delheading, 1);
  EXPECT_EQ(deldotf, 1);
  EXPECT_EQ(delask, 0);
  EXPECT_EQ(set("options delete /quiet /noheading /nodotfiles /ask"), 1);
  EXPECT_EQ(dellist, 0);
  EXPECT_EQ(delheading, 0);
  EXPECT_EQ(deldotf, 0);
  EXPECT_EQ(delask, 1);
  // Each bad command starts with a switch that alone would turn a default on. Since the defaults
  // are 0 by now, a value still 0 afterwards shows that nothing was stored early.
  EXPECT_EQ(set("options delete /list /simulate"), -9);
  EXPECT_EQ(set("options delete /heading /after:2001-01-01"), -9);
  EXPECT_EQ(set("options delete /list:x"), -9);
  EXPECT_EQ(dellist, 0);
  EXPECT_EQ(delheading, 0);

  EXPECT_EQ(set("options purge /keep:3 /verbose /page /ask /dotfiles /heading"), 1);
  EXPECT_EQ(purgekeep, 3);
  EXPECT_EQ(purgelist, 1);
  EXPECT_EQ(purgepage, 1);
  EXPECT_EQ(purgeask, 1);
  EXPECT_EQ(purgedotf, 1);
  EXPECT_EQ(purgeheading, 1);
  // The later /keep wins here as well, and 0 is a valid count; 40 or no number at all is refused
  // below.
  EXPECT_EQ(set("options purge /keep:5 /keep:0 /quiet /nopage /noask /nodotfiles /noheading"), 1);
  EXPECT_EQ(purgekeep, 0);
  EXPECT_EQ(purgelist, 0);
  EXPECT_EQ(purgepage, 0);
  EXPECT_EQ(purgeask, 0);
  EXPECT_EQ(purgedotf, 0);
  EXPECT_EQ(purgeheading, 0);
  EXPECT_EQ(set("options purge /list /except:x"), -9);
  EXPECT_EQ(set("options purge /list /keep:40"), -9);
  EXPECT_EQ(set("options purge /list /keep"), -9);
  EXPECT_EQ(set("options purge /ask:1"), -9);
  EXPECT_EQ(purgelist, 0);
  EXPECT_EQ(purgeask, 0);
  EXPECT_EQ(purgekeep, 0);

  dellist = dl, delheading = dh, deldotf = dd, delask = da;
  purgekeep = pk, purgelist = pl, purgepage = pp, purgeask = pa, purgedotf = pd, purgeheading = ph;
}
