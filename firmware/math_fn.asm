; Functions of the floating-point package: SQR, ^, EXP, LOG, SIN, COS, TAN,
; ATN and RND. Placed right after math.asm by the layout files.
;
; The polynomials were fitted for this package (near-minimax on the reduced
; ranges, coefficients rounded to the format); see math.md.

FT1     equ FPBUF       ; packed temporaries (FPBUF is free outside fp_fmt)
FT2     equ FPBUF+5
FT3     equ FPBUF+10
FPN2    equ $56         ; a 16-bit count (fp_exp, fp_pow)
FPCNT   equ $58         ; terms left (fp_poly)
FPQD    equ FPBUF+15    ; quadrant, flags, binary exponent
FPPP    equ $5A         ; coefficient pointer (fp_poly)

        IFNCONST BASIC8K        ; the 8K BASIC has no EXP, LOG, SIN, COS, TAN, ATN
; FAC := P(FAC). X: the degree n, then the n+1 packed coefficients, the
; highest first. Uses FT1.
fp_poly SUBROUTINE
        stx FPPP
        ldx #FT1
        jsr fp_st
        ldx FPPP
        ldab 0,x
        stab FPCNT
        inx
        jsr fp_ld
        ldx FPPP
        inx
.loop   ldab #5
        abx
        stx FPPP
        ldx #FT1
        jsr fp_lda
        jsr fp_mul
        ldx FPPP
        jsr fp_lda
        jsr fp_add
        ldx FPPP
        dec FPCNT
        bne .loop
        rts

; FAC := FAC * P(FAC^2), table at X as for fp_poly. Uses FT1, FT2.
fp_polyo SUBROUTINE
        stx FPPP
        ldx #FT2
        jsr fp_st
        jsr fp_f2a
        jsr fp_mul
        ldx FPPP
        jsr fp_poly
        ldx #FT2
        jsr fp_lda
        jmp fp_mul

        ENDIF

        IFNCONST BASIC8K        ; the 8K BASIC has the short SQR below
; ---------------------------------------------------------------------------
; SQR: the root of the mantissa bit by bit, 33 bits, the last one rounding;
; exact for perfect squares. REM is the remainder, R4 = 4 * root + 1, both
; 40 bits; the radicand's bits come out of FACM:FACX two at a time.

SQREM   equ FPBUF
SQR4    equ FPBUF+5
SQT     equ $50         ; 3 bytes
SQN     equ $53

fp_sqr  SUBROUTINE
        ldaa FACE
        beq .r
        ldab FACS
        bpl .pos
        jmp err_fc
.r      rts
.pos    clr FACX
        anda #1
        beq .even
        ; an odd power of two: the radicand is half the mantissa
        lsr FACM
        ror FACM+1
        ror FACM+2
        ror FACM+3
        ror FACX
.even   ldaa FACE
        lsra
        adca #64
        staa FACE
        ldx #0
        stx SQREM
        stx SQREM+2
        stx SQR4
        stx SQR4+2
        clr SQREM+4
        ldaa #1
        staa SQR4+4
        ldaa #33
        staa SQN
.loop   ldab #2
.two    asl FACX
        rol FACM+3
        rol FACM+2
        rol FACM+1
        rol FACM
        rol SQREM+4
        rol SQREM+3
        rol SQREM+2
        rol SQREM+1
        rol SQREM
        decb
        bne .two
        ldd SQREM+3
        subd SQR4+3
        std SQT
        ldaa SQREM+2
        sbca SQR4+2
        staa SQT+2
        ldd SQREM
        sbcb SQR4+1
        sbca SQR4
        bcs .zero
        std SQREM
        ldaa SQT+2
        staa SQREM+2
        ldd SQT
        std SQREM+3
.zero   ; C is the complement of the new root bit
        ldaa #$07
        bcc .one
        ldaa #$03
.one    asl SQR4+4
        rol SQR4+3
        rol SQR4+2
        rol SQR4+1
        rol SQR4
        eora SQR4+4
        staa SQR4+4
        dec SQN
        bne .loop
        ; root = R4 >> 2; mantissa = root >> 1, the bit below rounds
        ldaa SQR4+4
        anda #$04
        asla
        asla
        asla
        asla
        asla
        staa FACX
        ldab #3
