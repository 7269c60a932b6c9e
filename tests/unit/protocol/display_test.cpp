// The transfer display's line styles (brief, crt, serial) as the user sees
// them, control characters of peer text made visible, the display switched
// off, and the keys read during a transfer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <regex>
#include <string>
#include <unistd.h>

#include "commands/commands.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/pktlog.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/line.h"
#include "sys/signals.h"

namespace {

// Runs the display with standard output captured in a file.
class DisplayStyle : public ::testing::Test {
 protected:
  // Duplicate of the real standard output, kept so that TearDown can put descriptor 1 back.
  int saved = -1;
  // mkstemp replaces the X's in place with the name it chose, and TearDown unlinks that name. Each
  // test gets a new fixture object and so starts from an unused template.
  char path[32] = "/tmp/xbdispXXXXXX";
  int fd = -1;
  // The display works on globals shared by the whole test program, so their values are kept here
  // and written back in TearDown; otherwise one test's settings would leak into the next.
  int sv_local, sv_bg, sv_quiet, sv_style, sv_binary, sv_cols, sv_what, sv_filcnt, sv_wslots;
  long sv_ffc, sv_tfc, sv_fsize;
  void SetUp() override {
    sv_local = local;
    sv_bg = backgrd;
    sv_quiet = quiet;
    sv_style = fxdstyle;
    sv_binary = binary;
    sv_cols = cmd_cols;
    sv_what = what;
    sv_filcnt = filcnt;
    sv_wslots = wslots;
    sv_ffc = ffc;
    sv_tfc = tfc;
    sv_fsize = fsize;
    local = 1;
    backgrd = 0;
    quiet = 0;
    server = 0;
    binary = 1;
    cmd_cols = 80;
    ffc = tfc = 0;
    filcnt = 1;
    cxseen = czseen = discard = 0;
    sendstart = 0;
    what = W_SEND;
    // Text still in the stdio buffer must go out before descriptor 1 is redirected, or it would
    // turn up at the start of the captured output.
    fflush(stdout);
    fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    saved = dup(1);
    dup2(fd, 1);
  }
  void TearDown() override {
    // Flush while descriptor 1 still points at the temporary file; after the dup2 the leftover
    // text would reach the real output.
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    close(fd);
    unlink(path);
    local = sv_local;
    backgrd = sv_bg;
    quiet = sv_quiet;
    fxdstyle = sv_style;
    binary = sv_binary;
    cmd_cols = sv_cols;
    what = sv_what;
    filcnt = sv_filcnt;
    wslots = sv_wslots;
    ffc = sv_ffc;
    tfc = sv_tfc;
    fsize = sv_fsize;
  }
  // What was written since the last call.
  std::string out() {
    // The display's text may still sit in the stdio buffer, where reading the file would miss it.
    fflush(stdout);
    std::string s;
    char buf[4096];
    lseek(fd, 0, SEEK_SET);
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, (size_t)n);
    (void)!ftruncate(fd, 0);
    // Descriptor 1 is a duplicate of fd, so both share one file offset. Without this rewind the
    // next write would start at the old offset and leave a gap of zero bytes at the front of the
    // emptied file.
    lseek(fd, 0, SEEK_SET);
    return s;
  }
  static void scr(int f, int c, long n, const char *s) {
    screen(f, (char)c, n, const_cast<char *>(s));
  }
};

TEST_F(DisplayStyle, BriefOneFileOneByte) {
  fxdstyle = XYFD_B;
  binary = 0;
  scr(SCR_FILE, 'F', 1, "a.txt");
  scr(SCR_ASNAME, 0, 0, "A.TXT");
  scr(SCR_SIZE, 0, 1, "");
  // The data packet leaves no trace in the expected line: the brief style shows only name, type,
  // size and result.
  scr(SCR_PT, 'D', 1, "x");
  ffc = 1;
  scr(SCR_ST, ST_OK, 0, "");
  scr(SCR_DONE, 0, 0, "");
  std::string s = out();
  // The match covers the whole output, so it also proves that SCR_DONE adds no summary when filcnt
  // is 1. Time and rate vary from run to run, so only their format is checked.
  EXPECT_TRUE(std::regex_match(s, std::regex(R"( SEND a\.txt \(text\) \(1 byte\): OK \([0-9]+\.[0-9]{3} sec, [0-9]+ cps\)\n)")))
      << s;
}

