/*
 * Turns the single-instance check and the command-line arguments into a StartupPlan without acting
 * on them; start-up writes logLines and follows the flags.
 */
#include "shell/startup_plan.h"

StartupPlan planStartup(bool isFirstInstance, const QStringList &arguments) {
    StartupPlan plan;
    if (!isFirstInstance) {
        plan.listenForHandOver = false;
        // Only exactly one argument equal to "multiple" lets a second instance run; ["multiple",
        // "x"] is forwarded instead.
        if (arguments.size() == 1 && arguments.first() == QLatin1String("multiple")) {
            plan.logLines.append(
                QStringLiteral("Opened another instance, allowing multiinnstance"));
        } else {
            plan.logLines.append(QStringLiteral("Opened another instance, sending args"));
            for (const QString &argument : arguments) {
                plan.logLines.append(QStringLiteral("Arg ") + argument);
            }
            plan.forwardArguments = arguments;
            // "Closing another instance" is logged by start-up once the hand-over is written.
            plan.exitNow = true;
            return plan;
        }
    }
    // value(0) gives an empty string when there are no arguments; an instance allowed by
    // "multiple" gets "multiple" here.
    plan.startPath = arguments.value(0);
    return plan;
}
