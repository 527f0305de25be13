// Every module as at start for each test, console output captured, and a
// temporary directory for macro files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "macro/macro_store.h"
#include "shell/keyword.h"
#include "shell/settings.h"
#include "shell/status.h"
#include "shell/words.h"
#include "support/dos_console.h"
#include "support/dos_memory.h"
#include "test_support.h"

namespace macro_test {

class MacroTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::reset_all();
        char pattern[] = "/tmp/hob_macro_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        dos::capture_output(&captured_);
    }

    void TearDown() override {
        dos::flush_output();
        dos::capture_output(nullptr);
        test_support::reset_all();
        std::string command = "rm -rf '" + dir_ + "'";
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir_;
    }

    // Everything written to the console since the last call.
    std::string output() {
        dos::flush_output();
        std::string text = captured_;
        captured_.clear();
        return text;
    }

    // Writes bytes (binary, as given) to a file in the test directory;
    // returns its host path.
    std::string write_file(const std::string& name, const std::string& bytes) {
        std::string path = dir_ + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        if (file != nullptr) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return path;
    }

    // The whole text of a macro as mgetc gives it; the macro is opened and
    // closed again. "<none>" when it cannot be opened.
    static std::string body_of(const char* name, const char* file = nullptr) {
        macro::MacroRecord* record = macro::mopen(name, file);
        if (record == nullptr) return "<none>";
        std::string text;
        for (int c; (c = macro::mgetc(record)) != -1;) text += static_cast<char>(c);
        macro::mclose(record);
        return text;
    }

    static int records() {
        int n = 0;
        for (auto* r = macro::macro_list(); r != nullptr; r = r->next) ++n;
        return n;
    }

    static macro::MacroRecord* define(const char* name, const std::string& text) {
        return macro::mcreate(name, static_cast<uint16_t>(text.size() + 1), text.c_str());
    }

    std::string dir_;

  private:
    std::string captured_;
};

// A command line split into a word vector the way the pipeline does it.
struct Words {
    char line[shell::line_size];
    char* words[shell::word_slots];
    int count;
    explicit Words(const char* text) {
        shell::copy_bounded(line, sizeof line, text);
        count = shell::split_words(line, words, shell::word_slots);
    }
};

} // namespace macro_test
