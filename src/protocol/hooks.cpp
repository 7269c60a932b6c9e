// The defaults of the engine's calls up (hooks.h).
#include "protocol/hooks.h"

namespace {
void noconnlog(void) {}
int nobinary(void) { return 0; }
}  // namespace

protocol_hooks protocolhooks = {
    noconnlog,
    nobinary,
};
