// Program entry.
#include "startup/startup.h"

int main(int argc, char **argv) {
  return xbmain(argc, argv);
}
