# "%" references in typed lines and in macro lines: variables, undefined
# names, "%%", a final "%", the references only macros know, the shift,
# and a result too long for a line.

#### a reference is replaced by the value, an undefined one by nothing
args: -mnothing
keys: eset X=val<enter>
keys: write [%X%] [%x%] %X<enter>
keys: write x %NOSUCH% y<enter>
keys: write %HOME%<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset X=val
|
|hob>write [%X%] [%x%] %X
|[val] [val] val
|hob>write x %NOSUCH% y
|x  y
|hob>write %HOME%
|${CASEDIR}
|hob>exit
exit: 0

#### a "%" followed by other text reaches to the next "%" or the end
args: -mnothing
keys: write 50% off<enter>
keys: write a%b c%d<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write 50% off
|50
|hob>write a%b c%d
|ad
|hob>exit
exit: 0

#### "%%" gives one "%" and a final "%" is dropped
args: -mnothing
keys: write 100%%<enter>
keys: write 5%<enter>
keys: write %%X%%<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write 100%%
|100%
|hob>write 5%
|5
|hob>write %%X%%
|%X%
|hob>exit
exit: 0

#### a value is not scanned again
args: -mnothing
keys: eset X=val<enter>
keys: eset P=a%%X%%b<enter>
keys: write %P%<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset X=val
|
|hob>eset P=a%%X%%b
|
|hob>write %P%
|a%X%b
|hob>exit
exit: 0

#### macro references survive a typed line
args: -mnothing
keys: write %1%2 %0 %9 %*<enter>
keys: write a%>b<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>write %1%2 %0 %9 %*
|%1%2 %0 %9 %*
|hob>write a%>b
|a>b
|hob>exit
exit: 0

#### an eset change is seen by the next line at once
args: -mnothing
keys: eset C=1<enter>
keys: eset C=2<enter>
keys: write [%C%]<enter>
keys: eset C=<enter>
keys: write [%C%]<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset C=1
|
|hob>eset C=2
|
|hob>write [%C%]
|[2]
|hob>eset C=
|
|hob>write [%C%]
|[]
|hob>exit
exit: 0

#### the host shell gets the line with "%%" made one "%"
args: -mnothing
keys: printf "%%s-%%s\\n" a b<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>printf "%%s-%%s\\n" a b
|a-b
|
|hob>exit
exit: 0

#### a line of 133 characters after substitution runs, one of 134 is refused
# V holds 60 characters and W 67: 'write ' and both make exactly 133.
args: -mnothing
keys: eset V=vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv<enter>
keys: eset W=wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww<enter>
keys: write %V%%W%<enter>
keys: write %V%%W%!<enter>
keys: echo on<enter>
keys: write %V%%W%!<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>eset V=vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
|
|hob>eset W=wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
|
|hob>write %V%%W%
|vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
|hob>write %V%%W%!
|HOB Error:  line too long after substitution
|
|hob>echo on
|
|hob>write %V%%W%!
|[1014:1]HOB Error:  line too long after substitution
|
|hob>exit
exit: 0

#### macro arguments, "%*" and the shift
file: macros.hob
|\x01hobinit
|{ nothing to do at start
|\x01m
|writeln [%0] [%1] [%*] [%9]
|writeln %1 %<
|writeln [%1] [%2] [%3]
|writeln %2 %< %< x
|writeln [%1][%*]
|\x01n
|writeln [%*]%
|writeln %%>x %>y% z
|writeln [%X%]
keys: eset X=val<enter>
keys: m a b c<enter>
keys: n<enter>
keys: exit<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>eset X=val
|
|hob>m a b c
|[m] [a] [a b c] []
|a
|[b] [c] []
|c   x
|[][]
|
|hob>n
|[]
|>x  z
|[val]
|
|hob>exit
exit: 0
