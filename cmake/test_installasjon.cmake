# Installs the build BYGG into a scratch prefix inside it, runs the installed
# kjernfin-cli and checks that it reads the installed library (83 materials)
# and core list (71 cores) and that the desktop entry, its icon and its file
# type are there.
# The prefix is removed afterwards, also when a check fails. PROGRAMENDELSE
# is the target's ending of program files, SKRIVEBORD whether the target
# installs the desktop entry, EMULATOR ("|" between its words) what runs the
# target's programs in a cross build.
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(RANDOM LENGTH 10 tilfeldig)
set(prefiks "${BYGG}/installasjonstest-${tilfeldig}")
set(feil "")

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BYGG}" --prefix "${prefiks}"
                RESULT_VARIABLE status OUTPUT_VARIABLE ut ERROR_VARIABLE feilut)
if(NOT status EQUAL 0)
  string(APPEND feil "cmake --install feilet (${status}): ${feilut}\n")
endif()

set(cli "${prefiks}/${PROGRAMMAPPE}/kjernfin-cli${PROGRAMENDELSE}")
# The end of the library's and the core list's path as the program says it.
if(DATAMAPPE STREQUAL ".")
  set(dataslutt "")
else()
  set(dataslutt "/${DATAMAPPE}")
endif()

# The output with "/" as the separator and LF line ends, as Windows writes
# "\" and CR LF.
macro(kjernfin_som_unix var)
  string(REPLACE "\r\n" "\n" ${var} "${${var}}")
  string(REPLACE "\\" "/" ${var} "${${var}}")
endmacro()
if(NOT feil)
  execute_process(COMMAND ${emulator} "${cli}" materialer RESULT_VARIABLE status
                  OUTPUT_VARIABLE ut ERROR_VARIABLE feilut)
  kjernfin_som_unix(ut)
  file(REAL_PATH "${prefiks}/${DATAMAPPE}/materialer" bibliotek)
  if(NOT status EQUAL 0 OR NOT ut MATCHES "^83 materialer lest fra ([^\n]*)\n")
    string(APPEND feil "kjernfin-cli materialer (${status}): ${ut}${feilut}\n")
  elseif(emulator)
    # The target names the folder in its own terms (Wine: "Z:/..."); its end
    # shows which folder it is.
    if(NOT CMAKE_MATCH_1 MATCHES "${dataslutt}/materialer$")
      string(APPEND feil "materialene ble lest fra ${CMAKE_MATCH_1}\n")
    endif()
  else()
    file(REAL_PATH "${CMAKE_MATCH_1}" lest)
    if(NOT lest STREQUAL bibliotek)
      string(APPEND feil "materialene ble lest fra ${lest}, ikke ${bibliotek}\n")
    endif()
  endif()

  execute_process(COMMAND ${emulator} "${cli}" kjerner RESULT_VARIABLE status
                  OUTPUT_VARIABLE ut ERROR_VARIABLE feilut)
  kjernfin_som_unix(ut)
  if(NOT status EQUAL 0 OR NOT ut MATCHES "^71 kjerner lest fra [^\n]*${dataslutt}/kjerner.txt\n"
     OR NOT ut MATCHES "\nFT-240 \\| OD 61,00 \\| ID 35,55 \\| h 12,70 \\| ")
    string(APPEND feil "kjernfin-cli kjerner (${status}): ${ut}${feilut}\n")
  endif()

  if(SKRIVEBORD)
    foreach(fil share/applications/kjernfin.desktop share/icons/hicolor/scalable/apps/kjernfin.svg
                share/mime/packages/kjernfin.xml)
      if(NOT EXISTS "${prefiks}/${fil}")
        string(APPEND feil "${fil} ble ikke installert\n")
      endif()
    endforeach()
  endif()
endif()

file(REMOVE_RECURSE "${prefiks}")
if(feil)
  message(FATAL_ERROR "${feil}")
endif()
message(STATUS "Installert kjernfin-cli fant bibliotek og kjerneliste")
