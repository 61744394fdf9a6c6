A$="HELLO":B$=" WORLD":C$=A$+B$
PRINT C$;LEN(C$);LEFT$(C$,3);"/";RIGHT$(C$,3);"/";MID$(C$,4,4);"/";MID$(C$,7)
PRINT LEFT$(A$,0);"/";LEFT$(A$,99);"/";MID$(A$,9);"/";RIGHT$(A$,9)
PRINT ASC("A");CHR$(72)+CHR$(73);STR$(-1.5);"/";STR$(7);"/";VAL(" -12.5E1 ");VAL("X")
PRINT "A"<"AA";"B">"AZ";"ABC"="ABC";""<"A"
D$=C$:C$="":PRINT D$;LEN(C$)
