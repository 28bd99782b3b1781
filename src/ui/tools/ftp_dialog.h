#pragma once

#include "core/tools/ftp_session.h"

#include <QDialog>
#include <QHash>
#include <QThread>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class QTreeWidgetItem;
class QToolButton;

namespace velvane {

struct AppContext;
class FileView;
class FolderView;
class FtpServerList;

// frmFTP: browses one FTP server beside the local folders; uploads by
// dropping local files on the server list, downloads by dropping a server
// entry on the local list. The network runs in a worker thread; while it
// works, a progress row with "Zrušit" shows.
class FtpDialog : public QDialog {
    Q_OBJECT
public:
    explicit FtpDialog(AppContext& ctx, QWidget* parent = nullptr);
    ~FtpDialog() override;

    // Reports a failed call: name, " Err: ", code, what the server said, and
    // asks "Zavřít připojení k serveru ?"; Yes closes connection and session.
    void ErrorOut(int code, const QString& call, const QString& response = QString(),
                  const QString& detail = QString());
    QString RemoteLocation() const { return m_location; }
    bool isConnected() const { return m_connected; }
    bool isBusy() const { return !m_pending.isEmpty(); }

    void done(int result) override;

private:
    using Handler = std::function<void(const FtpReply&)>;

    void EnableConnectionControls(bool on);
    void setLocation(const QString& location);
    void run(FtpRequest request, Handler then);
    void onFinished(const FtpReply& reply);
    void onProgress(quint64 id, qint64 done, qint64 total, double speed);
    void updateBusy();
    void closeSession();

    void connectToServer();
    void disconnectFromServer();
    void readListing(const QString& location, std::function<void()> then);
    bool takeListing(const FtpReply& reply, bool reportErrors);
    void fillServerList();
    void openFolder(QTreeWidgetItem* item);
    void goUp();
    void refresh();
    void createFolder();
    void renameEntry();
    void deleteEntry();
    void upload(const QString& droppedText);
    void uploadNext(QStringList names);
    void download(const QMimeData* data, QObject* source);
    QString currentRemotePath() const;
    QTreeWidgetItem* selectedEntry() const;
    bool refuseUnsafeCommandName(const QString& name);
    void warn(const QString& text);
    void status(const QString& text);

    AppContext& m_ctx;
    QThread m_thread;
    FtpSession* m_session = nullptr;
    bool m_sessionOpen = false;
    bool m_connected = false;
    QString m_location;
    QString m_server; // the server text of the connection
    QList<FtpEntry> m_listing;
    quint64 m_nextId = 0;
    quint64 m_generation = 0;
    struct Pending {
        quint64 generation;
        Handler then;
    };
    QHash<quint64, Pending> m_pending;
    quint64 m_transferId = 0;
    bool m_keyringAnswered = false;
    bool m_keyring = true;

    QLineEdit* m_serverEdit = nullptr;
    QLineEdit* m_userEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QPushButton* m_connect = nullptr;
    QPushButton* m_disconnect = nullptr;
    QLineEdit* m_locationEdit = nullptr;
    QToolButton* m_up = nullptr;
    FtpServerList* m_list = nullptr;
    FolderView* m_folders = nullptr;
    FileView* m_files = nullptr;
    QMenu* m_menu = nullptr;
    QWidget* m_progressRow = nullptr;
    QLabel* m_progressText = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace velvane
