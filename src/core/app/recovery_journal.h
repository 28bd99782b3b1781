#pragma once

#include "core/app/file_stamp.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace velvane::recovery {

// What a recovery file holds: an unsaved document's text as UTF-8 with what
// is needed to put it back as it was.
struct Record {
    QString path;        // the document's file; empty for a new document
    QString caption;     // the window caption without the "*"
    QString language;    // the code view's syntax language
    QByteArray encoding; // the file's encoding, as the document keeps it
    bool bom = false;
    QString lineBreak = QStringLiteral("\n");
    FileStamp stamp;     // the file as the document last read or wrote it
    QDateTime changed;   // time of the last change (UTC)
    QByteArray text;     // UTF-8, line breaks as in the document
};

QByteArray serialize(const Record& record);
// False with a Czech reason when the bytes are not a whole recovery file.
bool parse(const QByteArray& bytes, Record* record, QString* problem);

// A recovery file left by a run that is no longer running.
struct Leftover {
    QString file;        // the recovery file
    qint64 size = 0;     // its size on disk
    bool readable = false;
    QString problem;     // why it could not be read
    Record record;
};

// The private folder (mode 0700): $VELVANE_RECOVERY_DIR, else
// $XDG_DATA_HOME/velvane/recovery.
QString folder();

// Gives each document of this run a slot and writes its recovery file off
// the calling thread, one write after another, so that a later snapshot
// never loses to an earlier one. Files are 0600 and replaced atomically.
// While the run lasts its lock file is held; a run that ended without
// finishing leaves its files to the next start.
class Journal {
public:
    static Journal& instance();

    int newSlot();
    // Queues a write of the record; a newer write of the same slot queued
    // before this one runs makes this one unnecessary.
    void write(int slot, Record record);
    // Queues the removal of the slot's file, after any writes queued before.
    void remove(int slot);
    // Waits until every queued write and removal is done.
    void flush();
    // The recovery file of a slot (it may not exist).
    QString fileOf(int slot) const;
    // A clean exit: waits for the queue, removes this run's files and its lock.
    void finish();

    // Files of runs that are no longer running, oldest change first.
    QList<Leftover> leftovers() const;
    // Removes a leftover the user discarded or restored.
    static bool discard(const QString& file);

private:
    Journal();
    struct Private;
    Private* d;
};

} // namespace velvane::recovery
