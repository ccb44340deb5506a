// The archive's catalogue as a PDF file: one block per core with its text
// lines and a small permeability chart, written without any GUI toolkit
// (PDF 1.4, the standard Helvetica fonts in WinAnsiEncoding).
#pragma once

#include <string>
#include <vector>

struct TKatalogKurve {
    std::vector<double> X;  // MHz
    std::vector<double> Y;
};

struct TKatalogpost {
    std::string Tittel;               // the first line, in bold
    std::vector<std::string> Linjer;  // the lines below it
    TKatalogKurve Mu1Maalt, Mu2Maalt, Mu1Katalog, Mu2Katalog;
};

// The whole file: the heading `hode` and a title line and a page footer on
// each A4 page, six cores a page; the lines of `innledning` at the top of
// the first page, in the place of as many cores as they need.
std::string KatalogPdf(const std::string& tittel, const std::vector<TKatalogpost>& poster,
                       const std::string& hode = "Kjernfin \xE2\x80\x93 kjernearkiv",
                       const std::vector<std::string>& innledning = {});

// UTF-8 text in WinAnsiEncoding (Windows-1252): Latin-1 letters, "–", "—",
// "…", "€" and the curly quotes map to their bytes, "Ω" becomes "Ohm", "≈"
// "~", any other character "?".
std::string WinAnsi(const std::string& utf8);
