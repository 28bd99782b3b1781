// velvane-gen: runs one toolbar button or menu item of the program without a
// window and prints what the program would do as one line of JSON.
//
//   velvane-gen toolbar <0-11> <key> [options]
//   velvane-gen menu <objectName> [options]
//
// Exit status: 0 done, 2 usage error (message on stderr), 3 the program
// refuses (its message as JSON on stdout), 1 the environment failed.

#include "core/app/settings_store.h"
#include "core/commands/html_catalogue.h"
#include "core/commands/request.h"
#include "core/editor/insertion.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <optional>

using namespace velvane;
using namespace Qt::StringLiterals;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
constexpr int ExitRefusal = 3;

struct UsageError {
    QString message;
};

struct Failure {
    QString message;
};

struct Setting {
    QString section;
    QString key;
    QString value;
};

struct Options {
    QStringList positional;
    int view = 1;
    QString selection;
    std::optional<QString> color;
    std::optional<QString> file;
    QList<Setting> settings;
    QDateTime now = QDateTime::currentDateTime();
    QLocale locale = QLocale(QLocale::Czech, QLocale::CzechRepublic);
};

// A subcommand takes a fixed number of words and turns them, with the context
// the options built, into one request. New subcommands go into the table.
struct Subcommand {
    const char* name;
    const char* arguments;
    int argumentCount;
    Request (*run)(const QStringList& args, BuildContext& ctx);
};

Request runToolbar(const QStringList& args, BuildContext& ctx)
{
    bool ok = false;
    const int toolbar = args[0].toInt(&ok);
    if (!ok || toolbar < 0 || toolbar >= HtmlToolbarCount)
        throw UsageError{u"toolbar index must be 0 to 11, not \"%1\""_s.arg(args[0])};
    if (!findToolbarButton(toolbar, args[1]))
        throw UsageError{u"ToolbarHTML(%1) has no button \"%2\""_s.arg(toolbar).arg(args[1])};
    return runToolbarButton(toolbar, args[1], ctx);
}

Request runMenu(const QStringList& args, BuildContext& ctx)
{
    if (!findMenuItem(args[0]))
        throw UsageError{u"no menu item \"%1\" in the Paste and Format menus"_s.arg(args[0])};
    return runMenuItem(args[0], ctx);
}

const Subcommand Subcommands[] = {
    {"toolbar", "<0-11> <key>", 2, runToolbar},
    {"menu", "<objectName>", 1, runMenu},
};

QString usage()
{
    QString u = u"Usage:\n"_s;
    for (const Subcommand& s : Subcommands)
        u += u"  velvane-gen %1 %2 [options]\n"_s.arg(QString::fromLatin1(s.name), QString::fromLatin1(s.arguments));
    u += u"Options:\n"
         "  --view code|design|preview|none   the active view (default code)\n"
         "  --selection TEXT                  the selected text\n"
         "  --color TEXT                      what the colour dialog returns (absent: cancelled)\n"
         "  --file PATH                       what the Open dialog returns (absent: cancelled)\n"
         "  --setting Section/Key=Value       a stored setting (repeatable)\n"
         "  --now YYYY-MM-DDTHH:MM:SS         the clock (default: now)\n"
         "  --locale NAME                     date and number formats (default cs_CZ)\n"_s;
    return u;
}

int viewNumber(const QString& name)
{
    if (name == u"code"_s)
        return 1;
    if (name == u"design"_s)
        return 2;
    if (name == u"preview"_s)
        return 3;
    if (name == u"none"_s)
        return 5;
    throw UsageError{u"--view must be code, design, preview or none, not \"%1\""_s.arg(name)};
}

Setting parseSetting(const QString& text)
{
    const qsizetype slash = text.indexOf(u'/');
    const qsizetype equals = text.indexOf(u'=', slash + 1);
    if (slash <= 0 || equals <= slash + 1)
        throw UsageError{u"--setting wants Section/Key=Value, not \"%1\""_s.arg(text)};
    return {text.left(slash), text.mid(slash + 1, equals - slash - 1), text.mid(equals + 1)};
}

QDateTime parseNow(const QString& text)
{
    static const QRegularExpression form(u"^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}$"_s);
    const QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    if (!form.match(text).hasMatch() || !t.isValid())
        throw UsageError{u"--now wants YYYY-MM-DDTHH:MM:SS, not \"%1\""_s.arg(text)};
    return t;
}

