// DNS answers from outside: the SRV reader must stay inside the answer,
// and every record it gives must be in priority order with a terminated
// target name.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "connect/connect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // A copy of exactly the answer's size, so that any read past it is seen.
  std::vector<unsigned char> ans(data, data + size);
  srvrec *recs = nullptr;
  int n = 0;
  int r = srv_parse(ans.data(), (int)ans.size(), &recs, &n);
  if (r != (n > 0 ? 1 : 0)) abort();
  for (int i = 0; i < n; i++) {
    if (memchr(recs[i].target, 0, sizeof recs[i].target) == nullptr) abort();
    if (i && recs[i].priority < recs[i - 1].priority) abort();
    if (recs[i].port < 0 || recs[i].port > 65535) abort();
  }
  free(recs);
  return 0;
}
