# The simple built-in commands as a user sees them: the directory commands
# under the prompt $p$g, arena's listing of the memory blocks, cls with and
# without IBM mode, hfile, help, ascii, the complaint, a tab after a
# built-in name, and exit from inside a macro.

#### savdir, cd and restdir move about, and the prompt follows
args: -mnothing
env: HOB_DRIVES=C=${CASEDIR}
env: PROMPT=$p$g
dir: Work/Deep
dir: other
keys: savdir<enter>
keys: showdir<enter>
keys: cd work<enter>
keys: savdir<enter>
keys: cd deep<enter>
keys: cd \\other<enter>
keys: showdir<enter>
keys: restdir<enter>
keys: cd ..<enter>
keys: restdir<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|C:\\>savdir
|
|C:\\>showdir
|saved directory is \\
|
|C:\\>cd work
|
|C:\\Work>savdir
|
|C:\\Work>cd deep
|
|C:\\Work\\Deep>cd \\other
|
|C:\\other>showdir
|saved directory is \\Work
|
|C:\\other>restdir
|
|C:\\Work>cd ..
|
|C:\\>restdir
|
|C:\\Work>

#### cd with no argument or with two changes nothing and says nothing
args: -mnothing
env: HOB_DRIVES=C=${CASEDIR}
env: PROMPT=$p$g
dir: a
dir: b
keys: cd a<enter>
keys: cd<enter>
keys: cd \\ b<enter>
keys: CD ..  <enter>
out:
|HOB version 1.1
|macro file is nothing
|
|C:\\>cd a
|
|C:\\a>cd
|
|C:\\a>cd \\ b
|
|C:\\a>CD ..
|
|C:\\>

