; ---------------------------------------------------------------------------
; The prompt, the statement loop, errors and the control statements.
; Text pointer convention: TXTPTR stands on the current character; chrget
; moves to the next one that is not a space, chrgot re-reads the current
; one (skipping spaces). Both leave it in A and its address in X.
; ---------------------------------------------------------------------------

; The next character of the text that is not a space.
; In: TXTPTR. Out: TXTPTR moved onto it, X = TXTPTR, A = the character.
; Clobbers: nothing else (B is kept).
; chrgot: the same from the current character; chrglp: from X.
chrget  SUBROUTINE
        ldx TXTPTR
        inx
chrglp  ldaa 0,x
        cmpa #$20
        bne .e
        inx
        bra chrglp
.e      stx TXTPTR
        rts
chrgot  ldx TXTPTR
        bra chrglp

; Z set when A ends a statement (0 or ':').
; In: A. Out: Z. Clobbers: nothing.
isendst SUBROUTINE
        cmpa #':
        beq .e
        tsta
.e      rts

; Requires a character at TXTPTR (after spaces) and reads the next one.
; In: A = the character required. Out: as chrget. Clobbers: nothing else (B
; is kept). Another character: SYNTAX.
expect  SUBROUTINE
        pshb
        psha
        bsr chrgot
        pulb
        cba
        bne .syn
        pulb
        bra chrget
.syn    jmp err_syn

; --- prompt -------------------------------------------------------------------
; Prints READY and waits for a line at the prompt (mainlp): a numbered
; line is stored, any other runs at once from CRBUF.
; In: nothing. Out: never returns. Clobbers: S, everything.
ready   SUBROUTINE
        lds #STKTOP
        clr EDITFLG
        jsr newline
        ldx #msg_ready
        jsr prstr
        jsr crlf
; A BREAK with the editor not waiting only sets BRKFLG: one from the Return
; on (while the line is crunched) stops a direct line before its first
; statement. One that had nothing to stop is forgotten here, once the editor
; has taken over BREAK.
mainlp  lds #STKTOP
        ldaa #1
        staa EDITFLG
        clra
        staa RUNFLG
        staa BRKFLG
        jsr rdline              ; its Return clears EDITFLG
        IFNCONST BASIC8K
        clr CRCOMP
        ENDIF
recrunch jsr crunch
        bcc .direct
        jsr storeln
        bra mainlp
.direct ldaa CRBUF+3
        beq mainlp              ; an empty line
        ldx #CRBUF
        stx CURLP
        ldd #$FFFF
        std CURLIN
        staa RUNFLG
        ldx #CRBUF+3
        stx TXTPTR
        ldaa BRKFLG             ; BREAK since the Return: the line stops
        beq execst              ; before its first statement, and what CONT
        jmp brkprt              ; needs stays as it was

msg_ready dc.b "READY",0

; --- the statement loop -----------------------------------------------------------
; The statement loop: BREAK, then the next statement (after ':') or line.
; Every statement handler returns here. execst: the statement at TXTPTR.
; Handlers: In: TXTPTR (A, X from chrget) on the character after the
; keyword. Out: TXTPTR at the end of the statement. Clobbers: A, B, X and the
; scratch cells; they may leave by an error.
newstt  SUBROUTINE
        ldaa BRKFLG
        bne .brk
        ldx TXTPTR
.sp     ldaa 0,x
        cmpa #$20
        bne .1
        inx
        bra .sp
.1      cmpa #':
        bne .2
        inx
        stx TXTPTR
        bra execst
.2      tsta
        bne .syn
        inx                     ; the next line
        tst 0,x
        beq .end
        stx CURLP
        ldd 1,x
        std CURLIN
        ldab #3
        abx
        stx TXTPTR
execst  clr TEMPPT
        jsr chrgot
        stx STMTPTR
        tsta
        beq newstt
        bmi .token
        cmpa #':
        beq newstt
        jsr isletter
        bcc .syn
        jsr let
        bra newstt
.token  cmpa #TK_LASTST
        bhi .xtok
        suba #$80
        asla
        tab
        ldx #sttab
.disp   abx
        ldx 0,x
        stx DISPV
        ldx #newstt             ; the handler returns to the loop
        pshx
        ldx DISPV
        pshx
        jmp chrget              ; its rts enters the handler, A and X on the text
