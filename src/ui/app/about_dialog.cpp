/*
 * Builds the modal about dialog. A tab bar's current index drives a stacked widget of three pages:
 * the splash picture with the version text, the credits, and the licence as read-only text. Below
 * them sit a clickable address label and an OK button that accepts the dialog. The address is read
 * from the settings store's Data section under WebAddress, and the label opens it through the
 * context's prompts. The fixed-size layout constraint makes the dialog take its layout's size hint
 * and keeps it from being resized.
 */
#include "ui/app/about_dialog.h"

#include "core/app/settings_keys.h"
#include "core/app/startup_rules.h"
#include "ui/app/app_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>

namespace velvane {

namespace {

// Stored as UTF-8 and decoded with fromUtf8 in textPage, so the bytes must stay valid UTF-8.
const char* const kCredits =
    "Velvane vzniká jako svobodný editor webových stránek pro Linux.\n"
    "\n"
    "Děkujeme autorům knihoven, na kterých stojí:\n"
    "  • Qt – uživatelské rozhraní, tisk a prohlížení stránek (Qt WebEngine),\n"
    "  • QScintilla a Scintilla – editor zdrojového kódu,\n"
    "  • libcurl – přenosy souborů protokolem FTP,\n"
    "  • QtKeychain – bezpečné uložení hesel,\n"
    "  • Breeze – ikony.\n"
    "\n"
    "A všem, kdo posílají chyby, nápady a překlady.";

const char* const kLicence =
    "Velvane\n"
    "\n"
    "Tento program je svobodný software: můžete jej šířit a upravovat podle\n"
    "podmínek GNU General Public License vydané Free Software Foundation,\n"
    "a to buď verze 3 této licence, nebo (podle vaší volby) kterékoli\n"
    "pozdější verze.\n"
    "\n"
    "Program je šířen v naději, že bude užitečný, ale BEZ JAKÉKOLI ZÁRUKY;\n"
    "neposkytují se ani odvozené záruky PRODEJNOSTI nebo VHODNOSTI PRO\n"
    "URČITÝ ÚČEL. Podrobnosti naleznete v GNU General Public License.\n"
    "\n"
    "Použité knihovny mají vlastní licence: Qt a QtKeychain (LGPL),\n"
    "QScintilla (GPL), libcurl (licence curl), ikony Breeze (LGPL).";

// A label that opens its address when the mouse is released over it.
class LinkLabel : public QLabel {
public:
    // The address serves as the shown text and the tooltip. The context is held by reference, so
    // it must outlive the label.
    LinkLabel(AppContext& ctx, const QString& url, QWidget* parent)
        : QLabel(url, parent), m_ctx(ctx), m_url(url)
    {
        setObjectName(QStringLiteral("Label1"));
        setCursor(Qt::PointingHandCursor);
        // A plain QLabel has no link look of its own, so the colour and underline come from the
        // style sheet.
        setStyleSheet(QStringLiteral("color: #000080; text-decoration: underline;"));
        // StrongFocus lets Tab and click give it focus, which is the only way keyPressEvent gets
        // the Space key.
        setFocusPolicy(Qt::StrongFocus);
        setToolTip(url);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The address opens only if the button is released inside the label, so dragging off
        // cancels. The base handler runs either way.
        if (rect().contains(e->position().toPoint()))
            m_ctx.prompts->openUrl(QUrl(m_url));
        QLabel::mouseReleaseEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Space opens the address and is not passed on. Every other key goes to QLabel.
        if (e->key() == Qt::Key_Space)
            m_ctx.prompts->openUrl(QUrl(m_url));
        else
            QLabel::keyPressEvent(e);
    }

private:
    // Held by reference, so the caller's context must outlive the widget.
    AppContext& m_ctx;
    QString m_url;
};

// Returns a read-only page, owned by parent, whose vertical scroll bar is shown even when the text
// fits.
QPlainTextEdit* textPage(const char* text, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(QString::fromUtf8(text), parent);
    edit->setReadOnly(true);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return edit;
}

} // namespace

AboutDialog::AboutDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("O programu..."));
    // Only a title and a close button, with the fixed-size hint.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabBar(this);
    tabs->setObjectName(QStringLiteral("TabStrip1"));
    tabs->addTab(QStringLiteral("O programu ..."));
    tabs->addTab(QStringLiteral("Poděkování"));
    tabs->addTab(QStringLiteral("Licence"));
    layout->addWidget(tabs);

    auto* pages = new QStackedWidget(this);
    auto* about = new QWidget(pages);
    about->setObjectName(QStringLiteral("pPic(1)"));
    auto* aboutLayout = new QVBoxLayout(about);
    auto* picture = new QLabel(about);
    // The SVG icon is rendered at 402×202 pixels.
    picture->setPixmap(QIcon(QStringLiteral(":/icons/splash.svg")).pixmap(QSize(402, 202)));
    aboutLayout->addWidget(picture, 0, Qt::AlignHCenter);
    auto* version = new QLabel(versionLabel(), about);
    version->setObjectName(QStringLiteral("Label2"));
    aboutLayout->addWidget(version, 0, Qt::AlignHCenter);
    pages->addWidget(about);

    QWidget* credits = textPage(kCredits, pages);
    credits->setObjectName(QStringLiteral("pPic(2)"));
    pages->addWidget(credits);
    QWidget* licence = textPage(kLicence, pages);
    licence->setObjectName(QStringLiteral("pPic(3)"));
    pages->addWidget(licence);
    layout->addWidget(pages);
    // Tab i shows page i, so the order of addTab and addWidget must stay the same.
    connect(tabs, &QTabBar::currentChanged, pages, &QStackedWidget::setCurrentIndex);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new LinkLabel(ctx, ctx.settings->Read(settings::Data, QStringLiteral("WebAddress")), this));
    bottom->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(ok);
    layout->addLayout(bottom);

    // SetFixedSize sizes the dialog to its layout's size hint and forbids resizing.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ok->setFocus();
}

} // namespace velvane
