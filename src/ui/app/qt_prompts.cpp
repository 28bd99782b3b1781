/*
 * Implements the Prompts interface with Qt dialogs parented to m_parent. message builds a
 * QMessageBox from a table of standard buttons with Czech captions, then maps the clicked button
 * back to a Prompts answer. The input, file and colour prompts turn a cancelled dialog into
 * std::nullopt. Open and save share runFileDialog, which converts between Prompts' 1-based filter
 * index and Qt's name filters.
 */
#include "ui/app/qt_prompts.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace velvane {

namespace {

const QString kDefaultTitle = QStringLiteral("Velvane");

// Icon::None, and any value the switch does not name, ends as NoIcon.
QMessageBox::Icon qtIcon(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::Information: return QMessageBox::Information;
    case Prompts::Icon::Warning: return QMessageBox::Warning;
    case Prompts::Icon::Critical: return QMessageBox::Critical;
    case Prompts::Icon::Question: return QMessageBox::Question;
    case Prompts::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    Prompts::Answer answer;
    const char* caption;
};

// A list's order is both the order of the buttons on screen and the index that
// Message::defaultButton counts in. For example, YesNoCancel with defaultButton 1 makes "&Ne" the
// default. A value outside the enum gets a lone OK.
QList<ButtonSpec> buttonsOf(Prompts::Buttons b)
{
    using A = Prompts::Answer;
    const ButtonSpec ok{QMessageBox::Ok, A::Ok, "OK"};
    const ButtonSpec cancel{QMessageBox::Cancel, A::Cancel, "Storno"};
    const ButtonSpec yes{QMessageBox::Yes, A::Yes, "&Ano"};
    const ButtonSpec no{QMessageBox::No, A::No, "&Ne"};
    switch (b) {
    case Prompts::Buttons::Ok: return {ok};
    case Prompts::Buttons::OkCancel: return {ok, cancel};
    case Prompts::Buttons::YesNo: return {yes, no};
    case Prompts::Buttons::YesNoCancel: return {yes, no, cancel};
    case Prompts::Buttons::RetryCancel:
        return {{QMessageBox::Retry, A::Retry, "&Opakovat"}, cancel};
    case Prompts::Buttons::AbortRetryIgnore:
        return {{QMessageBox::Abort, A::Abort, "&Přerušit"},
                {QMessageBox::Retry, A::Retry, "&Opakovat"},
                {QMessageBox::Ignore, A::Ignore, "&Ignorovat"}};
    }
    return {ok};
}

} // namespace

Prompts::Answer QtPrompts::message(const Message& m)
{
    QMessageBox box(qtIcon(m.icon), m.title.isEmpty() ? kDefaultTitle : m.title, m.text,
                    QMessageBox::NoButton, m_parent);
    const QList<ButtonSpec> specs = buttonsOf(m.buttons);
    for (int i = 0; i < specs.size(); ++i) {
        // Adding a standard button keeps its role and lets standardButton() map a click back to
        // it; only the caption is replaced.
        QPushButton* b = box.addButton(specs[i].button);
        b->setText(QString::fromUtf8(specs[i].caption));
        // A defaultButton outside 0..size-1 matches no index, so Qt's own choice of default stays.
        if (i == m.defaultButton)
            box.setDefaultButton(b);
    }
    box.exec();
    // The click is matched back to its spec through the standard button; when nothing matches, the
    // fallback below picks the answer.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonSpec& s : specs)
        if (s.button == clicked)
            return s.answer;
    // Closed with Escape or the window's close box.
    return m.buttons == Buttons::Ok ? Answer::Ok
           : m.buttons == Buttons::YesNo ? Answer::No
                                         : Answer::Cancel;
}

std::optional<QString> QtPrompts::input(const QString& prompt, const QString& title,
                                        const QString& initial)
{
    bool ok = false;
    // ok is false only when the dialog is cancelled, which yields nullopt. An accepted empty text
    // comes back as an empty string, so callers can tell the two apart.
    const QString text = QInputDialog::getText(m_parent, title.isEmpty() ? kDefaultTitle : title,
                                               prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<Prompts::FileAnswer> QtPrompts::runFileDialog(const FileDialog& d, bool save)
{
    QFileDialog dialog(m_parent, d.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts names that do not exist yet; opening requires an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = qtFilters(d.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // d.filterIndex is 1-based and is clamped into range: 0 selects the first filter, and 5
        // with three filters selects the third.
        const int index = qBound(1, d.filterIndex, int(filters.size()));
        dialog.selectNameFilter(filters[index - 1]);
    }
    if (!d.directory.isEmpty())
        dialog.setDirectory(d.directory);
    if (!d.fileName.isEmpty())
        dialog.selectFile(d.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileAnswer answer;
    answer.path = dialog.selectedFiles().constFirst();
    // Converted back to 1-based. With no filters, or a selected filter that is not in the list,
    // indexOf gives -1 and filterIndex becomes 0.
    answer.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return answer;
}

std::optional<Prompts::FileAnswer> QtPrompts::openFile(const FileDialog& d)
{
    return runFileDialog(d, false);
}

std::optional<Prompts::FileAnswer> QtPrompts::saveFile(const FileDialog& d)
{
    return runFileDialog(d, true);
}

std::optional<QColor> QtPrompts::color(const QColor& initial)
{
    // getColor returns an invalid colour when the dialog is cancelled, which is reported as
    // nullopt.
    const QColor c = QColorDialog::getColor(initial, m_parent);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

bool QtPrompts::launchUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace velvane
