#!only 14k
#!ram 16k
10 DIM S$(50):FOR I=0 TO 50:S$(I)=STR$(I)+"X":NEXT
20 DEF FNA(X)=LEN(S$(X)+STR$(FRE(0))+S$(50-X))
30 FOR J=1 TO 400:T$=STR$(J)+"....................":Q$=LEFT$(S$(1),5)+STR$(FNA(J-INT(J/51)*51))+S$(2):NEXT
40 PRINT T$;Q$:FOR I=0 TO 50:IF S$(I)<>STR$(I)+"X" THEN PRINT "BAD";I
50 NEXT
RUN
