// Fuzz target: the server's request parsers. The first byte picks one:
// 0 the items of an O packet (extended GET), 1 a generic command (G) as the
// server decodes it and reads its fields, 2 the send-init parameters a
// client opens with (read in server mode, answered, and the answer read
// back), 3 the packet-start detector fed byte by byte, 4 REMOTE SET's
// code and value fields. The rest is the packet's data field (for 3 the
// bytes from the line).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "protocol/engine_int.h"
#include "protocol/server.h"
#include "protocol/autodl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) {
  static bool init = false;
  if (!init) {
    inibufs(290000, 290000);
    init = true;
  }
  if (n < 1) return 0;
  int which = d[0] % 5;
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
    case 3: {
      // Whatever came, what is kept for the packet reader is a terminated
      // packet of at most 94 characters and its end.
      for (unsigned char c : data) {
        int r = kstart(c);
        if (r < -1 || r > 1) abort();
        size_t k = strnlen(ksbuf, sizeof ksbuf);
        if (k >= sizeof ksbuf) abort();
        if (r && chkspkt(ksbuf) != (r == 1 ? 1 : 2)) abort();
        ksbuf[0] = '\0';
      }
      if (chkspkt(data.c_str()) < 0 || chkspkt(data.c_str()) > 2) abort();
      break;
    }
    case 4: {
      xfersave sv;
      xfer_save(&sv);
      int b = binary, fn = fncnv, fa = fncact, fw = fwarn, cs = fcharset, ts = tcharset;
      std::vector<char> buf(data.begin(), data.end());
      buf.push_back('\0');
      int r = remset(buf.data());
      if (r != 0 && r != 1) abort();
      if (bctr < 1 || bctr > 4 || wslotr < 1 || wslotr > 32 || urpsiz > 9024 || rpsiz > 94) abort();
      binary = b, fncnv = fn, fncact = fa, fwarn = fw, fcharset = cs, tcharset = ts;
      rxfn = nullptr;
      xfer_restore(&sv);
      break;
    }
  }
  return 0;
}
