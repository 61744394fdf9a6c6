; ---------------------------------------------------------------------------
; The cassette: SAVE, LOAD and VERIFY. Port 8 is the status (bit 0 a byte
; can be read, bit 1 a byte can be written), port 9 the data.
;
; A program on tape:
;   leader   TPLEAD bytes $55
;   "TZ"     the header mark
;   name     1-5 bytes, ended by CR when shorter (SAVE without a name: CR)
;   length   2 bytes, high first: the program bytes that follow
;   program  the stored lines as in memory, from PROGST, with the final 0
;   checksum 2 bytes, high first: the sum of the length and program bytes
;   trailer  one $55
; LOAD and VERIFY look for at least TPMINLD leader bytes followed by "TZ",
; and skip a program of another name by its length. The tape gives zeros
; past its end: 256 zeros in a row are the end of the tape.
; ---------------------------------------------------------------------------
TPLEAD  equ 40                  ; so that even an empty program makes a tape of 45 bytes, which the listing shows
TPMINLD equ 8
TPMARK  equ $55

; SAVE ["name"]: the program on tape, in the format above.
; In: TXTPTR after SAVE. Out: TXTPTR at the end of the statement.
; Clobbers: A, B, X, the FAC, TPWANT, TPWLEN, TPSUM, TPLEN.
save    SUBROUTINE
        jsr tpname
        ldab #TPLEAD
        ldaa #TPMARK
.lead   bsr tpout
        decb
        bne .lead
        ldaa #'T
        bsr tpout
        ldaa #'Z
        bsr tpout
        ldx #TPWANT
        ldab TPWLEN
        beq .cr
.name   ldaa 0,x
        bsr tpout
        inx
        decb
        bne .name
        ldab TPWLEN
        cmpb #5
        beq .len
.cr     ldaa #$0D
        bsr tpout
.len    ldd #0
        std TPSUM
        ldd VARTAB
        subd #PROGST
        std TPLEN
        bsr tpouts
        ldaa TPLEN+1
        bsr tpouts
        ldx #PROGST
.data   cpx VARTAB
        beq .sum
        ldaa 0,x
        bsr tpouts
        inx
        bra .data
.sum    ldaa TPSUM
        bsr tpout
        ldaa TPSUM+1
        bsr tpout
        ldaa #TPMARK
        bra tpout

; Writes a byte to the tape, adding it to the checksum first.
; In: A = the byte, TPSUM. Out: TPSUM. Clobbers: nothing else.
tpouts  bsr tpadd
; Writes a byte to the tape, once its status says it takes one.
; In: A = the byte. Out: nothing. Clobbers: nothing (A, B and X are kept).
tpout   pshb
.w      ldab TAPESTAT
        bitb #2
        beq .w
        staa TAPEDATA
        pulb
        rts

; Reads a byte from the tape and adds it to the checksum.
; In: TPSUM. Out: A = the byte, TPSUM. Clobbers: TPZERO (B and X are kept).
; BREAK stops with its message; 256 zeros in a row are END OF TAPE.
tpins   bsr tpin
; Adds A to the checksum.
; In: A, TPSUM. Out: TPSUM. Clobbers: nothing (A is kept).
tpadd   SUBROUTINE
        psha
        adda TPSUM+1
        staa TPSUM+1
        bcc .1
        inc TPSUM
.1      pula
        rts
; Reads a byte from the tape (tpins without the checksum).
; In: nothing. Out: A = the byte. Clobbers: TPZERO (B and X are kept).
tpin    SUBROUTINE
        pshb
.w      ldab TAPESTAT
        bitb #1
        beq .w
        ldaa TAPEDATA
        tst BRKFLG
        bne .brk
        tsta
        beq .zero
        clr TPZERO
        pulb
        rts
.zero   inc TPZERO
        beq .end
        pulb
        rts
.end    ERROR 19                ; END OF TAPE
.brk    clr BRKFLG
        jsr newline
        ldx #msg_break
        jsr prstr
        jsr crlf
        jmp ready

; LOAD ["name"]: the named program, or the next one without a name.
load    SUBROUTINE
        IFNCONST BASIC8K
        clra
        dc.b $8C                ; cpx #: skips the next ldaa
; VERIFY ["name"]: compares a program on tape with the one in memory.
verify  ldaa #1
        staa TPMODE
        ELSE
verify  equ err_syn             ; not in the 8K BASIC
        ENDIF
        jsr tpname
        clr TPZERO
; Looks for a header: TPMINLD leader bytes at least, then "TZ".
.scan   clrb
.lead   jsr tpin
        cmpa #TPMARK
        bne .mark
        incb
        bne .lead
        decb
        bra .lead
.mark   cmpb #TPMINLD
        blo .scan
        cmpa #'T
        bne .scan
        jsr tpin
        cmpa #'Z
        bne .scan
        clr TPHLEN              ; the name, up to a CR or 5 bytes
        ldx #TPHDR
