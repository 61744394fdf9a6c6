; ---------------------------------------------------------------------------
; RAM layout of the BASIC. Page zero $40-$6F belongs to the floating-point
; package (see math.md); everything else here belongs to the interpreter.
; ---------------------------------------------------------------------------

; --- page zero, interpreter cells --------------------------------------------
TXTPTR  equ $00         ; current character of the program text (look-ahead)
CURLIN  equ $02         ; current line number, $FFFF in direct mode
CURLP   equ $04         ; start (length byte) of the current line
VARTAB  equ $06         ; start of simple variables = end of program + 1
ARYTAB  equ $08         ; start of arrays
ARYEND  equ $0A         ; end of arrays = first free byte
STRBOT  equ $0C         ; lowest byte of string space (strings grow down)
MEMTOP  equ $0E         ; first address above the fitted RAM
CSP     equ $10         ; control stack: address of the top frame
DATPTR  equ $12         ; READ: where the next DATA item is looked for
CONTTP  equ $14         ; CONT: text pointer, 0 when CONT is not possible
CONTLN  equ $16         ; CONT: line number
CONTLP  equ $18         ; CONT: line start
TERMCOL equ $1A         ; output column, 0-63
BRKFLG  equ $1B         ; set by the BREAK interrupt, polled between statements
EDITFLG equ $1C         ; 1 while the line editor waits at the prompt, 2 in INPUT
VALTYP  equ $1D         ; type of the last value: 0 number, $FF string
DSCPTR  equ $1E         ; string value: address of its descriptor (len, ptr hi, ptr lo)
TEMPPT  equ $20         ; number of temporary string descriptors in use
LINLEN  equ $21         ; line editor: characters in the buffer
VARPTR  equ $22         ; address of the value of the variable last found
VARNAM  equ $24         ; its name: first letter, second character (or 0)
VARSTR  equ $26         ; $FF when that variable is a string
SUBFLG  equ $27         ; bit 0: no arrays allowed; bit 1: create when missing
DATFLG  equ $28         ; READ: $FF while DATPTR stands inside a DATA statement
INPFLG  equ $29         ; 0 INPUT, 1 READ (source of the items)
RUNFLG  equ $2A         ; $FF while a program or a direct line executes
WARMOK  equ $2B         ; $A5 once the cold start has run
T0      equ $2C         ; scratch words T0-T5 ($2C-$37)
T1      equ $2E
T2      equ $30
T3      equ $32
T4      equ $34
T5      equ $36
TB0     equ $38         ; scratch bytes $38-$3F
TB1     equ $39
TB2     equ $3A
TB3     equ $3B
TB4     equ $3C
TB5     equ $3D
RETSAV  equ $3E         ; return address parked while a routine uses the stack

; $70-$FF
SRC     equ $70         ; block moves: source, destination, count
DST     equ $72
CNT     equ $74
ERRNUM  equ $76         ; last error number
OPTOK   equ $77         ; operator being evaluated
DIMCNT  equ $78         ; number of subscripts
ARYPTR  equ $79         ; array being looked up (2)
NUMEND  equ $7B         ; end of a number's text (crunching)
CRPTR   equ $7D         ; crunch: output pointer (2)
INPTR   equ $7F         ; crunch and INPUT: input pointer (2)
LSTFLG  equ $81         ; LIST: $FF inside quotes, 1 after REM, 2 in DATA
LSTHI   equ $82         ; LIST: last line number (2)
FNPTR   equ $84         ; DEF FN entry being called (2)
GCTOP   equ $86         ; garbage collection: new top (2)
GCLIM   equ $88         ; garbage collection: upper bound of candidates (2)
GCBEST  equ $8A         ; garbage collection: descriptor found (2)
GCADDR  equ $8C         ; garbage collection: its string address (2)
STRLEN  equ $8E         ; string being built: length
STRPTR  equ $8F         ; string being built: address (2)
STRT2   equ $91         ; second string operand: length, address (3)
SAVTP   equ $94         ; saved text pointer (2)
NUMBUF  equ $96         ; decimal conversion of 16-bit numbers (6)
RELOP   equ $9C         ; relational operators seen: 1 '>' 2 '=' 4 '<'
STEPNEG equ $9D         ; FOR: $FF when the step is negative
ZNUM    equ $9E         ; a packed zero, read by expressions on unset variables (5)
ONCNT   equ $A3         ; ON: index
LSTLO   equ $A4         ; LIST: first line number (2)
TMPNUM  equ $A6         ; packed number scratch (5)
TMPNUM2 equ $AB         ; packed number scratch (5)
SPSAVE  equ $B0         ; stack pointer of the statement loop (2)
D16V    equ $B2         ; decimal conversion: value (2)
D16P    equ $B4         ; decimal conversion: table pointer (2)
D16O    equ $B6         ; decimal conversion: output pointer (2)
D16C    equ $B8         ; decimal conversion: digit
D16N    equ $B9         ; decimal conversion: digits written
STMTPTR equ $BA         ; start of the statement being executed (2)
CONTMD  equ $BC         ; CONT: 0 after the statement, 1 the statement again
LSTPTR  equ $BD         ; LIST: line being listed (2)
LSTTP   equ $BF         ; LIST: character being listed (2)
GCT0    equ $C1         ; garbage collection scratch (2 each)
GCT1    equ $C3
GCT2    equ $C5
GCTB    equ $C7
DISPV   equ $C8         ; statement handler being entered (2)
CRCOMP  equ $CA         ; crunch: 1 when the line is crunched again, compact
INPOV   equ $CB         ; 1 while INPUT reads a number: an overflow asks again
MVBUF   equ $CC         ; movedn (14K): the bytes of a round in passage (8)
DATLIN  equ $DC         ; READ: number of the line DATPTR stands in (2)
MOVING  equ $DE         ; high byte not 0 while lines or variables move (2)

