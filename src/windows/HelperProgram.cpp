/*
 * Looks for helper executables in two places, in order: the program's own folder, then a folder
 * given at build time relative to it.
 */
#include "windows/HelperProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace verbaloom {

QStringList helperCandidates(const QString& name) {
  const QDir appDir(QCoreApplication::applicationDirPath());
  return {appDir.filePath(name),
          QDir::cleanPath(appDir.filePath(QStringLiteral(VERBALOOM_HELPER_FROM_BIN "/") + name))};
}

QString findHelper(const QString& name) {
  for (const QString& path : helperCandidates(name))
    if (QFileInfo(path).isExecutable()) return path;
  return {};
}

}  // namespace verbaloom