TEST_F(DisplayStyle, BriefStatusesAndSummary) {
  fxdstyle = XYFD_B;
  what = W_RECV;
  struct {
    int st;
    const char *text, *line;
  } rows[] = {
      {ST_DISC, "", ": DISCARDED\n"},     {ST_INT, "", ": INTERRUPTED\n"},
      {ST_SKIP, "", ": SKIPPED\n"},       {ST_ERR, "disk full", ": ERROR: disk full\n"},
      {ST_REFU, "date", ": REFUSED\n"},   {ST_INC, "", ": INCOMPLETE\n"},
      {ST_MSG, "hello", ""},
  };
  // Every row announces the file afresh, because the status completes the line that the name and
  // size began. ST_MSG adds nothing and leaves that line open, and the reason given with ST_REFU
  // is not shown.
  for (auto &r : rows) {
    scr(SCR_FILE, 0, 0, "b.bin");
    scr(SCR_SIZE, 0, 2048, "");
    scr(SCR_ST, r.st, 0, r.text);
    EXPECT_EQ(out(), std::string(" RECV b.bin (binary) (2048 bytes)") + r.line);
  }
  // More than one file brings out the summary. One byte in 2 seconds is 0.5 cps, which prints as
  // 0, and the count of 1 takes the singular "byte".
  filcnt = 3;
  tfc = 1;
  tsecs = 2.0;
  scr(SCR_DONE, 0, 0, "");
  EXPECT_EQ(out(), " SUMMARY: 3 files, 1 byte, 2.000 sec, 0 cps.\n");
  scr(SCR_ERR, 0, 0, "Can't open line");
  scr(SCR_WARN, 0, 0, "low on space");
  EXPECT_EQ(out(), " ERROR: Can't open line\n WARNING: low on space\n");
}

TEST_F(DisplayStyle, CrtSmallFilePercentAndHeader) {
  fxdstyle = XYFD_R;
  scr(SCR_FILE, 'F', 1, "small.bin");
  scr(SCR_ASNAME, 0, 0, "SMALL.BIN");
  scr(SCR_SIZE, 0, 50, "");
  ffc = 25;
  scr(SCR_PT, 'D', 1, "");
  std::string s = out();
  EXPECT_NE(s.find("\nSending: small.bin => SMALL.BIN\nSize: 50, Type: binary\n"
                   "    File   Percent       Packet\n    Bytes  Done     CPS  Length\n"),
            std::string::npos) << s;
  // Half of the 50 bytes are done, yet the line still says 0%; the full 100% comes with the
  // closing ST_OK.
  EXPECT_NE(s.find("\r       25    0%"), std::string::npos) << s;
  scr(SCR_PT, 'Y', 1, "");
  scr(SCR_PT, 'Z', 2, "");
  EXPECT_EQ(out(), "");  // Y and (crt) Z show nothing
  ffc = 50;
  scr(SCR_ST, ST_OK, 0, "");
  s = out();
  EXPECT_NE(s.find("\r       50  100%"), std::string::npos) << s;
  EXPECT_EQ(s.substr(s.size() - 6), " [OK]\n");
  scr(6, 0, 0, "");
  EXPECT_EQ(out(), "*** screen() called with bad object ***");
  scr(SCR_ST, 9, 0, "");
  EXPECT_EQ(out(), "*** screen() called with bad status ***");
}

TEST_F(DisplayStyle, CrtUnknownSizeAndOtherStatuses) {
  fxdstyle = XYFD_R;
  what = W_RECV;
  binary = 0;
  scr(SCR_FILE, 0, 0, "t.txt");
  scr(SCR_PT, 'D', 1, "");  // before the file is open: no header yet
  EXPECT_EQ(out(), "");
  // No SCR_SIZE was given for this file, so the header says "unknown" and the percent column stays
  // blank.
  ffc = 3000;
  scr(SCR_PT, 'D', 2, "");
  std::string s = out();
  EXPECT_NE(s.find("Size: unknown, Type: text, "), std::string::npos) << s;
  EXPECT_NE(s.find("\r     3000      "), std::string::npos) << s;
  struct {
    int st;
    const char *text, *shown;
  } rows[] = {{ST_DISC, "", " [discarded]\n"}, {ST_INT, "", " [interrupted]\n"},
              {ST_INC, "", " [incomplete]\n"}, {ST_ERR, "no room", "Error: no room\n"},
              {ST_MSG, "hi", "Message: hi"}};
  for (auto &r : rows) {
    scr(SCR_ST, r.st, 0, r.text);
    EXPECT_EQ(out(), r.shown);
  }
  // A refused file first shows its pending header.
  scr(SCR_FILE, 0, 0, "r.bin");
  // No data packet follows, so the header is still pending when the refusal arrives.
  scr(SCR_SIZE, 0, 7, "");
  scr(SCR_ST, ST_REFU, 0, "date");
  s = out();
  EXPECT_NE(s.find("Receiving: r.bin\n"), std::string::npos) << s;
  EXPECT_EQ(s.substr(s.size() - 14), "Refused: date\n");
}

