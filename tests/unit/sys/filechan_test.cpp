// File channels: lines, bytes, buffers, appending, the transfer-log line
// and zgetfs, in a scratch directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "commands/commands.h"
#include "files_fixture.h"
#include "protocol/engine.h"
#include "service/service.h"
#include "startup/hooks.h"
#include "sys/filechan.h"
#include "sys/filenames.h"

namespace {

// Drives the file channels through real files: zopeni or zopeno opens a channel by number, the
// read and write calls work on it, and zclose returns 1, or 0 if it was not open. The channels
// hold data differently: ZINPUTF reads from a buffer of its own, ZOFILE collects output at
// zobufptr counted by zoutcnt, ZSESSL writes at once, and ZREADF goes through stdio. The fixture
// prepares the scratch directory first, then the hooks and buffers, and closes leftover channels
// before the base class cleans up.
class FileChanScratch : public FilesScratch {
 protected:
  void SetUp() override {
    FilesScratch::SetUp();
    fillhooks();  // the transfer log is the service's
    ASSERT_EQ(zbufinit(), 0);
    feol = 10;
  }
  void TearDown() override {
    // A failed ASSERT leaves a test early with its channel still open; for a channel already
    // closed, zclose simply returns 0.
    for (int n = 2; n < ZNFILS; n++) zclose(n);
    feol = 10;
    FilesScratch::TearDown();
  }
  // All lines of channel n as zsinl gives them.
  static std::vector<std::string> lines(int n, int max = 100) {
    std::vector<std::string> out;
    // max counts the terminating NUL. Each line is stored as a C string, so this helper cannot
    // show bytes after a NUL inside a line.
    std::vector<char> buf((size_t)max);
    while (zsinl(n, buf.data(), max) == 0) out.push_back(buf.data());
    return out;
  }
};

typedef std::vector<std::string> V;

TEST_F(FileChanScratch, LineEndsByFeol) {
  // feol 0 stands for CR and LF as a pair, 10 for LF alone and 13 for CR alone.
  struct {
    const char *what;
    char eol;
    std::string data;
    V want;
  } cases[] = {
      {"CR LF ends a line", 0, "ab\r\ncd", V{"ab", "cd"}},
      {"a lone CR or LF is data", 0, std::string("a\rb\ncd\r\n"), V{"a\rb\ncd"}},
      {"CR CR LF keeps one CR", 0, "x\r\r\ny", V{"x\r", "y"}},
      {"LF lines, last one without an end", 10, "one\ntwo\n\nlast", V{"one", "two", "", "last"}},
      {"CR lines", 13, "a\rb\r", V{"a", "b"}},
      {"empty file", 10, "", V{}},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    put("f", c.data);
    feol = c.eol;
    for (int n : {ZREADF, ZINPUTF}) {  // stdio and the buffered channel agree
      ASSERT_EQ(zopeni(n, "f"), 1);
      EXPECT_EQ(lines(n), c.want);
      EXPECT_EQ(zclose(n), 1);
    }
  }
}

// The sent file's channel takes runs of bytes from its buffer at once;
// stdio's channel reads byte by byte. Both give the same lines, byte for
// byte (NULs, CRs and the line-end byte anywhere, lines longer than the
// buffer and lines across its refills).
TEST_F(FileChanScratch, BufferedLinesAgreeWithStdio) {
  std::string data;
  unsigned r = 12345;
  // A linear congruential generator with a fixed seed: unsigned arithmetic wraps by definition, so
  // every run of the test builds the same data.
  auto next = [&r] { return r = r * 1103515245u + 12345u, (r >> 16) & 0x7fff; };
  while (data.size() < 200000) {
    unsigned k = next() % 100;
    // About three runs in a hundred are 20000 to 39999 letters long, more than the 16384 limit
    // used below; the others have at most 79.
    size_t run = k < 3 ? 20000 + next() % 20000 : next() % 80;
    for (size_t i = 0; i < run; i++) data += (char)('a' + next() % 26);
    const char ends[] = {'\n', '\r', '\0', '\t'};
    for (unsigned e = next() % 4; e > 0; e--) data += ends[next() % 4];
    if (k % 7 == 0) data += "\r\n";
  }
  put("f", data);
  for (char eol : {(char)10, (char)0, (char)13}) {
    for (int max : {100, 16384, 40000}) {
      SCOPED_TRACE(std::to_string((int)eol) + " " + std::to_string(max));
      feol = eol;
      std::vector<std::string> got[2];
      int k = 0;
      for (int n : {ZREADF, ZINPUTF}) {
        ASSERT_EQ(zopeni(n, "f"), 1);
        std::vector<char> buf((size_t)max);
        for (;;) {
          // The buffer is filled with a known byte and stored whole, so the comparison also covers
          // data after a NUL and bytes written past the line's end.
          memset(buf.data(), 0x55, buf.size());
          if (zsinl(n, buf.data(), max) != 0) break;
          got[k].emplace_back(buf.data(), buf.size());
        }
        EXPECT_EQ(zclose(n), 1);
        k++;
      }
      EXPECT_GT(got[0].size(), 30u);
      EXPECT_TRUE(got[0] == got[1]);
    }
  }
}

TEST_F(FileChanScratch, LongLinesAreSplitNotOverrun) {
  put("f", "abcdefg\n");
  ASSERT_EQ(zopeni(ZREADF, "f"), 1);
  // With max 4, three characters and the NUL fit, and the rest of the line comes with the next
  // calls.
  EXPECT_EQ(lines(ZREADF, 4), (V{"abc", "def", "g"}));
  EXPECT_EQ(zsinl(ZREADF, nullptr, 4), -1);
}

TEST_F(FileChanScratch, BytesOfTheSentFile) {
  std::string data(70000, 'x');
  // As 7 is odd, i * 7 runs through all 256 byte values, among them 0xFF, which must not be taken
  // for the end of the file.
  for (size_t i = 0; i < data.size(); i++) data[i] = (char)(i * 7);
  put("big", data);
  ASSERT_EQ(zopeni(ZINPUTF, "big"), 1);
  EXPECT_EQ(zopeni(ZINPUTF, "big"), 0);  // already open
  std::string got;
  int c;
  while (zchin(ZINPUTF, &c) >= 0) got += (char)c;
  EXPECT_EQ(c, -1);
  EXPECT_EQ(got, data);
  EXPECT_EQ(zclose(ZINPUTF), 1);
  EXPECT_EQ(zclose(ZINPUTF), 0);
  EXPECT_EQ(zopeni(ZSYSFN, "big"), 0);  // never opened this way
  EXPECT_EQ(chkfn(13), -1);
  EXPECT_EQ(chkfn(-1), -1);
}

TEST_F(FileChanScratch, OpeningAnotherChannelKeepsTheSentFilesBuffer) {
  put("a", "0123456789");
  put("b", "zz\n");
  ASSERT_EQ(zopeni(ZINPUTF, "a"), 1);
  int c;
  // This read fills ZINPUTF's buffer; the reads after ZREADF is opened and closed must go on from
  // the same position.
  ASSERT_EQ(zchin(ZINPUTF, &c), '0');
  ASSERT_EQ(zopeni(ZREADF, "b"), 1);
  EXPECT_EQ(zchin(ZINPUTF, &c), '1');
  zclose(ZREADF);
  EXPECT_EQ(zchin(ZINPUTF, &c), '2');
}

TEST_F(FileChanScratch, WritingCreateAppendAndOutputBuffer) {
  ASSERT_EQ(zopeno(ZMISCF, "out", nullptr, nullptr), 1);
  EXPECT_EQ(zsoutl(ZMISCF, "first"), 0);
  EXPECT_EQ(zputs(ZMISCF, "sec"), 0);
  EXPECT_EQ(zchout(ZMISCF, 'o'), 0);
  // zsoutl adds the line end and zputs does not. On success zsoutx returns the number of bytes,
  // the three calls before it 0.
  EXPECT_EQ(zsoutx(ZMISCF, "nd\n", 3), 3);
  EXPECT_EQ(zclose(ZMISCF), 1);
  EXPECT_EQ(get("out"), "first\nsecond\n");
  filecb fcb;
  memset(&fcb, 0, sizeof fcb);
  fcb.dsp = XYFZ_A;
  ASSERT_EQ(zopeno(ZMISCF, "out", nullptr, &fcb), 1);
  EXPECT_EQ(zwrite(ZMISCF, "more", 4), 4);
  zclose(ZMISCF);
  EXPECT_EQ(get("out"), "first\nsecond\nmore");
  fcb.dsp = XYFZ_N;
  ASSERT_EQ(zopeno(ZMISCF, "out", nullptr, &fcb), 1);
  zclose(ZMISCF);
  EXPECT_EQ(get("out"), "");

  ASSERT_EQ(zopeno(ZOFILE, "recv", nullptr, nullptr), 1);
  // The data goes straight into the output buffer, so zoutcnt is what tells zclose that 13 bytes
  // are waiting.
  memcpy(zobufptr, "received data", 13);
  zoutcnt = 13;
  EXPECT_EQ(zclose(ZOFILE), 1);  // the buffer is written first
  EXPECT_EQ(get("recv"), "received data");
  EXPECT_EQ(zoutcnt, 0);
  EXPECT_EQ(zputs(ZOFILE, "x"), -1);  // closed
}

TEST_F(FileChanScratch, NonBlockingReceivedFile) {
  outblocking = 0;
  ASSERT_EQ(zopeno(ZOFILE, "nb", nullptr, nullptr), 1);
  EXPECT_TRUE(fcntl(fileno(fp[ZOFILE]), F_GETFL) & O_NONBLOCK);
  zclose(ZOFILE);
  outblocking = 1;
  ASSERT_EQ(zopeno(ZOFILE, "b", nullptr, nullptr), 1);
  EXPECT_FALSE(fcntl(fileno(fp[ZOFILE]), F_GETFL) & O_NONBLOCK);
  zclose(ZOFILE);
}

TEST_F(FileChanScratch, ReceivedFileNameIsNeverACommand) {
  // For the received file a leading bar is part of the name, so a file called "|touch ran"
  // appears; on ZTRANSL in the next test it starts a command.
  ASSERT_EQ(zopeno(ZOFILE, "|touch ran", nullptr, nullptr), 1);
  EXPECT_EQ(fppipe[ZOFILE], 0);
  zclose(ZOFILE);
  EXPECT_EQ(access("ran", F_OK), -1);
  EXPECT_EQ(access("|touch ran", F_OK), 0);
}

TEST_F(FileChanScratch, LogToACommand) {
  ASSERT_EQ(zopeno(ZTRANSL, "|cat > viacmd.txt", nullptr, nullptr), 1);
  EXPECT_EQ(fppipe[ZTRANSL], 1);
  EXPECT_EQ(zsoutl(ZTRANSL, "logged line"), 0);
  EXPECT_EQ(zclose(ZTRANSL), 1);  // waits for the command
  EXPECT_EQ(get("viacmd.txt"), "logged line\n");
}

TEST_F(FileChanScratch, TransferLogLineWhenTheSentFileCloses) {
  put("sent.txt", "abc");
  int fd = open("xfer.log", O_WRONLY | O_CREAT | O_APPEND, 0600);
  ASSERT_GE(fd, 0);
  // The test's own descriptor serves as the log: with xferlogopen at 1 it counts as already open,
  // and the line goes to it.
  xferlog = fd;
  xferlogopen = 1;
  zvlogged = 0;
  binary = 1;
  ASSERT_EQ(zopeni(ZINPUTF, "sent.txt"), 1);
  EXPECT_EQ(zclose(ZINPUTF), 1);
  xferlog = 0;
  xferlogopen = 0;
  binary = 0;
  close(fd);
  std::string line = get("xfer.log");
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.back(), '\n');
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  // Five date words and the eight fields checked below make 13. Counting from the end keeps the
  // indexes independent of the fields in between.
  ASSERT_GE(w.size(), 13u);  // the date is five words
  size_t k = w.size();
  const char *user = whoami();
  EXPECT_EQ(w[k - 8], "b");
  EXPECT_EQ(w[k - 7], "_");
  EXPECT_EQ(w[k - 6], "o");
  EXPECT_EQ(w[k - 5], "r");
  EXPECT_EQ(w[k - 4], user ? user : "*");
  EXPECT_EQ(w[k - 3], "xamber");
  EXPECT_EQ(w[k - 2], "0");
  EXPECT_EQ(w[k - 1], "*");
}

