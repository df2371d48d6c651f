; The player's installer: per user, without administrator rights.
;   makensis -DVERSION=1.0.0 -DPROGRAMME=dist/windows/VTL.exe -DSORTIE=setup.exe VTL.nsi
; Debian's Wine runs 64-bit programs only, and a 64-bit Windows has no need
; of the 32-bit stub.
Target amd64-unicode
Unicode true
ManifestDPIAware true
SetCompressor /SOLID lzma

!ifndef VERSION
  !error "VERSION manque"
!endif
!ifndef PROGRAMME
  !error "PROGRAMME manque"
!endif
!ifndef SORTIE
  !error "SORTIE manque"
!endif

!define TITRE "Valdrec's Tetralune"
!define ID "valdrecs-tetralune"
!define DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\${ID}"
!define DESINSTALLEUR "Desinstaller.exe"
; SHCNE_ASSOCCHANGED: Explorer drops the file type's icon at once.
!define ASSOCIATIONS_CHANGEES 0x08000000

Name "${TITRE}"
OutFile "${SORTIE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${TITRE}"
InstallDirRegKey HKCU "${DESINSTALLATION}" "InstallLocation"
BrandingText "${TITRE} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "${TITRE}"
VIAddVersionKey /LANG=1036 "CompanyName" "${TITRE}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de ${TITRE}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "${TITRE}"

!include "MUI2.nsh"
!define MUI_ICON "..\desktop\icones\valdrecs-tetralune.ico"
!define MUI_UNICON "..\desktop\icones\valdrecs-tetralune.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\VTL.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Jeu"
  SetOutPath "$INSTDIR"
  File "/oname=VTL.exe" "${PROGRAMME}"
  WriteUninstaller "$INSTDIR\${DESINSTALLEUR}"
  CreateShortcut "$SMPROGRAMS\${TITRE}.lnk" "$INSTDIR\VTL.exe" "" "$INSTDIR\VTL.exe" 0

  WriteRegStr HKCU "${DESINSTALLATION}" "DisplayName" "${TITRE}"
  WriteRegStr HKCU "${DESINSTALLATION}" "DisplayIcon" "$INSTDIR\VTL.exe,0"
  WriteRegStr HKCU "${DESINSTALLATION}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${DESINSTALLATION}" "Publisher" "${TITRE}"
  WriteRegStr HKCU "${DESINSTALLATION}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${DESINSTALLATION}" "UninstallString" '"$INSTDIR\${DESINSTALLEUR}"'
  WriteRegStr HKCU "${DESINSTALLATION}" "QuietUninstallString" '"$INSTDIR\${DESINSTALLEUR}" /S'
  WriteRegDWORD HKCU "${DESINSTALLATION}" "NoModify" 1
  WriteRegDWORD HKCU "${DESINSTALLATION}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKCU "${DESINSTALLATION}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\VTL.exe"
  Delete "$INSTDIR\${DESINSTALLEUR}"
  Delete "$SMPROGRAMS\${TITRE}.lnk"

  ; The colours, beside the program or in the player's own folder.
  Delete "$INSTDIR\VTL.ini"
  Delete "$LOCALAPPDATA\${ID}\VTL.ini"
  RMDir "$LOCALAPPDATA\${ID}"
  Delete "$APPDATA\${ID}\VTL.ini"
  RMDir "$APPDATA\${ID}"
  ; Not recursive: saved games kept in these folders stay, and so do they.
  RMDir "$INSTDIR"

  ; The game's file type; the extension only while it still names it.
  DeleteRegKey HKCU "Software\Classes\Vtl"
  ReadRegStr $0 HKCU "Software\Classes\.vtl" ""
  StrCmp $0 "Vtl" 0 +2
    DeleteRegKey HKCU "Software\Classes\.vtl"
  System::Call 'shell32::SHChangeNotify(i ${ASSOCIATIONS_CHANGEES}, i 0, p 0, p 0)'

  DeleteRegKey HKCU "${DESINSTALLATION}"
SectionEnd