.xtok   cmpa #TK_FIRSTX         ; the statements after the functions
        blo .syn
        cmpa #TK_LASTX
        bhi .syn
        suba #TK_FIRSTX
        asla
        tab
        ldx #sttabx
        bra .disp
.syn    bra err_syn
.brk    jmp dobrk
.end    jmp endprg

sttab   dc.w clear, cont, data, def, dim, end, for, gosub, goto, if
        dc.w input, let, list, new, next, on, poke, print, read, rem
        dc.w restore, return, run, stop
sttabx  dc.w save, load, verify

; --- errors -----------------------------------------------------------------------
; The errors: each loads its number into B and falls into error.
; In: nothing. Out: never returns. Clobbers: everything.
err_syn ldab #0
        dc.b $8C                ; cpx #: skips the next ldab
err_ul  ldab #1
        dc.b $8C
err_nf  ldab #2
        dc.b $8C
err_rg  ldab #3
        dc.b $8C
err_od  ldab #4
        dc.b $8C
err_om  ldab #5
        dc.b $8C
err_bs  ldab #6
        dc.b $8C
err_dz  ldab #7
        dc.b $8C
err_ov  ldab #8
        dc.b $8C
err_tm  ldab #9
        dc.b $8C
err_ls  ldab #10
        dc.b $8C
err_cn  ldab #11
        dc.b $8C
err_fc  ldab #12
        dc.b $8C
err_dd  ldab #13
        dc.b $8C
err_id  ldab #14
        dc.b $8C
err_uf  ldab #15
        dc.b $8C
err_st  ldab #16
        dc.b $8C
err_ltl ldab #17
; An error: the message, " IN n" when a program line runs, then READY.
; INPUT's number too large asks again instead (INPOV).
; In: B = the error number, CURLIN, RUNFLG. Out: never returns (ready).
; Clobbers: S, everything; CONTTP, TEMPPT, EDITFLG cleared, CSP emptied.
error   SUBROUTINE
        stab ERRNUM
        lds #STKTOP
        cli
        tst INPOV
        bne .redo
        clr EDITFLG
        clr TEMPPT
        ldx #0
        stx CONTTP
        jsr devoff
        jsr newline
        ldaa #'?
        jsr outch
        ldx #errmsgs
        ldab ERRNUM
        beq .p
.skip   ldaa 0,x
        inx
        tsta
        bne .skip
        decb
        bne .skip
.p      jsr prstr
        ldx #msg_error
        jsr prstr
        bsr inline
        jsr crlf
        ldx #CSTOP
        stx CSP
        jmp ready

.redo   clr INPOV               ; INPUT given a number too large
        ldx #newstt
        pshx
        jmp inredo

; " IN nnn" when a program line is running.
; In: RUNFLG, CURLIN. Out: nothing. Clobbers: A, B, X, as prd16.
inline  SUBROUTINE
        tst RUNFLG
        beq .e
        ldd CURLIN
        addd #1
        beq .e
        ldx #msg_in
        jsr prstr
        ldd CURLIN
        jmp prd16
.e      rts

errmsgs dc.b "SYNTAX",0
        dc.b "UNDEFINED LINE",0
        dc.b "NEXT WITHOUT FOR",0
        dc.b "RETURN WITHOUT GOSUB",0
        dc.b "OUT OF DATA",0
        dc.b "OUT OF MEMORY",0
        dc.b "SUBSCRIPT OUT OF RANGE",0
        dc.b "DIVISION BY ZERO",0
        dc.b "OVERFLOW",0
        dc.b "TYPE MISMATCH",0
        dc.b "STRING TOO LONG",0
        dc.b "CAN'T CONTINUE",0
        dc.b "ILLEGAL QUANTITY",0
        dc.b "REDIMENSIONED ARRAY",0
        dc.b "ILLEGAL DIRECT",0
        dc.b "UNDEFINED FUNCTION",0
        dc.b "FORMULA TOO COMPLEX",0
        dc.b "LINE TOO LONG",0
        dc.b "BAD TAPE",0
        dc.b "END OF TAPE",0
        dc.b "VERIFY",0
msg_error dc.b " ERROR",0
msg_in  dc.b " IN ",0
msg_break dc.b "BREAK",0