.shift  lsr SQR4
        ror SQR4+1
        ror SQR4+2
        ror SQR4+3
        ror SQR4+4
        decb
        bne .shift
        ldd SQR4+1
        std FACM
        ldd SQR4+3
        std FACM+2
        jmp fp_round

        ELSE
; ---------------------------------------------------------------------------
; SQR, short (8K): six Newton steps g := (g + x / g) / 2 from g = x with its
; exponent halved, which is within a factor of 2 of the root; the error
; then falls 0.25, 0.03, 5E-4, 1E-7, 5E-15: the last steps only settle the
; rounding. Not always the correctly rounded root of the 14K SQR.
; FT1 holds x, FT2 the guess; the step count waits on the stack.

fp_sqr  SUBROUTINE
        ldaa FACE
        beq .e                  ; SQR(0) = 0
        tst FACS
        bmi .fc
        ldx #FT1
        jsr fp_st
        ldaa FACE               ; (e + 128) / 2: half the binary exponent
        adda #128
        rora
        staa FACE
        ldab #6
        pshb
.step   ldx #FT2
        jsr fp_st
        ldx #FT1
        jsr fp_lda
        jsr fp_div              ; x / g
        ldx #FT2
        jsr fp_lda
        jsr fp_add              ; g + x / g
        dec FACE                ; / 2
        tsx
        dec 0,x
        bne .step
        ins
.e      rts
.fc     jmp err_fc
        ENDIF

        IFNCONST BASIC8K
; ---------------------------------------------------------------------------
; EXP: x = n * ln 2 + r, |r| <= ln 2 / 2; e^r from a polynomial, then n
; added to the exponent. ln 2 is taken in two parts so that n * the first
; is exact.

fp_exp  SUBROUTINE
        ldaa FACE
        cmpa #$88
        blo .go
        ldaa FACS
        bmi .zero
.ov     jmp err_ov
.zero   jmp fp_zero
.go     ldx #FT2
        jsr fp_st
        ldx #fp_klog2e
        jsr fp_lda
        jsr fp_mul
        ldx #fp_khalf
        jsr fp_lda
        jsr fp_add
        jsr fp_int
        jsr fp_to16
        std FPN2
        jsr fp_i16
        ldx #fp_kln2a
        jsr fp_lda
        jsr fp_mul
        ldx #FT2
        jsr fp_lda
        jsr fp_sub
        ldx #FT2
        jsr fp_st
        ldd FPN2
        jsr fp_i16
        ldx #fp_kln2b
        jsr fp_lda
        jsr fp_mul
        ldx #FT2
        jsr fp_lda
        jsr fp_sub
        ldx #fp_cexp
        jsr fp_poly
        clra
        ldab FACE
        addd FPN2
        tsta
        bne .range
        tstb
        beq .zero
        stab FACE
        rts
.range  bmi .zero
        bra .ov

; ---------------------------------------------------------------------------
; LOG: x = m * 2^e with m in [1/sqrt 2, sqrt 2); log m = s * P(s^2) with
; s = (m - 1) / (m + 1); then e * ln 2 added.

fp_log  SUBROUTINE
        ldaa FACE
        beq .fc
        ldab FACS
        bpl .pos
.fc     jmp err_fc
.pos    suba #128
        ldab #128
        stab FACE
        psha
        ldd FACM
        subd #$B504
        bne .cmp
        ldd FACM+2
        subd #$F334
.cmp    pula
        bcc .mset
        inc FACE
        deca
.mset   staa FPQD
        ldx #FT2
        jsr fp_st
        ldx #fp_kone
        jsr fp_lda
        jsr fp_add
        ldx #FT1
        jsr fp_st
        ldx #FT2
        jsr fp_ld
        ldx #fp_kone
        jsr fp_lda
        jsr fp_sub
        jsr fp_neg
        jsr fp_f2a
        ldx #FT1
        jsr fp_ld
        jsr fp_div
        ldx #fp_clog
        jsr fp_polyo
        ldab FPQD
        beq .done
        ldx #FT2
        jsr fp_st
        ldab FPQD
        clra
        tstb
        bpl .epos
        coma
.epos   jsr fp_i16
        ldx #fp_kln2
        jsr fp_lda
        jsr fp_mul
        ldx #FT2
        jsr fp_lda
        jmp fp_add
.done   rts

