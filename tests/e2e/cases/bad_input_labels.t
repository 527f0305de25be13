# goto loops and labels at their bounds: a loop ended by the pass of a
# counter, a loop that grows a variable until its line no longer fits, an
# endless loop broken by control-C, a label of 127 characters (the longest
# a goto line of 132 can name) and one of 128, the empty label, and labels
# with bytes 128 to 255.

#### a loop ends at the pass its counter reaches
# The counter is a variable that gains an x on each pass: 25 passes, more
# than the 20 uses between two looks at the keyboard.
file: macros.hob
|\x01hobinit
|\x01count
|eset C=
|:top
|eset C=%C%x
|?equ %C% xxxxxxxxxxxxxxxxxxxxxxxxx goto done
|goto top
|:done writeln %C%
keys: count<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>count
|xxxxxxxxxxxxxxxxxxxxxxxxx
|
|hob>

#### a loop that grows a variable without end stops when its line no longer fits
# C reaches 126 characters; the next eset line would be 134, and so is a
# line that writes C.
file: macros.hob
|\x01hobinit
|\x01grow
|:top
|eset C=%C%x
|goto top
keys: grow<enter>
keys: ?null C writeln empty<enter>
keys: writeln %C%<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>grow
|HOB Error:  line too long after substitution
|
|hob>?null C writeln empty
|
|hob>writeln %C%
|HOB Error:  line too long after substitution
|
|hob>

#### an endless goto loop is broken by control-C
# The loop looks at the keyboard on every 20th goto; a break asks the
# question (then erased): n goes on looping, y ends the macro. Each
# control-C is typed once the loop runs: after the macro's first line, and
# after the question has been erased again.
file: macros.hob
|\x01hobinit
|\x01spin
|writeln looping
|:top
|goto top
keys: spin<enter>
keys-nowait: <until:looping\r\n><ctrl-c>
keys: n
keys-nowait: <until:\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b><ctrl-c>
keys: y
keys: writeln after<enter>
bells: 2
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>spin
|looping
|[Break]
|
|
|[Break]
|
|
|
|hob>writeln after
|after
|
|hob>

#### a label of 127 characters is found; one of 128 is cut from its goto line
file: macros.hob
|\x01hobinit
|\x01m
|goto aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
|writeln skipped
|:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa writeln found 127
|goto bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
|writeln skipped
|:bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb writeln found 128
keys: m<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>m
|found 127
|
|HOB Error:  Label 'bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb' not found
|
|hob>

#### goto alone looks for the empty label, which ":" alone is
file: macros.hob
|\x01hobinit
|\x01with
|goto
|writeln skipped
|: writeln found
|\x01without
|goto
|writeln skipped
keys: with<enter>
keys: without<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>with
|found
|
|hob>without
|
|HOB Error:  Label '' not found
|
|hob>

#### labels with bytes 128 to 255 are compared byte for byte
file: macros.hob
|\x01hobinit
|\x01m
|goto caf\xe9
|:CAF\xe9 writeln wrong
|:caf\xe9 writeln right
keys: m<enter>
out:
|HOB version 1.1
|macro file is macros.hob
|
|hob>m
|right
|
|hob>
