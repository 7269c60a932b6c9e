// Transaction log: verbose line formats, long strings, brief records with
// fields that need quoting, write failures and a log going to a command.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

#include "protocol/pktlog.h"
#include "protocol/tlog.h"
#include "sys/filechan.h"
#include "sys/procs.h"

namespace {

// Each test writes to a fresh temporary file on the ZTRANSL channel, with the log switched on, in
// verbose format and with a comma as separator. The log settings are globals, so TearDown resets
// them for the tests that follow.
class TlogLog : public ::testing::Test {
 protected:
  std::string path;
  void SetUp() override {
    // An array and not a pointer to a literal, because mkstemp writes the chosen name into it. The
    // descriptor is closed since zopeno opens the file again by name.
    char tmpl[] = "/tmp/xbtlogXXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    path = tmpl;
    ASSERT_EQ(zopeno(ZTRANSL, path.c_str(), nullptr, nullptr), 1);
    tralog = 1;
    tlogfmt = 1;
    tlogsep = ',';
  }
  void TearDown() override {
    zclose(ZTRANSL);
    tralog = 0;
    tlogfmt = 1;
    tlogsep = ',';
    unlink(path.c_str());
  }
  // Reads the file through a second stream while the channel is still open, so a line has to reach
  // the file by the time the logging call returns.
  std::string text() {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
};

TEST_F(TlogLog, VerboseFormats) {
  // The first number picks the layout: 0 puts n between the strings, 2 and 3 bracket the second
  // string, 4 takes the first alone, 5 and 7 end in a colon and n, 6 joins both strings. A line
  // end closing the second string is dropped.
  struct Row {
    int f;
    const char *s1, *s2;
    long n;
    const char *line;
  } rows[] = {
      {0, "Sending", "bytes", 42, "Sending 42 bytes"},
      {1, "x", "y", 7, " 7"},
      {2, "x", "abc\n", 0, "[abc]"},
      {3, "x", "abc", 5, "[abc] 5"},
      {4, "Transaction Log Closed", "ignored", 3, "Transaction Log Closed"},
      {5, " complete, size", "", 1234, " complete, size: 1234"},
      {6, " remote name:", "B.TXT\n", 0, " remote name: B.TXT"},
      {6, " refused: name", "", 0, " refused: name"},  // no blank at the end
      {0, "files", "", 3, "files 3"},
      {7, "foo", "not sent", 0, "foo not sent: 0"},
      {9, "a", "b", 9, "?Invalid format for tlog() - 9"},
  };
  std::string want;
  for (const Row &r : rows) {
    // The casts hand over string literals, so tlog must not write to its arguments.
    EXPECT_EQ(tlog(r.f, const_cast<char *>(r.s1), const_cast<char *>(r.s2), r.n), 0);
    want += std::string(r.line) + "\n";
  }
  EXPECT_EQ(tlog(6, nullptr, nullptr, 0), 0);  // NULL strings count as empty
  want += "\n";
  EXPECT_EQ(text(), want);
}

TEST_F(TlogLog, TooLongAndControls) {
  // 299 characters fit alone. Format 6 adds a blank and "y", and format 0 adds " 1", making 301
  // each time, and a message replaces the whole line.
  std::string big(299, 'x');
  tlog(4, const_cast<char *>(big.c_str()), nullptr, 0);  // fits
  tlog(6, const_cast<char *>(big.c_str()), const_cast<char *>("y"), 0);
  tlog(0, const_cast<char *>(big.c_str()), const_cast<char *>(""), 1);
  // A name from the peer with a line end cannot forge a log line.
  tlog(6, const_cast<char *>("Receiving"), const_cast<char *>("a\nTransaction complete\x1b"), 0);
  // Control characters appear in caret form, the code plus 64: 10 becomes ^J and 27 becomes ^[.
  EXPECT_EQ(text(), big + "\n?String too long\n?T-Log string too long\n"
                          "Receiving a^JTransaction complete^[\n");
}

TEST_F(TlogLog, ClosedOrFtpWritesNothing) {
  tralog = 0;
  EXPECT_EQ(tlog(4, const_cast<char *>("no"), nullptr, 0), 0);
  doxlog(2, const_cast<char *>("f"), 1, 0, 0, nullptr);
  tralog = 1;
  // Here the log is open but the format is 2, for which tlog writes nothing, returns 0 and leaves
  // tralog set.
  tlogfmt = 2;
  EXPECT_EQ(tlog(4, const_cast<char *>("no"), nullptr, 0), 0);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(tralog, 1);
}

// Needs no log file, since xlogrecord only formats into the buffer it is given.
TEST(TlogRecord, Fields) {
  tlogsep = ',';
  char buf[2048];
  struct Row {
    int what;
    const char *name;
    long size;
    int type, failed;
    const char *msg;
    double secs;
    const char *rec;
  } rows[] = {
      {2, "a.txt", 1, 0, 0, "", 0.5, "20240102,03:04:05,SEND,a.txt,1,text,OK,\"0.500sec 2cps\""},
      {4, "b,c.bin", 10, 1, 1, "Refused: date", 1,
       "20240102,03:04:05,RECV,\"b,c.bin\",10,binary,FAILED,\"Refused: date\""},
      {4, "say \"hi\"", 0, 2, 1, "Interrupted", 1,
       "20240102,03:04:05,RECV,\"say \"\"hi\"\"\",0,image,FAILED,\"Interrupted\""},
      {2, "two\nlines\\", 3, 4, 1, "x\"y", 1,
       "20240102,03:04:05,SEND,\"two\\nlines\\\\\",3,binary undefined,FAILED,\"x\"\"y\""},
      {2, nullptr, 0, 3, 1, nullptr, 1, "20240102,03:04:05,SEND,,0,labeled,FAILED,\"\""},
  };
  for (const Row &r : rows) {
    xlogrecord(buf, sizeof buf, "20240102", "03:04:05", r.what, r.name, r.size, r.type,
               r.failed, r.msg, r.secs);
    EXPECT_STREQ(buf, r.rec);
  }
  // Unknown date; another separator quotes names holding it, not commas.
  tlogsep = ';';
  // Zero seconds cannot be divided by: the 5 bytes are given 0.005 seconds, which makes 1000cps.
  xlogrecord(buf, sizeof buf, nullptr, "03:04:05", 2, "x;y,z", 5, 1, 0, "", 0.0);
  EXPECT_STREQ(buf, "00000000;03:04:05;SEND;\"x;y,z\";5;binary;OK;\"0.005sec 1000cps\"");
  tlogsep = 0;  // counts as a comma
  xlogrecord(buf, sizeof buf, "20240102", "03:04:05", 2, "p,q", 5, 1, 1, "m", 1);
  EXPECT_STREQ(buf, "20240102,03:04:05,SEND,\"p,q\",5,binary,FAILED,\"m\"");
  tlogsep = ',';
  // A small buffer is never overrun.
  char tiny[12];
  // The call is told 10 of the 12 bytes, so 9 characters and the terminator fill it, and the Z at
  // index 10 must survive.
  memset(tiny, 'Z', sizeof tiny);
  xlogrecord(tiny, 10, "20240102", "03:04:05", 2, "n", 1, 0, 0, "", 1);
  EXPECT_EQ(strlen(tiny), 9u);
  EXPECT_EQ(tiny[10], 'Z');
}

TEST_F(TlogLog, BriefRecordWritten) {
  tlogfmt = 0;
  doxlog(4, const_cast<char *>("in.dat"), 400, 1, 0, const_cast<char *>(""));
  doxlog(2, const_cast<char *>("gone,1"), 7, 0, 1, const_cast<char *>("Skipped"));
  std::string t = text();
  size_t nl = t.find('\n');
  ASSERT_NE(nl, std::string::npos);
  std::string a = t.substr(0, nl), b = t.substr(nl + 1);
  // Date, separator, time and separator take 8 + 1 + 8 + 1 = 18 characters, and substr(18) below
  // would throw on a shorter line.
  ASSERT_GE(a.size(), 18u);
  // The indexes left out are the separators at 8 and 17 and the colons at 11 and 14.
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 15, 16}) EXPECT_TRUE(isdigit(a[i])) << a;
  // The file's time is taken as the record is written.
  EXPECT_TRUE(std::regex_match(a.substr(18), std::regex(R"(RECV,in\.dat,400,binary,OK,"[0-9]+\.[0-9]{3}sec [0-9]+cps")")))
      << a;
  EXPECT_EQ(b.substr(18), "SEND,\"gone,1\",7,text,FAILED,\"Skipped\"\n");
}

