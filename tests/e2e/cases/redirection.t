# The shell's own "<", ">" and ">>": what is taken out of the line, where
# the output and the input go, the "%" escapes, the levels of a macro call,
# the open failures and the console given back before every prompt.

#### only the first ">" is taken and the blank before it stays
args: -mnothing
keys: write a >x >y<enter>
keys: writeln b>crlf.txt<enter>
keys: write back<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write a >x >y
|
|hob>writeln b>crlf.txt
|
|hob>write back
|back
|hob>exit
exit: 0
file-check-raw: x
|a  >y
file-absent: y
file-check-crlf: crlf.txt
|b

#### a "%" right before the first ">" or "<" escapes it; before a later one it is text
args: -mnothing
keys: write a%>b<enter>
keys: write a%>b >c<enter>
keys: write 50%\<x<enter>
keys: write a>b c%>d<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write a%>b
|a>b
|hob>write a%>b >c
|a>b >c
|hob>write 50%<x
|50<x
|hob>write a>b c%>d
|
|hob>exit
exit: 0
file-absent: c
file-absent: x
file-check-raw: b
|a c%>d

#### a blank right after ">" leaves an empty name: nothing runs
args: -mnothing
env: COMSPEC=${PROBE}
keys: dir > out.txt<enter>
keys: echo on<enter>
keys: dir > out.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>dir > out.txt
|HOB Error:  can't open '' for output (2)
|
|hob>echo on
|
|hob>dir > out.txt
|[1010:1]HOB Error:  can't open '' for output (2)
|
|hob>exit
exit: 0
file-absent: out.txt

#### the command processor gets the line less its redirection
# The blank before ">" stays in the line: the probe's argument ends in it.
args: -mnothing
env: COMSPEC=${PROBE}
keys: dir >out.txt<enter>
keys: write console<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>dir >out.txt
|
|hob>write console
|console
|hob>exit
exit: 0
file-check: out.txt
|argc=3
|argv[0]=${PROBE}
|argv[1]=-c
|argv[2]=dir 
|cwd=${CASEDIR}
|env=COMSPEC=${PROBE}
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm

#### both handles are redirected in either order; the output name stops at "<"
# 'sort <in.txt >out.txt' leaves 'sort' and two blanks, the other order one.
args: -mnothing
env: COMSPEC=${PROBE}
env: PROBE_STDIN=1
file: in.txt
|b
|a
keys: sort \<in.txt >out.txt<enter>
keys: sort >out2.txt\<in.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>sort <in.txt >out.txt
|
|hob>sort >out2.txt<in.txt
|
|hob>exit
exit: 0
file-check: out.txt
|argc=3
|argv[0]=${PROBE}
|argv[1]=-c
|argv[2]=sort  
|cwd=${CASEDIR}
|env=COMSPEC=${PROBE}
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm
|env=PROBE_STDIN=1
|stdin=b\\na\\n
file-check: out2.txt
|argc=3
|argv[0]=${PROBE}
|argv[1]=-c
|argv[2]=sort 
|cwd=${CASEDIR}
|env=COMSPEC=${PROBE}
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm
|env=PROBE_STDIN=1
|stdin=b\\na\\n

#### a real sort through the host shell, and a pipe line left to it whole
args: -mnothing
file: in.txt
|b
|a
keys: sort \<in.txt >out.txt<enter>
keys: printf 'd\\nc\\n' | sort > x<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>sort <in.txt >out.txt
|
|hob>printf 'd\\nc\\n' | sort > x
|
|hob>exit
exit: 0
file-check: out.txt
|a
|b
file-check: x
|c
|d

#### a line that begins with its redirection runs nothing but creates the file
args: -mnothing
env: COMSPEC=${PROBE}
keys: >out.txt dir<enter>
keys: >>app.txt dir<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>>out.txt dir
|
|hob>>>app.txt dir
|
|hob>exit
exit: 0
file-check-raw: out.txt
file-check-raw: app.txt

