# Logical names at their bounds: a wildcard result of 81 characters and one
# more, an expanded line of 133 and 134, a chain of 15 names and one of 16
# (the passes are bounded), a name that is "!" alone, and names and values
# holding control bytes and bytes 128 to 255. The word of 65 characters,
# the set value of 81 and the full table have cases of their own with the
# other logical-name behaviour.

#### a wildcard result of 81 characters is taken, one of 82 refuses the line
# The value is 80 characters and the mark; the tail of the word goes in.
args: -mnothing
keys: set q! vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv!<enter>
keys: writeln q<enter>
keys: writeln qx<enter>
keys: echo on<enter>
keys: writeln qxy<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set q! vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv!
|
|hob>writeln q
|vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
|
|hob>writeln qx
|vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvx
|
|hob>echo on
|
|hob>writeln qxy
|HOB Error:  line too long after logical names in 'writeln qxy'
|[1017:1]
|hob>

#### an expanded line of 133 characters runs, one of 134 is refused
args: -mnothing
keys: set a vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv<enter>
keys: writeln a a<enter>
keys: writeln a a/<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set a vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
|
|hob>writeln a a
|vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
|
|hob>writeln a a/
|HOB Error:  line too long after logical names in 'writeln a a/'
|
|hob>

#### a chain of 15 names resolves; a 16th is stopped as a loop
args: -mnothing
keys: set n1 n2<enter>
keys: set n2 n3<enter>
keys: set n3 n4<enter>
keys: set n4 n5<enter>
keys: set n5 n6<enter>
keys: set n6 n7<enter>
keys: set n7 n8<enter>
keys: set n8 n9<enter>
keys: set n9 n10<enter>
keys: set n10 n11<enter>
keys: set n11 n12<enter>
keys: set n12 n13<enter>
keys: set n13 n14<enter>
keys: set n14 n15<enter>
keys: set n15 end<enter>
keys: writeln n1<enter>
keys: set n15 n16<enter>
keys: set n16 end<enter>
keys: writeln n1<enter>
keys: writeln n2<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set n1 n2
|
|hob>set n2 n3
|
|hob>set n3 n4
|
|hob>set n4 n5
|
|hob>set n5 n6
|
|hob>set n6 n7
|
|hob>set n7 n8
|
|hob>set n8 n9
|
|hob>set n9 n10
|
|hob>set n10 n11
|
|hob>set n11 n12
|
|hob>set n12 n13
|
|hob>set n13 n14
|
|hob>set n14 n15
|
|hob>set n15 end
|
|hob>writeln n1
|end
|
|hob>set n15 n16
|
|hob>set n16 end
|
|hob>writeln n1
|HOB Error:  logical names loop in 'writeln n1'
|
|hob>writeln n2
|end
|
|hob>

#### a name that is "!" alone matches every word; set and showl still work
# Every word becomes x again and again, so every other line is a loop until
# the name is deleted.
args: -mnothing
keys: set ! x<enter>
keys: writeln a<enter>
keys: showl !<enter>
keys: set !<enter>
keys: writeln a<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set ! x
|
|hob>writeln a
|HOB Error:  logical names loop in 'writeln a'
|
|hob>showl !
|'!' = 'x'
|
|hob>set !
|
|hob>writeln a
|a
|
|hob>

#### names and values with control bytes and bytes 128 to 255
# They are compared byte for byte (only A to Z would fold, and names do not
# even fold those); only a blank, a tab and the seven other delimiters end
# a word.
args: -mnothing
env: NAME=\x01\x1a\x7f
env: VALUE=\x02\x7f\xfe
keys: set caf\xe9 \x80\xff<enter>
keys: set %NAME% odd<enter>
keys: set ctl %VALUE%<enter>
keys: writeln caf\xe9 CAF\xe9 caf\xc9<enter>
keys: writeln %NAME% ctl<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>set caf\xe9 \x80\xff
|
|hob>set %NAME% odd
|
|hob>set ctl %VALUE%
|
|hob>writeln caf\xe9 CAF\xe9 caf\xc9
|\x80\xff CAF\xe9 caf\xc9
|
|hob>writeln %NAME% ctl
|odd \x02\x7f\xfe
|
|hob>
