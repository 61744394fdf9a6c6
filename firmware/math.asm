; Floating-point package.
;
; Numbers: a binary exponent byte and a 32-bit mantissa with an explicit top
; bit, value = 0.1mmm... (binary) * 2^(e-128); e = 0 means zero. Unpacked in
; the accumulators FAC and ARG; packed in 5 bytes (the mantissa's top bit holds
; the sign). The layout, the cells and the cost of each routine are in math.md.
;
; Every result routine leaves FAC rounded to 32 bits with FACX = 0. The entry
; points ending in 'c' (fp_mulc, fp_divc) skip that rounding and leave the
; next 8 bits in FACX, for callers that keep going at 40 bits.
;
; Errors leave through err_ov, err_dz and err_fc, which the interpreter
; defines; underflow gives zero.

FACE    equ $40         ; exponent (0: the value is zero)
FACM    equ $41         ; mantissa, 4 bytes, big-endian, top bit set
FACS    equ $45         ; sign, $00 or $FF
FACX    equ $46         ; 8 more mantissa bits below FACM+3
ARGE    equ $48
ARGM    equ $49
ARGS    equ $4D
ARGX    equ $4E
FPDM    equ $4F         ; $81 while fp_div divides (33 bits), else 0

FPT     equ $50         ; scratch, free between calls
FPPR    equ $50         ; product bytes, 6 (multiply)
FPDT    equ $50         ; trial low word (divide)
FPDQ    equ $52         ; quotient byte being built (divide)
FPDP    equ $53         ; where the next quotient byte goes (divide)
FPQ     equ $55         ; quotient, 5 bytes (divide)
FPSC    equ $5A         ; powers of ten still to apply (fp_scale10)
FPK     equ $5B         ; decimal exponent (fp_fmt)
FPSEED  equ $5C         ; random number state, 4 bytes, kept between calls
FPBUF   equ $60         ; fp_fmt's text, 16 bytes; scratch for the others

; Scratch for fp_fmt once the scaling is done
FPWP    equ $50         ; write pointer
FPRP    equ $52         ; read pointer
FPN     equ $54         ; digits left / digit value
FPR     equ $55         ; rounding bit of the scaled value
FPL     equ $56         ; last digit written (2 bytes)

; Scratch for fp_parse (FPBUF is not in use while a number is read)
PDEXP   equ FPBUF       ; decimal exponent from the digits
PPOINT  equ FPBUF+1     ; a point was seen
PDIG    equ FPBUF+2     ; digit being added
PESIGN  equ FPBUF+3     ; exponent sign
PEXP    equ FPBUF+4     ; exponent digits
PROUND  equ FPBUF+5     ; the digits no longer fit and have been rounded

; ---------------------------------------------------------------------------
; Start-up

fp_init SUBROUTINE
fp_rndinit
        ldd #$2F6B
        std FPSEED
        ldd #$9A31
        std FPSEED+2
        rts

; ---------------------------------------------------------------------------
; Loading and storing

; FAC := packed number at X
fp_ld   SUBROUTINE
        ldd 3,x
        std FACM+2
        ldd 1,x
        stab FACM+1
        tab
        oraa #$80
        staa FACM
        ldaa 0,x
        staa FACE
        beq .zero
        rolb
        ldab #0
        sbcb #0
        stab FACS
        clr FACX
        rts
.zero   clr FACS
        clr FACX
        rts

; ARG := packed number at X
fp_lda  SUBROUTINE
        ldd 3,x
        std ARGM+2
        ldd 1,x
        stab ARGM+1
        tab
        oraa #$80
        staa ARGM
        ldaa 0,x
        staa ARGE
        beq .zero
        rolb
        ldab #0
        sbcb #0
        stab ARGS
        clr ARGX
        rts
.zero   clr ARGS
        clr ARGX
        rts

; packed number at X := FAC, rounded
fp_st   SUBROUTINE
        ldaa FACX
        bpl .r
        jsr fp_round
.r      ldaa FACE
        staa 0,x
        ldd FACM+2
        std 3,x
        ldab FACM+1
        stab 2,x
        ldaa FACS
        anda #$80
        ldab FACM
        andb #$7F
        aba
        staa 1,x
        rts

; ARG := FAC, rounded
fp_f2a  SUBROUTINE
        bsr fp_round
fp_f2aq ldd FACE
        std ARGE
        ldd FACE+2
        std ARGE+2
        ldd FACE+4
        std ARGE+4
        ldd FACE+6
        std ARGE+6
        rts

; FAC := ARG
fp_a2f  SUBROUTINE
        ldd ARGE
        std FACE
        ldd ARGE+2
        std FACE+2
        ldd ARGE+4
        std FACE+4
        ldd ARGE+6
        std FACE+6
        rts

