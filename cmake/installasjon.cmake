# Installation (cmake --install BUILD --prefix P): on Linux and macOS the
# programs in P/bin and what they read in P/share/kjernfin, where a program
# finds it as <program folder>/../share/kjernfin when nothing lies beside it;
# on Windows everything in P itself (KJERNFIN_PROGRAMMAPPE, KJERNFIN_DATAMAPPE).
# The window installs its own target from app/.
if(TARGET kjernfin-cli)
  install(TARGETS kjernfin-cli RUNTIME DESTINATION ${KJERNFIN_PROGRAMMAPPE})
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/materialer/ DESTINATION ${KJERNFIN_DATAMAPPE}/materialer
        FILES_MATCHING PATTERN "*.txt")
install(FILES ${CMAKE_SOURCE_DIR}/kjerner.txt DESTINATION ${KJERNFIN_DATAMAPPE})

# The desktop entry, its icon and the file type it opens, for the desktops
# that read them.
if(UNIX AND NOT APPLE)
  install(FILES ${CMAKE_SOURCE_DIR}/ressurser/kjernfin.desktop DESTINATION share/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/ressurser/kjernfin.svg
          DESTINATION share/icons/hicolor/scalable/apps)
  # The Touchstone type (*.s1p, *.s2p) that the desktop entry opens.
  install(FILES ${CMAKE_SOURCE_DIR}/ressurser/kjernfin-touchstone.xml
          DESTINATION share/mime/packages RENAME kjernfin.xml)
endif()

# An installation into a scratch prefix must run: the installed kjernfin-cli
# finds the library and the core list under share/. The check runs on the
# build machine, so it is told what the target platform is and, in a cross
# build, how to run the target's programs.
if(KJERNFIN_TESTER AND TARGET kjernfin-cli)
  if(UNIX AND NOT APPLE)
    set(kjernfin_skrivebord ON)
  else()
    set(kjernfin_skrivebord OFF)
  endif()
  string(REPLACE ";" "|" kjernfin_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
  add_test(NAME Installasjon.FinnerBibliotekOgKjerner
           COMMAND ${CMAKE_COMMAND} -DBYGG=${CMAKE_BINARY_DIR}
                   -DPROGRAMENDELSE=${CMAKE_EXECUTABLE_SUFFIX}
                   -DPROGRAMMAPPE=${KJERNFIN_PROGRAMMAPPE} -DDATAMAPPE=${KJERNFIN_DATAMAPPE}
                   -DSKRIVEBORD=${kjernfin_skrivebord} "-DEMULATOR=${kjernfin_emulator}"
                   -P ${CMAKE_SOURCE_DIR}/cmake/test_installasjon.cmake)
endif()

# Both programs print the project's version.
if(KJERNFIN_TESTER AND TARGET kjernfin-cli)
  set(kjernfin_programmer $<TARGET_FILE:kjernfin-cli>)
  if(TARGET kjernfin)
    string(APPEND kjernfin_programmer "|$<TARGET_FILE:kjernfin>")
  endif()
  add_test(NAME Versjon.BeggeProgrammene
           COMMAND ${CMAKE_COMMAND} "-DPROGRAMMER=${kjernfin_programmer}"
                   -DVERSJON=${KJERNFIN_VERSJON} "-DEMULATOR=${kjernfin_emulator}"
                   -P ${CMAKE_SOURCE_DIR}/cmake/test_versjon.cmake)
endif()

# The licence and the notice of what is bundled travel with a Windows
# installation; a Debian package carries them in its copyright file.
if(WIN32)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/LISENSER.md DESTINATION .)
endif()