#### restdir before any savdir and cd to a missing directory are DOS refusals
# The empty saved directory is handed to DOS, which refuses it; with echo on
# the code 1006 shows before the message. The directory stays where it was,
# and the refused line stops the macro that ran it (loaded before the cd,
# as the macro file's name is relative).
args: -mm.hob
file: m.hob
|\x01hobinit
|{ nothing to do
|\x01stop
|cd q:\\
|writeln not reached
env: HOB_DRIVES=C=${CASEDIR}
env: PROMPT=$p$g
dir: here
keys: loadm stop<enter>
keys: cd here<enter>
keys: showdir<enter>
keys: restdir<enter>
keys: cd nowhere<enter>
keys: echo on<enter>
keys: restdir<enter>
keys: stop<enter>
out:
|HOB version 1.1
|macro file is m.hob
|
|C:\\>loadm stop
|
|C:\\>cd here
|
|C:\\here>showdir
|saved directory is
|
|C:\\here>restdir
|MSDOS error:  path not found
|
|C:\\here>cd nowhere
|MSDOS error:  path not found
|
|C:\\here>echo on
|
|C:\\here>restdir
|[1006:1]MSDOS error:  path not found
|
|C:\\here>stop
|
|<M>cd q:\\
|[1006:1]MSDOS error:  invalid drive
|
|C:\\here>

#### restdir applies the saved directory to the drive that is current
args: -mnothing
env: HOB_DRIVES=C=${CASEDIR}/c;D=${CASEDIR}/d
env: PROMPT=$p$g
dir: c/tools
dir: d/tools
keys: cd tools<enter>
keys: savdir<enter>
keys: d:<enter>
keys: restdir<enter>
keys: c:<enter>
keys: cd \\<enter>
keys: d:<enter>
keys: cd \\<enter>
keys: c:<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|C:\\>cd tools
|
|C:\\tools>savdir
|
|C:\\tools>d:
|
|D:\\>restdir
|
|D:\\tools>c:
|
|C:\\tools>cd \\
|
|C:\\>d:
|
|D:\\tools>cd \\
|
|D:\\>c:
|
|C:\\>

#### arena lists the memory blocks as the shell found them
# Two blocks of DOS's own, the shell's environment and program blocks, and
# the free rest up to 640 KiB; no line end after the last line.
args: -mnothing
keys: arena<enter>
keys: arena and arguments<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>arena
|
|Block 0601 owner 0008 size 00BF
|Block 06C1 owner 0008 size 003F
|Block 0701 owner 0792 size 0090
|Block 0792 owner 0792 size 1810
|Block 1FA3    free    size 805D
|hob>arena and arguments
|
|Block 0601 owner 0008 size 00BF
|Block 06C1 owner 0008 size 003F
|Block 0701 owner 0792 size 0090
|Block 0792 owner 0792 size 1810
|Block 1FA3    free    size 805D
|hob>

#### arena's listing redirected to a file: every line begins with its line end
args: -mnothing
keys: arena >mem.txt<enter>
file-check-raw: mem.txt
|\r\nBlock 0601 owner 0008 size 00BF\r\nBlock 06C1 owner 0008 size 003F\r\nBlock 0701 owner 0792 size 0090\r\nBlock 0792 owner 0792 size 1810\r\nBlock 1FA3    free    size 805D

#### cls writes cursor home and erase to the end of the screen, and no line end
# The screen model shows the sequence as its characters; the next prompt's
# line feed follows it directly.
args: -mnothing
keys: cls<enter>
keys: CLS now<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>cls
|\e[H\e[J
|hob>CLS now
|\e[H\e[J
|hob>

#### cls in IBM mode goes through the video BIOS
# The cursor goes to the top left corner, the whole screen is blanked
# without moving it, and the next prompt is written from there: the
# editor's positions after cls are those of the second row.
args: -mnothing -i
mode: raw
keys: cls<enter>
keys: exit<enter>
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>\e[6n\e7\e[4;5H\e[K\e8c\e[4;5H\e[4;6Hl\e[4;6H\e[4;7Hs\e[4;7H\e[4;8H
|\e[1;1H\e7\e[2J\e8
|hob>\e7\e[2;5H\e[K\e8e\e[2;5H\e[2;6Hx\e[2;6H\e[2;7Hi\e[2;7H\e[2;8Ht\e[2;8H\e[2;9H
|

#### hfile shows and sets the help file name, and help has only its text
args: -mnothing
keys: hfile<enter>
keys: hfile d:\\docs\\hob.hlp second<enter>
keys: hfile<enter>
keys: help<enter>
keys: help hfile<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>hfile
|help file is help.hob
|
|hob>hfile d:\\docs\\hob.hlp second
|
|hob>hfile
|help file is d:\\docs\\hob.hlp
|
|hob>help
|Help is not available yet
|
|hob>help hfile
|Help is not available yet
|
|hob>

#### ascii selects ASCII as the second character set, with a line end
args: -mnothing
keys: ascii<enter>
keys: ASCII again<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>ascii
|\e)B
|
|hob>ASCII again
|\e)B
|
|hob>

#### a wrong echo argument complains, in the words of e$$ once it is set
args: -mnothing
keys: echo maybe<enter>
keys: set e$$ Say again?<enter>
keys: echo maybe<enter>
keys: echo<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>echo maybe
|I beg your pardon.
|
|hob>set e$$ Say again?
|
|hob>echo maybe
|Say again?
|
|hob>echo
|hob: echo is off
|
|hob>

#### a tab after a built-in name makes no built-in command
# The line 'echo<tab>on' of a macro goes on down the dispatch order to the
# command processor (a POSIX shell here), and the echo flag stays off.
args: -mm.hob
file: m.hob
|\x01hobinit
|{ nothing to do
|\x01tab
|echo\ton
keys: tab<enter>
keys: echo<enter>
out:
|HOB version 1.1
|macro file is m.hob
|
|hob>tab
|on
|
|hob>echo
|hob: echo is off
|
|hob>

#### exit inside a macro ends the program with exit code 0
# The line after exit in the macro never runs.
args: -mm.hob
file: m.hob
|\x01hobinit
|{ nothing to do
|\x01bye
|writeln leaving
|exit
|writeln never
keys: bye<enter>
exit: 0
out:
|HOB version 1.1
|macro file is m.hob
|
|hob>bye
|leaving

#### exit inside a macro is refused in permanent mode and the macro goes on
args: -mm.hob -p
file: m.hob
|\x01hobinit
|{ nothing to do
|\x01bye
|exit
|writeln still here
keys: bye<enter>
out:
|HOB version 1.1
|macro file is m.hob
|
|hob>bye
|HOB Error:  can't exit from startup level
|still here
|
|hob>
