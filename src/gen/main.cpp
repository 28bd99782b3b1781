// velvane-gen: runs one toolbar button or menu item of the program without a
// window and prints what the program would do as one line of JSON.
//
//   velvane-gen toolbar <0-11> <key> [options]
//   velvane-gen menu <objectName> [options]
//   velvane-gen dialog <objectName> [STEP...] [options]
//   velvane-gen palette <1-3> <X> <Y> [--as 0-3] [options]
//   velvane-gen tag <FILE> <ROW> [options]
//   velvane-gen script <FILE> [options]
//   velvane-gen design <FILE> [EDIT...]
//
// Exit status: 0 done, 2 usage error (message on stderr), 3 the program
// refuses (its message as JSON on stdout), 1 the environment failed.

#include "core/app/settings_store.h"
#include "core/commands/html_catalogue.h"
#include "core/commands/request.h"
#include "core/dialogs/dialog_json.h"
#include "core/dialogs/image_dialogs.h"
#include "core/dialogs/text_dialogs.h"
#include "core/dialogs/dialog_model.h"
#include "core/editor/insertion.h"
#include "gen/tool_steps.h"
#include "gen/panel_commands.h"
#include "gen/design_command.h"

#include <QColor>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSize>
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
    // --file answers, in order; shared so that the dialogs can take them.
    std::shared_ptr<gen::FileAnswers> files = std::make_shared<gen::FileAnswers>();
    QList<Setting> settings;
    QDateTime now = QDateTime::currentDateTime();
    QLocale locale = QLocale(QLocale::Czech, QLocale::CzechRepublic);
    std::optional<QSize> picture;
    QStringList fonts;
    QList<QPair<QString, QString>> presets;
    bool cancel = false;
    QString insertAs; // palette: "Vložit jako:" form
};

// What a subcommand prints on stdout and the exit status.
struct Answer {
    QString json;
    int exitCode = ExitOk;
};

Answer answerFor(const Request& r)
{
    return {toJson(r), std::holds_alternative<request::Refusal>(r) ? ExitRefusal : ExitOk};
}

// A subcommand takes its words (at least minWords, at most maxWords, -1 for
// any number) and turns them, with the context the options built, into one
// answer. New subcommands go into the table.
struct Subcommand {
    const char* name;
    const char* arguments;
    int minWords;
    int maxWords;
    bool takesDialogOptions; // --preset, --cancel
    Answer (*run)(const QStringList& args, const Options& o, BuildContext& ctx);
};

Answer runToolbar(const QStringList& args, const Options&, BuildContext& ctx)
{
    bool ok = false;
    const int toolbar = args[0].toInt(&ok);
    if (!ok || toolbar < 0 || toolbar >= HtmlToolbarCount)
        throw UsageError{u"toolbar index must be 0 to 11, not \"%1\""_s.arg(args[0])};
    if (!findToolbarButton(toolbar, args[1]))
        throw UsageError{u"ToolbarHTML(%1) has no button \"%2\""_s.arg(toolbar).arg(args[1])};
    return answerFor(runToolbarButton(toolbar, args[1], ctx));
}

Answer runMenu(const QStringList& args, const Options&, BuildContext& ctx)
{
    if (!findMenuItem(args[0]))
        throw UsageError{u"no menu item \"%1\" in the Paste and Format menus"_s.arg(args[0])};
    return answerFor(runMenuItem(args[0], ctx));
}

// "NAME=N" with a whole number N (-1 allowed where a row may be unselected).
std::pair<QString, int> nameAndNumber(const QString& step, const QString& text)
{
    const qsizetype eq = text.indexOf(u'=');
    bool ok = false;
    const int number = eq > 0 ? text.mid(eq + 1).toInt(&ok) : 0;
    if (!ok)
        throw UsageError{u"step \"%1\": NAME=NUMBER expected after the colon"_s.arg(step)};
    return {text.left(eq), number};
}

void checkControl(const DialogModel& model, const QString& step, const QString& control)
{
    if (!model.hasField(control))
        throw UsageError{u"step \"%1\": %2 has no control \"%3\""_s.arg(step, model.name(), control)};
    if (!model.isEnabled(control))
        throw UsageError{u"step \"%1\": %2 is disabled"_s.arg(step, control)};
}

