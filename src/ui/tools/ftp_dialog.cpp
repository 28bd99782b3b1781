/*
 * Runs an FTP client: local folder and file views on one side, the server listing on the other,
 * with connecting, browsing, folder creation, rename, delete, upload by dropping names on the
 * server list and download by dropping an entry on the local file list. Every server operation is
 * an FtpRequest that an FtpSession executes in m_thread. run numbers each request and files its
 * handler in m_pending with the current m_generation; onFinished calls the handler only if the
 * generation still matches, so a disconnect or close drops the answers to older requests. Listings
 * pass through readListing, takeListing and fillServerList, and m_location holds the path with the
 * server text as its prefix.
 */
#include "ui/tools/ftp_dialog.h"

#include "core/editor/insertion.h"
#include "ui/app/app_context.h"
#include "ui/app/lazy_icon.h"
#include "ui/panel/file_view.h"
#include "ui/panel/folder_view.h"
#include "ui/tools/ftp_password.h"
#include "ui/tools/ftp_server_list.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <curl/curl.h>

#include <algorithm>

namespace velvane {

namespace {

// The settings section that holds the server and user name between openings.
const QString kSection = QStringLiteral("FTP");
// Shown whenever a name fails ftp::isSafeCommandName.
const QString kRefusedName = QStringLiteral("Název nesmí obsahovat konec řádku (CR, LF) ani znak NUL.");

// Theme icons for the icon numbers of the server list.
QString iconName(int icon)
{
    // Numbers without a case, 2 and 8 among them, get the generic text icon.
    switch (icon) {
    case 1: return QStringLiteral("folder");
    case 3: return QStringLiteral("text-html");
    case 4: return QStringLiteral("text-css");
    case 5: return QStringLiteral("application-javascript");
    case 6: return QStringLiteral("text-x-script");
    case 7: return QStringLiteral("text-plain");
    case 9: return QStringLiteral("image-x-generic");
    case 10: return QStringLiteral("package-x-generic");
    case 11: return QStringLiteral("application-x-executable");
    default: return QStringLiteral("text-x-generic");
    }
}

// A name from a server as the user may read it: control characters shown.
QString shown(const QString& name)
{
    QString out;
    for (const QChar c : name)
        out += c.unicode() < 0x20 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    return out;
}

bool isLocalProblem(const FtpReply& r)
{
    // Write and read errors count as local file problems: the transfer handlers show only their
    // detail, not the question about closing the connection.
    return r.code == CURLE_WRITE_ERROR || r.code == CURLE_READ_ERROR;
}

} // namespace

FtpDialog::FtpDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmFTP"));
    setWindowTitle(QStringLiteral("FTP Klient"));
    setModal(true);

