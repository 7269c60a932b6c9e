// Fuzz target: the attribute-packet reader. The first byte chooses the
// collision action, the file type and whether the file header was refused;
// the rest is the A packet's data field. Every pair of the record must stay
// inside its buffer, the reply must be one of the reply forms, and a mail
// or print disposition that is accepted must give the program no operand
// or option of the peer's choosing.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "protocol/engine_int.h"

extern char ofn1[1024];
extern int fncact;

static void pairok(const xbpair &p) {
  if (!p.val) {
    if (p.len > 0) abort();
    return;
  }
  int n = (int)strlen(p.val);
  if (p.len > n || -p.len > n) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) {
  if (n < 1) return 0;
  int mode = d[0];
  // Names the checks look at lie in a directory that does not exist, so
  // that nothing on the disk is read or touched.
  strcopyn(filnam, "/nonexistent-xamber-fuzz/file", sizeof filnam);
  strcopyn(ofn1, (mode & 0x40) ? "/nonexistent-xamber-fuzz/other" : "", sizeof ofn1);
  fncact = mode % 7;
  binary = (mode >> 3) & 1;
  rfrefused = (mode >> 4) & 1;
  discard = 0;
  fncact_saved = -1;
  std::string data((const char *)d + 1, n - 1);  // the decoded field: NUL-terminated
  fileattr a;
  initattr(&a);
  int r = gattr(const_cast<char *>(data.c_str()), &a);
  if (r != 0 && r != -1) abort();
  const xbpair *pairs[] = {&a.type, &a.date, &a.creator, &a.account, &a.area, &a.password,
                           &a.access, &a.encoding, &a.disposition, &a.lprotection,
                           &a.gprotection, &a.systemid, &a.recfm, &a.sysparam, &a.reply};
  for (const xbpair *p : pairs) pairok(*p);
  const char *reply = a.reply.val ? a.reply.val : "";
  if (strlen(reply) > 20) abort();
  if (r == 0 && reply[0] && reply[0] != '1') abort();
  if (r == -1 && reply[0] != 'N') abort();
  int disp = a.disposition.len > 0 ? a.disposition.val[0] : 0;
  if (r == 0 && (disp == 'M' || disp == 'P')) {
    std::vector<std::string> argv;
    if (dispargs(disp, a.disposition.val + 1, "prog", "subject", &argv) < 0) abort();
    if (argv.empty() || argv[0] != "prog") abort();
    if (disp == 'M') {
      if (argv.size() != 5 || argv[3] != "--" || argv[4].empty() || argv[4][0] == '-') abort();
    } else {
      if (argv.back() != "--") abort();
      for (size_t i = 1; i + 1 < argv.size(); i++)
        if (argv[i].size() < 2 || argv[i][0] != '-' || argv[i][1] == '-') abort();
    }
  }
  // Whatever was refused, the collision action comes back for the next file.
  if (r == -1 && fncact_saved >= 0 && fncact != fncact_saved) abort();
  fncact_saved = -1;
  return 0;
}
