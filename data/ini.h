// An INI file that keeps the order of its sections and keys and the values
// exactly as written (no quoting, no escapes): "[section]" lines and
// "key=value" lines. Sections and keys are matched ignoring ASCII case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TIniFil {
public:
    struct TNokkel {
        std::string Navn;
        std::string Verdi;
    };
    struct TSeksjon {
        std::string Navn;
        std::vector<TNokkel> Nokler;
    };

    // Replaces the content with the text's (BOM skipped; CR LF, LF or CR;
    // blanks around names and values removed; lines before the first
    // section, comments ";" / "#" and lines without "=" are dropped).
    void LesTekst(std::string_view tekst);

    // Reads the file; false (and the content empty) when it cannot be read.
    bool LesFil(const std::filesystem::path& fil);

    // The value of a key, or nothing when the section or key is missing.
    std::optional<std::string> Hent(std::string_view seksjon, std::string_view nokkel) const;

    // Sets a key; a new section is appended at the end, a new key at the end
    // of its section, an existing key keeps its place.
    void Sett(std::string_view seksjon, std::string_view nokkel, std::string_view verdi);

    // The file's text: UTF-8, every line ending in CR LF, a blank line
    // between sections.
    std::string Tekst() const;

    // Writes Tekst() atomically; false with the system's text on failure.
    bool LagreFil(const std::filesystem::path& fil, std::string& feiltekst) const;

    const std::vector<TSeksjon>& Seksjoner() const { return seksjoner_; }

private:
    std::vector<TSeksjon> seksjoner_;
};
