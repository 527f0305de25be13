# The shell's own output into a host pipe: when the keyword before the
# first "|" is one the shell runs itself, that part runs with its output in
# a pipe read by the rest of the line, which goes to the command processor.

#### statements, built-in commands and computations feed the host
args: -mnothing
env: COMSPEC=/bin/sh
env: COLOR=blue
keys: writeln abc | tr a-z A-Z<enter>
keys: eset | grep COLOR<enter>
keys: def hi writeln hi there<enter>
keys: showm | grep -c hi<enter>
keys: set | tr a-z A-Z<enter>
keys: ?equ a a writeln yes | tr y Y<enter>
keys: hi | sed s/there/here/<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln abc | tr a-z A-Z
|ABC
|
|hob>eset | grep COLOR
|COLOR=blue
|
|hob>def hi writeln hi there
|
|hob>showm | grep -c hi
|1
|
|hob>set | tr a-z A-Z
|I BEG YOUR PARDON.
|
|hob>?equ a a writeln yes | tr y Y
|Yes
|
|hob>hi | sed s/there/here/
|hi here
|
|hob>exit
exit: 0

#### the return code is the command processor's, and the reader gets the end of its input
args: -mnothing
env: COMSPEC=/bin/sh
keys: writeln abc | grep -q x<enter>
keys: ?errl 1 writeln no match<enter>
keys: writeln abc | grep -q b<enter>
keys: ?^errl 1 writeln a match<enter>
keys: writeln one | cat<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln abc | grep -q x
|
|hob>?errl 1 writeln no match
|no match
|
|hob>writeln abc | grep -q b
|
|hob>?^errl 1 writeln a match
|a match
|
|hob>writeln one | cat
|one
|
|hob>exit
exit: 0

#### the child reads exactly the shell's output, and a macro's pipe writes where the macro's output goes
args: -mnothing
env: COMSPEC=${PROBE}
env: PROBE_STDIN=1
keys: def m writeln abc | pipe end<enter>
keys: m >got.txt<enter>
keys: showm m<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>def m writeln abc | pipe end
|
|hob>m >got.txt
|
|hob>showm m
|macro:\tm
|writeln abc | pipe end
|
|hob>exit
exit: 0
file-check: got.txt
|argc=3
|argv[0]=${PROBE}
|argv[1]=-c
|argv[2]=pipe end
|cwd=${CASEDIR}
|env=COMSPEC=${PROBE}
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm
|env=PROBE_STDIN=1
|stdin=abc\\r\\n

#### a reader that stops early stops the shell's part, and only that
args: -mmacros.hob
env: COMSPEC=/bin/sh
file: macros.hob
|\x01forever
|:top writeln a line that never ends
|goto top
|\x01outer
|forever | head -2
|writeln the outer macro goes on
|\x01hobinit
keys: forever | head -1<enter>
keys: outer<enter>
keys: writeln after | cat<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>forever | head -1
|a line that never ends
|
|hob>outer
|a line that never ends
|a line that never ends
|the outer macro goes on
|
|hob>writeln after | cat
|after
|
|hob>exit
exit: 0

#### control-C stops both sides, and counts as one break: the macro's question comes on the console
args: -mmacros.hob
env: COMSPEC=/bin/sh
file: macros.hob
|\x01forever
|?input X
|:top writeln a line that never ends
|goto top
|\x01hobinit
# The line ?input reads is typed on the screen, not into the pipe.
keys: forever | cat >/dev/null<enter>
keys: <enter>
keys-nowait: <taken><ctrl-c>
keys: y
keys: writeln after | cat<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>forever | cat >/dev/null
|
|
|
|hob>writeln after | cat
|after
|
|hob>exit
exit: 0
bells: 1

#### a line whose keyword is the command processor's is handed on whole
args: -mnothing
env: COMSPEC=/bin/sh
keys: com printf 'b\\na\\n' | sort | tr '\\n' -<enter>
keys: printf 'd\\nc\\n' | sort | tr '\\n' -<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>com printf 'b\\na\\n' | sort | tr '\\n' -
|a-b-
|hob>printf 'd\\nc\\n' | sort | tr '\\n' -
|c-d-
|hob>exit
exit: 0
