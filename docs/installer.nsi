; The Dotmarquee installer: puts the plug-in and its papers into the Plugins folder of a player
; of the Winamp 2.x family, and an uninstaller beside them that takes away what it put there.
;
; Built by scripts/package.sh, which stages the files and passes, with -D:
;   VERSION      the product's version, as in "1.00"
;   OUTFILE      the installer to write
;   LICENSE      the licence text shown before installing
;   FILES        an include file with the macros DotmqInstallFiles and DotmqRemoveFiles, one
;                File and one Delete line per staged file (package.sh writes it)
;   SETTINGS     the example that becomes vis_Dotmq.ini when the folder has none
;
; $INSTDIR is the player's folder; the files go to its Plugins folder, where the player looks
; for vis_*.dll. In the uninstaller $INSTDIR is the folder the uninstaller lies in, the Plugins
; folder.
Unicode true
!include "MUI2.nsh"

!define PRODUCT "Dotmarquee"
!define UNINSTALLER "Uninstall Dotmarquee.exe"
; The entry of Add or Remove Programs.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Dotmarquee"
; Players of this family keep their folder as the default value of this key, per user or per
; machine.
!define PLAYER_KEY "Software\Winamp"
; The Plugins folder whose vis_Dotmq.ini this installer wrote, so that only that one is taken
; away again; a settings file that was there before is the user's own.
!define SETTINGS_MARK "SettingsInstalledIn"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup puts ${PRODUCT} into the Plugins folder of the player in the folder below. If your player lives elsewhere, click Browse and choose its folder (the one that holds the player's program)."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Player folder"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT} is in the player's Plugins folder. Choose $\"${PRODUCT} v${VERSION}$\" in the player's visualization settings, and edit vis_Dotmq.ini in the Plugins folder to lay out your panel: the Dotmarquee INI Guide is in Plugins\Dotmarquee."
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

!include "${FILES}"

Function .onInit
    ; A folder given with /D= stands.
    StrCmp $INSTDIR "" 0 found
    ReadRegStr $INSTDIR HKCU "${PLAYER_KEY}" ""
    StrCmp $INSTDIR "" 0 found
    ReadRegStr $INSTDIR HKLM "${PLAYER_KEY}" ""
    StrCmp $INSTDIR "" 0 found
    StrCpy $INSTDIR "$PROGRAMFILES\Winamp"
found:
FunctionEnd

Section "Dotmarquee"
    SetOutPath "$INSTDIR\Plugins"
    !insertmacro DotmqInstallFiles
    IfFileExists "$INSTDIR\Plugins\vis_Dotmq.ini" settings_kept
    File "/oname=vis_Dotmq.ini" "${SETTINGS}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "${SETTINGS_MARK}" "$INSTDIR\Plugins"
settings_kept:
    WriteUninstaller "$INSTDIR\Plugins\${UNINSTALLER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION} (player plug-in)"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "the Dotmarquee developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR\Plugins"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\Plugins\${UNINSTALLER}$\""
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    !insertmacro DotmqRemoveFiles
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "${SETTINGS_MARK}"
    StrCmp $0 "$INSTDIR" 0 settings_kept
    Delete "$INSTDIR\vis_Dotmq.ini"
settings_kept:
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    Delete "$INSTDIR\${UNINSTALLER}"
SectionEnd
