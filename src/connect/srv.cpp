// DNS SRV lookups: which hosts and ports offer a service. The answer is
// outside input: every name expansion and record length is checked against
// the end of the 2048-byte answer, and anything malformed gives no result.
#include "connect/connect.h"
#include "sys/debuglog.h"
#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <resolv.h>
#include <vector>

// Finds the IPv4 addresses and ports that offer a service. dns_srv builds the query name and has
// the resolver fill a heap buffer, srv_parse turns that into an array ordered by priority, and
// dns_srv then looks up each target and appends its addresses in the same order. Both clear their
// outputs first and return 1 only with at least one entry, in malloc'd memory that the caller must
// free.
enum { SRVANSWER = 2048, SRVQUERY = 976, DNS_C_IN = 1, DNS_T_SRV = 33 };

static int get16(const unsigned char *p) { return (p[0] << 8) | p[1]; }

int srv_parse(const unsigned char *ans, int len, srvrec **recs, int *count) {
  *recs = nullptr;
  *count = 0;
  if (!ans || len <= 11) return 0;
  if (len > SRVANSWER) len = SRVANSWER;
  const unsigned char *end = ans + len, *p = ans + 12;
  int qd = get16(ans + 4), an = get16(ans + 6);
  char name[1025];
  for (int i = 0; i < qd; i++) {
    int n = dn_expand(ans, end, p, name, sizeof name);
    // Two bytes of type and two of class follow the name; comparing with the bytes left before
    // moving keeps p from passing end.
    if (n < 0 || end - p < n + 4) return 0;
    p += n + 4;
  }
  std::vector<srvrec> list;
  for (int i = 0; i < an; i++) {
    int n = dn_expand(ans, end, p, name, sizeof name);
    if (n < 0 || end - p < n + 10) return 0;
    p += n;
    int type = get16(p), cls = get16(p + 2), rdlen = get16(p + 8);
    p += 10;
    if (end - p < rdlen) return 0;
    const unsigned char *rd = p;
    // Stepping over the data before the filter below means a skipped record, such as a CNAME,
    // still leaves p at the next one.
    p += rdlen;
    if (cls != DNS_C_IN || type != DNS_T_SRV) continue;
    if (rdlen < 7) return 0;
    srvrec r;
    r.priority = get16(rd);
    r.weight = get16(rd + 2);
    r.port = get16(rd + 4);
    n = dn_expand(ans, end, rd + 6, r.target, sizeof r.target);
    // A compressed target may point elsewhere in the answer, but the bytes it occupies here must
    // fit behind the six fixed ones.
    if (n < 0 || n > rdlen - 6) return 0;
    // After every record of the same priority already there.
    auto at = list.begin();
    while (at != list.end() && at->priority <= r.priority) ++at;
    list.insert(at, r);
  }
  if (list.empty()) return 0;
  *recs = (srvrec *)malloc(list.size() * sizeof(srvrec));
  if (!*recs) return 0;
  memcpy(*recs, list.data(), list.size() * sizeof(srvrec));
  *count = (int)list.size();
  return 1;
}

int dns_srv(const char *host, const char *service, const char *protocol,
            struct sockaddr_in **listp, int *countp) {
  *listp = nullptr;
  *countp = 0;
  if (!host || !service || !protocol) return 0;
  int room = 1, n = 0;
  struct sockaddr_in *out = (struct sockaddr_in *)malloc(sizeof *out);
  if (!out) return 0;
  char qname[SRVQUERY];
  int ql = snprintf(qname, sizeof qname, "_%s._%s.%s", service, protocol, host);
  unsigned char *ans = (unsigned char *)malloc(SRVANSWER);
  srvrec *recs = nullptr;
  int nrec = 0;
  // snprintf returns the length it needed, so 976 or more means a truncated name: no query is sent
  // and the result is 0.
  if (ans && ql > 0 && ql < (int)sizeof qname) {
    int len = res_search(qname, DNS_C_IN, DNS_T_SRV, ans, SRVANSWER);
    debug(F111, "dns_srv answer", qname, len);
    if (len > SRVANSWER) len = SRVANSWER;
    if (len > 0) srv_parse(ans, len, &recs, &nrec);
  }
  free(ans);
  for (int i = 0; i < nrec; i++) {
    struct addrinfo hints, *res = nullptr;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    if (getaddrinfo(recs[i].target, nullptr, &hints, &res) != 0) continue;
    for (struct addrinfo *a = res; a; a = a->ai_next) {
      if (a->ai_family != AF_INET) continue;
      if (n == room) {
        auto *bigger = (struct sockaddr_in *)realloc(out, (room + 5) * sizeof *out);
        // A failed realloc leaves the old block valid, so the addresses gathered so far are kept.
        if (!bigger) break;
        out = bigger;
        room += 5;
      }
      memset(&out[n], 0, sizeof out[n]);
      out[n].sin_family = AF_INET;
      out[n].sin_port = htons((unsigned short)recs[i].port);
      out[n].sin_addr = ((struct sockaddr_in *)a->ai_addr)->sin_addr;
      n++;
    }
    freeaddrinfo(res);
  }
  free(recs);
  if (n == 0) {
    free(out);
    return 0;
  }
  *listp = out;
  *countp = n;
  return 1;
}
