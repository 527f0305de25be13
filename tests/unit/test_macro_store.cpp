// The macro store's rules: the nesting limit, the shared cursor stack, line
// and label reading, closing and deleting, and records hiding older ones.
#include "macro_fixture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "macro/macro_store.h"
#include "shell/status.h"

namespace {

using macro_test::MacroTest;

class MacroStore : public MacroTest {};

std::string next_line(macro::MacroRecord* record, int n = 133) {
    char buffer[200];
    int r = macro::mgets(buffer, n, record);
    if (r == -1) return "<end>";
    EXPECT_EQ(static_cast<size_t>(r), std::strlen(buffer));
    return buffer;
}

TEST_F(MacroStore, TenOpensAndTheEleventhRefused) {
    ASSERT_NE(define("m", "x\n"), nullptr);
    macro::MacroRecord* opened[10];
    for (auto*& record : opened) {
        record = macro::mopen("m", nullptr);
        ASSERT_NE(record, nullptr);
    }
    EXPECT_EQ(macro::macro_depth(), 10);
    shell::set_echo(true);
    EXPECT_EQ(macro::mopen("M", nullptr), nullptr);
    EXPECT_EQ(output(), "[2001:1]\r\nHOB Error:  too many nested macros\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    // Every lookup is refused at the limit, found or not.
    EXPECT_EQ(macro::mopen("other", nullptr), nullptr);
    EXPECT_EQ(output(), "[2001:1]\r\nHOB Error:  too many nested macros\r\n");
    // The ten stay open and close in turn.
    EXPECT_EQ(opened[9]->opens, 10);
    EXPECT_EQ(next_line(opened[9]), "x");
    for (auto* record : opened) macro::mclose(record);
    EXPECT_EQ(macro::macro_depth(), 0);
    EXPECT_EQ(opened[0]->opens, 0);
}

// A macro open three times: each open reads from the top, and each close
// gives the open before it its own position back.
TEST_F(MacroStore, CursorStackWithAMacroOpenThreeTimes) {
    ASSERT_NE(define("m", "one\ntwo\nthree\n"), nullptr);
    auto* outer = macro::mopen("m", nullptr);
    EXPECT_EQ(next_line(outer), "one");
    auto* middle = macro::mopen("m", nullptr);
    EXPECT_EQ(middle, outer);
    EXPECT_EQ(next_line(middle), "one");
    EXPECT_EQ(next_line(middle), "two");
    auto* inner = macro::mopen("m", nullptr);
    EXPECT_EQ(next_line(inner), "one");
    macro::mclose(inner);
    EXPECT_EQ(next_line(middle), "three");
    EXPECT_EQ(next_line(middle), "<end>");
    macro::mclose(middle);
    EXPECT_EQ(next_line(outer), "two");
    macro::mclose(outer);
    EXPECT_EQ(outer->opens, 0);
    // Closed again: nothing to read.
    EXPECT_EQ(macro::mgetc(outer), -1);
    EXPECT_EQ(next_line(outer), "<end>");
}

TEST_F(MacroStore, OpenStampsAndCounts) {
    auto* record = define("m", "x\n");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->stamp, 0);
    EXPECT_EQ(record->cursor, nullptr);
    EXPECT_EQ(macro::mgetc(record), -1); // never opened
    macro::mclose(macro::mopen("m", nullptr));
    macro::mclose(macro::mopen("m", nullptr));
    EXPECT_EQ(record->stamp, 2);
    EXPECT_EQ(define("n", "y\n")->stamp, 2);
}

TEST_F(MacroStore, LinesAreCutAt132AndTheRestDropped) {
    std::string long_line(200, 'a');
    std::string exact(132, 'b');
    std::string over(133, 'c');
    ASSERT_NE(define("m", long_line + "\nnext\n\n" + exact + "\n" + over + "\nlast"), nullptr);
    auto* record = macro::mopen("m", nullptr);
    EXPECT_EQ(next_line(record), std::string(132, 'a'));
    EXPECT_EQ(next_line(record), "next");
    EXPECT_EQ(next_line(record), "");
    EXPECT_EQ(next_line(record), exact);
    EXPECT_EQ(next_line(record), std::string(132, 'c'));
    EXPECT_EQ(next_line(record), "last");
    EXPECT_EQ(next_line(record), "<end>");
    EXPECT_EQ(next_line(record), "<end>");
    macro::mclose(record);

    // The buffer is never written past n bytes.
    record = macro::mopen("m", nullptr);
    char small[6];
    std::memset(small, '#', sizeof small);
    EXPECT_EQ(macro::mgets(small, 5, record), 4);
    EXPECT_STREQ(small, "aaaa");
    EXPECT_EQ(small[5], '#');
    macro::mclose(record);
}

TEST_F(MacroStore, LabelsMatchCaseAndLeaveTheCursorBehindTheWord) {
    ASSERT_NE(define("m", ":END x\nplain\n:end echo done\n:loop\nafter\n:tab\there\n"), nullptr);
    auto* record = macro::mopen("m", nullptr);
    EXPECT_EQ(macro::mlabel("end", record), 0);
    EXPECT_EQ(next_line(record), " echo done");
    EXPECT_EQ(macro::mlabel("END", record), 0); // before the cursor: found too
    EXPECT_EQ(next_line(record), " x");
    EXPECT_EQ(macro::mlabel("loop", record), 0);
    EXPECT_EQ(next_line(record), "");
    EXPECT_EQ(next_line(record), "after");
    EXPECT_EQ(macro::mlabel("tab", record), 0);
    EXPECT_EQ(next_line(record), "\there");
    // Not found: the cursor stays.
    EXPECT_EQ(macro::mlabel("plain", record), 1); // not a label line
    EXPECT_EQ(macro::mlabel("en", record), 1);
    EXPECT_EQ(macro::mlabel("nowhere", record), 1);
    EXPECT_EQ(next_line(record), "<end>");
    macro::mclose(record);
    EXPECT_EQ(shell::status_word(), 0);
    EXPECT_EQ(output(), "");
}

TEST_F(MacroStore, ClosingAClosedMacroIsAnInternalError) {
    auto* record = define("m", "x\n");
    macro::mclose(macro::mopen("m", nullptr));
    shell::set_echo(true);
    macro::mclose(record);
    EXPECT_EQ(output(), "[2003:1]HOB Internal Error:  mclose called on closed macro\r\n");
    EXPECT_EQ(record->opens, 0);
    EXPECT_EQ(macro::macro_depth(), 0);
}

TEST_F(MacroStore, AnOpenMacroIsNotDeleted) {
    auto* record = define("m", "x\n");
    macro::mopen("m", nullptr);
    EXPECT_EQ(macro::mdelete(record), 0);
    EXPECT_EQ(output(), "hob:  can't undef an open macro\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    EXPECT_EQ(records(), 1);
    macro::mclose(record);
    EXPECT_EQ(macro::mdelete(record), 1);
    EXPECT_EQ(records(), 0);
}

// A new record stands in front of an older one of the same name until it is
// deleted; both are in the list.
TEST_F(MacroStore, NewRecordHidesTheOlder) {
    auto* older = define("m", "old\n");
    auto* newer = define("M", "new\n");
    define("other", "o\n");
    EXPECT_EQ(records(), 3);
    EXPECT_EQ(body_of("m"), "new\n");
    EXPECT_EQ(macro::mdelete(newer), 1);
    EXPECT_EQ(body_of("m"), "old\n");
    EXPECT_EQ(macro::macro_list()->next, older);
    EXPECT_EQ(macro::mdelete(older), 1);
    EXPECT_EQ(body_of("m"), "<none>");
    EXPECT_STREQ(macro::macro_list()->name, "other");
}

// The record a lookup takes is the one a walk of the list from its front
// finds: the newest of the name, letters A-Z folded.
macro::MacroRecord* first_in_list(const char* name) {
    for (auto* record = macro::macro_list(); record != nullptr; record = record->next) {
        if (shell::same_folded(record->name, name)) return record;
    }
    return nullptr;
}

// Thousands of records, many names made several times over in other letter
// cases, some deleted from the front, the back and the middle: every name
// still finds its newest record, and the list keeps the order of making.
TEST_F(MacroStore, ManyRecordsKeepTheNewestFirst) {
    std::vector<macro::MacroRecord*> made;
    char name[macro::name_size];
    for (int i = 0; i < 6000; ++i) {
        int n = i % 2500; // names 0..2499, the first 1000 three times
        std::snprintf(name, sizeof name, i % 3 == 0 ? "m%d" : "M%d", n);
        macro::MacroRecord* record = define(name, "x\n");
        ASSERT_NE(record, nullptr);
        made.push_back(record);
    }
    auto check = [&](const char* when) {
        // The list: newest first, exactly the records still there.
        size_t at = made.size();
        for (auto* record = macro::macro_list(); record != nullptr; record = record->next) {
            while (at > 0 && made[at - 1] == nullptr) --at;
            ASSERT_GT(at, 0u) << when;
            ASSERT_EQ(record, made[--at]) << when;
        }
        while (at > 0 && made[at - 1] == nullptr) --at;
        EXPECT_EQ(at, 0u) << when;
        for (int n = 0; n < 2600; ++n) {
            std::snprintf(name, sizeof name, n % 2 ? "m%d" : "M%d", n);
            macro::MacroRecord* found = macro::mopen(name, nullptr);
            EXPECT_EQ(found, first_in_list(name)) << when << ": " << name;
            if (found != nullptr) macro::mclose(found);
        }
    };
    check("after making");
    // The newest, the oldest, and every seventh in between.
    for (size_t i : {made.size() - 1, size_t{0}}) {
        ASSERT_EQ(macro::mdelete(made[i]), 1);
        made[i] = nullptr;
    }
    // Of some names made three times, the middle record and then the
    // oldest; then every seventh record.
    std::vector<size_t> doomed;
    for (size_t n = 1; n < 1000; n += 3) doomed.insert(doomed.end(), {n + 2500, n});
    for (size_t i = 7; i < made.size(); i += 7) doomed.push_back(i);
    for (size_t i : doomed) {
        if (made[i] == nullptr) continue;
        ASSERT_EQ(macro::mdelete(made[i]), 1);
        made[i] = nullptr;
    }
    check("after deleting");
    // Made again after the deletions: in front once more.
    made.push_back(define("m7", "y\n"));
    check("after making again");
    EXPECT_EQ(body_of("M7"), "y\n");
    EXPECT_EQ(output(), "");
}

TEST_F(MacroStore, NamesLongerThanEightCharacters) {
    EXPECT_EQ(define("abcdefghi", "x\n"), nullptr);
    EXPECT_NE(define("abcdefgh", "x\n"), nullptr);
    EXPECT_EQ(output(), "");
    EXPECT_EQ(body_of("abcdefgh"), "x\n");
    EXPECT_EQ(macro::mopen("abcdefghi", nullptr), nullptr);
    EXPECT_EQ(output(), "\r\nHOB Error:  macro name too long 'abcdefghi'\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
}

TEST_F(MacroStore, CreateWithoutMemoryMakesNothing) {
    dos::fail_nth(dos::Fault::HeapAlloc, 2); // the body
    EXPECT_EQ(define("m", "x\n"), nullptr);
    dos::fail_nth(dos::Fault::HeapAlloc, 1); // the record
    EXPECT_EQ(define("m", "x\n"), nullptr);
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(output(), "");
}

} // namespace
