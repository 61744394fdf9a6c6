#!only 14k
#!tape
10 A=0:B=1.5
SAVE "Z"
#!reset
X=1.5
10 A=0:B=1.5
#!rewind
VERIFY "Z"
Y=-3.25
10 A=0:B=1.5
#!rewind
VERIFY "Z"