; FAC <-> ARG
fp_swap SUBROUTINE
        ldd FACE
        ldx ARGE
        std ARGE
        stx FACE
        ldd FACE+2
        ldx ARGE+2
        std ARGE+2
        stx FACE+2
        ldd FACE+4
        ldx ARGE+4
        std ARGE+4
        stx FACE+4
        ldd FACE+6
        ldx ARGE+6
        std ARGE+6
        stx FACE+6
        rts

; FAC := 0, the mantissa cleared with it: a zero always packs to
; 00 00 00 00 00, whatever the FAC held before. A, B and X are kept.
fp_zero SUBROUTINE
        pshx
        ldx #0
        stx FACE                ; and FACM
        stx FACM+1
        stx FACM+3              ; and FACS
        stx FACX
        pulx
        rts

; FAC := 1 (keeps FACS)
fp_one  SUBROUTINE
        ldd #$8180
        std FACE
        clra
        clrb
        std FACM+1
        staa FACM+3
        staa FACX
        rts

; Rounds FACM with FACX (half away from zero); FACX := 0.
fp_round SUBROUTINE
        ldaa FACX
        bpl .done
        inc FACM+3
        bne .done
        inc FACM+2
        bne .done
        inc FACM+1
        bne .done
        inc FACM
        bne .done
        ldaa #$80
        staa FACM
        inc FACE
        bne .done
        jmp err_ov
.done   clr FACX
        rts

; Shifts the mantissa of the accumulator at X (FAC or ARG: offsets 1-4 and
; the extra byte at 6) right by B bits. Bits below the extra byte are lost.
fp_shrx SUBROUTINE
.bytes  cmpb #8
        blo .bits
        ldaa 4,x
        staa 6,x
        ldaa 3,x
        staa 4,x
        ldaa 2,x
        staa 3,x
        ldaa 1,x
        staa 2,x
        clr 1,x
        subb #8
        bra .bytes
.bits   tstb
        beq .done
.loop   lsr 1,x
        ror 2,x
        ror 3,x
        ror 4,x
        ror 6,x
        decb
        bne .loop
.done   rts

; Normalises FAC's 40-bit mantissa (FACM, FACX); zero or underflow give 0.
fp_norm SUBROUTINE
.bytes  ldaa FACM
        bne .bits
        ldd FACM+1
        bne .move
        ldaa FACM+3
        bne .move
        ldaa FACX
        beq .zero
.move   ldaa FACE
        suba #8
        bls .zero
        staa FACE
        ldd FACM+1
        std FACM
        ldaa FACM+3
        ldab FACX
        std FACM+2
        clr FACX
        bra .bytes
.bits   bmi .done
.loop   dec FACE
        beq .zero
        asl FACX
        rol FACM+3
        rol FACM+2
        rol FACM+1
        rol FACM
        bpl .loop
.done   rts
.zero   jmp fp_zero

; ---------------------------------------------------------------------------
; Arithmetic

; FAC := ARG - FAC
fp_sub  SUBROUTINE
        com FACS
; FAC := ARG + FAC
fp_add  SUBROUTINE
        ldaa ARGE
        beq .done
        ldab FACE
        bne .both
        jsr fp_a2f
        bra .done
.both   cba
        bls .keep
        jsr fp_swap
        ldab FACE
        subb ARGE
        bra .align
.keep   subb ARGE
.align  cmpb #34
        bhs .done
        ldx #ARGE
        jsr fp_shrx
        ldaa FACS
        eora ARGS
        bmi .diff
        ldaa FACX
        adda ARGX
        staa FACX
        ldd FACM+2
        adcb ARGM+3
        adca ARGM+2
        std FACM+2
        ldd FACM
        adcb ARGM+1
        adca ARGM
        std FACM
        bcc .done
        ror FACM
        ror FACM+1
        ror FACM+2
        ror FACM+3
        ror FACX
        inc FACE
        bne .done
        jmp err_ov
.done   jmp fp_round
.diff   ldaa FACX
        suba ARGX
        staa FACX
        ldd FACM+2
        sbcb ARGM+3
        sbca ARGM+2
        std FACM+2
        ldd FACM
        sbcb ARGM+1
        sbca ARGM
        std FACM
        bcc .norm
        com FACS
        clra
        suba FACX
        staa FACX
        ldd #0
        sbcb FACM+3
        sbca FACM+2
        std FACM+2
        ldd #0
        sbcb FACM+1
        sbca FACM
        std FACM
.norm   jsr fp_norm
        jmp fp_round

; One partial product of the multiply: ARGM+{1} * FACM+{2} added at
; FPPR+{3}, carry into the byte above.
        MAC FPMULT
        ldaa ARGM+{1}
        ldab FACM+{2}
        mul
        addd FPPR+{3}
        std FPPR+{3}
        bcc *+5
        inc FPPR+{3}-1
        ENDM

; FAC := ARG * FAC
fp_mul  SUBROUTINE
        bsr fp_mulc
        jmp fp_round

