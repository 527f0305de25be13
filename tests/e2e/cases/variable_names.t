# A computation names its variable with a word of the line; a word holding
# "=" cannot name a variable (it would read back as the text before it).

#### a variable name holding "=" is refused and the block is unchanged
args: -mnothing -p
keys: ?time A=B<enter>
keys: ?first xy C=D<enter>
keys: eset<enter>
out:
|HOB version 1.1
|macro file is nothing
|
|hob>?time A=B
|HOB Error:  invalid variable name 'A=B'
|
|hob>?first xy C=D
|HOB Error:  invalid variable name 'C=D'
|
|hob>eset
|MFILE=nothing
|
|hob>
