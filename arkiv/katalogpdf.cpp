/*
 * Writes a whole PDF as one string: pages are laid out first, each as a text of drawing operators,
 * and the file structure is put around them afterwards. The helpers append to the page's string
 * and share its graphics state, so their order decides what lies on top and which colour and dash
 * apply. Coordinates are in points from the lower left corner, so y falls down the page. Object
 * numbers are worked out before the objects are made, and byte offsets are noted while the file is
 * joined together.
 */
#include "katalogpdf.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <limits>

namespace {

constexpr double SideB = 595.0;  // A4 in points
// The page size also stands as 595 and 842 in the MediaBox of KatalogPdf, which must follow a
// change here.
constexpr double SideH = 842.0;
constexpr double Marg = 40.0;
constexpr double BlokkH = 118.0;
// Six blocks take 708 points; from the first top at 772 they end at 64, clear of the page footer
// at 28.
constexpr int PrSide = 6;

std::string Tall(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}

// A PDF string literal of UTF-8 text.
std::string PdfTekst(const std::string& utf8)
{
    std::string ut = "(";
    for (char c : WinAnsi(utf8)) {
        if (c == '(' || c == ')' || c == '\\') ut += '\\';
        ut += c;
    }
    return ut + ")";
}

void Tekst(std::string& s, double x, double y, bool fet, double storrelse, const std::string& t)
{
    s += "BT /" + std::string(fet ? "F2 " : "F1 ") + Tall(storrelse) + " Tf " + Tall(x) + " " +
         Tall(y) + " Td " + PdfTekst(t) + " Tj ET\n";
}

// A text cut to about `bredde` points (Helvetica's average width).
std::string Kuttet(const std::string& t, double bredde, double storrelse)
{
    // Half the font size is taken as a character's width: 300 points at size 8 give 75 characters.
    // Only bytes that begin a UTF-8 character count, so the cut falls between characters; the
    // ellipsis comes on top of the limit.
    const std::size_t maks = static_cast<std::size_t>(bredde / (storrelse * 0.5));
    std::size_t tegn = 0, i = 0;
    for (; i < t.size(); ++i) {
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) {
            if (tegn == maks) break;
            ++tegn;
        }
    }
    return i < t.size() ? t.substr(0, i) + "\xE2\x80\xA6" : t;
}

// A text broken at blanks into lines of about `bredde` points; a word
// longer than a line is cut.
std::vector<std::string> Brutt(const std::string& t, double bredde, double storrelse)
{
    const std::size_t maks = static_cast<std::size_t>(bredde / (storrelse * 0.5));
    std::vector<std::string> linjer;
    std::string linje;
    std::size_t tegn = 0;
    std::size_t i = 0;
    while (i < t.size()) {
        std::size_t j = t.find(' ', i);
        if (j == std::string::npos) j = t.size();
        const std::string ord = t.substr(i, j - i);
        std::size_t ordTegn = 0;
        for (char c : ord) ordTegn += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        // The 1 is the blank before the word. A word too long for any line still gets one of its
        // own, since an empty line is never pushed here; Kuttet shortens it at the end.
        if (!linje.empty() && tegn + 1 + ordTegn > maks) {
            linjer.push_back(linje);
            linje.clear();
            tegn = 0;
        }
        linje += (linje.empty() ? "" : " ") + ord;
        tegn += (tegn ? 1 : 0) + ordTegn;
        i = j + 1;
    }
    if (!linje.empty() || linjer.empty()) linjer.push_back(linje);
    for (std::string& l : linjer) l = Kuttet(l, bredde, storrelse);
    return linjer;
}

