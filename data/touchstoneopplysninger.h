// What a measurement exported by Kjernfin says of itself in its Touchstone
// file's comment lines, so that the file opened again is analysed as it was
// measured: one line per item, "! Kjernfin-<key>: <value>", before the
// option line. Keys (ASCII, any letter case when read):
//   maate      the method: s21, s11, s11last or s21shunt
//   kjerne     the standard core's name ("FT-240")
//   od, id, h  the core's dimensions in mm, "." as decimal point
//   maal       "ukjente" when the dimensions are not known
//   n          the turns of this file's winding
//   n2         in the first winding's file: the turns of the second winding
//              (its own file beside it)
//   vikling    "2" in the second winding's file
//   type       the core's kind: ferritt or jernpulver
//   farge      an iron-powder core's colour code as the window's list names
//              it ("rød (-2)")
//   oppgitt    what the core was sold as ("FT-240-43")
//   parametre  the parameters measured: "s11", "s21" or "s11 s21"; a
//              two-port file's S11 or S21 that was not measured is written
//              as 0 and read as not measured
// Lines of other keys and other comments are left alone, so that a newer
// program's file still reads.
#pragma once

#include "punkter.h"

#include <string>
#include <string_view>
#include <vector>

struct TTouchstoneOpplysninger {
    std::string Maate;
    std::string Kjerne;
    std::string OD, ID, H;
    bool UkjenteMaal = false;
    std::string N;
    std::string N2;
    std::string Vikling;
    std::string Type;
    std::string Farge;
    std::string Oppgitt;
    std::string Parametre;
    // Whether the file says anything of its core, its turns or its method.
    bool HarNoe() const
    {
        return !Maate.empty() || !Kjerne.empty() || !OD.empty() || !ID.empty() || !H.empty() ||
               UkjenteMaal || !N.empty() || !Type.empty() || !Farge.empty() || !Oppgitt.empty();
    }
};

// The `parametre` of a measurement: "s11 s21", "s11" or "s21" as every
// point has them; empty when neither is in every point.
std::string MaalteParametre(const TPunkter& punkter);

// The comment lines (without "! ") of what is given, keys in the order above.
std::vector<std::string> OpplysningsKommentarer(const TTouchstoneOpplysninger& o);

// The items of a file's text: its comment lines up to the first data row
// (the byte-order mark, blank lines and option lines may come before it).
// A key given twice keeps its first value.
TTouchstoneOpplysninger LesOpplysninger(std::string_view tekst);
