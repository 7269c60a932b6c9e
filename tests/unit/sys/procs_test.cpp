// Running commands: pipes on channels, shell commands, REDIRECT, the
// argument-vector runner, quoting, printing.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files_fixture.h"
#include "sys/filechan.h"
#include "sys/files.h"
#include "protocol/engine.h"
#include "sys/line.h"
#include "sys/signals.h"

namespace {

using ProcsPipes = FilesScratch;

TEST_F(ProcsPipes, InputPipeReadsEverything) {
  // The output is 588,895 bytes, more than a default Linux pipe holds, so seq is still writing
  // while the loop reads. A lost or reordered chunk shows up as a line whose number differs from
  // the running count.
  ASSERT_EQ(zxcmd(ZINPUTF, "seq 1 100000"), 1);
  ASSERT_NE(fp[ZINPUTF], nullptr);
  EXPECT_EQ(fppipe[ZINPUTF], 1);
  EXPECT_EQ(fp[ZSYSFN], fp[ZINPUTF]);
  EXPECT_GT(zxcmdpid, 0);
  char line[64];
  long n = 0;
  bool inorder = true;
  while (fgets(line, sizeof line, fp[ZINPUTF])) {
    n++;
    if (atol(line) != n) inorder = false;
  }
  EXPECT_EQ(n, 100000);
  EXPECT_TRUE(inorder);
  EXPECT_EQ(zclosf(ZINPUTF), 1);
  EXPECT_EQ(pexitstat, 0);
  EXPECT_EQ(fp[ZINPUTF], nullptr);
  EXPECT_EQ(fp[ZSYSFN], nullptr);
  EXPECT_EQ(fppipe[ZINPUTF], 0);
  EXPECT_EQ(zxcmdpid, 0);
}

// yes never ends by itself, so zclosf has to end it before it can collect its status; a plain wait
// could hang here. The signal death stays readable in pexitstat through the wait macros, and the
// close counts as failed.
TEST_F(ProcsPipes, ClosingEarlyKillsTheCommand) {
  ASSERT_EQ(zxcmd(ZINPUTF, "yes"), 1);
  char line[64];
  ASSERT_NE(fgets(line, sizeof line, fp[ZINPUTF]), nullptr);
  EXPECT_EQ(zclosf(ZINPUTF), -1);
  EXPECT_TRUE(WIFSIGNALED(pexitstat));
  EXPECT_EQ(WTERMSIG(pexitstat), SIGKILL);
  // With no children at all waitpid gives -1; a 0 would mean one is still running.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // nothing left to reap
}

TEST_F(ProcsPipes, ErrorsAndStatus) {
  ASSERT_EQ(zxcmd(ZREADF, "echo out; echo err 1>&2; exit 3"), 1);
  char a[64] = "", b[64] = "";
  ASSERT_NE(fgets(a, sizeof a, fp[ZREADF]), nullptr);
  ASSERT_NE(fgets(b, sizeof b, fp[ZREADF]), nullptr);
  EXPECT_EQ(std::string(a) + b, "out\nerr\n");  // standard error comes along
  EXPECT_EQ(fgets(a, sizeof a, fp[ZREADF]), nullptr);
  EXPECT_EQ(zclosf(ZREADF), -1);
  // pexitstat holds the plain exit code here, 3, not the wait status form 3 << 8 = 768.
  EXPECT_EQ(pexitstat, 3);
}

TEST_F(ProcsPipes, OutputPipe) {
  ASSERT_EQ(zxcmd(ZOFILE, "cat > copied"), 1);
  ASSERT_NE(fp[ZOFILE], nullptr);
  for (int i = 0; i < 1000; i++) fprintf(fp[ZOFILE], "line %d\n", i);
  // The close must flush the buffered lines and wait for cat to finish, or the file read back
  // below could be short.
  EXPECT_EQ(zclosf(ZOFILE), 1);
  EXPECT_EQ(pexitstat, 0);
  std::string data = get("copied");
  EXPECT_EQ(data.substr(0, 7), "line 0\n");
  EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 1000);
  ASSERT_EQ(zxcmd(ZWRITEF, "cat >/dev/null; exit 4"), 1);
  EXPECT_EQ(zclosf(ZWRITEF), -1);
  EXPECT_EQ(pexitstat, 4);
}

