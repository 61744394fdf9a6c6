10 INPUT "NAME";N$
20 INPUT A,B
30 INPUT C$,D
40 PRINT N$;"/";A+B;"/";C$;"/";D
50 INPUT E
60 PRINT E
RUN
bob smith
1,X
1
1,2,3
 3 , 4
"A,B" ,-1.5E1
,
.5