TEST_F(FileChanScratch, SizesAndLinks) {
  put("target", std::string(5000, 'x'));
  chmod("target", 0640);
  ASSERT_EQ(symlink("target", "link"), 0);
  EXPECT_EQ(zgetfs("target"), 5000);
  EXPECT_EQ(lastislink, 0);
  EXPECT_EQ(zgetfs("link"), 6);  // the link's own size
  EXPECT_EQ(lastislink, 1);
  EXPECT_STREQ(linkname, "target");
  // The mode is the target's even though the link was asked for last, while the size was the
  // link's: 6 for the six letters of "target".
  EXPECT_EQ(zgfs_mode & 0777, 0640);
  EXPECT_EQ(itsadir, 0);
  mkdir("d", 0755);
  EXPECT_GE(zgetfs("d/"), 0);
  EXPECT_EQ(itsadir, 1);
  EXPECT_EQ(zgetfs("/dev/null"), 0);
  EXPECT_EQ(zgetfs("missing"), -1);
  ASSERT_EQ(symlink("nowhere", "dangling"), 0);
  // The link itself exists, but without its target it counts as missing.
  EXPECT_EQ(zgetfs("dangling"), -1);
}

TEST_F(FileChanScratch, SessionLogUsesWrite) {
  ASSERT_EQ(zopeno(ZSESSL, "session.log", nullptr, nullptr), 1);
  // On this channel zputs returns the bytes written, 3 for "abc", where ZMISCF above returned 0;
  // zsoutl returns 1 here.
  EXPECT_EQ(zputs(ZSESSL, "abc"), 3);
  EXPECT_EQ(zsoutl(ZSESSL, "de"), 1);
  EXPECT_EQ(zchout(ZSESSL, 'f'), 0);
  EXPECT_EQ(get("session.log"), "abcde\nf");  // already there before the close
  zclose(ZSESSL);
}

}  // namespace