    // Connection row
    auto* top = new QGridLayout;
    // Puts a label and an edit in row 0, at columns column and column + 1; the buddy lets the
    // label's & key focus the edit.
    auto field = [&](const char* name, const QString& label, int column) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        auto* l = new QLabel(label, this);
        l->setBuddy(edit);
        top->addWidget(l, 0, column);
        top->addWidget(edit, 0, column + 1);
        return edit;
    };
    m_serverEdit = field("txtServer", QStringLiteral("&FTP:"), 0);
    m_userEdit = field("txtUser", QStringLiteral("&Jméno:"), 2);
    m_passwordEdit = field("txtPassword", QStringLiteral("&Heslo:"), 4);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_serverEdit->setMinimumWidth(180);
    m_connect = new QPushButton(lazyThemeIcon(QStringLiteral("network-connect")), QStringLiteral("&Připojit"), this);
    m_connect->setObjectName(QStringLiteral("cmdConnect"));
    m_connect->setDefault(true);
    m_disconnect =
        new QPushButton(lazyThemeIcon(QStringLiteral("network-disconnect")), QStringLiteral("&Odpojit"), this);
    m_disconnect->setObjectName(QStringLiteral("cmdDisconnect"));
    m_disconnect->setAutoDefault(false);
    top->addWidget(m_connect, 0, 6);
    top->addWidget(m_disconnect, 0, 7);

    // Local side
    m_folders = new FolderView(this);
    m_folders->setObjectName(QStringLiteral("ctlFolderView1"));
    m_files = new FileView(this);
    m_files->setObjectName(QStringLiteral("ctlFileView1"));
    m_files->setPattern(QString());
    auto* local = new QSplitter(Qt::Vertical, this);
    local->addWidget(m_folders);
    local->addWidget(m_files);
    local->setChildrenCollapsible(false);

    // Server side
    m_locationEdit = new QLineEdit(this);
    m_locationEdit->setObjectName(QStringLiteral("Text1"));
    m_locationEdit->setReadOnly(true);
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("Command1"));
    m_up->setIcon(lazyThemeIcon(QStringLiteral("go-up")));
    m_up->setToolTip(QStringLiteral("O úroveň výš"));
    m_up->setAccessibleName(QStringLiteral("O úroveň výš"));
    m_list = new FtpServerList(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Název"), QString(), QStringLiteral("Velikost")});
    m_list->setColumnHidden(1, true); // the kind mark orders the list; the icon shows it
    m_list->setRootIsDecorated(false);
    m_list->setSortingEnabled(false);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setStretchLastSection(false);
    auto* remote = new QWidget(this);
    auto* remoteLayout = new QVBoxLayout(remote);
    remoteLayout->setContentsMargins(0, 0, 0, 0);
    auto* locationRow = new QHBoxLayout;
    locationRow->addWidget(m_locationEdit);
    locationRow->addWidget(m_up);
    remoteLayout->addLayout(locationRow);
    remoteLayout->addWidget(m_list);

    auto* sides = new QHBoxLayout;
    sides->addWidget(local, 1);
    sides->addWidget(remote, 1);

    // Progress and status
    m_progressRow = new QWidget(this);
    auto* progressLayout = new QHBoxLayout(m_progressRow);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    m_progressText = new QLabel(m_progressRow);
    m_progressText->setObjectName(QStringLiteral("lblTransfer"));
    m_progress = new QProgressBar(m_progressRow);
    m_progress->setObjectName(QStringLiteral("prgTransfer"));
    m_cancel = new QPushButton(lazyThemeIcon(QStringLiteral("process-stop")), QStringLiteral("&Zrušit"), m_progressRow);
    m_cancel->setObjectName(QStringLiteral("cmdCancelTransfer"));
    m_cancel->setAutoDefault(false);
    progressLayout->addWidget(m_progressText, 2);
    progressLayout->addWidget(m_progress, 3);
    progressLayout->addWidget(m_cancel);
    // Keeps its place when hidden, so the fixed-size window does not jump.
    QSizePolicy keep = m_progressRow->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_progressRow->setSizePolicy(keep);
    m_progressRow->hide();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(sides, 1);
    layout->addWidget(m_progressRow);
    layout->addWidget(m_status);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mnuRight"));
    auto item = [&](const char* name, const QString& caption, const QString& icon, void (FtpDialog::*slot)()) {
        QAction* a = m_menu->addAction(lazyThemeIcon(icon), caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    item("mnuNovaSlozka", QStringLiteral("Vytvořit složku"), QStringLiteral("folder-new"), &FtpDialog::createFolder);
    m_menu->addSeparator();
    item("mnuPrejmenovat", QStringLiteral("Přejmenovat"), QStringLiteral("edit-rename"), &FtpDialog::renameEntry);
    item("mnuOdstranit", QStringLiteral("Odstranit"), QStringLiteral("edit-delete"), &FtpDialog::deleteEntry);
    m_menu->addSeparator();
    item("mnuObnovit", QStringLiteral("Obnovit"), QStringLiteral("view-refresh"), &FtpDialog::refresh);

    connect(m_connect, &QPushButton::clicked, this, &FtpDialog::connectToServer);
    connect(m_disconnect, &QPushButton::clicked, this, &FtpDialog::disconnectFromServer);
    connect(m_up, &QToolButton::clicked, this, &FtpDialog::goUp);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_session)
            m_session->cancel();
    });
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* it) { openFolder(it); });
    // The menu pops up only while the list has entries.
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (m_list->topLevelItemCount() > 0)
            m_menu->popup(m_list->viewport()->mapToGlobal(pos));
    });
    // Names dropped on the server list are uploaded; any drop on the local file list goes to
    // download, which checks the source itself.
    connect(m_list, &FtpServerList::textDropped, this, &FtpDialog::upload);
    connect(m_files, &FileView::dropReceived, this, &FtpDialog::download);
    connect(m_folders, &FolderView::folderChosen, m_files, &FileView::SetPath);

    const QList<QWidget*> order{m_serverEdit, m_userEdit, m_passwordEdit, m_connect, m_disconnect,
                                m_folders,    m_files,    m_locationEdit, m_up,      m_list};
    // Focus moves through the widgets in the order of the list above.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Opening: the session (a libcurl handle in its worker thread).
    m_connected = false;
    // The fields are disabled while the session starts and enabled after it, even if it failed;
    // m_sessionOpen then stops connectToServer from sending anything.
    EnableConnectionControls(false);
    m_session = new FtpSession;
    m_session->moveToThread(&m_thread);
    // The session is deleted in its own thread once that thread ends, which the destructor waits
    // for.
    connect(&m_thread, &QThread::finished, m_session, &QObject::deleteLater);
    connect(m_session, &FtpSession::finished, this, &FtpDialog::onFinished);
    connect(m_session, &FtpSession::progress, this, &FtpDialog::onProgress);
    m_thread.start();
    // Only this check sets m_sessionOpen to true.
    m_sessionOpen = m_session->isOpen();
    if (!m_sessionOpen)
        ErrorOut(CURLE_FAILED_INIT, QStringLiteral("InternetOpen"));
    EnableConnectionControls(true);

    if (m_ctx.settings) {
        m_serverEdit->setText(m_ctx.settings->Read(kSection, QStringLiteral("ftp_server"), QString()));
        m_userEdit->setText(m_ctx.settings->Read(kSection, QStringLiteral("ftp_username"), QString()));
    }
    // The password comes through a callback; m_keyringAnswered and m_keyring keep the keyring
    // answer for done to use when saving.
    FtpPassword::read(m_ctx.settings, this, [this](const QString& password, bool keyring) {
        m_keyringAnswered = true;
        m_keyring = keyring;
        // What the user typed meanwhile wins.
        if (!m_passwordEdit->isModified() && m_passwordEdit->text().isEmpty())
            m_passwordEdit->setText(password);
        if (!keyring)
            status(QStringLiteral("Systémová klíčenka není k dispozici: heslo se ukládá do souboru nastavení."));
    });

    const QString home = QDir::homePath();
    m_folders->setPath(home);
    m_files->SetPath(home);

    resize(820, 560);
    // Fixes the window at the size just given, 820 by 560.
    setFixedSize(size());
}