// v must be above zero, as the logarithm below needs. The whole part is cut from the rounded text,
// so 1e7 gives "10.00" and then "10 M", to which Diagram adds "Hz".
std::string MerkeTekst(double v)
{
    if (v >= 1e9) return Tall(v / 1e9).substr(0, Tall(v / 1e9).find('.')) + " G";
    if (v >= 1e6) return Tall(v / 1e6).substr(0, Tall(v / 1e6).find('.')) + " M";
    if (v >= 1e3) return Tall(v / 1e3).substr(0, Tall(v / 1e3).find('.')) + " k";
    if (v >= 1) return Tall(v).substr(0, Tall(v).find('.'));
    // Below 1 with the digits its decade needs (0,001) and a decimal
    // comma, as every number the user reads.
    const int des = std::clamp(static_cast<int>(std::ceil(-std::log10(v) - 1e-9)), 1, 9);
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, des);
    std::string t(buf, r.ptr);
    while (t.size() > 1 && t.back() == '0') t.pop_back();
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

void Diagram(std::string& s, const TKatalogpost& p, double x0, double y0, double b, double h)
{
    double xmin = std::numeric_limits<double>::infinity(), xmaks = 0, ymin = xmin, ymaks = 0;
    for (const TKatalogKurve* k : {&p.Mu1Maalt, &p.Mu2Maalt, &p.Mu1Katalog, &p.Mu2Katalog}) {
        for (std::size_t i = 0; i < k->X.size() && i < k->Y.size(); ++i) {
            if (!(k->X[i] > 0) || !(k->Y[i] > 0) || !std::isfinite(k->Y[i])) continue;
            xmin = std::min(xmin, k->X[i]);
            xmaks = std::max(xmaks, k->X[i]);
            ymin = std::min(ymin, k->Y[i]);
            ymaks = std::max(ymaks, k->Y[i]);
        }
    }
    s += "0.6 G 0.5 w " + Tall(x0) + " " + Tall(y0) + " " + Tall(b) + " " + Tall(h) + " re S\n";
    // With no usable point xmin stays infinite and xmaks 0, which lands here, as do points at a
    // single frequency.
    if (!(xmaks > xmin) || !(ymaks > 0)) {
        Tekst(s, x0 + 8, y0 + h / 2, false, 8, "ingen permeabilitetskurve");
        return;
    }
    // Whole decades around the data.
    const double lx0 = std::floor(std::log10(xmin)), lx1 = std::ceil(std::log10(xmaks));
    const double ly1 = std::ceil(std::log10(ymaks));
    // Keeps at least one decade, so values lying exactly on a power of ten, where floor and ceil
    // agree, do not give a zero span to divide by.
    const double ly0 = std::min(std::floor(std::log10(ymin)), ly1 - 1);
    const double dx = std::max(lx1 - lx0, 1.0), dy = std::max(ly1 - ly0, 1.0);
    auto px = [&](double v) { return x0 + (std::log10(v) - lx0) / dx * b; };
    auto py = [&](double v) { return y0 + (std::log10(v) - ly0) / dy * h; };
    s += "0.85 G 0.3 w\n";
    for (double d = lx0; d <= lx0 + dx + 1e-9; d += 1) {
        const double x = px(std::pow(10.0, d));
        s += Tall(x) + " " + Tall(y0) + " m " + Tall(x) + " " + Tall(y0 + h) + " l S\n";
        Tekst(s, x - 6, y0 - 8, false, 6, MerkeTekst(std::pow(10.0, d) * 1e6) + "Hz");
    }
    for (double d = ly0; d <= ly0 + dy + 1e-9; d += 1) {
        const double y = py(std::pow(10.0, d));
        s += Tall(x0) + " " + Tall(y) + " m " + Tall(x0 + b) + " " + Tall(y) + " l S\n";
        Tekst(s, x0 - 22, y - 2, false, 6, MerkeTekst(std::pow(10.0, d)));
    }
    struct TStil {
        const TKatalogKurve* K;
        const char* Farge;
        bool Stiplet;
    };
    // The dashed catalogue curves come first so that the measured ones are painted over them.
    for (const TStil& st : {TStil{&p.Mu1Katalog, "0.2 0.4 0.9", true}, TStil{&p.Mu2Katalog, "0.85 0.2 0.2", true},
                            TStil{&p.Mu1Maalt, "0.2 0.4 0.9", false}, TStil{&p.Mu2Maalt, "0.85 0.2 0.2", false}}) {
        s += std::string(st.Farge) + " RG " + (st.Stiplet ? "[3 2] 0 d 0.8 w\n" : "[] 0 d 1 w\n");
        bool i_linje = false;
        for (std::size_t i = 0; i < st.K->X.size() && i < st.K->Y.size(); ++i) {
            const double x = st.K->X[i], y = st.K->Y[i];
            // A point that cannot be drawn breaks the curve: the next usable one starts with m, so
            // no line is drawn across the gap.
            if (!(x > 0) || !(y > 0) || !std::isfinite(y) || y < std::pow(10.0, ly0)) {
                i_linje = false;
                continue;
            }
            s += Tall(px(x)) + " " + Tall(py(y)) + (i_linje ? " l\n" : " m\n");
            i_linje = true;
        }
        s += "S\n";
    }
    s += "[] 0 d 0 g\n";
    // The literal is split after \xB8 because the d would otherwise be read as another digit of
    // the escape.
    Tekst(s, x0 + 2, y0 + h + 3, false, 6.5,
          "\xC2\xB5' bl\xC3\xA5, \xC2\xB5'' r\xC3\xB8" "d: m\xC3\xA5lt heltrukket, katalog stiplet");
}

}  // namespace

