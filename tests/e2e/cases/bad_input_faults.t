# Faults found by the bad-input cases: each case shows the sound behaviour
# and fails until the shell is mended.

#### FAULT: the end of a redirected input file ends the whole shell
# FAULT: ?input reading from a file given with "<" that ends without a line
# end (or is empty) ends the shell with exit code 0, as the end of the
# shell's own input does. The end of a redirected file should end the line
# being read: the text read so far is the line, and the shell goes on.
args: -mnothing
file-raw: part.txt
|abc
file-raw: empty.txt
keys: ?input V \<part.txt<enter>
keys: writeln [%V%]<enter>
keys: ?input W \<empty.txt<enter>
keys: writeln [%W%] still here<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?input V <part.txt
|abc
|
|hob>writeln [%V%]
|[abc]
|
|hob>?input W <empty.txt
|
|
|hob>writeln [%W%] still here
|[] still here
|
|hob>

#### FAULT: the last line of a piped script is lost when it has no line end
# FAULT: the end of input in the middle of a line ends the shell at once,
# so "writeln two" never runs; a shell runs the last line of a script
# that lacks its line end, and ends at the next read.
args: -mnothing
stdin: pipe
keys: writeln one\n
keys: writeln two
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|one
|two

#### a directory deeper than DOS can report is shown by its end, and restdir refuses it
# 47h reports at most 63 characters: a deeper directory is shown as "..."
# and its last components, so the prompt still tells where the user is and a
# saved directory handed back to DOS fails plainly instead of naming another
# directory.
args: -mnothing
env: HOB_DRIVES=C=${CASEDIR}
env: PROMPT=$p$g
dir: ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc/d
keys: cd ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc<enter>
keys: cd d<enter>
keys: savdir<enter>
keys: showdir<enter>
keys: cd \\<enter>
keys: restdir<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|C:\\>cd ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
|
|C:\\ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc>cd d
|
|C:\\...\\d>savdir
|
|C:\\...\\d>showdir
|saved directory is \\...\\d
|
|C:\\...\\d>cd \\
|
|C:\\>restdir
|MSDOS error:  path not found
|
|C:\\>