; ---------------------------------------------------------------------------
; SIN, COS, TAN: x = k * pi/2 + r, |r| <= pi/4, with pi/2 in three parts
; (the first two of 16 bits, so that k * them is exact for |k| < 65536);
; then the sine or cosine polynomial by the quadrant k mod 4.

fp_cos  SUBROUTINE
        ldab #1
        bra fp_trig
fp_sin
        clrb
fp_trig
        bsr fp_reduce
        ldaa FPQD
        lsra
        bcs .cos
        ldx #fp_csin
        jsr fp_polyo
        bra .sign
.cos    jsr fp_f2a
        jsr fp_mul
        ldx #fp_ccos
        jsr fp_poly
.sign   ldaa FPQD
        anda #2
        beq .r
        jmp fp_neg
.r      rts

; FAC := r, FPQD := (k + B) mod 4. Uses FT1, FT2.
fp_reduce SUBROUTINE
        stab FPQD
        ldx #FT2
        jsr fp_st
        ldx #fp_k2pi
        jsr fp_lda
        jsr fp_mul
        ldx #fp_khalf
        jsr fp_lda
        jsr fp_add
        jsr fp_int
        ; k mod 4 from the low bits of the whole number k
        clra
        ldab FACE
        beq .quad
        cmpb #160
        bhi .quad
        jsr fp_f2aq
        ldab #160
        subb FACE
        ldx #ARGE
        jsr fp_shrx
        ldaa ARGM+3
        ldab FACS
        bpl .quad
        nega
.quad   adda FPQD
        anda #3
        staa FPQD
        ldx #FT1
        jsr fp_st
        ldx #fp_kpi2a
        jsr fp_lda
        jsr fp_mul
        ldx #FT2
        jsr fp_lda
        jsr fp_sub
        ldx #FT2
        jsr fp_st
        ldx #FT1
        jsr fp_ld
        ldx #fp_kpi2b
        jsr fp_lda
        jsr fp_mul
        ldx #FT2
        jsr fp_lda
        jsr fp_sub
        ldx #FT2
        jsr fp_st
        ldx #FT1
        jsr fp_ld
        ldx #fp_kpi2c
        jsr fp_lda
        jsr fp_mul
        ldx #FT2
        jsr fp_lda
        jmp fp_sub

; TAN = sine / cosine of the same r; in odd quadrants -cosine / sine.
fp_tan  SUBROUTINE
        clrb
        jsr fp_reduce
        ldx #FT3
        jsr fp_st
        jsr fp_f2a
        jsr fp_mul
        ldx #FT2
        jsr fp_st
        ldx #fp_csin
        jsr fp_poly
        ldx #FT3
        jsr fp_lda
        jsr fp_mul
        ldx #FT3
        jsr fp_st
        ldx #FT2
        jsr fp_ld
        ldx #fp_ccos
        jsr fp_poly
        ldaa FPQD
        lsra
        bcs .odd
        ldx #FT3
        jsr fp_lda
        jmp fp_div
.odd    jsr fp_f2a
        ldx #FT3
        jsr fp_ld
        jsr fp_div
        jmp fp_neg

; ---------------------------------------------------------------------------
; ATN: |x| > 1 uses pi/2 - ATN(1/x); above tan(pi/12), pi/6 +
; ATN((x * sqrt 3 - 1) / (x + sqrt 3)); then x * P(x^2).
; FPQD: bit 7 the sign, bit 1 inverted, bit 0 shifted.

fp_atn  SUBROUTINE
        ldaa FACS
        anda #$80
        staa FPQD
        clr FACS
        ldaa FACE
        cmpa #129
        blo .small
        bhi .inv
        ldd FACM
        subd #$8000
        bne .inv
        ldd FACM+2
        beq .small
.inv    ldx #fp_kone
        jsr fp_lda
        jsr fp_div
        ldaa FPQD
        oraa #2
        staa FPQD
.small  ldx #fp_ktan15
        jsr fp_lda
        jsr fp_cmp
        tstb
        bpl .poly
        ldx #FT3
        jsr fp_st
        ldx #fp_krt3
        jsr fp_lda
        jsr fp_mul
        ldx #fp_kone
        jsr fp_lda
        jsr fp_sub
        jsr fp_neg
        ldx #FT2
        jsr fp_st
        ldx #FT3
        jsr fp_ld
        ldx #fp_krt3
        jsr fp_lda
        jsr fp_add
        ldx #FT2
        jsr fp_lda
        jsr fp_div
        ldaa FPQD
        oraa #1
        staa FPQD
