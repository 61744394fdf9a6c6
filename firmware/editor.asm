; ---------------------------------------------------------------------------
; Line editor: reads one line into LINBUF, ended by a zero byte.
; RUBOUT ($7F) takes back the last character, $1A clears the line, Escape
; drops it and starts again, Return ends it. The arrow codes move the cursor
; on the screen only.
; In: EDITFLG says who is waiting (1 prompt, 2 INPUT): BREAK uses it.
; Out: LINBUF, B = its length; EDITFLG cleared by the Return: from then on
; BREAK only sets BRKFLG, which the caller looks at. Clobbers: A, X, LINLEN.
; ---------------------------------------------------------------------------
rdline  SUBROUTINE
        clr LINLEN
.key    jsr getkey
        cmpa #$0D
        beq .done
        cmpa #$7F
        beq .rubout
        cmpa #$1A
        beq .clear
        cmpa #$1B
        beq .escape
        cmpa #$08
        blo .key
        cmpa #$0B
        bls .arrow
        cmpa #$20
        blo .key                ; other control codes are ignored
        ldab LINLEN
        cmpb #MAXLINE
        bhs .key                ; full
        ldx #LINBUF
        abx
        staa 0,x
        inc LINLEN
        jsr outch
        bra .key
.arrow  jsr outch
        bra .key
.rubout tst LINLEN
        beq .key
        dec LINLEN
        bsr rubone
        bra .key
.clear  ldab LINLEN
        beq .key
.clr1   bsr rubone
        decb
        bne .clr1
        clr LINLEN
        bra .key
.escape jsr crlf
        bra rdline
.done   clr EDITFLG
        ldab LINLEN
        ldx #LINBUF
        abx
        clr 0,x
        jsr crlf
        ldab LINLEN
        rts

; Takes one character back on the screen: left, space, left.
; In: nothing. Out: nothing. Clobbers: A.
rubone  SUBROUTINE
        ldaa #$08
        jsr outch
        ldaa #$20
        jsr outch
        ldaa #$08
        jmp outch
