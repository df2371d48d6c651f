; SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
; SPDX-License-Identifier: GPL-3.0-or-later
;
; The player's installer: per user, without administrator rights.  Run
; from the folder of its inputs (scripts/windows makes it):
;   makensis -NOCD -DVERSION=1.0.0 -DSORTIE=installation.exe …/installer/VTL.nsi
; with VTL.exe, icone.ico, bandeau.bmp (the first and last pages'
; picture), licences/ and fichiers.nsh, which defines InstallerFichiers
; and SupprimerFichiers, the licences file by file in a fixed order.
; Exit codes of both, silent or not: 0 done, 1 cancelled by the player,
; 2 stopped by an error, 3 the game is running (nothing changed), 4 a newer
; version is installed (nothing changed; the installer only).  The
; uninstaller runs from a copy of itself and its first process ends at
; once; run it with _?=<install folder> to wait for it and read its code.
; Debian's Wine runs 64-bit programs only, and a 64-bit Windows has no need
; of the 32-bit stub.
Target amd64-unicode
Unicode true
ManifestDPIAware true
SetCompressor /SOLID lzma
; The same inputs give the same installer: no file dates inside.
SetDateSave off
; A file that cannot be replaced stops the install: no "Ignorer".
AllowSkipFiles off

!ifndef VERSION
  !error "VERSION manque"
!endif
!ifndef SORTIE
  !error "SORTIE manque"
!endif

!define TITRE "Valdrec's Tetralune"
!define ID "valdrecs-tetralune"
!define DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\${ID}"
!define DESINSTALLEUR "Desinstaller.exe"
!define CLASSES "Software\Classes"
; The game holds it while it runs (desktop/instance_windows.cpp).
!define MUTEX "Local\${ID}"
; SHCNE_ASSOCCHANGED: Explorer drops the file type's icon at once.
!define ASSOCIATIONS_CHANGEES 0x08000000
!define SORTIE_JEU_OUVERT 3
!define SORTIE_PLUS_RECENTE 4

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
VIAddVersionKey /LANG=1036 "LegalCopyright" "Les auteurs de ${TITRE}, GPL-3.0 ou ultérieure"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WordFunc.nsh"
!include "fichiers.nsh"

!define MUI_ICON "icone.ico"
!define MUI_UNICON "icone.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "bandeau.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "bandeau.bmp"
!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "Voulez-vous vraiment quitter l'installation de ${TITRE} ? Rien n'a encore été changé si l'installation n'a pas commencé."
!define MUI_UNABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "Cet assistant installe ${TITRE} ${VERSION}, le jeu de pions à aligner pour deux joueurs, pour vous seul, sans droits d'administrateur.$\r$\n$\r$\nSi le jeu est ouvert, fermez-le avant de continuer. Vos couleurs et vos parties enregistrées sont conservées.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
; Free software asks for no acceptance: the page only shows the terms.
!define MUI_LICENSEPAGE_TEXT_TOP "${TITRE} est un logiciel libre, sous la licence publique générale GNU, version 3 ou ultérieure."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Vous n'avez pas à accepter cette licence pour jouer ; elle dit ce que vous pouvez faire du jeu et de son code. Son texte et ceux des bibliothèques du jeu sont installés dans le dossier « licences »."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "licences\GPL-3.0-or-later.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\VTL.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Lancer ${TITRE}"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "French"

Var Installee ; the version in the installed-apps entry, if any

; Sets $0 to 1 while the game runs in this session, else 0.
!macro JeuOuvert
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${MUTEX}") p .r0'
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
!macroend

; One line for whoever ran a silent install and reads why it refused.
!macro Journal TEXTE
  FileOpen $9 "$TEMP\${ID}-installation.log" a
  ${IfNot} ${Errors}
    FileSeek $9 0 END
    FileWriteUTF16LE /BOM $9 "${TEXTE}$\r$\n"
    FileClose $9
  ${EndIf}
!macroend

; Waits for the game to close: the player retries or gives up; silent, it
; stops at once.  Nothing has been changed when it quits.
!macro AttendreJeuFerme UN
  Function ${UN}AttendreJeuFerme
    ${Do}
      !insertmacro JeuOuvert
      ${If} $0 = 0
        Return
      ${EndIf}
      ${If} ${Silent}
        !insertmacro Journal "${TITRE} est ouvert : fermez le jeu, puis relancez ce programme. Rien n'a été changé."
        SetErrorLevel ${SORTIE_JEU_OUVERT}
        Quit
      ${EndIf}
      ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${TITRE} est ouvert.$\r$\n$\r$\nFermez le jeu (enregistrez votre partie si besoin), puis réessayez." IDRETRY`
        SetErrorLevel ${SORTIE_JEU_OUVERT}
        Quit
      ${EndIf}
    ${Loop}
  FunctionEnd
