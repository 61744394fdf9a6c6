; ---------------------------------------------------------------------------
; Expressions. Precedence, loosest first:
;   OR, AND, NOT, relations (= <> < > <= >=), + -, * /, sign, ^
; A number ends in the FAC (VALTYP 0); a string as DSCPTR, the address of
; its descriptor (VALTYP $FF). The left operand waits on the stack.
; ---------------------------------------------------------------------------

; Checks the type of the value just computed: chknum a number, chkstr a
; string. In: VALTYP. Out: nothing. Clobbers: nothing. Other type: TYPE
; MISMATCH.
chknum  tst VALTYP
        bne tmerr
        rts
chkstr  tst VALTYP
        beq tmerr
        rts
tmerr   jmp err_tm

; Conversions of the FAC for statements and functions: getbyte 0-255 into
; B, getaddr an address 0-65535 (negatives wrap) into D.
; In: the FAC, VALTYP. Out: B (getbyte: A = 0), or D. Clobbers: X, the FAC.
; Out of range: ILLEGAL QUANTITY; a string: TYPE MISMATCH.
getbyte SUBROUTINE              ; 0-255 into B
        bsr chknum
        jsr fp_to16
        tsta
        bne .fc
        rts
.fc     jmp err_fc
getaddr bsr chknum              ; an address, 0-65535 (negative wraps) into D
        jmp fp_tou16

; --- the operators -------------------------------------------------------------------
; Precedence climbing: expr reads an operand, then takes every operator
; binding tighter than its bound, each with a right operand read by expr
; itself with that operator's precedence as the bound (so equal precedences
; group from the left). Precedences: OR 1, AND 2, NOT 3, relations 4, + - 5,
; * / 6, sign 7, ^ 8. The left operand and the operator wait on the stack:
;   number [FACS][FACM 4][FACE][0]   string [DSCPTR 2][$FF]   then [operator]
; A relation is kept as its mask: 1 '>' 2 '=' 4 '<'.

; The whole expression at TXTPTR (eval), or the part of it up to the first
; operator of precedence A or less (expr).
; In: TXTPTR; A = the bound (expr). Out: the FAC or DSCPTR, VALTYP; TXTPTR
; and A = the character after it. Clobbers: B, X, the ARG, the scratch
; cells (T0-T5, TB0-TB5, TMPNUM, FPBUF, SAVTP), VARPTR, VARNAM, VARSTR,
; SUBFLG; it may collect strings. Too deep: FORMULA TOO COMPLEX.
eval    SUBROUTINE
        clra
; The expression at TXTPTR up to the first operator of precedence A or less.
expr    SUBROUTINE
        tsx                     ; deep nesting: an error, not a crash
        cpx #STKLIM
        bhi .ok
        jmp err_st
.ok     psha                    ; the bound
        jsr primary             ; A = the character after the operand
.loop
        IFNCONST BASIC8K
        tab                     ; '*' to '^': the precedence from the table
        subb #'*
        cmpb #'^-'*
        bhi .tk
        ldx #prectab
        abx
        ldab 0,x
        bne .bin
.end    ins                     ; the bound
        rts
.tk     ldab #2
        cmpa #TK_AND
        beq .bin
        decb
        cmpa #TK_OR
        bne .end
        ELSE
        ldab #5
        cmpa #'+
        beq .bin
        cmpa #'-
        beq .bin
        incb
        cmpa #'*
        beq .bin
        cmpa #'/
        beq .bin
        ldab #8
        cmpa #'^
        beq .bin
        ldab #2
        cmpa #TK_AND
        beq .bin
        decb
        cmpa #TK_OR
        beq .bin
        cmpa #'<
        blo .end
        cmpa #'>
        bls .isrel
.end    ins                     ; the bound
        rts
.isrel  ldab #4
        ENDIF
.bin    tsx
        cmpb 0,x
        bls .end                ; the caller's operator
        stab TB4
        cmpb #4
        beq .rel
        psha                    ; the operator
        ldx TXTPTR              ; past it
        inx
        ldaa 0,x
        cmpa #$20
        bne .nsp
        jsr chrglp
        bra .left
