; ---------------------------------------------------------------------------
; Strings. A string is a descriptor [length][address] and its bytes. String
; space grows down from MEMTOP to STRBOT; literals stay in the program text.
; Every string an expression makes gets a temporary descriptor (TEMPDS), so
; that the collector sees it while it waits on the stack. When the space
; runs out the collector packs the strings still referred to against MEMTOP.
; ---------------------------------------------------------------------------

; A literal at TXTPTR (on the opening quote) as a temporary string.
strlit  SUBROUTINE
        ldx TXTPTR
        inx
        stx STRPTR
        clrb
.l      ldaa 0,x
        beq .e
        inx
        cmpa #'"
        beq .q
        incb
        bra .l
.q      dex
.e      stab STRLEN
        stx TXTPTR
        jsr pushtmp
        ldx TXTPTR
        ldaa 0,x
        beq .end
        jmp chrget              ; past the closing quote
.end    jmp chrgot

; Registers STRLEN/STRPTR as a temporary: DSCPTR, VALTYP $FF.
pushtmp SUBROUTINE
        ldab TEMPPT
        cmpb #NTEMPS
        bhs .st
        inc TEMPPT
        ldaa #3
        mul
        addd #TEMPDS
        std DSCPTR
        ldx DSCPTR
        ldaa STRLEN
        staa 0,x
        ldd STRPTR
        std 1,x
        ldaa #$FF
        staa VALTYP
        rts
.st     jmp err_st

; Done with the string at DSCPTR: a temporary on top is released, and its
; bytes too when they are the lowest in string space. Out: B = length,
; X = address.
frestr  SUBROUTINE
        ldx DSCPTR
frestx  ldab 0,x
        stab STRT2
        ldd 1,x
        std STRT2+1
        ldab TEMPPT
        beq .out
        decb
        ldaa #3
        mul
        addd #TEMPDS
        subd DSCPTR
        bne .out
        dec TEMPPT
        ldd STRT2+1
        subd STRBOT
        bne .out
        ldab STRT2
        clra
        addd STRBOT
        std STRBOT
.out    ldab STRT2
        ldx STRT2+1
        rts

; Reserves B bytes of string space. Out: STRPTR, STRLEN.
stralloc SUBROUTINE
        stab STRLEN
        clr TB5                 ; collected once already?
.try    ldd STRBOT
        subb STRLEN
        sbca #0
        bcs .gc
        std T5
        subd ARYEND
        bcs .gc
        ldd T5
        std STRBOT
        std STRPTR
        rts
.gc     tst TB5
        bne .om
        inc TB5
        jsr gc
        bra .try
.om     jmp err_om

; A$ = the string at DSCPTR, into the descriptor at X.
strassign SUBROUTINE
        stx T3
        ldx DSCPTR
        ldab 0,x
        beq .copy0
        ldab TEMPPT             ; a temporary on top: its bytes are taken over
        beq .notmp
        decb
        ldaa #3
        mul
        addd #TEMPDS
        subd DSCPTR
        bne .notmp
        ldd 1,x
        subd STRBOT             ; (unless a literal: then still copied below)
        bcs .notmp
        dec TEMPPT
        bra .take
.notmp  ldd 1,x                 ; a literal of the program: referred to
        subd #PROGST
        bcs .copy
        ldd 1,x
        subd VARTAB
        bcc .copy
.take   ldx DSCPTR
.copy0  ldab 0,x
        ldx 1,x
        stx T4
        ldx T3
        stab 0,x
        ldd T4
        std 1,x
        rts
.copy   ldab 0,x                ; anything else is copied
        jsr stralloc
        ldx DSCPTR              ; (the collector may have moved it)
        ldx 1,x
        stx SRC
        ldx STRPTR
        stx DST
        ldab STRLEN
        clra
        jsr movedn
        jsr frestr
        ldx T3
        ldaa STRLEN
        staa 0,x
        ldd STRPTR
        std 1,x
        rts

; A new temporary made of B bytes from X (not in string space).
mkstr   SUBROUTINE
        stx T4
        jsr stralloc
        ldx T4
        stx SRC
        ldx STRPTR
        stx DST
        ldab STRLEN
        clra
        jsr movedn
        jmp pushtmp

