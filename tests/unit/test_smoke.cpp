/*
 * Pins how far addresses are packed.
 */
#include <gtest/gtest.h>

#include "support/dos_memory.h"

// The offset is passed first, yet lands in the low 16 bits.
TEST(Layer, MakeFarPutsSegmentHigh) { EXPECT_EQ(dos::make_far(0x10, 0x1234), 0x12340010u); }
