#pragma once

#include "analysis/PrintQueue.h"
#include "frame/Expected.h"

#include <QString>
#include <optional>

namespace diurna {

class HomeFolder;

// The viewer's working file (Tmp.tmp in the home folder): one line per page the user queued
// since the viewer opened, which the report composer rebuilds its queues from. Fields are
// separated by "_"; booleans are 0 and -1; times are "yyyy-MM-dd HH:mm:ss" wall-clock times.
//   VG_id_mode_period_from_to_comments_map_mean
//   KG_id_period_from_to
//   HG_id_period_quantity_from_to
QString workingFileLine(const QueuedPage& page);
std::optional<QueuedPage> parseWorkingFileLine(const QString& line);

QString workingFilePath(const HomeFolder& home);

// Appends lines and deletes the file; the viewer deletes it whenever it closes.
class ViewerWorkingFile {
  public:
    explicit ViewerWorkingFile(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }

    Outcome append(const QueuedPage& page) const;
    // The pages of the file in order; lines that are not a page are skipped.
    PrintQueues read() const;
    void remove() const;

  private:
    QString path_;
};

} // namespace diurna