; The same, leaving 40 bits (FACM, FACX) unrounded. FAC and ARG may come
; with 40 bits too (FACX and ARGX are taken in).
fp_mulc SUBROUTINE
        ldaa FACE
        beq .zero
        ldaa ARGE
        bne .go
.zero   jmp fp_zero
.go     ldaa FACS
        eora ARGS
        staa FACS
        clra
        clrb
        std FPPR
        std FPPR+2
        ; bytes i+j = 4 (the lowest kept; i+j = 5, 6 only feed the guard bits)
        ldaa ARGM+1
        ldab FACM+3
        mul
        std FPPR+4
        FPMULT 2,2,4
        FPMULT 3,1,4
        FPMULT 0,3,3
        FPMULT 1,2,3
        FPMULT 2,1,3
        FPMULT 3,0,3
        FPMULT 0,2,2
        FPMULT 1,1,2
        FPMULT 2,0,2
        FPMULT 0,1,1
        FPMULT 1,0,1
        ldaa ARGM
        ldab FACM
        mul
        addd FPPR
        std FPPR
        ; FAC's extra byte, when it has one (a 40-bit operand from fp_mulc)
        ldab FACX
        beq .argx
        ldaa ARGM
        mul
        addd FPPR+4
        std FPPR+4
        bcc .argx
        ldx FPPR+2
        inx
        stx FPPR+2
        bne .argx
        ldx FPPR
        inx
        stx FPPR
        ; and ARG's
.argx   ldab ARGX
        beq .exp
        ldaa FACM
        mul
        addd FPPR+4
        std FPPR+4
        bcc .exp
        ldx FPPR+2
        inx
        stx FPPR+2
        bne .exp
        ldx FPPR
        inx
        stx FPPR
.exp    ; exponent
        clra
        ldab FACE
        addb ARGE
        adca #0
        subd #$80
        tst FPPR
        bmi .normd
        asl FPPR+5
        rol FPPR+4
        rol FPPR+3
        rol FPPR+2
        rol FPPR+1
        rol FPPR
        subd #1
.normd  tsta
        bne .range
        tstb
        beq .under
        stab FACE
        ldd FPPR
        std FACM
        ldd FPPR+2
        std FACM+2
        ldaa FPPR+4
        staa FACX
        rts
.range  bmi .under
        jmp err_ov
.under  jmp fp_zero

; FAC := ARG / FAC. A divisor that is a power of two only moves the
; exponent. Otherwise the rounding looks at one bit below the mantissa
; only, so the quotient stops there: its first byte gets one bit
; (FPDM = $81) and the 33 bits are moved into place at the end.
fp_div  SUBROUTINE
        IFCONST BASIC8K
        bsr fp_divc             ; (the 8K BASIC: no room for the quick ways)
        jmp fp_round
        ELSE
        ldaa FACE
        beq .long               ; (the division reports it)
        ldd FACM
        subd #$8000
        bne .long
        ldd FACM+2
        bne .long
        ldaa ARGE
        beq .long
        clra                    ; exponent = ARGE - FACE + 129
        ldab ARGE
        addd #129
        subb FACE
        sbca #0
        tsta
        bne .long               ; out of range: as the division says
        tstb
        beq .long
        stab FACE
        ldaa FACS
        eora ARGS
        staa FACS
        ldd ARGM
        std FACM
        ldd ARGM+2
        std FACM+2
        clr FACX
        rts
.long   ldaa #$81
        staa FPDM
        bsr fp_divb
        clr FPDM
        jmp fp_round
        ENDIF

; The same, leaving 40 bits unrounded. Restoring division, one quotient bit
; per pass; the remainder lives in ARGM (high word also in D).
fp_divc SUBROUTINE
        clr FPDM
fp_divb
        ldaa FACE
        bne .nz
        clr FPDM
        jmp err_dz
.nz     ldaa ARGE
        bne .go
        jmp fp_zero
.go     ldaa FACS
        eora ARGS
        staa FACS
        ; is the dividend's mantissa below the divisor's?
        ldd ARGM
        subd FACM
        bne .cmp
        ldd ARGM+2
        subd FACM+2
.cmp    ldaa #0
        rola
        staa FPDQ
        ; exponent = ARGE - FACE + 129 - (1 when below)
        clra
        ldab ARGE
        addd #129
        subb FACE
        sbca #0
        subb FPDQ
        sbca #0
        tsta
        bne .range
        tstb
        bne .expok
.zero   jmp fp_zero
.range  bmi .zero
        clr FPDM
        jmp err_ov
.expok  stab FACE
        IFNCONST BASIC8K
        ; One quotient byte at a time. R (ARGM) < V (FACM): the byte is
        ; R*256 / V, first guessed from R's top two bytes and 1/v0 (fp_rec),
        ; then put right by adding or taking V from R*256 - guess*V (FPPR,
        ; 5 bytes, signed). Cells: ARGS below, ARGE bytes made, ARGX bytes
        ; wanted, FACX the byte being made.
        ldab FPDQ
        stab ARGS
        bne .bel
        ldd ARGM+2              ; not below: the quotient starts with a 1
        subd FACM+2             ; and R = A - V
        std ARGM+2
        ldd ARGM
        sbcb FACM+1
        sbca FACM
        std ARGM
        ldab #5
        tst FPDM
        beq .nb5
        decb                    ; fp_div: 1 and 32 bits are enough