FtpDialog::~FtpDialog()
{
    // Cancel ends a running operation and the cleared m_pending drops all handlers, so no answer
    // reaches the dialog being destroyed; quit and wait then stop the thread.
    if (m_session)
        m_session->cancel();
    m_pending.clear();
    m_thread.quit();
    m_thread.wait();
}

void FtpDialog::EnableConnectionControls(bool on)
{
    m_serverEdit->setEnabled(on);
    m_userEdit->setEnabled(on);
    m_passwordEdit->setEnabled(on);
    // Connect is enabled only while disconnected, Disconnect only while connected.
    m_connect->setEnabled(on && !m_connected);
    m_disconnect->setEnabled(on && m_connected);
}

void FtpDialog::setLocation(const QString& location)
{
    m_location = location;
    m_locationEdit->setText(location);
}

void FtpDialog::status(const QString& text)
{
    m_status->setText(text);
}

void FtpDialog::warn(const QString& text)
{
    if (!m_ctx.prompts)
        return;
    Prompts::Message m;
    m.text = text;
    m.icon = Prompts::Icon::Warning;
    m_ctx.prompts->message(m);
}

void FtpDialog::run(FtpRequest request, Handler then)
{
    // Ids start at 1 and grow by one; the handler is filed under its id with the generation
    // current at sending.
    request.id = ++m_nextId;
    m_pending.insert(request.id, {m_generation, std::move(then)});
    const bool transfer = request.op == FtpRequest::Op::Upload || request.op == FtpRequest::Op::Download;
    // The newest request is the one whose progress is shown; onProgress ignores every other id.
    m_transferId = request.id;
    m_progressText->setText(transfer ? QStringLiteral("Přenos…") : QStringLiteral("Čekám na server…"));
    // A 0 to 0 range shows a busy bar until onProgress reports a total.
    m_progress->setRange(0, 0);
    updateBusy();
    // A copy of the request is executed in the session's thread through the queued call.
    QMetaObject::invokeMethod(m_session, [s = m_session, request] { s->execute(request); }, Qt::QueuedConnection);
}

