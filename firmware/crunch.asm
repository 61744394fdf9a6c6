; ---------------------------------------------------------------------------
; Line entry. crunch turns the typed line in LINBUF into the stored form in
; CRBUF:  [length][line hi][line lo][body ...][0]  followed by one more 0
; (so that a direct line ends like a program). Keywords become tokens,
; wherever they stand; numbers become binary:
;   $01 hi lo                 a line number (after GOTO, GOSUB, THEN, RUN,
;                             LIST, RESTORE and in their lists)
;   $03 e m m m m             any other whole number 0-65535 written plainly,
;                             packed (LIST writes it back from the value)
;   $02 e m m m m n text(n)   any other number: packed value, then the text
;                             as typed, for LIST
; Text in quotes, after REM and inside DATA is kept as typed. Outside them a
; byte from $80 up that is no small letter is a SYNTAX error, so that every
; such byte stored there is a token.
; In: LINBUF, zero-ended; CRCOMP (14K: 1 for the compact second try).
; Out: CRBUF; C set when the line has a number (in T0); T0 = $FFFF otherwise.
; Clobbers: A, B, X, T1-T3, TB0-TB4, INPTR, CRPTR, NUMEND, TMPNUM, the FAC.
; ---------------------------------------------------------------------------
crunch  SUBROUTINE
        ldx #LINBUF
.lead   ldaa 0,x
        cmpa #$20
        bne .lead2
        inx
        bra .lead
.lead2  ldd #$FFFF
        std T0
        clr TB0                 ; 1 when the line is numbered
        ldaa 0,x
        jsr isdigit
        bcc .body
        inc TB0
        ldd #0
        std T0
.lnum   ldaa 0,x
        jsr isdigit
        bcc .lnend
        suba #'0
        staa TB1
        ldd T0                  ; T0 := T0 * 10 + digit, at most 63999
        cmpa #$19               ; 6400 = $1900
        bhs .syn
        asld
        std T0
        asld
        asld
        addd T0
        addb TB1
        adca #0
        std T0
        cmpa #$FA               ; 64000 = $FA00
        bhs .syn
        inx
        bra .lnum
.lnend  ldaa 0,x                ; spaces after the number are not kept
        cmpa #$20
        bne .body
        inx
        bra .lnend
.body   stx INPTR
        ldx #CRBUF+2            ; the byte before the body, where the number
        clr 0,x                 ; goes later: crnum looks there for a '#'
        inx
        stx CRPTR
        clr TB1                 ; 1 right after a letter of a name
        IFNCONST BASIC8K
        clr TB4                 ; 1 where line numbers are written
        ENDIF
.loop   ldx INPTR
        ldaa 0,x
        bne .1
        jmp .end
.1      cmpa #'"
        IFCONST BASIC8K
        beq .string
        ELSE
        bne .1a
        jmp .string
.1a
        ENDIF
        jsr upcase
        cmpa #'?
        bne .2
        ldaa #TK_PRINT
        inx
        stx INPTR
        jsr emit
        clr TB1
        IFNCONST BASIC8K
        clr TB4
        ENDIF
        bra .loop
.2      jsr isletter
        bcc .3
        psha
        jsr kwmatch
        pula
        bcc .name
        tba
        jsr emit
        clr TB1
        IFNCONST BASIC8K
        jsr lnctx
        ENDIF
        cmpa #TK_REM
        beq .rest
        cmpa #TK_DATA
        beq .data
        bra .loop
.syn    jmp err_syn
.name   ldx INPTR               ; a letter or digit of a name
        jsr emit
        inx
        stx INPTR
        ldaa #1
        staa TB1
        IFNCONST BASIC8K
        clr TB4
        ENDIF
        bra .loop
.3      cmpa #'.                ; a number, even a lone '.' (0)
        beq .number
        jsr isdigit
        bcc .other
        tst TB1
        bne .name               ; a digit of a name
        bra .number
.other  tsta                    ; a byte of the token range typed outside
        bmi .syn                ; quotes is no keyword
        jsr emit
        inx
        stx INPTR
        clr TB1
        IFNCONST BASIC8K
        cmpa #',                ; line number lists: 10,20 and 10-20
        beq .ol
        cmpa #'#                ; LIST #3 10-20
        beq .ol
        cmpa #'-
        beq .ol
        cmpa #$20
        beq .ol
        clr TB4
        ENDIF
.ol     jmp .loop
.string
        IFNCONST BASIC8K
        clr TB4
        ENDIF
        jsr emit                ; the opening quote
        inx
.str1   ldaa 0,x
        beq .strend
        jsr emit
        inx
        cmpa #'"
        bne .str1
.strend stx INPTR
        jmp .loop
.rest   ldx INPTR               ; REM: the rest of the line as it is
.rest1  ldaa 0,x
        beq .restend
        jsr emit
        inx
        bra .rest1