.nb5    bra .start
.bel    ldab #5
.start  stab ARGX
        clr ARGE
.byte   ldab FACM               ; the guess: t1 + hi(t0 + t1*r0 + hi(t0*r0))
        subb #128
        ldx #fp_rec
        abx
        ldaa ARGM+1
        ldab 0,x
        mul
        staa FPPR
        ldaa ARGM
        ldab 0,x
        mul
        addb FPPR
        adca #0
        addb ARGM+1
        adca #0
        adda ARGM
        bcc .g
        ldaa #255
.g      staa FACX
        ldab FACM+3             ; FPPR := guess * V
        mul
        std FPPR+3
        ldaa FACX
        ldab FACM+1
        mul
        std FPPR+1
        ldaa FACX
        ldab FACM+2
        mul
        addd FPPR+2
        std FPPR+2
        bcc .m1
        inc FPPR+1
.m1     ldaa FACX
        ldab FACM
        mul
        addb FPPR+1
        adca #0
        std FPPR
        clra                    ; FPPR := R*256 - FPPR
        suba FPPR+4
        staa FPPR+4
        ldaa ARGM+3
        sbca FPPR+3
        staa FPPR+3
        ldaa ARGM+2
        sbca FPPR+2
        staa FPPR+2
        ldaa ARGM+1
        sbca FPPR+1
        staa FPPR+1
        ldaa ARGM
        sbca FPPR
        staa FPPR
.fix    tst FPPR
        bmi .add                ; the guess was too large
        bne .sub
        ldd FPPR+1
        subd FACM
        bne .cp
        ldd FPPR+3
        subd FACM+2
.cp     bcs .ok
.sub    ldd FPPR+3              ; too small: take V once more
        subd FACM+2
        std FPPR+3
        ldd FPPR+1
        sbcb FACM+1
        sbca FACM
        std FPPR+1
        ldaa FPPR
        sbca #0
        staa FPPR
        inc FACX
        bra .fix
.add    ldd FPPR+3
        addd FACM+2
        std FPPR+3
        ldd FPPR+1
        adcb FACM+1
        adca FACM
        std FPPR+1
        ldaa FPPR
        adca #0
        staa FPPR
        dec FACX
        bra .fix
.ok     ldd FPPR+1              ; the new R
        std ARGM
        ldd FPPR+3
        std ARGM+2
        ldab ARGE
        ldx #FPQ
        abx
        ldaa FACX
        staa 0,x
        incb
        stab ARGE
        cmpb ARGX
        beq .made
        jmp .byte
.made   tst ARGS
        beq .one
        ldd FPQ                 ; below: the bytes are the mantissa
        std FACM
        ldd FPQ+2
        std FACM+2
        ldaa FPQ+4
        staa FACX
        rts
.one    sec                     ; a 1 in front: all one bit to the right
        ldd FPQ
        rora
        rorb
        std FACM
        ldd FPQ+2
        rora
        rorb
        std FACM+2
        ldaa FPQ+4              ; (only its top bit counts for fp_div)
        rora
        staa FACX
        rts
        ELSE
        ldx #FPQ
        stx FPDP
        ldab FPDQ
        ldaa FPDM               ; the first byte's marker bit: 8 bits or 1
        eora #1
        staa FPDQ
        tstb
        bne .below
        ldd ARGM
        bra .loop
.below  asl ARGM+3
        rol ARGM+2
        ldd ARGM
        rolb
        rola
        bra .force
.loop   std ARGM
        ldd ARGM+2
        subd FACM+2
        std FPDT
        ldd ARGM
        sbcb FACM+1
        sbca FACM
        bcc .take
        ldd ARGM
        bra .bit
.force  std ARGM
        ldd ARGM+2
        subd FACM+2
        std FPDT
        ldd ARGM
        sbcb FACM+1
        sbca FACM
.take   ldx FPDT
        stx ARGM+2
        clc
.bit    rol FPDQ
        bcs .byte
.shift  asl ARGM+3
        rol ARGM+2
        rolb
        rola
        bcc .loop
        bra .force
.byte   std ARGM
        ldaa FPDQ
        coma
        ldx FPDP
        staa 0,x
        inx
        stx FPDP
        cpx #FPQ+5
        beq .done
        ldaa #1
        staa FPDQ
        ldd ARGM
        bra .shift
.done   ldd FPQ
        std FACM
        ldd FPQ+2
        std FACM+2
        ldaa FPQ+4
        staa FACX
        rts

        ENDIF

        IFNCONST BASIC8K
