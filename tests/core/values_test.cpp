// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "core/observable.h"
#include "core/records.h"
#include "core/shared_list.h"
#include "core/uuid.h"

namespace orvane {
namespace {

using SmallList = SharedList<int, 4>;

// Chunks hold four values, so numbers(10) makes two full chunks and a last one with two. The tests
// choose their counts to hit or miss these borders.
SmallList numbers(int count) {
    SmallList list;
    for (int i = 0; i < count; ++i)
        list.push_back(i);
    return list;
}

TEST(SharedList, CopiesKeepValueSemantics) {
    SmallList original = numbers(10);
    SmallList copy = original;
    // Index 5 lies in a full chunk shared with the original, so the write must give the copy a
    // chunk of its own first.
    copy.mutableAt(5) = 50;
    copy.push_back(10);
    EXPECT_EQ(original.toVector(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(copy.toVector(), (std::vector<int>{0, 1, 2, 3, 4, 50, 6, 7, 8, 9, 10}));
    EXPECT_NE(original, copy);

    SmallList second = original;
    EXPECT_EQ(second, original);
    // The other direction: writing to the original must not show in a copy taken earlier.
    original.mutableAt(0) = -1;
    EXPECT_EQ(second[0], 0);
}

TEST(SharedList, AppendingToACopyLeavesTheSharedLastChunkAlone) {
    SmallList original = numbers(6);  // the last chunk holds 4 and 5 and has room
    SmallList copy = original;
    copy.push_back(6);
    // Both lists append at index 6, the same free place in the shared chunk. If either wrote there
    // directly, 6 and 60 would overwrite each other.
    original.push_back(60);
    EXPECT_EQ(copy.toVector(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(original.toVector(), (std::vector<int>{0, 1, 2, 3, 4, 5, 60}));
}

// The cases remove part of the list, everything, nothing and scattered values. Removing the even
// values from 0 to 8 leaves four, exactly one full chunk, so the later append has to open a new
// one.
TEST(SharedList, EraseIfRemovesAcrossChunksAndKeepsOrder) {
    const struct {
        int count;
        int removedBelow;  // remove values >= this
        bool even;         // or remove the even values
        std::vector<int> expected;
    } cases[] = {
        {10, 7, false, {0, 1, 2, 3, 4, 5, 6}},
        {10, 0, false, {}},
        {10, 100, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {9, 0, true, {1, 3, 5, 7}},
    };
    for (const auto& c : cases) {
        SmallList list = numbers(c.count);
        // Shares its chunks with the list, so it shows whether the removal changed them in place.
        const SmallList before = list;
        const auto removed =
            list.eraseIf([&](int v) { return c.even ? v % 2 == 0 : v >= c.removedBelow; });
        EXPECT_EQ(list.toVector(), c.expected);
        EXPECT_EQ(removed, static_cast<std::size_t>(c.count) - c.expected.size());
        EXPECT_EQ(before, numbers(c.count));
        // The rebuilt list must index and grow like one built from scratch.
        list.push_back(99);
        auto expected = c.expected;
        expected.push_back(99);
        EXPECT_EQ(list.toVector(), expected);
        EXPECT_EQ(list.back(), 99);
    }
}

TEST(SharedList, IteratesAndComparesLikeAVector) {
    // Nine values end in a chunk with a single element, so both ways of walking must cross two
    // borders and stop in a chunk that is not full.
    const SmallList list = numbers(9);
    std::vector<int> walked;
    list.forEach([&](int v) { walked.push_back(v); });
    EXPECT_EQ(walked, std::vector<int>(list.begin(), list.end()));
    EXPECT_EQ(list.end() - list.begin(), 9);
    EXPECT_EQ(numbers(0), SmallList{});
    EXPECT_NE(numbers(3), numbers(4));
}

TEST(Uuid, ParsesEitherCaseAndWritesUpperCase) {
    const auto lower = Uuid::parse("0f2a6c3e-9b1d-4e7a-8c55-d0e1f2a3b4c5");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->text(), "0F2A6C3E-9B1D-4E7A-8C55-D0E1F2A3B4C5");
    EXPECT_EQ(Uuid::parse(lower->text()), lower);
}

// Covers absent hyphens, a digit too few or too many, a wrong separator, a letter that is not
// hexadecimal and a hyphen one place off. The brace and the space each replace a digit, so those
// texts have the right length and must fail on the character itself.
TEST(Uuid, RefusesMalformedText) {
    for (const char* text :
         {"", "0F2A6C3E9B1D4E7A8C55D0E1F2A3B4C5", "0F2A6C3E-9B1D-4E7A-8C55-D0E1F2A3B4C",
          "0F2A6C3E-9B1D-4E7A-8C55-D0E1F2A3B4C5A", "0F2A6C3E-9B1D-4E7A-8C55_D0E1F2A3B4C5",
          "0F2A6C3G-9B1D-4E7A-8C55-D0E1F2A3B4C5", "{F2A6C3E-9B1D-4E7A-8C55-D0E1F2A3B4C5}",
          "0F2A6C3E-9B1D-4E7A-8C5-5D0E1F2A3B4C5", " F2A6C3E-9B1D-4E7A-8C55-D0E1F2A3B4C5"}) {
        EXPECT_FALSE(Uuid::parse(text)) << text;
    }
}

TEST(Uuid, RandomIdsAreVersionFourAndDistinct) {
    std::set<Uuid> seen;
    for (int i = 0; i < 1000; ++i) {
        const Uuid id = Uuid::random();
        // The version is the upper half of byte 6, and the variant is the top two bits of byte 8,
        // binary 10, which is 2. The other bits are random.
        EXPECT_EQ(id.bytes()[6] >> 4, 4);
        EXPECT_EQ(id.bytes()[8] >> 6, 2);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(Records, NewStateHasTheDefaults) {
    const OrvaneState state;
    EXPECT_EQ(state.owned, std::set<std::string>{"mouse"});
    EXPECT_EQ(state.equipped, "mouse");
    EXPECT_EQ(state.edge, "Bottom");
    EXPECT_TRUE(state.showBattery);
    // An optional counts as true when it holds a value, even a zero, so this checks that none of
    // these fields is set.
    EXPECT_FALSE(state.pinned || state.iconSize || state.barOpacity || state.windowGuard ||
                 state.popupColor || state.panelColor || state.panelAccent);
    EXPECT_EQ(Group{}.symbol, "folder.fill");
    // Each new goal draws its own id, so two default goals are not equal.
    EXPECT_NE(Goal{}.id, Goal{}.id);
}

TEST(Property, EveryAssignmentNotifiesOnlyItsOwnObservers) {
    Property<int> a{1};
    Property<int> b{2};
    std::vector<int> seenA;
    int callsB = 0;
    auto subA = a.subscribe([&](const int& v) { seenA.push_back(v); });
    auto subB = b.subscribe([&](const int&) { ++callsB; });
    a.set(5);
    a.set(5);  // the same value still notifies
    EXPECT_EQ(seenA, (std::vector<int>{5, 5}));
    EXPECT_EQ(callsB, 0);
}

TEST(Property, SubscriptionEndsWithItsOwner) {
    Property<int> value;
    int calls = 0;
    {
        // The subscription ends in its destructor at the closing brace, so the second assignment
        // reaches nobody.
        auto subscription = value.subscribe([&](const int&) { ++calls; });
        value.set(1);
    }
    value.set(2);
    EXPECT_EQ(calls, 1);
}

TEST(Property, ObserversMayUnsubscribeAndSubscribeWhileNotified) {
    Property<int> value;
    std::vector<std::string> log;
    // Declared ahead of the callback, which captures both by reference: it ends its own
    // subscription and stores the new one in late.
    Subscription first;
    Subscription late;
    first = value.subscribe([&](const int& v) {
        log.push_back("first " + std::to_string(v));
        // The callback still uses its captures after this, so the property must keep the function
        // alive until it returns.
        first.reset();
        late = value.subscribe([&](const int& w) { log.push_back("late " + std::to_string(w)); });
    });
    auto second =
        value.subscribe([&](const int& v) { log.push_back("second " + std::to_string(v)); });
    value.set(1);
    value.set(2);
    // An observer added during a notification waits for the next one, so late misses the 1.
    // Removing first must not make the walk skip second.
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "second 1", "second 2", "late 2"}));
}

TEST(Property, SubscriptionOutlivingThePropertyIsHarmless) {
    Subscription subscription;
    {
        Property<int> value;
        subscription = value.subscribe([](const int&) {});
    }
    // The property is gone by now, so ending the subscription must notice that and not reach for
    // its list of observers.
    subscription.reset();
    SUCCEED();
}

}  // namespace
}  // namespace orvane
