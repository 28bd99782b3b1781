#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace velvane {

// The one seam between the program and the person using it: every message box,
// input box and file or colour dialog goes through here, so that tests can
// answer them and check what was asked.
class Prompts {
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
    enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

    struct Message {
        QString text;
        QString title;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        // 0 = first button is the default, 1 = second, 2 = third.
        int defaultButton = 0;
    };

    struct FileDialog {
        QString title;
        // Windows-style filter: "Description|*.htm;*.html|All|*.*"
        QString filter;
        int filterIndex = 1; // one-based, as the filter string counts
        QString directory;
        QString fileName;
    };

    struct FileAnswer {
        QString path;
        int filterIndex = 1;
    };

    virtual ~Prompts() = default;

    virtual Answer message(const Message& m) = 0;
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& initial) = 0;
    virtual std::optional<FileAnswer> openFile(const FileDialog& d) = 0;
    virtual std::optional<FileAnswer> saveFile(const FileDialog& d) = 0;
    virtual std::optional<QColor> color(const QColor& initial) = 0;
    // Hands a file or web address to the desktop (the user's browser). When
    // nothing takes it, says so with the path or address, so that the user
    // can open it by hand; false then.
    bool openUrl(const QUrl& url);

    // Converts "Desc|*.a;*.b|Desc2|*.c" into Qt's "Desc (*.a *.b);;Desc2 (*.c)".
    static QStringList qtFilters(const QString& windowsFilter);

protected:
    // Starts the desktop's handler for the address; false when none starts.
    virtual bool launchUrl(const QUrl& url) = 0;
};

// Answers prompts from a script; used by tests and by the command-line tools.
class ScriptedPrompts : public Prompts {
public:
    struct Asked {
        enum Kind { MessageBox, InputBox, OpenFile, SaveFile, Color, Url } kind;
        Message message;
        FileDialog file;
        QString text; // input prompt, URL
    };

    QList<Answer> answers;                    // for message boxes, in order
    QList<std::optional<QString>> inputs;     // for input boxes
    QList<std::optional<FileAnswer>> files;   // for open and save dialogs
    QList<std::optional<QColor>> colors;      // for colour dialogs
    QList<bool> launches;                     // whether each address opens (yes when empty)
    QList<Asked> asked;                       // everything that was asked, in order

    Answer message(const Message& m) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& initial) override;
    std::optional<FileAnswer> openFile(const FileDialog& d) override;
    std::optional<FileAnswer> saveFile(const FileDialog& d) override;
    std::optional<QColor> color(const QColor& initial) override;

    QStringList messageTexts() const;

protected:
    bool launchUrl(const QUrl& url) override;
};

} // namespace velvane