.nsp    stx TXTPTR
        bra .left
.rel    clrb                    ; the relation's mask
.rop    cmpa #'>
        bne .r1
        orab #1
        bra .rnext
.r1     cmpa #'=
        bne .r2
        orab #2
        bra .rnext
.r2     cmpa #'<
        bne .rdone
        orab #4
.rnext  pshb
        jsr chrget
        pulb
        bra .rop
.rdone  pshb                    ; the mask
.left   ldab VALTYP             ; the left operand
        bmi .lstr
        IFNCONST BASIC8K
        jsr quickr              ; a constant or a variable alone on the right?
        bcc .push
        jmp .quick
.push
        ENDIF
        ldaa FACS
        psha
        ldd FACM+2
        pshb
        psha
        ldd FACM
        pshb
        psha
        ldaa FACE
        psha
        clra
        psha
        bra .right
.lstr   ldd DSCPTR
        pshb
        psha
        ldaa #$FF
        psha
.right  ldaa TB4
        jsr expr                ; the right operand
        pula
        tsta
        bmi .sleft
        pula                    ; a number: into the ARG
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
        pula                    ; the operator
        tst VALTYP
        bpl .o0
        jmp err_tm
.o0     cmpa #'+
        bne .o1
        jsr fp_add
        bra .again
.o1     cmpa #'-
        bne .o2
        jsr fp_sub
        bra .again
.o2     cmpa #'*
        bne .o3
        jsr fp_mul
        bra .again
.o3     cmpa #'/
        bne .o4
        jsr fp_div
        bra .again
.o4     cmpa #'^
        bne .o5
        jsr m_pow
        bra .again
.o5     cmpa #TK_AND
        bne .o6
        jsr logops
        anda T0
        andb T0+1
        jsr logend
        bra .again
.o6     cmpa #TK_OR
        bne .o7
        jsr logops
        oraa T0
        orab T0+1
        jsr logend
        bra .again
.o7     psha                    ; a relation of numbers
        jsr fp_cmp              ; B: $FF left < right, 0 equal, 1 left > right
        bra .truth
.sleft  pula                    ; a string: its descriptor
        pulb
        std SAVTP
        pula                    ; the operator
        tst VALTYP
        bpl .tm
        cmpa #'+
        bne .s1
        jsr concat
        bra .again
.s1     cmpa #8
        bhs .tm
        psha
        jsr strcmp
.truth  pula                    ; the operators written
        tstb
        beq .eq
        bmi .lt
        anda #1
        bra .r
.eq     anda #2
        bra .r
.lt     anda #4
.r      jsr fp_bool
.again  ldx TXTPTR              ; the character after the right operand
        ldaa 0,x
        jmp .loop
        IFNCONST BASIC8K
.quick  pula                    ; the operator; the left operand in the FAC,
        cmpa #'+                ; the right one in the ARG
        bne .k1
        jsr fp_add
        bra .again
.k1     cmpa #'*
        bne .k2
        jsr fp_mul
        bra .again
.k2     cmpa #'-
        bne .k3
        jsr fp_sub
        jsr fp_neg
        bra .again
.k3     cmpa #8
        bhs .k4
        psha                    ; a relation: the comparison turned round
        jsr fp_cmp
        negb
        jmp .truth
.k4     psha                    ; the others in the usual order
        jsr fp_swap
        pula
        jmp .o0
        ENDIF
.tm     jmp err_tm

        IFNCONST BASIC8K
; B := the precedence of the character B as an operator, 0 when none
; (precof written out; X is lost).
        MAC PRECB
        cmpb #TK_AND            ; (offsets counted in bytes: 31 in all)
        bne *+6
        ldab #2
        bra *+25
        cmpb #TK_OR
        bne *+6
        ldab #1
        bra *+17
        subb #'*
        cmpb #'^-'*
        bls *+5
        clrb
        bra *+8
        ldx #prectab
        abx
        ldab 0,x
        ENDM

