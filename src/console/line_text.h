// The text of an edited line: its places (a character with the marks of no
// width that follow it, which the editor moves over, deletes and overwrites
// as one), its words, and the changes that keep it within the 132 bytes of
// its store. With UTF-8 text a character is one valid sequence; every other
// byte is a character of its own.
#pragma once

namespace console {

// The end of the place that begins at pos (pos itself at the end of line).
int next_place(const char* line, int pos);
// The start of the place that ends at pos (0 at the start).
int previous_place(const char* line, int pos);
// A change can join bytes on both sides of pos into one character (a lead
// byte typed before a continuation byte, a byte deleted between them): the
// start or the end of the place that holds pos (pos itself when a place
// begins there).
int place_start(const char* line, int pos);
int place_end(const char* line, int pos);

// Control-left: the start of the word before pos (or of the one pos is in);
// control-right: the end of the word after pos. Letters and digits, and
// every character beyond ASCII, make words; blanks and punctuation part
// them.
int word_left(const char* line, int pos);
int word_right(const char* line, int pos);

// True when the character of size bytes is a mark of no width (a combining
// mark, a zero-width character), which joins the character before it.
bool joins_before(const char* bytes, int size);

// Puts the character of size bytes at pos of line, inserting it, or in
// overwrite mode putting it over the place there; a mark of no width is
// always inserted (it joins the character before it). The line stays within
// 132 bytes: a one-byte character inserted into a full line drops the line's
// last place; any other character that does not fit is refused. A line never
// begins with a mark, which would have no character to join: one typed at
// the start, or bytes that would join into one there, are refused. Returns 1
// when the line changed, 0 when the character was refused.
int put_text(char* line, int pos, const char* bytes, int size, bool insert);
// Removes the bytes from..to (places) of line; 1, or 0 (nothing changed)
// when the bytes on both sides would join into a mark at the start.
int cut_text(char* line, int from, int to);

} // namespace console