std::string WinAnsi(const std::string& u)
{
    std::string ut;
    for (std::size_t i = 0; i < u.size();) {
        const auto c = static_cast<unsigned char>(u[i]);
        unsigned kode = c;
        std::size_t n = 1;
        if (c >= 0xF0) {
            n = 4;
        } else if (c >= 0xE0) {
            n = 3;
        } else if (c >= 0xC0) {
            n = 2;
        }
        if (n > 1 && i + n <= u.size()) {
            // The mask keeps the payload bits of the lead byte. For µ, bytes C2 B5, n is 2, the
            // mask is 0x1F and the code becomes 2 * 64 + 0x35 = 0xB5.
            kode = c & (0xFF >> (n + 1));
            for (std::size_t j = 1; j < n; ++j) kode = (kode << 6) | (static_cast<unsigned char>(u[i + j]) & 0x3F);
        } else if (n > 1) {
            kode = '?';
            n = u.size() - i;
        }
        i += n;
        // From 0xA0 up Windows-1252 agrees with Latin-1, so the code is the byte. 0x80 to 0x9F
        // differ and go through the table below.
        if (kode < 0x80 || (kode >= 0xA0 && kode <= 0xFF)) {
            ut += static_cast<char>(kode);
            continue;
        }
        switch (kode) {
        case 0x2013: ut += '\x96'; break;
        case 0x2014: ut += '\x97'; break;
        case 0x2026: ut += '\x85'; break;
        case 0x20AC: ut += '\x80'; break;
        case 0x2018: ut += '\x91'; break;
        case 0x2019: ut += '\x92'; break;
        case 0x201C: ut += '\x93'; break;
        case 0x201D: ut += '\x94'; break;
        case 0x2022: ut += '\x95'; break;
        case 0x03A9: ut += "Ohm"; break;
        case 0x2248: ut += '~'; break;
        case 0x2212: ut += '-'; break;
        default: ut += '?'; break;
        }
    }
    return ut;
}

