# The macro file stays the one that was named: a name given at start, by -m
# or by mfile is taken in the directory that was current then, and changing
# directory or drive never changes which file is read. mfile and the
# start-up line show the name as it was given.

#### after cd the macros still come from the start directory's file
file: macros.hob
|\x01hobinit
|\x01hi
|writeln hi from the start directory
file: src/a.txt
|a
keys: cd src<enter>
keys: ls<enter>
keys: hi<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>cd src
|
|hob>ls
|a.txt
|
|hob>hi
|hi from the start directory
|
|hob>

#### a macros.hob in the directory the user changes to answers nothing
file: macros.hob
|\x01hobinit
file: other/macros.hob
|\x01ls
|writeln planted
keys: cd other<enter>
keys: ls<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>cd other
|
|hob>ls
|macros.hob
|
|hob>

#### mfile takes its name in the directory current when it is given
file: macros.hob
|\x01hobinit
file: tools/my.hob
|\x01tool
|writeln tool from tools
keys: cd tools<enter>
keys: mfile my.hob<enter>
keys: cd ..<enter>
keys: tool<enter>
keys: mfile<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>cd tools
|
|hob>mfile my.hob
|
|hob>cd ..
|
|hob>tool
|tool from tools
|
|hob>mfile
|macro file is my.hob
|
|hob>

#### a -m name holds across a change of directory and of drive
args: -mconf\\m.hob
env: HOB_DRIVES=D=${CASEDIR}/d
dir: d
file: conf/m.hob
|\x01hobinit
|\x01hi
|writeln hi from conf
keys: cd conf<enter>
keys: hi<enter>
keys: d:<enter>
keys: hi<enter>
keys: mfile<enter>
out:
|HOB version 1.1
|macro file is conf\\m.hob
|
|hob>cd conf
|
|hob>hi
|hi from conf
|
|hob>d:
|
|hob>hi
|hi from conf
|
|hob>mfile
|macro file is conf\\m.hob
|
|hob>

#### mfile naming a directory takes macros.hob in it, wherever the user goes next
file: macros.hob
|\x01hobinit
file: tools/macros.hob
|\x01tool
|writeln tool from tools
dir: elsewhere
keys: mfile tools<enter>
keys: cd elsewhere<enter>
keys: tool<enter>
keys: mfile<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>mfile tools
|
|hob>cd elsewhere
|
|hob>tool
|tool from tools
|
|hob>mfile
|macro file is tools\\macros.hob
|
|hob>

#### mfile alone keeps the named file when the new directory has a directory of that name
file: m.hob
|\x01hobinit
|\x01hi
|writeln hi from m.hob
dir: sub/m.hob
args: -mm.hob
keys: cd sub<enter>
keys: mfile<enter>
keys: mfile<enter>
keys: hi<enter>
out:
|HOB version 1.1
|macro file is m.hob
|
|hob>cd sub
|
|hob>mfile
|macro file is m.hob
|
|hob>mfile
|macro file is m.hob
|
|hob>hi
|hi from m.hob
|
|hob>
