; ---------------------------------------------------------------------------
; Variables. Two significant characters. Each first letter has its own chain
; (numeric, string, arrays), so a lookup only compares the few names that
; share a first letter.
;   simple variable  [next 2][name 2][value 5]          9 bytes, from VARTAB
;   array            [next 2][name 2][size 2][dims 1][bound 2 each][elements 5 each]
; A string value is a descriptor [length][address 2][0][0]. Array chains
; hold offsets from ARYTAB ($FFFF ends), so arrays may move up when a new
; simple variable is made. Expressions never create a variable: an unknown
; one reads as zero or the empty string, and nothing moves while an
; expression is being evaluated.
; ---------------------------------------------------------------------------
VARSIZE equ 9

; C set when A is a letter or a digit.
; In: A. Out: C. Clobbers: nothing (A, B and X are kept).
isalnum jsr isletter
        bcs .y
        jmp isdigit
.y      rts

; Finds the variable at TXTPTR: a simple variable (findcr) or an array
; element (array).
; In: TXTPTR on the name; SUBFLG: bit 0 no array, bit 1 create when missing,
; bit 2 DIM (an array that must be new). Out: VARPTR (its value), VARSTR
; ($FF string), VARNAM; TXTPTR past the name (and subscripts).
; Clobbers: A, B, X, T0-T5, TB1, DIMCNT, ARYPTR, SRC, CNT, MOVING, the FAC;
; making one may move the arrays and collect strings.
getvar  SUBROUTINE
        IFNCONST BASIC8K
        ldx TXTPTR              ; the quick way: the name written without spaces
        ldaa 0,x
        cmpa #'A
        blo .slow
        cmpa #'Z
        bhi .slow
        staa VARNAM
        clr VARSTR
        clrb
        inx
        ldaa 0,x
        cmpa #'0
        blo .q3
        cmpa #'9
        bls .q1
        cmpa #'A
        blo .q3
        cmpa #'Z
        bhi .q3
.q1     tab                     ; the second character; the others do not count
.q2     inx
        ldaa 0,x
        cmpa #'0
        blo .q3
        cmpa #'9
        bls .q2
        cmpa #'A
        blo .q3
        cmpa #'Z
        bls .q2
.q3     cmpa #$20
        bne .q5
        stx T0                  ; spaces: a name going on after them is
.q4     inx                     ; read the careful way (A B is AB)
        ldaa 0,x
        cmpa #$20
        beq .q4
        cmpa #'0
        blo .q5
        cmpa #'9
        bls .slow
        cmpa #'A
        blo .q5
        cmpa #'Z
        bls .slow
.q5     stab VARNAM+1
        stx TXTPTR
        bra .type
        ENDIF
.slow   jsr chrgot
        jsr isletter
        bcc .syn
        staa VARNAM
        clr VARNAM+1
        clr VARSTR
        jsr chrget
        jsr isalnum
        bcc .type
        staa VARNAM+1
.skip   jsr chrget              ; further letters and digits do not count
        jsr isalnum
        bcs .skip
.type   cmpa #'$
        bne .nostr
        com VARSTR
        jsr chrget
.nostr  ldab SUBFLG
        bitb #4
        bne .array
        cmpa #'(
        bne findcr
        bitb #1
        beq .array
.syn    jmp err_syn
.array  cmpa #'(
        bne .syn
        jmp array

; Finds the simple variable VARNAM of type VARSTR; creates it when SUBFLG
; says so (the arrays move up), else points VARPTR at a zero.
; In: VARNAM, VARSTR, SUBFLG. Out: VARPTR. Clobbers: A, B, X, T0, SRC, CNT,
; MOVING. No room: OUT OF MEMORY.
findcr  SUBROUTINE
        ldab VARNAM
        subb #'A
        aslb
        ldx #NUMHASH
        ldaa VARSTR
        beq .h
        ldx #STRHASH
.h      abx
        stx T0                  ; the chain head
.w      ldx 0,x
        beq .none
        ldd 2,x
        cmpa VARNAM
        bne .w
        cmpb VARNAM+1
        bne .w
        ldab #4
        abx
        stx VARPTR
        rts
.none   ldab SUBFLG
        bitb #2
        bne .make
        ldx #ZNUM
        stx VARPTR
        rts
.make   ldd #VARSIZE            ; arrays move up to make room
        jsr needmem
        ldx ARYEND              ; they move from the top down, X below the
        stx MOVING              ; bytes still to move (PANIC clears them)
        IFNCONST BASIC8K
        ldd ARYTAB              ; 32 bytes a round while as many are left
        addd #32
        std CNT
        bra .c32