; When the right operand at TXTPTR is a constant or a simple numeric
; variable with no tighter operator after it (TB4: the precedence of the
; operator before it): the operand in the ARG, TXTPTR past it, C set. Else
; C clear and TXTPTR unchanged.
; In: TXTPTR, TB4. Out: C, the ARG, TXTPTR. Clobbers: A, B, X, T0, T1,
; VARNAM, VARSTR, SUBFLG, VARPTR.
quickr  SUBROUTINE
        ldx TXTPTR
        ldaa 0,x
        cmpa #3
        bne .name
        stx T0
        ldab #6
        abx
.sp     ldab 0,x
        cmpb #$20
        bne .c2
        inx
        bra .sp
.c2     stx T1
        PRECB
        cmpb TB4
        bhi .no
        ldx T0
        inx
.take   jsr fp_lda
        ldx T1
        stx TXTPTR
        sec
        rts
.no     clc
        rts

.name   cmpa #'A
        blo .no
        cmpa #'Z
        bhi .no
        staa VARNAM
        clrb
        inx
        ldaa 0,x
        cmpa #'0
        blo .n3
        cmpa #'9
        bls .n1
        cmpa #'A
        blo .n3
        cmpa #'Z
        bhi .n3
.n1     tab                     ; the second character; the others do not count
.n2     inx
        ldaa 0,x
        cmpa #'0
        blo .n3
        cmpa #'9
        bls .n2
        cmpa #'A
        blo .n3
        cmpa #'Z
        bls .n2
.n3     cmpa #$20
        bne .n5
.n4     inx                     ; spaces: the name must not go on after them
        ldaa 0,x
        cmpa #$20
        beq .n4
        cmpa #'0
        blo .n5
        cmpa #'9
        bls .no
        cmpa #'A
        blo .n5
        cmpa #'Z
        bls .no
.n5     cmpa #'$
        beq .no
        cmpa #'(
        beq .no
        stab VARNAM+1
        stx T1
        tab
        PRECB
        cmpb TB4
        bhi .no
        clra
        staa VARSTR
        staa SUBFLG
        jsr findcr
        ldx VARPTR
        jmp .take
; The precedence of a character as an operator, 0 when none.
; In: B = the character. Out: B. Clobbers: nothing (A and X are kept).
precof  SUBROUTINE
        cmpb #TK_AND
        beq .and
        cmpb #TK_OR
        beq .or
        subb #'*
        cmpb #'^-'*
        bhi .none
        pshx
        ldx #prectab
        abx
        ldab 0,x
        pulx
        rts
.none   clrb
        rts
.and    ldab #2
        rts
.or     ldab #1
        rts

; The precedence of the characters '*' to '^' (0: not an operator).
prectab dc.b 6,5,0,5,0,6                ; * + , - . /
        dc.b 0,0,0,0,0,0,0,0,0,0        ; 0-9
        dc.b 0,0,4,4,4,0,0              ; : ; < = > ? @
        dc.b 0,0,0,0,0,0,0,0,0,0,0,0,0  ; A-M
        dc.b 0,0,0,0,0,0,0,0,0,0,0,0,0  ; N-Z
        dc.b 0,0,0,8                    ; [ \ ] ^
        ENDIF

; FAC := -1 when A is not zero, else 0; a number.
; In: A. Out: the FAC, VALTYP = 0. Clobbers: A, B.
fp_bool SUBROUTINE
        clr VALTYP
        tsta
        beq .f
        ldd #$8180
        std FAC_E
        clra
        clrb
        std FAC_M+1
        staa FAC_M+3
        staa FAC_X
        ldaa #$FF
        staa FAC_S
        rts
.f      clr FAC_E
        clr FAC_S
        clr FAC_X
        rts

; The two operands of AND and OR as 16-bit integers; logend makes the FAC
; of the result.
; In: the FAC (right), the ARG (left). Out: D = right, T0 = left; logend: In
; D, Out the FAC, VALTYP = 0. Clobbers: X, T1, the FAC and the ARG.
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

