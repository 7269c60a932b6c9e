// The file layer in one include: names and checks (filenames.h), wildcard
// expansion (expand.h), file operations (fileops.h), commands and pipes
// (procs.h).
#pragma once
#include "sys/expand.h"
#include "sys/filenames.h"
#include "sys/fileops.h"
#include "sys/procs.h"
