#!/usr/bin/env python3
"""The checks of the documentation: an example or a package list that does
not say what the program prints or the script installs fails, one that does
passes."""
import io
import os
import stat
import sys
import tempfile
import textwrap
import unittest
from contextlib import redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sjekk_eksempler  # noqa: E402
import sjekk_pakker  # noqa: E402

# A program that prints its arguments one to a line, as the examples' stand-in.
SKRIV = """#!/usr/bin/env python3
import sys
for a in sys.argv[1:]:
    print(a)
"""

SKRIPT = """#!/usr/bin/env bash
PROGRAM=(
  cmake
  # the archive
  libsqlite3-dev
)
TESTER=(
  libgtest-dev
)
case "$g" in
    program) ;;
    tester) PAKKER+=("${TESTER[@]}") ;;
    *) exit 2 ;;
esac
"""


class Mappe:
    """A source folder of its own with a README.md, a build/bin with the
    stand-in and a scripts/install-deps.sh."""

    def __init__(self):
        self.rot = tempfile.TemporaryDirectory()
        self.sti = self.rot.name
        os.makedirs(os.path.join(self.sti, "build", "bin"))
        os.makedirs(os.path.join(self.sti, "scripts"))
        program = os.path.join(self.sti, "build", "bin", "skriv")
        with open(program, "w", encoding="utf-8") as f:
            f.write(SKRIV)
        os.chmod(program, os.stat(program).st_mode | stat.S_IXUSR)
        with open(os.path.join(self.sti, "scripts", "install-deps.sh"), "w", encoding="utf-8") as f:
            f.write(SKRIPT)

    def skriv(self, tekst):
        with open(os.path.join(self.sti, "README.md"), "w", encoding="utf-8") as f:
            f.write(textwrap.dedent(tekst))

    def eksempler(self):
        ut = io.StringIO()
        with redirect_stdout(ut):
            status = sjekk_eksempler.main(["", self.sti, os.path.join(self.sti, "build", "bin"), "README.md"])
        return status, ut.getvalue()

    def pakker(self):
        ut = io.StringIO()
        with redirect_stdout(ut):
            status = sjekk_pakker.main(["", self.sti, "README.md"])
        return status, ut.getvalue()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.rot.cleanup()


def eksempel(*linjer):
    return "<!-- eksempel -->\n\n" + "".join("    " + l + "\n" for l in linjer) + "\n"


class Eksempler(unittest.TestCase):
    def test_utskriften_sjekkes_linje_for_linje(self):
        tilfeller = [
            ("lik", ["build/bin/skriv en to", "en", "to"], 0),
            ("en linje feil", ["build/bin/skriv en to", "en", "tre"], 1),
            ("en linje for mye", ["build/bin/skriv en", "en", "to"], 1),
            ("utskriften går videre", ["build/bin/skriv en to tre", "en"], 0),
            ("begynnelsen med …", ["build/bin/skriv 'Beste treff: 43'", "Beste treff: …"], 0),
            ("feil begynnelse med …", ["build/bin/skriv 'Beste treff: 43'", "Sikkerhet: …"], 1),
            ("… alene hopper over", ["build/bin/skriv a b c d", "a", "…", "d"], 0),
            ("… alene, linjen finnes ikke", ["build/bin/skriv a b c", "a", "…", "x"], 1),
            ("… alene, men i feil rekkefølge", ["build/bin/skriv a b c", "…", "c", "b"], 1),
            ("kommandoen går over to linjer", ["build/bin/skriv en \\", "    to", "en", "to"], 0),
            ("uten kommando", ["en", "to"], 1),
        ]
        for navn, linjer, ventet in tilfeller:
            with self.subTest(navn), Mappe() as m:
                m.skriv("# Prøve\n\n" + eksempel(*linjer))
                status, ut = m.eksempler()
                self.assertEqual(status, ventet, ut)

    def test_uten_eksempler_feiler(self):
        with Mappe() as m:
            m.skriv("# Prøve\n\n    build/bin/skriv en\n    en\n")
            status, ut = m.eksempler()
            self.assertEqual(status, 1, ut)
            self.assertIn("0 eksempler", ut)

    def test_avviket_nevner_fil_og_linje(self):
        with Mappe() as m:
            m.skriv("# Prøve\n\n" + eksempel("build/bin/skriv en", "en") + eksempel("build/bin/skriv to", "tre"))
            status, ut = m.eksempler()
            self.assertEqual(status, 1)
            self.assertIn("README.md:8:", ut)  # the second example's mark
            self.assertIn("ventet: tre", ut)
            self.assertIn("skrevet: to", ut)
            self.assertIn("2 eksempler, 1 avvik.", ut)


class Pakker(unittest.TestCase):
    def test_listene_sammenlignes_med_skriptet(self):
        riktig_tester = "<!-- pakker: tester -->\n\n    sudo apt-get install libgtest-dev\n"
        tilfeller = [
            ("begge riktige", "sudo apt-get install cmake libsqlite3-dev", riktig_tester, 0),
            ("valg teller ikke", "sudo apt-get install -y --no-install-recommends libsqlite3-dev cmake", riktig_tester, 0),
            ("en mangler", "sudo apt-get install cmake", riktig_tester, 1),
            ("en for mye", "sudo apt-get install cmake libsqlite3-dev pkg-config", riktig_tester, 1),
            ("en gruppe står ikke", "sudo apt-get install cmake libsqlite3-dev", "", 1),
        ]
        for navn, program, tester, ventet in tilfeller:
            with self.subTest(navn), Mappe() as m:
                m.skriv("# Prøve\n\n<!-- pakker: program -->\n\n    " + program + "\n\n" + tester)
                status, ut = m.pakker()
                self.assertEqual(status, ventet, ut)

    def test_ukjent_gruppe_feiler(self):
        with Mappe() as m:
            m.skriv("<!-- pakker: program -->\n\n    apt-get install cmake libsqlite3-dev\n\n"
                    "<!-- pakker: tester -->\n\n    apt-get install libgtest-dev\n\n"
                    "<!-- pakker: mac -->\n\n    apt-get install cmake\n")
            status, ut = m.pakker()
            self.assertEqual(status, 1)
            self.assertIn("ingen gruppe «mac»", ut)


if __name__ == "__main__":
    unittest.main()
