; The installer of verb-quiz for Windows: the one program file, a Start-menu entry with the book
; icon, and an uninstaller that takes all of it away again (the program writes nothing else
; that stays: its copies of the fonts live in the user's temporary folder while it runs).
;   makensis -DEXE=verb-quiz.exe -DICON=verb-quiz.ico -DVERSION=1.0.0 -DOUT=setup.exe verb-quiz.nsi
; A 64-bit installer, as the program is (and as wine64 runs it in the tests).
Target amd64-unicode
!include "MUI2.nsh"

!define TITLE "Тест по глаголам русского языка"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\verb-quiz"

Name "${TITLE}"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\verb-quiz"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\verb-quiz.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Section
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=verb-quiz.exe" "${EXE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${TITLE}.lnk" "$INSTDIR\verb-quiz.exe" "" "$INSTDIR\verb-quiz.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${TITLE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\verb-quiz.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${TITLE}.lnk"
  Delete "$INSTDIR\verb-quiz.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