.m32    stx SRC
        ldd SRC
        subd #32
        std SRC
        ldx SRC
MVOFF   SET 30
        REPEAT 16
        ldd MVOFF,x             ; the highest first: a byte is read before
        std MVOFF+VARSIZE,x     ; the one VARSIZE below it overwrites it
MVOFF   SET MVOFF-2
        REPEND
.c32    cpx CNT
        bhs .m32
        ENDIF
        bra .c2
.m2     dex                     ; then 2 at a time: an odd size takes the
        dex                     ; byte below ARYTAB, into the new variable
        ldd 0,x
        std VARSIZE,x
.c2     cpx ARYTAB
        bhi .m2
        ldx T0
        ldd 0,x                 ; linked at the head of its chain
        ldx ARYTAB
        std 0,x
        ldd VARNAM
        std 2,x
        clra
        clrb
        std 4,x
        std 6,x
        staa 8,x
        ldd ARYTAB
        ldx T0
        std 0,x
        addd #4
        std VARPTR
        ldd ARYTAB
        addd #VARSIZE
        std ARYTAB
        ldd ARYEND
        addd #VARSIZE
        std ARYEND
        clr MOVING
        rts

; Makes sure D bytes are free between the arrays and the strings,
; collecting the strings when they are not.
; In: D. Out: nothing. Clobbers: A, B, X, CNT, what gc clobbers. No room:
; OUT OF MEMORY.
needmem SUBROUTINE
        std CNT
        addd ARYEND
        bcs .om
        subd STRBOT
        bls .ok
        ldd CNT                 ; (the collector uses CNT)
        pshb
        psha
        jsr gc
        pula
        pulb
        addd ARYEND
        subd STRBOT
        bhi .om
.ok     rts
.om     jmp err_om

; An array element, or a new array for DIM. The subscripts are kept on the
; stack while they are evaluated, above the name, which their expressions may
; change.
; In: TXTPTR on the '(', VARNAM, VARSTR, SUBFLG. Out: VARPTR (the element),
; TXTPTR past the ')'. Clobbers: A, B, X, T0-T5, TB1, DIMCNT, ARYPTR, DST, the
; FAC. BAD SUBSCRIPT, REDIMENSIONED ARRAY, OUT OF MEMORY.
array   SUBROUTINE
        ldd VARNAM
        pshb
        psha
        ldaa VARSTR
        psha
        ldaa SUBFLG
        psha
        clr DIMCNT
.sub    ldaa DIMCNT
        psha
        jsr chrget
        jsr eval
        jsr getidx
        std T0
        pula
        inca
        staa DIMCNT
        ldd T0
        pshb
        psha
        jsr chrgot
        cmpa #',
        beq .sub
        cmpa #')
        bne .syn
        jsr chrget
        tsx                     ; subscripts on top, the name below them
        ldab DIMCNT
        aslb
        abx
        ldaa 0,x
        staa SUBFLG
        ldaa 1,x
        staa VARSTR
        ldd 2,x
        std VARNAM
        tst VARSTR
        beq .find
        orab #$80               ; a string array's name
        stab VARNAM+1
.find   ldab VARNAM
        subb #'A
        aslb
        ldx #ARYHASH
        abx
        stx T5                  ; chain head
.w      ldd 0,x
        cmpa #$FF
        beq .new
        addd ARYTAB
        std ARYPTR
        ldx ARYPTR
        ldd 2,x
        cmpa VARNAM
        bne .w
        cmpb VARNAM+1
        bne .w
        ldab SUBFLG
        bitb #4
        bne .dd
        ldab 6,x
        cmpb DIMCNT
        bne .bs
        jmp .elem
.syn    jmp err_syn
.dd     jmp err_dd
.bs     jmp err_bs
.om     jmp err_om
.new    ldd #1                  ; size = 7 + 2*dims + 5*product(bounds)
        std T1
        tsx
        stx SRC
        ldaa DIMCNT
        staa TB1
.bnd    ldx SRC
        jsr bndof
        std T2
        jsr mul16
        ldx SRC
        inx
        inx
        stx SRC
        dec TB1
        bne .bnd
        ldd T1
        std T2
        ldd #5
        std T1
        jsr mul16
        ldab DIMCNT
        aslb
        addb #7
        clra
        addd T1
        bcs .om
        std T3
        jsr needmem
        ldx ARYEND
        stx ARYPTR
        stx MOVING              ; linked before ARYEND covers it (PANIC clears)
        ldx T5
        ldd 0,x                 ; linked at the head of its chain
        ldx ARYPTR
        std 0,x
        ldd VARNAM
        std 2,x
        ldd T3
        std 4,x
        ldab DIMCNT
        stab 6,x
        ldd ARYPTR
        subd ARYTAB
        ldx T5
        std 0,x
        ldx ARYPTR              ; the bounds, first subscript first
        ldab #7
        abx
        stx DST
        tsx
        ldab DIMCNT
        aslb
        abx
        stx SRC
        ldaa DIMCNT
        staa TB1