.restend stx INPTR
        jmp .loop
.data   ldx INPTR               ; DATA: as it is, up to a ':' outside quotes
        clrb
.data1  ldaa 0,x
        beq .restend
        cmpa #'"
        bne .data2
        comb
.data2  tstb
        bne .data3
        cmpa #':
        beq .restend
.data3  jsr emit
        inx
        bra .data1
.number bsr crnum
        jmp .loop
.end    clra
        jsr emit
        jsr emit
        ldd CRPTR
        subd #CRBUF+1           ; the length counts the line's own zero
        stab CRBUF
        ldd T0
        std CRBUF+1
        ldaa TB0
        lsra                    ; C := numbered
        rts

        IFNCONST BASIC8K
; TB4 := 1 after a token that line numbers follow, else 0.
; (The 8K BASIC writes every plain whole number as $01.)
; In: A = the token. Out: TB4. Clobbers: nothing (A, B and X are kept).
lnctx   SUBROUTINE
        clr TB4
        cmpa #TK_GOTO
        beq .y
        cmpa #TK_GOSUB
        beq .y
        cmpa #TK_THEN
        beq .y
        cmpa #TK_RUN
        beq .y
        cmpa #TK_LIST
        beq .y
        cmpa #TK_RESTORE
        bne .n
.y      inc TB4
.n      rts
        ENDIF

; One number of the line being crunched, into CRBUF in one of the three
; forms above.
; In: INPTR on its first character (a digit or '.'), TB4 (14K), CRCOMP.
; Out: INPTR past it, CRPTR. Clobbers: A, B, X, T1, TB2, NUMEND, TMPNUM, the
; FAC. A line too long: crlong.
crnum   SUBROUTINE
        ldx INPTR
        ldaa 0,x
        cmpa #'0
        bne .scan
        IFNCONST BASIC8K
        tst TB4                 ; a line number may have leading zeros
        bne .scan
        ENDIF
        ldaa 1,x                ; a leading zero: written as typed
        jsr isdigit
        bcs .float
.scan   ldd #0
        std T1
.dig    ldaa 0,x
        jsr isdigit
        bcc .enddig
        suba #'0
        staa TB2
        ldd T1
        cmpa #$19               ; 6553.6 * 10 would pass 65535
        bhi .float
        asld
        std T1
        asld
        asld
        addd T1
        bcs .float
        addb TB2
        adca #0
        bcs .float
        std T1
        inx
        bra .dig
