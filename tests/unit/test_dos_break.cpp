// Control-C: the vector, the host mark and its delivery inside 02h and 0Bh.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "support/dos_break.h"
#include "support/dos_console.h"
#include "support/dos_internal.h"

namespace {

// Checks that a SIGINT is only marked when it arrives and reaches the handler later, inside a
// console call. The handler takes no arguments, so it reports through these variables, which the
// fixture resets before each test. Cases that end the process run in a child through EXPECT_EXIT,
// so their vector and answer do not reach the other tests.
int calls = 0;
uint32_t vector_seen = 1;
// What the handler returns: 0 lets the interrupted call go on, 1 ends the program.
int answer = 0;

// Reads the vector while it is still running, which shows whether the reset came before the call
// or after it.
int counting_handler() {
    ++calls;
    vector_seen = dos::get_break_vector();
    dos::display_output('H'); // handlers print through 02h
    return answer;
}

int other_handler() {
    return 0;
}

class BreakTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dos::internal::break_init();
        calls = 0;
        vector_seen = 1;
        answer = 0;
    }
    // The mark is cleared as well as the vector, since a leftover mark meeting the default vector
    // would end the whole test program at the next check.
    void TearDown() override {
        dos::clear_pending_break();
        dos::set_break_vector(dos::default_break);
    }
};

TEST_F(BreakTest, HandlerAddressesAreStableAndDistinct) {
    uint32_t a = dos::handler_address(counting_handler);
    uint32_t b = dos::handler_address(other_handler);
    EXPECT_NE(a, dos::default_break);
    EXPECT_NE(b, dos::default_break);
    EXPECT_NE(a, b);
    EXPECT_EQ(dos::handler_address(counting_handler), a);
    // A null handler stands for the default.
    EXPECT_EQ(dos::handler_address(nullptr), dos::default_break);
}

TEST_F(BreakTest, TrapPutsTheHandlerInTheVector) {
    EXPECT_EQ(dos::get_break_vector(), dos::default_break);
    EXPECT_EQ(dos::set_break_trap(counting_handler), 0);
    EXPECT_EQ(dos::get_break_vector(), dos::handler_address(counting_handler));
}

TEST_F(BreakTest, DeliveryResetsTheVectorBeforeTheHandlerRunsAndOnlyOnce) {
    ASSERT_EQ(dos::set_break_trap(counting_handler), 0);
    raise(SIGINT);
    EXPECT_EQ(calls, 0) << "the signal only marks control-C";
    std::string out;
    dos::capture_output(&out);
    dos::check_input_status();
    // The first check used up the mark, so this one must not call the handler again.
    dos::check_input_status();
    dos::flush_output();
    dos::capture_output(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(vector_seen, dos::default_break);
    EXPECT_EQ(dos::get_break_vector(), dos::default_break) << "one-shot";
    EXPECT_EQ(out, "H");
}

// The mark is set between the two bytes, so the second call runs the handler first and then writes
// its own byte: "aHb".
TEST_F(BreakTest, DisplayOutputDeliversBeforeItsByte) {
    ASSERT_EQ(dos::set_break_trap(counting_handler), 0);
    std::string out;
    dos::capture_output(&out);
    dos::display_output('a');
    raise(SIGINT);
    dos::display_output('b');
    dos::flush_output();
    dos::capture_output(nullptr);
    EXPECT_EQ(out, "aHb");
    EXPECT_EQ(calls, 1);
}

TEST_F(BreakTest, AClearedMarkIsNotDelivered) {
    ASSERT_EQ(dos::set_break_trap(counting_handler), 0);
    raise(SIGINT);
    dos::clear_pending_break();
    dos::check_input_status();
    EXPECT_EQ(calls, 0);
    // Only a delivery resets the vector; dropping the mark leaves the handler installed.
    EXPECT_EQ(dos::get_break_vector(), dos::handler_address(counting_handler));
}

TEST_F(BreakTest, DefaultVectorEndsTheProgramByTheInterrupt) {
    EXPECT_EXIT(
        {
            dos::set_break_trap(counting_handler);
            dos::set_break_vector(dos::default_break);
            raise(SIGINT);
            dos::check_input_status();
        },
        ::testing::KilledBySignal(SIGINT), "");
}

// The handler's answer of 1 ends the process by the signal itself, not by an ordinary exit.
TEST_F(BreakTest, HandlerReturningCarryEndsTheProgram) {
    EXPECT_EXIT(
        {
            std::string out;
            dos::capture_output(&out);
            answer = 1;
            dos::set_break_trap(counting_handler);
            raise(SIGINT);
            dos::display_output('x');
        },
        ::testing::KilledBySignal(SIGINT), "");
}

// The vector is set to a number that did not come from handler_address().
TEST_F(BreakTest, UnknownVectorActsAsTheDefault) {
    EXPECT_EXIT(
        {
            dos::set_break_trap(counting_handler);
            dos::set_break_vector(0x12345678);
            raise(SIGINT);
            dos::check_input_status();
        },
        ::testing::KilledBySignal(SIGINT), "");
}

} // namespace
