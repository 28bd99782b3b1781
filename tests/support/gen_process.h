#pragma once

#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace velvane::test {

// One run of velvane-gen: its exit status and what it printed.
struct GenRun {
    int exitCode = -1; // -1: it crashed or did not end
    QString out;
    QString err;
};

inline GenRun gen(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VELVANE_BINARY_DIR "/bin/velvane-gen"), args);
    GenRun r;
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The answer must be exactly one line holding one JSON object.
inline bool isOneJsonLine(const QString& out)
{
    if (!out.endsWith(u'\n') || out.count(u'\n') != 1)
        return false;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(out.toUtf8(), &error);
    return error.error == QJsonParseError::NoError && doc.isObject();
}

// velvane-gen answers args with exactly this line and status 0.
inline void expectAnswer(const QStringList& args, const QString& json)
{
    const GenRun r = gen(args);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, json + u'\n');
}

} // namespace velvane::test
