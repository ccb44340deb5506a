// The revisions of the archive's cores: a copy of everything an analysis
// rests on and gave, made from the core's row in the transaction that
// changed it. A measurement is kept once: a revision's points are those of
// the first revision from it on that holds points, else the core's own
// (a revision gets them when the next change replaces them).
#include "arkiv.h"

#include "arkivsetning.h"
#include "filer.h"

// n2 to filer2 may be NULL because a core need not have a second winding; LesRevisjon tells the
// two cases apart by n2. punkter and punkter2 are NULL until BevarMaalinger copies a replaced
// measurement into them, so an unchanged sweep is not stored again with each change.
const char* const ArkivSkjema6Tillegg = R"(
CREATE TABLE revisjoner(
  kjerne_id INTEGER NOT NULL, nr INTEGER NOT NULL, tid TEXT NOT NULL, grunn INTEGER NOT NULL,
  fra_nr INTEGER NOT NULL,
  kjerne TEXT NOT NULL, od TEXT NOT NULL, id_mm TEXT NOT NULL, h TEXT NOT NULL, n TEXT NOT NULL,
  ukjente_maal INTEGER NOT NULL, maate INTEGER NOT NULL, z0 TEXT NOT NULL, zmin TEXT NOT NULL,
  zmax TEXT NOT NULL, cpmaks TEXT NOT NULL, fmaks_mhz TEXT NOT NULL, robust INTEGER NOT NULL,
  ls_nh TEXT NOT NULL, fargekode INTEGER NOT NULL, kjernetype INTEGER NOT NULL,
  oppgitt TEXT NOT NULL, kilde TEXT NOT NULL, filer TEXT NOT NULL, analysator TEXT NOT NULL,
  fastvare TEXT NOT NULL, kalibrering TEXT NOT NULL,
  beste TEXT NOT NULL, familie TEXT NOT NULL, ikke_skillbare TEXT NOT NULL, sikkerhet TEXT NOT NULL,
  mu_i REAL, f_r_lik_x REAL, bibliotek TEXT NOT NULL, analysert TEXT NOT NULL,
  sammendrag TEXT NOT NULL, dom TEXT NOT NULL, dom_linje TEXT NOT NULL,
  n2 TEXT, maate2 INTEGER, z02 TEXT, kilde2 TEXT, filer2 TEXT,
  punkter BLOB, punkter2 BLOB,
  PRIMARY KEY(kjerne_id, nr));
)";

namespace {

// A revision's columns and where in the core's row (kjerner k, andre_viklinger
// a) each comes from, in the order LesRevisjon reads them.
struct TRevisjonskolonne {
    const char* Navn;
    const char* Kilde;
};
// LesRevisjon reads by position, so a column added here needs the table's column and a read at the
// same place. punkter and punkter2 are absent, so a new revision starts without points and its
// sweep is found in a later revision or in the core.
constexpr TRevisjonskolonne Kolonner[] = {
    {"kjerne", "k.kjerne"},
    {"od", "k.od"},
    {"id_mm", "k.id_mm"},
    {"h", "k.h"},
    {"n", "k.n"},
    {"ukjente_maal", "k.ukjente_maal"},
    {"maate", "k.maate"},
    {"z0", "k.z0"},
    {"zmin", "k.zmin"},
    {"zmax", "k.zmax"},
    {"cpmaks", "k.cpmaks"},
    {"fmaks_mhz", "k.fmaks_mhz"},
    {"robust", "k.robust"},
    {"ls_nh", "k.ls_nh"},
    {"fargekode", "k.fargekode"},
    {"kjernetype", "k.kjernetype"},
    {"oppgitt", "k.oppgitt"},
    {"kilde", "k.kilde"},
    {"filer", "k.filer"},
    {"analysator", "k.analysator"},
    {"fastvare", "k.fastvare"},
    {"kalibrering", "k.kalibrering"},
    {"beste", "k.beste"},
    {"familie", "k.familie"},
    {"ikke_skillbare", "k.ikke_skillbare"},
    {"sikkerhet", "k.sikkerhet"},
    {"mu_i", "k.mu_i"},
    {"f_r_lik_x", "k.f_r_lik_x"},
    {"bibliotek", "k.bibliotek"},
    {"analysert", "k.analysert"},
    {"sammendrag", "k.sammendrag"},
    {"dom", "k.dom"},
    {"dom_linje", "k.dom_linje"},
    {"n2", "a.n"},
    {"maate2", "a.maate"},
    {"z02", "a.z0"},
    {"kilde2", "a.kilde"},
    {"filer2", "a.filer"},
};

// Names and sources come out in the same order, which is what pairs the insert's columns with its
// SELECT: "kjerne, od, id_mm, …" against "k.kjerne, k.od, k.id_mm, …". With `kilde` set the prefix
// is not used.
std::string Kolonneliste(const char* prefiks, bool kilde)
{
    std::string t;
    for (const TRevisjonskolonne& k : Kolonner) {
        t += (t.empty() ? "" : ", ") + (kilde ? std::string(k.Kilde) : prefiks + std::string(k.Navn));
    }
    return t;
}

// The revision's columns from `i` on, in the order of Kolonner.
void LesRevisjon(const TSetning& s, int i, TArkivRevisjon& r)
{
    r.Kjerne = s.TekstKol(i++);
    // LesInndataKol takes the columns od to kjernetype and gives back the index after them. Read
    // from 4, as both callers do, kjerne is 4, od to kjernetype 5 to 19 and oppgitt 20.
    i = LesInndataKol(s, i, r.Inndata);
    r.Oppgitt = s.TekstKol(i++);
    r.Kilde = s.TekstKol(i++);
    r.Filer = Delt(s.TekstKol(i++));
    r.Analysator = s.TekstKol(i++);
    r.Fastvare = s.TekstKol(i++);
    r.Kalibrering = s.TekstKol(i++);
    i = LesSvarKol(s, i, r.Svar);
    // The LEFT JOIN that filled the row gives NULL here when the core had no second winding. The
    // winding's points are not read; TilbakeTil fetches them.
    r.HarAndre = sqlite3_column_type(s.S, i) != SQLITE_NULL;
    r.Andre = TArkivVikling{};
    if (r.HarAndre) {
        r.Andre.N = s.TekstKol(i);
        r.Andre.Maate = static_cast<int>(s.HeltallKol(i + 1));
        r.Andre.Z0 = s.TekstKol(i + 2);
        r.Andre.Kilde = s.TekstKol(i + 3);
        r.Andre.Filer = Delt(s.TekstKol(i + 4));
    }
}

}  // namespace

