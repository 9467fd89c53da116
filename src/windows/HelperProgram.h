#pragma once

#include <QString>
#include <QStringList>

namespace verbaloom {

// Where a helper program of Verbaloom is looked for, first match wins: beside the program
// (the build tree), and the helper folder of the installation the program runs from.
QStringList helperCandidates(const QString& name);

// The first executable candidate, or an empty string when there is none.
QString findHelper(const QString& name);

}  // namespace verbaloom