// CONTROL=VALUE as the user would set it. Values are checked against the
// kind of control, so that a script cannot put into a field what its widget
// could never hold.
void setControl(DialogModel& model, const QString& step)
{
    const qsizetype eq = step.indexOf(u'=');
    if (eq <= 0)
        throw UsageError{
            u"step \"%1\" is none of CONTROL=VALUE, press:NAME, press:TABS=N, select:LIST=ROW"_s.arg(step)};
    const QString control = step.left(eq);
    QString value = step.mid(eq + 1);
    checkControl(model, step, control);
    const DialogModel::Field& f = *model.fieldInfo(control);
    using Kind = DialogModel::Kind;
    switch (f.kind) {
    case Kind::Check:
    case Kind::Option:
        if (value != u"0"_s && value != u"1"_s)
            throw UsageError{u"step \"%1\": %2 takes 1 or 0"_s.arg(step, control)};
        break;
    case Kind::FixedList:
    case Kind::ListBox: {
        if (value.isEmpty())
            break;
        bool ok = false;
        const int index = value.toInt(&ok);
        // A list the dialog fills elsewhere may show no items in the record.
        if (!ok || index < 0 || (!f.items.isEmpty() && index >= f.items.size()))
            throw UsageError{u"step \"%1\": %2 takes the index of an item from 0 to %3"_s.arg(
                step, control, QString::number(f.items.size() - 1))};
        value = QString::number(index);
        break;
    }
    case Kind::Tabs: {
        bool ok = false;
        const int tab = value.toInt(&ok);
        if (!ok || !model.chooseTab(control, tab))
            throw UsageError{u"step \"%1\": %2 has no tab %3"_s.arg(step, control, value)};
        return;
    }
    case Kind::Button:
        throw UsageError{u"step \"%1\": %2 is a button (press:%2)"_s.arg(step, control)};
    case Kind::Label:
        throw UsageError{u"step \"%1\": %2 is a label"_s.arg(step, control)};
    default:
        break;
    }
    model.setField(control, value);
}

void runStep(DialogModel& model, const QString& step)
{
    if (step.startsWith(u"press:"_s)) {
        const QString target = step.mid(6);
        if (target.contains(u'=')) {
            const auto [tabs, tab] = nameAndNumber(step, target);
            checkControl(model, step, tabs);
            if (model.fieldInfo(tabs)->kind != DialogModel::Kind::Tabs)
                throw UsageError{u"step \"%1\": %2 is not a tab strip"_s.arg(step, tabs)};
            if (!model.chooseTab(tabs, tab))
                throw UsageError{u"step \"%1\": %2 has no tab %3"_s.arg(step, tabs).arg(tab)};
            return;
        }
        // Cells and other pressable parts need not be fields of the record.
        if (model.hasField(target))
            checkControl(model, step, target);
        if (!model.press(target)) {
            if (model.hasField(target))
                throw UsageError{u"step \"%1\": %2 cannot be pressed"_s.arg(step, target)};
            throw UsageError{u"step \"%1\": %2 has no control \"%3\""_s.arg(step, model.name(), target)};
        }
        return;
    }
    if (step.startsWith(u"select:"_s)) {
        const auto [list, row] = nameAndNumber(step, step.mid(7));
        checkControl(model, step, list);
        if (!model.selectRow(list, row))
            throw UsageError{u"step \"%1\": %2 has no row %3"_s.arg(step, list).arg(row)};
        return;
    }
    setControl(model, step);
}

// Opens the dialog with the caller's presets, runs the steps in order and
// presses OK (or Cancel).
Answer runDialog(const QStringList& args, const Options& o, BuildContext& ctx)
{
    const DialogRegistry& registry = DialogRegistry::instance();
    std::unique_ptr<DialogModel> model = registry.create(args[0], ctx);
    if (!model)
        throw UsageError{u"no dialog \"%1\" (there are: %2)"_s.arg(args[0], registry.names().join(u", "_s))};
    // Dialogs that ask the Open dialog themselves get the path as given.
    const auto openFile = [files = o.files](const QString&) { return files->next(); };
    if (auto* image = dynamic_cast<ImageDialog*>(model.get()))
        image->setOpenFile(openFile);
    else if (auto* text = dynamic_cast<TextFromFileDialog*>(model.get()))
        text->setOpenFile(openFile);
    for (const auto& [name, value] : o.presets)
        model->setPreset(name, value);
    model->load();
    gen::ToolPrompts toolPrompts(*o.files);
    gen::prepareToolDialog(*model, toolPrompts);
    for (const QString& step : args.mid(1)) {
        const gen::ToolStep tool = gen::runToolStep(*model, step, toolPrompts);
        if (!tool.error.isEmpty())
            throw UsageError{tool.error};
        if (!tool.handled)
            runStep(*model, step);
    }
    if (o.cancel) {
        // Cancel writes nothing itself; what the dialog stored before stays.
        DialogOutcome cancelled;
        cancelled.request = request::Nothing{};
        cancelled.settings = model->settingWrites();
        return {toJson(cancelled), ExitOk};
    }
    const DialogOutcome outcome = model->ok();
    return {gen::toolAnswerJson(*model, outcome),
            std::holds_alternative<request::Refusal>(outcome.request) ? ExitRefusal : ExitOk};
}

