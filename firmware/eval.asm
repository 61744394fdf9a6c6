; ---------------------------------------------------------------------------
; Expressions. Precedence, loosest first:
;   OR, AND, NOT, relations (= <> < > <= >=), + -, * /, unary -, ^
; A number ends in the FAC (VALTYP 0); a string as DSCPTR, the address of
; its descriptor (VALTYP $FF). The left operand waits on the stack.
; ---------------------------------------------------------------------------

; Checks the type of the value just computed.
chknum  tst VALTYP
        bne tmerr
        rts
chkstr  tst VALTYP
        beq tmerr
        rts
tmerr   jmp err_tm

; Conversions of the FAC for statements and functions.
getbyte SUBROUTINE              ; 0-255 into B
        jsr chknum
        jsr fp_to16
        tsta
        bne .fc
        rts
.fc     jmp err_fc
getaddr jsr chknum              ; an address, 0-65535 (negative wraps) into D
        jmp fp_tou16

; Pushes the value below the caller's return address: a number as 6 bytes
; (rounded) and a type byte 0, a string as its descriptor address and $FF.
pushv   SUBROUTINE
        pulx
        stx RETSAV
        tst VALTYP
        bmi .s
        jsr fp_f2a
        ldaa ARG_S
        psha
        ldd ARG_M+2
        pshb
        psha
        ldd ARG_M
        pshb
        psha
        ldaa ARG_E
        psha
        clra
        psha
        ldx RETSAV
        jmp 0,x
.s      ldd DSCPTR
        pshb
        psha
        ldaa #$FF
        psha
        ldx RETSAV
        jmp 0,x

; Takes the pushed value back: a number into the ARG, a string descriptor
; address into SAVTP. Out: A = its type.
popv    SUBROUTINE
        pulx
        stx RETSAV
        pula
        tsta
        bmi .s
        pula
        staa ARG_E
        pula
        pulb
        std ARG_M
        pula
        pulb
        std ARG_M+2
        pula
        staa ARG_S
        clr ARG_X
        clra
        ldx RETSAV
        jmp 0,x
.s      pula
        pulb
        std SAVTP
        ldaa #$FF
        ldx RETSAV
        jmp 0,x

; Both operands numbers: the left one in the ARG.
popnum  SUBROUTINE
        pulx
        stx T5
        jsr chknum
        jsr popv
        tsta
        bne .tm
        ldx T5
        jmp 0,x
.tm     jmp err_tm

; --- OR, AND, NOT -----------------------------------------------------------------
eval    SUBROUTINE
        tsx                     ; deep nesting: an error, not a crash
        cpx #STKLIM
        bls .st
        jsr evand
.l      jsr chrgot
        cmpa #TK_OR
        bne .e
        jsr chknum
        jsr pushv
        jsr chrget
        jsr evand
        jsr popnum
        jsr logops
        oraa T0
        orab T0+1
        jsr logend
        bra .l
.e      rts
.st     jmp err_st

evand   SUBROUTINE
        jsr evnot
.l      jsr chrgot
        cmpa #TK_AND
        bne .e
        jsr chknum
        jsr pushv
        jsr chrget
        jsr evnot
        jsr popnum
        jsr logops
        anda T0
        andb T0+1
        jsr logend
        bra .l
.e      rts

; The two operands as 16-bit integers: the right one in D, the left in T0.
logops  SUBROUTINE
        jsr fp_to16
        std T1
        jsr fp_swap
        jsr fp_to16
        std T0
        ldd T1
        rts
logend  jsr fp_i16
        clr VALTYP
        rts

evnot   SUBROUTINE
        jsr chrgot
        cmpa #TK_NOT
        bne evrel
        jsr chrget
        jsr evnot
        jsr chknum
        jsr fp_to16
        coma
        comb
        jmp logend

; --- relations -------------------------------------------------------------------------
evrel   SUBROUTINE
        jsr evadd
.l      jsr chrgot
        clr RELOP
.op     cmpa #'>
        bne .1
        ldab #1
        bra .set
.1      cmpa #'=
        bne .2
        ldab #2
        bra .set
.2      cmpa #'<
        bne .3
        ldab #4
.set    orab RELOP
        stab RELOP
        jsr chrget
        bra .op
.3      ldab RELOP
        beq .e
        pshb
        jsr pushv
        jsr evadd
        jsr popv
        cmpa VALTYP
        bne .tm
        tsta
        bne .str
        jsr fp_cmp              ; B: $FF left < right, 0 equal, 1 left > right
        bra .res
.str    jsr strcmp
.res    pula                    ; the operators written
        tstb
        beq .eq
        bmi .lt
        anda #1
        bra .r
.eq     anda #2
        bra .r
.lt     anda #4
.r      clrb
        tsta
        beq .f
        ldd #$FFFF
        bra .v
.f      ldd #0
.v      jsr fp_i16
        clr VALTYP
        bra .l
.e      rts
.tm     jmp err_tm

; --- + - * / ^ -----------------------------------------------------------------------
evadd   SUBROUTINE
        jsr evmul
.l      jsr chrgot
        cmpa #'+
        beq .op
        cmpa #'-
        bne .e
.op     psha
        jsr pushv
        jsr chrget
        jsr evmul
        jsr popv
        cmpa VALTYP
        bne .tm
        pulb
        tsta
        bne .str
        cmpb #'+
        bne .sub
        jsr fp_add
        bra .l
.sub    jsr fp_sub
        bra .l
.str    cmpb #'+
        bne .tm
        jsr concat
        bra .l
.e      rts
.tm     jmp err_tm

evmul   SUBROUTINE
        jsr evneg
