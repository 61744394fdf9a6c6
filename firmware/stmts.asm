; ---------------------------------------------------------------------------
; LET, PRINT, INPUT, READ, RESTORE, DIM, DEF.
; ---------------------------------------------------------------------------

; [LET] name = expression
; In/Out: as a handler (TXTPTR on the name). Clobbers: A, B, X, the FAC, what
; getvar and the expression clobber.
let     SUBROUTINE
        ldaa #2                 ; created when new
        staa SUBFLG
        jsr getvar
; The assignment once the variable is found: '=' and the expression.
; In: VARPTR, VARSTR, TXTPTR on the '='. Out: the variable set, TXTPTR after
; the expression. Clobbers: as let.
let2    ldx VARPTR
        pshx
        ldaa VARSTR
        psha
        ldx TXTPTR              ; the '=' (getvar left TXTPTR past spaces)
        ldaa 0,x
        cmpa #'=
        bne .syn
        inx
        jsr chrglp
        jsr eval
        pula
        pulx
; Stores the value just computed into a variable.
; In: X = the variable's value, A = its type (0 number, $FF string), VALTYP,
; the FAC or DSCPTR. Out: the variable set. Clobbers: A, B, X, and what
; strassign clobbers. Other types: TYPE MISMATCH.
assign  cmpa VALTYP
        bne .tm
        tsta
        bne .str
        jmp fp_st
.str    jmp strassign
.tm     jmp err_tm
.syn    jmp err_syn

