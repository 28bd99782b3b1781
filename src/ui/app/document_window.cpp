#include "ui/app/document_window.h"

#include "core/app/document_rules.h"
#include "core/app/paths.h"
#include "core/app/settings_keys.h"
#include "ui/app/app_context.h"
#include "ui/commands/design_view.h"
#include "ui/editor/appearance_settings.h"
#include "ui/editor/code_editor.h"
#include "ui/editor/editor_settings_dialog.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QStackedLayout>
#include <QToolBar>
#include <QVBoxLayout>

namespace velvane {

DocumentWindow::DocumentWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmDoc"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 6);
    layout->setSpacing(4);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolbar->setIconSize(QSize(16, 16));
    m_viewGroup = new QActionGroup(this);
    m_viewGroup->setExclusive(true);
    const struct {
        const char* key;
        const char* caption;
        const char* tooltip;
        const char* icon;
    } buttons[] = {{"html", "HTML", "Zdrojový kód stránky", "text-html"},
                   {"design", "Návrh", "Úpravy stránky v návrhovém zobrazení", "document-edit"},
                   {"preview", "Náhled", "Náhled stránky, jak ji ukáže prohlížeč", "document-preview"}};
    for (const auto& b : buttons) {
        QAction* a = m_toolbar->addAction(QIcon::fromTheme(QString::fromLatin1(b.icon)),
                                          QString::fromUtf8(b.caption));
        a->setObjectName(QString::fromLatin1(b.key));
        a->setToolTip(QString::fromUtf8(b.tooltip));
        a->setCheckable(true);
        m_viewGroup->addAction(a);
        const QString key = QString::fromLatin1(b.key);
        connect(a, &QAction::triggered, this, [this, key] { switchView(key); });
    }
    m_viewGroup->actions().constFirst()->setChecked(true);
    layout->addWidget(m_toolbar);

    m_stack = new QStackedLayout;
    m_codeMax = new CodeEditor(this);
    m_codeMax->setObjectName(QStringLiteral("CodeMax"));
    m_stack->addWidget(m_codeMax);
    layout->addLayout(m_stack, 1);

    AttachEditorSettingsDialog(*m_codeMax, *m_ctx.prompts);
    ReadSettings(*m_codeMax, *m_ctx.settings);
    connect(m_codeMax, &CodeEditor::selectionChangedEvent, this, &DocumentWindow::onSelectionChanged);
    connect(m_codeMax, &CodeEditor::mouseButtonEvent, this, [this](int button, const QPoint& pos) {
        if (button == 2)
            Q_EMIT contextMenuRequested(m_codeMax->mapToGlobal(pos));
    });
}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::setCaption(const QString& caption)
{
    setWindowTitle(caption);
    Q_EMIT captionChanged();
}

void DocumentWindow::pZmenitTitulekOkna(bool add)
{
    const QString caption = Caption();
    if (add && !caption.endsWith(QLatin1Char('*')))
        setCaption(caption + QLatin1Char('*'));
    else if (!add && caption.endsWith(QLatin1Char('*')))
        setCaption(caption.chopped(1));
    else
        Q_EMIT captionChanged();
}

void DocumentWindow::onSelectionChanged()
{
    if (m_view == CodeView && m_codeMax->Modified()) {
        Q_EMIT statusWord(QStringLiteral("Změněno"));
        pZmenitTitulekOkna(true);
    }
    const SelectionRange sel = m_codeMax->GetSel(true);
    Q_EMIT caretMoved(sel.endLine, sel.endCol);
}

bool DocumentWindow::isHtmlDocument() const
{
    const QString ext = extensionOf(m_tag.isEmpty() ? Caption().remove(QLatin1Char('*')) : m_tag);
    return ext.startsWith(QLatin1String("htm")) || ext == QLatin1String("php") || ext == QLatin1String("asp")
           || ext == QLatin1String("xhtml") || m_codeMax->IsLanguage(QStringLiteral("html"));
}

QString DocumentWindow::tempCopyPath() const
{
    if (!m_tag.isEmpty()) {
        const QFileInfo info(m_tag);
        return info.absolutePath() + QStringLiteral("/$") + info.fileName();
    }
    QString name = Caption();
    if (name.endsWith(QLatin1Char('*')))
        name.chop(1);
    return paths::addSeparator(paths::tempDir()) + QLatin1Char('$') + name;
}

QString DocumentWindow::currentText()
{
    switch (m_view) {
    case DesignMode: return m_design ? m_design->DocumentHtml() : QString();
    case PreviewMode: return m_preview ? m_preview->DocumentHtml() : QString();
    default: return m_codeMax->Text();
    }
}

bool DocumentWindow::writeText(const QString& path, const QString& text, QString* problem)
{
    const EncodedText encoded = encodeText(text, m_format, isHtmlDocument());
    if (!encoded.error.isEmpty()) {
        if (problem)
            *problem = encoded.error;
        return false;
    }
    QString error;
    if (!writeTextFile(path, encoded.bytes, &error)) {
        if (problem)
            *problem = error;
        return false;
    }
    // What was written is what the file now is.
    m_format.encoding = encoded.encoding;
    m_format.bom = encoded.bom;
    m_format.declared = declaredCharset(text);
    return true;
}

bool DocumentWindow::pWriteViewToTemp()
{
    const QString target = tempCopyPath();
    bool ok = false;
    if (m_view >= CodeView && m_view <= PreviewMode) {
        // The copy only carries text between our own views: UTF-8 with a
        // byte-order mark reads back the same whatever the page declares.
        const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + currentText().toUtf8();
        ok = writeTextFile(target, bytes, nullptr);
    }
    m_jmenoTempu = target;
    return ok;
}

