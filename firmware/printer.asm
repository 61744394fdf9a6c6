; ---------------------------------------------------------------------------
; The printer: port 16 is its status (bit 1: ready for a byte), port 17 its
; data. PRINT #n and LIST #n send their output to the printer only (n = 2)
; or to the screen and the printer (n = 3), for that statement. CR LF ends
; a printed line, as on the screen. OUTDEV (0 screen, 2, 3) tells outch.
; The printer has its own column (PRTCOL) while the screen keeps TERMCOL.
; ---------------------------------------------------------------------------

; Sends a byte to the printer, once its status says it takes one.
; In: A = the byte. Out: nothing. Clobbers: nothing (A, B and X are kept).
prtout  SUBROUTINE
        pshb
.w      ldab PRTSTAT
        bitb #2
        beq .w
        staa PRTDATA
        pulb
        rts

; PRINT #n[,|;] items
; In: TXTPTR on the '#'. Out: TXTPTR at the end of the statement, output back
; on the screen. Clobbers: as PRINT.
devprint SUBROUTINE
        bsr devsel
        jsr print0
        bra devoff

; LIST #n[,] [lines]
; In: TXTPTR on the '#'. Out: as LIST, output back on the screen.
; Clobbers: as LIST.
devlist SUBROUTINE
        bsr devsel
        jsr list0
; Back to the screen alone (also after an error, BREAK or PANIC).
; In: OUTDEV. Out: OUTDEV = 0, TERMCOL the screen's again.
; Clobbers: A, B, PRTCOL.
devoff  SUBROUTINE
        ldab OUTDEV
        beq .e
        ldaa TERMCOL
        staa PRTCOL
        cmpb #2
        bne .1
        ldaa OUTSAV
        staa TERMCOL
.1      clr OUTDEV
.e      rts

; Reads "#n" and an optional separator, and turns the printer on.
; In: TXTPTR on the '#'. Out: OUTDEV = n (2 or 3); TXTPTR after the separator.
; Clobbers: A, B, X, the FAC, OUTSAV. Any other n: ILLEGAL QUANTITY.
devsel  SUBROUTINE
        jsr chrget              ; past the '#'
        jsr eval
        jsr getbyte
        cmpb #2
        beq .ok
        cmpb #3
        bne .fc
.ok     jsr chrgot
        cmpa #',
        beq .sep
        cmpa #';
        bne .on
.sep    jsr chrget
.on     ldaa TERMCOL
        staa OUTSAV
        cmpb #2
        bne .3
        ldaa PRTCOL             ; printer only: its own column
        staa TERMCOL
.3      stab OUTDEV
        rts
.fc     jmp err_fc
