# The prompt from PROMPT and its "$" codes, and the pwrite statement that
# prints text with the same codes. The runner fixes the clock at
# 2026-03-07 09:05:03.

#### without PROMPT the prompt is CR LF and hob>
args: -mnothing
mode: raw
out:
|HOB version 1.1
|macro file is nothing
|
|hob>\e[K

#### the character codes, unknown codes and a lone dollar at the end
args: -mnothing
mode: raw
env: PROMPT=a$_$b$e$h$l$g$s$$$q$Q$1$
out:
|HOB version 1.1
|macro file is nothing
|
|a
||\e\b<> $qQ1\e[K

#### $p$g shows the drive and the directory, also the root
args: -mnothing
env: PROMPT=$p$g
dir: sub
keys: cd sub<enter>
keys: cd \\<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|C:\\${CASEDOS}>cd sub
|
|C:\\${CASEDOS}\\sub>cd \\
|
|C:\\>exit
exit: 0

#### $n$g shows the current drive
args: -mnothing
env: PROMPT=$n$g
env: HOB_DRIVES=D=${CASEDIR}/sub
dir: sub
keys: d:<enter>
keys: eset PROMPT=$p$g<enter>
keys: c:<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|C>d:
|
|D>eset PROMPT=$p$g
|
|D:\\>c:
|
|C:\\${CASEDOS}>exit
exit: 0

#### $d, $t and $v give the date, the time and the DOS version
args: -mnothing
env: PROMPT=$d $t $v$g
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|03-07-2026 09:05:03 Ver. 3.30>exit
exit: 0

#### an eset of PROMPT shows at the next prompt
args: -mnothing
keys: eset PROMPT=[$n]$s<enter>
keys: eset prompt=<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset PROMPT=[$n]$s
|
|[C] eset prompt=
|
|hob>exit
exit: 0

#### pwrite expands the codes and adds no line end
args: -mnothing
keys: pwrite abc$_def<enter>
keys: pwrite    [$b$s$l$g$$$q$Q$1$E]<enter>
keys: pwrite ab$hc<enter>
keys: pwrite $e[7m<enter>
keys: pwrite $t on $d$<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>pwrite abc$_def
|abc
|def
|hob>pwrite    [$b$s$l$g$$$q$Q$1$E]
|[| <>$qQ1E]
|hob>pwrite ab$hc
|ac
|hob>pwrite $e[7m
|\e[7m
|hob>pwrite $t on $d$
|09:05:03 on 03-07-2026
|hob>exit
exit: 0
