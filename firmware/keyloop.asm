; ---------------------------------------------------------------------------
; Key input. Every key the BASIC waits for comes through here: the prompt,
; INPUT, the line editor. The keyboard simulation of the emulator stops at
; key_wait and resumes at key_cont, so both addresses are fixed.
; In: nothing. Out: A = key code, KEYSTAT cleared. Clobbers: nothing (B and X
; are kept).
; ---------------------------------------------------------------------------
        IFCONST BASIC8K
; The 8K key loop: the wait address ($DD16) comes first, the continue
; address ($DD29) 19 bytes on.
        PIN $DD16
getkey
key_wait tst KEYSTAT             ; bit 7: a key is waiting
        bpl key_wait
        bra key_cont
key_got clr KEYSTAT             ; taken: the same key is not read twice
        rts
        PIN $DD29
key_cont ldaa KEYDATA            ; the key code
        bra key_got
        ELSE
getkey  bra key_wait
key_cont ldaa KEYDATA            ; the key code
        bra key_got
key_wait tst KEYSTAT             ; bit 7: a key is waiting
        bpl key_wait
        bra key_cont
key_got clr KEYSTAT             ; taken: the same key is not read twice
        rts
        ENDIF
