// The revisions of kjernfin-cli arkiv: historikk lists a core's revisions,
// tilbake makes an earlier one current again.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// Each command with the archive's file and its own arguments; 0 done, 1 a
// failure (an unknown core or revision), 2 a usage error.
int ArkivHistorikk(const std::filesystem::path& arkivfil, const std::vector<std::string>& arg,
                   std::ostream& ut, std::ostream& feil);
int ArkivTilbake(const std::filesystem::path& arkivfil, const std::vector<std::string>& arg,
                 std::ostream& ut, std::ostream& feil);
