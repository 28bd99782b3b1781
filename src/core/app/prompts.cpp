#include "core/app/prompts.h"

#include <QDir>

namespace velvane {

bool Prompts::openUrl(const QUrl& url)
{
    if (launchUrl(url))
        return true;
    Message m;
    // A local file is shown as a native path the user can copy; any other address is shown whole.
    m.text = QStringLiteral("Nepodařilo se spustit webový prohlížeč. Otevřete prosím ručně:\r\n\r\n%1")
                 .arg(url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString());
    m.icon = Icon::Warning;
    message(m);
    return false;
}

QStringList Prompts::qtFilters(const QString& windowsFilter)
{
    QStringList result;
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    // Parts come in description/pattern pairs, and a trailing description without patterns is
    // dropped. For example, "HTML|*.htm;*.html|All|*.*" gives "HTML (*.htm *.html)" and "All
    // (*.*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return result;
}

namespace {
// An unscripted box is answered the way closing it would: Cancel where there is
// one, else the only button.
Prompts::Answer closedAnswer(Prompts::Buttons b)
{
    switch (b) {
    case Prompts::Buttons::Ok: return Prompts::Answer::Ok;
    case Prompts::Buttons::YesNo: return Prompts::Answer::No;
    case Prompts::Buttons::AbortRetryIgnore: return Prompts::Answer::Abort;
    // OkCancel, YesNoCancel and RetryCancel all land here.
    default: return Prompts::Answer::Cancel;
    }
}

template <typename T> T takeFirstOr(QList<T>& list, T fallback)
{
    // takeFirst consumes the answer, so each scripted answer is used once.
    return list.isEmpty() ? fallback : list.takeFirst();
}
} // namespace

Prompts::Answer ScriptedPrompts::message(const Message& m)
{
    asked.append({Asked::MessageBox, m, {}, m.text});
    return takeFirstOr(answers, closedAnswer(m.buttons));
}

std::optional<QString> ScriptedPrompts::input(const QString& prompt, const QString& title,
                                              const QString& initial)
{
    Message m;
    m.title = title;
    // For an input box, the initial value goes into the message text and the prompt into the text
    // field.
    m.text = initial;
    asked.append({Asked::InputBox, m, {}, prompt});
    return takeFirstOr(inputs, std::optional<QString>());
}

std::optional<Prompts::FileAnswer> ScriptedPrompts::openFile(const FileDialog& d)
{
    asked.append({Asked::OpenFile, {}, d, {}});
    return takeFirstOr(files, std::optional<FileAnswer>());
}

std::optional<Prompts::FileAnswer> ScriptedPrompts::saveFile(const FileDialog& d)
{
    asked.append({Asked::SaveFile, {}, d, {}});
    return takeFirstOr(files, std::optional<FileAnswer>());
}

std::optional<QColor> ScriptedPrompts::color(const QColor& initial)
{
    Message m;
    // The colour is recorded by its name, such as "#rrggbb", so that a test can compare strings.
    m.text = initial.name();
    asked.append({Asked::Color, m, {}, {}});
    return takeFirstOr(colors, std::optional<QColor>());
}

bool ScriptedPrompts::launchUrl(const QUrl& url)
{
    asked.append({Asked::Url, {}, {}, url.toString()});
    // An empty launches list means the address opens, so openUrl shows no warning.
    return takeFirstOr(launches, true);
}

QStringList ScriptedPrompts::messageTexts() const
{
    QStringList texts;
    for (const Asked& a : asked)
        if (a.kind == Asked::MessageBox)
            texts << a.message.text;
    return texts;
}

} // namespace velvane
