/*
 * Tests Frame's text form and its equality and hash. The text shows key, value, length ("null"
 * when unset) and offset (-1 when unset), and a tombstone leaves out its value and offset.
 * Equality and hash ignore the offset, but depend on the key, the value, the length and the
 * tombstone flag. Numbers compare by value, and lists compare by identity.
 */
#include "format/frame.h"
#include "arvex/value.h"

#include <gtest/gtest.h>

namespace arvex {
namespace {

TEST(FrameText, ShowsEveryFieldOfAValueFrame) {
    EXPECT_EQ(Frame("a", 1).toString(),
              QStringLiteral("Frame(key: a, value: 1, length: null, offset: -1)"));
    EXPECT_EQ(Frame(3, 2.0, 20, 7).toString(),
              QStringLiteral("Frame(key: 3, value: 2.0, length: 20, offset: 7)"));
}

TEST(FrameText, ShowsATombstoneWithoutValueOrOffset) {
    Frame tombstone = Frame::tombstone(7, 13);
    // The offset set here must still stay out of the tombstone's text.
    tombstone.setOffset(0);
    EXPECT_EQ(tombstone.toString(), QStringLiteral("Frame.deleted(key: 7, length: 13)"));
}

TEST(FrameEquality, IgnoresTheOffset) {
    // The same frame, read at offset 0 and at offset 500 after the file was rewritten.
    const Frame written("a", 1, 13, 0);
    const Frame moved("a", 1, 13, 500);
    EXPECT_EQ(written, moved);
    EXPECT_EQ(written.hash(), moved.hash());

    Frame fresh("a", 1);
    const Frame copy = fresh;
    // The copy keeps the old offset, so only the offset separates the two.
    fresh.setOffset(40);
    EXPECT_EQ(fresh, copy);
    EXPECT_EQ(fresh.hash(), copy.hash());
}

TEST(FrameEquality, DependsOnKeyValueLengthAndTombstoneFlag) {
    // Shared by `base` and by most of the differing frames, so that only the named field differs.
    const ListRef list = List::make(ElementType::integer, {1});
    const Frame base("k", list, 20);
    EXPECT_EQ(base, Frame("k", list, 20));

    const struct {
        const char* difference;
        Frame other;
    } differing[] = {
        {"key", Frame("j", list, 20)},
        {"value by identity", Frame("k", List::make(ElementType::integer, {1}), 20)},
        {"length", Frame("k", list, 21)},
        {"unset length", Frame("k", list)},
    };
    for (const auto& c : differing) {
        EXPECT_NE(base, c.other) << c.difference;
    }
    // An integer key never equals the string of its digits.
    EXPECT_NE(Frame(1, 1), Frame("1", 1));
}

TEST(FrameEquality, NumbersCompareByValue) {
    // The integer 1 and the double 1.0 give equal frames, so their hashes must match too.
    EXPECT_EQ(Frame("k", 1, 20), Frame("k", 1.0, 20));
    EXPECT_EQ(Frame("k", 1, 20).hash(), Frame("k", 1.0, 20).hash());
    EXPECT_NE(Frame("k", 1, 20), Frame("k", 1.5, 20));
}

TEST(FrameEquality, TombstoneIsNotANullValue) {
    // A tombstone differs from a frame holding a null value, with or without a length.
    EXPECT_NE(Frame::tombstone("k"), Frame("k", nullptr));
    EXPECT_NE(Frame::tombstone("k", 10), Frame("k", nullptr, 10));
    EXPECT_EQ(Frame::tombstone("k", 10), Frame::tombstone("k", 10));
    EXPECT_NE(Frame::tombstone("k").hash(), Frame("k", nullptr).hash());
}

}  // namespace
}  // namespace arvex
