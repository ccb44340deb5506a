# What the window needs beside it on Windows (a build against Qt for Windows,
# scripts/bygg-qt-windows.sh): the Qt DLLs, the windows platform plugin and
# the Windows style, the MinGW run-time DLLs that Qt and the programs share,
# Qt's Norwegian texts and a qt.conf that points Qt at the program's own
# folder. They are copied beside the programs in the build, so that the
# build's programs and tests run under Wine, and installed with them. The
# offscreen platform plugin, for the tests, is copied but not installed.
if(NOT WIN32 OR NOT TARGET kjernfin)
  return()
endif()

set(kjernfin_win_dll)
foreach(modul Core Gui Widgets PrintSupport)
  list(APPEND kjernfin_win_dll $<TARGET_FILE:Qt6::${modul}>)
endforeach()
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE fil OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${fil}" OR NOT EXISTS "${fil}")
    message(FATAL_ERROR "Fant ikke ${dll} hos ${CMAKE_CXX_COMPILER}")
  endif()
  file(REAL_PATH "${fil}" fil)
  list(APPEND kjernfin_win_dll ${fil})
endforeach()

# Qt's own texts in Norwegian: the build machine's translation of the same
# Qt version (the files are the same on every platform).
set(kjernfin_win_oversettelser)
foreach(sprak nb nn)
  find_file(kjernfin_qm_${sprak} qtbase_${sprak}.qm PATHS /usr/share/qt6/translations
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(kjernfin_qm_${sprak})
    list(APPEND kjernfin_win_oversettelser ${kjernfin_qm_${sprak}})
  endif()
endforeach()

set(kjernfin_bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
set(kjernfin_kopier
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${kjernfin_win_dll} ${kjernfin_bin}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kjernfin_bin}/platforms ${kjernfin_bin}/styles
          ${kjernfin_bin}/translations
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
          $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin> ${kjernfin_bin}/platforms
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>
          ${kjernfin_bin}/styles
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/pakke/windows/qt.conf
          ${kjernfin_bin})
if(kjernfin_win_oversettelser)
  list(APPEND kjernfin_kopier COMMAND ${CMAKE_COMMAND} -E copy_if_different
       ${kjernfin_win_oversettelser} ${kjernfin_bin}/translations)
endif()
add_custom_target(kjernfin_windows_dll ALL ${kjernfin_kopier}
                  COMMENT "Kopierer Qt- og MinGW-DLL-ene til programmappen")
add_dependencies(kjernfin kjernfin_windows_dll)

install(FILES ${kjernfin_win_dll} ${CMAKE_SOURCE_DIR}/pakke/windows/qt.conf
        DESTINATION ${KJERNFIN_PROGRAMMAPPE})
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
        DESTINATION ${KJERNFIN_PROGRAMMAPPE}/platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>
        DESTINATION ${KJERNFIN_PROGRAMMAPPE}/styles)
if(kjernfin_win_oversettelser)
  install(FILES ${kjernfin_win_oversettelser} DESTINATION ${KJERNFIN_PROGRAMMAPPE}/translations)
endif()
