/*
 * Checks planStartup. From whether this is the first instance and its arguments, it decides
 * whether to exit at once, whether to listen for a hand-over, which lines to log and which start
 * path to use. Each table row carries its own name, which becomes the test's label.
 * forwardArguments must equal the full argument list exactly when the plan says to exit, and be
 * empty otherwise.
 */
#include "shell/startup_plan.h"

#include <gtest/gtest.h>

namespace {

// One expected outcome. first is the first-instance flag passed to planStartup, and listen is
// compared with listenForHandOver.
struct PlanCase {
    const char *name;
    bool first;
    QStringList arguments;
    bool exitNow;
    bool listen;
    QStringList logLines;
    QString startPath;
};

class StartupPlanTest : public ::testing::TestWithParam<PlanCase> {};

} // namespace

TEST_P(StartupPlanTest, DecidesRunForwardOrMultiple) {
    const auto &c = GetParam();
    const StartupPlan plan = planStartup(c.first, c.arguments);
    EXPECT_EQ(plan.exitNow, c.exitNow);
    EXPECT_EQ(plan.listenForHandOver, c.listen);
    EXPECT_EQ(plan.logLines, c.logLines);
    EXPECT_EQ(plan.startPath, c.startPath);
    EXPECT_EQ(plan.forwardArguments, c.exitNow ? c.arguments : QStringList());
}

// In these cases a first instance listens and uses its argument as the start path. A second
// instance whose only argument is "multiple" keeps running without listening and gets that
// argument back as startPath. A second instance with any other argument list exits and logs each
// argument after the first line.
INSTANTIATE_TEST_SUITE_P(
    Instances, StartupPlanTest,
    ::testing::Values(PlanCase{"firstWithPath", true, {"/a/b.nolt"}, false, true, {}, "/a/b.nolt"},
                      PlanCase{"firstWithout", true, {}, false, true, {}, ""},
                      PlanCase{"secondMultiple",
                               false,
                               {"multiple"},
                               false,
                               false,
                               {"Opened another instance, allowing multiinnstance"},
                               "multiple"},
                      PlanCase{
                          "secondMultipleAmongOthers",
                          false,
                          {"multiple", "/x.nolt"},
                          true,
                          false,
                          {"Opened another instance, sending args", "Arg multiple", "Arg /x.nolt"},
                          ""},
                      PlanCase{"secondWithout",
                               false,
                               {},
                               true,
                               false,
                               {"Opened another instance, sending args"},
                               ""}),
    [](const auto &info) { return std::string(info.param.name); });
