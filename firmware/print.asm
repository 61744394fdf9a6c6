; ---------------------------------------------------------------------------
; Output helpers. All of them go through outch and keep TERMCOL.
; ---------------------------------------------------------------------------

; New line: CR then LF.
; In: nothing. Out: nothing. Clobbers: nothing (A, B and X are kept).
crlf    SUBROUTINE
        psha
        ldaa #$0D
        jsr outch
        ldaa #$0A
        jsr outch
        pula
        rts

; New line unless the cursor is already at the start of one.
; In: nothing. Out: nothing. Clobbers: nothing.
newline tst TERMCOL
        bne crlf
        rts

; Prints a zero-terminated text.
; In: X = the text. Out: X past its zero. Clobbers: A.
prstr   SUBROUTINE
.l      ldaa 0,x
        beq .e
        jsr outch
        inx
        bra .l
.e      inx
        rts

; Prints a text whose last character has bit 7 set (a keyword).
; In: X = the text. Out: X past its last character. Clobbers: A.
prkw    SUBROUTINE
.l      ldaa 0,x
        anda #$7F
        jsr outch
        ldaa 0,x
        inx
        tsta
        bpl .l
        rts

; Prints B characters.
; In: X = the first, B = how many. Out: X past them, B = 0. Clobbers: A.
prnchr  SUBROUTINE
        tstb
        beq .e
.l      ldaa 0,x
        jsr outch
        inx
        decb
        bne .l
.e      rts

; Prints B spaces.
; In: B = how many. Out: B = 0. Clobbers: A.
prspc   SUBROUTINE
        tstb
        beq .e
        ldaa #$20
.l      jsr outch
        decb
        bne .l
.e      rts

; Prints A as two hexadecimal digits (the SWI message).
; In: A. Out: nothing. Clobbers: A.
        IFNCONST BASIC8K
prhex   SUBROUTINE
        psha
        lsra
        lsra
        lsra
        lsra
        bsr .dig
        pula
        anda #$0F
.dig    adda #'0
        cmpa #'9
        bls .out
        adda #7
.out    jmp outch
        ENDIF

; Prints D as an unsigned decimal number, no spaces.
; In: D. Out: nothing. Clobbers: A, B, X; the FAC, the ARG and FPBUF (8K),
; NUMBUF and the D16 cells (14K).
prd16   SUBROUTINE
        IFCONST BASIC8K         ; short: through the number package
        jsr fp_u16
        jsr fp_fmt
        inx                     ; past the sign's place
        jmp prstr
        ELSE
        jsr d16str
        jmp prstr

; Converts D to decimal text, zero-terminated, no leading zeros.
; In: D. Out: X = NUMBUF, the text. Clobbers: A, B, D16V-D16N.
d16str  SUBROUTINE
        std D16V
        ldx #pow10
        stx D16P
        clr D16N
        ldx #NUMBUF
        stx D16O
.digit  ldx D16P
        ldaa #'0
        staa D16C
        ldd D16V
.sub    subd 0,x
        bcs .neg
        inc D16C
        bra .sub
.neg    addd 0,x
        std D16V
        inx
        inx
        stx D16P
        ldaa D16C
        cmpa #'0
        bne .put
        tst D16N
        bne .put
        cpx #pow10end           ; the last digit is written even when 0
        bne .digit
.put    ldx D16O
        staa 0,x
        inx
        stx D16O
        inc D16N
        ldx D16P
        cpx #pow10end
        bne .digit
        ldx D16O
        clr 0,x
        ldx #NUMBUF
        rts
pow10   dc.w 10000,1000,100,10,1
pow10end
        ENDIF