; 65535 / v - 256 for the top mantissa byte v = 128 .. 255 (fp_divb).
fp_rec
        dc.b 255,252,248,244,240,236,233,229,225,222,218,215,212,208,205,202
        dc.b 199,195,192,189,186,183,180,178,175,172,169,166,164,161,158,156
        dc.b 153,151,148,146,143,141,138,136,134,131,129,127,125,122,120,118
        dc.b 116,114,112,110,108,106,104,102,100,98,96,94,92,90,88,87
        dc.b 85,83,81,80,78,76,74,73,71,70,68,66,65,63,62,60
        dc.b 59,57,56,54,53,51,50,48,47,46,44,43,41,40,39,37
        dc.b 36,35,33,32,31,30,28,27,26,25,24,22,21,20,19,18
        dc.b 17,15,14,13,12,11,10,9,8,7,6,5,4,3,2,1
        ENDIF

; Compares ARG with FAC: B := $FF (ARG < FAC), 0 (equal, Z set) or 1.
fp_cmp  SUBROUTINE
        ldaa ARGE
        bne .an
        ldaa FACE
        beq .eq
        ldab FACS
        bmi .gt
.lt     ldab #$FF
        rts
.gt     ldab #1
        rts
.eq     clrb
        rts
.an     ldab FACE
        bne .both
        ldab ARGS
        bmi .lt
        bra .gt
.both   ldab ARGS
        cmpb FACS
        beq .same
        tstb
        bmi .lt
        bra .gt
.same   cmpa FACE
        bne .mag
        ldd ARGM
        subd FACM
        bne .mag
        ldd ARGM+2
        subd FACM+2
        beq .eq
.mag    ldab #1
        bcc .m1
        ldab #$FF
.m1     ldaa ARGS
        bpl .r
        negb
.r      tstb
        rts

; FAC := -FAC, |FAC|, SGN(FAC)
fp_neg  SUBROUTINE
        ldaa FACE
        beq .r
        com FACS
.r      rts

fp_abs  SUBROUTINE
        clr FACS
        rts

fp_sgn  SUBROUTINE
        ldaa FACE
        beq .r
        jmp fp_one
.r      rts

; Clears the fraction bits of FAC (129 <= FACE <= 160). A := nonzero when
; some of them were set.
fp_chop SUBROUTINE
        clr FPT
        ldab #160
        subb FACE
        ldx #FACM+3
.bytes  cmpb #8
        blo .part
        ldaa 0,x
        oraa FPT
        staa FPT
        clr 0,x
        dex
        subb #8
        bra .bytes
.part   tstb
        beq .done
        ldaa #$FF
.mask   asla
        decb
        bne .mask
        tab
        comb
        andb 0,x
        orab FPT
        stab FPT
        anda 0,x
        staa 0,x
.done   ldaa FPT
        rts

; FAC := FAC truncated toward zero
fp_fix  SUBROUTINE
        clrb
        bra fp_intc
; FAC := the largest whole number <= FAC
fp_int
        ldab FACS
fp_intc
        clr FACX
        ldaa FACE
        cmpa #160
        bhs .done
        cmpa #129
        bhs .part
        tsta
        beq .done
        tstb
        bpl .zero
        jmp fp_one
.zero   jmp fp_zero
.done   rts
.part   pshb
        bsr fp_chop
        pulb
        tstb
        bpl .done
        tsta
        beq .done
        ldd #$8180
        std ARGE
        clra
        clrb
        std ARGM+1
        staa ARGM+3
        staa ARGX
        ldaa #$FF
        staa ARGS
        jmp fp_add

; ---------------------------------------------------------------------------
; Whole numbers in and out

; FAC := B (0..255)
fp_u8   SUBROUTINE
        clra
; FAC := D (0..65535)
fp_u16
        clr FACS
        bra fp_n16
; FAC := D (-32768..32767)
fp_i16
        clr FACS
        tsta
        bpl fp_n16
        com FACS
        coma
        comb
        addd #1
; FAC := D as a magnitude, FACS already set
fp_n16
        ldx #0
        stx FACM+2
        stx FACX
        ldx #$9000
        tsta
        bne .high
        tstb
        beq .zero
        tba
        clrb
        ldx #$8800
.high   stx FACE
        tsta
        bmi .done
.loop   dec FACE
        asld
        bpl .loop
.done   std FACM
        rts
.zero   jmp fp_zero

; D := FAC truncated toward zero: -32768..32767 (fp_to16) or
; -65535..65535 with negatives wrapped (fp_tou16); else err_fc.
fp_tou16 SUBROUTINE
        ldab #1
        bra fp_toi
fp_to16
        clrb
fp_toi
        stab FPT
        ldaa FACE
        cmpa #129
        bhs .big
        clra
        clrb
        rts
.big    cmpa #145
        bhs .fc
        ldab #144
        subb FACE
        cmpb #8
        blo .word
        subb #8
        stab FPT+1
        ldab FACM
        clra
        bra .shift
