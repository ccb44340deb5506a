#include "arkivvakt.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// The watch only looks: it never waits long for another program's write.
constexpr int VaktVentetidMs = 20;

}  // namespace

TArkivvakt::TFilTilstand TArkivvakt::LesFil() const
{
    TFilTilstand t;
    std::error_code ec;
    t.Finnes = fs::is_regular_file(Sti_, ec);
    if (!t.Finnes) return t;
    t.Tid = fs::last_write_time(Sti_, ec);
    if (ec) t.Tid = {};
    t.Storrelse = fs::file_size(Sti_, ec);
    if (ec) t.Storrelse = 0;
    return t;
}

void TArkivvakt::AapneFil()
{
    Arkiv_.Lukk();
    Versjon_.reset();
    Fil_ = LesFil();
    if (!Fil_.Finnes) return;
    std::string melding;
    Arkiv_.SettVentetid(VaktVentetidMs);
    // An archive that cannot be opened is shown with its reason by the list;
    // the watch waits for the file to change.
    if (Arkiv_.Aapne(Sti_, TArkivModus::Lese, melding)) Versjon_ = Arkiv_.DataVersjon();
}

void TArkivvakt::Start(const fs::path& sti)
{
    Sti_ = sti;
    Aktiv_ = true;
    AapneFil();
}

void TArkivvakt::Stopp()
{
    Arkiv_.Lukk();
    Versjon_.reset();
    Aktiv_ = false;
}

bool TArkivvakt::Endret()
{
    if (!Aktiv_) return false;
    // Another file in its place, or none: read afresh.
    if (LesFil() != Fil_) {
        AapneFil();
        return true;
    }
    if (!Fil_.Finnes) return false;
    if (!Arkiv_.Finnes()) {
        // Not opened the last time (another program was writing it, or it
        // is no archive): tried again, quietly; a change since changes the
        // file.
        AapneFil();
        return false;
    }
    const std::optional<std::int64_t> v = Arkiv_.DataVersjon();
    if (!v) return false;
    if (!Versjon_) {
        // Opened while another program was writing: the list read then may
        // be older.
        Versjon_ = v;
        return true;
    }
    if (*v == *Versjon_) return false;
    Versjon_ = v;
    return true;
}