; --- the collector --------------------------------------------------------------------
        IFCONST BASIC8K
; Repeatedly takes the highest string below GCLIM still referred to and
; moves it up against GCTOP.
gc      SUBROUTINE
        ldx MEMTOP
        stx GCTOP
        stx GCLIM
        stx MOVING              ; a PANIC in here clears the variables
.pass   ldx #0
        stx GCBEST
        stx GCADDR
        ldx #STRHASH            ; simple string variables
        stx GCT0
.chain  ldx GCT0
        ldx 0,x
        beq .nextc
.ent    pshx
        inx
        inx
        inx
        inx
        jsr .cand
        pulx
        ldx 0,x
        bne .ent
.nextc  ldx GCT0
        inx
        inx
        stx GCT0
        cpx #ARYHASH
        bne .chain
        ldx ARYTAB              ; string arrays
.arr    cpx ARYEND
        beq .tmps
        stx GCT1
        ldd 4,x
        addd GCT1
        std GCT2                  ; end of this array
        tst 3,x
        bpl .anext
        ldab 6,x
        aslb
        addb #7
        abx
.el     cpx GCT2
        beq .anext
        pshx
        jsr .cand
        pulx
        ldab #5
        abx
        bra .el
.anext  ldx GCT2
        bra .arr
.tmps   ldx #TEMPDS             ; temporaries
        ldab TEMPPT
        stab GCTB
.tl     tst GCTB
        beq .move
        pshx
        jsr .cand
        pulx
        inx
        inx
        inx
        dec GCTB
        bra .tl
.move   ldx GCBEST
        beq .done
        ldab 0,x                ; move it up to GCTOP - length
        clra
        std CNT
        ldd GCTOP
        subd CNT
        std GCTOP
        ldx GCBEST
        std 1,x
        ldx GCADDR
        stx GCLIM
        stx SRC
        ldx GCTOP
        stx DST
        ldd CNT
        jsr moveup
        jmp .pass
.done   ldx GCTOP
        stx STRBOT
        clr MOVING
        rts
; The descriptor at X: a better candidate?
.cand   ldab 0,x
        beq .no
        ldd 1,x
        subd STRBOT
        bcs .no
        ldd 1,x
        subd GCLIM
        bcc .no
        ldd 1,x
        subd GCADDR
        bls .no
        stx GCBEST
        ldd 1,x
        std GCADDR
.no     rts
        ELSE
; The descriptors of the strings in string space are put in address order,
; highest first, and each string slides up against the ones already placed:
; one pass over the variables and arrays links their descriptors into a
; list (through the two bytes after [length][address], 0 otherwise), four
; passes of a radix sort on the address order it (16 buckets at GCHEAD, a
; nibble a pass, the list rebuilt bucket 0 first after each; a descriptor
; goes to the head of its bucket, which turns the order round, so the
; second and fourth passes take the nibble the other way up), and the
; temporaries, which have no room for a link, are merged in as the list is
; walked. The cost grows with the strings and their bytes, not with their
; square. MOVING stays set throughout: a PANIC in here clears the
; variables rather than leaving a string half moved.
gc      SUBROUTINE
        ldx MEMTOP
        stx MOVING
        ldx #GCHEAD             ; the buckets empty
.z      clr 0,x
        inx
        cpx #GCHEAD+32
        bne .z
        ldx #0
        stx GCT0                ; the list
        ldx #STRHASH            ; simple string variables
.chain  stx GCT1
        ldx 0,x
        beq .nextc
.ent    stx GCT2
        ldab #4
        abx
        bsr .add
        ldx GCT2
        ldx 0,x
        bne .ent
.nextc  ldx GCT1
        inx
        inx
        cpx #ARYHASH
        bne .chain
        ldx ARYTAB              ; string arrays
.arr    cpx ARYEND
        beq .sort
        stx GCT1
        ldd 4,x
        addd GCT1
        std GCT2                ; end of this array
        tst 3,x
        bpl .anext
        ldab 6,x
        aslb
        addb #7
        abx
.el     cpx GCT2
        beq .anext
        bsr .add
        ldab #5
        abx
        bra .el
.anext  ldx GCT2
        bra .arr
