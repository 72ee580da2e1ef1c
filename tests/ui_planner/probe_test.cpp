/*
 * Prints the order in which Tab visits the planner's controls, for a person to read. For each
 * entry of planner::tabs it shows the tab, waits until the window is active, and writes the chain
 * to stderr, followed by the controls it did not reach, marked MISSING. The order is not compared
 * with anything; the wait is the one check.
 */
#include "tests/ui_planner/planner_fixture.h"
#include "tests/ui_style/focus_chain.h"
#include "ui/planner/planner_rows.h"
#include <cstdio>
namespace orvane { namespace {
using namespace testing_support;
using orvane::testing::fixedGoal;
using orvane::testing::randomGoal;
using orvane::testing::wall;
class Probe : public PlannerTest {};
TEST_F(Probe, Dump) {
    OrvaneState state;
    const Goal water = randomGoal("Drink", 540, 1260, 3, true, {wall("2026-05-04 09:47 +02:00")});
    const Goal pills = fixedGoal("Vitamin D", {480, 1200}, true, {wall("2026-05-04 20:00 +02:00")});
    state.goals = {water, pills};
    Goal one = water; one.due = {wall("2026-05-04 09:47 +02:00")};
    Occurrence o = Scheduler::record(one).front(); o.notified = true; state.history.push_back(o);
    PivloScreen& s = open(state);
    for (auto tab : planner::tabs) {
        showTab(std::string(tab).c_str());
        s.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
        auto chain = tabChain(s);
        fprintf(stderr, "== %s\n", std::string(tab).c_str());
        for (auto& n : described(chain)) fprintf(stderr, "  %s\n", n.c_str());
        for (auto& n : unreached(s, chain)) fprintf(stderr, "  MISSING %s\n", n.c_str());
    }
}
}}
