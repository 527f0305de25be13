# Keywords, word vectors and command tails at their bounds: a first word
# longer than the 30-character keyword store, lines of more than 20 words,
# the extension trap's longer line, and the tails that the command
# processor and an installed program receive (lines of 133 characters,
# bytes 128 to 255, control bytes, a CR inside a tail).

#### a first word past the keyword store is cut to 29 characters and refused
args: -mnothing
keys: kkkkkkkkkkkkkkkkkkkkkkkkkkkkk<enter>
keys: llllllllllllllllllllllllllllll<enter>
keys: mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm/x<enter>
keys: nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>kkkkkkkkkkkkkkkkkkkkkkkkkkkkk
|HOB Error:  keyword 'kkkkkkkkkkkkkkkkkkkkkkkkkkkkk' too long
|
|hob>llllllllllllllllllllllllllllll
|HOB Error:  keyword 'lllllllllllllllllllllllllllll' too long
|
|hob>mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm/x
|HOB Error:  keyword 'mmmmmmmmmmmmmmmmmmmmmmmmmmmmm' too long
|
|hob>nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
|HOB Error:  keyword 'nnnnnnnnnnnnnnnnnnnnnnnnnnnnn' too long
|
|hob>

#### past 19 arguments the last word keeps the rest of the line
# showl reports each word it does not know; the 19th is the rest, with
# its own blanks.
args: -mnothing
keys: showl a1 a2 a3 a4 a5 a6 a7 a8 a9 b1 b2 b3 b4 b5 b6 b7 b8 b9 c1 c2  c3 c4<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>showl a1 a2 a3 a4 a5 a6 a7 a8 a9 b1 b2 b3 b4 b5 b6 b7 b8 b9 c1 c2  c3 c4
|hob:  undefined logical 'a1'
|hob:  undefined logical 'a2'
|hob:  undefined logical 'a3'
|hob:  undefined logical 'a4'
|hob:  undefined logical 'a5'
|hob:  undefined logical 'a6'
|hob:  undefined logical 'a7'
|hob:  undefined logical 'a8'
|hob:  undefined logical 'a9'
|hob:  undefined logical 'b1'
|hob:  undefined logical 'b2'
|hob:  undefined logical 'b3'
|hob:  undefined logical 'b4'
|hob:  undefined logical 'b5'
|hob:  undefined logical 'b6'
|hob:  undefined logical 'b7'
|hob:  undefined logical 'b8'
|hob:  undefined logical 'b9'
|hob:  undefined logical 'c1 c2  c3 c4'
|
|hob>

#### the extension trap's line of 133 characters runs, one of 134 is refused
# The trap puts "exttrap .txt " (13 characters) in front of the line.
args: -mnothing
keys: def exttrap writeln %2 %3<enter>
keys: a.txt vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv<enter>
keys: echo on<enter>
keys: a.txt vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>def exttrap writeln %2 %3
|
|hob>a.txt vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
|a.txt vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
|
|hob>echo on
|
|hob>a.txt vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
|[1013:1]HOB Error:  line too long for the extension trap
|
|hob>

#### the command processor gets a line of 133 characters whole
# The line less its redirection, "/C" in front and a CR behind make a tail
# of 134 characters, more than the 126 of a DOS tail; it arrives whole.
args: -mnothing
env: COMSPEC=${PROBE}
env: V=vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
unset: PATH
unset: HOME
unset: TERM
keys: x %V%yz >o<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>x %V%yz >o
|
|hob>
file-check: o
|argc=3
|argv[0]=${PROBE}
|argv[1]=-c
|argv[2]=x vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvyz 
|cwd=${CASEDIR}
|env=COMSPEC=${PROBE}
|env=V=vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv

#### an installed program gets its tail with bytes 128 to 255 and control bytes
# A CR ends a DOS tail, so the words behind a CR in a line never arrive.
env: COMSPEC=/nonexistent
env: CTL=\x01\x1a\x7f
unset: PATH
unset: HOME
unset: TERM
file: macros.hob
|\x01hobinit
|\x01cr
|pr one\rtwo >cr.txt
keys: install pr ${PROBE}<enter>
keys: pr caf\xe9 \x80\xff %CTL% tttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttt >odd.txt<enter>
keys: cr<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>install pr ${PROBE}
|
|hob>pr caf\xe9 \x80\xff %CTL% tttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttt >odd.txt
|
|hob>cr
|
|hob>
file-check: odd.txt
|argc=5
|argv[0]=${PROBE}
|argv[1]=caf\\xe9
|argv[2]=\\x80\\xff
|argv[3]=\\x01\\x1a\\x7f
|argv[4]=tttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttt
|cwd=${CASEDIR}
|env=COMSPEC=/nonexistent
|env=CTL=\\x01\\x1a\\x7f
file-check: cr.txt
|argc=2
|argv[0]=${PROBE}
|argv[1]=one
|cwd=${CASEDIR}
|env=COMSPEC=/nonexistent
|env=CTL=\\x01\\x1a\\x7f
