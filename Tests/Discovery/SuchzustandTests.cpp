/*
 * Checks the three functions that turn a service browser's result into a search state. Each test
 * walks a table of inputs and expected answers. The first fixes which fact wins when several hold
 * at once. The other two pin down which browser errors count as a missing service or as a refusal,
 * and their rows mostly change one part of a matching state: its kind, the error's domain or its
 * code.
 */
#include "Discovery/Suchzustand.h"

#include <gtest/gtest.h>

using namespace velvorn;

namespace velvorn {
// GoogleTest finds this by argument-dependent lookup, so it has to live in the enum's own
// namespace; failures then print the state's raw text.
inline void PrintTo(Suchzustand zustand, std::ostream* os) { *os << rawValue(zustand).toStdString(); }
} // namespace velvorn

TEST(Suchzustand, BewertenFirstRuleThatMatchesWins)
{
    struct Case {
        bool serviceMissing;
        bool refused;
        int found;
        bool timedOut;
        Suchzustand expected;
    };
    // Precedence runs from a missing service through a find and a refusal to the timeout. The
    // fourth row has found 3 with both refused and timedOut set and still expects gefunden. A
    // count of -1 is treated like 0, so it never makes a find.
    const Case cases[] = {
        {true, true, 3, true, Suchzustand::dienstFehlt},
        {true, false, 1, false, Suchzustand::dienstFehlt},
        {true, false, 0, false, Suchzustand::dienstFehlt},
        {false, true, 3, true, Suchzustand::gefunden},
        {false, false, 1, false, Suchzustand::gefunden},
        {false, true, 0, true, Suchzustand::freigabeVerweigert},
        {false, true, 0, false, Suchzustand::freigabeVerweigert},
        {false, false, 0, true, Suchzustand::nichtsGefunden},
        {false, false, 0, false, Suchzustand::sucht},
        {false, false, -1, false, Suchzustand::sucht},
        {false, true, -1, true, Suchzustand::freigabeVerweigert},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(suchzustand::bewerten(c.serviceMissing, c.refused, c.found, c.timedOut), c.expected)
            << "service missing " << c.serviceMissing << ", refused " << c.refused << ", found " << c.found
            << ", timed out " << c.timedOut;
    }
}

TEST(Suchzustand, OnlyAFailureWithTheServiceNotRunningCodeIsAMissingService)
{
    using Kind = BrowserState::Kind;
    using Domain = BrowserError::Domain;
    const BrowserError missing {Domain::dnsService, dnsServiceNotRunning, QStringLiteral("Daemon not running")};
    struct Case {
        BrowserState state;
        bool expected;
    };
    // Only the first row has the failed kind, the dnsService domain and the right code together;
    // the same error while waiting or ready does not count.
    const Case cases[] = {
        {{Kind::failed, missing}, true},
        {{Kind::waiting, missing}, false},
        {{Kind::failed, BrowserError {Domain::other, dnsServiceNotRunning, QStringLiteral("other")}}, false},
        {{Kind::failed, BrowserError {Domain::dnsService, dnsServicePolicyDenied, QStringLiteral("refused")}}, false},
        {{Kind::failed, std::nullopt}, false},
        {{Kind::ready, missing}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(suchzustand::istDienstAusgefallen(cases[i].state), cases[i].expected) << "case " << i;
}

TEST(Suchzustand, OnlyTheDnsServicePolicyCodeWhileWaitingOrFailedIsARefusal)
{
    using Kind = BrowserState::Kind;
    using Domain = BrowserError::Domain;
    const BrowserError refusal {Domain::dnsService, dnsServicePolicyDenied, QStringLiteral("PolicyDenied")};
    struct Case {
        BrowserState state;
        bool expected;
    };
    // Unlike a missing service, a refusal already counts while waiting. The same code in the posix
    // or other domain does not.
    const Case cases[] = {
        {{Kind::waiting, refusal}, true},
        {{Kind::failed, refusal}, true},
        {{Kind::failed, BrowserError {Domain::dnsService, -65563, QStringLiteral("ServiceNotRunning")}}, false},
        {{Kind::failed, BrowserError {Domain::posix, dnsServicePolicyDenied, QStringLiteral("same number, POSIX")}}, false},
        {{Kind::waiting, BrowserError {Domain::other, dnsServicePolicyDenied, QStringLiteral("same number, other")}}, false},
        {{Kind::failed, std::nullopt}, false},
        // The states without an error never refuse, whatever error a backend left in them.
        {{Kind::ready, refusal}, false},
        {{Kind::setup, refusal}, false},
        {{Kind::cancelled, refusal}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(suchzustand::istAbsageDerFreigabe(cases[i].state), cases[i].expected) << "case " << i;
}
