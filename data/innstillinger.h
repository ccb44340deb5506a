// The window's settings as plain values, read from and written to the
// settings file "Kjernfin.ini" with the file's rules: the keys, their order,
// the clamps and the rule for files without a version.
#pragma once

#include "ini.h"

#include <filesystem>
#include <string>
#include <vector>

// The last entry of the method list (3: S21 shunt); a larger number read
// from a settings file is clamped to it.
inline constexpr int SisteMaate = 3;

struct TInnstillinger {
    // [Kjerne]
    std::string OD = "61";
    std::string ID = "35,55";
    std::string H = "12,7";
    std::string N = "2";
    bool UkjenteMaal = false;
    // [Maaling]
    int Maate = 0;
    std::string Z0 = "50";
    std::string ZMin = "10";
    std::string ZMax = "20000";
    std::string CpMaks = "20";
    std::string FMaksMHz = "auto";
    bool Robust = true;    // "Robust tilpasning"; ticked when the file has no value
    std::string LsNH;      // "Tilledning Ls (nH)", as typed; empty: not given
    // [LiteVNA]
    std::string StartkHz = "100";
    std::string StoppMHz = "200";
    std::string PrDekade = "100";
    std::string Snitt = "4";
    std::string Port;  // the port name alone; empty when none stored
    // [Filer]
    std::string Mappe;
    std::string S2PMappe;
    // [Vindu]
    int Kilde = 0;
    int Graf = 0;
};

// Reads the file's keys into `inn`, which holds the current values as the
// defaults for missing keys: "Maate" clamped to 0 … 3 (0 when not an
// integer), "Kilde" and "Graf" to 0 … 2, and for a file without "Versjon"
// an S21 method with the lower |Z| bound "1" gets "10".
void LesInnstillinger(const TIniFil& fil, TInnstillinger& inn);

// Writes every key in the file's order, with "Versjon" = the program's.
void SkrivInnstillinger(const TInnstillinger& inn, TIniFil& fil);

// The entry of a port list to select for a stored port name: the last entry
// that begins with the name followed by a blank; -1 when none (or the name
// is empty).
int PortOppfoering(const std::vector<std::string>& oppfoeringer, const std::string& port);

// The entry to select for a stored port in a fresh port list: as
// PortOppfoering, or an entry that is the name alone; a port that is not
// listed (a path the user typed, an analyser not plugged in) is appended to
// the list as its name, so that it is shown and kept. -1 for an empty name.
int LagretPortIListen(std::vector<std::string>& oppfoeringer, const std::string& port);

// The file beside the program that makes the installation portable: its
// settings and calibrations are kept in the program's own folder.
inline constexpr const char* PortabelMerke = "Kjernfin.portabel";

// The settings folder, ending in a path separator: the program's folder when
// PortabelMerke lies in it; else APPDATA + "Kjernfin" when `appdata` is not
// empty; else `konfigmappe` (the per-user configuration folder, which need
// not exist yet) + "Kjernfin" when it is not empty; else the program's
// folder.
std::filesystem::path FinnInnstillingsmappe(const std::string& appdata,
                                            const std::filesystem::path& konfigmappe,
                                            const std::filesystem::path& programmappe);

// Makes the settings folder with its missing parents (those made are for the
// user alone, as the per-user configuration folder is) and checks that a
// file can be written in it. False with the reason, naming the folder.
bool LagInnstillingsmappe(const std::filesystem::path& mappe, std::string& melding);