.poly   ldx #fp_catn
        jsr fp_polyo
        ldaa FPQD
        lsra
        bcc .noshift
        ldx #fp_kpi6
        jsr fp_lda
        jsr fp_add
.noshift ldaa FPQD
        anda #2
        beq .sign
        ldx #fp_kpi2
        jsr fp_lda
        jsr fp_sub
.sign   ldaa FPQD
        bpl .r
        jmp fp_neg
.r      rts

        ENDIF

; ---------------------------------------------------------------------------
; ARG ^ FAC. Whole exponents up to 65535 by repeated squaring (exact when
; the powers are), negative ones as 1 / ARG ^ -FAC; otherwise
; EXP(FAC * LOG(ARG)), which needs ARG > 0.

fp_pow  SUBROUTINE
        ldaa FACE
        bne .ynz
        ldx #fp_kone
        jmp fp_ld
.ynz    ldaa ARGE
        bne .xnz
        ldaa FACS
        bmi .dz
        jmp fp_zero
.dz     jmp err_dz
.xnz    jsr fp_swap
        ldx #FT2
        jsr fp_st
        jsr fp_swap
        ldx #FT3
        jsr fp_st
        ldaa FACE
        cmpa #129
        blo .real
        cmpa #144
        bhi .real
        jsr fp_chop
        tsta
        bne .realy
        ldaa FACS
        staa FPQD
        clr FACS
        jsr fp_tou16
        std FPN2
        ldx #fp_kone
        jsr fp_ld
        ldx #FT1
        jsr fp_st
.sq     ldd FPN2
        lsrd
        std FPN2
        bcc .skip
        ldx #FT1
        jsr fp_ld
        ldx #FT2
        jsr fp_lda
        jsr fp_mul
        ldx #FT1
        jsr fp_st
.skip   ldd FPN2
        beq .done
        ldx #FT2
        jsr fp_ld
        jsr fp_f2a
        jsr fp_mul
        ldx #FT2
        jsr fp_st
        bra .sq
.done   ldx #FT1
        jsr fp_ld
        ldaa FPQD
        bpl .r
        ldx #fp_kone
        jsr fp_lda
        jmp fp_div
.r      rts
.realy  ldx #FT3
        jsr fp_ld
.real   ldaa FT2+1
        IFCONST BASIC8K         ; 8K: whole exponents only
        jmp err_fc
        ELSE
        bpl .log
        jmp err_fc
.log    ldx #FT2
        jsr fp_ld
        jsr fp_log
        ldx #FT3
        jsr fp_lda
        jsr fp_mul
        jmp fp_exp
        ENDIF

; ---------------------------------------------------------------------------
; RND: a 32-bit linear congruential sequence, seed := seed * 1664525 +
; 1013904223, the number being seed / 2^32. x > 0: the next one; x = 0: the
; last one again; x < 0: the seed is made from x first.

fp_rnd  SUBROUTINE
        ldaa FACE
        beq .last
        ldab FACS
        bpl .next
        ldd FACM
        eora FACE
        std FPSEED
        ldd FACM+2
        eorb FACE
        std FPSEED+2
.next   ; the product's low 32 bits, a = $0019660D
        clra
        clrb
        std FPT
        ldaa FPSEED+3
        ldab #$0D
        mul
        std FPT+2
        ldaa FPSEED+2
        ldab #$0D
        mul
        addd FPT+1
        std FPT+1
        bcc .c1
        inc FPT
.c1     ldaa FPSEED+3
        ldab #$66
        mul
        addd FPT+1
        std FPT+1
        bcc .c2
        inc FPT
.c2     ldaa FPSEED+1
        ldab #$0D
        mul
        addd FPT
        std FPT
        ldaa FPSEED+2
        ldab #$66
        mul
        addd FPT
        std FPT
        ldaa FPSEED+3
        ldab #$19
        mul
        addd FPT
        std FPT
        ldaa FPSEED
        ldab #$0D
        mul
        addb FPT
        stab FPT
        ldaa FPSEED+1
        ldab #$66
        mul
        addb FPT
        stab FPT
        ldaa FPSEED+2
        ldab #$19
        mul
        addb FPT
        stab FPT
        ; + 1013904223 = $3C6EF35F
        ldd FPT+2
        addd #$F35F
        std FPSEED+2
        ldd FPT
        adcb #$6E
        adca #$3C
        std FPSEED
