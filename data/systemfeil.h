// The system's error codes told in Norwegian: errno values, and on Windows
// the codes of GetLastError that std::error_code carries in its system
// category. The usual codes have a text of their own; any other is told by
// its number ("systemfeil 1234").
#pragma once

#include <string>
#include <system_error>

// The text for an errno value; an input/output error for 0.
std::string Systemtekst(int feilkode);

// The text for an error code: errno values (the generic category, and the
// system category outside Windows), Windows error codes (the system
// category on Windows), and for another category its code.
std::string Systemtekst(const std::error_code& kode);

// The text for a Windows error code (GetLastError), on every platform.
std::string WindowsSystemtekst(unsigned long kode);
