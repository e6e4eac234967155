/*
 * Starts the command line program as a separate process on a temporary data folder and hands back
 * its exit code, standard output and standard error. Runs within a test share nothing but that
 * folder, so what one command saves is what the next one finds. Commands that need no server go
 * through the blocking call with a fixed clock; those that talk to a server inside the test
 * process need the variant that keeps the event loop turning.
 */
#pragma once

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/fake_http_server.h"

// Runs the real tijorix-cli program on a scratch data folder, as a script or
// an accountant would.

struct Result {
    // Stays -1 until a run fills it in; -2 stands for a crash, so neither can be mistaken for the
    // exit codes 0, 1 and 2 the tests expect.
    int code = -1;
    QByteArray out;
    QString err;
    // The brackets let a bare value such as null be parsed, as QJsonDocument takes only an array
    // or object at the top. Empty output becomes "[]", whose element 0 is Undefined, the same
    // result as for broken JSON.
    QJsonValue json() const {
        QJsonParseError pe;
        const QJsonDocument d = QJsonDocument::fromJson("[" + out + "]", &pe);
        return pe.error == QJsonParseError::NoError ? d.array().at(0) : QJsonValue(QJsonValue::Undefined);
    }
};

class CliTest : public ::testing::Test {
protected:
    Result cli(QStringList args) { return cliIn(dir.path(), std::move(args)); }
    // The same in another data folder.
    Result cliIn(const QString& dataDir, QStringList args) {
        QProcess p;
        QStringList all{QStringLiteral("--data-dir"), dataDir, QStringLiteral("--now"),
                        QStringLiteral("2026-03-15T10:30:00")};
        all << args;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both variables are dropped so that settings on the machine running the tests cannot
        // compete with the folder and time given here.
        env.remove(QStringLiteral("TIJORIX_DATA_DIR"));
        env.remove(QStringLiteral("TIJORIX_NOW"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TIJORIX_CLI_PATH), all);
        // Blocks this thread for up to two minutes, so a server living in the test could not
        // answer meanwhile.
        EXPECT_TRUE(p.waitForFinished(120000));
        Result r;
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = p.readAllStandardOutput();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // The program run (without --now) while this process answers as a server
    // to it: the event loop keeps turning until the command has finished.
    Result cliWhileServing(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("TIJORIX_DATA_DIR"));
        env.remove(QStringLiteral("TIJORIX_NOW"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TIJORIX_CLI_PATH), QStringList{QStringLiteral("--data-dir"), dir.path()} + args);
        EXPECT_TRUE(tijorix::testing::waitUntil([&] { return p.state() == QProcess::NotRunning; }, 60000));
        Result r;
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = p.readAllStandardOutput();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // Gives an empty string when the list is empty or the output is not JSON, because each missing
    // step falls back to an empty value.
    QString firstId(const QString& kind) {
        return cli({QStringLiteral("list"), kind}).json().toArray().at(0).toObject().value("id").toString();
    }
    QTemporaryDir dir;
};