; $E0-$FF: tape and printer
TPWANT  equ $E0         ; SAVE, LOAD, VERIFY: the name given (5)
TPWLEN  equ $E5         ; its length, 0 = none
TPHDR   equ $E6         ; the name found on the tape (5)
TPHLEN  equ $EB         ; its length
TPMODE  equ $EC         ; 0 LOAD, 1 VERIFY
TPZERO  equ $ED         ; zeros read in a row
OUTDEV  equ $EE         ; output: 0 screen, 2 printer, 3 screen and printer
OUTSAV  equ $EF         ; the screen's TERMCOL while the printer has it
TPSUM   equ $F0         ; checksum (2)
TPLEN   equ $F2         ; program length on tape (2)
TPCNT   equ $F4         ; bytes still to skip (2)
TPPTR   equ $F6         ; where the next byte goes (2)
TPFIRST equ $F8         ; first program byte, linked in last
PRTCOL  equ $F9         ; printer column while the screen has TERMCOL

; --- page one and up -------------------------------------------------------
NUMHASH equ $0100       ; 26 chain heads of numeric variables and FN (by letter)
STRHASH equ $0134       ; 26 chain heads of string variables
ARYHASH equ $0168       ; 26 chain heads of arrays, offsets from ARYTAB ($FFFF none)
HASHEND equ $019C
TEMPDS  equ $01A0       ; temporary string descriptors, 3 bytes each
NTEMPS  equ 8
TEMPEND equ TEMPDS+3*NTEMPS
LNCACHE equ $01B8       ; GOTO: 16 entries, the address of the 0 before a line, $FFFF empty
LNCEND  equ $01D8
GCHEAD  equ $01D8       ; collector (14K): 16 bucket heads of its sort
USRVEC  equ $01FE       ; USR: address of the user's machine code
LINBUF  equ $0200       ; line editor buffer
MAXLINE equ 159         ; characters it takes
CRBUF   equ $02A0       ; crunched line (direct lines execute from here)
CRBEND  equ $039C       ; crunched lines may not reach this
STKLIM  equ $03C0       ; the processor stack may not go below this
STKTOP  equ $04BF       ; initial processor stack
CSBOT   equ $04C0       ; control stack limit
CSTOP   equ $05FF       ; empty control stack (this byte stays 0)
PROGST  equ $0600       ; first program line

; --- the floating-point accumulators (cells of the math package) --------------
FAC_E   equ $40         ; exponent, 0 = zero
FAC_M   equ $41         ; mantissa, 4 bytes
FAC_S   equ $45         ; sign, $00 or $FF
FAC_X   equ $46         ; rounding byte
ARG_E   equ $48
ARG_M   equ $49
ARG_S   equ $4D
ARG_X   equ $4E
FPBUF_A equ $60         ; text written by fp_fmt
