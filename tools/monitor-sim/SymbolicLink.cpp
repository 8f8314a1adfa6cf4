#include "SymbolicLink.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace diurna::sim {
namespace {

Failure systemFailure(const QString& what) {
    return Failure{what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno))};
}

} // namespace

Expected<std::unique_ptr<SymbolicLink>> SymbolicLink::create(const QString& path,
                                                             const QString& target) {
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) {
        if (!existing.isSymLink())
            return Failure{path + QStringLiteral(" exists and is not a symbolic link")};
    }
    // Made beside the final name and renamed over it, so the path always names a terminal.
    const QByteArray temporary = (path + QStringLiteral(".%1").arg(::getpid())).toLocal8Bit();
    ::unlink(temporary.constData());
    if (::symlink(target.toLocal8Bit().constData(), temporary.constData()) != 0)
        return systemFailure(path);
    if (::rename(temporary.constData(), path.toLocal8Bit().constData()) != 0) {
        auto failure = systemFailure(path);
        ::unlink(temporary.constData());
        return failure;
    }
    return std::unique_ptr<SymbolicLink>(new SymbolicLink(path, target));
}

SymbolicLink::~SymbolicLink() {
    // Only our own link goes; another simulator may have taken the path over.
    if (QFileInfo(path_).symLinkTarget() == QFileInfo(target_).absoluteFilePath())
        ::unlink(path_.toLocal8Bit().constData());
}

} // namespace diurna::sim
