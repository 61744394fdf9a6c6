PRINT 1/0
PRINT "A"+1
A$="X":FOR I=1 TO 9:A$=A$+A$:NEXT
PRINT 1E38*10
10 GOSUB 10
RUN
10 A=A+1:IF A<30 THEN GOSUB 10
20 PRINT A
RUN
PRINT ((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))
PRINT ((((((((((((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))))))))))))
DEF FNA(X)=X
PRINT FNB(1)
PRINT CHR$(256)
PRINT LEFT$("A",-1)
X=