; --- PRINT ----------------------------------------------------------------------
; PRINT [#n,] items: numbers with a space after them, strings, ',' to the
; next zone of 14, ';' to go on, TAB( and SPC(. print0: the items alone.
; In/Out: as a handler. Clobbers: A, B, X, the FAC, the ARG, FPBUF.
print   jsr chrgot
        cmpa #'#
        bne print0
        jmp devprint
print0  SUBROUTINE
.item   jsr chrgot
        jsr isendst
        beq .nl
.it2    cmpa #';
        beq .semi
        cmpa #',
        beq .comma
        cmpa #TK_TAB
        beq .tab
        cmpa #TK_SPC
        beq .spc
        jsr eval
        tst VALTYP
        bmi .str
        jsr fp_fmt
        jsr prstr
        ldaa #$20
        jsr outch
        bra .item
.str    jsr frestr
        jsr prnchr
        bra .item
.comma  ldab TERMCOL            ; next zone of 14, or a new line
        cmpb #56
        bhs .cnl
.mod    subb #14
        bcc .mod
        negb
        jsr prspc
        bra .semi
.cnl    jsr crlf
.semi   jsr chrget
        jsr isendst
        bne .it2
        rts
.nl     jmp crlf
.tab    bsr .arg
        subb TERMCOL
        bls .item
        jsr prspc
        bra .item
.spc    bsr .arg
        jsr prspc
        bra .item
.arg    jsr chrget              ; TAB( and SPC( : the number, then ')'
        jsr eval
        jsr getbyte
        pshb
        ldaa #')
        jsr expect
        pulb
        rts

; --- INPUT ---------------------------------------------------------------------------
; INPUT ["prompt";] v, ...: "? " and an answer; "?? " for the values still
; missing; ?EXTRA IGNORED for values beyond the last variable; a value of the
; wrong kind asks for the whole statement again (inredo).
; In/Out: as a handler. Clobbers: A, B, X, INPTR, INPFLG, EDITFLG, the FAC,
; what getvar and assign clobber.
input   SUBROUTINE
        jsr chrgot
        cmpa #'"
        bne .vars
        jsr strlit              ; the prompt
        jsr frestr
        jsr prnchr
        jsr chrgot
        cmpa #';
        beq .sep
        cmpa #',
        bne .syn
.sep    jsr chrget
.vars   bsr .ask
.var    ldaa #2
        staa SUBFLG
        jsr getvar
        jsr item
        bcs .redo
        jsr assignv
        ldx INPTR               ; the separator in the answer
        ldaa 0,x
        bne .more
        jsr chrgot              ; answer used up: so must the variables be
        cmpa #',
        bne .e
        ldaa #'?                ; too few: "??" asks for the others
        jsr outch
        bsr .ask
        bra .next
.more   inx                     ; a ','
        stx INPTR
        jsr chrgot
        cmpa #',
        bne .extra              ; more values than variables
.next   jsr chrget
        bra .var
.extra  ldx #msg_extra
        bra prline
; "? " and the answer into LINBUF.
.ask    ldaa #'?
        jsr outch
        ldaa #$20
        jsr outch
        ldaa #2
        staa EDITFLG
        tst BRKFLG              ; BREAK came while the statement ran (or a
        bne .brk                ; REDO): stop here as if it came now
        jsr rdline
        ldaa BRKFLG             ; BREAK after the Return: CONT asks again
        bne .brk
        ldx #LINBUF
        stx INPTR
        clr INPFLG
.e      rts
.brk    clr EDITFLG
        jmp brkinput
.redo
inredo  ldx #msg_redo
        bsr prline
        ldx STMTPTR             ; the whole statement again
        stx TXTPTR
        jsr chrget
        jmp input
.syn    jmp err_syn

; Prints a zero-terminated text and a new line.
; In: X = the text. Out: X past its zero. Clobbers: A.
prline  jsr prstr
        jmp crlf

msg_redo dc.b "?REDO FROM START",0
msg_extra dc.b "?EXTRA IGNORED",0

; Stores the item just read into the variable found before it.
; In: VARPTR, VARSTR, the item (the FAC or DSCPTR). Out: as assign.
; Clobbers: as assign.
assignv ldx VARPTR
        ldaa VARSTR
        jmp assign

; Reads one item of an INPUT answer or of DATA: a number or a string.
; INPUT items end at ',' or the end; READ items also at ':'. For READ an
; empty item is 0 (or the empty string).
; In: INPTR, VARSTR (the kind wanted), INPFLG (0 INPUT, 1 READ).
; Out: C set when the item is not of the right kind; else the FAC or a
; temporary string (DSCPTR), VALTYP; INPTR on the separator.
; Clobbers: A, B, X, TB0, STRPTR, STRLEN, INPOV.
item    SUBROUTINE
        ldx INPTR
.sp     ldaa 0,x
        cmpa #$20
        bne .1
        inx
        bra .sp
.1      stx INPTR
        tst VARSTR
        bne .str
        clr TB0                 ; a number, with its sign
        cmpa #'+
        beq .sign
        cmpa #'-
        bne .nosign
        com TB0
.sign   inx
        ldaa 0,x
.nosign cmpa #'.
        beq .num
        jsr isdigit
        bcs .num
        tst INPFLG              ; READ: an empty item is 0, as the number
        beq .bad                ; package reads no digits
.num    tst INPFLG              ; INPUT: a number too large is asked again
        bne .np
        inc INPOV
.np     jsr fp_parse
        clr INPOV
        tst TB0
        beq .pos
        jsr fp_neg
.pos    clr VALTYP
.end    ldaa 0,x                ; only spaces up to the separator
        cmpa #$20
        bne .e1
        inx
        bra .end
.e1     stx INPTR
        tsta
        beq .ok
        cmpa #',
        beq .ok
        tst INPFLG
        beq .bad
        cmpa #':
        beq .ok
.bad    sec
        rts
.ok     clc
        rts
.str    cmpa #'"
        bne .plain
        inx                     ; quoted: up to the closing quote
        stx STRPTR
        clrb
.q      ldaa 0,x
        beq .qe
        inx
        cmpa #'"
        beq .qe
        incb
        bra .q
.qe     bsr .make
        bra .end
.plain  stx STRPTR              ; plain: up to the separator
        clrb
.p      ldaa 0,x
        beq .pe
        cmpa #',
        beq .pe
        tst INPFLG
        beq .pn
        cmpa #':
        beq .pe
.pn     inx
        incb
        bne .p
        dex                     ; 255 at most
        decb
.pe     bsr .make
        bra .end
.make   stx INPTR
        stab STRLEN
        jsr pushtmp
        ldx INPTR
        rts

; --- READ, DATA, RESTORE --------------------------------------------------------------
; READ v, ...: the next DATA items, from DATPTR. A bad item is SYNTAX
; IN the line of its DATA (DATLIN).
; In/Out: as a handler. Clobbers: A, B, X, INPTR, INPFLG, DATPTR, DATFLG,
; DATLIN, the FAC, what item, getvar and assign clobber. None left: OUT OF
; DATA.
read    SUBROUTINE
        ldaa #1
        staa INPFLG
.var    ldaa #2
        staa SUBFLG
        jsr getvar
        ldx DATPTR
        tst DATFLG
        beq .search
        ldaa 0,x
        cmpa #',
        bne .search
        inx                     ; the next item of the same DATA
        bra .have
.search ldaa 0,x                ; from the end of a statement, to the next DATA
        bne .colon
        inx
        tst 0,x
        beq .od
        ldd 1,x                 ; the line of the DATA, for an error
        std DATLIN
        ldab #3
        abx
        bra .stmt
.colon  cmpa #':
        bne .skip
        inx
.stmt   ldaa 0,x
        cmpa #$20
        bne .st1
        inx
        bra .stmt
.st1    cmpa #TK_DATA
        beq .data
.skip   jsr skipst
        bra .search
.data   inx
.have   stx INPTR
        ldaa #$FF
        staa DATFLG
        jsr item
        bcs .syn
        ldx INPTR
        stx DATPTR
        jsr assignv
        jsr chrgot
        cmpa #',
        bne .e
        jsr chrget
        bra .var
.e      rts
.od     stx DATPTR
        clr DATFLG
        jmp err_od
.syn    ldx DATLIN              ; a bad item: the error names the DATA line
        stx CURLIN
        jmp err_syn

; RESTORE [n]: READ starts again, at the first line or at line n.
; restore0: at the first line.
; In/Out: as a handler; DATPTR, DATFLG. Clobbers: A, B, X, T0.
restore SUBROUTINE
        jsr isendst
        beq restore0
        cmpa #1
        bne .syn
        ldd 1,x
        std T0
        jsr skipnum
        ldx #PROGST
        jsr findln
        dex
        stx DATPTR
        clr DATFLG
        rts
.syn    jmp err_syn
restore0 ldx #PROGST-1
        stx DATPTR
        clr DATFLG
        rts

; --- DIM, DEF ------------------------------------------------------------------
; DIM a(n[, m ...]), ...
; In/Out: as a handler. Clobbers: A, B, X, what getvar clobbers.
dim     SUBROUTINE
.l      ldaa #6                 ; an array, created, must be new
        staa SUBFLG
        jsr getvar
        jsr chrgot
        cmpa #',
        bne .e
        jsr chrget
        bra .l
.e      rts

        IFCONST BASIC8K         ; not in the 8K BASIC
def     equ err_syn
        ELSE
; DEF FNx(p) = expression. The function is a chain entry among the numeric
; variables whose second name byte has bit 7 set; its value holds the text
; of the expression and the address of the parameter variable.
; In/Out: as a handler (only in a program: ILLEGAL DIRECT). Clobbers: A, B,
; X, VARNAM, what getvar and findcr clobber.
def     SUBROUTINE
        ldd CURLIN
        addd #1
        beq .id
        ldaa #TK_FN
        jsr expect
        jsr fnname
        ldaa #3                 ; the parameter: a simple variable
        staa SUBFLG
        ldaa #'(
        jsr expect
        ldx VARNAM
        pshx
        jsr getvar
        tst VARSTR
        bne .tm
        ldaa #')
        jsr expect
        ldaa #'=
        jsr chrgot
        cmpa #'=
        bne .syn
        pulx
        stx VARNAM
        ldx VARPTR
        pshx
        clr VARSTR
        jsr findcr              ; the function's entry, created when new
        pula
        pulb
        ldx VARPTR
        std 2,x                 ; the parameter
        ldd TXTPTR
        std 0,x                 ; the '=' before the expression
        ldx TXTPTR
        jsr skipst
        stx TXTPTR
        rts
.id     jmp err_id
.tm     jmp err_tm
.syn    jmp err_syn

; Reads the name after FN, its second byte flagged with bit 7.
; In: TXTPTR on the name. Out: VARNAM, TXTPTR past the name.
; Clobbers: A, X. A string name: SYNTAX.
fnname  SUBROUTINE
        jsr chrgot
        jsr isletter
        bcc .syn
        staa VARNAM
        clr VARNAM+1
        jsr chrget
        jsr isalnum
        bcc .flag
        staa VARNAM+1
.more   jsr chrget
        jsr isalnum
        bcs .more
.flag   cmpa #'$
        beq .syn
        ldaa VARNAM+1
        oraa #$80
        staa VARNAM+1
        rts
.syn    jmp err_syn
        ENDIF
