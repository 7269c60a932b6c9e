// The Internet service's session database.
#include "service/service.h"

// The database is not built yet: there is nothing to open.
int dbinit(void) {
  return 0;
}
