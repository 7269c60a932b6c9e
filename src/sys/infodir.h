// The documentation directory.
#pragma once

// Takes X_INFO_DIRECTORY (else X_INFO_DIR) from the environment.
void infodirinit(void);
// The documentation directory, looked for at the first call; or NULL.
const char *infodir(void);
