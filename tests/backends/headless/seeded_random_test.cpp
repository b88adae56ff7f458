#include "backends/headless/seeded_random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace sg {
namespace {

std::vector<float> Draws(SeededRandom& r)
{
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(float(r.Range(0, 10)));
        out.push_back(r.Range(-5.0f, 5.0f));
        out.push_back(r.Value01());
    }
    return out;
}

TEST(SeededRandom, SameSeedGivesTheSameDraws)
{
    SeededRandom a(7), b(7), c(8);
    std::vector<float> first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    EXPECT_NE(first, Draws(c));
    a.Reseed(7);
    EXPECT_EQ(first, Draws(a));
}

TEST(SeededRandom, DrawsDoNotDependOnTheStandardLibrary)
{
    // The first output of a Mersenne Twister seeded with 1 is fixed by the C++ standard's engine
    // definition; 1791095845 % 600 = 445.
    SeededRandom r(1);
    EXPECT_EQ(r.Range(0, 600), 445);
}

TEST(SeededRandom, IntegerRangeCoversEveryValueAndNeverTheUpperBound)
{
    SeededRandom r(3);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int v = r.Range(500, 600);
        ASSERT_GE(v, 500);
        ASSERT_LT(v, 600);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(4, 1), 4);
    int wide = r.Range(-2147483647 - 1, 2147483647);
    EXPECT_LT(wide, 2147483647);
}

TEST(SeededRandom, FloatsStayWithinTheirBounds)
{
    SeededRandom r(5);
    for (int i = 0; i < 5000; ++i) {
        float u = r.Value01();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        float f = r.Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
    }
}

} // namespace
} // namespace sg
