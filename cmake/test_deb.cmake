# Makes the Debian package of the build BYGG with CPack in a scratch folder,
# unpacks it there with dpkg-deb and checks it as a user's machine would see
# it: computed dependencies, the desktop entry with its file type, the icon,
# the copyright file, the unpacked kjernfin-cli analysing the field file
# FELTFIL, and lintian finding no errors. VERSJON is the expected version.
# The scratch folder is removed afterwards, also when a check fails; it is
# the temporary folder (TMPDIR) of every program run here, so that what
# they leave behind (lintian leaves a file) goes with it.
# CPack builds everything before it packs, while the other tests read the
# library beside the programs (BIBLIOTEK): that build must leave the
# library's files as they were.
string(RANDOM LENGTH 10 tilfeldig)
set(mappe "${BYGG}/pakketest-${tilfeldig}")
set(rot "${mappe}/rot")
set(deb "${mappe}/kjernfin_${VERSJON}_amd64.deb")
set(feil "")
file(MAKE_DIRECTORY "${mappe}/tmp")
set(ENV{TMPDIR} "${mappe}/tmp")

# A file of the library as the file system knows it: its inode and time.
macro(kjernfin_filidentitet var)
  execute_process(COMMAND stat -c "%i %Y" "${BIBLIOTEK}/fair-rite-43.txt" OUTPUT_VARIABLE ${var}
                  ERROR_VARIABLE ${var})
endmacro()
kjernfin_filidentitet(bibliotek_foer)
execute_process(COMMAND cpack --config "${BYGG}/CPackConfig.cmake" -B "${mappe}"
                RESULT_VARIABLE status OUTPUT_VARIABLE ut ERROR_VARIABLE feilut)
if(NOT status EQUAL 0 OR NOT EXISTS "${deb}")
  string(APPEND feil "cpack (${status}) laget ikke ${deb}: ${ut}${feilut}\n")
endif()
kjernfin_filidentitet(bibliotek_etter)
if(NOT bibliotek_etter STREQUAL bibliotek_foer)
  string(APPEND feil "cpack laget biblioteket ${BIBLIOTEK} på nytt mens testene leser det: "
                     "${bibliotek_foer} → ${bibliotek_etter}\n")
endif()

if(NOT feil)
  execute_process(COMMAND dpkg-deb -x "${deb}" "${rot}" RESULT_VARIABLE status ERROR_VARIABLE feilut)
  if(NOT status EQUAL 0)
    string(APPEND feil "dpkg-deb -x (${status}): ${feilut}\n")
  endif()
  # The dependencies come from the programs' own libraries.
  execute_process(COMMAND dpkg-deb -f "${deb}" Package Version Architecture Depends
                  OUTPUT_VARIABLE felt)
  foreach(krav "Package: kjernfin\n" "Version: ${VERSJON}\n" "Architecture: amd64\n"
          "libc6 \\(>= " "libqt6widgets6 \\(>= " "libqt6serialport6 \\(>= "
          "libqcustomplot2.1-qt6 \\(>= " "libstdc\\+\\+6 \\(>= ")
    if(NOT felt MATCHES "${krav}")
      string(APPEND feil "kontrollfeltene mangler «${krav}»:\n${felt}\n")
    endif()
  endforeach()

  foreach(fil usr/bin/kjernfin usr/bin/kjernfin-cli usr/share/kjernfin/kjerner.txt
          usr/share/kjernfin/materialer/fair-rite-43.txt
          usr/share/icons/hicolor/scalable/apps/kjernfin.svg usr/share/mime/packages/kjernfin.xml
          usr/share/doc/kjernfin/copyright usr/share/doc/kjernfin/changelog.gz)
    if(NOT EXISTS "${rot}/${fil}")
      string(APPEND feil "${fil} mangler i pakken\n")
    endif()
  endforeach()
  file(READ "${rot}/usr/share/applications/kjernfin.desktop" oppfoering)
  file(READ "${rot}/usr/share/mime/packages/kjernfin.xml" mimetype)
  if(NOT oppfoering MATCHES "\nMimeType=application/x-touchstone;\n"
     OR NOT mimetype MATCHES "<mime-type type=\"application/x-touchstone\">"
     OR NOT mimetype MATCHES "<glob pattern=\"\\*\\.s1p\"/>"
     OR NOT mimetype MATCHES "<glob pattern=\"\\*\\.s2p\"/>")
    string(APPEND feil "skrivebordsoppføringen og filtypen hører ikke sammen\n")
  endif()
  file(READ "${rot}/usr/share/doc/kjernfin/copyright" opphav)
  if(NOT opphav MATCHES "\nLicense: GPL-3\\+\n" OR NOT opphav MATCHES "/usr/share/common-licenses/GPL-3")
    string(APPEND feil "copyright-filen mangler GPL-3+\n")
  endif()

  # The unpacked command line finds its library under usr/share/kjernfin: the
  # older 43 table is one of its materials.
  execute_process(COMMAND "${rot}/usr/bin/kjernfin-cli" analyser "${FELTFIL}" --od 9.55
                          --id 4.75 --h 3.2 --n 2
                  RESULT_VARIABLE status OUTPUT_VARIABLE ut ERROR_VARIABLE feilut)
  if(NOT status EQUAL 0 OR NOT ut MATCHES "^Data: known-core-t37-43.s1p – 1010 punkter"
     OR NOT ut MATCHES "\nBeste treff: [^\n]+\n"
     OR NOT ut MATCHES "\n[0-9]+[^|\n]* \\| Fair-Rite 43 \\(eldre tabell\\) \\| NiZn \\|")
    string(APPEND feil "utpakket kjernfin-cli analyser (${status}): ${ut}${feilut}\n")
  endif()
  execute_process(COMMAND "${rot}/usr/bin/kjernfin-cli" --version OUTPUT_VARIABLE ut)
  if(NOT ut STREQUAL "kjernfin-cli ${VERSJON}\n")
    string(APPEND feil "utpakket kjernfin-cli --version: ${ut}\n")
  endif()

  find_program(LINTIAN lintian)
  if(NOT LINTIAN)
    string(APPEND feil "lintian mangler (scripts/install-deps.sh installerer det)\n")
  else()
    execute_process(COMMAND ${LINTIAN} --fail-on error "${deb}" RESULT_VARIABLE status
                    OUTPUT_VARIABLE ut ERROR_VARIABLE feilut)
    message("lintian:\n${ut}${feilut}")
    if(NOT status EQUAL 0)
      string(APPEND feil "lintian fant feil (${status})\n")
    endif()
  endif()
endif()

file(REMOVE_RECURSE "${mappe}")
if(feil)
  message(FATAL_ERROR "${feil}")
endif()
