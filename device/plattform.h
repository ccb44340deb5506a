// What the serial port takes from the operating system besides its serial
// port library: the system's last error code and, on Windows, the list of
// serial ports in the registry. Plain C++, so that the Windows code builds
// and is tested without that library.
#pragma once

#include <string>
#include <vector>

// The kinds of failure to open a port, for when the system left no code.
enum class TPortfeil { IkkeFunnet, IngenTilgang, Opptatt, Annen };

// Clears the system's last error code (errno; GetLastError on Windows).
void NullstillSystemfeil();

// The system's last error code (errno; GetLastError on Windows).
int SisteSystemfeil();

// The system's nearest error code for a kind of failure.
int SystemkodeFor(TPortfeil feil);

#ifdef _WIN32
// The key under HKEY_LOCAL_MACHINE where Windows lists the serial ports.
inline constexpr const wchar_t* SerialcommNokkel = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";

// Fills `liste` with one entry per text value of the registry key
// (HKEY_LOCAL_MACHINE, or HKEY_CURRENT_USER when `brukerens`): the value's
// data is the port name, its name the device path, "COM3 (USBSER000)". The
// list is sorted as text ignoring case, and empty when the key cannot be
// opened.
void ListRegisterPorter(std::vector<std::string>& liste, const wchar_t* nokkel = SerialcommNokkel,
                        bool brukerens = false);
#endif
