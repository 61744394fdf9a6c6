; ---------------------------------------------------------------------------
; The terminal: the character goes to port 4, then $3C and $34 to port 5.
; TERMCOL follows the cursor modulo 64: the terminal wraps at column 64 by
; itself, the BASIC never sends a new line of its own there.
; In: A = character. Out: TERMCOL. Clobbers: nothing (A, B and X are kept).
; ---------------------------------------------------------------------------
outch   SUBROUTINE
        pshb
port7_poll
        ldab KEYSTAT            ; terminal ready poll: never busy, nothing to wait for
        ldab OUTDEV             ; PRINT #n, LIST #n: the printer too
        bne .dev
.scr    staa SCRDATA
        ldab #SCRSHOW
        stab SCRSTRB
        ldab #SCRIDLE
        stab SCRSTRB
.col    ldab TERMCOL
        cmpa #$20
        blo .ctl
        cmpa #$7F
        beq .done
        IFCONST BASIC8K
        cmpa #$FF
        beq .done
        ENDIF
.right  incb
.set    andb #63
        stab TERMCOL
.done   pulb
        rts
.ctl    cmpa #$0D
        beq .home
        cmpa #$0C
        beq .home
        cmpa #$09
        beq .right
        cmpa #$08
        bne .done
        decb
        bra .set
.home   clrb
        bra .set
.dev    jsr prtout
        cmpb #2                 ; printer only
        beq .col
        bra .scr
