; ---------------------------------------------------------------------------
; LIST [first][-[last]]: the stored lines back as text.
; ---------------------------------------------------------------------------
list    jsr chrgot
        cmpa #'#
        bne list0
        jmp devlist
; LIST [first][-[last]] on the current output (LIST #n comes in here too).
; In: TXTPTR after LIST (or its #n). Out: TXTPTR at the end of the statement.
; Clobbers: A, B, X, T0, LSTLO, LSTHI, LSTPTR, LSTTP, LSTFLG, the FAC.
list0   SUBROUTINE
        ldd #0
        std LSTLO
        ldd #$FFFF
        std LSTHI
        jsr chrgot
        jsr isendst
        beq .go
        cmpa #1
        bne .dash
        ldd 1,x
        std LSTLO
        std LSTHI
        bsr skipnum
        jsr isendst
        beq .go
        ldd #$FFFF
        std LSTHI
        jsr chrgot
.dash   cmpa #'-
        bne .syn
        jsr chrget
        jsr isendst
        beq .go
        cmpa #1
        bne .syn
        ldd 1,x
        std LSTHI
        bsr skipnum
.go     ldd LSTLO
        std T0
        ldx #PROGST
        jsr findln
.line   tst 0,x
        beq .end
        ldd 1,x
        subd LSTHI
        bhi .end
        tst BRKFLG
        bne .brk
        stx LSTPTR
        ldd 1,x
        jsr prd16
        ldaa #$20
        jsr outch
        ldx LSTPTR
        inx
        inx
        inx
        bsr lstbody
        jsr crlf
        ldx LSTPTR
        ldab 0,x
        abx
        bra .line
.end    rts
.brk    jmp dobrk
.syn    jmp err_syn

; Skips a $01 line number at TXTPTR and reads the next character.
; In: TXTPTR on the $01. Out: as chrget (A, X, TXTPTR). Clobbers: nothing else.
skipnum ldx TXTPTR
        inx
        inx
        stx TXTPTR
        jmp chrget

; Lists the body of a line.
; In: X = its first byte. Out: X on its closing 0.
; Clobbers: A, B, LSTFLG, LSTTP, the FAC (packed constants).
lstbody SUBROUTINE
        clr LSTFLG              ; bit 7 in quotes, bit 0 after REM, bit 1 in DATA
.c      ldaa 0,x
        beq .e
        ldab LSTFLG
        bitb #1
        bne .raw
        cmpa #'"
        bne .nq
        eorb #$80
        stab LSTFLG
        bra .raw
.nq     tstb
        bmi .raw
        bitb #2
        beq .tok
        cmpa #':
        bne .raw
        andb #$FD
        stab LSTFLG
        bra .raw
.tok    cmpa #1
        beq .int
        cmpa #2
        beq .flt
        cmpa #3
        beq .pk
        tsta
        bmi .kw
.raw    jsr outch
        inx
        bra .c
.e      rts
.kw     stx LSTTP
        bsr prtok
        ldx LSTTP
        inx
        bra .c
.int    stx LSTTP
        ldd 1,x
        jsr prd16
        ldx LSTTP
        inx
        inx
        inx
        bra .c
.pk     stx LSTTP             ; a packed whole number, written back
        inx
        jsr fp_ld
        jsr fp_tou16
        jsr prd16
        ldx LSTTP
        ldab #6
        abx
        bra .c
.flt    ldab 6,x
        pshb
        ldab #7
        abx
        pulb
        jsr prnchr
        bra .c

; Prints the keyword of a token; REM and DATA change the listing state.
; In: A = token. Out: nothing. Clobbers: A, B, X, LSTFLG.
prtok   SUBROUTINE
        cmpa #TK_REM
        bne .1
        ldab #1
        orab LSTFLG
        stab LSTFLG
.1      cmpa #TK_DATA
        bne .2
        ldab #2
        orab LSTFLG
        stab LSTFLG
.2      ldx #kwtab
        suba #$80
        beq .p
.skip   ldab 0,x
        inx
        tstb
        bpl .skip
        deca
        bne .skip
.p      jmp prkw