// The return value tells two refusals apart: 0 for the screen and standard stream channels, -1 for
// numbers outside the table. With nopush set, every runner tried here returns -1. The checks after
// that are EXPECT rather than ASSERT, so a failure still reaches the reset of nopush, which later
// tests depend on.
TEST_F(ProcsPipes, Refusals) {
  EXPECT_EQ(zxcmd(ZSCREEN, "true"), 0);
  EXPECT_EQ(zxcmd(ZSTDSTRM, "true"), 0);
  EXPECT_EQ(zxcmd(13, "true"), -1);
  EXPECT_EQ(zxcmd(-1, "true"), -1);
  nopush = 1;
  pid_t before = getpid();
  EXPECT_EQ(zxcmd(ZINPUTF, "true"), -1);
  EXPECT_EQ(shellcmd("true"), -1);
  EXPECT_EQ(zshcmd("true"), -1);
  char true_[] = "true";
  char *argv[] = {true_, nullptr};
  EXPECT_EQ(zrunv(argv, 0), -1);
  EXPECT_EQ(fp[ZINPUTF], nullptr);
  EXPECT_EQ(getpid(), before);
  nopush = 0;
}

TEST_F(ProcsPipes, ExecFailureIsAFailure) {
  char prog[] = "/nonexistent/program";
  char *argv[] = {prog, nullptr};
  // A value no exit code can have, so the 127 below must have been stored by this zrunv call.
  pexitstat = -2;
  EXPECT_EQ(zrunv(argv, 0), 0);
  EXPECT_EQ(pexitstat, 127);
  // Starting the pipe succeeds even though the program does not exist. The failure appears only as
  // immediate end of file and as status 127 at the close.
  ASSERT_EQ(zxcmdv(ZINPUTF, argv), 1);
  char buf[16];
  EXPECT_EQ(fgets(buf, sizeof buf, fp[ZINPUTF]), nullptr);
  EXPECT_EQ(zclosf(ZINPUTF), -1);
  EXPECT_EQ(pexitstat, 127);
  EXPECT_EQ(zshcmd("exec /nonexistent/program"), 0);
  EXPECT_EQ(pexitstat, 127);
}

TEST_F(ProcsPipes, ShellCommands) {
  // shellcmd returns the raw wait status, so exit 3 needs WEXITSTATUS. zshcmd below returns 1 or 0
  // for success or failure and leaves the plain code in pexitstat.
  int st = shellcmd("exit 3");
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 3);
  EXPECT_EQ(shellcmd("true"), 0);
  EXPECT_EQ(zshcmd("exit 0"), 1);
  EXPECT_EQ(pexitstat, 0);
  EXPECT_EQ(zshcmd("exit 5"), 0);
  EXPECT_EQ(pexitstat, 5);
  EXPECT_EQ(zshcmd("kill -TERM $$"), 0);
  EXPECT_TRUE(WIFSIGNALED(pexitstat));
  EXPECT_EQ(zshcmd("echo made > made"), 1);
  EXPECT_EQ(get("made"), "made\n");
}

