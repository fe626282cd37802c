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
;   GUIDE_PAGE   the file name of the guide's HTML page beside the plug-in
;
; $INSTDIR is the player's folder; the files go to its Plugins folder, where the player looks
; for vis_*.dll. In the uninstaller $INSTDIR is the folder the uninstaller lies in, the Plugins
; folder.
;
; A silent install (/S) that finds no player folder, with none given by /D=, installs nothing and
; exits with code 2; both the installer and the uninstaller write what they did, one line each,
; to the log file below.
Unicode true
!include "MUI2.nsh"
!include "LogicLib.nsh"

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
; The log, in the user's temporary folder: a silent run has no window to say anything in.
!define LOG_FILE "$TEMP\Dotmarquee-setup.log"
; The exit code of an install that found nowhere to go (NSIS's own code for a run the script
; ended).
!define EXIT_NO_FOLDER 2
; The controls of the directory page that its show function changes.
!define DIRECTORY_TEXT_TOP 1006

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup puts ${PRODUCT} into the Plugins folder of the player in the folder below. If your player lives elsewhere, click Browse and choose its folder (the one that holds the player's program)."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Player folder"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW DirectoryShow
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT} is in the player's Plugins folder. Choose $\"${PRODUCT} v${VERSION}$\" in the player's visualization settings, and edit vis_Dotmq.ini in the Plugins folder to lay out your panel (for a serial LCD, its COM port in section [Serial]): the Dotmarquee INI Guide, beside the plug-in, tells how."
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\Plugins\${GUIDE_PAGE}"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the Dotmarquee INI Guide"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

!include "${FILES}"

; DotmqLog TEXT: one line to the log, and to the details of the page that shows progress.
!macro DotmqLogFunction UN
Function ${UN}DotmqLog
    Exch $0
    Push $1
    DetailPrint "$0"
    ClearErrors
    FileOpen $1 "${LOG_FILE}" a
    ${IfNot} ${Errors}
        FileSeek $1 0 END
        FileWrite $1 "${PRODUCT} ${VERSION}: $0$\r$\n"
        FileClose $1
    ${EndIf}
    Pop $1
    Pop $0
FunctionEnd
!macroend
!insertmacro DotmqLogFunction ""
!insertmacro DotmqLogFunction "un."
!macro DotmqLog TEXT
    Push "${TEXT}"
    !ifdef __UNINSTALL__
        Call un.DotmqLog
    !else
        Call DotmqLog
    !endif
!macroend

; Takes the folder $0 for $INSTDIR when it is there.
Function TakeFolderIfThere
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\*.*"
        StrCpy $INSTDIR $0
    ${EndIf}
FunctionEnd

Function .onInit
    ; A folder given with /D= stands as given.
    ${If} $INSTDIR != ""
        Return
    ${EndIf}
    ; The player's own entry, per user and then per machine, when its folder is still there;
    ; then the folder players of this family install into, when the player's program is in it.
    ReadRegStr $0 HKCU "${PLAYER_KEY}" ""
    Call TakeFolderIfThere
    ${If} $INSTDIR == ""
        ReadRegStr $0 HKLM "${PLAYER_KEY}" ""
        Call TakeFolderIfThere
    ${EndIf}
    ${If} $INSTDIR == ""
    ${AndIf} ${FileExists} "$PROGRAMFILES\Winamp\winamp.exe"
        StrCpy $INSTDIR "$PROGRAMFILES\Winamp"
    ${EndIf}
    ; Nowhere found: the interactive install asks on its directory page, which keeps Next off
    ; until a folder is chosen; a silent one must not make up a folder.
    ${If} $INSTDIR == ""
    ${AndIf} ${Silent}
        !insertmacro DotmqLog "no player folder found (none given with /D=, none in the registry under ${PLAYER_KEY}); nothing installed. Give the player's folder with /D=."
        SetErrorLevel ${EXIT_NO_FOLDER}
        Quit
    ${EndIf}
FunctionEnd

