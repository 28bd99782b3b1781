#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace velvane {

class SettingsStore;

// The FTP password: in the system keyring where one answers, else in the
// settings store (section "FTP", key "ftp_password"; the file is private to
// the user). Keyring calls are asynchronous: answers come as callbacks.
class FtpPassword {
public:
    static const QString kService;
    static const QString kKey;

    // found: the password; keyring: false when no keyring answered (the
    // password then came from the settings store).
    using ReadDone = std::function<void(const QString& password, bool keyring)>;
    // context: the callback is dropped when it is gone.
    static void read(SettingsStore* settings, QObject* context, ReadDone done);
    // Stores the password; keyringKnownMissing skips the keyring. Outlives
    // the caller: the job belongs to the application.
    static void write(SettingsStore* settings, const QString& password, bool keyringKnownMissing);
};

} // namespace velvane