// A design view showing an empty page, for dialogs that read its body.
class BlankDesignDocument : public DesignDocumentAccess {
public:
    QString bodyAttribute(const QString&) override { return {}; }
    QString bodyStyle(const QString&) override { return u""_s; }
    QString documentProperty(const QString&) override { return u""_s; }
};

// The side panel's subcommands answer like the others.
Answer fromPanel(const gen::PanelAnswer& a)
{
    if (!a.usageError.isEmpty())
        throw UsageError{a.usageError};
    if (!a.failure.isEmpty())
        throw Failure{a.failure};
    return {a.json, a.exitCode};
}

const Subcommand Subcommands[] = {
    {"toolbar", "<0-11> <key>", 2, 2, false, runToolbar},
    {"menu", "<objectName>", 1, 1, false, runMenu},
    {"dialog", "<objectName> [STEP...]", 1, -1, true, runDialog},
    {"palette", "<1-3> <X> <Y> [--as 0-3]", 3, 3, false,
     [](const QStringList& a, const Options& o, BuildContext& c) { return fromPanel(gen::runPalette(a, o.insertAs, c)); }},
    {"tag", "<FILE> <ROW>", 2, 2, false,
     [](const QStringList& a, const Options&, BuildContext& c) { return fromPanel(gen::runTag(a, c)); }},
    {"script", "<FILE>", 1, 1, false,
     [](const QStringList& a, const Options&, BuildContext& c) { return fromPanel(gen::runScript(a, c)); }},
    {"design", "<FILE> [EDIT...]", 1, -1, false,
     [](const QStringList& a, const Options&, BuildContext&) {
         const gen::DesignOutcome r = gen::runDesign(a);
         if (!r.usageError.isEmpty())
             throw UsageError{r.usageError};
         if (!r.failure.isEmpty())
             throw Failure{r.failure};
         return Answer{r.json, ExitOk};
     }},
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
         "  --file PATH                       what the Open dialog returns (absent or empty: cancelled);\n"
         "                                    repeated: the answers in order, the last for the rest\n"
         "  --setting Section/Key=Value       a stored setting (repeatable)\n"
         "  --now YYYY-MM-DDTHH:MM:SS         the clock (default: now)\n"
         "  --locale NAME                     date and number formats (default cs_CZ)\n"
         "  --picture WxH                     the size of any picture a dialog reads (absent: unreadable)\n"
         "  --font NAME                       a screen font (repeatable; absent: none)\n"
         "  --as 0-3                          palette: insert as barvu, barvu písma, barvu pozadí písma,\n"
         "                                    pozadí DIVu (default 0)\n"
         "Dialog options and steps:\n"
         "  --preset NAME=VALUE               a caller's preset before the dialog loads (repeatable)\n"
         "  --cancel                          press Cancel instead of OK\n"
         "  CONTROL=VALUE                     set a field: text as typed, a check box or option 1 or 0,\n"
         "                                    a fixed list the item's index from 0; tColor(1)=#FFFFFF\n"
         "  press:NAME                        press a button, option, cell or browse icon\n"
         "  press:TABS=N                      choose tab N (from 1) of a tab strip\n"
         "  select:LIST=ROW                   select a row (from 0) of a list\n"_s;
    u += gen::toolStepsUsage();
    u += gen::designEditsUsage();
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

QSize parsePicture(const QString& text)
{
    static const QRegularExpression form(u"^(\\d{1,5})x(\\d{1,5})$"_s);
    const QRegularExpressionMatch m = form.match(text);
    const QSize size = m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
    if (size.isEmpty())
        throw UsageError{u"--picture wants WIDTHxHEIGHT in pixels such as 640x480, not \"%1\""_s.arg(text)};
    return size;
}

QPair<QString, QString> parsePreset(const QString& text)
{
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0)
        throw UsageError{u"--preset wants NAME=VALUE, not \"%1\""_s.arg(text)};
    return {text.left(eq), text.mid(eq + 1)};
}

QString parseColor(const QString& text)
{
    const QColor c(text);
    if (!c.isValid())
        throw UsageError{u"--color wants a colour such as #FF0A00, not \"%1\""_s.arg(text)};
    return pColorToHex(c.red(), c.green(), c.blue());
}

// The options velvane-gen knows; all but --cancel take a value, given as
// "--name value" or "--name=value".
QList<QCommandLineOption> knownOptions()
{
    QList<QCommandLineOption> options;
    for (const char* name : {"view", "selection", "color", "file", "setting", "now", "locale", "picture", "font",
                             "preset", "as"})
        options << QCommandLineOption(QString::fromLatin1(name), QString(), u"value"_s);
    options << QCommandLineOption(u"cancel"_s);
    return options;
}

