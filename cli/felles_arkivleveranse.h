// The deliveries of kjernfin-cli arkiv and the claimed material of its
// cores: leveranse-ny, leveranser, leveranse-slett and sjekk, and the
// options --oppgitt and --leveranse of legg-til and endre.
#pragma once

#include "arkiv.h"
#include "felles_valg.h"
#include "kjerner.h"
#include "material.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// The usage lines of the delivery commands, for arkiv's usage.
extern const char* const LeveranseBruk;

// Each command with the archive's file and its own arguments; the status
// as the other arkiv commands give it (0 done, 1 a failure, 2 a usage
// error), and `sjekk` that of kjernfin-cli sjekk (0 every core stemmer, 1
// any stemmer ikke, 3 the rest uavklart).
int ArkivLeveranseNy(const std::filesystem::path& arkivfil, const std::vector<std::string>& arg,
                     std::ostream& ut, std::ostream& feil);
int ArkivLeveranser(const std::filesystem::path& arkivfil, const std::vector<std::string>& arg,
                    std::ostream& ut, std::ostream& feil);
int ArkivLeveranseSlett(const std::filesystem::path& arkivfil, const std::vector<std::string>& arg,
                        std::ostream& ut, std::ostream& feil);
int ArkivSjekk(const std::filesystem::path& arkivfil, const std::vector<std::string>& arg,
               std::ostream& ut, std::ostream& feil);

// Opens the archive; false with its message on `feil`.
bool AapneArkivet(TArkiv& arkiv, const std::filesystem::path& fil, TArkivModus modus,
                  std::ostream& feil);
// An id of the archive: a whole number from 1.
bool LesArkivId(const std::string& tekst, std::int64_t& id);

// --oppgitt DEL and --leveranse ID for legg-til and endre.
void LeggTilOppgittValg(TKommandolinje& k);

// Puts the given claim and delivery into `post`: a delivery must be in the
// opened archive, and its claim is the core's unless --oppgitt is given; a
// claim must name a material of the library. With `kjerneFraDel` a claimed
// part's core gives the dimensions when no core option (--kjerne, --od,
// --id, --h, --ukjente-maal) was given. 0 when done (or nothing was
// given), 2 with the reason on `feil` otherwise.
int BrukOppgittValg(TKommandolinje& k, TArkiv& arkiv, const TMaterialer& materialer,
                    const TKjerner& kjerner, TArkivpost& post, bool kjerneFraDel,
                    std::ostream& feil);
