// The terminal model of screen-mode cases.
//
// Sequences acted on: ESC 7, ESC 8, ESC [ n A, ESC [ n B, ESC [ n C,
// ESC [ n D, ESC [ K (and ESC [ 0 K). Everything else is shown as written.
// The widths of UTF-8 characters come from a small table of this runner's
// own (the ranges test cases use), not from the shell under test.
#include "screen_model.h"

#include <algorithm>

namespace e2e {

namespace {

struct Cell {
    // A wide character is a Char followed by a WideTail. Filler marks a column left over at the
    // row's end because a wide character did not fit; unlike Blank it is no part of the text and
    // vanishes when rows are joined.
    enum class Kind { Blank, Char, WideTail, Filler };
    Kind kind = Kind::Blank;
    std::string text;
};

struct Row {
    // May be shorter than the screen is wide; columns past the end count as blank.
    std::vector<Cell> cells;
    bool wrapped = false; // the row's text goes on in the next row
};

struct Range {
    char32_t first, last;
};

constexpr Range combining[] = {{0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
                               {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
                               {0xFE20, 0xFE2F}};
constexpr Range wide[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},  {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},  {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD}};

template <size_t N> bool in(const Range (&table)[N], char32_t cp) {
    return std::any_of(table, table + N,
                       [cp](const Range& r) { return cp >= r.first && cp <= r.last; });
}

// The result is the width that Screen::put expects; 0 sends the character to join_mark instead of
// a cell of its own.
int columns_of(char32_t cp) {
    if (in(combining, cp)) return 0;
    return in(wide, cp) ? 2 : 1;
}

class Screen {
  public:
    // A size below 1 is raised to 1, so columns_ - 1 and rows_ - 1 are valid positions.
    Screen(int columns, int rows) : columns_(std::max(1, columns)), rows_(std::max(1, rows)) {}

    void put(const std::string& text, int width) {
        if (width == 0) {
            join_mark(text);
            return;
        }
        // The wrap put off by the last write happens now. On four columns "abcd" leaves the cursor
        // in column 3 with pending_ set; an "X" then goes to the next row, while "\r\n" clears the
        // flag and makes no extra empty row.
        if (pending_) {
            next_row(true);
            pending_ = false;
        }
        // Only a wide character can get here with room left in the row. On four columns "abc"
        // leaves col_ at 3, and 3 + 2 > 4, so column 3 becomes Filler and the character goes whole
        // to the next row.
        if (col_ + width > columns_) {
            for (int c = col_; c < columns_; ++c) set(c, Cell{Cell::Kind::Filler, ""});
            next_row(true);
        }
        set(col_, Cell{Cell::Kind::Char, text});
        if (width == 2) set(col_ + 1, Cell{Cell::Kind::WideTail, ""});
        col_ += width;
        if (col_ >= columns_) {
            col_ = columns_ - 1;
            pending_ = true;
        }
    }
    void carriage_return() {
        col_ = 0;
        pending_ = false;
    }
    void line_feed() {
        next_row(false);
        pending_ = false;
    }
    void backspace() {
        if (col_ > 0) --col_;
        pending_ = false;
    }
    void save() {
        saved_row_ = row_;
        saved_col_ = col_;
    }
    void restore() {
        row_ = saved_row_;
        // The width may have shrunk since the save, so the column is held inside the row.
        col_ = std::min(saved_col_, columns_ - 1);
        pending_ = false;
    }
    void up(size_t n) {
        // The comparison comes before the subtraction because the numbers are unsigned: with row_
        // 5, top_ 3 and n 9, row_ - n would wrap round to a huge row.
        row_ = n > row_ - top_ ? top_ : row_ - n;
        pending_ = false;
    }
    void down(size_t n) {
        // Stops at the bottom row without scrolling, unlike line_feed. The row reached may not
        // exist in grid_ yet; current_row makes it when it is needed.
        row_ = std::min(row_ + n, top_ + static_cast<size_t>(rows_) - 1);
        pending_ = false;
    }
    void right(size_t n) {
        col_ = static_cast<int>(std::min<size_t>(static_cast<size_t>(col_) + n, columns_ - 1));
        pending_ = false;
    }
    void left(size_t n) {
        col_ = n > static_cast<size_t>(col_) ? 0 : col_ - static_cast<int>(n);
        pending_ = false;
    }
    // To row and column (from 1) of the screen as it stands now.
    void place(int row, int col) {
        row_ = top_ + static_cast<size_t>(std::clamp(row, 1, rows_) - 1);
        col_ = std::clamp(col, 1, columns_) - 1;
        pending_ = false;
        // Makes the row exist even if nothing is written there.
        current_row();
    }
    void erase_to_end() {
        Row& row = current_row();
        // Cutting the cells off is enough to erase them, as columns past the end of a row read as
        // blank.
        if (static_cast<int>(row.cells.size()) > col_) row.cells.resize(static_cast<size_t>(col_));
        row.wrapped = false; // as xterm: an erased row end no longer goes on below
    }

    void resize(int columns, int rows);
    std::string text(bool physical_rows) const;

  private:
    Row& current_row() {
        if (grid_.size() <= row_) grid_.resize(row_ + 1);
        return grid_[row_];
    }
    // Moves down one row and scrolls by raising top_ when the cursor passes the bottom: with three
    // rows, reaching row 3 sets top_ to 1. Rows above top_ stay in grid_. The wrapped flag must be
    // set before row_ changes, since it belongs to the row being left.
    void next_row(bool wrap) {
        if (wrap) current_row().wrapped = true;
        ++row_;
        current_row();
        if (row_ >= top_ + static_cast<size_t>(rows_)) top_ = row_ - static_cast<size_t>(rows_) + 1;
        col_ = wrap ? 0 : col_;
    }
    // Writes a cell; a wide character half overwritten loses its other half.
    void set(int col, const Cell& cell) {
        Row& row = current_row();
        size_t c = static_cast<size_t>(col);
        if (row.cells.size() <= c) row.cells.resize(c + 1);
        // The tail of a wide character is exempt from this check: put has just written its first
        // half to the left, and blanking that would lose the character.
        if (row.cells[c].kind == Cell::Kind::WideTail && c > 0 && cell.kind != Cell::Kind::WideTail)
            row.cells[c - 1] = Cell{};
        if (c + 1 < row.cells.size() && row.cells[c + 1].kind == Cell::Kind::WideTail &&
            cell.kind == Cell::Kind::Char)
            row.cells[c + 1] = Cell{};
        row.cells[c] = cell;
    }
    // A combining mark joins the character before the cursor.
    void join_mark(const std::string& text) {
        Row& row = current_row();
        // While a wrap is pending the cursor still stands on the character last written; otherwise
        // that character is one column to the left. The loop then steps from a WideTail back to
        // the cell that holds the text.
        int c = pending_ ? col_ : col_ - 1;
        while (c > 0 && c < static_cast<int>(row.cells.size()) &&
               row.cells[static_cast<size_t>(c)].kind == Cell::Kind::WideTail)
            --c;
        // With no cell before the cursor, as in column 0, the mark gets a cell of its own and the
        // cursor does not move.
        if (c < 0 || c >= static_cast<int>(row.cells.size())) {
            set(col_, Cell{Cell::Kind::Char, text});
            return;
        }
        row.cells[static_cast<size_t>(c)].text += text;
        // A Blank cell is shown as a space whatever its text, so without this change the mark
        // would be lost.
        if (row.cells[static_cast<size_t>(c)].kind == Cell::Kind::Blank)
            row.cells[static_cast<size_t>(c)].kind = Cell::Kind::Char;
    }

    int columns_, rows_;
    // The rows from the first one written, including those scrolled off. row_, top_ and saved_row_
    // are indices into it, not positions on the screen.
    std::vector<Row> grid_;
    size_t row_ = 0, top_ = 0;
    int col_ = 0;
    bool pending_ = false; // the last column was written: the next character wraps
    size_t saved_row_ = 0;
    int saved_col_ = 0;
};

std::string cell_text(const Cell& cell, bool in_joined_line) {
    switch (cell.kind) {
    case Cell::Kind::Blank:
        return " ";
    case Cell::Kind::Char:
        return cell.text;
    case Cell::Kind::WideTail:
        return "";
    case Cell::Kind::Filler:
        return in_joined_line ? "" : " ";
    }
    return "";
}

// Removes spaces only; a tab at the end stays.
void trim(std::string& text) {
    size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
}

std::string Screen::text(bool physical_rows) const {
    std::vector<std::string> lines;
    std::string line;
    for (const Row& row : grid_) {
        for (const Cell& cell : row.cells) line += cell_text(cell, !physical_rows);
        if (row.wrapped && !physical_rows) {
            // A wrapped row is filled to the full width, so that the text of the next row keeps
            // its distance in the joined line. Trimming waits until the last row of the line for
            // the same reason.
            for (size_t c = row.cells.size(); c < static_cast<size_t>(columns_); ++c) line += ' ';
            continue;
        }
        trim(line);
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) {
        trim(line);
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

// The rows of each wrapped line are joined and wrapped again at the new
// width; the cursor stays on the cell it was on.
void Screen::resize(int columns, int rows) {
    struct Line {
        std::vector<Cell> cells;
    };
    std::vector<Line> lines;
    size_t cursor_line = 0, cursor_offset = 0;
    // The cursor's row must exist, or the loop below would not meet it and the cursor's place
    // would be lost.
    current_row();
    bool open = false;
    for (size_t r = 0; r < grid_.size(); ++r) {
        if (!open) lines.emplace_back();
        Line& line = lines.back();
        if (r == row_) {
            cursor_line = lines.size() - 1;
            size_t before = line.cells.size();
            // The cursor is kept as a number of cells from the start of the joined line. Filler is
            // not counted because it is not copied; columns past the row's end are. A pending wrap
            // counts one more, as the next character belongs after the last cell.
            size_t col = 0;
            for (size_t c = 0; c < grid_[r].cells.size() && c < static_cast<size_t>(col_); ++c)
                if (grid_[r].cells[c].kind != Cell::Kind::Filler) ++col;
            if (static_cast<size_t>(col_) > grid_[r].cells.size())
                col += static_cast<size_t>(col_) - grid_[r].cells.size();
            cursor_offset = before + col + (pending_ ? 1 : 0);
        }
        for (const Cell& cell : grid_[r].cells)
            if (cell.kind != Cell::Kind::Filler) line.cells.push_back(cell);
        open = grid_[r].wrapped;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<Cell>& cells = lines[i].cells;
        // Trailing blanks are dropped so that they do not wrap into rows of their own, but the
        // cursor's line keeps, or is given, enough cells to reach the cursor.
        size_t keep = i == cursor_line ? cursor_offset : 0;
        while (cells.size() > keep && cells.back().kind == Cell::Kind::Blank) cells.pop_back();
        while (cells.size() < keep) cells.push_back(Cell{});
    }
    columns_ = std::max(1, columns);
    rows_ = std::max(1, rows);
    std::vector<Row> grid;
    size_t new_row = 0;
    int new_col = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        grid.emplace_back();
        int col = 0;
        const std::vector<Cell>& cells = lines[i].cells;
        // Runs one step past the last cell, because the cursor may stand just after the text. If
        // the last row is full by then, the cursor gets a new row, which is why pending_ can be
        // cleared at the end.
        for (size_t c = 0; c <= cells.size(); ++c) {
            bool at_cursor = i == cursor_line && c == cursor_offset;
            if (c == cells.size()) {
                if (at_cursor) {
                    if (col >= columns_) {
                        grid.back().wrapped = true;
                        grid.emplace_back();
                        col = 0;
                    }
                    new_row = grid.size() - 1;
                    new_col = col;
                }
                break;
            }
            // The tail was already copied together with its first half.
            if (cells[c].kind == Cell::Kind::WideTail) continue;
            int width = c + 1 < cells.size() && cells[c + 1].kind == Cell::Kind::WideTail ? 2 : 1;
            // At width 3, the line "abcd", a wide character and "xy" becomes "abc", then "d" with
            // the wide character, then "xy". A space after the "d" leaves one column in the second
            // row, which becomes Filler.
            if (col + width > columns_) {
                for (; col < columns_; ++col)
                    grid.back().cells.push_back(Cell{Cell::Kind::Filler, ""});
                grid.back().wrapped = true;
                grid.emplace_back();
                col = 0;
            }
            if (at_cursor) {
                new_row = grid.size() - 1;
                new_col = col;
            }
            grid.back().cells.push_back(cells[c]);
            if (width == 2) grid.back().cells.push_back(cells[c + 1]);
            col += width;
        }
    }
    grid_ = grid;
    row_ = new_row;
    col_ = std::min(new_col, columns_ - 1);
    pending_ = false;
    // The lowest row that holds cells, or the cursor's row if that is lower, is put at the bottom
    // of the screen: with last 6 and five rows, top_ is 2.
    size_t last = row_;
    for (size_t r = 0; r < grid_.size(); ++r)
        if (!grid_[r].cells.empty()) last = std::max(last, r);
    top_ = last + 1 > static_cast<size_t>(rows_) ? last + 1 - static_cast<size_t>(rows_) : 0;
}

// Handles the CSI sequence whose ESC stands at out[i]; returns the length
// taken, or 0 when the sequence is not one the model acts on. A screen of a
// size of its own also takes ESC [ r ; c H (the video BIOS's moves), and
// ESC [ 6 n (a question to the terminal) and ESC [ ... m (colours and
// bold), which show nothing.
size_t control_sequence(std::string_view out, size_t i, Screen& screen, bool sized) {
    size_t p = i + 2;
    std::string params;
    while (p < out.size() && out[p] >= 0x30 && out[p] <= 0x3f) params += out[p++];
    // An unfinished sequence is refused. Each return of 0 comes before the screen is touched, so
    // the caller can still write the bytes out as plain characters.
    if (p >= out.size()) return 0;
    char final = out[p];
    if (sized && (final == 'H' || final == 'f')) {
        size_t semicolon = params.find(';');
        std::string row = params.substr(0, semicolon);
        std::string col = semicolon == std::string::npos ? "" : params.substr(semicolon + 1);
        // At most four digits keep std::stoi in range. A second semicolon ends up in col and is
        // refused as a non-digit.
        if (row.find_first_not_of("0123456789") != std::string::npos || row.size() > 4 ||
            col.find_first_not_of("0123456789") != std::string::npos || col.size() > 4)
            return 0;
        screen.place(row.empty() ? 1 : std::stoi(row), col.empty() ? 1 : std::stoi(col));
        return p + 1 - i;
    }
    if (sized && final == 'n' && params == "6") return p + 1 - i;
    if (sized && final == 'm') {
        if (params.find_first_not_of("0123456789;") != std::string::npos) return 0;
        return p + 1 - i;
    }
    // This refuses parameters such as "1;2", so ESC [ 1 ; 2 C is shown as text. Six digits at most
    // keep n small.
    bool digits = params.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || params.size() > 6) return 0;
    size_t n = 0;
    for (char d : params) n = n * 10 + static_cast<size_t>(d - '0');
    if (n == 0) n = 1;
    switch (final) {
    case 'A':
        screen.up(n);
        break;
    case 'B':
        screen.down(n);
        break;
    case 'C':
        screen.right(n);
        break;
    case 'D':
        screen.left(n);
        break;
    case 'K':
        if (!params.empty() && params != "0") return 0;
        screen.erase_to_end();
        break;
    default:
        return 0;
    }
    return p + 1 - i;
}

// The length of the UTF-8 sequence a lead byte begins (0: no lead byte).
size_t sequence_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// One character of UTF-8 text at output[i]: its bytes (at least one) and
// code point; a byte outside a whole sequence is a character of its own.
size_t utf8_char(std::string_view output, size_t i, char32_t& cp) {
    unsigned char lead = static_cast<unsigned char>(output[i]);
    size_t length = sequence_length(lead);
    if (length == 0 || i + length > output.size()) {
        cp = 0xFFFD;
        return 1;
    }
    // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and
    // 4. For E4 B8 AD, cp goes from 0x4 to 0x138 to 0x4E2D.
    cp = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        unsigned char b = static_cast<unsigned char>(output[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is taken, so the byte that broke the sequence is looked at again
            // by itself. cp serves for the width alone; the caller writes the original byte.
            cp = 0xFFFD;
            return 1;
        }
        cp = cp << 6 | (b & 0x3F);
    }
    return length;
}

} // namespace

std::string render_screen(std::string_view output, const ScreenOptions& options) {
    Screen screen(options.columns, options.rows);
    size_t next_resize = 0;
    size_t i = 0;
    for (;;) {
        // Resizes come before the byte at their offset, and before the end check so that one at
        // the very end still counts. An offset inside an escape sequence or a character takes
        // effect after it, hence <= rather than ==.
        while (next_resize < options.resizes.size() && options.resizes[next_resize].offset <= i) {
            screen.resize(options.resizes[next_resize].columns, options.resizes[next_resize].rows);
            ++next_resize;
        }
        if (i >= output.size()) break;
        char c = output[i];
        if (c == '\x1b' && i + 1 < output.size()) {
            char next = output[i + 1];
            if (next == '7' || next == '8') {
                if (next == '7')
                    screen.save();
                else
                    screen.restore();
                i += 2;
                continue;
            }
            if (next == '[') {
                // When nothing is taken, control falls through to the switch, which writes the ESC
                // as one cell; the bytes after it follow as ordinary characters.
                size_t taken = control_sequence(output, i, screen, options.physical_rows);
                if (taken > 0) {
                    i += taken;
                    continue;
                }
            }
        }
        switch (c) {
        case '\r':
            screen.carriage_return();
            break;
        case '\n':
            screen.line_feed();
            break;
        case '\b':
            screen.backspace();
            break;
        case '\a':
            break;
        default:
            if (options.utf8 && static_cast<unsigned char>(c) >= 0x80) {
                char32_t cp = 0;
                size_t length = utf8_char(output, i, cp);
                screen.put(std::string(output.substr(i, length)), columns_of(cp));
                i += length;
                continue;
            }
            screen.put(std::string(1, c), 1);
        }
        ++i;
    }
    return screen.text(options.physical_rows);
}

} // namespace e2e
