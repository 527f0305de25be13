# Starting programs: the command processor route (DOS internal commands,
# com, other lines), what a child receives (arguments, environment,
# directory), its return code, and the command processor's three failures.
# The probe reports what it got; a line for it through the host shell is
# written as a shell command line, and elsewhere it stands in for the
# command processor itself or is started directly as an installed name.

#### a DOS internal command goes to the command processor before the macro file
env: COMSPEC=${PROBE}
file: macros.hob
|\x01hobinit
|{ nothing to do at start
|\x01dir
|writeln the macro dir
keys: dir>dir.txt<enter>
keys: dir/w<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>dir>dir.txt
|
|hob>dir/w
|the macro dir
|
|hob>exit
exit: 0
file-check: dir.txt
|argc=3
|argv[0]=${PROBE}
|argv[1]=-c
|argv[2]=dir
|cwd=${CASEDIR}
|env=COMSPEC=${PROBE}
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm

#### com bypasses the macros in memory and the built-in commands
env: COMSPEC=${PROBE}
file: macros.hob
|\x01hobinit
|{ nothing to do at start
|\x01dir
|writeln the macro dir
keys: loadm dir<enter>
keys: dir<enter>
keys: com dir>com.txt<enter>
keys: com echo on>echo.txt<enter>
keys: echo<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>loadm dir
|
|hob>dir
|the macro dir
|
|hob>com dir>com.txt
|
|hob>com echo on>echo.txt
|
|hob>echo
|hob: echo is off
|
|hob>exit
exit: 0
file-check: com.txt
|argc=3
|argv[0]=${PROBE}
|argv[1]=-c
|argv[2]=dir
|cwd=${CASEDIR}
|env=COMSPEC=${PROBE}
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm
file-check: echo.txt
|argc=3
|argv[0]=${PROBE}
|argv[1]=-c
|argv[2]=echo on
|cwd=${CASEDIR}
|env=COMSPEC=${PROBE}
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm

#### echo is the shell's own, also after a dot; com hands it to the host shell
args: -mnothing
keys: echo hi<enter>
keys: .echo hi<enter>
keys: .echo<enter>
keys: com echo hi<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>echo hi
|I beg your pardon.
|
|hob>.echo hi
|I beg your pardon.
|
|hob>.echo
|hob: echo is off
|
|hob>com echo hi
|hi
|
|hob>exit
exit: 0

#### the host shell splits the line it is handed
args: -mnothing
keys: com ${PROBE} "a  b" c 'd e' | grep ^arg >args.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>com ${PROBE} "a  b" c 'd e' | grep ^arg >args.txt
|
|hob>exit
exit: 0
file-check: args.txt
|argc=4
|argv[0]=${PROBE}
|argv[1]=a  b
|argv[2]=c
|argv[3]=d e

#### a program started directly gets its tail as arguments, the block and the directory
args: -mnothing
dir: sub
keys: install pr ${PROBE}<enter>
keys: eset LIB=c:\\lib<enter>
keys: eset TERM=<enter>
keys: pr "a b"  c>inst.txt<enter>
keys: cd sub<enter>
keys: pr>out.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>install pr ${PROBE}
|
|hob>eset LIB=c:\\lib
|
|hob>eset TERM=
|
|hob>pr "a b"  c>inst.txt
|
|hob>cd sub
|
|hob>pr>out.txt
|
|hob>exit
exit: 0
file-check: inst.txt
|argc=3
|argv[0]=${PROBE}
|argv[1]=a b
|argv[2]=c
|cwd=${CASEDIR}
|env=COMSPEC=/bin/sh
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=LIB=c:\\\\lib
file-check: sub/out.txt
|argc=1
|argv[0]=${PROBE}
|cwd=${CASEDIR}/sub
|env=COMSPEC=/bin/sh
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=LIB=c:\\\\lib

#### a command tail longer than DOS allows reaches the child whole
env: COMSPEC=${PROBE}
args: -mnothing
keys: dir xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx>t.txt<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>dir xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx>t.txt
|
|hob>exit
exit: 0
file-check: t.txt
|argc=3
|argv[0]=${PROBE}
|argv[1]=-c
|argv[2]=dir xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
|cwd=${CASEDIR}
|env=COMSPEC=${PROBE}
|env=PATH=/usr/local/bin:/usr/bin:/bin
|env=HOME=${CASEDIR}
|env=TERM=xterm

#### with echo on the return code and the termination type are shown
args: -mnothing
env: COMSPEC=${PROBE}
env: PROBE_QUIET=1
keys: ver<enter>
keys: echo on<enter>
keys: eset PROBE_EXIT=3<enter>
keys: ver<enter>
keys: eset PROBE_EXIT=<enter>
keys: ver<enter>
keys: eset PROBE_SIGNAL=15<enter>
keys: ver<enter>
keys: eset PROBE_SIGNAL=2<enter>
keys: ver<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>ver
|
|hob>echo on
|
|hob>eset PROBE_EXIT=3
|
|hob>ver
|
|RCL = 3   RCH = 0
|
|hob>eset PROBE_EXIT=
|
|hob>ver
|
|RCL = 0   RCH = 0
|
|hob>eset PROBE_SIGNAL=15
|
|hob>ver
|
|RCL = 15   RCH = 2
|
|hob>eset PROBE_SIGNAL=2
|
|hob>ver
|
|RCL = 0   RCH = 1
|
|hob>exit
exit: 0

#### a COMSPEC in DOS form is found and still gets -c
args: -mnothing
keys: eset COMSPEC=C:\\BIN\\SH<enter>
keys: printf 'ok\\n'<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset COMSPEC=C:\\BIN\\SH
|
|hob>printf 'ok\\n'
|ok
|
|hob>exit
exit: 0

#### without COMSPEC no line can go to the command processor
args: -mnothing
keys: eset COMSPEC=<enter>
keys: ver<enter>
keys: echo on<enter>
keys: ver<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset COMSPEC=
|
|hob>ver
|Missing environment string 'COMSPEC='
|
|hob>echo on
|
|hob>ver
|[1004:1]Missing environment string 'COMSPEC='
|
|hob>exit
exit: 0

#### a COMSPEC that names no file is refused
args: -mnothing
env: COMSPEC=${CASEDIR}/nosuch/command.com
keys: ver<enter>
keys: echo on<enter>
keys: ver<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>ver
|Invalid filespec for COMMAND.COM
|
|hob>echo on
|
|hob>ver
|[1005:1]Invalid filespec for COMMAND.COM
|
|hob>exit
exit: 0

#### a command processor that cannot be started ends the shell
args: -mnothing
env: COMSPEC=${CASEDIR}/command.sh
file: command.sh
|#!/bin/sh
|echo should not run
chmod: command.sh 644
keys: dir<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>dir
|MSDOS error:  access denied while invoking command.com
exit: 1

#### the failed start of the command processor is traced with echo on
args: -mnothing
env: COMSPEC=${CASEDIR}/command.sh
file: command.sh
|#!/bin/sh
chmod: command.sh 644
keys: echo on<enter>
keys: ver<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>echo on
|
|hob>ver
|[1007:1]MSDOS error:  access denied while invoking command.com
exit: 1
