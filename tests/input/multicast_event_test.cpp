/*
 * Tests MulticastEvent through an owner that raises it: without handlers, without allocating, and
 * with handlers that change the list meanwhile. To see allocations, the program's global operator
 * new is replaced by one that counts while a flag is set. The flag is on only around the raises,
 * which keeps setup and checks out of the count.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "input/multicast_event.h"

namespace {
std::atomic<bool> countAllocations{false};
std::atomic<int> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (countAllocations) ++allocations;
    // malloc(0) may return null, which would be taken for running out of memory, so at least one
    // byte is asked for.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Only the owner raises an event; the test plays the owner.
struct Owner {
    MulticastEvent<Owner, int> event;
    void Raise(int v) { event.Raise(v); }
};

TEST(MulticastEvent, RaisingWithNoHandlersDoesNothing) {
    Owner o;
    o.Raise(1);
    EXPECT_EQ(o.event.HandlerCount(), 0u);
}

TEST(MulticastEvent, RaisingAllocatesNothing) {
    Owner o;
    std::vector<int> seen;
    // Room for all 40 results, 10 raises of 4 handlers, as growing the vector would be counted
    // too.
    seen.reserve(64);
    for (int i = 0; i < 4; ++i) o.event.Add([&seen, i](int v) { seen.push_back(v * 10 + i); });
    allocations = 0;
    countAllocations = true;
    for (int k = 0; k < 10; ++k) o.Raise(k);
    countAllocations = false;
    EXPECT_EQ(allocations, 0);
    ASSERT_EQ(seen.size(), 40u);
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[3], 3);
    EXPECT_EQ(seen[39], 93);
}

TEST(MulticastEvent, HandlersMayChangeTheListWhileItIsRaised) {
    Owner o;
    std::vector<int> calls;
    EventToken self, third;
    // The handler captures self by reference, because its token exists only once Add has returned.
    self = o.event.Add([&](int) {
        calls.push_back(1);
        o.event.Remove(self);
        o.event.Remove(third);  // removed before its turn: skipped at once
        o.event.Add([&](int) { calls.push_back(4); });  // first runs at the next raise
    });
    o.event.Add([&](int) { calls.push_back(2); });
    third = o.event.Add([&](int) { calls.push_back(3); });
    o.Raise(0);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    o.Raise(0);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2, 4}));
    EXPECT_EQ(o.event.HandlerCount(), 2u);
}

}  // namespace
