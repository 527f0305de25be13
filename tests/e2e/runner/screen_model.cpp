// The terminal model of screen-mode cases.
//
// Sequences acted on: ESC 7, ESC 8, ESC [ n C, ESC [ n D, ESC [ K (and
// ESC [ 0 K). Everything else is shown as written.
#include "screen_model.h"

#include <vector>

namespace e2e {

namespace {

class Screen {
  public:
    void put(char c) {
        std::string& row = current_row();
        if (row.size() < col_) row.resize(col_, ' ');
        if (col_ == row.size())
            row.push_back(c);
        else
            row[col_] = c;
        ++col_;
    }
    void carriage_return() { col_ = 0; }
    void line_feed() { ++row_; }
    void backspace() {
        if (col_ > 0) --col_;
    }
    void save() {
        saved_row_ = row_;
        saved_col_ = col_;
    }
    void restore() {
        row_ = saved_row_;
        col_ = saved_col_;
    }
    void right(size_t n) { col_ += n; }
    void left(size_t n) { col_ = n > col_ ? 0 : col_ - n; }
    void erase_to_end() {
        std::string& row = current_row();
        if (row.size() > col_) row.resize(col_);
    }
    std::string text() const {
        std::vector<std::string> rows = rows_;
        for (std::string& row : rows) {
            size_t end = row.find_last_not_of(' ');
            row.resize(end == std::string::npos ? 0 : end + 1);
        }
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        std::string out;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i > 0) out += '\n';
            out += rows[i];
        }
        return out;
    }

  private:
    std::string& current_row() {
        if (rows_.size() <= row_) rows_.resize(row_ + 1);
        return rows_[row_];
    }
    std::vector<std::string> rows_;
    size_t row_ = 0, col_ = 0;
    size_t saved_row_ = 0, saved_col_ = 0;
};

// Handles the CSI sequence whose ESC stands at out[i]; returns the length
// taken, or 0 when the sequence is not one the model acts on.
size_t control_sequence(std::string_view out, size_t i, Screen& screen) {
    size_t p = i + 2;
    std::string params;
    while (p < out.size() && out[p] >= 0x30 && out[p] <= 0x3f) params += out[p++];
    if (p >= out.size()) return 0;
    char final = out[p];
    bool digits = params.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || params.size() > 6) return 0;
    size_t n = 0;
    for (char d : params) n = n * 10 + static_cast<size_t>(d - '0');
    if (n == 0) n = 1;
    switch (final) {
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

} // namespace

std::string render_screen(std::string_view output) {
    Screen screen;
    size_t i = 0;
    while (i < output.size()) {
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
                size_t taken = control_sequence(output, i, screen);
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
            screen.put(c);
        }
        ++i;
    }
    return screen.text();
}

} // namespace e2e