// RUN runs the user's shell ($SHELL) with "-c" and
// the command, or "-i" for an interactive shell when there is none.
TEST_F(ProcsPipes, TheUsersShell) {
  std::string sh = dir + "/myshell";
  // printf repeats its format for each argument, so args receives the script's base name and then
  // every argument, each ended by a bar. This makes the argument boundaries visible: "echo hi"
  // must arrive as one word.
  put("myshell", "#!/bin/sh\nprintf '%s|' \"${0##*/}\" \"$@\" > " + dir + "/args\n");
  chmod("myshell", 0755);
  const char *old = getenv("SHELL");
  // Copied because the pointer from getenv may not outlive the setenv below.
  std::string saved = old ? old : "";
  setenv("SHELL", sh.c_str(), 1);
  EXPECT_STREQ(zgetshell(), sh.c_str());
  EXPECT_EQ(zshcmd(""), 1);
  EXPECT_EQ(get("args"), "myshell|-i|");
  EXPECT_EQ(zshcmd("echo hi"), 1);
  EXPECT_EQ(get("args"), "myshell|-c|echo hi|");
  if (old)
    setenv("SHELL", saved.c_str(), 1);
  else
    unsetenv("SHELL");
}

// The program ignores SIGPIPE and SIGINT for itself; its commands get the
// dispositions it started with.
TEST_F(ProcsPipes, ChildrenGetTheStartupDispositions) {
  xbsigfn oldpipe = xbsignal(SIGPIPE, SIG_IGN);
  // An ignored signal stays ignored across exec. If the child kept the parent's SIG_IGN, the kill
  // would do nothing and the shell would go on to exit 0.
  EXPECT_EQ(zshcmd("kill -PIPE $$; exit 0"), 0);
  EXPECT_TRUE(WIFSIGNALED(pexitstat));
  EXPECT_EQ(WTERMSIG(pexitstat), SIGPIPE);
  ASSERT_EQ(zxcmd(ZINPUTF, "kill -PIPE $$; echo survived"), 1);
  char buf[32];
  EXPECT_EQ(fgets(buf, sizeof buf, fp[ZINPUTF]), nullptr);
  EXPECT_EQ(zclosf(ZINPUTF), -1);
  char sh[] = "sh", c[] = "-c", cmd[] = "kill -INT $$; exit 0";
  char *argv[] = {sh, c, cmd, nullptr};
  EXPECT_EQ(zrunv(argv, 0), 0);  // SIGINT is ignored only by the waiting parent
  EXPECT_TRUE(WIFSIGNALED(pexitstat));
  EXPECT_EQ(WTERMSIG(pexitstat), SIGINT);
  xbsignal(SIGPIPE, oldpipe);
}

TEST_F(ProcsPipes, ArgumentVectorsNeedNoQuoting) {
  // With sh -c, the word after the script becomes $0, so zero fills that place and nasty arrives
  // as $1.
  char sh[] = "sh", c[] = "-c", script[] = "printf %s \"$1\" > out", zero[] = "sh";
  char nasty[] = "a b'c\"$(touch pwned);`touch pwned`";
  char *argv[] = {sh, c, script, zero, nasty, nullptr};
  EXPECT_EQ(zrunv(argv, 0), 1);
  EXPECT_EQ(get("out"), nasty);
  EXPECT_EQ(access("pwned", F_OK), -1);
}

TEST(ProcsQuote, RoundTripsThroughTheShell) {
  const char *cases[] = {"", "plain", "two words", "it's", "'", "''", "$(id)", "`id`",
                         "a\\b", "\"q\"", "semi;colon", "new\nline", "*?[x]", "-n"};
  for (const char *s : cases) {
    std::string cmd = "printf %s " + zshquote(s);
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string got;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) got.append(buf, n);
    pclose(p);
    EXPECT_EQ(got, s) << "'" << s << "'";
  }
  char small[4];
  // Quoted, abc takes five characters plus the terminator, which does not fit in four bytes. The
  // success below returns 4, the length of 'ab' with its quotes but without the terminator.
  EXPECT_EQ(zquote("abc", small, sizeof small), -1);
  char ok[8];
  EXPECT_EQ(zquote("ab", ok, sizeof ok), 4);
  EXPECT_STREQ(ok, "'ab'");
}