bool DocumentWindow::readIntoEditor(const QString& path, QString* problem, DecodedText* decodedOut)
{
    DecodedText decoded;
    QString error;
    if (!readTextFile(path, &decoded, &error, TextForm::Utf8BytesWhenPossible)) {
        if (problem)
            *problem = error;
        return false;
    }
    if (!decoded.utf8.isNull())
        m_codeMax->SetTextUtf8(decoded.utf8);
    else
        m_codeMax->SetText(decoded.text);
    m_codeMax->setEolMode(decoded.lineBreak == QLatin1String("\r\n") ? QsciScintilla::EolWindows
                          : decoded.lineBreak == QLatin1String("\r") ? QsciScintilla::EolMac
                                                                      : QsciScintilla::EolUnix);
    m_codeMax->setModified(false);
    if (problem)
        *problem = decoded.warning;
    if (decodedOut) {
        decoded.text.clear();
        decoded.utf8.clear();
        *decodedOut = decoded;
    }
    return true;
}

void DocumentWindow::setNewText(const QString& text)
{
    m_format = DecodedText();
    m_format.lineBreak = QStringLiteral("\n");
    m_codeMax->SetText(text);
    m_codeMax->setEolMode(QsciScintilla::EolUnix);
    m_codeMax->setModified(false);
}

bool DocumentWindow::loadFile(const QString& path, QString* problem)
{
    return readIntoEditor(path, problem, &m_format);
}

bool DocumentWindow::saveTo(const QString& path, QString* problem)
{
    if (m_view == PreviewMode)
        return true; // the preview holds nothing to write
    const QString text = currentText();
    if (!writeText(path, text, problem))
        return false;
    if (m_view == CodeView)
        m_codeMax->setModified(false);
    return true;
}

DesignView* DocumentWindow::ensureDesign(bool preview)
{
    DesignView*& view = preview ? m_preview : m_design;
    if (!view) {
        view = new DesignView(preview ? DesignView::Mode::Preview : DesignView::Mode::Design, this);
        view->setObjectName(preview ? QStringLiteral("DHTMLEditP") : QStringLiteral("DHTMLEdit"));
        if (!preview) {
            SettingsStore& s = *m_ctx.settings;
            auto flag = [&](const char* key) {
                return SettingsStore::toBool(s.Read(settings::Data, QString::fromLatin1(key))).value_or(false);
            };
            auto number = [&](const char* key) {
                return SettingsStore::toInt(s.Read(settings::Data, QString::fromLatin1(key))).value_or(50);
            };
            view->SetShowDetails(flag("ShowDetailsDHTML"));
            view->SetShowBorders(flag("ShowBorders"));
            view->SetSnapToGrid(flag("SnapToGrid"));
            view->SetSnapToGridX(number("SnapToGridX"));
            view->SetSnapToGridY(number("SnapToGridY"));
            connect(view, &DesignView::displayChanged, this, [this] {
                if (m_view == DesignMode) {
                    Q_EMIT statusWord(QStringLiteral("Změněno"));
                    pZmenitTitulekOkna(true);
                }
            });
        }
        connect(view, &DesignView::contextMenuRequested, this, &DocumentWindow::contextMenuRequested);
        connect(view, &DesignView::clicked, this, &DocumentWindow::designClicked);
        m_stack->addWidget(view);
    }
    return view;
}

void DocumentWindow::pressButton(const QString& key)
{
    for (QAction* a : m_viewGroup->actions())
        if (a->objectName() == key)
            a->setChecked(true);
}

void DocumentWindow::enterCodeView()
{
    m_stack->setCurrentWidget(m_codeMax);
    QString problem;
    readIntoEditor(m_jmenoTempu, &problem, nullptr);
    m_view = CodeView;
    pressButton(QStringLiteral("html"));
    m_codeMax->setFocus();
}

bool DocumentWindow::enterHtmlView(bool preview)
{
    DesignView* view = ensureDesign(preview);
    m_stack->setCurrentWidget(view);
    if (!view->LoadDocument(m_jmenoTempu))
        return false;
    m_view = preview ? PreviewMode : DesignMode;
    view->setFocus();
    return true;
}

void DocumentWindow::returnToCodeAfterFailure()
{
    Prompts::Message m;
    m.text = QStringLiteral("Při načítání souboru nastala chyba.\r\n\r\n"
                            "Kliknutím na tlačítko OK se vrátíte do HTML zobrazení.");
    m.icon = Prompts::Icon::Critical;
    m_ctx.prompts->message(m);
    // The view that failed has not taken over: the copy is written from the
    // code view again, so nothing typed there is lost.
    m_view = CodeView;
    pWriteViewToTemp();
    enterCodeView();
}

void DocumentWindow::switchView(const QString& key)
{
    pWriteViewToTemp();
    if (key == QLatin1String("html")) {
        enterCodeView();
    } else if (key == QLatin1String("design") || key == QLatin1String("preview")) {
        pressButton(key);
        if (!enterHtmlView(key == QLatin1String("preview"))) {
            returnToCodeAfterFailure();
        }
    }
    Q_EMIT viewChanged(m_view);
}

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    Q_EMIT closing(this);
    WriteSettings(*m_codeMax, *m_ctx.settings);
    if (!m_jmenoTempu.isEmpty())
        QFile::remove(m_jmenoTempu);
    event->accept();
}

} // namespace velvane
