#pragma once

#include "frame/Expected.h"

#include <QString>
#include <memory>

namespace diurna::sim {

// A symbolic link that lives as long as this object. An existing symbolic link at the path is
// replaced; any other file there is left alone and the link fails.
class SymbolicLink {
  public:
    static Expected<std::unique_ptr<SymbolicLink>> create(const QString& path,
                                                          const QString& target);
    ~SymbolicLink();
    SymbolicLink(const SymbolicLink&) = delete;
    SymbolicLink& operator=(const SymbolicLink&) = delete;

  private:
    SymbolicLink(QString path, QString target)
        : path_(std::move(path)), target_(std::move(target)) {}
    QString path_;
    QString target_;
};

} // namespace diurna::sim