; The descriptor at X, when its string lies in string space, at the head of
; the list. X is kept.
.add    tst 0,x
        beq .no
        ldd 1,x
        subd STRBOT
        bcs .no
        ldd GCT0
        std 3,x
        stx GCT0
.no     rts

.sort   GCPASS .p1, 2, 0, 0     ; address bits 0-3
        GCPASS .p2, 2, 1, 1     ; 4-7, the other way up
        GCPASS .p3, 1, 0, 0     ; 8-11
        GCPASS .p4, 1, 1, 1     ; 12-15, the other way up: highest first
        ldx MEMTOP              ; the strings slide up, highest first
        stx GCTOP
        stx GCLIM
        jsr .tfind
.mv     ldx GCBEST              ; the next: a temporary or the list's head,
        beq .lnode              ; whichever lies higher
        ldx GCT0
        beq .tnode
        ldd 1,x
        subd GCADDR
        bhi .lnode
.tnode  ldd GCADDR
        std GCLIM
        ldx GCBEST
        bsr .move
        jsr .tfind
        bra .mv
.lnode  ldx GCT0
        beq .done
        ldd 3,x
        std GCT0
        clra
        clrb
        std 3,x                 ; the link bytes 0 again
        bsr .move
        bra .mv
.done   ldx GCTOP
        stx STRBOT
        clr MOVING
        rts
; The string of the descriptor at X up against GCTOP.
.move   ldab 0,x
        clra
        std CNT
        ldd GCTOP
        subd CNT
        std GCTOP
        std DST
        ldd 1,x
        std SRC
        ldd GCTOP
        std 1,x
        subd SRC
        beq .same
        ldd CNT
        jmp moveup
.same   rts
; The rebuilt list at GCT0: the buckets' lists one after the other, bucket
; 0 first; the buckets left empty.
gccat   ldx #0
        stx GCT0
        ldx #GCHEAD+30
.cb     stx GCT1
        ldx 0,x
        beq .cnx
        stx GCT2                ; its first
.ct     stx GCLIM               ; walk to its last
        ldx 3,x
        bne .ct
        ldx GCLIM
        ldd GCT0
        std 3,x
        ldd GCT2
        std GCT0
        ldx GCT1
        clra
        clrb
        std 0,x
.cnx    ldx GCT1
        dex
        dex
        cpx #GCHEAD-2
        bne .cb
        rts
; The highest temporary below GCLIM in string space: GCBEST, at GCADDR
; (GCBEST 0: none).
.tfind  ldx #0
        stx GCBEST
        stx GCADDR
        ldx #TEMPDS
        ldab TEMPPT
        stab GCTB
.tl     tst GCTB
        beq .tr
        bsr .cand
        inx
        inx
        inx
        dec GCTB
        bra .tl
.tr     rts
.cand   ldab 0,x
        beq .cn
        ldd 1,x
        subd STRBOT
        bcs .cn
        ldd 1,x
        subd GCLIM
        bcc .cn
        ldd 1,x
        subd GCADDR
        bls .cn
        stx GCBEST
        ldd 1,x
        std GCADDR
.cn     rts
        ENDIF

; --- operators -----------------------------------------------------------------------
; Left string at SAVTP, right at DSCPTR: their concatenation.
concat  SUBROUTINE
        ldx SAVTP
        ldab 0,x
        ldx DSCPTR
        addb 0,x
        bcs .ls
        jsr stralloc            ; both stay in place as descriptors
        ldx SAVTP
        ldab 0,x
        ldx 1,x
        stx SRC
        ldx STRPTR
        stx DST
        clra
        jsr movedn
        ldx DSCPTR
        ldab 0,x
        ldx 1,x
        stx SRC
        clra
        jsr movedn
        jsr frestr              ; the right one, then the left one
        ldx SAVTP
        stx DSCPTR
        jsr frestr
        jmp pushtmp
.ls     jmp err_ls

; Compares the string at SAVTP (left) with DSCPTR (right).
; Out: B = $FF left < right, 0 equal, 1 left > right.
strcmp  SUBROUTINE
        jsr frestr              ; right
        stab TB1
        stx T1
        ldx SAVTP
        stx DSCPTR
        jsr frestr              ; left
        stab TB0
        stx T0
