// Field parser pieces that need no terminal: keyword lookup, backslash
// codes, the field copier, pushed-back commands, the parser stack, parsing
// a command that is already in the buffer (as from a command file), field
// chains and the recall store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "cmdparse/cmdparse.h"
#include "interp/interp.h"

namespace {

// Commands below come from the buffer; the keyboard is never read.
struct NoKeyboard : ::testing::Environment {
  void SetUp() override {
    int fd = open("/dev/null", O_RDONLY);
    dup2(fd, 0);
    close(fd);
  }
};
const auto *env = ::testing::AddGlobalTestEnvironment(new NoKeyboard);

// A command as a command file hands it over: the text and its line end.
void load(const char *cmd) {
  ASSERT_EQ(cmallocbufs(), 0);
  cmini(0);
  std::string s = std::string(cmd) + "\n";
  strncpy(cmdbuf, s.c_str(), CMDBUFL);
  cmreset();
}

const kwentry sorted[] = {
  {"c", 3, KW_INVISIBLE | KW_ABBREV},
  {"cat", 1, 0},
  {"cd", 2, 0},
  {"connect", 3, 0},
  {"copy", 4, 0},
  {"get", 5, 0},
  {"getc", 6, 0},
  {"getok", 7, 0},
  {"help", 8, KW_INVISIBLE | KW_NOCOMPLETE},
};
// Out of byte order, as some real tables are.
const kwentry unsorted[] = {
  {"bug", 1, 0},
  {"browse", 2, 0},
  {"connect", 3, 0},
  {"co", 3, KW_INVISIBLE},
  {"copy", 4, 0},
  {"z", 9, 0},
  {"^", 10, KW_NORECALL},
};

TEST(CmKwLookup, Table) {
  struct { const kwentry *t; int n; const char *w; int want, idx; } cases[] = {
    {sorted, 9, "c", 3, 0},         // explicit abbreviation
    {sorted, 9, "ca", 1, 1},
    {sorted, 9, "con", 3, 3},
    {sorted, 9, "COP", 4, 4},       // case
    {sorted, 9, "co", -2, 3},       // ambiguous, first candidate
    {sorted, 9, "get", 5, 5},       // exact among longer ones
    {sorted, 9, "geto", 7, 7},
    {sorted, 9, "ge", -2, 5},
    {sorted, 9, "h", 8, 8},         // flags play no part
    {sorted, 9, "x", -1, -9},
    {sorted, 9, "connects", -1, -9},
    {sorted, 9, "", -3, -9},
    {sorted, 0, "c", -3, -9},
    {unsorted, 7, "b", -2, 0},
    {unsorted, 7, "br", 2, 1},
    {unsorted, 7, "bu", 1, 0},
    {unsorted, 7, "co", -2, 2},     // "co" after "connect": its entry never takes effect
    {unsorted, 7, "con", 3, 2},
    {unsorted, 7, "cop", 4, 4},
    {unsorted, 7, "z", 9, 5},
    {unsorted, 7, "^", 10, 6},
  };
  for (auto &c : cases) {
    int idx = -9;
    EXPECT_EQ(kwlookup(c.t, c.w, c.n, &idx), c.want) << c.w;
    EXPECT_EQ(idx, c.idx) << c.w;
  }
  EXPECT_EQ(kwlookup(sorted, nullptr, 9, nullptr), -3);
  EXPECT_EQ(kwlookup(sorted, "cat", 9, nullptr), 1);
}

// The index by first letter of the tables read at every command gives the
// answers of the walk in table order: every prefix of every keyword, in
// either case, and words that match nothing.
TEST(CmKwLookup, IndexedTablesAnswerAsTheWalk) {
  struct { const kwentry *t; int n; } tabs[] = {{cmdtab, ncmd}, {iftab, niftab}, {unsorted, 7}};
  for (auto &tb : tabs) {
    std::vector<kwentry> plain(tb.t, tb.t + tb.n);  // another address: never indexed
    kwindexed(tb.t, tb.n);
    std::vector<std::string> words = {"x-no-such", "~", "9"};
    for (int i = 0; i < tb.n; i++) {
      std::string w = tb.t[i].kwname;
      for (size_t l = 1; l <= w.size(); l++) {
        words.push_back(w.substr(0, l));
        std::string u = w.substr(0, l);
        for (char &c : u) c = (char)toupper((unsigned char)c);
        words.push_back(u);
      }
      words.push_back(w + "q");
    }
    for (const std::string &w : words) {
      int i1 = -9, i2 = -9;
      int a = kwlookup(plain.data(), w.c_str(), tb.n, &i1);
      int b = kwlookup(tb.t, w.c_str(), tb.n, &i2);
      EXPECT_EQ(a, b) << w;
      EXPECT_EQ(i1, i2) << w;
    }
  }
}

TEST(CmXxesc, Codes) {
  struct { const char *in; int want; const char *rest; } cases[] = {
    {"\\65", 65, ""},     {"\\{65}x", 65, "x"}, {"\\o101", 65, ""},
    {"\\x41", 65, ""},    {"\\X4a", 74, ""},    {"\\d65z", 65, "z"},
    {"\\x4", -1, ""},     {"\\256", -1, nullptr}, {"\\300", 30, "0"},
    {"\\999", 99, "9"},   {"\\q", -1, "\\q"},   {"65", -1, "65"},
    {"\\0", 0, ""},       {"\\255", 255, ""},
  };
  for (auto &c : cases) {
    char buf[32];
    strcpy(buf, c.in);
    char *p = buf;
    EXPECT_EQ(xxesc(&p), c.want) << c.in;
    if (c.rest) {
      EXPECT_STREQ(p, c.rest) << c.in;
    }
  }
}

TEST(CmSetatom, Modes) {
  ASSERT_EQ(cmallocbufs(), 0);
  cmparen = 0;
  EXPECT_EQ(cmsetatom("  {a b} c", 0), 5);
  EXPECT_STREQ(atmbuf, "{a b}");
  EXPECT_EQ(cmsetatom("  {a b} c  ", 1), 7);
  EXPECT_STREQ(atmbuf, "{a b} c");
  EXPECT_EQ(cmsetatom("/type:binary", 2), 5);
  EXPECT_STREQ(atmbuf, "/type");
  EXPECT_EQ(cmsetatom("/x={a:b} y", 2), 2);
  EXPECT_EQ(cmsetatom("{a:b} y", 2), 5);
  EXPECT_EQ(cmsetatom("one\ntwo", 1), 3);
  // onto itself
  strcpy(atmbuf, "  word rest");
  EXPECT_EQ(cmsetatom(atmbuf, 0), 4);
  EXPECT_STREQ(atmbuf, "word");
  // too long
  std::string big(ATMBUFL + 1, 'x');
  EXPECT_EQ(cmsetatom(big.c_str(), 0), -1);
  big.pop_back();
  EXPECT_EQ(cmsetatom(big.c_str(), 0), ATMBUFL);
  // the limit is the field's, not that of the text after it
  std::string rest = "echo " + std::string(ATMBUFL + 10, 'y');
  EXPECT_EQ(cmsetatom(rest.c_str(), 0), 4);
  EXPECT_STREQ(atmbuf, "echo");
  rest = "a\r" + std::string(ATMBUFL + 10, 'z');
  EXPECT_EQ(cmsetatom(rest.c_str(), 1), 1);
  // round brackets as the grouping characters
  cmparen = 1;
  EXPECT_EQ(cmsetatom("(a b) c", 0), 5);
  cmparen = 0;
}

TEST(CmPushcmd, QuotingAndRemnants) {
  ASSERT_EQ(cmallocbufs(), 0);
  cmini(0);
  pushqcmd("  {echo \\%a}");
  EXPECT_STREQ(savbuf, "{echo \\\\%a}");
  pushqcmd("echo \\%a");
  EXPECT_STREQ(savbuf, "echo \\%a");
  pushcmd("a much longer command text");
  pushcmd("short");
  EXPECT_STREQ(savbuf, "short");
  std::string big(40000, 'y');
  pushcmd(big.c_str());
  EXPECT_EQ(strlen(savbuf), (size_t)SAVBUFL);
}

TEST(CmStack, SixtyFiveLevels) {
  load("set latin1 rest of it");
  kwentry t[] = {{"set", 1, 0}};
  ASSERT_EQ(cmkey(t, 1, "", "", nullptr), 1);
  std::string cmd0 = cmdbuf, atm0 = atmbuf;
  char *bp0 = bp, *pp0 = pp, *np0 = np;
  int fl0 = cmflgs;
  for (int i = 0; i < 65; i++) {
    ASSERT_EQ(cmpush(), 0) << i;
    // each level parses a command of its own
    snprintf(cmdbuf, CMDBUFL, "level %d\n", i);
    cmreset();
    char *s;
    ASSERT_EQ(cmfld("", "", &s, nullptr), 0);
  }
  EXPECT_EQ(cmpush(), -1);  // the 66th saves nothing
  for (int i = 64; i >= 0; i--) {
    EXPECT_EQ(cmpop(), i - 1);
    if (i > 0) {
      EXPECT_EQ(strncmp(cmdbuf, "level ", 6), 0);
    }
  }
  EXPECT_EQ(cmpop(), -1);
  EXPECT_EQ(cmd0, cmdbuf);
  EXPECT_EQ(atm0, atmbuf);
  EXPECT_EQ(bp, bp0);
  EXPECT_EQ(pp, pp0);
  EXPECT_EQ(np, np0);
  EXPECT_EQ(cmflgs, fl0);
  char *s;
  ASSERT_EQ(cmtxt("", "", &s, nullptr), 0);
  EXPECT_STREQ(s, "latin1 rest of it");
}

const kwentry sws[] = {
  {"/after", 1, KW_TAKESARG},
  {"/binary", 2, 0},
  {"/text", 3, 0},
  {"/type", 4, KW_TAKESARG},
};

TEST(CmBuffer, FieldsOfOneCommand) {
  load("send /type:binary /bin 42 {a b} hello   world  ");
  kwentry verbs[] = {{"send", 7, 0}};
  EXPECT_EQ(cmkey(verbs, 1, "", "", nullptr), 7);
  EXPECT_EQ(cmswitch(sws, 4, "", "", nullptr), 4);
  EXPECT_EQ(cmgetbrk(), ':');
  EXPECT_EQ(cmgetkwflags(), KW_TAKESARG);
  char *s;
  EXPECT_EQ(cmfld("", "", &s, nullptr), 0);
  EXPECT_STREQ(s, "binary");
  EXPECT_EQ(cmswitch(sws, 4, "", "", nullptr), 2);
  EXPECT_EQ(cmgetbrk(), ' ');
  int n = 0;
  EXPECT_EQ(cmnum("", "", 10, &n, nullptr), 0);
  EXPECT_EQ(n, 42);
  EXPECT_EQ(cmfld("", "", &s, nullptr), 0);
  EXPECT_STREQ(s, "{a b}");
  EXPECT_EQ(cmtxt("", "", &s, nullptr), 0);
  EXPECT_STREQ(s, "hello   world");
  EXPECT_EQ(cmcfm(), 0);
}

TEST(CmBuffer, DefaultsAndMissingFields) {
  load("word");
  kwentry verbs[] = {{"word", 1, 0}};
  EXPECT_EQ(cmkey(verbs, 1, "", "", nullptr), 1);
  EXPECT_EQ(cmflgs, 1);
  char *s;
  EXPECT_EQ(cmfld("", "dflt", &s, nullptr), 1);
  EXPECT_STREQ(s, "dflt");
  EXPECT_EQ(cmfld("", "", &s, nullptr), -3);
  EXPECT_EQ(cmkey(verbs, 1, "", "", nullptr), -3);  // ended, no default: nothing read
  int n;
  EXPECT_EQ(cmnum("", "10", 10, &n, nullptr), 0);
  EXPECT_EQ(n, 10);
  EXPECT_EQ(cmnum("", "", 8, &n, nullptr), -1);  // radix must be 10
  EXPECT_EQ(cmtxt("", "x", &s, nullptr), 0);
  EXPECT_STREQ(s, "x");
}

TEST(CmBuffer, TokenWordIsPushedBack) {
  load("!ls -l /tmp");
  kwentry verbs[] = {{"send", 7, 0}};
  EXPECT_EQ(cmkey2(verbs, 1, "", "", "!#", nullptr, 1), -5);
  EXPECT_EQ(cmtoken("!#"), '!');
  char *s;
  EXPECT_EQ(cmtxt("", "", &s, nullptr), 0);
  EXPECT_STREQ(s, "ls -l /tmp");
}

TEST(CmBuffer, LineBreaksInTheBuffer) {
  // A line break from the buffer never continues the line: it is left in
  // the text.
  load("echo a -\nb");
  kwentry verbs[] = {{"echo", 1, 0}};
  EXPECT_EQ(cmkey(verbs, 1, "", "", nullptr), 1);
  char *s;
  EXPECT_EQ(cmtxt("", "", &s, nullptr), 0);
  EXPECT_STREQ(s, "a -\nb");
  // "?" from a command file is an ordinary character
  load("echo what? now");
  EXPECT_EQ(cmkey(verbs, 1, "", "", nullptr), 1);
  EXPECT_EQ(cmtxt("", "", &s, nullptr), 0);
  EXPECT_STREQ(s, "what? now");
}

// An evaluator that expands "\%a" to "a b" and fails on "\%f".
int fakeeval(char *in, char **out, int *room) {
  std::string s(in), r;
  for (size_t i = 0; i < s.size(); i++) {
    if (s.compare(i, 3, "\\%f") == 0) return -1;
    if (s.compare(i, 3, "\\%a") == 0) {
      r += "a b";
      i += 2;
    } else {
      r += s[i];
    }
  }
  if ((int)r.size() > *room) return -1;
  memcpy(*out, r.c_str(), r.size() + 1);
  *out += r.size();
  *room -= (int)r.size();
  return 0;
}

TEST(CmEvaluator, FieldsExpandThroughTheHook) {
  load("x \\%a \\%f rest \\%a");
  kwentry verbs[] = {{"x", 1, 0}};
  EXPECT_EQ(cmkey(verbs, 1, "", "", fakeeval), 1);
  char *s;
  EXPECT_EQ(cmfld("", "", &s, fakeeval), 0);
  EXPECT_STREQ(s, "a b");  // inner blanks kept
  EXPECT_EQ(cmfld("", "", &s, fakeeval), -2);
  EXPECT_EQ(cmtxt("", "", &s, fakeeval), 0);
  EXPECT_STREQ(s, "rest a b");
  // without a hook the text is taken as typed
  load("x \\%a");
  EXPECT_EQ(cmkey(verbs, 1, "", "", nullptr), 1);
  EXPECT_EQ(cmfld("", "", &s, nullptr), 1);
  EXPECT_STREQ(s, "\\%a");
}

const kwentry colors[] = {{"blue", 1, 0}, {"green", 2, 0}, {"red", 3, 0}};

TEST(CmFdb, ChainsTryEachAlternative) {
  fdb a, b;
  cmfdbinit(&a, CMKEY, "", "", "", 4, 4, nullptr, sws, &b);
  cmfdbinit(&b, CMFLD, "", "", "", 0, 0, nullptr, nullptr, nullptr);
  load("/text foo.c");
  EXPECT_EQ(cmfdb(&a), 3);
  EXPECT_EQ(cmresult.fcode, CMKEY);
  EXPECT_EQ(cmresult.fdbhit, &a);
  EXPECT_EQ(cmfdb(&a), 1);  // not a switch: the word field takes it
  EXPECT_EQ(cmresult.fcode, CMFLD);
  EXPECT_EQ(cmresult.fdbhit, &b);
  EXPECT_STREQ(cmresult.strresult, "foo.c");

  // number or keyword
  cmfdbinit(&a, CMNUM, "", "", "", 0, 0, nullptr, nullptr, &b);
  cmfdbinit(&b, CMKEY, "", "", "", 3, 0, nullptr, colors, nullptr);
  load("12 green junk");
  EXPECT_EQ(cmfdb(&a), 0);
  EXPECT_EQ(cmresult.nresult, 12);
  EXPECT_EQ(cmfdb(&a), 2);
  EXPECT_EQ(cmresult.nresult, 2);
  EXPECT_EQ(cmfdb(&a), -9);  // one combined message

  // keyword then number: the number fails last, silently
  cmfdbinit(&a, CMKEY, "", "", "", 3, 0, nullptr, colors, &b);
  cmfdbinit(&b, CMNUM, "", "", "", 0, 0, nullptr, nullptr, nullptr);
  load("junk");
  EXPECT_EQ(cmfdb(&a), -2);

  // confirmation as an alternative: extra text moves on to the next
  cmfdbinit(&a, CMCFM, "", "", "", 0, 0, nullptr, nullptr, &b);
  cmfdbinit(&b, CMTXT, "", "", "", 0, 0, nullptr, nullptr, nullptr);
  load("more text");
  EXPECT_GE(cmfdb(&a), 0);
  EXPECT_EQ(cmresult.fcode, CMTXT);
  EXPECT_STREQ(cmresult.strresult, "more text");
}

TEST(CmUngword, PushBackAndCancel) {
  load("alpha beta");
  char *s;
  EXPECT_EQ(cmfld("", "", &s, nullptr), 0);
  ungword();
  ungword();  // a second push-back changes nothing
  EXPECT_EQ(gtword(0), 0);
  EXPECT_STREQ(atmbuf, "lpha beta");  // less its first character
  load("alpha beta");
  EXPECT_EQ(cmfld("", "", &s, nullptr), 0);
  ungword();
  unungw();
  EXPECT_EQ(cmfld("", "", &s, nullptr), 1);
  EXPECT_STREQ(s, "beta");
}

TEST(CmRecall, StoreAndSize) {
  ASSERT_EQ(cmallocbufs(), 0);
  ASSERT_EQ(cmrecallsize(10), 0);
  for (int i = 1; i <= 11; i++) {
    cmini(0);
    cmrecalladd(("cmd " + std::to_string(i)).c_str());
  }
  EXPECT_EQ(recalltop, 9);
  EXPECT_EQ(recallcur, 9);
  EXPECT_STREQ(recallbuf[0], "cmd 2");
  EXPECT_STREQ(recallbuf[9], "cmd 11");
  EXPECT_STREQ(cmrecallfind("CMD 1*"), "cmd 11");
  EXPECT_STREQ(cmrecallfind("*5"), "cmd 5");
  EXPECT_EQ(cmrecallfind("nothing*"), nullptr);
  // empty commands and KW_NORECALL verbs are not recorded
  cmini(0);
  cmrecalladd("");
  norecall = 1;
  cmrecalladd("redo");
  EXPECT_EQ(recalltop, 9);
  EXPECT_STREQ(recallbuf[9], "cmd 11");
  // a KW_NORECALL verb stays out; the command that REDO puts in the buffer
  // in its place and forces is recorded when it has been parsed, though the
  // REDO left its verb's flag and its own record attempt behind
  load("redo x");
  kwentry redo[] = {{"redo", 1, KW_NORECALL}};
  EXPECT_EQ(cmkey(redo, 1, "", "", nullptr), 1);
  cmrecalladd(nullptr);
  EXPECT_STREQ(recallbuf[9], "cmd 11");
  strcpy(cmdbuf, "cmd 5\r");
  cmrecallforce();
  EXPECT_EQ(norecall, 0);
  cmreset();
  cmrecalladd(nullptr);
  EXPECT_STREQ(recallbuf[9], "cmd 5");
  // one command offered twice (a chain, then its confirmation) is kept once
  load("echo once");
  cmrecalladd(nullptr);
  cmrecalladd(nullptr);
  EXPECT_STREQ(recallbuf[9], "echo once");
  EXPECT_STREQ(recallbuf[8], "cmd 5");
  // a secret field is redacted
  load("login bob hunter2 now");
  char *s;
  EXPECT_EQ(cmfld("", "", &s, nullptr), 0);
  EXPECT_EQ(cmfld("", "", &s, nullptr), 0);
  cmsecret = 1;
  EXPECT_EQ(cmfld("", "", &s, nullptr), 0);
  EXPECT_STREQ(s, "hunter2");
  EXPECT_EQ(cmsecret, 0);
  EXPECT_EQ(cmtxt("", "", &s, nullptr), 0);
  EXPECT_STREQ(recallbuf[9], "login bob **** now");
  // size 0 turns recall off; resizing empties the store
  ASSERT_EQ(cmrecallsize(0), 0);
  EXPECT_EQ(recalltop, -1);
  cmini(0);
  cmrecalladd("x");
  EXPECT_EQ(recalltop, -1);
  ASSERT_EQ(cmrecallsize(3), 0);
  EXPECT_EQ(recallok, 1);
  ASSERT_EQ(cmrecallsize(10), 0);
}

TEST(CmUntab, ReplacesTabs) {
  char s[] = "a\tb\t\tc";
  char *end = cmuntab(s);
  EXPECT_STREQ(s, "a b  c");
  EXPECT_EQ(*end, '\0');
  EXPECT_EQ(end, s + 6);
}

}  // namespace

