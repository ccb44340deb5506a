#include "analysatorvalg.h"

#include "litevna.h"
#include "nanovna.h"

namespace {

class TAnalysatorKobling : public TAnalysator {
public:
    explicit TAnalysatorKobling(TPortFabrikk fabrikk) : Fabrikk(std::move(fabrikk)) {}
    ~TAnalysatorKobling() override { KobleFra(); }

    bool Tilkoblet() const override { return Aktiv && Aktiv->Tilkoblet(); }

    bool KobleTil(const std::string& valg, std::string& melding) override
    {
        KobleFra();
        std::unique_ptr<TSeriellPort> port = Fabrikk ? Fabrikk() : nullptr;
        std::string navn;
        if (!AapneValgtPort(port.get(), valg, navn, melding)) return false;
        std::string svar;
        const TProeveSvar art = ProevPort(*port, svar);
        if (art == TProeveSvar::LiteVNA) {
            auto vna = std::make_unique<TLiteVNA>(nullptr);
            vna->Overta(std::move(port), navn, melding);
            Aktiv = std::move(vna);
            return true;
        }
        if (art == TProeveSvar::Tekstskall) {
            auto vna = std::make_unique<TNanoVNA>(nullptr);
            if (!vna->Overta(std::move(port), navn, melding)) return false;
            Aktiv = std::move(vna);
            return true;
        }
        // Nothing more is written to a port that did not identify itself.
        port->Lukk();
        melding = ProeveTekst(navn, art, svar);
        return false;
    }

    void KobleFra() override
    {
        if (Aktiv) Aktiv->KobleFra();
        Aktiv.reset();
    }

    std::string Art() const override { return Aktiv ? Aktiv->Art() : std::string(); }
    std::string Port() const override { return Aktiv ? Aktiv->Port() : std::string(); }
    std::string Beskrivelse() const override
    {
        return Aktiv ? Aktiv->Beskrivelse() : std::string();
    }
    std::string Fastvare() const override { return Aktiv ? Aktiv->Fastvare() : std::string(); }
    int MaksPunkter() const override { return Aktiv ? Aktiv->MaksPunkter() : 0; }
    std::int64_t LavesteHz() const override { return Aktiv ? Aktiv->LavesteHz() : 0; }
    std::int64_t HoyesteHz() const override { return Aktiv ? Aktiv->HoyesteHz() : 0; }

    bool MaalSegment(const TSegment& segment, int snitt, TKomplArr& s11, TKomplArr& s21,
                     std::string& melding, const std::function<bool()>& avbryt) override
    {
        if (!Aktiv) {
            melding = "Analysatoren er ikke tilkoblet.";
            return false;
        }
        return Aktiv->MaalSegment(segment, snitt, s11, s21, melding, avbryt);
    }

    bool PortenErBorte(std::string& melding) override
    {
        const bool borte = Aktiv && Aktiv->PortenErBorte(melding);
        if (borte) Aktiv.reset();
        return borte;
    }

private:
    TPortFabrikk Fabrikk;
    std::unique_ptr<TAnalysator> Aktiv;
};

}  // namespace

std::unique_ptr<TAnalysator> LagAnalysatorKobling(TPortFabrikk fabrikk)
{
    return std::make_unique<TAnalysatorKobling>(std::move(fabrikk));
}

std::string ProevAnalysator(const TPortFabrikk& fabrikk, const std::string& valg)
{
    auto vna = LagAnalysatorKobling(fabrikk);
    std::string melding;
    if (!vna->KobleTil(valg, melding)) return melding;
    const std::string tekst = vna->Art() + " (" + vna->Beskrivelse() + ")";
    vna->KobleFra();
    return tekst;
}