.word   stab FPT+1
        ldd FACM
.shift  tst FPT+1
        beq .mag
.loop   lsrd
        dec FPT+1
        bne .loop
.mag    tst FACS
        bmi .neg
        tst FPT
        bne .r
        tsta
        bmi .fc
.r      rts
.neg    tst FPT
        bne .ng
        cmpa #$80
        blo .ng
        bne .fc
        tstb
        bne .fc
.ng     coma
        comb
        addd #1
        rts
.fc     jmp err_fc

; FACM, FACX (a 40-bit whole number) := itself * 10 + PDIG
fp_m10  SUBROUTINE
        ldaa FACX
        ldab #10
        mul
        addb PDIG
        adca #0
        stab FACX
        staa FPT
        ldaa FACM+3
        ldab #10
        mul
        addb FPT
        adca #0
        stab FACM+3
        staa FPT
        ldaa FACM+2
        ldab #10
        mul
        addb FPT
        adca #0
        stab FACM+2
        staa FPT
        ldaa FACM+1
        ldab #10
        mul
        addb FPT
        adca #0
        stab FACM+1
        staa FPT
        ldaa FACM
        ldab #10
        mul
        addb FPT
        stab FACM
        rts

; FAC := FAC * 10^B (B signed), FAC being 40 bits; the result is left at 40
; bits unrounded.
fp_scale10 SUBROUTINE
        tstb
        beq .done
        bmi .down
.up     cmpb #13
        bls .upl
        subb #13
        stab FPSC
        ldx #fp_tens+12*5
        jsr fp_lda
        jsr fp_mulc
        ldab FPSC
        bra .up
.upl    bsr .entry
        jsr fp_lda
        jmp fp_mulc
.down   negb
        ; beyond 10^-13: divide by the exact 10^r first, then multiply by
        ; 10^-13 (held to 40 bits) as often as needed
        clr FPSC
.dn     cmpb #13
        bls .dnl
        subb #13
        inc FPSC
        bra .dn
.dnl    pshb
        jsr fp_f2a
        pulb
        bsr .entry
        jsr fp_ld
        jsr fp_divc
.small  tst FPSC
        beq .done
        dec FPSC
        ldx #fp_m13
        jsr fp_lda
        ldaa 5,x
        staa ARGX
        jsr fp_mulc
        bra .small
.done   rts
; X := the table entry for 10^B (1..13)
.entry  decb
        ldaa #5
        mul
        addd #fp_tens
        std FPT
        ldx FPT
        rts

; 10^-13 to 40 bits: packed, then the extra byte
fp_m13  dc.b $55,$61,$2E,$13,$42,$4C

; 10^1 .. 10^13, packed, all exact
fp_tens dc.b $84,$20,$00,$00,$00
        dc.b $87,$48,$00,$00,$00
        dc.b $8A,$7A,$00,$00,$00
        dc.b $8E,$1C,$40,$00,$00
        dc.b $91,$43,$50,$00,$00
        dc.b $94,$74,$24,$00,$00
        dc.b $98,$18,$96,$80,$00
        dc.b $9B,$3E,$BC,$20,$00
        dc.b $9E,$6E,$6B,$28,$00
        dc.b $A2,$15,$02,$F9,$00
        dc.b $A5,$3A,$43,$B7,$40
        dc.b $A8,$68,$D4,$A5,$10
        dc.b $AC,$11,$84,$E7,$2A

; ---------------------------------------------------------------------------
; Text to number

; FAC := the number at X (digits, '.', E[+|-]digits); X := past it.
; Spaces before a digit are passed over.
fp_parse SUBROUTINE
        ; whole numbers below 6400 stay in D
        clra
        clrb
.fast   std FPT
        ldab 0,x
        subb #$30
        cmpb #10
        bcs .fd
        bsr fp_dig              ; spaces, then a digit?
        bcc .fend
.fd     inx
        ldaa FPT
        cmpa #$19
        bhs .big
        stab FPT+2
        ldd FPT
        asld
        asld
        addd FPT
        asld
        addb FPT+2
        adca #0
        bra .fast
.big    dex
        bra .gen
; B := the character at X - '0'; C set when it is a digit. Spaces before a
; digit are passed over (X on the digit); otherwise X stays. A is kept.
fp_dig  ldab 0,x
        subb #$30
        cmpb #10
        bcs .dgr                ; a digit
        cmpb #$20-$30
        beq .dgs
        clc
.dgr    rts
.dgs    pshx                    ; spaces: a digit after them?
.dg1    inx
        ldab 0,x
        cmpb #$20
        beq .dg1
        subb #$30
        cmpb #10
        bcc .dgn
        ins
        ins
        rts
.dgn    pulx                    ; no: X back on the first space
        ldab #$20-$30
        rts
.fend   ldaa 0,x
        cmpa #$2E
        beq .gen
        jsr .isexp
        beq .gen
        pshx
        ldd FPT
        jsr fp_u16
        pulx
        rts
        ; general case: FACM collects up to 10 digits
