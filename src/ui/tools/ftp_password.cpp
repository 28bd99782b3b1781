/*
 * Keeps the FTP password in the system keyring through QtKeychain jobs, with the settings store
 * (section FTP) as fallback. read starts a read job and answers through the callback with the
 * password and whether a keyring answered. write either writes the settings directly or starts a
 * write job whose finish handler decides where the password ends up. Both jobs hang on the
 * application object and delete themselves once finished.
 */
#include "ui/tools/ftp_password.h"

#include "core/app/settings_store.h"

#include <QCoreApplication>

#include <qt6keychain/keychain.h>

namespace velvane {

const QString FtpPassword::kService = QStringLiteral("Velvane");
const QString FtpPassword::kKey = QStringLiteral("ftp_password");

namespace {
const QString kSection = QStringLiteral("FTP");

QString stored(SettingsStore* settings)
{
    return settings ? settings->Read(kSection, FtpPassword::kKey, QString()) : QString();
}
} // namespace

void FtpPassword::read(SettingsStore* settings, QObject* context, ReadDone done)
{
    auto* job = new QKeychain::ReadPasswordJob(kService, QCoreApplication::instance());
    job->setAutoDelete(true);
    job->setKey(kKey);
    // Because the lambda is connected with context as receiver, it is dropped if context is
    // destroyed first.
    QObject::connect(job, &QKeychain::Job::finished, context, [settings, done, job] {
        if (job->error() == QKeychain::NoError) {
            done(job->textData(), true);
            return;
        }
        // An empty keyring still answers; a password kept before it was
        // there stays readable from the settings.
        done(stored(settings), job->error() == QKeychain::EntryNotFound);
    });
    job->start();
}

void FtpPassword::write(SettingsStore* settings, const QString& password, bool keyringKnownMissing)
{
    if (keyringKnownMissing) {
        if (settings)
            settings->Write(kSection, kKey, password);
        return;
    }
    auto* job = new QKeychain::WritePasswordJob(kService, QCoreApplication::instance());
    job->setAutoDelete(true);
    job->setKey(kKey);
    job->setTextData(password);
    QObject::connect(job, &QKeychain::Job::finished, QCoreApplication::instance(), [settings, password, job] {
        if (!settings)
            return;
        // A failed keyring write keeps the password in the settings instead; a successful one
        // clears any plain copy left there.
        if (job->error() != QKeychain::NoError)
            settings->Write(kSection, kKey, password);
        else if (!stored(settings).isEmpty())
            settings->Write(kSection, kKey, QString()); // no plain copy beside the keyring
    });
    job->start();
}

} // namespace velvane