namespace {

// What prompt() writes to standard output.
std::string promptout(xx_strp f) {
  fflush(stdout);
  int fds[2];
  if (pipe(fds) != 0) return "?";
  int saved = dup(1);
  dup2(fds[1], 1);
  prompt(f);
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  close(fds[1]);
  char buf[2048];
  ssize_t n = read(fds[0], buf, sizeof buf);
  close(fds[0]);
  return std::string(buf, n > 0 ? (size_t)n : 0);
}

int emptyeval(char *, char **out, int *) {
  **out = '\0';
  return 0;
}
int upcase(char *in, char **out, int *room) {
  int n = 0;
  for (; in[n] && n < *room; n++) (*out)[n] = (char)toupper((unsigned char)in[n]);
  (*out)[n] = '\0';
  *out += n;
  *room -= n;
  return 0;
}

TEST(CmPrompt, TemplatesAndEvaluation) {
  ASSERT_EQ(cmallocbufs(), 0);
  if (!promptset) {
    EXPECT_EQ(promptout(nullptr), "\rCommand? ");
  }
  EXPECT_EQ(cmsetprompt("Here> "), 6);
  EXPECT_EQ(promptout(nullptr), "\rHere> ");
  EXPECT_EQ(promptout(upcase), "\rHERE> ");
  EXPECT_STREQ(cmpromptx, "HERE> ");
  EXPECT_EQ(promptout(emptyeval), "\rHere> ");  // empty expansion: as typed
  char saved[100] = "untouched";
  cmsaveprompt(saved, 5);
  EXPECT_STREQ(saved, "Here");
  cmsetprompt("");
  EXPECT_EQ(promptout(nullptr), "");
  std::string big(2000, 'p');
  EXPECT_EQ(cmsetprompt(big.c_str()), PROMPTL);
  cmsetprompt("Command? ");
}

}  // namespace