std::string RevisjonsgrunnTekst(int grunn, int fraNr)
{
    switch (grunn) {
    case rgLagret: return "lagret";
    case rgEndret: return "endret";
    case rgAnalysert: return "analysert p\xC3\xA5 nytt";
    case rgTilbake: return "tilbake til revisjon " + std::to_string(fraNr);
    case rgMigrert: return "fra f\xC3\xB8r revisjonene";
    default: return "ukjent (" + std::to_string(grunn) + ")";
    }
}

// Lays the revision over `post` but leaves its id, label, note, times and first sweep as they are.
// TilbakeTil then replaces the points where a revision has kept other ones.
void BrukRevisjon(const TArkivRevisjon& r, TArkivpost& post)
{
    post.Kjerne = r.Kjerne;
    post.Inndata = r.Inndata;
    post.Oppgitt = r.Oppgitt;
    post.Kilde = r.Kilde;
    post.Filer = r.Filer;
    post.Analysator = r.Analysator;
    post.Fastvare = r.Fastvare;
    post.Kalibrering = r.Kalibrering;
    post.Svar = r.Svar;
    if (!r.HarAndre) {
        post.AndreVikling.reset();
        return;
    }
    TArkivVikling v = r.Andre;
    // `v` comes without points. The post's present ones are moved in, so they stand when no
    // revision from this one on has kept a second sweep.
    if (post.AndreVikling) v.Punkter = std::move(post.AndreVikling->Punkter);
    post.AndreVikling = std::move(v);
}

// Copies the core's row as it stands in the database, so the row and its second winding must be
// written first, in a transaction the caller holds. The number is the highest so far plus one, 1
// for the first. With id 0 `tid` is not used.
bool TArkiv::LeggTilRevisjon(std::int64_t id, int grunn, int fraNr, const std::string& tid,
                             bool bareEndret, std::string& melding)
{
    // id 0: every core, each with the time it was last changed.
    std::string sql = std::string("INSERT INTO revisjoner(kjerne_id, nr, tid, grunn, fra_nr, ") +
                      Kolonneliste("", false) +
                      ") SELECT k.id, coalesce((SELECT max(r.nr) FROM revisjoner r WHERE r.kjerne_id = "
                      "k.id), 0) + 1, " +
                      (id == 0 ? "CASE WHEN k.endret <> '' THEN k.endret ELSE k.tid END" : "?4") +
                      ", ?2, ?3, " + Kolonneliste("", true) +
                      " FROM kjerner k LEFT JOIN andre_viklinger a ON a.kjerne_id = k.id WHERE " +
                      (id == 0 ? "?1 = 0" : "k.id = ?1");
    if (bareEndret) {
        // Not when the last revision is the row as it is and kept no
        // measurement that is replaced now.
        sql += " AND NOT EXISTS(SELECT 1 FROM revisjoner r WHERE r.kjerne_id = k.id AND r.nr = "
               "(SELECT max(nr) FROM revisjoner WHERE kjerne_id = k.id) AND r.punkter IS NULL AND "
               "r.punkter2 IS NULL";
        // IS and not =, since a comparison of two NULLs with = is not true: a core without mu_i or
        // a second winding would look changed each time.
        for (const TRevisjonskolonne& k : Kolonner) sql += std::string(" AND r.") + k.Navn + " IS " + k.Kilde;
        sql += ")";
    }
    TSetning s(Db, sql.c_str());
    if (!s.Ok()) return Feil(s.Kode, "revisjonen", melding);
    s.Heltall(1, id);
    s.Heltall(2, grunn);
    s.Heltall(3, fraNr);
    if (id != 0) s.Tekst(4, tid);
    const int kode = sqlite3_step(s.S);
    // Done also when nothing was inserted, so an unchanged core counts as success.
    return kode == SQLITE_DONE || Feil(kode, "revisjonen", melding);
}

