#pragma once

#include "frame/Expected.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace diurna {

// Bytes done of a long read or copy, and how many there are in all.
using CopyProgress = std::function<void(qint64 done, qint64 total)>;

// One file inside a backup archive: its name there and where its bytes come from.
struct ArchiveSource {
    QString name;
    QString path;       // a file to copy in, or
    QByteArray content; // the bytes themselves when `path` is empty
};

// The backup archive: a short header, the named entries one after the other (name and length
// first), an end mark and a SHA-256 digest of everything before it, so that a cut-off or
// altered file is recognised before anything is taken from it. Written through a temporary
// file and a rename, owner read/write only: a failure leaves no partial archive behind.
Outcome writeBackupArchive(const QString& path, const std::vector<ArchiveSource>& sources);

// An archive whose digest and layout have been checked.
class BackupArchive {
  public:
    // Reads the whole file once for its digest; `progress` hears how far that has come.
    static Expected<BackupArchive> open(const QString& path, const CopyProgress& progress = {});

    bool contains(const QString& name) const;
    Expected<QByteArray> read(const QString& name) const;
    // Copies one entry into a new file (owner read/write only).
    Outcome extract(const QString& name, const QString& targetPath,
                    const CopyProgress& progress = {}) const;

  private:
    struct Entry {
        QString name;
        qint64 offset = 0;
        qint64 size = 0;
    };
    const Entry* find(const QString& name) const;

    QString path_;
    std::vector<Entry> entries_;
};

} // namespace diurna