TEST_F(ProcsPipes, RedirectRunsOnTheLine) {
  int saved = ttyfd;
  ttyfd = -1;
  EXPECT_EQ(ttruncmd("true"), 0);
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  ttyfd = sv[0];
  // Written beforehand so that the command's read finds its input at once; ttruncmd returns only
  // after the command ends, so nothing could be sent in between.
  ASSERT_EQ(write(sv[1], "ping\n", 5), 5);
  EXPECT_EQ(ttruncmd("read x; echo got $x"), 1);
  EXPECT_EQ(pexitstat, 0);
  char buf[64] = "";
  ssize_t n = read(sv[1], buf, sizeof buf - 1);
  ASSERT_GT(n, 0);
  EXPECT_STREQ(buf, "got ping\n");
  EXPECT_EQ(ttruncmd("exit 2"), 0);
  close(sv[0]);
  close(sv[1]);
  ttyfd = saved;
}

// z_exec runs in a child the caller forked; with redirect the line is the
// program's standard input and output.
TEST_F(ProcsPipes, ExecInAForkedChild) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  int saved = ttyfd;
  ttyfd = sv[0];
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    char sh[] = "sh", c[] = "-c", cmd[] = "read x; echo line-$x; exit 4";
    char *argv[] = {sh, c, cmd, nullptr};
    z_exec("sh", argv, 1);
    // Reached only if z_exec returns. _exit keeps the child from carrying on with the rest of the
    // tests as a second copy of the runner.
    _exit(127);
  }
  // The child has its own copy of ttyfd since the fork, so restoring it here does not disturb the
  // redirect.
  ttyfd = saved;
  close(sv[0]);
  ASSERT_EQ(write(sv[1], "in\n", 3), 3);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
  char buf[32] = "";
  ASSERT_GT(read(sv[1], buf, sizeof buf - 1), 0);
  EXPECT_STREQ(buf, "line-in\n");
  close(sv[1]);
  pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    char prog[] = "/nonexistent/program";
    char *argv[] = {prog, nullptr};
    int r = z_exec(prog, argv, 0);
    // Only a return of exactly -1 becomes 127; any other value exits 0 and fails the check below.
    _exit(r == -1 ? 127 : 0);
  }
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(WEXITSTATUS(status), 127);
}

TEST_F(ProcsPipes, PrintingQuotesNamesAndReportsStatus) {
  char printer[] = "cat > printed";
  printername = printer;
  printpipe = 1;
  std::string name = "my file $(touch pwned)";
  put(name, "to print\n");
  EXPECT_EQ(zprint("", name.c_str()), 0);
  EXPECT_EQ(get("printed"), "to print\n");
  EXPECT_EQ(access("pwned", F_OK), -1);
  char failing[] = "cat > /dev/null; exit 1";
  printername = failing;
  EXPECT_EQ(zprint("", name.c_str()), -1);
  char pfile[] = "printer.out";
  printername = pfile;
  printpipe = 0;
  EXPECT_EQ(zprint("", name.c_str()), 0);
  // Printing twice shows that a printer file is appended to, not overwritten.
  EXPECT_EQ(zprint("", name.c_str()), 0);
  EXPECT_EQ(get("printer.out"), "to print\nto print\n");
  printername = nullptr;
  char *savedcmd = printcmd;
  // The final sh becomes $0, so the options start at $1. Each is written with a comma after it,
  // followed by what arrives on standard input.
  char cmd[] = "sh -c 'printf \"%s,\" \"$@\" > opts; cat >> opts' sh";
  printcmd = cmd;
  // Options are split at blanks only, and a run of blanks counts as one. The four words -a,
  // $(touch, pwned) and 'x arrive literally: no substitution runs and the unmatched quote is
  // harmless.
  EXPECT_EQ(zprint("-a  $(touch pwned) 'x", name.c_str()), 0);
  EXPECT_EQ(get("opts"), "-a,$(touch,pwned),'x,to print\n");
  EXPECT_EQ(access("pwned", F_OK), -1);
  // cmd is a local array, so printcmd must not keep pointing at it after the test.
  printcmd = savedcmd;
}

}  // namespace
