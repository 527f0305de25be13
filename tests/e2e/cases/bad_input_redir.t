# Redirection file names at the bound of their 66-character store: a name
# of 65 characters is opened, a longer one is refused (1010 for output,
# 1011 for input) with its first 65 characters shown, and the line is
# dropped. The number in the output message is the host's own error
# number: ENOENT (2) for an empty name, ENAMETOOLONG (36) for a name that
# does not fit, EISDIR (21) for a directory.

#### output names of 1, 64 and 65 characters are opened, 66 and 117 refused
args: -mnothing
keys: writeln one >x<enter>
keys: writeln 64 >nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn<enter>
keys: writeln two >nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn<enter>
keys: writeln three >>nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn<enter>
keys: writeln four >nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn<enter>
keys: echo on<enter>
keys: writeln five >>nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn<enter>
keys: echo off<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one >x
|
|hob>writeln 64 >nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
|
|hob>writeln two >nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
|
|hob>writeln three >>nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
|
|hob>writeln four >nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
|HOB Error:  can't open 'nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn' for output (36)
|
|hob>echo on
|
|hob>writeln five >>nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
|[1010:1]HOB Error:  can't open 'nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn' for output (36)
|
|hob>echo off
|
|hob>
file-check-crlf: x
|one 
file-check-crlf: nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
|64 
file-check-crlf: nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
|two 
|three 

#### input names of 65 characters are read, 66 refused
# ?input reads its line from the file; the editor's echo shows it.
args: -mnothing
file: iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii
|from the file
keys: ?input V \<iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii<enter>
keys: writeln [%V%]<enter>
keys: echo on<enter>
keys: ?input W \<iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?input V <iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii
|from the file
|
|hob>writeln [%V%]
|[from the file]
|
|hob>echo on
|
|hob>?input W <iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii
|[1011:1]HOB Error:  can't open 'iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii' for input
|hob>

#### an empty name, a blank after the sign and a directory cannot be opened
args: -mnothing
dir: sub
keys: writeln a ><enter>
keys: writeln a > x<enter>
keys: writeln a >sub<enter>
keys: writeln a \<<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln a >
|HOB Error:  can't open '' for output (2)
|
|hob>writeln a > x
|HOB Error:  can't open '' for output (2)
|
|hob>writeln a >sub
|HOB Error:  can't open 'sub' for output (21)
|
|hob>writeln a <
|HOB Error:  can't open '' for input
|hob>
file-absent: x

#### names with bytes 128 to 255 and control bytes are used as they are
args: -mnothing
env: CTL=c\x01d
keys: writeln one >caf\xe9<enter>
keys: writeln two >%CTL%<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>writeln one >caf\xe9
|
|hob>writeln two >%CTL%
|
|hob>
file-check-crlf: caf\xe9
|one 
file-check-crlf: c\x01d
|two 
