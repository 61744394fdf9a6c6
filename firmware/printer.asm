; ---------------------------------------------------------------------------
; The printer: port 16 is its status (bit 1: ready for a byte), port 17 its
; data. PRINT #n and LIST #n send their output to the printer only (n = 2)
; or to the screen and the printer (n = 3), for that statement. CR LF ends
; a printed line, as on the screen. OUTDEV (0 screen, 2, 3) tells outch.
; The printer has its own column (PRTCOL) while the screen keeps TERMCOL.
; ---------------------------------------------------------------------------

; Sends A to the printer. A, B and X are kept.
prtout  SUBROUTINE
        pshb
.w      ldab PRTSTAT
        bitb #2
        beq .w
        staa PRTDATA
        pulb
        rts

; PRINT #n[,|;] items
devprint SUBROUTINE
        bsr devsel
        jsr print0
        bra devoff

; LIST #n[,] [lines]
devlist SUBROUTINE
        bsr devsel
        jsr list0
; Back to the screen alone (also after an error, BREAK or PANIC).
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
