; The Dotmarquee installer: puts the plug-in, its tools (dotmq.exe) and its papers into the
; Plugins folder of a player of the Winamp 2.x family, two entries into the Start menu (one that
; checks the installed settings file, one that opens the guide), and an uninstaller beside them
; that takes away what it put there.
;
; Built by scripts/package.sh, which stages the files and passes, with -D:
;   VERSION      the product's version, as in "1.00"
;   OUTFILE      the installer to write
;   LICENSE      the licence text shown before installing
;   FILES        an include file with the macros DotmqInstallFiles and DotmqRemoveFiles, one
;                File and one Delete line per staged file (package.sh writes it)
;   EXAMPLES     the folder of the staged examples, one of which (the display the user picks
;                on a page; the 40 x 4 LCD when silent) becomes vis_Dotmq.ini when the folder
;                has none
;   GUIDE_PAGE   the file name of the guide's HTML page beside the plug-in
;
; $INSTDIR is the player's folder; the files go to its Plugins folder, where the player looks
; for vis_*.dll. A Plugins folder given for it (/D= or typed on the directory page) is taken as
; the place itself: its parent is the player's folder. In the uninstaller $INSTDIR is the folder
; the uninstaller lies in, the Plugins folder.
;
; A silent install (/S) that finds no player folder, with none given by /D=, or that is given a
; folder with no player in it, installs nothing and exits with code 2; the interactive one asks.
; Both the installer and the uninstaller write what they did, one line each, to the log file
; below.
Unicode true
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "nsDialogs.nsh"

!define PRODUCT "Dotmarquee"
!define UNINSTALLER "Uninstall Dotmarquee.exe"
; The entry of Add or Remove Programs.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Dotmarquee"
; Players of this family keep their folder as the default value of this key, per user or per
; machine.
!define PLAYER_KEY "Software\Winamp"
; The Plugins folder whose vis_Dotmq.ini this installer wrote, and the example it wrote it from,
; so that only that one is taken away again; a settings file that was there before is the
; user's own.
!define SETTINGS_MARK "SettingsInstalledIn"
!define SETTINGS_EXAMPLE "SettingsExample"
; Where the tools and the examples lie, below the Plugins folder.
!define OWN_FOLDER "Dotmarquee"
; The Start menu's folder of the entries, for every user of the machine, as the install is.
!define MENU_FOLDER "$SMPROGRAMS\${PRODUCT}"
!define CHECK_ENTRY "Check my settings.lnk"
!define GUIDE_ENTRY "Dotmarquee INI Guide.lnk"
; The player's program, by which a folder is known for a player's: it, or a Plugins folder.
!define PLAYER_PROGRAM "winamp.exe"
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

Var Example       ; the example vis_Dotmq.ini is written from
Var LintModule    ; the module the Start menu's check lints the file for
Var ModuleTitle   ; the module's name in the player's settings
Var SettingsNote  ; what the Finish page says of the settings file

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup puts ${PRODUCT} into the Plugins folder of the player in the folder below. If your player lives elsewhere, click Browse and choose its folder (the one that holds the player's program)."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Player folder"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW DirectoryShow
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
Page custom DisplayPage DisplayPageLeave
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT} is in the player's Plugins folder. $SettingsNote$\r$\n$\r$\nChoose $\"${PRODUCT} v${VERSION}$\" and its module $\"$ModuleTitle$\" in the player's visualization settings. $\"Check my settings$\" in the Start menu tells what in the file will not do what it says; the Dotmarquee INI Guide, beside the plug-in, tells how to lay out your panel."
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\Plugins\${GUIDE_PAGE}"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the Dotmarquee INI Guide"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

!include "${FILES}"

; What the display page offers, one line a display: its button's place and text, the example
; that vis_Dotmq.ini is written from, the module the Start menu's check lints it for, and the
; module's name in the player. DO is the macro each line is given to.
!macro DotmqDisplays DO
    !insertmacro ${DO} 1 30u "An LCD on the parallel port, 40 x 4" lcd_40x4.ini lcd "LCD Panel"
    !insertmacro ${DO} 2 44u "An LCD on the parallel port, 20 x 4" lcd_20x4.ini lcd "LCD Panel"
    !insertmacro ${DO} 3 58u "An LCD on the parallel port, 16 x 2" lcd_16x2.ini lcd "LCD Panel"
    !insertmacro ${DO} 4 72u "A serial LCD on a COM port, 20 x 4" serial_20x4.ini serial "Serial LCD (Matrix Orbital)"
    !insertmacro ${DO} 5 86u "The simulation window on the desktop, 40 x 4" lcd_40x4.ini window "Window (LCD Simulation)"
!macroend
Var Display1
Var Display2
Var Display3
Var Display4
Var Display5

!macro DotmqDisplayButton NUMBER Y TEXT EXAMPLE MODULE TITLE
    ${NSD_CreateRadioButton} 10u ${Y} 100% 12u "${TEXT}"
    Pop $Display${NUMBER}
    ${If} $Example == "${EXAMPLE}"
    ${AndIf} $LintModule == "${MODULE}"
        ${NSD_Check} $Display${NUMBER}
    ${EndIf}
!macroend
!macro DotmqDisplayTaken NUMBER Y TEXT EXAMPLE MODULE TITLE
    ${NSD_GetState} $Display${NUMBER} $0
    ${If} $0 == ${BST_CHECKED}
        StrCpy $Example "${EXAMPLE}"
        StrCpy $LintModule "${MODULE}"
        StrCpy $ModuleTitle "${TITLE}"
    ${EndIf}
