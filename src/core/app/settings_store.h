#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

namespace velvane {

namespace settings_detail {
// Where names sit in a list, found ignoring case without copies of the names:
// open addressing over (hash, position) pairs, position -1 when empty.
struct IndexSlot {
    quint32 hash;
    qint32 position;
};
} // namespace settings_detail

// Per-user store of text values by section and key, kept in one file.
// Sections and keys are case-preserving and looked up ignoring case; within a
// section keys keep the order in which they were first written. Each write
// reaches the disk atomically (or at the end of a Batch), and the file is
// private to the user (mode 0600, its folder 0700 when we create it).
// Values, keys and section names may hold any text, line breaks included;
// they come back exactly as written.
//
// Outside a Batch the store always shows what the file holds: a write that
// cannot reach the disk changes nothing and returns false.
class SettingsStore {
public:
    using Entry = QPair<QString, QString>;

    // Opens the store at path. A missing or empty file is an empty store. Of
    // a damaged one every readable entry is kept and only the bad lines are
    // dropped: the original is copied aside unchanged (damagedCopy() names it)
    // and the file is written again without them. An unreadable file (a
    // folder, a pipe), a read-only one or one in a read-only folder is left
    // untouched and the store does not write. problem() tells what happened.
    // Reading takes time in proportion to the file's size and never blocks.
    explicit SettingsStore(QString path);

    QString Read(const QString& section, const QString& key, const QString& defaultValue) const;
    // Reads with the default of the program's key table (settings_keys.h).
    QString Read(const QString& section, const QString& key) const;
    // False, with nothing changed, for an empty section or key, for a store
    // that does not write, and when the file cannot be replaced.
    bool Write(const QString& section, const QString& key, const QString& value);
    QList<Entry> ReadAll(const QString& section) const;

    // Lenient readers: a boolean is any number (0 false) or "True"/"False";
    // a number is decimal text. Blanks around the text are ignored; anything
    // else (a word, an empty text) gives nullopt.
    static std::optional<bool> toBool(const QString& text);
    static std::optional<int> toInt(const QString& text);
    // A decimal number with an optional fraction ("9", "9.75").
    static std::optional<double> toDouble(const QString& text);
    std::optional<bool> ReadBool(const QString& section, const QString& key) const;
    std::optional<int> ReadInt(const QString& section, const QString& key) const;

    const QString& path() const { return m_path; }
    bool isWritable() const { return m_writable; }
    // Where a damaged file was moved, empty when none was.
    const QString& damagedCopy() const { return m_damagedCopy; }
    // Why the file could not be used, or why a save failed, in Czech; empty
    // while nothing has gone wrong.
    const QString& problem() const { return m_problem; }
    // Called with problem() when a save fails, once in the life of the store:
    // later failures only update problem(). What was found while opening is
    // for the caller to show from problem() (a store that cannot write says
    // so there and never tries to save), and it counts as told.
    using ProblemHandler = std::function<void(const QString& problem)>;
    void setProblemHandler(ProblemHandler handler) { m_onProblem = std::move(handler); }

    // Defers writing to disk until the outermost Batch ends; the file is then
    // written once. Should that save fail, the batch's writes are undone.
    class Batch {
    public:
        explicit Batch(SettingsStore& s);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& m_store;
    };

    // File format helpers, public for tests.
    static QString escape(const QString& text, bool isKey);
    static std::optional<QString> unescape(QStringView text);

private:
    using IndexSlot = settings_detail::IndexSlot;
    struct Section {
        QString name;
        QList<Entry> entries;
        QList<IndexSlot> index;
    };
    struct Contents {
        QList<Section> sections;
        QList<IndexSlot> index;
    };
    class Parser;

    void load();
    bool keepAside();
    bool save();
    void tellSaveFailure();
    void beginBatch();
    void endBatch();
    const Section* findSection(const QString& name) const;

    QString m_path;
    Contents m_contents;
    bool m_writable = true;
    bool m_dirty = false;
    bool m_saveFailureTold = false;
    int m_batchDepth = 0;
    Contents m_beforeBatch;
    QString m_damagedCopy;
    QString m_problem;
    ProblemHandler m_onProblem;
};

} // namespace velvane
