// Deliberate faults for the harness tests: built with the tests' flags and run under the
// tests' environment, each sample shows whether that environment turns the fault into a
// failed test. Not registered as tests of their own.
#include <QString>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <new>

TEST(Samples, UndefinedBehaviour)
{
    volatile int largest = INT_MAX;
    const int overflowed = largest + 1;
    EXPECT_NE(overflowed, 0);
}

TEST(Samples, Leak)
{
    auto* lost = new int[16];
    lost[0] = 1;
    lost = nullptr;
    EXPECT_EQ(lost, nullptr);
}

// Memory that Qt allocated and that nothing points to any more: the harness's suppressions
// leave it to Qt, as they do for Qt's own allocations kept for the life of the process.
TEST(Samples, AllocationKeptByQt)
{
    alignas(QString) unsigned char storage[sizeof(QString)];
    auto* text = new (storage) QString(QString::number(1234567890).repeated(64));
    EXPECT_EQ(text->size(), 640);
    volatile unsigned char* bytes = storage;
    for (std::size_t i = 0; i < sizeof storage; ++i)
        bytes[i] = 0;
}
