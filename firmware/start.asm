; ---------------------------------------------------------------------------
; Cold start, warm start (PANIC), BREAK and SWI entries.
; ---------------------------------------------------------------------------

; RESET: size the RAM, clear everything, show the banner.
; In: nothing (the reset vector). Out: never returns (ready).
cold    SUBROUTINE
        sei
        lds #STKTOP
        ldx #0
.clr    clr 0,x                 ; interpreter RAM below the program
        inx
        cpx #PROGST
        bne .clr
        ldx #$4000              ; 16K or 32K: above the fitted RAM reads 0
        ldaa #$55
        staa 0,x
        cmpa 0,x
        bne .small
        ldaa #$AA
        staa 0,x
        cmpa 0,x
        bne .small
        clr 0,x
        ldx #$8000
.small  stx MEMTOP
        ldx #usr_none
        stx USRVEC
        jsr fp_init
        jsr fp_rndinit
        jsr scratch             ; empty program, no variables
        ldaa #$A5
        staa WARMOK
        ldaa #$0C               ; clear the screen
        jsr outch
        ldx #msg_banner
        jsr prstr
        jsr crlf
        ldd MEMTOP
        subd VARTAB
        jsr prd16
        ldx #msg_free
        jsr prstr
        jsr crlf
        cli
        jmp ready

; NMI (PANIC): nothing is stacked. Back to the prompt; program and
; variables stay, unless PANIC came while they were being moved.
; In: MOVING, WARMOK (no $A5: a cold start). Out: never returns (ready).
warm    SUBROUTINE
        sei
        lds #STKTOP
        ldaa WARMOK
        cmpa #$A5
        bne cold
        ldab MOVING
        beq .kept
        jsr mend
.kept   jsr resetrun
        cli
        jsr crlf
        jmp ready

; Forgets the running state: control stack, temporaries, flags.
; In: nothing. Out: CSP emptied; EDITFLG, BRKFLG, RUNFLG, TEMPPT cleared,
; output on the screen. Clobbers: A, B, X.
resetrun SUBROUTINE
        jsr devoff
        clr EDITFLG
        clr BRKFLG
        clr RUNFLG
        clr TEMPPT
        ldx #CSTOP
        stx CSP
        clr 0,x
        rts

; IRQ (BREAK). The entry leaves I clear, so the mask goes on at once and a
; second BREAK arriving meanwhile waits for the RTI. Unless the editor
; waits, BREAK is only flagged: the statement loop stops a running program
; between two statements, and a direct line just typed before its first
; one; the prompt forgets a flag left over (mainlp).
; In: EDITFLG. Out: BRKFLG set, then RTI with the interrupted registers; with
; the editor waiting, never returns. Clobbers: nothing else.
irq_entry SUBROUTINE
        sei
        ldaa EDITFLG
        bne .editing
        ldaa #$FF
        staa BRKFLG
        rti
.editing clr EDITFLG
        lds #STKTOP
        cli
        cmpa #2
        bne .prompt
        jmp brkinput            ; INPUT waiting: the program stops there
.prompt jsr crlf                ; the line being typed is dropped
        jmp mainlp

; SWI: a machine-code routine gives control back to BASIC. The message
; names the address of the SWI; the program and its variables stay.
; The 8K BASIC takes SWI as PANIC.
; In: the stacked registers. Out: never returns (ready).
        IFCONST BASIC8K
swi_entry equ warm
        ELSE
swi_entry SUBROUTINE
        tsx
        ldd 5,x                 ; stacked PC, after the SWI
        subd #1
        std T0
        lds #STKTOP
        jsr resetrun
        cli
        jsr newline
        ldx #msg_swi
        jsr prstr
        ldaa T0
        jsr prhex
        ldaa T0+1
        jsr prhex
        jsr crlf
        jmp ready
        ENDIF

; USR before the user has set USRVEC: ILLEGAL QUANTITY.
usr_none jmp err_fc

msg_banner
        IFCONST BASIC8K
        dc.b "PROTEUS III BASIC 8K",0
        ELSE
        dc.b "PROTEUS III BASIC 14K",0
        ENDIF
msg_free dc.b " BYTES FREE",0
        IFNCONST BASIC8K
msg_swi dc.b "SWI AT ",0
        ENDIF
