// tijorix-cli runs the plain commands itself and hands the others to
// tijorix-cli-full beside it: a copy of tijorix-cli alone still answers the
// plain ones, help and usage errors, and names the missing program for the
// rest (exit 1) instead of failing some other way.

#include "cli_fixture.h"
#include "tijorix_version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class CliTwoPrograms : public CliTest {
protected:
    Result alone(const QStringList& args) {
        const QString lonely = bin.filePath(QStringLiteral("tijorix-cli"));
        if (!QFileInfo::exists(lonely)) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(TIJORIX_CLI_PATH), lonely));
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("TIJORIX_DATA_DIR"));
        env.remove(QStringLiteral("TIJORIX_NOW"));
        p.setProcessEnvironment(env);
        p.start(lonely, QStringList{QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--now"),
                                    QStringLiteral("2026-03-15T10:30:00")} +
                            args);
        EXPECT_TRUE(p.waitForFinished(120000));
        Result r;
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = p.readAllStandardOutput();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    QTemporaryDir bin;
};

TEST_F(CliTwoPrograms, PlainCommandsNeedOnlyTheLightProgram) {
    ASSERT_EQ(cli({"business", "set", "--name", "Ram Kirana"}).code, 0);  // through the full program
    struct Case {
        QStringList args;
        int code;
    };
    const Case plain[] = {
        {{"stats"}, 0},
        {{"list", "entries"}, 0},
        {{"invoice", "next-no"}, 0},
        {{"entry", "add", "--type", "sale", "--amount", "10"}, 0},
        {{"check"}, 0},
        {{"business", "--help"}, 0},
        {{"list", "entries", "extra"}, 2},
        {{"nonsense"}, 2},
    };
    for (const Case& c : plain) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Result light = alone(c.args);
        EXPECT_EQ(light.code, c.code) << light.err.toStdString();
        EXPECT_FALSE(light.err.contains(QStringLiteral("tijorix-cli-full")));
        // The same bytes as through the program installed with its partner
        // (the entry's id and time differ, so only its exit code is compared).
        if (c.args.first() != QLatin1String("entry")) {
            EXPECT_EQ(light.out, cli(c.args).out);
        }
    }
    for (const QStringList& args : {QStringList{"business", "show"}, QStringList{"list", "customers"},
                                    QStringList{"invoice", "pdf", "inv_1"}, QStringList{"upi", "payload", "--amount", "5"}}) {
        const Result r = alone(args);
        EXPECT_EQ(r.code, 1) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("tijorix-cli-full"))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// The version is answered by the light program alone, from the version CMake
// set, without opening (or creating) a shop.
TEST_F(CliTwoPrograms, VersionNeedsNoShop) {
    const Result r = alone({"--version"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QByteArray("tijorix-cli " TIJORIX_DISPLAY_VERSION "\n"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
}

}  // namespace