; An operand: a sign or NOT and what follows, or an atom.
; In: TXTPTR. Out: the value; TXTPTR and A on the character after it.
; Clobbers: as eval.
primary SUBROUTINE
        clr VALTYP
        ldx TXTPTR
        ldaa 0,x
        cmpa #$20
        bne .c
        jsr chrgot
.c      cmpa #'-
        beq .neg
        cmpa #'+
        beq .plus
        cmpa #TK_NOT
        beq .not
        bsr atomx               ; every atom ends with TXTPTR past its spaces
        ldx TXTPTR
        ldaa 0,x
        rts
.plus   jsr chrget
        bra primary
.neg    jsr chrget              ; looser than ^ only: -2^2 is -4
        ldaa #7
        jsr expr
        jsr chknum
        jsr fp_neg
        jmp chrgot
.not    jsr chrget
        ldaa #3
        jsr expr
        jsr chknum
        jsr fp_to16
        coma
        comb
        bsr logend
        jmp chrgot

; --- atoms ---------------------------------------------------------------------------------
; An atom: a constant, a variable, a string literal, a parenthesis or a
; function. atomx: with A = the character at TXTPTR, X = TXTPTR, VALTYP clear.
; In: TXTPTR. Out: the value; TXTPTR after it (past spaces). Clobbers: as
; eval. Anything else: SYNTAX.
atom    SUBROUTINE
        clr VALTYP
        jsr chrgot
; The same with A = the character at TXTPTR, X = TXTPTR, VALTYP clear.
atomx   cmpa #3               ; (the 8K BASIC writes none, but reads them)
        beq .pk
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
.pk     inx                     ; a packed constant
        jsr fp_ld
        ldx TXTPTR
        ldab #6
        abx
        jmp chrglp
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
        cmpa #TK_LASTFN         ; SAVE, LOAD, VERIFY and bytes past the table
        bhi .syn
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

; '(' expression ')': paren1 any value, parnum a number.
; In: TXTPTR on the '('. Out: the value; TXTPTR and A after the ')'.
; Clobbers: as eval.
paren1  ldaa #'(
        jsr expect
        jsr eval
        ldaa #')
        jmp expect

; '(' number ')'
parnum  bsr paren1
        jmp chknum

; The functions, entered from atom through fntab.
; In: TXTPTR after the token (on its '('). Out: the value, VALTYP; TXTPTR
; and A after the ')'. Clobbers: as eval.
f_abs   bsr parnum
        jmp fp_abs
f_atn   bsr parnum
        jmp m_atn
f_cos   bsr parnum
        jmp m_cos
f_exp   bsr parnum
        jmp m_exp
f_int   bsr parnum
        jmp fp_int
f_log   bsr parnum
        jmp m_log
f_rnd   bsr parnum
        jmp m_rnd
f_sgn   bsr parnum
        jmp fp_sgn
f_sin   bsr parnum
        jmp m_sin
f_sqr   bsr parnum
        jmp m_sqr
f_tan   bsr parnum
        jmp m_tan

f_peek  bsr parnum
        jsr fp_tou16
        std T0
        ldx T0
        ldab 0,x
        jmp fp_u8

; POKE address, byte
; In/Out: as a handler. Clobbers: A, B, X, the FAC and what the expressions
; clobber. Out of range: ILLEGAL QUANTITY.
poke    SUBROUTINE
        jsr eval
        jsr getaddr
        pshb
        psha
        ldaa #',
        jsr expect
        jsr eval
        jsr getbyte
        pulx
        stab 0,x
        rts

f_pos   SUBROUTINE
        bsr paren1
        tst VALTYP
        beq .n
        jsr frestr
.n      ldab TERMCOL
        jmp fp_u8

; FRE(x): the bytes between the arrays and the strings, after collecting.
f_fre   SUBROUTINE
        bsr paren1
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