void FtpDialog::onFinished(const FtpReply& reply)
{
    const auto it = m_pending.find(reply.id);
    // A reply whose id is no longer pending, as after the destructor cleared m_pending, is
    // dropped.
    if (it == m_pending.end())
        return;
    // The entry is copied and erased before the handler runs, because the handler may call run and
    // change m_pending; updateBusy runs again afterwards for any request it started.
    const Pending p = *it;
    m_pending.erase(it);
    updateBusy();
    if (reply.cancelled)
        status(QStringLiteral("Zrušeno."));
    // Handlers from an earlier generation are skipped; close and disconnect requests carry none.
    if (p.generation == m_generation && p.then)
        p.then(reply);
    updateBusy();
}

void FtpDialog::onProgress(quint64 id, qint64 done, qint64 total, double speed)
{
    if (id != m_transferId)
        return;
    const QString speedText = ftp::formatBytes(qint64(speed)) + QStringLiteral("/s");
    if (total > 0) {
        m_progress->setRange(0, 1000);
        // Progress in thousandths: 250 of 1000 bytes gives 250; the clamp keeps the value within 0
        // to 1000 if done exceeds total.
        m_progress->setValue(int(std::clamp(done * 1000 / total, qint64(0), qint64(1000))));
        m_progressText->setText(
            QStringLiteral("%1 z %2 (%3)").arg(ftp::formatBytes(done), ftp::formatBytes(total), speedText));
    } else {
        // With no known total the bar stays busy and the text shows only the bytes so far and the
        // speed.
        m_progressText->setText(QStringLiteral("%1 (%2)").arg(ftp::formatBytes(done), speedText));
    }
}

void FtpDialog::updateBusy()
{
    // The row shows while any request waits, close and disconnect included; it keeps its space
    // when hidden.
    m_progressRow->setVisible(!m_pending.isEmpty());
}

void FtpDialog::closeSession()
{
    ++m_generation; // answers to earlier requests are no longer wanted
    if (m_session) {
        // Cancel stops what runs now, and the close request, which has no handler, is queued after
        // it.
        m_session->cancel();
        FtpRequest close;
        close.op = FtpRequest::Op::Close;
        run(close, nullptr);
    }
    m_sessionOpen = false;
    m_connected = false;
}

void FtpDialog::ErrorOut(int code, const QString& call, const QString& response, const QString& detail)
{
    // Each part ends in CR LF: call name with code, then detail and server response when present,
    // then the question.
    QString text = call + QStringLiteral(" Err: ") + QString::number(code) + QStringLiteral("\r\n");
    if (!detail.isEmpty())
        text += detail + QStringLiteral("\r\n");
    if (!response.isEmpty())
        text += response + QStringLiteral("\r\n");
    text += QStringLiteral("Zavřít připojení k serveru ?");
    Prompts::Message m;
    m.text = text;
    m.icon = Prompts::Icon::Question;
    m.buttons = Prompts::Buttons::YesNo;
    m.defaultButton = 0;
    // With no prompts or on No the connection stays. On Yes the session closes, and since
    // m_sessionOpen is now false, Connect only copies the server text into the location until the
    // dialog is opened again.
    if (!m_ctx.prompts || m_ctx.prompts->message(m) != Prompts::Answer::Yes)
        return;
    closeSession();
    EnableConnectionControls(false);
}

// ---- connection -------------------------------------------------------------

