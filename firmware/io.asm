; ---------------------------------------------------------------------------
; The ports of the I/O page. The 32 ports repeat through $8000-$8FFF; the
; BASIC uses them at $8000 + n.
; ---------------------------------------------------------------------------
SCRDATA  equ $8004      ; the character for the terminal
SCRSTRB  equ $8005      ; $3C here shows SCRDATA (and clears KEYSTAT)
KEYDATA  equ $8006      ; the key code
KEYSTAT  equ $8007      ; bit 7: a key is waiting; the BASIC clears it on taking one
TAPESTAT equ $8008      ; bit 0: a byte can be read, bit 1: one can be written
TAPEDATA equ $8009      ; cassette data, read and write
PRTSTAT  equ $8010      ; bit 1: the printer takes a byte
PRTDATA  equ $8011      ; the byte for the printer

SCRSHOW  equ $3C        ; the strobe that shows the character
SCRIDLE  equ $34        ; the strobe at rest