!macroend
!insertmacro AttendreJeuFerme ""
!insertmacro AttendreJeuFerme "un."

; Checks that a file in place can be written, the program above all, which
; Windows keeps from writing while it runs (also from another session).
!macro FichierLibre UN
  Function ${UN}FichierLibre
    Exch $1
    ${Do}
      ${IfNot} ${FileExists} "$1"
        Pop $1
        Return
      ${EndIf}
      ClearErrors
      FileOpen $0 "$1" a
      ${IfNot} ${Errors}
        FileClose $0
        Pop $1
        Return
      ${EndIf}
      ${If} ${Silent}
        !insertmacro Journal "$1 est en cours d'utilisation. Rien n'a été changé."
        SetErrorLevel ${SORTIE_JEU_OUVERT}
        Quit
      ${EndIf}
      ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$1 est en cours d'utilisation.$\r$\n$\r$\nFermez ${TITRE}, puis réessayez." IDRETRY`
        SetErrorLevel ${SORTIE_JEU_OUVERT}
        Quit
      ${EndIf}
    ${Loop}
  FunctionEnd
!macroend
!insertmacro FichierLibre ""


Function .onInit
  SetShellVarContext current
  ReadRegStr $Installee HKCU "${DESINSTALLATION}" "DisplayVersion"
  ${If} $Installee != ""
    ${VersionCompare} "$Installee" "${VERSION}" $0
    ${If} $0 = 1
      ${If} ${Silent}
        !insertmacro Journal "${TITRE} $Installee, plus récent que ${VERSION}, est installé : rien n'a été changé."
        SetErrorLevel ${SORTIE_PLUS_RECENTE}
        Quit
      ${EndIf}
      ${IfNot} ${Cmd} `MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "${TITRE} $Installee est installé, une version plus récente que celle-ci (${VERSION}).$\r$\n$\r$\nRemplacer la version $Installee par la version ${VERSION} ? Vos couleurs et vos parties enregistrées sont conservées." IDYES`
        SetErrorLevel ${SORTIE_PLUS_RECENTE}
        Quit
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Call AttendreJeuFerme
FunctionEnd

Function un.onInit
  SetShellVarContext current
  Call un.AttendreJeuFerme
FunctionEnd

; Sets $0 to something when the key holds anything: its default value,
; another value or a subkey (enumerating an empty key flags an error too).
!macro CleTenue RACINE CLE
  ClearErrors
  ReadRegStr $0 ${RACINE} "${CLE}" ""
  ${If} ${Errors}
    EnumRegKey $0 ${RACINE} "${CLE}" 0
    ${If} $0 == ""
      EnumRegValue $0 ${RACINE} "${CLE}" 0
    ${EndIf}
  ${Else}
    StrCpy $0 1
  ${EndIf}
!macroend