std::string KatalogPdf(const std::string& tittel, const std::vector<TKatalogpost>& poster,
                       const std::string& hode, const std::vector<std::string>& innledning)
{
    // The introduction, broken to the page's width, takes whole block places
    // at the top of the first page.
    std::vector<std::string> brutt;
    for (const std::string& l : innledning) {
        for (std::string& b : Brutt(l, SideB - 2 * Marg, 9)) brutt.push_back(std::move(b));
    }
    const double innledningH = brutt.empty() ? 0.0 : 10.5 * brutt.size() + 12.0;
    // Twelve broken lines make 138 points, which takes two places of 118. The cap leaves at least
    // one place for a core on the first page.
    const std::size_t forbeholdt = std::min<std::size_t>(
        PrSide - 1, static_cast<std::size_t>(std::ceil(innledningH / BlokkH)));
    const auto plasser = [&](std::size_t side) { return PrSide - (side == 0 ? forbeholdt : 0); };
    std::size_t sider = 1;
    // Twelve cores with two places taken are spread as 4, 6 and 2, so three pages. No cores still
    // give one page.
    for (std::size_t plass = plasser(0); plass < poster.size(); plass += PrSide) ++sider;
    std::vector<std::string> objekter;  // object i + 1
    objekter.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // Objects 1 to 4 are the catalogue, the page tree and the two fonts. Page s then has number 5
    // + 2s and its content 6 + 2s, so the page loop must push exactly these two, in that order.
    for (std::size_t s = 0; s < sider; ++s) kids += std::to_string(5 + 2 * s) + " 0 R ";
    objekter.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(sider) + " >>");
    objekter.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objekter.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    std::size_t forste = 0;  // the first post of the page
    for (std::size_t side = 0; side < sider; ++side) {
        std::string s;
        Tekst(s, Marg, SideH - Marg, true, 13, hode);
        Tekst(s, Marg, SideH - Marg - 14, false, 8.5, Kuttet(tittel, SideB - 2 * Marg, 8.5));
        Tekst(s, Marg, 28, false, 8,
              "Side " + std::to_string(side + 1) + " av " + std::to_string(sider));
        const std::size_t hopp = side == 0 ? forbeholdt : 0;
        if (side == 0) {
            double y = SideH - 80;
            for (const std::string& l : brutt) {
                Tekst(s, Marg, y, false, 9, l);
                y -= 10.5;
            }
        }
        for (std::size_t j = hopp; j < PrSide; ++j) {
            const std::size_t i = forste + j - hopp;
            if (i >= poster.size()) break;
            const TKatalogpost& p = poster[i];
            const double topp = SideH - 70 - static_cast<double>(j) * BlokkH;
            s += "0.75 G 0.5 w " + Tall(Marg) + " " + Tall(topp + 4) + " m " + Tall(SideB - Marg) +
                 " " + Tall(topp + 4) + " l S\n";
            Tekst(s, Marg, topp - 10, true, 10, Kuttet(p.Tittel, 300, 10));
            double y = topp - 23;
            for (const std::string& l : p.Linjer) {
                // Lines start 23 points under the top and stop before passing 110, so at most nine
                // are printed and the rest are left out.
                if (y < topp - BlokkH + 8) break;
                Tekst(s, Marg, y, false, 8, Kuttet(l, 300, 8));
                y -= 10.5;
            }
            Diagram(s, p, 385, topp - BlokkH + 22, SideB - Marg - 385, BlokkH - 40);
        }
        forste += plasser(side);
        objekter.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << "
                           "/F1 3 0 R /F2 4 0 R >> >> /Contents " +
                           std::to_string(6 + 2 * side) + " 0 R >>");
        // Length must be the exact byte count of s, which already ends in the line break before
        // endstream.
        objekter.push_back("<< /Length " + std::to_string(s.size()) + " >>\nstream\n" + s + "endstream");
    }
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> forskyvning;
    for (std::size_t i = 0; i < objekter.size(); ++i) {
        // Offsets count from the start of the string, so it has to be written out byte for byte;
        // translated line ends would shift them.
        forskyvning.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objekter[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objekter.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t f : forskyvning) {
        char buf[24];
        // Each entry must be exactly 20 bytes, which the padded digits and the blank before the
        // line break see to.
        std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", f);
        pdf += buf;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objekter.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}
