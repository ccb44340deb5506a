#include "felles_bibliotek.h"

#include "felles_utskrift.h"

#include "brukermaterialer.h"
#include "felles_program.h"

#include <system_error>

std::filesystem::path StandardBrukermappe()
{
    return Brukermaterialmappe(Innstillingsmappe());
}

TLestBibliotek LesBibliotek(const std::filesystem::path& mappe,
                            const std::filesystem::path& brukermappe)
{
    TLestBibliotek b;
    b.Mappe = mappe.empty() ? FinnMaterialmappe(ProgramMappe()) : mappe;
    LesMaterialer(b.Mappe, b.Materialer, b.Feiltekst);
    b.Brukermappe = !brukermappe.empty() ? brukermappe
                    : mappe.empty()      ? StandardBrukermappe()
                                         : std::filesystem::path{};
    if (!b.Brukermappe.empty()) {
        std::string feil;
        b.AntEgne = LesBrukermaterialer(b.Brukermappe, b.Materialer, feil);
        b.Feiltekst += feil;
    }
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