.enddig pshx
        ldx CRPTR               ; spaces, then more digits: one number, kept
        dex                     ; with its text as typed; but the number
        ldab 0,x                ; after '#' stands alone (LIST #3 10)
        pulx
        cmpb #'#
        beq .nj
        jsr fp_dig
        bcs .float
.nj     cmpa #'.
        beq .float
        jsr upcase
        cmpa #'E
        beq .float
        stx INPTR
        IFNCONST BASIC8K
        tst TB4
        bne .ln
        tst CRCOMP
        beq .pk
.ln
        ENDIF
        ldaa #1                 ; a line number: $01 hi lo
        jsr emit
        ldaa T1
        jsr emit
        ldaa T1+1
        jmp emit
        IFNCONST BASIC8K
.pk     ldd T1                  ; a plain constant: $03 and its value
        jsr fp_u16
        ldx #TMPNUM
        jsr fp_st
        ldaa #3
        jsr emit
        ldx #TMPNUM
        ldab #5
.pk1    ldaa 0,x
        jsr emit
        inx
        decb
        bne .pk1
        rts
        ENDIF
.float  ldx INPTR               ; small 'e' becomes 'E' for the parser
.up     ldaa 0,x
        beq .parse
        cmpa #$C5
        beq .fixe
        cmpa #$65
        bne .upn
.fixe   ldaa #'E
        staa 0,x
.upn    inx
        jsr isdigit
        bcs .up
        cmpa #'.
        beq .up
        cmpa #'E
        beq .up
        cmpa #'+
        beq .up
        cmpa #'-
        beq .up
.parse  ldx INPTR
        jsr fp_parse
        stx NUMEND
        ldx CRPTR
        cpx #CRBEND-16
        bhs .long
        ldaa #2
        staa 0,x
        inx
        jsr fp_st
        ldx CRPTR
        ldab #6
        abx
        ldd NUMEND
        subd INPTR
        stab 0,x
        inx
        stx CRPTR
        ldx INPTR
.cp     cpx NUMEND
        beq .cpd
        ldaa 0,x
        inx
        bsr emit
        bra .cp
.cpd    stx INPTR
        rts
.long   bra crlong

; Stores a byte of the crunched line.
; In: A. Out: CRPTR moved on. Clobbers: nothing (A, B and X are kept).
; CRBUF full: crlong.
emit    SUBROUTINE
        pshx
        ldx CRPTR
        cpx #CRBEND
        bhs .long
        staa 0,x
        inx
        stx CRPTR
        pulx
        rts
.long   bra crlong

; The crunched line does not fit. The 14K BASIC tries once more with its
; constants in the short form of line numbers ($01, 3 bytes instead of 6),
; so that every line that fits that way is taken.
; In: CRCOMP. Out: never returns (recrunch, or LINE TOO LONG). Clobbers: S.
crlong  SUBROUTINE
        IFNCONST BASIC8K
        tst CRCOMP
        bne .ltl
        inc CRCOMP
        lds #STKTOP
        jmp recrunch
        ENDIF
.ltl    jmp err_ltl

; Looks for a keyword at INPTR, small letters as capitals.
; In: INPTR. Out: found: C set, B = token, INPTR past it; else C clear, INPTR
; kept. Clobbers: A, B, X, T2, T3, TB2, TB3.
kwmatch SUBROUTINE
        ldx #kwtab
        stx T2
        ldaa #$80
        staa TB3
.entry  ldx INPTR
        stx T3
.cmp    ldx T3
        ldaa 0,x
        bsr upcase
        staa TB2
        inx
        stx T3
        ldx T2
        ldaa 0,x
        beq .none
        inx
        stx T2
        tab
        andb #$7F
        cmpb TB2
        bne .skip
        tsta
        bpl .cmp
        ldx T3
        stx INPTR
        ldab TB3
        sec
        rts
.skip   tsta
        bmi .next
        ldx T2
.sk     ldaa 0,x
        inx
        tsta
        bpl .sk
        stx T2
.next   inc TB3
        bra .entry
.none   clc
        rts

; Small letters ($C1-$DA, $61-$7A) to capitals.
; In: A. Out: A. Clobbers: nothing (B and X are kept).
upcase  SUBROUTINE
        cmpa #$C1
        blo .a
        cmpa #$DA
        bhi .e
        suba #$80
        rts
.a      cmpa #$61
        blo .e
        cmpa #$7A
        bhi .e
        suba #$20
.e      rts

; C set when A is a capital letter.
; In: A. Out: C. Clobbers: nothing (A, B and X are kept).
isletter SUBROUTINE
        cmpa #'A
        blo .no
        cmpa #'Z+1
        rts                     ; C set when below 'Z'+1
.no     clc
        rts

; C set when A is a digit.
; In: A. Out: C. Clobbers: nothing (A, B and X are kept).
isdigit SUBROUTINE
        cmpa #'0
        blo .no
        cmpa #'9+1
        rts
.no     clc
        rts

; ---------------------------------------------------------------------------
; Program storage. A line is [length][number][body][0]; a zero length ends
; the program. PROGST-1 always holds 0, like the end of every line, so that
; a jump to a line is "continue after the zero before it".
; ---------------------------------------------------------------------------

; Stores the crunched line: replaces, inserts or deletes the line of that
; number, then clears the variables (clearv).
; In: CRBUF, T0 = its number. Out: the program, VARTAB. Clobbers: A, B, X, T1,
; T2, SRC, DST, CNT, MOVING and what clearv clears. No room: OUT OF MEMORY.
storeln SUBROUTINE
        ldx #PROGST
        bsr findln
        stx T2                  ; where the line is or goes
        stx MOVING              ; the program is changing (PANIC mends it)
        bcc .ins
        ldab 0,x                ; remove the old line
        clra
        std T1
        abx
        stx SRC                 ; move [X+len, VARTAB) down to X
        ldx T2
        stx DST
        ldd VARTAB
        subd SRC
        bsr movedn
        ldd VARTAB
        subd T1
        std VARTAB
.ins    ldab CRBUF
        cmpb #4                 ; an empty body: deletion only
        beq .done
        clra
        std T1
        addd VARTAB
        bcs .full
        addd #64                ; keep some room
        bcs .full
        subd MEMTOP
        bhs .full
        ldx T2                  ; move [T2, VARTAB) up by the length
        stx SRC
        ldd T2
        addd T1
        std DST
        ldd VARTAB
        subd T2
        bsr moveup
        ldd VARTAB
        addd T1
        std VARTAB
        ldx #CRBUF              ; copy the line in
        stx SRC
        ldx T2
        stx DST
        ldd T1
        bsr movedn
.done   jmp clearv
.full   jsr clearv
        jmp err_om

; Finds a line by its number, walking the lengths.
; In: T0 = the number, X = the line to start from. Out: X = that line (C set)
; or the first line above it, or the end of the program (C clear).
; Clobbers: A, B.
findln  SUBROUTINE
.l      tst 0,x
        beq .no
        ldd 1,x
        subd T0
        bhs .ge
        ldab 0,x
        abx
        bra .l
.ge     bne .no
        sec
        rts
.no     clc
        rts

; Moves D bytes from SRC to DST, lowest first (DST <= SRC or apart).
; Out: SRC and DST past the bytes moved.
        IFCONST BASIC8K
movedn  SUBROUTINE              ; a byte at a time, for the room
        std CNT+0
        beq .e
        ldx SRC
.l      ldaa 0,x
        inx
        stx SRC
        ldx DST
        staa 0,x
        inx
        stx DST
        ldx CNT
        dex
        stx CNT
        beq .e
        ldx SRC
        bra .l
.e      rts
        ELSE
movedn  jmp mvfast              ; (out of the way of the branches to moveup)
        ENDIF

; Moves D bytes from SRC to DST, highest first (DST >= SRC).
        IFCONST BASIC8K
moveup  SUBROUTINE
        std CNT
        beq .e
        addd SRC
        std SRC
        ldd CNT
        addd DST
        std DST
.l      ldx SRC
        dex
        stx SRC
        ldaa 0,x
        ldx DST
        dex
        stx DST
        staa 0,x
        ldx CNT
        dex
        stx CNT
        bne .l
.e      rts
        ELSE
moveup  SUBROUTINE              ; two bytes a load and store, from the top
        ldx SRC
        stx CNT                 ; the move ends where the source starts
        pshb
        addd SRC
        std SRC
        subd CNT
        addd DST
        std DST
        pulb
        lsrb
        bcc .even
        ldx SRC                 ; an odd count: the highest byte first
        dex
        stx SRC
        ldaa 0,x
        ldx DST
        dex
        stx DST
        staa 0,x
.even   ldx SRC
        bra .t
.l      dex
        dex
        stx SRC
        ldd 0,x
        ldx DST
        dex
        dex
        stx DST
        std 0,x
        ldx SRC
.t      cpx CNT
        bne .l
        rts
        ENDIF

        IFNCONST BASIC8K
; movedn of the 14K BASIC.
mvfast  SUBROUTINE              ; two bytes a load and store, eight a round:
        pshb                    ; each round reads its bytes before it
        addd SRC                ; stores any
        std CNT                 ; where the source ends
        ldx SRC
        pulb
        lsrb                    ; what the rounds leave: one byte,
        bcc .two
        ldaa 0,x
        inx
        stx SRC
        ldx DST
        staa 0,x
        inx
        stx DST
        ldx SRC
.two    lsrb                    ; a pair,
        bcc .four
        bsr .pair
.four   lsrb                    ; two pairs
        bcc .t
        bsr .pair
        bsr .pair
        bra .t
.l      ldd 0,x
        std MVBUF
        ldd 2,x
        std MVBUF+2
        ldd 4,x
        std MVBUF+4
        ldd 6,x
        std MVBUF+6
        ldab #8
        abx
        stx SRC
        ldx DST
        ldd MVBUF
        std 0,x
        ldd MVBUF+2
        std 2,x
        ldd MVBUF+4
        std 4,x
        ldd MVBUF+6
        std 6,x
        ldab #8
        abx
        stx DST
        ldx SRC
.t      cpx CNT
        bne .l
        rts
; Two bytes from X (= SRC) to DST; both move on, X = SRC. B is kept.
.pair   pshb
        ldd 0,x
        inx
        inx
        stx SRC
        ldx DST
        std 0,x
        inx
        inx
        stx DST
        ldx SRC
        pulb
        rts
        ENDIF

; NEW: no program, no variables.
; In: nothing. Out: VARTAB, and all clearv does. Clobbers: A, X.
scratch SUBROUTINE
        ldx #PROGST-1
        clr 0,x
        clr 1,x
        inx
        inx
        stx VARTAB
        ; falls through

; CLEAR: no variables, arrays, strings; READ starts again; no CONT; the
; control stack and (14K) the line cache emptied.
; In: VARTAB, MEMTOP. Out: ARYTAB, ARYEND, STRBOT, the chains, TEMPPT, CONTTP,
; DATPTR, CSP. Clobbers: A, X, MOVING (0 when done).
clearv  SUBROUTINE
        ldx VARTAB
        stx MOVING              ; a PANIC in here clears again (mend)
        stx ARYTAB
        stx ARYEND
        ldx MEMTOP
        stx STRBOT
        ldx #NUMHASH
.l      clr 0,x
        inx
        cpx #ARYHASH
        bne .l
.a      ldaa #$FF               ; no arrays (and on the 14K, through the
        staa 0,x                ; temporaries, an empty line cache)
        inx
        IFCONST BASIC8K
        cpx #HASHEND
        ELSE
        cpx #LNCEND
        ENDIF
        bne .a
        clr TEMPPT
        ldx #0
        stx CONTTP
        stx MOVING              ; done
        jsr restore0
        ldx #CSTOP
        stx CSP
        rts