// Words the tool reads as words but QCommandLineParser would read as options
// ("-1", "-") are handed to the parser as stand-ins and given back after.
class DashWords {
public:
    explicit DashWords(const QStringList& args)
    {
        for (const QString& arg : args) {
            const bool dashWord = arg.startsWith(u'-') && !arg.startsWith(u"--"_s);
            if (dashWord || arg.startsWith(Mark)) {
                m_words << Mark + QString::number(m_originals.size());
                m_originals << arg;
            } else {
                m_words << arg;
            }
        }
    }
    // What the parser is given, without the program's name.
    const QStringList& words() const { return m_words; }
    QString original(const QString& word) const
    {
        if (!word.startsWith(Mark))
            return word;
        return m_originals.value(word.mid(1).toInt());
    }

private:
    static constexpr QChar Mark = QChar(u'\uE000'); // a private-use character
    QStringList m_words;
    QStringList m_originals;
};

bool parseWords(QCommandLineParser& parser, const QStringList& words)
{
    return parser.parse(QStringList{u"velvane-gen"_s} + words);
}

// The options the parser found, checked and stored in command-line order (so
// that the first bad value is the one reported and --file answers keep their
// order), and the words that are not options.
Options readOptions(const QCommandLineParser& parser, const DashWords& dash)
{
    Options o;
    for (const QString& word : parser.positionalArguments())
        o.positional << dash.original(word);
    QHash<QString, qsizetype> seen;
    for (const QString& name : parser.optionNames()) {
        if (name == u"cancel"_s) {
            o.cancel = true;
            continue;
        }
        const QString value = dash.original(parser.values(name).value(seen[name]++));
        if (name == u"view"_s)
            o.view = viewNumber(value);
        else if (name == u"selection"_s)
            o.selection = value;
        else if (name == u"color"_s)
            o.color = parseColor(value);
        else if (name == u"file"_s)
            o.files->add(value);
        else if (name == u"setting"_s)
            o.settings << parseSetting(value);
        else if (name == u"now"_s)
            o.now = parseNow(value);
        else if (name == u"picture"_s)
            o.picture = parsePicture(value);
        else if (name == u"font"_s)
            o.fonts << value;
        else if (name == u"preset"_s)
            o.presets << parsePreset(value);
        else if (name == u"as"_s)
            o.insertAs = value;
        else
            o.locale = parseLocale(value);
    }
    return o;
}

// Options and words, in any order; "--" ends the options.
Options parseOptions(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(knownOptions());
    const DashWords dash(args);
    const QStringList& words = dash.words();
    if (parseWords(parser, words))
        return readOptions(parser, dash);

    // The parser names every problem of the line at once; the tool reports
    // the first one on the line. Find the first word that makes a prefix of
    // the line fail (an option without its value counts only at the end).
    for (qsizetype k = 1; k <= words.size(); ++k) {
        if (parseWords(parser, words.first(k)))
            continue;
        const QString& word = words[k - 1];
        const QStringList unknown = parser.unknownOptionNames();
        const bool wantsValue = unknown.isEmpty() && !word.contains(u'=');
        if (wantsValue && k < words.size())
            continue;
        UsageError problem;
        if (!unknown.isEmpty())
            problem.message = u"unknown option \"--%1\""_s.arg(unknown.last());
        else if (wantsValue)
            problem.message = u"%1 needs a value"_s.arg(word);
        else
            problem.message = u"--cancel takes no value"_s; // the one option without a value
        // A bad value before the problem comes first.
        parseWords(parser, words.first(k - 1));
        readOptions(parser, dash);
        throw problem;
    }
    throw UsageError{parser.errorText()}; // not reached: the whole line failed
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
    if (words.size() < command->minWords || (command->maxWords >= 0 && words.size() > command->maxWords))
        throw UsageError{u"usage: velvane-gen %1 %2"_s.arg(QString::fromLatin1(command->name),
                                                          QString::fromLatin1(command->arguments))};
    if (!command->takesDialogOptions && (o.cancel || !o.presets.isEmpty()))
        throw UsageError{u"--preset and --cancel belong to velvane-gen dialog"_s};
    if (!o.insertAs.isEmpty() && o.positional[0] != u"palette"_s)
        throw UsageError{u"--as belongs to velvane-gen palette"_s};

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
        const auto file = o.files->next();
        if (!file)
            return std::nullopt;
        const QString style = store ? store->Read(u"Data"_s, u"PastePathStyle"_s) : QString();
        return pathForStyle(style, *file);
    };
    ctx.pictureSize = [&o](const QString&) { return o.picture; };
    ctx.fontNames = [&o]() { return o.fonts; };
    BlankDesignDocument blank;
    if (o.view == 2)
        ctx.designDocument = &blank;

    const Answer answer = command->run(words, o, ctx);
    print(stdout, answer.json + u'\n');
    return answer.exitCode;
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