QLocale parseLocale(const QString& name)
{
    const QLocale locale(name);
    if (locale == QLocale::c() && name != u"C"_s && name != u"POSIX"_s)
        throw UsageError{u"unknown locale \"%1\""_s.arg(name)};
    return locale;
}

QString parseColor(const QString& text)
{
    const QColor c(text);
    if (!c.isValid())
        throw UsageError{u"--color wants a colour such as #FF0A00, not \"%1\""_s.arg(text)};
    return pColorToHex(c.red(), c.green(), c.blue());
}

Options parseOptions(const QStringList& args)
{
    Options o;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (optionsEnded || !arg.startsWith(u"--"_s)) {
            o.positional << arg;
            continue;
        }
        if (arg == u"--"_s) {
            optionsEnded = true;
            continue;
        }
        QString name = arg;
        std::optional<QString> value;
        if (const qsizetype eq = arg.indexOf(u'='); eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
        }
        static const QStringList known{u"--view"_s, u"--selection"_s, u"--color"_s, u"--file"_s,
                                       u"--setting"_s, u"--now"_s, u"--locale"_s};
        if (!known.contains(name))
            throw UsageError{u"unknown option \"%1\""_s.arg(name)};
        if (!value) {
            if (i + 1 >= args.size())
                throw UsageError{u"%1 needs a value"_s.arg(name)};
            value = args[++i];
        }
        if (name == u"--view"_s)
            o.view = viewNumber(*value);
        else if (name == u"--selection"_s)
            o.selection = *value;
        else if (name == u"--color"_s)
            o.color = parseColor(*value);
        else if (name == u"--file"_s)
            o.file = *value;
        else if (name == u"--setting"_s)
            o.settings << parseSetting(*value);
        else if (name == u"--now"_s)
            o.now = parseNow(*value);
        else
            o.locale = parseLocale(*value);
    }
    return o;
}

void print(FILE* stream, const QString& text)
{
    std::fputs(text.toUtf8().constData(), stream);
}

int run(const QStringList& args)
{
    if (args.isEmpty() || args[0] == u"--help"_s || args[0] == u"-h"_s) {
        print(args.isEmpty() ? stderr : stdout, usage());
        return args.isEmpty() ? ExitUsage : ExitOk;
    }
    const Options o = parseOptions(args);
    if (o.positional.isEmpty())
        throw UsageError{u"no subcommand"_s};

    const Subcommand* command = nullptr;
    for (const Subcommand& s : Subcommands) {
        if (o.positional[0] == QLatin1String(s.name))
            command = &s;
    }
    if (!command)
        throw UsageError{u"unknown subcommand \"%1\""_s.arg(o.positional[0])};
    const QStringList words = o.positional.mid(1);
    if (words.size() != command->argumentCount)
        throw UsageError{u"usage: velvane-gen %1 %2"_s.arg(QString::fromLatin1(command->name),
                                                          QString::fromLatin1(command->arguments))};

    // Settings live in a throw-away store, so the user's own are never read.
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    if (!o.settings.isEmpty()) {
        if (!dir.isValid())
            throw Failure{u"cannot create a temporary folder: %1"_s.arg(dir.errorString())};
        store = std::make_unique<SettingsStore>(dir.filePath(u"velvane.conf"_s));
        SettingsStore::Batch batch(*store);
        for (const Setting& s : o.settings) {
            if (!store->Write(s.section, s.key, s.value))
                throw Failure{u"cannot store the setting %1/%2"_s.arg(s.section, s.key)};
        }
    }

    BuildContext ctx;
    ctx.view = o.view;
    ctx.selection = o.selection;
    ctx.settings = store.get();
    ctx.now = o.now;
    ctx.locale = o.locale;
    ctx.pickColor = [&o]() { return o.color; };
    ctx.browseFile = [&o, &store](const QString&) -> std::optional<QString> {
        if (!o.file || o.file->isEmpty())
            return std::nullopt;
        const QString style = store ? store->Read(u"Data"_s, u"PastePathStyle"_s) : QString();
        return pathForStyle(style, *o.file);
    };

    const Request r = command->run(words, ctx);
    print(stdout, toJson(r) + u'\n');
    return std::holds_alternative<request::Refusal>(r) ? ExitRefusal : ExitOk;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    try {
        return run(args);
    } catch (const UsageError& e) {
        print(stderr, u"velvane-gen: "_s + e.message + u"\n(velvane-gen --help lists the options)\n"_s);
        return ExitUsage;
    } catch (const Failure& e) {
        print(stderr, u"velvane-gen: "_s + e.message + u'\n');
        return ExitFailure;
    }
}
