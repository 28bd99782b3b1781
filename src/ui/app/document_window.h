#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QToolBar;
class QActionGroup;
class QAction;

namespace velvane {

class CodeEditor;
struct AppContext;

// One open text document inside the main window.
class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    explicit DocumentWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    CodeEditor* CodeMax() const { return m_codeMax; }

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption);
    QString Tag() const { return m_tag; }
    void setTag(const QString& path) { m_tag = path; }
    QString sAktivniMod() const { return m_aktivniMod; }
    QString sJmenoTempu() const { return m_jmenoTempu; }
    bool isMarkedModified() const { return Caption().endsWith(QLatin1Char('*')); }

    // Appends (true) or removes (false) the "*" that marks unsaved changes.
    void pZmenitTitulekOkna(bool add);

    int viewMode() const { return m_aktivniMod.toInt(); }

Q_SIGNALS:
    void captionChanged();
    void statusWord(const QString& word);
    void caretMoved(int line, int column);
    void contextMenuRequested(const QPoint& globalPos);
    void closing(DocumentWindow* window);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onSelectionChanged();

    AppContext& m_ctx;
    QToolBar* m_toolbar = nullptr;
    CodeEditor* m_codeMax = nullptr;
    QString m_tag;
    QString m_aktivniMod = QStringLiteral("1");
    QString m_jmenoTempu;
};

} // namespace velvane