; --- BREAK, STOP, END, CONT ------------------------------------------------------------
; BREAK seen between two statements, and STOP: the BREAK message; CONT goes
; on after the statement. brkmsg: the same with CONTMD set by the caller;
; brkprt: the message alone.
; In: TXTPTR, CURLIN, CURLP. Out: never returns (ready). Clobbers: everything.
dobrk   SUBROUTINE
        clr CONTMD
brkmsg  bsr contsv
brkprt  jsr devoff
        jsr newline
        ldx #msg_break
        jsr prstr
        jsr inline
        jsr crlf
        jmp ready

; BREAK while INPUT waits: CONT asks again.
; In: STMTPTR. Out: never returns (ready). Clobbers: everything.
brkinput ldx STMTPTR
        stx TXTPTR
        ldaa #1
        staa CONTMD
        bra brkmsg

; Keeps where CONT goes on: after the statement (CONTMD 0) or at it (1).
; In: TXTPTR, CURLIN, CURLP. Out: CONTTP (0 for a direct line), CONTLN,
; CONTLP; BRKFLG cleared. Clobbers: X.
contsv  SUBROUTINE
        clr BRKFLG
        ldx TXTPTR
        stx CONTTP
        ldx CURLIN
        stx CONTLN
        inx
        bne .1
        stx CONTTP              ; direct line: nothing to continue
.1      ldx CURLP
        stx CONTLP
        rts

stop    bra dobrk

; END: the program stops without a message; CONT goes on after the END.
; endprg: the end of the program reached. A direct line leaves what CONT
; needs as it was; a program ends as with END, so that CONT has nothing
; left to run (and never takes up a BREAK from before a GOTO typed since).
; In: as a handler. Out: never returns (ready). Clobbers: everything.
endprg  ldx CURLIN
        inx
        beq .r
end     clr CONTMD
        bsr contsv
.r      jmp ready