Section "Jeu"
  ; Started meanwhile, from another page?  Nothing is written before this.
  Call AttendreJeuFerme
  Push "$INSTDIR\VTL.exe"
  Call FichierLibre
  Push "$INSTDIR\${DESINSTALLEUR}"
  Call FichierLibre

  ; The program first: the entry and the file type follow it only once it
  ; is in place.  The colours (VTL.ini) and saved games are never touched.
  SetOutPath "$INSTDIR"
  File "VTL.exe"
  !insertmacro InstallerFichiers
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${DESINSTALLEUR}"
  CreateShortcut "$SMPROGRAMS\${TITRE}.lnk" "$INSTDIR\VTL.exe" "" "$INSTDIR\VTL.exe" 0

  ; The saved games' type, as the game writes it at its start: the
  ; extension is given to the game only when nobody holds it, and the game
  ; is offered for it in any case.
  ; Windows shows the player's own classes in HKCR, Wine does not: both
  ; are read.
  !insertmacro CleTenue HKCU "${CLASSES}\.vtl"
  ${If} $0 == ""
    !insertmacro CleTenue HKCR ".vtl"
  ${EndIf}
  ${If} $0 == ""
    WriteRegStr HKCU "${CLASSES}\.vtl" "" "Vtl"
  ${EndIf}
  WriteRegStr HKCU "${CLASSES}\.vtl\OpenWithProgids" "Vtl" ""
  WriteRegStr HKCU "${CLASSES}\Vtl" "" "Partie de Tetralune"
  WriteRegStr HKCU "${CLASSES}\Vtl\DefaultIcon" "" "$INSTDIR\VTL.exe,0"
  WriteRegStr HKCU "${CLASSES}\Vtl\shell\open\command" "" '"$INSTDIR\VTL.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i ${ASSOCIATIONS_CHANGEES}, i 0, p 0, p 0)'

  WriteRegStr HKCU "${DESINSTALLATION}" "DisplayName" "${TITRE}"
  WriteRegStr HKCU "${DESINSTALLATION}" "DisplayIcon" "$INSTDIR\VTL.exe,0"
  WriteRegStr HKCU "${DESINSTALLATION}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${DESINSTALLATION}" "Comments" "Jeu pour deux joueurs : aligner quatre pions sur un plateau de sept colonnes."
  WriteRegStr HKCU "${DESINSTALLATION}" "Publisher" "${TITRE}"
  WriteRegStr HKCU "${DESINSTALLATION}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${DESINSTALLATION}" "UninstallString" '"$INSTDIR\${DESINSTALLEUR}"'
  WriteRegStr HKCU "${DESINSTALLATION}" "QuietUninstallString" '"$INSTDIR\${DESINSTALLEUR}" /S'
  WriteRegDWORD HKCU "${DESINSTALLATION}" "NoModify" 1
  WriteRegDWORD HKCU "${DESINSTALLATION}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKCU "${DESINSTALLATION}" "EstimatedSize" $0
SectionEnd

; Deletes the key if it holds neither values nor subkeys (both lookups
; give nothing for a key that is missing, or empty).
!macro SupprimerSiVide CLE
  EnumRegValue $0 HKCU "${CLE}" 0
  EnumRegKey $1 HKCU "${CLE}" 0
  ${If} "$0$1" == ""
    DeleteRegKey /ifempty HKCU "${CLE}"
  ${EndIf}
!macroend

Section "Uninstall"
  ; The program first: while it cannot go, everything else stays, the
  ; entry included, so that the player can uninstall again.
  ${Do}
    ClearErrors
    Delete "$INSTDIR\VTL.exe"
    ${IfNot} ${Errors}
      ${Break}
    ${EndIf}
    ${If} ${Silent}
      SetErrorLevel ${SORTIE_JEU_OUVERT}
      Quit
    ${EndIf}
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$INSTDIR\VTL.exe est en cours d'utilisation.$\r$\n$\r$\nFermez ${TITRE}, puis réessayez." IDRETRY`
      SetErrorLevel ${SORTIE_JEU_OUVERT}
      Quit
    ${EndIf}
  ${Loop}

  !insertmacro SupprimerFichiers
  Delete "$SMPROGRAMS\${TITRE}.lnk"

  ; The colours, beside the program or in the player's own folder.
  Delete "$INSTDIR\VTL.ini"
  Delete "$LOCALAPPDATA\${ID}\VTL.ini"
  RMDir "$LOCALAPPDATA\${ID}"
  Delete "$APPDATA\${ID}\VTL.ini"
  RMDir "$APPDATA\${ID}"

  ; The file type only while it is this install's: a copy elsewhere (a
  ; portable one, say) that took it since keeps it.
  ReadRegStr $0 HKCU "${CLASSES}\Vtl\shell\open\command" ""
  ${If} $0 == '"$INSTDIR\VTL.exe" "%1"'
    DeleteRegKey HKCU "${CLASSES}\Vtl"
    DeleteRegValue HKCU "${CLASSES}\.vtl\OpenWithProgids" "Vtl"
    !insertmacro SupprimerSiVide "${CLASSES}\.vtl\OpenWithProgids"
    ReadRegStr $0 HKCU "${CLASSES}\.vtl" ""
    ${If} $0 == "Vtl"
      DeleteRegValue HKCU "${CLASSES}\.vtl" ""
    ${EndIf}
    !insertmacro SupprimerSiVide "${CLASSES}\.vtl"
    System::Call 'shell32::SHChangeNotify(i ${ASSOCIATIONS_CHANGEES}, i 0, p 0, p 0)'
  ${EndIf}

  DeleteRegKey HKCU "${DESINSTALLATION}"
  Delete "$INSTDIR\${DESINSTALLEUR}"
  ; Not recursive: saved games kept in this folder stay, and so does it.
  RMDir "$INSTDIR"
SectionEnd