.cpb    ldx SRC
        dex
        dex
        stx SRC
        jsr bndof
        ldx DST
        std 0,x
        inx
        inx
        stx DST
        dec TB1
        bne .cpb
        ldd ARYPTR              ; the elements start as zeros
        addd T3
        std ARYEND
        clr MOVING
        ldx DST
.z      cpx ARYEND
        beq .made
        clr 0,x
        inx
        bra .z
.made   ldab SUBFLG
        bitb #4
        bne .pop                ; DIM: nothing more
        ldx ARYPTR

; The element: index = ((s1 * b2) + s2) * b3 + s3 ..., each s below its bound.
.elem   stx ARYPTR
        ldd #0
        std T4                  ; the index so far
        ldab #7
        abx
        stx DST                 ; the first bound
        tsx
        ldab DIMCNT
        aslb
        abx
        stx SRC                 ; past the first subscript
        ldaa DIMCNT
        staa TB1
.ix     ldx SRC
        dex
        dex
        stx SRC
        ldd T4                  ; index * bound
        std T1
        beq .ix0                ; (the first subscript: nothing to multiply)
        ldx DST
        ldd 0,x
        std T2
        jsr mul16
.ix0    ldx SRC
        ldd 0,x                 ; the subscript must be below the bound
        ldx DST
        subd 0,x
        bhs .bs2
        ldx SRC
        ldd 0,x
        addd T1
        std T4
        ldx DST
        inx
        inx
        stx DST
        dec TB1
        bne .ix
        ldd T4                  ; DST now points at the elements
        std T1
        asld
        asld
        addd T1                 ; *5
        addd DST
        std VARPTR
.pop    tsx                     ; drop the subscripts and the saved name
        ldab DIMCNT
        aslb
        addb #4
        abx
        txs
        rts
.bs2    jmp err_bs

; The bound for a subscript: itself + 1 for DIM, 11 otherwise.
; In: X = the subscript, SUBFLG. Out: D. Clobbers: nothing else.
bndof   SUBROUTINE
        ldab SUBFLG
        bitb #4
        beq .auto
        ldd 0,x
        addd #1
        rts
.auto   ldd #11
        rts

; T1 := T1 * T2 (unsigned 16 bits).
; In: T1, T2. Out: T1. Clobbers: A, B, TB2 (X is kept). Too large: OUT OF
; MEMORY.
mul16   SUBROUTINE
        pshx
        ldaa T1
        beq .a
        ldab T2
        bne .om                 ; both high bytes set
        ldab T2+1               ; T1 hi * T2 lo
        mul
        tsta
        bne .om
        stab TB2
        bra .lo
.a      ldaa T2
        ldab T1+1               ; T2 hi * T1 lo
        mul
        tsta
        bne .om
        stab TB2
.lo     ldaa T1+1
        ldab T2+1
        mul
        adda TB2
        bcs .om
        std T1
        pulx
        rts
.om     jmp err_om

; A subscript: a number 0-32767.
; In: the FAC, VALTYP. Out: D. Clobbers: X, the FAC. Out of range: ILLEGAL
; QUANTITY; a string: TYPE MISMATCH.
getidx  jsr chknum
        jsr fp_to16
        tsta
        bmi .fc
        rts
.fc     jmp err_fc

; PANIC stopped a line being put in place or a variable being made, in the
; middle of a block move: the program ends before its first line that is
; not whole (its 0 where its length says, inside the memory; on the 14K also
; a number above the line before), and the variables are cleared.
mend    SUBROUTINE
        ldx #PROGST
        IFNCONST BASIC8K
        clra
        clrb
        std T0                  ; the lowest number the next line may have
        ENDIF
.l      ldab 0,x
        beq .end
        cmpb #4
        blo .cut
        IFNCONST BASIC8K
        ldd 1,x
        subd T0
        bcs .cut
        ldd 1,x
        addd #1
        std T0
        ldab 0,x
        ENDIF
        stx T1
        abx
        cpx MEMTOP
        bhs .cut1
        dex
        tst 0,x
        bne .cut1
        inx
        bra .l
.cut1   ldx T1
.cut    clr 0,x                 ; the program ends here
.end    inx
        stx VARTAB
        jmp clearv
