// A Nolt opened from a file manager while the program runs: two launches of the built program,
// offscreen, with a private home and runtime folder.
//
//   build/bench/halvora_ui_bench --benchmark_filter=SecondLaunch
//
// Each round starts a first instance and waits until it listens, then launches a second one
// with a path. `lived_ms`: how long the second instance lived (it hands the path over and
// exits). `question_ms`: from that launch until the running instance logs the route it asks the
// question on ("Current route: "), which it does just before it opens the question in the same
// turn of its event loop. The first instance polls for messages once a second, so this figure
// includes up to a second of waiting. Median and slowest of the rounds are reported.
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRounds = 5;

qsizetype countIn(const QString &path, const QString &needle) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return QString::fromUtf8(file.readAll()).count(needle);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_SecondLaunch(benchmark::State &state) {
    const QString program = QStringLiteral(HALVORA_APP_BINARY);
    std::vector<double> lived;
    std::vector<double> question;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            QTemporaryDir home;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("HOME"), home.path());
            environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath("data"));
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath("config"));
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath("run"));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            QDir().mkpath(home.filePath("run"));
            QFile::setPermissions(home.filePath("run"), QFileDevice::ReadOwner |
                                                            QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner);
            const QString log = home.filePath("data/Halvora/HalvoraVantrelPlus/halvoralogs.txt");

            QProcess first;
            first.setProcessEnvironment(environment);
            first.start(program, {});
            const QString handOver = home.filePath("run/instance_comm.json");
            QDeadlineTimer ready(20000);
            while (!QFile::exists(handOver) && !ready.hasExpired())
                QThread::msleep(5);
            if (!QFile::exists(handOver)) {
                state.SkipWithError("the first instance did not start listening");
                return;
            }
            QThread::msleep(300); // the window comes up, as a user's would be long since

            QProcess second;
            second.setProcessEnvironment(environment);
            QElapsedTimer clock;
            clock.start();
            second.start(program, {home.filePath("report.nolt")});
            second.waitForFinished(20000);
            lived.push_back(clock.nsecsElapsed() / 1e6);
            QDeadlineTimer asked(20000);
            while (countIn(log, QStringLiteral("Current route: ")) == 0 && !asked.hasExpired())
                QThread::msleep(2);
            question.push_back(clock.nsecsElapsed() / 1e6);
            if (second.exitCode() != 0 || asked.hasExpired()) {
                state.SkipWithError("the hand-over failed");
                return;
            }
            first.kill();
            first.waitForFinished(10000);
        }
    }
    state.counters["lived_ms"] = median(lived);
    state.counters["lived_slowest_ms"] = *std::max_element(lived.begin(), lived.end());
    state.counters["question_ms"] = median(question);
    state.counters["question_slowest_ms"] = *std::max_element(question.begin(), question.end());
}

} // namespace

BENCHMARK(BM_SecondLaunch)->Iterations(1)->Unit(benchmark::kMillisecond);