.l      tst TB0
        beq .lend
        tst TB1
        beq .gt
        ldx T0
        ldaa 0,x
        inx
        stx T0
        ldx T1
        cmpa 0,x
        bne .diff
        inx
        stx T1
        dec TB0
        dec TB1
        bra .l
.diff   bhi .gt
.lt     ldab #$FF
        rts
.gt     ldab #1
        rts
.lend   tst TB1
        bne .lt
        clrb
        rts

; --- functions ------------------------------------------------------------------------
f_len   jsr paren1
        jsr chkstr
        jsr frestr
        clr VALTYP
        jmp fp_u8

f_asc   SUBROUTINE
        jsr paren1
        jsr chkstr
        jsr frestr
        tstb
        beq .fc
        ldab 0,x
        clr VALTYP
        jmp fp_u8
.fc     jmp err_fc

f_chr   jsr parnum
        jsr getbyte
        stab TMPNUM
        ldx #TMPNUM
        ldab #1
        jmp mkstr

f_str   jsr parnum
        jsr fp_fmt
        jmp mkstr

; VAL(s): the number at the start of the string (spaces and a sign
; allowed), 0 when there is none.
f_val   SUBROUTINE
        jsr paren1
        jsr chkstr
        jsr frestr
        stx SRC
        ldx #LINBUF
        stx DST
        cmpb #MAXLINE
        bls .1
        ldab #MAXLINE
.1      clra
        pshb
        jsr movedn
        pulb
        ldx #LINBUF
        abx
        clr 0,x
        ldx #LINBUF
.sp     ldaa 0,x
        cmpa #$20
        bne .s
        inx
        bra .sp
.s      clr TB0
        cmpa #'+
        beq .sg
        cmpa #'-
        bne .n
        com TB0
.sg     inx
        ldaa 0,x
.n      clr VALTYP
        cmpa #'.
        beq .p
        jsr isdigit
        bcs .p
        ldab #0
        jmp fp_u8
.p      jsr fp_parse
        tst TB0
        beq .e
        jmp fp_neg
.e      rts

; LEFT$(s,n) RIGHT$(s,n) MID$(s,p[,n]): the string, then the numbers.
strargs SUBROUTINE
        ldaa #'(
        jsr expect
        jsr eval
        jsr chkstr
        ldx DSCPTR
        pshx
        ldaa #',
        jsr expect
        jsr eval
        jsr getbyte
        stab TB2
        ldab #$FF               ; MID$ without its length: all the rest
        stab TB3
        jsr chrgot
        cmpa #',
        bne .close
        jsr chrget
        jsr eval
        jsr getbyte
        stab TB3
.close  ldaa #')
        jsr expect
        pulx
        stx DSCPTR
        rts

; A new string of TB3 bytes from position TB2 (from 0) of DSCPTR's string,
; both cut to what it holds.
substr  SUBROUTINE
        ldx DSCPTR
        ldab 0,x
        subb TB2
        bcc .1
        clrb
        stab TB3
.1      cmpb TB3
        bhs .2
        stab TB3
.2      ldab TB3
        jsr stralloc
        ldx DSCPTR
        ldab 0,x
        cmpb TB2
        bhs .3
        ldab TB2                ; past the end: nothing to copy
        bra .4
.3      ldab TB2
.4      ldx 1,x
        abx
        stx SRC
        ldx STRPTR
        stx DST
        ldab STRLEN
        clra
        jsr movedn
        jsr frestr
        jmp pushtmp

f_left  jsr strargs
        ldab TB2
        stab TB3
        clr TB2
        bra substr

f_right SUBROUTINE
        jsr strargs
        ldx DSCPTR
        ldab 0,x
        subb TB2
        bcc .1
        clrb
.1      stab TB2
        ldab #$FF
        stab TB3
        bra substr

f_mid   SUBROUTINE
        jsr strargs
        ldab TB2
        beq .fc
        decb
        stab TB2
        bra substr
.fc     jmp err_fc

; INKEY$: the key waiting, or the empty string; it does not wait.
f_inkey SUBROUTINE
        clrb
        tst KEYSTAT
        bpl .none
        ldaa KEYDATA
        clr KEYSTAT
        staa TMPNUM
        incb
.none   ldx #TMPNUM
        jmp mkstr
