// SPDX-License-Identifier: MIT
// The program and the routines share one DOS: one current directory, the
// same names, the same drives. Run in an empty directory, which is drive
// C:; exits with 1 when any case fails, naming each.
#include "inkey.ch"
#include "set.ch"

STATIC s_nFailed := 0
STATIC s_nCases := 0
STATIC s_cStart

PROCEDURE Main()
   s_cStart := hb_cwd()
   SetMode(25, 80)
   CLS
   RoutinesMoveTheProgram()
   TheProgramMovesTheRoutines()
   NamesFollowDirCase()
   OutsideEveryDrive()
   OtherDrives()
   DirChange(s_cStart)
   CLS
   OutStd(hb_ntos(s_nCases) + " cases, " + hb_ntos(s_nFailed) + " failed" + hb_eol())
   ErrorLevel(iif(s_nFailed == 0, 0, 1))
   RETURN

STATIC PROCEDURE Check(cWhat, xGot, xWant)
   s_nCases++
   IF !(ValType(xGot) == ValType(xWant) .AND. xGot == xWant)
      s_nFailed++
      OutErr("FAIL " + cWhat + ": got " + hb_ValToExp(xGot) + ", want " + hb_ValToExp(xWant) + hb_eol())
   ENDIF
   RETURN

STATIC FUNCTION Here(cPath)
   RETURN s_cStart + StrTran(cPath, "/", hb_ps())

STATIC FUNCTION ViewAndLeave(cFile)
   hb_keyPut(K_ESC)
   RETURN FNVIEW(cFile)

// FNCHDIR moves the program: Harbour's files land where the routines look.
STATIC PROCEDURE RoutinesMoveTheProgram()
   Check("FNMKDIR Y2026", FNMKDIR("Y2026"), .T.)
   Check("FNCHDIR Y2026", FNCHDIR("Y2026"), .T.)
   Check("hb_cwd after FNCHDIR", hb_cwd(), Here("Y2026/"))
   hb_MemoWrit("TRIAL.TXT", "trial balance" + hb_eol())
   dbCreate("VOUCHERS", { { "CODE", "C", 2, 0 } })
   Check("hb_MemoWrit lands there", hb_FileExists(Here("Y2026/TRIAL.TXT")), .T.)
   Check("dbCreate lands there", hb_dbExists(Here("Y2026/VOUCHERS")), .T.)
   Check("FNVIEW reads it", ViewAndLeave("TRIAL.TXT"), .T.)
   Check("FNCHDIR ..", FNCHDIR(".."), .T.)
   Check("hb_cwd back", hb_cwd(), s_cStart)
   Check("FNVIEW relative to the start", ViewAndLeave("Y2026\TRIAL.TXT"), .T.)
   // A change that fails moves nothing.
   Check("FNCHDIR to nothing", FNCHDIR("NOSUCH"), .F.)
   Check("hb_cwd unmoved", hb_cwd(), s_cStart)
   RETURN