void FtpDialog::connectToServer()
{
    if (isBusy())
        return;
    // With no open session, or an existing connection, the button only copies the server text into
    // the location field.
    if (m_sessionOpen && !m_connected) {
        if (m_serverEdit->text().isEmpty()) {
            warn(QStringLiteral("Vložte název FTP serveru !"));
            return;
        }
        m_server = m_serverEdit->text();
        FtpRequest r;
        r.op = FtpRequest::Op::Connect;
        // FtpServer::parse reads the typed text; m_server keeps it as typed and becomes the prefix
        // of m_location.
        r.server = FtpServer::parse(m_server);
        r.user = m_userEdit->text();
        r.password = m_passwordEdit->text();
        status(QString());
        m_list->clear();
        run(r, [this](const FtpReply& reply) {
            // Only a failure at the connect stage counts as not connected; a reply that failed
            // later, while listing, still connects and lets takeListing report that error.
            if (reply.stage == FtpReply::Stage::Connect && !reply.ok()) {
                m_connected = false;
                if (!reply.cancelled)
                    ErrorOut(reply.code, QStringLiteral("InternetConnect"), reply.response, reply.detail);
            } else {
                m_connected = true;
                EnableConnectionControls(true);
                takeListing(reply, true);
                fillServerList();
            }
            // Runs in both branches, so the location shows the server text even after a failed
            // connect.
            setLocation(m_server);
        });
        return;
    }
    setLocation(m_serverEdit->text());
}

void FtpDialog::disconnectFromServer()
{
    // Like closeSession it drops older answers, but m_sessionOpen stays true, so Connect works
    // again afterwards.
    ++m_generation;
    if (m_session) {
        m_session->cancel();
        FtpRequest r;
        r.op = FtpRequest::Op::Disconnect;
        run(r, nullptr);
    }
    m_listing.clear();
    m_list->clear();
    setLocation(QString());
    m_connected = false;
    EnableConnectionControls(true);
}

void FtpDialog::done(int result)
{
    // Closing: the connection and the session end, the fields are kept.
    if (m_session)
        m_session->cancel();
    // The close request goes out after cancel, with no handler.
    if (m_sessionOpen || m_connected)
        closeSession();
    m_listing.clear();
    EnableConnectionControls(false);
    m_list->clear();
    setLocation(QString());
    if (m_ctx.settings) {
        SettingsStore::Batch batch(*m_ctx.settings);
        m_ctx.settings->Write(kSection, QStringLiteral("ftp_server"), m_serverEdit->text());
        m_ctx.settings->Write(kSection, QStringLiteral("ftp_username"), m_userEdit->text());
    }
    // The last argument is true only when the keyring has answered and reported that it is not
    // available.
    FtpPassword::write(m_ctx.settings, m_passwordEdit->text(), m_keyringAnswered && !m_keyring);
    QDialog::done(result);
}

// ---- listing ------------------------------------------------------------------

QString FtpDialog::currentRemotePath() const
{
    return ftp::remotePath(m_location, m_server);
}

bool FtpDialog::takeListing(const FtpReply& reply, bool reportErrors)
{
    // Cleared first, so a failed or cancelled reply leaves no earlier listing behind.
    m_listing.clear();
    if (!reply.ok()) {
        if (reply.cancelled || !reportErrors)
            return false;
        // The call name tells a failed change of folder ("rcd") from a failed listing.
        ErrorOut(reply.code,
                 reply.stage == FtpReply::Stage::ChangeFolder ? QStringLiteral("rcd") : QStringLiteral("FtpFindFirstFile"),
                 reply.response, reply.detail);
        return false;
    }
    m_listing = reply.entries;
    // A listing holding only "." and ".." counts as empty. An unreadable listing gets its own
    // warning instead; both still return true.
    const bool empty = std::none_of(m_listing.cbegin(), m_listing.cend(), [](const FtpEntry& e) {
        return e.name != QLatin1String(".") && e.name != QLatin1String("..");
    });
    if (reply.unreadable)
        warn(QStringLiteral("Výpisu složky od serveru nelze porozumět: jeho formát je neznámý."));
    else if (empty)
        warn(QStringLiteral("Tato složká je prázdná !"));
    return true;
}