#### a macro called with ">log" sends all its lines there; inner lines are not redirected
env: COMSPEC=${PROBE}
file: macros.hob
|\x01hobinit
|{ nothing to do at start
|\x01m
|writeln one
|dir >x
|write <in >out
|writeln
|toolongkeyword
|writeln not reached
keys: m >log<enter>
keys: write back<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>m >log
|
|hob>write back
|back
|hob>exit
exit: 0
file-absent: x
file-absent: out
file-check: log
|one\r
|argc=3
|argv[0]=${PROBE}
|argv[1]=-c
|argv[2]=dir >x
|cwd=${CASEDIR}
|env=COMSPEC=${PROBE}
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm
|<in >out\r
|HOB Error:  keyword 'toolongkeyword' too long\r

#### with -r the redirection characters stay in the line
args: -mnothing -r
keys: showi >x<enter>
keys: write a >x \<y<enter>
keys: com printf 'host\\n' >h.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>showi >x
|hob:  undefined name '>x'
|
|
|hob>write a >x <y
|a >x <y
|hob>com printf 'host\\n' >h.txt
|
|hob>exit
exit: 0
file-absent: x
file-check: h.txt
|host

#### ">>" creates a missing file and adds to an existing one; ">" truncates
args: -mnothing
file: old.txt
|a longer old content
file-raw: tail.txt
|no line end
keys: writeln one>>new.txt<enter>
keys: writeln two>>new.txt<enter>
keys: write new>old.txt<enter>
keys: write +more>>tail.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one>>new.txt
|
|hob>writeln two>>new.txt
|
|hob>write new>old.txt
|
|hob>write +more>>tail.txt
|
|hob>exit
exit: 0
file-check-crlf: new.txt
|one
|two
file-check-raw: old.txt
|new
file-check-raw: tail.txt
|no line end+more

#### ">>" appends after what a child wrote, and the child appends after the shell
args: -mnothing
env: PROBE_QUIET=1
env: PROBE_STDIN=1
file: in.txt
|x
keys: install pr ${PROBE}<enter>
keys: writeln first>>log<enter>
keys: pr \<in.txt>>log<enter>
keys: writeln last>>log<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>install pr ${PROBE}
|
|hob>writeln first>>log
|
|hob>pr <in.txt>>log
|
|hob>writeln last>>log
|
|hob>exit
exit: 0
file-check: log
|first\r
|stdin=x\\n
|last\r

#### standard input of a built-in and of a child comes from the file, then the keyboard again
args: -mnothing
env: PROBE_QUIET=1
env: PROBE_STDIN=1
file: in.txt
|hello
|second line
keys: ?input v \<in.txt<enter>
keys: write [%v%]<enter>
keys: install pr ${PROBE}<enter>
keys: pr \<in.txt >out.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?input v <in.txt
|hello
|
|hob>write [%v%]
|[hello]
|hob>install pr ${PROBE}
|
|hob>pr <in.txt >out.txt
|
|hob>exit
exit: 0
file-check: out.txt
|stdin=hello\\nsecond line\\n

#### an input file that cannot be opened: no line end, and the line is abandoned
args: -mnothing
env: COMSPEC=${PROBE}
keys: dir \<missing<enter>
keys: echo on<enter>
keys: write x \<missing<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>dir <missing
|HOB Error:  can't open 'missing' for input
|hob>echo on
|
|hob>write x <missing
|[1011:1]HOB Error:  can't open 'missing' for input
|hob>exit
exit: 0

#### the input failure of a line that redirected its output goes to the output file
args: -mnothing
env: COMSPEC=${PROBE}
keys: dir >out.txt \<missing<enter>
keys: write console<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>dir >out.txt <missing
|
|hob>write console
|console
|hob>exit
exit: 0
file-check-raw: out.txt
|HOB Error:  can't open 'missing' for input

#### output files that cannot be opened: a missing directory, a directory
# The numbers are the host's errno values (ENOENT, EISDIR).
args: -mnothing
env: COMSPEC=${PROBE}
dir: sub
file: in.txt
|x
keys: dir >nodir\\out.txt \<in.txt<enter>
keys: write x >sub<enter>
keys: write x >>sub<enter>
keys: write x >sub\\<enter>
keys: write back<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>dir >nodir\\out.txt <in.txt
|HOB Error:  can't open 'nodir\\out.txt' for output (2)
|
|hob>write x >sub
|HOB Error:  can't open 'sub' for output (21)
|
|hob>write x >>sub
|HOB Error:  can't open 'sub' for output (21)
|
|hob>write x >sub\\
|HOB Error:  can't open 'sub\\' for output (21)
|
|hob>write back
|back
|hob>exit
exit: 0
file-absent: nodir

#### output that cannot all be written is reported once, and the console is back
args: -mnothing
keys: writeln lost>/dev/full<enter>
keys: writeln after<enter>
keys: write a>/dev/full<enter>
keys: write b>/dev/null<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln lost>/dev/full
|hob:  output to '/dev/full' could not all be written
|
|hob>writeln after
|after
|
|hob>write a>/dev/full
|hob:  output to '/dev/full' could not all be written
|
|hob>write b>/dev/null
|
|hob>exit
exit: 0

#### a file name of 65 characters is taken; a longer one is refused, not cut
# The message shows the first 65 characters and the host's ENAMETOOLONG.
args: -mnothing
keys: write ok>kabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcd<enter>
keys: write cut>abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdef<enter>
keys: write x \<abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdef<enter>
keys: write far>abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij<enter>
keys: write back<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write ok>kabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcd
|
|hob>write cut>abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdef
|HOB Error:  can't open 'abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcde' for output (36)
|
|hob>write x <abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdef
|HOB Error:  can't open 'abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcde' for input
|hob>write far>abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij
|HOB Error:  can't open 'abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcde' for output (36)
|
|hob>write back
|back
|hob>exit
exit: 0
file-check-raw: kabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcd
|ok
file-absent: abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcde
file-absent: abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdef

#### NUL discards, CON is the terminal, and names may take the DOS form
args: -mnothing
dir: Sub
file: Sub/Old.TXT
|old
keys: writeln gone>nul<enter>
keys: writeln gone too>NUL<enter>
keys: write seen>con<enter>
keys: write dos>sub\\old.txt<enter>
keys: write slash>>c:${CASEDIR}/Sub/new.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln gone>nul
|
|hob>writeln gone too>NUL
|
|hob>write seen>con
|seen
|hob>write dos>sub\\old.txt
|
|hob>write slash>>c:${CASEDIR}/Sub/new.txt
|
|hob>exit
exit: 0
file-absent: nul
file-absent: NUL
file-absent: con
file-check-raw: Sub/Old.TXT
|dos
file-check-raw: Sub/new.txt
|slash

#### a macro called with "<" lets its lines redirect output but not input
file: in.txt
|typed
file: macros.hob
|\x01hobinit
|{ nothing to do at start
|\x01m
|writeln inner>o.txt
|write x <other
|?input v
keys: m \<in.txt<enter>
keys: write [%v%]<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>m <in.txt
|x <othertyped
|
|hob>write [%v%]
|[typed]
|hob>exit
exit: 0
file-check-crlf: o.txt
|inner

#### goto, return and abort keep their redirection until a restore at their level or outside
file: macros.hob
|\x01hobinit
|{ nothing to do at start
|\x01r
|writeln one
|return >x
|\x01g
|goto end >y
|writeln skipped
|:end writeln four
|writeln five
|\x01a
|abort >z
|\x01ri
|return <in.txt
|\x01outer
|inner >f
|writeln after inner
|\x01inner
|writeln in inner
file: in.txt
|writeln from the file
keys: r<enter>
keys: g<enter>
keys: a<enter>
keys: ri<enter>
keys: outer<enter>
keys: write back<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>r
|one
|
|hob>g
|five
|
|hob>a
|
|hob>ri
|
|hob>outer
|after inner
|
|hob>write back
|back
|hob>exit
exit: 0
file-check-raw: x
file-check-crlf: y
|four
file-check-raw: z
file-check-crlf: f
|in inner

#### the notice is about the shell's own output, not a child's
args: -mnothing
keys: install pr ${PROBE}<enter>
keys: pr>/dev/full<enter>
keys: write back<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>install pr ${PROBE}
|
|hob>pr>/dev/full
|
|hob>write back
|back
|hob>exit
exit: 0

#### a computation's line is redirected before it is computed
args: -mnothing
keys: ?equ a a write x >f<enter>
keys: ?equ a b write y >g<enter>
keys: write back<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?equ a a write x >f
|
|hob>?equ a b write y >g
|
|hob>write back
|back
|hob>exit
exit: 0
file-check-raw: f
|x
file-check-raw: g

#### with echo on a macro line is traced before its redirection is taken out
file: macros.hob
|\x01hobinit
|{ nothing to do at start
|\x01m
|writeln x >f
|writeln y
keys: echo on<enter>
keys: m<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>echo on
|
|hob>m
|
|<M>writeln x >f
|
|<M>writeln y
|y
|
|hob>exit
exit: 0
file-check-crlf: f
|x 

#### standard error stays on the terminal while the output goes to the file
args: -mnothing
file: both.sh
|#!/bin/sh
|echo out
|echo err >&2
chmod: both.sh 755
keys: install both ${CASEDIR}/both.sh<enter>
keys: both>o.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>install both ${CASEDIR}/both.sh
|
|hob>both>o.txt
|err
|
|hob>exit
exit: 0
file-check: o.txt
|out

#### an output file the layer cannot open (the open fault seam) is refused with its number
args: -mnothing
build: test
env: HOB_TEST_FAULT=open:1
keys: write x >f<enter>
keys: write back<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write x >f
|HOB Error:  can't open 'f' for output (24)
|
|hob>write back
|back
|hob>exit
exit: 0
file-absent: f

#### the console comes back for the next prompt even when reopening it fails
# The second open is the console's at the restore: the shell must not go on
# writing its prompt and output into the file.
args: -mnothing
build: test
env: HOB_TEST_FAULT=open:2
keys: write x >f<enter>
keys: write back<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write x >f
|
|hob>write back
|back
|hob>exit
exit: 0
file-check-raw: f
|x 

#### the end of a redirected input file does not end the shell
# Only the file has ended; the keyboard is there again for the next line.
args: -mnothing
file-raw: empty.txt
keys: ?input v \<empty.txt<enter>
keys: write [%v%]<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?input v <empty.txt
|
|
|hob>write [%v%]
|[]
|hob>exit
exit: 0

#### a command processor that cannot start is reported on the terminal, not in the file
args: -mnothing
env: COMSPEC=${CASEDIR}/command.sh
file: command.sh
|#!/bin/sh
chmod: command.sh 644
keys: dir >x<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>dir >x
|MSDOS error:  access denied while invoking command.com
exit: 1

#### a line read while the output goes into a file is typed and edited on the screen
# The editor's echo, bells and erasures are the console's: the file gets
# only what the line itself writes there.
args: -mnothing
keys: ?input v >typed.txt<enter>
keys: hellx<bs>o<left><left><left><left><left><left><enter>
keys: writeln [%v%]>>typed.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?input v >typed.txt
|hello
|
|hob>writeln [%v%]>>typed.txt
|
|hob>exit
exit: 0
bells: 1
file-check-crlf: typed.txt
|[hello]