// A change made by Harbour is what the next routine sees.
STATIC PROCEDURE TheProgramMovesTheRoutines()
   hb_DirCreate("HD")
   Check("DirChange HD", DirChange("HD"), 0)
   Check("FNMKDIR INHD", FNMKDIR("INHD"), .T.)
   Check("made in HD", hb_DirExists(Here("HD/INHD")), .T.)
   Check("not at the start", hb_DirExists(Here("INHD")), .F.)
   Check("FNCHDIR INHD", FNCHDIR("INHD"), .T.)
   Check("hb_cwd INHD", hb_cwd(), Here("HD/INHD/"))
   // The directory the program stands in is DOS's current one: not removed.
   Check("FNRMDIR the current directory", FNRMDIR("\HD\INHD"), .F.)
   hb_cwd(Here("HD"))
   Check("FNRMDIR after hb_cwd(dir)", FNRMDIR("INHD"), .T.)
   Check("removed", hb_DirExists(Here("HD/INHD")), .F.)
   hb_MemoWrit("NOTE.TXT", "a note" + hb_eol())
   Check("FNVIEW from Harbour's directory", ViewAndLeave("NOTE.TXT"), .T.)
   Check("FNVIEW from the root", ViewAndLeave("\HD\NOTE.TXT"), .T.)
   Check("FNCHDIR the root", FNCHDIR("\"), .T.)
   Check("hb_cwd the root", hb_cwd(), s_cStart)
   RETURN

// FNMKDIR makes names in the case of SET DIRCASE, else of SET FILECASE
// (which Harbour's own hb_DirCreate() gives the last name); under the
// default mixed case the DOS rule (upper case, 8.3) stays. Lookups ignore
// case.
STATIC PROCEDURE NamesFollowDirCase()
   LOCAL aRow
   // DIRCASE, FILECASE, name given, name made on the host, a spelling not made
   LOCAL aTable := { ;
      { HB_SET_CASE_MIXED, HB_SET_CASE_MIXED, "mixed", "MIXED", "mixed" }, ;
      { HB_SET_CASE_MIXED, HB_SET_CASE_MIXED, "longname.text", "LONGNAME.TEX", "longname.text" }, ;
      { HB_SET_CASE_LOWER, HB_SET_CASE_MIXED, "Data", "data", "DATA" }, ;
      { HB_SET_CASE_LOWER, HB_SET_CASE_UPPER, "LongerName.Text", "longerna.tex", "LONGERNA.TEX" }, ;
      { HB_SET_CASE_MIXED, HB_SET_CASE_LOWER, "FileCase", "filecase", "FILECASE" }, ;
      { HB_SET_CASE_UPPER, HB_SET_CASE_LOWER, "up", "UP", "up" } }
   FOR EACH aRow IN aTable
      Set(_SET_DIRCASE, aRow[1])
      Set(_SET_FILECASE, aRow[2])
      Check("FNMKDIR " + aRow[3], FNMKDIR(aRow[3]), .T.)
      Set(_SET_DIRCASE, HB_SET_CASE_MIXED)
      Set(_SET_FILECASE, HB_SET_CASE_MIXED)
      Check(aRow[3] + " made as " + aRow[4], hb_DirExists(aRow[4]), .T.)
#ifndef __PLATFORM__WINDOWS
      // Windows's file names ignore case: every spelling finds it there.
      Check(aRow[3] + " not as " + aRow[5], hb_DirExists(aRow[5]), .F.)
#endif
   NEXT
   // What FNMKDIR made under a lower-case setting, Harbour finds under it.
   Set(_SET_FILECASE, HB_SET_CASE_LOWER)
   Check("hb_DirExists DATA under FILECASE LOWER", hb_DirExists("DATA"), .T.)
   Set(_SET_FILECASE, HB_SET_CASE_MIXED)
   Check("FNMKDIR DATA beside data", FNMKDIR("DATA"), .F.)
   Check("FNCHDIR DATA finds data", FNCHDIR("DATA"), .T.)
   Check("hb_cwd data", hb_cwd(), Here("data/"))
   Check("FNRMDIR \MIXED", FNRMDIR("\MIXED"), .T.)
   Check("FNCHDIR back from data", FNCHDIR(".."), .T.)
   RETURN

// Outside every drive (above C:, through a link, or below a name DOS
// cannot give) the current directory is lost: relative names are not
// found, names from the root still are, and a change to one of them
// brings the program back.
STATIC PROCEDURE OutsideEveryDrive()
   LOCAL aPlace, cOutside := hb_DirSepDel(s_cStart) + "_out"
   LOCAL aPlaces := { "..", "OUTLINK", "two.dots.here" }
   hb_DirCreate(cOutside)
#ifdef __PLATFORM__WINDOWS
   // A symbolic link needs a privilege on Windows, and Wine makes none
   // that leads anywhere: the place through a link is left out where no
   // link to it could be entered.
   IF hb_FLinkSym(cOutside, "OUTLINK") != 0 .OR. DirChange("OUTLINK") != 0
      hb_ADel(aPlaces, 2, .T.)
   ENDIF
   DirChange(s_cStart)
#else
   hb_FLinkSym(cOutside, "OUTLINK")
#endif
   hb_DirCreate("two.dots.here")
   FOR EACH aPlace IN aPlaces
      DirChange(s_cStart)
      Check("DirChange " + aPlace, DirChange(aPlace), 0)
      Check("FNMKDIR relative from " + aPlace, FNMKDIR("LOST"), .F.)
      Check("FNVIEW relative from " + aPlace, ViewAndLeave("TRIAL.TXT"), .F.)
      Check("FNCHDIR relative from " + aPlace, FNCHDIR("Y2026"), .F.)
      Check("FNVIEW from the root, from " + aPlace, ViewAndLeave("\Y2026\TRIAL.TXT"), .T.)
      Check("FNCHDIR \Y2026 from " + aPlace, FNCHDIR("\Y2026"), .T.)
      Check("hb_cwd back inside from " + aPlace, hb_cwd(), Here("Y2026/"))
   NEXT
   Check("nothing made outside", hb_DirExists(cOutside + hb_ps() + "LOST"), .F.)
   DirChange(s_cStart)
   // Links stay refused, as ever.
   Check("FNCHDIR through a link", FNCHDIR("OUTLINK"), .F.)
   Check("hb_cwd unmoved by the link", hb_cwd(), s_cStart)
   FErase("OUTLINK")
   DirRemove(cOutside)
   RETURN

// FNSETDRIVE moves C:; a drive that is not current keeps its own directory
// and does not move the program.
STATIC PROCEDURE OtherDrives()
   Check("FNSETDRIVE D", FNSETDRIVE("D", Here("HD")), .T.)
   Check("FNCHDIR D:\", FNCHDIR("D:\"), .T.)
   Check("hb_cwd stays on C:", hb_cwd(), s_cStart)
   Check("FNVIEW D:NOTE.TXT", ViewAndLeave("D:NOTE.TXT"), .T.)
   Check("FNSETDRIVE C", FNSETDRIVE("C", Here("Y2026")), .T.)
   // The program stands above the new C: and D:: lost until it moves.
   Check("FNVIEW relative above C:", ViewAndLeave("TRIAL.TXT"), .F.)
   Check("FNVIEW \TRIAL.TXT on the new C:", ViewAndLeave("\TRIAL.TXT"), .T.)
   DirChange("HD")
   // Harbour's directory is D:'s root now: D: becomes the current drive.
   Check("FNVIEW on D: by Harbour's move", ViewAndLeave("NOTE.TXT"), .T.)
   Check("FNMKDIR on D:", FNMKDIR("OND"), .T.)
   Check("made in HD", hb_DirExists(Here("HD/OND")), .T.)
   Check("FNCHDIR C:\ leaves Harbour on D:", FNCHDIR("C:\"), .T.)
   Check("hb_cwd on D:", hb_cwd(), Here("HD/"))
   Check("FNSETDRIVE C back", FNSETDRIVE("C", s_cStart), .T.)
   RETURN