!macroend
!macro DotmqSettingsFrom NUMBER Y TEXT EXAMPLE MODULE TITLE
    ${If} $Example == "${EXAMPLE}"
        File "/oname=vis_Dotmq.ini" "${EXAMPLES}/${EXAMPLE}"
    ${EndIf}
!macroend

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

; Takes a Plugins folder given for the player's folder as the place itself: $INSTDIR becomes its
; parent, where the player is.
Function TakePluginsAsThePlace
    ${GetFileName} "$INSTDIR" $0
    ${If} $0 == "Plugins"
    ${AndIfNot} ${FileExists} "$INSTDIR\${PLAYER_PROGRAM}"
        ${GetParent} "$INSTDIR" $INSTDIR
    ${EndIf}
FunctionEnd

; Sets $0 to 1 when $INSTDIR holds a player (its program, or a Plugins folder), else to 0.
Function IsPlayerFolder
    StrCpy $0 0
    ${If} ${FileExists} "$INSTDIR\${PLAYER_PROGRAM}"
    ${OrIf} ${FileExists} "$INSTDIR\Plugins\*.*"
        StrCpy $0 1
    ${EndIf}
FunctionEnd

Function .onInit
    SetShellVarContext all
    ; Without the display page (a silent install), the settings of the 40 x 4 LCD, the panel
    ; the plug-in assumes without a settings file.
    StrCpy $Example "lcd_40x4.ini"
    StrCpy $LintModule "lcd"
    StrCpy $ModuleTitle "LCD Panel"
    ; A folder given with /D= is the player's, or its Plugins folder; one with no player in it
    ; the interactive install asks about on its directory page, and a silent one refuses.
    ${If} $INSTDIR != ""
        Call TakePluginsAsThePlace
        Call IsPlayerFolder
        ${If} $0 == 0
        ${AndIf} ${Silent}
            !insertmacro DotmqLog "no player in $INSTDIR (no ${PLAYER_PROGRAM} and no Plugins folder); nothing installed. Give the player's folder with /D=."
            SetErrorLevel ${EXIT_NO_FOLDER}
            Quit
        ${EndIf}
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

Function DirectoryLeave
    Call TakePluginsAsThePlace
    Call IsPlayerFolder
    ${If} $0 == 0
        MessageBox MB_YESNO|MB_ICONQUESTION "There is no player in $INSTDIR: no ${PLAYER_PROGRAM} and no Plugins folder. Install ${PRODUCT} into $INSTDIR\Plugins all the same?" IDYES +2
        Abort
    ${EndIf}
FunctionEnd

Function DisplayPage
    !insertmacro MUI_HEADER_TEXT "Your display" "The display your settings file is written for."
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateLabel} 0 0 100% 26u "Setup writes the settings file vis_Dotmq.ini from the example for your display, unless the Plugins folder has one already (that one stays as it is). $\"Check my settings$\" in the Start menu checks the file for this display."
    Pop $0
    !insertmacro DotmqDisplays DotmqDisplayButton
    nsDialogs::Show
FunctionEnd

Function DisplayPageLeave
    !insertmacro DotmqDisplays DotmqDisplayTaken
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
        StrCpy $SettingsNote "Your settings file vis_Dotmq.ini in the Plugins folder was there before and stays as it was."
    ${Else}
        !insertmacro DotmqDisplays DotmqSettingsFrom
        WriteRegStr HKLM "${UNINSTALL_KEY}" "${SETTINGS_MARK}" "$INSTDIR\Plugins"
        WriteRegStr HKLM "${UNINSTALL_KEY}" "${SETTINGS_EXAMPLE}" "$Example"
        !insertmacro DotmqLog "wrote the settings file $INSTDIR\Plugins\vis_Dotmq.ini from the example $Example"
        StrCpy $SettingsNote "Setup wrote the settings file vis_Dotmq.ini in the Plugins folder from the example $Example, for the module $ModuleTitle: edit it to lay out your panel."
        ${If} $LintModule == "serial"
            StrCpy $SettingsNote "$SettingsNote Its section [Serial] names the COM port: set the one your display is on."
        ${EndIf}
    ${EndIf}
    ; The check keeps its window open on its findings (cmd /k) until the user closes it.
    CreateDirectory "${MENU_FOLDER}"
    CreateShortCut "${MENU_FOLDER}\${CHECK_ENTRY}" "$SYSDIR\cmd.exe" \
        '/k ""$INSTDIR\Plugins\${OWN_FOLDER}\dotmq.exe" lint --module $LintModule "$INSTDIR\Plugins\vis_Dotmq.ini""' \
        "$INSTDIR\Plugins\${OWN_FOLDER}\dotmq.exe"
    CreateShortCut "${MENU_FOLDER}\${GUIDE_ENTRY}" "$INSTDIR\Plugins\${GUIDE_PAGE}"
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

Function un.onInit
    SetShellVarContext all
FunctionEnd

Section "Uninstall"
    ; The settings file goes only when it is still, byte for byte, the example this installer
    ; wrote it from (as shipped beside it); any edit makes it the user's.
    ${If} ${FileExists} "$INSTDIR\vis_Dotmq.ini"
        ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "${SETTINGS_MARK}"
        ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "${SETTINGS_EXAMPLE}"
        StrCpy $1 0
        ${If} $0 == $INSTDIR
        ${AndIf} $2 != ""
            Push "$INSTDIR\vis_Dotmq.ini"
            Push "$INSTDIR\${OWN_FOLDER}\examples\$2"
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
    Delete "${MENU_FOLDER}\${CHECK_ENTRY}"
    Delete "${MENU_FOLDER}\${GUIDE_ENTRY}"
    RMDir "${MENU_FOLDER}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    Delete "$INSTDIR\${UNINSTALLER}"
    !insertmacro DotmqLog "removed from $INSTDIR"
SectionEnd