.gen    ldd FPT
        staa FACM+3
        stab FACX
        clra
        clrb
        std FACM
        staa FACM+2
        std PDEXP
        std PESIGN
        staa PROUND
.dig    bsr fp_dig
        bcc .nodig
        inx
        stab PDIG
        ldd FACM
        subd #$1999
        bcs .add
        bne .full
        ldd FACM+2
        subd #$9999
        bcs .add
        ; eleven digits or more are kept; the first one dropped rounds them
.full   ldaa PROUND
        bne .drop
        inc PROUND
        ldaa PDIG
        cmpa #5
        blo .drop
        inc FACX
        bne .drop
        inc FACM+3
        bne .drop
        inc FACM+2
        bne .drop
        inc FACM+1
.drop   ldaa PPOINT
        bne .dig
        ldaa PDEXP
        cmpa #100
        bge .dig
        inca
        staa PDEXP
        bra .dig
.add    jsr fp_m10
        ldaa PPOINT
        beq .dig
        ldaa PDEXP
        cmpa #-100
        ble .dig
        deca
        staa PDEXP
        bra .dig
.nodig  cmpb #$2E-$30
        bne .noexp
        ldaa PPOINT
        bne .end
        inc PPOINT
        inx
        bra .dig
.noexp  ldaa 0,x
        bsr .isexp
        bne .end
        inx
        ldaa 0,x
        cmpa #$2B
        beq .esign
        cmpa #$2D
        bne .edig
        com PESIGN
.esign  inx
.edig   jsr fp_dig
        bcc .end
        inx
        tba
        ldab PEXP
        cmpb #20
        bhs .edig
        aslb
        stab PDIG
        aslb
        aslb
        addb PDIG
        aba
        staa PEXP
        bra .edig
        ; X is past the number; the scale is PDEXP +/- PEXP
.end    pshx
        ldab PEXP
        clra
        tst PESIGN
        beq .epos
        comb
        coma
        addd #1
.epos   std FPT
        ldab PDEXP
        clra
        tstb
        bpl .dpos
        coma
.dpos   addd FPT
        ; clamp to -120..120: beyond, the result under- or overflows anyway
        tsta
        bmi .eneg
        bne .ehi
        cmpb #120
        bls .scale
.ehi    ldab #120
        bra .scale
.eneg   cmpa #$FF
        bne .elo
        cmpb #-120
        bhs .scale
.elo    ldab #-120
.scale  pshb
        clr FACS
        ldaa #168
        staa FACE
        jsr fp_norm
        pulb
        jsr fp_scale10
        jsr fp_round
        pulx
        rts
; Z set when A is an exponent's E (E, e, or e as typed: 0xC5). Its digits
; may be missing: 1E, 2E+ and 3E- read as 1, 2 and 3.
.isexp  cmpa #$45
        beq .ise
        cmpa #$65
        beq .ise
        cmpa #$C5
.ise    rts

; ---------------------------------------------------------------------------
; Number to text

; FPBUF := FAC as text; X := FPBUF, B := its length. FAC and ARG are lost.
fp_fmt  SUBROUTINE
        ldaa #$20
        ldab FACS
        bpl .sign
        ldaa #$2D
.sign   staa FPBUF
        clr FACS
        ldaa FACE
        bne .nz
        ldd #$3000
        std FPBUF+1
        ldx #FPBUF
        ldab #2
        rts
        ; whole numbers below 10^9 are printed as they are
.nz     cmpa #129
        blo .gen
        cmpa #160
        bhi .gen
        jsr fp_f2aq
        jsr fp_chop
        tsta
        bne .back
        ldab #160
        subb FACE
        ldx #FACE
        jsr fp_shrx
        ldd FACM
        subd #$3B9A
        bne .cmp
        ldd FACM+2
        subd #$CA00
.cmp    bcc .back
        ldaa #8
        staa FPK
        bra .digits
.back   jsr fp_a2f
        ; the decimal exponent k0 = floor((FACE - 129) * log10(2)), from
        ; log10(2) ~ $4D10 / 65536, one less for negative values
.gen    ldaa FACE
        suba #129
        staa FPK
        bpl .kpos
        nega
.kpos   psha
        ldab #$10
        mul
        staa FPT
        pula
        ldab #$4D
        mul
        addb FPT
        adca #0
        tst FPK
        bpl .kset
        coma
.kset   staa FPK
        ; bring the value to 10^8 .. 4.29*10^9
        ldab #8
        subb FPK
        jsr fp_scale10
        ldab #160
        subb FACE
        ldx #FACE
        jsr fp_shrx
        ; ten digits of the whole part at FPBUF+6, a zero before them
.digits ldaa FACX
        staa FPR
        jsr fp_digits
        ldx #FPBUF+6
