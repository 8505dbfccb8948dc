// SPDX-License-Identifier: MIT
// Texts through the program's code page, both ways: the table of names and
// texts (lib/tests/texts.txt) under the code page given, UTF8EX or the
// default. Under UTF8EX a program's UTF-8 reaches the routines as code
// page 437 and their answers come back as UTF-8; under the default the
// bytes pass as they are. Run in an empty directory, which is drive C:;
// exits with 1 when any case fails, naming each.
//   codepage TABLE [UTF8EX]
REQUEST HB_CODEPAGE_UTF8EX

STATIC s_nFailed := 0
STATIC s_nCases := 0

PROCEDURE Main(cTable, cCodePage)
   LOCAL lUtf8 := !Empty(cCodePage)
   IF lUtf8
      hb_cdpSelect(cCodePage)
   ENDIF
   SetMode(25, 80)
   CLS
   IF lUtf8
      Check("code page", hb_cdpSelect(), "UTF8EX")
      Utf8Screen()
   ELSE
      Check("code page", hb_cdpSelect(), "EN")
      DefaultScreen()
   ENDIF
   Table(MemoRead(cTable), lUtf8)
   // Answers in ASCII are the same under any code page.
   Check("FNDOC 11", FNDOC("11"), "CR")
   Check("FNLDDOC by name", &("FNLDDOC('12')"), "24")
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

// What the program writes, a routine reads as the program wrote it.
STATIC PROCEDURE Utf8Screen()
   @ 1, 0 SAY "é╔"
   Check("FNCURCHR é", FNCURCHR(1, 0), "é")
   Check("FNCURCHR ╔", FNCURCHR(1, 1), "╔")
   RETURN

// Under Harbour's default code page nothing is converted.
STATIC PROCEDURE DefaultScreen()
   @ 1, 0 SAY Chr(130) + Chr(201)
   Check("FNCURCHR 82h", FNCURCHR(1, 0), Chr(130))
   Check("FNCURCHR C9h", FNCURCHR(1, 1), Chr(201))
   RETURN

STATIC PROCEDURE Table(cTable, lUtf8)
   LOCAL cLine, aRow, cText, i
   FOR EACH cLine IN hb_ATokens(StrTran(cTable, Chr(13), ""), Chr(10))
      IF Empty(cLine) .OR. Left(cLine, 1) == "#"
         LOOP
      ENDIF
      aRow := hb_ATokens(cLine, Chr(9))
      IF aRow[1] == "refused"
         IF lUtf8
            Refused(aRow[2], aRow[3])
         ENDIF
         LOOP
      ENDIF
      cText := iif(lUtf8, aRow[2], hb_HexToStr(StrTran(aRow[3], " ", "")))
      IF aRow[1] == "name"
         Check("FNMKDIR " + aRow[2], FNMKDIR(cText), .T.)
         Check("FNCHDIR " + aRow[2], FNCHDIR(cText), .T.)
         Check("FNCHDIR back", FNCHDIR("\"), .T.)
         Check("FNRMDIR " + aRow[2], FNRMDIR(cText), .T.)
         Check("FNCHDIR removed " + aRow[2], FNCHDIR(cText), .F.)
      ELSE
         @ 3, 0 SAY Space(80)
         @ 3, 0 SAY cText
         FOR i := 1 TO Len(cText)
            Check("FNCURCHR " + aRow[2] + " at " + hb_ntos(i), FNCURCHR(3, i - 1), SubStr(cText, i, 1))
         NEXT
      ENDIF
   NEXT
   RETURN

// A character code page 437 lacks is a run-time error naming it, and no
// directory is made of a stand-in.
STATIC PROCEDURE Refused(cText, cCode)
   LOCAL oError := NIL
   BEGIN SEQUENCE WITH {| e | Break(e) }
      FNMKDIR(cText)
   RECOVER USING oError
   END SEQUENCE
   Check("FNMKDIR " + cText + " refused", ValType(oError), "O")
   IF ValType(oError) == "O"
      Check("refusal names U+" + cCode, "(U+" + cCode + ") has no code page 437 form" $ oError:description, .T.)
      Check("refusal's code", oError:subCode, 9001)
      Check("refusal's routine", oError:operation, "FNMKDIR")
   ENDIF
   Check("no stand-in directory", Len(Directory("*", "D")), 2)
   RETURN