Function DirectoryShow
    ${If} $INSTDIR == ""
        FindWindow $0 "#32770" "" $HWNDPARENT
        GetDlgItem $1 $0 ${DIRECTORY_TEXT_TOP}
        SendMessage $1 ${WM_SETTEXT} 0 "STR:Setup found no player on this computer. Click Browse and choose the folder of your player (the one that holds the player's program); ${PRODUCT} goes into its Plugins folder."
    ${EndIf}
FunctionEnd

; SameBytes A B: pushes 1 when the files A and B hold the same bytes, else 0 (also when one of
; them cannot be read).
Function un.SameBytes
    Exch $1  ; B
    Exch
    Exch $0  ; A
    Push $2
    Push $3
    Push $4
    Push $5
    Push $6
    StrCpy $6 0
    ClearErrors
    FileOpen $2 $0 r
    ${IfNot} ${Errors}
        FileOpen $3 $1 r
        ${IfNot} ${Errors}
            ${Do}
                ClearErrors
                FileReadByte $2 $4
                ${If} ${Errors}
                    ; A has ended: the same when B ends here too.
                    ClearErrors
                    FileReadByte $3 $5
                    ${If} ${Errors}
                        StrCpy $6 1
                    ${EndIf}
                    ${Break}
                ${EndIf}
                FileReadByte $3 $5
                ${If} ${Errors}
                ${OrIf} $4 != $5
                    ${Break}
                ${EndIf}
            ${Loop}
            FileClose $3
        ${EndIf}
        FileClose $2
    ${EndIf}
    StrCpy $0 $6
    Pop $6
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    ; Left on the stack: the caller's $0, then its $1.
    Exch
    Pop $1
    Exch $0
FunctionEnd

Section "Dotmarquee"
    SetOutPath "$INSTDIR\Plugins"
    !insertmacro DotmqInstallFiles
    ${If} ${FileExists} "$INSTDIR\Plugins\vis_Dotmq.ini"
        !insertmacro DotmqLog "kept the settings file $INSTDIR\Plugins\vis_Dotmq.ini that was there"
    ${Else}
        File "/oname=vis_Dotmq.ini" "${SETTINGS}"
        WriteRegStr HKLM "${UNINSTALL_KEY}" "${SETTINGS_MARK}" "$INSTDIR\Plugins"
    ${EndIf}
    WriteUninstaller "$INSTDIR\Plugins\${UNINSTALLER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION} (player plug-in)"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "the Dotmarquee developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR\Plugins"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\Plugins\${UNINSTALLER}$\""
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    !insertmacro DotmqLog "installed into $INSTDIR\Plugins"
SectionEnd

Section "Uninstall"
    ; The settings file goes only when it is still, byte for byte, the one this installer wrote
    ; (the uninstaller carries a copy); any edit makes it the user's.
    ${If} ${FileExists} "$INSTDIR\vis_Dotmq.ini"
        ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "${SETTINGS_MARK}"
        StrCpy $1 0
        ${If} $0 == $INSTDIR
            InitPluginsDir
            File "/oname=$PLUGINSDIR\installed.ini" "${SETTINGS}"
            Push "$INSTDIR\vis_Dotmq.ini"
            Push "$PLUGINSDIR\installed.ini"
            Call un.SameBytes
            Pop $1
        ${EndIf}
        ${If} $1 == 1
            Delete "$INSTDIR\vis_Dotmq.ini"
        ${ElseIf} $0 == $INSTDIR
            !insertmacro DotmqLog "kept the settings file $INSTDIR\vis_Dotmq.ini: it was changed after it was installed"
            MessageBox MB_OK|MB_ICONINFORMATION "Your settings file vis_Dotmq.ini was changed after it was installed, so it stays in $INSTDIR." /SD IDOK
        ${Else}
            !insertmacro DotmqLog "kept the settings file $INSTDIR\vis_Dotmq.ini: it was there before ${PRODUCT} was installed"
        ${EndIf}
    ${EndIf}
    !insertmacro DotmqRemoveFiles
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    Delete "$INSTDIR\${UNINSTALLER}"
    !insertmacro DotmqLog "removed from $INSTDIR"
SectionEnd
