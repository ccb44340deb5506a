# Packages made with CPack from the installation (cmake/installasjon.cmake):
# on Linux the Debian package kjernfin_<version>_amd64.deb,
#   cpack --config BUILD/CPackConfig.cmake -B dist
# (scripts/pakk.sh does it), its runtime dependencies computed by
# dpkg-shlibdeps from the programs themselves.
if(NOT (UNIX AND NOT APPLE))
  return()
endif()

# What Debian's policy asks of every package: the copyright file with the
# licences, and a compressed changelog (gzip -n: no time stamp inside, so
# the same version gives the same bytes).
set(KJERNFIN_DOKMAPPE share/doc/kjernfin)
configure_file(${CMAKE_SOURCE_DIR}/pakke/changelog.in ${CMAKE_BINARY_DIR}/pakke/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/pakke/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/pakke/changelog.gz RESULT_VARIABLE kjernfin_gzip)
if(NOT kjernfin_gzip EQUAL 0)
  message(FATAL_ERROR "gzip feilet: ${kjernfin_gzip}")
endif()
install(FILES ${CMAKE_SOURCE_DIR}/pakke/copyright ${CMAKE_BINARY_DIR}/pakke/changelog.gz
        DESTINATION ${KJERNFIN_DOKMAPPE})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kjernfin)
set(CPACK_PACKAGE_VERSION ${KJERNFIN_VERSJON})
set(CPACK_PACKAGE_VENDOR "Kjernfin")
set(CPACK_PACKAGE_CONTACT "Kjernfin <kjernfin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "finds the material of an unmarked toroid core")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kjernfin fits the complex-permeability curves of a library of ferrite and
iron-powder materials to an impedance measurement of a few turns wound on
the core, ranks the materials and says how sure it is. Measurements come
from Touchstone files (S1P/S2P), live from a LiteVNA or NanoVNA over USB
serial, or typed-in marker readings. The user interface is Norwegian.

The package holds the window (kjernfin), the command line (kjernfin-cli),
the material library and the list of standard cores.")
include(CPack)

# The package as a user's machine gets it (cmake/test_deb.cmake). It packs
# the build as it is, so it needs both programs built.
if(KJERNFIN_TESTER AND TARGET kjernfin AND TARGET kjernfin-cli)
  add_test(NAME Pakke.Deb
           COMMAND ${CMAKE_COMMAND} -DBYGG=${CMAKE_BINARY_DIR} -DVERSJON=${KJERNFIN_VERSJON}
                   -DFELTFIL=${KJERNFIN_FELTFILER}/known-core-t37-43.s1p
                   -DBIBLIOTEK=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/materialer
                   -P ${CMAKE_SOURCE_DIR}/cmake/test_deb.cmake)
  set_tests_properties(Pakke.Deb PROPERTIES TIMEOUT 300)
endif()
