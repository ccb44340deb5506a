# Installation (cmake --install BUILD --prefix P): the programs in P/bin and
# what they read in P/share/kjernfin, where a program finds it as
# <program folder>/../share/kjernfin when nothing lies beside it. The window
# installs its own target from app/.
set(KJERNFIN_DATAMAPPE share/kjernfin)

if(TARGET kjernfin-cli)
  install(TARGETS kjernfin-cli RUNTIME DESTINATION bin)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/materialer/ DESTINATION ${KJERNFIN_DATAMAPPE}/materialer
        FILES_MATCHING PATTERN "*.txt")
install(FILES ${CMAKE_SOURCE_DIR}/kjerner.txt DESTINATION ${KJERNFIN_DATAMAPPE})

# The desktop entry and its icon, for the desktops that read them.
if(UNIX AND NOT APPLE)
  install(FILES ${CMAKE_SOURCE_DIR}/ressurser/kjernfin.desktop DESTINATION share/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/ressurser/kjernfin.svg
          DESTINATION share/icons/hicolor/scalable/apps)
endif()

# An installation into a scratch prefix must run: the installed kjernfin-cli
# finds the library and the core list under share/.
if(KJERNFIN_TESTER AND TARGET kjernfin-cli)
  add_test(NAME Installasjon.FinnerBibliotekOgKjerner
           COMMAND ${CMAKE_COMMAND} -DBYGG=${CMAKE_BINARY_DIR}
                   -P ${CMAKE_SOURCE_DIR}/cmake/test_installasjon.cmake)
endif()
