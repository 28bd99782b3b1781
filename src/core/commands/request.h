#pragma once

#include "core/app/prompts.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QSize>
#include <QStringList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace velvane {

class SettingsStore;
class DesignDocumentAccess;

// What a command, toolbar button or dialog asks the program to do. Text
// builders return one of these; the windows carry it out.
namespace request {

// Inserted at the caret or over the selection (pInsertSnippet).
struct Snippet {
    QString start;
    QString middle;
    QString end;
    bool caretInside = false;
    bool caretInsideIfEmpty = false;
    friend bool operator==(const Snippet&, const Snippet&) = default;
};

// Put right after "<head>", or fallback at the start (pInsertIntoHead).
struct Head {
    QString text;
    QString fallback;
    friend bool operator==(const Head&, const Head&) = default;
};

// A new document window (pNewDocument).
struct NewDocument {
    QString text;
    QString kind;
    friend bool operator==(const NewDocument&, const NewDocument&) = default;
};

// A dialog to open, with values set on its controls first.
struct Dialog {
    QString name;
    QList<QPair<QString, QString>> presets;
    friend bool operator==(const Dialog&, const Dialog&) = default;
};

// A command of the design view (ExecCommand number).
struct Design {
    int command = 0;
    friend bool operator==(const Design&, const Design&) = default;
};

// A submenu popped up (by its objectName).
struct Popup {
    QString menu;
    friend bool operator==(const Popup&, const Popup&) = default;
};

// A message instead of an action.
struct Refusal {
    QString message;
    QString title;
    Prompts::Icon icon = Prompts::Icon::Warning;
    friend bool operator==(const Refusal&, const Refusal&) = default;
};

struct Nothing {
    friend bool operator==(const Nothing&, const Nothing&) = default;
};

} // namespace request

using Request = std::variant<request::Nothing, request::Snippet, request::Head, request::NewDocument,
                             request::Dialog, request::Design, request::Popup, request::Refusal>;

// What a text builder may ask of its surroundings. Windows fill it from the
// active document and the dialogs; velvane-gen from its command line.
struct BuildContext {
    int view = 5;                 // 1 code, 2 design, 3 preview, 5 no document
    QString selection;            // GetSelectedText()
    SettingsStore* settings = nullptr;
    QDateTime now;
    QLocale locale = QLocale(QLocale::Czech, QLocale::CzechRepublic);
    // The colour dialog: "#RRGGBB", or nothing when cancelled.
    std::function<std::optional<QString>()> pickColor;
    // The Open dialog for a filter: the path as pBrowseFile returns it, or
    // nothing when cancelled.
    std::function<std::optional<QString>(const QString& filter)> browseFile;
    // The design view's document, for dialogs that read it; null elsewhere.
    DesignDocumentAccess* designDocument = nullptr;
    // The size in pixels of a picture file, nothing when it cannot be read.
    std::function<std::optional<QSize>(const QString& path)> pictureSize;
    // The names of the screen's fonts.
    std::function<QStringList()> fontNames;
};

// One line of JSON describing the request (velvane-gen's output).
QString toJson(const Request& r);

} // namespace velvane
