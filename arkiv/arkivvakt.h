// Watching an archive for changes while a list of it is shown: a commit by
// any connection, this program's or another's (SQLite's data version), and
// the file itself created, replaced or removed (its time and size).
#pragma once

#include "arkiv.h"

#include <cstdint>
#include <filesystem>
#include <optional>

class TArkivvakt {
public:
    // Watches the archive `sti` from now on, holding it open to read
    // (nothing is held when it does not exist).
    void Start(const std::filesystem::path& sti);
    // Lets go of the file.
    void Stopp();
    bool Aktiv() const { return Aktiv_; }

    // Whether the archive has changed since Start or since the last call
    // that said so. A file another program is writing just now waits for
    // the next call.
    bool Endret();

private:
    struct TFilTilstand {
        bool Finnes = false;
        std::filesystem::file_time_type Tid{};
        std::uintmax_t Storrelse = 0;
        bool operator==(const TFilTilstand&) const = default;
    };
    TFilTilstand LesFil() const;
    void AapneFil();

    TArkiv Arkiv_;
    std::filesystem::path Sti_;
    TFilTilstand Fil_;
    std::optional<std::int64_t> Versjon_;
    bool Aktiv_ = false;
};