void FtpDialog::readListing(const QString& location, std::function<void()> then)
{
    m_listing.clear();
    FtpRequest r;
    r.op = FtpRequest::Op::List;
    // An empty location asks for a listing with an empty remote path; otherwise ftp::remotePath
    // derives it from the location and the server text.
    r.remotePath = location.isEmpty() ? QString() : ftp::remotePath(location, m_server);
    run(r, [this, then](const FtpReply& reply) {
        // then runs only after a successful listing, so a caller that moves the location inside
        // then, as openFolder does, keeps the old one on failure.
        if (takeListing(reply, true) && then)
            then();
    });
}

void FtpDialog::fillServerList()
{
    m_list->clear();
    QList<FtpEntry> shownEntries;
    for (const FtpEntry& e : std::as_const(m_listing))
        if (e.name != QLatin1String(".") && e.name != QLatin1String(".."))
            shownEntries.append(e);
    // By the kind mark, folders first; within a kind by name.
    std::stable_sort(shownEntries.begin(), shownEntries.end(), [](const FtpEntry& a, const FtpEntry& b) {
        // When the folder flags differ, a.folder decides: a folder comes before a file. The stable
        // sort keeps the listing's order for equal names.
        if (a.folder != b.folder)
            return a.folder;
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    QList<QTreeWidgetItem*> items;
    for (const FtpEntry& e : std::as_const(shownEntries)) {
        auto* it = new QTreeWidgetItem;
        const int icon = ftp::iconIndex(e.name, e.folder);
        it->setText(0, e.name);
        it->setText(1, ftp::kindMark(e.folder));
        // The hidden column 1 gets the kind mark; the size column is filled only for files whose
        // size is known (size >= 0).
        if (!e.folder && e.size >= 0) {
            it->setText(2, ftp::formatBytes(e.size));
            it->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        }
        it->setIcon(0, lazyThemeIcon(iconName(icon)));
        it->setData(0, Qt::UserRole, icon);
        // Role +1 keeps the name bytes as the server sent them and +2 the size; rename, delete and
        // download send these bytes, not the shown text.
        it->setData(0, Qt::UserRole + 1, e.raw);
        it->setData(0, Qt::UserRole + 2, e.size);
        items.append(it);
    }
    m_list->addTopLevelItems(items);
}

void FtpDialog::openFolder(QTreeWidgetItem* item)
{
    // Items whose kind mark is "Z" are not opened.
    if (!item || isBusy() || !m_connected || item->text(1) == QLatin1String("Z"))
        return;
    const QString name = item->text(0);
    m_list->clear();
    // A slash goes in before the name: location "host" and name "docs" give "host/docs".
    // m_location keeps the slash even if the listing then fails.
    if (!m_location.endsWith(QLatin1Char('/')))
        setLocation(m_location + QLatin1Char('/'));
    const QString target = m_location + name;
    readListing(target, [this, target] {
        fillServerList();
        setLocation(target);
    });
}

void FtpDialog::goUp()
{
    if (isBusy() || !m_connected)
        return;
    // At the server root, with or without a trailing slash, Up does nothing.
    if (m_location == m_server || m_location == m_server + QLatin1Char('/'))
        return;
    m_list->clear();
    QString location = m_location;
    // ftp::UP gets a copy; the location moves up before the listing, so on failure it stays moved.
    setLocation(ftp::UP(location));
    readListing(m_location, [this] { fillServerList(); });
}

void FtpDialog::refresh()
{
    if (isBusy() || !m_connected)
        return;
    m_list->clear();
    readListing(m_location, [this] { fillServerList(); });
}

// ---- commands -------------------------------------------------------------------

QTreeWidgetItem* FtpDialog::selectedEntry() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // The first selected item, or the current item when nothing is selected.
    return selected.isEmpty() ? m_list->currentItem() : selected.first();
}

bool FtpDialog::refuseUnsafeCommandName(const QString& name)
{
    if (ftp::isSafeCommandName(name))
        return false;
    warn(kRefusedName);
    return true;
}

void FtpDialog::createFolder()
{
    if (isBusy() || !m_connected || !m_ctx.prompts)
        return;
    const std::optional<QString> name =
        m_ctx.prompts->input(QStringLiteral("Název složky"), QStringLiteral("Vytvořit složku"), QString());
    // Cancel, an empty name or a refused name sends nothing.
    if (!name || name->isEmpty() || refuseUnsafeCommandName(*name))
        return;
    FtpRequest r;
    r.op = FtpRequest::Op::MakeFolder;
    r.remotePath = currentRemotePath();
    // The folder name is sent as UTF-8; on failure the status shows the server's response, and the
    // listing is reloaded in either case.
    r.name = name->toUtf8();
    run(r, [this](const FtpReply& reply) {
        status(reply.ok() ? QString() : reply.response);
        refresh();
    });
}

void FtpDialog::renameEntry()
{
    QTreeWidgetItem* item = selectedEntry();
    if (isBusy() || !m_connected || !item || !m_ctx.prompts)
        return;
    // The entry is named as the server listed it, whole: cutting it at a
    // "/" could name another entry.
    const QString oldName = item->text(0);
    const QByteArray raw = item->data(0, Qt::UserRole + 1).toByteArray();
    const std::optional<QString> answer = m_ctx.prompts->input(QStringLiteral("Přejmenovat"), oldName, QString());
    if (!answer || answer->isEmpty())
        return;
    // The new and the old names are both checked, the old one by its shown text.
    if (refuseUnsafeCommandName(*answer) || refuseUnsafeCommandName(oldName))
        return;
    FtpRequest r;
    r.op = FtpRequest::Op::Rename;
    r.remotePath = currentRemotePath();
    r.name = raw;
    r.newName = answer->toUtf8();
    run(r, [this](const FtpReply& reply) {
        status(reply.ok() ? QString() : reply.response);
        refresh();
    });
}

void FtpDialog::deleteEntry()
{
    QTreeWidgetItem* item = selectedEntry();
    if (isBusy() || !m_connected || !item || !m_ctx.prompts)
        return;
    const QString name = item->text(0);
    // The kind mark "A" marks a folder and picks the folder delete.
    const bool folder = item->text(1) == QLatin1String("A");
    Prompts::Message m;
    m.text = (folder ? QStringLiteral("Opravdu chcete odstranit složku ") : QStringLiteral("Opravdu chcete odstranit soubor "))
             + name + QStringLiteral(" ?");
    m.icon = Prompts::Icon::Question;
    m.buttons = Prompts::Buttons::YesNo;
    m.defaultButton = 1;
    if (m_ctx.prompts->message(m) != Prompts::Answer::Yes)
        return;
    // The name is checked only after the user has confirmed.
    if (refuseUnsafeCommandName(name))
        return;
    FtpRequest r;
    r.op = folder ? FtpRequest::Op::DeleteFolder : FtpRequest::Op::DeleteFile;
    r.remotePath = currentRemotePath();
    r.name = item->data(0, Qt::UserRole + 1).toByteArray();
    run(r, [this](const FtpReply& reply) {
        // A folder that is not empty stays; the server says why.
        status(reply.ok() ? QString() : reply.response);
        refresh();
    });
}

// ---- transfers ------------------------------------------------------------------

void FtpDialog::upload(const QString& droppedText)
{
    if (isBusy() || !m_connected)
        return;
    // The local list puts one name a line.
    QStringList names = droppedText.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& name : std::as_const(names)) {
        // One bad name stops the whole drop before anything is sent.
        if (!ftp::isSafeCommandName(name)) {
            warn(kRefusedName);
            return;
        }
        if (!ftp::isSafeLocalName(name)) {
            warn(QStringLiteral("Soubor %1 nelze poslat: takový název souboru nelze použít.").arg(name));
            return;
        }
    }
    uploadNext(names);
}