TEST_F(DisplayStyle, SerialDotsAndPacketLetters) {
  fxdstyle = XYFD_S;
  scr(SCR_FILE, 0, 0, "f");
  scr(SCR_SIZE, 0, 5000, "");
  // One dot stands for each full kilobyte: 3000 / 1024 gives 2 dots now, and 5000 / 1024 gives 4,
  // so the end of the file adds the 2 still owed.
  ffc = 3000;
  scr(SCR_PT, 'D', 1, "");
  std::string s = out();
  EXPECT_EQ(s.substr(s.size() - 2), "..") << s;
  EXPECT_EQ(s.find("    File   Percent"), std::string::npos);  // crt only
  scr(SCR_PT, 'Z', 2, "");
  scr(SCR_PT, 'N', 3, "");
  EXPECT_EQ(out(), "ZN");
  ffc = 5000;
  scr(SCR_ST, ST_OK, 0, "");
  EXPECT_EQ(out(), ".. [OK]\n");  // 4 kilobytes in all
}

TEST_F(DisplayStyle, PeerTextShownVisible) {
  fxdstyle = XYFD_R;
  // A control character becomes ^ and the character 64 above it (ESC, 0x1b, gives ^[). From 0x80
  // to 0x9f the mark is ~ and the high bit is dropped first, so 0x9b gives ~[.
  scr(SCR_ERR, 0, 0, "bad\x1b[2J\x07name\r\n\x9b");
  EXPECT_EQ(out(), "\n?bad^[[2J^Gname^M^J~[");  // no line end after it
  fxdstyle = XYFD_B;
  scr(SCR_FILE, 0, 0, "x\x1b]0;owned\x07");
  EXPECT_EQ(out(), " SEND x^[]0;owned^G");
  // UTF-8 names stay as they are, but not an encoded C1 control (CSI) or
  // a stray continuation byte; Latin-1 letters pass.
  char buf[64];
  EXPECT_STREQ(xbvisible("\xc3\xa9t\xc4\x81 \xe2\x82\xac \xf0\x9f\x98\x80", buf, sizeof buf),
               "\xc3\xa9t\xc4\x81 \xe2\x82\xac \xf0\x9f\x98\x80");
  // The literal is split because a hex escape would otherwise take in the digit 2 that follows. Of
  // the encoded C1 pair the lead byte 0xc2 stays and 0x9b is made visible.
  EXPECT_STREQ(xbvisible("a\xc2\x9b" "2Jb\x81\xe9", buf, sizeof buf), "a\xc2~[2Jb~A\xe9");
  // A three-byte sequence cut short does not count as UTF-8, so its continuation byte is shown as
  // ~B.
  EXPECT_STREQ(xbvisible("\xe2\x82", buf, sizeof buf), "\xe2~B");
  EXPECT_STREQ(xbvisible("abcdef", buf, 4), "a");  // bounded
}

TEST_F(DisplayStyle, OffExceptErrors) {
  fxdstyle = XYFD_R;
  quiet = 1;
  scr(SCR_FILE, 0, 0, "f");
  scr(SCR_TEXTLN, 0, 0, "t");
  EXPECT_EQ(out(), "");
  scr(SCR_ERR, 0, 0, "shown");
  EXPECT_EQ(out(), "\n?shown");
  quiet = 0;
  fxdstyle = XYFD_N;
  scr(SCR_TEXTLN, 0, 0, "t");
  EXPECT_EQ(out(), "");
  // Errors get past quiet, but with local at 0 not even they are printed.
  local = 0;
  scr(SCR_ERR, 0, 0, "remote");
  EXPECT_EQ(out(), "");
}

TEST_F(DisplayStyle, Texts) {
  fxdstyle = XYFD_S;
  scr(SCR_TEXT, 0, 0, "a");
  scr(SCR_TEXTNL, 0, 0, "b");
  scr(SCR_TEXTLN, 0, 0, "c");
  scr(SCR_TEXTNUM, 0, 42, "files");
  // Objects 15 and 16 are accepted but print nothing, even when a text comes with them; the
  // expected string ends with the number line.
  scr(15, 0, 0, "");
  scr(16, 0, 0, "/tmp");
  EXPECT_EQ(out(), "a\nbc\nfiles: 42\n");
}

