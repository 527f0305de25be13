# Linux command lines typed as they are: quote pairs keep "{", ">", "<" and
# "|" for the command processor, a ">" or "<" with a digit or "&" attached is
# the command processor's on a line for it, a host path as the first word
# runs, and cd takes one quoted name.

#### inside a quote pair the comment and redirection characters are plain
args: -mnothing
env: COMSPEC=/bin/sh
file: words.txt
|alpha beta
file: arrows.txt
|x a>b y
keys: awk '{print $2}' words.txt<enter>
keys: grep -c "a>b" arrows.txt<enter>
keys: printf '%%s %%s\\n' 'a|b' "c\<d"<enter>
keys: writeln "a>b" 'c{d' {a comment<enter>
keys: writeln it's {a comment}'<enter>
keys: writeln 'never closed {a comment<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>awk '{print $2}' words.txt
|beta
|
|hob>grep -c "a>b" arrows.txt
|1
|
|hob>printf '%%s %%s\\n' 'a|b' "c<d"
|a|b c<d
|
|hob>writeln "a>b" 'c{d' {a comment
|"a>b" 'c{d'
|
|hob>writeln it's {a comment}'
|it's
|
|hob>writeln 'never closed {a comment
|'never closed
|
|hob>exit
exit: 0
file-absent: b"
file-absent: b

#### a { outside quotes begins a comment: find's {} is written in quotes
args: -mnothing
env: COMSPEC=/bin/sh
file: k.txt
|k
keys: find . -name k.txt -exec echo found '{}' +<enter>
keys: sh -c 'echo $#' x a {} b<enter>
keys: sh -c 'echo $#' x a '{}' b<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>find . -name k.txt -exec echo found '{}' +
|found ./k.txt
|
|hob>sh -c 'echo $#' x a {} b
|1
|
|hob>sh -c 'echo $#' x a '{}' b
|3
|
|hob>exit
exit: 0

#### the command processor receives the quoted line whole
args: -mnothing
env: COMSPEC=${PROBE}
keys: awk '{print $1}' /etc/hostname >got.txt<enter>
keys: exit<enter>
exit: 0
file-check: got.txt
|argc=3
|argv[0]=${PROBE}
|argv[1]=-c
|argv[2]=awk '{print $1}' /etc/hostname 
|cwd=${CASEDIR}
|env=COMSPEC=${PROBE}
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm

#### a redirection with a digit or & attached is the command processor's
args: -mnothing
env: COMSPEC=/bin/sh
keys: ls /nonexist 2>/dev/null<enter>
keys: sh -c "echo to-err >&2; echo to-out" 2>err.txt >out.txt<enter>
keys: sh -c "echo both >&2" >both.txt 2>&1<enter>
keys: sh -c "echo appended" 2>>err.txt >>out.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>ls /nonexist 2>/dev/null
|
|hob>sh -c "echo to-err >&2; echo to-out" 2>err.txt >out.txt
|
|hob>sh -c "echo both >&2" >both.txt 2>&1
|
|hob>sh -c "echo appended" 2>>err.txt >>out.txt
|
|hob>exit
exit: 0
file-check: err.txt
|to-err
file-check: out.txt
|to-out
|appended
file-check: both.txt
|both
file-absent: 2

#### a line the shell runs itself keeps its own reading of 2>
# The 2 stays text or an argument and >name is redirected, whatever runs
# the line: a statement, a macro in memory or from the macro file, a
# computation, a built-in command, an installed name, a refusal, a line
# that runs nothing (its file is made all the same). com hands its line to
# the command processor, which takes 2> itself, as it does for a keyword
# the macro file does not hold.
args: -mmacros.hob
env: COMSPEC=/bin/sh
file: macros.hob
|\x01both
|writeln %1 %2
|\x01hobinit
keys: writeln a 2>two.txt<enter>
keys: def m writeln %1 %2<enter>
keys: m x 2>mem.txt<enter>
keys: both y 2>file.txt<enter>
keys: ?exist two.txt writeln b 2>comp.txt<enter>
keys: showm 2>showm.txt<enter>
keys: install ec /bin/echo<enter>
keys: ec hi 2>inst.txt<enter>
keys: abcdefghij 2>long.txt<enter>
keys: -x 2>nothing.txt<enter>
keys: com sh -c "echo to-err >&2" 2>com.txt<enter>
keys: sh -c "echo not-a-macro >&2" 2>host.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>writeln a 2>two.txt
|
|hob>def m writeln %1 %2
|
|hob>m x 2>mem.txt
|
|hob>both y 2>file.txt
|
|hob>?exist two.txt writeln b 2>comp.txt
|
|hob>showm 2>showm.txt
|
|hob>install ec /bin/echo
|
|hob>ec hi 2>inst.txt
|
|hob>abcdefghij 2>long.txt
|
|hob>-x 2>nothing.txt
|
|hob>com sh -c "echo to-err >&2" 2>com.txt
|
|hob>sh -c "echo not-a-macro >&2" 2>host.txt
|
|hob>exit
exit: 0
file-check-crlf: two.txt
|a 2
file-check-crlf: mem.txt
|x 2
file-check-crlf: file.txt
|y 2
file-check-crlf: comp.txt
|b 2
file-check-crlf: showm.txt
|hob:  undefined macro '2'
|
file-check: inst.txt
|hi 2
file-check-crlf: long.txt
|HOB Error:  keyword 'abcdefghij' too long
file-check-raw: nothing.txt
file-check: com.txt
|to-err
file-check: host.txt
|not-a-macro
file-absent: 2

#### at the nesting limit the refusal goes into the line's own 2> file
# The line is redirected before the lookup that refuses it says so.
args: -mmacros.hob
env: COMSPEC=/bin/sh
file: macros.hob
|\x01deeper
|writeln at 2>limit.txt
|deeper
|\x01hobinit
keys: deeper<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>deeper
|
|hob>exit
exit: 0
file-check-raw: limit.txt
|\r\nHOB Error:  too many nested macros\r\n\r\n

#### a host path as the first word goes to the command processor
args: -mnothing
env: COMSPEC=/bin/sh
file: top.sh
|echo top $1
file: sub/here.sh
|echo here $1 in "$(basename "$PWD")"
chmod: top.sh 755
chmod: sub/here.sh 755
keys: /bin/echo from bin<enter>
keys: ./top.sh one<enter>
keys: cd sub<enter>
keys: ./here.sh two<enter>
keys: ../top.sh three<enter>
keys: ~/top.sh four<enter>
keys: /bin/echo into a file >echo.txt<enter>
keys: ./missing.sh<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>/bin/echo from bin
|from bin
|
|hob>./top.sh one
|top one
|
|hob>cd sub
|
|hob>./here.sh two
|here two in sub
|
|hob>../top.sh three
|top three
|
|hob>~/top.sh four
|top four
|
|hob>/bin/echo into a file >echo.txt
|
|hob>./missing.sh
|
|hob>exit
exit: 0
file-check: sub/echo.txt
|into a file

#### cd takes one quoted name
args: -mnothing
env: COMSPEC=/bin/sh
dir: my dir
dir: two  blanks
keys: cd "my dir"<enter>
keys: com pwd<enter>
keys: cd ..<enter>
keys: cd 'two  blanks'<enter>
keys: com pwd<enter>
keys: cd "no such dir"<enter>
keys: cd "my" "dir"<enter>
keys: com pwd<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>cd "my dir"
|
|hob>com pwd
|${CASEDIR}/my dir
|
|hob>cd ..
|
|hob>cd 'two  blanks'
|
|hob>com pwd
|${CASEDIR}/two  blanks
|
|hob>cd "no such dir"
|MSDOS error:  path not found
|
|hob>cd "my" "dir"
|
|hob>com pwd
|${CASEDIR}/two  blanks
|
|hob>exit
exit: 0
