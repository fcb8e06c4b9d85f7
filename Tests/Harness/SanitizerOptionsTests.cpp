/*
 * Runs single tests of a separate sample program as child processes and judges them from outside,
 * by how they exit and what they print. Undefined behaviour and a leak have to fail their sample,
 * while an allocation kept by Qt must not.
 */
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct SampleRun {
    bool failed = false;
    QString output;
};

// Runs one sample in this process's environment, the one every test gets from CTest.
SampleRun runSample(const QString& name)
{
    QProcess sample;
    sample.setProcessChannelMode(QProcess::MergedChannels);
    sample.start(QStringLiteral(VELVORN_SANITIZER_SAMPLES), {QStringLiteral("--gtest_filter=Samples.") + name});
    // A sample that cannot start also counts as failed, but its output then lacks the sanitizer's
    // text, so the expectations on the output still catch it.
    if (!sample.waitForStarted(-1))
        return {true, QStringLiteral("not started: ") + sample.errorString()};
    sample.waitForFinished(-1);
    // After a crash the exit code means nothing, so the exit status is checked as well.
    const bool failed = sample.exitStatus() != QProcess::NormalExit || sample.exitCode() != 0;
    return {failed, QString::fromLocal8Bit(sample.readAll())};
}

class SanitizerOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef VELVORN_SANITIZED
        GTEST_SKIP() << "built without sanitizers";
#endif
    }
};

TEST_F(SanitizerOptions, UndefinedBehaviourFailsTheTest)
{
    const SampleRun run = runSample(QStringLiteral("UndefinedBehaviour"));
    EXPECT_TRUE(run.failed) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("runtime error"))) << run.output.toStdString();
}

TEST_F(SanitizerOptions, LeakFailsTheTest)
{
    const SampleRun run = runSample(QStringLiteral("Leak"));
    EXPECT_TRUE(run.failed) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("LeakSanitizer"))) << run.output.toStdString();
}

TEST_F(SanitizerOptions, QtsOwnAllocationsAreSuppressed)
{
    const SampleRun run = runSample(QStringLiteral("AllocationKeptByQt"));
    EXPECT_FALSE(run.failed) << run.output.toStdString();
    // A filter that matches no test can also exit with 0, so the output must show that one test
    // really ran.
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << run.output.toStdString();
}

} // namespace