; CONT: on from where BREAK, STOP or END left the program.
; In: CONTTP (0: CAN'T CONTINUE), CONTLN, CONTLP, CONTMD. Out: into the
; statement loop. Clobbers: S, everything.
cont    SUBROUTINE
        ldx CONTTP
        beq .cn
        stx TXTPTR
        ldx CONTLN
        stx CURLIN
        ldx CONTLP
        stx CURLP
        ldx #0
        stx CONTTP
        lds #STKTOP
        tst CONTMD
        bne .again
        jmp newstt
.again  jmp execst
.cn     jmp err_cn

; --- NEW, CLEAR, RUN, GOTO, GOSUB, RETURN -----------------------------------------
; NEW. In: as a handler. Out: never returns (ready). Clobbers: everything.
new     jsr scratch
        jmp ready

; CLEAR [n]: n is read and not needed.
; In/Out: as a handler. Clobbers: A, B, X, the FAC, what clearv clears.
clear   SUBROUTINE
        jsr isendst
        beq .1
        jsr eval                ; CLEAR n: the size is not needed
.1      jmp clearv

; RUN [n]: clears the variables, runs from the first line or from line n.
; In/Out: as a handler (TXTPTR before the line to run). Clobbers: A, B, X,
; T0, T1, what clearv clears. No line n: UNDEFINED LINE.
run     SUBROUTINE
        jsr isendst
        bne .line
        jsr clearv
        ldx #PROGST-1
        stx TXTPTR
        rts
.line   cmpa #1
        bne gosyn
        ldd 1,x
        std T0
        jsr clearv
        bra goto1

; GOTO n. In/Out: as a handler (TXTPTR on the 0 before line n).
; Clobbers: as goto1.
goto    cmpa #1
        bne gosyn
        ldd 1,x
        std T0
; Continues at line T0: the search starts at the next line when the target
; lies ahead.
goto1   SUBROUTINE
        IFNCONST BASIC8K
        ldd T0                  ; the cache entry of this line number: both
        lsrb                    ; bytes mixed, 4 hi + lo/4 + lo/8, so that
        lsrb                    ; the round numbers programs are written
        asla                    ; with spread over the 16 entries
        asla
        aba
        lsrb
        aba
        anda #15
        asla
        tab
        ldx #LNCACHE
        abx
        stx T1
        ldx 0,x                 ; the 0 before a line, $FFFF when empty
        cpx #$FFFF
        beq .miss
        ldd 2,x                 ; that line's number
        subd T0
        bne .miss
        stx TXTPTR
        rts
.miss
        ENDIF
        ldx #PROGST
        ldd CURLIN
        subd T0
        bhs .find
        ldx CURLP
        ldab 0,x
        abx
.find   jsr findln
        bcc .ul
        dex
        stx TXTPTR
        IFNCONST BASIC8K
        ldx T1                  ; remembered until the program changes
        ldd TXTPTR
        std 0,x
        ENDIF
        rts
.ul     jmp err_ul
gosyn   jmp err_syn

; Control stack frames (CSP points at the type byte of the top one):
;   GOSUB  [type][text ptr][line start][line number]                 7 bytes
;   FOR    [type][variable][step 5][limit 5][text ptr][line start][line number]  19 bytes
; The empty stack ends on the 0 at CSTOP.
FORSIZE equ 19
GOSIZE  equ 7

; Makes room for a frame on the control stack.
; In: B = its size. Out: X = CSP = the new frame. Clobbers: A, B, TB0, T5.
; No room: OUT OF MEMORY.
cspush  SUBROUTINE
        stab TB0
        ldd CSP
        subb TB0
        sbca #0
        std T5
        subd #CSBOT
        bcs .om
        ldx T5
        stx CSP
        rts
.om     jmp err_om

; GOSUB n. In/Out: as a handler. Clobbers: as goto1, TB0, T5.
gosub   SUBROUTINE
        cmpa #1
        bne gosyn
        ldd 1,x
        std T0
        jsr skipnum
; Pushes a GOSUB frame that comes back to TXTPTR, then goes on at line T0.
; ON ... GOSUB comes in here too.
; In: T0, TXTPTR, CURLP, CURLIN. Out: as goto1. Clobbers: as goto1, TB0, T5.
pushgosub
        ldab #GOSIZE
        bsr cspush
        ldaa #TK_GOSUB
        staa 0,x
        ldd TXTPTR
        std 1,x
        ldd CURLP
        std 3,x
        ldd CURLIN
        std 5,x
        bra goto1

; RETURN: back after the GOSUB; the loops opened since are closed.
; In/Out: as a handler. Clobbers: A, B, X. No GOSUB: RETURN WITHOUT GOSUB.
return  SUBROUTINE
        ldx CSP
.l      ldaa 0,x
        beq .rg
        cmpa #TK_GOSUB
        beq .found
        ldab #FORSIZE
        abx
        bra .l
.found  ldd 1,x
        std TXTPTR
        ldd 3,x
        std CURLP
        ldd 5,x
        std CURLIN
        ldab #GOSIZE
        abx
        stx CSP
        rts
.rg     jmp err_rg

; --- IF, ON, REM, DATA ------------------------------------------------------------------
; IF e THEN n | statements, IF e GOTO n.
; In/Out: as a handler. Clobbers: A, B, X, the FAC and what the expression
; clobbers.
if      SUBROUTINE
        jsr eval                ; (A: the character after it)
        ldab VALTYP
        bne .tm
        cmpa #TK_THEN
        beq .then
        cmpa #TK_GOTO
        bne gosyn
.then   tst FAC_E
        beq rem                 ; false: the rest of the line is skipped
        jsr chrget
        cmpa #1
        bne .stmt
        jmp goto
.tm     jmp err_tm
.stmt   ins                     ; a statement after THEN
        ins
        jmp execst

; REM: the rest of the line (IF false comes here too).
; In/Out: as a handler. Clobbers: B, X.
rem     ldx CURLP
        ldab 0,x
        abx
        dex
        stx TXTPTR
        rts

; DATA when executed: skipped.
; In/Out: as a handler. Clobbers: A, B, X.
data    ldx TXTPTR
        bsr skipdata
        stx TXTPTR
        rts

; Skips raw DATA text up to the ':' outside quotes or the end of the line.
; In: X. Out: X on that ':' or 0, A = it. Clobbers: B.
skipdata SUBROUTINE
        clrb
.l      ldaa 0,x
        beq .e
        cmpa #'"
        bne .1
        comb
.1      tstb
        bne .n
        cmpa #':
        beq .e
.n      inx
        bra .l
.e      rts

; Skips one stored statement up to its ':' or the end of the line.
; In: X. Out: X on that ':' or 0, A = it. Clobbers: B.
skipst  SUBROUTINE
.l      ldaa 0,x
        beq .e
        cmpa #':
        beq .e
        cmpa #'"
        beq .str
        cmpa #1
        beq .int
        cmpa #2
        beq .flt
        cmpa #3
        beq .pk
        cmpa #TK_REM
        beq .rem
        cmpa #TK_DATA
        beq .data
        inx
        bra .l
.e      rts
.int    inx
        inx
        inx
        bra .l
.pk     ldab #6
        abx
        bra .l
.flt    ldab 6,x
        abx
        ldab #7
        abx
        bra .l
.str    inx
        ldaa 0,x
        beq .e
        cmpa #'"
        bne .str
        inx
        bra .l
.rem    inx
        ldaa 0,x
        bne .rem
        rts
.data   inx
        bra skipdata

        IFCONST BASIC8K         ; not in the 8K BASIC
on      equ err_syn
        ELSE
; ON n GOTO/GOSUB line, line, ...  Out of range: the next statement.
; In/Out: as a handler. Clobbers: as goto1 or pushgosub, ONCNT, OPTOK, the FAC.
on      SUBROUTINE
        jsr eval
        jsr getbyte
        stab ONCNT
        jsr chrgot
        cmpa #TK_GOTO
        beq .ok
        cmpa #TK_GOSUB
        bne .syn
.ok     staa OPTOK
.next   jsr chrget
        cmpa #1
        bne .syn
        dec ONCNT
        beq .take
        jsr skipnum
        cmpa #',
        beq .next
        rts
.take   ldd 1,x
        std T0
.rest   jsr skipnum             ; GOSUB comes back after the whole list
        cmpa #',
        bne .go
        jsr chrget
        cmpa #1
        beq .rest
.syn    jmp err_syn
.go     ldaa OPTOK
        cmpa #TK_GOTO
        bne .gosub
        jmp goto1
.gosub  jmp pushgosub

        ENDIF

; --- FOR and NEXT -----------------------------------------------------------------
; FOR v = a TO b [STEP s]: a FOR frame on the control stack.
; In/Out: as a handler. Clobbers: A, B, X, T4, T5, TB0, TMPNUM, the FAC.
for     SUBROUTINE
        ldaa #3                 ; a simple variable, created when new
        staa SUBFLG
        jsr getvar
        tst VARSTR
        beq .num
        jmp err_tm
.num    ldx VARPTR
        pshx
        jsr let2
        pulx
        stx T4                  ; the loop variable
        ldx CSP                 ; a loop on it already open is closed,
.s      ldaa 0,x                ; with the loops opened inside it
        cmpa #TK_FOR
        bne .new
        ldd 1,x
        ldab #FORSIZE
        cmpa T4
        bne .nx
        ldaa 2,x
        cmpa T4+1
        bne .nx
        abx
        stx CSP
        bra .new
.nx     abx
        bra .s
.new    ldaa #TK_TO
        jsr expect
        ldx T4
        pshx
        jsr eval
        jsr chknum
        ldx #TMPNUM
        jsr fp_st               ; the limit
        jsr chrgot
        cmpa #TK_STEP
        bne .one
        jsr chrget
        jsr eval
        jsr chknum
        bra .frame
.one    ldab #1
        jsr fp_u8
.frame  ldab #FORSIZE
        jsr cspush
        pula
        pulb
        std 1,x
        ldaa #TK_FOR
        staa 0,x
        ldab #3
        abx
        jsr fp_st               ; the step
        ldx CSP
        ldd TMPNUM
        std 8,x
        ldd TMPNUM+2
        std 10,x
        ldaa TMPNUM+4
        staa 12,x
        ldd TXTPTR
        std 13,x
        ldd CURLP
        std 15,x
        ldd CURLIN
        std 17,x
        rts
.tm     jmp err_tm

; NEXT [v[, w ...]]: adds the step, and loops or closes the loop.
; In/Out: as a handler. Clobbers: A, B, X, T3, T4, T5, the FAC, the ARG.
; No loop on it: NEXT WITHOUT FOR.
next    SUBROUTINE
        jsr isendst
        bne .quick
        ldx CSP
        ldaa 0,x
        cmpa #TK_FOR
        bne .nf
        bra .have
.quick  ldx CSP                 ; the name of the innermost loop's variable?
        ldab 0,x
        cmpb #TK_FOR
        bne .named
        ldx 1,x
        dex
        dex
        stx T5                  ; its name
        cmpa 0,x
        bne .named
        ldx TXTPTR
        clrb
        ldaa 1,x
        cmpa #'0
        blo .q2
        cmpa #'9
        bls .q1
        cmpa #'A
        blo .q2
        cmpa #'Z
        bhi .q2
.q1     tab                     ; a second character
        inx
.q2     stx T4                  ; the last character of the name
        ldx T5
        cmpb 1,x
        bne .named
        ldx T4                  ; nothing more may follow in the name
        ldaa 1,x
        cmpa #'$
        beq .named
        cmpa #'(
        beq .named
        cmpa #'0
        blo .q3
        cmpa #'9
        bls .named
        cmpa #'A
        blo .q3
        cmpa #'Z
        bls .named
.q3     stx TXTPTR
        jsr chrget
        ldx CSP
        bra .have
.named  ldaa #1                 ; a simple variable, not created
        staa SUBFLG
        jsr getvar
        ldx CSP
.s      ldaa 0,x
        cmpa #TK_FOR
        bne .nf
        ldd 1,x
        cmpa VARPTR
        bne .nx
        cmpb VARPTR+1
        beq .have
.nx     ldab #FORSIZE
        abx
        bra .s
.nf     jmp err_nf
.have   stx CSP                 ; the loops inside this one are closed
        stx T4
        IFNCONST BASIC8K
        ldd 3,x                 ; a step of 1 on a variable from 1 to 2^32:
        subd #$8100             ; the 1 goes straight into the mantissa
        bne .slow
        ldd 5,x
        bne .slow
        tst 7,x
        bne .slow
        ldx 1,x
        ldab 0,x
        subb #129
        blo .slow
        cmpb #31
        bhi .slow
        ldaa 1,x
        bmi .slow               ; negative
        cmpb #15
        bhi .lo
        aslb                    ; the 1 falls in the high word
        stx T5
        ldx #fp_bits
        abx
        ldd 0,x
        ldx T5
        addd 1,x
        bmi .slow               ; past 2^32: the exponent changes
        std 1,x
        bra .cmp
.lo     subb #16                ; the low word, carrying into the high one
        aslb
        stx T5
        ldx #fp_bits
        abx
        ldd 0,x
        ldx T5
        addd 3,x
        std T3
        ldd 1,x
        adcb #0
        adca #0
        bmi .slow
        std 1,x
        ldd T3
        std 3,x
.cmp    ldx T4                  ; the limit: a number at or above the variable?
        ldaa 8,x
        beq .done               ; 0: below
        tst 9,x
        bmi .done               ; negative
        ldx 1,x
        ldd 0,x
        ldx T4
        subd 8,x
        bne .cmpd
        ldx 1,x
        ldd 2,x
        ldx T4
        subd 10,x
        bne .cmpd
        ldx 1,x
        ldaa 4,x
        ldx T4
        cmpa 12,x
.cmpd   bhi .done
        bra .loop
.slow   ldx T4
        ENDIF
        ldx 1,x
        jsr fp_ld
        ldx T4
        ldab #3
        abx
        jsr fp_lda
        jsr fp_add              ; variable + step (rounded: as it is stored)
        ldx T4
        ldx 1,x
        jsr fp_st
        ldx T4
        ldab #8
        abx
        jsr fp_lda
        jsr fp_cmp              ; B: $FF limit < variable, 1 limit > variable
        ldx T4
        tst 3,x                 ; a zero step counts as positive
        beq .pos
        tst 4,x
        bpl .pos
        cmpb #1
        beq .done
        bra .loop
.pos    cmpb #$FF
        beq .done
.loop   ldx T4
        ldd 13,x                ; straight back into the loop
        std TXTPTR
        ldd 15,x
        std CURLP
        ldd 17,x
        std CURLIN
        rts
.done   ldx T4
        ldab #FORSIZE
        abx
        stx CSP
        jsr chrgot
        cmpa #',
        bne .e
        jsr chrget
        jmp .quick
.e      rts

        IFNCONST BASIC8K
; 2^15, 2^14 ... 2^0: the bit a whole 1 sets in a mantissa word.
fp_bits dc.w $8000,$4000,$2000,$1000,$0800,$0400,$0200,$0100
        dc.w $0080,$0040,$0020,$0010,$0008,$0004,$0002,$0001
        ENDIF