// Must run while the old measurement is still in maalinger and andre_viklinger, for it is copied
// from there. With revisions 1 to 3 of one sweep and a new sweep coming, revision 3 gets the old
// blob, and 1 and 2 find it by searching upwards. Points equal byte for byte to the stored ones
// leave the revision empty.
bool TArkiv::BevarMaalinger(std::int64_t id, const std::string& punkter, const std::string* andre,
                            std::string& melding)
{
    static const char* const Sql[] = {
        "UPDATE revisjoner SET punkter = (SELECT m.punkter FROM maalinger m WHERE m.kjerne_id = ?1) "
        "WHERE kjerne_id = ?1 AND punkter IS NULL AND "
        "nr = (SELECT max(nr) FROM revisjoner WHERE kjerne_id = ?1) AND "
        "EXISTS(SELECT 1 FROM maalinger m WHERE m.kjerne_id = ?1) AND "
        "(SELECT m.punkter FROM maalinger m WHERE m.kjerne_id = ?1) IS NOT ?2",
        "UPDATE revisjoner SET punkter2 = (SELECT a.punkter FROM andre_viklinger a WHERE a.kjerne_id = ?1) "
        "WHERE kjerne_id = ?1 AND punkter2 IS NULL AND "
        "nr = (SELECT max(nr) FROM revisjoner WHERE kjerne_id = ?1) AND "
        "EXISTS(SELECT 1 FROM andre_viklinger a WHERE a.kjerne_id = ?1) AND "
        "(SELECT a.punkter FROM andre_viklinger a WHERE a.kjerne_id = ?1) IS NOT ?2"};
    for (int i = 0; i < 2; ++i) {
        TSetning s(Db, Sql[i]);
        if (!s.Ok()) return Feil(s.Kode, "revisjonen", melding);
        s.Heltall(1, id);
        const std::string* blob = i == 0 ? &punkter : andre;
        if (blob != nullptr) {
            // SQLITE_STATIC makes no copy, so the bytes must live until the step below; both
            // strings belong to the caller.
            sqlite3_bind_blob(s.S, 2, blob->data(), static_cast<int>(blob->size()), SQLITE_STATIC);
        } else {
            // The change leaves no second winding. A stored blob IS NOT NULL is true, so the sweep
            // about to go is kept.
            sqlite3_bind_null(s.S, 2);
        }
        const int kode = sqlite3_step(s.S);
        if (kode != SQLITE_DONE) return Feil(kode, "revisjonen", melding);
    }
    return true;
}

bool TArkiv::Historikk(std::int64_t id, std::vector<TArkivRevisjon>& revisjoner, std::string& melding)
{
    revisjoner.clear();
    const std::string ingen = "Fant ingen kjerne med id " + std::to_string(id) + " i arkivet.";
    if (!Db) {
        melding = ingen;
        return false;
    }
    {
        // Asked separately to tell an unknown id from a core without revisions, which gives an
        // empty list and true.
        TSetning f(Db, "SELECT count(*) FROM kjerner WHERE id = ?");
        f.Heltall(1, id);
        const int kode = f.Ok() ? sqlite3_step(f.S) : f.Kode;
        if (kode != SQLITE_ROW) return Feil(kode, "lesing", melding);
        if (f.HeltallKol(0) == 0) {
            melding = ingen;
            return false;
        }
    }
    const std::string sql = "SELECT nr, tid, grunn, fra_nr, " + Kolonneliste("", false) +
                            " FROM revisjoner WHERE kjerne_id = ? ORDER BY nr";
    TSetning s(Db, sql.c_str());
    if (!s.Ok()) return Feil(s.Kode, "lesing", melding);
    s.Heltall(1, id);
    int kode;
    while ((kode = sqlite3_step(s.S)) == SQLITE_ROW) {
        TArkivRevisjon r;
        r.Nr = static_cast<int>(s.HeltallKol(0));
        r.Tid = s.TekstKol(1);
        r.Grunn = static_cast<int>(s.HeltallKol(2));
        r.FraNr = static_cast<int>(s.HeltallKol(3));
        LesRevisjon(s, 4, r);
        revisjoner.push_back(std::move(r));
    }
    if (kode != SQLITE_DONE) {
        revisjoner.clear();
        return Feil(kode, "lesing", melding);
    }
    // The highest number is the core as it is now, also after going back, since that adds a
    // revision.
    if (!revisjoner.empty()) revisjoner.back().Gjeldende = true;
    return true;
}

