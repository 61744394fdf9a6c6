10 print "Hi";len("ab");chr$(193)
20 a$="xY":?a$;asc(a$)
run
list