.l      jsr chrgot
        cmpa #'*
        beq .op
        cmpa #'/
        bne .e
.op     psha
        jsr chknum
        jsr pushv
        jsr chrget
        jsr evneg
        jsr popnum
        pula
        cmpa #'*
        bne .div
        jsr fp_mul
        bra .l
.div    jsr fp_div
        bra .l
.e      rts

; Unary minus and plus, looser than ^ (-2^2 is -4).
evneg   SUBROUTINE
        jsr chrgot
        cmpa #'-
        beq .neg
        cmpa #'+
        bne evpow
        jsr chrget
        bra evneg
.neg    jsr chrget
        jsr evneg
        jsr chknum
        jmp fp_neg

; ^, from the left; its right operand may have a sign (2^-1).
evpow   SUBROUTINE
        jsr atom
.l      jsr chrgot
        cmpa #'^
        bne .e
        jsr chknum
        jsr pushv
        jsr chrget
        jsr .signed
        jsr popnum
        jsr m_pow
        bra .l
.e      rts
.signed jsr chrgot
        cmpa #'-
        beq .neg
        cmpa #'+
        bne atom
        jsr chrget
        bra .signed
.neg    jsr chrget
        jsr .signed
        jsr chknum
        jmp fp_neg

; --- atoms ---------------------------------------------------------------------------------
atom    SUBROUTINE
        clr VALTYP
        jsr chrgot
        cmpa #1
        beq .int
        cmpa #2
        beq .flt
        cmpa #'"
        beq .str
        cmpa #'(
        beq .paren
        tsta
        bmi .token
        jsr isletter
        bcc .syn
        clr SUBFLG              ; a variable: never created here
        jsr getvar
        ldx VARPTR
        tst VARSTR
        bne .svar
        jmp fp_ld
.svar   stx DSCPTR
        ldaa #$FF
        staa VALTYP
        rts
.int    ldd 1,x
        jsr fp_u16
        jmp skipnum
.flt    inx
        jsr fp_ld
        ldx TXTPTR
        ldab 6,x
        abx
        ldab #6
        abx
        stx TXTPTR
        jmp chrget
.str    jmp strlit
.paren  jsr chrget
        jsr eval
        ldaa #')
        jmp expect
.token  cmpa #TK_FN
        beq .fn
        cmpa #TK_FIRSTFN
        blo .syn
        suba #TK_FIRSTFN
        asla
        tab
        ldx #fntab
        abx
        ldx 0,x
        pshx
        jsr chrget
        pulx
        jmp 0,x
.syn    jmp err_syn
.fn     jmp fncall

fntab   dc.w f_abs, f_asc, f_atn, f_chr, f_cos, f_exp, f_fre, f_inkey
        dc.w f_int, f_left, f_len, f_log, f_mid, f_peek, f_pos, f_right
        dc.w f_rnd, f_sgn, f_sin, f_sqr, f_str, f_tan, f_usr, f_val

; '(' expression ')'
paren1  ldaa #'(
        jsr expect
        jsr eval
        ldaa #')
        jmp expect

; '(' number ')'
parnum  jsr paren1
        jmp chknum

f_abs   jsr parnum
        jmp fp_abs
f_atn   jsr parnum
        jmp m_atn
f_cos   jsr parnum
        jmp m_cos
f_exp   jsr parnum
        jmp m_exp
f_int   jsr parnum
        jmp fp_int
f_log   jsr parnum
        jmp m_log
f_rnd   jsr parnum
        jmp m_rnd
f_sgn   jsr parnum
        jmp fp_sgn
f_sin   jsr parnum
        jmp m_sin
f_sqr   jsr parnum
        jmp m_sqr
f_tan   jsr parnum
        jmp m_tan

f_peek  jsr parnum
        jsr fp_tou16
        std T0
        ldx T0
        ldab 0,x
        jmp fp_u8

f_pos   SUBROUTINE
        jsr paren1
        tst VALTYP
        beq .n
        jsr frestr
.n      ldab TERMCOL
        jmp fp_u8

; FRE(x): the bytes between the arrays and the strings, after collecting.
f_fre   SUBROUTINE
        jsr paren1
        tst VALTYP
        beq .n
        jsr frestr
.n      jsr gc
        ldd STRBOT
        subd ARYEND
        clr VALTYP
        jmp fp_u16

; USR(x): the machine code at the address in USRVEC gets x in the FAC and
; leaves its result there.
f_usr   jsr parnum
        ldx USRVEC
        jsr 0,x
        clr VALTYP
        rts

        IFCONST BASIC8K         ; not in the 8K BASIC
fncall  equ err_syn
        ELSE
; FN name(argument): the parameter variable takes the argument while the
; function's expression is evaluated, then gets its own value back.
fncall  SUBROUTINE
        jsr chrget
        jsr fnname
        clr SUBFLG
        clr VARSTR
        jsr findcr
        ldx VARPTR
        cpx #ZNUM
        beq .uf
        pshx                    ; the function's entry
        jsr parnum
        pulx
        ldd 0,x                 ; text of the expression
        std T0
        ldx 2,x                 ; the parameter variable
        stx T1
        ldab #5                 ; its value, kept on the stack
.save   ldaa 0,x
        psha
        inx
        decb
        bne .save
        ldx T1
        pshx
        jsr fp_st               ; the argument
        ldx TXTPTR
        pshx
        ldx T0
        stx TXTPTR
        jsr chrget              ; past the '='
        jsr eval
        jsr chknum
        pulx
        stx TXTPTR
        pulx                    ; the parameter's own value back
        ldab #5
        abx
.rest   dex
        pula
        staa 0,x
        decb
        bne .rest
        rts
.uf     jmp err_uf
        ENDIF
