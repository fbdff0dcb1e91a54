; The installer of Mudatron for 64-bit Windows: mudatron.exe and mudatron-cli.exe in the
; Program Files folder, Start menu entries for the converter and for the instrument window
; (mudatron.exe /instrumentos), and an uninstaller listed among the installed programs. scripts/package-windows builds it with makensis, giving VERSION, STAGE (the folder
; holding the programs) and OUTFILE.

Unicode true
Target amd64-unicode  ; a 64-bit installer, which 64-bit-only systems (and Wine without WoW64) run
!include "x64.nsh"

Name "Mudatron"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\ZELMORA\Mudatron"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
Icon "${STAGE}\mudatron.ico"
UninstallIcon "${STAGE}\mudatron.ico"
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1034 "ProductName" "Mudatron"
VIAddVersionKey /LANG=1034 "CompanyName" "ZELMORA S.L."
VIAddVersionKey /LANG=1034 "FileDescription" "Instalador de Mudatron"
VIAddVersionKey /LANG=1034 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1034 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1034 "LegalCopyright" "ZELMORA S.L."

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Mudatron"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "Mudatron necesita Windows de 64 bits."
    Abort
  ${EndIf}
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Mudatron"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${STAGE}\mudatron.exe"
  File "${STAGE}\mudatron-cli.exe"
  File "${STAGE}\LEAME.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Mudatron"
  CreateShortcut "$SMPROGRAMS\Mudatron\Mudatron.lnk" "$INSTDIR\mudatron.exe"
  CreateShortcut "$SMPROGRAMS\Mudatron\Mudatron Instrumentos.lnk" "$INSTDIR\mudatron.exe" \
    "/instrumentos" "$INSTDIR\mudatron.exe" 0 SW_SHOWNORMAL "" "Termopares, termorresistencias y lazo 4-20 mA"
  CreateShortcut "$SMPROGRAMS\Mudatron\Desinstalar Mudatron.lnk" "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Mudatron"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "ZELMORA S.L."
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\mudatron.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Mudatron\Mudatron.lnk"
  Delete "$SMPROGRAMS\Mudatron\Mudatron Instrumentos.lnk"
  Delete "$SMPROGRAMS\Mudatron\Desinstalar Mudatron.lnk"
  RMDir "$SMPROGRAMS\Mudatron"
  Delete "$INSTDIR\mudatron.exe"
  Delete "$INSTDIR\mudatron-cli.exe"
  Delete "$INSTDIR\LEAME.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES64\ZELMORA"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
