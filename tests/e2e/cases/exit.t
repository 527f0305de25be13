# How the shell ends: the exit command and its exit code 0, its refusal in
# permanent mode, and the end of input of a script piped in.

#### exit ends the shell with exit code 0
args: -mnothing
keys: exit<enter>
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>exit

#### exit ignores its arguments and the letter case of its name
args: -mnothing
keys: EXIT 5<enter>
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>EXIT 5

#### exit inside a macro ends the whole program
args: -mnothing
keys: def m exit<enter>
keys: m<enter>
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|
|hob>def m exit
|
|hob>m

#### exit in permanent mode is refused and the shell goes on
args: -mnothing -p
keys: exit<enter>
keys: def m exit<enter>
keys: m<enter>
keys: writeln still here<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>exit
|HOB Error:  can't exit from startup level
|
|hob>def m exit
|
|hob>m
|HOB Error:  can't exit from startup level
|
|hob>writeln still here
|still here
|
|hob>

#### the refusal in permanent mode raises no error code
args: -mnothing -p
keys: echo on<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>echo on
|
|hob>exit
|HOB Error:  can't exit from startup level
|
|hob>

#### the end of a piped script ends the shell with exit code 0
args: -mnothing
stdin: pipe
keys: writeln hi\n
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|hi

#### a piped script with LF line ends runs line by line
args: -mnothing
stdin: pipe
keys: writeln one\n
keys: writeln two\n
keys: exit\n
keys: writeln never\n
exit: 0
bells: 0
out:
|HOB version 1.1
|macro file is nothing
|one
|two

#### a piped script with CR LF line ends runs line by line
# CR LF arrives as one Enter: a separate line feed would ring the bell.
args: -mnothing
stdin: pipe
keys: writeln one\r\n
keys: writeln two\r\n
exit: 0
bells: 0
out:
|HOB version 1.1
|macro file is nothing
|one
|two

#### the end of a piped script ends the shell in permanent mode too
args: -mnothing -p
stdin: pipe
keys: exit\n
exit: 0
out:
|HOB version 1.1
|macro file is nothing
|HOB Error:  can't exit from startup level
