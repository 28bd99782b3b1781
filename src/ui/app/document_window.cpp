#include "ui/app/document_window.h"

#include "ui/app/app_context.h"
#include "ui/editor/code_editor.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QFile>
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
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    const struct {
        const char* key;
        const char* caption;
        const char* icon;
    } buttons[] = {{"html", "Kód", "text-html"},
                   {"design", "Návrh", "document-edit"},
                   {"preview", "Náhled", "document-preview"}};
    for (const auto& b : buttons) {
        QAction* a = m_toolbar->addAction(QIcon::fromTheme(QString::fromLatin1(b.icon)),
                                          QString::fromUtf8(b.caption));
        a->setObjectName(QString::fromLatin1(b.key));
        a->setCheckable(true);
        group->addAction(a);
    }
    group->actions().constFirst()->setChecked(true);
    layout->addWidget(m_toolbar);

    m_codeMax = new CodeEditor(this);
    m_codeMax->setObjectName(QStringLiteral("CodeMax"));
    layout->addWidget(m_codeMax, 1);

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
    if (viewMode() == 1 && m_codeMax->Modified()) {
        Q_EMIT statusWord(QStringLiteral("Změněno"));
        pZmenitTitulekOkna(true);
    }
    const auto sel = m_codeMax->GetSel(true);
    Q_EMIT caretMoved(sel.endLine, sel.endCol);
}

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    Q_EMIT closing(this);
    if (!m_jmenoTempu.isEmpty())
        QFile::remove(m_jmenoTempu);
    event->accept();
}

} // namespace velvane