void FtpDialog::uploadNext(QStringList names)
{
    // Once every name is sent, the listing is reloaded a single time.
    if (names.isEmpty()) {
        m_list->clear();
        readListing(m_location, [this] { fillServerList(); });
        return;
    }
    // Sends one file per request; the handler calls this again with the rest, so the files go one
    // after another.
    const QString name = names.takeFirst();
    FtpRequest r;
    r.op = FtpRequest::Op::Upload;
    r.remotePath = currentRemotePath();
    r.name = name.toUtf8();
    // The local path is the local list's folder with the name appended.
    r.localPath = pAddBackslash(m_files->GetPath()) + name;
    run(r, [this, names, name](const FtpReply& reply) {
        // A cancelled upload ends the chain without reloading the listing.
        if (reply.cancelled)
            return;
        // A size mismatch does not stop the chain: it warns and goes on with the next name. Any
        // other failure stops it.
        if (!reply.ok() && !reply.mismatch()) {
            if (isLocalProblem(reply))
                warn(reply.detail);
            else
                ErrorOut(reply.code,
                         reply.stage == FtpReply::Stage::ChangeFolder ? QStringLiteral("rcd") : QStringLiteral("FtpPutFile"),
                         reply.response, reply.detail);
            return;
        }
        if (reply.mismatch())
            warn(QStringLiteral("Soubor %1 nebyl nahrán celý: na serveru má %2 B, místní soubor má %3 B.")
                     .arg(name)
                     .arg(reply.remoteSize)
                     .arg(reply.localSize));
        else if (reply.remoteSize < 0)
            status(QStringLiteral("Server neuvádí velikost souboru %1: nahrání nelze ověřit.").arg(name));
        else
            status(QStringLiteral("Nahráno: %1 (%2 B).").arg(name).arg(reply.remoteSize));
        uploadNext(names);
    });
}

