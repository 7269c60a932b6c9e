// The operations of the FILE command, {name, value, flags}, in byte order.
// The values are those the FILE command and HELP FILE key on.
#include "interp/interp.h"

const kwentry fileoptab[] = {
    {"close", 1, 0},  {"count", 10, 0}, {"flush", 7, 0},  {"list", 6, 0},   {"open", 0, 0},
    {"read", 2, 0},   {"rewind", 5, 0}, {"seek", 8, 0},   {"status", 9, 0}, {"write", 4, 0},
};
const int nfileoptab = (int)(sizeof fileoptab / sizeof fileoptab[0]);
