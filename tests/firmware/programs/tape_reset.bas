#!tape
10 A$="KEPT":PRINT A$;X
20 X=X+1:IF X<3 THEN 10
SAVE "R"
#!reset
LIST
LOAD "R"
LIST
RUN
#!reset 16k
LOAD "R"
RUN