// Going back adds to the history and removes nothing: from revisions 1 to 4, going back to 2
// stores its content as revision 5 with FraNr 2. Use `post` only after true, as it is filled along
// the way.
bool TArkiv::TilbakeTil(std::int64_t id, int nr, TArkivpost& post, std::string& melding)
{
    if (!Db) {
        melding = "Fant ingen kjerne med id " + std::to_string(id) + " i arkivet.";
        return false;
    }
    // Takes the write lock before the first read, so no other program can change the core between
    // reading and storing.
    if (!Utfor("BEGIN IMMEDIATE", melding)) return false;
    // Runs ROLLBACK directly and asks for no text, so `melding` keeps the cause of the failure.
    auto avbryt = [this] {
        sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (!Hent(id, post, melding)) return avbryt();
    TArkivRevisjon r;
    {
        const std::string sql = "SELECT nr, tid, grunn, fra_nr, " + Kolonneliste("", false) +
                                " FROM revisjoner WHERE kjerne_id = ?1 AND nr = ?2";
        TSetning s(Db, sql.c_str());
        if (!s.Ok()) {
            Feil(s.Kode, "lesing", melding);
            return avbryt();
        }
        s.Heltall(1, id);
        s.Heltall(2, nr);
        const int kode = sqlite3_step(s.S);
        if (kode == SQLITE_DONE) {
            TSetning m(Db, "SELECT count(*) FROM revisjoner WHERE kjerne_id = ?");
            m.Heltall(1, id);
            const std::int64_t antall = m.Ok() && sqlite3_step(m.S) == SQLITE_ROW ? m.HeltallKol(0) : 0;
            melding = "Kjerne " + std::to_string(id) + " har ingen revisjon " + std::to_string(nr) +
                      (antall > 1   ? " (den har 1\xE2\x80\x93" + std::to_string(antall) + ")."
                       : antall == 1 ? " (den har bare revisjon 1)."
                                     : ".");
            return avbryt();
        }
        if (kode != SQLITE_ROW) {
            Feil(kode, "lesing", melding);
            return avbryt();
        }
        LesRevisjon(s, 4, r);
    }
    // Its measurements: kept with it or a later revision, else the core's own.
    auto maaling = [&](const char* kolonne, TPunkter& punkter) {
        // The name of a column cannot be bound, so it is joined into the text; the two calls pass
        // fixed names. For revision 2 with blobs kept in 3 and 5 the first from 2 on is 3, the
        // sweep that also held in revision 2.
        const std::string sql = std::string("SELECT ") + kolonne + " FROM revisjoner WHERE kjerne_id = ? AND "
                                "nr >= ? AND " + kolonne + " IS NOT NULL ORDER BY nr LIMIT 1";
        TSetning s(Db, sql.c_str());
        if (!s.Ok()) return Feil(s.Kode, "lesing", melding);
        s.Heltall(1, id);
        s.Heltall(2, nr);
        const int kode = sqlite3_step(s.S);
        // No blob from here on means the sweep has not been replaced since; the points already in
        // `post` are the right ones.
        if (kode == SQLITE_DONE) return true;
        if (kode != SQLITE_ROW) return Feil(kode, "lesing", melding);
        if (!BlobTilPunkter(sqlite3_column_blob(s.S, 0), static_cast<std::size_t>(sqlite3_column_bytes(s.S, 0)),
                            punkter)) {
            melding = "Arkivet \xC2\xAB" + StiTekst(Fil) + "\xC2\xBB er skadet (m\xC3\xA5lingen til revisjon " +
                      std::to_string(nr) + " av kjerne " + std::to_string(id) + " kan ikke leses).";
            return false;
        }
        return true;
    };
    // Comes before the points are fetched, since it decides whether there is a second winding to
    // fill.
    BrukRevisjon(r, post);
    if (!maaling("punkter", post.Punkter)) return avbryt();
    if (post.AndreVikling && !maaling("punkter2", post.AndreVikling->Punkter)) return avbryt();
    post.Endret = ArkivTidNaa();
    // The row first, then the revision copied from it, then the commit; row and revision get the
    // same time. A failure in any of the three rolls back the whole.
    if (!SkrivPost(post, false, melding) ||
        !LeggTilRevisjon(id, rgTilbake, nr, post.Endret, false, melding) || !Utfor("COMMIT", melding)) {
        return avbryt();
    }
    return true;
}