.first  ldaa 0,x
        cmpa #$30
        bne .found
        inx
        cpx #FPBUF+15
        bne .first
        ; nine digits are kept; with ten, the tenth rounds
.found  cpx #FPBUF+6
        bne .nine
        ldx #FPBUF+14
        ldaa FPBUF+15
        cmpa #$35
        bhs .rnd
        bra .clear
.nine   ldab #8
        abx
        cpx #FPBUF+16
        blo .rnine
        ldx #FPBUF+15
.rnine  ldaa FPR
        bpl .clear
.rnd    stx FPRP
.inc    ldaa 0,x
        inca
        cmpa #$3A
        bne .incd
        ldaa #$30
        staa 0,x
        dex
        bra .inc
.incd   staa 0,x
        ldx FPRP
        ; digits after the last kept one are dropped
.clear  stx FPRP
        ldaa #$30
.clr    inx
        cpx #FPBUF+16
        beq .lead
        staa 0,x
        bra .clr
        ; first digit after rounding; k = k0 + 1 - its position
.lead   ldx #FPBUF+5
.lead1  ldaa 0,x
        cmpa #$30
        bne .lead2
        inx
        bra .lead1
.lead2  stx FPRP
        ldaa FPK
        adda #FPBUF+7
        suba FPRP+1
        staa FPK
        ; count the digits up to the last nonzero one
        ldx #FPBUF+15
.last   ldaa 0,x
        cmpa #$30
        bne .lastd
        dex
        bra .last
.lastd  stx FPL
        ldab FPL+1
        subb FPRP+1
        incb
        stab FPN
        ; write the text
        ldx #FPBUF+1
        ldaa FPK
        cmpa #9
        bge .expo
        cmpa #-2
        blt .expo
        tsta
        bpl .fixed
        ; .0ddd: k is -1 or -2
        ldab #$2E
        stab 0,x
        inx
        cmpa #-2
        bne .frac
        ldab #$30
        stab 0,x
        inx
.frac   bsr .rest
        bra .end
        ; ddd.ddd: k+1 digits before the point, zeros when short
.fixed  inca
        staa FPK
.whole  ldaa FPN
        beq .zpad
        bsr .get
        dec FPN
        bra .wnext
.zpad   ldaa #$30
.wnext  staa 0,x
        inx
        dec FPK
        bne .whole
        ldaa FPN
        beq .end
        ldaa #$2E
        staa 0,x
        inx
        bsr .rest
        bra .end
        ; d.dddE+kk
.expo   bsr .get
        staa 0,x
        inx
        dec FPN
        beq .eletter
        ldaa #$2E
        staa 0,x
        inx
        bsr .rest
.eletter ldaa #$45
        staa 0,x
        ldab #$2B
        ldaa FPK
        bpl .epos
        nega
        ldab #$2D
.epos   stab 1,x
        ldab #$2F
.tens   incb
        suba #10
        bcc .tens
        adda #$3A
        stab 2,x
        staa 3,x
        inx
        inx
        inx
        inx
.end    clr 0,x
        stx FPT
        ldab FPT+1
        subb #FPBUF
        ldx #FPBUF
        rts
; A := the next digit (read pointer FPRP)
.get    pshx
        ldx FPRP
        ldaa 0,x
        inx
        stx FPRP
        pulx
        rts
; writes the FPN digits left at X
.rest   ldaa FPN
        beq .rdone
        bsr .get
        staa 0,x
        inx
        dec FPN
        bra .rest
.rdone  rts

; FPBUF+5 := '0', FPBUF+6..15 := the ten digits of the whole number FACM
fp_digits SUBROUTINE
        ldaa #$30
        staa FPBUF+5
        ldx #FPBUF+6
        stx FPWP
        ldx #fp_pow10
.next   ldaa #$30
        staa FPN
        ; a quick look at the high words settles most leading zeros
        ldd FACM
        subd 0,x
        bcs .put
.sub    ldd FACM+2
        subd 2,x
        std FACM+2
        ldd FACM
        sbcb 1,x
        sbca 0,x
        std FACM
        bcs .back
        inc FPN
        bra .sub
.back   ldd FACM+2
        addd 2,x
        std FACM+2
        ldd FACM
        adcb 1,x
        adca 0,x
        std FACM
.put    ldaa FPN
        pshx
        ldx FPWP
        staa 0,x
        inx
        stx FPWP
        pulx
        inx
        inx
        inx
        inx
        cpx #fp_pow10+36
        bne .next
        ldaa FACM+3
        adda #$30
        staa FPBUF+15
        rts

; 10^9 .. 10^1 as 32-bit whole numbers
fp_pow10 dc.b $3B,$9A,$CA,$00, $05,$F5,$E1,$00, $00,$98,$96,$80
        dc.b $00,$0F,$42,$40, $00,$01,$86,$A0, $00,$00,$27,$10
        dc.b $00,$00,$03,$E8, $00,$00,$00,$64, $00,$00,$00,$0A