.last   ldd FPSEED
        std FACM
        ldd FPSEED+2
        std FACM+2
        clr FACS
        clr FACX
        ldaa #128
        staa FACE
        jmp fp_norm

; ---------------------------------------------------------------------------
; Constants and polynomials (packed)

fp_kone   dc.b $81,$00,$00,$00,$00      ; 1
fp_khalf  dc.b $80,$00,$00,$00,$00      ; .5
        IFNCONST BASIC8K
fp_kln2   dc.b $80,$31,$72,$17,$F8      ; ln 2
fp_kln2a  dc.b $80,$31,$72,$17,$00      ; ln 2, the first 24 bits
fp_kln2b  dc.b $68,$77,$D1,$CF,$7A      ; ln 2, the rest
fp_klog2e dc.b $81,$38,$AA,$3B,$29      ; 1 / ln 2
fp_k2pi   dc.b $80,$22,$F9,$83,$6E      ; 2 / pi
fp_kpi2   dc.b $81,$49,$0F,$DA,$A2      ; pi / 2
fp_kpi2a  dc.b $81,$49,$0F,$00,$00      ; pi / 2, the first 16 bits
fp_kpi2b  dc.b $71,$5A,$A2,$00,$00      ; the next 16
fp_kpi2c  dc.b $5F,$05,$A3,$08,$D3      ; the rest
fp_kpi6   dc.b $80,$06,$0A,$91,$C1      ; pi / 6
fp_krt3   dc.b $81,$5D,$B3,$D7,$43      ; sqrt 3
fp_ktan15 dc.b $7F,$09,$30,$A2,$F5      ; tan(pi / 12)

; e^r, |r| <= ln 2 / 2 (relative error 3E-12)
fp_cexp dc.b 8
        dc.b $71,$50,$9B,$58,$36
        dc.b $74,$50,$BE,$F9,$76
        dc.b $77,$36,$0B,$35,$F4
        dc.b $7A,$08,$88,$53,$11
        dc.b $7C,$2A,$AA,$AA,$B3
        dc.b $7E,$2A,$AA,$AA,$BF
        dc.b $80,$00,$00,$00,$00
        dc.b $81,$00,$00,$00,$00
        dc.b $81,$00,$00,$00,$00
; log((1 + s) / (1 - s)) / s in s^2, |s| <= 3 - 2 sqrt 2 (1.6E-11)
fp_clog dc.b 4
        dc.b $7E,$6E,$E7,$6B,$84
        dc.b $7F,$12,$2E,$21,$C2
        dc.b $7F,$4C,$CC,$F5,$AF
        dc.b $80,$2A,$AA,$AA,$A6
        dc.b $82,$00,$00,$00,$00
; sin(r) / r in r^2, |r| <= pi/4 (2.7E-11)
fp_csin dc.b 4
        dc.b $6E,$36,$DF,$04,$1C
        dc.b $74,$D0,$09,$D3,$CA
        dc.b $7A,$08,$88,$86,$F8
        dc.b $7E,$AA,$AA,$AA,$AA
        dc.b $81,$00,$00,$00,$00
; cos(r) in r^2, |r| <= pi/4 (2.3E-12)
fp_ccos dc.b 5
        dc.b $6B,$92,$3A,$70,$D5
        dc.b $71,$50,$09,$4C,$6C
        dc.b $77,$B6,$0B,$5D,$73
        dc.b $7C,$2A,$AA,$AA,$A9
        dc.b $80,$80,$00,$00,$00
        dc.b $81,$00,$00,$00,$00
; atn(x) / x in x^2, |x| <= tan(pi/12) (2.1E-11)
fp_catn dc.b 5
        dc.b $7D,$A0,$89,$BA,$25
        dc.b $7D,$61,$FE,$C6,$AA
        dc.b $7E,$92,$44,$18,$38
        dc.b $7E,$4C,$CC,$C1,$47
        dc.b $7F,$AA,$AA,$AA,$A9
        dc.b $81,$00,$00,$00,$00
        ENDIF
