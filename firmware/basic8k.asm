; ---------------------------------------------------------------------------
; The 8K variant's image, until its BASIC exists: it says so and waits for
; keys at the 8K synchronisation addresses, ignoring them. The 8K ROM shows
; 0xC000-0xDFFF and 0xF800-0xFFFF.
; ---------------------------------------------------------------------------
        processor 6803

        include "macros.asm"

        org $C000
cold8   sei
        lds #$00FF
        ldx #msg8
.l      ldaa 0,x
        beq .wait
        staa $8004
        ldab #$3C
        stab $8005
        ldab #$34
        stab $8005
        inx
        bra .l
.wait   cli
        jmp k8wait
irq8    rti

msg8    dc.b $0C,"PROTEUS III BASIC 8K",$0D,$0A
        dc.b "THE 8K BASIC IS NOT AVAILABLE YET.",$0D,$0A
        dc.b "CHOOSE THE 14K BASIC IN THE SETTINGS.",$0D,$0A,0

        PIN $DD16
k8wait  tst $8007               ; waits for a key
        bpl k8wait
        bra k8cont
        PIN $DD29
k8cont  ldaa $8006              ; takes it, and ignores it
        clr $8007
        bra k8wait
        ds $E000 - ., $FF

        ds $F800 - ., $00       ; not shown by the 8K ROM
        ds $FFF0 - ., $FF
        dc.w irq8, irq8, irq8, irq8
        dc.w irq8               ; $FFF8 IRQ
        dc.w irq8               ; $FFFA SWI
        dc.w cold8              ; $FFFC NMI
        dc.w cold8              ; $FFFE RESET

        CHECKAT k8wait, $DD16
        CHECKAT k8cont, $DD29
