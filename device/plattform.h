// What the serial port takes from the operating system besides its serial
// port library: the system's last error code, the ports' names and device
// paths, the port list (on Windows from the registry) and a monotonic clock.
// Plain C++, so that the Windows code builds and is tested without that
// library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Monotonic milliseconds, used for every deadline of the link.
std::int64_t Millisekunder();

// The port name of a selector entry: surrounding blanks removed, cut before
// the first blank ("COM3 (USBSER000)" gives "COM3").
std::string PortnavnFraValg(const std::string& valg);

// The device path the port name is opened with: "\\.\" + name on Windows;
// elsewhere an absolute path as it stands and any other name under /dev.
std::string EnhetsSti(const std::string& portnavn);

// One entry of the port list: "COM3 (USBSER000)" from the port name and the
// registry value name (the part after its last backslash).
std::string RegisterOppfoering(const std::string& portnavn, const std::string& verdinavn);

// Sorts a port list as text, ignoring the case of ASCII letters.
void SorterPortliste(std::vector<std::string>& liste);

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
