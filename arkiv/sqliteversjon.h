// The SQLite library the archive runs on, for the About box.
#pragma once

#include <string>

// The version of the SQLite library linked in ("3.40.1"), as it reports
// itself at run time.
std::string SqliteVersjon();
