/*
 * Pins equality of the connection state: two values match only when both the case and the reason
 * text match, and isConnected() holds for connected but not for a lost connection.
 */
#include "Models/SwitcherConnectionState.h"

#include <gtest/gtest.h>

using namespace velvorn;
using State = SwitcherConnectionState;

TEST(SwitcherConnectionState, EqualityComparesCaseAndReasonExactly)
{
    // A default-constructed state is the disconnected one.
    EXPECT_EQ(State::disconnected(), State());
    EXPECT_EQ(State::failed(QStringLiteral("x")), State::failed(QStringLiteral("x")));
    EXPECT_NE(State::failed(QStringLiteral("x")), State::connectionLost(QStringLiteral("x")));
    // Reasons are compared character for character, not canonically.
    EXPECT_NE(State::failed(QStringLiteral("Caf\u00E9")), State::failed(QStringLiteral("Cafe\u0301")));
    EXPECT_NE(State::connected(), State::connecting());
    EXPECT_TRUE(State::connected().isConnected());
    EXPECT_FALSE(State::connectionLost(QString()).isConnected());
}