.hname  jsr tpin
        cmpa #$0D
        beq .hlen
        staa 0,x
        inx
        inc TPHLEN
        ldab TPHLEN
        cmpb #5
        bne .hname
.hlen   ldd #0
        std TPSUM
        jsr tpins
        staa TPLEN
        jsr tpins
        staa TPLEN+1
        ldab TPWLEN             ; the name wanted, if any
        beq .take
        cmpb TPHLEN
        bne .skip
        ldx #TPWANT
.cmp    ldaa 0,x
        cmpa TPHDR-TPWANT,x     ; the same place of the name found
        bne .skip
        inx
        decb
        bne .cmp
        bra .take
.skip   ldx #msg_skip           ; another program: over it by its length
        jsr tpshow
        ldd TPLEN
        addd #3                 ; checksum and trailer
        std TPCNT
.sk     jsr tpin
        ldx TPCNT
        dex
        stx TPCNT
        bne .sk
        jmp .scan
.cut    ldab #19                ; END OF TAPE: cut short
        dc.b $8C
.bad    ldab #18                ; BAD TAPE
        IFNCONST BASIC8K
        tst TPMODE
        bne .err
        ENDIF
        pshb
        jsr scratch             ; no half-loaded program stays
        pulb
.err    jmp error
.om     jmp err_om
        IFNCONST BASIC8K
.verr   ERROR 20                ; VERIFY
        ENDIF
.take   ldd TPLEN
        beq .bad
        IFNCONST BASIC8K
        tst TPMODE
        bne .ver
        ENDIF
        addd #PROGST+64         ; room for it, and some to spare
        bcs .om
        subd MEMTOP
        bhi .om
        ldx #msg_load
        jsr tpshow
        jsr scratch             ; the first byte is kept aside until the
        ldx #PROGST             ; end, so that an interrupted load leaves
        jsr tpins               ; an empty program
        staa TPFIRST
        bra .next
        IFNCONST BASIC8K
.ver    subd VARTAB             ; the same length as the program in memory
        addd #PROGST
        bne .verr
        ldx #msg_ver
        jsr tpshow
        ldx #PROGST
.vl     jsr tpins
        cmpa 0,x
        bne .verr
        ENDIF
.next   inx
        stx TPPTR
        ldd TPPTR
        subd #PROGST
        subd TPLEN
        beq .check
        IFNCONST BASIC8K
        tst TPMODE
        bne .vl
        ENDIF
        jsr tpins
        staa 0,x
        bra .next
.check  jsr tpin                ; the checksum and the trailer
        staa TPCNT
        jsr tpin
        staa TPCNT+1
        jsr tpin
        tsta
        beq .cut
        cmpa #TPMARK
        bne .bad
        ldd TPCNT
        subd TPSUM
        bne .bad2
        IFNCONST BASIC8K
        tst TPMODE
        beq .link
        rts                     ; VERIFY: the same; the program goes on
        ENDIF
.link   ldaa TPFIRST            ; the program is complete: link it in
        staa PROGST
        ldd TPLEN
        addd #PROGST
        std VARTAB
        ldx #PROGST             ; each line whole and ended by its 0,
.walk   ldab 0,x                ; the last one where the program ends
        beq .last
        cmpb #4
        blo .bad2
        decb
        abx
        tst 0,x
        bne .bad2
        inx
        cpx VARTAB
        blo .walk
        bra .bad2
.last   inx
        cpx VARTAB
        bne .bad2
        jsr clearv
        jmp ready
.bad2   jmp .bad

; Shows a message and the name of the program found on the tape.
; In: X = the message. Out: nothing. Clobbers: A, B, X.
tpshow  SUBROUTINE
        jsr prstr
        ldx #TPHDR
        ldab TPHLEN
        jsr prnchr
        jmp crlf

; The name after SAVE, LOAD, VERIFY: up to 5 characters, small letters
; as capitals.
; In: TXTPTR after the keyword. Out: TPWANT, TPWLEN (0: no name); TXTPTR
; past the name. Clobbers: A, B, X, the FAC, SRC, DST, a temporary string.
tpname  SUBROUTINE
        clr TPWLEN
        jsr chrgot
        jsr isendst
        beq .e
        jsr eval
        jsr chkstr
        jsr frestr
        cmpb #5
        bls .1
        ldab #5
.1      stab TPWLEN
        beq .e
        stx SRC
        ldx #TPWANT
.l      stx DST
        ldx SRC
        ldaa 0,x
        inx
        stx SRC
        jsr upcase
        ldx DST
        staa 0,x
        inx
        decb
        bne .l
.e      rts

msg_skip dc.b "SKIPPING ",0
msg_load dc.b "LOADING ",0
        IFNCONST BASIC8K
msg_ver dc.b "VERIFYING ",0
        ENDIF