void FtpDialog::download(const QMimeData* data, QObject* source)
{
    // Only an entry dragged from the server list asks for a download.
    const bool fromList = source == m_list || source == m_list->viewport()
                          || (data && data->hasFormat(FtpServerList::kMimeType));
    if (!fromList || isBusy() || !m_connected)
        return;
    QTreeWidgetItem* item = selectedEntry();
    if (!item)
        return;
    const QString name = item->text(0);
    if (item->text(1) == QLatin1String("A")) {
        warn(QStringLiteral("Složku %1 nelze stáhnout: stáhnout lze jen soubor.").arg(name));
        return;
    }
    if (!ftp::isSafeLocalName(name)) {
        warn(QStringLiteral("Soubor %1 nebyl stažen: jeho název ze serveru nelze použít jako název místního souboru "
                            "(obsahuje lomítko, zpětné lomítko nebo řídicí znak, nebo je to „.“ či „..“).")
                 .arg(shown(name)));
        return;
    }
    // "Tento počítač" is no folder: nothing may land relative to the
    // program's working folder.
    if (!QDir::isAbsolutePath(m_files->GetPath())) {
        warn(QStringLiteral("Soubor %1 nebyl stažen: v místním seznamu vyberte složku.").arg(shown(name)));
        return;
    }
    FtpRequest r;
    r.op = FtpRequest::Op::Download;
    r.remotePath = currentRemotePath();
    r.name = item->data(0, Qt::UserRole + 1).toByteArray();
    r.localPath = m_files->GetPath();
    // The size from the listing goes along for the session to compare; a mismatch leaves the file
    // unsaved, as the warning below says.
    r.expectedSize = item->data(0, Qt::UserRole + 2).toLongLong();
    run(r, [this, name](const FtpReply& reply) {
        if (reply.cancelled)
            return;
        if (reply.mismatch()) {
            warn(QStringLiteral("Soubor %1 nebyl uložen: přišlo %2 B, server uvádí %3 B.")
                     .arg(name)
                     .arg(reply.localSize)
                     .arg(reply.remoteSize));
            return;
        }
        if (!reply.ok()) {
            if (isLocalProblem(reply))
                warn(reply.detail);
            else
                ErrorOut(reply.code,
                         reply.stage == FtpReply::Stage::ChangeFolder ? QStringLiteral("rcd") : QStringLiteral("FtpGetFile"),
                         reply.response, reply.detail);
            return;
        }
        status(QStringLiteral("Staženo: %1 (%2 B).").arg(name).arg(reply.localSize));
        // Setting the same path again reloads the local file list so the new file shows.
        m_files->SetPath(m_files->GetPath());
    });
}

} // namespace velvane