TEST_F(TlogLog, FailedWriteClosesLog) {
  zclose(ZTRANSL);
  // On Linux this device opens normally but fails writes for lack of space, so the error comes
  // from the write. The first call reports -1 and clears tralog, and the next is then a silent
  // no-op.
  ASSERT_EQ(zopeno(ZTRANSL, "/dev/full", nullptr, nullptr), 1);
  EXPECT_EQ(tlog(4, const_cast<char *>("lost"), nullptr, 0), -1);
  EXPECT_EQ(tralog, 0);
  EXPECT_EQ(tlog(4, const_cast<char *>("more"), nullptr, 0), 0);
}

TEST_F(TlogLog, LogToCommand) {
  zclose(ZTRANSL);
  std::string out = path + ".piped";
  std::string cmd = "cat > '" + out + "'";
  ASSERT_EQ(zxcmd(ZTRANSL, cmd.c_str()), 1);
  tlog(6, const_cast<char *>("Transaction begins"), const_cast<char *>("today"), 0);
  tlogfmt = 0;
  doxlog(2, const_cast<char *>("f"), 1, 0, 1, const_cast<char *>("Skipped"));
  // The pipe must be closed before the file is read: cat sees the end of its input only then, and
  // its output may not be complete earlier.
  zclosf(ZTRANSL);
  std::ifstream f(out);
  std::stringstream ss;
  ss << f.rdbuf();
  std::string t = ss.str();
  EXPECT_EQ(t.substr(0, 25), "Transaction begins today\n");
  // Searched for and not compared whole, because the record begins with the current date and time.
  EXPECT_NE(t.find(",SEND,f,1,text,FAILED,\"Skipped\"\n"), std::string::npos) << t;
  unlink(out.c_str());
}

}  // namespace
