// Fuzz target: the server's request parsers. The first byte picks one:
// 0 the items of an O packet (extended GET), 1 a generic command (G) as the
// server decodes it and reads its fields, 2 the send-init parameters a
// client opens with (read in server mode, answered, and the answer read
// back). The rest is the packet's data field.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "protocol/engine_int.h"
#include "protocol/server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) {
  static bool init = false;
  if (!init) {
    inibufs(290000, 290000);
    init = true;
  }
  if (n < 1) return 0;
  int which = d[0] % 3;
  std::string data((const char *)d + 1, n - 1);
  switch (which) {
    case 0: {
      oitems o;
      int r = oparse(data.c_str(), &o);
      if (r != 0 && r != -1) abort();
      if (memchr(o.fspec, 0, sizeof o.fspec) == nullptr) abort();
      if (!o.havef && o.fspec[0]) abort();
      if (o.mode != -1 && o.mode != 1 && o.mode != 3) abort();
      break;
    }
    case 1: {
      // The field as the server decodes it, then each of its fields into a
      // buffer of exactly the field's own room, so that a read or write
      // past either is caught.
      rdatap = const_cast<char *>(data.c_str());
      rcvdatalen = (int)data.size();
      decodesrv();
      std::string cmd = srvcmd;
      for (int k = 0; k < 4; k++) {
        std::vector<char> out(cmd.size() + 1);
        int f = genfield(cmd.c_str(), k, out.data(), (int)out.size());
        if (f != 0 && f != 1) abort();
        if (memchr(out.data(), 0, out.size()) == nullptr) abort();
        if (!f && out[0]) abort();
        char small[4];
        genfield(cmd.c_str(), k, small, sizeof small);
        if (memchr(small, 0, sizeof small) == nullptr) abort();
      }
      break;
    }
    case 2: {
      xfersave sv;
      xfer_save(&sv);
      int was = server;
      server = 1;
      nakstate = 1;
      lastrtype = 'S';
      rcvdatalen = (int)data.size();
      spar(const_cast<char *>(data.c_str()));
      // Our answer, read back as the client would.
      std::string ans = rpar();
      rcvdatalen = (int)ans.size();
      lastrtype = 'Y';
      spar(const_cast<char *>(ans.c_str()));
      server = was;
      xfer_restore(&sv);
      break;
    }
  }
  return 0;
}
