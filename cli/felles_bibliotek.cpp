#include "felles_bibliotek.h"

#include "felles_utskrift.h"

#include "felles_program.h"

#include <system_error>

TLestBibliotek LesBibliotek(const std::filesystem::path& mappe)
{
    TLestBibliotek b;
    b.Mappe = mappe.empty() ? FinnMaterialmappe(ProgramMappe()) : mappe;
    LesMaterialer(b.Mappe, b.Materialer, b.Feiltekst);
    b.LikeNavn = LikeMaterialnavn(b.Materialer);
    return b;
}

std::string AbsoluttMappe(const std::filesystem::path& mappe)
{
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(mappe, ec);
    if (ec) abs = mappe;
    return StiTekst(abs.lexically_normal());
}

void MeldUleseligeMaterialer(const TLestBibliotek& bibliotek, std::ostream& feil)
{
    if (!bibliotek.Feiltekst.empty()) {
        feil << "Noen materialfiler kunne ikke leses:\n" << UtenCr(bibliotek.Feiltekst);
    }
    feil << UtenCr(bibliotek.LikeNavn);
}

bool SjekkMaterialmappe(const std::filesystem::path& mappe, std::ostream& feil)
{
    std::error_code ec;
    if (mappe.empty() || std::filesystem::is_directory(mappe, ec)) return true;
    feil << "Materialmappen finnes ikke: " << StiTekst(mappe) << "\n";
    return false;
}
