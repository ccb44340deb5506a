; The Windows installer, Kjernfin-<version>-win64-setup.exe, made by
; scripts/pakk.sh with Debian's NSIS:
;   makensis -DVERSJON=0.1.8 -DKILDE=<installed folder> -DLISENS=<LICENSE>
;            -DFILLISTE=<uninstall list> -DUT=<setup.exe> kjernfin.nsi
; KILDE is the program as `cmake --install` lays it out; FILLISTE holds one
; Delete line per installed file and one RMDir line per folder, deepest
; first, so that the uninstaller removes what was installed and nothing else.
;
; Per user, without administrator rights: the program in
; %LOCALAPPDATA%\Programs\Kjernfin, a Start menu entry, an entry under
; installed programs, and, when the user ticks it (or gives /FILTYPER to a
; silent install), .s1p and .s2p opened with Kjernfin. The user's settings,
; calibrations and own materials (%APPDATA%\Kjernfin) are not touched.

; A 64-bit installer for a 64-bit program (Windows on x64 has no 32-bit
; subsystem guaranteed, and Wine here runs 64-bit programs only).
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define NAVN "Kjernfin"
!define AVINSTALLER_NOKKEL "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kjernfin"
!define FILTYPE "Kjernfin.Touchstone"

Name "${NAVN} ${VERSJON}"
OutFile "${UT}"
InstallDir "$LOCALAPPDATA\Programs\Kjernfin"
InstallDirRegKey HKCU "Software\Kjernfin" "Installasjonsmappe"
BrandingText "${NAVN} ${VERSJON}"
VIProductVersion "${VERSJON}.0"
VIAddVersionKey /LANG=1044 "ProductName" "${NAVN}"
VIAddVersionKey /LANG=1044 "ProductVersion" "${VERSJON}"
VIAddVersionKey /LANG=1044 "FileVersion" "${VERSJON}"
VIAddVersionKey /LANG=1044 "FileDescription" "Installasjon av ${NAVN}"
VIAddVersionKey /LANG=1044 "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\kjernfin.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Kjernfin"
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LISENS}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Norwegian"

Section "Kjernfin (programmet)" SecProgram
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${KILDE}\*.*"
  WriteUninstaller "$INSTDIR\Avinstaller.exe"
  CreateShortCut "$SMPROGRAMS\Kjernfin.lnk" "$INSTDIR\kjernfin.exe"
  WriteRegStr HKCU "Software\Kjernfin" "Installasjonsmappe" "$INSTDIR"
  WriteRegStr HKCU "${AVINSTALLER_NOKKEL}" "DisplayName" "${NAVN}"
  WriteRegStr HKCU "${AVINSTALLER_NOKKEL}" "DisplayVersion" "${VERSJON}"
  WriteRegStr HKCU "${AVINSTALLER_NOKKEL}" "Publisher" "${NAVN}"
  WriteRegStr HKCU "${AVINSTALLER_NOKKEL}" "DisplayIcon" "$INSTDIR\kjernfin.exe"
  WriteRegStr HKCU "${AVINSTALLER_NOKKEL}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${AVINSTALLER_NOKKEL}" "UninstallString" '"$INSTDIR\Avinstaller.exe"'
  WriteRegStr HKCU "${AVINSTALLER_NOKKEL}" "QuietUninstallString" '"$INSTDIR\Avinstaller.exe" /S'
  WriteRegDWORD HKCU "${AVINSTALLER_NOKKEL}" "NoModify" 1
  WriteRegDWORD HKCU "${AVINSTALLER_NOKKEL}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${AVINSTALLER_NOKKEL}" "EstimatedSize" $0
SectionEnd

Section /o "Åpne .s1p- og .s2p-filer med Kjernfin" SecFiltyper
  WriteRegStr HKCU "Software\Classes\${FILTYPE}" "" "Touchstone-måling"
  WriteRegStr HKCU "Software\Classes\${FILTYPE}\DefaultIcon" "" "$INSTDIR\kjernfin.exe,0"
  WriteRegStr HKCU "Software\Classes\${FILTYPE}\shell\open\command" "" '"$INSTDIR\kjernfin.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\.s1p" "" "${FILTYPE}"
  WriteRegStr HKCU "Software\Classes\.s2p" "" "${FILTYPE}"
  WriteRegStr HKCU "Software\Kjernfin" "Filtyper" "1"
  ; Tells Explorer that the associations changed (SHCNE_ASSOCCHANGED).
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Function .onInit
  ; A silent install opens the file types only when asked: /FILTYPER.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/FILTYPER" $1
  IfErrors +2
    SectionSetFlags ${SecFiltyper} ${SF_SELECTED}
FunctionEnd

; The file types are given back only where they still point to Kjernfin.
!macro GiTilbakeFiltype ENDELSE
  ReadRegStr $0 HKCU "Software\Classes\${ENDELSE}" ""
  StrCmp $0 "${FILTYPE}" 0 +2
    DeleteRegKey HKCU "Software\Classes\${ENDELSE}"
!macroend

Section "Uninstall"
  SetShellVarContext current
  !include "${FILLISTE}"
  Delete "$INSTDIR\Avinstaller.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Kjernfin.lnk"
  !insertmacro GiTilbakeFiltype ".s1p"
  !insertmacro GiTilbakeFiltype ".s2p"
  DeleteRegKey HKCU "Software\Classes\${FILTYPE}"
  DeleteRegKey HKCU "Software\Kjernfin"
  DeleteRegKey HKCU "${AVINSTALLER_NOKKEL}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
