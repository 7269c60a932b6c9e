// The defaults of the service's calls up: plain and complete on their own.
#include "service/hooks.h"
#include <cstdlib>

static void plainexit(int status, int code) {
  std::exit(code == -1 ? status : (status | code));
}

service_hooks servicehooks = {
  plainexit,
};
