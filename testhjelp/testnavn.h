// The name of a parameterised test case made from its own fields, so that
// ctest lists it by what it tries (`ctest -R bare_indekser`) and not by the
// bytes of its parameter, which change from build to build.
//
// With a name generator, ctest's name of a case also carries what the case's
// PrintTo writes (`… # GetParam() = …`): that text too must come from the
// fields and stay within ASCII.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace testnavn_detalj {

// The character that starts at `i` of a UTF-8 text, with `i` moved past it.
// A byte that starts no valid sequence stands for itself.
inline char32_t NesteTegn(const std::string& tekst, std::size_t& i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(tekst[k]); };
    const unsigned char forste = b(i);
    const std::size_t lengde = forste < 0x80           ? 1
                               : (forste >> 5) == 0x06 ? 2
                               : (forste >> 4) == 0x0E ? 3
                               : (forste >> 3) == 0x1E ? 4
                                                       : 0;
    if (lengde > 1 && i + lengde <= tekst.size()) {
        char32_t c = forste & (0x7F >> lengde);
        std::size_t k = 1;
        for (; k < lengde && (b(i + k) & 0xC0) == 0x80; ++k) c = (c << 6) | (b(i + k) & 0x3F);
        if (k == lengde) {
            i += lengde;
            return c;
        }
    }
    ++i;
    return forste;
}

inline bool AsciiBokstavEllerSiffer(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

// The ASCII spelling of the letters and signs outside ASCII that the cases
// describe themselves with; nullptr for every other character.
inline const char* AsciiForm(char32_t c)
{
    switch (c) {
    case U'\u00E6': return "ae";  // æ
    case U'\u00C6': return "Ae";
    case U'\u00F8': return "o";  // ø
    case U'\u00D8': return "O";
    case U'\u00E5': return "aa";  // å
    case U'\u00C5': return "Aa";
    case U'\u00B5':  // micro sign
    case U'\u03BC': return "mu";
    case U'\u00D7': return "x";  // multiplication sign
    default: return nullptr;
    }
}

// A character's code point in hexadecimal, at least four digits: "2212".
inline std::string Kodepunkt(char32_t c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(c));
    return buf;
}

}  // namespace testnavn_detalj

// "--bare-indekser", "7" gives "bare_indekser_7": ASCII letters and digits,
// æ, ø, å and a few signs spelled in ASCII ("negativ µ" gives "negativ_mu"),
// every other run of characters one "_"; no options give "standard".
inline std::string TestNavn(const std::vector<std::string>& valg)
{
    using namespace testnavn_detalj;
    std::string navn;
    for (const std::string& v : valg) {
        for (std::size_t i = 0; i < v.size();) {
            const char32_t c = NesteTegn(v, i);
            if (AsciiBokstavEllerSiffer(c)) {
                navn += static_cast<char>(c);
            } else if (const char* form = AsciiForm(c)) {
                navn += form;
            } else if (!navn.empty() && navn.back() != '_') {
                navn += '_';
            }
        }
        if (!navn.empty() && navn.back() != '_') navn += '_';
    }
    while (!navn.empty() && navn.back() == '_') navn.pop_back();
    return navn.empty() ? "standard" : navn;
}

// The name of a case whose parameter is a text to be read, where a sign or a
// blank is what the case is about: ASCII letters and digits as they are,
// every other character by its name, so that "1,5", "1.5" and " 1 5" get
// names of their own ("1_komma_5", "1_punktum_5", "blank_1_blank_5"); a
// character without a name here is its code point ("U0001"), the empty text
// is "tom".
inline std::string TekstNavn(const std::string& tekst)
{
    using namespace testnavn_detalj;
    std::string navn;
    bool iOrd = false;  // the last character was a letter or digit
    for (std::size_t i = 0; i < tekst.size();) {
        const char32_t c = NesteTegn(tekst, i);
        const bool bokstav = AsciiBokstavEllerSiffer(c);
        if (!navn.empty() && !(bokstav && iOrd)) navn += '_';
        iOrd = bokstav;
        switch (c) {
        case U' ': navn += "blank"; break;
        case U'\t': navn += "tab"; break;
        case U'\r': navn += "cr"; break;
        case U'\n': navn += "lf"; break;
        case U',': navn += "komma"; break;
        case U'.': navn += "punktum"; break;
        case U'-': navn += "minus"; break;
        case U'+': navn += "pluss"; break;
        case U'\'': navn += "apostrof"; break;
        case U'\u2212': navn += "minustegn"; break;
        case U'\u00A0': navn += "hardt_mellomrom"; break;
        default:
            if (bokstav) {
                navn += static_cast<char>(c);
            } else {
                navn += 'U' + Kodepunkt(c);
            }
        }
    }
    return navn.empty() ? "tom" : navn;
}

// A number as the shortest text that reads back as it, without an exponent
// where the digits allow it ("0.0000001", "2400000000", "nan"): the same on
// every platform and in every locale.
inline std::string TallTekst(double verdi)
{
    char buf[64];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, verdi, std::chars_format::fixed);
    if (r.ec != std::errc{}) r = std::to_chars(buf, buf + sizeof buf, verdi);
    return std::string(buf, r.ptr);
}

// A text for a case's PrintTo: printable ASCII as it is, æ, ø, å and the
// signs of TestNavn spelled as there, every other character as its code
// point in angle brackets ("<U+2212>1"), so that a control character or a
// byte outside ASCII never reaches ctest's name of the case.
inline std::string AsciiTekst(const std::string& tekst)
{
    using namespace testnavn_detalj;
    std::string ut;
    for (std::size_t i = 0; i < tekst.size();) {
        const char32_t c = NesteTegn(tekst, i);
        if (c >= 0x20 && c < 0x7F) {
            ut += static_cast<char>(c);
        } else if (const char* form = AsciiForm(c)) {
            ut += form;
        } else {
            ut += "<U+" + Kodepunkt(c) + '>';
        }
    }
    return ut;
}

// The options as they are given, for a case's PrintTo: ctest shows a
// parameter that has no PrintTo as its bytes, which differ from build to
// build.
inline void SkrivValg(const std::vector<std::string>& valg, std::ostream* ut)
{
    for (std::size_t i = 0; i < valg.size(); ++i) *ut << (i ? " " : "") << valg[i];
}