// Keys: typed into a pipe standing in for the keyboard.
class DisplayKeys : public DisplayStyle {
 protected:
  // kw is the write end of the pipe, through which the tests type; savedin keeps the real standard
  // input.
  int savedin = -1, kw = -1, sv_contyp;
  void SetUp() override {
    DisplayStyle::SetUp();
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    savedin = dup(0);
    dup2(p[0], 0);
    // Descriptor 0 now holds the read end, so this second copy is not needed.
    close(p[0]);
    kw = p[1];
    sv_contyp = contyp;
    contyp = 1;
    xferintr = 1;
    interrupted = 0;
  }
  void TearDown() override {
    close(kw);
    dup2(savedin, 0);
    close(savedin);
    contyp = sv_contyp;
    // A cancel flag left set would carry over into later tests.
    cxseen = czseen = interrupted = 0;
    DisplayStyle::TearDown();
  }
  // The byte is in the pipe before chkint looks, so the key is found at once. The result is 0 when
  // the transfer goes on and -1 when it is to stop.
  int key(char c) {
    (void)!write(kw, &c, 1);
    return chkint();
  }
};

TEST_F(DisplayKeys, CancelAndQuit) {
  fxdstyle = XYFD_R;
  what = W_RECV;
  // With 4 window slots the message asks the user to wait; with 1 slot, below, it does not.
  wslots = 4;
  EXPECT_EQ(chkint(), 0);  // nothing typed
  EXPECT_EQ(key('X'), 0);
  EXPECT_EQ(cxseen, 1);
  EXPECT_EQ(interrupted, 1);
  EXPECT_NE(out().find("Canceling file, wait... "), std::string::npos);
  wslots = 1;
  EXPECT_EQ(key('\032'), 0);  // Ctrl-Z
  EXPECT_EQ(czseen, 1);
  EXPECT_NE(out().find("Canceling batch... "), std::string::npos);
  // Unlike X and Z, which set a flag and return 0, these two keys end the transfer through the
  // return value.
  EXPECT_EQ(key('e'), -1);
  EXPECT_EQ(key('\003'), -1);
}

TEST_F(DisplayKeys, HelpAndStatusReport) {
  fxdstyle = XYFD_R;
  // A key with no meaning of its own brings up the help text.
  EXPECT_EQ(key('q'), 0);
  EXPECT_EQ(out(), "X to cancel file,  CR to resend current packet\r\n"
                   "Z to cancel group, A for status report\r\n"
                   "E to send Error packet, Ctrl-C to quit immediately: ");
  fsize = 4000;
  ffc = 1000;
  scr(SCR_FILE, 0, 0, "f");  // a new file: no size left from an earlier one
  // Drops the file header, so that the next call returns the report alone.
  out();
  // 1000 of 4000 characters gives the 25 percent looked for below.
  EXPECT_EQ(key('\001'), 0);  // Ctrl-A
  std::string s = out();
  for (const char *l : {"Status report:\n", " file type: binary\n", " file number: 1\n",
                        " characters so far: 1000\n", " percent done: 25\n", " window slots: "})
    EXPECT_NE(s.find(l), std::string::npos) << l << "\n" << s;
  // Interruption switched off: keys are left alone.
  xferintr = 0;
  EXPECT_EQ(key('x'), 0);
  EXPECT_EQ(cxseen, 0);
}

// Without the terminal's own strings SCREEN uses the ANSI sequences.
TEST_F(DisplayStyle, ScreenCommandAnsiFallback) {
  const char *t = getenv("TERM");
  // setenv may overwrite the storage getenv points into, so the value is copied first; afterwards
  // t only tells whether TERM was set at all.
  std::string old = t ? t : "";
  setenv("TERM", "xb-no-such-terminal", 1);
  int known = xb_termset();
  if (t) setenv("TERM", old.c_str(), 1);
  else unsetenv("TERM");
  // TERM is already restored here, since the skip leaves the test at once. A positive result means
  // real terminal strings are in use, and the fallback cannot be seen.
  if (known > 0) GTEST_SKIP() << "terminal already looked up";
  xb_cls();
  xb_cleol();
  xb_curpos(3, 15);
  // Rows and columns count from 1, so 0 and -2 are both raised to 1, giving 1;1 in the last
  // sequence.
  xb_curpos(0, -2);
  EXPECT_EQ(out(), "\33[;H\33[2J\33[K\033[3;15H\033[1;1H");
}

}  // namespace
